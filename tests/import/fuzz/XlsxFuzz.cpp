// Fuzz target of the XML workbook reader: the bytes are the whole .xlsx file, written to a file of
// this process first (the zip reader opens files).
#include "tests/import/fuzz/FuzzSheet.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {
QString path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsheet::quiet();
    path = QDir::temp().filePath(QStringLiteral("kastrel-fuzz-%1.xlsx").arg(qint64(getpid())));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (path.isEmpty()) LLVMFuzzerInitialize(nullptr, nullptr);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    fuzzsheet::check(Conversie::workbook::loadXlsx(path));
    QFile::remove(path);
    return 0;
}
