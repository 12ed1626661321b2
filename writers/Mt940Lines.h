#pragma once

#include <QString>

#include "writers/Mt940Dialects.h"
#include "writers/Mt940Text.h"

// The lines of one transaction in an MT940 statement: its statement line (:61:) with the line that
// some dialects write below it, and its information lines (:86:).
namespace Mt940 {

struct Boeking {
    int rij = 0;            // row in the sorted table, for the bank references
    int volgnummerDag = 0;  // number among the written transactions of its booking date
    QString datum;          // booking date yymmdd
    QString invoer;         // value date mmdd where the dialect writes it after the booking date, or ""
    QString dc;             // "D" or "C"
    QString bedrag;         // two decimals, decimal comma
    QString code;           // transaction type code, never empty
    // Free texts, already without control characters.
    QString tegrek;
    QString eref;
    QString naam;
    QString omschr;
};

// Writes the :61: line and the line below it. Sets `klantReferentie` for the information line of
// Informatie::Lanschot.
void statementRegels(const Dialect& d, const Boeking& b, QString& klantReferentie, Regels& uit);

// Writes the :86: lines (and the fixed lines of Informatie::Asn and Informatie::Triodos).
// `alleenLeesbaar`: keep only TAB and the characters 32 to 127 in the information text.
void informatieRegels(const Dialect& d, const Boeking& b, const QString& klantReferentie, bool alleenLeesbaar,
                      Regels& uit);

}  // namespace Mt940
