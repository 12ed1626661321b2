#include "core/SortTransactions.h"

#include "core/Conversie.h"
#include "core/Tabelkolommen.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Conversie {

int VergelijkTransactieDatum(const TransactionMT& a, const TransactionMT& b) {
    const int c = QString::compare(a.sDatum, b.sDatum, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// When every date of rows 1..n is empty or digits only, all of one length (at most 18), the number
// orders them as the text compare does, an empty date first. False (and the text compare) otherwise.
bool datumSleutels(int n, std::vector<qint64>& sleutel) {
    sleutel.assign(size_t(n) + 1, -1);
    qsizetype lengte = -1;
    for (int i = 1; i <= n; ++i) {
        const QString& d = sDatum[i];
        if (d.isEmpty()) continue;
        if (lengte < 0) lengte = d.size();
        if (d.size() != lengte || lengte > 18) return false;
        qint64 waarde = 0;
        for (const QChar c : d) {
            if (c < u'0' || c > u'9') return false;
            waarde = waarde * 10 + (c.unicode() - u'0');
        }
        sleutel[size_t(i)] = waarde;
    }
    return true;
}

}  // namespace

void SorteerTransacties() {
    const int n = iAantalTransacties;
    if (n <= 0) {
        sEersteDatum.clear();
        sLaatsteDatum.clear();
        return;
    }

    // Sort row numbers, then move whole rows; equal dates keep their order.
    std::vector<int> volgorde(static_cast<size_t>(n));
    std::iota(volgorde.begin(), volgorde.end(), 1);
    std::vector<qint64> sleutel;
    if (datumSleutels(n, sleutel))
        std::stable_sort(volgorde.begin(), volgorde.end(),
                         [&sleutel](int a, int b) { return sleutel[size_t(a)] < sleutel[size_t(b)]; });
    else
        std::stable_sort(volgorde.begin(), volgorde.end(), [](int a, int b) {
            return QString::compare(sDatum[a], sDatum[b], Qt::CaseInsensitive) < 0;
        });

    std::vector<int> nieuweRij(static_cast<size_t>(n) + 1);
    for (int j = 1; j <= n; ++j) nieuweRij[size_t(volgorde[size_t(j - 1)])] = j;

    // Row j takes old row volgorde[j - 1]: each cycle of that permutation is walked once per
    // column, so the rows move in place without a copy of the column.
    std::vector<char> geplaatst(static_cast<size_t>(n) + 1);
    const auto verplaats = [&](auto& kolom) {
        // Rows 0..n are stored once row n is: one run of elements, moved through a pointer.
        kolom.at(n);
        auto* const rij = &kolom.at(0);
        std::fill(geplaatst.begin(), geplaatst.end(), char(0));
        for (int begin = 1; begin <= n; ++begin) {
            if (geplaatst[size_t(begin)]) continue;
            auto eerste = std::move(rij[begin]);
            int j = begin;
            for (;;) {
                geplaatst[size_t(j)] = 1;
                const int van = volgorde[size_t(j - 1)];
                if (van == begin) {
                    rij[j] = std::move(eerste);
                    break;
                }
                rij[j] = std::move(rij[van]);
                j = van;
            }
        }
    };
    VoorElkeKolom(verplaats);

    // A cost row points at the row it belongs to: follow that row to its new place.
    static const QString kst = QStringLiteral("KST|");
    for (int j = 1; j <= n; ++j) {
        QString& marker = sKostenINFO.at(j);
        if (!marker.startsWith(kst)) continue;
        // "KST|n", or "KST|n|" followed by more that stays as it is.
        const QStringView rest = QStringView(marker).mid(kst.size());
        const qsizetype streep = rest.indexOf(u'|');
        bool ok = false;
        const int oudeRij = (streep < 0 ? rest : rest.left(streep)).toInt(&ok);
        if (ok && oudeRij >= 1 && oudeRij <= n)
            marker = kst + QString::number(nieuweRij[size_t(oudeRij)]) + (streep < 0 ? QString() : rest.mid(streep).toString());
    }

    sEersteDatum = sDatum[1];
    sLaatsteDatum = sDatum[n];
}

}  // namespace Conversie
