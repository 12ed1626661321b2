// The transaction list window: listing, sum and OK, the context menu by column, the copies and the
// table-wide edits run from it, and the cell edit by double click.
#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "import/LeesBankbestand.h"
#include "import/TransactieModel.h"
#include "import/TransactieOverzicht.h"
#include "tests/support/TransactionTable.h"
#include "tests/ui/windows/AccountWindowsFixture.h"
#include "ui/windows/DateInputWindow.h"
#include "ui/windows/DatepickField.h"
#include "ui/windows/TextInputWindow.h"
#include "ui/windows/WindowCURconversion.h"
#include "ui/windows/WindowSHOWtransactions.h"
#include "ui/windows/fBanknrInvoer.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest/QTest>

using namespace Conversie;

namespace {

// One transaction as text, in the form the table stores it: dates as yymmdd, and amounts with a
// decimal comma and no sign, because the D or C mark decides the sign. The last three members
// default to empty text, so a test names just the fields it depends on.
struct Row {
    const char* datum;
    const char* bedrag;
    const char* dc;
    const char* omschr = "";
    const char* naam = "";
    const char* kosten = "";
};

// Pairs each table column with the member that fills it. A new member of Row needs its own pair
// here, or its value never reaches the table. The table counts its rows from 1 and the list model
// from 0, so sDatum[1] belongs to model row 0.
void setTable(std::initializer_list<Row> rows) {
    testtabel::zetTabel(rows, {{&sDatum, &Row::datum},
                               {&sBedrag, &Row::bedrag},
                               {&sDC, &Row::dc},
                               {&sOmschr, &Row::omschr},
                               {&sNaam, &Row::naam},
                               {&sKostenINFO, &Row::kosten}});
}

// Reads the display text, so the tests compare what the list shows, such as "-12,5" or
// "2024-01-31", and not the stored "12,5" or "240131".
QStringList column(const QAbstractItemModel* m, int c) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, c), Qt::DisplayRole).toString();
    return out;
}

// A separator becomes "-", so an expected list fixes the place of the separators as well as the
// items.
QStringList captions(const QMenu& menu) {
    QStringList out;
    for (const QAction* a : menu.actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

}  // namespace

// Feeds the window from the global transaction table and the two balance fields. Most checks look
// at both sides, the list model and the globals behind it, because the window edits the table
// itself and not a copy.
class TransactionsWindowTest : public AccountWindowsTest {
protected:
    // The account and currency are globals that the listing repeats on each row, in columns 0 and
    // 5. The opening balance of 1000,00 is the base for the closing balances expected further on,
    // such as 1000,00 + 87,50 = 1087,50.
    void SetUp() override {
        AccountWindowsTest::SetUp();
        sBankrekening = QStringLiteral("NL91ABNA0417164300");
        sValuta = QStringLiteral("EUR");
        begin.setText(QStringLiteral("1000,00"));
    }

    // Fill the table before calling this: opening the window sorts the rows and fills in value
    // dates, so the table's row numbers may differ afterwards.
    WindowSHOWtransactions* show() {
        WindowSHOWtransactions* w = WindowSHOWtransactions::ImplicitInstance();
        w->zetSaldoVelden(&begin, &eind);
        w->show();
        return w;
    }
    // Gives a point in viewport coordinates, halfway across the column and 3 pixels below the top
    // of the row. For a row that does not exist Qt reports position -1, so the point lands at y =
    // 2, which is still inside the column; the tests on an emptied list use this.
    static QPoint inColumn(WindowSHOWtransactions* w, int kolom, int rij = 0) {
        QTableView* l = w->LBtransacties();
        return {l->columnViewportPosition(kolom) + l->columnWidth(kolom) / 2, l->rowViewportPosition(rij) + 3};
    }
    // Builds the context menu at a point and chooses the item with interface text n.
    static void choose(WindowSHOWtransactions* w, const QPoint& p, int n) {
        // The menu stays in scope until the choice has been handled, because the actions a menu
        // creates are destroyed with it.
        QMenu menu;
        w->LBtransacties_ConstructContextualMenu(&menu, p);
        // Items are found by their text in the current language, as the window does itself, so no
        // position in the menu is assumed.
        for (QAction* a : menu.actions())
            if (!a->isSeparator() && a->text() == sTaalTeksten[n]) {
                w->LBtransacties_ContextualMenuAction(a);
                return;
            }
        // Reached when no caption matched. The failure does not stop the test, so the message
        // lists the captions that were there.
        ADD_FAILURE() << "no item " << n << " in " << captions(menu).join(u'|').toStdString();
    }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    // These are members and not locals because the window gets their addresses in show() and still
    // writes to them when a test presses OK later.
    QLineEdit begin;
    QLineEdit eind;
};

// The rows go in with the later date first, so the test fails if the listing does not sort or if a
// column is left behind when its row moves.
TEST_F(TransactionsWindowTest, TheListingIsSortedWithValueDatesFilledAndItsSumAndCount) {
    setTable({{"240201", "100,00", "C", "salaris", "Werkgever"}, {"240131", "12,5", "D", "huur", "Verhuurder"}});
    // Given to the row of 1 February, which the sort moves to place 2, so 240203 has to move with
    // it. The other row has no value date and must take its own booking date, 240131.
    sRenteDatum.set(1, QStringLiteral("240203"));
    WindowSHOWtransactions* w = show();

    EXPECT_EQ(w->windowTitle(), sTaalTeksten[231]);
    EXPECT_EQ(w->PBOK()->text(), sTaalTeksten[102]);
    const TransactieModel* m = w->model();
    ASSERT_EQ(m->rowCount(), 2);
    ASSERT_EQ(m->columnCount(), 9);
    QTableView* l = w->LBtransacties();
    EXPECT_TRUE(l->horizontalHeader()->isVisible());
    // The designed widths at least; wider where a heading or a cell would not fit, and the last
    // column takes the rest of the list.
    const int widths[] = {80, 80, 80, 80, 40, 40, 120, 80, 200};
    int total = 0;
    for (int c = 0; c < 9; ++c) {
        EXPECT_GE(l->columnWidth(c), widths[c]) << c;
        // The nine headings are consecutive texts, 234 for column 0 up to 242 for column 8.
        EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), sTaalTeksten[234 + c]) << c;
        // Without this check a missing text would pass the comparison above, since an empty
        // heading equals an empty text.
        EXPECT_FALSE(sTaalTeksten[234 + c].isEmpty()) << c;
        EXPECT_LE(l->horizontalHeader()->fontMetrics().horizontalAdvance(sTaalTeksten[234 + c]), l->columnWidth(c)) << c;
        total += l->columnWidth(c);
    }
    EXPECT_GE(l->columnWidth(0), l->fontMetrics().horizontalAdvance(QStringLiteral("NL91ABNA0417164300")));
    // The columns together must cover the viewport, which holds because the last one is stretched
    // over whatever the others leave.
    EXPECT_GE(total, l->viewport()->width());
    EXPECT_EQ(l->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    // The role holds vertical flags too, so the horizontal part is masked out before it is
    // compared.
    EXPECT_EQ(m->data(m->index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    EXPECT_EQ(column(m, 1), QStringList({"2024-01-31", "2024-02-01"}));
    EXPECT_EQ(column(m, 2), QStringList({"2024-01-31", "2024-02-03"}));
    // The minus comes from mark D. The digits appear as they were entered, "12,5" and not "12,50",
    // whereas the sum label below has two decimals.
    EXPECT_EQ(column(m, 3), QStringList({"-12,5", "100,00"}));
    EXPECT_EQ(column(m, 4), QStringList({"D", "C"}));
    EXPECT_EQ(column(m, 0), QStringList({"NL91ABNA0417164300", "NL91ABNA0417164300"}));
    EXPECT_EQ(column(m, 5), QStringList({"EUR", "EUR"}));
    EXPECT_EQ(column(m, 6), QStringList({"Verhuurder", "Werkgever"}));
    EXPECT_EQ(column(m, 8), QStringList({"huur", "salaris"}));
    // The row tag is the transaction the row shows.
    EXPECT_EQ(m->data(m->index(1, 0), Qt::UserRole).toInt(), 2);
    // Sorted and filled in the table itself.
    EXPECT_EQ(sDatum[1], QStringLiteral("240131"));
    EXPECT_EQ(sRenteDatum[1], QStringLiteral("240131"));
    // After sorting, the first and last dates are those of the outer rows.
    EXPECT_EQ(sEersteDatum, QStringLiteral("240131"));
    EXPECT_EQ(sLaatsteDatum, QStringLiteral("240201"));

    // 100,00 credit less 12,5 debit gives 87,50.
    EXPECT_EQ(w->LBsom()->text(), sTaalTeksten[232] + QStringLiteral("87,50"));
    EXPECT_EQ(w->LBaantal()->text(), sTaalTeksten[233] + QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(w->dTRANEDITmutatie, 87.5);
}

// The sum of an empty list is zero and dTotaal is 0.0 as well, so OK sees no change and the typed
// 5,00 stays; recalculating would have made it 1000,00.
TEST_F(TransactionsWindowTest, AnEmptyTableListsNothingAndOkWritesNothing) {
    eind.setText(QStringLiteral("5,00"));
    WindowSHOWtransactions* w = show();
    EXPECT_EQ(w->model()->rowCount(), 0);
    EXPECT_EQ(w->LBsom()->text(), sTaalTeksten[232] + QStringLiteral("0,00"));
    EXPECT_EQ(w->LBaantal()->text(), sTaalTeksten[233] + QStringLiteral("0"));
    w->PBOK()->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(eind.text(), QStringLiteral("5,00"));
    EXPECT_EQ(dTotaal, 0.0);
}

TEST_F(TransactionsWindowTest, OkCarriesAChangedSumAndLeavesATypedBalanceAloneOtherwise) {
    // OK compares the sum of the list, 87,50 in each case, with dTotaal. In the first case they
    // differ, so the closing balance becomes 1000,00 + 87,50 = 1087,50 and dTotaal follows. In the
    // others they agree, and the typed 999,99 stays although it does not match the opening balance
    // plus the sum.
    const struct {
        double totaal;
        const char* eindVoor;
        const char* eindNa;
        double totaalNa;
    } cases[] = {
        {100.0, "1100,00", "1087,50", 87.5},
        {87.5, "999,99", "999,99", 87.5},
        {87.5 + 1e-9, "999,99", "999,99", 87.5 + 1e-9},  // the same sum in cents
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eindVoor);
        setTable({{"240131", "12,5", "D"}, {"240201", "100,00", "C"}});
        dTotaal = c.totaal;
        eind.setText(QString::fromUtf8(c.eindVoor));
        WindowSHOWtransactions* w = show();
        w->PBOK()->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(eind.text(), QString::fromUtf8(c.eindNa));
        EXPECT_EQ(begin.text(), QStringLiteral("1000,00"));
        // In the third case this also shows that dTotaal is not rewritten: the comparison allows a
        // few units in the last place, far less than 1e-9, so a fresh 87.5 would fail.
        EXPECT_DOUBLE_EQ(dTotaal, c.totaalNa);
        settle();
    }
}

// Each column is tried on both rows, because the row under the pointer must not change what the
// menu offers.
TEST_F(TransactionsWindowTest, TheContextMenuFollowsTheColumnUnderThePointer) {
    setTable({{"240131", "12,5", "D", "huur"}, {"240201", "100,00", "C", "salaris"}});
    WindowSHOWtransactions* w = show();
    // The three copy items open the menu at every place tried; the list below holds what a column
    // adds after them.
    const QStringList copies{sTaalTeksten[260], sTaalTeksten[261], sTaalTeksten[262]};
    // The position in this list is the column number. Some edits are offered from two columns: 272
    // from account and currency, 273 from both dates, 210 from amount and currency.
    const QList<QStringList> more = {
        {"-", sTaalTeksten[272]},
        {"-", sTaalTeksten[273]},
        {"-", sTaalTeksten[273]},
        {"-", sTaalTeksten[243], sTaalTeksten[269], sTaalTeksten[210]},
        {},
        {"-", sTaalTeksten[272], sTaalTeksten[210]},
        {},
        {},
        {"-", sTaalTeksten[270], sTaalTeksten[271], sTaalTeksten[287]},
    };
    for (int c = 0; c < 9; ++c)
        for (int r : {0, 1}) {
            // A new menu for each point, because the builder adds its items to the menu it is
            // given. It returns false even when it has added items, so the result says nothing
            // about the contents.
            QMenu menu;
            EXPECT_FALSE(w->LBtransacties_ConstructContextualMenu(&menu, inColumn(w, c, r)));
            EXPECT_EQ(captions(menu), copies + more[c]) << "column " << c << " row " << r;
        }
    // Beside the columns, and below the rows of a column: only where the column is counts.
    QTableView* l = w->LBtransacties();
    l->setColumnWidth(8, 100);  // dragged narrower, so that the list has room beside its columns
    const int right = l->columnViewportPosition(8) + l->columnWidth(8) + 5;
    // If the point fell outside the viewport, the check on the space beside the columns would
    // prove nothing, so the test stops here.
    ASSERT_LT(right, l->viewport()->width());
    QMenu beside;
    w->LBtransacties_ConstructContextualMenu(&beside, QPoint(right, 5));
    EXPECT_EQ(captions(beside), copies);
    QMenu below;
    // The x of the amount column with a y just above the bottom edge of the viewport, well below
    // the two rows.
    w->LBtransacties_ConstructContextualMenu(&below, QPoint(inColumn(w, 3).x(), l->viewport()->height() - 3));
    EXPECT_EQ(captions(below), copies + more[3]);
    for (QAction* a : below.actions()) EXPECT_TRUE(a->isEnabled() && !a->isCheckable() && a->shortcut().isEmpty());

    // A caption matching no text does nothing.
    QAction other(QStringLiteral("iets anders"));
    // The clipboard and the mark of row 1 serve as witnesses: a copy would change the first and a
    // swap of marks the second. The null action stands for a menu that was dismissed.
    const QString before = clipboard();
    EXPECT_FALSE(w->LBtransacties_ContextualMenuAction(&other));
    EXPECT_FALSE(w->LBtransacties_ContextualMenuAction(nullptr));
    EXPECT_EQ(clipboard(), before);
    EXPECT_EQ(sDC[1], QStringLiteral("D"));
}

TEST_F(TransactionsWindowTest, CopiesOfTheListACellAndARow) {
    // The name ends in an accented letter that takes two bytes in UTF-8, which is where the copies
    // of the list and the row differ from that of a single cell.
    setTable({{"240131", "12,5", "D", "huur", "Ren\xc3\xa9"}, {"240201", "100,00", "C", "salaris", "B.V."}});
    WindowSHOWtransactions* w = show();
    QTableView* l = w->LBtransacties();

    // A press on a cell (either button) remembers it.
    QTest::mousePress(l->viewport(), Qt::LeftButton, {}, inColumn(w, 3, 0));
    QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, inColumn(w, 3, 0));
    EXPECT_EQ(iKlikRij, 0);
    EXPECT_EQ(iKlikKolom, 3);
    // No release follows, so the cell must already be remembered when the button goes down.
    QTest::mousePress(l->viewport(), Qt::RightButton, {}, inColumn(w, 6, 0));
    EXPECT_EQ(iKlikKolom, 6);

    choose(w, inColumn(w, 8, 1), 260);
    // Every line ends in CR LF, so splitting gives the heading, two rows and an empty part after
    // the last line end: four pieces.
    const QStringList lines = clipboard().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].isEmpty());
    // Eight tabs separate nine columns, in the heading as well as in the rows.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i].count(u'\t'), 8) << i;
    // Two spaces replace the accented letter, as many as it has bytes in UTF-8. The copy of a
    // single cell, below, keeps the letter.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("NL91ABNA0417164300\t2024-01-31\t2024-01-31\t-12,5\tD\tEUR\tRen  \t")));

    // The cell and the row last pressed, not the ones under the pointer.
    choose(w, inColumn(w, 8, 1), 261);
    EXPECT_EQ(clipboard(), QString::fromUtf8("Ren\xc3\xa9"));
    choose(w, inColumn(w, 8, 1), 262);
    // The row copy puts a tab after every column, the last included, so it has nine tabs where a
    // line of the list copy has eight. The double tab before the description is the empty column
    // 7.
    EXPECT_EQ(clipboard(), QStringLiteral("NL91ABNA0417164300\t2024-01-31\t2024-01-31\t-12,5\tD\tEUR\tRen  \t\thuur\t"));

    // A remembered cell that is no longer in the list copies nothing.
    iKlikRij = 5;
    // A known text on the clipboard shows whether a later copy wrote anything. Row 5 does not
    // exist in a list of two.
    QGuiApplication::clipboard()->setText(QStringLiteral("ervoor"));
    choose(w, inColumn(w, 0), 261);
    choose(w, inColumn(w, 0), 262);
    EXPECT_EQ(clipboard(), QStringLiteral("ervoor"));
    w->close();
    settle();

    // The remembered cell outlives the window.
    iKlikRij = 1;
    iKlikKolom = 7;
    // Sets the table's row count to zero, so the window opens on an empty list while the
    // remembered cell still says row 1, column 7.
    iAantalTransacties = 0;
    w = show();
    EXPECT_EQ(iKlikRij, 1);
    EXPECT_EQ(iKlikKolom, 7);
    // With no rows even the copy of the whole list writes nothing, not just a heading, so the
    // clipboard text from before survives.
    choose(w, inColumn(w, 0), 260);
    choose(w, inColumn(w, 0), 261);
    EXPECT_EQ(clipboard(), QStringLiteral("ervoor"));
}

TEST_F(TransactionsWindowTest, FlipSwapAndCostCorrectionRebuildTheList) {
    // The cost row points at table row 1, the payment of 97,50. The listing moves the payment to
    // row 2, and the correction must still find it there.
    setTable({{"240120", "97,50", "C", "betaling"}, {"240101", "2,50", "D", "kosten", "", "KST|1"}});
    sRenteDatum.set(1, QStringLiteral("240121"));
    WindowSHOWtransactions* w = show();
    // The listing sorted the cost row before its transaction.
    EXPECT_EQ(column(w->model(), 8), QStringList({"kosten", "betaling"}));
    EXPECT_EQ(w->LBsom()->text(), sTaalTeksten[232] + QStringLiteral("95,00"));

    choose(w, inColumn(w, 3), 243);
    // The cost is added back to its transaction, 97,50 + 2,50 = 100,00, while the cost row keeps
    // its amount. The sum becomes 100,00 - 2,50 = 97,50.
    EXPECT_EQ(column(w->model(), 3), QStringList({"-2,50", "100,00"}));
    EXPECT_EQ(w->LBsom()->text(), sTaalTeksten[232] + QStringLiteral("97,50"));
    // A second run must not add the cost again, or the payment would become 102,50.
    choose(w, inColumn(w, 3), 243);
    EXPECT_EQ(column(w->model(), 3), QStringList({"-2,50", "100,00"}));

    // Exchanges D and C on every row and leaves the amounts alone, so the sum changes sign: 2,50 -
    // 100,00 = -97,50.
    choose(w, inColumn(w, 3), 269);
    EXPECT_EQ(column(w->model(), 4), QStringList({"C", "D"}));
    EXPECT_EQ(w->LBsom()->text(), sTaalTeksten[232] + QStringLiteral("-97,50"));
    // Called directly with these arguments, the two passes leave the marks as the swap set them.
    w->BedragenAanpassen(2);
    w->CorrigeerKosten(0);
    EXPECT_EQ(column(w->model(), 4), QStringList({"C", "D"}));

    // Swapped, the transaction's dates are 240121 and 240120; the list is re-sorted by them.
    choose(w, inColumn(w, 1), 273);
    EXPECT_EQ(column(w->model(), 1), QStringList({"2024-01-01", "2024-01-21"}));
    EXPECT_EQ(column(w->model(), 2), QStringList({"2024-01-01", "2024-01-20"}));
    // The same item run from the other date column. Swapping twice restores the booking date of 20
    // January; the cost row never changes because its value date was filled from its booking date.
    choose(w, inColumn(w, 2), 273);
    EXPECT_EQ(column(w->model(), 1), QStringList({"2024-01-01", "2024-01-20"}));
    // The sum reaches dTotaal only through OK.
    EXPECT_EQ(dTotaal, 0.0);
}

TEST_F(TransactionsWindowTest, TheIbanPassAsksFirst) {
    // Row 1 has an IBAN in its description, written in groups with spaces; row 2 has none.
    setTable({{"240101", "1,00", "C", "Betaling NL91 ABNA 0417 1643 00"}, {"240102", "2,00", "C", "geen"}});
    // Both rows start with a counter-account, to tell a replaced value from one that was left
    // alone.
    sTegrek.set(1, QStringLiteral("OUD"));
    sTegrek.set(2, QStringLiteral("BLIJFT"));
    WindowSHOWtransactions* w = show();

    // An answer is the position of the button, so 1 is the second of the two checked below. It
    // stops the pass, and a second message reports that.
    recorder.buttonAnswers = {1};
    choose(w, inColumn(w, 8), 287);
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].text, sTaalTeksten[299] + QStringLiteral("\n\n") + sTaalTeksten[300]);
    EXPECT_EQ(recorder.messages[0].buttons, QStringList({sTaalTeksten[296], sTaalTeksten[297]}));
    EXPECT_EQ(recorder.messages[1].text, sTaalTeksten[298]);
    EXPECT_EQ(column(w->model(), 7), QStringList({"OUD", "BLIJFT"}));

    recorder.messages.clear();
    recorder.buttonAnswers = {0};
    choose(w, inColumn(w, 8), 287);
    EXPECT_EQ(recorder.messages.size(), 1u);
    // The IBAN is stored without its spaces and replaces the old value. Row 2, where nothing was
    // found, keeps its own, and the description is not altered.
    EXPECT_EQ(column(w->model(), 7), QStringList({"NL91ABNA0417164300", "BLIJFT"}));
    EXPECT_EQ(sOmschr[1], QStringLiteral("Betaling NL91 ABNA 0417 1643 00"));
}

TEST_F(TransactionsWindowTest, RemovalByTextAsksForTheTextAndRemovesOrKeeps) {
    // The filter matches anywhere in the description and ignores letter case, so "huur" finds
    // three rows. The row with an empty description survives a removal but not a keep. An empty
    // filter must leave the table alone: every text contains the empty text, so a plain removal
    // would clear the list. A null typed value means cancel.
    const struct {
        int menuText;
        const char* prompt;
        const char* typed;
        QStringList left;
    } cases[] = {
        {270, "Geef tekst filter om te verwijderen", "huur", {"boodschappen", ""}},
        {271, "Geef tekst filter om te behouden", "huur", {"Huur jan", "HUUR feb", "huur mrt"}},
        {270, "Geef tekst filter om te verwijderen", "", {"Huur jan", "boodschappen", "HUUR feb", "", "huur mrt"}},
        {271, "Geef tekst filter om te behouden", nullptr, {"Huur jan", "boodschappen", "HUUR feb", "", "huur mrt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.menuText) + (c.typed ? c.typed : "(cancel)"));
        setTable({{"240101", "1,00", "C", "Huur jan"},
                  {"240102", "2,00", "C", "boodschappen"},
                  {"240103", "3,00", "C", "HUUR feb"},
                  {"240104", "4,00", "C", ""},
                  {"240105", "5,00", "C", "huur mrt"}});
        WindowSHOWtransactions* w = show();
        QStringList asked;
        // Takes the place of the input window. It refers to locals of this round, so each round
        // installs its own.
        w->vraagTekst = [&](const QString& prompt, const QString& start) -> std::optional<QString> {
            asked << prompt << start;
            // Cancel is a missing value, which differs from confirming an empty text.
            if (!c.typed) return std::nullopt;
            return QString::fromUtf8(c.typed);
        };
        choose(w, inColumn(w, 8), c.menuText);
        EXPECT_EQ(asked, QStringList({QString::fromUtf8(c.prompt), QString()}));
        EXPECT_EQ(column(w->model(), 8), c.left);
        EXPECT_EQ(w->LBaantal()->text(), sTaalTeksten[233] + QString::number(c.left.size()));
        w->close();
        settle();
    }
}

TEST_F(TransactionsWindowTest, ADoubleClickEditsDatesAndTextsOfItsOwnTransaction) {
    // Entered in reverse date order, so list row 0 is "a", which was second on entry. An edit that
    // used the old order would change the wrong transaction.
    setTable({{"240201", "1,00", "C", "b"}, {"240131", "2,00", "C", "a", "Naam"}});
    sTegrek.set(1, QStringLiteral("OUD"));  // of "b", which the listing puts second
    WindowSHOWtransactions* w = show();
    const TransactieModel* m = w->model();
    ASSERT_EQ(column(m, 8), QStringList({"a", "b"}));

    // Keeps the last question and counts how often one was asked, so the test can also prove that
    // none was.
    struct Asked {
        QString prompt, start;
        int times = 0;
    } date, text;
    // Both replacements below read this variable when they are called, so setting it decides the
    // answer to the next question of either kind.
    std::optional<QString> answer;
    w->vraagDatum = [&](const QString& p, const QString& s) {
        date = {p, s, date.times + 1};
        return answer;
    };
    w->vraagTekst = [&](const QString& p, const QString& s) {
        text = {p, s, text.times + 1};
        return answer;
    };

    // A confirmed date: the cell and the table change, and the row keeps its place until the next listing.
    answer = QStringLiteral("2024-02-05");
    w->LBtransacties_DoubleClick(m->index(0, 1));
    EXPECT_EQ(date.prompt, sTaalTeksten[244]);
    EXPECT_EQ(date.start, QStringLiteral("2024-01-31"));
    EXPECT_EQ(sDatum[1], QStringLiteral("240205"));
    // 5 February now stands above 1 February, which shows that the edit did not sort the list
    // again.
    EXPECT_EQ(column(m, 1), QStringList({"2024-02-05", "2024-02-01"}));
    EXPECT_EQ(column(m, 8), QStringList({"a", "b"}));

    // Only a date the table can hold is stored.
    for (const char* bad : {"20--", "2024-13-01", "1999-12-31"}) {
        // The first is incomplete, the second has month 13, and the third cannot be told from 2099
        // in a table with two-digit years. After each one the old value date must still be there.
        answer = QString::fromUtf8(bad);
        w->LBtransacties_DoubleClick(m->index(1, 2));
        EXPECT_EQ(sRenteDatum[2], QStringLiteral("240201")) << bad;
    }

    answer = QStringLiteral("Nieuwe naam");
    w->LBtransacties_DoubleClick(m->index(0, 6));
    EXPECT_EQ(text.prompt, sTaalTeksten[245]);
    EXPECT_EQ(text.start, QStringLiteral("Naam"));
    EXPECT_EQ(sNaam[1], QStringLiteral("Nieuwe naam"));
    // An empty text that is confirmed clears the field, whereas the missing value used next leaves
    // the description as it was.
    answer = QString();
    w->LBtransacties_DoubleClick(m->index(1, 7));
    EXPECT_EQ(sTegrek[2], QString());
    answer = std::nullopt;
    w->LBtransacties_DoubleClick(m->index(1, 8));
    EXPECT_EQ(sOmschr[2], QStringLiteral("b"));

    // The amount, mark, currency and own-account columns ask nothing.
    const int before = date.times + text.times;
    answer = QStringLiteral("9");
    for (int c : {0, 3, 4, 5}) w->LBtransacties_DoubleClick(m->index(0, c));
    // An invalid index, as for a double click outside the cells, must be ignored too.
    w->LBtransacties_DoubleClick(QModelIndex());
    EXPECT_EQ(date.times + text.times, before);
    EXPECT_EQ(sBedrag[1], QStringLiteral("2,00"));
    // 1,00 + 2,00, so neither the edits nor the unused answer "9" reached an amount.
    EXPECT_EQ(w->LBsom()->text(), sTaalTeksten[232] + QStringLiteral("3,00"));
}

TEST_F(TransactionsWindowTest, AccountAndCurrencyChangeInTheAccountWindow) {
    setTable({{"240101", "1,00", "C"}});
    WindowSHOWtransactions* w = show();

    // The answer is prepared first because the modal window runs inside the menu choice. This one
    // looks without pressing a button, so account and currency stay as they were.
    answerNextModal([](QDialog* d) {
        auto* a = qobject_cast<fBanknrInvoer*>(d);
        // A failed assertion here leaves just the lambda, not the test, but it prevents the use of
        // a null pointer below.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->CBrekeningen()->currentText(), QStringLiteral("NL91ABNA0417164300"));
        EXPECT_EQ(a->CBvaluta()->currentText(), QStringLiteral("EUR"));
    });
    choose(w, inColumn(w, 0), 272);
    EXPECT_EQ(column(w->model(), 0), QStringList({"NL91ABNA0417164300"}));
    EXPECT_EQ(column(w->model(), 5), QStringList({"EUR"}));

    answerNextModal([](QDialog* d) {
        auto* a = static_cast<fBanknrInvoer*>(d);
        a->CBrekeningen()->setEditText(QStringLiteral("NL20INGB0001234567"));
        a->CBvaluta()->setEditText(QStringLiteral("USD"));
        a->ButOK()->click();
    });
    // The window is the same from the currency column, and its OK changes both values on all rows,
    // since the account and currency belong to the statement and not to a transaction.
    choose(w, inColumn(w, 5), 272);
    EXPECT_EQ(sBankrekening, QStringLiteral("NL20INGB0001234567"));
    EXPECT_EQ(column(w->model(), 0), QStringList({"NL20INGB0001234567"}));
    EXPECT_EQ(column(w->model(), 5), QStringList({"USD"}));

    // A statement without an account takes the one entered.
    sBankrekening.clear();
    answerNextModal([](QDialog* d) {
        auto* a = static_cast<fBanknrInvoer*>(d);
        EXPECT_EQ(a->CBrekeningen()->currentText(), QString());
        a->CBrekeningen()->setEditText(QStringLiteral("BE68539007547034"));
        a->ButOK()->click();
    });
    choose(w, inColumn(w, 0), 272);
    EXPECT_EQ(column(w->model(), 0), QStringList({"BE68539007547034"}));
}

TEST_F(TransactionsWindowTest, CurrencyConversionAsksFirstAndWritesTheClosingBalance) {
    setTable({{"240101", "100,00", "C", "Hotel"}, {"240102", "40,00", "D", "Taxi"}});
    // sSaldo is a separate balance that has to be converted together with the rows. The 7,00 in
    // the closing field shows whether a cancelled conversion wrote there.
    sSaldo = QStringLiteral("-40,00");
    eind.setText(QStringLiteral("7,00"));
    WindowSHOWtransactions* w = show();

    // Cancelled at the question: nothing changes.
    recorder.buttonAnswers = {1};
    choose(w, inColumn(w, 3), 210);
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].text, sTaalTeksten[294] + QStringLiteral("\n\n") + sTaalTeksten[295]);
    EXPECT_EQ(recorder.messages[1].text, sTaalTeksten[298]);
    EXPECT_EQ(column(w->model(), 3), QStringList({"100,00", "-40,00"}));

    // The currency window closed by its close box: nothing is converted.
    recorder.messages.clear();
    recorder.buttonAnswers = {0};
    // The question is answered with the first button here, so the currency window does open.
    // Closing it must leave amounts, descriptions, balance and currency untouched.
    answerNextModal([](QDialog* d) { EXPECT_NE(qobject_cast<WindowCURconversion*>(d), nullptr); });
    choose(w, inColumn(w, 5), 210);
    EXPECT_EQ(column(w->model(), 3), QStringList({"100,00", "-40,00"}));
    EXPECT_EQ(sOmschr[1], QStringLiteral("Hotel"));
    EXPECT_EQ(eind.text(), QStringLiteral("7,00"));
    EXPECT_EQ(sValuta, QStringLiteral("EUR"));

    // A fixed rate of 2 into "usd".
    recorder.buttonAnswers = {0};
    answerNextModal([](QDialog* d) {
        auto* c = static_cast<WindowCURconversion*>(d);
        c->CBuseECB()->click();
        c->TFkoers()->setText(QStringLiteral("2"));
        c->CBtargetCUR()->setEditText(QStringLiteral("usd"));
        c->PBOK()->click();
    });
    choose(w, inColumn(w, 3), 210);
    // Amounts are divided by the rate: 100,00 / 2 = 50,00 and 40,00 / 2 = 20,00. The currency
    // typed in small letters is stored in capitals.
    EXPECT_EQ(column(w->model(), 3), QStringList({"50,00", "-20,00"}));
    EXPECT_EQ(column(w->model(), 5), QStringList({"USD", "USD"}));
    // The old currency and amount are added to the description without a sign, so the debit reads
    // 40,00 and not -40,00.
    EXPECT_EQ(column(w->model(), 8), QStringList({"Hotel (EUR 100,00)", "Taxi (EUR 40,00)"}));
    EXPECT_EQ(sSaldo, QStringLiteral("-20,00"));
    // Unlike the other edits, the conversion updates dTotaal and the closing balance without
    // waiting for OK: 1000,00 + 30,00 = 1030,00. The opening balance is not converted.
    EXPECT_DOUBLE_EQ(dTotaal, 30.0);
    EXPECT_EQ(eind.text(), QStringLiteral("1030,00"));
    EXPECT_EQ(begin.text(), QStringLiteral("1000,00"));
    EXPECT_EQ(w->LBsom()->text(), sTaalTeksten[232] + QStringLiteral("30,00"));
}

TEST_F(TransactionsWindowTest, ResizingKeepsTheControlsAtTheirEdgesAndScreenshot) {
    setTable({{"240131", "12,5", "D", "Huur januari appartement Hoofdstraat 12", "Verhuurder B.V.", ""},
              {"240201", "2500,00", "C", "Salaris januari", "Werkgever N.V."},
              {"240203", "0,35", "D", "Kosten betaling", "ING", "KST|2"},
              {"240205", "45,99", "D", "Boodschappen", "Albert Heijn 1234"}});
    sTegrek.set(1, QStringLiteral("NL20INGB0001234567"));
    sTegrek.set(2, QStringLiteral("NL69INGB0123456789"));
    sTegrek.set(4, QStringLiteral("NL55INGB0000000000"));
    for (const char* language : {"EN", "DE", "FR", "NL"}) {
        SCOPED_TRACE(language);
        // The language is set before the window is shown, so that its texts and their fit are
        // checked in that language.
        setLanguage(language);
        WindowSHOWtransactions* w = show();
        EXPECT_EQ(w->size(), QSize(956, 588));
        EXPECT_EQ(w->LBtransacties()->geometry(), QRect(12, 20, 933, 444));
        EXPECT_EQ(w->PBOK()->geometry(), QRect(801, 506, 80, 20));
        EXPECT_EQ(w->LBsom()->geometry(), QRect(20, 483, 263, 20));
        expectTextsFit(w);
        // The picture is taken before the resize, at the designed size.
        if (QStringLiteral("NL") == QLatin1String(language)) {
            settle();
            saveScreenshot(*w, QStringLiteral("WindowSHOWtransactions"));
        }
        // The window grows by 244 by 112 pixels. The list takes up both, 933 + 244 = 1177 and 444
        // + 112 = 556. The button keeps its size and moves by the same amounts, to 1045 and 618.
        // The count label moves down but stays at the left.
        w->resize(1200, 700);
        EXPECT_EQ(w->LBtransacties()->geometry(), QRect(12, 20, 1177, 556));
        EXPECT_EQ(w->PBOK()->geometry(), QRect(1045, 618, 80, 20));
        EXPECT_EQ(w->LBaantal()->geometry(), QRect(20, 618, 263, 20));
        w->close();
        settle();
    }
}

TEST_F(TransactionsWindowTest, TheEditsAskInTheTextAndDateInputWindows) {
    setTable({{"240131", "1,00", "C", "Huur januari"}, {"240201", "2,00", "C", "boodschappen"}});
    WindowSHOWtransactions* w = show();
    // Taken once and read again after the removal at the end, so the list has to be refilled in
    // the same model.
    const TransactieModel* m = w->model();

    // No replacement for vraagDatum or vraagTekst is installed in this test, so the edits open the
    // real input windows.
    answerNextModal([](QDialog* d) {
        auto* date = qobject_cast<DateInputWindow*>(d);
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->LBdialoog()->text(), sTaalTeksten[244]);
        EXPECT_EQ(date->DatepickFieldDatumAanpassing()->sDatum, QStringLiteral("2024-02-01"));
        // This sDatum belongs to the date field and has the form yyyy-mm-dd. It is not the table
        // column of the same name, which receives 240205.
        date->DatepickFieldDatumAanpassing()->sDatum = QStringLiteral("2024-02-05");
        date->PBok()->click();
    });
    w->LBtransacties_DoubleClick(m->index(1, 1));
    EXPECT_EQ(sDatum[2], QStringLiteral("240205"));
    EXPECT_EQ(sDialoogTekst, QStringLiteral("OK"));

    answerNextModal([](QDialog* d) {
        auto* text = qobject_cast<TextInputWindow*>(d);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->LBdialoog()->text(), sTaalTeksten[245]);
        EXPECT_EQ(text->TFinput()->toPlainText(), QStringLiteral("boodschappen"));
        // The cancel button must leave the description as it was, although the window already held
        // its text.
        text->PBannuleren()->click();
    });
    w->LBtransacties_DoubleClick(m->index(1, 8));
    EXPECT_EQ(sOmschr[2], QStringLiteral("boodschappen"));

    answerNextModal([](QDialog* d) {
        auto* text = qobject_cast<TextInputWindow*>(d);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->LBdialoog()->text(), QStringLiteral("Geef tekst filter om te behouden"));
        EXPECT_TRUE(text->TFinput()->toPlainText().isEmpty());
        text->TFinput()->setPlainText(QStringLiteral("HUUR"));
        text->PBok()->click();
    });
    choose(w, inColumn(w, 8), 271);
    // "HUUR" keeps "Huur januari", so letter case is ignored here as well.
    EXPECT_EQ(column(m, 8), QStringList({"Huur januari"}));
}
