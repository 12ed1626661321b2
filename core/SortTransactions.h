#pragma once

#include <QString>

// One row of the transaction table, for the sort by date.
struct TransactionMT {
    QString sNaam;
    QString sOmschr;
    QString sDatum;
    QString sRenteDatum;
    QString sBedrag;
    QString sDC;
    QString sCode;
    QString sTegrek;
    QString sEREF;
    QString sKostenINFO;
};

namespace Conversie {

// Sorts rows 1..iAantalTransacties by booking date (stable) and sets sEersteDatum/sLaatsteDatum.
// Cost markers "KST|n" are renumbered to where their row went.
void SorteerTransacties();
int VergelijkTransactieDatum(const TransactionMT& a, const TransactionMT& b);

}  // namespace Conversie
