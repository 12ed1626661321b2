#pragma once

#include <QByteArray>
#include <QString>

// The active bank-definition table <-> table Codes of the settings database.
namespace Conversie {

// Loads the rows of Codes in stored order into sStuur* and iAantalStuurcodes. False when the
// database cannot be read, or when not every row could be taken (then the table is not saved
// again, so that nothing stored is lost).
bool LeesCodes();
// Replaces the rows of Codes by rows 1..iAantalStuurcodes, all or nothing. False when nothing
// was written.
bool BewaarCodes();

// MIME Base64 of the UTF-8 text: lines of 76 characters joined by CR LF.
QString CodeerTekst(const QString& tekst);
// The reverse; false when the text is no Base64.
bool DecodeerTekst(const QString& opgeslagen, QString& tekst);

}  // namespace Conversie
