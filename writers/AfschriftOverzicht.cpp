/*
 * Summarises the transaction table in a single pass. MaakAfschriftOverzicht keeps a running
 * balance in cents and three sets of counters, and lets sluitPeriode write a month or day row
 * whenever that part of the date changes. Each new row takes its start from the row before it in
 * the same table, so rows must be written in order and the transactions must be sorted by date;
 * otherwise a period would appear more than once. The tables are shared variables, emptied by the
 * registered reset and rebuilt on every call.
 */
#include "writers/AfschriftOverzicht.h"

#include <iterator>

#include "core/Conversie.h"
#include "core/TextHelpers.h"
#include "core/Geld.h"
#include "core/StatementHeader.h"

namespace Conversie {

Dataset dsTotaalOverzicht;
Dataset dsMaandOverzicht;
Dataset dsDagOverzicht;

namespace {

void resetOverzichten() {
    dsTotaalOverzicht.clear();
    dsMaandOverzicht.clear();
    dsDagOverzicht.clear();
}

// The comma expression makes the registration run as part of initialising this constant, before
// any function here is called.
[[maybe_unused]] const bool kResetGeregistreerd = (RegisterReset(&resetOverzichten), true);

// The order must match both OverzichtKolom and the cells in voegRijToe: sluitPeriode reads cells
// back by those column numbers.
const char* const kKoppen[] = {"YEAR",   "MONTH",  "STARTDATE", "ENDDATE", "DEBCOUNT", "CRDCOUNT",
                               "DEBSUM", "CRDSUM", "BALSTART",  "BALEND",  "LASTINDEX"};

struct Tellers {
    qint64 debet = 0, credit = 0;
    qint64 debetSom = 0, creditSom = 0;
};

void nieuweTabel(Dataset& ds) {
    ds = Dataset();
    for (const char* kop : kKoppen) ds.AddHead(QString::fromLatin1(kop), 1);
}

void voegRijToe(Dataset& ds, const QString& jaar, const QString& maand, const QString& start,
                const QString& eind, const Tellers& t, const QString& balStart, const QString& balEind,
                int volgende) {
    // The row number is fixed before the first cell goes in, so that all cells land in the same
    // row.
    const qint64 r = ds.rowcount + 1;
    const QString cellen[] = {jaar,
                              maand,
                              start,
                              eind,
                              QString::number(t.debet),
                              QString::number(t.credit),
                              Geld::sTekst(t.debetSom, u'.'),
                              Geld::sTekst(t.creditSom, u'.'),
                              balStart,
                              balEind,
                              QString::number(volgende)};
    for (qint64 k = 0; k < qint64(std::size(cellen)); ++k) ds.AddCell(cellen[k], r, k + 1);
}

// A month or day row whose last transaction is `laatste`.
void sluitPeriode(Dataset& ds, const QString& jaar, const Tellers& t, int laatste, qint64 begin,
                  qint64 lopend) {
    const QString datum = laatste >= 1 ? sDatum[laatste] : QString();
    // Only the first row starts at the first transaction and the opening balance. A later row
    // starts at the end date and closing balance of the row above: after a month ending on 240131,
    // the next one has 240131 as its start, not its own first booking date.
    const bool eerste = ds.rowcount == 0;
    const QString start =
        eerste ? (iAantalTransacties >= 1 ? sDatum[1] : QString()) : ds.GetCell(ds.rowcount, kolENDDATE);
    const QString balStart = eerste ? Geld::sTekst(begin, u'.') : ds.GetCell(ds.rowcount, kolBALEND);
    voegRijToe(ds, jaar, datum.left(4), start, datum, t, balStart, Geld::sTekst(lopend, u'.'), laatste + 1);
}

}  // namespace

void MaakAfschriftOverzicht() {
    const qint64 begin = Geld::wTabelbedrag(sBeginsaldo).iCenten();
    qint64 lopend = begin;
    nieuweTabel(dsMaandOverzicht);
    nieuweTabel(dsDagOverzicht);
    nieuweTabel(dsTotaalOverzicht);

    const int n = iAantalTransacties;
    QString jaar, maand, dag;
    Tellers perMaand, perDag, geheel;
    for (int i = 1; i <= n; ++i) {
        const QString& d = sDatum[i];
        if (jaar.isEmpty()) {
            jaar = d.left(2);
            maand = d.left(4);
            dag = d;
        }
        // The period is closed before row i is counted, so its counters and the running balance
        // stop at row i - 1.
        if (QStringView(d).left(4) != maand) {
            sluitPeriode(dsMaandOverzicht, jaar, perMaand, i - 1, begin, lopend);
            maand = d.left(4);
            perMaand = {};
        }
        if (d != dag) {
            sluitPeriode(dsDagOverzicht, jaar, perDag, i - 1, begin, lopend);
            dag = d;
            perDag = {};
        }
        const Rijbedrag& b = rijBedrag[i];
        // Makes the amount of a debit positive. From an opening 10000, a credit of 2500 gives
        // 12500; a debit of -4000 then gives c = 4000, adds 4000 to the debit sum and leaves 8500.
        const qint64 c = b.bCredit ? b.iCenten : -b.iCenten;
        if (b.bCredit) {
            for (Tellers* t : {&perMaand, &perDag, &geheel}) {
                ++t->credit;
                t->creditSom += c;
            }
            lopend += c;
        } else {
            for (Tellers* t : {&perMaand, &perDag, &geheel}) {
                ++t->debet;
                t->debetSom += c;
            }
            lopend -= c;
        }
    }
    // No date change follows the last period, so it is closed here. Without transactions this
    // still gives one row per table, with empty dates, zero counts and the opening balance on both
    // sides.
    sluitPeriode(dsMaandOverzicht, jaar, perMaand, n, begin, lopend);
    sluitPeriode(dsDagOverzicht, jaar, perDag, n, begin, lopend);

    const QString laatste = n >= 1 ? sDatum[n] : QString();
    voegRijToe(dsTotaalOverzicht, jaar, laatste.left(4), n >= 1 ? sDatum[1] : QString(), laatste, geheel,
               Geld::sTekst(begin, u'.'), Geld::sTekst(Geld::wTabelbedrag(sSaldo).iCenten(), u'.'), n + 1);
}

}  // namespace Conversie
