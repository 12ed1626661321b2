/*
 * Times the CODA and OFX writers on one shared set-up. instellingen resets the state, makes the
 * settings database and fills the header fields and the table; the CODA benchmark then adjusts two
 * shared values. Each benchmark writes repeatedly to one path.
 */
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench/WriterBenchTable.h"
#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "settings/SettingsDatabase.h"
#include "writers/CodaWriter.h"
#include "writers/OfxWriter.h"

namespace {

using benchtable::kTransacties;

// The directory belongs to the caller and must outlive the writes, since its path is handed over
// for the database. False means that a settings step failed, and then the header fields and the
// table are not filled.
bool instellingen(QTemporaryDir& dir) {
    Conversie::ResetState();
    if (!Conversie::ZetDatabaseSleutel(dir.path()) || !Conversie::MaakDatabase() ||
        !Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("1")) ||
        !Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")))
        return false;
    Conversie::sBankrekening = QStringLiteral("BE68539007547034");
    Conversie::sValuta = QStringLiteral("EUR");
    Conversie::sBeginsaldo = QStringLiteral("1000,00");
    Conversie::sSaldo = QStringLiteral("1000,00");
    benchtable::vul({QStringLiteral("Jansen en Zonen B.V."), QStringLiteral("BE71096123456769"), true, false});
    return true;
}

// CODA, unsplit (eleven statements of at most 9999 movements) and per month (/1).
void BM_WriteCoda(benchmark::State& state) {
    QTemporaryDir dir;
    if (!instellingen(dir)) {
        state.SkipWithError("settings could not be made");
        return;
    }
    // instellingen has just put 1000,00 here; CODA is written with the field empty, OFX with it
    // filled.
    Conversie::sSaldo.clear();
    // Has to follow instellingen, which begins with ResetState. Argument 1 switches the monthly
    // split on, 0 leaves it off.
    Conversie::opties.CBmaand = state.range(0) == 1;
    const QString pad = dir.filePath(QStringLiteral("afschrift.cod"));
    for (auto _ : state) {
        if (!benchtable::alsRun([&] { return Exportformaten::SchrijfCODA(pad); })) {
            state.SkipWithError("the writer failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTransacties);
}
BENCHMARK(BM_WriteCoda)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WriteOfx(benchmark::State& state) {
    QTemporaryDir dir;
    if (!instellingen(dir)) {
        state.SkipWithError("settings could not be made");
        return;
    }
    const QString pad = dir.filePath(QStringLiteral("afschrift.ofx"));
    for (auto _ : state) {
        if (!benchtable::alsRun([&] { return Exportformaten::SchrijfOFX(pad); })) {
            state.SkipWithError("the writer failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTransacties);
}
BENCHMARK(BM_WriteOfx)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
