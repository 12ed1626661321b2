#include "settings/Language.h"

#include "core/ErrorLog.h"
#include "tests/support/KastrelTest.h"

#include <QtGlobal>

using namespace Conversie;

class LanguageTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
    }
    void TearDown() override {
        qunsetenv("KASTREL_RESOURCES_DIR");
        KastrelTest::TearDown();
    }
};

TEST_F(LanguageTest, LoadsTheTextsOfEachLanguage) {
    QStringList seen;
    for (const char* code : {"NL", "EN", "DE", "FR"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(LaadTaalTeksten(QString::fromLatin1(code)));
        EXPECT_FALSE(sTaalTeksten[150].isEmpty());
        EXPECT_FALSE(seen.contains(sTaalTeksten[150]));
        seen << sTaalTeksten[150];
        EXPECT_EQ(ErrorLog::sLogTaal, QString::fromLatin1(code));
    }
}

TEST_F(LanguageTest, UnknownCodesReadNothing) {
    ASSERT_TRUE(LaadTaalTeksten(QStringLiteral("NL")));
    const QString dutch = sTaalTeksten[150];
    for (const char* code : {"XX", "nl", "", "NL FROM language; --", "ID"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(LaadTaalTeksten(QString::fromLatin1(code)));
        EXPECT_EQ(sTaalTeksten[150], dutch);
        EXPECT_EQ(ErrorLog::sLogTaal, QStringLiteral("NL"));
    }
}

TEST_F(LanguageTest, MissingDatabaseChangesNothing) {
    qputenv("KASTREL_RESOURCES_DIR", "/nonexistent-kastrel-resources");
    EXPECT_FALSE(LaadTaalTeksten(QStringLiteral("EN")));
    EXPECT_TRUE(sTaalTeksten[150].isEmpty());
    EXPECT_EQ(ErrorLog::sLogTaal, QStringLiteral("EN"));
    EXPECT_FALSE(LaadTaalTeksten(QStringLiteral("DE")));
    EXPECT_EQ(ErrorLog::sLogTaal, QStringLiteral("EN"));
}
