/*
 * Presents a manual-import table as a Qt grid, with live tick boxes in some columns and formatted
 * read-only text in the others. toon takes everything in: it keeps the table pointer, copies
 * headings, types and tick states, and fixes the row and column counts that later bounds checks
 * rely on. After that, texts are still read from the table on demand, while headings and ticks
 * come from the copies, so edits never reach the table. The tick state runs from setData or
 * vinkVanaf into vinkjes_, and out again through data, isAangevinkt and overslaan.
 */
#include "ui/windows/ManueelRasterModel.h"

#include "core/Dataset.h"
#include "import/ManueleImport.h"

#include <limits>

using namespace Conversie;

ManueelRasterModel::ManueelRasterModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset brackets cover the whole rebuild, because all indexes a view holds become stale.
// Passing null leaves a grid of 0 by 0.
void ManueelRasterModel::toon(const Dataset* tabel) {
    beginResetModel();
    tabel_ = tabel;
    koppen_.clear();
    types_.clear();
    vinkIndex_.clear();
    vinkjes_.clear();
    // Qt models count in int, so larger 64-bit counts are capped at 2,147,483,647.
    kolommen_ = tabel ? int(std::min<qint64>(tabel->colcount, std::numeric_limits<int>::max())) : 0;
    rijen_ = tabel ? int(std::min<qint64>(iRasterRijen(*tabel), std::numeric_limits<int>::max())) : 0;
    for (int c = 0; c < kolommen_; ++c) {
        // The table numbers rows and columns from 1, the model from 0: grid column 0 is table
        // column 1.
        koppen_ << tabel->GetHead(c + 1);
        types_.push_back(tabel->GetType(c + 1));
        if (types_.back() == kTypeVinkje) {
            // The index is taken before the list is added. With column types 6, 1, 6, vinkIndex_
            // becomes 0, -1, 1 and vinkjes_ holds two lists.
            vinkIndex_.push_back(int(vinkjes_.size()));
            std::vector<char> vakjes(size_t(rijen_), 0);
            for (int r = 0; r < rijen_; ++r) vakjes[size_t(r)] = tabel->GetCell(r + 1, c + 1) == u"1";
            vinkjes_.push_back(std::move(vakjes));
        } else {
            vinkIndex_.push_back(-1);
        }
    }
    endResetModel();
}

bool ManueelRasterModel::isVinkKolom(int kolom) const {
    return kolom >= 0 && kolom < kolommen_ && vinkIndex_[size_t(kolom)] >= 0;
}

// The pointer holds only until the next toon, which clears the lists.
std::vector<char>* ManueelRasterModel::vinkjes(int kolom) {
    return isVinkKolom(kolom) ? &vinkjes_[size_t(vinkIndex_[size_t(kolom)])] : nullptr;
}

const std::vector<char>* ManueelRasterModel::vinkjes(int kolom) const {
    return isVinkKolom(kolom) ? &vinkjes_[size_t(vinkIndex_[size_t(kolom)])] : nullptr;
}

// When column 0 has no tick boxes the result is an empty list, not one zero per row, so check its
// size before indexing by row.
const std::vector<char>& ManueelRasterModel::overslaan() const {
    const std::vector<char>* v = vinkjes(0);
    return v ? *v : leeg_;
}

void ManueelRasterModel::zetKop(int kolom, const QString& tekst) {
    if (kolom < 0 || kolom >= kolommen_) return;
    koppen_[kolom] = tekst;
    emit headerDataChanged(Qt::Horizontal, kolom, kolom);
}

QString ManueelRasterModel::kop(int kolom) const { return koppen_.value(kolom); }

QString ManueelRasterModel::tekst(int rij, int kolom) const {
    if (!tabel_ || rij < 0 || rij >= rijen_ || kolom < 0 || kolom >= kolommen_ || isVinkKolom(kolom)) return {};
    return sToonCel(tabel_->GetCell(rij + 1, kolom + 1), types_[size_t(kolom)]);
}

bool ManueelRasterModel::isAangevinkt(int rij, int kolom) const {
    const std::vector<char>* v = vinkjes(kolom);
    return v && rij >= 0 && rij < rijen_ && (*v)[size_t(rij)];
}

// A negative start counts as row 0; a start past the last row changes nothing and gives 0.
int ManueelRasterModel::vinkVanaf(int rij) {
    std::vector<char>* v = vinkjes(0);
    if (!v || rij >= rijen_) return 0;
    const int begin = std::max(rij, 0);
    int nieuw = 0;
    for (int r = begin; r < rijen_; ++r) {
        // Counts before setting. With boxes 1, 0, 1, 0 and a start at row 1, rows 1 to 3 end up
        // ticked and the result is 2.
        nieuw += !(*v)[size_t(r)];
        (*v)[size_t(r)] = 1;
    }
    if (nieuw > 0) emit dataChanged(index(begin, 0), index(rijen_ - 1, 0), {Qt::CheckStateRole});
    return nieuw;
}

int ManueelRasterModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rijen_; }
int ManueelRasterModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kolommen_; }

QVariant ManueelRasterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int c = index.column();
    if (isVinkKolom(c)) {
        if (role == Qt::CheckStateRole) return isAangevinkt(index.row(), c) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return tekst(index.row(), c);
    case Qt::TextAlignmentRole: {
        const qint64 type = types_[size_t(c)];
        return QVariant::fromValue(Qt::Alignment((type == 2 || type == 5 ? Qt::AlignRight : Qt::AlignLeft) |
                                                 Qt::AlignVCenter));
    }
    default: return {};
    }
}

bool ManueelRasterModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // An invalid index has column -1, for which vinkjes gives null, so this lookup may precede the
    // validity check.
    std::vector<char>* v = vinkjes(index.column());
    if (!index.isValid() || !v || role != Qt::CheckStateRole) return false;
    (*v)[size_t(index.row())] = value.value<Qt::CheckState>() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ManueelRasterModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isVinkKolom(index.column())) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ManueelRasterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return koppen_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
