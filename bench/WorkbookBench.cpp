// The import of a bank export as an .xlsx workbook: reading the sheet, and the whole import with
// the built-in definitions active; the reading of a sheet whose rows stand in descending order
// against the same rows in order. The workbooks are made once per run by tests/import/workbooks.py.
#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "core/Conversie.h"
#include "import/ImporteerExcel.h"
#include "import/Workbook.h"

#include <QFile>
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

// A sheet of `rijen` rows of a number and a text, in order or reversed.
QString rijenWerkmap(int rijen, bool omgekeerd, const char* soort) {
    static QTemporaryDir dir;
    const QString pad = dir.filePath(QStringLiteral("rijen-%1-%2.%3")
                                         .arg(rijen)
                                         .arg(omgekeerd ? u"reversed" : u"ordered")
                                         .arg(QLatin1StringView(soort)));
    if (QFile::exists(pad)) return pad;
    QProcess p;
    p.start(QStringLiteral(KASTREL_PYTHON), {QStringLiteral(KASTREL_WORKBOOKS_SCRIPT), QStringLiteral("rows"), pad,
                                             QString::number(rijen), omgekeerd ? QStringLiteral("reversed") : QStringLiteral("ordered")});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return {};
    return pad;
}

// Arguments: the format (0 .xlsx with 1048576 rows, 1 .xls with 65536, the most each holds) and
// the order (0 ascending, 1 descending: an .xlsx refused at its second row, an .xls read whole).
void BM_ReadRowOrder(benchmark::State& state) {
    const bool xls = state.range(0) == 1, omgekeerd = state.range(1) == 1;
    const int rijen = xls ? 65536 : Conversie::workbook::kMaxXlsxRows;
    const QString pad = rijenWerkmap(rijen, omgekeerd, xls ? "xls" : "xlsx");
    state.SetLabel(QStringLiteral("%1 %2 rows %3").arg(xls ? u".xls" : u".xlsx").arg(rijen).arg(omgekeerd ? u"reversed" : u"in order").toStdString());
    for (auto _ : state) {
        const auto r = xls ? Conversie::workbook::loadXls(pad) : Conversie::workbook::loadXlsx(pad);
        if (omgekeerd && !xls) {
            if (r.ok || r.reason != Conversie::workbook::Reason::RowBack) {
                state.SkipWithError("the workbook was not refused");
                break;
            }
            continue;
        }
        if (!r.ok || r.sheet.lastRow() != rijen - 1 || r.sheet.field(rijen - 1, 1) != QStringLiteral("Omschrijving %1").arg(rijen - 1)) {
            state.SkipWithError("the workbook was not read whole");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rijen);
}
BENCHMARK(BM_ReadRowOrder)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
