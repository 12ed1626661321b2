/*
 * Turns a role number into the text of that field for the current line. The dispatcher at the end
 * picks a reader; most readers walk the column numbers that kolommenVan keeps per layout letter,
 * leave out columns outside the scan, and let the column's variant choose how the field is used.
 * All work on shared state: the fields in sVelden, the bound iLaatsteVeld and the layout
 * sGegevens. Asking the debit/credit mark moves that bound, and the name and counter-account
 * readers may ask it themselves, so the order of requests within a line affects which columns
 * later ones see.
 */
#include "import/FieldLookup.h"

#include "core/Conversie.h"
#include "core/TextHelpers.h"
#include "core/Iban.h"
#include "core/LineSplitter.h"
#include "import/ImportState.h"
#include "import/Tekst.h"
#include "import/VeldToegang.h"
#include "settings/IniFile.h"

#include <array>
#include <climits>

namespace Conversie {

QString sGeenBedragVeld;

namespace veldtoegang {

// Widens the scan by one column. With iLaatsteVeld at 4 and eight elements written, elements 5 to
// 7 are emptied first and the bound then becomes 5, so the column that comes into view reads as
// empty.
void verhoogLaatsteVeld() {
    // Elements past the line are no part of it. Emptying them before the bound grows keeps the
    // widened scans from reading what an earlier, longer line left there.
    const qsizetype eind = std::min(sVelden.ubound(), sVelden.written() - 1);
    // A negative bound would otherwise start the loop below element 0.
    qsizetype k = qMax<qsizetype>(qsizetype(iLaatsteVeld) + 1, 0);
    for (; k <= eind; ++k)
        if (!sVelden[k].isEmpty()) sVelden.at(k).clear();
    // Stops at INT_MAX, as a signed overflow is undefined.
    if (iLaatsteVeld < INT_MAX) ++iLaatsteVeld;
}

// Gives the column numbers that carry letter l, in ascending order, so that a reader need not walk
// the whole layout for each request. The reference points into static storage that is refilled
// when the layout changes; do not keep it across such a change.
const std::vector<int>& kolommenVan(char16_t l) {
    struct Indeling {
        QString bron;  // shares the text of sGegevens, which therefore cannot change in place
        std::array<std::vector<int>, 128> kolommen;
        bool gevuld = false;
    };
    static Indeling indeling;
    static const std::vector<int> geen;
    // Compares address and length instead of the text. That is enough because bron holds on to the
    // buffer, so a new layout cannot turn up at the same address. The flag covers the first call,
    // when nothing has been indexed yet.
    if (!indeling.gevuld || indeling.bron.constData() != sGegevens.constData() ||
        indeling.bron.size() != sGegevens.size()) {
        indeling.bron = sGegevens;
        for (std::vector<int>& k : indeling.kolommen) k.clear();
        for (qsizetype i = 0; i < kolommen(); ++i) {
            const char16_t c = letter(i).unicode();
            // Letters outside ASCII get no list; a request for one is answered with the empty list
            // below.
            if (c < 128) indeling.kolommen[c].push_back(int(i));
        }
        indeling.gevuld = true;
    }
    return l < 128 ? indeling.kolommen[l] : geen;
}

}  // namespace veldtoegang

namespace {

using namespace veldtoegang;

// Copies of the two switches, which count only while bVast is set; otherwise each request reads
// the settings itself.
struct Tegenrekeninginstellingen {
    bool bVast = false;
    bool bWeg = false;
    bool bGeenIban = false;
};
Tegenrekeninginstellingen tegenrekeninginstellingen;

bool bTegenrekeningWeg() {
    if (tegenrekeninginstellingen.bVast) return tegenrekeninginstellingen.bWeg;
    return Tekst::bSchakelaarAan(sINIlees(QStringLiteral("DELTEGREK"), 1));
}
bool bTegenrekeningGeenIban() {
    if (tegenrekeninginstellingen.bVast) return tegenrekeninginstellingen.bGeenIban;
    return Tekst::bSchakelaarAan(sINIlees(QStringLiteral("NOIBANTEGREK"), 1));
}

// The first V column decides, whatever its variant; later V columns are not consulted.
QString sValutaVeld() {
    for (const qsizetype i : kolommenVan(u'V')) {
        if (!inScan(i)) break;
        const QString v = Tekst::sHoofdletters(veld(i));
        if (v == u"\u20AC") return QStringLiteral("EUR");
        if (v == u"$") return QStringLiteral("USD");
        return v;
    }
    return QString();
}

// The column of a name or counter-account that a mark chooses: none for a mark that is neither.
bool bCreditTeken(const QString& dc) { return bIsTeken(dc) && bCredit(dc); }
bool bDebetTeken(const QString& dc) { return bIsTeken(dc) && !bCredit(dc); }

// Variants 1, 2 and 3 return at once and drop what earlier columns gave. Variants 5 and 6 replace
// the name when the mark is credit or debit respectively, and X appends to it. Each 5 or 6 column
// requests the mark and so raises iLaatsteVeld, which the next pass of this loop already sees.
QString sNaamVeld() {
    QString naam;
    for (const qsizetype i : kolommenVan(u'N')) {
        if (!inScan(i)) break;
        const char16_t v = variant(i).unicode();
        if (v == u'1') return veld(i).trimmed();
        // The neighbours are taken by position, whatever letter the layout gives them.
        if (v == u'2') return (veld(i) + u' ' + veld(i + 1)).trimmed();
        if (v == u'3') return (veld(i) + u' ' + veld(i + 1) + u' ' + veld(i + 2)).trimmed();
        if (v == u'5') {
            if (bCreditTeken(sGetVeld(RolDebetCredit))) naam = veld(i);
        } else if (v == u'6') {
            if (bDebetTeken(sGetVeld(RolDebetCredit))) naam = veld(i);
        } else if (v == u'X') {
            // The blank goes before each part, so the first one is removed by the final trim. An
            // empty column between two filled ones leaves a double blank inside the name.
            naam += u' ';
            naam += veld(i);
        }
    }
    return naam.trimmed();
}

QString sEigenRekeningVeld() {
    for (const qsizetype i : kolommenVan(u'R')) {
        if (!inScan(i)) break;
        // The rows of a file name the same account: the last text and what it gave are kept, the
        // text as a copy of its own, so that the field's buffer stays the split's.
        static QString vorige;
        static QString vorigeRekening;
        const QString& v = veld(i);
        // isNull tells that nothing has been kept yet; the comparison alone cannot, since Qt
        // treats an empty text and a null one as equal.
        if (vorige.isNull() || v != vorige) {
            vorigeRekening = Tekst::sZonderEerste(Tekst::sZonder(v, u' ').trimmed(), u"/EUR");
            // Without a blank or "/EUR" to remove, the result could still share the field's
            // buffer; detach gives it one of its own.
            vorigeRekening.detach();
            vorige = QString(v.constData(), v.size());
        }
        return vorigeRekening;
    }
    return QString();
}

// Variant 1 ends the search and overrides earlier columns; 2 applies to a credit and 3 to a debit,
// each request for the mark widening the scan. The settings are applied last, to whatever account
// was found.
QString sTegenrekeningVeld() {
    auto schoon = [](const QString& t) { return Tekst::sZonder(t, u' ').trimmed(); };
    QString rekening;
    for (const qsizetype i : kolommenVan(u'T')) {
        if (!inScan(i)) break;
        const char16_t v = variant(i).unicode();
        if (v == u'1') {
            rekening = schoon(veld(i));
            break;
        }
        if (v == u'2') {
            if (bCreditTeken(sGetVeld(RolDebetCredit))) rekening = schoon(veld(i));
        } else if (v == u'3') {
            if (bDebetTeken(sGetVeld(RolDebetCredit))) rekening = schoon(veld(i));
        } else if (v == u'X') {
            // Joined parts do not pass through schoon, so blanks inside them stay.
            rekening += u' ';
            rekening += veld(i);
        }
    }
    if (bTegenrekeningWeg()) rekening.clear();
    // Converted before the trim: an account joined from TX columns starts with a blank and stays as it is.
    if (bTegenrekeningGeenIban()) rekening = sIBANnaarRekeningnr(rekening);
    return rekening.trimmed();
}

// The O1 and Y1 columns, then the O2 columns, each after a blank, with one blank between the two
// groups; runs of blanks become one and blanks at the end go. Written straight into one buffer.
QString sOmschrijvingVeld() {
    // Measures first and writes after. Both rounds must see the same columns, so nothing in
    // between may request the debit/credit mark, which would widen the scan and could overrun the
    // buffer.
    auto eerste = [](qsizetype i) { return isToken(i, u'O', u'1') || isToken(i, u'Y', u'1'); };
    auto tweede = [](qsizetype i) { return isToken(i, u'O', u'2'); };
    // Room for one blank plus the full text of each column, with one to spare. O1 "AB  C" and O2
    // "D" reserve 9 characters and produce " AB C D", which is 7; the truncate below cuts the
    // rest.
    qsizetype lengte = 1;
    for (qsizetype i = 0; inScan(i); ++i)
        if (eerste(i) || tweede(i)) lengte += 1 + veld(i).size();
    QString uit(lengte, Qt::Uninitialized);
    QChar* const begin = uit.data();
    QChar* o = begin;
    bool blank = false;
    // A blank is only remembered here and written just before the next other character. That
    // merges runs and drops blanks at the end, while the blank set before the first column does
    // stay in front of the result.
    auto schrijf = [&](QStringView t) {
        for (const QChar c : t) {
            if (c == u' ') {
                blank = true;
                continue;
            }
            if (blank) {
                *o++ = u' ';
                blank = false;
            }
            *o++ = c;
        }
    };
    for (qsizetype i = 0; inScan(i); ++i)
        if (eerste(i)) {
            blank = true;
            schrijf(veld(i));
        }
    blank = true;
    for (qsizetype i = 0; inScan(i); ++i)
        if (tweede(i)) {
            blank = true;
            schrijf(veld(i));
        }
    uit.truncate(o - begin);
    return uit;
}

// A C column of another variant gives "OV", but a layout without a C column in the scan gives the
// empty text.
QString sCodeVeld() {
    for (const qsizetype i : kolommenVan(u'C'))
        if (inScan(i)) return variant(i) == u'1' ? veld(i) : QStringLiteral("OV");
    return QString();
}

// The first column of the letter decides: the field unchanged for variant 1, else the empty text.
QString sEersteVariant1(char16_t l) {
    for (const qsizetype i : kolommenVan(l))
        if (inScan(i)) return variant(i) == u'1' ? veld(i) : QString();
    return QString();
}

// Classifies the first Y column by its trimmed text; a text that matches no entry gives "S". If
// that column is not variant 1 the answer is empty, even when a Y1 column follows. The same Y1
// field also goes into the description.
QString sPaypalTypeVeld() {
    struct Klasse {
        const char16_t* klasse;
        std::initializer_list<const char16_t*> typen;
    };
    static const Klasse klassen[] = {
        {u"N", {u"Algemene betaling", u"Express Checkout betaling", u"Express Checkout Payment", u"General Payment",
                u"Express Checkout-betaling"}},
        {u"R", {u"Reserve vastgehouden", u"Reserve vrijgeven", u"Reserve Hold", u"Reserve Release",
                u"Vastgehouden reserve", u"Vrijgegeven reserve", u"Algemene blokkering",
                u"Algemene vrijgave blokkering"}},
        {u"C", {u"Algemeen valutaomrekening", u"General Currency Conversion", u"Algemene valutaomrekening"}},
    };
    for (const qsizetype i : kolommenVan(u'Y')) {
        if (!inScan(i)) break;
        if (variant(i) != u'1') return QString();
        const QString type = veld(i).trimmed();
        for (const Klasse& k : klassen)
            for (const char16_t* t : k.typen)
                if (Tekst::bGelijk(type, t)) return QString::fromUtf16(k.klasse);
        return QStringLiteral("S");
    }
    return QString();
}

QString sReferentieVeld() {
    QString ref;
    for (const qsizetype i : kolommenVan(u'H')) {
        if (!inScan(i)) break;
        // Skips instead of stopping, so an H1 column after another H variant still counts.
        if (variant(i) != u'1') continue;
        ref += u' ';
        ref += veld(i);
    }
    return sEnkeleSpaties(ref);
}

}  // namespace

// Reads the settings directly rather than through the two helpers, which would hand back the kept
// copies if bVast were already set. The flag goes up last, when both copies are filled. It is a
// flag and not a count, so the end of one object ends the fixing for all.
TegenrekeningInstellingenVast::TegenrekeningInstellingenVast() {
    tegenrekeninginstellingen.bWeg = Tekst::bSchakelaarAan(sINIlees(QStringLiteral("DELTEGREK"), 1));
    tegenrekeninginstellingen.bGeenIban = Tekst::bSchakelaarAan(sINIlees(QStringLiteral("NOIBANTEGREK"), 1));
    tegenrekeninginstellingen.bVast = true;
}

TegenrekeningInstellingenVast::~TegenrekeningInstellingenVast() { tegenrekeninginstellingen.bVast = false; }

// Roles 3 and 6 can widen the scan as role 11 does, because their mark-dependent variants request
// that role. A number without a case, such as 12, gives the empty text.
QString sGetVeld(int iRol) {
    switch (iRol) {
    case RolBoekdatum: return sBoekdatum();
    case RolValuta: return sValutaVeld();
    case RolNaam: return sNaamVeld();
    case RolBedrag: return veldtoegang::sBedrag();
    case RolEigenRekening: return sEigenRekeningVeld();
    case RolTegenrekening: return sTegenrekeningVeld();
    case RolOmschrijving: return sOmschrijvingVeld();
    case RolKosten: return sKosten();
    case RolSaldo: return sSaldoVeld();
    case RolCode: return sCodeVeld();
    case RolDebetCredit: return sDebetCredit();
    case RolValutadatum: return sValutadatum();
    case RolStatus: return sEersteVariant1(u'M');
    case RolDividendbelasting: return sDividend();
    case RolPaypalStatus: return sEersteVariant1(u'Q');
    case RolPaypalType: return sPaypalTypeVeld();
    case RolOmzetbelasting: return sOmzetbelasting();
    case RolEindNaarEindRef: return sReferentieVeld();
    default: return QString();
    }
}

}  // namespace Conversie
