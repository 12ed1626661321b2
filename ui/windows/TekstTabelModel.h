#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class QTableView;

// A read-only table of texts for the list windows: one text per cell, a heading per column and an
// alignment per column. The windows rebuild it as a whole.
class TekstTabelModel : public QAbstractTableModel {
public:
    explicit TekstTabelModel(int kolommen, QObject* parent = nullptr);

    void zetKoppen(const QStringList& koppen);
    void zetUitlijning(int kolom, Qt::Alignment uitlijning);
    void zetRijen(QList<QStringList> rijen);
    // Removes one row; false when there is no such row.
    bool verwijderRij(int rij);
    QString tekst(int rij, int kolom) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int kolommen_;
    QStringList koppen_;
    QList<Qt::Alignment> uitlijning_;
    QList<QStringList> rijen_;
};

// Gives the columns of a list their share of its inner width, from a text such as "30%,20%,10%, 20%,20%"
// (blanks allowed); the last column takes the rest of the width. The user cannot resize them.
void zetKolomBreedtes(QTableView* lijst, const QString& procenten);
