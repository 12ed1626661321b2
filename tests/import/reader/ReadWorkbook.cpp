// Reads one workbook with the readers linked in, for tests that watch the reading from outside
// (its memory, say): `kastrel_read_workbook xls|xlsx FILE`. Prints the reader's message when the
// workbook is refused and exits with 1; with 0 and the used range when it is read.
#include "import/workbook/Readers.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "xls") != 0 && std::strcmp(argv[1], "xlsx") != 0)) {
        std::fputs("usage: kastrel_read_workbook xls|xlsx FILE\n", stderr);
        return 2;
    }
    const QString pad = QString::fromLocal8Bit(argv[2]);
    const auto r = std::strcmp(argv[1], "xls") == 0 ? Conversie::workbook::readXls(pad) : Conversie::workbook::readXlsx(pad);
    if (!r.ok) {
        std::printf("%s\n", r.error.toUtf8().constData());
        return 1;
    }
    std::printf("%d %d %d %d\n", r.sheet.firstRow(), r.sheet.lastRow(), r.sheet.firstColumn(), r.sheet.lastColumn());
    return 0;
}
