// libFuzzer target of the amount and date readings: any text (UTF-8, broken or not). No reading may
// fail or step outside its bounds; an accepted amount written again reads back as the same cents,
// and a date is a calendar date as yyyy-mm-dd that reads back as itself, or nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <QDate>

#include "core/Geld.h"
#include "core/ParseFunctions.h"

namespace {

void eis(bool waar) {
    if (!waar) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    constexpr Geld::Centen kMaxSaldo = Geld::kMaxSaldoCenten;

    const QString datum = ParseFunctions::sDatumISO(t);
    if (!datum.isEmpty()) {
        eis(datum.size() == 10 && QDate::fromString(datum, Qt::ISODate).isValid());
        eis(ParseFunctions::sDatumISO(datum) == datum);
    }

    const Geld::Centen tabel = Geld::wTabelbedrag(t).iCenten();
    const Geld::Centen bank = Geld::iBanksaldo(t);
    eis(bank >= -kMaxSaldo && bank <= kMaxSaldo);
    eis(tabel > std::numeric_limits<qint64>::min());
    // The whole part reads back as itself, with nothing below the cent; a value within qint64 cents
    // has nothing below the cent exactly when it reads back from its own cents.
    const Conversie::Decimaal w = Conversie::Decimaal::uitPuntgetal(t);
    const QString geheel = w.sGeheel(1);
    eis(Conversie::Decimaal::uitPuntgetal(geheel).sGeheel(1) == geheel);
    eis(Conversie::Decimaal::uitPuntgetal(geheel).bHeleCenten());
    const Geld::Centen waarde = w.iCenten();
    if (waarde > -std::numeric_limits<qint64>::max() && waarde < std::numeric_limits<qint64>::max())
        eis(w.bHeleCenten() == (w - Conversie::Decimaal::uitPuntgetal(w.sBedrag(u'.'))).bNul());

    const auto terug = [](Geld::Centen c, QChar scheiding) {
        const QString s = Geld::sTekst(c, scheiding);
        eis(s.size() <= Geld::kMaxTekens);
        return s;
    };
    // Every text a strict reading takes is also a table amount of the same value when it has no
    // thousands points; the written text reads back in each reading that takes it.
    if (const auto g = Geld::iGetyptSaldo(t)) {
        eis(Geld::iGetyptSaldo(terug(*g, u',')) == *g);
        eis(Geld::iBanksaldo(terug(*g, u',')) == std::clamp(*g, -kMaxSaldo, kMaxSaldo));
    }
    for (const Geld::Strikt soort : {Geld::Strikt::Bedrag, Geld::Strikt::Saldo}) {
        if (const auto s = Geld::iStriktBedrag(t, soort)) {
            // Twelve whole digits, also when a third decimal rounds up.
            eis(*s < Geld::kCentenGrens && *s > -Geld::kCentenGrens);
            eis(Geld::wTabelbedrag(t.trimmed()).iCenten() == *s);
            if (*s >= 0 || soort == Geld::Strikt::Saldo)
                eis(Geld::iStriktBedrag(terug(*s, u','), soort) == *s);
        }
    }
    if (const auto o = Geld::iOrderbedrag(t)) {
        eis(*o < kMaxSaldo && *o > -kMaxSaldo);
        eis(Geld::iOrderbedrag(terug(*o, u'.')) == *o);
        eis(Geld::iOrderbedrag(terug(*o, u',')) == *o);
    }
    // An amount kept as a double comes back from the double as the same text.
    if (const auto r = Geld::iRegelbedrag(t)) {
        eis(*r <= 1000000000000000LL && *r >= -1000000000000000LL);
        eis(Geld::wTabelbedrag(t).iCenten() == *r);
        eis(Geld::sDoubleTekst(double(*r) / 100, u'.') == terug(*r, u'.'));
    }
    // A money field reads whole: its value is the table amount of the text with the trailing minus
    // put in front, and its cents read back from their own text; the field text is taken once.
    const QString veldtekst = Geld::sVeldtekst(t);
    eis(Geld::sVeldtekst(veldtekst) == veldtekst);
    if (const auto v = Geld::wVeldbedrag(t)) {
        eis(Geld::wVeldbedrag(veldtekst).has_value());
        eis((*Geld::wVeldbedrag(veldtekst) - *v).bNul());
        eis((Geld::wTabelbedrag(veldtekst) - *v).bNul());
        const Geld::Centen c = v->iCenten();
        if (c > -std::numeric_limits<qint64>::max() && c < std::numeric_limits<qint64>::max())
            eis(Geld::wVeldbedrag(terug(c, u','))->iCenten() == c);
    }
    eis(Geld::wTabelbedrag(terug(tabel, u',')).iCenten() == tabel);
    return 0;
}
