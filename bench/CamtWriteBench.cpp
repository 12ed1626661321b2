#include <benchmark/benchmark.h>

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "settings/IniFile.h"
#include "writers/CamtWriter.h"

namespace {

constexpr int kTransacties = 100000;

// 100000 transactions over the 366 days of 2024, as an import leaves them.
void vulTabel() {
    using namespace Conversie;
    for (int i = 1; i <= kTransacties; ++i) {
        const QString datum =
            QDate(2024, 1, 1).addDays(qint64(i - 1) * 366 / kTransacties).toString(u"yyMMdd");
        sDatum.set(i, datum);
        sRenteDatum.set(i, i % 3 ? datum : QString());
        sDC.set(i, i % 2 ? QStringLiteral("D") : QStringLiteral("C"));
        sBedrag.set(i, QString::number(i % 9999) + QStringLiteral(",95"));
        sNaam.set(i, QStringLiteral("Jansen & Zonen B.V."));
        sOmschr.set(i, QStringLiteral("Factuur %1 betaling voor levering van goederen maart").arg(i));
        sTegrek.set(i, QStringLiteral("NL91ABNA0417164300"));
        sEREF.set(i, i % 4 ? QStringLiteral("E2E-%1").arg(i) : QString());
    }
    iAantalTransacties = kTransacties;
}

// A statement per booking date (366 statements) in one file, in a variant (the argument).
void BM_WriteCamtDailyStatements(benchmark::State& state) {
    QTemporaryDir dir;
    Conversie::ResetState();
    if (!Conversie::INIschrijf(QStringLiteral("DAGAFSL"), 1, QStringLiteral("true"), false)) {
        state.SkipWithError("settings could not be made");
        return;
    }
    Conversie::sBankrekening = QStringLiteral("NL91ABNA0417164300");
    Conversie::sValuta = QStringLiteral("EUR");
    Conversie::sBeginsaldo = QStringLiteral("1000,00");
    vulTabel();
    const QString pad = dir.filePath(QStringLiteral("afschrift.xml"));
    const int variant = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!Exportformaten::SchrijfCAMT053(pad, variant)) {
            state.SkipWithError("the writer failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTransacties);
    state.counters["MB"] = double(QFileInfo(pad).size()) / 1e6;
}
BENCHMARK(BM_WriteCamtDailyStatements)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(5)
    ->Arg(6)
    ->Arg(7)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
