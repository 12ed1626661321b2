#include "core/Dataset.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Index of cell (row, col) in sData, or -1 when row or col is below 1, the table has no columns
// or the index does not fit in 64 bits. A column above colcount addresses a cell of a later row.
qint64 celIndex(qint64 row, qint64 col, qint64 colcount) {
    if (row < 1 || col < 1 || colcount < 1) return -1;
    qint64 index = 0;
    if (__builtin_mul_overflow(row - 1, colcount, &index)) return -1;
    if (__builtin_add_overflow(index, col - 1, &index)) return -1;
    return index;
}

std::string celTekst(qint64 row, qint64 col) {
    return "(" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

}  // namespace

void Dataset::clear() {
    colcount = 0;
    rowcount = 0;
    sData.clear();
    sHead.clear();
    stype.clear();
    sCopyData.clear();
}

void Dataset::AddHead(const QString& name, qint64 type) {
    const qint64 k = colcount;  // columns before this one
    sHead.reserve(sHead.size() + 1);
    stype.reserve(stype.size() + 1);

    // Widen the stored rows first, so that a failed allocation leaves the table as it was.
    if (!sData.empty() && k > 0) {
        sCopyData.clear();
        sCopyData.reserve(sData.size() + sData.size() / size_t(k));
        for (size_t i = 0; i < sData.size(); ++i) {
            sCopyData.push_back(std::move(sData[i]));
            // Every complete row gets an empty cell in the new column; a partial last row gets none.
            if ((i + 1) % size_t(k) == 0) sCopyData.emplace_back();
        }
        sData.swap(sCopyData);
        std::vector<QString>().swap(sCopyData);
    }
    // With k == 0 the cells keep their places: they are copied unchanged.

    sHead.push_back(name);
    stype.push_back(type);
    ++colcount;
}

void Dataset::AddCell(const QString& text, qint64 row, qint64 col) {
    if (colcount < 1)
        throw std::out_of_range("Dataset::AddCell " + celTekst(row, col) + ": the table has no columns");
    if (row < 1 || col < 1)
        throw std::out_of_range("Dataset::AddCell " + celTekst(row, col) + ": rows and columns count from 1");
    const qint64 index = celIndex(row, col, colcount);
    if (index < 0 || quint64(index) >= sData.max_size())
        throw std::out_of_range("Dataset::AddCell " + celTekst(row, col) + ": cell lies beyond any table size");

    const size_t i = size_t(index);
    if (i >= sData.size()) {
        // Grow by doubling so that storing cells one by one does not reallocate per cell.
        if (i >= sData.capacity()) sData.reserve(std::max(i + 1, sData.capacity() * 2));
        sData.resize(i + 1);
    }
    sData[i] = text;

    // Number of cells over colcount, to the nearest whole number; exactly halfway rounds up,
    // so a last row with half of its cells stored is counted.
    const qint64 n = qint64(sData.size());
    rowcount = (2 * n + colcount) / (2 * colcount);
}

QString Dataset::GetCell(qint64 row, qint64 col) const {
    const qint64 index = celIndex(row, col, colcount);
    if (index < 0 || quint64(index) >= sData.size()) return QString();
    return sData[size_t(index)];
}

qint64 Dataset::GetType(qint64 col) const {
    if (col < 1 || quint64(col) > stype.size()) return 0;
    return stype[size_t(col - 1)];
}

QString Dataset::GetHead(qint64 col) const {
    if (col < 1 || quint64(col) > sHead.size()) return QString();
    return sHead[size_t(col - 1)];
}

qint64 Dataset::SearchRow(const QString& text, qint64 col) const {
    if (col < 1) return -1;
    for (qint64 row = 1; row <= rowcount; ++row) {
        if (GetCell(row, col).compare(text, Qt::CaseInsensitive) == 0) return row;
    }
    return -1;
}

// Column names are compared exactly, letter case included.
qint64 Dataset::SearchCol(const QString& name) const {
    const auto it = std::find(sHead.begin(), sHead.end(), name);
    return it == sHead.end() ? -1 : qint64(it - sHead.begin());
}
