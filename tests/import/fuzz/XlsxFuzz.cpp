// Fuzz target of the XML workbook reader: the bytes are the whole .xlsx file.
#include "tests/import/fuzz/FuzzSheet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsheet::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsheet::check(Conversie::workbook::readXlsxData(data, size));
    return 0;
}
