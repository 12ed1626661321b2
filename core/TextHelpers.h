#pragma once

#include <QString>

// Small text and reference helpers shared by the importers and the writers.
namespace Conversie {

QString sHerhaal(const QString& tekst, qint64 aantal);
QString sAlleenASCII(const QString& tekst);
QString sFilterOmschrijving(const QString& omschrijving);
QString sAlleenLeesbaar(const QString& tekst);
// Counts overlapping occurrences, ignoring letter case; an empty part counts 0.
int iTelVoorkomens(const QString& tekst, const QString& deel);
// True for a real calendar date written as six digits yymmdd, of the years 2000 to 2031 (yy 00 to 31).
bool bIsDDMMdatum(const QString& tekst);
QString sNormaliseerEOL(const QString& tekst);

// Whether a row with mark `dc` is a credit: every mark but "D" (either case) is one, so "c" is a
// credit and "d" a debit. The import, the totals, the lists and every writer decide a row's
// direction by this one rule; a row reaches a writer only with "C" or "D" (bIsTeken).
bool bCredit(QStringView dc);
// Whether `dc` is a mark every writer takes: "D" or "C", in either case.
bool bIsTeken(QStringView dc);

// What keeps row r of the transaction table out of a statement; the import and every writer check a
// row with this one rule.
enum class Rijfout { Geen, Boekdatum, Valutadatum, Teken, Bedrag };
// The first fault of row r: a booking date that is no yymmdd date (bIsDDMMdatum), a value date that
// is neither empty nor one, a mark other than "D" or "C" (either case), an amount that is no row
// amount (Geld::iStriktBedrag); the last two as rijBedrag[r] holds them. `centen` gets the amount
// (not below zero) of a row without a fault.
Rijfout rijfout(int r, qint64* centen = nullptr);

// Reference of `lengte` characters: the prefix, then the number in the free width
// (lengte - prefix length) using only 0-9 and A-Z. In order of the number:
//   all digits, zero-padded            0 .. 10^w - 1           (7 -> XY07)
//   a letter for the first two digits  10^w .. 36*10^(w-1) - 1 (123 -> XYC3, 359 -> XYZ9)
//   then, for the last letter at free position j = 2..w: j-1 base-36 characters, that letter,
//   w-j decimal digits                                        (360 -> XY0A, 1295 -> XYZZ)
// Every string of w characters in 0-9A-Z is used exactly once, so the free width numbers
// 0 .. 36^w - 1. A number outside that range (or negative) gets the nearest end of the
// range, all "Z" or all "0"; with no free width the result is the prefix alone, even when
// it is longer than `lengte`. bReferentiePast tells whether the reference is unique.
QString sMaakReferentie(const QString& prefix, int lengte, qint64 nummer);
// sMaakReferentie written at `uit`, which has room for max(lengte, prefix.size()) units; gives
// its length.
qsizetype iMaakReferentie(QChar* uit, QStringView prefix, int lengte, qint64 nummer);
bool bReferentiePast(const QString& prefix, int lengte, qint64 nummer);

QString sZoekBIC(const QString& iban);

}  // namespace Conversie
