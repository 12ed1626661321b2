#include "core/Geld.h"

#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

// The decimal digits of `v`, written backwards so that the last one ends just before `q`; gives
// the first. Amounts fit 64 bits: their digits come without 128-bit division.
char* cijfersVoor(char* q, unsigned __int128 v) {
    while (v > std::numeric_limits<quint64>::max()) {
        *--q = char('0' + int(v % 10));
        v /= 10;
    }
    quint64 w = quint64(v);
    do {
        *--q = char('0' + int(w % 10));
        w /= 10;
    } while (w > 0);
    return q;
}

unsigned __int128 absoluut(__int128 v) {
    return v < 0 ? 0 - static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
}

}  // namespace

namespace Conversie {

namespace {

constexpr int kMaxGeheleCijfers = 24;
constexpr int kDecimalen = 8;

bool isCijfer(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Sums of at most a few hundred columns of 24-digit amounts stay far inside 128 bits; the guard
// only keeps absurd input defined.
constexpr __int128 kGrens = []() {
    __int128 g = 1;
    for (int i = 0; i < 36; ++i) g *= 10;
    return g;
}();

__int128 begrens(__int128 v) {
    if (v > kGrens) return kGrens;
    if (v < -kGrens) return -kGrens;
    return v;
}

// The number at the start of a text: an optional sign, then runs of digits (each maybe empty)
// joined by "." or ",". Every reading of an amount starts here.
struct Getaldelen {
    QChar teken;                           // '+', '-' or none
    QVarLengthArray<QStringView, 4> runs;  // at least one
    QVarLengthArray<QChar, 4> tussen;      // tussen[k] joins runs[k] and runs[k + 1]
    qsizetype eind = 0;                    // the first character not taken

    bool bNegatief() const { return teken == u'-'; }
    bool bCijfers() const {
        return std::any_of(runs.begin(), runs.end(), [](QStringView r) { return !r.isEmpty(); });
    }
};

// Takes at most `maxRuns` runs; blanks and tabs in front are skipped when `blanco`.
Getaldelen ontleed(QStringView t, qsizetype maxRuns, bool blanco) {
    Getaldelen d;
    qsizetype i = 0;
    if (blanco)
        while (i < t.size() && (t[i] == u' ' || t[i] == u'\t')) ++i;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) d.teken = t[i++];
    for (;;) {
        const qsizetype begin = i;
        while (i < t.size() && isCijfer(t[i])) ++i;
        d.runs.push_back(t.sliced(begin, i - begin));
        if (d.runs.size() == maxRuns || i >= t.size() || (t[i] != u'.' && t[i] != u',')) break;
        d.tussen.push_back(t[i++]);
    }
    d.eind = i;
    return d;
}

// The same for at most two runs (one mark), without the arrays: the readings of every row.
struct Tweedelen {
    QChar teken;  // '+', '-' or none
    QStringView heel;
    QChar scheiding;  // '.', ',' or none
    QStringView breuk;
    qsizetype eind = 0;

    bool bNegatief() const { return teken == u'-'; }
    bool bCijfers() const { return !heel.isEmpty() || !breuk.isEmpty(); }
    // The decimals after the mark, or after a point only.
    QStringView decimalen() const { return breuk; }
    QStringView puntdecimalen() const { return scheiding == u'.' ? breuk : QStringView(); }
};

Tweedelen ontleedTwee(QStringView t, bool blanco) {
    Tweedelen d;
    qsizetype i = 0;
    if (blanco)
        while (i < t.size() && (t[i] == u' ' || t[i] == u'\t')) ++i;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) d.teken = t[i++];
    qsizetype begin = i;
    while (i < t.size() && isCijfer(t[i])) ++i;
    d.heel = t.sliced(begin, i - begin);
    if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        d.scheiding = t[i++];
        begin = i;
        while (i < t.size() && isCijfer(t[i])) ++i;
        d.breuk = t.sliced(begin, i - begin);
    }
    d.eind = i;
    return d;
}

}  // namespace

Decimaal Decimaal::uitCijfers(bool negatief, std::span<const QStringView> heel, QStringView breuk) {
    // Eighteen digits fit 64 bits; the rest of the 24 go on in 128.
    constexpr int kKort = 18;
    quint64 kort = 0;
    __int128 geheel = 0;
    int geheleCijfers = 0;
    for (QStringView run : heel) {
        for (QChar c : run) {
            if (geheleCijfers == 0 && c == u'0') continue;  // leading zeros add nothing
            const int cijfer = c.unicode() - u'0';
            if (++geheleCijfers <= kKort) {
                kort = kort * 10 + cijfer;
            } else if (geheleCijfers <= kMaxGeheleCijfers) {
                if (geheleCijfers == kKort + 1) geheel = kort;
                geheel = geheel * 10 + cijfer;
            }
        }
    }
    if (geheleCijfers <= kKort) {
        geheel = kort;
    } else if (geheleCijfers > kMaxGeheleCijfers) {
        geheel = 0;
        for (int k = 0; k < kMaxGeheleCijfers; ++k) geheel = geheel * 10 + 9;
    }
    constexpr quint64 kMachten[] = {100000000, 10000000, 1000000, 100000, 10000, 1000, 100, 10, 1};
    static_assert(std::size(kMachten) == kDecimalen + 1);
    quint64 deel = 0;
    const QStringView genomen = breuk.first(std::min<qsizetype>(breuk.size(), kDecimalen));
    for (QChar c : genomen) deel = deel * 10 + (c.unicode() - u'0');
    const __int128 e = geheel * kSchaal + __int128(deel * kMachten[genomen.size()]);
    return Decimaal(negatief ? -e : e);
}

Decimaal Decimaal::uitPuntgetal(QStringView tekst) {
    const Tweedelen d = ontleedTwee(tekst, true);
    return uitCijfers(d.bNegatief(), {&d.heel, 1}, d.puntdecimalen());
}

Decimaal Decimaal::operator+(const Decimaal& b) const {
    return Decimaal(begrens(eenheden_ + b.eenheden_));
}

Decimaal Decimaal::gedeeldDoor100() const {
    return Decimaal(eenheden_ / 100);
}

QString Decimaal::sGeheel(int cijfers) const {
    const __int128 g = eenheden_ / kSchaal;
    char tekens[Geld::kMaxTekens];
    char* const eind = tekens + Geld::kMaxTekens;
    const char* const q = cijfersVoor(eind, absoluut(g));
    const qsizetype nullen = std::max<qsizetype>(0, cijfers - (eind - q));
    QString s(qsizetype(g < 0) + nullen + (eind - q), Qt::Uninitialized);
    QChar* p = s.data();
    if (g < 0) *p++ = u'-';
    p = std::fill_n(p, nullen, QChar(u'0'));
    std::copy(q, static_cast<const char*>(eind), reinterpret_cast<char16_t*>(p));
    return s;
}

__int128 Decimaal::centen() const {
    constexpr quint64 perCent = kSchaal / 100;
    const unsigned __int128 abs = absoluut(eenheden_);
    unsigned __int128 c;
    // Halfway and above: away from zero. Within 64 bits without 128-bit division.
    if (abs <= std::numeric_limits<quint64>::max()) {
        const quint64 a = quint64(abs);
        c = a / perCent + (a % perCent >= perCent / 2 ? 1 : 0);
    } else {
        c = abs / perCent + (abs % perCent >= perCent / 2 ? 1 : 0);
    }
    return eenheden_ < 0 ? -static_cast<__int128>(c) : static_cast<__int128>(c);
}

qint64 Decimaal::iCenten() const {
    constexpr __int128 kMax = std::numeric_limits<qint64>::max();
    return qint64(std::clamp(centen(), -kMax, kMax));
}

bool Decimaal::bPastIn(int cijfers) const {
    const __int128 c = centen();
    __int128 grens = 100;
    for (int i = 0; i < cijfers; ++i) grens *= 10;
    return (c < 0 ? -c : c) < grens;
}

QString Decimaal::sBedrag(QChar scheiding) const {
    const __int128 c = centen();
    if (c == 0 && scheiding == u',') {
        static const QString nul = QStringLiteral("0,00");
        return nul;
    }
    return Geld::sTekst(c, scheiding);
}

}  // namespace Conversie

namespace Geld {

using Conversie::Decimaal;
using Conversie::Getaldelen;
using Conversie::Tweedelen;

namespace {

Centen centen(const Getaldelen& d, std::span<const QStringView> heel, QStringView breuk) {
    return Decimaal::uitCijfers(d.bNegatief(), heel, breuk).iCenten();
}

// The number of digits of a whole part, leading zeros left out.
qsizetype geldendeCijfers(QStringView heel) {
    qsizetype i = 0;
    while (i < heel.size() && heel[i] == u'0') ++i;
    return heel.size() - i;
}

}  // namespace

namespace {

bool isGroepsspatie(QChar c) {
    return c == u' ' || c == u'\u00A0' || c == u'\u202F';
}

// Whether the blank at k stands between a digit and a group of exactly three digits.
bool bGroepeert(const QChar* t, qsizetype n, qsizetype k) {
    if (k == 0 || k + 4 > n) return false;
    if (!Conversie::isCijfer(t[k - 1])) return false;
    for (qsizetype j = k + 1; j <= k + 3; ++j)
        if (!Conversie::isCijfer(t[j])) return false;
    return k + 4 == n || !Conversie::isCijfer(t[k + 4]);
}

}  // namespace

QString sZonderGroepsspaties(const QString& tekst) {
    const QChar* t = tekst.constData();
    const qsizetype n = tekst.size();
    qsizetype k = 0;
    while (k < n && !(isGroepsspatie(t[k]) && bGroepeert(t, n, k))) ++k;
    if (k == n) return tekst;
    QString uit;
    uit.reserve(n - 1);
    uit.append(t, k);
    for (++k; k < n; ++k)
        if (!(isGroepsspatie(t[k]) && bGroepeert(t, n, k))) uit += t[k];
    return uit;
}

Decimaal wTabelbedrag(QStringView tekst) {
    const Conversie::Tweedelen d = Conversie::ontleedTwee(tekst, true);
    return Decimaal::uitCijfers(d.bNegatief(), {&d.heel, 1}, d.decimalen());
}

QString sVeldtekst(const QString& tekst) {
    // Most fields have nothing to take off or move: they come back without a copy.
    if (tekst.isEmpty() || (!tekst.front().isSpace() && !tekst.back().isSpace() && tekst.back() != u'-'))
        return tekst;
    const QString t = tekst.trimmed();
    const qsizetype n = t.size();
    if (n < 2 || t[n - 1] != u'-' || t[0] == u'-' || t[0] == u'+') return t;
    const QChar voor = t[n - 2];
    if (!Conversie::isCijfer(voor) && voor != u',' && voor != u'.') return t;
    QString uit;
    uit.reserve(n);
    uit += u'-';
    uit += QStringView(t).first(n - 1);
    return uit;
}

std::optional<Decimaal> wVeldbedrag(QStringView tekst) {
    QStringView t = tekst.trimmed();
    if (t.isEmpty()) return Decimaal();
    bool negatief = false;
    if (t.back() == u'-') {
        negatief = true;
        t.chop(1);
    }
    const Conversie::Tweedelen d = Conversie::ontleedTwee(t, false);
    if (d.eind != t.size() || !d.bCijfers() || d.teken == u'+') return std::nullopt;
    if (negatief && d.bNegatief()) return std::nullopt;
    return Decimaal::uitCijfers(negatief || d.bNegatief(), {&d.heel, 1}, d.decimalen());
}

Centen iBanksaldo(QStringView tekst) {
    // The points in front of the first comma go, and that comma becomes the point.
    const qsizetype komma = tekst.indexOf(u',');
    QString t;
    if (komma >= 0) {
        t = tekst.first(komma).toString().remove(u'.');
        t += u'.';
        t += tekst.sliced(komma + 1);
    }
    const Centen c = Decimaal::uitPuntgetal(komma >= 0 ? QStringView(t) : tekst).iCenten();
    return std::clamp(c, -kMaxSaldoCenten, kMaxSaldoCenten);
}

std::optional<Centen> iGetyptSaldo(QStringView tekst) {
    const QStringView t = tekst.trimmed();
    if (t.isEmpty()) return 0;
    const Getaldelen d = Conversie::ontleed(t, std::numeric_limits<qsizetype>::max(), false);
    if (d.eind != t.size() || !d.bCijfers()) return std::nullopt;
    const qsizetype n = d.tussen.size();
    const qsizetype kommas = std::count(d.tussen.begin(), d.tussen.end(), u',');
    if (kommas == 0) {
        // A point without a comma may end the whole part or group thousands: never guessed.
        if (n > 0) return std::nullopt;
        return centen(d, {d.runs.data(), 1}, QStringView());
    }
    if (kommas > 1 || d.tussen[n - 1] != u',') return std::nullopt;
    if (n > 1) {
        // Thousands groups: the first of one to three digits without a leading zero, then threes.
        const QStringView eerste = d.runs[0];
        if (eerste.isEmpty() || eerste.size() > 3 || eerste[0] == u'0') return std::nullopt;
        for (qsizetype k = 1; k < n; ++k)
            if (d.runs[k].size() != 3) return std::nullopt;
    }
    return centen(d, {d.runs.data(), size_t(n)}, d.runs[n]);
}

namespace {

// The plain form of a row amount, read without the general parse: at most twelve whole digits, then
// optionally "," or "." with at most two decimals, nothing around it. Gives false for any other
// text, which the general reading then decides.
bool bKaalBedrag(QStringView t, Centen* c) {
    const QChar* p = t.data();
    const QChar* const eind = p + t.size();
    Centen heel = 0;
    int cijfers = 0;
    for (; p != eind && Conversie::isCijfer(*p); ++p) {
        if (++cijfers > kMaxHeleCijfers) return false;
        heel = heel * 10 + (p->unicode() - u'0');
    }
    Centen breuk = 0;
    int decimalen = 0;
    if (p != eind) {
        if (*p != u',' && *p != u'.') return false;
        for (++p; p != eind && Conversie::isCijfer(*p); ++p) {
            if (++decimalen > 2) return false;
            breuk = breuk * 10 + (p->unicode() - u'0');
        }
        if (p != eind) return false;
    }
    if (cijfers == 0 && decimalen == 0) return false;
    *c = heel * 100 + (decimalen == 1 ? breuk * 10 : breuk);
    return true;
}

}  // namespace

std::optional<Centen> iStriktBedrag(QStringView tekst, Strikt soort) {
    if (Centen c; soort == Strikt::Bedrag && bKaalBedrag(tekst, &c)) return c;
    const QStringView t = tekst.trimmed();
    const Conversie::Tweedelen d = Conversie::ontleedTwee(t, false);
    if (d.eind != t.size() || !d.bCijfers()) return std::nullopt;
    if (d.teken == u'+' || (d.bNegatief() && soort != Strikt::Saldo)) return std::nullopt;
    if (d.scheiding == u'.' && soort != Strikt::Bedrag) return std::nullopt;
    if (geldendeCijfers(d.heel) > kMaxHeleCijfers) return std::nullopt;
    // Also after rounding: "999999999999,995" would need a thirteenth whole digit.
    const Centen c = Decimaal::uitCijfers(d.bNegatief(), {&d.heel, 1}, d.decimalen()).iCenten();
    if (c >= kCentenGrens || c <= -kCentenGrens) return std::nullopt;
    return c;
}

std::optional<Centen> iRegelbedrag(QStringView tekst) {
    const Conversie::Tweedelen d = Conversie::ontleedTwee(tekst, false);
    if (d.eind != tekst.size() || !d.bCijfers() || geldendeCijfers(d.heel) > 13) return std::nullopt;
    return Decimaal::uitCijfers(d.bNegatief(), {&d.heel, 1}, d.decimalen()).iCenten();
}

std::optional<Centen> iOrderbedrag(QStringView tekst) {
    constexpr qsizetype kMaxCijfers = 15;  // keeps every amount and its cents far inside qint64
    const QStringView t = tekst.trimmed();
    const Getaldelen d = Conversie::ontleed(t, std::numeric_limits<qsizetype>::max(), false);
    if (d.eind != t.size()) return std::nullopt;
    const qsizetype n = d.tussen.size();
    const QStringView breuk = n > 0 ? d.runs[n] : QStringView();
    if (n > 0 && (breuk.isEmpty() || breuk.size() > 2)) return std::nullopt;
    qsizetype cijfers = 0;
    for (qsizetype k = 0; k < std::max<qsizetype>(n, 1); ++k) {
        const QStringView run = d.runs[k];
        // Before the decimal mark only the other mark groups thousands.
        const bool goed = n <= 1 ? !run.isEmpty()
                                 : (k == 0 ? run.size() >= 1 && run.size() <= 3 : run.size() == 3) &&
                                       (k == n - 1 || d.tussen[k] != d.tussen[n - 1]);
        if (!goed) return std::nullopt;
        cijfers += run.size();
    }
    if (cijfers > kMaxCijfers) return std::nullopt;
    return centen(d, {d.runs.data(), size_t(std::max<qsizetype>(n, 1))}, breuk);
}

char* schrijf(char* p, __int128 centen, char scheiding, Teken teken) {
    char tekens[kMaxTekens];
    char* const eind = tekens + kMaxTekens;
    const unsigned __int128 a = absoluut(centen);
    const bool klein = a <= std::numeric_limits<quint64>::max();
    const unsigned cent = klein ? unsigned(quint64(a) % 100) : unsigned(a % 100);
    char* q = eind;
    *--q = char('0' + cent % 10);
    *--q = char('0' + cent / 10);
    *--q = scheiding;
    q = cijfersVoor(q, klein ? quint64(a) / 100 : a / 100);
    if (teken == Teken::Min && centen < 0) *--q = '-';
    std::memcpy(p, q, size_t(eind - q));
    return p + (eind - q);
}

QString sTekst(__int128 centen, QChar scheiding, Teken teken) {
    char tekens[kMaxTekens];
    const qsizetype n = schrijf(tekens, centen, scheiding.toLatin1(), teken) - tekens;
    QString s(n, Qt::Uninitialized);
    std::copy_n(tekens, n, reinterpret_cast<char16_t*>(s.data()));
    return s;
}

char* schrijfDuizendsten(char* p, __int128 centen, int cijfers) {
    char tekens[kMaxTekens];
    char* const eind = tekens + kMaxTekens;
    char* q = eind;
    *--q = '0';  // the thousandth
    q = cijfersVoor(q, absoluut(centen));
    for (qsizetype n = eind - q; n < cijfers; ++n) *p++ = '0';
    std::memcpy(p, q, size_t(eind - q));
    return p + (eind - q);
}

QString sDuizendsten(__int128 centen, int cijfers) {
    QByteArray veld(std::max(cijfers, int(kMaxTekens)), Qt::Uninitialized);
    veld.truncate(schrijfDuizendsten(veld.data(), centen, cijfers) - veld.data());
    return QString::fromLatin1(veld);
}

namespace {

// The shortest form is the amount a double was made from, so "1.005" rounds up as typed.
Decimaal kortste(double waarde) {
    if (!std::isfinite(waarde)) return Decimaal();
    return Decimaal::uitPuntgetal(QString::number(waarde, 'f', QLocale::FloatingPointShortest));
}

}  // namespace

Centen iDoubleCenten(double waarde) { return kortste(waarde).iCenten(); }

QString sDoubleTekst(double waarde, QChar scheiding) { return kortste(waarde).sBedrag(scheiding); }

QString sGegroepeerd(QStringView tekst, int decimalen) {
    const Decimaal w = Decimaal::uitPuntgetal(tekst);
    // Whole units are the cents of a hundredth of the value.
    const QString kaal = decimalen == 0 ? sTekst(__int128(w.gedeeldDoor100().iCenten()) * 100, u',', Teken::Geen).chopped(3)
                                        : sTekst(w.iCenten(), u',', Teken::Geen);
    const qsizetype komma = decimalen == 0 ? kaal.size() : kaal.indexOf(u',');
    QString uit;
    uit.reserve(kaal.size() + komma / 3 + 1);
    bool nietNul = false;
    for (qsizetype i = 0; i < kaal.size(); ++i) {
        if (i > 0 && i < komma && (komma - i) % 3 == 0) uit += u'.';
        uit += kaal[i];
        nietNul = nietNul || (kaal[i] >= u'1' && kaal[i] <= u'9');
    }
    return w.bNegatief() && nietNul ? u'-' + uit : uit;
}

}  // namespace Geld
