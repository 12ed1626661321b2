// Concatenations build their text in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "writers/Mt940Text.h"

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64)
// Chosen at compile time. Without SSE2 the plain loops below handle the whole text one unit at a
// time, with the same result.
#define KASTREL_SSE2 1
#include <emmintrin.h>
#else
#define KASTREL_SSE2 0
#endif

#include "core/TextHelpers.h"
#include "writers/WriterSupport.h"

namespace Mt940 {

namespace {

// Counted in UTF-16 units, not in bytes: accented letters make a line longer once it is UTF-8.
constexpr int kRegelBreedte = 65;
// Where a cut after n units may fall: one earlier when it would split a surrogate pair.
qsizetype snijpunt(QStringView tekst, qsizetype n) {
    if (n <= 0) return 0;
    if (n >= tekst.size()) return tekst.size();
    return tekst[n - 1].isHighSurrogate() ? n - 1 : n;
}

bool tagTeken(QChar c) {
    return c == u':' || c == u'-' || c == u'{';
}

}  // namespace

QString nullenVoor(const QString& tekst, int breedte) {
    return Conversie::sHerhaal(QStringLiteral("0"), breedte - tekst.size()) + tekst;
}

QString nullenVoor(qint64 getal, int breedte) {
    return nullenVoor(QString::number(getal), breedte);
}

QString zonderBesturing(const QString& tekst) {
    const auto besturing = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 32 || (u >= 127 && u < 160);
    };
    qsizetype i = 0;
#if KASTREL_SSE2
    // Eight units at a time up to the first block that holds one: below 32, or 127 up to 160.
    const QChar* t = tekst.constData();
    // SSE2 compares 16-bit values only as signed. Flipping the top bit on both sides gives the
    // unsigned order; without it 0xFFFD would count as -3 and so as below 32.
    const __m128i teken = _mm_set1_epi16(short(0x8000));
    const auto onder = [&](__m128i v, char16_t grens) {
        return _mm_cmplt_epi16(_mm_xor_si128(v, teken), _mm_set1_epi16(short(grens ^ 0x8000)));
    };
    for (; i + 8 <= tekst.size(); i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i laag = onder(v, 32);
        // The subtraction wraps, so one comparison covers both ends of the range: 127 gives 0 and
        // 159 gives 32, both below 33, while 160 gives 33 and "A" (65) gives 65474.
        const __m128i midden = onder(_mm_sub_epi16(v, _mm_set1_epi16(127)), 160 - 127);
        if (_mm_movemask_epi8(_mm_or_si128(laag, midden)) != 0) break;
    }
#endif
    // Units before i are known to be free of control characters. The scan starts at the block that
    // stopped the loop, or at the last units that fill no block.
    if (std::none_of(tekst.begin() + i, tekst.end(), besturing)) return tekst;
    QString uit = tekst;
    std::replace_if(uit.begin(), uit.end(), besturing, QChar(u' '));
    return uit;
}

namespace {

// Whether the text holds a slash, or a colon when `ookDubbelepunt`: one pass, eight units at a time
// where the processor allows.
bool heeftSchuin(const QString& tekst, bool ookDubbelepunt) {
    const QChar* t = tekst.constData();
    const qsizetype n = tekst.size();
    qsizetype i = 0;
#if KASTREL_SSE2
    const __m128i schuin = _mm_set1_epi16(short(u'/'));
    // Without the colon this repeats the slash, so the loop needs no test of its own for the
    // option.
    const __m128i dubbel = _mm_set1_epi16(short(ookDubbelepunt ? u':' : u'/'));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, schuin), _mm_cmpeq_epi16(v, dubbel))) != 0) return true;
    }
#endif
    for (; i < n; ++i)
        if (t[i] == u'/' || (ookDubbelepunt && t[i] == u':')) return true;
    return false;
}

}  // namespace

QString schuinVrij(const QString& tekst, bool ookDubbelepunt) {
    if (!heeftSchuin(tekst, ookDubbelepunt)) return tekst;
    QString uit = tekst;
    uit.replace(u'/', u'*');
    if (ookDubbelepunt) uit.replace(u':', u'.');
    return uit;
}

QString links(const QString& tekst, qsizetype n) {
    return tekst.left(snijpunt(tekst, n));
}

QString rechts(const QString& tekst, qsizetype n) {
    if (n >= tekst.size()) return tekst;
    qsizetype van = tekst.size() - n;
    // The cut moves forward past half a pair, so the result can be one unit shorter than n, never
    // longer.
    if (van > 0 && tekst[van].isLowSurrogate()) ++van;
    return tekst.mid(van);
}

QString alsVervolgregel(QString regel) {
    // Replacing instead of inserting keeps the length, so a line cut to the maximum width still
    // fits.
    if (!regel.isEmpty() && tagTeken(regel[0])) regel[0] = u' ';
    return regel;
}

void Regels::regel(QStringView r) {
    Exportformaten::voegUtf8Toe(buffer_, r);
    buffer_.append("\r\n", 2);
}

void Regels::vervolgregel(QStringView r) {
    // The view cannot be changed, so the blank goes straight to the buffer and the rest follows
    // without its first character.
    if (!r.isEmpty() && tagTeken(r[0])) {
        buffer_.append(' ');
        r = r.mid(1);
    }
    regel(r);
}

void Regels::informatieregel(QStringView r) {
    buffer_.append(":86:", 4);
    regel(r);
}

void splitsInformatie(Regels& uit, QStringView tekst, bool tagHerhalen, bool zonderTag) {
    // Without `zonderTag` the first line goes out as it stands: a tag must already be in `tekst`
    // and counts towards its 65.
    const auto eerste = [&](QStringView r) { zonderTag ? uit.vervolgregel(r) : uit.regel(r); };
    if (tekst.size() <= kRegelBreedte) {
        eerste(tekst);
        return;
    }
    qsizetype p = snijpunt(tekst, kRegelBreedte);
    eerste(tekst.left(p));
    // The repeated tag takes 4 of the 65. A text of 200 units becomes 65, 61, 61 and 13 with it,
    // and 65, 65, 65 and 5 without.
    const int breedte = tagHerhalen ? kRegelBreedte - 4 : kRegelBreedte;
    while (p < tekst.size()) {
        qsizetype eind = std::min<qsizetype>(p + breedte, tekst.size());
        // A piece keeps at least one unit, so p moves forward on each pass and the loop ends.
        if (eind < tekst.size() && eind - 1 > p && tekst[eind - 1].isHighSurrogate()) --eind;
        const QStringView stuk = tekst.mid(p, eind - p);
        p = eind;
        tagHerhalen ? uit.informatieregel(stuk) : uit.vervolgregel(stuk);
    }
}

}  // namespace Mt940
