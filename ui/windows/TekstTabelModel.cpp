/*
 * Serves rows of plain text to a table view and sets that view's column widths from a list of
 * percentages. The column count is fixed at construction; zetRijen swaps in all rows under one
 * model reset, while verwijderRij announces a single removal so the view can keep its other rows.
 */
#include "ui/windows/TekstTabelModel.h"

#include <QHeaderView>
#include <QTableView>

TekstTabelModel::TekstTabelModel(int kolommen, QObject* parent)
    : QAbstractTableModel(parent), kolommen_(kolommen), uitlijning_(kolommen, Qt::AlignLeft | Qt::AlignVCenter) {}

void TekstTabelModel::zetKoppen(const QStringList& koppen) {
    koppen_ = koppen;
    emit headerDataChanged(Qt::Horizontal, 0, kolommen_ - 1);
}

// Sends no signal, so set alignments before filling the rows; the reset in zetRijen makes views
// read them.
void TekstTabelModel::zetUitlijning(int kolom, Qt::Alignment uitlijning) {
    if (kolom >= 0 && kolom < kolommen_) uitlijning_[kolom] = uitlijning;
}

void TekstTabelModel::zetRijen(QList<QStringList> rijen) {
    beginResetModel();
    rijen_ = std::move(rijen);
    endResetModel();
}

bool TekstTabelModel::verwijderRij(int rij) {
    if (rij < 0 || rij >= rijen_.size()) return false;
    beginRemoveRows({}, rij, rij);
    rijen_.removeAt(rij);
    endRemoveRows();
    return true;
}

QString TekstTabelModel::tekst(int rij, int kolom) const {
    if (rij < 0 || rij >= rijen_.size()) return {};
    // A row shorter than the column count gives empty text for the cells it lacks.
    return rijen_[rij].value(kolom);
}

int TekstTabelModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rijen_.size()); }

int TekstTabelModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kolommen_; }

QVariant TekstTabelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return tekst(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(uitlijning_.value(index.column()));
    return {};
}

QVariant TekstTabelModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return koppen_.value(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(uitlijning_.value(section));
    return {};
}

// Call this once the model is set and the list has its final width: without a model no column is
// sized, and the widths are not recomputed here later.
void zetKolomBreedtes(QTableView* lijst, const QString& procenten) {
    QHeaderView* kop = lijst->horizontalHeader();
    kop->setSectionResizeMode(QHeaderView::Fixed);
    // Lets a very small share stay small instead of being raised to the style's minimum width.
    kop->setMinimumSectionSize(1);
    // The last column takes the rest, so that a vertical scroll bar never hides a column.
    kop->setStretchLastSection(true);
    const int kolommen = lijst->model() ? lijst->model()->columnCount() : 0;
    const int binnen = lijst->width() - 2 * lijst->frameWidth();
    const QStringList delen = procenten.split(u',');
    for (int k = 0; k + 1 < kolommen; ++k) {
        const double deel = QString(delen.value(k)).remove(u'%').trimmed().toDouble();
        // A width of 404 with a 2-pixel frame leaves 400 inside, so "30%" gives 120 pixels. A
        // missing or unreadable share counts as 0 and becomes 1 pixel.
        kop->resizeSection(k, std::max(1, int(binnen * deel / 100.0)));
    }
}
