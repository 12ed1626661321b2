// The statement summaries per month, per day and for the whole table.
#include "core/Rij.h"
#include "tests/writers/CamtTestSupport.h"
#include "writers/AfschriftOverzicht.h"

using namespace Conversie;

namespace {

QStringList rij(const Dataset& ds, qint64 r) {
    QStringList cellen;
    for (qint64 k = kolYEAR; k <= kolLASTINDEX; ++k) cellen.append(ds.GetCell(r, k));
    return cellen;
}

// Data rows count from 1. Cells are joined by one space, so an empty cell shows up as an extra
// space: four empty cells before a zero read as four spaces and then 0.
QStringList rijen(const Dataset& ds) {
    QStringList uit;
    for (qint64 r = 1; r <= ds.rowcount; ++r) uit.append(rij(ds, r).join(u' '));
    return uit;
}

}  // namespace

class AfschriftOverzichtTest : public CamtTest {};

// The balance runs 100.00 + 50.00 = 150.00, - 25.50 = 124.50, + 10.00 = 134.50. A later group
// starts on the date where the one before it ended, so February runs from 250131 to 250203. The
// last column is one more than the number of transactions up to the end of the group: 4 after the
// three of January, 5 after all four.
TEST_F(AfschriftOverzichtTest, WorkedExample) {
    sBeginsaldo = QStringLiteral("100,00");
    sSaldo = QStringLiteral("134,50");
    tabel({{"250130", "C", "50,00"},
           {"250131", "D", "20,00"},
           {"250131", "D", "5,50"},
           {"250203", "C", "10,00"}});
    MaakAfschriftOverzicht();
    EXPECT_EQ(rijen(dsMaandOverzicht),
              QStringList({u8("25 2501 250130 250131 2 1 25.50 50.00 100.00 124.50 4"),
                           u8("25 2502 250131 250203 0 1 0.00 10.00 124.50 134.50 5")}));
    EXPECT_EQ(rijen(dsDagOverzicht),
              QStringList({u8("25 2501 250130 250130 0 1 0.00 50.00 100.00 150.00 2"),
                           u8("25 2501 250130 250131 2 0 25.50 0.00 150.00 124.50 4"),
                           u8("25 2502 250131 250203 0 1 0.00 10.00 124.50 134.50 5")}));
    // The single total row takes its month from the last transaction, and its dates span the first
    // transaction to the last.
    EXPECT_EQ(rijen(dsTotaalOverzicht),
              QStringList({u8("25 2502 250130 250203 2 2 25.50 60.00 100.00 134.50 5")}));
    const QStringList koppen = {u8("YEAR"),     u8("MONTH"),    u8("STARTDATE"), u8("ENDDATE"),
                                u8("DEBCOUNT"), u8("CRDCOUNT"), u8("DEBSUM"),    u8("CRDSUM"),
                                u8("BALSTART"), u8("BALEND"),   u8("LASTINDEX")};
    for (const Dataset* ds : {&dsMaandOverzicht, &dsDagOverzicht, &dsTotaalOverzicht}) {
        // A wrong column count ends the test here, before any heading is read. Columns count from
        // 1 and the list of headings from 0.
        ASSERT_EQ(ds->colcount, 11);
        for (qint64 k = 1; k <= 11; ++k) {
            EXPECT_EQ(ds->GetHead(k), koppen[k - 1]);
            EXPECT_EQ(ds->GetType(k), 1);
        }
    }
}

TEST_F(AfschriftOverzichtTest, EdgeCases) {
    // Month and day rows work out their closing balance from the transactions, while the total row
    // reads it from sSaldo. So without transactions they end at 100.00 and the total at 90.00, and
    // in the year-end case at 1000015.30 against 1000000.80. In the last case 1,005 rounds to
    // 1.01, "abc" counts as a debit of 0.00, and the rows end at 0.00 - 1.01 + 3.10 = 2.09, while
    // the closing text "x" gives the total 0.00.
    const struct {
        const char* wat;
        const char* begin;
        const char* eind;
        std::vector<CamtTx> rijen;
        QStringList maand, dag, totaal;
    } gevallen[] = {
        {"no transactions",
         "100,00",
         "90,00",
         {},
         {u8("    0 0 0.00 0.00 100.00 100.00 1")},
         {u8("    0 0 0.00 0.00 100.00 100.00 1")},
         {u8("    0 0 0.00 0.00 100.00 90.00 1")}},
        {"one transaction",
         "0",
         "-12,30",
         {{"240315", "D", "12,30"}},
         {u8("24 2403 240315 240315 1 0 12.30 0.00 0.00 -12.30 2")},
         {u8("24 2403 240315 240315 1 0 12.30 0.00 0.00 -12.30 2")},
         {u8("24 2403 240315 240315 1 0 12.30 0.00 0.00 -12.30 2")}},
        {"a year end keeps the first year; points, marks and an empty opening balance",
         "",
         "1000000,80",
         {{"241231", "c", "12.50"},
          {"250101", "X", "2,5"},
          {"250101", "", "0,25"},
          {"250102", "C", "1000000,05"}},
         // Every mark but "D" (either case) is a credit: "X" and the empty mark too.
         {u8("24 2412 241231 241231 0 1 0.00 12.50 0.00 12.50 2"),
          u8("24 2501 241231 250102 0 3 0.00 1000002.80 12.50 1000015.30 5")},
         {u8("24 2412 241231 241231 0 1 0.00 12.50 0.00 12.50 2"),
          u8("24 2501 241231 250101 0 2 0.00 2.75 12.50 15.25 4"),
          u8("24 2501 250101 250102 0 1 0.00 1000000.05 15.25 1000015.30 5")},
         {u8("24 2501 241231 250102 0 4 0.00 1000015.30 0.00 1000000.80 5")}},
        {"texts read from their leading number, amounts counted in cents",
         "-0,004",
         "x",
         {{"240301", "D", "1,005"}, {"240301", "D", "abc"}, {"240301", "C", " 3,10 EUR"}},
         {u8("24 2403 240301 240301 2 1 1.01 3.10 0.00 2.09 4")},
         {u8("24 2403 240301 240301 2 1 1.01 3.10 0.00 2.09 4")},
         {u8("24 2403 240301 240301 2 1 1.01 3.10 0.00 0.00 4")}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        leegTabel();
        for (const CamtTx& t : g.rijen) voegToe(t);
        sBeginsaldo = u8(g.begin);
        sSaldo = u8(g.eind);
        MaakAfschriftOverzicht();
        EXPECT_EQ(rijen(dsMaandOverzicht), g.maand);
        EXPECT_EQ(rijen(dsDagOverzicht), g.dag);
        EXPECT_EQ(rijen(dsTotaalOverzicht), g.totaal);
    }
}

TEST_F(AfschriftOverzichtTest, EveryCallStartsAfresh) {
    tabel({{"240301", "C", "1"}, {"240401", "C", "1"}, {"240501", "C", "1"}});
    MaakAfschriftOverzicht();
    ASSERT_EQ(dsMaandOverzicht.rowcount, 3);
    // Shrinks the table from three months to one: rows left over from the first call would make
    // the counts below too high.
    tabel({{"240301", "C", "1"}});
    MaakAfschriftOverzicht();
    EXPECT_EQ(dsMaandOverzicht.rowcount, 1);
    EXPECT_EQ(dsDagOverzicht.rowcount, 1);
    EXPECT_EQ(dsTotaalOverzicht.rowcount, 1);
    ResetState();
    EXPECT_EQ(dsMaandOverzicht.rowcount, 0);
}

// The overview counts each row by the cents it carries: marks in either case as the import appends
// them, and a mark turned in the window moves its row to the other side.
TEST_F(AfschriftOverzichtTest, RowsCountByTheCentsTheyCarry) {
    sBeginsaldo = QStringLiteral("100,00");
    sSaldo = QStringLiteral("112,25");
    leegTabel();
    for (const char* r : {"c|10,00", "d|2,25", "C|4,50"}) {
        const QStringList delen = u8(r).split(u'|');
        // Built anew in each pass, because the row is moved into VoegRijToe and must not be used
        // again afterwards.
        Rij rij;
        rij.sDatum = QStringLiteral("240301");
        rij.sDC = delen[0];
        rij.sBedrag = delen[1];
        VoegRijToe(std::move(rij));
    }
    MaakAfschriftOverzicht();
    EXPECT_EQ(rijen(dsTotaalOverzicht), QStringList({u8("24 2403 240301 240301 1 2 2.25 14.50 100.00 112.25 4")}));
    // Turns row 1 from credit to debit. Debits become 2.25 + 10.00 = 12.25, credits drop from
    // 14.50 to 4.50, and the balance ends at 100.00 - 12.25 + 4.50 = 92.25. The day row shows this
    // because its closing balance follows the rows, unlike that of the total.
    ZetTeken(1, false);
    MaakAfschriftOverzicht();
    EXPECT_EQ(rijen(dsDagOverzicht), QStringList({u8("24 2403 240301 240301 2 1 12.25 4.50 100.00 92.25 4")}));
}
