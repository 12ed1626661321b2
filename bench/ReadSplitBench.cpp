/*
 * Times reading a text file and splitting its lines. iLeesRegels returns the number of lines and
 * leaves them in the shared sRegels, from which iSplitsRegel takes them one by one. BM_ReadOnly
 * does the first half alone, so the difference between the two times is roughly the cost of
 * splitting.
 */
#include "core/Conversie.h"
#include "core/InputReader.h"
#include "core/LineSplitter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A semicolon file of 100000 lines of about 200 characters, with quoted fields.
QString makeFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    for (int i = 0; i < 100000; ++i) {
        // The quoted description holds a semicolon, so a splitter that ignored the quotes would
        // find a field too many.
        QByteArray line = "NL91ABNA0417164300;EUR;2024" + QByteArray::number(10000 + i % 1200) + ";" +
                          (i % 2 ? "D" : "C") + ";" + QByteArray::number(i % 9999) + ",95;\"Jansen, P.\";NL" +
                          QByteArray::number(i) + ";\"Factuur " + QByteArray::number(i) +
                          " omschrijving van de betaling; met puntkomma\";" + QByteArray(60, 'x') +
                          ";Overboeking;" + QByteArray::number(i * 7) + "\r\n";
        f.write(line);
    }
    return path;
}

void BM_ReadAndSplit(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    Conversie::ResetState();
    for (auto _ : state) {
        const int n = Conversie::iLeesRegels(path);
        int fields = 0;
        // The upper bound is the count of the read just done.
        for (int i = 0; i < n; ++i) fields += Conversie::iSplitsRegel(Conversie::sRegels[i], true, QString());
        // Using the sum keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadAndSplit)->Unit(benchmark::kMillisecond);

void BM_ReadOnly(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    Conversie::ResetState();
    for (auto _ : state) benchmark::DoNotOptimize(Conversie::iLeesRegels(path));
}
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond);

}  // namespace
