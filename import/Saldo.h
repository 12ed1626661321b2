#pragma once

#include <QString>

// Balance texts: two decimals after a decimal comma, "-" in front only when negative, no thousands
// separator ("1234,50", "-7,00", "0,00"). The batch road and the main window's balance fields read
// and write balances only through these.
namespace Kastrel {

// A balance text as cents: a "." before the first comma is a thousands separator and is dropped,
// that comma is read as the decimal point and the leading number taken (blanks in front skipped;
// no number gives 0), rounded to the cent half away from zero.
qint64 iCentenUitSaldo(const QString& saldo);
// The same reading as a value, not rounded.
double dSaldoWaarde(const QString& saldo);
// Cents as a balance text.
QString sSaldoUitCenten(qint64 centen);
// A signed total held as a double (summed exactly by the import) in cents.
qint64 iCentenUitTotaal(double totaal);
// A value as a balance text, rounded to the cent; never "-0,00".
QString sSaldoUitWaarde(double waarde);
// A balance text written again from its value: "1000" gives "1000,00", "1.234,56" gives "1234,56".
QString sSaldoHerschreven(const QString& saldo);

// What the balance fields do with a typed text: with more than one comma only the last one stays
// ("1,2,3" gives "12,3"); anything else is left as typed.
QString sZonderExtraKommas(const QString& tekst);

// Whether the opening and closing balance agree with the statement total, compared in whole cents.
enum class Saldocontrole {
    Akkoord,
    Leeg,      // a field is empty or blank
    Verschil,  // the closing balance is not the opening balance plus the total
};
Saldocontrole ControleerSaldi(const QString& begin, const QString& eind, double totaal);

}  // namespace Kastrel
