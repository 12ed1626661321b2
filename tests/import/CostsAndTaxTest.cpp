#include "tests/import/EngineTestSupport.h"

using namespace Conversie;
using namespace enginetest;

namespace {

class CostsAndTaxTest : public EngineTest {};

TEST_F(CostsAndTaxTest, CostAndTaxRowsOfAFile) {
    definities({{"{5}{0}{0}I{5}Datum", "R2VEUR", "D2O1B1K1L1Z1X3", "Bank"}});
    lees("kosten-en-belasting.csv");

    const QStringList verwacht{
        "240201  100,00 C |  |  |  |  Ontvangst |  | ",
        "240201  1,00 D |  |  | DV | Kosten Bank EUR 000001 |  | KST|1",
        "240202  100,00 D |  |  |  |  Betaling |  | ",
        "240202  1,00 D |  |  | DV | Kosten Bank EUR 000002 |  | KST|3",
        "240203  100,00 C |  |  |  |  Dividend |  | ",
        "240203  15,00 D |  |  | DV | DIVIDENDBELASTING :  Dividend |  | ",
        "240204  100,00 C |  |  |  |  Verkoop |  | ",
        "240204  21,00 C |  |  | DV | OMZETBELASTING :  Verkoop |  | ",
        // The transaction that its cost brings to zero is dropped; its cost row takes its place.
        "240205  1,00 D |  |  | DV |  Alleen kosten |  | ",
    };
    QStringList rijen;
    for (int i = 1; i <= iAantalTransacties; ++i) rijen << rij(i);
    EXPECT_EQ(rijen, verwacht);
    EXPECT_DOUBLE_EQ(dTotaal, 100.0 - 1.0 - 100.0 - 1.0 + 100.0 - 15.0 + 100.0 + 21.0 - 1.0);
    EXPECT_TRUE(log().isEmpty());
}

// One line "date;description;amount;cost;dividend tax;turnover tax;type" under the given options.
TEST_F(CostsAndTaxTest, CostOptions) {
    struct Geval {
        const char* code;
        const char* regel;
        QStringList rijen;
    };
    const Geval gevallen[] = {
        {"", "20240101;a;99,00;1,00;0,00;0,00;", {"100,00 C", "1,00 D"}},
        {"", "20240101;a;-101,00;1,00;0,00;0,00;", {"100,00 D", "1,00 D"}},
        {"", "20240101;a;100,00;-1,00;0,00;0,00;", {"99,00 C", "1,00 C"}},
        {"K2", "20240101;a;100,00;-1,00;0,00;0,00;", {"101,00 C", "1,00 C"}},
        {"K3", "20240101;a;100,00;1,00;0,00;0,00;", {"99,00 C", "1,00 C"}},
        {"K3", "20240101;a;-100,00;-1,00;0,00;0,00;", {"99,00 D", "1,00 D"}},
        {"K1", "20240101;a;99,00;1,00;0,00;0,00;", {"99,00 C", "1,00 D"}},
        {"K1", "20240101;a;-1,00;1,00;0,00;0,00;", {"1,00 D", "1,00 D"}},
        {"K4", "20240101;a;-100,00;1,00;0,00;0,00;", {"100,00 D"}},
        {"K4", "20240101;a;99,00;1,00;0,00;0,00;", {"100,00 C", "1,00 D"}},
        {"K5", "20240101;a;100,00;-1,00;0,00;0,00;", {"99,00 C", "1,00 D"}},
        {"K6", "20240101;a;-100,00;1,00;0,00;0,00;", {"101,00 D", "1,00 C"}},
        {"K6", "20240101;a;100,00;1,00;0,00;0,00;", {"101,00 C", "1,00 D"}},
        {"", "20240101;a;100,00;1,00;0,00;0,00;/", {"100,00 C"}},  // type "/" has no cost handling
        {"", "20240101;a;-1,00;1,00;0,00;0,00;", {"1,00 D"}},
        {"", "20240101;a;85,00;0,00;15,00;0,00;", {"100,00 C", "15,00 D"}},
        {"", "20240101;Basisfee;85,00;0,00;15,00;0,00;", {"85,00 C"}},
        {"", "20240101;a;121,00;0,00;0,00;21,00;", {"100,00 C", "21,00 C"}},
        {"", "20240101;a;10,00;0,00;0,00;21,00;", {"11,00 C", "21,00 C"}},  // no sign: the mark stays
        // Both taxes: the turnover-tax step works on the dividend-tax row.
        {"", "20240101;a;85,00;0,00;15,00;21,00;", {"100,00 C", "6,00 D", "21,00 C"}},
        {"", "20240101;a;85,00;1,00;15,00;0,00;", {"100,00 C", "14,00 D", "1,00 D"}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.code) + " / " + g.regel);
        manueel("D2O1B1K1L1Z1M1X3", {u8(g.regel)}, g.code);
        EXPECT_EQ(bedragen(), g.rijen);
    }
}

TEST_F(CostsAndTaxTest, CostRowsPointToTheirTransactionAndAreNumbered) {
    manueel("D2O1B1K1X3", {"20240101;a;99,00;1,00", "20240102;b;50,00;0,00", "20240103;c;-20,00;0,50"}, "VUSD");
    ASSERT_EQ(iAantalTransacties, 5);
    EXPECT_EQ(rij(2), u"240101  1,00 D |  |  | DV | Kosten Manueel USD 000001 |  | KST|1");
    EXPECT_EQ(rij(5), u"240103  0,50 D |  |  | DV | Kosten Manueel USD 000002 |  | KST|4");
}

TEST_F(CostsAndTaxTest, ADroppedTransactionKeepsNoCostMarker) {
    manueel("D2E2O1B1K1H1X3", {"20240105;20240106;Alleen kosten;-1,00;1,00;REF"}, "");
    ASSERT_EQ(iAantalTransacties, 1);
    EXPECT_EQ(rij(1), u"240105 240106 1,00 D |  |  | DV |  Alleen kosten |  REF | ");
}

}  // namespace
