// The workbook module's entry: the program loads it at the first workbook it reads.
#include "import/workbook/Readers.h"

extern "C" __attribute__((visibility("default"))) const Conversie::workbook::Readers* kastrel_werkmap_lezers() {
    return &Conversie::workbook::kLezers;
}
