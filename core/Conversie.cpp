/*
 * Holds the tables and counters that a conversion shares, and the routines that keep the
 * transaction columns in step. Element n of each column belongs to transaction n, counted from 1,
 * and iAantalTransacties is the number of the last one. The amount text, its mark and the amount
 * read from both sit in three columns written through Tabelschrijver, so the routines that change
 * one also update the reading. ResetState clears this state and then runs the resets registered
 * with RegisterReset.
 */
#include "core/Conversie.h"

#include "core/CoreSettings.h"
#include "core/ErrorLog.h"
#include "core/Geld.h"
#include "core/Meldingen.h"
#include "core/ParseFunctions.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"
#include "core/Tabelkolommen.h"

#include <type_traits>
#include <vector>

namespace Conversie {

void ResetStatementHeader();

TextArray sNaam("sNaam", kMaxTransacties);
TextArray sOmschr("sOmschr", kMaxTransacties);
TextArray sDatum("sDatum", kMaxTransacties);
TextArray sRenteDatum("sRenteDatum", kMaxTransacties);
Rijkolom<QString> sBedrag("sBedrag", kMaxTransacties);
Rijkolom<QString> sDC("sDC", kMaxTransacties);
Rijkolom<Rijbedrag> rijBedrag("rijBedrag", kMaxTransacties);
TextArray sCode("sCode", kMaxTransacties);
TextArray sTegrek("sTegrek", kMaxTransacties);
TextArray sEREF("sEREF", kMaxTransacties);
TextArray sKostenINFO("sKostenINFO", kMaxTransacties);
BoundedArray<int> iBronRegel("iBronRegel", kMaxTransacties);

TextArray sRegels("sRegels", kMaxRegels);
TextArray sVelden("sVelden", kMaxVelden);
TextArray sVoorbeeldVelden("sVoorbeeldVelden", kMaxVelden);

TextArray sStandaardCode("sStandaardCode", kMaxBankdefinities);
TextArray sStandaardGegevens("sStandaardGegevens", kMaxBankdefinities);
TextArray sStandaardHerkenning("sStandaardHerkenning", kMaxBankdefinities);
TextArray sStandaardBanknaam("sStandaardBanknaam", kMaxBankdefinities);
TextArray sStuurCode("sStuurCode", kMaxBankdefinities);
TextArray sStuurGegevens("sStuurGegevens", kMaxBankdefinities);
TextArray sStuurHerkenning("sStuurHerkenning", kMaxBankdefinities);
TextArray sStuurBanknaam("sStuurBanknaam", kMaxBankdefinities);
TextArray sINIregels("sINIregels", kMaxINIregels);
TextArray sTaalTeksten("sTaalTeksten", kMaxTaalTeksten);
BoundedArray<int> iPaypalOptieKolommen("iPaypalOptieKolommen", -1);

bool bOMSNAAMVERW = false;
bool bOMSIBANVERW = false;
bool bOMSBICVERW = false;
bool bOMSOMSVERW = false;
bool bONLYREADABLE = false;
bool bBatchModus = false;
bool bKoersECB = false;
bool bRegelVoorbewerken = false;
double dKoers = 1.0;
int iPaypalNettoKolom = 0;

int iAantalTransacties = 0;
int iAantalRegels = 0;
int iAantalStuurcodes = 0;
int iINIlaatsteRegel = 0;
int iLaatsteVeld = 0;
bool bLeesFout = false;

QString sEersteDatum;
QString sLaatsteDatum;
QString sScheidingsteken;
QString sKolom[kKolommen];

QString sProgrammaNaam;
QString sProgrammaVersie;

Opties opties;

namespace {

TextArray& bedragKolom() { return Tabelschrijver::kolom(sBedrag); }
TextArray& tekenKolom() { return Tabelschrijver::kolom(sDC); }
BoundedArray<Rijbedrag>& centenKolom() { return Tabelschrijver::kolom(rijBedrag); }

const QString kCredit = QStringLiteral("C");
const QString kDebet = QStringLiteral("D");

}  // namespace

namespace {

// Moves the strings out of rij, so whatever is read from them must be read before the call.
// iAantalTransacties rises last: when the table is full the first store throws BoundsError, with
// the count and the columns unchanged.
void voegToe(Rij&& rij, const Rijbedrag& bedrag) {
    const int n = iAantalTransacties + 1;
    // A readable one-character mark becomes the shared C or D, so rows need no string of their own
    // for it; with Rijfout::Teken the text stays as it came.
    if (bedrag.fout != Rijfout::Teken && rij.sDC.size() == 1) rij.sDC = bedrag.bCredit ? kCredit : kDebet;
    sDatum.store(n, std::move(rij.sDatum));
    sRenteDatum.store(n, std::move(rij.sRenteDatum));
    bedragKolom().store(n, std::move(rij.sBedrag));
    tekenKolom().store(n, std::move(rij.sDC));
    centenKolom().store(n, Rijbedrag(bedrag));
    sNaam.store(n, std::move(rij.sNaam));
    sCode.store(n, std::move(rij.sCode));
    sOmschr.store(n, std::move(rij.sOmschr));
    sEREF.store(n, std::move(rij.sEREF));
    sTegrek.store(n, std::move(rij.sTegrek));
    sKostenINFO.store(n, std::move(rij.sKostenINFO));
    iBronRegel.store(n, int(rij.iBronRegel));
    iAantalTransacties = n;
}

}  // namespace

// Adds the row even when its amount cannot be read; the error is kept in the row's Rijbedrag.
void VoegRijToe(Rij&& rij) {
    const Rijbedrag bedrag = LeesRijbedrag(rij.sBedrag, rij.sDC);
    voegToe(std::move(rij), bedrag);
}

// Checks booking date, value date and amount in that order and returns the first error. rij is
// moved only after all three pass, so a refused row leaves the table and the caller's rij
// unchanged. An empty value date is accepted.
Rijfout VoegGekeurdeRijToe(Rij&& rij) {
    if (!bIsDDMMdatum(rij.sDatum)) return Rijfout::Boekdatum;
    if (!rij.sRenteDatum.isEmpty() && !bIsDDMMdatum(rij.sRenteDatum)) return Rijfout::Valutadatum;
    const Rijbedrag bedrag = LeesRijbedrag(rij.sBedrag, rij.sDC);
    if (bedrag.fout != Rijfout::Geen) return bedrag.fout;
    voegToe(std::move(rij), bedrag);
    return Rijfout::Geen;
}

void ZetBedragEnTeken(int r, const QString& bedrag, const QString& dc) {
    centenKolom().set(r, LeesRijbedrag(bedrag, dc));
    bedragKolom().set(r, bedrag);
    tekenKolom().set(r, dc);
}

void ZetBedrag(int r, qint64 bedrag, QChar scheiding) {
    bedragKolom().set(r, Geld::sTekst(bedrag, scheiding));
    // The sign of iCenten follows the direction: 1250 on a debit row is stored as -1250. A
    // negative or too large amount, or a row that had an error, is read again from the new text.
    Rijbedrag& b = centenKolom().at(r);
    if (b.fout == Rijfout::Geen && bedrag >= 0 && bedrag < Geld::kCentenGrens) {
        // The text just written is a plain amount of at most twelve whole digits: the row reading
        // gives `bedrag` back.
        b.iCenten = b.bCredit ? bedrag : -bedrag;
    } else {
        b = LeesRijbedrag(sBedrag[r], sDC[r]);
    }
}

// A row in credit with iCenten 500 gets -500 when turned to debit; setting the same mark again
// changes nothing. A row with an error is read again from both texts, since the new mark may
// settle it.
void ZetTeken(int r, bool credit) {
    tekenKolom().set(r, credit ? kCredit : kDebet);
    Rijbedrag& b = centenKolom().at(r);
    if (b.fout == Rijfout::Geen) {
        // The amount read already stays; only its direction follows the mark.
        if (b.bCredit != credit) b.iCenten = -b.iCenten;
        b.bCredit = credit;
    } else {
        b = LeesRijbedrag(sBedrag[r], sDC[r]);
    }
}

// nieuweRij[i] is the new number of row i, 0 for a removed row; element 0 is unused. Rows move in
// place from low to high, so a row may only move down: a higher target would overwrite one not yet
// moved. With {0, 1, 0, 2} and blijft 2, row 3 moves to place 2 and place 3 is emptied.
// iAantalTransacties is left to the caller.
void HerschikRijen(const std::vector<int>& nieuweRij, int blijft) {
    const int n = int(nieuweRij.size()) - 1;
    VoorElkeKolom([&](auto& kolom) {
        using T = std::decay_t<decltype(kolom[0])>;
        for (int i = 1; i <= n; ++i) {
            const int j = nieuweRij[size_t(i)];
            if (j != 0 && j != i) kolom.at(j) = std::move(kolom.at(i));
        }
        for (int i = blijft + 1; i <= n; ++i) kolom.at(i) = T{};
    });
}

// Empties the columns at their present bound; iAantalTransacties keeps its value.
void WisRijen() {
    VoorElkeKolom([](auto& kolom) { kolom.redim(kolom.ubound()); });
}

namespace {
// Made on first use, so a static initialiser elsewhere can register before the globals here exist.
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

void RegisterReset(void (*reset)()) {
    for (auto* r : resets())
        if (r == reset) return;
    resets().push_back(reset);
}

void ResetState() {
    VoorElkeKolom([](auto& kolom) { kolom.redim(kMaxTransacties); });
    sRegels.redim(kMaxTransacties);
    sVelden.redim(kMaxVelden);
    sVoorbeeldVelden.redim(kMaxVelden);
    for (TextArray* a : {&sStandaardCode, &sStandaardGegevens, &sStandaardHerkenning, &sStandaardBanknaam,
                         &sStuurCode, &sStuurGegevens, &sStuurHerkenning, &sStuurBanknaam})
        a->redim(kMaxBankdefinities);
    sINIregels.redim(kMaxINIregels);
    sTaalTeksten.redim(kMaxTaalTeksten);
    sTaalTekstenNL.redim(kMaxTaalTeksten);
    sTaalTekstenEN.redim(kMaxTaalTeksten);
    iPaypalOptieKolommen.redim(-1);

    bOMSNAAMVERW = bOMSIBANVERW = bOMSBICVERW = bOMSOMSVERW = false;
    bONLYREADABLE = bBatchModus = bKoersECB = bRegelVoorbewerken = false;
    dKoers = 1.0;
    iPaypalNettoKolom = 0;
    iAantalTransacties = iAantalRegels = iAantalStuurcodes = iINIlaatsteRegel = iLaatsteVeld = 0;
    bLeesFout = false;
    sEersteDatum.clear();
    sLaatsteDatum.clear();
    sScheidingsteken.clear();
    for (QString& k : sKolom) k.clear();
    sProgrammaNaam.clear();
    sProgrammaVersie.clear();
    opties = Opties{};
    ResetStatementHeader();

    ErrorLog::Reset();
    ParseFunctions::Reset();
    // Last, so that a registered reset finds the shared state above already cleared.
    for (auto* r : resets()) r();
}

}  // namespace Conversie
