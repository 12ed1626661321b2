/*
 * Prepares text for XML output: escaping to UTF-8, dropping forbidden characters, cutting by whole
 * characters and recognising IBANs. For escaping, voegEscapedToe provides the room and
 * schrijfEscaped fills it, switching between gewoneAscii for runs that can be copied as they are
 * and a step-by-step path for everything else. The SSE2 blocks are shortcuts only: the plain loops
 * after them finish the rest and give the same result where SSE2 is absent.
 */
#include "writers/CamtText.h"

#include <array>

#if defined(__SSE2__) || defined(_M_X64)
#define KASTREL_SSE2 1
#include <emmintrin.h>
#else
#define KASTREL_SSE2 0
#endif

namespace {

// Whether XML 1.0 allows the code point (surrogates are judged as pairs by the callers).
bool toegestaan(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    return c != 0xFFFE && c != 0xFFFF;
}

// Writes c as UTF-8 at p; returns the position after it.
char* utf8(char* p, char32_t c) {
    // The length follows from the size of the code point: U+00E9 is below 0x800 and becomes the
    // two bytes C3 A9.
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

// The terminating zero is not copied; the caller goes on writing at the returned position.
char* kopieer(char* p, const char* s) {
    while (*s) *p++ = *s++;
    return p;
}

// Calls f for every code point XML allows, in order; unpaired surrogates are skipped.
template <class F>
void perTeken(QStringView tekst, F&& f) {
    // f gets the code point, the index of its first unit and its width in units: 2 for a surrogate
    // pair, else 1.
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

// Plain ASCII: printable, nothing to escape.
constexpr auto kGewoon = [] {
    std::array<bool, 128> g{};
    for (int c = 0x20; c < 0x80; ++c)
        g[size_t(c)] = c != '&' && c != '"' && c != '<' && c != '>' && c != '\'';
    return g;
}();

// Copies the plain ASCII at the front of t (n units) to p as bytes and moves p past it; gives its
// length. Eight units are judged at a time where the processor allows.
#if KASTREL_SSE2
// Per unit of v: all bits set where lo <= unit < hi, unsigned.
__m128i binnen(__m128i v, char16_t lo, char16_t hi) {
    // SSE2 compares 16-bit units only as signed numbers. Subtracting lo and flipping the top bit
    // turns the range test into one signed comparison. For 0x20..0x80, unit 0x41 becomes 0x8021,
    // which is below 0x8060; unit 0x1F wraps to 0xFFFF, becomes 0x7FFF and falls outside.
    const __m128i teken = _mm_set1_epi16(short(0x8000));
    const __m128i w = _mm_xor_si128(_mm_sub_epi16(v, _mm_set1_epi16(short(lo))), teken);
    return _mm_cmplt_epi16(w, _mm_set1_epi16(short((hi - lo) ^ 0x8000)));
}

__m128i gelijk(__m128i v, char c) {
    return _mm_cmpeq_epi16(v, _mm_set1_epi16(c));
}
#endif

qsizetype gewoneAscii(const char16_t* t, qsizetype n, char*& p) {
    qsizetype k = 0;
#if KASTREL_SSE2
    // A block is taken only when eight units are left, and it stores exactly eight bytes, so p
    // needs no more room than one byte per unit.
    for (; k + 8 <= n; k += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k));
        const __m128i speciaal = _mm_or_si128(_mm_or_si128(_mm_or_si128(gelijk(v, '&'), gelijk(v, '"')),
                                                           _mm_or_si128(gelijk(v, '<'), gelijk(v, '>'))),
                                              gelijk(v, '\''));
        // The mask has two bits per unit, so 0xFFFF means that all eight are plain. Otherwise the
        // loop below copies the plain units at the front of this block and finds the exact stop.
        if (_mm_movemask_epi8(_mm_andnot_si128(speciaal, binnen(v, 0x20, 0x80))) != 0xFFFF) break;
        // Narrowing with saturation changes nothing here, since all units are below 0x80.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + k), _mm_packus_epi16(v, v));
    }
#endif
    // The test against 0x80 must come first, as kGewoon has only 128 entries.
    for (; k < n && t[k] < 0x80 && kGewoon[t[k]]; ++k) p[k] = char(t[k]);
    p += k;
    return k;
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
    const size_t begin = uit.size();
    // Grows to the worst case once and shrinks to the bytes written afterwards: "a&b" reserves 18
    // bytes and keeps 7. The start pointer is taken after this resize, which may move the buffer.
    uit.resize(begin + size_t(tekst.size() * kEscapedPerEenheid));
    char* const start = uit.data() + begin;
    uit.resize(begin + size_t(schrijfEscaped(start, tekst) - start));
}

char* schrijfEscaped(char* p, QStringView tekst) {
    const char16_t* t = tekst.utf16();
    const qsizetype n = tekst.size();
    for (qsizetype i = 0; i < n;) {
        i += gewoneAscii(t + i, n - i, p);
        // The plain run may reach the end of the text; reading t[i] would then go past it.
        if (i == n) break;
        const char16_t u = t[i];
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 < n && QChar::isLowSurrogate(t[i + 1])) {
                p = utf8(p, QChar::surrogateToUcs4(u, t[i + 1]));
                i += 2;
            } else {
                ++i;  // unpaired
            }
            continue;
        }
        // Moves on before the checks, so that a dropped character cannot hold the loop in place.
        ++i;
        if (QChar::isLowSurrogate(u) || !toegestaan(u)) continue;
        switch (u) {
            case u'&':
                p = kopieer(p, "&amp;");
                break;
            case u'"':
                p = kopieer(p, "&quot;");
                break;
            case u'<':
                p = kopieer(p, "&lt;");
                break;
            case u'>':
                p = kopieer(p, "&gt;");
                break;
            case u'\'':
                p = kopieer(p, "&apos;");
                break;
            case u'\n':
                p = kopieer(p, "&#xA;");
                break;
            case u'\r':
                p = kopieer(p, "&#xD;");
                break;
            default:
                p = utf8(p, u);
        }
    }
    return p;
}

QString zonderVerboden(const QString& tekst) {
    // Without control characters and surrogates, and short of U+FFFE, nothing goes.
    const QChar* t = tekst.constData();
    // A quick scan that settles the usual text without a copy. A TAB or line feed stops it too,
    // although both are allowed; the slower check below then decides.
    qsizetype k = 0;
#if KASTREL_SSE2
    for (; k + 8 <= tekst.size(); k += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k));
        if (_mm_movemask_epi8(binnen(v, 0x20, 0xD800)) != 0xFFFF) break;
    }
#endif
    while (k < tekst.size() && t[k].unicode() >= 0x20 && t[k].unicode() < 0xD800) ++k;
    if (k == tekst.size()) return tekst;
    bool schoon = true;
    qsizetype tot = 0;
    // When nothing is dropped, each kept character starts where the one before it ended. In "a",
    // U+0001, "b" the "b" starts at 2 while tot is 1, which shows the gap.
    perTeken(tekst, [&](char32_t, qsizetype i, int breedte) {
        if (i != tot) schoon = false;
        tot = i + breedte;
    });
    // Units dropped at the very end leave no later character to reveal the gap; only tot falling
    // short of the size shows them.
    if (schoon && tot == tekst.size()) return tekst;
    QString uit;
    uit.reserve(tekst.size());
    perTeken(tekst, [&](char32_t, qsizetype i, int breedte) { uit.append(tekst.constData() + i, breedte); });
    return uit;
}

QString eersteTekens(const QString& tekst, qsizetype n) {
    if (tekst.size() <= n) return tekst;  // no more characters than units
    // p counts units and teken characters: for n = 1 and a text that starts with a surrogate pair,
    // p ends at 2, so the pair is not split.
    qsizetype p = 0;
    for (qsizetype teken = 0; p < tekst.size() && teken < n; ++teken)
        p += tekst[p].isHighSurrogate() && p + 1 < tekst.size() ? 2 : 1;
    return tekst.left(p);
}

QString laatsteTekens(const QString& tekst, qsizetype n) {
    // Walks back from the end, taking both halves of a pair together; when n exceeds the number of
    // characters it stops at 0 and gives the whole text.
    qsizetype p = tekst.size();
    for (qsizetype teken = 0; p > 0 && teken < n; ++teken)
        p -= tekst[p - 1].isLowSurrogate() && p > 1 ? 2 : 1;
    return tekst.mid(p);
}

QString geldigeIBAN(const QString& rekening) {
    // Rows often name the same account one after the other: the last answer is kept.
    thread_local QString vorige, antwoord;
    // Keeps the first call in a thread from matching the still empty vorige. Because all three
    // variables are per thread, no lock is needed.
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
    // Four characters for country and check digits plus 1 to 30 others. This also makes the fixed
    // indexes below valid.
    if (iban.size() < 5 || iban.size() > 34) return {};
    const auto letter = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    const auto cijfer = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (!letter(iban[0]) || !letter(iban[1]) || !cijfer(iban[2]) || !cijfer(iban[3])) return {};
    // ISO 7064 MOD 97-10 over the rest, then the country code and the check digits; letters count 10..35.
    int rest = 0;
    for (qsizetype k = 0; k < iban.size(); ++k) {
        // Starts at the fifth character and wraps round, so the first four come last without
        // building a rearranged text.
        const QChar c = iban[(k + 4) % iban.size()];
        if (cijfer(c))
            rest = (rest * 10 + (c.unicode() - u'0')) % 97;
        else if (letter(c))
            rest = (rest * 100 + (c.unicode() - u'A' + 10)) % 97;
        else
            return {};
    }
    // Reducing at every step keeps the number small, at most 96 * 100 + 35 before the remainder is
    // taken. With a remainder of 5, a "B" (11) gives 511 and leaves 26; a valid number ends at
    // exactly 1.
    return rest == 1 ? iban : QString();
}

}  // namespace Camt
