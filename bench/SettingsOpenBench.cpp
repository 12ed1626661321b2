/*
 * Times opening the settings database and reading one stored value from it, each against a fresh
 * database in a temporary directory. Both benchmarks reset the shared state, set the key and make
 * the database before the timed loop, so that setup stays out of the figures.
 */
#include "core/Conversie.h"
#include "settings/SettingsDatabase.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Opening the encrypted settings database, as every settings routine does.
void BM_OpenSettingsDatabase(benchmark::State& state) {
    QTemporaryDir dir;
    Conversie::ResetState();
    if (!Conversie::ZetDatabaseSleutel(dir.path()) || !Conversie::MaakDatabase()) {
        state.SkipWithError("settings database could not be made");
        return;
    }
    for (auto _ : state) {
        // The handle goes out of scope inside the loop, so each iteration also times its
        // destruction.
        SqlDb db = Conversie::OpenDatabase();
        benchmark::DoNotOptimize(db.isOpen());
    }
}
BENCHMARK(BM_OpenSettingsDatabase)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// One statement-number style read: open, select, close.
void BM_ReadTag(benchmark::State& state) {
    QTemporaryDir dir;
    Conversie::ResetState();
    if (!Conversie::ZetDatabaseSleutel(dir.path()) || !Conversie::MaakDatabase() ||
        !Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("12"))) {
        state.SkipWithError("settings database could not be made");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Conversie::sGetAlgemeen(QStringLiteral("AFSCHRNR")));
}
BENCHMARK(BM_ReadTag)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
