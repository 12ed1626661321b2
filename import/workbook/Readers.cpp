#include "import/workbook/Readers.h"

namespace Conversie::workbook {

const Readers kLezers = {&readXls, &readXlsx, &readXlsData, &readXlsxData};

CellOrder::Fault CellOrder::row(int row) {
    if (row < row_) return {Reason::RowBack, QString::number(row + 1) + u' ' + QString::number(row_ + 1)};
    if (row > row_) {
        row_ = row;
        column_ = -1;
    }
    return {};
}

CellOrder::Fault CellOrder::cell(int row, int column) {
    if (row != row_) {
        if (const Fault f = this->row(row)) return f;
    } else if (column == column_) {
        return {Reason::CellTwice, cellName(row, column)};
    } else if (column < column_) {
        return {Reason::CellBack, cellName(row, column) + u' ' + cellName(row, column_)};
    }
    column_ = column;
    return {};
}

}  // namespace Conversie::workbook
