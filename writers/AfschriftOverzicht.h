#pragma once

#include "core/Dataset.h"

// The statement summaries of the sorted transaction table: per month, per booking date and for the
// whole table, each row with its period, counts, sums and balances as texts.
namespace Conversie {

// Columns of the three tables.
enum OverzichtKolom {
    kolYEAR = 1,
    kolMONTH,
    kolSTARTDATE,
    kolENDDATE,
    kolDEBCOUNT,
    kolCRDCOUNT,
    kolDEBSUM,
    kolCRDSUM,
    kolBALSTART,
    kolBALEND,
    kolLASTINDEX,
};

extern Dataset dsTotaalOverzicht;
extern Dataset dsMaandOverzicht;
extern Dataset dsDagOverzicht;

// Builds the three tables anew from rows 1..iAantalTransacties (sorted by booking date), the opening
// balance sBeginsaldo and, for the whole-table row, the closing balance sSaldo. The balances are read
// from their leading number (the first "," taken as the decimal point; 0 when there is none); a row
// counts with its signed cents (Conversie::rijBedrag) as a credit or a debit. Sums and balances are
// written with two decimals and a point, balances below zero with "-".
void MaakAfschriftOverzicht();

}  // namespace Conversie
