/*
 * Books the whole statement total back as one extra row and then clears that total. The zero and
 * full-table tests come before the sort, so a refused call leaves the row order as it was.
 */
#include "import/Tegenboeking.h"

#include "core/Conversie.h"
#include "core/Geld.h"
#include "core/Rij.h"
#include "core/SortTransactions.h"
#include "core/StatementHeader.h"
#include "import/Saldo.h"

namespace Conversie {

Tegenboeking VoegTegenboekingToe() {
    const qint64 totaal = Kastrel::iCentenUitTotaal(dTotaal);
    if (totaal == 0) return Tegenboeking::Geen;
    if (iAantalTransacties + 1 > kMaxTransacties) return Tegenboeking::TabelVol;
    SorteerTransacties();
    Rij rij;
    // Read after the sort, so this is the date of the row that ended up last.
    rij.sDatum = sDatum[iAantalTransacties];
    rij.sOmschr = sTaalTeksten[182];
    rij.sBedrag = Geld::sTekst(totaal < 0 ? -totaal : totaal, u',');
    rij.sDC = totaal > 0 ? QStringLiteral("D") : QStringLiteral("C");
    rij.sCode = QStringLiteral("DV");
    VoegRijToe(std::move(rij));
    dTotaal = 0;
    return Tegenboeking::Toegevoegd;
}

}  // namespace Conversie
