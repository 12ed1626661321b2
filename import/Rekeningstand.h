#pragma once

#include "settings/BankAccDetails.h"

#include <QString>

#include <optional>

// The account's balance around one conversion: what is stored before, where the statement's
// opening balance comes from, and what is stored once the statement file is written. The batch
// road and the main window share these steps.
namespace Kastrel {

struct OpgeslagenRekening {
    bool bGelezen = false;            // the settings database answered
    bool bStatus = false;             // the account is stored
    qint64 iSaldo = 0;                // its stored balance in cents
    QString sOpties = QStringLiteral("N");
    QString sEinddatum;               // yymmdd, "" when none
};
// The stored values of an account; an account that is not stored (or a database that cannot be
// read) gives the options "N", no balance and no end date.
OpgeslagenRekening LeesOpgeslagenRekening(const QString& rekening);

// The opening balance the imported file gives: its own opening balance, or its closing balance minus
// the statement total; none when the file gives no balance (an empty one included).
std::optional<qint64> BeginsaldoUitBestand();

// Hands the balances to the writers as balance texts (Conversie::sBeginsaldo, Conversie::sSaldo).
// Without a closing balance sSaldo is empty and the writers take the opening balance plus the total.
void ZetSchrijfSaldi(qint64 begin, std::optional<qint64> eind);

// The stored account after its statement was written: the statement's account, first and last date
// and currency, the closing balance and the options ("Y" or "N").
BankAccDetails RekeningNaSchrijven(const QString& opties, qint64 eindsaldo);

}  // namespace Kastrel
