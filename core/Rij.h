#pragma once

#include "core/TextHelpers.h"

#include <QString>

namespace Conversie {

// One row of the transaction table as a value: its fields, as the columns of Conversie.h hold them,
// and the line it was read from.
struct Rij {
    QString sDatum;
    QString sRenteDatum;
    QString sBedrag;
    QString sDC;
    QString sNaam;
    QString sCode;
    QString sOmschr;
    QString sEREF;
    QString sTegrek;
    QString sKostenINFO;
    int iBronRegel = 0;
};
// Appends the row after row iAantalTransacties, which then counts it. The caller made sure the
// table has room (iAantalTransacties < kMaxTransacties).
void VoegRijToe(Rij&& rij);
// The row check of Conversie::rijfout, for a row not yet in the table.
Rijfout rijfout(const Rij& rij, qint64* centen = nullptr);

}  // namespace Conversie
