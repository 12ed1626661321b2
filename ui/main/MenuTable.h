/*
 * Defines the menu once as a list macro, so that what is built from it cannot drift apart.
 * Expanded here, the list becomes the array kRijen, which the menu bar's constructor walks to make
 * the items and which Zoek and ZoekUitvoersoort search. Expanded in Hoofdscherm.h, it becomes one
 * accessor per item, which asks for the item by the same name. A row added to or dropped from the
 * list therefore changes the bar, the searches and the window's accessors together, while a
 * renamed row also breaks the callers of its accessor at compile time.
 */
#pragma once

// The main window's menu tree, in menu order: X(parent, name, kind, Dutch text, text number,
// output type). A parent is built before its children; MenuBar is the bar itself. Kinds:
//   Menu       a title on the bar
//   Submenu    an item with entries
//   Command    an item without a checkmark
//   Check      an item that carries a checkmark
//   Numbered   a command of a numbered set (only index 0 exists)
//   Separator  a separator line
// The text number is the interface text that replaces the Dutch text (-1: the same in every
// language). The output type is the value an entry of "MT940 soort" selects (0 for other items).
#define KASTREL_MENU_ITEMS(X)                                                                          \
    X(MenuBar, BestandToolStripMenuItem, Menu, "Bestand", 1, 0)                                        \
    X(BestandToolStripMenuItem, SelecteerBestandToolStripMenuItem, Command, "Selecteer bestand", 10, 0) \
    X(BestandToolStripMenuItem, MT940OpslaanAlsToolStripMenuItem, Command, "MT940 opslaan als", 11, 0)  \
    X(BestandToolStripMenuItem, ToolStripMenuItem1, Separator, "-", -1, 0)                             \
    X(BestandToolStripMenuItem, EindeToolStripMenuItem, Command, "Einde", 12, 0)                       \
    X(MenuBar, MIinstellingen, Menu, "Instellingen", 2, 0)                                             \
    X(MIinstellingen, MT940Soort, Submenu, "MT940 soort", 20, 0)                                       \
    X(MT940Soort, MenuMTsoort99, Check, "API connection", -1, 99)                                      \
    X(MT940Soort, UntitledSeparator3, Separator, "-", -1, 0)                                           \
    X(MT940Soort, MenuMTsoort1, Check, "ING-Bank (oude stijl, standaard)", -1, 1)                      \
    X(MT940Soort, MenuMTsoort5, Check, "ING-Bank (mijn ING Zakelijk)", -1, 5)                          \
    X(MT940Soort, MenuMTsoort6, Check, "ING-Bank (InsideBusiness Payments)", -1, 6)                    \
    X(MT940Soort, MenuMTsoort50, Check, "ING-Bank (CAMT053)", -1, 50)                                  \
    X(MT940Soort, ToolStripMenuItem3, Separator, "-", -1, 0)                                           \
    X(MT940Soort, MenuMTsoort3, Check, "Rabobank (MT940S)", -1, 2)                                     \
    X(MT940Soort, MenuMTsoort10, Check, "Rabobank (unstructured)", -1, 10)                             \
    X(MT940Soort, MenuMTsoort51, Check, "Rabobank (CAMT053)", -1, 51)                                  \
    X(MT940Soort, MIstreep3, Separator, "-", -1, 0)                                                    \
    X(MT940Soort, MenuMTsoort8, Check, "ABN-AMRO (unstructured)", -1, 8)                               \
    X(MT940Soort, MenuMTsoort52, Check, "ABN-AMRO (CAMT053)", -1, 52)                                  \
    X(MT940Soort, MIstreep5, Separator, "-", -1, 0)                                                    \
    X(MT940Soort, MenuMTsoort7, Check, "KNAB Bank (unstructured)", -1, 7)                              \
    X(MT940Soort, MenuMTsoort13, Check, "KNAB Bank (structured)", -1, 13)                              \
    X(MT940Soort, UntitledSeparator2, Separator, "-", -1, 0)                                           \
    X(MT940Soort, MenuMTsoort11, Check, "ASN Bank", -1, 11)                                            \
    X(MT940Soort, MenuMTsoort12, Check, "Triodos Bank", -1, 12)                                        \
    X(MT940Soort, MenuMTsoort14, Check, "Deutsche Bank (NL)", -1, 14)                                  \
    X(MT940Soort, MenuMTsoort15, Check, "Van Lanschot", -1, 15)                                        \
    X(MT940Soort, MenuMTsoort17, Check, "Bunq", -1, 17)                                                \
    X(MT940Soort, MenuMTsoort54, Check, "SNS / ASN / Regiobank (CAMT053)", -1, 54)                     \
    X(MT940Soort, MenuMTsoort55, Check, "Triodos Bank (CAMT053)", -1, 55)                              \
    X(MT940Soort, UntitledSeparator0, Separator, "-", -1, 0)                                           \
    X(MT940Soort, MenuMTsoort4, Check, "Standaard (met boekdatum)", -1, 4)                             \
    X(MT940Soort, MenuMTsoort2, Check, "Uitgebreid GVC codes", -1, 3)                                  \
    X(MT940Soort, MenuMTsoort9, Check, "Duitsland Volksbank (GVC)", -1, 9)                             \
    X(MT940Soort, MenuMTsoort16, Check, "PostFinance (CH) MT940", -1, 16)                              \
    X(MT940Soort, MenuMTsoort53, Check, "PostFinance (CAMT053)", -1, 53)                               \
    X(MT940Soort, streep4, Separator, "-", -1, 0)                                                      \
    X(MT940Soort, MenuMTsoort90, Check, "Belgie (CODA)", -1, 90)                                       \
    X(MT940Soort, MenuMTsoort91, Check, "Open Financial Exchange (OFX)", -1, 91)                       \
    X(MIinstellingen, MBestandsnaam, Submenu, "Bestandsnaam", 21, 0)                                   \
    X(MBestandsnaam, MBnBankrekeningnr, Check, "Bankrekeningnr.", 45, 0)                               \
    X(MBestandsnaam, MBbBronnaam, Check, "Bronnaam", 46, 0)                                            \
    X(MIinstellingen, MENextensie, Submenu, "Bestandsextensie", 33, 0)                                 \
    X(MENextensie, MIexsta, Check, ".sta", -1, 0)                                                      \
    X(MENextensie, MIex940, Check, ".940", -1, 0)                                                      \
    X(MENextensie, MIextxt, Check, ".txt", -1, 0)                                                      \
    X(MENextensie, MIexswi, Check, ".swi", -1, 0)                                                      \
    X(MENextensie, MIexpcc, Check, ".pcc", -1, 0)                                                      \
    X(MENextensie, MIexcod, Check, ".cod", -1, 0)                                                      \
    X(MENextensie, MIexofx, Check, ".ofx", -1, 0)                                                      \
    X(MIinstellingen, MENUingevenbankrek, Submenu, "Bankrekening", 22, 0)                              \
    X(MENUingevenbankrek, MENUbankingevenUIT, Check, "Ophalen uit CSV", 47, 0)                         \
    X(MENUingevenbankrek, MENUbankingevenAAN, Check, "Standaard ingeven", 48, 0)                       \
    X(MIinstellingen, BoekdatumInMT940ToolStripMenuItem, Submenu, "Boekdatum in MT940", 23, 0)         \
    X(BoekdatumInMT940ToolStripMenuItem, MboekdatAAN, Check, "Aan", 100, 0)                            \
    X(BoekdatumInMT940ToolStripMenuItem, MboekdatUIT, Check, "Uit", 101, 0)                            \
    X(MIinstellingen, MENUdagafsl, Submenu, "Dagafsluiting", 30, 0)                                    \
    X(MENUdagafsl, MENUdagafslAAN, Check, "Aan", 100, 0)                                               \
    X(MENUdagafsl, MENUdagaflUIT, Check, "Uit", 101, 0)                                                \
    X(MIinstellingen, MENUomschr, Submenu, "Export opties", 24, 0)                                     \
    X(MENUomschr, MENUdubnaam, Check, "Verwijder Naam uit omschrijving", 110, 0)                       \
    X(MENUomschr, MENUverwREKnr, Check, "Verwijder IBAN uit omschrijving", 111, 0)                     \
    X(MENUomschr, MENUdelBIC, Check, "Verwijder BIC uit omschrijving", 112, 0)                         \
    X(MENUomschr, MENUdelOMS, Check, "Verwijder ING tekst Omschrijving:", 113, 0)                      \
    X(MENUomschr, UntitledSeparator1, Separator, "-", -1, 0)                                           \
    X(MENUomschr, MENUdeltegrek, Check, "Geen tegenrekening", 114, 0)                                  \
    X(MENUomschr, MENUnoIBANtegrek, Check, "Geen IBAN tegenrekening", 115, 0)                          \
    X(MENUomschr, MIonlyreadable, Check, "Alleen leesbare tekens", 213, 0)                             \
    X(MENUomschr, MIbookdateIStentaldate, Check, "Boekdatum=rentedatum", 214, 0)                       \
    X(MIinstellingen, Mpaypal, Submenu, "Paypal", -1, 0)                                               \
    X(Mpaypal, MENUppusadateAAN, Check, "USA datumformaat", 31, 0)                                     \
    X(Mpaypal, MENUppcommaamntAAN, Check, "NL getalformaat", 32, 0)                                    \
    X(Mpaypal, MENUtotalCostsAAN, Check, "Totaliseer kosten", 120, 0)                                  \
    X(Mpaypal, MENUtotalOntvAAN, Check, "Totaliseer ontvangsten", 121, 0)                              \
    X(Mpaypal, MENUtotalReserveAAN, Check, "Totaliseer reservering", 122, 0)                           \
    X(Mpaypal, MENUtotalCurExchangeAAN, Check, "Totaliseer valutaomrekening", 123, 0)                  \
    X(MIinstellingen, ToolStripMenuItem2, Separator, "-", -1, 0)                                       \
    X(MIinstellingen, MUpdateCheck, Submenu, "Update check", 25, 0)                                    \
    X(MUpdateCheck, MupdateAAN, Check, "Aan", 100, 0)                                                  \
    X(MUpdateCheck, MupdateUIT, Check, "Uit", 101, 0)                                                  \
    X(MIinstellingen, MBewerkINIbestand, Command, "Bewerk INI bestand", 27, 0)                         \
    X(MIinstellingen, MIbeheerRekeningen, Command, "Beheer rekeningen", 50, 0)                         \
    X(MIinstellingen, MIbeheercodes, Numbered, "Beheer herkencodes", 108, 0)                           \
    X(MIinstellingen, MItransformatiesIBAN, Command, "Beheer rekening tranformatie", 301, 0)           \
    X(MIinstellingen, MIbeheerAPI, Command, "Beheer API", 312, 0)                                      \
    X(MIinstellingen, MIafschriftNRinstel, Command, "Afschriftnummer instellen", 124, 0)               \
    X(MIinstellingen, UntitledSeparator, Separator, "-", -1, 0)                                        \
    X(MIinstellingen, InstMsnelkoppeling, Command, "Snelkoppeling klantmap", 28, 0)                    \
    X(MenuBar, FiltersToolStripMenuItem, Menu, "Filters", 3, 0)                                        \
    X(FiltersToolStripMenuItem, MfiltBij, Check, "Alleen ontvangsten", 35, 0)                          \
    X(FiltersToolStripMenuItem, MfiltAf, Check, "Alleen uitgaven", 36, 0)                              \
    X(MenuBar, HelpToolStripMenuItem, Menu, "Help", 4, 0)                                              \
    X(HelpToolStripMenuItem, HelpHelp, Command, "Help", 4, 0)                                          \
    X(MenuBar, InfoToolStripMenuItem, Menu, "Info", 5, 0)                                              \
    X(InfoToolStripMenuItem, InfoOver, Command, "Over", 40, 0)

namespace MenuTabel {

// The enumerators double as tokens of the list: KASTREL_MENU_ROW writes Soort:: before the kind,
// and Hoofdscherm.h pastes the kind onto KASTREL_ACCESSOR_. A new kind thus needs an enumerator,
// an accessor macro and a case in the menu bar's constructor, where an item without a case would
// stay null. Menu and Submenu share one case there, as the parent decides where the menu goes;
// only Check makes an item checkable. Numbered is built like Command but gets an accessor with an
// index: MIbeheercodes(0) gives the item, MIbeheercodes(1) nullptr.
enum class Soort { Menu, Submenu, Command, Check, Numbered, Separator };

// One row of the list. The members are filled by position, so their order must stay that of
// KASTREL_MENU_ROW: ouder and naam have the same type, as do tekstnummer and uitvoersoort, and a
// swap within either pair would still compile. The strings are literals that last as long as the
// program, so a row can be copied or pointed to without owning anything.
struct Rij {
    // Looked up among the menus built so far, which is why a parent's row has to come first.
    // MenuMTsoort1, for example, names MT940Soort, which names MIinstellingen, which names the
    // bar.
    const char* ouder;  // "MenuBar" for a title on the bar
    // The key by which an item is found, and also the name of its accessor, so it must be a valid
    // identifier that no other row uses. Separators need a distinct one too. The text could not
    // serve as key: "Aan" stands under three different submenus.
    const char* naam;
    Soort soort;
    // Read as UTF-8. A separator's "-" does not reach the bar, since the line is added without a
    // text.
    const char* tekst;  // Dutch, as the bar is built
    // Not unique, so it cannot lead back to a row: 100 belongs to all three "Aan" entries, and 4
    // to both the Help title and the entry below it.
    int tekstnummer;    // -1: not replaced by the interface language
    // Each nonzero value stands in one row only; of two rows with the same value, ZoekUitvoersoort
    // would find just the first. The digits in a name are no guide to it: MenuMTsoort3 selects
    // type 2 and MenuMTsoort2 selects type 3, so ZoekUitvoersoort(3) returns the row of
    // MenuMTsoort2.
    int uitvoersoort;   // output type of an entry of "MT940 soort", else 0
};

// Parent and name are turned into strings, while the kind stays a token and becomes an enumerator,
// so a misspelt kind fails to compile but a misspelt parent only shows when the bar is built. The
// row X(MUpdateCheck, MupdateUIT, Check, "Uit", 101, 0) becomes Rij{"MUpdateCheck", "MupdateUIT",
// Soort::Check, "Uit", 101, 0}, with a comma at the end, because the list itself puts nothing
// between its rows.
#define KASTREL_MENU_ROW(ouder, naam, soort, tekst, nummer, uitvoer) \
    Rij{#ouder, #naam, Soort::soort, tekst, nummer, uitvoer},
// The order of the rows is the order on screen, as each item is appended to its parent. Being
// constexpr, the table is ready before any code runs at start-up; being inline, it is one array
// for the whole program, so a pointer returned by Zoek equals the address of that row in every
// source file. Its size follows from the list, and the comma after the last row is allowed in an
// initializer.
inline constexpr Rij kRijen[] = {KASTREL_MENU_ITEMS(KASTREL_MENU_ROW)};
#undef KASTREL_MENU_ROW

// The row of a name, nullptr when no item bears it.
const Rij* Zoek(const char* naam);
// The row of the entry that selects an output type, nullptr when no entry does.
const Rij* ZoekUitvoersoort(int soort);

}  // namespace MenuTabel
