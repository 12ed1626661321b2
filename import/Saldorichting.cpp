// The statement's balances from a balance column on the data lines: the opening is the balance
// before the oldest booked row and the closing the balance after the newest, whichever way the file
// lists its rows and whatever its first and last lines hold. Text files and workbooks alike; each
// gives the balance of a line in its own way.
#include "core/Conversie.h"
#include "core/Geld.h"
#include "core/Meldingen.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "import/ImportEngine.h"
#include "import/Saldo.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <vector>

namespace Conversie::importengine {

namespace {

// What row `rij` of the table adds to the account, in cents: the signed cents it carries (every row
// of an import passed the row check); an amount the row reading refuses adds nothing.
qint64 centenVanRij(int rij) {
    const Rijbedrag& b = rijBedrag[rij];
    return b.fout == Rijfout::Bedrag ? 0 : b.iCenten;
}

// One data line in file order: its number, its first row (0 when it booked none: named, left out by
// the row selection, or zero), what its rows add to the account, and the balance it carries after
// its own rows. A line that booked nothing and carries a balance before its rows, or whose fields
// cannot be trusted (cut short), carries none: it only ends the chain before it.
struct Punt {
    int iRegel = 0;
    int iRij = 0;
    qint64 iNetto = 0;  // a line's few rows of at most twelve whole digits each
    std::optional<qint64> iNa;
    bool bZonderSaldo = false;
    bool geboekt() const { return iRij > 0; }
};

// Whether a line the import took without booking it is a data line: named in the report, left out
// by the row selection, or of a zero amount.
bool bDataZonderRij(const RegelAfloop& a) {
    if (a.soort == RegelAfloop::Gelogd) return true;
    if (a.soort != RegelAfloop::Overgeslagen || !a.sReden) return false;
    for (const char* r : {"nul", "A6", "A7", "I", "A8", "A9", "Q01"})
        if (std::strcmp(a.sReden, r) == 0) return true;
    return false;
}

// The data lines in file order: the lines that booked rows (from the table) and, between them,
// the data lines the import took without a row (from the lines' outcomes).
std::vector<Punt> DataRegels(const Import& imp) {
    std::vector<Punt> uit;
    uit.reserve(size_t(std::max(iAantalTransacties, 0)) + 8);
    auto a = imp.afloop.begin();
    const auto e = imp.afloop.end();
    const auto zonderRij = [&](int tot) {
        for (; a != e && a->iRegel < tot; ++a) {
            if (a->soort == RegelAfloop::Transactie || !bDataZonderRij(*a)) continue;
            if (!uit.empty() && uit.back().iRegel == a->iRegel) continue;
            // The fields of a line cut short or glued to the next are not its own.
            const bool gesneden = a->soort == RegelAfloop::Gelogd && a->sReden && std::strcmp(a->sReden, "onvolledig") == 0;
            uit.push_back({a->iRegel, 0, 0, std::nullopt, gesneden});
        }
    };
    for (int i = 1; i <= iAantalTransacties; ++i) {
        const int regel = iBronRegel[i];
        if (regel <= 0) continue;
        if (uit.empty() || uit.back().iRegel != regel) {
            zonderRij(regel);
            uit.push_back({regel, i, 0, std::nullopt, false});
        }
        uit.back().iNetto += centenVanRij(i);
    }
    zonderRij(std::numeric_limits<int>::max());
    return uit;
}

// A walk over the lines from the oldest to the newest, as one direction takes them: whether every
// balance is the one before it plus the booked amounts since, the first line where it is not, how
// many balances were compared, the balance before the oldest booked row (from the booked lines'
// balances) and the file's own closing (its newest balance and the booked rows after it).
struct Keten {
    bool bHoudt = true;
    int iBreuk = 0;
    int iVergeleken = 0;
    std::optional<__int128> iBegin, iEind;
};

// Oplopend: the file lists its oldest line first.
template <bool Oplopend>
class Wandeling {
public:
    explicit Wandeling(const std::vector<Punt>& punten) : punten_(punten) {}

    // With `einden`, the ends also where the chain breaks; without, the walk stops there.
    Keten loop(bool einden) {
        const size_t n = punten_.size();
        std::optional<__int128> vorig;
        __int128 tussen = 0, geboekt = 0, naLaatste = 0;
        size_t anker = n;  // the first booked line with a balance
        for (size_t k = 0; k < n; ++k) {
            const Punt& p = at(k);
            if (!p.geboekt()) {
                // Its own amount is not booked: the chain starts again at its balance, or after it.
                // A balance after the newest booked row is the file's own closing.
                vorig = p.iNa ? std::optional<__int128>(*p.iNa) : std::nullopt;
                tussen = 0;
                if (p.iNa && keten_.iEind) {
                    keten_.iEind = *p.iNa;
                    naLaatste = 0;
                }
                continue;
            }
            geboekt += p.iNetto;
            tussen += p.iNetto;
            if (!p.iNa) {
                naLaatste += p.iNetto;
                continue;
            }
            if (anker == n) {
                anker = k;
                keten_.iBegin = *p.iNa - geboekt;
            }
            if (keten_.bHoudt && vorig) {
                ++keten_.iVergeleken;
                if (*p.iNa != *vorig + tussen) {
                    // The rows of one day may be listed in another order than their balances.
                    const std::optional<Dag> dag = DagAlsGeheel(k, geboekt);
                    if (!dag) {
                        keten_.bHoudt = false;
                        keten_.iBreuk = p.iRegel;
                        if (!einden) return keten_;
                    } else {
                        if (anker >= dag->van) keten_.iBegin = dag->begin - dag->geboektVoor;
                        for (size_t j = k + 1; j < dag->tot; ++j) geboekt += at(j).iNetto;
                        keten_.iEind = dag->eind;
                        naLaatste = 0;
                        vorig = dag->eind;
                        tussen = 0;
                        k = dag->tot - 1;
                        continue;
                    }
                }
            }
            vorig = *p.iNa;
            tussen = 0;
            keten_.iEind = *p.iNa;
            naLaatste = 0;
        }
        if (keten_.iEind) *keten_.iEind += naLaatste;
        return keten_;
    }

private:
    const Punt& at(size_t k) const { return Oplopend ? punten_[k] : punten_[punten_.size() - 1 - k]; }

    // The day of line k, the booked lines [van, tot) around it with its booking date, taken as a
    // whole: it holds when one of its balances is the balance before the day plus the day's amounts
    // (the day's end) and another, less its own amount, the balance before the day. With the balance
    // before and after the day, and what was booked before it (`geboekt`: up to line k).
    struct Dag {
        size_t van, tot;
        __int128 begin, eind, geboektVoor;
    };
    std::optional<Dag> DagAlsGeheel(size_t k, __int128 geboekt) const {
        const QString& datum = sDatum[at(k).iRij];
        const auto opDag = [&](size_t j) { return at(j).geboekt() && sDatum[at(j).iRij] == datum; };
        size_t van = k, tot = k + 1;
        while (van > 0 && opDag(van - 1)) --van;
        while (tot < punten_.size() && opDag(tot)) ++tot;
        if (tot - van < 2) return std::nullopt;
        // The balance before the day: the last balance before it and the booked lines since.
        std::optional<__int128> voor;
        __int128 sinds = 0;
        for (size_t j = van; j-- > 0;) {
            const Punt& q = at(j);
            if (q.iNa) {
                voor = *q.iNa + sinds;
                break;
            }
            if (!q.geboekt()) break;
            sinds += q.iNetto;
        }
        __int128 netto = 0, geboektVoor = geboekt;
        for (size_t j = van; j < tot; ++j) netto += at(j).iNetto;
        for (size_t j = van; j <= k; ++j) geboektVoor -= at(j).iNetto;
        std::unordered_set<qint64> eerst;
        for (size_t j = van; j < tot; ++j)
            if (const Punt& q = at(j); q.iNa) eerst.insert(qint64(*q.iNa - q.iNetto));
        for (size_t j = van; j < tot; ++j) {
            const Punt& q = at(j);
            if (!q.iNa) continue;
            const __int128 begin = *q.iNa - netto;
            if (voor && begin != *voor) continue;
            if (eerst.count(qint64(begin))) return Dag{van, tot, begin, *q.iNa, geboektVoor};
        }
        return std::nullopt;
    }

    const std::vector<Punt>& punten_;
    Keten keten_;
};

bool bPast(__int128 centen) { return centen > -Geld::kCentenGrens && centen < Geld::kCentenGrens; }

}  // namespace

void SaldoVanBestandseinde(Import& imp, const std::function<std::optional<qint64>(int regel)>& stand,
                           bool werkmap) {
    const Import::Saldobron& bron = imp.saldobron;
    // F variants 4 and 5 take the line's amount out of a closing balance: no balance after a row.
    if (bron.iRegel <= 0 || (bron.cOptie == 'F' && (bron.iVariant == 4 || bron.iVariant == 5))) return;
    std::vector<Punt> punten = DataRegels(imp);
    const auto eerste = std::find_if(punten.begin(), punten.end(), [](const Punt& p) { return p.geboekt(); });
    if (eerste == punten.end()) return;
    const Punt& bovenste = *eerste;
    const Punt& onderste = *std::find_if(punten.rbegin(), punten.rend(), [](const Punt& p) { return p.geboekt(); });
    // The balance option must have read a data line at or before the first booked one: a balance
    // on a heading or a closing line stays as read.
    if (std::none_of(punten.begin(), std::next(eerste), [&](const Punt& p) { return p.iRegel == bron.iRegel; })) return;

    // B without the running-balance step (variants 1 to 3; 4 and 5 take it), as an opening balance,
    // reads the balance before the row.
    const bool voorRij = bron.cOptie == 'B' && bron.iVariant <= 3 && bSaldoIsBegin;
    bool kolom = false;
    std::optional<qint64> eenSaldo;  // the balance of every booked line, while they all carry the same
    int metSaldo = 0;
    for (Punt& p : punten) {
        if (p.bZonderSaldo) continue;
        const std::optional<qint64> w = stand(p.iRegel);
        if (!w) continue;
        kolom = kolom || *w != 0;
        if (p.geboekt()) {
            p.iNa = voorRij ? *w + qint64(p.iNetto) : *w;
            eenSaldo = metSaldo++ == 0 || eenSaldo == w ? w : std::nullopt;
        } else if (!voorRij) {
            p.iNa = *w;
        }
    }
    // A column zero or empty on every line is no balance: the statement opens at the stored one.
    if (!kolom) {
        sSaldo.clear();
        return;
    }
    // One balance on every booked line is the statement's, not one after each row: as read.
    if (metSaldo >= 2 && eenSaldo) return;

    const Keten op = Wandeling<true>(punten).loop(false);
    const Keten af = Wandeling<false>(punten).loop(false);
    enum class Grond { Keten, Datums, Definitie };
    Grond grond = Grond::Keten;
    bool oplopend = true;
    if (op.bHoudt != af.bHoudt && (op.bHoudt ? op.iVergeleken : af.iVergeleken) > 0) {
        oplopend = op.bHoudt;
    } else {
        // The booking dates of the oldest and newest booked rows, else the definition's reading: an
        // opening balance from the first line takes that line for the oldest, a closing one for the
        // newest.
        const QString& van = sDatum[bovenste.iRij];
        const QString& tot = sDatum[onderste.iRij];
        grond = van != tot ? Grond::Datums : Grond::Definitie;
        oplopend = van != tot ? van < tot : bSaldoIsBegin;
    }
    const Keten& gelopen = oplopend ? op : af;
    const Keten keten = gelopen.bHoudt ? gelopen
                        : oplopend     ? Wandeling<true>(punten).loop(true)
                                       : Wandeling<false>(punten).loop(true);
    if (!keten.iBegin) return;

    __int128 totaal = 0;
    for (const Punt& p : punten) totaal += p.iNetto;
    const __int128 begin = *keten.iBegin;
    if (!bPast(begin) || !bPast(begin + totaal)) return;

    const qint64 slot = qint64(begin) + Kastrel::iCentenUitTotaal(dTotaal);
    sSaldo = Geld::sTekst(bSaldoIsBegin ? qint64(begin) : slot, u',');

    if (!op.bHoudt && !af.bHoudt) {
        const int reden = grond == Grond::Datums ? (oplopend ? 1372 : 1373) : (oplopend ? 1374 : 1375);
        Log(Melding::sTekst(werkmap ? 1371 : 1370,
                            {{u"[VELD]", QString::number(bron.iVeld)},
                             Melding::wTekst(u"[REDEN]", reden),
                             {u"[REGEL]", QString::number(oplopend ? bovenste.iRegel : onderste.iRegel)},
                             {u"[BREUK]", QString::number(keten.iBreuk)}}));
    }
    if (keten.iEind && *keten.iEind != slot && bPast(*keten.iEind))
        Log(Melding::sTekst(1376, {{u"[EIND]", Geld::sTekst(slot, u',')},
                                   {u"[EIGEN]", Geld::sTekst(qint64(*keten.iEind), u',')},
                                   {u"[VERSCHIL]", Geld::sTekst(qint64(*keten.iEind) - slot, u',')}}));
}

}  // namespace Conversie::importengine
