/*
 * Puts a PickList behind a Qt table view, with the filter cells as row 0 and the matching rows
 * below. Both a filter edit and a heading press pass through replaceDataRows, which lets the list
 * recompute while the view knows of the filter row alone.
 */
#include "ui/windows/PickListModel.h"

#include <QBrush>
#include <QColor>

// tabel_ is declared before list_, so it is initialised first and copies the pointer before list_
// takes it by move. Swapping the two declarations would leave tabel_ null and the headings blank.
PickListModel::PickListModel(std::shared_ptr<const Dataset> tabel, QObject* parent)
    : QAbstractTableModel(parent), tabel_(tabel), list_(std::move(tabel)) {}

int PickListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return dataRowsHidden_ ? 1 : list_.rijen();
}

int PickListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.kolommen(); }

QVariant PickListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return list_.tekst(index.row(), index.column());
    case Qt::BackgroundRole:
        if (index.row() == 0) return QBrush(QColor(204, 229, 255));
        return {};
    default: return {};
    }
}

bool PickListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() != 0 || role != Qt::EditRole) return false;
    const QString tekst = value.toString();
    replaceDataRows([&] { list_.celBewerkt(0, index.column(), tekst); });
    // The index is still valid here, since only rows from 1 on were removed and inserted.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags PickListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.row() == 0) f |= Qt::ItemIsEditable;
    return f;
}

QVariant PickListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return tabel_ ? tabel_->GetHead(section + 1) : QString();
    return {};
}

void PickListModel::sortByHeading(int column) {
    replaceDataRows([&] { list_.kopGedrukt(column); });
}

// Going from 5 rows to 3 announces removal of rows 1 to 4, then insertion of rows 1 to 2. The flag
// flips between each begin and end call, so that rowCount agrees with what the view has been told;
// change must therefore run while the rows are hidden.
void PickListModel::replaceDataRows(const std::function<void()>& change) {
    // The rows below the filter row go, and come back in their new set and order.
    const int before = list_.rijen();
    if (before > 1) beginRemoveRows({}, 1, before - 1);
    dataRowsHidden_ = true;
    if (before > 1) endRemoveRows();
    change();
    const int after = list_.rijen();
    if (after > 1) beginInsertRows({}, 1, after - 1);
    dataRowsHidden_ = false;
    if (after > 1) endInsertRows();
}
