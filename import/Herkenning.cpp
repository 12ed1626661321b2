// Recognition of a file's layout by the rules of the active bank definitions, the steps after a
// recognition, and the old sixteen-field layout that is built into the engine.
#include "core/Conversie.h"
#include "core/Host.h"
#include "core/LineSplitter.h"
#include "core/Meldingen.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "import/ImportEngine.h"
#include "import/ImportState.h"
#include "import/RegelLezer.h"
#include "import/Tekst.h"
#include "settings/IniFile.h"

#include <QRegularExpression>

#include <cmath>

namespace Conversie::importengine {

namespace {

// Field k of the line split last; the empty text outside the line.
const QString& veldVan(int k) {
    static const QString leeg;
    return k >= 0 && k <= iLaatsteVeld ? sVelden[k] : leeg;
}

bool bDatumpatroon(const QString& veld, int patroon) {
    static const QRegularExpression p1(QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]"));
    static const QRegularExpression p2(QStringLiteral("[0-9]?[0-9]-[0-9]?[0-9]-[0-9][0-9][0-9][0-9]"));
    static const QRegularExpression p3(QStringLiteral("[0-9]?[0-9]/[0-9]?[0-9]/[0-9][0-9][0-9][0-9]"));
    switch (patroon) {
    case 1: return p1.match(veld).hasMatch();
    case 2: return p2.match(veld).hasMatch();
    case 3: return p3.match(veld).hasMatch();
    default: return false;  // no rule uses another pattern
    }
}

bool bRegelBevat(const QString& t) {
    for (int i = 0; i < iAantalRegels; ++i)
        if (Tekst::bBevat(sRegels[i], t)) return true;
    return false;
}

// One condition from the reader's position; false when it does not hold.
bool bVoorwaarde(RegelLezer& lezer, int& iAantalScheidingen) {
    const int kolom = lezer.getal();
    const int regel = lezer.getal();
    // A condition cut short before its letter tests nothing and cannot hold.
    if (lezer.voorbijEinde()) return false;
    iAantalScheidingen = iSplitsRegel(regel >= 0 ? sRegels[regel] : QString(), true, QString());
    const QString& veld = veldVan(kolom);

    const QChar letter = lezer.teken();
    if (letter != u'R') lezer.zet(lezer.positie() + 1);
    switch (letter.unicode()) {
    case u'L': return veld.size() == lezer.getal();
    case u'O': {
        const QString t1 = lezer.tekst();
        const QString t2 = lezer.tekst();
        return Tekst::bGelijk(veld, t1) || Tekst::bGelijk(veld, t2);
    }
    case u'I': return Tekst::bGelijk(veld, lezer.tekst());
    case u'C': return Tekst::bBevat(veld, lezer.tekst());
    case u'T': {
        const QString t1 = lezer.tekst();
        const QString t2 = lezer.tekst();
        const qsizetype velden = t1.isEmpty() ? 1 : veld.split(t1, Qt::KeepEmptyParts, Qt::CaseSensitive).size();
        return velden - 1 == iGetal(t2);
    }
    case u'U': return Tekst::bBevat(sAlleenLeesbaar(veld), lezer.tekst());
    case u'D': return bDatumpatroon(veld, lezer.getal());
    case u'X': return bRegelBevat(lezer.tekst());
    case u'E': return false;  // a definition for spreadsheet workbooks
    case u'B': {
        int lengte = 0;
        const QString t = lezer.tekst(&lengte);
        return bBegintMetPatroon(veld, t, lengte);
    }
    case u'K': return iAantalScheidingen == lezer.getal();
    case u'R': return true;
    default: return true;  // a letter without a test is stepped over
    }
}

void NeemDefinitie(Import& imp, int rij) {
    sGegevens = sStuurGegevens[rij];
    imp.sHuidigeBanknaam = sStuurBanknaam[rij];
    imp.sHuidigeCode = sStuurCode[rij];
    sHerkenningInfo = sStuurHerkenning[rij];
    imp.iHerkenStatus = kIndelingBekend;
    MeldHerkend(imp);
    if (sINIlees(QStringLiteral("BANKINGEVEN"), 1) == u"true" && !Tekst::bBevat(imp.sHuidigeCode, u"A5"))
        imp.sHuidigeCode.prepend(QStringLiteral("A5"));
    ToonOmschrijvingVenster();
}

// The rule holds for the file in sRegels; the walk keeps the separator count of the line split last.
bool bVoldoet(Import& imp, const QString& herkenning) {
    // A rule needs at least one condition after its separator count.
    if (herkenning.size() < 2) return false;
    RegelLezer lezer(herkenning);
    if (lezer.getal() != imp.iKolommenEersteRegel) return false;
    bool voldoet = true;
    do {
        voldoet = bVoorwaarde(lezer, imp.iAantalScheidingen);
        Meegeven(imp);
    } while (voldoet && lezer.positie() < herkenning.size());
    return voldoet;
}

}  // namespace

// B: the field begins with the text, the first "/" of the text standing for any one character.
bool bBegintMetPatroon(const QString& veld, const QString& opgeslagen, int lengte) {
    const QString t = sAlleenASCII(opgeslagen);
    if (veld.size() < t.size()) return false;
    QString f = veld.left(lengte);
    const qsizetype joker = t.indexOf(u'/');
    if (joker >= 0 && joker < f.size()) f[joker] = u'/';
    return sAlleenASCII(f) == t;
}

bool bRegelVoldoet(const QString& herkenning, int iKolommenEersteRegel) {
    Import imp;
    imp.iKolommenEersteRegel = iKolommenEersteRegel;
    return bVoldoet(imp, herkenning);
}

void MeldHerkend(Import& imp) {
    host().progress(imp.sHuidigeBanknaam + u' ' + sTaal(sTaalTeksten[159], u"herkend"));
    iAantalTransacties = 0;
    dTotaal = 0.0;
    imp.dLopendTotaal = Decimaal();
}

void HerkenBankdefinitie(Import& imp) {
    const int aantal = std::min<int>(iAantalStuurcodes, int(kMaxBankdefinities));
    for (int rij = 1; rij <= aantal; ++rij) {
        if (bVoldoet(imp, sStuurHerkenning[rij])) {
            NeemDefinitie(imp, rij);
            return;
        }
        Meegeven(imp);
    }
}

void PasErefcolToe() {
    if (sBatchErefcol.isEmpty()) return;
    // A number with a fraction counts by its whole part.
    const QString waarde = sBatchErefcol.trimmed();
    bool getal = false;
    const double w = waarde.toDouble(&getal);
    getal = getal && std::isfinite(w) && std::abs(w) < 1e6;
    const int n = getal ? int(w) : 0;
    const int kolommen = int((sGegevens.size() + 1) / 2);
    if (!getal || n < 1 || n > kolommen) {
        Log(Melding::sTekst(1003, {{u"[WAARDE]", sBatchErefcol}, {u"[AANTAL]", QString::number(kolommen)}}));
        return;
    }
    sGegevens = sGegevens.left(2 * (n - 1)) + QStringLiteral("H1") + sGegevens.mid(2 * n);
}

void TestOudeIndeling(Import& imp) {
    imp.iAantalScheidingen = iSplitsRegel(imp.sRegel, false, QString());
    if (imp.iAantalScheidingen == 15 && sKolom1.size() == 3 && sKolom2.size() == 8 && sKolom3.size() == 1) {
        imp.iHerkenStatus = kOudeIndeling;
        host().progress(QStringLiteral("Rabobank inleesbestand herkend (oudestijl)"));
        iAantalTransacties = 0;
        dTotaal = 0.0;
        imp.dLopendTotaal = Decimaal();
    }
}

Regeluitkomst VerwerkOudeIndeling(Import& imp) {
    // Every line of this layout has its sixteen fields: one with fewer or more (glued to the next),
    // or ending inside quotes, is named, whatever is left of it. An empty line is none.
    if (imp.sRegel.trimmed().isEmpty()) return Overgeslagen("leeg");
    if (bSplitsOpen || imp.iAantalScheidingen != 15) return Genoemd(1012, "onvolledig");
    const int n = iVolgendeRij(imp);
    Rij& rij = NieuweRij(imp);
    rij.sDatum = sKolom2.mid(2);
    const bool datumGoed = bIsDDMMdatum(rij.sDatum);
    if (!datumGoed) imp.bFouteRegel = true;
    rij.sNaam = sKolom6;
    rij.sTegrek = sKolom5;
    rij.sCode = sKolom8;
    // The old export could hold several accounts (not always as IBAN); one statement holds the rows
    // of one.
    sBankrekening.clear();
    bNeemEigenRekening(imp, sKolom0, false);
    sBankrekening = sKolom0;
    rij.sDC = sKolom3 == u"D" ? QStringLiteral("D") : QStringLiteral("C");
    rij.sBedrag = Tekst::sVervangEerste(sKolom4, u".", u",");
    QString omschrijving = sKolom10;
    for (int k = 11; k <= 15; ++k) omschrijving += u' ' + sKolom[k];
    while (omschrijving.endsWith(u' ')) omschrijving.chop(1);
    rij.sOmschr = omschrijving;
    // The row check leaves a row with a bad date out; the report of the close names the problem.
    return datumGoed ? Geboekt(n) : Gelogd("datum");
}

}  // namespace Conversie::importengine
