// The transaction list on a 100000-row table: opening the window (sort, value dates, listing, sum,
// column widths, first paint) and the table-wide edits that rebuild it.
#include "core/Conversie.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"
#include "import/TransactieOverzicht.h"
#include "ui/windows/WindowSHOWtransactions.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRijen = 100000;

// Rows in import order over the days of 2024, every third one paying rent, every tenth followed by
// a cost row.
void vulTabel() {
    Conversie::ResetState();
    Conversie::sBankrekening = QStringLiteral("NL91ABNA0417164300");
    Conversie::sValuta = QStringLiteral("EUR");
    int ouder = 0;
    for (int i = 1; i <= kRijen; ++i) {
        const int dag = (i * 7919) % 366;
        const QDate d = QDate(2024, 1, 1).addDays(dag);
        Conversie::sDatum.set(i, d.toString(QStringLiteral("yyMMdd")));
        Conversie::ZetBedragEnTeken(i, QStringLiteral("%1,%2").arg(i % 5000).arg(i % 100, 2, 10, QChar(u'0')), i % 2 ? QStringLiteral("C") : QStringLiteral("D"));
        Conversie::sNaam.set(i, QStringLiteral("Tegenpartij %1").arg(i % 977));
        Conversie::sTegrek.set(i, QStringLiteral("NL20INGB000%1").arg(1000000 + i % 977));
        Conversie::sOmschr.set(i, i % 3 ? QStringLiteral("Factuur %1 levering").arg(i)
                                        : QStringLiteral("Huur maand %1 appartement").arg(i % 12 + 1));
        if (i % 10 == 0 && ouder > 0) {
            Conversie::sKostenINFO.set(i, QStringLiteral("KST|%1").arg(ouder));
        } else {
            ouder = i;
        }
    }
    Conversie::iAantalTransacties = kRijen;
}

WindowSHOWtransactions* open() {
    WindowSHOWtransactions* w = WindowSHOWtransactions::ImplicitInstance();
    w->show();
    QApplication::processEvents();
    return w;
}

void sluit(WindowSHOWtransactions* w) {
    w->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenTransactionList(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        vulTabel();
        state.ResumeTiming();
        WindowSHOWtransactions* w = open();
        benchmark::DoNotOptimize(w->dTRANEDITmutatie);
        state.PauseTiming();
        sluit(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTransactionList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The removal of every row that mentions rent (a third of them), chosen from the open list: one pass
// over the table, then the list rebuilt.
void BM_RemoveByTextFromTheList(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        vulTabel();
        WindowSHOWtransactions* w = open();
        w->vraagTekst = [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("huur")); };
        state.ResumeTiming();
        w->RemoveOpOmschrijving(1);
        QApplication::processEvents();
        state.PauseTiming();
        if (Conversie::iAantalTransacties != kRijen - kRijen / 3) state.SkipWithError("wrong number of rows left");
        sluit(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveByTextFromTheList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same removal on the table alone, and the cost correction.
void BM_RemoveByTextTableOnly(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        vulTabel();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Conversie::VerwijderOpOmschrijving(QStringLiteral("HUUR"), false));
    }
}
BENCHMARK(BM_RemoveByTextTableOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CostCorrection(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        vulTabel();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Conversie::CorrigeerKostenRijen());
    }
}
BENCHMARK(BM_CostCorrection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
