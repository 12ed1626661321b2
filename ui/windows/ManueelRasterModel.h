#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class Dataset;

// The mapping grid of the manual import over its table: one row per table row, one column per table
// column. Check-box columns (type 6) show live boxes, which start as the table's cells ("1" ticked)
// and are then changed only here; other cells show the table's text as its column type formats it.
// The header texts start as the column names and can be replaced.
class ManueelRasterModel : public QAbstractTableModel {
public:
    explicit ManueelRasterModel(QObject* parent = nullptr);

    // Shows a table (or none); the boxes and headers start afresh. The table must outlive its use.
    void toon(const Dataset* tabel);
    const Dataset* tabel() const { return tabel_; }

    void zetKop(int kolom, const QString& tekst);
    QString kop(int kolom) const;
    QString tekst(int rij, int kolom) const;
    bool isAangevinkt(int rij, int kolom = 0) const;
    // Ticks the boxes of column 0 from `rij` down to the last row, as one change; returns how many
    // boxes were newly ticked.
    int vinkVanaf(int rij);
    // The boxes of column 0, one per row (1 = ticked).
    const std::vector<char>& overslaan() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool isVinkKolom(int kolom) const;
    std::vector<char>* vinkjes(int kolom);
    const std::vector<char>* vinkjes(int kolom) const;

    const Dataset* tabel_ = nullptr;
    int rijen_ = 0;
    int kolommen_ = 0;
    QStringList koppen_;
    std::vector<qint64> types_;
    std::vector<int> vinkIndex_;             // per column: its box list in vinkjes_, or -1
    std::vector<std::vector<char>> vinkjes_;  // one list per check-box column
    std::vector<char> leeg_;
};
