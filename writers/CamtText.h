#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <string>

// Text helpers of the CAMT.053 writer.
namespace Conversie {

// n TAB characters; the empty text for n of 0 or less.
QString sCAMTinspring(int n);

// The text made safe between tags and inside attribute values: "&", double quote, "<", ">" and "'"
// as their entities, line feed and carriage return as character references (so that a reader gets
// them back unchanged); the characters XML 1.0 does not allow (control characters other than TAB,
// LF and CR, U+FFFE, U+FFFF and unpaired surrogates) are dropped.
QString sCAMTescape(const QString& s);

}  // namespace Conversie

namespace Camt {

// sCAMTescape of the text, appended as UTF-8.
void voegEscapedToe(std::string& uit, QStringView tekst);

// The most bytes schrijfEscaped writes for one UTF-16 unit ("&quot;").
constexpr qsizetype kEscapedPerEenheid = 6;
// sCAMTescape of the text as UTF-8 at p, which has room for kEscapedPerEenheid bytes per unit of
// the text; gives the position after it.
char* schrijfEscaped(char* p, QStringView tekst);

// The text without the characters XML 1.0 does not allow.
QString zonderVerboden(const QString& tekst);

// The first n characters (Unicode code points; a surrogate pair is one character).
QString eersteTekens(const QString& tekst, qsizetype n);
// The last n characters, counted the same way.
QString laatsteTekens(const QString& tekst, qsizetype n);

// The account text as an IBAN: blanks removed and upper-cased, when that is a valid IBAN (two
// letters, two check digits, 1 to 30 letters or digits, and the check digits hold); else "".
QString geldigeIBAN(const QString& rekening);

}  // namespace Camt
