/*
 * Checks the lookups of a recognition rule in the built-in and the user's table, and the merge
 * that appends the built-in rows whose rule the user does not have yet. Both lookups give the
 * first row with an equal rule, or 0. The user's count in iAantalStuurcodes ties them together: it
 * ends the user lookup and decides where the merge puts its next row. The fixture fills the
 * built-in table first, because the merge takes its rows from there.
 */
#include "bankdefs/Upgrade.h"
#include "core/ErrorLog.h"
#include "tests/bankdefs/BankdefTestSupport.h"
#include "tests/support/KastrelTest.h"

using namespace Conversie;
using Upgrade::iZoekGebruikersHerkenning;
using Upgrade::iZoekStandaardHerkenning;
using Upgrade::VoegStandaardToe;

class BankdefLookupTest : public KastrelTest {
  protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ASSERT_TRUE(VulStandaardStuurcodes());
    }
};

TEST_F(BankdefLookupTest, BuiltInLookupFindsTheFirstEqualRuleOnly) {
    // The low count shows that the built-in lookup does not stop at the number of user rows.
    iAantalStuurcodes = 10;
    struct Geval {
        QString herkenning;
        int rij;
    };
    const Geval gevallen[] = {
        {sStandaardHerkenning[500], 500},  // above the active count
        {sStandaardHerkenning[161], 110},  // the identical pair gives the lower row
        {sStandaardHerkenning[559], 559},
        {sStandaardHerkenning[30].chopped(1), 0},  // without its closing blank
        {sStandaardHerkenning[416] + u' ', 0},     // with a blank more
        {sStandaardHerkenning[3].toUpper(), 0},    // letter case counts
        {sStandaardHerkenning[519].left(20), 0},   // a prefix is no match
        {QString(), 0},
    };
    for (const Geval& g : gevallen) EXPECT_EQ(iZoekStandaardHerkenning(g.herkenning), g.rij) << g.rij;
}

TEST_F(BankdefLookupTest, UserLookupSearchesOnlyRowsUpToTheCount) {
    const QString a = H(R"(5 0 0 "C" 4 "eins")"), b = H(R"(5 0 0 "C" 4 "zwei")");
    zetGebruikersRij(1, {a, "1", "**", "Eins"});
    zetGebruikersRij(2, {b, "2", "**", "Zwei"});
    // Row 3 repeats the rule of row 1 and must not be found before it; row 4 lies past the count
    // and must not be found at all.
    zetGebruikersRij(3, {a, "3", "**", "Eins bis"});
    zetGebruikersRij(4, {H(R"(5 0 0 "C" 4 "drei")"), "4", "**", "Drei"});
    iAantalStuurcodes = 3;

    EXPECT_EQ(iZoekGebruikersHerkenning(a), 1);
    EXPECT_EQ(iZoekGebruikersHerkenning(b), 2);
    EXPECT_EQ(iZoekGebruikersHerkenning(H(R"(5 0 0 "C" 4 "drei")")), 0);
    EXPECT_EQ(iZoekGebruikersHerkenning(sStandaardHerkenning[1]), 0);
    iAantalStuurcodes = 0;
    EXPECT_EQ(iZoekGebruikersHerkenning(a), 0);
    // A negative count has to behave like an empty table.
    iAantalStuurcodes = -1;
    EXPECT_EQ(iZoekGebruikersHerkenning(a), 0);
}

class MergeTest : public BankdefLookupTest {};

TEST_F(MergeTest, EmptyTableGetsEveryBuiltInRuleOnceInRowOrder) {
    // Starts at -1, so that the 0 expected below must have been written by the merge.
    int geenRuimte = -1;
    EXPECT_EQ(VoegStandaardToe(&geenRuimte), 470);
    EXPECT_EQ(geenRuimte, 0);
    ASSERT_EQ(iAantalStuurcodes, 470);

    int j = 0;
    for (int i = 1; i <= 1000; ++i) {
        // Rows 161 and 473 repeat the rules of 110 and 472, which the merge has already added by
        // then.
        if (!isStandaardRij(i) || i == 161 || i == 473) continue;
        // The macro evaluates its arguments once, so ++j moves on exactly one user row for each
        // built-in row.
        ASSERT_EQ(gebruikersRij(++j), standaardRij(i)) << "built-in row " << i;
    }
    EXPECT_EQ(j, 470);
    EXPECT_EQ(gebruikersRij(1), standaardRij(1));
    EXPECT_EQ(gebruikersRij(470), standaardRij(559));
    EXPECT_EQ(gebruikersRij(471), Definitie{});

    EXPECT_EQ(VoegStandaardToe(), 0);
    EXPECT_EQ(iAantalStuurcodes, 470);
}

TEST_F(MergeTest, UserRowsKeepTheirPlaceAndTheirOwnTexts) {
    // A user row with a built-in rule but its own options, and a user-own definition.
    const Definitie eigenEerst{sStandaardHerkenning[300], "EIGEN", "D1B1X3", "Mijn bank"};
    const Definitie eigen{H(R"(2 0 0 "C" 6 "Eigen!")"), "R2E", "D1B1X3", "Zelf gemaakt"};
    voegGebruikersRijToe(eigenEerst);
    voegGebruikersRijToe(eigen);

    // Rule 300 is already there, so 470 - 1 rows are added behind the user's two, which makes 471.
    EXPECT_EQ(VoegStandaardToe(), 469);
    EXPECT_EQ(iAantalStuurcodes, 471);
    EXPECT_EQ(gebruikersRij(1), eigenEerst);
    EXPECT_EQ(gebruikersRij(2), eigen);
    EXPECT_EQ(gebruikersRij(3), standaardRij(1));
    EXPECT_EQ(iZoekGebruikersHerkenning(sStandaardHerkenning[300]), 1);
}

TEST_F(MergeTest, RemovedBuiltInRowComesBackAsTheLastRow) {
    VoegStandaardToe();
    const int rij = iZoekGebruikersHerkenning(sStandaardHerkenning[120]);
    ASSERT_GT(rij, 0);
    // The same row has to leave all four arrays, or the texts of different banks would be paired
    // up. removeAt() is followed by a resize to keep the room for the row that comes back.
    for (TextArray* a : {&sStuurHerkenning, &sStuurCode, &sStuurGegevens, &sStuurBanknaam}) {
        a->removeAt(rij);
        a->redimPreserve(kMaxBankdefinities);
    }
    --iAantalStuurcodes;

    EXPECT_EQ(VoegStandaardToe(), 1);
    EXPECT_EQ(iAantalStuurcodes, 470);
    EXPECT_EQ(gebruikersRij(470), standaardRij(120));
    // Row 121 moved up into the gap, while row 120 returned at the end.
    EXPECT_EQ(gebruikersRij(rij), standaardRij(121));
}

TEST_F(MergeTest, FullTableStopsAppendingAndLogsIt) {
    // Fills 995 of the 1000 rows with rules that no built-in row has, which leaves room for five.
    for (int i = 1; i <= 995; ++i)
        voegGebruikersRijToe({QStringLiteral("eigen %1").arg(i), "R2E", "D1B1X3", "Eigen"});
    int geenRuimte = 0;
    EXPECT_EQ(VoegStandaardToe(&geenRuimte), 5);
    // The 470 rules less the 5 that fitted.
    EXPECT_EQ(geenRuimte, 465);
    EXPECT_EQ(iAantalStuurcodes, 1000);
    EXPECT_EQ(gebruikersRij(996), standaardRij(1));
    EXPECT_EQ(gebruikersRij(1000), standaardRij(5));
    EXPECT_EQ(sStuurHerkenning.ubound(), 1000);
    // One log line tells the number for the whole merge; there is no line for each row.
    ASSERT_EQ(ErrorLog::sLogRegels.count(), 1);
    EXPECT_TRUE(ErrorLog::sLogRegels[0].contains(u"465"));

    // Nothing more fits, nothing is written past the table.
    EXPECT_EQ(VoegStandaardToe(&geenRuimte), 0);
    EXPECT_EQ(geenRuimte, 465);
    EXPECT_EQ(iAantalStuurcodes, 1000);
}
