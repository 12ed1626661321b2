#pragma once

// What both workbook fuzz targets do with a load result: read the fields of the sheet as the
// import would, and hold the reader to its promise of a message for every refusal.
#include "import/workbook/Readers.h"

#include <glib.h>

#include <algorithm>
#include <cstdint>

#include <cstdlib>

namespace fuzzsheet {

inline void check(const Conversie::workbook::LoadResult& r) {
    if (!r.ok) {
        const bool reason = !r.error.isEmpty() || r.reason != Conversie::workbook::Reason::None;
        if (!reason || r.sheet.storedCells() != 0 || r.sheet.heldCells() != 0) std::abort();
        return;
    }
    const Conversie::workbook::Sheet& s = r.sheet;
    // A sheet read has no more cells in its used range than the import reads.
    if (s.lastRow() >= s.firstRow() &&
        std::uint64_t(s.lastRow() - s.firstRow() + 1) * std::uint64_t(s.lastColumn() - s.firstColumn() + 1) >
            Conversie::workbook::kMaxCells)
        std::abort();
    // The texts the cells name stay within the budget, each counted for every cell that names it;
    // a field cut short is the beginning of the whole one.
    if (s.textBudgetUsed() > Conversie::workbook::kMaxTextChars) std::abort();
    std::uint64_t named = 0;
    const int lastRow = std::min(s.lastRow(), s.firstRow() + 100);
    for (int row = s.firstRow(); row <= lastRow; ++row)
        for (int column = s.firstColumn(); column <= s.lastColumn(); ++column) {
            const QString whole = s.field(row, column);
            bool cut = false;
            const QString part = s.field(row, column, 8, &cut);
            if (cut ? part.size() != 8 || !whole.startsWith(part) : part != whole) std::abort();
            const Conversie::workbook::Cell& c = s.cell(row, column);
            if (c.type == Conversie::workbook::CellType::Text) named += std::uint64_t(s.textLength(c));
            // No cell holds a text longer than a cell can.
            if (s.textLength(c) > Conversie::workbook::kMaxCellChars) std::abort();
        }
    if (named > s.textBudgetUsed()) std::abort();
}

// libgsf reports damaged containers on the GLib log as well; the fuzzer's output stays readable.
inline void quiet() {
    g_log_set_default_handler([](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
}

}  // namespace fuzzsheet
