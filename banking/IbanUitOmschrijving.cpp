/*
 * Runs one IBANclass object over the descriptions of rows 1 to iAantalTransacties and stores each
 * IBAN found in sTegrek.
 */
#include "banking/IbanUitOmschrijving.h"

#include "banking/IBANclass.h"
#include "core/Conversie.h"

namespace Conversie {

int NeemIBANuitOmschrijving() {
    IBANclass iban;
    int gezet = 0;
    for (int i = 1; i <= iAantalTransacties; ++i) {
        const QString gevonden = iban.sZoekIBAN(sOmschr[i]);
        if (gevonden.isEmpty()) continue;
        sTegrek.set(i, gevonden);
        ++gezet;
    }
    return gezet;
}

}  // namespace Conversie
