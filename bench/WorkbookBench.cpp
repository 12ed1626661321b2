// The import of a bank export as an .xlsx workbook: reading the sheet, and the whole import with
// the built-in definitions active. The workbooks are made once per run by tests/import/workbooks.py.
#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "core/Conversie.h"
#include "import/ImporteerExcel.h"
#include "import/Workbook.h"

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// An Argenta export of `rijen` data rows below its header.
QString werkmap(int rijen) {
    static QTemporaryDir dir;
    static QMap<int, QString> gemaakt;
    if (gemaakt.contains(rijen)) return gemaakt[rijen];
    const QString pad = dir.filePath(QStringLiteral("argenta-%1.xlsx").arg(rijen));
    QProcess p;
    p.start(QStringLiteral(KASTREL_PYTHON),
            {QStringLiteral(KASTREL_WORKBOOKS_SCRIPT), QStringLiteral("bench"), pad, QString::number(rijen)});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return {};
    gemaakt[rijen] = pad;
    return pad;
}

void BM_ImportXlsx(benchmark::State& state) {
    const int rijen = int(state.range(0));
    const QString pad = werkmap(rijen);
    Conversie::ResetState();
    Conversie::VulStandaardStuurcodes();
    Upgrade::VoegStandaardToe();
    for (auto _ : state) {
        Conversie::ImporteerExcel(pad);
        if (Conversie::iAantalTransacties != rijen || !Conversie::sExcelBanknaam.contains(u"Argenta")) {
            state.SkipWithError("the workbook was not imported whole");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rijen);
}
BENCHMARK(BM_ImportXlsx)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);


void BM_ReadXlsx(benchmark::State& state) {
    const int rijen = int(state.range(0));
    const QString pad = werkmap(rijen);
    for (auto _ : state) {
        const auto r = Conversie::workbook::loadXlsx(pad);
        if (!r.ok || r.sheet.lastRow() != rijen) {
            state.SkipWithError("the workbook was not read whole");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rijen);
}
BENCHMARK(BM_ReadXlsx)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
