// libFuzzer target of the amount readings: any text (UTF-8, broken or not). No reading may fail or
// step outside its bounds; an accepted amount written again reads back as the same cents.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/Geld.h"

namespace {

void eis(bool waar) {
    if (!waar) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    constexpr Geld::Centen kMaxSaldo = 100000000000000000LL;

    const Geld::Centen tabel = Geld::iTabelbedrag(t);
    const Geld::Centen bank = Geld::iBanksaldo(t);
    eis(bank >= -kMaxSaldo && bank <= kMaxSaldo);
    eis(tabel > std::numeric_limits<qint64>::min());
    (void)Conversie::wWaarde(t).sBedrag(u',');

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
            eis(*s < 100000000000000LL && *s > -100000000000000LL);
            eis(Geld::iTabelbedrag(t.trimmed()) == *s);
            if (*s >= 0 || soort == Geld::Strikt::Saldo)
                eis(Geld::iStriktBedrag(terug(*s, u','), soort) == *s);
        }
    }
    if (const auto o = Geld::iOrderbedrag(t)) {
        eis(*o < 100000000000000000LL && *o > -100000000000000000LL);
        eis(Geld::iOrderbedrag(terug(*o, u'.')) == *o);
        eis(Geld::iOrderbedrag(terug(*o, u',')) == *o);
    }
    // An amount kept as a double comes back from the double as the same text.
    if (const auto r = Geld::iRegelbedrag(t)) {
        eis(*r <= 1000000000000000LL && *r >= -1000000000000000LL);
        eis(Geld::iTabelbedrag(t) == *r);
        eis(Geld::sDoubleTekst(double(*r) / 100, u'.') == terug(*r, u'.'));
    }
    eis(Geld::iTabelbedrag(terug(tabel, u',')) == tabel);
    return 0;
}
