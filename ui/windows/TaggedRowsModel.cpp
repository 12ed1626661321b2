/*
 * Holds list rows in memory, each with its texts and a hidden tag, and offers helpers to read and
 * set a view's selection. Rows are appended one at a time or cleared together, and every change is
 * announced to attached views.
 */
#include "ui/windows/TaggedRowsModel.h"

#include <QItemSelectionModel>
#include <QTableView>

TaggedRowsModel::TaggedRowsModel(int columns, QObject* parent) : QAbstractTableModel(parent), columns_(columns) {}

void TaggedRowsModel::setHeaders(const QStringList& headers) {
    headers_ = headers;
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void TaggedRowsModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void TaggedRowsModel::addRow(const QStringList& cells, const QVariant& tag) {
    // The new row's index equals the old row count, so it must be computed before the append.
    beginInsertRows({}, int(rows_.size()), int(rows_.size()));
    rows_.append({cells, tag});
    endInsertRows();
}

int TaggedRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int TaggedRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant TaggedRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    // A row with fewer texts than columns shows empty cells, because value() tolerates a missing
    // position.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return rows_[index.row()].cells.value(index.column());
    if (role == Qt::UserRole) return rows_[index.row()].tag;
    return {};
}

QVariant TaggedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return headers_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int selectedRow(const QTableView* view) {
    // selectedRows lists only rows selected across all columns, so the view should select whole
    // rows. It also needs a model, without which there is no selection model.
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void selectRow(QTableView* view, int row) { view->selectRow(row); }
