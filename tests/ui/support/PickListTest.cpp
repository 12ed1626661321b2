/*
 * Drives the list behind a pick window without any window: a Dataset goes in, and shown texts,
 * filters, sort order and the chosen code are read back. Row 0 of the list holds one filter per
 * column and the data rows start at 1, so rijen() is one more than the number of rows shown.
 * celBewerkt on row 0 filters the table anew and drops the sorting, while kopGedrukt sorts only
 * the rows that passed. resultaat turns a row number into the answer of the window.
 */
#include "ui/support/PickList.h"

#include <gtest/gtest.h>

namespace {

// The currency table as its caller builds it: every cell with one blank in front.
std::shared_ptr<Dataset> currencies() {
    auto ds = std::make_shared<Dataset>();
    ds->AddHead(QStringLiteral("ISOCODE"), 4);
    ds->AddHead(QStringLiteral("Valuta"), 1);
    const char* rows[][2] = {{" EUR", " Euro"},          {" USD", " US Dollar"}, {" XTS", " "},
                             {" GBP", " Pond sterling"}, {" CHF", " Zwitserse frank"}};
    // Rows and columns of a Dataset count from 1, while the columns of PickList count from 0.
    qint64 r = 1;
    for (const auto& row : rows) {
        ds->AddCell(QString::fromUtf8(row[0]), r, 1);
        ds->AddCell(QString::fromUtf8(row[1]), r, 2);
        ++r;
    }
    return ds;
}

QStringList column0(const PickList& list) {
    QStringList out;
    // Starts at 1 to leave out the filter row.
    for (int r = 1; r < list.rijen(); ++r) out << list.tekst(r, 0);
    return out;
}

TEST(PickListTest, OpensWithEmptyFiltersAndEveryRowInTableOrder) {
    // The leading blank of a cell is not shown: " EUR" reads as "EUR", and a cell with only that
    // blank reads as empty.
    const PickList list(currencies());
    EXPECT_EQ(list.kolommen(), 2);
    EXPECT_EQ(list.filters(), QStringList({QString(), QString()}));
    EXPECT_EQ(column0(list), QStringList({"EUR", "USD", "XTS", "GBP", "CHF"}));
    EXPECT_EQ(list.tekst(1, 1), QStringLiteral("Euro"));
    // A currency without a name is listed too, and can be chosen.
    EXPECT_EQ(list.tekst(3, 1), QString());
    EXPECT_EQ(list.resultaat(3), QStringLiteral("XTS"));
}

struct FilterCase {
    const char* code;
    const char* name;
    QStringList expected;
    const char* what;
};

TEST(PickListTest, FiltersOnTheShownText) {
    // A filter passes when the shown text contains it, and a row has to pass all columns. With "u"
    // and "dol", EUR and USD pass the first column, but only "US Dollar" passes the second.
    const FilterCase cases[] = {
        {"u", "", {"EUR", "USD"}, "letter case is ignored"},
        {"EUR", "", {"EUR"}, "a whole code"},
        {"", " ", {"USD", "GBP", "CHF"}, "a blank is matched in the shown text, never the pad"},
        {"u", "dol", {"USD"}, "every column must pass"},
        {" eur", "", {}, "blanks of the filter are part of it"},
        {"", "ZWITSERSE", {"CHF"}, "upper case filter, mixed case text"},
        {"x", "e", {}, "a row with an empty cell passes only an empty filter"},
        {"q", "", {}, "nothing passes"},
    };
    for (const FilterCase& c : cases) {
        // A new list for each case, so that no filter of the previous case stays behind.
        PickList list(currencies());
        list.celBewerkt(0, 0, QString::fromUtf8(c.code));
        list.celBewerkt(0, 1, QString::fromUtf8(c.name));
        EXPECT_EQ(column0(list), c.expected) << c.what;
        // The filter row shows the text as typed, with its blanks and letter case, although the
        // comparison ignores case.
        EXPECT_EQ(list.tekst(0, 0), QString::fromUtf8(c.code)) << c.what;
        EXPECT_EQ(list.tekst(0, 1), QString::fromUtf8(c.name)) << c.what;
    }
}

TEST(PickListTest, EmptyingAFilterBringsTheRowsBackAndOtherRowsAreNotFilters) {
    PickList list(currencies());
    list.celBewerkt(0, 0, QStringLiteral("q"));
    // Only the filter row is left when nothing passes. It has to stay, or the user could not
    // change the filter any more.
    EXPECT_EQ(list.rijen(), 1);
    list.celBewerkt(0, 0, QString());
    EXPECT_EQ(list.rijen(), 6);
    // An edit in a data row is ignored: it neither changes the filters nor hides a row.
    list.celBewerkt(2, 0, QStringLiteral("EUR"));
    EXPECT_EQ(list.rijen(), 6);
    EXPECT_EQ(list.filters(), QStringList({QString(), QString()}));
}

TEST(PickListTest, HeadingTogglesDescendingThenAscendingAndKeepsTheFilterRow) {
    PickList list(currencies());
    list.celBewerkt(0, 1, QStringLiteral("r"));  // Euro, US Dollar, Pond sterling, Zwitserse frank
    ASSERT_EQ(column0(list), QStringList({"EUR", "USD", "GBP", "CHF"}));

    // The first press on a heading sorts descending and each further press on it turns the
    // direction round.
    list.kopGedrukt(0);
    EXPECT_EQ(list.richting(0), PickList::Richting::Aflopend);
    EXPECT_EQ(column0(list), QStringList({"USD", "GBP", "EUR", "CHF"}));
    list.kopGedrukt(0);
    EXPECT_EQ(list.richting(0), PickList::Richting::Oplopend);
    EXPECT_EQ(column0(list), QStringList({"CHF", "EUR", "GBP", "USD"}));
    list.kopGedrukt(0);
    EXPECT_EQ(column0(list), QStringList({"USD", "GBP", "EUR", "CHF"}));

    list.kopGedrukt(1);  // by name: case ignored, "US Dollar" before "Zwitserse frank" descending
    EXPECT_EQ(list.gesorteerdOp(), 1);
    EXPECT_EQ(column0(list), QStringList({"CHF", "USD", "GBP", "EUR"}));
    // Each column keeps its own direction: sorting by name leaves the code column descending, as
    // its third press left it.
    EXPECT_EQ(list.richting(0), PickList::Richting::Aflopend);

    EXPECT_EQ(list.tekst(0, 1), QStringLiteral("r"));
    EXPECT_EQ(list.filters(), QStringList({QString(), QStringLiteral("r")}));
    // Row numbers refer to the rows as now sorted, so row 1 is CHF here, although EUR comes first
    // in the table.
    EXPECT_EQ(list.resultaat(1), QStringLiteral("CHF"));

    // A new filter lists the kept rows in table order again.
    list.celBewerkt(0, 0, QStringLiteral("f"));
    // -1 means that no column is sorted on.
    EXPECT_EQ(list.gesorteerdOp(), -1);
    EXPECT_EQ(column0(list), QStringList({"CHF"}));
    // The name filter "r" still holds, so XTS, whose name is empty, stays hidden.
    list.celBewerkt(0, 0, QString());
    EXPECT_EQ(column0(list), QStringList({"EUR", "USD", "GBP", "CHF"}));
}

TEST(PickListTest, ResultOfTheSelection) {
    PickList list(currencies());
    list.celBewerkt(0, 0, QStringLiteral("sd"));
    EXPECT_EQ(list.resultaat(1), QStringLiteral("USD"));
    // Row 0 gives the text of the first filter, so a code that is not in the table can be typed
    // and used.
    EXPECT_EQ(list.resultaat(0), QStringLiteral("sd"));
    // Without a selection the row is -1, and 2 is past the end because only USD passed. Both give
    // an empty answer instead of reading outside the list.
    EXPECT_EQ(list.resultaat(-1), QString());
    EXPECT_EQ(list.resultaat(2), QString());
}

TEST(PickListTest, TablesOfOtherShapes) {
    // A table with headings but no rows still offers the filter row, and what is typed there can
    // be the answer.
    auto empty = std::make_shared<Dataset>();
    empty->AddHead(QStringLiteral("A"), 1);
    PickList none(empty);
    EXPECT_EQ(none.rijen(), 1);
    none.celBewerkt(0, 0, QStringLiteral("typed"));
    EXPECT_EQ(none.resultaat(0), QStringLiteral("typed"));

    auto four = std::make_shared<Dataset>();
    for (const char* h : {"A", "B", "C", "D"}) four->AddHead(QString::fromLatin1(h), 1);
    for (int c = 1; c <= 4; ++c) four->AddCell(QStringLiteral(" v%1").arg(c), 1, c);
    four->AddCell(QStringLiteral(" w1"), 2, 1);  // an unfinished last row
    PickList wide(four);
    EXPECT_EQ(wide.kolommen(), 4);
    EXPECT_EQ(wide.filters().size(), 4);
    EXPECT_EQ(column0(wide), QStringList({"v1", "w1"}));
    // Row 2 got only its first cell, so the other columns have to read as empty.
    EXPECT_EQ(wide.tekst(2, 3), QString());
}

TEST(PickListTest, ColumnWidthsFromPercentages) {
    const QString widths = QStringLiteral("10%,55%,35%");
    EXPECT_EQ(PickList::kolomBreedtes(widths, 3, 800), QList<int>({80, 440, 280}));
    // With fewer columns than percentages the first ones are used as they are; the remaining width
    // is not shared out.
    EXPECT_EQ(PickList::kolomBreedtes(widths, 2, 800), QList<int>({80, 440}));
    EXPECT_EQ(PickList::kolomBreedtes(widths, 1, 800), QList<int>({80}));
    // The fourth column has no percentage and counts as an average share of 33.3, which makes
    // 133.3 in all: 800 x 10 / 133.3 = 60. The widths together may not pass the total, however
    // they are rounded.
    const QList<int> four = PickList::kolomBreedtes(widths, 4, 800);
    ASSERT_EQ(four.size(), 4);
    EXPECT_EQ(four[0], 60);  // 10 of 133.3 parts
    EXPECT_LE(four[0] + four[1] + four[2] + four[3], 800);
}

}  // namespace
