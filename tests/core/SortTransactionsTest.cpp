/*
 * Fills the transaction tables with rows whose fields all follow from their original number or
 * name, sorts them with SorteerTransacties, and checks that each row arrived whole in its new
 * place. The tables are parallel arrays counted from 1 and bounded by iAantalTransacties, so one
 * forgotten array would show as a field of another row. Sorting also sets sEersteDatum and
 * sLaatsteDatum and renumbers the row references in sKostenINFO. The largest test compares the
 * outcome with std::stable_sort, because equal dates must keep their order.
 */
#include "core/Conversie.h"
#include "core/Rij.h"
#include "core/SortTransactions.h"
#include "tests/support/KastrelTest.h"
#include <algorithm>
#include <vector>

using namespace Conversie;

// Supplies the one way in which these tests add rows, so that the checks can work out every field
// of a row from its old number.
class SortTransactionsTest : public KastrelTest {
protected:
    void addRow(const QString& datum, const QString& naam, const QString& kosten = {}) {
        const int i = ++iAantalTransacties;
        sDatum.set(i, datum);
        sNaam.set(i, naam);
        sOmschr.set(i, QStringLiteral("omschr ") + naam);
        sRenteDatum.set(i, datum + u'r');
        // Amount and mark are set together; odd rows are "C" and even rows "D", so a mark that
        // stays behind can be noticed.
        ZetBedragEnTeken(i, QStringLiteral("%1,00").arg(i), i % 2 ? QStringLiteral("C") : QStringLiteral("D"));
        sCode.set(i, QStringLiteral("C%1").arg(i));
        sTegrek.set(i, QStringLiteral("NL%1").arg(i));
        sEREF.set(i, QStringLiteral("E%1").arg(i));
        sKostenINFO.set(i, kosten);
        iBronRegel.set(i, 10 + i);
    }
};

TEST_F(SortTransactionsTest, WholeRowsMoveInDateOrder) {
    addRow(QStringLiteral("240105"), QStringLiteral("vijf"));
    addRow(QStringLiteral("240101"), QStringLiteral("een"));
    addRow(QStringLiteral("240103"), QStringLiteral("drie"));
    SorteerTransacties();
    const char* order[] = {"een", "drie", "vijf"};
    // The old row number for each new position: the row now first was added second, the next one
    // third, and the last one first. The fields that addRow built from the number are checked
    // through it.
    const int from[] = {2, 3, 1};
    for (int j = 1; j <= 3; ++j) {
        const int i = from[j - 1];
        EXPECT_EQ(sNaam[j], QString::fromUtf8(order[j - 1]));
        EXPECT_EQ(sOmschr[j], QStringLiteral("omschr ") + sNaam[j]);
        EXPECT_EQ(sRenteDatum[j], sDatum[j] + u'r');
        EXPECT_EQ(sBedrag[j], QStringLiteral("%1,00").arg(i));
        EXPECT_EQ(sCode[j], QStringLiteral("C%1").arg(i));
        EXPECT_EQ(sTegrek[j], QStringLiteral("NL%1").arg(i));
        EXPECT_EQ(sEREF[j], QStringLiteral("E%1").arg(i));
        EXPECT_EQ(sDC[j], i % 2 ? QStringLiteral("C") : QStringLiteral("D"));
        EXPECT_EQ(iBronRegel[j], 10 + i);  // the line a row was read from goes with it
    }
    // The sort itself leaves the first and last date here; the test never assigns them.
    EXPECT_EQ(sEersteDatum, QStringLiteral("240101"));
    EXPECT_EQ(sLaatsteDatum, QStringLiteral("240105"));
    // Row 0 lies outside the counted rows and must stay empty, so the sort may not use it as
    // scratch space and leave something behind.
    EXPECT_TRUE(sNaam[0].isEmpty());
    EXPECT_TRUE(sDatum[0].isEmpty());
}

// Years are compared as text without a century, so "990101" comes after "240101" and "000101"
// before it. Rows a, b and c share a date and stay in the order they were added. Because the empty
// date sorts first, the first date of the whole set is empty too.
TEST_F(SortTransactionsTest, EqualDatesKeepTheirOrderAndEmptyDatesComeFirst) {
    addRow(QStringLiteral("990101"), QStringLiteral("99"));
    addRow(QStringLiteral("240101"), QStringLiteral("a"));
    addRow(QStringLiteral("000101"), QStringLiteral("00"));
    addRow(QStringLiteral("240101"), QStringLiteral("b"));
    addRow(QString(), QStringLiteral("leeg"));
    addRow(QStringLiteral("240101"), QStringLiteral("c"));
    SorteerTransacties();
    QStringList names;
    for (int j = 1; j <= iAantalTransacties; ++j) names << sNaam[j];
    EXPECT_EQ(names, QStringList({"leeg", "00", "a", "b", "c", "99"}));
    EXPECT_EQ(sEersteDatum, QString());
    EXPECT_EQ(sLaatsteDatum, QStringLiteral("990101"));
}

// The number in "KST|n" is a row number, so it has to change when that row moves. Row 3 (vroeg)
// goes to 2, which turns "KST|3" into "KST|2"; row 1 (later) goes to 4, which turns "KST|1" into
// "KST|4". Without this a cost row would point at an unrelated transaction.
TEST_F(SortTransactionsTest, CostMarkersFollowTheirRow) {
    addRow(QStringLiteral("240110"), QStringLiteral("later"));
    addRow(QStringLiteral("240110"), QStringLiteral("kosten later"), QStringLiteral("KST|1"));
    addRow(QStringLiteral("240102"), QStringLiteral("vroeg"));
    addRow(QStringLiteral("240102"), QStringLiteral("kosten vroeg"), QStringLiteral("KST|3"));
    addRow(QStringLiteral("240101"), QStringLiteral("vreemd"), QStringLiteral("KST|99"));
    SorteerTransacties();
    QStringList names;
    for (int j = 1; j <= 5; ++j) names << sNaam[j];
    EXPECT_EQ(names, QStringList({"vreemd", "vroeg", "kosten vroeg", "later", "kosten later"}));
    EXPECT_EQ(sKostenINFO[3], QStringLiteral("KST|2"));
    EXPECT_EQ(sKostenINFO[5], QStringLiteral("KST|4"));
    EXPECT_EQ(sKostenINFO[1], QStringLiteral("KST|99"));  // points nowhere: left alone
    EXPECT_TRUE(sKostenINFO[2].isEmpty());
}

// Only the number between the bars is rewritten. Row 1 moves to 3, so "KST|1|V" becomes "KST|3|V",
// and the closing bar of "KST|1|" survives although nothing follows it.
TEST_F(SortTransactionsTest, ACostMarkerKeepsWhatFollowsItsRowNumber) {
    addRow(QStringLiteral("240110"), QStringLiteral("later"));
    addRow(QStringLiteral("240101"), QStringLiteral("kosten later"), QStringLiteral("KST|1|V"));
    addRow(QStringLiteral("240101"), QStringLiteral("kosten"), QStringLiteral("KST|1|"));
    SorteerTransacties();
    EXPECT_EQ(sNaam[3], QStringLiteral("later"));
    EXPECT_EQ(sKostenINFO[1], QStringLiteral("KST|3|V"));
    EXPECT_EQ(sKostenINFO[2], QStringLiteral("KST|3|"));
}

TEST_F(SortTransactionsTest, OneRowAndSortingTwice) {
    addRow(QStringLiteral("240301"), QStringLiteral("enige"));
    SorteerTransacties();
    EXPECT_EQ(sEersteDatum, QStringLiteral("240301"));
    EXPECT_EQ(sLaatsteDatum, QStringLiteral("240301"));
    // Added after a sort, so the table must still accept rows at the end; sorting twice afterwards
    // must change nothing.
    addRow(QStringLiteral("240302"), QStringLiteral("tweede"));
    SorteerTransacties();
    SorteerTransacties();
    EXPECT_EQ(sNaam[1], QStringLiteral("enige"));
    EXPECT_EQ(sNaam[2], QStringLiteral("tweede"));
}

// With a count of zero both dates are emptied, not left at their former value, and a date still
// standing in row 1 is neither read nor changed.
TEST_F(SortTransactionsTest, EmptyTableGivesEmptyDatesAndTouchesNoRow) {
    sDatum.set(1, QStringLiteral("230101"));  // left over from an earlier import
    sEersteDatum = QStringLiteral("oud");
    SorteerTransacties();
    EXPECT_EQ(sEersteDatum, QString());
    EXPECT_EQ(sLaatsteDatum, QString());
    EXPECT_EQ(sDatum[1], QStringLiteral("230101"));
}

TEST_F(SortTransactionsTest, RowsAboveTheCountAreNotTouched) {
    addRow(QStringLiteral("240102"), QStringLiteral("b"));
    addRow(QStringLiteral("240101"), QStringLiteral("a"));
    sNaam.set(3, QStringLiteral("oud"));
    // This date would sort before the other two, so the row would move to the front if the sort
    // looked beyond the count of 2.
    sDatum.set(3, QStringLiteral("000000"));
    SorteerTransacties();
    EXPECT_EQ(sNaam[3], QStringLiteral("oud"));
    EXPECT_EQ(sNaam[1], QStringLiteral("a"));
}

// Needs no tables, only two loose transactions. The last comparison gives them different names and
// the same date, and 0 shows that nothing but the date is weighed, which leaves the order of equal
// dates to the sort.
TEST(VergelijkTransactieDatum, ComparesBookingDates) {
    TransactionMT a, b;
    a.sDatum = QStringLiteral("240101");
    b.sDatum = QStringLiteral("240102");
    EXPECT_EQ(Conversie::VergelijkTransactieDatum(a, b), -1);
    EXPECT_EQ(Conversie::VergelijkTransactieDatum(b, a), 1);
    b.sDatum = a.sDatum;
    b.sNaam = QStringLiteral("anders");
    EXPECT_EQ(Conversie::VergelijkTransactieDatum(a, b), 0);
}

// Digits of one length sort by their value; any other dates sort as text (case-insensitive), an
// empty date first and equal dates in their order.
TEST_F(SortTransactionsTest, DatesSortAsTextWhateverTheirForm) {
    // In the first case "10" and "100" come before "9", because texts of unequal length are
    // compared character by character. "A1" and "a1" count as equal and keep their order.
    // "24-01-01" precedes "240101" because a hyphen sorts before a digit. The long rows of zeros
    // check that leading zeros and many digits do not upset the order.
    const struct {
        std::vector<const char*> datums;
        QStringList order;
    } cases[] = {
        {{"9", "10", "", "100"}, {"r3", "r2", "r4", "r1"}},
        {{"240101", "24011", "2401011"}, {"r1", "r3", "r2"}},
        {{"b2", "A1", "a1", "B1"}, {"r2", "r3", "r4", "r1"}},
        {{"240102", "24-01-01", "240101"}, {"r2", "r3", "r1"}},
        {{"0000000000000000010", "0000000000000000009"}, {"r2", "r1"}},
        {{"000000000000000010", "000000000000000009", "", "000000000000000010"}, {"r3", "r2", "r1", "r4"}},
    };
    for (const auto& c : cases) {
        // Lowering the count is enough to start again: addRow then overwrites from row 1, and rows
        // above the count take no part in the sort.
        iAantalTransacties = 0;
        for (size_t i = 0; i < c.datums.size(); ++i)
            addRow(QString::fromUtf8(c.datums[i]), QStringLiteral("r%1").arg(i + 1));
        SorteerTransacties();
        QStringList names;
        for (int j = 1; j <= iAantalTransacties; ++j) names << sNaam[j];
        EXPECT_EQ(names, c.order) << c.datums[0];
    }
}

TEST_F(SortTransactionsTest, ManyRowsLandWhereAStableSortPutsThem) {
    // Dates drawn so that the rows' moves form cycles of many lengths, with many equal dates.
    struct Rij {
        QString datum, naam;
    };
    for (const int n : {2, 7, 500, 4099}) {
        SCOPED_TRACE(n);
        // Each size starts from a clean state, since the checks below expect the rows at 1 to n.
        ResetState();
        std::vector<Rij> model;
        // A fixed seed per size makes a failure repeatable; the unsigned arithmetic wraps around
        // by definition.
        unsigned x = 12345u + unsigned(n);
        for (int i = 1; i <= n; ++i) {
            x = x * 1103515245u + 12345u;
            // Months run from 01 to 12 and days from 01 to 28, so every date exists and there are
            // at most 12 x 28 = 336 of them. With 500 or 4099 rows, equal dates are therefore
            // certain.
            const QString datum = QStringLiteral("24%1%2").arg(1 + (x >> 16) % 12, 2, 10, QLatin1Char('0')).arg(1 + (x >> 8) % 28, 2, 10, QLatin1Char('0'));
            model.push_back({datum, QStringLiteral("rij %1").arg(i)});
            addRow(datum, model.back().naam);
        }
        // All dates have six digits, so comparing them as text gives the order of the calendar.
        // The model must be sorted stably, or it could not tell where equal dates belong.
        std::stable_sort(model.begin(), model.end(), [](const Rij& a, const Rij& b) { return a.datum < b.datum; });
        SorteerTransacties();
        for (int j = 1; j <= n; ++j) {
            const Rij& m = model[size_t(j - 1)];
            // ASSERT stops at the first wrong row; after one misplaced row thousands of others
            // could fail as well.
            ASSERT_EQ(sNaam[j], m.naam) << j;
            ASSERT_EQ(sDatum[j], m.datum) << j;
            ASSERT_EQ(sOmschr[j], QStringLiteral("omschr ") + m.naam) << j;
            ASSERT_EQ(sRenteDatum[j], m.datum + u'r') << j;
            // Skips the four characters of "rij " to get the original row number back, from which
            // the amount and reference follow.
            const int oud = m.naam.mid(4).toInt();
            ASSERT_EQ(sBedrag[j], QStringLiteral("%1,00").arg(oud)) << j;
            ASSERT_EQ(sEREF[j], QStringLiteral("E%1").arg(oud)) << j;
        }
    }
}
