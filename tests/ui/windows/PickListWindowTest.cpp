/*
 * Drives the general selection window through its real table view and model: rows placed in
 * Conversie::dsSelectie must appear under an editable filter row, shrink when a filter is set and
 * reorder when a heading is clicked. The tests fill dsSelectie before calling ImplicitInstance(),
 * and the choice comes back in Conversie::sSelectieResultaat after PBok is clicked. Model row 0 is
 * the filter row, so three unfiltered data rows give a rowCount() of 4.
 */
#include "tests/ui/windows/WindowTest.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/PickListModel.h"
#include "ui/windows/WindowSelectGeneral.h"

#include <QBrush>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

class PickListWindowTest : public WindowTest {
protected:
    // Dataset rows and columns count from 1, while the model counts from 0 with the filter row on
    // top, so the cell added at r=2, c=1 is read at index(2, 0). The cell texts get a leading
    // space that the list must not show: " r2c1" is expected back as "r2c1".
    static std::shared_ptr<Dataset> table(int columns, int rows) {
        auto ds = std::make_shared<Dataset>();
        for (int c = 1; c <= columns; ++c) ds->AddHead(QStringLiteral("K%1").arg(c), 1);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) ds->AddCell(QStringLiteral(" r%1c%2").arg(r).arg(c), r, c);
        return ds;
    }
    // Starts at row 1 to skip the filter row and keeps the model's order, so one comparison covers
    // both filtering and sorting.
    static QStringList column0(QTableView* v) {
        QStringList out;
        for (int r = 1; r < v->model()->rowCount(); ++r) out << v->model()->index(r, 0).data().toString();
        return out;
    }
};

TEST_F(PickListWindowTest, ListMirrorsTheTableUnderALightBlueEditableFilterRow) {
    for (int columns : {1, 2, 4}) {
        SCOPED_TRACE(columns);
        Conversie::dsSelectie = table(columns, 3);
        WindowSelectGeneral* w = WindowSelectGeneral::ImplicitInstance();
        QAbstractItemModel* m = w->LBselectGeneral()->model();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Selecteer"));
        // An ASSERT, because the loop below would otherwise ask for columns that do not exist.
        ASSERT_EQ(m->columnCount(), columns);
        EXPECT_EQ(m->rowCount(), 4);
        for (int c = 0; c < columns; ++c) {
            EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), QStringLiteral("K%1").arg(c + 1));
            const QModelIndex filter = m->index(0, c);
            EXPECT_TRUE(m->flags(filter) & Qt::ItemIsEditable);
            EXPECT_EQ(filter.data().toString(), QString());
            EXPECT_EQ(filter.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(204, 229, 255));
            EXPECT_FALSE(m->flags(m->index(1, c)) & Qt::ItemIsEditable);
            EXPECT_FALSE(m->index(1, c).data(Qt::BackgroundRole).isValid());
        }
        EXPECT_EQ(m->index(2, 0).data().toString(), QStringLiteral("r2c1"));
        w->close();
        settle();
    }
}

TEST_F(PickListWindowTest, ColumnWidthsFollowTheSharesOfTheListWidth) {
    Conversie::dsSelectie = table(3, 1);
    WindowSelectGeneral* w = WindowSelectGeneral::ImplicitInstance();
    w->show();
    settle();
    // Read after show() and settle(), when the layout has its real size. All three headings carry
    // the same number, yet the columns are not equal thirds: 600 pixels would give 60 and 330,
    // within 2 pixels.
    const int inside = w->LBselectGeneral()->viewport()->width();
    EXPECT_NEAR(w->LBselectGeneral()->columnWidth(0), inside * 0.10, 2);
    EXPECT_NEAR(w->LBselectGeneral()->columnWidth(1), inside * 0.55, 2);
}

TEST_F(PickListWindowTest, FilterCellAndHeadingsDriveTheRows) {
    auto ds = std::make_shared<Dataset>();
    ds->AddHead(QStringLiteral("ISOCODE"), 4);
    ds->AddHead(QStringLiteral("Valuta"), 1);
    const char* rows[][2] = {{" EUR", " Euro"}, {" USD", " US Dollar"}, {" CHF", " Zwitserse frank"}};
    for (int r = 0; r < 3; ++r) {
        ds->AddCell(QString::fromUtf8(rows[r][0]), r + 1, 1);
        ds->AddCell(QString::fromUtf8(rows[r][1]), r + 1, 2);
    }
    Conversie::dsSelectie = ds;
    WindowSelectGeneral* w = WindowSelectGeneral::ImplicitInstance();
    w->show();
    settle();
    QTableView* v = w->LBselectGeneral();

    // Typing into a filter cell changes nothing until its edit ends.
    v->setCurrentIndex(v->model()->index(0, 1));
    v->edit(v->model()->index(0, 1));
    auto* editor = v->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("E"));
    EXPECT_EQ(column0(v), QStringList({"EUR", "USD", "CHF"}));
    // Qt's standard delegates commit on Return through a queued call, so the events must run
    // before the rows are read.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // The match ignores case and position: "E" keeps "Euro" and also "Zwitserse frank", but not
    // "US Dollar".
    EXPECT_EQ(column0(v), QStringList({"EUR", "CHF"}));
    EXPECT_EQ(v->model()->index(0, 1).data().toString(), QStringLiteral("E"));

    // Headings: descending first, then ascending; the filter row stays on top.
    QHeaderView* kop = v->horizontalHeader();
    QTest::mouseClick(kop->viewport(), Qt::LeftButton, {}, QPoint(kop->sectionViewportPosition(0) + 5, 5));
    // Descending order equals the filtered table order here, so only the indicator checks show
    // that the click sorted.
    EXPECT_EQ(column0(v), QStringList({"EUR", "CHF"}));
    EXPECT_TRUE(kop->isSortIndicatorShown());
    EXPECT_EQ(kop->sortIndicatorOrder(), Qt::DescendingOrder);
    QTest::mouseClick(kop->viewport(), Qt::LeftButton, {}, QPoint(kop->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(column0(v), QStringList({"CHF", "EUR"}));
    EXPECT_EQ(kop->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(v->model()->index(0, 1).data().toString(), QStringLiteral("E"));
    EXPECT_TRUE(v->model()->flags(v->model()->index(0, 1)) & Qt::ItemIsEditable);

    // A new filter brings table order back.
    v->model()->setData(v->model()->index(0, 1), QString());
    // Had the ascending sort survived, this would read CHF, EUR, USD.
    EXPECT_EQ(column0(v), QStringList({"EUR", "USD", "CHF"}));
    EXPECT_FALSE(kop->isSortIndicatorShown());

    // Row 2 is the second data row, USD, because the filter row is row 0.
    v->selectRow(2);
    w->PBok()->click();
    EXPECT_EQ(Conversie::sSelectieResultaat, QStringLiteral("USD"));
}

TEST_F(PickListWindowTest, ASecondOpeningStartsUnfiltered) {
    Conversie::dsSelectie = table(2, 3);
    WindowSelectGeneral* first = WindowSelectGeneral::ImplicitInstance();
    first->LBselectGeneral()->model()->setData(first->LBselectGeneral()->model()->index(0, 0), QStringLiteral("r1"));
    // The filter row plus the single match, "r1c1".
    EXPECT_EQ(first->LBselectGeneral()->model()->rowCount(), 2);
    first->close();
    settle();
    WindowSelectGeneral* second = WindowSelectGeneral::ImplicitInstance();
    EXPECT_EQ(second->LBselectGeneral()->model()->rowCount(), 4);
    EXPECT_EQ(second->LBselectGeneral()->model()->index(0, 0).data().toString(), QString());
}
