#pragma once

#include "core/BoundedArray.h"

#include <QString>

// Reference data read once at start-up from the resources folder: bank codes with their BIC
// ("biccodes.db") and the ISO currency codes with their names ("curiso.db").
//
// The loaders are the only writers of these arrays. A missing or unopenable file leaves them as
// they were; a query that fails on an opened file throws std::runtime_error with the database's
// message, keeping the rows appended before. Each loader registers its reset with
// Conversie::RegisterReset, so Conversie::ResetState() empties the arrays again.

namespace BICcodes {

// Parallel arrays from index 0: the BIC of each row and its search key ("NL" + four letters or
// "BE" + three digits), in ascending order of the column Search.
extern BoundedArray<QString> sBIC;
extern BoundedArray<QString> sBICzoeksleutel;

// Appends every row of "biccodes.db"; a second call appends a second copy.
void LaadBICcodes();
// The BIC for the bank code of a Dutch or Belgian IBAN, "" when unknown or another country.
// Letter case is ignored; blanks and check digits are taken as they come.
QString sBICuitIBAN(const QString& iban);
// Empties both arrays.
void Reset();

}  // namespace BICcodes

namespace Valutacodes {

// Parallel arrays from index 0: ISO 4217 code and name, in ascending order of code.
extern BoundedArray<QString> sValutaCode;
extern BoundedArray<QString> sValutaNaam;

// Appends every row of "curiso.db"; a second call appends a second copy.
void LaadValutacodes();
// Empties both arrays.
void Reset();

}  // namespace Valutacodes
