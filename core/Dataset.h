#pragma once

#include <QString>

#include <vector>

// A small in-memory table of named, typed text columns; cells kept row by row.
// Rows and columns count from 1, except SearchCol, which gives the column's position from 0.
// Reads outside the stored cells give the empty text (GetType: 0); AddCell throws
// std::out_of_range for a row or column below 1 and for a table without columns.
class Dataset {
public:
    virtual ~Dataset() = default;

    qint64 colcount = 0;
    qint64 rowcount = 0;
    std::vector<QString> sData;
    std::vector<QString> sHead;

    virtual void clear();
    virtual void AddHead(const QString& name, qint64 type);
    // rowcount becomes the cell count over colcount, rounded to nearest; halfway rounds up.
    virtual void AddCell(const QString& text, qint64 row, qint64 col);
    virtual QString GetCell(qint64 row, qint64 col) const;
    virtual qint64 GetType(qint64 col) const;
    virtual QString GetHead(qint64 col) const;
    // First row from 1 whose cell equals the text, letter case ignored; -1 when none.
    virtual qint64 SearchRow(const QString& text, qint64 col) const;
    // Position from 0 of the first column with exactly this name (case-sensitive); -1 when none.
    virtual qint64 SearchCol(const QString& name) const;

private:
    std::vector<qint64> stype;
    std::vector<QString> sCopyData;  // scratch of AddHead, empty outside it
};
