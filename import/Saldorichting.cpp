// The balance a balance option took from the first data line, held against the order in which the
// file lists its rows: a file that runs the other way gets its balance from its other end. Text files
// and workbooks alike; each gives the balance of a line in its own way.
#include "core/Conversie.h"
#include "core/Geld.h"
#include "core/StatementHeader.h"
#include "import/ImportEngine.h"

#include <iterator>
#include <vector>

namespace Conversie::importengine {

namespace {

// One booked line: its number, what its rows add to the account, its first row and its balance
// after its own rows (none when the line carries none).
struct Stand {
    int iRegel = 0;
    qint64 iNetto = 0;
    int iRij = 0;
    std::optional<qint64> iNa;
};

// The booked lines in file order, from the rows of the table.
std::vector<Stand> GeboekteRegels() {
    std::vector<Stand> uit;
    uit.reserve(size_t(iAantalTransacties));
    for (int i = 1; i <= iAantalTransacties; ++i) {
        const int regel = iBronRegel[i];
        if (regel <= 0) continue;
        const qint64 c = Geld::wTabelbedrag(sBedrag[i]).iCenten();
        if (uit.empty() || uit.back().iRegel != regel) uit.push_back({regel, 0, i, std::nullopt});
        uit.back().iNetto += sDC[i] == u"C" ? c : -c;
    }
    return uit;
}

// Whether every balance, walking the lines in the given order, is the one before it plus the
// amounts since; *breuk gets the line where it is not. *vergeleken counts the pairs compared.
template <typename It>
bool bKetting(It van, It tot, int* breuk, int* vergeleken) {
    std::optional<qint64> vorig;
    qint64 tussen = 0;
    *vergeleken = 0;
    for (It it = van; it != tot; ++it) {
        if (!it->iNa) {
            tussen += it->iNetto;
            continue;
        }
        if (vorig) {
            ++*vergeleken;
            if (*it->iNa != *vorig + tussen + it->iNetto) {
                *breuk = it->iRegel;
                return false;
            }
        }
        vorig = it->iNa;
        tussen = 0;
    }
    return true;
}

enum class Richting { Onbekend, OudsteEerst, NieuwsteEerst };

}  // namespace

void SaldoVanBestandseinde(Import& imp, const std::function<std::optional<qint64>(int regel)>& stand,
                           const std::function<void(int boven, int onder)>& breuk) {
    const Import::Saldobron& bron = imp.saldobron;
    // F variants 4 and 5 take the line's amount out of a closing balance: no balance after a row.
    if (bron.iRegel <= 0 || sSaldo.isEmpty() || (bron.cOptie == 'F' && (bron.iVariant == 4 || bron.iVariant == 5)))
        return;
    std::vector<Stand> regels = GeboekteRegels();
    // Only a balance from the first booked line depends on the order of the lines.
    if (regels.size() < 2 || regels.front().iRegel != bron.iRegel) return;

    const bool begin = bron.cOptie == 'B';
    // B without the running-balance step (variants 1 to 3; 4 and 5 take it), as an opening balance,
    // reads the balance before the row.
    const bool voorRij = begin && bron.iVariant <= 3 && bSaldoIsBegin;
    bool kolom = false;
    for (Stand& s : regels) {
        const std::optional<qint64> w = stand(s.iRegel);
        if (w) s.iNa = voorRij ? *w + s.iNetto : *w;
        kolom = kolom || (w && *w != 0);
    }

    Richting richting = Richting::Onbekend;
    if (kolom) {
        int breukBoven = 0, breukOnder = 0, paren = 0;
        const bool boven = bKetting(regels.begin(), regels.end(), &breukBoven, &paren);
        const bool onder = bKetting(regels.rbegin(), regels.rend(), &breukOnder, &paren);
        if (!boven && !onder) {
            breuk(breukBoven, breukOnder);
            return;
        }
        if (paren > 0 && boven != onder) richting = boven ? Richting::OudsteEerst : Richting::NieuwsteEerst;
    }
    if (richting == Richting::Onbekend) {
        const QString& eerste = sDatum[regels.front().iRij];
        const QString& laatste = sDatum[regels.back().iRij];
        if (eerste == laatste) return;
        richting = eerste < laatste ? Richting::OudsteEerst : Richting::NieuwsteEerst;
    }
    // An opening balance from the first line takes that line for the oldest; a closing balance for
    // the newest.
    if ((richting == Richting::OudsteEerst) == bSaldoIsBegin) return;

    // The other end: the last line with a balance, and the lines after it; a balance the first line
    // alone carries has no other end.
    qint64 erna = 0;
    for (auto it = regels.rbegin(); it != std::prev(regels.rend()); ++it) {
        if (!it->iNa) {
            erna += it->iNetto;
            continue;
        }
        // Newest first: the lines after it are older, so the balance before them all is the opening.
        // Oldest first: they are newer, and the closing comes after them.
        const qint64 saldo = bSaldoIsBegin ? *it->iNa - it->iNetto - erna : *it->iNa + erna;
        sSaldo = Geld::sTekst(saldo, u',');
        return;
    }
}

}  // namespace Conversie::importengine
