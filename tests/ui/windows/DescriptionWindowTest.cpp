/*
 * Tests the window in which the user chooses which description columns of a bank file are used,
 * and its place in the import. The layout in sGegevens has two characters per field; its
 * description and reference codes become rows with three boxes and a sample text. Clicks change
 * only the rows, and OK writes their codes back to sGegevens. The last two tests register the
 * window with the import engine and let a bank file and a workbook row open it.
 */
#include "bankdefs/StandaardBankdefinities.h"
#include "core/ErrorLog.h"
#include "import/ImportState.h"
#include "import/ImportEngine.h"
#include "import/LeesBankbestand.h"
#include "tests/ui/windows/AccountWindowsFixture.h"
#include "ui/windows/WindowOMSmanager.h"

#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

using namespace Conversie;

// GoogleTest finds this through argument-dependent lookup, so it must be in the global namespace,
// where QString lives. Failed comparisons then print readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each row as "boxes|sample", the boxes as U (use), L (low priority) and E (reference).
QStringList shown(const QAbstractItemModel* m) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QString boxes;
        // The column number selects the letter, so a row with boxes 0 and 2 ticked reads
        // "UE|REF-7" and one without ticks "|Huur".
        for (int c = 0; c < 3; ++c)
            if (m->data(m->index(r, c), Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked)
                boxes += QStringLiteral("ULE")[c];
        out << boxes + u'|' + m->data(m->index(r, 3), Qt::DisplayRole).toString();
    }
    return out;
}

// Asks the style where it draws the box, so the click hits it whatever the style's margins are.
// The cell rectangle is set after initFrom, which fills in that of the whole viewport, and without
// HasCheckIndicator the style reserves no room for a box.
QPoint checkBoxPoint(QTableView* v, int row, int col) {
    QStyleOptionViewItem opt;
    opt.initFrom(v->viewport());
    opt.rect = v->visualRect(v->model()->index(row, col));
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.widget = v;
    return v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, v).center();
}

}  // namespace

class DescriptionWindowTest : public AccountWindowsTest {
protected:
    void SetUp() override {
        AccountWindowsTest::SetUp();
        // The codes line up with the semicolon-separated fields of the sample line: O1 with Huur,
        // O2 with maart and H1 with REF-7. D1 and B1 get no row, so row 0 is position 3.
        sGegevens = QStringLiteral("D1B1O1O2H1");
        sRegels.set(0, QStringLiteral("2024-03-01;12,50;Huur;maart;REF-7"));
    }
    // Opens the window, lets `act` work in it, and closes it with its close box when still open.
    static void open(const std::function<void(WindowOMSmanager*)>& act) {
        runModal(WindowOMSmanager::ImplicitInstance(),
                 [act](QDialog* d) { act(static_cast<WindowOMSmanager*>(d)); });
    }
    // An item view receives its mouse events on the viewport, and the point is in viewport
    // coordinates.
    static void click(WindowOMSmanager* w, int row, int col) {
        QTest::mouseClick(w->LBomschOPTIES()->viewport(), Qt::LeftButton, {},
                          checkBoxPoint(w->LBomschOPTIES(), row, col));
    }
};

TEST_F(DescriptionWindowTest, ListsTheDescriptionAndReferenceColumnsWithTheirSampleTexts) {
    main->setGeometry(100, 50, 1000, 700);
    QPointer<WindowOMSmanager> guard;
    open([&guard](WindowOMSmanager* w) {
        // Centred across, a third of the height difference down: 100 + 41, 50 + 54.
        EXPECT_EQ(w->pos(), QPoint(141, 104));
        EXPECT_EQ(w->size(), QSize(918, 538));
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_EQ(w->windowTitle(), sTaalTeksten[216]);
        EXPECT_EQ(w->PBOK()->text(), sTaalTeksten[102]);
        EXPECT_EQ(w->LBuitleg()->text(), sTaalTeksten[220]);
        const QAbstractItemModel* m = w->LBomschOPTIES()->model();
        QStringList heads;
        for (int c = 0; c < m->columnCount(); ++c) heads << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(heads, (QStringList{sTaalTeksten[217], sTaalTeksten[218], "EREF", sTaalTeksten[219]}));
        const QHeaderView* kop = w->LBomschOPTIES()->horizontalHeader();
        // The columns divide the width inside the frame; each box column takes a tenth of it,
        // rounded down.
        const int inner = w->LBomschOPTIES()->width() - 2 * w->LBomschOPTIES()->frameWidth();
        for (int c = 0; c < 3; ++c) EXPECT_EQ(kop->sectionSize(c), int(inner * 0.1)) << c;

        EXPECT_EQ(shown(m), (QStringList{"U|Huur", "UL|maart", "UE|REF-7"}));
        saveScreenshot(*w, QStringLiteral("WindowOMSmanager"));
        expectTextsFit(w);

        // OK hides the window at once, but its deletion waits for the event loop. The guard can
        // therefore turn null only after the settle below.
        guard = w;
        w->PBOK()->click();
        EXPECT_FALSE(w->isVisible());
    });
    settle();
    EXPECT_FALSE(guard);  // closed and gone: the next import makes a new one
    EXPECT_EQ(sGegevens, u"D1B1O1O2H1");
}

TEST_F(DescriptionWindowTest, HeadersAndTextsFitInEveryLanguage) {
    for (const char* language : {"NL", "EN", "DE", "FR"}) {
        SCOPED_TRACE(language);
        // The language is set before the window is opened, as the window takes its texts from the
        // table.
        setLanguage(language);
        open([](WindowOMSmanager* w) {
            EXPECT_EQ(w->windowTitle(), sTaalTeksten[216]);
            expectTextsFit(w);
            const QHeaderView* kop = w->LBomschOPTIES()->horizontalHeader();
            for (int c = 0; c < 4; ++c) {
                const QString text = kop->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                EXPECT_LE(kop->fontMetrics().horizontalAdvance(text) + 8, kop->sectionSize(c)) << text.toStdString();
            }
        });
    }
}

TEST_F(DescriptionWindowTest, OkWritesTheCodeOfEveryRowAtItsPosition) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> clicks;  // (row, box column) in order
        QStringList after;
        const char* layout;
    };
    // The codes follow from the boxes: O1 is use alone, O2 use with low priority, H1 use with
    // reference, and ** is not used. Low priority and reference exclude each other, and neither
    // can be ticked without use. Switching use off clears both, so off and on again turns O2 or H1
    // into O1.
    const Case cases[] = {
        {"use box of position 3 off", {{0, 0}}, {"|Huur", "UL|maart", "UE|REF-7"}, "D1B1**O2H1"},
        {"reference box where low priority holds is undone", {{1, 2}}, {"U|Huur", "UL|maart", "UE|REF-7"},
         "D1B1O1O2H1"},
        {"low priority clears the reference", {{2, 1}}, {"U|Huur", "UL|maart", "UL|REF-7"}, "D1B1O1O2O2"},
        {"a box without the use box is undone", {{0, 0}, {0, 1}, {0, 2}}, {"|Huur", "UL|maart", "UE|REF-7"},
         "D1B1**O2H1"},
        {"use box off and on again leaves only the use box", {{1, 0}, {1, 0}, {2, 0}, {2, 0}},
         {"U|Huur", "U|maart", "U|REF-7"}, "D1B1O1O1O1"},
        {"a reference on a plain description", {{0, 2}}, {"UE|Huur", "UL|maart", "UE|REF-7"}, "D1B1H1O2H1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // OK rewrites the layout, so each case starts again from the same one.
        sGegevens = QStringLiteral("D1B1O1O2H1");
        open([&](WindowOMSmanager* w) {
            for (const auto& [row, col] : c.clicks) click(w, row, col);
            // Read before OK: the box rules apply at the click itself, not when the layout is
            // written.
            EXPECT_EQ(shown(w->LBomschOPTIES()->model()), c.after);
            w->PBOK()->click();
        });
        EXPECT_EQ(sGegevens, QString::fromUtf8(c.layout));
    }
}

TEST_F(DescriptionWindowTest, TheCloseBoxLeavesTheLayoutAsItWas) {
    open([](WindowOMSmanager* w) {
        click(w, 0, 0);
        click(w, 2, 1);
        // The rows did change, so the untouched layout below shows that closing writes nothing.
        EXPECT_EQ(shown(w->LBomschOPTIES()->model()), (QStringList{"|Huur", "UL|maart", "UL|REF-7"}));
        w->close();
    });
    EXPECT_EQ(sGegevens, u"D1B1O1O2H1");
}

TEST_F(DescriptionWindowTest, APositionPastTheSampleLineShowsNoText) {
    sRegels.set(0, QStringLiteral("2024-03-01;12,50"));
    // Five codes against two sample fields: positions 3 and 5 still get a row, with empty text,
    // while position 4 is ** and gets none. The digit of H9 is not kept, so OK writes H1.
    sGegevens = QStringLiteral("D1B1O1**H9");
    open([](WindowOMSmanager* w) {
        EXPECT_EQ(shown(w->LBomschOPTIES()->model()), (QStringList{"U|", "UE|"}));
        w->PBOK()->click();
    });
    EXPECT_EQ(sGegevens, u"D1B1O1**H1");
}

TEST_F(DescriptionWindowTest, TheImportEngineShowsItOncePerImportAndReadsTheLinesWithItsChoice) {
    // A recognised definition with two description columns: the code and the text of the line.
    sStuurHerkenning.set(1, DecodeerHerkenning(u"{7}{0}{0}L{10}").value());
    sStuurCode.set(1, QStringLiteral("E"));
    sStuurGegevens.set(1, QStringLiteral("D1R1B1X4N1T1O1O1"));
    sStuurBanknaam.set(1, QStringLiteral("Triodos"));
    iAantalStuurcodes = 1;
    ZetOmschrijvingVenster(&WindowOMSmanager::Toon);
    // The destructor removes the window from the engine even when an ASSERT leaves the test early,
    // so that later imports do not open it.
    struct Reset {
        ~Reset() { ZetOmschrijvingVenster({}); }
    } reset;
    const QString file = QStringLiteral(KASTREL_FIXTURES "/omschrijvingen-triodos.csv");

    // First an import with the option off, as a baseline: no window opens and the code IC is part
    // of the description.
    opties.CBomsManagement = false;
    LeesBankbestand(file, false);
    ASSERT_EQ(iAantalTransacties, 3);
    EXPECT_TRUE(sOmschr[1].contains(u"IC Huur februari")) << sOmschr[1].toStdString();

    opties.CBomsManagement = true;
    int shownTimes = 0;
    QStringList rows;
    std::function<void()> answer = [&] {
        auto* w = qobject_cast<WindowOMSmanager*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        ++shownTimes;
        rows = shown(w->LBomschOPTIES()->model());
        click(w, 0, 0);  // the code column is left out
        w->PBOK()->click();
    };
    // One timer gives one answer, queued just before the import because the import blocks while
    // the window is open.
    QTimer::singleShot(0, answer);
    LeesBankbestand(file, false);
    EXPECT_EQ(shownTimes, 1);
    EXPECT_EQ(rows, (QStringList{"U|IC", "U|Huur februari"}));
    // Row 0 is position 7 here, so its O1 became ** in the working layout. The description below
    // no longer contains IC, which shows that the lines were read with this choice.
    EXPECT_EQ(sGegevens, u"D1R1B1X4N1T1**O1");
    ASSERT_EQ(iAantalTransacties, 3);
    EXPECT_FALSE(sOmschr[1].contains(u"IC")) << sOmschr[1].toStdString();
    EXPECT_TRUE(sOmschr[1].contains(u"Huur februari"));
    // The definition itself keeps its layout for the next import.
    EXPECT_EQ(sStuurGegevens[1], u"D1R1B1X4N1T1O1O1");
}

TEST_F(DescriptionWindowTest, AWorkbookImportShowsItsOwnSampleRow) {
    ZetOmschrijvingVenster(&WindowOMSmanager::Toon);
    struct Reset {
        ~Reset() { ZetOmschrijvingVenster({}); }
    } reset;
    opties.CBomsManagement = true;
    QStringList rows;
    // Queued before the engine is called, since that call returns only after the window has
    // closed.
    QTimer::singleShot(0, [&rows] {
        auto* w = qobject_cast<WindowOMSmanager*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        rows = shown(w->LBomschOPTIES()->model());
        w->close();
    });
    // What the workbook import hands over: the fields of the sheet row, not a line of sRegels.
    importengine::ToonOmschrijvingVenster({QStringLiteral("2024-03-31"), QStringLiteral("-1234,50"),
                                           QStringLiteral("Huur; maart"), QString(), QStringLiteral("E2E-1")});
    // The fields arrive already split, so the semicolon in "Huur; maart" stays inside one field
    // instead of pushing maart to the next position. The empty field keeps its row. REF-7 from the
    // sample line set in SetUp does not appear.
    EXPECT_EQ(rows, (QStringList{"U|Huur; maart", "UL|", "UE|E2E-1"}));
    EXPECT_EQ(sGegevens, u"D1B1O1O2H1");
}
