/*
 * Times SchrijfMT940 with daily statements for two values of iMT940soort. ResetState comes first,
 * then the database and its settings, then the header fields and the table. Only after that does
 * the timed loop start, which writes to one path in a temporary directory.
 */
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench/WriterBenchTable.h"
#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "settings/IniFile.h"
#include "settings/SettingsDatabase.h"
#include "writers/Mt940Writer.h"

namespace {

using benchtable::kTransacties;

// Dialect 5 with a statement per booking date and automatic statement numbers: one stored number per day.
void BM_WriteMt940DailyStatements(benchmark::State& state) {
    QTemporaryDir dir;
    Conversie::ResetState();
    // Each step runs only if the one before it succeeded, so the numbering settings are not stored
    // before the database has been made.
    if (!Conversie::ZetDatabaseSleutel(dir.path()) || !Conversie::MaakDatabase() ||
        !Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("1")) ||
        !Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")) ||
        !Conversie::INIschrijf(QStringLiteral("DAGAFSL"), 1, QStringLiteral("true"), false)) {
        state.SkipWithError("settings could not be made");
        return;
    }
    Conversie::iMT940soort = static_cast<int>(state.range(0));
    Conversie::sBankrekening = QStringLiteral("NL91ABNA0417164300");
    Conversie::sValuta = QStringLiteral("EUR");
    Conversie::sBeginsaldo = QStringLiteral("1000,00");
    benchtable::vul({QStringLiteral("Jansen en Zonen B.V."), QStringLiteral("NL91ABNA0417164300"), false, true});
    const QString pad = dir.filePath(QStringLiteral("afschrift.sta"));
    for (auto _ : state) {
        // A failed write ends the run with an error instead of a time.
        if (!benchtable::alsRun([&] { return Exportformaten::SchrijfMT940(pad); })) {
            state.SkipWithError("the writer failed");
            return;
        }
    }
    // Counts table rows, not statements, so the reported rate is in transactions.
    state.SetItemsProcessed(state.iterations() * kTransacties);
}
BENCHMARK(BM_WriteMt940DailyStatements)->Arg(5)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
