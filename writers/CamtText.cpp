#include "writers/CamtText.h"

#include <array>

namespace {

// Whether XML 1.0 allows the code point (surrogates are judged as pairs by the callers).
bool toegestaan(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    return c != 0xFFFE && c != 0xFFFF;
}

// Writes c as UTF-8 at p; returns the position after it.
char* utf8(char* p, char32_t c) {
    if (c < 0x80) {
        *p++ = char(c);
    } else if (c < 0x800) {
        *p++ = char(0xC0 | (c >> 6));
        *p++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = char(0xE0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    } else {
        *p++ = char(0xF0 | (c >> 18));
        *p++ = char(0x80 | ((c >> 12) & 0x3F));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

char* kopieer(char* p, const char* s) {
    while (*s) *p++ = *s++;
    return p;
}

// Calls f for every code point XML allows, in order; unpaired surrogates are skipped.
template <class F>
void perTeken(QStringView tekst, F&& f) {
    const qsizetype n = tekst.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = tekst[i].unicode();
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 < n && QChar::isLowSurrogate(tekst[i + 1].unicode())) {
                f(QChar::surrogateToUcs4(u, tekst[i + 1].unicode()), i, 2);
                ++i;
            }
            continue;
        }
        if (QChar::isLowSurrogate(u) || !toegestaan(u)) continue;
        f(char32_t(u), i, 1);
    }
}

}  // namespace

namespace Conversie {

QString sCAMTinspring(int n) {
    return n > 0 ? QString(n, u'\t') : QString();
}

QString sCAMTescape(const QString& s) {
    std::string b;
    Camt::voegEscapedToe(b, s);
    return QString::fromStdString(b);
}

}  // namespace Conversie

namespace Camt {

static QString geldigeIBANvan(const QString& rekening);

void voegEscapedToe(std::string& uit, QStringView tekst) {
    // Plain ASCII without a character to escape goes as it stands, in one pass.
    static constexpr auto kGewoon = [] {
        std::array<bool, 128> g{};
        for (int c = 0x20; c < 0x80; ++c) g[size_t(c)] = c != '&' && c != '"' && c != '<' && c != '>' && c != '\'';
        return g;
    }();
    const char16_t* t = tekst.utf16();
    const qsizetype n = tekst.size();
    const size_t begin = uit.size();
    uit.resize(begin + size_t(n));
    char* q = uit.data() + begin;
    qsizetype k = 0;
    for (; k < n && t[k] < 0x80 && kGewoon[t[k]]; ++k) q[k] = char(t[k]);
    if (k == n) return;
    uit.resize(begin);
    // At most six bytes per UTF-16 unit ("&quot;"); the room is made once and trimmed after.
    uit.resize(begin + size_t(tekst.size()) * 6);
    char* const start = uit.data() + begin;
    char* p = start;
    perTeken(tekst, [&p](char32_t c, qsizetype, int) {
        switch (c) {
            case U'&':
                p = kopieer(p, "&amp;");
                break;
            case U'"':
                p = kopieer(p, "&quot;");
                break;
            case U'<':
                p = kopieer(p, "&lt;");
                break;
            case U'>':
                p = kopieer(p, "&gt;");
                break;
            case U'\'':
                p = kopieer(p, "&apos;");
                break;
            case U'\n':
                p = kopieer(p, "&#xA;");
                break;
            case U'\r':
                p = kopieer(p, "&#xD;");
                break;
            default:
                p = utf8(p, c);
        }
    });
    uit.resize(begin + size_t(p - start));
}

QString zonderVerboden(const QString& tekst) {
    // Without control characters and surrogates, and short of U+FFFE, nothing goes.
    const QChar* t = tekst.constData();
    qsizetype k = 0;
    while (k < tekst.size() && t[k].unicode() >= 0x20 && t[k].unicode() < 0xD800) ++k;
    if (k == tekst.size()) return tekst;
    bool schoon = true;
    qsizetype tot = 0;
    perTeken(tekst, [&](char32_t, qsizetype i, int breedte) {
        if (i != tot) schoon = false;
        tot = i + breedte;
    });
    if (schoon && tot == tekst.size()) return tekst;
    QString uit;
    uit.reserve(tekst.size());
    perTeken(tekst, [&](char32_t, qsizetype i, int breedte) { uit.append(tekst.constData() + i, breedte); });
    return uit;
}

QString eersteTekens(const QString& tekst, qsizetype n) {
    if (tekst.size() <= n) return tekst;  // no more characters than units
    qsizetype p = 0;
    for (qsizetype teken = 0; p < tekst.size() && teken < n; ++teken)
        p += tekst[p].isHighSurrogate() && p + 1 < tekst.size() ? 2 : 1;
    return tekst.left(p);
}

QString laatsteTekens(const QString& tekst, qsizetype n) {
    qsizetype p = tekst.size();
    for (qsizetype teken = 0; p > 0 && teken < n; ++teken)
        p -= tekst[p - 1].isLowSurrogate() && p > 1 ? 2 : 1;
    return tekst.mid(p);
}

QString geldigeIBAN(const QString& rekening) {
    // Rows often name the same account one after the other: the last answer is kept.
    thread_local QString vorige, antwoord;
    thread_local bool gevuld = false;
    if (gevuld && rekening == vorige) return antwoord;
    vorige = rekening;
    antwoord = geldigeIBANvan(rekening);
    gevuld = true;
    return antwoord;
}

static QString geldigeIBANvan(const QString& rekening) {
    QString iban;
    iban.reserve(rekening.size());
    for (QChar c : rekening)
        if (c != u' ') iban += c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
    if (iban.size() < 5 || iban.size() > 34) return {};
    const auto letter = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    const auto cijfer = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (!letter(iban[0]) || !letter(iban[1]) || !cijfer(iban[2]) || !cijfer(iban[3])) return {};
    // ISO 7064 MOD 97-10 over the rest, then the country code and the check digits; letters count 10..35.
    int rest = 0;
    for (qsizetype k = 0; k < iban.size(); ++k) {
        const QChar c = iban[(k + 4) % iban.size()];
        if (cijfer(c))
            rest = (rest * 10 + (c.unicode() - u'0')) % 97;
        else if (letter(c))
            rest = (rest * 100 + (c.unicode() - u'A' + 10)) % 97;
        else
            return {};
    }
    return rest == 1 ? iban : QString();
}

}  // namespace Camt
