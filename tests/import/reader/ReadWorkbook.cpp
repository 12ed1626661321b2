// Reads one workbook with the readers linked in, for tests that watch the reading from outside
// (its memory, say): `kastrel_read_workbook xls|xlsx FILE`. Prints the reader's message when the
// workbook is refused and exits with 1; with 0 and the used range when it is read. Messages are
// given as in batch mode, in Dutch and English. The last line is "peak N": the most memory the
// program held, in kilobytes.
#include "import/workbook/Readers.h"
#include "tests/support/ProgramTexts.h"

#include <cstdio>
#include <cstring>

namespace {

// The high-water mark of the resident memory of this program (not of the one that started it).
long peakKilobytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "xls") != 0 && std::strcmp(argv[1], "xlsx") != 0)) {
        std::fputs("usage: kastrel_read_workbook xls|xlsx FILE\n", stderr);
        return 2;
    }
    Conversie::ResetState();
    if (!loadProgramTexts(QStringLiteral(KASTREL_LANGUAGE_TABLE))) {
        std::fputs("the program's texts cannot be read\n", stderr);
        return 2;
    }
    Conversie::bBatchModus = true;
    const QString pad = QString::fromLocal8Bit(argv[2]);
    auto r = std::strcmp(argv[1], "xls") == 0 ? Conversie::workbook::readXls(pad) : Conversie::workbook::readXlsx(pad);
    Conversie::workbook::explain(r);
    if (r.ok)
        std::printf("%d %d %d %d\n", r.sheet.firstRow(), r.sheet.lastRow(), r.sheet.firstColumn(), r.sheet.lastColumn());
    else
        std::printf("%s\n", r.error.toUtf8().constData());
    std::printf("peak %ld\n", peakKilobytes());
    return r.ok ? 0 : 1;
}
