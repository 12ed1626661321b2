#pragma once

#include <QString>

namespace Conversie {

// The statement number, zero-padded to at least iCijfers digits. With automatic numbering the
// next number is stored. `ok` is false when no number could be had (the database could not be
// read, or the next number could not be stored): the result is then "".
QString sAfschriftnummer(int iCijfers, bool* ok = nullptr);

// The replacement of an account number from table TransformatieIBAN, when TRANSFORM is on.
QString sTransformeerIBAN(const QString& sRekening);

// The integer part of the number a text begins with (0 when it begins with none).
qint64 iLeidendGetal(const QString& tekst);

}  // namespace Conversie
