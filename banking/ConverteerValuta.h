#pragma once

#include <QList>
#include <QString>

namespace Conversie {

// What the currency window hands back to the conversion.
struct ValutaKeuze {
    bool bAkkoord = false;   // false: the window was closed without OK, and nothing is converted
    QString sDoelValuta;     // the target currency
    bool bKoersECB = false;  // the ECB's daily rates instead of the fixed rate
    double dKoers = 1.0;     // the fixed rate: units of the source currency for one unit of the target currency
};

// The currency window as the conversion sees it (the window implements it; tests answer it).
class ValutaKeuzeVenster {
public:
    virtual ~ValutaKeuzeVenster() = default;
    // Shows the window modally; the source currency is sValuta.
    virtual ValutaKeuze kies() = 0;
};

struct ValutaOmzetting {
    bool bOmgezet = false;
    QList<int> iRijenZonderKoers;  // the rows for which no positive rate was found
};

// Asks for the target currency and rate, then converts every amount of rows 1..iAantalTransacties, sSaldo and
// dTotaal into that currency; each description gets the source currency and the old amount appended.
// All or nothing: a rate of 0 or below, a row without a rate or a failed rate request changes nothing
// (sValuta included) and is told through the host. sValuta takes the target currency only after success.
ValutaOmzetting ConverteerValuta(ValutaKeuzeVenster& venster);

}  // namespace Conversie
