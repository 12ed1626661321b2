#pragma once

#include "import/Workbook.h"

// The readers of the two workbook formats with their libraries (libgsf for .xls, minizip and
// liborcus's XML parser for .xlsx). The program loads them from its module "kastrel-werkmap.so" at
// the first workbook it reads; a program that links them in hands kLezers to setReaders.
namespace Conversie::workbook {

LoadResult readXls(const QString& path);
LoadResult readXlsx(const QString& path);
LoadResult readXlsData(const std::uint8_t* data, std::size_t size);
LoadResult readXlsxData(const std::uint8_t* data, std::size_t size);

extern const Readers kLezers;

// The cells of an .xlsx come row by row from the top and, in a row, from left to right, as the
// spreadsheet programs write them. The first cell or row that does not is a reason to refuse the
// sheet, so that no cell is ever read over an earlier one. Rows and columns from 0.
class CellOrder {
public:
    struct Fault {
        Reason reason = Reason::None;
        QString detail;
        explicit operator bool() const { return reason != Reason::None; }
    };
    // A row begins: below the rows before it, or the last one again.
    Fault row(int row);
    // A cell: right of the cell before it in its row, or in a row below.
    Fault cell(int row, int column);

private:
    int row_ = -1, column_ = -1;
};

// Whether the bytes are a compound file that holds an encrypted package.
bool isEncryptedPackage(const std::uint8_t* data, std::size_t size);

}  // namespace Conversie::workbook
