/*
 * Translates between type codes, file types and file names for saving a statement. The table in
 * soort() is the one source of names and extensions; the offered list, the filter text and the
 * code found from a file name all build on it. A setting or ending that is not recognised falls
 * back to a fixed choice instead of failing.
 */
#include "writers/Bestandssoorten.h"

#include <array>

namespace Kastrel {

namespace {

// The code is used directly as the index, so the entries must stay in code order and callers must
// keep to 0..7.
const Bestandssoort& soort(int code) {
    static const Bestandssoort soorten[] = {
        {0, QStringLiteral("XML bestand .xml"), QStringLiteral("xml")},
        {1, QStringLiteral("MT940 bestand .sta"), QStringLiteral("sta")},
        {2, QStringLiteral("MT940 bestand .940"), QStringLiteral("940")},
        {3, QStringLiteral("MT940 bestand .txt"), QStringLiteral("txt")},
        {4, QStringLiteral("MT940 bestand .pcc"), QStringLiteral("pcc")},
        {5, QStringLiteral("CODA bestand .cod"), QStringLiteral("cod")},
        {6, QStringLiteral("OFX bestand .ofx"), QStringLiteral("ofx")},
        {7, QStringLiteral("SWI bestand .swi"), QStringLiteral("swi")},
    };
    return soorten[code];
}

// The whole number EXTENTIE stands for, 0 when it is none (empty, not a number, a fraction).
int iExtentieInstelling(const QString& tekst) {
    const QString t = tekst.trimmed();
    qsizetype eind = 0;
    while (eind < t.size() && t[eind].isDigit()) ++eind;
    // At most two digits count: "07" gives 7, but "007" gives 0.
    if (eind == 0 || eind > 2) return 0;
    // A fraction of zeros is accepted: "3.00" gives 3 and "3.5" gives 0.
    if (eind + 1 < t.size() && t[eind] == u'.' && t[eind + 1].isDigit()) {
        for (qsizetype i = eind + 1; i < t.size() && t[i].isDigit(); ++i)
            if (t[i] != u'0') return 0;
    }
    return t.left(eind).toInt();
}

}  // namespace

QList<Bestandssoort> AangebodenBestandssoorten(const QString& extentie, int uitvoersoort) {
    if (uitvoersoort >= 50 && uitvoersoort <= 59) return {soort(0)};
    using Volgorde = std::array<int, 7>;
    // The row index is the preferred code and each row begins with it. Row 0 equals row 2, so
    // without a usable setting .940 comes first.
    static const Volgorde volgorde[] = {
        {2, 1, 3, 4, 5, 6, 7},  // any other value
        {1, 2, 3, 4, 5, 6, 7}, {2, 1, 3, 4, 5, 6, 7}, {3, 1, 2, 4, 5, 6, 7}, {4, 1, 2, 3, 5, 6, 7},
        {5, 1, 2, 3, 6, 4, 7}, {6, 1, 2, 3, 5, 4, 7}, {7, 1, 2, 3, 5, 4, 6},
    };
    const int code = iExtentieInstelling(extentie);
    QList<Bestandssoort> uit;
    for (int c : volgorde[code >= 1 && code <= 7 ? code : 0]) uit << soort(c);
    return uit;
}

QString sBestandsfilter(const Bestandssoort& s) { return s.naam + QStringLiteral(" (*.") + s.extensie + u')'; }

int iExtentieVanBestand(const QString& bestandsnaam) {
    const QString einde = bestandsnaam.right(3).toUpper();
    for (int code = 1; code <= 7; ++code)
        if (einde == soort(code).extensie.toUpper()) return code;
    return 1;
}

QString sVoorgesteldeNaam(int bestandsnaamSoort, const QString& rekening, const QString& invoernaam) {
    if (bestandsnaamSoort == 1) {
        QString naam = rekening;
        naam.remove(u'/');
        return rekening.isEmpty() ? QStringLiteral("output") : naam;
    }
    // A negative count would make left() return the whole text; with the lower bound of 0 a name
    // shorter than four characters gives an empty proposal.
    if (bestandsnaamSoort == 2) return invoernaam.left(qMax<qsizetype>(0, invoernaam.size() - 4));
    return {};
}

}  // namespace Kastrel
