// The manual import with a 100000-line file: loading it into the grid table, showing it in the
// window's grid, and converting the kept rows through the import engine. Reports the peak memory
// of the process (maxrss) beside the times.
#include "core/Conversie.h"
#include "core/Dataset.h"
#include "core/StatementHeader.h"
#include "import/LeesBankbestand.h"
#include "import/ManueleImport.h"
#include "ui/windows/ManueelRasterModel.h"
#include "ui/windows/WindowMANUALimport.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

namespace {

constexpr int kRegels = 100000;

// A semicolon file of kRegels lines of twelve fields (about 150 characters), a header line first.
QString makeFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("handmatig.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("Datum;Rekening;Tegenrekening;Naam;Bedrag;Valuta;Omschrijving;Code;Referentie;Saldo;Extra;Nr\r\n");
    for (int i = 1; i < kRegels; ++i) {
        const QByteArray line = "2024-" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-" +
                                QByteArray::number(1 + i % 28).rightJustified(2, '0') +
                                ";NL91ABNA0417164300;NL" + QByteArray::number(10 + i % 89) + "INGB000" +
                                QByteArray::number(1000000 + i) + ";\"Jansen, P.\";" + (i % 3 ? "-" : "") +
                                QByteArray::number(i % 9999) + "," + QByteArray::number(10 + i % 90) +
                                ";EUR;\"Factuur " + QByteArray::number(i) + " omschrijving; met puntkomma\";BA;REF" +
                                QByteArray::number(i) + ";1000,00;x;" + QByteArray::number(i) + "\r\n";
        f.write(line);
    }
    return path;
}

double peakMegabytes() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_LoadIntoTable(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    Conversie::ResetState();
    for (auto _ : state) {
        auto ds = std::make_unique<Dataset>();
        benchmark::DoNotOptimize(Conversie::LaadManueelBestand(*ds, path));
        benchmark::DoNotOptimize(ds->sData.size());
        state.PauseTiming();  // freeing the table is not part of the load
        ds.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_LoadIntoTable)->Unit(benchmark::kMillisecond);

// From the window's creation (which loads the file) until its grid has been painted.
void BM_OpenWindowWithFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    Conversie::ResetState();
    Conversie::fInleesbestand = path;
    int rows = 0;
    for (auto _ : state) {
        WindowMANUALimport* w = WindowMANUALimport::ImplicitInstance();
        w->show();
        w->LBdataIN()->viewport()->repaint();
        QApplication::processEvents();
        rows = w->model()->rowCount();
        state.PauseTiming();
        delete w;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = peakMegabytes();
}
// One iteration: the first window of a process is the one a user waits for (nothing of an earlier
// grid is left to reuse). Run the benchmark several times for a spread.
BENCHMARK(BM_OpenWindowWithFile)->Unit(benchmark::kMillisecond)->Iterations(1);

// The kept rows (all but the header) written as lines and imported in manual mode.
void BM_ConvertKeptRows(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    Conversie::ResetState();
    Dataset ds;
    Conversie::LaadManueelBestand(ds, path);
    std::vector<char> overslaan(size_t(Conversie::iRasterRijen(ds)), 0);
    overslaan[0] = 1;
    // Date, own account, counter-account, name, amount, currency, description; the rest unused.
    const QString stuurData = QStringLiteral("DXR1T1N1BXV1O1") + QStringLiteral("**").repeated(6);
    for (auto _ : state) {
        const qint64 n = Conversie::SchrijfManueleRegels(ds, overslaan);
        Conversie::sDialoogTekst = Conversie::MaakStuurcode(stuurData, n).tekst();
        Conversie::LeesBankbestand(QString(), true);
        benchmark::DoNotOptimize(Conversie::iAantalTransacties);
    }
    state.counters["transactions"] = Conversie::iAantalTransacties;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ConvertKeptRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
