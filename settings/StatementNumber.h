#pragma once

#include <QString>

namespace Conversie {

// The statement number, zero-padded to at least iCijfers digits. With automatic numbering the
// next number is stored. `ok` is false when no number could be had (the database could not be
// read, or the next number could not be stored): the result is then "".
QString sAfschriftnummer(int iCijfers, bool* ok = nullptr);

// The statement number that the next statement sent would carry, zero-padded like
// sAfschriftnummer, without storing anything; `nummer` receives it as a number. "" with `ok`
// false when the database could not be read.
QString sVolgendAfschriftnummer(int iCijfers, qint64* nummer, bool* ok = nullptr);
// After a statement with number `nummer` was accepted: with automatic numbering stores
// nummer + 1, unless a higher number is stored by now. False when it could not be stored.
bool BevestigAfschriftnummer(qint64 nummer);

// The replacement of an account number from table TransformatieIBAN, when TRANSFORM is on.
QString sTransformeerIBAN(const QString& sRekening);

// The integer part of the number a text begins with (0 when it begins with none).
qint64 iLeidendGetal(const QString& tekst);

}  // namespace Conversie
