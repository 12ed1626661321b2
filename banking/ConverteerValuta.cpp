/*
 * Converts the loaded statement to another currency in strict phases: ask the window, find a rate
 * for each row and one for the balance, compute the new amounts in whole cents, and only then
 * write them to the shared globals. A rate counts source units per target unit, so amounts are
 * divided by it, and an ECB rate is inverted where needed to fit. Failures leave through mislukt
 * before rows, balance, total or sValuta are touched.
 */
#include "banking/ConverteerValuta.h"

#include "banking/ECBfunctions.h"
#include "core/Conversie.h"
#include "core/TextHelpers.h"
#include "core/Geld.h"
#include "core/Host.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <vector>

namespace Conversie {

namespace {

using Centen = __int128;

constexpr long double kMaxCenten = 1e36L;  // a converted amount beyond this means a senseless rate
constexpr int kGetoondeRijen = 20;     // rows listed in the message

// The amount divided by the rate, rounded to cents half away from zero; nothing when it overflows.
std::optional<Centen> gedeeld(Centen c, double koers) {
    // At a rate of 1.25, 10000 cents become 8000; at a rate of 2, 5 cents become 3 and -5 become
    // -3.
    const long double v = std::roundl(static_cast<long double>(c) / static_cast<long double>(koers));
    // The cast below is undefined for NaN, infinity or a value outside __int128 (about 1.7e38), so
    // those must be stopped here.
    if (!std::isfinite(v) || std::fabs(v) > kMaxCenten) return std::nullopt;
    return static_cast<Centen>(v);
}

// Also turns down the -1 with which GetRateForDate reports that it has no rate.
bool bGeldigeKoers(double koers) { return std::isfinite(koers) && koers > 0; }

// "20yy-mm-dd" from a booking date yymmdd.
QString sDatumSleutel(const QString& jjmmdd) {
    // "240131" gives "2024-01-31", the form in which the rate table compares dates.
    return QStringLiteral("20") + jjmmdd.mid(0, 2) + u'-' + jjmmdd.mid(2, 2) + u'-' + jjmmdd.mid(4, 2);
}

QString sRijenLijst(const QList<int>& rijen) {
    QStringList delen;
    for (qsizetype i = 0; i < rijen.size() && i < kGetoondeRijen; ++i) delen << QString::number(rijen[i]);
    QString lijst = delen.join(QStringLiteral(", "));
    if (rijen.size() > kGetoondeRijen) lijst += QStringLiteral(", … (%1)").arg(rijen.size());
    return lijst;
}

ValutaOmzetting mislukt(const QString& melding, QList<int> rijen = {}) {
    host().message(melding);
    ValutaOmzetting r;
    r.iRijenZonderKoers = std::move(rijen);
    return r;
}

}  // namespace

ValutaOmzetting ConverteerValuta(ValutaKeuzeVenster& venster) {
    const QString sBronValuta = sValuta;
    const ValutaKeuze keuze = venster.kies();
    if (!keuze.bAkkoord) return {};

    const QString sDoel = keuze.sDoelValuta.trimmed().toUpper();
    static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
    if (!code.match(sDoel).hasMatch()) return mislukt(sTaalTeksten[472] + u' ' + keuze.sDoelValuta);
    bKoersECB = keuze.bKoersECB;
    dKoers = keuze.dKoers;

    // The rate of every row first; the table is only touched once every row has one.
    const int n = iAantalTransacties;
    // Rows count from 1, so element 0 goes unused; with a fixed rate this fill is all the rows
    // need.
    std::vector<double> koers(size_t(n) + 1, keuze.dKoers);
    double saldoKoers = keuze.dKoers;
    if (keuze.bKoersECB) {
        const QString bron = sBronValuta.trimmed().toUpper();
        // The request below is always against the euro, so one side must be EUR. With EUR on both
        // sides that request fails, as EUR is not among the reference currencies.
        if (bron != QLatin1String("EUR") && sDoel != QLatin1String("EUR")) return mislukt(sTaalTeksten[473]);
        const bool naarEuro = sDoel == QLatin1String("EUR");
        ECBfunctions ecb;
        if (!ecb.bGetExchangeRates(naarEuro ? bron : sDoel, QStringLiteral("EUR"), QStringLiteral("2019-01-01"),
                                   QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
            return mislukt(ecb.sError);
        QList<int> zonderKoers;
        for (int i = 1; i <= n; ++i) {
            const double r = ecb.GetRateForDate(sDatumSleutel(sDatum[i]));
            if (!bGeldigeKoers(r)) {
                zonderKoers << i;
                continue;
            }
            // The ECB gives foreign units per euro. At 1.25 dollars a euro, 100 USD becomes 100 /
            // 1.25 = 80 EUR, while 100 EUR is divided by 1 / 1.25 = 0.8 and becomes 125 USD.
            koers[size_t(i)] = naarEuro ? r : 1.0 / r;
        }
        if (!zonderKoers.isEmpty()) return mislukt(sTaalTeksten[471] + u' ' + sRijenLijst(zonderKoers), zonderKoers);
        if (n > 0) {
            saldoKoers = koers[size_t(n)];
        } else {
            // No rows to take a date from: the latest published rate.
            const double r = ecb.GetRateForDate(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
            // A missing rate stays -1 in both directions, since 1 / -1 is -1 too, and the check
            // that follows refuses it.
            saldoKoers = naarEuro ? r : 1.0 / r;
        }
    }
    if (!bGeldigeKoers(saldoKoers)) return mislukt(sTaalTeksten[470]);
    for (int i = 1; i <= n; ++i)
        if (!bGeldigeKoers(koers[size_t(i)])) return mislukt(sTaalTeksten[470]);

    // Every result is computed before anything is stored.
    std::vector<Centen> oud(size_t(n) + 1), nieuw(size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        oud[size_t(i)] = rijBedrag[i].bCredit ? rijBedrag[i].iCenten : -rijBedrag[i].iCenten;
        const auto v = gedeeld(oud[size_t(i)], koers[size_t(i)]);
        if (!v) return mislukt(sTaalTeksten[470]);
        nieuw[size_t(i)] = *v;
    }
    std::optional<Centen> saldo;
    if (!sSaldo.isEmpty()) {
        saldo = gedeeld(Geld::iBanksaldo(sSaldo), saldoKoers);
        if (!saldo) return mislukt(sTaalTeksten[470]);
    }

    Centen totaal = 0;
    for (int i = 1; i <= n; ++i) {
        sOmschr.set(i, sOmschr[i] + QStringLiteral(" (") + sBronValuta + u' ' + Geld::sTekst(oud[size_t(i)], u',') + u')');
        ZetBedrag(i, nieuw[size_t(i)]);
        // Read back after ZetBedrag and added without regard to bCredit; the sum stays in whole
        // cents until the single division below.
        totaal += rijBedrag[i].iCenten;
    }
    dTotaal = double(static_cast<long double>(totaal) / 100.0L);
    if (saldo) sSaldo = Geld::sTekst(*saldo, u',');
    dKoers = keuze.bKoersECB && n > 0 ? koers[size_t(n)] : saldoKoers;
    sValuta = sDoel;

    ValutaOmzetting r;
    r.bOmgezet = true;
    return r;
}

}  // namespace Conversie
