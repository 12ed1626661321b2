/*
 * Filters and sorts the rows of a table for a pick list without changing the table. rijen_ holds
 * the numbers of the table rows on display, in display order; toevoegen rebuilds it from the
 * filters and kopGedrukt reorders it. On screen row 0 holds the filters and the rows from 1 on go
 * through tabelRij to the table.
 */
#include "ui/support/PickList.h"

#include <algorithm>

// Without a table there are no columns. The filters and directions get one entry per column before
// toevoegen runs, because it reads a filter for each column.
PickList::PickList(std::shared_ptr<const Dataset> tabel) : tabel_(std::move(tabel)) {
    const int n = tabel_ ? int(std::max<qint64>(tabel_->colcount, 0)) : 0;
    for (int c = 0; c < n; ++c) filters_ << QString();
    richting_.assign(size_t(n), Richting::Geen);
    toevoegen();
}

int PickList::tabelRijen() const {
    if (!tabel_ || tabel_->colcount < 1) return 0;
    const qint64 cellen = qint64(tabel_->sData.size());
    // Rounded up, so an incomplete last row counts: 10 cells in 4 columns make 3 rows, and cel
    // returns the lacking cells as empty.
    return int((cellen + tabel_->colcount - 1) / tabel_->colcount);
}

QString PickList::cel(int tabelRij, int kolom) const {
    // Table rows count from 1 and columns from 0: row 2, column 1 of 4 is element 5.
    const size_t i = size_t((tabelRij - 1) * tabel_->colcount + kolom);
    return i < tabel_->sData.size() ? tabel_->sData[i] : QString();
}

// The first character of a stored cell is not shown. Filtering and sorting use this shortened text
// too.
QString PickList::getoond(const QString& cel) { return cel.size() > 1 ? cel.mid(1) : QString(); }

bool PickList::past(const QString& getoond, const QString& filter) {
    return filter.isEmpty() || getoond.contains(filter, Qt::CaseInsensitive);
}

// A row stays only when it passes the filter of every column. Rebuilding returns to table order
// and drops the sort mark, while richting_ keeps its values.
void PickList::toevoegen() {
    rijen_.clear();
    gesorteerdOp_ = -1;
    const int n = tabelRijen();
    for (int r = 1; r <= n; ++r) {
        bool door = true;
        for (int c = 0; c < kolommen() && door; ++c) door = past(getoond(cel(r, c)), filters_[c]);
        if (door) rijen_.push_back(r);
    }
}

void PickList::celBewerkt(int rij, int kolom, const QString& tekst) {
    if (rij != 0 || kolom < 0 || kolom >= kolommen()) return;
    filters_[kolom] = tekst;
    toevoegen();
}

void PickList::kopGedrukt(int kolom) {
    if (kolom < 0 || kolom >= kolommen()) return;
    Richting& r = richting_[size_t(kolom)];
    // The first press sorts descending, and later presses on the same column alternate.
    r = r == Richting::Aflopend ? Richting::Oplopend : Richting::Aflopend;
    const bool aflopend = r == Richting::Aflopend;
    // The stable sort keeps equal rows in their present order, so an earlier sort on another
    // column remains visible within them.
    std::stable_sort(rijen_.begin(), rijen_.end(), [&](int a, int b) {
        const int v = QString::compare(getoond(cel(a, kolom)), getoond(cel(b, kolom)), Qt::CaseInsensitive);
        return aflopend ? v > 0 : v < 0;
    });
    gesorteerdOp_ = kolom;
}

PickList::Richting PickList::richting(int kolom) const {
    return kolom >= 0 && kolom < kolommen() ? richting_[size_t(kolom)] : Richting::Geen;
}

QString PickList::tekst(int rij, int kolom) const {
    if (kolom < 0 || kolom >= kolommen()) return {};
    if (rij == 0) return filters_[kolom];
    const int t = tabelRij(rij);
    return t > 0 ? getoond(cel(t, kolom)) : QString();
}

// Gives 0 for the filter row and for rows outside the list, which works as "none" because table
// rows start at 1.
int PickList::tabelRij(int rij) const {
    return rij >= 1 && rij <= int(rijen_.size()) ? rijen_[size_t(rij - 1)] : 0;
}

QString PickList::resultaat(int geselecteerdeRij) const {
    if (geselecteerdeRij < 0 || geselecteerdeRij >= rijen()) return {};
    // Row 0 is let through, and tekst then answers with the filter typed in the first column.
    return tekst(geselecteerdeRij, 0);
}

QList<int> PickList::kolomBreedtes(const QString& procenten, int kolommen, int totaal) {
    QList<double> delen;
    for (const QString& deel : procenten.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        // Entries that are not positive numbers are dropped, so those after them move up one
        // column.
        const double p = QString(deel).remove(u'%').trimmed().toDouble(&ok);
        if (ok && p > 0) delen << p;
    }
    if (delen.isEmpty()) delen << 100.0 / std::max(kolommen, 1);
    double gemiddeld = 0;
    for (double p : delen) gemiddeld += p;
    gemiddeld /= double(delen.size());

    // Columns without a percentage get the average, and a sum above 100 is scaled down. "50%,30%"
    // for 3 columns and 401 pixels gives 50, 30 and 40, together 120, and so widths 167, 100 and
    // 133. A sum below 100 is not stretched.
    QList<double> aandeel;
    for (int c = 0; c < kolommen; ++c) aandeel << (c < delen.size() ? delen[c] : gemiddeld);
    double som = 0;
    for (double p : aandeel) som += p;
    const double schaal = som > 100.0 ? 100.0 / som : 1.0;

    QList<int> breedtes;
    for (double p : aandeel) breedtes << int(totaal * p * schaal / 100.0);
    return breedtes;
}
