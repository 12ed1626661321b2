/*
 * Keeps the settings file in memory as lines in sINIregels, each starting with the digit of its
 * section, and finds keys through a hash index over those lines. Loading goes from bytes to text
 * in sINItekst, then to lines in splitsRegels, where a section header is turned into the digit for
 * the lines after it. Reading and changing a key both go through zoekRegel; a change stays in
 * memory until INIbewaren writes the lines of section 1. INIstandaarden fills in values that are
 * still empty, so it belongs after loading. Line text and index must change together, which
 * zetRegel and INIschrijf take care of.
 */
#include "settings/IniFile.h"

#include <QDir>
#include <QHash>
#include <QStringConverter>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/Conversie.h"
#include "core/Host.h"
#include "core/Meldingen.h"
#include "platform/RegularFile.h"
#include "settings/SettingsFolder.h"

namespace Conversie {

namespace {

// Positions 0 up to and including kMaxINIregels are used, hence one more than that number.
constexpr qsizetype kCapaciteit = kMaxINIregels + 1;

// Section digit + case-folded key -> the lines holding it (ascending), over lines 0..iINIlaatsteRegel.
// Case folding matches QString's case-insensitive comparison, which the key rule uses.
struct Index {
    QHash<QString, std::vector<int>> regels;
    int laatste = 0;  // iINIlaatsteRegel the index was built for
    bool geldig = false;
};

Index& index() {
    static Index i;
    return i;
}

void vergeetIndex() {
    index().regels.clear();
    index().geldig = false;
}

// The variable exists only to run the registration during static initialisation; the comma
// expression makes its value true.
[[maybe_unused]] const bool kResetGeregistreerd = (RegisterReset(&vergeetIndex), true);

// "1KEY=value" -> "1key"; a line without "=" after its digit holds no key.
std::optional<QString> indexSleutel(const QString& regel) {
    const qsizetype is = regel.indexOf(u'=', 1);
    if (is < 0) return std::nullopt;
    return regel.left(is).toCaseFolded();
}

void voegToe(int i) {
    if (auto k = indexSleutel(sINIregels[i])) {
        auto& lijst = index().regels[*k];
        // Inserting at the sorted position keeps the list ascending even when zetRegel puts back a
        // line from the middle.
        lijst.insert(std::lower_bound(lijst.begin(), lijst.end(), i), i);
    }
}

void haalWeg(int i) {
    auto k = indexSleutel(sINIregels[i]);
    if (!k) return;
    auto it = index().regels.find(*k);
    if (it == index().regels.end()) return;
    auto& lijst = it.value();
    auto pos = std::lower_bound(lijst.begin(), lijst.end(), i);
    if (pos != lijst.end() && *pos == i) lijst.erase(pos);
    // An empty list must not stay behind, because zoekRegel takes front() of every list it finds.
    if (lijst.empty()) index().regels.erase(it);
}

void bouwIndex() {
    vergeetIndex();
    for (int i = 0; i <= iINIlaatsteRegel; ++i) voegToe(i);
    index().laatste = iINIlaatsteRegel;
    index().geldig = true;
}

// Rebuilds when the index was dropped or the number of lines changed elsewhere. Replacing the text
// of a line does not change that number, so it has to go through zetRegel.
void zorgVoorIndex() {
    if (!index().geldig || index().laatste != iINIlaatsteRegel) bouwIndex();
}

// Stores a line in use and keeps the index in step.
void zetRegel(int i, const QString& regel) {
    // Must come before the new text is set: haalWeg derives the key to remove from the text still
    // in the line.
    haalWeg(i);
    sINIregels.set(i, regel);
    voegToe(i);
}

// The first line holding the key, -1 when none.
int zoekRegel(const QString& sSleutel, int iSectie) {
    const QString cijfer = QString::number(iSectie);
    // The index knows a line by its text before the first "=", which names the key only for a
    // one-character section digit and a key without "=": anything else takes the plain scan.
    if (cijfer.size() != 1 || sSleutel.contains(u'=')) {
        // For example, the line "1A=B=x" is indexed as "1a", so the key "A=B" is found only by
        // comparing with the prefix "1A=B=".
        const QString voorvoegsel = cijfer + sSleutel + u'=';
        for (int i = 0; i <= iINIlaatsteRegel; ++i)
            if (sINIregels[i].startsWith(voorvoegsel, Qt::CaseInsensitive)) return i;
        return -1;
    }
    zorgVoorIndex();
    const auto it = index().regels.constFind((cijfer + sSleutel).toCaseFolded());
    // The list is ascending, so a key that occurs more than once resolves to its first line, just
    // as in the scan above.
    return it == index().regels.cend() ? -1 : it.value().front();
}

// Accepts CR, LF and CR LF as line ends. Empty lines in between are kept, but a break at the very
// end adds none: "a\r\n\nb\n" gives "a", "" and "b".
QStringList splitsRegels(const QString& tekst) {
    QStringList regels;
    qsizetype begin = 0;
    const qsizetype n = tekst.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = tekst[i];
        if (c != u'\r' && c != u'\n') continue;
        regels << tekst.mid(begin, i - begin);
        if (c == u'\r' && i + 1 < n && tekst[i + 1] == u'\n') ++i;
        begin = i + 1;
    }
    if (begin < n) regels << tekst.mid(begin);
    return regels;
}

// The whole line must equal the header apart from case; anything else, an unknown header included,
// gives a null character and is treated as an ordinary line.
QChar sectieVanKop(const QString& regel) {
    static const struct {
        const char16_t* kop;
        char16_t cijfer;
    } kKoppen[] = {{u"[Algemeen]", u'1'}, {u"[Rekeningen]", u'2'}, {u"[Stuurcodes]", u'3'}};
    for (const auto& k : kKoppen)
        if (regel.compare(QStringView(k.kop), Qt::CaseInsensitive) == 0) return QChar(k.cijfer);
    return {};
}

// Whether every surrogate stands in a pair (the UTF-16 decoder passes lone ones through).
bool bHeleTekens(const QString& tekst) {
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        if (tekst[i].isLowSurrogate()) return false;
        // The increment steps onto the second half of the pair, so the loop does not take it for a
        // lone low surrogate.
        if (tekst[i].isHighSurrogate() && !(++i < tekst.size() && tekst[i].isLowSurrogate())) return false;
    }
    return true;
}

// The text of bytes in one encoding, nothing when they are not valid in it (an incomplete last
// character included). An initial U+FEFF past the byte-order mark stays a character.
std::optional<QString> sStriktGelezen(QByteArrayView bytes, QStringConverter::Encoding e) {
    if (e != QStringConverter::Utf8 && bytes.size() % 2 != 0) return std::nullopt;
    // Stateless makes an incomplete last character an error instead of being held back for a next
    // call.
    QStringDecoder decoder(e, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    // The conversion runs when the result is assigned to the QString, so hasError() has a meaning
    // only after this line.
    QString tekst = decoder(bytes);
    if (decoder.hasError() || tekst.contains(QChar(u'\0')) || !bHeleTekens(tekst)) return std::nullopt;
    return tekst;
}

// UTF-16 without a byte-order mark: an even number of bytes of which at least half of the code units
// have a NUL byte on one side (the high byte of a Latin character) and fewer on the other side.
std::optional<QStringConverter::Encoding> utf16ZonderMerk(QByteArrayView bytes) {
    // The even length also guarantees that bytes[i + 1] exists below. For "[A" as 5B 00 41 00
    // there are two units with two NULs at odd positions and none at even ones, so the result is
    // little-endian; equal counts give no encoding.
    if (bytes.isEmpty() || bytes.size() % 2 != 0) return std::nullopt;
    qsizetype nulEven = 0, nulOneven = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        nulEven += bytes[i] == '\0';
        nulOneven += bytes[i + 1] == '\0';
    }
    const qsizetype eenheden = bytes.size() / 2;
    if (nulOneven * 2 >= eenheden && nulOneven > nulEven) return QStringConverter::Utf16LE;
    if (nulEven * 2 >= eenheden && nulEven > nulOneven) return QStringConverter::Utf16BE;
    return std::nullopt;
}

}  // namespace

// A byte-order mark decides first. Without one, bytes free of NUL are read as UTF-8, and bytes
// with a NUL only when they look like UTF-16. Empty input gives an empty text, not a failure.
std::optional<QString> sINItekst(const QByteArray& bytes) {
    const QByteArrayView b(bytes);
    if (b.startsWith("\xEF\xBB\xBF")) return sStriktGelezen(b.sliced(3), QStringConverter::Utf8);
    if (b.startsWith("\xFF\xFE")) return sStriktGelezen(b.sliced(2), QStringConverter::Utf16LE);
    if (b.startsWith("\xFE\xFF")) return sStriktGelezen(b.sliced(2), QStringConverter::Utf16BE);
    if (!b.contains('\0')) return sStriktGelezen(b, QStringConverter::Utf8);
    if (const auto e = utf16ZonderMerk(b)) return sStriktGelezen(b, *e);
    return std::nullopt;
}

std::optional<QByteArray> INIbestand(const QString& sPad) {
    return platform::readRegular(QDir::fromNativeSeparators(sPad));
}

bool INIladen(const QString& sPad, bool* bOnleesbaar) {
    const std::optional<QByteArray> bytes = INIbestand(sPad);
    if (bOnleesbaar) *bOnleesbaar = false;
    // When INIbestand gives no bytes this returns true and the lines in memory stay as they are.
    return !bytes || INIladenUitBytes(*bytes, sPad, bOnleesbaar);
}

bool INIladenUitBytes(const QByteArray& bytes, const QString& sPad, bool* bOnleesbaar) {
    if (bOnleesbaar) *bOnleesbaar = false;
    const std::optional<QString> tekst = sINItekst(bytes);
    if (!tekst) {
        if (bOnleesbaar) *bOnleesbaar = true;
        host().message(Melding::sTekst(371, {{u"[BESTAND]", Melding::sPad(sPad)}}));
        return false;
    }
    // Lines before the first known header get section 0. "[Algemeen]" followed by "TAAL=NL" is
    // kept as the single line "1TAAL=NL"; the header itself is not stored.
    QChar sectie = u'0';
    QStringList regels;
    for (const QString& regel : splitsRegels(*tekst)) {
        const QChar kop = sectieVanKop(regel);
        if (kop.isNull())
            regels << sectie + regel;
        else
            sectie = kop;
    }

    const qsizetype aantal = std::min(regels.size(), kCapaciteit);
    for (qsizetype i = 0; i < aantal; ++i) sINIregels.set(i, regels[i]);
    // Becomes -1 for a text without lines, so that loops up to and including this number do
    // nothing. Older lines past the new end may still be in the array but no longer count.
    iINIlaatsteRegel = int(aantal) - 1;
    // Needed even when the number of lines is the same as before, since zorgVoorIndex would not
    // notice the new contents then.
    bouwIndex();

    // The lines that fit are already loaded at this point; false tells the caller that the rest
    // was left out.
    if (regels.size() > kCapaciteit) {
        host().message(Melding::sTekst(372, {{u"[BESTAND]", Melding::sPad(sPad)},
                                             {u"[MAX]", QString::number(kCapaciteit)}}));
        return false;
    }
    return true;
}

// Looks up a key directly in the bytes of a file without touching the lines in memory or the
// index. The section is compared as one character, so it has to be 0 to 9.
QString sINIleesUit(const QByteArray& bytes, const QString& sSleutel, int iSectie) {
    const std::optional<QString> tekst = sINItekst(bytes);
    if (!tekst) return {};
    QChar sectie = u'0';
    const QChar gezocht = QChar(u'0' + iSectie);
    for (const QString& regel : splitsRegels(*tekst)) {
        if (const QChar kop = sectieVanKop(regel); !kop.isNull()) {
            sectie = kop;
        } else if (sectie == gezocht && regel.size() > sSleutel.size() && regel[sSleutel.size()] == u'=' &&
                   regel.startsWith(sSleutel, Qt::CaseInsensitive)) {
            return regel.mid(sSleutel.size() + 1);
        }
    }
    return {};
}

QString sINIlees(const QString& sSleutel, int iSectie) {
    const int i = zoekRegel(sSleutel, iSectie);
    if (i < 0) return {};
    // Skips the digit, the key and the "=": for "1TAAL=NL" that is 1 + 4 + 1 = 6, which leaves
    // "NL". A missing key and an empty value both give an empty text.
    return sINIregels[i].mid(QString::number(iSectie).size() + sSleutel.size() + 1);
}

QString sINIsleutels(int iSectie) {
    const QString cijfer = QString::number(iSectie);
    QString sleutels;
    for (int i = 0; i <= iINIlaatsteRegel; ++i) {
        const QString& regel = sINIregels[i];
        // Skips empty lines of the section. Each remaining line adds its key and a bar, so the
        // result ends in "|"; a line without "=" adds its whole text.
        if (!regel.startsWith(cijfer) || regel.size() == cijfer.size()) continue;
        const QStringView rest = QStringView(regel).mid(cijfer.size());
        const qsizetype is = rest.indexOf(u'=');
        sleutels += is < 0 ? rest : rest.left(is);
        sleutels += u'|';
    }
    return sleutels;
}

bool INIschrijf(const QString& sSleutel, int iSectie, const QString& sWaarde, bool bVerwijder) {
    // The scan in zoekRegel does not build the index, while a new line is added to it below, so it
    // must be valid first.
    zorgVoorIndex();
    const QString cijfer = QString::number(iSectie);
    const int i = zoekRegel(sSleutel, iSectie);
    if (i >= 0) {
        // Deleting gives the line digit 9 instead of removing it, so the other lines keep their
        // positions. INIinhoud writes only lines with digit 1 and therefore leaves it out.
        zetRegel(i, (bVerwijder ? QStringLiteral("9") : cijfer) + sSleutel + u'=' + sWaarde);
        return true;
    }
    if (bVerwijder) return true;

    const int nieuw = iINIlaatsteRegel + 1;
    if (nieuw >= kCapaciteit) {
        host().message(Melding::sTekst(373, {{u"[SLEUTEL]", Melding::sZichtbaar(sSleutel)},
                                             {u"[MAX]", QString::number(kCapaciteit)}}));
        return false;
    }
    sINIregels.set(nieuw, cijfer + sSleutel + u'=' + sWaarde);
    iINIlaatsteRegel = nieuw;
    // Raised together with iINIlaatsteRegel; otherwise the next lookup would see a difference and
    // rebuild the whole index.
    index().laatste = nieuw;
    voegToe(nieuw);
    return true;
}

QByteArray INIinhoud() {
    QByteArray tekst = QByteArrayLiteral("[Algemeen]\r\n");
    for (int i = 0; i <= iINIlaatsteRegel; ++i) {
        const QString& regel = sINIregels[i];
        // Lines of the other sections are loaded and can be looked up, but they are not written.
        if (regel.startsWith(u'1')) tekst += QStringView(regel).mid(1).toUtf8() + "\r\n";
    }
    return tekst;
}

namespace {

bool bAlBewaard(const QString& pad, const QByteArray& tekst) {
    platform::Opened gevonden;
    const std::optional<QByteArray> bytes = platform::readRegular(pad, &gevonden);
    // Mode 0600 is read and write for the owner only. A file with the right bytes but other
    // permissions does not pass, so INIbewaren writes it again.
    return bytes && *bytes == tekst && gevonden.mode == 0600;
}

}  // namespace

bool INIbewaren(const QString& fBestand, QString* fout, Melding::Waarde* oorzaak) {
    const QByteArray tekst = INIinhoud();

    // A file that already holds these bytes, the user's alone, stays as it is.
    if (bAlBewaard(fBestand, tekst)) return true;

    // The file can hold an access key: it is the user's alone.
    platform::Opened gevonden;
    if (platform::writeRegular(fBestand, tekst, platform::Replace::File, &gevonden)) return true;
    // The same reason goes into the full message and, separately, to the caller. Both pointers may
    // be null and are filled only on failure.
    const Melding::Waarde reden = wReden(u"[FOUT]", fBestand, gevonden);
    if (fout) *fout = Melding::sTekst(407, {{u"[BESTAND]", Melding::sPad(fBestand)}, reden});
    if (oorzaak) *oorzaak = reden;
    return false;
}

bool INIstandaarden() {
    static const struct {
        const char* sleutel;
        const char* waarde;
    } kStandaarden[] = {
        {"TAAL", "NL"},           {"UPDATE", "true"},       {"BOEKDAT", "false"},
        {"DAGAFSL", "true"},      {"BANKINGEVEN", "false"}, {"OMSNAAMVERW", "false"},
        {"OMSIBANVERW", "false"}, {"OMSBICVERW", "false"},  {"OMSOMSVERW", "false"},
    };
    // In the lines below the write stands before `&& alles`, so after one failure the remaining
    // defaults are still tried.
    bool alles = true;
    for (const auto& s : kStandaarden) {
        const QString sleutel = QString::fromLatin1(s.sleutel);
        if (sINIlees(sleutel, 1).isEmpty())
            alles = INIschrijf(sleutel, 1, QString::fromLatin1(s.waarde), false) && alles;
    }
    // Stricter than the loop above: any value other than "true" in whatever case, such as "yes",
    // is replaced by "false", not just an empty one.
    if (sINIlees(QStringLiteral("BOOKISEFFDATE"), 1).toUpper() != u"TRUE")
        alles = INIschrijf(QStringLiteral("BOOKISEFFDATE"), 1, QStringLiteral("false"), false) && alles;
    return alles;
}

}  // namespace Conversie
