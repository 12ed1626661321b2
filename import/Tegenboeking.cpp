#include "import/Tegenboeking.h"

#include "core/Conversie.h"
#include "core/Geld.h"
#include "core/SortTransactions.h"
#include "core/StatementHeader.h"
#include "import/Saldo.h"

namespace Conversie {

Tegenboeking VoegTegenboekingToe() {
    const qint64 totaal = Kastrel::iCentenUitTotaal(dTotaal);
    if (totaal == 0) return Tegenboeking::Geen;
    if (iAantalTransacties + 1 > kMaxTransacties) return Tegenboeking::TabelVol;
    SorteerTransacties();
    const int n = iAantalTransacties + 1;
    const QString datum = sDatum[n - 1];
    sNaam.set(n, QString());
    sOmschr.set(n, sTaalTeksten[182]);
    sDatum.set(n, datum);
    sRenteDatum.set(n, QString());
    sBedrag.set(n, Geld::sTekst(totaal < 0 ? -totaal : totaal, u','));
    sDC.set(n, totaal > 0 ? QStringLiteral("D") : QStringLiteral("C"));
    sCode.set(n, QStringLiteral("DV"));
    sTegrek.set(n, QString());
    sEREF.set(n, QString());
    sKostenINFO.set(n, QString());
    iBronRegel.set(n, 0);
    iAantalTransacties = n;
    dTotaal = 0;
    return Tegenboeking::Toegevoegd;
}

}  // namespace Conversie
