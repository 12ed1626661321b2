/*
 * Turns balance texts and totals into whole cents and checks them against each other. A reading
 * yields either cents or a refusal text, never both. ControleerSaldi reads both fields through
 * LeesGetyptSaldo, so it compares values already within the limit.
 */
#include "import/Saldo.h"

#include "core/Geld.h"
#include "core/Meldingen.h"

#include <algorithm>
#include <cmath>

namespace Kastrel {

namespace {

using Geld::kCentenGrens;
using Geld::kMaxSaldoCenten;

// A typed text as a message shows it: without blanks around it, a long one cut short.
QString sGetypt(const QString& tekst) {
    constexpr qsizetype kTonen = 40;
    const QString t = tekst.trimmed();
    return t.size() > kTonen ? t.left(kTonen) + QStringLiteral("…") : t;
}

QString sCijfers() { return QString::number(Geld::kMaxHeleCijfers); }

}  // namespace

qint64 iCentenUitTotaal(double totaal) {
    const double centen = totaal * 100.0;
    // The negated test also catches NaN, which fails every comparison and ends at the positive
    // bound; the range is settled before the conversion to an integer.
    if (!(std::fabs(centen) < double(kMaxSaldoCenten)))
        return centen < 0 ? -kMaxSaldoCenten : kMaxSaldoCenten;
    return Geld::iDoubleCenten(totaal);
}

QString sSaldoHerschreven(const QString& saldo) { return Geld::sTekst(Geld::iBanksaldo(saldo), u','); }

QString sZonderExtraKommas(const QString& tekst) {
    // One comma is both first and last, so the text returns unchanged. For "1,2,3" the part before
    // the last comma, "1,2", becomes "12" and ",3" is put back.
    const qsizetype laatste = tekst.lastIndexOf(u',');
    if (laatste < 0 || tekst.indexOf(u',') == laatste) return tekst;
    QString uit = tekst.left(laatste);
    uit.remove(u',');
    return uit + tekst.mid(laatste);
}

Saldolezing LeesGetyptSaldo(const QString& tekst) {
    const std::optional<qint64> centen = Geld::iGetyptSaldo(tekst);
    if (!centen) {
        // Digits with points and no comma: the point is named, so the user types the comma.
        const QString zonderPunten = QString(tekst).remove(u'.').trimmed();
        // "1000.50" without its point reads as an amount and gets message 1400; "abc." does not
        // and gets 340. A lone "." leaves nothing to read, hence the empty check.
        const bool punt = tekst.contains(u'.') && !tekst.contains(u',') && !zonderPunten.isEmpty() &&
                          Geld::iGetyptSaldo(zonderPunten).has_value();
        return {std::nullopt, Melding::sTekst(punt ? 1400 : 340, {{u"[BEDRAG]", sGetypt(tekst)}})};
    }
    // Both bounds are exclusive: an amount of exactly kCentenGrens is refused.
    if (*centen <= -kCentenGrens || *centen >= kCentenGrens)
        return {std::nullopt, Melding::sTekst(341, {{u"[BEDRAG]", sGetypt(tekst)}, {u"[CIJFERS]", sCijfers()}})};
    return {centen, {}};
}

QString sSaldoTeGroot(Saldoveld veld) {
    return Melding::sTekst(veld == Saldoveld::Begin ? 342 : 343, {{u"[CIJFERS]", sCijfers()}});
}

Saldolezing BerekendSaldo(qint64 saldo, qint64 totaal, Saldoveld veld) {
    qint64 som = 0;
    // The overflow test comes first, because after an overflow som holds a wrapped value that
    // could pass the range test.
    if (__builtin_add_overflow(saldo, totaal, &som) || som <= -kCentenGrens || som >= kCentenGrens)
        return {std::nullopt, sSaldoTeGroot(veld)};
    return {som, {}};
}

Saldocontrole ControleerSaldi(const QString& begin, const QString& eind, double totaal, QString* weigering) {
    // One blank field is enough for Leeg, even when the other is unreadable.
    if (begin.trimmed().isEmpty() || eind.trimmed().isEmpty()) return Saldocontrole::Leeg;
    const Saldolezing o = LeesGetyptSaldo(begin);
    const Saldolezing c = LeesGetyptSaldo(eind);
    if (!o.iCenten || !c.iCenten) {
        // When both fields fail, the opening balance's refusal is the one given; with any other
        // outcome *weigering stays untouched.
        if (weigering) *weigering = o.iCenten ? c.sWeigering : o.sWeigering;
        return Saldocontrole::Onleesbaar;
    }
    // Both balances hold at most twelve whole digits and the total is bounded far inside qint64.
    return *o.iCenten + iCentenUitTotaal(totaal) == *c.iCenten ? Saldocontrole::Akkoord : Saldocontrole::Verschil;
}

}  // namespace Kastrel
