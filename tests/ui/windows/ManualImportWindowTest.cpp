/*
 * Drives the manual import window on a real grid: tests open it for a file, press cells, choose
 * entries from its context menu and then convert, cancel or close. A press sets iColPRESS and
 * iRowPRESS, the menu acts on that current cell, and a column's role is a two-character pair in
 * sStuurDataManueel. Converting puts the unticked rows in sRegels and the control code in
 * sDialoogTekst, from which the engine fills the statement tables. Importeer blocks until the
 * window closes, so its tests queue the user's part beforehand with a zero timer.
 */
#include "core/ErrorLog.h"
#include "core/StatementHeader.h"
#include "import/ImportState.h"
#include "import/LeesBankbestand.h"
#include "import/ManueleImport.h"
#include "tests/support/TempDir.h"
#include "tests/ui/windows/AccountWindowsFixture.h"
#include "ui/windows/ManueelRasterModel.h"
#include "ui/windows/WindowMANUALimport.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

using namespace Conversie;

// GoogleTest finds this by argument-dependent lookup in the namespace of QString, so it must stay
// outside the anonymous namespace below; otherwise a failed comparison would not print the text
// readably.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kVijfRegels = QStringLiteral(KASTREL_FIXTURES "/handmatig-vijf-regels.csv");

// visualRect gives viewport coordinates, so the point must be used in events sent to the viewport
// and not to the table itself.
QPoint cellCentre(QTableView* v, int row, int col) { return v->visualRect(v->model()->index(row, col)).center(); }

// Where a user clicks to change the check box of a cell.
QPoint checkBoxPoint(QTableView* v, int row, int col) {
    // The style is asked where it puts the check indicator inside the cell, so the point stays
    // right under a style that draws the box elsewhere. The centre of the cell could lie beside
    // the box, and a click there need not toggle it.
    QStyleOptionViewItem opt;
    opt.initFrom(v->viewport());
    opt.rect = v->visualRect(v->model()->index(row, col));
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.widget = v;
    return v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, v).center();
}

// Every item of a menu and its submenus, separators included, in display order, as their captions
// ("-" for a separator, "> caption" for a submenu).
QStringList items(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("-");
        } else if (a->menu()) {
            // A submenu gives its own caption first and then its entries from a recursive call,
            // each indented by two more spaces per level.
            out << QStringLiteral("> ") + a->text();
            for (const QString& s : items(a->menu())) out << QStringLiteral("  ") + s;
        } else {
            out << a->text();
        }
    }
    return out;
}

// Searches depth first and returns the first entry with this caption, or nullptr. The caption of a
// submenu itself is never compared: where a submenu and an entry inside it share a caption, as
// with text 237, the entry inside is found.
QAction* findAction(const QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* in = findAction(a->menu(), caption)) return in;
        } else if (!a->isSeparator() && a->text() == caption) {
            return a;
        }
    }
    return nullptr;
}

// The ticked rows as zero-based numbers in text form, so that a failed comparison shows which rows
// differ.
QStringList ticked(const ManueelRasterModel* m) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->isAangevinkt(r)) out << QString::number(r);
    return out;
}

}  // namespace

// Fixture for one window at a time: its helpers work on the window's current cell, and the lines
// and control code it hands over are read back from the shared import globals.
class ManualImportWindowTest : public AccountWindowsTest {
protected:
    // The error log is shared state as well. Without the reset, a message logged by an earlier
    // test could satisfy the check on bFoutGelogd in the workbook test.
    void SetUp() override {
        AccountWindowsTest::SetUp();
        ErrorLog::Reset();
    }
    // Sets the file before asking for the instance, because the grid is already filled from it
    // when ImplicitInstance returns. The window is not shown yet; a test that needs it visible
    // calls show itself.
    static WindowMANUALimport* open(const QString& file) {
        fInleesbestand = file;
        return WindowMANUALimport::ImplicitInstance();
    }
    // Chooses a menu item of the current column as the user would: the menu built for it, the item
    // with this caption chosen.
    static void choose(WindowMANUALimport* w, const QString& caption) {
        QMenu menu;
        // The coordinates are 0, 0 for whichever column is meant: the menu follows iColPRESS, so a
        // test has to press a cell first unless it wants the starting column 0.
        w->LBdataIN_ConstructContextualMenu(&menu, 0, 0);
        QAction* a = findAction(&menu, caption);
        // A failed ASSERT leaves this helper but not the calling test; it keeps a null action from
        // being passed on.
        ASSERT_NE(a, nullptr) << caption.toStdString();
        w->LBdataIN_ContextualMenuItemSelected(a);
    }
    // A right press on a cell of the grid.
    static void rightPress(WindowMANUALimport* w, int row, int col) {
        QTest::mousePress(w->LBdataIN()->viewport(), Qt::RightButton, {}, cellCentre(w->LBdataIN(), row, col));
        QTest::mouseRelease(w->LBdataIN()->viewport(), Qt::RightButton, {}, cellCentre(w->LBdataIN(), row, col));
    }
    // Gives data column `col` the role of `caption` through a right press on one of its cells.
    static void giveRole(WindowMANUALimport* w, int col, const QString& caption) {
        // The press comes first because it makes `col` the current column, to which the chosen
        // role is then applied. It also makes row 1 the current row, which matters to a later
        // choice in the skip-box column.
        rightPress(w, 1, col);
        choose(w, caption);
    }
    // Joins the first n entries of the line table. An empty entry still counts: four filled lines
    // and an empty fifth give a text that ends in a line break.
    QString lines(int n) {
        QStringList out;
        for (int i = 0; i < n; ++i) out << sRegels[i];
        return out.join(u'\n');
    }
    // Holds the input files that tests write themselves; the other inputs come from the fixtures
    // directory.
    TempDir files;
};

TEST_F(ManualImportWindowTest, OpensOverTheMainWindowWithItsTextsAndTheFileInTheGrid) {
    // 401 narrower and 300 lower than the main window: left 100 + 200.5 and top 50 + 300 / 3.
    main->setGeometry(100, 50, 1220 + 401, 682 + 300);
    WindowMANUALimport* w = open(kVijfRegels);
    EXPECT_EQ(w->pos(), QPoint(300, 150));
    EXPECT_EQ(w->size(), QSize(1220, 682));
    EXPECT_EQ(w->windowTitle(), sTaalTeksten[276]);
    EXPECT_EQ(w->PBannuleer()->text(), sTaalTeksten[103]);
    EXPECT_EQ(w->PBconverteer()->text(), sTaalTeksten[109]);
    EXPECT_EQ(w->LBuitleg()->text(), u"Uitleg:");
    // Three line breaks, so four lines of explanation.
    EXPECT_EQ(w->LBuitlegRegels()->text().count(u'\n'), 3);

    const ManueelRasterModel* m = w->model();
    // Five rows for five lines: the first line of the file is an ordinary row 0, which the
    // converting tests tick to leave it out. The five columns are the skip box and four data
    // columns.
    ASSERT_EQ(m->rowCount(), 5);
    ASSERT_EQ(m->columnCount(), 5);
    QStringList heads, widths;
    for (int c = 0; c < 5; ++c) {
        heads << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        widths << QString::number(w->LBdataIN()->horizontalHeader()->sectionSize(c));
    }
    EXPECT_EQ(heads, (QStringList{"X", "DATA001", "DATA002", "DATA003", "DATA004"}));
    EXPECT_EQ(widths, (QStringList{"30", "250", "250", "250", "250"}));
    EXPECT_EQ(m->data(m->index(1, 3), Qt::DisplayRole).toString(), u"-750,00");
    EXPECT_EQ(m->data(m->index(1, 0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_TRUE(ticked(m).isEmpty());
    // Two characters for each of the five columns, "**" meaning no role.
    EXPECT_EQ(w->sStuurDataManueel, u"**********");
    EXPECT_EQ(w->iColPRESS, 0);
    EXPECT_EQ(w->iRowPRESS, 0);
    // The grid is a view over the table: no widget per cell.
    EXPECT_TRUE(w->LBdataIN()->findChildren<QCheckBox*>().isEmpty());

    w->show();
    settle();
    // Without this a selected cell would show in the picture in the selection colour.
    w->LBdataIN()->selectionModel()->clearSelection();
    saveScreenshot(*w, QStringLiteral("WindowMANUALimport"));
    w->close();
}

TEST_F(ManualImportWindowTest, ItsTextsFitInEveryLanguage) {
    // The window is opened anew for each language. Closing and settling in between lets the old
    // one be destroyed, so the next open does not get the window with the previous language's
    // texts.
    for (const char* language : {"NL", "EN", "DE", "FR"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        WindowMANUALimport* w = open(kVijfRegels);
        EXPECT_EQ(w->windowTitle(), sTaalTeksten[276]);
        EXPECT_EQ(w->LBuitleg()->text(), sTaalTeksten[274] + u':');
        expectTextsFit(w);
        w->close();
        settle();
    }
}

TEST_F(ManualImportWindowTest, ARightPressOnDataColumnThreeGivesTheRoleMenuAndTheAmountRoleWritesBX) {
    WindowMANUALimport* w = open(kVijfRegels);
    w->show();
    settle();
    rightPress(w, 2, 3);
    EXPECT_EQ(w->iColPRESS, 3);
    EXPECT_EQ(w->iRowPRESS, 2);

    // The real request of the context menu pops up the data-column menu.
    QStringList shown;
    // Queued before the request is sent: `shown` is compared right after sendEvent, so the timer
    // has to fire while the popup runs inside that call. It also closes the popup, which lets
    // sendEvent return. If no popup appears, `shown` stays empty and the comparison fails.
    QTimer::singleShot(0, [&shown] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        shown = items(popup);
        popup->close();
    });
    // The event carries the same spot twice, in viewport and in screen coordinates.
    const QPoint at = cellCentre(w->LBdataIN(), 2, 3);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, w->LBdataIN()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(w->LBdataIN()->viewport(), &request);

    const auto t = [](int n) { return sTaalTeksten[n]; };
    // The complete menu, two entries to a line: 12 lines of two and a last one make 25. The "-"
    // near the top and the "  -" inside the submenu of text 237 are the two separators.
    const QStringList expected{
        t(278),           "-",
        "> " + t(277),    "  Auto DATE",
        "> " + t(237),    "  " + t(237),
        "  " + t(279),    "  " + t(280),
        "  -",            "  " + t(320),
        "  " + t(321),    "> " + t(281),
        "  D(ebit)/C(redit)", "  Bij / Af",
        "> " + t(53),     "  " + t(53),
        "> " + t(282),    "  " + t(282),
        "> " + t(283),    "  " + t(283),
        "> " + t(284),    "  " + t(240),
        "  " + t(285),    "  " + t(286),
        "  EREF",
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.size(), 25);
    EXPECT_EQ(shown.filter(QRegularExpression(QStringLiteral("^ *-$"))).size(), 2);

    // Text 237 is the caption of a submenu and of an entry in it; findAction descends and returns
    // the entry.
    choose(w, sTaalTeksten[237]);
    EXPECT_EQ(w->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), sTaalTeksten[237]);
    // The pair of data column c starts at position 2 * (c - 1), so column 3 fills positions 4 and
    // 5.
    EXPECT_EQ(w->sStuurDataManueel, u"****BX****");
    EXPECT_EQ(w->sStuurDataManueel.mid(4, 2), u"BX");

    // The current column is painted green in every row; the others are not.
    settle();
    // Settling first gives the view the chance to repaint with the new role before its pixels are
    // read.
    const QImage grid = w->LBdataIN()->viewport()->grab().toImage();
    // Row 4 is taken although row 2 was pressed, which shows that the colour covers the column and
    // not just the pressed cell.
    const QRect cell3 = w->LBdataIN()->visualRect(w->model()->index(4, 3));
    const QRect cell2 = w->LBdataIN()->visualRect(w->model()->index(4, 2));
    // Five pixels inside the right edge, away from the grid line and from text that starts at the
    // left.
    const QPoint blank3(cell3.right() - 5, cell3.center().y());
    const QPoint blank2(cell2.right() - 5, cell2.center().y());
    // The grabbed image is in device pixels while the cell rectangles are in logical ones. Without
    // this factor the wrong pixels would be read on a scaled display.
    const qreal dpr = grid.devicePixelRatio();
    EXPECT_EQ(grid.pixelColor(blank3 * dpr), QColor(0, 249, 0));
    EXPECT_NE(grid.pixelColor(blank2 * dpr), QColor(0, 249, 0));
    w->LBdataIN()->selectionModel()->clearSelection();
    saveScreenshot(*w, QStringLiteral("WindowMANUALimport-rol"));

    // A role on a column that has one replaces it; "Niet gebruiken" gives "**" back, with its caption.
    choose(w, QStringLiteral("EREF"));
    // H1 takes the two positions that held BX; the code neither grows nor shifts.
    EXPECT_EQ(w->sStuurDataManueel, u"****H1****");
    choose(w, sTaalTeksten[278]);
    EXPECT_EQ(w->sStuurDataManueel, u"**********");
    EXPECT_EQ(w->model()->kop(3), sTaalTeksten[278]);
    w->close();
}

TEST_F(ManualImportWindowTest, TheSkipBoxColumnTicksFromTheCurrentRowDownInOneChange) {
    QByteArray file;
    // Twenty lines with an empty one at index 2. Each other line has a date and an amount, which
    // gives two data columns beside the skip box.
    for (int i = 0; i < 20; ++i) file += i == 2 ? QByteArray("\r\n") : "2024-01-" + QByteArray::number(i + 1) + ";1,00\r\n";
    WindowMANUALimport* w = open(files.write(QStringLiteral("twintig.csv"), file));
    w->show();
    settle();
    ManueelRasterModel* m = w->model();
    // The empty line keeps its own row, so row numbers stay equal to line numbers, and the line
    // break at the end of the file adds no row.
    ASSERT_EQ(m->rowCount(), 20);
    EXPECT_EQ(ticked(m), QStringList{"2"});  // the blank line starts ticked

    // Before any press the menu is the skip-box column's.
    {
        QMenu menu;
        w->LBdataIN_ConstructContextualMenu(&menu, 0, 0);
        EXPECT_EQ(items(&menu), QStringList{"Vanaf hier uitvinken"});
    }
    // A press on the header of a data column leaves the current row, a press on a skip box sets it.
    QTest::mouseClick(w->LBdataIN()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w->LBdataIN()->horizontalHeader()->sectionViewportPosition(1) + 20, 5));
    EXPECT_EQ(w->iColPRESS, 1);
    EXPECT_EQ(w->iRowPRESS, 0);
    // Row 7 has to lie within the viewport before its check box point is worked out, or the click
    // would miss it.
    w->LBdataIN()->scrollTo(m->index(7, 0));
    QTest::mouseClick(w->LBdataIN()->viewport(), Qt::LeftButton, {}, checkBoxPoint(w->LBdataIN(), 7, 0));
    EXPECT_EQ(w->iColPRESS, 0);
    EXPECT_EQ(w->iRowPRESS, 7);
    EXPECT_EQ(ticked(m), (QStringList{"2", "7"}));  // the press changed that box

    // The spy starts after the click on the box, so it counts just the changes made by the menu
    // choice.
    QSignalSpy changes(m, &QAbstractItemModel::dataChanged);
    // The entry ticks the boxes from the current row 7 to the last row. Row 7 was already ticked
    // by the click and stays so, and row 2 above it is left alone.
    choose(w, QStringLiteral("Vanaf hier uitvinken"));
    QStringList expected{"2"};
    for (int r = 7; r < 20; ++r) expected << QString::number(r);
    EXPECT_EQ(ticked(m), expected);
    // One signal for the whole range, not one per row; with a large file a signal per row would
    // make the view react to each of them.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(w->sStuurDataManueel, u"******");  // no role changed

    // A second choice sets the same boxes again and does not toggle them back.
    choose(w, QStringLiteral("Vanaf hier uitvinken"));
    EXPECT_EQ(ticked(m), expected);

    // A current column below 0 has no menu at all.
    w->iColPRESS = -1;
    QMenu none;
    w->LBdataIN_ConstructContextualMenu(&none, 0, 0);
    EXPECT_TRUE(none.isEmpty());
    w->close();
}

TEST_F(ManualImportWindowTest, ConvertingHandsTheEngineTheKeptRowsAndTheControlCodeAndClosesTheWindow) {
    QString handedLines, handedCode;
    QPointer<WindowMANUALimport> guard;
    // Importeer does not return while the window is open, so the user's actions are queued first
    // and run in the event loop it starts. ImplicitInstance then returns the window that Importeer
    // opened.
    QTimer::singleShot(0, [&] {
        WindowMANUALimport* w = WindowMANUALimport::ImplicitInstance();
        giveRole(w, 1, QStringLiteral("Auto DATE"));
        giveRole(w, 2, sTaalTeksten[285]);
        giveRole(w, 3, sTaalTeksten[237]);
        giveRole(w, 4, sTaalTeksten[283]);
        // Ticks the first line of the file, which holds no transaction, so four of the five rows
        // are kept.
        QTest::mouseClick(w->LBdataIN()->viewport(), Qt::LeftButton, {}, checkBoxPoint(w->LBdataIN(), 0, 0));
        ASSERT_EQ(ticked(w->model()), QStringList{"0"});
        guard = w;
        w->PBconverteer()->click();
        // Copied straight after the click, before Importeer goes on and returns, so that the
        // comparison below is with what the window handed over.
        handedLines = lines(5);
        handedCode = sDialoogTekst;
    });
    EXPECT_TRUE(WindowMANUALimport::Importeer(kVijfRegels));
    settle();
    EXPECT_FALSE(guard);

    // Fields are quoted and joined by commas whatever the source looked like. The text ends in a
    // line break because the fifth entry is empty.
    EXPECT_EQ(handedLines, QStringLiteral("\"2024-03-01\",\"Huur maart\",\"-750,00\",\"NL91ABNA0417164300\"\n"
                                          "\"2024-03-02\",\"Salaris\",\"2500,00\",\"NL91ABNA0417164300\"\n"
                                          "\"2024-03-05\",\"Boodschappen\",\"-45,20\",\"NL91ABNA0417164300\"\n"
                                          "\"2024-03-07\",\"Terugbetaling\",\"12,50\",\"NL91ABNA0417164300\"\n"));
    // DX, O1, BX and R1 are the pairs of data columns 1 to 4, and the last "**" fills the code up
    // to two characters per grid column. The number between the bars is the count of kept rows,
    // here 4.
    EXPECT_EQ(handedCode, u"DXO1BXR1**X3|4|R1");
    // The part before the first bar is what remains as the format of the statement.
    EXPECT_EQ(sGegevens, u"DXO1BXR1**X3");
    EXPECT_EQ(sHerkenningInfo, u" | Manueel | DXO1BXR1**X3");

    // The statement is filled from the kept rows.
    ASSERT_EQ(iAantalTransacties, 4);
    // The transaction tables count from 1. The sign moves out of the amount: "-750,00" becomes
    // "750,00" with D, and "2500,00" gets C. The double space in the expected rows comes from a
    // space at the start of the description.
    QStringList rows;
    for (int i = 1; i <= iAantalTransacties; ++i)
        rows << sDatum[i] + u' ' + sBedrag[i] + u' ' + sDC[i] + u' ' + sOmschr[i];
    EXPECT_EQ(rows, (QStringList{"240301 750,00 D  Huur maart", "240302 2500,00 C  Salaris",
                                 "240305 45,20 D  Boodschappen", "240307 12,50 C  Terugbetaling"}));
    EXPECT_EQ(sBankrekening, u"NL91ABNA0417164300");
    // The account number came from data column 4, so nobody had to be asked for it.
    EXPECT_EQ(recorder.accountRequests, 0);
    EXPECT_EQ(recorder.progressTexts, QStringList{QStringLiteral("Manueel ") + sTaalTeksten[159]});
}

TEST_F(ManualImportWindowTest, WithoutAnOwnAccountColumnTheEngineAsksAndAnUnansweredQuestionStillClosesTheWindow) {
    struct Case {
        bool answered;
        bool imported;
    };
    // The recorder lives through both passes, so its count and messages are cleared in each. An
    // answer is queued in the first pass only; the second finds none and the import fails.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.answered);
        recorder.accountRequests = 0;
        recorder.messages.clear();
        if (c.answered) recorder.accountAnswers.push_back({QStringLiteral("NL20INGB0001234567"), QStringLiteral("EUR")});
        QPointer<WindowMANUALimport> guard;
        QTimer::singleShot(0, [&] {
            WindowMANUALimport* w = WindowMANUALimport::ImplicitInstance();
            giveRole(w, 1, QStringLiteral("Auto DATE"));
            giveRole(w, 3, sTaalTeksten[237]);
            w->model()->setData(w->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
            guard = w;
            w->PBconverteer()->click();
        });
        EXPECT_EQ(WindowMANUALimport::Importeer(kVijfRegels), c.imported);
        settle();
        EXPECT_FALSE(guard);
        // Without a role for the own account the code ends in "R1A5" where the test above has
        // "R1". Data columns 2 and 4 keep "**".
        EXPECT_EQ(sDialoogTekst, u"DX**BX****X3|4|R1A5");
        EXPECT_EQ(recorder.accountRequests, 1);
        if (c.answered) {
            EXPECT_EQ(iAantalTransacties, 4);
            EXPECT_EQ(sBankrekening, u"NL20INGB0001234567");
        } else {
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.messages[0].text, sTaalTeksten[152]);
        }
    }
}

TEST_F(ManualImportWindowTest, CancelAndTheCloseBoxImportNothingAndTheImportCountsAsFailed) {
    // Both ways of leaving must have the same outcome, so they run through the same checks.
    const std::pair<const char*, std::function<void(WindowMANUALimport*)>> ways[] = {
        {"Annuleren", [](WindowMANUALimport* w) { w->PBannuleer()->click(); }},
        {"close box", [](WindowMANUALimport* w) { w->close(); }},
    };
    for (const auto& [what, leave] : ways) {
        SCOPED_TRACE(what);
        // What an earlier import left.
        iAantalTransacties = 3;
        bImportGelukt = true;
        sDialoogTekst = QStringLiteral("D1B1|3|R1");
        QPointer<WindowMANUALimport> guard;
        // `leave` is copied under its own name because it is a structured binding, which a lambda
        // cannot capture by reference in C++17.
        QTimer::singleShot(0, [&, leave = leave] {
            WindowMANUALimport* w = WindowMANUALimport::ImplicitInstance();
            giveRole(w, 3, sTaalTeksten[237]);
            guard = w;
            leave(w);
        });
        EXPECT_FALSE(WindowMANUALimport::Importeer(kVijfRegels));
        settle();
        EXPECT_FALSE(guard);
        // Only the success flag is reset. The count and the control code of the earlier import
        // stay, which shows that converting never started; the empty progress list confirms it.
        EXPECT_FALSE(bImportGelukt);
        EXPECT_EQ(iAantalTransacties, 3);
        EXPECT_EQ(sDialoogTekst, u"D1B1|3|R1");
        EXPECT_TRUE(recorder.progressTexts.isEmpty());
    }
}

TEST_F(ManualImportWindowTest, NeitherReturnNorEscapePressesAButton) {
    WindowMANUALimport* w = open(kVijfRegels);
    w->show();
    settle();
    // A Return that pressed the convert button would leave a progress text, and an Escape that
    // cancelled would hide the window; both are checked for.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(w, key);
        settle();
        EXPECT_TRUE(w->isVisible()) << key;
    }
    EXPECT_TRUE(recorder.progressTexts.isEmpty());
    w->close();
}

TEST_F(ManualImportWindowTest, MoreKeptRowsThanTheLineTableHoldsAreRefusedBeforeConverting) {
    WindowMANUALimport* w = open(QString());
    // A grid as a large workbook could give: one row more than the line table holds.
    w->DSdata = std::make_unique<Dataset>();
    w->DSdata->AddHead(QStringLiteral("X"), kTypeVinkje);
    w->DSdata->AddHead(sDataKop(1), kTypeTekst);
    // Cells are addressed by row and column counted from 1, so column 2 is the first data column,
    // after the skip box. The loop makes 100002 rows where 100001 are allowed.
    for (qint64 r = 1; r <= kMaxManueleRegels + 1; ++r) w->DSdata->AddCell(QStringLiteral("r"), r, 2);
    w->SHOWdataLB();
    w->show();
    // Marker values: if the refusal came after part of the hand-over, one of them would be
    // overwritten.
    sDialoogTekst = QStringLiteral("ongewijzigd");
    sRegels.set(0, QStringLiteral("ongewijzigd"));

    w->PBconverteer()->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(u"100002") && recorder.messages[0].text.contains(u"100001"))
        << recorder.messages[0].text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(sDialoogTekst, u"ongewijzigd");
    EXPECT_EQ(sRegels[0], u"ongewijzigd");
    EXPECT_TRUE(recorder.progressTexts.isEmpty());

    // With one row ticked the rest fits: all kept rows reach the engine.
    w->model()->setData(w->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    w->PBconverteer()->click();
    EXPECT_EQ(sDialoogTekst, u"****X3|100001|R1A5");
    // The kept rows start at entry 0, so a filled entry at kMaxRegels shows that the end of the
    // table is used and no row is dropped there.
    EXPECT_EQ(sRegels[kMaxRegels], u"\"r\"");
    settle();
}

TEST_F(ManualImportWindowTest, EnlargingTheWindowEnlargesTheGridAndKeepsTheRestAtTheBottom) {
    WindowMANUALimport* w = open(kVijfRegels);
    w->show();
    w->resize(1420, 782);
    settle();
    // The grid takes the extra space: 1420 - 2 * 20 = 1380 wide. The explanation stays at the
    // bottom, ending at 655 + 107 = 762, which is 20 above the lower edge of 782.
    EXPECT_EQ(w->LBdataIN()->geometry(), QRect(20, 31, 1380, 589));
    EXPECT_EQ(w->PBannuleer()->geometry(), QRect(1010, 687, 140, 31));
    EXPECT_EQ(w->PBconverteer()->geometry(), QRect(778, 687, 143, 31));
    EXPECT_EQ(w->LBuitleg()->geometry(), QRect(20, 632, 100, 20));
    EXPECT_EQ(w->LBuitlegRegels()->geometry(), QRect(20, 655, 675, 107));
    w->close();
}

TEST_F(ManualImportWindowTest, ASecondWindowStartsWithoutRolesOrTicks) {
    WindowMANUALimport* first = open(kVijfRegels);
    first->show();
    settle();
    // Leaves a role, ticks and a current cell behind in the first window, which the second must
    // not inherit.
    giveRole(first, 2, sTaalTeksten[237]);
    first->model()->vinkVanaf(1);
    QPointer<WindowMANUALimport> guard(first);
    first->close();
    settle();
    // The first window must really be gone; otherwise ImplicitInstance could return it again and
    // the checks below would prove nothing.
    ASSERT_FALSE(guard);

    WindowMANUALimport* second = open(kVijfRegels);
    EXPECT_EQ(second->sStuurDataManueel, u"**********");
    EXPECT_EQ(second->iColPRESS, 0);
    EXPECT_EQ(second->iRowPRESS, 0);
    EXPECT_TRUE(ticked(second->model()).isEmpty());
    EXPECT_EQ(second->model()->kop(2), u"DATA002");
    // With no cell pressed yet the current row is 0: every row is ticked.
    choose(second, QStringLiteral("Vanaf hier uitvinken"));
    EXPECT_EQ(ticked(second->model()), (QStringList{"0", "1", "2", "3", "4"}));
    second->close();
}

TEST_F(ManualImportWindowTest, WithEveryRowTickedNothingIsImportedAndNoAccountIsAsked) {
    QPointer<WindowMANUALimport> guard;
    QTimer::singleShot(0, [&] {
        WindowMANUALimport* w = WindowMANUALimport::ImplicitInstance();
        // No cell was pressed, so the current cell is row 0 of the skip-box column and the choice
        // ticks the whole grid.
        choose(w, QStringLiteral("Vanaf hier uitvinken"));
        guard = w;
        w->PBconverteer()->click();
    });
    EXPECT_FALSE(WindowMANUALimport::Importeer(kVijfRegels));
    settle();
    EXPECT_FALSE(guard);
    // The control code is still written, with 0 kept rows. It ends in A5, yet no account is asked
    // for because there is nothing to import.
    EXPECT_EQ(sDialoogTekst, u"**********X3|0|R1A5");
    EXPECT_EQ(sRegels[0], u"");
    EXPECT_EQ(recorder.accountRequests, 0);
    EXPECT_EQ(iAantalTransacties, 0);
}

TEST_F(ManualImportWindowTest, AFileThatCannotBeLoadedGivesAUsableEmptyGrid) {
    // Inputs that fail to load: a missing file, a line of 101 separators and thus 102 fields,
    // plain text under a workbook's name, and a workbook without its sheet. The first two leave no
    // columns at all, the other two leave one.
    const struct {
        QString file;
        int columns;
        const char* reason = nullptr;  // a part of the one message
    } cases[] = {
        {files.path(QStringLiteral("bestaat-niet.csv")), 0},
        {files.write(QStringLiteral("breed.csv"), QByteArray(101, ';') + "\r\n"), 0},
        {files.write(QStringLiteral("map.xlsx"), "a;b\r\n"), 1},
        // A workbook whose first sheet is missing from the archive.
        {QStringLiteral(KASTREL_FIXTURES "/zonder-blad.xlsx"), 1, "geen werkblad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        recorder.messages.clear();
        WindowMANUALimport* w = open(c.file);
        // One message per failed load, already shown during opening and not repeated later.
        ASSERT_EQ(recorder.messages.size(), 1u);
        if (c.reason) {
            EXPECT_TRUE(recorder.messages[0].text.contains(QString::fromLatin1(c.reason)))
                << recorder.messages[0].text.toStdString();
        }
        EXPECT_EQ(w->model()->rowCount(), 0);
        EXPECT_EQ(w->model()->columnCount(), c.columns);
        QPointer<WindowMANUALimport> guard(w);
        w->show();
        // Even with an empty grid the window must still respond to its button and go away.
        w->PBannuleer()->click();
        settle();
        EXPECT_FALSE(guard);
    }
}

TEST_F(ManualImportWindowTest, AWorkbookIsMappedAndConvertedLikeATextFile) {
    QTimer::singleShot(0, [&] {
        WindowMANUALimport* w = WindowMANUALimport::ImplicitInstance();
        const ManueelRasterModel* m = w->model();
        ASSERT_EQ(m->rowCount(), 4);
        EXPECT_EQ(ticked(m), QStringList{"2"});  // the empty sheet row
        QStringList row;
        for (int c = 1; c < m->columnCount(); ++c) row << m->tekst(1, c);
        EXPECT_EQ(row, (QStringList{"2024-03-31", "Monitor 27\" scherm", "-1234,50", "NL91ABNA0417164300"}));
        giveRole(w, 1, QStringLiteral("Auto DATE"));
        giveRole(w, 2, sTaalTeksten[285]);
        giveRole(w, 3, sTaalTeksten[237]);
        giveRole(w, 4, sTaalTeksten[283]);
        w->model()->setData(w->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        w->PBconverteer()->click();
    });
    EXPECT_TRUE(WindowMANUALimport::Importeer(QStringLiteral(KASTREL_FIXTURES "/handmatig-werkmap.xlsx")));
    // Four sheet rows, less the ticked first row and the empty row 2 that started ticked, leave 2.
    EXPECT_EQ(sDialoogTekst, u"DXO1BXR1**X3|2|R1");
    // The quote in the description is doubled, so the amount is still read from its own column.
    EXPECT_EQ(sRegels[0], u"\"2024-03-31\",\"Monitor 27\"\" scherm\",\"-1234,50\",\"NL91ABNA0417164300\"");
    ASSERT_EQ(iAantalTransacties, 2);
    // The quote mark itself does not reach the description; it survives in the handed-over line
    // above but not in the statement.
    EXPECT_EQ(sDatum[1] + u' ' + sBedrag[1] + u' ' + sDC[1] + u' ' + sOmschr[1].trimmed(),
              u"240331 1234,50 D Monitor 27 scherm");
    EXPECT_EQ(sDatum[2] + u' ' + sBedrag[2] + u' ' + sDC[2], u"240401 99,95 C");
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    bool named = false;
    // The log counts rows from 1, so "Rij 2" is grid row 1, the one with the quote in its
    // description.
    for (const QString& l : ErrorLog::sLogRegels.items()) named = named || l.startsWith(u"Rij 2: aanhalingstekens");
    EXPECT_TRUE(named);
}
