#include "core/Conversie.h"

#include "core/CoreSettings.h"
#include "core/ErrorLog.h"
#include "core/Meldingen.h"
#include "core/ParseFunctions.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"

#include <vector>

namespace Conversie {

void ResetStatementHeader();

TextArray sNaam("sNaam", kMaxTransacties);
TextArray sOmschr("sOmschr", kMaxTransacties);
TextArray sDatum("sDatum", kMaxTransacties);
TextArray sRenteDatum("sRenteDatum", kMaxTransacties);
TextArray sBedrag("sBedrag", kMaxTransacties);
TextArray sDC("sDC", kMaxTransacties);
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

void VoegRijToe(Rij&& rij) {
    const int n = iAantalTransacties + 1;
    sDatum.store(n, std::move(rij.sDatum));
    sRenteDatum.store(n, std::move(rij.sRenteDatum));
    sBedrag.store(n, std::move(rij.sBedrag));
    sDC.store(n, std::move(rij.sDC));
    sNaam.store(n, std::move(rij.sNaam));
    sCode.store(n, std::move(rij.sCode));
    sOmschr.store(n, std::move(rij.sOmschr));
    sEREF.store(n, std::move(rij.sEREF));
    sTegrek.store(n, std::move(rij.sTegrek));
    sKostenINFO.store(n, std::move(rij.sKostenINFO));
    iBronRegel.store(n, int(rij.iBronRegel));
    iAantalTransacties = n;
}

namespace {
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
    for (TextArray* a : {&sNaam, &sOmschr, &sDatum, &sRenteDatum, &sBedrag, &sDC, &sCode, &sTegrek, &sEREF,
                         &sKostenINFO, &sRegels})
        a->redim(kMaxTransacties);
    iBronRegel.redim(kMaxTransacties);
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
    for (auto* r : resets()) r();
}

}  // namespace Conversie
