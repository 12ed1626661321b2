#pragma once

#include <QDate>
#include <QString>

#include "core/Conversie.h"
#include "core/Rij.h"
#include "settings/Publicatie.h"
#include "settings/SettingsDatabase.h"

// The transaction table the writer benchmarks write: 100000 transactions over the 366 days of 2024,
// as an import leaves them.
namespace benchtable {

constexpr int kTransacties = 100000;

struct Vorm {
    QString naam;            // the counterparty of every row
    QString tegenrekening;   // the counter-account of every row
    bool accenten = false;   // every third name and description with letters outside ASCII instead
    bool eref = false;       // three rows in four with an end-to-end reference
};

inline void vul(const Vorm& vorm) {
    using namespace Conversie;
    for (int i = 1; i <= kTransacties; ++i) {
        const QString datum = QDate(2024, 1, 1).addDays(qint64(i - 1) * 366 / kTransacties).toString(u"yyMMdd");
        const bool anders = vorm.accenten && i % 3 == 0;
        sDatum.set(i, datum);
        sRenteDatum.set(i, i % 3 ? datum : QString());
        ZetBedragEnTeken(i, QString::number(i % 9999) + QStringLiteral(",95"), i % 2 ? QStringLiteral("D") : QStringLiteral("C"));
        sNaam.set(i, anders ? QStringLiteral("Café Müller & Söhne") : vorm.naam);
        sOmschr.set(i, (anders ? QStringLiteral("Facture %1 réglée, livraison à Liège, reçu")
                               : QStringLiteral("Factuur %1 betaling voor levering van goederen maart"))
                           .arg(i));
        sTegrek.set(i, vorm.tegenrekening);
        if (vorm.eref) sEREF.set(i, i % 4 ? QStringLiteral("E2E-%1").arg(i) : QString());
        sCode.set(i, QString());
    }
    iAantalTransacties = kTransacties;
}

// One write as a run makes it: the settings session and the publication around the writer, the
// commit of the settings, then the file under its name.
template <class Schrijf>
bool alsRun(Schrijf schrijf) {
    return Conversie::PubliceerRun(schrijf).stand == Conversie::Gepubliceerd::Geplaatst;
}

}  // namespace benchtable
