#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "import/LeesBankbestand.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTransacties = 49999;

// A file of 100000 lines (two header lines, 49999 transactions) in which every transaction is broken over two lines: a quoted description
// with a line break (Q99) or a record line with a continuation line after an "afschrift" line (Q02).
QString maakBestand(const QTemporaryDir& dir, bool q99) {
    const QString pad = dir.filePath(q99 ? QStringLiteral("q99.csv") : QStringLiteral("q02.csv"));
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(q99 ? "Releve de compte\nDate;Libelle;Montant\n" : "Rekening-courant\nafschrift;datum;bedrag;omschrijving\n");
    for (int i = 0; i < kTransacties; ++i) {
        const QByteArray dag = QByteArray::number(1 + i % 28).rightJustified(2, '0');
        const QByteArray bedrag = QByteArray(i % 3 ? "-" : "") + QByteArray::number(1 + i % 997) + ",50";
        if (q99)
            f.write(dag + "/03/2024;\"PRLV SEPA " + QByteArray::number(i) + "\nREF " + QByteArray::number(i) + "\";" +
                    bedrag + '\n');
        else
            f.write("24001/" + QByteArray::number(i) + ';' + dag + "/03/2024;" + bedrag + ";Betaling " +
                    QByteArray::number(i) + "\nMEDEDELING " + QByteArray::number(i) + '\n');
    }
    return pad;
}

void BM_ImportJoiningFormat(benchmark::State& state) {
    const bool q99 = state.range(0) == 99;
    QTemporaryDir dir;
    const QString pad = maakBestand(dir, q99);
    Conversie::ResetState();
    Conversie::iAantalStuurcodes = 1;
    // Any file whose first line has no separator.
    Conversie::sStuurHerkenning.set(1, QString(QChar(31)) + QChar(31) + QChar(31) + u'R');
    Conversie::sStuurCode.set(1, q99 ? QStringLiteral("Q99R3E") : QStringLiteral("Q02T0009afschriftE"));
    Conversie::sStuurGegevens.set(1, q99 ? QStringLiteral("D3O1B1X3") : QStringLiteral("**D3B1O1X3"));
    Conversie::sStuurBanknaam.set(1, QStringLiteral("Bench"));
    for (auto _ : state) {
        Conversie::LeesBankbestand(pad, false);
        if (Conversie::iAantalTransacties != kTransacties) {
            state.SkipWithError("the file was not imported whole");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    state.counters["rows"] = Conversie::iAantalTransacties;
}
BENCHMARK(BM_ImportJoiningFormat)->Arg(99)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
