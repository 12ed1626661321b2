/*
 * Tests the two list windows, one for stored bank accounts and one for the bank definitions in
 * memory, mostly through their delete menu. Building the menu at a point stores the row under it
 * in iSelRow, and the menu action then deletes that row, so the two calls belong together in that
 * order. Accounts are read from and deleted in the database at once; definitions live in parallel
 * tables counted by iAantalStuurcodes. List rows count from 0, those tables from 1.
 */
#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "settings/BankDefinitionStore.h"
#include "settings/SettingsDatabase.h"
#include "tests/ui/windows/AccountWindowsFixture.h"
#include "ui/windows/TekstTabelModel.h"
#include "ui/windows/WindowBankrekeningenTonen.h"
#include "ui/windows/WindowCodesTonen.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>

using namespace Conversie;

namespace {

// Returns the texts of one column from top to bottom, so a test can compare contents and row order
// in one go.
QStringList column(const TekstTabelModel* m, int c) {
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i) r << m->tekst(i, c);
    return r;
}

// Builds the context menu at a point of the list and chooses its one item.
template <class W>
void chooseDeleteAt(W* w, QTableView* list, const QPoint& p, bool (W::*build)(QMenu*, const QPoint&),
                    bool (W::*act)(QAction*)) {
    // The menu is built in place and never shown, so no menu loop blocks the test. Build and act
    // run on the same menu, because the action handed to act belongs to it.
    QMenu menu;
    EXPECT_TRUE((w->*build)(&menu, p));
    // ASSERT leaves the function here, so the accesses to actions()[0] below cannot run on an
    // empty menu.
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), sTaalTeksten[104]);
    EXPECT_TRUE((w->*act)(menu.actions()[0]));
    (void)list;
}

// visualRect gives viewport coordinates, and for a row scrolled out of view the point lies outside
// the viewport. Such a row has to be scrolled to first.
QPoint pointOfRow(QTableView* list, int row) { return list->visualRect(list->model()->index(row, 0)).center(); }
// Two pixels above the bottom edge of the viewport; this misses the rows only while they do not
// fill the list.
QPoint belowTheRows(QTableView* list) { return QPoint(5, list->viewport()->height() - 2); }

}  // namespace

class AccountsListTest : public AccountWindowsTest {
protected:
    WindowBankrekeningenTonen* show() {
        WindowBankrekeningenTonen* w = WindowBankrekeningenTonen::ImplicitInstance();
        w->show();
        return w;
    }
    void deleteAt(WindowBankrekeningenTonen* w, const QPoint& p) {
        chooseDeleteAt(w, w->LBbankaccounts(), p, &WindowBankrekeningenTonen::LBbankaccounts_ConstructContextualMenu,
                       &WindowBankrekeningenTonen::LBbankaccounts_ContextualMenuAction);
    }
};

TEST_F(AccountsListTest, FiveColumnsWithEveryAccountsOwnValues) {
    storeAccount(QStringLiteral("NL91ABNA0417164300"), -1234.567, QStringLiteral("EUR"), "240101", "240131");
    // Stored without dates or currency: its cells stay empty, not those of the row before.
    exec("INSERT INTO Bankrekening (Bankrekening, Saldo) VALUES ('BE68539007547034', 0)");
    storeAccount(QStringLiteral("GB29NWBK60161331926819"), 99.999, QStringLiteral("GBP"), "250301", "250331");

    // The counter rises with every connection made, so the difference of 1 shows that three
    // accounts are listed over a single connection and not one per row.
    const qint64 before = iDatabaseVerbindingen();
    WindowBankrekeningenTonen* w = show();
    EXPECT_EQ(iDatabaseVerbindingen() - before, 1);

    const TekstTabelModel* m = w->model();
    ASSERT_EQ(m->columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < 5; ++c) headers << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, QStringList({sTaalTeksten[22], sTaalTeksten[203], sTaalTeksten[53], sTaalTeksten[51],
                                    sTaalTeksten[52]}));
    // The order is that of storing, without sorting.
    EXPECT_EQ(column(m, 0), QStringList({"NL91ABNA0417164300", "BE68539007547034", "GB29NWBK60161331926819"}));
    // Amounts have two decimals and a decimal comma, and are rounded: -1234.567 shows as -1234,57
    // and 99.999 as 100,00.
    EXPECT_EQ(column(m, 1), QStringList({"-1234,57", "0,00", "100,00"}));
    EXPECT_EQ(column(m, 2), QStringList({"EUR", "", "GBP"}));
    EXPECT_EQ(column(m, 3), QStringList({"240101", "", "250301"}));
    EXPECT_EQ(column(m, 4), QStringList({"240131", "", "250331"}));
    // The mask takes the horizontal part alone, so the vertical alignment does not matter to the
    // check.
    EXPECT_EQ(m->data(m->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    // Widths 30%, 20%, 10%, 20% and the rest of the list's inner width.
    const QHeaderView* header = w->LBbankaccounts()->horizontalHeader();
    // The frame takes its width on both sides, hence twice. The products are cut to whole pixels,
    // as in int(inner * 0.3).
    const int inner = w->LBbankaccounts()->width() - 2 * w->LBbankaccounts()->frameWidth();
    EXPECT_EQ(header->sectionSize(0), int(inner * 0.3));
    EXPECT_EQ(header->sectionSize(2), int(inner * 0.1));
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST_F(AccountsListTest, DeleteRemovesTheAccountOfTheRowUnderThePointer) {
    for (const char* r : {"A-111", "B-222", "C-333"}) storeAccount(QString::fromLatin1(r), 1, QStringLiteral("EUR"));
    WindowBankrekeningenTonen* w = show();
    EXPECT_EQ(w->iSelRow, -1);

    // The selected row does not matter; the row under the pointer does.
    w->LBbankaccounts()->selectRow(0);
    const qint64 before = iDatabaseVerbindingen();
    deleteAt(w, pointOfRow(w->LBbankaccounts(), 1));
    EXPECT_EQ(w->iSelRow, 1);
    // The delete and the one new listing.
    EXPECT_EQ(iDatabaseVerbindingen() - before, 2);
    EXPECT_EQ(column(w->model(), 0), QStringList({"A-111", "C-333"}));
    EXPECT_EQ(count("SELECT count(*) FROM Bankrekening WHERE Bankrekening = 'B-222'"), 0);

    // The menu still offers its item below the rows, but iSelRow becomes -1 and the action then
    // deletes nothing. It returns true all the same, as it does for a null action.
    deleteAt(w, belowTheRows(w->LBbankaccounts()));
    EXPECT_EQ(w->iSelRow, -1);
    EXPECT_EQ(column(w->model(), 0), QStringList({"A-111", "C-333"}));
    EXPECT_TRUE(w->LBbankaccounts_ContextualMenuAction(nullptr));
    EXPECT_TRUE(recorder.messages.empty());

    deleteAt(w, pointOfRow(w->LBbankaccounts(), 0));
    // Row 0 again: once A-111 is gone, C-333 has moved up into its place, and this second call
    // empties the list.
    deleteAt(w, pointOfRow(w->LBbankaccounts(), 0));
    EXPECT_EQ(w->model()->rowCount(), 0);
    EXPECT_TRUE(w->isVisible());
    // With no rows left even a point near the top hits nothing.
    deleteAt(w, QPoint(5, 5));
    EXPECT_EQ(w->iSelRow, -1);
}

TEST_F(AccountsListTest, PlacementTitleAndScreenshot) {
    storeAccount(QStringLiteral("NL91ABNA0417164300"), -1234.5, QStringLiteral("EUR"), "240101", "240131");
    storeAccount(QStringLiteral("NL20INGB0001234567"), 0, QStringLiteral("USD"), "231201", "231231");
    storeAccount(QStringLiteral("GB29NWBK60161331926819"), 1500250.75, QStringLiteral("GBP"), "250301", "250331");
    for (const char* language : {"EN", "DE", "FR", "NL"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        WindowBankrekeningenTonen* w = show();
        EXPECT_EQ(w->size(), QSize(688, 384));
        // 100 + (1000 - 688) / 2 = 256; 50 + (700 - 384) / 2 = 208.
        EXPECT_EQ(w->pos(), QPoint(256, 208));
        EXPECT_EQ(w->windowTitle(), sTaalTeksten[50]);
        EXPECT_EQ(w->PBOK()->text(), sTaalTeksten[102]);
        expectTextsFit(w);
        const QHeaderView* header = w->LBbankaccounts()->horizontalHeader();
        // Checks the headings against their column widths separately, in each language, since a
        // longer translation could be cut off in a fixed column.
        for (int c = 0; c < 5; ++c)
            EXPECT_LE(header->fontMetrics().horizontalAdvance(w->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()),
                      header->sectionSize(c))
                << c;
        if (QStringLiteral("NL") == QLatin1String(language))
            saveScreenshot(*w, QStringLiteral("WindowBankrekeningenTonen"));
        // Closing and settling lets the window be deleted, so that the next pass builds one with
        // the texts of the new language.
        w->close();
        settle();
    }
}

class DefinitionsListTest : public AccountWindowsTest {
protected:
    WindowCodesTonen* show() {
        WindowCodesTonen* w = WindowCodesTonen::ImplicitInstance();
        w->show();
        return w;
    }
    void deleteAt(WindowCodesTonen* w, const QPoint& p) {
        chooseDeleteAt(w, w->LBcodes(), p, &WindowCodesTonen::LBcodes_ConstructContextualMenu,
                       &WindowCodesTonen::LBcodes_ContextualMenuAction);
    }
    // Appends one definition. The counter goes up first and its new value is the index in all four
    // tables, so the first definition sits at 1. The four entries must stay on the same index,
    // since together they form one definition.
    static void addDefinition(const QString& rule, const QString& name) {
        const int n = ++iAantalStuurcodes;
        sStuurHerkenning.set(n, rule);
        sStuurCode.set(n, QStringLiteral("A5"));
        sStuurGegevens.set(n, QStringLiteral("D1B1"));
        sStuurBanknaam.set(n, name);
    }
};

TEST_F(DefinitionsListTest, ListsTheActiveTableAndDeletesTheChosenRowAlsoBetweenEqualRules) {
    addDefinition(QStringLiteral("regel-x"), QStringLiteral("Eerste X"));
    addDefinition(QStringLiteral("regel-y"), QStringLiteral("Bank Y"));
    addDefinition(QStringLiteral("regel-x"), QStringLiteral("Tweede X"));
    WindowCodesTonen* w = show();
    const TekstTabelModel* m = w->model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), sTaalTeksten[106]);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), sTaalTeksten[107]);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral(" "));
    // Both definitions with rule regel-x are listed, so a rule does not identify a row.
    EXPECT_EQ(column(m, 0), QStringList({"regel-x", "regel-y", "regel-x"}));
    EXPECT_EQ(column(m, 2), QStringList({"", "", ""}));

    // The third row carries the same rule as the first: the third is the one deleted.
    deleteAt(w, pointOfRow(w->LBcodes(), 2));
    // Deleting by rule text would have hit "Eerste X"; that it is still here shows that the
    // position decides.
    EXPECT_EQ(column(m, 1), QStringList({"Eerste X", "Bank Y"}));
    EXPECT_EQ(iAantalStuurcodes, 2);

    deleteAt(w, belowTheRows(w->LBcodes()));
    EXPECT_EQ(iAantalStuurcodes, 2);
    deleteAt(w, pointOfRow(w->LBcodes(), 0));
    EXPECT_EQ(column(m, 1), QStringList({"Bank Y"}));
    // The remaining definition has moved from index 2 to 1: a delete closes the gap in the tables,
    // not just in the list.
    EXPECT_EQ(sStuurBanknaam[1], QStringLiteral("Bank Y"));
    deleteAt(w, pointOfRow(w->LBcodes(), 0));
    EXPECT_EQ(iAantalStuurcodes, 0);
    EXPECT_EQ(m->rowCount(), 0);
    deleteAt(w, QPoint(5, 5));
    EXPECT_EQ(w->iSelRow, -1);
    // The window itself leaves table Codes to the save at close.
    EXPECT_EQ(count("SELECT count(*) FROM Codes"), 0);
}

TEST_F(DefinitionsListTest, DeletingABuiltInDefinitionRecordsItForTheMerge) {
    ASSERT_TRUE(VulStandaardStuurcodes());
    Upgrade::VoegStandaardToe();
    // Index 5 in the table is row 4 in the list. The rule is copied before the delete, because
    // afterwards another definition may stand at that index.
    const QString rule = sStuurHerkenning[5];
    WindowCodesTonen* w = show();
    // One row per definition is required before a row number can stand for a table index;
    // otherwise the delete below would hit the wrong one.
    ASSERT_EQ(w->model()->rowCount(), iAantalStuurcodes);
    // Brings the row into view, so that pointOfRow gives a point inside the viewport.
    w->LBcodes()->scrollTo(w->model()->index(4, 0));
    deleteAt(w, pointOfRow(w->LBcodes(), 4));
    // 0 means not found, which cannot be confused with a definition because the tables start at 1.
    EXPECT_EQ(Upgrade::iZoekGebruikersHerkenning(rule), 0);
    // The recorded set must hold this rule and no other, so deleting one built-in definition does
    // not mark its neighbours as deleted.
    EXPECT_EQ(LeesVerwijderdeHerkenningen(), QSet<QString>{rule});
}

TEST_F(DefinitionsListTest, PlacementTitleAndScreenshot) {
    ASSERT_TRUE(VulStandaardStuurcodes());
    Upgrade::VoegStandaardToe();
    for (const char* language : {"EN", "DE", "FR", "NL"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        WindowCodesTonen* w = show();
        EXPECT_EQ(w->size(), QSize(688, 384));
        // Same size and same main window as for the accounts list, so the same centring applies.
        EXPECT_EQ(w->pos(), QPoint(256, 208));
        EXPECT_EQ(w->windowTitle(), sTaalTeksten[108]);
        expectTextsFit(w);
        const QHeaderView* header = w->LBcodes()->horizontalHeader();
        const int inner = w->LBcodes()->width() - 2 * w->LBcodes()->frameWidth();
        // Half of the inner width for the first column and three tenths for the second, cut to
        // whole pixels.
        EXPECT_EQ(header->sectionSize(0), int(inner * 0.5));
        EXPECT_EQ(header->sectionSize(1), int(inner * 0.3));
        if (QStringLiteral("NL") == QLatin1String(language)) saveScreenshot(*w, QStringLiteral("WindowCodesTonen"));
        w->close();
        settle();
    }
}
