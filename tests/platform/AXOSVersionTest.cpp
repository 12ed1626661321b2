/*
 * Checks how AXOSVersion's static calls use the backend behind them: one query serves all later
 * calls, and a query that throws is not remembered. A counting backend with fixed numbers replaces
 * the system for the first two tests. The backend is shared by the process, so the fixture clears
 * it after each test; the last test installs none and expects Linux figures.
 */
#include "platform/AXOSVersion.h"

#include <gtest/gtest.h>

namespace {

class CountingBackend : public AXOSVersion::Backend {
public:
    explicit CountingBackend(int* calls, bool failFirst = false) : calls_(calls), failFirst_(failFirst) {}
    AXOSVersion::Numbers query() override {
        // Counted before the throw, so a failed query counts too: call 1 throws, call 2 answers.
        ++*calls_;
        if (failFirst_ && *calls_ == 1) throw AXOSVersion::FunctionNotFound("GetVersionExA not found in Kernel32");
        return {QStringLiteral("Windows"), 10, 0, QStringLiteral("19045"), QString()};
    }

private:
    // Points into the test, which can still read the count after SetBackend has taken ownership of
    // the backend.
    int* calls_;
    bool failFirst_;
};

class AXOSVersionTest : public ::testing::Test {
protected:
    void TearDown() override { AXOSVersion::SetBackend(nullptr); }
};

}  // namespace

TEST_F(AXOSVersionTest, AsksTheSystemOnce) {
    int calls = 0;
    AXOSVersion::SetBackend(std::make_unique<CountingBackend>(&calls));
    EXPECT_EQ(AXOSVersion::MajorVersion(), 10);
    EXPECT_EQ(AXOSVersion::VersionString(), QStringLiteral("Windows 10.0 (19045)"));
    EXPECT_EQ(AXOSVersion::VersionString(), QStringLiteral("Windows 10.0 (19045)"));
    EXPECT_EQ(AXOSVersion::MinorVersion(), 0);
    EXPECT_EQ(AXOSVersion::BuildVersion(), QStringLiteral("19045"));
    EXPECT_EQ(calls, 1);
}

TEST_F(AXOSVersionTest, AFailedLookupIsRetriedOnTheNextCall) {
    int calls = 0;
    AXOSVersion::SetBackend(std::make_unique<CountingBackend>(&calls, true));
    EXPECT_THROW(AXOSVersion::VersionString(), AXOSVersion::FunctionNotFound);
    EXPECT_EQ(AXOSVersion::VersionString(), QStringLiteral("Windows 10.0 (19045)"));
    EXPECT_EQ(calls, 2);
}

TEST_F(AXOSVersionTest, ThisSystemReportsKernelAndDistribution) {
    const QString text = AXOSVersion::VersionString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Linux "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" (") + AXOSVersion::BuildVersion() + u')'));
    EXPECT_GT(AXOSVersion::MajorVersion(), 2);
}
