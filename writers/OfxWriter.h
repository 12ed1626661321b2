#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Conversie {

// Two blanks per level; nothing for a level of 0 or less.
QString sOFXinspring(int niveau);
// "&", then "<" and ">" as their SGML entities.
QString sOFXescape(const QString& tekst);

}  // namespace Conversie

namespace Ofx {

// A text in code page 1252; a character that the code page lacks becomes "?".
QByteArray alsWindows1252(const QString& tekst);
// A free text as the file holds it: control characters as blanks, "&", "<" and ">" escaped, in
// code page 1252.
QByteArray alsVrijeTekst(const QString& tekst);

}  // namespace Ofx

namespace Exportformaten {

// Writes the transaction table and the statement header as one OFX 1.02 statement to sPad, in code
// page 1252 as its header says. With the main window's month option the table is sorted first and
// the file is named after the first month. The amounts in the table get a decimal point. False,
// after the reason has gone to the error log and ErrorLog::bFoutGelogd is set, when the file could
// not be written or the table or the header holds something that cannot be written; an earlier
// file of that name then stays as it was.
bool SchrijfOFX(const QString& sPad);
// The same, with the moment of the run given (the server time; the dates of an empty statement).
bool SchrijfOFX(const QString& sPad, const QDateTime& dtNu);

}  // namespace Exportformaten
