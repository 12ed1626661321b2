#pragma once

#include <QString>

#include <optional>

// Balance texts: two decimals after a decimal comma, "-" in front only when negative, no thousands
// separator ("1234,50", "-7,00", "0,00"), read and written by the money module (core/Geld.h); what
// a person types is read by LeesGetyptSaldo.
namespace Kastrel {

// A signed total held as a double (summed exactly by the import) in cents, within
// ±Geld::kMaxSaldoCenten.
qint64 iCentenUitTotaal(double totaal);
// A balance text written again from its value: "1000" gives "1000,00", "1.234,56" gives "1234,56".
QString sSaldoHerschreven(const QString& saldo);

// What the balance fields do with a typed text: with more than one comma only the last one stays
// ("1,2,3" gives "12,3"); anything else is left as typed.
QString sZonderExtraKommas(const QString& tekst);

// A balance read or computed in cents, or the reason there is none, in the interface language.
struct Saldolezing {
    std::optional<qint64> iCenten;
    QString sWeigering;
};

// A balance typed into a balance field, the one reading of the main window's fields, the save check
// and the transaction list (Geld::iGetyptSaldo: "1.234,56", "1000,50"). What is no amount, a number
// with points and no comma ("1000.50", "1.000": which the point is cannot be told), and more than
// Geld::kMaxHeleCijfers whole digits after the rounding, are refused.
Saldolezing LeesGetyptSaldo(const QString& tekst);

// Which balance a computed one is, for its refusal.
enum class Saldoveld { Begin, Eind };
// The refusal of a computed balance with more whole digits than a balance can hold.
QString sSaldoTeGroot(Saldoveld veld);
// A balance computed from another balance and a total (both in cents), refused when it has more
// whole digits than a balance can hold.
Saldolezing BerekendSaldo(qint64 saldo, qint64 totaal, Saldoveld veld);

// Whether the opening and closing balance agree with the statement total, compared in whole cents.
enum class Saldocontrole {
    Akkoord,
    Leeg,        // a field is empty or blank
    Onleesbaar,  // a field holds no amount or one too large; its refusal is in *weigering
    Verschil,    // the closing balance is not the opening balance plus the total
};
Saldocontrole ControleerSaldi(const QString& begin, const QString& eind, double totaal, QString* weigering = nullptr);

}  // namespace Kastrel
