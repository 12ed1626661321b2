#pragma once

#include "core/Conversie.h"
#include "import/ImportState.h"

#include <QString>

#include <vector>

// Checked access to the current line and its layout, shared by the role routines of the field lookup.
namespace Conversie::veldtoegang {

// Field k of the current line; the empty text past iLaatsteVeld, past field 100 or below 0.
inline const QString& veld(qsizetype k) {
    static const QString leeg;
    if (k < 0 || k > iLaatsteVeld || k > kMaxVelden) return leeg;
    return sVelden[k];
}

// Letter and variant of column i; a null character past the end of the layout.
inline QChar letter(qsizetype i) {
    const qsizetype p = 2 * i;
    return i >= 0 && p < sGegevens.size() ? sGegevens.at(p) : QChar();
}
inline QChar variant(qsizetype i) {
    const qsizetype p = 2 * i + 1;
    return i >= 0 && p < sGegevens.size() ? sGegevens.at(p) : QChar();
}
inline bool isToken(qsizetype i, char16_t l, char16_t v) { return letter(i) == l && variant(i) == v; }

// Number of columns the layout describes (a lone last character counts as a column).
inline qsizetype kolommen() { return (sGegevens.size() + 1) / 2; }

// Whether the shared column scan examines column i: columns 0 to iLaatsteVeld, read afresh at every
// step because role 11 may raise it during the scan. Columns past the layout hold no token.
inline bool inScan(qsizetype i) { return i <= iLaatsteVeld && i < kolommen(); }

// The columns whose letter is `l` (ASCII), in increasing order. The layout is read into this table
// once and again whenever sGegevens holds another text. A scan over these columns that stops at the
// first one outside inScan() sees what the scan over all columns sees: the bound only rises while a
// column of the letter is handled.
const std::vector<int>& kolommenVan(char16_t l);

// Role 11's raise of the scan bound.
void verhoogLaatsteVeld();

QString sBedrag();        // role 4
QString sDebetCredit();   // role 11
QString sBoekdatum();     // role 1
QString sValutadatum();   // role 13
QString sKosten();        // role 8
QString sSaldoVeld();     // role 9
QString sDividend();      // role 15
QString sOmzetbelasting();  // role 18

}  // namespace Conversie::veldtoegang
