/*
 * Checks Dataset, a table that keeps its cells row by row in the single list sData, with rows and
 * columns counted from 1. AddHead must come first, because the number of columns decides where a
 * cell lies: index (row - 1) * colcount + (col - 1). AddCell extends the list as far as needed and
 * rowcount follows from its length, while a later AddHead has to move the stored cells. Reads and
 * searches outside the stored cells give empty values, 0 or -1; writes that cannot be placed
 * throw.
 */
#include "core/Dataset.h"
#include "tests/support/KastrelTest.h"

#include <limits>
#include <stdexcept>
#include <vector>

class DatasetTest : public KastrelTest {};

namespace {

// The extremes of the index type reveal arithmetic that would overflow before a range check is
// reached.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

struct Cel {
    qint64 row;
    qint64 col;
    const char* text;
};

std::vector<QString> texts(std::initializer_list<const char*> items) {
    std::vector<QString> v;
    for (const char* s : items) v.push_back(QString::fromUtf8(s));
    return v;
}

// Names the columns K1, K2 and so on, all of type 1.
void addColumns(Dataset& ds, int n) {
    for (int c = 1; c <= n; ++c) ds.AddHead(QStringLiteral("K%1").arg(c), 1);
}

}  // namespace

TEST_F(DatasetTest, NewTableIsEmptyAndFindsNothing) {
    Dataset ds;
    EXPECT_EQ(ds.colcount, 0);
    EXPECT_EQ(ds.rowcount, 0);
    EXPECT_TRUE(ds.sData.empty());
    EXPECT_TRUE(ds.sHead.empty());
    for (const QString& tekst : {QString(), QStringLiteral("x"), QStringLiteral("A")}) {
        SCOPED_TRACE(tekst.toStdString());
        EXPECT_EQ(ds.SearchRow(tekst, 1), -1);
        EXPECT_EQ(ds.SearchCol(tekst), -1);
    }
    EXPECT_EQ(ds.GetCell(1, 1), QString());
    EXPECT_EQ(ds.GetType(1), 0);
    EXPECT_EQ(ds.GetHead(1), QString());
}

TEST_F(DatasetTest, StoresCellsRowByRowAndFillsGapsWithEmptyCells) {
    Dataset ds;
    ds.AddHead(QStringLiteral("A"), 1);
    ds.AddHead(QStringLiteral("B"), 4);
    ds.AddCell(QStringLiteral("x"), 1, 1);
    ds.AddCell(QStringLiteral("y"), 1, 2);
    ds.AddCell(QStringLiteral("z"), 2, 2);

    // With two columns "z" at (2, 2) has index 3, so index 2, the cell (2, 1), is created empty on
    // the way.
    EXPECT_EQ(ds.sData, texts({"x", "y", "", "z"}));
    EXPECT_EQ(ds.colcount, 2);
    EXPECT_EQ(ds.rowcount, 2);
    EXPECT_EQ(ds.GetCell(1, 1), QStringLiteral("x"));
    EXPECT_EQ(ds.GetCell(1, 2), QStringLiteral("y"));
    EXPECT_EQ(ds.GetCell(2, 1), QString());
    EXPECT_EQ(ds.GetCell(2, 2), QStringLiteral("z"));
    EXPECT_EQ(ds.GetType(1), 1);
    EXPECT_EQ(ds.GetType(2), 4);
    EXPECT_EQ(ds.GetHead(1), QStringLiteral("A"));
    EXPECT_EQ(ds.GetHead(2), QStringLiteral("B"));
    // SearchCol counts from 0 whereas GetHead, GetType and GetCell count from 1, so its result
    // needs 1 added before it can be used with them.
    EXPECT_EQ(ds.SearchCol(QStringLiteral("A")), 0);
    EXPECT_EQ(ds.SearchCol(QStringLiteral("B")), 1);
    // A never-stored cell inside the table reads as the empty text, also for SearchRow.
    EXPECT_EQ(ds.SearchRow(QString(), 1), 2);

    // A cell far beyond the last row creates the rows in between, all empty.
    ds.AddCell(QStringLiteral("w"), 5, 1);
    // Cell (5, 1) has index 4 * 2 + 0 = 8, which makes nine cells; the second cell of row 5 is not
    // stored.
    EXPECT_EQ(ds.sData.size(), 9u);
    EXPECT_EQ(ds.rowcount, 5);  // 9 cells / 2 = 4.5, rounded up
    for (qint64 row = 3; row <= 4; ++row)
        for (qint64 col = 1; col <= 2; ++col) EXPECT_EQ(ds.GetCell(row, col), QString());
    EXPECT_EQ(ds.GetCell(5, 1), QStringLiteral("w"));
}

TEST_F(DatasetTest, ReplacingACellKeepsTheRowCount) {
    Dataset ds;
    addColumns(ds, 2);
    ds.AddCell(QStringLiteral("a"), 1, 1);
    ds.AddCell(QStringLiteral("b"), 1, 2);
    ds.AddCell(QStringLiteral("c"), 2, 1);
    ds.AddCell(QStringLiteral("d"), 2, 2);
    ds.AddCell(QStringLiteral("nieuw"), 1, 2);
    // Only the one cell changes; the list grows no further because index 1 already exists.
    EXPECT_EQ(ds.sData, texts({"a", "nieuw", "c", "d"}));
    EXPECT_EQ(ds.rowcount, 2);
}

TEST_F(DatasetTest, ColumnAboveColcountAddressesALaterRow) {
    Dataset ds;
    addColumns(ds, 2);
    ds.AddCell(QStringLiteral("v"), 1, 3);  // index 2: the cell (2, 1)
    EXPECT_EQ(ds.GetCell(2, 1), QStringLiteral("v"));
    EXPECT_EQ(ds.GetCell(1, 3), QStringLiteral("v"));
    // The search adds the column offset in the same way: row 1 with column 3 is index 2, so the
    // row reported is 1 although the cell is also (2, 1).
    EXPECT_EQ(ds.SearchRow(QStringLiteral("v"), 3), 1);
}

TEST_F(DatasetTest, RowCountIsCellsOverColumnsRoundedHalfUp) {
    struct Case {
        int columns;
        Cel last;  // the only cell stored; earlier cells stay empty
        qint64 cells;
        qint64 rowcount;
    };
    // A single cell is enough for each case, since storing it creates all cells before it: (3, 11)
    // with 11 columns gives 2 * 11 + 11 = 33. One cell in three columns gives a row count of 0, so
    // a row can hold data and still not be counted until at least half of it is stored.
    const Case cases[] = {
        {1, {5, 1, "x"}, 5, 5},
        {2, {1, 1, "x"}, 1, 1},    // 0.5: halfway, rounds up
        {2, {1, 2, "x"}, 2, 1},
        {2, {3, 1, "x"}, 5, 3},    // 2.5: halfway, rounds up
        {3, {1, 1, "x"}, 1, 0},    // 0.33: less than half of the row
        {3, {1, 2, "x"}, 2, 1},    // 0.67: more than half
        {4, {2, 1, "x"}, 5, 1},    // 1.25
        {4, {2, 2, "x"}, 6, 2},    // 1.5
        {4, {2, 3, "x"}, 7, 2},    // 1.75
        {11, {3, 11, "x"}, 33, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, cell (" << c.last.row << ", " << c.last.col << ")");
        Dataset ds;
        addColumns(ds, c.columns);
        ds.AddCell(QString::fromUtf8(c.last.text), c.last.row, c.last.col);
        EXPECT_EQ(qint64(ds.sData.size()), c.cells);
        EXPECT_EQ(ds.rowcount, c.rowcount);
    }
}

TEST_F(DatasetTest, AddHeadWidensStoredRowsAndKeepsEveryCellAddress) {
    struct Case {
        const char* name;
        int columnsBefore;
        std::vector<Cel> cells;
        std::vector<QString> dataAfter;
        qint64 rowcount;
    };
    // In the partial case five cells lie in three columns. The full first row gains an empty cell
    // and the last row does not, giving six cells in four columns: 6 / 4 = 1.5 rounds to 2, just
    // as 5 / 3 did before. With one column each row is full, so three cells become six.
    const Case cases[] = {
        {"no cells", 2, {}, {}, 0},
        {"two full rows",
         2,
         {{1, 1, "a"}, {1, 2, "b"}, {2, 1, "c"}, {2, 2, "d"}},
         texts({"a", "b", "", "c", "d", ""}),
         2},
        {"partial last row gains no cell",
         3,
         {{1, 1, "a"}, {1, 2, "b"}, {1, 3, "c"}, {2, 1, "d"}, {2, 2, "e"}},
         texts({"a", "b", "c", "", "d", "e"}),
         2},
        {"one column", 1, {{1, 1, "a"}, {2, 1, "b"}, {3, 1, "c"}}, texts({"a", "", "b", "", "c", ""}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset ds;
        addColumns(ds, c.columnsBefore);
        for (const Cel& cel : c.cells) ds.AddCell(QString::fromUtf8(cel.text), cel.row, cel.col);
        // Kept from before the new column, because the row count is worked out anew from a longer
        // list and more columns and must come out the same.
        const qint64 rowsBefore = ds.rowcount;

        ds.AddHead(QStringLiteral("Nieuw"), 6);

        EXPECT_EQ(ds.colcount, c.columnsBefore + 1);
        EXPECT_EQ(ds.sData, c.dataAfter);
        EXPECT_EQ(ds.rowcount, rowsBefore);
        EXPECT_EQ(ds.rowcount, c.rowcount);
        EXPECT_EQ(ds.GetHead(c.columnsBefore + 1), QStringLiteral("Nieuw"));
        EXPECT_EQ(ds.GetType(c.columnsBefore + 1), 6);
        for (const Cel& cel : c.cells) EXPECT_EQ(ds.GetCell(cel.row, cel.col), QString::fromUtf8(cel.text));
        // The new column reads empty in all rows, including a partial last row for which no cell
        // was stored.
        for (qint64 row = 1; row <= ds.rowcount; ++row) EXPECT_EQ(ds.GetCell(row, ds.colcount), QString());
    }
}

TEST_F(DatasetTest, AddHeadOnCellsStoredWithoutColumnsCopiesThemUnchanged) {
    // Only reachable through the public sData; AddCell refuses a table without columns.
    Dataset ds;
    ds.sData = texts({"a", "b", "c"});
    ds.AddHead(QStringLiteral("A"), 1);
    EXPECT_EQ(ds.sData, texts({"a", "b", "c"}));
    EXPECT_EQ(ds.colcount, 1);
    EXPECT_EQ(ds.GetCell(3, 1), QStringLiteral("c"));
}

TEST_F(DatasetTest, FillingAGridColumnByColumnAsRowsReachThem) {
    // Columns added only when a row first reaches them, after earlier cells are stored.
    Dataset ds;
    ds.AddHead(QStringLiteral("Vink"), 6);
    ds.AddHead(QStringLiteral("K1"), 1);
    ds.AddCell(QStringLiteral("1a"), 1, 2);
    ds.AddCell(QStringLiteral("2a"), 2, 2);
    // At this point four cells are stored. The third column makes them six, moving "2a" from index
    // 3 to index 4, so that (2, 3) below is index 5 and already exists.
    ds.AddHead(QStringLiteral("K2"), 1);
    ds.AddCell(QStringLiteral("2b"), 2, 3);
    ds.AddCell(QStringLiteral("3a"), 3, 2);
    ds.AddCell(QStringLiteral("3b"), 3, 3);

    EXPECT_EQ(ds.rowcount, 3);
    EXPECT_EQ(ds.GetCell(1, 2), QStringLiteral("1a"));
    EXPECT_EQ(ds.GetCell(1, 3), QString());
    EXPECT_EQ(ds.GetCell(2, 2), QStringLiteral("2a"));
    EXPECT_EQ(ds.GetCell(2, 3), QStringLiteral("2b"));
    EXPECT_EQ(ds.GetCell(3, 3), QStringLiteral("3b"));
    EXPECT_EQ(ds.GetType(1), 6);
}

TEST_F(DatasetTest, AddCellOutsideTheTableThrowsAndChangesNothing) {
    struct Case {
        const char* name;
        int columns;
        qint64 row;
        qint64 col;
    };
    // With two columns the highest row would need an index of about twice the largest 64-bit
    // value, and for the lowest row even row - 1 does not fit. The highest column gives an index
    // that does fit but is far more than a list can hold.
    const Case cases[] = {
        {"no columns", 0, 1, 1}, {"row 0", 2, 0, 1},           {"column 0", 2, 1, 0},
        {"negative row", 2, -3, 1}, {"negative column", 2, 1, -1}, {"lowest row", 2, kMin, 1},
        {"index beyond 64 bits", 2, kMax, 2}, {"highest column", 2, 1, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset ds;
        addColumns(ds, c.columns);
        // Puts something in the table, so that a failed write could be seen to have changed it.
        // Without columns no cell can be stored, so that case stays empty.
        if (c.columns > 0) ds.AddCell(QStringLiteral("a"), 1, 1);
        // A copy of the full list, taken before the call, also reveals empty cells added just
        // before the exception.
        const std::vector<QString> before = ds.sData;
        const qint64 rowsBefore = ds.rowcount;
        EXPECT_THROW(ds.AddCell(QStringLiteral("x"), c.row, c.col), std::out_of_range);
        EXPECT_EQ(ds.sData, before);
        EXPECT_EQ(ds.rowcount, rowsBefore);
    }
}

TEST_F(DatasetTest, ReadsOutsideTheStoredCellsGiveEmptyValues) {
    Dataset ds;
    ds.AddHead(QStringLiteral("A"), 1);
    ds.AddHead(QStringLiteral("B"), 4);
    ds.AddCell(QStringLiteral("x"), 1, 1);
    ds.AddCell(QStringLiteral("y"), 1, 2);

    const struct {
        qint64 row;
        qint64 col;
    } cells[] = {{0, 1}, {1, 0}, {2, 0}, {-1, -1}, {2, 1}, {3, 2}, {kMax, kMax}, {kMin, kMin}, {1, kMax}, {kMax, 1}};
    // Cell (2, 0) would work out to index 1, where "y" is stored, so a column below 1 has to be
    // refused before the index is used. Cell (2, 1) is index 2, the first one past the two stored
    // cells.
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.row << ", " << c.col << ")");
        EXPECT_EQ(ds.GetCell(c.row, c.col), QString());
    }
    for (qint64 col : {qint64(0), qint64(-1), qint64(3), kMax, kMin}) {
        SCOPED_TRACE(testing::Message() << "column " << col);
        EXPECT_EQ(ds.GetType(col), 0);
        EXPECT_EQ(ds.GetHead(col), QString());
        // Column 3 finds nothing because index 2 is not stored here; being above colcount is not
        // in itself the reason, as a third cell could be found that way.
        EXPECT_EQ(ds.SearchRow(QStringLiteral("x"), col), -1);
    }
}

TEST_F(DatasetTest, SearchRowIgnoresLetterCaseAndGivesTheFirstRow) {
    Dataset ds;
    ds.AddHead(QStringLiteral("Code"), 4);
    ds.AddHead(QStringLiteral("Naam"), 1);
    // "usd" and "Usd" differ only in letter case, so a search for either has two candidates and
    // must give row 2, the first.
    const char* rows[][2] = {{"EUR", "Euro"}, {"usd", "US-dollar"}, {"Usd", "tweede"}, {"ÉÉN", "accent"}};
    for (qint64 r = 0; r < 4; ++r)
        for (qint64 c = 0; c < 2; ++c) ds.AddCell(QString::fromUtf8(rows[r][c]), r + 1, c + 1);

    // The whole cell has to match, so "US" does not find "usd", and only the given column is
    // searched: "Euro" is absent from column 1. Accented letters ignore case too. Empty text finds
    // nothing, because every cell of this table is filled.
    const struct {
        const char* text;
        qint64 col;
        qint64 row;
    } cases[] = {
        {"EUR", 1, 1}, {"eur", 1, 1}, {"USD", 1, 2},   {"één", 1, 4},  {"euro", 2, 1},
        {"Euro", 1, -1}, {"GBP", 1, -1}, {"US", 1, -1}, {"", 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in column " << c.col);
        EXPECT_EQ(ds.SearchRow(QString::fromUtf8(c.text), c.col), c.row);
    }
}

TEST_F(DatasetTest, SearchColMatchesTheExactNameAndCountsFromZero) {
    Dataset ds;
    // "Datum" and "datum" are separate names here, unlike in SearchRow, and the second "Bedrag"
    // can never be reached by name.
    for (const char* name : {"Datum", "Bedrag", "datum", "Bedrag"}) ds.AddHead(QString::fromUtf8(name), 1);
    const struct {
        const char* name;
        qint64 index;
    } cases[] = {{"Datum", 0}, {"Bedrag", 1}, {"datum", 2}, {"BEDRAG", -1}, {"Dat", -1}, {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ds.SearchCol(QString::fromUtf8(c.name)), c.index);
    }
}

TEST_F(DatasetTest, ClearReturnsTheTableToNew) {
    Dataset ds;
    ds.AddHead(QStringLiteral("A"), 1);
    ds.AddHead(QStringLiteral("B"), 4);
    ds.AddCell(QStringLiteral("x"), 1, 1);
    ds.AddCell(QStringLiteral("y"), 2, 2);

    ds.clear();
    EXPECT_EQ(ds.colcount, 0);
    EXPECT_EQ(ds.rowcount, 0);
    EXPECT_TRUE(ds.sData.empty());
    EXPECT_TRUE(ds.sHead.empty());
    EXPECT_EQ(ds.GetType(1), 0);
    // Before the clearing this search would have found row 2, whose first cell was created empty.
    EXPECT_EQ(ds.SearchRow(QString(), 1), -1);
    // Clearing removes the columns as well, so AddHead has to be called again before cells can be
    // stored.
    EXPECT_THROW(ds.AddCell(QStringLiteral("z"), 1, 1), std::out_of_range);

    ds.AddHead(QStringLiteral("Vink"), 6);
    EXPECT_EQ(ds.colcount, 1);
    EXPECT_EQ(ds.GetType(1), 6);
    // Column 2 had type 4 before; reading 0 shows that no old column types remain behind the new
    // one.
    EXPECT_EQ(ds.GetType(2), 0);
    EXPECT_EQ(ds.GetHead(1), QStringLiteral("Vink"));
    EXPECT_TRUE(ds.sData.empty());
}

// Filling a large table must not copy the whole list for each new cell, which would make the time
// grow with the square of the number of cells.
TEST_F(DatasetTest, StoringCellsOneByOneGrowsGeometrically) {
    Dataset ds;
    addColumns(ds, 11);
    int reallocations = 0;
    const QString* data = nullptr;
    for (qint64 row = 1; row <= 2000; ++row) {
        for (qint64 col = 1; col <= 11; ++col) {
            ds.AddCell(QStringLiteral("r%1c%2").arg(row).arg(col), row, col);
            // A changed address means that the list moved to new storage. The pointer starts as
            // null, so the first allocation is counted too.
            if (ds.sData.data() != data) {
                data = ds.sData.data();
                ++reallocations;
            }
        }
    }
    EXPECT_EQ(ds.rowcount, 2000);
    EXPECT_EQ(ds.GetCell(1234, 7), QStringLiteral("r1234c7"));
    // Doubling from one cell passes 22000 at 32768 and takes 16 allocations, so 20 leaves some
    // room, while growing by one row at a time would take about 2000.
    EXPECT_LE(reallocations, 20);  // 22000 cells
}
