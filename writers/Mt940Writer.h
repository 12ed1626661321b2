#pragma once

#include <QDateTime>
#include <QString>

namespace Conversie {

// Whether an account text looks like an IBAN: more than 8 characters, the first two from "A"
// upward, the third up to "9". Neither the check digits nor the rest are examined.
bool bLijktIBAN(const QString& tekst);

}  // namespace Conversie

namespace Exportformaten {

// Writes the transaction table (sorted by booking date first) and the statement header as MT940 in
// the dialect Conversie::iMT940soort names (an output type outside 1..17 writes dialect 5), to sPad,
// or one file per month or per day when the main window's options ask for it. Every file is written
// whole or not at all. False, after the reason has gone to the error log and
// ErrorLog::bFoutGelogd is set, when a file could not be written or the table or the header holds
// something that cannot be written as it is; files completed before a failure stay.
bool SchrijfMT940(const QString& sPad);
// The same, with the moment of the run given (the run date of dialect 5; the date of an empty statement).
bool SchrijfMT940(const QString& sPad, const QDateTime& dtNu);

}  // namespace Exportformaten
