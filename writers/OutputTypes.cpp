/*
 * Turns an output type number into the writer that produces the file. A settings text is first
 * reduced to a number, and that number is looked up in one fixed table whose row names the writer
 * and, for CAMT.053, its variant. A number without a row still gets a usable answer from the
 * dispatch function, while the plain lookup reports it as nullptr.
 */
#include "writers/OutputTypes.h"

#include "settings/StatementNumber.h"

namespace Kastrel {

namespace {

// The menu item does not follow from the number: type 2 has MenuMTsoort3 and type 3 has
// MenuMTsoort2. The lookup takes the first row that matches, so each number may occur only once.
const Uitvoersoort kSoorten[] = {
    {1, "MenuMTsoort1", "ING-Bank (oude stijl, standaard)", Schrijver::MT940, 0},
    {2, "MenuMTsoort3", "Rabobank (MT940S)", Schrijver::MT940, 0},
    {3, "MenuMTsoort2", "Uitgebreid GVC codes", Schrijver::MT940, 0},
    {4, "MenuMTsoort4", "Standaard (met boekdatum)", Schrijver::MT940, 0},
    {5, "MenuMTsoort5", "ING-Bank (mijn ING Zakelijk)", Schrijver::MT940, 0},
    {6, "MenuMTsoort6", "ING-Bank (InsideBusiness Payments)", Schrijver::MT940, 0},
    {7, "MenuMTsoort7", "KNAB Bank (unstructured)", Schrijver::MT940, 0},
    {8, "MenuMTsoort8", "ABN-AMRO (unstructured)", Schrijver::MT940, 0},
    {9, "MenuMTsoort9", "Duitsland Volksbank (GVC)", Schrijver::MT940, 0},
    {10, "MenuMTsoort10", "Rabobank (unstructured)", Schrijver::MT940, 0},
    {11, "MenuMTsoort11", "ASN Bank", Schrijver::MT940, 0},
    {12, "MenuMTsoort12", "Triodos Bank", Schrijver::MT940, 0},
    {13, "MenuMTsoort13", "KNAB Bank (structured)", Schrijver::MT940, 0},
    {14, "MenuMTsoort14", "Deutsche Bank (NL)", Schrijver::MT940, 0},
    {15, "MenuMTsoort15", "Van Lanschot", Schrijver::MT940, 0},
    {16, "MenuMTsoort16", "PostFinance (CH) MT940", Schrijver::MT940, 0},
    {17, "MenuMTsoort17", "Bunq", Schrijver::MT940, 0},
    {50, "MenuMTsoort50", "ING-Bank (CAMT053)", Schrijver::CAMT053, 1},
    {51, "MenuMTsoort51", "Rabobank (CAMT053)", Schrijver::CAMT053, 3},
    {52, "MenuMTsoort52", "ABN-AMRO (CAMT053)", Schrijver::CAMT053, 2},
    {53, "MenuMTsoort53", "PostFinance (CAMT053)", Schrijver::CAMT053, 6},
    {54, "MenuMTsoort54", "SNS / ASN / Regiobank (CAMT053)", Schrijver::CAMT053, 5},
    {55, "MenuMTsoort55", "Triodos Bank (CAMT053)", Schrijver::CAMT053, 7},
    {90, "MenuMTsoort90", "Belgie (CODA)", Schrijver::CODA, 0},
    {91, "MenuMTsoort91", "Open Financial Exchange (OFX)", Schrijver::OFX, 0},
    {99, "MenuMTsoort99", "API connection", Schrijver::MT940, 0},
};

}  // namespace

// The result points into the static table, so it stays valid and the caller must not free it.
const Uitvoersoort* ZoekUitvoersoort(int soort) {
    for (const Uitvoersoort& s : kSoorten)
        if (s.soort == soort) return &s;
    return nullptr;
}

Uitvoersoort DispatchVoor(int soort) {
    const Uitvoersoort* s = ZoekUitvoersoort(soort);
    if (s) return *s;
    // The number asked for is kept and the names are empty strings, not null: 60 gives {60, "",
    // "", MT940, 0}.
    return {soort, "", "", Schrijver::MT940, 0};
}

int iSoortUitInstelling(const QString& waarde) {
    const qint64 n = Conversie::iLeidendGetal(waarde);
    if (n == 0) return 5;
    // Only 1 to 999 pass; a negative number or 1000 gives 5. A number in range needs no row: 250
    // stays 250 and is then written as MT940.
    return n > 0 && n < 1000 ? int(n) : 5;
}

}  // namespace Kastrel
