#include "import/Saldo.h"

#include "core/Geld.h"
#include "core/Meldingen.h"

#include <algorithm>
#include <cmath>

namespace Kastrel {

namespace {

// Far beyond any balance a statement can carry, and sums of a few such values still fit.
constexpr qint64 kMaxCenten = 100000000000000000LL;

// The first balance with one whole digit too many.
constexpr qint64 kSaldoGrens = [] {
    qint64 g = 100;
    for (int i = 0; i < kMaxSaldoCijfers; ++i) g *= 10;
    return g;
}();

// A typed text as a message shows it: without blanks around it, a long one cut short.
QString sGetypt(const QString& tekst) {
    constexpr qsizetype kTonen = 40;
    const QString t = tekst.trimmed();
    return t.size() > kTonen ? t.left(kTonen) + QStringLiteral("…") : t;
}

QString sCijfers() { return QString::number(kMaxSaldoCijfers); }

}  // namespace

qint64 iCentenUitSaldo(const QString& saldo) { return Geld::iBanksaldo(saldo); }

QString sSaldoUitCenten(qint64 centen) { return Geld::sTekst(centen, u','); }

qint64 iCentenUitTotaal(double totaal) {
    const double centen = totaal * 100.0;
    if (!(std::fabs(centen) < double(kMaxCenten))) return centen < 0 ? -kMaxCenten : kMaxCenten;
    return Geld::iDoubleCenten(totaal);
}

QString sSaldoUitWaarde(double waarde) { return Geld::sDoubleTekst(waarde, u','); }

QString sSaldoHerschreven(const QString& saldo) { return sSaldoUitCenten(iCentenUitSaldo(saldo)); }

QString sZonderExtraKommas(const QString& tekst) {
    const qsizetype laatste = tekst.lastIndexOf(u',');
    if (laatste < 0 || tekst.indexOf(u',') == laatste) return tekst;
    QString uit = tekst.left(laatste);
    uit.remove(u',');
    return uit + tekst.mid(laatste);
}

Saldolezing LeesGetyptSaldo(const QString& tekst) {
    const std::optional<qint64> centen = Geld::iGetyptSaldo(tekst);
    if (!centen) return {std::nullopt, Melding::sTekst(340, {{u"[BEDRAG]", sGetypt(tekst)}})};
    if (*centen <= -kSaldoGrens || *centen >= kSaldoGrens)
        return {std::nullopt, Melding::sTekst(341, {{u"[BEDRAG]", sGetypt(tekst)}, {u"[CIJFERS]", sCijfers()}})};
    return {centen, {}};
}

QString sSaldoTeGroot(Saldoveld veld) {
    return Melding::sTekst(veld == Saldoveld::Begin ? 342 : 343, {{u"[CIJFERS]", sCijfers()}});
}

Saldolezing BerekendSaldo(qint64 saldo, qint64 totaal, Saldoveld veld) {
    qint64 som = 0;
    if (__builtin_add_overflow(saldo, totaal, &som) || som <= -kSaldoGrens || som >= kSaldoGrens)
        return {std::nullopt, sSaldoTeGroot(veld)};
    return {som, {}};
}

Saldocontrole ControleerSaldi(const QString& begin, const QString& eind, double totaal, QString* weigering) {
    if (begin.trimmed().isEmpty() || eind.trimmed().isEmpty()) return Saldocontrole::Leeg;
    const Saldolezing o = LeesGetyptSaldo(begin);
    const Saldolezing c = LeesGetyptSaldo(eind);
    if (!o.iCenten || !c.iCenten) {
        if (weigering) *weigering = o.iCenten ? c.sWeigering : o.sWeigering;
        return Saldocontrole::Onleesbaar;
    }
    // Both balances hold at most twelve whole digits and the total is bounded far inside qint64.
    return *o.iCenten + iCentenUitTotaal(totaal) == *c.iCenten ? Saldocontrole::Akkoord : Saldocontrole::Verschil;
}

}  // namespace Kastrel
