#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "settings/SettingsDatabase.h"
#include "writers/CodaWriter.h"
#include "writers/OfxWriter.h"

namespace {

constexpr int kTransacties = 100000;

// 100000 transactions over the 366 days of 2024, as an import leaves them; every third name and
// description carries letters outside ASCII.
void vulTabel() {
    using namespace Conversie;
    for (int i = 1; i <= kTransacties; ++i) {
        const QString datum =
            QDate(2024, 1, 1).addDays(qint64(i - 1) * 366 / kTransacties).toString(u"yyMMdd");
        sDatum.set(i, datum);
        sRenteDatum.set(i, i % 3 ? datum : QString());
        sDC.set(i, i % 2 ? QStringLiteral("D") : QStringLiteral("C"));
        sBedrag.set(i, QString::number(i % 9999) + QStringLiteral(",95"));
        sNaam.set(i, i % 3 ? QStringLiteral("Jansen en Zonen B.V.") : QStringLiteral("Café Müller & Söhne"));
        sOmschr.set(i, (i % 3 ? QStringLiteral("Factuur %1 betaling voor levering van goederen maart")
                              : QStringLiteral("Facture %1 réglée, livraison à Liège, reçu"))
                           .arg(i));
        sTegrek.set(i, QStringLiteral("BE71096123456769"));
    }
    iAantalTransacties = kTransacties;
}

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
    vulTabel();
    return true;
}

// CODA, unsplit (eleven statements of at most 9999 movements) and per month (/1).
void BM_WriteCoda(benchmark::State& state) {
    QTemporaryDir dir;
    if (!instellingen(dir)) {
        state.SkipWithError("settings could not be made");
        return;
    }
    Conversie::sSaldo.clear();
    Conversie::opties.CBmaand = state.range(0) == 1;
    const QString pad = dir.filePath(QStringLiteral("afschrift.cod"));
    for (auto _ : state) {
        if (!Exportformaten::SchrijfCODA(pad)) {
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
        if (!Exportformaten::SchrijfOFX(pad)) {
            state.SkipWithError("the writer failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTransacties);
}
BENCHMARK(BM_WriteOfx)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
