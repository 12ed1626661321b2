#include "core/InputReader.h"

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Host.h"
#include "core/Meldingen.h"
#include "core/TextHelpers.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <bit>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#define KASTREL_SSE2 1
#include <emmintrin.h>
#else
#define KASTREL_SSE2 0
#endif

namespace Conversie {

namespace {

// Windows-1252 characters 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QString message(int nummer, const QString& reserve) { return Melding::sTekstOf(nummer, reserve); }

bool needsQuoteRepair(const QString& r) {
    const bool omsloten = r.size() >= 2 && r.startsWith(u'"') && r.endsWith(u'"');
    if (omsloten && r.contains(QStringLiteral("\"\",\"\"")) && !r.contains(QStringLiteral(",\"\",")))
        return true;
    if (r.startsWith(u'"') && r.endsWith(QStringLiteral("\"\"\""))) return true;
    // A doubled quote before a comma that does not itself follow a quote or a comma.
    qsizetype p = 0;
    while ((p = r.indexOf(QStringLiteral("\"\","), p)) >= 0) {
        if (p > 0 && r.at(p - 1) != u'"' && r.at(p - 1) != u',') return true;
        p += 3;
    }
    return false;
}

QString repairQuotes(const QString& regel) {
    QString r = regel;
    r.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (r.size() >= 2 && r.startsWith(u'"') && r.endsWith(u'"')) r = r.mid(1, r.size() - 2);
    return r;
}

// Where the next line starts after a line end at `eind`: CR LF, and CR CR LF (a CR LF converted once
// more), end a line as LF and a lone CR do.
template <class Tekst>
qsizetype naRegeleinde(const Tekst& t, qsizetype eind) {
    const qsizetype size = t.size();
    if (eind < size && t[eind] == '\r') {
        qsizetype k = eind + 1;
        if (k < size && t[k] == '\r') ++k;
        if (k < size && t[k] == '\n') return k + 1;
    }
    return eind + 1;
}

// Calls regel(QByteArrayView) for every line of `bytes` (see naRegeleinde; no line after a last
// line end) until it returns false.
// The place of the first CR or LF at or after i, n when there is none; sixteen bytes at a time where
// the processor allows.
qsizetype regeleinde(const char* t, qsizetype i, qsizetype n) {
#if KASTREL_SSE2
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        if (const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))); m != 0)
            return i + std::countr_zero(unsigned(m));
    }
#endif
    while (i < n && t[i] != '\n' && t[i] != '\r') ++i;
    return i;
}

// Whether every byte is ASCII.
bool alleenAscii(QByteArrayView bytes) {
    const char* t = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
#if KASTREL_SSE2
    __m128i bits = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) bits = _mm_or_si128(bits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i)));
    if (_mm_movemask_epi8(bits) != 0) return false;
#endif
    unsigned char alle = 0;
    for (; i < n; ++i) alle |= static_cast<unsigned char>(t[i]);
    return alle < 0x80;
}

template <class F>
void perRegel(QByteArrayView bytes, F&& regel) {
    qsizetype begin = 0;
    const qsizetype size = bytes.size();
    while (begin < size) {
        const qsizetype eind = regeleinde(bytes.data(), begin, size);
        const QByteArrayView lijn = bytes.sliced(begin, eind - begin);
        begin = naRegeleinde(bytes, eind);
        if (!regel(lijn)) return;
    }
}

// Each line on its own, as the decoder of the whole text reads it: a byte sign at the start of a
// line stays a character.
constexpr auto kRegelVlaggen = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// Whether the text is UTF-8 without a fault. Line ends never fall inside a character, so the
// whole text is exactly when every line is.
bool isUtf8(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, kRegelVlaggen);
    std::vector<QChar> uit;
    bool goed = true;
    perRegel(bytes, [&](QByteArrayView lijn) {
        uit.resize(size_t(utf8.requiredSpace(lijn.size())) + 1);
        utf8.appendToBuffer(uit.data(), lijn);
        goed = !utf8.hasError();
        return goed;
    });
    return goed;
}

}  // namespace

QString DecodeerInvoer(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16.decode(QByteArrayView(bytes).sliced(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return decodeCp1252(bytes);
}

QString sVerwijderExcelT(const QString& regel) {
    // Most lines hold no formula: look for "=" first, which is a fast scan.
    bool formuleGezien = false;
    for (qsizetype p = regel.indexOf(u'='); p >= 0 && !formuleGezien; p = regel.indexOf(u'=', p + 1))
        formuleGezien = QStringView(regel).sliced(p).startsWith(u"=T(");
    if (!formuleGezien) return regel;
    static const QRegularExpression formule(QStringLiteral("=T\\(\"(.*?)\"\\)"));
    QString r = regel;
    QRegularExpressionMatch m;
    while ((m = formule.match(r)).hasMatch())
        r.replace(m.capturedStart(0), m.capturedLength(0), u'"' + m.captured(1) + u'"');
    return r;
}

int iLeesRegels(const QString& bestand) {
    sRegels.redim(kMaxRegels);
    bLeesFout = false;
    int n = 0;

    if (bestand.isEmpty()) {
        host().message(message(151, QStringLiteral("Het bestand kan niet worden gelezen.")));
        bLeesFout = true;
        return 0;
    }
    QFile file(bestand);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly)) {
        host().message(message(150, QStringLiteral("Het bestand kan niet worden geopend.")) + u'\n' + Melding::sPad(bestand));
        bLeesFout = true;
        return 0;
    }
    // The size of a regular file is known before reading; a pipe is read up to the limit.
    if (!file.isSequential()) {
        if (file.size() <= kMaxInvoerBytes) bytes = file.readAll();
    } else {
        char blok[1 << 16];
        qint64 gelezen;
        while (bytes.size() <= kMaxInvoerBytes && (gelezen = file.read(blok, sizeof blok)) > 0)
            bytes.append(blok, gelezen);
    }
    if (file.size() > kMaxInvoerBytes || bytes.size() > kMaxInvoerBytes) {
        host().message(message(150, QStringLiteral("Het bestand kan niet worden geopend.")) +
                       u'\n' + Melding::sTekst(1011, {{u"[BESTAND]", Melding::sPad(bestand)}}));
        bLeesFout = true;
        return 0;
    }
    if (file.error() != QFileDevice::NoError) {
        host().message(message(150, QStringLiteral("Het bestand kan niet worden geopend.")) + u'\n' + Melding::sPad(bestand));
        bLeesFout = true;
        return 0;
    }
    file.close();

    // Each line is decoded on its own, straight from the bytes (no copy of the whole text): a byte
    // order mark decides, else UTF-8 when the whole file is, else Windows-1252. UTF-16, and UTF-8
    // after its mark that is not valid, are decoded whole.
    const bool utf8Teken = bytes.startsWith("\xEF\xBB\xBF");
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const QByteArrayView inhoud = QByteArrayView(bytes).sliced(utf8Teken ? 3 : 0);
    const bool reparatie = opties.CBReparatie;

    // False when the table is full.
    const auto bewaar = [&](QString regel) {
        if (n > kMaxRegels) return false;
        regel = sVerwijderExcelT(regel);
        if (reparatie) {
            if (regel.isEmpty()) return true;
            regel = sAlleenLeesbaar(regel);
            if (needsQuoteRepair(regel)) regel = repairQuotes(regel);
        }
        sRegels.set(n++, std::move(regel));
        return true;
    };
    enum class Afloop { Klaar, Vol, GeenUtf8 };
    const auto tabelVol = [&]() {
        host().message(message(151, QStringLiteral("Het bestand heeft te veel regels.")) +
                       u'\n' + Melding::sTekst(1018, {{u"[BESTAND]", Melding::sPad(bestand)}, {u"[MAX]", QString::number(kMaxRegels + 1)}}));
        bLeesFout = true;
        return n;
    };

    if (utf16 || (utf8Teken && !isUtf8(inhoud))) {
        const QString geheel = DecodeerInvoer(bytes);
        bytes = QByteArray();
        const QStringView view(geheel);
        qsizetype begin = 0;
        const qsizetype size = view.size();
        while (begin < size) {
            qsizetype eind = begin;
            while (eind < size && view[eind] != u'\n' && view[eind] != u'\r') ++eind;
            const QStringView lijn = view.mid(begin, eind - begin);
            begin = naRegeleinde(view, eind);
            if (!bewaar(lijn.toString())) return tabelVol();
        }
        return n;
    }

    // All lines as UTF-8 (stopping at the first fault) or all as Windows-1252.
    const auto lees = [&](bool alsUtf8) {
        if (n > 0) sRegels.redim(kMaxRegels);
        n = 0;
        QStringDecoder utf8(QStringDecoder::Utf8, kRegelVlaggen);
        Afloop afloop = Afloop::Klaar;
        bool eerste = true;
        perRegel(inhoud, [&](QByteArrayView lijn) {
            QString regel;
            if (eerste && utf8Teken) {
                // After the mark the text is read as QString::fromUtf8 reads it, which also skips a
                // second mark right at its start.
                regel = QString::fromUtf8(lijn);
            } else if (alsUtf8 && alleenAscii(lijn)) {
                // ASCII reads the same in UTF-8 and Latin-1, whose converter is the plain one.
                regel = QString::fromLatin1(lijn);
            } else if (alsUtf8) {
                regel = utf8.decode(lijn);
                if (utf8.hasError()) afloop = Afloop::GeenUtf8;
            } else {
                regel = decodeCp1252(lijn);
            }
            eerste = false;
            if (afloop == Afloop::Klaar && !bewaar(std::move(regel))) afloop = Afloop::Vol;
            return afloop == Afloop::Klaar;
        });
        return afloop;
    };
    Afloop afloop = lees(true);
    // A full table has not seen the rest of the file, which decides the encoding too.
    if (afloop == Afloop::GeenUtf8 || (afloop == Afloop::Vol && !utf8Teken && !isUtf8(inhoud))) afloop = lees(false);
    return afloop == Afloop::Vol ? tabelVol() : n;
}

void HerstelGebrokenRegels() {
    std::vector<QString> uit;
    uit.reserve(size_t(std::max(iAantalRegels, 0)));
    const int aantal = std::min<int>(iAantalRegels, int(sRegels.count()));
    for (int i = 0; i < aantal; ++i) {
        QString regel = std::move(sRegels.at(i));
        if (!regel.isEmpty() && regel.count(u'"') % 2 != 0) {
            // Look ahead for the line that closes the quote, within the limit.
            QString samen = regel;
            qsizetype quotes = regel.count(u'"');
            int j = i;
            while (quotes % 2 != 0 && j + 1 < aantal && j - i < kMaxSamenvoegen) {
                ++j;
                samen += u' ' + sRegels[j];
                quotes += sRegels[j].count(u'"');
            }
            if (quotes % 2 == 0) {
                regel = std::move(samen);
                for (int k = i + 1; k <= j; ++k) sRegels.at(k).clear();
                i = j;
            } else {
                // No closing quote nearby: keep the line as it is rather than swallow the lines after it.
                ErrorLog::bFoutGelogd = true;
                ErrorLog::AddError(Melding::sTekst(1000, {{u"[REGEL]", QString::number(i + 1)},
                                                          {u"[AANTAL]", QString::number(kMaxSamenvoegen)},
                                                          {u"[TEKST]", regel.left(100)}}));
            }
        }
        uit.push_back(std::move(regel));
    }
    for (int i = 0; i < aantal; ++i) sRegels.at(i).clear();
    for (size_t i = 0; i < uit.size(); ++i) sRegels.set(qsizetype(i), std::move(uit[i]));
    iAantalRegels = int(uit.size());
    sRegels.redimPreserve(kMaxRegels);
}

}  // namespace Conversie
