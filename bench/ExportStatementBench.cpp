/*
 * Times two steps of the statement export: BouwAfschriftregels turns the shared transaction table
 * into BankStatementLine items, and sFinancialStatementJson turns those into a JSON body. Both
 * start from the table that vulTabel fills, so it has to run after ResetState and before the lines
 * are built.
 */
#include <benchmark/benchmark.h>

#include <QDate>

#include "core/Conversie.h"
#include "core/Rij.h"
#include "export/BankStatementLine.h"
#include "export/MoneybirdJson.h"

namespace {

constexpr int kTransacties = 100000;

// Fills rows 1 to kTransacties; index 0 is left alone. Multiplying before dividing spreads the
// rows evenly: the day offset goes from 0 at row 1 to 365 at the last row, about 273 rows a day.
void vulTabel() {
    using namespace Conversie;
    for (int i = 1; i <= kTransacties; ++i) {
        // Booked in reverse order, so that the sort has work to do.
        const QString datum = QDate(2024, 12, 31).addDays(-qint64(i - 1) * 366 / kTransacties).toString(u"yyMMdd");
        sDatum.set(i, datum);
        sRenteDatum.set(i, QString());
        ZetBedragEnTeken(i, QString::number(i % 9999) + QStringLiteral(",95"), i % 2 ? QStringLiteral("D") : QStringLiteral("C"));
        sNaam.set(i, QStringLiteral("Jansen en Zonen B.V."));
        sOmschr.set(i, QStringLiteral("Factuur %1 betaling voor levering van goederen maart").arg(i));
        sTegrek.set(i, QStringLiteral("NL91ABNA0417164300"));
    }
    iAantalTransacties = kTransacties;
}

// 100000 rows in reverse date order: sort, value dates and statement lines.
void BM_BuildStatementLines(benchmark::State& state) {
    for (auto _ : state) {
        // Reset and refill stay off the clock, and each iteration starts from the same reverse
        // order.
        state.PauseTiming();
        Conversie::ResetState();
        vulTabel();
        state.ResumeTiming();
        QList<BankStatementLine> lines;
        if (!Conversie::BouwAfschriftregels(lines)) state.SkipWithError("an amount was not read");
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_BuildStatementLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The Moneybird statement body of those 100000 lines.
void BM_MoneybirdStatementBody(benchmark::State& state) {
    Conversie::ResetState();
    vulTabel();
    QList<BankStatementLine> lines;
    // The lines are built once, before the loop, so only the JSON is timed.
    if (!Conversie::BouwAfschriftregels(lines)) state.SkipWithError("an amount was not read");
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray body = sFinancialStatementJson(QStringLiteral("00041"), QStringLiteral("901"), lines);
        bytes = body.size();
        benchmark::DoNotOptimize(body.data());
    }
    state.counters["body_bytes"] = double(bytes);
}
BENCHMARK(BM_MoneybirdStatementBody)->Unit(benchmark::kMillisecond);

}  // namespace
