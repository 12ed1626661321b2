#include "platform/FolderLock.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Without a runtime folder of the user's own the guard goes to the per-user data folder, never to
// a folder below the shared temporary folder.
TEST(SingleInstance, WithoutAUsableRuntimeFolderTheGuardStaysInTheUsersOwnFolder) {
    QTemporaryDir werk;
    const QString runtime = werk.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    qputenv("XDG_DATA_HOME", werk.filePath(QStringLiteral("data")).toUtf8());
    const QString eigen = werk.filePath(QStringLiteral("data/Kastrel/Kastrel.lock"));
    const struct {
        const char* naam;
        int recht;  // -1: XDG_RUNTIME_DIR unset
        bool anderEigenaar;
        bool runtimeGebruikt;
    } gevallen[] = {
        {"unset", -1, false, false},
        {"others may write", 0777, false, false},
        {"others may read", 0750, false, false},
        {"another user's", 0700, true, false},
        {"the user's alone", 0700, false, true},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        if (g.anderEigenaar && ::geteuid() != 0) continue;  // a folder of another user needs root to make
        if (g.recht < 0) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
            ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), g.anderEigenaar ? 65534 : ::geteuid(),
                              g.anderEigenaar ? 65534 : ::getegid()), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), mode_t(g.recht)), 0);
        }
        platform::SingleInstance first;
        EXPECT_EQ(first.lockPath().toStdString(),
                  (g.runtimeGebruikt ? QDir(runtime).filePath(QStringLiteral("Kastrel.lock")) : eigen).toStdString());
        ASSERT_TRUE(first.acquire());
        platform::SingleInstance second;
        EXPECT_FALSE(second.acquire());
    }
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(FolderLock, OneHolderPerFolderAndAFolderWithoutRoomForTheLockFails) {
    QTemporaryDir werk;
    platform::FolderLock eerste(werk.path());
    EXPECT_EQ(eerste.lockPath(), werk.filePath(QStringLiteral("kastrel.lock")));
    ASSERT_EQ(eerste.acquire(), platform::FolderLock::Result::Held);
    EXPECT_EQ(eerste.acquire(), platform::FolderLock::Result::Held);
    platform::FolderLock tweede(werk.path());
    EXPECT_EQ(tweede.acquire(), platform::FolderLock::Result::Busy);
    // Another folder has a lock of its own.
    const QString ander = werk.filePath(QStringLiteral("ander"));
    ASSERT_TRUE(QDir().mkpath(ander));
    platform::FolderLock derde(ander);
    EXPECT_EQ(derde.acquire(), platform::FolderLock::Result::Held);

    QString fout;
    platform::FolderLock nergens(werk.filePath(QStringLiteral("bestaat/niet")));
    EXPECT_EQ(nergens.acquire(&fout), platform::FolderLock::Result::Failed);
    EXPECT_FALSE(fout.isEmpty());
}

// A lock left by a copy that died is taken over.
TEST(FolderLock, TheLockOfADeadCopyIsTakenOver) {
    QTemporaryDir werk;
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        platform::FolderLock slot(werk.path());
        ::_exit(slot.acquire() == platform::FolderLock::Result::Held ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(werk.filePath(QStringLiteral("kastrel.lock"))));
    platform::FolderLock slot(werk.path());
    EXPECT_EQ(slot.acquire(), platform::FolderLock::Result::Held);
}
