// Booking-date and value-date roles of the field lookup and their date formats.
#include "core/ErrorLog.h"
#include "core/Meldingen.h"
#include "core/ParseFunctions.h"
#include "core/TextHelpers.h"
#include "import/FieldLookup.h"
#include "core/Geld.h"
#include "import/Tekst.h"
#include "import/VeldToegang.h"

#include <QStringList>

#include <algorithm>

namespace Conversie {

using Tekst::cTeken;
using Tekst::sDeel;

QString sDatumUitMaandnaam(const QString& sTekst) {
    static const char16_t* const maanden[] = {u"January", u"February", u"March",     u"April",
                                              u"May",     u"June",     u"July",      u"August",
                                              u"September", u"October", u"November", u"December"};
    QString t = sTekst;
    if (t.contains(u':')) t.chop(6);
    if (t.size() < 9) return QString();

    const qsizetype n = t.size();
    QString dag = sDeel(t, n - 7, 2);
    QString naam;
    if (dag.startsWith(u' ')) {
        dag[0] = u'0';
        naam = t.left(n - 8);
    } else {
        naam = t.left(n - 9);
    }
    QString maand;
    for (int m = 0; m < 12; ++m)
        if (Tekst::bGelijk(naam, maanden[m])) {
            maand = QString::asprintf("%02d", m + 1);
            break;
        }
    return t.right(2) + maand + dag;
}

namespace veldtoegang {

namespace {

using Tekst::sZonder;

// Month number of a three-letter abbreviation, "" when the table lacks it. The short table has no
// MRT, MEI and OKT.
QString sMaandAfkorting(const QString& afkorting, bool kort) {
    struct Maand {
        const char16_t* nummer;
        std::initializer_list<const char16_t*> namen;
        std::initializer_list<const char16_t*> alleenVol;
    };
    static const Maand maanden[] = {
        {u"01", {u"JAN", u"GEN", u"ENE"}, {}},          {u"02", {u"FEB", u"FEV"}, {}},
        {u"03", {u"MAR"}, {u"MRT"}},                    {u"04", {u"APR", u"AVR", u"ABR"}, {}},
        {u"05", {u"MAY", u"MAI", u"MAG"}, {u"MEI"}},    {u"06", {u"JUN", u"GIU"}, {}},
        {u"07", {u"JUL", u"LUG"}, {}},                  {u"08", {u"AUG", u"AOU", u"AGO"}, {}},
        {u"09", {u"SEP", u"SET"}, {}},                  {u"10", {u"OCT", u"OTT"}, {u"OKT"}},
        {u"11", {u"NOV"}, {}},                          {u"12", {u"DEC", u"DIC"}, {}},
    };
    const QString a = Tekst::sHoofdletters(afkorting);
    for (const Maand& m : maanden) {
        for (const char16_t* n : m.namen)
            if (Tekst::bGelijk(a, n)) return QString::fromUtf16(m.nummer);
        if (!kort)
            for (const char16_t* n : m.alleenVol)
                if (Tekst::bGelijk(a, n)) return QString::fromUtf16(m.nummer);
    }
    return QString();
}

// "5-3-2023" -> "05-03-2023" (with separator c).
QString sVoorloopNullen(QString t, QChar c) {
    if (cTeken(t, 2) == c) t.prepend(u'0');
    if (cTeken(t, 5) == c) t.insert(3, u'0');
    return t;
}

// dd-mm-yy -> dd-mm-20yy
QString sEeuw(const QString& t) { return t.size() == 8 ? t.left(6) + QStringLiteral("20") + t.right(2) : t; }

QString sDagEerst(const QString& t) { return sDeel(t, 9, 2) + sDeel(t, 4, 2) + sDeel(t, 1, 2); }

// A date split at "/": the year's last two characters, month and day as two-digit numbers.
QString sUitDelen(const QString& t, int jaar, int maand, int dag) {
    const QStringList delen = t.split(u'/');
    if (delen.size() < 3) return QStringLiteral("*ERROR*");
    auto getal = [&](int deel) { return Decimaal::uitPuntgetal(delen[deel - 1]).sGeheel(2); };
    return delen[jaar - 1].right(2) + getal(maand) + getal(dag);
}

QString sIsoDatum(const QString& t) {
    const QString iso = ParseFunctions::sDatumISO(t);
    if (iso.size() != 10) return QString();
    return sDeel(iso, 3, 2) + sDeel(iso, 6, 2) + sDeel(iso, 9, 2);
}

// Day first with a month abbreviation: "5-Mar-2023" -> "230305". The cleaned text is written back
// into the field, where later lookups of the line see it.
QString sMaandnaamDagEerst(qsizetype kolom) {
    QString t = sZonder(sZonder(veld(kolom), u'.'), u',');
    t = Tekst::sVervangAlle(t, u'-', u' ');
    if (cTeken(t, 2) == u' ') t.prepend(u'0');
    if (kolom <= iLaatsteVeld && sVelden.inRange(kolom)) sVelden.set(kolom, t);

    const QString datum = (cTeken(t, 10) == u' ' || t.trimmed().size() == 9) ? t.left(9) : t.left(7) + sDeel(t, 10, 2);
    return datum.right(2) + sMaandAfkorting(sDeel(datum, 4, 3), false) + datum.left(2);
}

// Month abbreviation first: "Mar 15, 2023" -> "230315".
QString sMaandnaamEerst(const QString& t) {
    const QString dag = t.indexOf(u',') == 6 ? sDeel(t, 5, 2) : u'0' + sDeel(t, 5, 1);
    return t.right(2) + sMaandAfkorting(t.left(3), true) + dag;
}

QString sAmerikaans(QString t, bool streepjesTien) {
    if (t.contains(u'-') && t.size() == 8) t = Tekst::sVervangAlle(t.left(6) + QStringLiteral("20") + t.right(2), u'-', u'/');
    if (streepjesTien && t.contains(u'-') && t.size() == 10) t = Tekst::sVervangAlle(t, u'-', u'/');
    if (t.size() > 10) {
        t.truncate(10);
        const qsizetype blank = t.indexOf(u' ');
        if (blank > 0) t.truncate(blank);
    }
    return sUitDelen(t, 3, 1, 2);
}

// The date of column `kolom` in format `v`; `valuta` selects the value-date forms of 1, 5 and 8.
QString sDatumFormaat(qsizetype kolom, char16_t v, bool valuta) {
    const QString& f = veld(kolom);
    switch (v) {
    case u'1': {
        if (valuta) return sDagEerst(sVoorloopNullen(f, u'-'));
        QString t = f.left(10).trimmed();
        if (const qsizetype blank = t.indexOf(u' '); blank >= 0) t.truncate(blank);
        return sDagEerst(sEeuw(sVoorloopNullen(t, u'-')));
    }
    case u'2': return f.mid(2);
    case u'3': return sDagEerst(sEeuw(sVoorloopNullen(Tekst::sVervangAlle(f, u'.', u'/'), u'/')));
    case u'4': return sDatumUitMaandnaam(f);
    case u'5': {
        QString t = f.left(10);
        if (!valuta && t.size() == 8) t.prepend(u"20");
        return sDeel(t, 3, 2) + sDeel(t, 6, 2) + sDeel(t, 9, 2);
    }
    case u'6': return sMaandnaamDagEerst(kolom);
    case u'7': {
        const QString t = sVoorloopNullen(f, u'-');
        return sDeel(t, 7, 2) + sDeel(t, 4, 2) + sDeel(t, 1, 2);
    }
    case u'8': return sAmerikaans(f, !valuta);
    case u'9': return sUitDelen(f, 3, 2, 1);
    case u'A':
        if (valuta) return QString();
        return sMaandnaamEerst(f);
    case u'B':
        if (valuta) return QString();
        return sUitDelen(f, 1, 2, 3);
    case u'X': return sIsoDatum(f);
    default: return QString();
    }
}

// Whether the date text is written with a four-digit year outside 2000-2099, which six digits
// yymmdd cannot hold. The year is the first run of four digits, or the first four of a run of
// eight (yyyymmdd) in the formats that read one; what follows it (a time) is not looked at.
bool bJaarBuitenEeuw(QStringView t, char16_t v) {
    for (qsizetype i = 0; i < t.size();) {
        if (!t[i].isDigit()) {
            ++i;
            continue;
        }
        qsizetype eind = i;
        while (eind < t.size() && t[eind].isDigit()) ++eind;
        const qsizetype lengte = eind - i;
        if (lengte == 4 || (lengte == 8 && (v == u'2' || v == u'X'))) {
            // Four ASCII digits without a conversion; other digits as toInt reads them.
            const QStringView j = t.sliced(i, 4);
            const bool ascii = std::all_of(j.begin(), j.end(), [](QChar c) { return c.unicode() < 128; });
            const int jaar = ascii ? ((j[0].unicode() - u'0') * 10 + (j[1].unicode() - u'0')) * 100 +
                                         (j[2].unicode() - u'0') * 10 + (j[3].unicode() - u'0')
                                   : j.toInt();
            return jaar < 2000 || jaar > 2099;
        }
        if (lengte > 4) return false;
        i = eind;
    }
    return false;
}

// The date of column `kolom`; a year the statement cannot carry gives a text that is no date.
QString sDatumKolom(qsizetype kolom, bool valuta) {
    const char16_t v = variant(kolom).unicode();
    if (bJaarBuitenEeuw(veld(kolom), v)) return QStringLiteral("*ERROR*");
    return sDatumFormaat(kolom, v, valuta);
}

}  // namespace

QString sBoekdatum() {
    for (const qsizetype i : kolommenVan(u'D'))
        if (inScan(i)) return sDatumKolom(i, false);
    return QString();
}

QString sValutadatum() {
    for (const qsizetype i : kolommenVan(u'E')) {
        if (!inScan(i)) break;
        // A column without a date leaves the value date to the booking date; nothing is lost.
        if (veld(i).trimmed().isEmpty()) return QString();
        const QString datum = sDatumKolom(i, true);
        if (datum.isEmpty() || bIsDDMMdatum(datum)) return datum;
        // An unreadable value date must not reach the statement: the booking date serves instead.
        ErrorLog::bFoutGelogd = true;
        ErrorLog::AddError(Melding::sTekst(1002, {{u"[WAARDE]", veld(i)}, {u"[DATUM]", datum}}));
        return QString();
    }
    return QString();
}

}  // namespace veldtoegang

bool bBoekdatumIngevuld() {
    using namespace veldtoegang;
    for (const qsizetype i : kolommenVan(u'D'))
        if (inScan(i)) return !veld(i).trimmed().isEmpty();
    return false;
}

}  // namespace Conversie
