#pragma once

#include <QByteArray>
#include <QSet>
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

// The recognition rules of built-in definitions that the user deleted; the merge of the built-in
// definitions leaves them out. Kept in table Algemeen, so a deletion outlives the run even before
// table Codes is saved again. Recording returns false when the database could not be written.
bool BewaarVerwijderdeHerkenning(const QString& sHerkenning);
// The recorded rules; empty (and `ok` false) when the database could not be read.
QSet<QString> LeesVerwijderdeHerkenningen(bool* ok = nullptr);

// MIME Base64 of the UTF-8 text: lines of 76 characters joined by CR LF.
QString CodeerTekst(const QString& tekst);
// The reverse; false when the text is no Base64.
bool DecodeerTekst(const QString& opgeslagen, QString& tekst);

}  // namespace Conversie
