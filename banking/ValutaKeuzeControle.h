#pragma once

#include <QString>

#include <optional>

// The check of the currency window's choice, before anything is converted.
namespace Conversie {

// A rate text as a number: its first comma read as the decimal point, then the leading decimal
// number (a text without one reads as 0).
double dKoersUitTekst(const QString& tekst);
// A typed currency code as it is checked and stored: without surrounding blanks, in capitals.
QString sSchoneValutacode(const QString& tekst);

// Why the choice cannot be accepted, or nothing when it can. With the ECB's rates one of the two
// currencies must be EUR (interface text 293) and the other one of the ECB's reference currencies
// (text 292, naming it); a fixed rate must be above 0 (text 470). Both currencies as cleaned above.
std::optional<QString> sKeuzeBezwaar(const QString& bronValuta, const QString& doelValuta, bool bKoersECB, double dKoers);

}  // namespace Conversie
