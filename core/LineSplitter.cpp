/*
 * Cuts one line of a text source into fields, at a given separator or else at the first comma,
 * semicolon, tab or bar outside quotes. iSplitsRegel does the full split and leaves its outcome in
 * shared state (sVelden or the columns, iLaatsteVeld, sScheidingsteken, iVeldenAfgekapt,
 * bSplitsOpen), which the next split writes again. sVeldVanRegel and TelVelden walk a line by the
 * same quote and separator rules without writing that state, so a change to those rules belongs in
 * all three. BewaarVoorbeeldVelden copies what the last split left in sVelden.
 */
#include "core/LineSplitter.h"

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Meldingen.h"

#include <algorithm>
#include <array>

namespace Conversie {

// Column mode leaves this at 0: ZetKolom drops a field past the last column without counting it.
int iVeldenAfgekapt = 0;
bool bSplitsOpen = false;

namespace {

inline bool isCandidate(QChar c) {
    const char16_t u = c.unicode();
    return u == u',' || u == u';' || u == u'\t' || u == u'|';
}

// A quote or a candidate separator: the only characters the split looks at.
constexpr auto kBijzonder = [] {
    // Holds the quote and the same four separators as isCandidate. The split reads this table and
    // TelVelden reads isCandidate, so both must change together or their counts differ.
    std::array<bool, 128> t{};
    for (const char16_t c : {u'"', u',', u';', u'\t', u'|'}) t[c] = true;
    return t;
}();
// The bound is tested first: a character such as the euro sign (0x20AC) would index far past the
// table.
inline bool isBijzonder(char16_t c) { return c < 128 && kBijzonder[c]; }

}  // namespace

void ZetKolom(int veld, const QString& tekst) {
    if (veld >= 0 && veld < kKolommen) sKolom[veld] = tekst;
}

// Quotes are dropped and only switch the separators off: a,"b;c",d gives a, b;c and d and returns
// 2. Elements or columns past the last field are not cleared here, so a reader must stop at
// iLaatsteVeld.
int iSplitsRegel(const QString& invoer, bool veldModus, const QString& scheidingsteken) {
    sVelden.redimPreserve(kMaxVelden);
    const QString regel = bRegelVoorbewerken ? sZonderQuotes(invoer) : invoer;
    const QChar* const tekens = regel.constData();
    const qsizetype lengte = regel.size();

    // A given separator of more than one character can never match one character.
    QChar sep;
    // With no separator given, the first candidate outside quotes fixes it for the rest of the
    // line. A given text of several characters leaves sepSet without sepUsable: nothing splits and
    // the whole line is field 0.
    bool sepSet = !scheidingsteken.isEmpty();
    bool sepUsable = scheidingsteken.size() == 1;
    if (sepUsable) sep = scheidingsteken.at(0);

    int veld = 0;
    int afgekapt = 0;
    qsizetype begin = 0;
    bool binnenQuotes = false;

    // Fields are written straight into their element of sVelden, reusing its buffer. An element whose
    // text went into a transaction shares its buffer: it lets go of it (an empty text needs none), and
    // its next field gets a buffer of its own size.
    static const QString leeg = QStringLiteral("");
    // Collects each field in column mode, and in field mode the fields past the end of sVelden,
    // which are counted but not kept.
    QString scratch;
    QString* doel = nullptr;
    auto nieuwVeld = [&]() {
        doel = veldModus && veld <= kMaxVelden ? &sVelden.at(veld) : &scratch;
        if (doel->isDetached())
            doel->resize(0);
        else
            *doel = leeg;
    };
    nieuwVeld();
    auto appendUpTo = [&](qsizetype eind) {
        if (eind <= begin) return;
        if (doel->isEmpty() && !doel->isDetached())
            *doel = QString(tekens + begin, eind - begin);
        else
            doel->append(tekens + begin, eind - begin);
    };
    auto store = [&]() {
        if (!veldModus) {
            ZetKolom(veld, scratch);
        } else if (veld > kMaxVelden) {
            ++afgekapt;
        }
    };

    for (qsizetype i = 0; i < lengte; ++i) {
        if (binnenQuotes) {
            // Inside quotes only the closing quote counts.
            while (i < lengte && tekens[i] != u'"') ++i;
            // The line ends inside quotes: binnenQuotes stays true for bSplitsOpen, and the append
            // after the loop still adds the unclosed text to its field.
            if (i == lengte) break;
            appendUpTo(i);
            begin = i + 1;
            binnenQuotes = false;
            continue;
        }
        const char16_t c = tekens[i].unicode();
        if (!isBijzonder(c)) continue;
        if (c == u'"') {
            appendUpTo(i);
            begin = i + 1;
            binnenQuotes = true;
            continue;
        }
        if (sepSet && (!sepUsable || c != sep)) continue;  // another candidate: ordinary text
        if (!sepSet) {
            sep = c;
            sepSet = sepUsable = true;
        }
        appendUpTo(i);
        store();
        begin = i + 1;
        ++veld;
        nieuwVeld();
    }
    // No separator follows the last field, so it is stored here. An empty line therefore has one
    // empty field and returns 0.
    appendUpTo(lengte);
    store();

    iVeldenAfgekapt = afgekapt;
    bSplitsOpen = binnenQuotes;
    // For a line of 103 fields veld is 102 and afgekapt 2: the message gives 103 and 101, and the
    // returned index drops to 100, the last one stored.
    if (afgekapt > 0) {
        // The field table ends at field 100: say so instead of losing the rest unseen.
        ErrorLog::bFoutGelogd = true;
        ErrorLog::AddError(Melding::sTekst(1001, {{u"[AANTAL]", QString::number(veld + 1)},
                                                  {u"[MAX]", QString::number(kMaxVelden + 1)},
                                                  {u"[TEKST]", regel.left(100)}}));
        veld = int(kMaxVelden);
    }

    iLaatsteVeld = veld;
    if (!sepSet)
        sScheidingsteken.clear();
    else if (!scheidingsteken.isEmpty())
        sScheidingsteken = scheidingsteken;
    else if (sScheidingsteken.size() != 1 || sScheidingsteken.at(0) != sep)
        sScheidingsteken = QString(sep);  // the same character as before keeps its text
    return veld;
}

// Stops as soon as field k is complete. For a;"b;c";d and k = 1 the first semicolon makes veld 1,
// the quoted part adds b;c, and the semicolon after it returns that text.
QString sVeldVanRegel(const QString& invoer, int k) {
    if (k < 0 || k > kMaxVelden) return {};
    const QString regel = bRegelVoorbewerken ? sZonderQuotes(invoer) : invoer;
    const QChar* const tekens = regel.constData();
    const qsizetype lengte = regel.size();
    QChar sep;
    bool sepSet = false;
    int veld = 0;
    QString uit;
    qsizetype begin = 0;
    const auto neem = [&](qsizetype eind) {
        if (veld == k && eind > begin) uit.append(tekens + begin, eind - begin);
    };
    for (qsizetype i = 0; i < lengte; ++i) {
        const char16_t c = tekens[i].unicode();
        if (!isBijzonder(c)) continue;
        if (c == u'"') {
            neem(i);
            qsizetype j = i + 1;
            while (j < lengte && tekens[j] != u'"') ++j;
            begin = i + 1;
            neem(j);
            if (j == lengte) return uit;
            i = j;
            begin = j + 1;
            continue;
        }
        if (sepSet && c != sep) continue;
        sep = c;
        sepSet = true;
        neem(i);
        if (veld == k) return uit;
        ++veld;
        begin = i + 1;
    }
    neem(lengte);
    return uit;
}

// Each quote flips bOpen, which ends equal to what the split puts in bSplitsOpen. The count is
// capped like the index that field mode returns.
VeldTelling TelVelden(const QString& invoer, const QString& scheidingsteken) {
    const QString regel = bRegelVoorbewerken ? sZonderQuotes(invoer) : invoer;
    QChar sep;
    bool sepSet = !scheidingsteken.isEmpty();
    bool sepUsable = scheidingsteken.size() == 1;
    if (sepUsable) sep = scheidingsteken.at(0);
    VeldTelling t;
    for (const QChar c : regel) {
        if (c == u'"') {
            t.bOpen = !t.bOpen;
            continue;
        }
        if (t.bOpen || !isCandidate(c)) continue;
        if (!sepSet) {
            sep = c;
            sepSet = sepUsable = true;
        } else if (!sepUsable || c != sep) {
            continue;
        }
        ++t.iLaatsteVeld;
    }
    t.iLaatsteVeld = std::min(t.iLaatsteVeld, int(kMaxVelden));
    return t;
}

// Unwraps a line that was quoted as a whole: "a,""b,c"",d" becomes a,"b,c",d, whose inner quotes
// then still protect the comma in the split.
QString sZonderQuotes(const QString& tekst) {
    QString t = tekst;
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        t = t.mid(1, t.size() - 2);
    else if (t.size() == 1 && t == QStringLiteral("\""))
        t.clear();  // first and last character are the same quote
    t.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t;
}

QString sEnkeleSpaties(const QString& tekst) {
    // Runs of blanks become one; blanks at the end go. Nothing to do: the text itself comes back.
    const QChar* t = tekst.constData();
    const qsizetype n = tekst.size();
    qsizetype k = 0;
    while (k < n && !(t[k] == u' ' && (k + 1 == n || t[k + 1] == u' '))) ++k;
    if (k == n) return tekst;
    QString uit(tekst.size(), Qt::Uninitialized);
    QChar* o = uit.data();
    bool blank = false;
    for (QChar c : tekst) {
        if (c == u' ') {
            blank = true;
            continue;
        }
        // A blank is written only once a later character needs it, which is how blanks at the end
        // vanish. Blanks in front become one, and the result never outgrows the buffer.
        if (blank) {
            *o++ = u' ';
            blank = false;
        }
        *o++ = c;
    }
    uit.truncate(o - uit.constData());
    return uit;
}

// Copies up to the bound of sVelden, not up to iLaatsteVeld, so elements past the last field come
// along with whatever they hold.
void BewaarVoorbeeldVelden() {
    if (sVelden.ubound() < 0) {
        sVoorbeeldVelden.redim(-1);
        return;
    }
    sVoorbeeldVelden.redim(sVelden.ubound());
    for (qsizetype i = 0; i <= sVelden.ubound(); ++i) sVoorbeeldVelden.set(i, sVelden[i]);
}

}  // namespace Conversie
