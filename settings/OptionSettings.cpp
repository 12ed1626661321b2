/*
 * Translates between menu items and the keys of section 1 of the settings held in memory. Two
 * fixed tables tie item names to keys: one for groups with a single checkmark, one for on/off
 * switches. LeesStartOpties reads the keys into the module variables and returns the items to
 * tick, so the settings must be loaded before it runs. KiesOptie and SchakelOptie go the other way
 * and store a choice under its key. Both directions work on the table in memory; nothing here
 * writes the settings file itself.
 */
#include "settings/OptionSettings.h"

#include "core/Conversie.h"
#include "settings/IniFile.h"
#include "settings/StatementNumber.h"

#include <cstring>

namespace Conversie {

int iBestandsnaamSoort = 0;
QString sBronDir;
QString sSaveDir;

}  // namespace Conversie

namespace Menuopties {

using namespace Conversie;

namespace {

void resetOpties() {
    iBestandsnaamSoort = 0;
    sBronDir.clear();
    sSaveDir.clear();
}

QString s(const char* latin1) { return QString::fromLatin1(latin1); }

QString lees(const char* sleutel) { return sINIlees(s(sleutel), 1); }
void schrijf(const char* sleutel, const QString& waarde) { INIschrijf(s(sleutel), 1, waarde, false); }

// "exact": the value is "true"; an empty value first becomes the default, which is written back.
bool exact(const char* sleutel, const char* standaard) {
    // Only an empty or absent value is replaced by the default. "True" or "1" stays stored as it
    // is and counts as false, because the comparison is case-sensitive.
    QString waarde = lees(sleutel);
    if (waarde.isEmpty()) {
        waarde = s(standaard);
        schrijf(sleutel, waarde);
    }
    return waarde == u"true";
}

// "any case": the value, upper-cased, is "TRUE"; nothing is written back.
bool welkeCase(const char* sleutel) { return lees(sleutel).toUpper() == u"TRUE"; }

// The number a text begins with, fraction included; 0 for a text that begins with none.
double getal(const QString& tekst) {
    qsizetype i = 0;
    while (i < tekst.size() && tekst[i] == u' ') ++i;
    // Scans optional sign, digits, then a point with more digits, and converts just that part: "
    // 7abc" gives 7, "2.5x" gives 2.5. A lone "-" or an empty text fails the conversion and gives
    // 0.
    qsizetype eind = i;
    if (eind < tekst.size() && (tekst[eind] == u'-' || tekst[eind] == u'+')) ++eind;
    while (eind < tekst.size() && tekst[eind].isDigit()) ++eind;
    if (eind < tekst.size() && tekst[eind] == u'.') {
        ++eind;
        while (eind < tekst.size() && tekst[eind].isDigit()) ++eind;
    }
    bool ok = false;
    const double waarde = tekst.mid(i, eind - i).toDouble(&ok);
    return ok ? waarde : 0.0;
}

}  // namespace

const std::vector<Keuze>& Keuzes() {
    // Items of one group share the exact key text, and Groep returns them in this order, so moving
    // a row changes the order its callers get. The EXTENTIE values must agree with the comparisons
    // in LeesStartOpties, which do not consult this table.
    static const std::vector<Keuze> keuzes = {
        {"MBnBankrekeningnr", "BSTNSOORT", "1"},  {"MBbBronnaam", "BSTNSOORT", "2"},
        {"MIexsta", "EXTENTIE", "1"},             {"MIex940", "EXTENTIE", "2"},
        {"MIextxt", "EXTENTIE", "3"},             {"MIexswi", "EXTENTIE", "7"},
        {"MIexpcc", "EXTENTIE", "4"},             {"MIexcod", "EXTENTIE", "5"},
        {"MIexofx", "EXTENTIE", "6"},             {"MENUbankingevenUIT", "BANKINGEVEN", "false"},
        {"MENUbankingevenAAN", "BANKINGEVEN", "true"}, {"MboekdatAAN", "BOEKDAT", "true"},
        {"MboekdatUIT", "BOEKDAT", "false"},      {"MENUdagafslAAN", "DAGAFSL", "true"},
        {"MENUdagaflUIT", "DAGAFSL", "false"},    {"MupdateAAN", "UPDATE", "true"},
        {"MupdateUIT", "UPDATE", "false"},
    };
    return keuzes;
}

// The name must match exactly, letter case included; nullptr for an unknown item. The pointer
// stays valid, since the table is a constant static.
const Keuze* ZoekKeuze(const QString& item) {
    for (const Keuze& k : Keuzes())
        if (item == QLatin1String(k.item)) return &k;
    return nullptr;
}

QStringList Groep(const char* sleutel) {
    QStringList items;
    for (const Keuze& k : Keuzes())
        if (std::strcmp(k.sleutel, sleutel) == 0) items << s(k.item);
    return items;
}

const std::vector<Schakelaar>& Schakelaars() {
    // The first four rows must stay first and keep a non-null vlag: LeesStartOpties takes them by
    // position and writes through the pointer unchecked.
    static const std::vector<Schakelaar> schakelaars = {
        {"MENUdubnaam", "OMSNAAMVERW", &bOMSNAAMVERW},
        {"MENUverwREKnr", "OMSIBANVERW", &bOMSIBANVERW},
        {"MENUdelBIC", "OMSBICVERW", &bOMSBICVERW},
        {"MENUdelOMS", "OMSOMSVERW", &bOMSOMSVERW},
        {"MENUdeltegrek", "DELTEGREK", nullptr},
        {"MENUnoIBANtegrek", "NOIBANTEGREK", nullptr},
        {"MIonlyreadable", "ONLYREADABLE", &bONLYREADABLE},
        {"MIbookdateIStentaldate", "BOOKISEFFDATE", nullptr},
        {"MENUppusadateAAN", "PPUSADATE", nullptr},
        {"MENUppcommaamntAAN", "PPNLAMOUNT", nullptr},
        {"MENUtotalCostsAAN", "TOTALIZECOSTS", nullptr},
        {"MENUtotalOntvAAN", "TOTALIZECREDITS", nullptr},
        {"MENUtotalReserveAAN", "TOTALIZERESERVE", nullptr},
        {"MENUtotalCurExchangeAAN", "TOTALIZECUREXCHANGE", nullptr},
    };
    return schakelaars;
}

const Schakelaar* ZoekSchakelaar(const QString& item) {
    for (const Schakelaar& sch : Schakelaars())
        if (item == QLatin1String(sch.item)) return &sch;
    return nullptr;
}

StartStand LeesStartOpties() {
    // Registered here and in KiesOptie, as both set state that resetOpties clears.
    RegisterReset(&resetOpties);
    StartStand stand;
    QStringList& aan = stand.aangevinkt;

    iBestandsnaamSoort = int(iLeidendGetal(lees("BSTNSOORT")));
    // No usable number means choice 1, in memory only: the key is not written back. Another
    // number, such as 3, is kept and ticks neither item.
    if (iBestandsnaamSoort == 0) iBestandsnaamSoort = 1;
    if (iBestandsnaamSoort == 1) aan << s("MBnBankrekeningnr");
    if (iBestandsnaamSoort == 2) aan << s("MBbBronnaam");

    sBronDir = lees("BRONDIR");
    sSaveDir = lees("SAVEDIR");

    stand.updateCheck = exact("UPDATE", "true");
    aan << s(stand.updateCheck ? "MupdateAAN" : "MupdateUIT");
    aan << s(exact("BOEKDAT", "false") ? "MboekdatAAN" : "MboekdatUIT");
    aan << s(exact("DAGAFSL", "true") ? "MENUdagafslAAN" : "MENUdagaflUIT");
    aan << s(exact("BANKINGEVEN", "false") ? "MENUbankingevenAAN" : "MENUbankingevenUIT");

    // The four description clean-ups: "exact", default "false", with their module switch.
    for (int i = 0; i < 4; ++i) {
        const Schakelaar& sch = Schakelaars()[size_t(i)];
        *sch.vlag = exact(sch.sleutel, "false");
        if (*sch.vlag) aan << s(sch.item);
    }
    // The PayPal options, then the two counter-account options and ONLYREADABLE: "any case", no
    // default written.
    for (const char* item : {"MENUppusadateAAN", "MENUppcommaamntAAN", "MENUtotalCostsAAN", "MENUtotalOntvAAN",
                             "MENUtotalReserveAAN", "MENUtotalCurExchangeAAN", "MENUdeltegrek", "MENUnoIBANtegrek",
                             "MIonlyreadable"}) {
        // Each name in this list must occur in Schakelaars(), because the result of the search is
        // dereferenced without a null check.
        const Schakelaar& sch = *ZoekSchakelaar(s(item));
        const bool waar = welkeCase(sch.sleutel);
        if (sch.vlag) *sch.vlag = waar;
        if (waar) aan << s(sch.item);
    }
    // BOOKISEFFDATE: anything but "TRUE" (any case) becomes "false".
    if (welkeCase("BOOKISEFFDATE"))
        aan << s("MIbookdateIStentaldate");
    else
        schrijf("BOOKISEFFDATE", s("false"));

    stand.tegenboeken = welkeCase("MUTATIONASREVERSAL");

    const double extensie = getal(lees("EXTENTIE"));
    // Stands for 3 and for every number without a branch below: an empty value gives 0 and "2.5"
    // gives 2.5, so both end at MIextxt. The stored value is left alone.
    const char* extItem = "MIextxt";
    if (extensie == 1) extItem = "MIexsta";
    if (extensie == 2) extItem = "MIex940";
    if (extensie == 4) extItem = "MIexpcc";
    if (extensie == 5) extItem = "MIexcod";
    if (extensie == 6) extItem = "MIexofx";
    if (extensie == 7) extItem = "MIexswi";
    aan << s(extItem);
    return stand;
}

void KiesOptie(const Keuze& keuze) {
    RegisterReset(&resetOpties);
    schrijf(keuze.sleutel, s(keuze.waarde));
    // Of the group keys only BSTNSOORT has a copy in a module variable, which has to follow the
    // stored value at once; the others live in the settings alone.
    if (std::strcmp(keuze.sleutel, "BSTNSOORT") == 0) iBestandsnaamSoort = int(iLeidendGetal(s(keuze.waarde)));
}

void SchakelOptie(const Schakelaar& schakelaar, bool aan) {
    // A switch without a module variable is only stored; for the others the variable changes
    // together with the setting, without a new LeesStartOpties.
    if (schakelaar.vlag) *schakelaar.vlag = aan;
    schrijf(schakelaar.sleutel, s(aan ? "true" : "false"));
}

}  // namespace Menuopties
