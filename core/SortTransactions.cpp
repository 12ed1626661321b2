#include "core/SortTransactions.h"

#include "core/Conversie.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Conversie {

int VergelijkTransactieDatum(const TransactionMT& a, const TransactionMT& b) {
    const int c = QString::compare(a.sDatum, b.sDatum, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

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
    std::stable_sort(volgorde.begin(), volgorde.end(), [](int a, int b) {
        return QString::compare(sDatum[a], sDatum[b], Qt::CaseInsensitive) < 0;
    });

    std::vector<int> nieuweRij(static_cast<size_t>(n) + 1);
    for (int j = 1; j <= n; ++j) nieuweRij[size_t(volgorde[size_t(j - 1)])] = j;

    for (TextArray* kolom :
         {&sNaam, &sOmschr, &sDatum, &sRenteDatum, &sBedrag, &sDC, &sCode, &sTegrek, &sEREF, &sKostenINFO}) {
        std::vector<QString> oud(static_cast<size_t>(n));
        for (int i = 1; i <= n; ++i) oud[size_t(i - 1)] = std::move(kolom->at(i));
        for (int j = 1; j <= n; ++j) kolom->at(j) = std::move(oud[size_t(volgorde[size_t(j - 1)] - 1)]);
    }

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
