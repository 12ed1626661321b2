#pragma once

#include <QString>

// Dutch IBANs as plain text (ISO 13616 check digits, ISO 7064 MOD 97-10).
namespace Conversie {

QString sIBANnaarRekeningnr(const QString& rekening);
// Remainder of the decimal number spelled by `cijfers`; -1 when it holds anything but the
// digits 0-9 or the divisor is not positive. An empty text gives 0.
int iModGrootGetal(const QString& cijfers, int deler);
// "NL", check digits, bank code, account number (neither padded). "" unless the bank code is
// only letters A-Z and the account number only digits 0-9, for which the check digits hold.
QString sMaakNLIBAN(const QString& bankcode, const QString& rekeningnummer);
QString sLettersNaarCijfers(const QString& tekst);

}  // namespace Conversie
