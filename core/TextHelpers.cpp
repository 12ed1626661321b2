#include "core/TextHelpers.h"

#include "core/Conversie.h"
#include "core/CoreSettings.h"
#include "core/Geld.h"
#include "core/Rij.h"
#include "core/Tabelkolommen.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace Conversie {

QString sHerhaal(const QString& tekst, qint64 aantal) {
    if (aantal <= 0 || tekst.isEmpty()) return QString();
    return tekst.repeated(aantal);
}

QString sAlleenASCII(const QString& tekst) {
    QString uit;
    uit.reserve(tekst.size());
    for (QChar c : tekst)
        if (c.unicode() < 128) uit += c;
    return uit;
}

QString sFilterOmschrijving(const QString& omschrijving) {
    // Called once per transaction: split the setting again only when its text changes.
    struct Cache {
        QString ruw;
        QStringList woorden;
        bool gevuld = false;
    };
    thread_local Cache cache;

    const QString ruw = coreSettings().iniValue(1, QStringLiteral("FILTERDESC"));
    if (!cache.gevuld || ruw != cache.ruw) {
        cache.ruw = ruw;
        cache.woorden = ruw.split(u'|', Qt::SkipEmptyParts);  // an empty word removes nothing
        cache.gevuld = true;
    }
    QString uit = omschrijving;
    for (const QString& woord : std::as_const(cache.woorden)) uit.remove(woord, Qt::CaseInsensitive);
    return uit;
}

QString sAlleenLeesbaar(const QString& tekst) {
    QString uit;
    uit.reserve(tekst.size());
    for (QChar c : tekst) {
        const char16_t u = c.unicode();
        if (u == u'\t' || (u >= 32 && u <= 127)) uit += c;
    }
    return uit;
}

int iTelVoorkomens(const QString& tekst, const QString& deel) {
    if (deel.isEmpty()) return 0;
    int aantal = 0;
    for (qsizetype p = tekst.indexOf(deel, 0, Qt::CaseInsensitive); p >= 0;
         p = tekst.indexOf(deel, p + 1, Qt::CaseInsensitive))
        ++aantal;
    return aantal;
}

bool bIsDDMMdatum(const QString& tekst) {
    if (tekst.size() != 6) return false;
    const QChar* const t = tekst.constData();
    int d[6];
    for (int i = 0; i < 6; ++i) {
        const unsigned cijfer = unsigned(t[i].unicode()) - u'0';
        if (cijfer > 9) return false;
        d[i] = int(cijfer);
    }
    // The two-digit years 00 to 31 stand for 2000 to 2031; a first pair above 31 is no year.
    const int jaar = d[0] * 10 + d[1];
    if (jaar > 31) return false;
    const int maand = d[2] * 10 + d[3];
    const int dag = d[4] * 10 + d[5];
    if (maand < 1 || maand > 12 || dag < 1) return false;
    // Every fourth year from 2000 to 2031 is a leap year (2000 too: divisible by 400).
    static constexpr unsigned char kDagen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return dag <= kDagen[maand - 1] + (maand == 2 && jaar % 4 == 0 ? 1 : 0);
}

// A mark of one plain letter is decided without the general compare.
bool bIsTeken(QStringView dc) {
    if (dc.size() == 1) {
        const char16_t u = dc.front().unicode();
        if (u == u'D' || u == u'd' || u == u'C' || u == u'c') return true;
    }
    return dc.compare(u"D", Qt::CaseInsensitive) == 0 || dc.compare(u"C", Qt::CaseInsensitive) == 0;
}

bool bCredit(QStringView dc) { return !(dc.size() == 1 && (dc.front() == u'D' || dc.front() == u'd')); }

Rijbedrag LeesRijbedrag(QStringView bedrag, QStringView dc) {
    Rijbedrag b;
    b.bCredit = bCredit(dc);
    const auto c = Geld::iStriktBedrag(bedrag, Geld::Strikt::Bedrag);
    // An amount no statement takes still counts in the list as its leading number, as a table
    // amount reads (0 when there is none); the fault keeps it out of every statement.
    const qint64 centen = c ? *c : Geld::wTabelbedrag(bedrag).iCenten();
    b.iCenten = b.bCredit ? centen : -centen;
    b.fout = !bIsTeken(dc) ? Rijfout::Teken : c ? Rijfout::Geen : Rijfout::Bedrag;
    return b;
}

namespace {

Rijfout datumfout(const QString& datum, const QString& rente) {
    if (!bIsDDMMdatum(datum)) return Rijfout::Boekdatum;
    if (!rente.isEmpty() && !bIsDDMMdatum(rente)) return Rijfout::Valutadatum;
    return Rijfout::Geen;
}

Rijfout bedragfout(const Rijbedrag& bedrag, qint64* centen) {
    if (bedrag.fout != Rijfout::Geen) return bedrag.fout;
    if (centen) *centen = bedrag.bCredit ? bedrag.iCenten : -bedrag.iCenten;
    return Rijfout::Geen;
}

}  // namespace

Rijfout rijfout(int r, qint64* centen) {
    const Rijfout fout = datumfout(sDatum[r], sRenteDatum[r]);
    return fout != Rijfout::Geen ? fout : bedragfout(rijBedrag[r], centen);
}

Rijfout rijfout(const Rij& rij, qint64* centen) {
    const Rijfout fout = datumfout(rij.sDatum, rij.sRenteDatum);
    return fout != Rijfout::Geen ? fout : bedragfout(LeesRijbedrag(rij.sBedrag, rij.sDC), centen);
}

QString sNormaliseerEOL(const QString& tekst) {
    QString uit;
    uit.reserve(tekst.size() + tekst.size() / 8);
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i];
        if (c == u'\r') {
            uit += u"\r\n";
            if (i + 1 < tekst.size() && tekst[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            uit += u"\r\n";
        } else {
            uit += c;
        }
    }
    return uit;
}

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// a * b, held at kMax when it would overflow. kMax then stands for "more than any qint64".
qint64 iMaalBegrensd(qint64 a, qint64 b) { return (a != 0 && b > kMax / a) ? kMax : a * b; }

qint64 iMachtBegrensd(qint64 grondtal, int exponent) {
    qint64 uit = 1;
    for (int i = 0; i < exponent && uit != kMax; ++i) uit = iMaalBegrensd(uit, grondtal);
    return uit;
}

QChar cBase36(qint64 cijfer) { return QChar(char16_t(cijfer < 10 ? u'0' + cijfer : u'A' + (cijfer - 10))); }

// Number of references in `vrij` characters of 0-9A-Z, or kMax when above every qint64.
qint64 iCapaciteit(int vrij) { return iMachtBegrensd(36, vrij); }

// Writes the decimal digits of `getal` (>= 0) right-aligned so that the last one goes just before
// `eind`.
void schrijfCijfersVoor(QChar* eind, qint64 getal) {
    do {
        *--eind = QChar(char16_t(u'0' + getal % 10));
        getal /= 10;
    } while (getal > 0);
}

int iCijfers(qint64 getal) {
    int n = 1;
    for (; getal >= 10; getal /= 10) ++n;
    return n;
}

// The `vrij` characters for a number 0 <= nummer < iCapaciteit(vrij), written at p, which holds
// `vrij` zeros. Classes in order: no letter (plain decimal), then by the position j of the last
// letter: j-1 base-36 characters, the letter, vrij-j decimal digits. j = 1 is the "first two
// digits as a letter" form.
void schrijfNummerDeel(QChar* p, int vrij, qint64 nummer) {
    if (iCijfers(nummer) <= vrij) {
        schrijfCijfersVoor(p + vrij, nummer);
        return;
    }
    qint64 rest = nummer - iMachtBegrensd(10, vrij);  // decimal is too long, so 10^vrij fits
    for (int j = 1; j <= vrij; ++j) {
        const qint64 cijferDeel = iMachtBegrensd(10, vrij - j);
        const qint64 klasse = iMaalBegrensd(iMaalBegrensd(iMachtBegrensd(36, j - 1), 26), cijferDeel);
        if (rest >= klasse) {
            rest -= klasse;
            continue;
        }
        // rest < kMax here, so a held power of ten still divides correctly.
        if (j < vrij) schrijfCijfersVoor(p + vrij, rest % cijferDeel);
        rest /= cijferDeel;
        p[j - 1] = QChar(char16_t(u'A' + rest % 26));
        rest /= 26;
        for (int i = j - 2; i >= 0 && rest > 0; --i, rest /= 36) p[i] = cBase36(rest % 36);
        return;
    }
    std::fill(p, p + vrij, QChar(u'Z'));  // not reached for a number within the capacity
}

}  // namespace

bool bReferentiePast(const QString& prefix, int lengte, qint64 nummer) {
    const qint64 vrij = qint64(lengte) - prefix.size();
    if (vrij < 1 || nummer < 0) return false;
    const qint64 capaciteit = iCapaciteit(int(vrij));
    return capaciteit == kMax || nummer < capaciteit;
}

QString sMaakReferentie(const QString& prefix, int lengte, qint64 nummer) {
    if (lengte <= prefix.size()) return prefix;
    QString uit(lengte, Qt::Uninitialized);
    iMaakReferentie(uit.data(), prefix, lengte, nummer);
    return uit;
}

qsizetype iMaakReferentie(QChar* uit, QStringView prefix, int lengte, qint64 nummer) {
    std::copy(prefix.begin(), prefix.end(), uit);
    const qint64 vrij = qint64(lengte) - prefix.size();
    if (vrij < 1) return prefix.size();
    QChar* const p = uit + prefix.size();
    // The plain decimal form needs no look at the capacity: the common case.
    const bool past = nummer >= 0 && (iCijfers(nummer) <= vrij || [&] {
                          const qint64 capaciteit = iCapaciteit(int(vrij));
                          return capaciteit == kMax || nummer < capaciteit;
                      }());
    std::fill(p, p + vrij, QChar(nummer < 0 || past ? u'0' : u'Z'));
    if (past) schrijfNummerDeel(p, int(vrij), nummer);
    return lengte;
}

QString sZoekBIC(const QString& iban) { return coreSettings().bicFromIban(iban); }

}  // namespace Conversie
