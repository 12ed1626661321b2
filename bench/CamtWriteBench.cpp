/*
 * Times SchrijfCAMT053 on one prepared table, once per variant number. The settings database and
 * the shared Conversie fields are filled before the loop, which keeps that work out of the timing;
 * each iteration then writes to the same path in a temporary directory.
 */
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/WriterBenchTable.h"
#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "settings/IniFile.h"
#include "writers/CamtWriter.h"

namespace {

using benchtable::kTransacties;

// A statement per booking date (366 statements) in one file, in a variant (the argument).
void BM_WriteCamtDailyStatements(benchmark::State& state) {
    QTemporaryDir dir;
    Conversie::ResetState();
    // The chain runs from left to right and stops at the first failure: key, database, then the
    // DAGAFSL setting.
    if (!Conversie::ZetDatabaseSleutel(dir.path()) || !Conversie::MaakDatabase() ||
        !Conversie::INIschrijf(QStringLiteral("DAGAFSL"), 1, QStringLiteral("true"), false)) {
        state.SkipWithError("settings could not be made");
        return;
    }
    Conversie::sBankrekening = QStringLiteral("NL91ABNA0417164300");
    Conversie::sValuta = QStringLiteral("EUR");
    Conversie::sBeginsaldo = QStringLiteral("1000,00");
    benchtable::vul({QStringLiteral("Jansen & Zonen B.V."), QStringLiteral("NL91ABNA0417164300"), false, true});
    const QString pad = dir.filePath(QStringLiteral("afschrift.xml"));
    const int variant = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A false result ends the benchmark with an error, so a failed write is not reported as a
        // time.
        if (!benchtable::alsRun([&] { return Exportformaten::SchrijfCAMT053(pad, variant); })) {
            state.SkipWithError("the writer failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTransacties);
    // Size of the file after the last iteration, in millions of bytes.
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
