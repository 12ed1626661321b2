/*
 * Keeps the numbered message texts in three versions (interface language, Dutch, English) and
 * builds finished messages from them. bZetTekst fills the tables; after that sTekst and sTekstOf
 * pick the version by bBatchModus, and sInTaal and sVul put the values in. A value that is itself
 * a message or a system error carries all three versions in its Waarde, so each half of a batch
 * message gets the value in its own language. The texts must be loaded first, the locale names
 * used for system errors included.
 */
#include "core/Meldingen.h"

#include "core/Conversie.h"
#include "platform/SystemReason.h"

#include <QDir>

namespace Conversie {

TextArray sTaalTekstenNL("sTaalTekstenNL", kMaxTaalTeksten);
TextArray sTaalTekstenEN("sTaalTekstenEN", kMaxTaalTeksten);

}  // namespace Conversie

namespace Melding {

namespace {

// 1000 numbers, so the tables run from index 0 to 999: message 1277 is element 277.
constexpr qsizetype kAantalMeldingen = kLaatsteMelding - kEersteMelding + 1;

TextArray sMeldingen("sMeldingen", kAantalMeldingen - 1);
TextArray sMeldingenNL("sMeldingenNL", kAantalMeldingen - 1);
TextArray sMeldingenEN("sMeldingenEN", kAantalMeldingen - 1);

void resetMeldingen() {
    for (TextArray* a : {&sMeldingen, &sMeldingenNL, &sMeldingenEN}) a->redim(kAantalMeldingen - 1);
}

bool bEigen(int nummer) { return nummer >= kEersteMelding && nummer <= kLaatsteMelding; }

const QString& sTaal(int nummer) {
    return bEigen(nummer) ? sMeldingen[nummer - kEersteMelding] : Conversie::sTaalTeksten[nummer];
}
const QString& sNL(int nummer) {
    return bEigen(nummer) ? sMeldingenNL[nummer - kEersteMelding] : Conversie::sTaalTekstenNL[nummer];
}
const QString& sEN(int nummer) {
    return bEigen(nummer) ? sMeldingenEN[nummer - kEersteMelding] : Conversie::sTaalTekstenEN[nummer];
}

// Which version of a value to use: the window text, or the Dutch or English half of a batch
// message. A value without its own Dutch or English text gives tekst in each.
enum class Helft { Venster, NL, EN };

const QString& sWaarde(const Waarde& w, Helft helft) {
    if (helft == Helft::NL && !w.nl.isEmpty()) return w.nl;
    if (helft == Helft::EN && !w.en.isEmpty()) return w.en;
    return w.tekst;
}

// Values go to uit and are not scanned again: "[A] [B]" with [A] = "[B]" and [B] = "x" gives "[B]
// x". A bracket that starts no known name is copied as it stands.
QString sVul(const QString& sjabloon, std::initializer_list<Waarde> waarden, Helft helft) {
    QString uit;
    uit.reserve(sjabloon.size());
    qsizetype i = 0;
    while (i < sjabloon.size()) {
        const Waarde* gevonden = nullptr;
        // The first name that matches wins. An empty name must be skipped: it would match at each
        // bracket and move i by 0, so the loop would not end.
        if (sjabloon[i] == u'[')
            for (const Waarde& w : waarden)
                if (!w.naam.isEmpty() && QStringView(sjabloon).mid(i).startsWith(w.naam)) {
                    gevonden = &w;
                    break;
                }
        if (gevonden) {
            uit += sWaarde(*gevonden, helft);
            i += gevonden->naam.size();
        } else {
            uit += sjabloon[i++];
        }
    }
    return uit;
}

// Without a template the values follow the number in the order given: message 1001 with 103 and
// 101 becomes "[1001] 103 101".
QString sInTaal(const QString& sjabloon, int nummer, std::initializer_list<Waarde> waarden, Helft helft) {
    if (!sjabloon.isEmpty()) return sVul(sjabloon, waarden, helft);
    QString noodtekst = u'[' + QString::number(nummer) + u']';
    for (const Waarde& w : waarden) noodtekst += u' ' + sWaarde(w, helft);
    return noodtekst;
}

}  // namespace

bool bZetTekst(int nummer, const QString& taal, const QString& nl, const QString& en) {
    using namespace Conversie;
    // The own range is tested first, so a number from 1000 to 1999 goes to the message tables
    // whatever the size of sTaalTeksten.
    if (bEigen(nummer)) {
        RegisterReset(&resetMeldingen);
        sMeldingen.set(nummer - kEersteMelding, taal);
        sMeldingenNL.set(nummer - kEersteMelding, nl);
        sMeldingenEN.set(nummer - kEersteMelding, en);
        return true;
    }
    // Only this bound is checked before three tables are written, so the Dutch and English ones
    // must be at least as large.
    if (!sTaalTeksten.inRange(nummer)) return false;
    sTaalTeksten.set(nummer, taal);
    sTaalTekstenNL.set(nummer, nl);
    sTaalTekstenEN.set(nummer, en);
    return true;
}

QString sVulIn(const QString& sjabloon, std::initializer_list<Waarde> waarden) {
    return sVul(sjabloon, waarden, Helft::Venster);
}

// All three versions are built now, as the message that takes the value chooses later. naam is
// only a view: its characters must outlive the Waarde, as those of a literal do.
Waarde wTekst(QStringView naam, int nummer, std::initializer_list<Waarde> waarden) {
    return {naam, sInTaal(sTaal(nummer), nummer, waarden, Helft::Venster),
            sInTaal(sNL(nummer), nummer, waarden, Helft::NL), sInTaal(sEN(nummer), nummer, waarden, Helft::EN)};
}

namespace {

// The locale of a language is its text 1277 ("de_DE.UTF-8").
constexpr int kLocaleTekst = 1277;

// An empty locale name, or an empty answer for the named locale, falls back to the plain
// systemReason. The Latin-1 bytes live until the call returns, so the pointer must not be kept.
QString sRedenIn(int errnum, const QString& locale) {
    const QString tekst = locale.isEmpty() ? QString() : platform::systemReasonIn(errnum, locale.toLatin1().constData());
    return tekst.isEmpty() ? platform::systemReason(errnum) : tekst;
}

}  // namespace

Waarde wSysteemReden(QStringView naam, int errnum) {
    return {naam, sRedenIn(errnum, sTaal(kLocaleTekst)), sRedenIn(errnum, sNL(kLocaleTekst)),
            sRedenIn(errnum, sEN(kLocaleTekst))};
}

QString sSysteemReden(int errnum) { return sRedenIn(errnum, sTaal(kLocaleTekst)); }

QString sTekst(int nummer, std::initializer_list<Waarde> waarden) {
    if (!Conversie::bBatchModus) return sInTaal(sTaal(nummer), nummer, waarden, Helft::Venster);
    return sInTaal(sNL(nummer), nummer, waarden, Helft::NL) + QStringLiteral(" / ") +
           sInTaal(sEN(nummer), nummer, waarden, Helft::EN);
}

// Batch mode needs both halves: if either the Dutch or the English text is empty, reserve replaces
// the whole, without " / ".
QString sTekstOf(int nummer, const QString& reserve) {
    if (!Conversie::bBatchModus) return sTaal(nummer).isEmpty() ? reserve : sTaal(nummer);
    if (sNL(nummer).isEmpty() || sEN(nummer).isEmpty()) return reserve;
    return sNL(nummer) + QStringLiteral(" / ") + sEN(nummer);
}

// For reading only: a backslash in the input is not doubled, so the result cannot be turned back.
QString sZichtbaar(QStringView tekst) {
    QString uit;
    uit.reserve(tekst.size());
    for (QChar c : tekst) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            uit += QStringLiteral("\\n");
        else if (u == u'\r')
            uit += QStringLiteral("\\r");
        else if (u == u'\t')
            uit += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            uit += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QChar(u'0'));
        else if (u == 0x2028 || u == 0x2029)
            uit += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QChar(u'0'));
        else
            uit += c;
    }
    return uit;
}

QString sPad(const QString& pad) { return sZichtbaar(QDir::toNativeSeparators(pad)); }

}  // namespace Melding
