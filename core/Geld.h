#pragma once

#include <QString>
#include <QStringView>
#include <limits>
#include <optional>
#include <span>

namespace Conversie {

// A decimal value held exactly to eight decimals, so that sums of amount columns and their
// rounding to cents are free of binary floating-point error.
class Decimaal {
  public:
    Decimaal() = default;

    // The leading decimal number of a text: blanks and tabs in front are skipped, then an optional
    // "+" or "-", digits, and a "." with decimals, read up to the first character that cannot
    // continue the number. A text without a leading number is 0; decimals past the eighth are cut.
    // An integer part of more than 24 digits (no amount) is held as 24 nines.
    static Decimaal uitPuntgetal(QStringView tekst);
    // The value of a sign, whole digits (in one or more runs, read as one number) and decimals.
    static Decimaal uitCijfers(bool negatief, std::span<const QStringView> heel, QStringView breuk);

    Decimaal operator+(const Decimaal& b) const;
    Decimaal& operator+=(const Decimaal& b) { return *this = *this + b; }
    Decimaal operator-() const { return Decimaal(-eenheden_); }
    Decimaal operator-(const Decimaal& b) const { return *this + -b; }
    Decimaal& operator-=(const Decimaal& b) { return *this = *this - b; }
    Decimaal abs() const { return eenheden_ < 0 ? -*this : *this; }
    Decimaal gedeeldDoor100() const;

    bool bNul() const { return eenheden_ == 0; }
    bool bNegatief() const { return eenheden_ < 0; }
    bool bPositief() const { return eenheden_ > 0; }
    // The value as a double, for the places that keep a total as a double.
    double dWaarde() const { return double(eenheden_) / double(kSchaal); }
    // The whole part, cut towards zero and written as at least `cijfers` digits ("-" in front when
    // negative).
    QString sGeheel(int cijfers) const;

    // Rounded to cents, halfway away from zero; at least one digit before the separator, exactly two
    // after it, "-" in front of a negative result (never of zero), no thousands separator.
    QString sBedrag(QChar scheiding) const;
    // Rounded to whole cents, halfway away from zero (kept inside the range of qint64).
    qint64 iCenten() const;
    // True when the value, rounded to cents, has at most `cijfers` whole digits.
    bool bPastIn(int cijfers) const;
    // True when the value has nothing below the cent.
    bool bHeleCenten() const {
        constexpr qint64 perCent = kSchaal / 100;
        // Amounts fit 64 bits: no 128-bit division for them.
        if (eenheden_ >= std::numeric_limits<qint64>::min() && eenheden_ <= std::numeric_limits<qint64>::max())
            return qint64(eenheden_) % perCent == 0;
        return eenheden_ % perCent == 0;
    }

  private:
    using Eenheden = __int128;
    // Rounded to whole cents, halfway away from zero, without a bound.
    __int128 centen() const;
    static constexpr Eenheden kSchaal = 100000000;  // 10^8 units per whole
    explicit Decimaal(Eenheden e) : eenheden_(e) {}
    Eenheden eenheden_ = 0;
};

}  // namespace Conversie

// Money: amounts in whole cents, read from text and written as text here and nowhere else. Each
// reading belongs to one kind of text and rounds a third decimal half away from zero; the value is
// held inside qint64. A typed balance without a comma that has exactly three digits after its point
// could mean thousands or decimals, and is refused.
namespace Geld {

using Centen = qint64;

// The most whole digits a statement's amount or balance has, and the first amount in cents with
// one more (10^14).
constexpr int kMaxHeleCijfers = 12;
constexpr Centen kCentenGrens = [] {
    Centen g = 100;
    for (int i = 0; i < kMaxHeleCijfers; ++i) g *= 10;
    return g;
}();
// Far beyond any balance a statement can carry (10^17 cents), and sums of a few such values still
// fit qint64: the bound of a bank file's balance and of a total kept as a double.
constexpr Centen kMaxSaldoCenten = 100000000000000000LL;

// A table amount: the leading number, its first "," or "." the decimal point; no number is 0.
// Exact to eight decimals, for the sums of an import; iCenten() gives its cents.
Conversie::Decimaal wTabelbedrag(QStringView tekst);

// An amount field of a bank file as the table takes it: the blanks that group its thousands (a space,
// a no-break space U+00A0 or a narrow no-break space U+202F between a digit and a group of exactly
// three digits) are taken out; a text without such a blank comes back as it is, without a copy.
QString sZonderGroepsspaties(const QString& tekst);

// A money field of a bank file as every reading takes it: blanks at either end (also no-break ones)
// left out, and a "-" behind the amount ("1000,35-", as SAP-made exports write a debit) put in front
// of it. A text with a sign on both sides keeps both, and reads as no amount.
QString sVeldtekst(const QString& tekst);

// A money field of a bank file (amount, fee, cost, commission, tax) as its layout's clean-up leaves
// it, read whole: blanks at either end aside, an optional "-" in front or behind, digits, and at
// most one "," or "." followed by decimals. An empty text is 0. Any other text is no amount: a
// letter, a blank inside, two amounts, a "+", a sign on both sides. Exact to eight decimals, of at
// most 24 whole digits: the bounds of a row are its own check's.
std::optional<Conversie::Decimaal> wVeldbedrag(QStringView tekst);

// A bank file's balance: points before the first comma group thousands; else as a table amount
// (within ±kMaxSaldoCenten).
Centen iBanksaldo(QStringView tekst);

// A typed balance: "1234,56" or "1.234,56"; a point without a comma ("1234.56", "1.000") and other
// texts are refused.
std::optional<Centen> iGetyptSaldo(QStringView tekst);

// A writer's amount: the whole text digits, decimals after "," (a row amount also "."), a balance
// may have "-" in front; at most kMaxHeleCijfers whole digits, also after rounding.
enum class Strikt { Bedrag, Saldo };
std::optional<Centen> iStriktBedrag(QStringView tekst, Strikt soort);

// An amount kept as a double (a statement line's, an old settings file's balance): the whole text an
// optional sign, digits and at most one "," or "." with decimals; at most thirteen whole digits.
std::optional<Centen> iRegelbedrag(QStringView tekst);

// An order report's amount: one or two decimals after "." or ",", groups of the other mark, ≤15 digits.
std::optional<Centen> iOrderbedrag(QStringView tekst);

// How the sign of an amount is written.
enum class Teken {
    Min,   // "-" in front of an amount below zero
    Geen,  // never: the amount without its sign
};

// The longest text sTekst writes.
constexpr qsizetype kMaxTekens = 48;

// Cents as text: the whole part (at least one digit, no thousands separator), `scheiding` and two
// decimals, signed as `teken` says. schrijf puts it at p and gives the position after it.
char* schrijf(char* p, __int128 centen, char scheiding, Teken teken = Teken::Min);
QString sTekst(__int128 centen, QChar scheiding, Teken teken = Teken::Min);
// Cents as a field of at least `cijfers` digits counting thousandths, zeros in front, without sign or
// separator (1234,56 in fifteen: "000000001234560"); p has room for cijfers or kMaxTekens, the more.
char* schrijfDuizendsten(char* p, __int128 centen, int cijfers);
QString sDuizendsten(__int128 centen, int cijfers);
// A number as a grid cell shows it: the leading number of the text (as Decimaal::uitPuntgetal), rounded
// half away from zero to `decimalen` (0 or 2) decimals, "." grouping the thousands and "," before
// the decimals; "-" only when the rounded value is below zero.
QString sGegroepeerd(QStringView tekst, int decimalen);
// A value kept as a double (a running total) in cents: its shortest decimal form read as a table
// amount; a value that is no finite number is 0.
Centen iDoubleCenten(double waarde);
// A value kept as a double, as text: its shortest decimal form read as a table amount and written as
// above ("-" only below zero); a value that is no finite number is 0.
QString sDoubleTekst(double waarde, QChar scheiding);

}  // namespace Geld
