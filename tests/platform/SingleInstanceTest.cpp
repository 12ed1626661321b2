#include "platform/FolderLock.h"
#include "platform/SingleInstance.h"
#include "tests/support/LockHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <signal.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(SingleInstance, SecondGuardIsRefusedUntilTheFirstGoes) {
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        platform::SingleInstance first;
        ASSERT_EQ(first.acquire(), platform::SingleInstance::Result::Held);
        EXPECT_TRUE(first.lockPath().startsWith(runtime.path()));
        platform::SingleInstance second;
        EXPECT_EQ(second.acquire(), platform::SingleInstance::Result::Busy);
        // A refused guard does not take the first one's lock away.
        EXPECT_EQ(second.acquire(), platform::SingleInstance::Result::Busy);
        platform::SingleInstance third;
        EXPECT_EQ(third.acquire(), platform::SingleInstance::Result::Busy);
    }
    platform::SingleInstance later;
    EXPECT_EQ(later.acquire(), platform::SingleInstance::Result::Held);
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
        ASSERT_EQ(first.acquire(), platform::SingleInstance::Result::Held);
        platform::SingleInstance second;
        EXPECT_EQ(second.acquire(), platform::SingleInstance::Result::Busy);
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

    platform::LockFailure fout;
    platform::FolderLock nergens(werk.filePath(QStringLiteral("bestaat/niet")));
    EXPECT_EQ(nergens.acquire(&fout), platform::FolderLock::Result::Failed);
    EXPECT_EQ(fout.kind, platform::LockFailure::Kind::System);
    EXPECT_EQ(fout.error, ENOENT);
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

namespace {

void schrijf(const QString& pad, const QByteArray& bytes) {
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A process number no process has: that of a child that has ended and been reaped.
QByteArray pidVanEenDodeKopie() {
    const pid_t kind = ::fork();
    if (kind == 0) ::_exit(0);
    int status = 0;
    ::waitpid(kind, &status, 0);
    return QByteArray::number(kind) + '\n';
}

// The two locks of the program, each in a folder of the test's own.
struct Slot {
    const char* naam;
    std::function<platform::FolderLock::Result()> neem;  // takes a fresh lock and keeps it until `laat`
    std::function<void()> laat;
    QString pad;
};

std::vector<Slot> beideSloten(const QString& map, std::unique_ptr<platform::FolderLock>& mapSlot,
                              std::unique_ptr<platform::SingleInstance>& guard) {
    return {
        {"settings folder lock",
         [&, map] {
             mapSlot = std::make_unique<platform::FolderLock>(map);
             return mapSlot->acquire();
         },
         [&] { mapSlot.reset(); }, QDir(map).filePath(QStringLiteral("kastrel.lock"))},
        {"single-copy guard",
         [&] {
             guard = std::make_unique<platform::SingleInstance>();
             return guard->acquire();
         },
         [&] { guard.reset(); }, QDir(map).filePath(QStringLiteral("Kastrel.lock"))},
    };
}

}  // namespace

// Whatever a lock file left behind holds, it decides nothing: only a live holder of the lock does.
TEST(Locks, ALockFileLeftBehindIsLockedWhateverItHolds) {
    QTemporaryDir werk;
    ASSERT_EQ(::chmod(QFile::encodeName(werk.path()).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", werk.path().toUtf8());
    std::unique_ptr<platform::FolderLock> mapSlot;
    std::unique_ptr<platform::SingleInstance> guard;
    const struct {
        const char* naam;
        QByteArray inhoud;
    } bestanden[] = {
        {"empty", ""},
        {"garbage", QByteArray("\xff\xfe\0zz\n\x01", 7)},
        {"a number and no more", "12"},
        {"a dead process", pidVanEenDodeKopie()},
        {"a live process that holds no lock", QByteArray::number(qint64(::getppid())) + "\nKastrel\nhost\n"},
    };
    for (const Slot& s : beideSloten(werk.path(), mapSlot, guard)) {
        for (const auto& b : bestanden) {
            SCOPED_TRACE(std::string(s.naam) + ", " + b.naam);
            schrijf(s.pad, b.inhoud);
            ASSERT_EQ(s.neem(), platform::FolderLock::Result::Held);
            // The holder's number is there for people to read.
            QFile f(s.pad);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray::number(qint64(::getpid())) + '\n');
            platform::FolderLock tweede(QFileInfo(s.pad).absolutePath(), QFileInfo(s.pad).fileName());
            EXPECT_EQ(tweede.acquire(), platform::FolderLock::Result::Busy);
            s.laat();
            EXPECT_FALSE(QFile::exists(s.pad));
        }
    }
    qunsetenv("XDG_RUNTIME_DIR");
}

// A lock file with a second name (a hard link to a file of the user's) is not the program's own:
// it is refused, keeps every byte and both names, and the count of its names is told. Once the
// other name is gone the same file is a lock file left behind like any other.
TEST(Locks, ALockFileWithMoreThanOneNameIsNeverWrittenInto) {
    QTemporaryDir werk;
    ASSERT_EQ(::chmod(QFile::encodeName(werk.path()).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", werk.path().toUtf8());
    std::unique_ptr<platform::FolderLock> mapSlot;
    std::unique_ptr<platform::SingleInstance> guard;
    const QByteArray eigen = "de administratie van de klant\n";
    for (const Slot& s : beideSloten(werk.path(), mapSlot, guard)) {
        SCOPED_TRACE(s.naam);
        const QString gebruiker = werk.filePath(QStringLiteral("klant.txt"));
        schrijf(gebruiker, eigen);
        for (const int namen : {2, 3}) {
            SCOPED_TRACE(namen);
            ASSERT_EQ(::link(QFile::encodeName(gebruiker).constData(), QFile::encodeName(s.pad).constData()), 0);
            const QString derde = werk.filePath(QStringLiteral("nog-een-naam"));
            if (namen == 3)
                ASSERT_EQ(::link(QFile::encodeName(gebruiker).constData(), QFile::encodeName(derde).constData()), 0);
            EXPECT_EQ(s.neem(), platform::FolderLock::Result::Failed);
            EXPECT_EQ(mapSlot ? mapSlot->linkCount() : guard->linkCount(), namen);
            s.laat();
            QFile f(gebruiker);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), eigen);
            EXPECT_TRUE(QFile::exists(s.pad)) << "a name of the user's file was removed";
            ASSERT_EQ(::unlink(QFile::encodeName(s.pad).constData()), 0);
            QFile::remove(derde);
        }
        // With one name left, the file under the lock's name is taken as the lock file.
        ASSERT_TRUE(QFile::rename(gebruiker, s.pad));
        ASSERT_EQ(s.neem(), platform::FolderLock::Result::Held);
        EXPECT_EQ(mapSlot ? mapSlot->linkCount() : guard->linkCount(), 0);
        s.laat();
    }
    qunsetenv("XDG_RUNTIME_DIR");
}

// A lock held by another live process is refused until that process dies, by SIGKILL too; the
// lock is not handed on to the programs a holder starts.
TEST(Locks, ALiveHolderBlocksAndAKilledOneFreesTheLock) {
    QTemporaryDir werk;
    ASSERT_EQ(::chmod(QFile::encodeName(werk.path()).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", werk.path().toUtf8());
    std::unique_ptr<platform::FolderLock> mapSlot;
    std::unique_ptr<platform::SingleInstance> guard;
    for (const Slot& s : beideSloten(werk.path(), mapSlot, guard)) {
        SCOPED_TRACE(s.naam);
        const pid_t houder = houderDieBlijft([&] { return s.neem() == platform::FolderLock::Result::Held; });
        ASSERT_GT(houder, 0);
        EXPECT_EQ(s.neem(), platform::FolderLock::Result::Busy);
        EXPECT_EQ(s.neem(), platform::FolderLock::Result::Busy);
        ASSERT_EQ(::kill(houder, SIGKILL), 0);
        ASSERT_EQ(::waitpid(houder, nullptr, 0), houder);
        EXPECT_TRUE(QFile::exists(s.pad));
        EXPECT_EQ(s.neem(), platform::FolderLock::Result::Held);
        // A program started while the lock is held gets no hold on the lock file.
        QProcess slaper;
        slaper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(slaper.waitForStarted());
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(slaper.processId()));
        const QStringList open = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_FALSE(open.isEmpty());
        for (const QString& fd : open) EXPECT_NE(QFile::symLinkTarget(fds.filePath(fd)), s.pad);
        slaper.kill();
        slaper.waitForFinished();
        s.laat();
    }
    qunsetenv("XDG_RUNTIME_DIR");
}

// A lock that cannot be made is a failure with its reason, never a lock held by another copy. These
// hold for root too: a folder below a file, a lock file that is a folder or a link, a name too long.
TEST(Locks, ALockThatCannotBeMadeFailsWithItsReason) {
    QTemporaryDir werk;
    schrijf(werk.filePath(QStringLiteral("bestand")), "x");
    ASSERT_TRUE(QDir().mkpath(werk.filePath(QStringLiteral("map-als-slot/kastrel.lock"))));
    ASSERT_TRUE(QDir().mkpath(werk.filePath(QStringLiteral("link-als-slot"))));
    ASSERT_TRUE(QFile::link(werk.filePath(QStringLiteral("bestand")),
                            werk.filePath(QStringLiteral("link-als-slot/kastrel.lock"))));
    const struct {
        const char* naam;
        QString map;
        int reden;
    } gevallen[] = {
        {"a folder below a file", werk.filePath(QStringLiteral("bestand/map")), ENOTDIR},
        {"a folder that does not exist", werk.filePath(QStringLiteral("bestaat/niet")), ENOENT},
        {"a lock file that is a folder", werk.filePath(QStringLiteral("map-als-slot")), EISDIR},
        {"a lock file that is a link", werk.filePath(QStringLiteral("link-als-slot")), ELOOP},
        {"a name too long", werk.filePath(QString(300, u'x')), ENAMETOOLONG},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        platform::LockFailure fout;
        platform::FolderLock slot(g.map);
        EXPECT_EQ(slot.acquire(&fout), platform::FolderLock::Result::Failed);
        EXPECT_EQ(fout.kind, platform::LockFailure::Kind::System);
        EXPECT_EQ(fout.error, g.reden);
    }
    EXPECT_EQ(QFile(werk.filePath(QStringLiteral("bestand"))).size(), 1);
}

// Without a usable runtime folder the guard's own folder must be the user's alone: it is made 0700
// when missing; one that exists open to others or of another user is named and left as it is.
TEST(SingleInstance, TheFallBackFolderIsUsedOnlyWhenItIsTheUsersAlone) {
    QTemporaryDir werk;
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_DATA_HOME", werk.filePath(QStringLiteral("data")).toUtf8());
    const QString map = werk.filePath(QStringLiteral("data/Kastrel"));
    const struct {
        const char* naam;
        int recht;  // -1: missing
        bool anderEigenaar;
        bool gebruikt;
        platform::LockFailure reden;
    } gevallen[] = {
        {"missing", -1, false, true, {}},
        {"the user's alone", 0700, false, true, {}},
        {"open to everyone", 0777, false, false, {platform::LockFailure::Kind::OpenToOthers, 0, 0777}},
        {"readable by the group", 0750, false, false, {platform::LockFailure::Kind::OpenToOthers, 0, 0750}},
        {"another user's", 0700, true, false, {platform::LockFailure::Kind::OtherOwner, 0, 65534}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        if (g.anderEigenaar && ::geteuid() != 0) continue;  // a folder of another user needs root to make
        QDir(map).removeRecursively();
        if (g.recht >= 0) {
            ASSERT_TRUE(QDir().mkpath(map));
            ASSERT_EQ(::chmod(QFile::encodeName(map).constData(), mode_t(g.recht)), 0);
            if (g.anderEigenaar) ASSERT_EQ(::chown(QFile::encodeName(map).constData(), 65534, 65534), 0);
        }
        platform::SingleInstance guard;
        EXPECT_EQ(guard.lockPath(), QDir(map).filePath(QStringLiteral("Kastrel.lock")));
        platform::LockFailure fout;
        EXPECT_EQ(guard.acquire(&fout),
                  g.gebruikt ? platform::SingleInstance::Result::Held : platform::SingleInstance::Result::Failed);
        EXPECT_EQ(fout.kind, g.reden.kind);
        EXPECT_EQ(fout.value, g.reden.value);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(map).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(g.recht < 0 ? 0700 : g.recht));
        EXPECT_EQ(QFile::exists(guard.lockPath()), g.gebruikt);
    }
    // A data folder that cannot be made.
    const QString bestand = werk.filePath(QStringLiteral("bestand"));
    schrijf(bestand, "x");
    qputenv("XDG_DATA_HOME", bestand.toUtf8());
    platform::SingleInstance guard;
    platform::LockFailure fout;
    EXPECT_EQ(guard.acquire(&fout), platform::SingleInstance::Result::Failed);
    EXPECT_EQ(fout.kind, platform::LockFailure::Kind::NotMade);
    qunsetenv("XDG_DATA_HOME");
}
