#pragma once

#include <QAbstractTableModel>

// The transaction table as the list shows it: row r is transaction r + 1, in the nine columns of
// the transaction list, with the headings of interface texts 234 to 242. The cells are read from
// the table when they are shown, so a rebuild is one reset, whatever the number of rows. The row
// tag (Qt::UserRole) is the transaction's index.
class TransactieModel : public QAbstractTableModel {
public:
    explicit TransactieModel(QObject* parent = nullptr);

    // The table changed as a whole (rows added, removed or reordered).
    void herlaad();
    // One cell changed.
    void celGewijzigd(int rij, int kolom);
    // The transaction a row shows (its tag); 0 for no row.
    int transactie(int rij) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int rijen_ = 0;
};
