#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "settings/IniFile.h"
#include "settings/SettingsDatabase.h"
#include "writers/Mt940Writer.h"

namespace {

constexpr int kTransacties = 100000;

// 100000 transactions over the 366 days of 2024, as an import leaves them.
void vulTabel() {
    using namespace Conversie;
    for (int i = 1; i <= kTransacties; ++i) {
        const QString datum =
            QDate(2024, 1, 1).addDays(qint64(i - 1) * 366 / kTransacties).toString(u"yyMMdd");
        sDatum.set(i, datum);
        sRenteDatum.set(i, i % 3 ? datum : QString());
        sDC.set(i, i % 2 ? QStringLiteral("D") : QStringLiteral("C"));
        sBedrag.set(i, QString::number(i % 9999) + QStringLiteral(",95"));
        sNaam.set(i, QStringLiteral("Jansen en Zonen B.V."));
        sOmschr.set(i, QStringLiteral("Factuur %1 betaling voor levering van goederen maart").arg(i));
        sTegrek.set(i, QStringLiteral("NL91ABNA0417164300"));
        sEREF.set(i, i % 4 ? QStringLiteral("E2E-%1").arg(i) : QString());
        sCode.set(i, QString());
    }
    iAantalTransacties = kTransacties;
}

// Dialect 5 with a statement per booking date and automatic statement numbers: one stored number per day.
void BM_WriteMt940DailyStatements(benchmark::State& state) {
    QTemporaryDir dir;
    Conversie::ResetState();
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
    vulTabel();
    const QString pad = dir.filePath(QStringLiteral("afschrift.sta"));
    for (auto _ : state) {
        if (!Exportformaten::SchrijfMT940(pad)) {
            state.SkipWithError("the writer failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTransacties);
}
BENCHMARK(BM_WriteMt940DailyStatements)->Arg(5)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
