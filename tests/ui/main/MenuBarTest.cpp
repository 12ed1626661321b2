// The menu bar: its five menus, the tree of 96 named items, the output-type submenu and the
// menu-item accessors.
#include "tests/ui/main/MainWindowFixture.h"

#include <QMenuBar>
#include <QSet>

namespace {

// One entry of a menu as the user sees it: its name and text ("-" a separator line).
struct Entry {
    const char* name;
    const char* text;
};

// Lists what the menu under an item holds, in menu order. EXPECT is used because a failing ASSERT
// returns without a value and so fits only void functions. The empty list covers both a null item
// and an item without a menu, and the latter then shows up as a wrong size in expectEntries().
QList<QAction*> entries(QAction* menuItem) {
    EXPECT_NE(menuItem, nullptr);
    if (!menuItem || !menuItem->menu()) return {};
    return menuItem->menu()->actions();
}

// Compares one menu level with the expected entries by place, so a moved item fails as well as a
// missing or additional one. It does not descend: a submenu needs a call of its own.
void expectEntries(QAction* menuItem, std::initializer_list<Entry> expected) {
    const QList<QAction*> actual = entries(menuItem);
    // Has to hold before actual[i] is used. A failing ASSERT leaves only this helper, so the
    // calling test goes on with its next menu.
    ASSERT_EQ(actual.size(), qsizetype(expected.size())) << menuItem->objectName().toStdString();
    qsizetype i = 0;
    for (const Entry& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(actual[i]->objectName(), QLatin1String(e.name));
        // For a separator its kind is checked and not its text; the "-" in the table is only a
        // mark.
        if (QLatin1String(e.text) == QLatin1String("-"))
            EXPECT_TRUE(actual[i]->isSeparator());
        else
            EXPECT_EQ(actual[i]->text(), QString::fromUtf8(e.text));
        ++i;
    }
}

}  // namespace

TEST_F(MainWindowTest, TheBarHoldsTheFiveMenusInOrder) {
    const QList<QAction*> menus = window().menuWidget()->actions();
    const Entry expected[] = {{"BestandToolStripMenuItem", "Bestand"},
                              {"MIinstellingen", "Instellingen"},
                              {"FiltersToolStripMenuItem", "Filters"},
                              {"HelpToolStripMenuItem", "Help"},
                              {"InfoToolStripMenuItem", "Info"}};
    ASSERT_EQ(menus.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menus[i]->objectName(), QLatin1String(expected[i].name));
        EXPECT_EQ(menus[i]->text(), QLatin1String(expected[i].text));
        EXPECT_NE(menus[i]->menu(), nullptr);
    }
}

TEST_F(MainWindowTest, OutputTypeSubmenuHoldsTheTypesGroupedByBank) {
    Hoofdscherm& w = window();
    EXPECT_EQ(w.MT940Soort()->text(), QStringLiteral("MT940 soort"));
    // 26 types in eight groups with 7 separators between them, 33 entries in all. The order is
    // that of the groups and not of the numbers: type 50 follows type 6, and type 2 comes after
    // type 4.
    expectEntries(w.MT940Soort(), {
                                      {"MenuMTsoort99", "API connection"},
                                      {"UntitledSeparator3", "-"},
                                      {"MenuMTsoort1", "ING-Bank (oude stijl, standaard)"},
                                      {"MenuMTsoort5", "ING-Bank (mijn ING Zakelijk)"},
                                      {"MenuMTsoort6", "ING-Bank (InsideBusiness Payments)"},
                                      {"MenuMTsoort50", "ING-Bank (CAMT053)"},
                                      {"ToolStripMenuItem3", "-"},
                                      {"MenuMTsoort3", "Rabobank (MT940S)"},
                                      {"MenuMTsoort10", "Rabobank (unstructured)"},
                                      {"MenuMTsoort51", "Rabobank (CAMT053)"},
                                      {"MIstreep3", "-"},
                                      {"MenuMTsoort8", "ABN-AMRO (unstructured)"},
                                      {"MenuMTsoort52", "ABN-AMRO (CAMT053)"},
                                      {"MIstreep5", "-"},
                                      {"MenuMTsoort7", "KNAB Bank (unstructured)"},
                                      {"MenuMTsoort13", "KNAB Bank (structured)"},
                                      {"UntitledSeparator2", "-"},
                                      {"MenuMTsoort11", "ASN Bank"},
                                      {"MenuMTsoort12", "Triodos Bank"},
                                      {"MenuMTsoort14", "Deutsche Bank (NL)"},
                                      {"MenuMTsoort15", "Van Lanschot"},
                                      {"MenuMTsoort17", "Bunq"},
                                      {"MenuMTsoort54", "SNS / ASN / Regiobank (CAMT053)"},
                                      {"MenuMTsoort55", "Triodos Bank (CAMT053)"},
                                      {"UntitledSeparator0", "-"},
                                      {"MenuMTsoort4", "Standaard (met boekdatum)"},
                                      {"MenuMTsoort2", "Uitgebreid GVC codes"},
                                      {"MenuMTsoort9", "Duitsland Volksbank (GVC)"},
                                      {"MenuMTsoort16", "PostFinance (CH) MT940"},
                                      {"MenuMTsoort53", "PostFinance (CAMT053)"},
                                      {"streep4", "-"},
                                      {"MenuMTsoort90", "Belgie (CODA)"},
                                      {"MenuMTsoort91", "Open Financial Exchange (OFX)"},
                                  });
}

TEST_F(MainWindowTest, TheOtherMenusHoldTheirItemsWithTheirDutchTexts) {
    Hoofdscherm& w = window();
    expectEntries(w.BestandToolStripMenuItem(), {{"SelecteerBestandToolStripMenuItem", "Selecteer bestand"},
                                                 {"MT940OpslaanAlsToolStripMenuItem", "MT940 opslaan als"},
                                                 {"ToolStripMenuItem1", "-"},
                                                 {"EindeToolStripMenuItem", "Einde"}});
    // Of these 18 entries nine open a submenu, two are separators and seven are commands. The
    // submenu of MT940Soort has its own test; the other eight are compared below.
    expectEntries(w.MIinstellingen(), {{"MT940Soort", "MT940 soort"},
                                       {"MBestandsnaam", "Bestandsnaam"},
                                       {"MENextensie", "Bestandsextensie"},
                                       {"MENUingevenbankrek", "Bankrekening"},
                                       {"BoekdatumInMT940ToolStripMenuItem", "Boekdatum in MT940"},
                                       {"MENUdagafsl", "Dagafsluiting"},
                                       {"MENUomschr", "Export opties"},
                                       {"Mpaypal", "Paypal"},
                                       {"ToolStripMenuItem2", "-"},
                                       {"MUpdateCheck", "Update check"},
                                       {"MBewerkINIbestand", "Bewerk INI bestand"},
                                       {"MIbeheerRekeningen", "Beheer rekeningen"},
                                       {"MIbeheercodes", "Beheer herkencodes"},
                                       {"MItransformatiesIBAN", "Beheer rekening tranformatie"},
                                       {"MIbeheerAPI", "Beheer API"},
                                       {"MIafschriftNRinstel", "Afschriftnummer instellen"},
                                       {"UntitledSeparator", "-"},
                                       {"InstMsnelkoppeling", "Snelkoppeling klantmap"}});
    expectEntries(w.MBestandsnaam(), {{"MBnBankrekeningnr", "Bankrekeningnr."}, {"MBbBronnaam", "Bronnaam"}});
    expectEntries(w.MENextensie(), {{"MIexsta", ".sta"},
                                    {"MIex940", ".940"},
                                    {"MIextxt", ".txt"},
                                    {"MIexswi", ".swi"},
                                    {"MIexpcc", ".pcc"},
                                    {"MIexcod", ".cod"},
                                    {"MIexofx", ".ofx"}});
    expectEntries(w.MENUingevenbankrek(),
                  {{"MENUbankingevenUIT", "Ophalen uit CSV"}, {"MENUbankingevenAAN", "Standaard ingeven"}});
    expectEntries(w.BoekdatumInMT940ToolStripMenuItem(), {{"MboekdatAAN", "Aan"}, {"MboekdatUIT", "Uit"}});
    // Names are compared letter by letter, and this pair differs in more than its ending:
    // MENUdagafslAAN but MENUdagaflUIT. Both must match the built menu exactly.
    expectEntries(w.MENUdagafsl(), {{"MENUdagafslAAN", "Aan"}, {"MENUdagaflUIT", "Uit"}});
    expectEntries(w.MENUomschr(), {{"MENUdubnaam", "Verwijder Naam uit omschrijving"},
                                   {"MENUverwREKnr", "Verwijder IBAN uit omschrijving"},
                                   {"MENUdelBIC", "Verwijder BIC uit omschrijving"},
                                   {"MENUdelOMS", "Verwijder ING tekst Omschrijving:"},
                                   {"UntitledSeparator1", "-"},
                                   {"MENUdeltegrek", "Geen tegenrekening"},
                                   {"MENUnoIBANtegrek", "Geen IBAN tegenrekening"},
                                   {"MIonlyreadable", "Alleen leesbare tekens"},
                                   {"MIbookdateIStentaldate", "Boekdatum=rentedatum"}});
    expectEntries(w.Mpaypal(), {{"MENUppusadateAAN", "USA datumformaat"},
                                {"MENUppcommaamntAAN", "NL getalformaat"},
                                {"MENUtotalCostsAAN", "Totaliseer kosten"},
                                {"MENUtotalOntvAAN", "Totaliseer ontvangsten"},
                                {"MENUtotalReserveAAN", "Totaliseer reservering"},
                                {"MENUtotalCurExchangeAAN", "Totaliseer valutaomrekening"}});
    expectEntries(w.MUpdateCheck(), {{"MupdateAAN", "Aan"}, {"MupdateUIT", "Uit"}});
    expectEntries(w.FiltersToolStripMenuItem(), {{"MfiltBij", "Alleen ontvangsten"}, {"MfiltAf", "Alleen uitgaven"}});
    expectEntries(w.HelpToolStripMenuItem(), {{"HelpHelp", "Help"}});
    expectEntries(w.InfoToolStripMenuItem(), {{"InfoOver", "Over"}});
}

TEST_F(MainWindowTest, TheTreeHolds96NamedItemsAtMostThreeLevelsDeep) {
    int menus = 0, submenus = 0, separators = 0, commands = 0, deepest = 0;
    QSet<QString> names;
    // A lambda cannot call itself by name while its type is still being deduced, hence the
    // std::function. A call counts one item and then visits its children, one level deeper.
    std::function<void(QAction*, int)> walk = [&](QAction* a, int depth) {
        deepest = std::max(deepest, depth);
        EXPECT_FALSE(a->objectName().isEmpty());
        // Lookup by name needs unique names. The set also gives the total further down, where a
        // repeated name would count only once.
        EXPECT_FALSE(names.contains(a->objectName())) << a->objectName().toStdString() << " twice";
        names.insert(a->objectName());
        // The order of the questions puts an item in exactly one group: separator first, then
        // anything with a menu, which is a menu at depth 1 and a submenu below that; what is left
        // is a command.
        if (a->isSeparator())
            ++separators;
        else if (a->menu())
            ++(depth == 1 ? menus : submenus);
        else
            ++commands;
        if (a->menu())
            for (QAction* child : a->menu()->actions()) walk(child, depth + 1);
    };
    for (QAction* menu : window().menuWidget()->actions()) walk(menu, 1);
    // The four kinds add up to it: 5 menus, 9 submenus, 11 separators and 71 commands make 96.
    EXPECT_EQ(names.size(), 96);
    EXPECT_EQ(menus, 5);
    EXPECT_EQ(submenus, 9);
    // Seven in the output-type submenu, two directly under Instellingen, one in Bestand and one in
    // the Export opties submenu.
    EXPECT_EQ(separators, 11);
    // 26 output types, 7 directly under Instellingen, 31 in its other eight submenus, 3 in
    // Bestand, 2 in Filters and one each in Help and Info.
    EXPECT_EQ(commands, 71);
    // Reached, for instance, by MIinstellingen at 1, MT940Soort at 2 and MenuMTsoort5 at 3.
    EXPECT_EQ(deepest, 3);
}

// Uses window() and not openWindow(): Event_Open runs from the first show, so the items are seen
// here before it.
TEST_F(MainWindowTest, AsBuiltEveryItemIsVisibleEnabledUncheckedAndWithoutShortcut) {
    for (QAction* a : window().menuWidget()->findChildren<QAction*>()) {
        // The search is recursive and can also turn up actions that Qt's widgets make for
        // themselves. Those carry no name, whereas the walk over the tree requires a name of every
        // menu item.
        if (a->objectName().isEmpty()) continue;
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_TRUE(a->isVisible());
        EXPECT_TRUE(a->isEnabled());
        // Also false for an action that is not checkable, so this says nothing about which items
        // can carry a mark.
        EXPECT_FALSE(a->isChecked());
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
}

TEST_F(MainWindowTest, AccessorsFindItemsAtAnyDepth) {
    Hoofdscherm& w = window();
    ASSERT_NE(w.MenuMTsoort5(), nullptr);
    EXPECT_EQ(w.MenuMTsoort5()->text(), QStringLiteral("ING-Bank (mijn ING Zakelijk)"));
    // Shows that the accessor gives the item that hangs in the tree and not a loose one with the
    // same text: MenuMTsoort5 is under MT940Soort, which the next line finds under MIinstellingen.
    EXPECT_TRUE(w.MT940Soort()->menu()->actions().contains(w.MenuMTsoort5()));
    EXPECT_TRUE(w.MIinstellingen()->menu()->actions().contains(w.MT940Soort()));
    EXPECT_TRUE(w.BoekdatumInMT940ToolStripMenuItem()->menu()->actions().contains(w.MboekdatAAN()));
    for (QAction* separator : {w.ToolStripMenuItem1(), w.UntitledSeparator3(), w.ToolStripMenuItem3(), w.MIstreep3(),
                               w.MIstreep5(), w.UntitledSeparator2(), w.UntitledSeparator0(), w.streep4(),
                               w.UntitledSeparator1(), w.ToolStripMenuItem2(), w.UntitledSeparator()}) {
        ASSERT_NE(separator, nullptr);
        EXPECT_TRUE(separator->isSeparator()) << separator->objectName().toStdString();
    }
    // An unknown name must give null, so a caller that is not certain of the name has to check the
    // result before using it.
    EXPECT_EQ(w.menuItem(QStringLiteral("GeenMenuItem")), nullptr);
}

TEST_F(MainWindowTest, TheNumberedItemExistsOnlyWithIndexZero) {
    Hoofdscherm& w = window();
    ASSERT_NE(w.MIbeheercodes(0), nullptr);
    EXPECT_EQ(w.MIbeheercodes(0)->objectName(), QStringLiteral("MIbeheercodes"));
    // On both sides of 0 the accessor must answer null instead of handing out its one item for
    // whatever index it gets.
    EXPECT_EQ(w.MIbeheercodes(1), nullptr);
    EXPECT_EQ(w.MIbeheercodes(-1), nullptr);
}

TEST_F(MainWindowTest, TwoCallsOfAnAccessorGiveTheSameItem) {
    Hoofdscherm& w = window();
    EXPECT_EQ(w.MfiltAf(), w.MfiltAf());
    w.MfiltAf()->setChecked(true);
    // Read back through a new call of the accessor. It also shows that the item is checkable, as
    // isChecked() stays false on an action that is not.
    EXPECT_TRUE(w.MfiltAf()->isChecked());
}
