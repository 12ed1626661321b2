#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

class QTableView;

// The rows of a list box: shown texts per column and one hidden tag per row (Qt::UserRole).
class TaggedRowsModel : public QAbstractTableModel {
public:
    explicit TaggedRowsModel(int columns, QObject* parent = nullptr);

    void setHeaders(const QStringList& headers);
    void clear();
    void addRow(const QStringList& cells, const QVariant& tag);

    QVariant tag(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].tag : QVariant(); }
    QString text(int row, int column = 0) const {
        return row >= 0 && row < rows_.size() ? rows_[row].cells.value(column) : QString();
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        QStringList cells;
        QVariant tag;
    };
    int columns_;
    QStringList headers_;
    QList<Row> rows_;
};

// The selected row of a single-selection list, or -1.
int selectedRow(const QTableView* view);
// Selects a row in code; the list's selection handler runs before this returns.
void selectRow(QTableView* view, int row);
