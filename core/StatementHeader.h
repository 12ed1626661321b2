#pragma once

#include <QString>

// The statement header: what an import leaves for the main window and the statement writers.
namespace Conversie {

extern QString sBankrekening;        // own account number or IBAN
extern QString sValuta;              // ISO currency code of the statement
extern QString sSaldo;               // balance from the file (decimal comma, optional "-"); "" when none
extern bool bSaldoIsBegin;           // sSaldo is the opening balance (else the closing balance)
extern QString sBeginsaldo;          // opening balance the writers put in the file
extern QString sAfschriftNrBestand;  // statement number found in the input file, "" when none
extern double dTotaal;               // signed total of the rows, credit positive (summed in cents)
extern bool bImportGelukt;           // the last import made at least one row
extern QString sHerkenningInfo;      // what the last import recognised
extern int iMT940soort;              // output type; 1..17 are the MT940 dialects

}  // namespace Conversie
