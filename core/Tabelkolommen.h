#pragma once

// For core code only: the columns of the transaction table with write access, to fill, move or
// empty whole rows. Every other layer changes rows through core/Rij.h.
#include "core/Conversie.h"

#include <QStringView>

namespace Conversie {

struct Tabelschrijver {
    template <class T>
    static BoundedArray<T>& kolom(Rijkolom<T>& k) {
        return k;
    }
};

// Calls f on every column of the transaction table (a BoundedArray of each kind).
template <class F>
void VoorElkeKolom(F&& f) {
    for (TextArray* k : {&sNaam, &sOmschr, &sDatum, &sRenteDatum, &Tabelschrijver::kolom(sBedrag),
                         &Tabelschrijver::kolom(sDC), &sCode, &sTegrek, &sEREF, &sKostenINFO})
        f(*k);
    f(iBronRegel);
    f(Tabelschrijver::kolom(rijBedrag));
}

// The Rijbedrag of an amount text and a mark text.
Rijbedrag LeesRijbedrag(QStringView bedrag, QStringView dc);

}  // namespace Conversie
