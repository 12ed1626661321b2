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

// Costs, commissions and taxes are read as the amount is: a blank, a no-break space or a narrow
// no-break space between a digit and three digits groups thousands, and the field is read whole.
// A field with letters and no digit holds no amount: the line is named, never booked with 0,00.
TEST_F(CostsAndTaxTest, EveryMoneyFieldOfALineReadsAsTheAmountDoes) {
    struct Geval {
        const char* layout;
        const char* regel;  // "_" stands for the blank under test
        QStringList rijen;  // empty: the line is named
    };
    const Geval gevallen[] = {
        // Costs with a decimal comma (K1), a decimal point (K2, PayPal's English form) and a
        // provider's commission (KX).
        {"D2O1B1K1L1Z1M1X3", "20240101;a;5000,00;1_000,35;0,00;0,00;", {"6000,35 C", "1000,35 D"}},
        {"D2O1B1K1L1Z1M1X3", "20240101;a;5000,00;-1_000,35;0,00;0,00;", {"3999,65 C", "1000,35 C"}},
        {"D2O1B1K2L1Z1M1X3", "20240101;a;5000,00;1_000.35;0,00;0,00;", {"6000,35 C", "1000,35 D"}},
        {"D2O1B1KXL1Z1M1X3", "20240101;a;5000,00;1_000,35;0,00;0,00;", {"6000,35 C", "1000,35 D"}},
        {"D2O1B1K1L1Z1M1X3", "20240101;a;5000,00;12_345_678,90;0,00;0,00;", {"12350678,90 C", "12345678,90 D"}},
        // Dividend tax and turnover tax.
        {"D2O1B1K1L1Z1M1X3", "20240101;a;85,00;0,00;1_015,00;0,00;", {"1100,00 C", "1015,00 D"}},
        {"D2O1B1K1L1Z1M1X3", "20240101;a;2121,00;0,00;0,00;1_021,00;", {"1100,00 C", "1021,00 C"}},
        // No amount.
        {"D2O1B1K1L1Z1M1X3", "20240101;a;5000,00;n.v.t.;0,00;0,00;", {}},
        {"D2O1B1KXL1Z1M1X3", "20240101;a;5000,00;n.v.t.;0,00;0,00;", {}},
        {"D2O1B1K1L1Z1M1X3", "20240101;a;85,00;0,00;n.v.t.;0,00;", {}},
        {"D2O1B1K1L1Z1M1X3", "20240101;a;85,00;0,00;0,00;geen;", {}},
    };
    for (const char16_t* blank : {u" ", u"\u00A0", u"\u202F"}) {
        for (const Geval& g : gevallen) {
            const QString regel = u8(g.regel).replace(u'_', QString::fromUtf16(blank));
            SCOPED_TRACE(std::string(g.layout) + " / " + regel.toStdString());
            ErrorLog::Reset();
            manueel(g.layout, {regel, QStringLiteral("20240102;b;7,00;0,00;0,00;0,00;")}, "");
            QStringList verwacht = g.rijen;
            verwacht << QStringLiteral("7,00 C");
            EXPECT_EQ(bedragen(), verwacht);
            const std::vector<RegelAfloop>& afloop = LaatsteRegelAfloop();
            ASSERT_EQ(afloop.size(), 2u);
            EXPECT_EQ(afloop[0].soort, g.rijen.isEmpty() ? RegelAfloop::Gelogd : RegelAfloop::Transactie);
            EXPECT_EQ(logRegelsMet("kosten, belasting of commissie is geen bedrag"), g.rijen.isEmpty() ? 1 : 0)
                << log().join(u'\n').toStdString();
        }
    }
}

// Every row a line makes passes the writers' row check at import: a cost row the writers would not
// take (thirteen whole digits) names its line, and neither it nor the row it belongs to is booked;
// the other lines are.
TEST_F(CostsAndTaxTest, ALineWhoseCostOrTaxRowNoWriterTakesIsNamedAndTheRestBooked) {
    const char* gevallen[] = {
        "20240101;a;99,00;1000000000000,00;0,00;0,00;",
        "20240101;a;99,00;0,00;1000000000000,00;0,00;",
        "20240101;a;99,00;0,00;0,00;1000000000000,00;",
    };
    for (const char* g : gevallen) {
        SCOPED_TRACE(g);
        ErrorLog::Reset();
        manueel("D2O1B1K1L1Z1M1X3", {u8(g), QStringLiteral("20240102;b;7,00;1,00;0,00;0,00;")}, "");
        EXPECT_EQ(bedragen(), (QStringList{"8,00 C", "1,00 D"}));
        ASSERT_EQ(LaatsteRegelAfloop().size(), 2u);
        EXPECT_EQ(LaatsteRegelAfloop()[0].soort, RegelAfloop::Gelogd);
        EXPECT_EQ(logRegelsMet("bedrag niet leesbaar"), 1) << log().join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(dTotaal, 7.0);
    }
}

// A line that books nothing leaves nothing in the table: none of the rows it made (booked, tax, cost)
// is written past the rows that were booked, whichever check refused it.
TEST_F(CostsAndTaxTest, ARefusedLineLeavesNoRowInTheTable) {
    const struct {
        const char* regel;
        const char* reden;
    } gevallen[] = {
        {"20240102;a;99,00;1000000000000,00;0,00;0,00;", "bedrag"},  // its cost row
        {"20240102;a;99,00;0,00;1000000000000,00;0,00;", "bedrag"},  // its dividend-tax row
        {"20240102;a;99,00;1,00;0,00;1000000000000,00;", "bedrag"},  // its turnover-tax row
        {"20240102;a;5000,00;n.v.t.;0,00;0,00;", "geen bedrag"},      // a cost that is no amount
        {"20241302;a;99,00;1,00;0,00;0,00;", "datum"},               // its booked row
    };
    const QString leeg = QStringLiteral("    |  |  |  |  |  | ");
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.regel);
        ErrorLog::Reset();
        manueel("D2O1B1K1L1Z1M1X3", {QStringLiteral("20240101;b;7,00;0,00;0,00;0,00;"), u8(g.regel)}, "");
        EXPECT_EQ(bedragen(), QStringList{"7,00 C"});
        ASSERT_EQ(LaatsteRegelAfloop().size(), 2u);
        EXPECT_EQ(LaatsteRegelAfloop()[1].soort, RegelAfloop::Gelogd);
        EXPECT_STREQ(LaatsteRegelAfloop()[1].sReden, g.reden);
        for (int r = 2; r <= 4; ++r) {
            EXPECT_EQ(rij(r), leeg) << r;
            EXPECT_EQ(iBronRegel[r], 0) << r;
        }
    }
}

}  // namespace
