#pragma once

#include <QString>
#include <QStringView>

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
    static Decimaal uitTekst(QStringView tekst);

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
    bool bHeleCenten() const { return eenheden_ % (kSchaal / 100) == 0; }

private:
    using Eenheden = __int128;
    static constexpr Eenheden kSchaal = 100000000;  // 10^8 units per whole
    explicit Decimaal(Eenheden e) : eenheden_(e) {}
    Eenheden eenheden_ = 0;
};

// The number form of an amount: the value to the nearest hundredth with a decimal comma
// ("-0.00" with its point turned into a comma).
inline QString sGetalvorm(const Decimaal& w) { return w.sBedrag(u','); }

// The numeric value of a text (see Decimaal::uitTekst).
inline Decimaal wWaarde(QStringView tekst) { return Decimaal::uitTekst(tekst); }

}  // namespace Conversie
