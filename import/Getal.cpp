/*
 * Exact decimal arithmetic for amounts: a value is one 128-bit integer counting units of the
 * eighth decimal, so no binary fraction ever rounds it. uitTekst reads a text into such a value,
 * addition keeps it within a fixed bound, and the other methods write it out or test its size.
 * Results in cents round halves away from zero, while sGeheel and gedeeldDoor100 cut off toward
 * zero.
 */
#include "import/Getal.h"

#include <iterator>

#include <limits>

namespace Conversie {

namespace {

// 24 whole digits and 8 decimals make 32 digits, well below the 36 of kGrens.
constexpr int kMaxGeheleCijfers = 24;
constexpr int kDecimalen = 8;

// Only ASCII digits, because the readers take the value as the code minus '0'; QChar::isDigit
// would also accept digits of other scripts.
bool isCijfer(QChar c) { return c >= u'0' && c <= u'9'; }

// Sums of at most a few hundred columns of 24-digit amounts stay far inside 128 bits; the guard
// only keeps absurd input defined.
constexpr __int128 kGrens = []() {
    // Computed in a loop because C++ has no 128-bit literals.
    __int128 g = 1;
    for (int i = 0; i < 36; ++i) g *= 10;
    return g;
}();

__int128 begrens(__int128 v) {
    if (v > kGrens) return kGrens;
    if (v < -kGrens) return -kGrens;
    return v;
}

// Collects the digits from the last to the first and then turns them round. A 128-bit number has
// at most 39 digits, so the buffer suffices; zero is handled apart since the loop would write
// nothing.
QString cijfersVan(unsigned __int128 v) {
    if (v == 0) return QStringLiteral("0");
    char buf[48];
    int n = 0;
    while (v > 0) {
        buf[n++] = char('0' + int(v % 10));
        v /= 10;
    }
    QString s;
    s.reserve(n);
    while (n > 0) s += QChar(buf[--n]);
    return s;
}

}  // namespace

// Never fails: reading stops at the first character that does not fit, and a text without a number
// gives zero. " -12.345abc" becomes -1234500000 units, and "12,50" becomes 12 because only a point
// starts the decimals.
Decimaal Decimaal::uitTekst(QStringView tekst) {
    qsizetype i = 0;
    while (i < tekst.size() && (tekst[i] == u' ' || tekst[i] == u'\t')) ++i;
    bool negatief = false;
    if (i < tekst.size() && (tekst[i] == u'-' || tekst[i] == u'+')) {
        negatief = tekst[i] == u'-';
        ++i;
    }
    __int128 geheel = 0;
    int geheleCijfers = 0;
    bool vol = false;
    for (; i < tekst.size() && isCijfer(tekst[i]); ++i) {
        if (geheleCijfers == 0 && tekst[i] == u'0') continue;  // leading zeros add nothing
        if (++geheleCijfers > kMaxGeheleCijfers) vol = true;
        if (!vol) geheel = geheel * 10 + (tekst[i].unicode() - u'0');
    }
    // A number of more than 24 significant digits becomes 24 nines instead of overflowing.
    if (vol) {
        geheel = 0;
        for (int k = 0; k < kMaxGeheleCijfers; ++k) geheel = geheel * 10 + 9;
    }
    __int128 breuk = 0;
    int decimalen = 0;
    if (i < tekst.size() && tekst[i] == u'.') {
        for (++i; i < tekst.size() && isCijfer(tekst[i]); ++i) {
            // Decimals past the eighth are read over and dropped, not rounded.
            if (decimalen == kDecimalen) continue;
            breuk = breuk * 10 + (tekst[i].unicode() - u'0');
            ++decimalen;
        }
    }
    // Fills up to eight decimals: ".5" gives 5 and then 50000000.
    for (; decimalen < kDecimalen; ++decimalen) breuk *= 10;
    const __int128 e = geheel * kSchaal + breuk;
    return Decimaal(negatief ? -e : e);
}

// Clamping after the sum is early enough: two values within kGrens add up to at most 2·10^36,
// which still fits.
Decimaal Decimaal::operator+(const Decimaal& b) const { return Decimaal(begrens(eenheden_ + b.eenheden_)); }

Decimaal Decimaal::gedeeldDoor100() const { return Decimaal(eenheden_ / 100); }

// The sign does not count toward the width: -5.9 in two digits gives "-05". For -0.5 the whole
// part is 0, so no minus appears.
QString Decimaal::sGeheel(int cijfers) const {
    const __int128 g = eenheden_ / kSchaal;
    const bool negatief = g < 0;
    QString s = cijfersVan(static_cast<unsigned __int128>(negatief ? -g : g));
    if (s.size() < cijfers) s.prepend(QString(cijfers - s.size(), u'0'));
    if (negatief) s.prepend(u'-');
    return s;
}

qint64 Decimaal::iCenten() const {
    constexpr __int128 perCent = kSchaal / 100;
    const bool negatief = eenheden_ < 0;
    const __int128 abs = negatief ? -eenheden_ : eenheden_;
    __int128 centen = abs / perCent;
    // 1.005 is 100 cents with exactly half a cent left, and so becomes 101.
    if (abs % perCent >= perCent / 2) ++centen;
    constexpr __int128 kMax = std::numeric_limits<qint64>::max();
    if (centen > kMax) centen = kMax;
    return qint64(negatief ? -centen : centen);
}

// Tests the rounded amount, as that is what gets written: with three digits 999.99 fits, but
// 999.995 rounds to 1000.00 and does not. Above 36 digits the bound itself would overflow.
bool Decimaal::bPastIn(int cijfers) const {
    constexpr __int128 perCent = kSchaal / 100;
    const __int128 abs = eenheden_ < 0 ? -eenheden_ : eenheden_;
    const __int128 centen = abs / perCent + (abs % perCent >= perCent / 2 ? 1 : 0);
    __int128 grens = 100;
    for (int i = 0; i < cijfers; ++i) grens *= 10;
    return centen < grens;
}

QString Decimaal::sBedrag(QChar scheiding) const {
    constexpr __int128 perCent = kSchaal / 100;
    const bool negatief = eenheden_ < 0;
    const unsigned __int128 abs = static_cast<unsigned __int128>(negatief ? -eenheden_ : eenheden_);
    unsigned __int128 centen = abs / perCent;
    if (abs % perCent >= perCent / 2) ++centen;  // halfway and above: away from zero
    if (centen == 0 && scheiding == u',') {
        static const QString nul = QStringLiteral("0,00");
        return nul;
    }
    // Written from the end: two decimals, the separator, the whole part, the sign.
    char16_t tekens[48];
    char16_t* p = tekens + std::size(tekens);
    *--p = char16_t(u'0' + int(centen % 10));
    *--p = char16_t(u'0' + int(centen / 10 % 10));
    *--p = scheiding.unicode();
    unsigned __int128 heel = centen / 100;
    // Runs at least once, so that 5 cents become "0,05" with a zero in front.
    do {
        *--p = char16_t(u'0' + int(heel % 10));
        heel /= 10;
    } while (heel > 0);
    // An amount such as -0.004 rounds to zero cents and gets no minus.
    if (negatief && centen != 0) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), tekens + std::size(tekens) - p);
}

}  // namespace Conversie
