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
// IBAN length of a country code (any letter case) of the table of 44 countries; 0 for any other.
int iIbanLengte(QStringView land);
// Whether an account (blanks aside, any letter case) has the form of an IBAN, two letters and two
// digits, or of what is left of one cut after its first one to three characters, and does not
// hold as one: not its country's length, or for a country outside the table not 15 to 34
// characters with right check digits.
bool bGebrokenIban(QStringView rekening);

}  // namespace Conversie
