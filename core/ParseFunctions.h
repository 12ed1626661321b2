#pragma once

#include <QString>

// Normalisers for the free-form dates and amounts of bank and provider exports.
namespace ParseFunctions {

// Currency found in the last amount converted by sBedragKomma: "USD" for a leading "$", else "".
extern QString sGevondenValuta;

// A date as yyyy-mm-dd, or "" when the text is no valid calendar date.
QString sDatumISO(const QString& tekst);
// An amount as digits with a decimal comma ("-" in front for a negative amount), or "" when the
// text holds no amount. Sets sGevondenValuta.
QString sBedragKomma(const QString& tekst);
// Only the characters 0-9 . , - $ of the text.
QString sBedragTekens(const QString& tekst);

void Reset();

}  // namespace ParseFunctions
