#pragma once

#include "core/BoundedArray.h"
#include "core/TextHelpers.h"

#include <QString>

// The program-wide conversion state. Every subsystem reads and writes these by name.
namespace Conversie {

inline constexpr qsizetype kMaxTransacties = 100000;  // rows 1..100000
inline constexpr qsizetype kMaxRegels = 100000;       // input lines 0..100000
inline constexpr qsizetype kMaxVelden = 100;          // fields 0..100 of one line
inline constexpr qsizetype kMaxBankdefinities = 1000; // definitions 1..1000 per table
inline constexpr qsizetype kMaxINIregels = 1000;      // settings lines 0..1000
inline constexpr qsizetype kMaxTaalTeksten = 500;     // interface texts by number

// What a row's amount and mark add to a balance, decided from the two texts by the one row reading
// (Geld::iStriktBedrag) and the one mark rule (bCredit) whenever they are set, and kept beside them.
struct Rijbedrag {
    // Signed: below zero for a debit. An amount the row reading refuses has the value of its leading
    // number (Geld::wTabelbedrag), and the fault Bedrag.
    qint64 iCenten = 0;
    bool bCredit = true;  // by bCredit, also for a mark that is none
    Rijfout fout = Rijfout::Teken;  // Geen, Teken or Bedrag: what keeps the amount out of a statement
};

// A column of the transaction table that every layer reads and only core writes: the amount, the
// mark and their Rijbedrag change together, through VoegRijToe and the edits of core/Rij.h.
template <class T>
class Rijkolom : private BoundedArray<T> {
    using Basis = BoundedArray<T>;

  public:
    using Basis::Basis;
    using Basis::count;
    using Basis::get;
    using Basis::inRange;
    using Basis::name;
    using Basis::ubound;
    using Basis::written;
    using Basis::operator[];
    const std::vector<T>& items() const { return Basis::items(); }

  private:
    friend struct Tabelschrijver;
};

// Transaction table: rows 1..iAantalTransacties; element 0 is never a row.
extern TextArray sNaam;
extern TextArray sOmschr;
extern TextArray sDatum;       // booking date yymmdd
extern TextArray sRenteDatum;  // value date yymmdd, empty = the booking date
extern Rijkolom<QString> sBedrag;  // unsigned amount with decimal comma
extern Rijkolom<QString> sDC;      // "D" or "C"
extern Rijkolom<Rijbedrag> rijBedrag;  // the signed cents of the amount and mark beside it
extern TextArray sCode;
extern TextArray sTegrek;
extern TextArray sEREF;
extern TextArray sKostenINFO;  // "KST|" + number of the row a cost row belongs to
// The file line or sheet row (from 1) a row was read from, 0 for a row of no line (a counter
// booking, a table filled otherwise): what a report names the row by.
extern BoundedArray<int> iBronRegel;

extern TextArray sRegels;           // input lines from element 0
extern TextArray sVelden;           // fields of the current line
extern TextArray sVoorbeeldVelden;  // sample copy of sVelden

extern TextArray sStandaardCode, sStandaardGegevens, sStandaardHerkenning, sStandaardBanknaam;
extern TextArray sStuurCode, sStuurGegevens, sStuurHerkenning, sStuurBanknaam;
extern TextArray sINIregels;
extern TextArray sTaalTeksten;
extern BoundedArray<int> iPaypalOptieKolommen;

extern bool bOMSNAAMVERW;
extern bool bOMSIBANVERW;
extern bool bOMSBICVERW;
extern bool bOMSOMSVERW;
extern bool bONLYREADABLE;
extern bool bBatchModus;
extern bool bKoersECB;
extern bool bRegelVoorbewerken;
extern double dKoers;
extern int iPaypalNettoKolom;

extern int iAantalTransacties;
extern int iAantalRegels;
extern int iAantalStuurcodes;
extern int iINIlaatsteRegel;
extern int iLaatsteVeld;
extern bool bLeesFout;

extern QString sEersteDatum;
extern QString sLaatsteDatum;
extern QString sScheidingsteken;

// Column texts of the last column-mode split: sKolom0 .. sKolom18.
inline constexpr int kKolommen = 19;
extern QString sKolom[kKolommen];
inline QString& sKolom0 = sKolom[0];
inline QString& sKolom1 = sKolom[1];
inline QString& sKolom2 = sKolom[2];
inline QString& sKolom3 = sKolom[3];
inline QString& sKolom4 = sKolom[4];
inline QString& sKolom5 = sKolom[5];
inline QString& sKolom6 = sKolom[6];
inline QString& sKolom7 = sKolom[7];
inline QString& sKolom8 = sKolom[8];
inline QString& sKolom9 = sKolom[9];
inline QString& sKolom10 = sKolom[10];
inline QString& sKolom11 = sKolom[11];
inline QString& sKolom12 = sKolom[12];
inline QString& sKolom13 = sKolom[13];
inline QString& sKolom14 = sKolom[14];
inline QString& sKolom15 = sKolom[15];
inline QString& sKolom16 = sKolom[16];
inline QString& sKolom17 = sKolom[17];
inline QString& sKolom18 = sKolom[18];

// Set by the start-up.
extern QString sProgrammaNaam;
extern QString sProgrammaVersie;

// Options of the main window that importers and writers read. The main window keeps it in step
// with its controls; batch mode leaves it at its start state.
struct Opties {
    bool CBmaand = false;
    bool CBdag = false;
    bool CBnietIBAN = false;
    bool CBReparatie = false;
    bool CBfiltOMSCH = false;
    bool CBomsManagement = false;
    bool MboekdatAAN = false;
    bool MfiltAf = false;
    bool MfiltBij = false;
};
extern Opties opties;

// Puts the whole state back as at program start (also the parts that other layers register).
void ResetState();
// Layers above the core register the reset of their own module state here.
void RegisterReset(void (*reset)());

}  // namespace Conversie
