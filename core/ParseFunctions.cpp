#include "core/ParseFunctions.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringView>

namespace ParseFunctions {

QString sGevondenValuta;

void Reset() { sGevondenValuta.clear(); }

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool allAsciiDigits(QStringView s) {
    for (QChar c : s)
        if (!isAsciiDigit(c)) return false;
    return true;
}

// The length of the run of ASCII digits that starts at `van`.
qsizetype cijfers(QStringView s, qsizetype van) {
    qsizetype i = van;
    while (i < s.size() && isAsciiDigit(s[i])) ++i;
    return i - van;
}

int digitsValue(QStringView s) {
    int v = 0;
    for (QChar c : s) v = v * 10 + (c.unicode() - u'0');
    return v;
}

// yyyy-mm-dd with digits only and a real calendar date.
// Builds yyyy-mm-dd from the pieces; "" unless they form a real calendar date. A one-digit
// month or day gets a leading zero, a two-digit year gets "20" in front.
QString bouwDatum(QStringView jaar, QStringView maand, QStringView dag) {
    if (jaar.size() != 2 && jaar.size() != 4) return {};
    if (maand.isEmpty() || maand.size() > 2 || dag.isEmpty() || dag.size() > 2) return {};
    if (!allAsciiDigits(jaar) || !allAsciiDigits(maand) || !allAsciiDigits(dag)) return {};
    const int j = digitsValue(jaar) + (jaar.size() == 2 ? 2000 : 0);
    const int m = digitsValue(maand), d = digitsValue(dag);
    if (!QDate(j, m, d).isValid()) return {};

    QString iso;
    iso.reserve(10);
    if (jaar.size() == 2) iso.append(u"20");
    iso.append(jaar).append(u'-');
    if (maand.size() == 1) iso.append(u'0');
    iso.append(maand).append(u'-');
    if (dag.size() == 1) iso.append(u'0');
    iso.append(dag);
    return iso;
}

void replaceMonthNames(QString& s) {
    static const struct {
        QStringView name;
        QStringView number;
    } months[] = {
        {u"JANUARI", u"01"},   {u"FEBRUARI", u"02"}, {u"MAART", u"03"},     {u"APRIL", u"04"},
        {u"MEI", u"05"},       {u"JUNI", u"06"},     {u"JULI", u"07"},      {u"AUGUSTUS", u"08"},
        {u"SEPTEMBER", u"09"}, {u"OKTOBER", u"10"},  {u"NOVEMBER", u"11"},  {u"DECEMBER", u"12"},
        {u"JANUARY", u"01"},   {u"FEBRUARY", u"02"}, {u"MARCH", u"03"},     {u"APRIL", u"04"},
        {u"MAY", u"05"},       {u"JUNE", u"06"},     {u"JULY", u"07"},      {u"AUGUST", u"08"},
        {u"SEPTEMBER", u"09"}, {u"OCTOBER", u"10"},  {u"NOVEMBER", u"11"},  {u"DECEMBER", u"12"},
    };
    for (const auto& m : months) {
        const qsizetype at = s.indexOf(m.name);
        if (at >= 0) s.replace(at, m.name.size(), m.number.data(), m.number.size());
    }
}

}  // namespace

QString sDatumISO(const QString& tekst) {
    QString s = tekst.trimmed();
    const QStringView v(s);

    if (s.size() == 8 && allAsciiDigits(v)) return bouwDatum(v.sliced(0, 4), v.sliced(4, 2), v.sliced(6, 2));

    // Year first: yyyy-mm-dd, yyyy/mm/dd or yyyy.mm.dd, month and day of one or two digits and the
    // same separator twice; whatever follows the day (a time, "T", a zone) is dropped.
    if (cijfers(v, 0) == 4 && v.size() > 4 && (v[4] == u'-' || v[4] == u'/' || v[4] == u'.')) {
        const qsizetype maand = cijfers(v, 5);
        const qsizetype dagBegin = 5 + maand + 1;
        if (maand >= 1 && maand <= 2 && dagBegin - 1 < v.size() && v[dagBegin - 1] == v[4]) {
            const qsizetype dag = cijfers(v, dagBegin);
            if (dag >= 1 && dag <= 2) return bouwDatum(v.sliced(0, 4), v.sliced(5, maand), v.sliced(dagBegin, dag));
        }
    }

    // Day first: d-m-yyyy, day and month of one or two digits, then the year of four digits.
    if (const qsizetype dag = cijfers(v, 0); dag >= 1 && dag <= 2 && dag < v.size() && v[dag] == u'-') {
        const qsizetype maand = cijfers(v, dag + 1);
        const qsizetype jaarBegin = dag + 1 + maand + 1;
        if (maand >= 1 && maand <= 2 && jaarBegin - 1 < v.size() && v[jaarBegin - 1] == u'-' &&
            cijfers(v, jaarBegin) == 4)
            return bouwDatum(v.sliced(jaarBegin, 4), v.sliced(dag + 1, maand), v.sliced(0, dag));
    }

    // Drop the time part of the known "date time" lengths.
    if (s.size() > 10 && s.indexOf(u':') >= 11) {
        switch (s.size()) {
        case 19: s.truncate(10); break;
        case 18: s.truncate(9); break;
        case 17: s.truncate(8); break;
        case 32: s.truncate(10); break;
        default: break;
        }
    }

    if (s.size() == 10 && s[4] == u'-' && s[7] == u'-') {
        const QStringView iso(s);
        return bouwDatum(iso.sliced(0, 4), iso.sliced(5, 2), iso.sliced(8, 2));
    }

    s.replace(u'/', u'-');
    s = s.simplified();
    if (const qsizetype komma = s.indexOf(u','); komma >= 0) s.remove(komma, 1);
    if (s.isEmpty()) return {};
    const bool dagEerst = isAsciiDigit(s[0]);

    s = s.toUpper();
    replaceMonthNames(s);

    QChar sep;
    if (s.contains(u'.'))
        sep = u'.';
    else if (s.contains(u' '))
        sep = u' ';
    else if (s.contains(u'-'))
        sep = u'-';
    else
        return {};

    const qsizetype eerste = s.indexOf(sep);
    const qsizetype tweede = s.indexOf(sep, eerste + 1);
    if (tweede < 0 || s.indexOf(sep, tweede + 1) >= 0) return {};
    const QStringView delen(s);
    const QStringView a = delen.sliced(0, eerste);
    const QStringView b = delen.sliced(eerste + 1, tweede - eerste - 1);
    const QStringView jaar = delen.sliced(tweede + 1);
    return dagEerst ? bouwDatum(jaar, b, a) : bouwDatum(jaar, a, b);
}

QString sBedragTekens(const QString& tekst) {
    QString uit;
    uit.reserve(tekst.size());
    for (QChar c : tekst)
        if (isAsciiDigit(c) || c == u'.' || c == u',' || c == u'-' || c == u'$') uit.append(c);
    return uit;
}

QString sBedragKomma(const QString& tekst) {
    sGevondenValuta.clear();
    QString s = sBedragTekens(tekst);

    bool heeftCijfer = false;
    for (QChar c : s)
        if (isAsciiDigit(c)) {
            heeftCijfer = true;
            break;
        }
    if (!heeftCijfer) return {};

    if (s.startsWith(u'$')) sGevondenValuta = QStringLiteral("USD");

    // A sign or "$" after the amount ("12.50-", "12.50$") goes in front, so the position tests see the digits.
    qsizetype staart = s.size();
    while (staart > 0 && (s[staart - 1] == u'-' || s[staart - 1] == u'$')) --staart;
    if (staart < s.size()) {
        const QString achter = s.sliced(staart);
        s.truncate(staart);
        s.prepend(achter);
    }

    auto isTeken = [](QChar c) { return c == u'.' || c == u','; };
    if (isTeken(s[s.size() >= 2 ? s.size() - 2 : 0])) s.append(u'0');
    if (isTeken(s.back())) s.append(QStringLiteral("00"));
    if (!s.contains(u'.') && !s.contains(u',')) s.append(QStringLiteral(".00"));

    // The point is the decimal mark when one or two digits follow it, or four or more
    // (a thousands group has exactly three).
    bool puntDecimaal = s[s.size() >= 3 ? s.size() - 3 : 0] == u'.';
    if (!puntDecimaal) {
        const qsizetype punt = s.lastIndexOf(u'.');
        puntDecimaal = punt >= 0 && s.size() - punt - 1 >= 4 && allAsciiDigits(QStringView(s).sliced(punt + 1));
    }

    if (puntDecimaal) {
        s.remove(u',');
        s[s.indexOf(u'.')] = u',';
        s.remove(u'$');
    } else {
        s.remove(u'.');
        if (const qsizetype dollar = s.indexOf(u'$'); dollar >= 0) s.remove(dollar, 1);
    }
    // Whatever is left must be an amount: a sign, digits, at most one decimal comma.
    static const QRegularExpression bedrag(QStringLiteral("^-?[0-9]*(,[0-9]+)?$"));
    if (!bedrag.match(s).hasMatch()) {
        sGevondenValuta.clear();
        return {};
    }
    return s;
}

}  // namespace ParseFunctions
