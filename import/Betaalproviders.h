#pragma once

#include <QString>

#include <optional>
#include <vector>

// Reports of payment providers and PayPal activity exports: recognition by the header line and the
// column layout built from the header's column names.
namespace Betaalproviders {

// The provider tag of a header line ("STRIPE", "ADYEN", "SOLDO", "BUCKAROO", "SPRINQUE", "REVOLUT",
// "PLEO", "WISE"), "" for any other line. Double quotes and blanks in the line are ignored.
QString sHerkenBetaalprovider(const QString& sKopregel);

// Column mappers. Each reads the header's column names from sVelden (0 to iLaatsteVeld) and replaces
// Conversie::sGegevens with one token per column ("**" for a column without a role), followed by
// "X3" (Sprinque: nothing). Each sets Conversie::iProviderSaldoKolom: the "Balance" column of
// Revolut and Pleo, the "Running Balance" column of Wise, -1 when the header has none (and always -1
// for the other providers). The Revolut mapper reads the sample values of sVoorbeeldVelden.
void BepaalKolommenStripe();
void BepaalKolommenAdyen();
void BepaalKolommenSoldo();
void BepaalKolommenBuckaroo();
void BepaalKolommenSprinque();
void BepaalKolommenRevolut();
void BepaalKolommenPleo();
void BepaalKolommenWise();

// PayPal in Dutch, English, German, French or Polish. Sets Conversie::sGegevens (nothing appended),
// iPaypalBrutoKolom and iPaypalStatusKolom (-1 when absent), iPaypalNettoKolom (0 when absent),
// iPaypalOptieKolommen (the item-option columns in column order) and sPaypalTaal ("NL" when the
// gross column is named "Bedrag", "FR" or "PL" when a French or Polish description column occurs,
// else empty; the last column that sets it decides).
void BepaalKolommenPaypal();

// What a recognised provider report gets: its bank name and fixed processing options.
struct ProviderIndeling {
    QString sBanknaam;
    QString sCode;
};

// Runs the mapper of the tag on the header in sVelden and gives the bank name and processing
// options; the balance options of Revolut, Pleo and Wise are left out when the header has no
// balance column. std::nullopt for an unknown tag (nothing is changed then).
std::optional<ProviderIndeling> KiesProvider(const QString& sTag);

// What the recognition looks for, as docs/banks.md lists it: each header text of a provider report
// in the order tried, with the tag it gives.
struct Kopherkenning {
    QString sTekst;
    QString sTag;
};
std::vector<Kopherkenning> ProviderKoppen();

// Splits a report's first data line (the empty text when the report has none) and keeps its fields
// as the sample values in sVoorbeeldVelden; the elements past its last field are emptied.
void BewaarVoorbeeldRegel(const QString& sRegel);

}  // namespace Betaalproviders
