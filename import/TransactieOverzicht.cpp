/*
 * Works directly on the shared transaction table, whose rows count from 1, for the list that shows
 * it. Totals are summed in whole cents in 128 bits and narrowed only when they fit; NieuwEindsaldo
 * then compares that sum with dTotaal and derives a closing balance when they differ. Cost markers
 * refer to other rows by number, so removing rows also rewrites the markers. The copy functions do
 * not read the table but the texts of the given model.
 */
#include "import/TransactieOverzicht.h"

#include "core/Conversie.h"
#include "core/TextHelpers.h"
#include "core/StatementHeader.h"
#include "core/Geld.h"
#include "core/Rij.h"
#include "import/Saldo.h"

#include <QAbstractItemModel>
#include <QDate>

#include <limits>
#include <vector>

namespace Conversie {

int iKlikRij = 0;
int iKlikKolom = 0;

namespace {

void resetKlik() { iKlikRij = iKlikKolom = 0; }
// The comma expression registers resetKlik while the program's static objects are initialised, so
// no call from elsewhere is needed.
[[maybe_unused]] const bool kResetGeregistreerd = (RegisterReset(&resetKlik), true);

const QString kKostenTeken = QStringLiteral("KST");
const QString kToegepast = QStringLiteral("V");

bool bDebet(int i) { return !rijBedrag[i].bCredit; }

// The cents are stored with their sign, so adding or subtracting rows needs no look at the mark.
qint64 iGetekendeCenten(int i) { return rijBedrag[i].iCenten; }

// The pieces of a cost marker: "KST|p" or "KST|p|V". The row number is the leading whole number
// of the second piece (0 when it has none).
struct KostenMarker {
    bool bKosten = false;
    qint64 iOuder = 0;
    bool bToegepast = false;
};

// "KST|7|V" gives row 7, applied; "KST" alone gives row 0. A number too large for qint64 also
// becomes 0, because toLongLong returns 0 on failure, and callers treat 0 as no row.
KostenMarker leesMarker(const QString& tekst) {
    KostenMarker m;
    if (!tekst.startsWith(kKostenTeken)) return m;
    m.bKosten = true;
    const QStringList delen = tekst.split(u'|');
    if (delen.size() >= 2) m.iOuder = Decimaal::uitPuntgetal(delen[1]).sGeheel(1).toLongLong();
    m.bToegepast = delen.size() >= 3 && delen[2] == kToegepast;
    return m;
}

// The marker with another row number in its second piece; the rest stays.
QString metOuder(const QString& tekst, qint64 ouder) {
    QStringList delen = tekst.split(u'|');
    // A bare "KST" has no row number to replace and stays as it is.
    if (delen.size() < 2) return tekst;
    delen[1] = QString::number(ouder);
    return delen.join(u'|');
}

// The sum of the rows, exact for any table (100000 rows of at most 2^63 cents each).
__int128 somExact() {
    __int128 som = 0;
    for (int i = 1; i <= iAantalTransacties; ++i) som += iGetekendeCenten(i);
    return som;
}

// The opening balance, read as typed, plus a total.
Eindsaldo eindsaldo(const QString& beginsaldo, qint64 totaal) {
    const Kastrel::Saldolezing begin = Kastrel::LeesGetyptSaldo(beginsaldo);
    // A refusal of the opening balance is passed on with its own reason, before any sum is tried.
    if (!begin.iCenten) return {std::nullopt, begin.sWeigering};
    const Kastrel::Saldolezing eind = Kastrel::BerekendSaldo(*begin.iCenten, totaal, Kastrel::Saldoveld::Eind);
    if (!eind.iCenten) return {std::nullopt, eind.sWeigering};
    return {Geld::sTekst(*eind.iCenten, u','), {}};
}

}  // namespace

QString sDatumSQL(const QString& jjmmdd) {
    return QStringLiteral("20") + jjmmdd.left(2) + u'-' + jjmmdd.mid(2, 2) + u'-' + jjmmdd.right(2);
}

QString sVervangNietASCII(const QString& tekst) {
    if (tekst.isEmpty()) return tekst;
    QByteArray bytes = tekst.toUtf8();
    // Works per byte, not per character: "é" takes two bytes in UTF-8 and becomes two blanks, "€"
    // becomes three, so the text can grow longer. What remains is plain ASCII, which fromLatin1
    // reads back unchanged.
    for (char& b : bytes)
        if (static_cast<unsigned char>(b) > 127) b = ' ';
    return QString::fromLatin1(bytes);
}

QString sTransactieCel(int i, int kolom) {
    switch (kolom) {
        case kKolomRekening: return sBankrekening;
        case kKolomBoekdatum: return sDatumSQL(sDatum[i]);
        case kKolomRentedatum: return sDatumSQL(sRenteDatum[i]);
        // The minus follows from the mark: a debit row with the text "12,50" is listed as
        // "-12,50".
        case kKolomBedrag: return bDebet(i) ? QStringLiteral("-") + sBedrag[i] : sBedrag[i];
        case kKolomDC: return sDC[i];
        case kKolomValuta: return sValuta;
        case kKolomNaam: return sNaam[i];
        case kKolomTegenrekening: return sTegrek[i];
        case kKolomOmschrijving: return sOmschr[i];
        default: return {};
    }
}

void VulLegeRentedatums() {
    for (int i = 1; i <= iAantalTransacties; ++i)
        if (sRenteDatum[i].isEmpty()) sRenteDatum.set(i, sDatum[i]);
}

QString sSomTekst() { return Geld::sTekst(somExact(), u','); }

std::optional<qint64> iSomCenten() {
    const __int128 som = somExact();
    // Tested before the cast, which would otherwise drop the upper bits and give a plausible but
    // wrong sum.
    if (som > std::numeric_limits<qint64>::max() || som < std::numeric_limits<qint64>::min()) return std::nullopt;
    return qint64(som);
}

Eindsaldo NieuwEindsaldo(std::optional<qint64> somCenten, const QString& beginsaldo) {
    if (!somCenten) {
        // Far past any balance; the total still follows the table, so that the save check refuses.
        dTotaal = double(somExact()) / 100.0;
        return {std::nullopt, Kastrel::sSaldoTeGroot(Kastrel::Saldoveld::Eind)};
    }
    // Compared in cents because dTotaal is a binary fraction. Equal sums return an empty result,
    // with neither balance nor refusal, and dTotaal stays untouched.
    if (*somCenten == Kastrel::iCentenUitTotaal(dTotaal)) return {};
    // Set before the opening balance is read, so dTotaal follows the table even when that balance
    // is refused. The balance itself is computed from the exact cents, not from this rounded
    // double.
    dTotaal = double(*somCenten) / 100.0;
    return eindsaldo(beginsaldo, *somCenten);
}

Eindsaldo EindsaldoUitTotaal(const QString& beginsaldo) {
    return eindsaldo(beginsaldo, Kastrel::iCentenUitTotaal(dTotaal));
}

bool bBewerkbareKolom(int kolom) {
    return bDatumKolom(kolom) || kolom == kKolomNaam || kolom == kKolomTegenrekening || kolom == kKolomOmschrijving;
}

bool bDatumKolom(int kolom) { return kolom == kKolomBoekdatum || kolom == kKolomRentedatum; }

bool bZetCel(int i, int kolom, const QString& waarde) {
    if (i < 1 || i > iAantalTransacties || !bBewerkbareKolom(kolom)) return false;
    if (bDatumKolom(kolom)) {
        const QDate datum = QDate::fromString(waarde, QStringLiteral("yyyy-MM-dd"));
        // The table keeps two digits of the year and sDatumSQL always puts "20" before them, so
        // 1999 would come back as 2099.
        if (!datum.isValid() || datum.year() < 2000 || datum.year() > 2099) return false;
        // "2024-03-15" becomes "240315"; the fixed positions hold because the format above has
        // already matched.
        const QString jjmmdd = waarde.mid(2, 2) + waarde.mid(5, 2) + waarde.mid(8, 2);
        (kolom == kKolomBoekdatum ? sDatum : sRenteDatum).set(i, jjmmdd);
        return true;
    }
    TextArray& doel = kolom == kKolomNaam ? sNaam : kolom == kKolomTegenrekening ? sTegrek : sOmschr;
    doel.set(i, waarde);
    return true;
}

void DraaiDebetCredit() {
    // The second argument of ZetTeken is true for credit, so passing "is debit" turns each row
    // round.
    for (int i = 1; i <= iAantalTransacties; ++i) ZetTeken(i, bDebet(i));
}

// A row with an empty value date ends up with an empty booking date, since the two texts are
// simply exchanged.
void WisselDatums() {
    for (int i = 1; i <= iAantalTransacties; ++i) std::swap(sDatum.at(i), sRenteDatum.at(i));
}

// Goes through the rows from the top and applies each cost row at most once. With row p at 10000
// cents and its cost row at -250, p becomes 10250; with the cost row at +250 it becomes 9750. The
// cost row keeps its own amount and only its marker changes.
int CorrigeerKostenRijen() {
    const int n = iAantalTransacties;
    int toegepast = 0;
    for (int r = 1; r <= n; ++r) {
        const KostenMarker m = leesMarker(sKostenINFO[r]);
        // The range test also makes the narrowing to int below lossless, and a row naming itself
        // is skipped because it would wipe out its own amount.
        if (!m.bKosten || m.bToegepast || m.iOuder < 1 || m.iOuder > n || m.iOuder == r) continue;
        const int p = int(m.iOuder);
        // Taken from both rows before either setter runs, so that the change of mark cannot
        // influence the result.
        const qint64 nieuw = iGetekendeCenten(p) - iGetekendeCenten(r);
        ZetTeken(p, nieuw > 0);
        ZetBedrag(p, nieuw < 0 ? -nieuw : nieuw);
        QStringList delen = sKostenINFO[r].split(u'|');
        while (delen.size() < 3) delen << QString();
        // "KST|4" is first padded to three pieces and then becomes "KST|4|V", which leesMarker
        // recognises on the next run.
        delen[2] = kToegepast;
        sKostenINFO.set(r, delen.join(u'|'));
        ++toegepast;
    }
    return toegepast;
}

int VerwijderOpOmschrijving(const QString& filter, bool behouden) {
    const int n = iAantalTransacties;
    // Every text contains the empty text, so without this test an empty filter would remove the
    // whole table when behouden is false.
    if (filter.isEmpty() || n <= 0) return 0;

    // Where every row goes (0: removed), then one move of each kept row.
    std::vector<int> nieuweRij(size_t(n) + 1, 0);
    // Counts the kept rows and so hands out their new numbers. If only row 2 of 4 goes, rows 1, 3
    // and 4 map to 1, 2 and 3, and row 2 keeps 0.
    int blijft = 0;
    for (int i = 1; i <= n; ++i) {
        const bool bevat = sOmschr[i].contains(filter, Qt::CaseInsensitive);
        if (bevat != behouden) continue;
        nieuweRij[size_t(i)] = ++blijft;
    }
    if (blijft == n) return 0;

    // The rows move first. In the loop below j is therefore a new row number, while the number
    // inside each marker is still an old one, which nieuweRij translates.
    HerschikRijen(nieuweRij, blijft);
    for (int j = 1; j <= blijft; ++j) {
        const KostenMarker m = leesMarker(sKostenINFO[j]);
        if (!m.bKosten) continue;
        // With row 2 removed, "KST|3" becomes "KST|2" and "KST|2" becomes "KST|0", which
        // CorrigeerKostenRijen skips. Old numbers are bounded by the old count n, not by blijft.
        const int naar = m.iOuder >= 1 && m.iOuder <= n ? nieuweRij[size_t(m.iOuder)] : 0;
        sKostenINFO.set(j, metOuder(sKostenINFO[j], naar));
    }
    iAantalTransacties = blijft;
    return n - blijft;
}

std::optional<QString> sKopieLijst(const QAbstractItemModel& lijst) {
    const int rijen = lijst.rowCount();
    const int kolommen = lijst.columnCount();
    if (rijen <= 0) return std::nullopt;
    QString uit;
    // Only an estimate of 16 characters per cell, with one extra row for the headings; a longer
    // text still grows the string as needed.
    uit.reserve(qsizetype(rijen + 1) * kolommen * 16);
    for (int c = 0; c < kolommen; ++c) {
        uit += lijst.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        uit += c + 1 < kolommen ? QStringLiteral("\t") : QStringLiteral("\r\n");
    }
    for (int r = 0; r < rijen; ++r)
        for (int c = 0; c < kolommen; ++c) {
            uit += sVervangNietASCII(lijst.data(lijst.index(r, c), Qt::DisplayRole).toString());
            uit += c + 1 < kolommen ? QStringLiteral("\t") : QStringLiteral("\r\n");
        }
    return uit;
}

std::optional<QString> sKopieCel(const QAbstractItemModel& lijst, int rij, int kolom) {
    if (rij < 0 || rij >= lijst.rowCount() || kolom < 0 || kolom >= lijst.columnCount()) return std::nullopt;
    return lijst.data(lijst.index(rij, kolom), Qt::DisplayRole).toString();
}

// Unlike a line of sKopieLijst, the result ends in a tab after the last cell and has no line
// break.
std::optional<QString> sKopieRij(const QAbstractItemModel& lijst, int rij) {
    if (rij < 0 || rij >= lijst.rowCount()) return std::nullopt;
    QString uit;
    for (int c = 0; c < lijst.columnCount(); ++c)
        uit += sVervangNietASCII(lijst.data(lijst.index(rij, c), Qt::DisplayRole).toString()) + u'\t';
    return uit;
}

}  // namespace Conversie
