#pragma once

#include "core/StatementHeader.h"

#include <QString>

// State of the current import that the field lookup and the column mappers share with the import
// engine. ResetState puts all of it back to the program-start values.
namespace Conversie {

// Column layout of the current import: two characters per column, column i (from 0) at characters
// 2i and 2i+1 (from 0): the role letter and its variant; "**" serves no role.
extern QString sGegevens;
// Default debit/credit mark of the import ("C", "D" or empty), read by the X7 token.
extern QString sStandaardDC;
// Language of a PayPal header: "NL", "FR", "PL" or empty.
extern QString sPaypalTaal;

// Columns (from 0) noted by the column mappers; -1 when the header has no such column. Every mapper
// sets its own afresh, so nothing of an earlier import survives.
extern int iPaypalBrutoKolom;    // PayPal gross amount
extern int iPaypalStatusKolom;   // PayPal status
extern int iProviderSaldoKolom;  // running balance of a payment-provider report

}  // namespace Conversie
