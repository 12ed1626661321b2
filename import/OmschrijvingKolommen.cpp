/*
 * Lets the user's boxes change the description and reference columns of a column layout.
 * OmschrijvingRijen turns the matching pairs into rows, VulVoorbeelden adds sample text, and
 * RegelVakjes settles the boxes after a change, before SchrijfOmschrijvingen puts the codes back
 * into the layout at the same positions.
 */
#include "import/OmschrijvingKolommen.h"

#include "core/Conversie.h"
#include "core/LineSplitter.h"

namespace Conversie {

std::vector<OmschrijvingRij> OmschrijvingRijen(const QString& gegevens) {
    std::vector<OmschrijvingRij> rijen;
    for (qsizetype i = 1; 2 * i <= gegevens.size(); ++i) {
        const QChar letter = gegevens[2 * i - 2];
        if (letter != u'O' && letter != u'H') continue;
        OmschrijvingRij rij;
        rij.iPositie = int(i);
        // Any O code other than O1 becomes low priority, so "O3" would be written back as "O2".
        rij.bLaag = letter == u'O' && gegevens[2 * i - 1] != u'1';
        rij.bEref = letter == u'H';
        rijen.push_back(rij);
    }
    return rijen;
}

void VulVoorbeelden(std::vector<OmschrijvingRij>& rijen) {
    // The split writes only the fields the line has: anything beyond its last field is another
    // line's text, so it is not shown.
    const int laatste = iSplitsRegel(sRegels[0], true, QString());
    for (OmschrijvingRij& rij : rijen) {
        const int veld = rij.iPositie - 1;
        rij.sVoorbeeld = veld <= laatste && veld <= kMaxVelden ? sVelden[veld] : QString();
    }
}

void VulVoorbeelden(std::vector<OmschrijvingRij>& rijen, const QStringList& velden) {
    // value() gives an empty text for a position past the last field.
    for (OmschrijvingRij& rij : rijen) rij.sVoorbeeld = velden.value(rij.iPositie - 1);
}

void RegelVakjes(OmschrijvingRij& rij) {
    if (!rij.bGebruik) rij.bLaag = rij.bEref = false;
    if (rij.bLaag) rij.bEref = false;
    if (rij.bEref) rij.bLaag = false;
}

QString sOmschrijvingCode(const OmschrijvingRij& rij) {
    if (!rij.bGebruik) return QStringLiteral("**");
    if (rij.bLaag) return QStringLiteral("O2");
    if (rij.bEref) return QStringLiteral("H1");
    return QStringLiteral("O1");
}

QString SchrijfOmschrijvingen(const QString& gegevens, const std::vector<OmschrijvingRij>& rijen) {
    QString uit = gegevens;
    for (const OmschrijvingRij& rij : rijen) {
        const qsizetype begin = qsizetype(rij.iPositie - 1) * 2;
        if (rij.iPositie < 1 || begin + 2 > uit.size()) continue;
        // Each code is two characters, so the layout keeps its length and later positions do not
        // shift; position 2 replaces characters 2 and 3, counted from 0.
        uit.replace(begin, 2, sOmschrijvingCode(rij));
    }
    return uit;
}

}  // namespace Conversie
