/*
 * Checks the log that StartLog and AddError share as static state: the lines in sLogRegels and the
 * flag bFoutGelogd. Where a test depends on the Windows version, it installs a fake version
 * backend before it calls StartLog, so the third header line comes from chosen numbers and not
 * from the machine that runs the test. The fixture supplies the program name and version that the
 * header prints, and removes the backend afterwards.
 */
#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "platform/AXOSVersion.h"
#include "platform/DarkMode.h"
#include "tests/support/KastrelTest.h"

namespace {

class FakeVersion : public AXOSVersion::Backend {
public:
    FakeVersion(quint32 major, quint32 minor, QString build, bool missing = false)
        : major_(major), minor_(minor), build_(std::move(build)), missing_(missing) {}
    AXOSVersion::Numbers query() override {
        // Throws before a result is built, so StartLog gets no version at all, not even a zero
        // one.
        if (missing_) throw AXOSVersion::FunctionNotFound("GetVersionExA not found in Kernel32");
        return {QStringLiteral("Windows"), major_, minor_, build_, QString()};
    }

private:
    quint32 major_, minor_;
    QString build_;
    bool missing_;
};

}  // namespace

class ErrorLogTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        Conversie::sProgrammaNaam = QStringLiteral("Kastrel");
        Conversie::sProgrammaVersie = QStringLiteral("2.09");
    }
    void TearDown() override {
        // The fake goes before the base tear-down runs; left in place, it would answer version
        // queries in later tests.
        AXOSVersion::SetBackend(nullptr);
        KastrelTest::TearDown();
    }
};

TEST_F(ErrorLogTest, HeaderOnWindowsVersions) {
    struct Case {
        quint32 major, minor;
        const char* build;
        const char* line3;
    };
    // Windows 10 and 11 both report version 10.0, so the build number has to tell them apart:
    // 22000 prints as 11.0, 19045 as 10.0. Versions 0.0 and 6.2 print as they were given.
    const Case cases[] = {
        {10, 0, "22631", "Windows 11.0 (22631)"},
        {10, 0, "22000", "Windows 11.0 (22000)"},
        {10, 0, "19045", "Windows 10.0 (19045)"},
        {10, 0, "26100", "Windows 10.0 (26100)"},
        {0, 0, "0", "Windows 0.0 (0)"},
        {6, 2, "9200", "Windows 6.2 (9200)"},
    };
    const QString marge(32, u' ');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line3);
        AXOSVersion::SetBackend(std::make_unique<FakeVersion>(c.major, c.minor, QString::fromUtf8(c.build)));
        // Raised first, so that the check after StartLog proves the flag was cleared and not
        // merely never set.
        ErrorLog::bFoutGelogd = true;
        ErrorLog::StartLog();
        EXPECT_FALSE(ErrorLog::bFoutGelogd);
        // An ASSERT, because the indexing below would run past the end of a shorter log.
        ASSERT_EQ(ErrorLog::sLogRegels.count(), 6);
        EXPECT_EQ(ErrorLog::sLogRegels[0], marge + QStringLiteral("--- FOUTMELDING(EN) / ERROR(S) ---"));
        // 32 blanks of margin plus 34 characters of title.
        EXPECT_EQ(ErrorLog::sLogRegels[0].size(), 66);
        EXPECT_EQ(ErrorLog::sLogRegels[1], marge + QStringLiteral("Kastrel 2.09"));
        EXPECT_EQ(ErrorLog::sLogRegels[2], marge + QString::fromUtf8(c.line3));
        EXPECT_EQ(ErrorLog::sLogRegels[3], marge + QStringLiteral("Darkmode uit"));
        EXPECT_EQ(ErrorLog::sLogRegels[4], QString());
        EXPECT_EQ(ErrorLog::sLogRegels[5], QString(78, u'-'));
    }
}

// The windows tell the log whether the desktop is dark; a run without them is not.
TEST_F(ErrorLogTest, TheDarkModeLineFollowsTheWindows) {
    const QString marge(32, u' ');
    for (const bool donker : {true, false}) {
        // The unary plus turns each lambda into a plain function pointer; the two closure types
        // differ, and the conditional needs one common type.
        platform::setDarkModeSource(donker ? +[] { return true; } : +[] { return false; });
        ErrorLog::StartLog();
        EXPECT_EQ(ErrorLog::sLogRegels[3], marge + (donker ? QStringLiteral("Darkmode aan") : QStringLiteral("Darkmode uit")));
    }
    platform::setDarkModeSource(nullptr);
    ErrorLog::StartLog();
    EXPECT_EQ(ErrorLog::sLogRegels[3], marge + QStringLiteral("Darkmode uit"));
}

TEST_F(ErrorLogTest, StartingTwiceLeavesOneHeader) {
    AXOSVersion::SetBackend(std::make_unique<FakeVersion>(10, 0, QStringLiteral("19045")));
    ErrorLog::AddError(QStringLiteral("voor de start"));
    ErrorLog::StartLog();
    ErrorLog::AddError(QStringLiteral("probleem"));
    ErrorLog::StartLog();
    // Each start drops what was there, both the loose errors and the first header; appending would
    // have given 6 + 1 + 6 lines or more.
    EXPECT_EQ(ErrorLog::sLogRegels.count(), 6);
    EXPECT_FALSE(ErrorLog::sLogRegels[1].contains(QStringLiteral("voor de start")));
}

TEST_F(ErrorLogTest, MissingVersionQueryLeavesAnEmptyLogAndReachesTheCaller) {
    ErrorLog::AddError(QStringLiteral("oud"));
    ErrorLog::bFoutGelogd = true;
    AXOSVersion::SetBackend(std::make_unique<FakeVersion>(0, 0, QString(), true));
    EXPECT_THROW(ErrorLog::StartLog(), AXOSVersion::FunctionNotFound);
    // A failed start leaves neither the old line nor half a header: the flag is down and "oud" is
    // gone, even though the exception passes through StartLog.
    EXPECT_FALSE(ErrorLog::bFoutGelogd);
    EXPECT_EQ(ErrorLog::sLogRegels.count(), 0);
}

TEST_F(ErrorLogTest, AddErrorRemovesLineBreaksOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Breaks vanish without a blank in their place, and a text of nothing but breaks still adds an
    // empty line, so five calls give five lines.
    const Case cases[] = {
        {"voor\r\nna", "voorna"}, {"\r\n\n\r", ""}, {"", ""}, {"  spaties  ", "  spaties  "}, {"a\tb", "a\tb"},
    };
    for (const Case& c : cases) ErrorLog::AddError(QString::fromUtf8(c.in));
    ASSERT_EQ(ErrorLog::sLogRegels.count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ErrorLog::sLogRegels[i], QString::fromUtf8(cases[i].out));
    // Adding an error does not raise the flag.
    EXPECT_FALSE(ErrorLog::bFoutGelogd);
}

TEST_F(ErrorLogTest, StartValues) {
    // Other tests here leave lines behind, so in a shared process these values hold only if the
    // log is reset between tests; the overrides in ErrorLogTest itself do not do that.
    EXPECT_FALSE(ErrorLog::bFoutGelogd);
    EXPECT_EQ(ErrorLog::sLogRegels.count(), 0);
    EXPECT_EQ(ErrorLog::sLogTaal, QStringLiteral("EN"));
}
