/*
 * Turns the transaction table into statement lines for the accounting services, with helpers that
 * limit text by UTF-8 size and write amounts with a decimal point.
 */
#include "export/BankStatementLine.h"

#include "core/Conversie.h"
#include "core/TextHelpers.h"
#include "core/Geld.h"
#include "core/SortTransactions.h"

// Cuts on whole characters: "a€b" takes 1 + 3 + 1 bytes, so a limit of 4 gives "a€" and 3 gives
// "a". A surrogate pair counts as 4 bytes and is never split.
QString sKnipUtf8(const QString& tekst, qsizetype bytes) {
    qsizetype gebruikt = 0;
    qsizetype i = 0;
    while (i < tekst.size()) {
        const char32_t c = tekst[i].unicode();
        const bool paar = QChar::isHighSurrogate(c) && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate();
        const qsizetype lengte = paar ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (gebruikt + lengte > bytes) break;
        gebruikt += lengte;
        i += paar ? 2 : 1;
    }
    return i == tekst.size() ? tekst : tekst.left(i);
}

QString sBedragTekst(double dBedrag) {
    return Geld::sDoubleTekst(dBedrag, u'.');
}

namespace Conversie {

bool RegelUitTransactie(int i, BankStatementLine& regel) {
    // The row's cents, and the row check of every writer on its amount and mark.
    const Rijbedrag& bedrag = rijBedrag[i];
    if (bedrag.fout != Rijfout::Geen) return false;

    const QString d = sDatum[i];
    regel = BankStatementLine();
    // Relies on a yymmdd date: "240315" becomes "2024-03-15".
    regel.sDatum = QStringLiteral("20") + d.left(2) + u'-' + d.mid(2, 2) + u'-' + d.right(2);
    regel.dBedrag = double(bedrag.iCenten) / 100;
    regel.sTegrek = sTegrek[i];
    regel.sOmschr = sOmschr[i];
    regel.sNaam = sNaam[i];
    return true;
}

bool BouwAfschriftregels(QList<BankStatementLine>& regels, int* iFoutRij) {
    // Sorting comes first, so iFoutRij is a row number in the sorted table.
    SorteerTransacties();
    regels.clear();
    regels.reserve(iAantalTransacties);
    bool goed = true;
    for (int i = 1; i <= iAantalTransacties; ++i) {
        // The loop runs on after a fault so that every empty value date is still filled; `regels`
        // then keeps only the lines before the faulty row.
        if (sRenteDatum[i].isEmpty()) sRenteDatum.set(i, sDatum[i]);
        BankStatementLine regel;
        if (goed && !RegelUitTransactie(i, regel)) {
            goed = false;
            if (iFoutRij) *iFoutRij = i;
        }
        if (goed) regels.append(regel);
    }
    return goed;
}

}  // namespace Conversie
