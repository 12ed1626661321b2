// Amount, debit/credit, costs, balance and tax roles of the field lookup.
#include "core/ParseFunctions.h"
#include "core/TextHelpers.h"
#include "import/FieldLookup.h"
#include "core/Geld.h"
#include "import/Tekst.h"
#include "import/VeldToegang.h"

namespace Conversie::veldtoegang {

namespace {

using Tekst::sVervangAlle;
using Tekst::sVervangEerste;
using Tekst::sZonder;
using Tekst::sZonderEerste;

QString sNegatief(const QString& t) { return t.startsWith(u'-') ? t : u'-' + t; }

bool isEenVan(const QString& t, std::initializer_list<const char16_t*> nullen) {
    for (const char16_t* n : nullen)
        if (Tekst::bGelijk(t, n)) return true;
    return false;
}

// "(12.50)" -> "-12.50": a text in parentheses is negative.
QString sHaakjesNegatief(const QString& t) {
    if (t.startsWith(u'(') && t.endsWith(u')'))
        return u'-' + sZonderEerste(sZonderEerste(t, u"("), u")");
    return t;
}

// Whether a blank stands inside the number of the text: between its first and its last digit, mark
// or sign ("1 00", "12.50 7.25", "- 12.50"), where the normaliser would join what it parts.
bool bBlancoInGetal(const QString& t) {
    const auto getalteken = [](QChar c) { return c.isDigit() || c == u'.' || c == u',' || c == u'-'; };
    qsizetype begin = 0, eind = t.size();
    while (begin < eind && !getalteken(t[begin])) ++begin;
    while (eind > begin && !getalteken(t[eind - 1])) --eind;
    for (qsizetype i = begin; i < eind; ++i)
        if (t[i].isSpace()) return true;
    return false;
}

// The normaliser keeps digits and marks only; a negative amount in parentheses keeps its sign. A
// blank inside the number gives no amount.
QString sGenormaliseerd(const QString& t) {
    if (bBlancoInGetal(t)) return QString();
    return ParseFunctions::sBedragKomma(sHaakjesNegatief(t.trimmed()));
}

// Whether the clean-up of variant 1 leaves the text as it is: no blank or whitespace at either
// end, and none of the characters it removes.
bool bAlSchoon(const QString& t) {
    if (!t.isEmpty() && (t.front().isSpace() || t.back().isSpace())) return false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u == u'.' || u == u'+' || u == u' ' || u == u'$' || u == u'\u20AC' || u == u'\u00A3') return false;
    }
    return true;
}

// Numeric value of a text with a decimal comma (its first "," read as the point).
Decimaal wKommaWaarde(const QString& t) { return Decimaal::uitPuntgetal(sVervangEerste(t, u",", u".")); }

// A money field as every variant takes it: the blanks that group its thousands out, the blanks at
// its ends out and a "-" behind the amount put in front.
QString sGeldtekst(const QString& f) { return Geld::sVeldtekst(Geld::sZonderGroepsspaties(f)); }

// The text without its ASCII blanks, but for one between two digits: that one parts two numbers and
// stays, so that "1 00" does not read as 100.
QString sZonderLosseSpaties(const QString& t) {
    if (!t.contains(u' ')) return t;
    QString uit;
    uit.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u' ' && !(i > 0 && i + 1 < t.size() && t[i - 1].isDigit() && t[i + 1].isDigit())) continue;
        uit += t[i];
    }
    return uit;
}

// The clean-up of variant 1 (a decimal comma, thousands points): points, a "+" in front, blanks and a
// currency sign out.
QString sSchoonKomma(const QString& veldtekst) {
    if (bAlSchoon(veldtekst)) return veldtekst;
    QString t = sZonder(veldtekst, u'.').trimmed();
    t = sZonderLosseSpaties(sZonderEerste(t, u"+"));
    return sZonderEerste(sZonderEerste(sZonderEerste(t, u"\u20AC"), u"\u00A3"), u"$");
}

// The clean-up of variant 2 (a decimal point, thousands commas): commas out, the point a comma,
// blanks, currency signs and apostrophes out; parentheses make it negative.
QString sSchoonPunt(const QString& veldtekst) {
    QString t = sZonderLosseSpaties(sVervangEerste(sZonder(veldtekst, u','), u".", u",").trimmed());
    for (QChar c : {QChar(u'$'), QChar(u'\u20AC'), QChar(u'\'')}) t = sZonder(t, c);
    return sHaakjesNegatief(t);
}

// The normaliser's amount, or for a field it gives nothing for while it holds a digit ("1 00",
// "12.50 7.25"), the field itself, which reads as no amount.
QString sGenormaliseerdOfVeld(const QString& f) {
    const QString t = sGenormaliseerd(f);
    if (!t.isEmpty()) return t;
    for (const QChar c : f)
        if (c.isDigit()) return f;
    return t;
}

// A money field beside the amount (costs, commission, tax) as its reading takes it, as the amount's
// field is taken (sGeldtekst). A field with letters and no digit ("n.v.t.") is no amount: it is
// noted for the line, never read as 0.
QString geldveld(qsizetype k) {
    const QString& f = veld(k);
    bool letter = false;
    for (const QChar c : f) {
        if (c.isDigit()) return sGeldtekst(f);
        letter = letter || c.isLetter();
    }
    if (letter && sGeenBedragVeld.isEmpty()) sGeenBedragVeld = f;
    return QString();
}

// A money field beside the amount, cleaned as its variant says, read by the amount's reading; one
// that does not read is noted for the line and adds nothing.
Decimaal wGeldveld(const QString& schoon, qsizetype k) {
    if (const std::optional<Decimaal> w = Geld::wVeldbedrag(schoon)) return *w;
    if (sGeenBedragVeld.isEmpty()) sGeenBedragVeld = veld(k).isEmpty() ? schoon : veld(k);
    return Decimaal();
}

// An amount worked out from the field by a variant's own arithmetic: only a field that reads whole
// is worked out; any other comes back as it stands, which reads as no amount.
bool bLeestHeel(const QString& t) { return Geld::wVeldbedrag(t).has_value(); }

}  // namespace

QString sBedrag() {
    // Thousands grouped by blanks are read whole in every variant.
    const auto bedragveld = [](qsizetype k) { return sGeldtekst(veld(k)); };
    QString resultaat;
    Decimaal som;
    QString credit, debet;
    bool creditGezien = false, debetGezien = false;

    for (const qsizetype i : kolommenVan(u'B')) {
        if (!inScan(i)) break;
        const char16_t v = variant(i).unicode();
        switch (v) {
        case u'1': resultaat = sSchoonKomma(bedragveld(i)); break;
        case u'2': resultaat = sSchoonPunt(bedragveld(i)); break;
        case u'3': {
            const QString eerste = sZonder(sZonderEerste(sAlleenASCII(bedragveld(i)), u"."), u' ');
            if (!isEenVan(eerste, {u"", u"0"}))
                resultaat = sNegatief(eerste);
            else
                resultaat = sZonder(sZonder(sAlleenASCII(bedragveld(i + 1)), u'.'), u' ');
            break;
        }
        case u'4': {
            const QString eerste = sZonderEerste(bedragveld(i), u".");
            resultaat = !isEenVan(eerste, {u"", u"0", u"0,00"}) ? eerste : sNegatief(sZonder(bedragveld(i + 1), u'.'));
            break;
        }
        case u'5': {
            auto schoon = [](const QString& t) {
                return sZonder(sVervangAlle(sZonder(t, u','), u'.', u','), u'\'');
            };
            const QString eerste = schoon(bedragveld(i));
            resultaat = !isEenVan(eerste, {u"", u"0", u"0,00", u"0000000000"}) ? sNegatief(eerste) : schoon(bedragveld(i + 1));
            break;
        }
        case u'6': {
            const QString t = bedragveld(i);
            resultaat = bLeestHeel(t) ? wKommaWaarde(t).sBedrag(u',') : t;
            break;
        }
        case u'7': {
            const QString eerste = sZonderEerste(bedragveld(i), u",");
            resultaat = !isEenVan(eerste, {u"", u"0", u"0.00"}) ? eerste : sNegatief(sZonderEerste(bedragveld(i + 1), u","));
            break;
        }
        case u'8': {
            const QString t = bedragveld(i);
            resultaat = bLeestHeel(t) ? Geld::wVeldbedrag(t)->gedeeldDoor100().sBedrag(u',') : t;
            break;
        }
        case u'9':
            resultaat = sZonder(sZonder(bedragveld(i), u'.'), u',').trimmed() + u',' + bedragveld(i + 1);
            break;
        case u'A': {
            const QString& t = bedragveld(i);
            const QString geheel = t.size() > 3 ? sZonder(t.left(t.size() - 3), u'.') : QString();
            resultaat = geheel + u',' + t.right(2);
            break;
        }
        case u'B': {
            auto schoon = [](const QString& t) { return sVervangAlle(sZonder(t, u','), u'.', u','); };
            const QString eerste = schoon(bedragveld(i));
            resultaat = !isEenVan(eerste, {u"", u"0", u"0,00"}) ? eerste : sNegatief(schoon(bedragveld(i + 1)));
            break;
        }
        case u'C': {
            const QString t = sZonder(bedragveld(i), u',');
            if (!bLeestHeel(t)) return t;
            som += *Geld::wVeldbedrag(t);
            resultaat = som.sBedrag(u',');
            continue;
        }
        case u'D': {
            const QString eerste = sZonderEerste(bedragveld(i), u".");
            resultaat = !isEenVan(eerste, {u"", u"0", u"0,00"}) ? eerste : sNegatief(sZonder(bedragveld(i + 2), u'.'));
            break;
        }
        case u'E': {
            const QString eerste = sZonderEerste(bedragveld(i + 1), u".");
            resultaat = !isEenVan(eerste, {u"", u"0", u"0,00"}) ? sNegatief(eerste) : sZonder(bedragveld(i + 3), u'.');
            break;
        }
        case u'X':
            resultaat = sGenormaliseerd(bedragveld(i));
            if (sValuta.isEmpty() && !ParseFunctions::sGevondenValuta.isEmpty()) sValuta = ParseFunctions::sGevondenValuta;
            break;
        case u'Y': {
            const QString& eerste = bedragveld(i);
            resultaat = isEenVan(eerste, {u"", u"0"}) ? sGenormaliseerd(bedragveld(i + 1)) : sNegatief(sGenormaliseerd(eerste));
            break;
        }
        case u'+':
            // The normaliser gives "" for a field without an amount; the pair counts that as 0.
            credit = sGenormaliseerdOfVeld(bedragveld(i));
            if (!bLeestHeel(credit)) return credit;
            creditGezien = true;
            if (debetGezien) resultaat = (wKommaWaarde(credit) + wKommaWaarde(debet)).sBedrag(u',');
            continue;
        case u'-':
            debet = sGenormaliseerdOfVeld(bedragveld(i));
            if (!bLeestHeel(debet)) return debet;
            debet = sNegatief(debet);
            debetGezien = true;
            if (creditGezien) resultaat = (wKommaWaarde(credit) + wKommaWaarde(debet)).sBedrag(u',');
            continue;
        default: break;  // an unknown variant gives nothing and ends the scan
        }
        return Geld::sVeldtekst(sHaakjesNegatief(resultaat));
    }
    return Geld::sVeldtekst(sHaakjesNegatief(resultaat));
}

QString sDebetCredit() {
    verhoogLaatsteVeld();

    // Every row takes one of two marks: they share their text instead of one allocation a row.
    static const QString kDebet = QStringLiteral("D");
    static const QString kCredit = QStringLiteral("C");
    // A mark column holding a word its variant does not know: no mark, so the row check names the line.
    static const QString kOnleesbaar;
    auto dc = [](bool credit) { return credit ? kCredit : kDebet; };
    auto vanBedrag = [&dc](bool minIsDebet) {
        const bool min = sBedrag().startsWith(u'-');
        return dc(min != minIsDebet);
    };
    // The mark of a column by its credit and debit words (blanks around them aside); an empty field
    // is a credit when `leegIsCredit`, else a debit.
    auto woord = [](const QString& veldtekst, std::initializer_list<QStringView> credit,
                    std::initializer_list<QStringView> debet, bool leegIsCredit) -> const QString& {
        const QStringView f = QStringView(veldtekst).trimmed();
        if (f.isEmpty()) return leegIsCredit ? kCredit : kDebet;
        for (const QStringView w : credit)
            if (Tekst::bGelijkTekenwoord(f, w)) return kCredit;
        for (const QStringView w : debet)
            if (Tekst::bGelijkTekenwoord(f, w)) return kDebet;
        return kOnleesbaar;
    };

    // Not bounded by iLaatsteVeld: the X3 that follows the last column is found too.
    for (const qsizetype i : kolommenVan(u'X')) {
        const QString& f = veld(i);
        switch (variant(i).unicode()) {
        case u'1': return f;
        case u'2': return woord(f, {u"Bij"}, {u"Af"}, false);
        case u'3': return vanBedrag(true);
        case u'4': {
            const QString w = Tekst::sHoofdletters(f.trimmed());
            if (w.isEmpty() || w == u"-" || w.startsWith(u'D')) return kDebet;
            return w.startsWith(u'C') ? kCredit : kOnleesbaar;
        }
        case u'5': return woord(f, {u"B", u"H"}, {u"A", u"S"}, false);
        case u'6': return vanBedrag(false);
        case u'7': return sStandaardDC;
        case u'8': return woord(sZonder(Tekst::sHoofdletters(f), u'T'), {u"D"}, {u"C"}, false);
        case u'9': {
            const QString w = Tekst::sHoofdletters(f);
            if (isEenVan(w, {u"SALE", u"IN", u"RECEIVED"})) return QStringLiteral("C");
            if (isEenVan(w, {u"FEE", u"RETURN", u"OUT", u"REFUND", u"REFUNDED"})) return QStringLiteral("D");
            return QStringLiteral("C");
        }
        case u'A': return woord(f, {u"Debit"}, {u"Credit"}, true);
        case u'B': return woord(f, {u"DEBIT"}, {u"CREDIT"}, false);
        case u'C': return woord(f, {u"H"}, {u"S"}, false);
        default: return QString();
        }
    }
    // A layout without a mark column takes the mark from the sign of the amount.
    return vanBedrag(true);
}

QString sKosten() {
    Decimaal som;
    for (const qsizetype i : kolommenVan(u'K')) {
        if (!inScan(i)) break;
        const QString f = geldveld(i);
        switch (variant(i).unicode()) {
        case u'1': som += wGeldveld(sSchoonKomma(f), i); break;
        case u'2': som += wGeldveld(sSchoonPunt(f), i); break;
        case u'6': return wGeldveld(f, i).sBedrag(u',');
        case u'8': som += wGeldveld(f, i).gedeeldDoor100(); break;
        case u'X': som += wGeldveld(sGenormaliseerdOfVeld(f), i); break;
        default: break;
        }
    }
    return som.sBedrag(u',');
}

QString sSaldoVeld() {
    for (const qsizetype i : kolommenVan(u'S')) {
        if (!inScan(i)) break;
        const QString f = Geld::sVeldtekst(veld(i));
        switch (variant(i).unicode()) {
        case u'1': return sZonder(sZonder(sZonder(f, u'.'), u'+'), u' ');
        case u'2':
            return sHaakjesNegatief(
                sZonder(sZonder(sVervangEerste(sZonder(f, u','), u".", u","), u'\u20AC'), u'\''));
        case u'3': return sZonder(f, u'.');
        case u'4': return sHaakjesNegatief(sZonder(sVervangAlle(sZonder(f, u','), u'.', u','), u'\u20AC'));
        default: return QString();
        }
    }
    return QString();
}

QString sDividend() {
    Decimaal w;
    for (const qsizetype i : kolommenVan(u'L')) {
        if (!inScan(i)) break;
        if (variant(i) == u'1') w = wGeldveld(sSchoonKomma(geldveld(i)), i);
        break;
    }
    return w.sBedrag(u',');
}

QString sOmzetbelasting() {
    Decimaal som;
    for (const qsizetype i : kolommenVan(u'Z')) {
        if (!inScan(i)) break;
        if (variant(i) != u'1') continue;
        som += wGeldveld(sSchoonKomma(geldveld(i)), i);
    }
    return som.sBedrag(u',');
}

}  // namespace Conversie::veldtoegang
