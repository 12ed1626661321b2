/*
 * Pins down how a line's layout and field texts become one amount text, and how Decimaal rounds
 * and prints a number. Table rows give a layout of two-character codes, one per column, then the
 * fields and the text expected, and controleer takes them one by one for RolBedrag. Tests that
 * watch state between reads call zetRegel first and then veld, which works on the line set last.
 * Reading an amount can also fill the shared sValuta, so a read may have an effect beyond its
 * result.
 */
#include "core/Geld.h"
#include "tests/import/ImportTestSupport.h"

using namespace Conversie;
using namespace importtest;

class FieldAmountTest : public KastrelTest {};

TEST_F(FieldAmountTest, SingleColumnVariants) {
    // Empty and lone-minus fields differ by code and must stay so: B1, B6 and B8 hand back "-", BX
    // gives an empty text, and B8 turns an empty field into 0,00. B8 counts in cents, so
    // 0000012345 is 123,45. BA takes the last two characters as cents whatever precedes them,
    // hence 56 becomes ,56.
    const RolGeval gevallen[] = {
        {"V1", {"12,50"}, ""},
        {"B0", {"12,50"}, ""},
        {"BF", {"12,50"}, ""},
        {"B1", {"€ 1.234.567,89"}, "1234567,89"},
        {"B1", {"-12,50"}, "-12,50"},
        {"B1", {" +£12,50 "}, "12,50"},
        {"B1", {"-"}, "-"},
        {"B1", {"(10,00)"}, "-10,00"},  // the accounting form of a negative amount
        {"B1", {" (1.234,50) "}, "-1234,50"},
        {"B1", {"12,50"}, "12,50"},
        {"B1", {""}, ""},
        {"B1", {"\t12,50"}, "12,50"},
        {"B1", {"12,50\u00a0"}, "12,50"},
        {"B1", {"1\t2,50"}, "1\t2,50"},  // whitespace inside stays
        {"B1", {"$12"}, "12"},
        {"BX", {"(12,50)"}, "-12,50"},
        {"B2", {"(1,234.56)"}, "-1234,56"},
        {"B2", {"$ 1,234.56"}, "1234,56"},
        {"B2", {"1'234.50"}, "1234,50"},
        {"B2", {"1,234.56-"}, "-1234,56"},  // a trailing minus makes a debit
        {"B6", {"1234,56"}, "1234,56"},
        {"B6", {"1.234,56"}, "1.234,56"},  // read whole or not at all: the row check names it
        {"B6", {"-"}, "-"},
        {"B6", {"1234,56-"}, "-1234,56"},
        {"B6", {"12,345"}, "12,35"},
        {"B8", {"0000012345"}, "123,45"},
        {"B8", {""}, "0,00"},
        {"B8", {"-"}, "-"},
        {"BA", {"1.234,56"}, "1234,56"},
        {"BA", {"1,234.56"}, "1,234,56"},
        {"BA", {"56"}, ",56"},
        {"BX", {"$12.50"}, "12,50"},
        {"BX", {"1.234,56"}, "1234,56"},
        {"BX", {""}, ""},  // no amount in the field
        {"BX", {"-"}, ""},
    };
    for (const RolGeval& g : gevallen) controleer(RolBedrag, g);
}

TEST_F(FieldAmountTest, TwoColumnVariants) {
    // The sign comes from the column that is filled, so swapping debit and credit flips it. With
    // both empty, B3, B5 and BE give an empty text, but B4, B7, BB and BD give "-". B3 and the
    // credit side of B4 drop just the first thousands point: 1.234.567,89 ends as 1234.567,89,
    // while B4's debit side drops both.
    const RolGeval gevallen[] = {
        // debit i, credit i+1
        {"B3", {"12,50", ""}, "-12,50"},
        {"B3", {"", "7,00"}, "7,00"},
        {"B3", {"0,00", ""}, "-0,00"},  // only "" and "0" count as zero here
        {"B3", {"1.234.567,89", ""}, "-1234.567,89"},
        {"B3", {"", ""}, ""},
        {"B5", {"0000000000", "1,234.56"}, "1234,56"},
        {"B5", {"1,234.56", ""}, "-1234,56"},
        {"B5", {"", ""}, ""},
        {"BY", {"", "7.00"}, "7,00"},
        {"BY", {"12.50", ""}, "-12,50"},
        {"BY", {"0", "1,234.56"}, "1234,56"},
        // credit i, debit i+1
        {"B4", {"", "1.234,56"}, "-1234,56"},
        {"B4", {"", ""}, "-"},
        {"B4", {"1.234.567,89", ""}, "1234.567,89"},
        {"B4", {"", "1.234.567,89"}, "-1234567,89"},
        {"B4", {"0,00", "5,00"}, "-5,00"},
        {"B7", {"1,234.56", ""}, "1234.56"},  // the decimal point stays
        {"B7", {"0.00", "1,234.56"}, "-1234.56"},
        {"B7", {"", ""}, "-"},
        {"BB", {"1,234.56", ""}, "1234,56"},
        {"BB", {"", "1,234.56"}, "-1234,56"},
        {"BB", {"", ""}, "-"},
        // credit i, debit i+2
        {"BD", {"12,00", "x", "5,00"}, "12,00"},
        {"BD", {"", "x", "1.234,56"}, "-1234,56"},
        {"BD", {"", "", ""}, "-"},
        // debit i+1, credit i+3; field i is not read
        {"BE", {"99", "12,50", "", "3,00"}, "-12,50"},
        {"BE", {"99", "0", "", "3.000,00"}, "3000,00"},
        {"BE", {"", "", "", ""}, ""},
        // units and cents
        {"B9", {"1.234", "56"}, "1234,56"},
    };
    for (const RolGeval& g : gevallen) controleer(RolBedrag, g);
}

TEST_F(FieldAmountTest, SummedAndPairedColumns) {
    // BC columns add up with their own signs: -10.00 + 2.50 is -7,50. In the B+ and B- pair the
    // code sets the sign, in either column order, and two filled fields are netted: 100,00 - 30,00
    // = 70,00.
    const RolGeval gevallen[] = {
        {"BCBC", {"-10.00", "2.50"}, "-7,50"},
        {"BCBC", {"1,000.10", "0.20"}, "1000,30"},
        {"BCBCB1", {"1.00", "2.00", "5,00"}, "5,00"},  // B1 replaces the sum and ends the scan
        {"B+B-", {"100,00", ""}, "100,00"},
        {"B+B-", {"", "50,00"}, "-50,00"},
        {"B-B+", {"", "100,00"}, "100,00"},
        {"B-B+", {"50,00", ""}, "-50,00"},
        {"B+B-", {"", ""}, "0,00"},
        {"B-B+", {"", ""}, "0,00"},
        {"B+B-", {"100,00", "30,00"}, "70,00"},
        {"B+", {"100,00"}, ""},  // one of the pair alone gives nothing
    };
    for (const RolGeval& g : gevallen) controleer(RolBedrag, g);
}

TEST_F(FieldAmountTest, DollarAmountSetsAnEmptyStatementCurrency) {
    zetRegel("BX", {"$12.50"});
    EXPECT_EQ(veld(RolBedrag), "12,50");
    EXPECT_EQ(sValuta, "USD");

    // A currency already known wins over the dollar sign; the amount still has to come out the
    // same.
    sValuta = QStringLiteral("EUR");
    EXPECT_EQ(veld(RolBedrag), "12,50");
    EXPECT_EQ(sValuta, "EUR");

    // Emptied again, since a leftover EUR would hide a currency wrongly filled in by a field
    // without a sign.
    sValuta.clear();
    zetRegel("BX", {"12.50"});
    EXPECT_EQ(veld(RolBedrag), "12,50");
    EXPECT_EQ(sValuta, QString());
}

TEST_F(FieldAmountTest, RepeatedRequestsGiveTheSameAmount) {
    // The amount sits in the second column of the pair. A read that added to an earlier total
    // would give -100,00 the second time.
    zetRegel("B+B-**", {"", "50,00", "x"});
    const QString eerste = veld(RolBedrag);
    EXPECT_EQ(eerste, "-50,00");
    EXPECT_EQ(veld(RolBedrag), eerste);
}

TEST_F(FieldAmountTest, NumberFormRoundsHalfAwayFromZeroWithoutMinusZero) {
    struct Geval {
        const char* tekst;
        const char* verwacht;
    };
    // Reading stops at the first character that does not fit, so 12abc is 12, 1e3 is 1 and "- 3"
    // is 0 because of the blank after the sign. The 18-digit case has more digits than a double
    // can hold exactly, and its .999 must carry into the units.
    const Geval gevallen[] = {
        {"2.675", "2,68"},  // a binary double holds 2.67499...
        {"1.005", "1,01"},
        {"-1.005", "-1,01"},
        {"0.004", "0,00"},
        {"-0.004", "0,00"},
        {"-0", "0,00"},
        {".5", "0,50"},
        {" 12.5", "12,50"},
        {"+3", "3,00"},
        {"- 3", "0,00"},
        {"12abc", "12,00"},
        {"abc", "0,00"},
        {"1e3", "1,00"},
        {"123456789012345678.999", "123456789012345679,00"},
        {"0.000000001", "0,00"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.tekst);
        EXPECT_EQ(Decimaal::uitPuntgetal(u8(g.tekst)).sBedrag(u','), u8(g.verwacht));
    }
    EXPECT_EQ((Decimaal::uitPuntgetal(u"1") + Decimaal::uitPuntgetal(u"2.5")).sBedrag(u','), "3,50");
    EXPECT_EQ(Decimaal::uitPuntgetal(u"250").gedeeldDoor100().sBedrag(u','), "2,50");
    // sGeheel cuts the fraction off without rounding and pads with zeros to at least the given
    // number of digits. The minus is not counted as a digit, and longer numbers stay whole.
    EXPECT_EQ(Decimaal::uitPuntgetal(u"5.7").sGeheel(2), "05");
    EXPECT_EQ(Decimaal::uitPuntgetal(u"-3").sGeheel(2), "-03");
    EXPECT_EQ(Decimaal::uitPuntgetal(u"123").sGeheel(2), "123");
}
