/*
 * Checks what a line yields for its costs, balance, status and two taxes, one role per test, with
 * controleer comparing each table row. The roles differ in what they give when no column fits:
 * costs and taxes fall back to 0,00, balance and status to an empty text. They also differ in
 * whether later columns of the same kind still count.
 */
#include "tests/import/ImportTestSupport.h"

using namespace Conversie;
using namespace importtest;

class FieldCostTest : public KastrelTest {};

TEST_F(FieldCostTest, Costs) {
    // K1 and K2 add to a running sum, and K9 is passed over: 1,00 + 0.25 = 1,25. K6 replaces the
    // sum instead, so 1,00 followed by 5,00 is 5,00.
    const RolGeval gevallen[] = {
        {"O1", {"1,00"}, "0,00"},
        {"K1", {"1.234,56"}, "1234,56"},
        {"K1", {"€2,50"}, "2,50"},
        {"K1", {"-0,50"}, "-0,50"},
        {"K2", {"1,234.56"}, "1234,56"},
        {"K8", {"250"}, "2,50"},
        {"K6", {"3,5"}, "3,50"},
        {"KX", {"$1,234.50"}, "1234,50"},
        {"KX", {"1.234,50"}, "1234,50"},
        {"KX", {""}, "0,00"},
        {"K9", {"5,00"}, "0,00"},
        {"K1", {"abc"}, "0,00"},
        {"K1K1", {"1,00", "2,50"}, "3,50"},
        {"K1K6", {"1,00", "5,00"}, "5,00"},
        {"K6K1", {"5,00", "1,00"}, "5,00"},  // the scan ends at K6
        {"K1K9K2", {"1,00", "9,00", "0.25"}, "1,25"},
    };
    for (const RolGeval& g : gevallen) controleer(RolKosten, g);
}

TEST_F(FieldCostTest, Balance) {
    // The balance is edited as text, not recalculated, so odd input shows through: for 1.234.56,
    // S2 turns the first point into a comma and S4 both. The first S column decides, even when its
    // code gives nothing, as S5 before S1 shows.
    const RolGeval gevallen[] = {
        {"O1", {"1,00"}, ""},
        {"S1", {"+1.234,56"}, "1234,56"},
        {"S1", {"-1.234,56"}, "-1234,56"},
        {"S1", {"1 234,56"}, "1234,56"},
        {"S2", {"(1,234.56)"}, "-1234,56"},
        {"S2", {"1'234.56"}, "1234,56"},
        {"S2", {"€1,234.56"}, "1234,56"},
        {"S2", {"1.234.56"}, "1,234.56"},
        {"S2", {" (1,234.56)"}, "-1234,56"},  // the blanks at the ends go first
        {"S1", {"1.234,56-"}, "-1234,56"},
        {"S3", {"1.234,56"}, "1234,56"},
        {"S3", {"+12,00"}, "+12,00"},
        {"S4", {"1'234.56"}, "1'234,56"},
        {"S4", {"(1,234.56)"}, "-1234,56"},
        {"S4", {"1.234.56"}, "1,234,56"},
        {"S4", {" (1,234.56)"}, "-1234,56"},
        {"S4", {"€1,234.56"}, "1234,56"},
        {"S4", {"(€1,234.56)"}, "-1234,56"},
        {"S4", {"1,234.56 €"}, "1234,56 "},
        {"S5S1", {"1,00", "2,00"}, ""},
    };
    for (const RolGeval& g : gevallen) controleer(RolSaldo, g);
}

TEST_F(FieldCostTest, Status) {
    // M1 passes the text on with its blanks. An M2 in front ends the search, so the M1 after it is
    // not reached.
    const RolGeval gevallen[] = {
        {"M1", {" Paid "}, " Paid "},
        {"M2", {"Paid"}, ""},
        {"O1", {"Paid"}, ""},
        {"M2M1", {"a", "Paid"}, ""},
    };
    for (const RolGeval& g : gevallen) controleer(RolStatus, g);
}

TEST_F(FieldCostTest, Taxes) {
    // The first L1 settles the dividend tax; a second one is not added.
    const RolGeval dividend[] = {
        {"O1", {"1,00"}, "0,00"},
        {"L1", {"1.234,50"}, "1234,50"},
        {"L1", {"+15,00"}, "15,00"},
        {"L1", {" 2,5 "}, "2,50"},
        {"L1", {""}, "0,00"},
        {"L2", {"15,00"}, "0,00"},
        {"L1L1", {"1,00", "2,00"}, "1,00"},
    };
    for (const RolGeval& g : dividend) controleer(RolDividendbelasting, g);

    // Here the Z1 columns do add up, 2,10 + 0,40 = 2,50, and a Z2 is skipped without ending the
    // scan.
    const RolGeval omzet[] = {
        {"O1", {"1,00"}, "0,00"},
        {"Z1Z1", {"2,10", "0,40"}, "2,50"},
        {"Z1", {"abc"}, "0,00"},
        {"Z1", {"+1.021,00"}, "1021,00"},
        {"Z2Z1", {"5,00", "1,00"}, "1,00"},
    };
    for (const RolGeval& g : omzet) controleer(RolOmzetbelasting, g);
}
