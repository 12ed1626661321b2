#pragma once

#include <QString>

// IBAN arithmetic on four texts: a Dutch IBAN from a bank code and an account number, the check of the
// check digits, the first valid IBAN inside a free text, and the IBAN in groups of four.
// It touches no program state; a caller makes an object for one job and drops it afterwards.
class IBANclass {
public:
    QString sCountryISO;  // input of calcIBAN; bIBANvalid sets it to the first two characters of sIBAN
    QString sBBAN;        // the domestic account number for calcIBAN
    QString sIBAN;
    QString sBIC;         // its first four characters are the bank code of calcIBAN

    // sIBAN := "NL", check digits, bank code, account number left-padded with zeros to ten characters.
    // Only for country "NL" and a non-empty BIC; otherwise nothing changes.
    void calcIBAN();
    // True when the check digits of sIBAN (compact, as it stands) are right.
    bool bIBANvalid();
    // The first valid IBAN in the text, without blanks or line ends and in its own letter case; "" if none.
    QString sZoekIBAN(const QString& tekst);
    // Without blanks, in groups of four joined by one blank.
    static QString FormatIBANReadable(const QString& tekst);

    // Digits are copied; every other character becomes its code point minus 55 (A = 10, a = 42, blank = -23).
    static QString sPosalfabet(const QString& tekst);
    // Remainder of the digit text by the divisor, a non-digit counting as 0; 0 for a divisor below 1.
    static qint64 iMODBIGNUMBER(const QString& cijfers, qint64 deler);
    static QString Repeat(const QString& tekst, qint64 aantal);
    // IBAN length of a country code (any letter case) of the table of 44 countries; 0 for any other.
    static qint64 iBepaalIBANLengte(const QString& land);
};
