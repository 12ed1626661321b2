#include "tests/import/ImportTestSupport.h"

using namespace Conversie;
using namespace importtest;

class FieldSignTest : public KastrelTest {};

TEST_F(FieldSignTest, MarkWords) {
    const RolGeval gevallen[] = {
        {"X2", {"Bij"}, "C"},
        {"X2", {"Af"}, "D"},
        {"X2", {""}, "D"},
        // Mark words match in any letter case.
        {"X2", {"bij"}, "C"},
        {"X2", {"BIJ"}, "C"},
        {"X2", {"AF"}, "D"},
        {"X5", {"h"}, "C"},
        {"XA", {"CREDIT"}, "D"},
        {"XB", {"debit"}, "C"},
        {"XC", {"h"}, "C"},
        {"X4", {" credit"}, "C"},
        {"X4", {"C"}, "C"},
        {"X4", {"Debit"}, "D"},
        {"X4", {"-"}, "D"},
        {"X4", {""}, "D"},
        {"X5", {"B"}, "C"},
        {"X5", {"H"}, "C"},
        {"X5", {"S"}, "D"},
        {"X8", {"D"}, "C"},
        {"X8", {"d"}, "C"},
        {"X8", {"DT"}, "C"},
        {"X8", {"dt"}, "C"},
        {"X8", {"CT"}, "D"},
        {"X8", {"T"}, "D"},
        {"X9", {"sale"}, "C"},
        {"X9", {"In"}, "C"},
        {"X9", {"Received"}, "C"},
        {"X9", {"Refunded"}, "D"},
        {"X9", {"fee"}, "D"},
        {"X9", {"OUT"}, "D"},
        {"X9", {"payout"}, "C"},
        {"X9", {""}, "C"},
        // Kept as the layouts that use them expect: "Credit" is a debit, "DEBIT" a credit.
        {"XA", {"Credit"}, "D"},
        {"XA", {"Debit"}, "C"},
        {"XA", {""}, "C"},
        {"XB", {"DEBIT"}, "C"},
        {"XB", {"CREDIT"}, "D"},
        {"XC", {"H"}, "C"},
        {"XC", {"S"}, "D"},
        {"X1", {"C"}, "C"},
        {"X1", {" Af "}, " Af "},
        // A word the variant does not know gives no mark, never a debit: the row check names the line.
        {"X2", {"Xx"}, ""},
        {"X2", {"D"}, ""},
        {"X2", {" Bij "}, "C"},
        {"X4", {"Xx"}, ""},
        {"X4", {"+"}, ""},
        {"X5", {"Xx"}, ""},
        {"X8", {"Xx"}, ""},
        {"XA", {"Xx"}, ""},
        {"XB", {"Xx"}, ""},
        {"XC", {"Xx"}, ""},
        // X9 gives every other word a credit.
        {"X9", {"Xx"}, "C"},
    };
    for (const RolGeval& g : gevallen) controleer(RolDebetCredit, g);
}

TEST_F(FieldSignTest, MarkFromTheAmount) {
    const RolGeval gevallen[] = {
        {"D1B1X3", {"05-03-2023", "-12,50"}, "D"},
        {"D1B1X3", {"05-03-2023", "12,50"}, "C"},
        {"D1B1X3", {"05-03-2023", ""}, "C"},
        {"B1X6", {"-5,00"}, "C"},
        {"B1X6", {"5,00"}, "D"},
        // A layout without any mark column takes the mark from the sign of the amount.
        {"D1B1", {"05-03-2023", "-12,50"}, "D"},
        {"D1B1", {"05-03-2023", "12,50"}, "C"},
        {"B4", {"", "3,00"}, "D"},
        // Fewer fields than tokens: the closing X3 still finds the amount.
        {"D1B1O1O1O1X3", {"05-03-2023", "-3,00"}, "D"},
    };
    for (const RolGeval& g : gevallen) controleer(RolDebetCredit, g);
}

TEST_F(FieldSignTest, FirstMarkColumnDecidesEvenWithoutAForm) {
    const RolGeval gevallen[] = {
        {"X@", {"Bij"}, ""},
        {"XZX2", {"x", "Bij"}, ""},
        {"X2X5", {"Af", "B"}, "D"},
        {"B1X@", {"-1,00", "x"}, ""},
    };
    for (const RolGeval& g : gevallen) controleer(RolDebetCredit, g);
}

TEST_F(FieldSignTest, DefaultMarkOfTheImport) {
    for (const char* standaard : {"C", "D", ""}) {
        SCOPED_TRACE(standaard);
        sStandaardDC = u8(standaard);
        zetRegel("B1X7", {"-1,00", "x"});
        EXPECT_EQ(veld(RolDebetCredit), u8(standaard));
    }
}

TEST_F(FieldSignTest, EveryRequestRaisesTheLastFieldIndex) {
    zetRegel("O1O1O1", {"a", "b", "c"});
    EXPECT_EQ(iLaatsteVeld, 2);
    veld(RolDebetCredit);
    veld(RolDebetCredit);
    EXPECT_EQ(iLaatsteVeld, 4);

    // The sign-dependent name and account columns ask for the mark, once per column met.
    zetRegel("N5T2B1X3", {"Payer", "NL11", "1,00"});
    EXPECT_EQ(veld(RolNaam), "Payer");
    EXPECT_EQ(iLaatsteVeld, 3);
    EXPECT_EQ(veld(RolTegenrekening), "NL11");
    EXPECT_EQ(iLaatsteVeld, 4);
}
