/*
 * Presents the transaction table to a Qt view: the row count is held in rijen_, while cell texts
 * are fetched from the shared table through sTransactieCel whenever the view asks. After a change
 * in the number of rows herlaad has to run; until then the view keeps the old count although the
 * cells already come from the changed table. An edit of one cell needs only celGewijzigd.
 */
#include "import/TransactieModel.h"

#include "core/Conversie.h"
#include "import/TransactieOverzicht.h"

using namespace Conversie;

TransactieModel::TransactieModel(QObject* parent) : QAbstractTableModel(parent), rijen_(iAantalTransacties) {}

void TransactieModel::herlaad() {
    beginResetModel();
    // The count changes between the begin and end of the reset, so that no view keeps an index
    // into the old rows.
    rijen_ = iAantalTransacties;
    endResetModel();
}

void TransactieModel::celGewijzigd(int rij, int kolom) {
    const QModelIndex i = index(rij, kolom);
    if (i.isValid()) emit dataChanged(i, i, {Qt::DisplayRole});
}

// List row 0 gives transaction 1; as the table counts from 1, the result 0 is free to mean "no
// row".
int TransactieModel::transactie(int rij) const { return rij >= 0 && rij < rijen_ ? rij + 1 : 0; }

int TransactieModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rijen_; }

int TransactieModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kTransactieKolommen;
}

QVariant TransactieModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rijen_) return {};
    if (role == Qt::DisplayRole) return sTransactieCel(index.row() + 1, index.column());
    if (role == Qt::UserRole) return index.row() + 1;
    if (role == Qt::TextAlignmentRole && index.column() == kKolomBedrag)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant TransactieModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation != Qt::Horizontal) return section + 1;
    switch (section) {
        case kKolomRekening: return sTaalTeksten[234];
        case kKolomBoekdatum: return sTaalTeksten[235];
        case kKolomRentedatum: return sTaalTeksten[236];
        case kKolomBedrag: return sTaalTeksten[237];
        case kKolomDC: return sTaalTeksten[238];
        case kKolomValuta: return sTaalTeksten[239];
        case kKolomNaam: return sTaalTeksten[240];
        case kKolomTegenrekening: return sTaalTeksten[241];
        case kKolomOmschrijving: return sTaalTeksten[242];
        default: return QString();
    }
}
