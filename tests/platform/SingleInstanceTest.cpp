#include "platform/SingleInstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

TEST(SingleInstance, SecondGuardIsRefusedUntilTheFirstGoes) {
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        platform::SingleInstance first;
        ASSERT_TRUE(first.acquire());
        EXPECT_TRUE(first.lockPath().startsWith(runtime.path()));
        platform::SingleInstance second;
        EXPECT_FALSE(second.acquire());
        // A refused guard does not take the first one's lock away.
        EXPECT_FALSE(second.acquire());
        platform::SingleInstance third;
        EXPECT_FALSE(third.acquire());
    }
    platform::SingleInstance later;
    EXPECT_TRUE(later.acquire());
    qunsetenv("XDG_RUNTIME_DIR");
}
