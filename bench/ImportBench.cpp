/*
 * Times the import of a generated Rabobank file, from disk to transaction table. maakBestand
 * writes the file once; the benchmark then resets the state, loads the standard control codes and
 * bank definitions, and reads the same file in every iteration. A check after each read stops the
 * run with an error unless the row count matches and the bank was recognised.
 */
#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "import/LeesBankbestand.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A Rabobank (IBAN) export of `regels` data lines: 26 quoted fields a line, comma-separated.
QString maakBestand(const QTemporaryDir& dir, int regels) {
    const QString pad = dir.filePath(QStringLiteral("rabo-%1.csv").arg(regels));
    QFile f(pad);
    // An empty path tells the caller that no file was made.
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("\"IBAN/BBAN\",\"Munt\",\"BIC\",\"Volgnr\",\"Datum\",\"Rentedatum\",\"Bedrag\",\"Saldo na trn\","
            "\"Tegenrekening IBAN/BBAN\",\"Naam tegenpartij\",\"Naam uiteindelijke partij\",\"Naam initi\xC3\xABrende "
            "partij\",\"BIC tegenpartij\",\"Code\",\"Batch ID\",\"Transactiereferentie\",\"Machtigingskenmerk\","
            "\"Incassant ID\",\"Betalingskenmerk\",\"Omschrijving-1\",\"Omschrijving-2\",\"Omschrijving-3\","
            "\"Reden retour\",\"Oorspr bedrag\",\"Oorspr munt\",\"Koers\"\r\n");
    qint64 saldo = 100000000;  // cents
    for (int i = 0; i < regels; ++i) {
        // One row in three is positive. In cents, i = 0 gives +100 and i = 1 gives -137; the size
        // stays between 100 and 100098.
        const qint64 bedrag = (i % 3 == 0 ? 1 : -1) * (100 + (i * 37) % 99999);
        saldo += bedrag;
        // Days stop at 28, so the date exists in every month. i = 28 moves on to month 02, and i =
        // 336 is back at 01.
        const QByteArray dag = QByteArray::number(1 + i % 28).rightJustified(2, '0');
        const QByteArray maand = QByteArray::number(1 + (i / 28) % 12).rightJustified(2, '0');
        // Cents as text with a sign and two decimals: -137 becomes "-1,37". The sign is written
        // separately, because -37 / 100 is 0 and would lose it.
        auto geld = [](qint64 c) {
            return QByteArray(c < 0 ? "-" : "+") + QByteArray::number(std::abs(c) / 100) + ',' +
                   QByteArray::number(std::abs(c) % 100).rightJustified(2, '0');
        };
        f.write("\"NL91RABO0123456789\",\"EUR\",\"RABONL2U\",\"" + QByteArray::number(i + 1).rightJustified(18, '0') +
                "\",\"2024-" + maand + '-' + dag + "\",\"2024-" + maand + '-' + dag + "\",\"" + geld(bedrag) + "\",\"" +
                geld(saldo) + "\",\"NL20INGB000" + QByteArray::number(1000000 + i % 999999) +
                "\",\"J. de Vries\",\"\",\"\",\"INGBNL2A\",\"bg\",\"\",\"\",\"\",\"\",\"\",\"Factuur " +
                QByteArray::number(i) + " betaling\",\"termijn " + QByteArray::number(i % 12) +
                "\",\"\",\"\",\"\",\"\",\"\"\r\n");
    }
    return pad;
}

void BM_ImportRabobank(benchmark::State& state) {
    const int regels = int(state.range(0));
    QTemporaryDir dir;
    const QString pad = maakBestand(dir, regels);
    Conversie::ResetState();
    Conversie::VulStandaardStuurcodes();
    Upgrade::VoegStandaardToe();
    for (auto _ : state) {
        Conversie::LeesBankbestand(pad, false);
        if (Conversie::iAantalTransacties != regels || !Conversie::sHerkenningInfo.contains(u"Rabobank")) {
            state.SkipWithError("the file was not imported whole");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * regels);
    state.counters["rows"] = Conversie::iAantalTransacties;
}
BENCHMARK(BM_ImportRabobank)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
