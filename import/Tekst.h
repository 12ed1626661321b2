#pragma once

#include <QString>
#include <QStringView>

// The text comparisons and edits of the import side, in one place so that they all follow one rule.
//
// Letter case: every comparison, search and replacement here is exact, letter case included. The
// layouts, mapper tables and word lists are written in the case that the files use, and where a
// provider uses two spellings the tables hold both ("Currency" and "currency"). A routine that
// means to ignore case upper-cases its own value first (the sign words of X4, X8 and X9, the month
// abbreviations, the currency, the "TRUE" of a switch setting) and then compares exactly.
namespace Conversie::Tekst {

inline bool bGelijk(QStringView a, QStringView b) { return a == b; }
// The debit/credit words of a mark column ("Bij", "B", "H", "Credit", "DEBIT") are the one
// exception: they match in any letter case, because a bank that writes BIJ means Bij and a wrong
// sign is the worst result an import can give.
inline bool bGelijkTekenwoord(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
inline bool bBevat(QStringView tekst, QStringView deel) { return tekst.contains(deel, Qt::CaseSensitive); }
inline bool bBegintMet(QStringView tekst, QStringView begin) { return tekst.startsWith(begin, Qt::CaseSensitive); }
// Position of the first occurrence (counted from 0), -1 when absent.
inline qsizetype iPositie(QStringView tekst, QStringView deel) { return tekst.indexOf(deel, 0, Qt::CaseSensitive); }

inline QString sHoofdletters(const QString& tekst) { return tekst.toUpper(); }

// Removes every occurrence of one character.
inline QString sZonder(QString tekst, QChar teken) { return tekst.remove(teken, Qt::CaseSensitive); }
// Removes the first occurrence of deel only.
QString sZonderEerste(const QString& tekst, QStringView deel);
// Replaces every occurrence of one character.
inline QString sVervangAlle(QString tekst, QChar van, QChar naar) { return tekst.replace(van, naar, Qt::CaseSensitive); }
// Replaces the first occurrence of van only.
QString sVervangEerste(const QString& tekst, QStringView van, QStringView naar);
// Removes every occurrence of deel; an empty deel removes nothing.
inline QString sZonderAlle(QString tekst, QStringView deel) {
    return deel.isEmpty() ? tekst : tekst.remove(deel.toString(), Qt::CaseSensitive);
}

// A switch setting is on when its value, upper-cased, is "TRUE" (an absent key is off).
inline bool bSchakelaarAan(const QString& waarde) { return sHoofdletters(waarde) == u"TRUE"; }

// Characters counted from 1, as far as they exist: an empty text when the range lies outside.
QString sDeel(const QString& tekst, qsizetype positie, qsizetype lengte);
// The character at a position counted from 1, a null character outside the text.
inline QChar cTeken(const QString& tekst, qsizetype positie) {
    return positie >= 1 && positie <= tekst.size() ? tekst[positie - 1] : QChar();
}

}  // namespace Conversie::Tekst
