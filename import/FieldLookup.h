#pragma once

#include <QString>

// The field lookup: the value of one field role of the current line (sVelden, iLaatsteVeld) under
// the column layout sGegevens, in the form that the transaction table holds.
namespace Conversie {

enum VeldRol : int {
    RolBoekdatum = 1,     // D: yymmdd, "*ERROR*" for a "/" date that does not split
    RolValuta = 2,        // V: upper-cased; the euro and dollar signs become EUR and USD
    RolNaam = 3,          // N
    RolBedrag = 4,        // B: decimal comma, a debit with a leading "-"
    RolEigenRekening = 5, // R
    RolTegenrekening = 6, // T: reads the settings DELTEGREK and NOIBANTEGREK
    RolOmschrijving = 7,  // O1, Y1, then O2
    RolKosten = 8,        // K: number form, "0,00" without costs
    RolSaldo = 9,         // S
    RolCode = 10,         // C: the field (C1) or "OV"
    RolDebetCredit = 11,  // X: raises iLaatsteVeld by one at every request
    RolValutadatum = 13,  // E: yymmdd or empty (then the booking date serves)
    RolStatus = 14,       // M
    RolDividendbelasting = 15,  // L: number form
    RolPaypalStatus = 16,       // Q
    RolPaypalType = 17,         // Y: "N", "R", "C" or "S"
    RolOmzetbelasting = 18,     // Z: number form
    RolEindNaarEindRef = 19,    // H1
};

// Any other role number gives the empty text.
//
// Fields are read only within the current line: a column past iLaatsteVeld or past field 100, and a
// neighbour field that a variant reads beyond them, is the empty text. Each request of role 11
// widens the later scans of the same line by one column (and empties the elements of sVelden past
// the line, so that a widened scan never sees what an earlier line left there); the engine must
// therefore ask the roles of a line in its fixed order. A value date that is not a valid yymmdd
// becomes the empty text, with a line in the error log.
QString sGetVeld(int iRol);

// Whether the booking date column of the current line holds text: a line whose role 1 is empty
// then has a date that does not read, not a missing one.
bool bBoekdatumIngevuld();

// The settings DELTEGREK and NOIBANTEGREK read once for as long as this object lives, instead of
// at every request of role 6. The import engine holds one for the length of an import, during
// which the settings cannot change.
class TegenrekeningInstellingenVast {
public:
    TegenrekeningInstellingenVast();
    ~TegenrekeningInstellingenVast();
    TegenrekeningInstellingenVast(const TegenrekeningInstellingenVast&) = delete;
    TegenrekeningInstellingenVast& operator=(const TegenrekeningInstellingenVast&) = delete;
};

// The first money field beside the amount (costs, commission, dividend or turnover tax) that the
// reads of roles 8, 15 and 18 found holding no amount (letters and no digit, as "n.v.t."), as
// written; empty while there is none. A line handler empties it before it reads a line and names
// the line when it is set after the reads.
extern QString sGeenBedragVeld;

// "March 15, 2023 14:30" -> "230315": an English month name, day, comma, four-digit year and an
// optional time, read by positions from the end. A month name outside January..December leaves the
// month out (a four-character result); a text of fewer than nine characters gives the empty text.
QString sDatumUitMaandnaam(const QString& sTekst);

}  // namespace Conversie
