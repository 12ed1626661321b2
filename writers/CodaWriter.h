#pragma once

#include <QDateTime>
#include <QString>

namespace Conversie {

// The last day of the month of a date yymmdd ("240215" gives "240229"); "" when the text is not six
// characters long or its month is not 1 to 12.
QString sEindeMaand(const QString& datum);

}  // namespace Conversie

namespace Coda {

// A text as printable ASCII: accents dropped ("é" as "e"), a few letters spelled out ("ß" as "ss"),
// control characters as a blank, anything else without an ASCII form as "?".
QString alsAscii(const QString& tekst);

}  // namespace Coda

namespace Exportformaten {

// Writes the transaction table (sorted by booking date first) and the statement header as a CODA
// file of 128-character records to sPad, or one file per month or per day when the main window's
// options ask for it; files of a split output chain their balances. A file holds one statement, or
// one per 9999 movements. Every file is written whole or not at all. False, after the reason has
// gone to the error log and ErrorLog::bFoutGelogd is set, when a file could not be written or the
// table or the header holds something that does not fit the records; files completed before a
// failure stay.
bool SchrijfCODA(const QString& sPad);
// The same, with the moment of the run given (the date of a statement without movements).
bool SchrijfCODA(const QString& sPad, const QDateTime& dtNu);

}  // namespace Exportformaten
