/*
 * Checks the record of statement periods already sent, which is kept per target package,
 * administration and account. BewaarVerzondenPeriode stores a period, while bAlVerzonden and
 * sVerzondenTotEnMet read the record back, so a test makes its saves and then asks what they left
 * behind. Dates are yyMMdd texts.
 */
#include "export/ExportHistory.h"

#include "tests/settings/SettingsDbFixture.h"

using namespace Conversie;

class ExportHistoryTest : public SettingsDbTest {};

TEST_F(ExportHistoryTest, ASecondStatementOfAnEarlierOrEqualPeriodIsNoticedPerAccount) {
    const QString mb = QStringLiteral("Moneybird");
    EXPECT_FALSE(bAlVerzonden(mb, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("240101")));
    ASSERT_TRUE(BewaarVerzondenPeriode(mb, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("240101"),
                                       QStringLiteral("240131")));
    struct Case {
        const char* admin;
        const char* account;
        const char* first;
        bool seen;
    };
    // With 240101 to 240131 stored, a first day of 240131 or earlier counts as seen, even 231201
    // from before the stored period. 240201 does not, and neither does an empty first day or
    // another account or administration.
    const Case cases[] = {
        {"1", "10", "240101", true},  {"1", "10", "240115", true},  {"1", "10", "240131", true},
        {"1", "10", "231201", true},  {"1", "10", "240201", false}, {"1", "11", "240101", false},
        {"2", "10", "240101", false}, {"1", "10", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.admin) + "/" + c.account + "/" + c.first);
        QString until;
        EXPECT_EQ(bAlVerzonden(mb, QString::fromLatin1(c.admin), QString::fromLatin1(c.account),
                               QString::fromLatin1(c.first), &until),
                  c.seen);
        if (c.seen) {
            EXPECT_EQ(until, QStringLiteral("240131"));
        }
    }
    EXPECT_FALSE(bAlVerzonden(QStringLiteral("Exact Online"), QStringLiteral("1"), QStringLiteral("10"),
                              QStringLiteral("240101")));
}

TEST_F(ExportHistoryTest, AnEarlierPeriodSentLaterLeavesTheLatestEnd) {
    const QString mb = QStringLiteral("Moneybird");
    ASSERT_TRUE(BewaarVerzondenPeriode(mb, "1", "10", "240201", "240229"));
    // Saving January after February must succeed without pulling the end back from 240229 to
    // 240131.
    ASSERT_TRUE(BewaarVerzondenPeriode(mb, "1", "10", "240101", "240131"));
    EXPECT_EQ(sVerzondenTotEnMet(mb, "1", "10"), QStringLiteral("240229"));
    ASSERT_TRUE(BewaarVerzondenPeriode(mb, "1", "10", "240301", "240331"));
    EXPECT_EQ(sVerzondenTotEnMet(mb, "1", "10"), QStringLiteral("240331"));
    // An empty statement records nothing.
    ASSERT_TRUE(BewaarVerzondenPeriode(mb, "1", "12", "", ""));
    EXPECT_EQ(sVerzondenTotEnMet(mb, "1", "12"), QString());
    loseKey();
    // After loseKey a save must return false, so that the caller does not take the period as
    // recorded.
    EXPECT_FALSE(BewaarVerzondenPeriode(mb, "1", "10", "240401", "240430"));
}
