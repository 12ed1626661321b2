#pragma once

#include "ui/support/PickList.h"

#include <QAbstractTableModel>

#include <functional>

// The pick list's rows for a table view: row 0 the editable filter row on a light-blue ground,
// below it the rows that pass the filters. Ending the edit of a filter cell refills the rows
// below it; the filter row itself stays in place, so its editor is never torn down.
class PickListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PickListModel(std::shared_ptr<const Dataset> tabel, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A column heading was pressed: sort by it (descending first, then turning each time).
    void sortByHeading(int column);

    const PickList& list() const { return list_; }

private:
    void replaceDataRows(const std::function<void()>& change);

    std::shared_ptr<const Dataset> tabel_;
    PickList list_;
    bool dataRowsHidden_ = false;
};
