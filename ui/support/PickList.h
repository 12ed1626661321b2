#pragma once

#include "core/Dataset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What the pick list shows of a table: row 0 is the filter row (one filter text per column, as
// typed), below it the table rows that pass every filter, in table order until a column heading
// is pressed. A cell is shown without its first character, a pad the caller puts in front of every
// value; the filters never see that pad.
class PickList {
public:
    enum class Richting { Geen, Aflopend, Oplopend };

    explicit PickList(std::shared_ptr<const Dataset> tabel);

    int kolommen() const { return int(filters_.size()); }
    // The filter row and the data rows.
    int rijen() const { return 1 + int(rijen_.size()); }
    // Row 0: the filter text of the column; other rows: the shown text of the table cell.
    QString tekst(int rij, int kolom) const;
    // The table row (from 1) shown in a data row; 0 for the filter row and outside the list.
    int tabelRij(int rij) const;
    const QStringList& filters() const { return filters_; }

    // The user ended the edit of a cell. In the filter row the column's filter becomes `tekst`,
    // exactly as typed, and the data rows are filled again in table order; other rows are not
    // editable and change nothing.
    void celBewerkt(int rij, int kolom, const QString& tekst);
    // Fills the data rows with the table rows that pass the filters, in table order.
    void toevoegen();
    // A column heading was pressed: the column's direction turns to descending (from none or
    // ascending) or to ascending (from descending) and the data rows are sorted by it; the filter
    // row stays on top with its texts.
    void kopGedrukt(int kolom);
    Richting richting(int kolom) const;
    // The column the data rows are now sorted by; -1 while they stand in table order.
    int gesorteerdOp() const { return gesorteerdOp_; }

    // What OK hands back for the selected row (-1: none): the first column of a data row, the first
    // filter text for the filter row, the empty text without a selection.
    QString resultaat(int geselecteerdeRij) const;

    // The shown text of a cell: all but its first character.
    static QString getoond(const QString& cel);
    // Whether a shown text passes a filter: an empty filter passes every cell, any other filter
    // must occur in it, letter case ignored.
    static bool past(const QString& getoond, const QString& filter);
    // Column widths in pixels for a list `totaal` wide from a text of percentages such as
    // "10%,55%,35%": columns past the listed ones get the mean listed share, and the shares are
    // scaled down when together they pass 100%.
    static QList<int> kolomBreedtes(const QString& procenten, int kolommen, int totaal);

private:
    QString cel(int tabelRij, int kolom) const;
    int tabelRijen() const;

    std::shared_ptr<const Dataset> tabel_;
    QStringList filters_;
    std::vector<int> rijen_;  // table rows (from 1) of the data rows, in list order
    std::vector<Richting> richting_;
    int gesorteerdOp_ = -1;
};
