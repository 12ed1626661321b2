#pragma once

#include <QString>

#include <vector>

// A small in-memory table of named, typed text columns; cells kept row by row.
class Dataset {
public:
    virtual ~Dataset() = default;

    qint64 colcount = 0;
    qint64 rowcount = 0;
    std::vector<QString> sData;
    std::vector<QString> sHead;

    virtual void clear();
    virtual void AddHead(const QString& name, qint64 type);
    virtual void AddCell(const QString& text, qint64 row, qint64 col);
    virtual QString GetCell(qint64 row, qint64 col) const;
    virtual qint64 GetType(qint64 col) const;
    virtual QString GetHead(qint64 col) const;
    virtual qint64 SearchRow(const QString& text, qint64 col) const;
    virtual qint64 SearchCol(const QString& name) const;

private:
    std::vector<qint64> stype;
    std::vector<QString> sCopyData;
};
