#pragma once

#include <QDateTime>
#include <QString>

namespace Exportformaten {

// Writes the transaction table (sorted by booking date first) and the statement header as a
// CAMT.053 bank-to-customer statement of bank variant iVariant (1 ING, 2 ABN AMRO, 3 Rabobank,
// 5 SNS / ASN / Regiobank, 6 PostFinance, 7 Triodos) to sPad, or one file per month when the main
// window's option asks for it; with the setting DAGAFSL "true" every booking date is a statement of
// its own. Every file is written whole or not at all. False, after the reason has gone to the error
// log and ErrorLog::bFoutGelogd is set, when there is nothing to write, a file could not be written,
// or the table or the header holds something that cannot be written as it is; files completed
// before a failure stay.
bool SchrijfCAMT053(const QString& sPad, int iVariant);
// The same, with the moment of the run given (identifications and creation time).
bool SchrijfCAMT053(const QString& sPad, int iVariant, const QDateTime& dtNu);

}  // namespace Exportformaten
