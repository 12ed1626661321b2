#pragma once

#include "core/TextHelpers.h"

#include <QString>

#include <vector>

namespace Conversie {

// One row of the transaction table as a value: its fields, as the columns of Conversie.h hold them,
// and the line it was read from.
struct Rij {
    QString sDatum;
    QString sRenteDatum;
    QString sBedrag;
    QString sDC;
    QString sNaam;
    QString sCode;
    QString sOmschr;
    QString sEREF;
    QString sTegrek;
    QString sKostenINFO;
    int iBronRegel = 0;
};
// Appends the row after row iAantalTransacties, which then counts it, with the signed cents of its
// amount and mark (rijBedrag); a mark "c" or "d" is kept as "C" or "D". The caller made sure the
// table has room (iAantalTransacties < kMaxTransacties).
void VoegRijToe(Rij&& rij);
// The same for a row that passes the row check (rijfout); a row that does not is left out, and its
// fault given.
[[nodiscard]] Rijfout VoegGekeurdeRijToe(Rij&& rij);
// The row check of Conversie::rijfout, for a row not yet in the table.
Rijfout rijfout(const Rij& rij, qint64* centen = nullptr);

// The edits of the amount and mark of row r (1..kMaxTransacties): each sets rijBedrag[r] with the texts.
// Both texts as given.
void ZetBedragEnTeken(int r, const QString& bedrag, const QString& dc);
// The amount `bedrag` (cents, not below zero) written by Geld::sTekst with `scheiding`; the mark stays.
void ZetBedrag(int r, qint64 bedrag, QChar scheiding = u',');
// The mark "C" or "D"; the amount stays.
void ZetTeken(int r, bool credit);

// Row i goes to row nieuweRij[i] (0: it goes); the rows that stay keep their order and fill rows
// 1..blijft, every column with them, and the rows after them are emptied. iAantalTransacties is the
// caller's.
void HerschikRijen(const std::vector<int>& nieuweRij, int blijft);
// Every row of the table emptied, its bound kept; iAantalTransacties is the caller's.
void WisRijen();

}  // namespace Conversie
