// Shared entry of the benchmarks: the code under test needs a Qt application object.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "import/workbook/Readers.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Conversie::workbook::setReaders(&Conversie::workbook::kLezers);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
