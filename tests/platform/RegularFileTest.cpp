// Opening and writing the files of a folder that holds only what the program made: a name is used
// only while a regular file (or, for a new file, nothing) stands under it; anything else is said and
// left as it is, and what a link leads to is never read, written or made.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <iostream>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/FileSync.h"
#include "platform/RegularFile.h"
#include "platform/RegularFileProbe.h"

namespace {

using platform::Entry;

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(map.isValid());
        {
            QFile f(eigen());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(kEigen), kEigen.size());
        }
        ASSERT_EQ(::chmod(QFile::encodeName(eigen()).constData(), 0644), 0);
    }
    void TearDown() override {
        platform::setOpenProbe(nullptr);
        huidig = nullptr;
        if (sok >= 0) ::close(sok);
    }

    QString pad(const char* naam) const { return map.filePath(QString::fromLatin1(naam)); }
    QString eigen() const { return pad("eigen.txt"); }    // a file of the user's, outside the names used
    QString nergens() const { return pad("nergens.txt"); }  // where a dangling link leads
    QString naam() const { return pad("kastrel.ini"); }

    // What stands under the name before each case.
    struct Soort {
        const char* naam;
        Entry entry;
        std::function<bool(RegularFileTest&)> maak;
    };
    static std::vector<Soort> vreemd() {
        return {
            {"a link to a file", Entry::Link, [](RegularFileTest& t) { return QFile::link(t.eigen(), t.naam()); }},
            {"a dangling link", Entry::Link, [](RegularFileTest& t) { return QFile::link(t.nergens(), t.naam()); }},
            {"a named pipe", Entry::Pipe,
             [](RegularFileTest& t) { return ::mkfifo(QFile::encodeName(t.naam()).constData(), 0600) == 0; }},
            {"a folder", Entry::Folder, [](RegularFileTest& t) { return QDir().mkdir(t.naam()); }},
            {"a socket", Entry::Socket, [](RegularFileTest& t) { return t.maakSocket(); }},
        };
    }
    // A character device that is /dev/null, where this process may make one and open it (not on a
    // folder mounted without devices).
    bool maakApparaat() {
        const QByteArray p = QFile::encodeName(naam());
        if (::mknod(p.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) return false;
        const int fd = ::open(p.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            ::unlink(p.constData());
            return false;
        }
        ::close(fd);
        return true;
    }
    static Soort apparaat() {
        return {"a device", Entry::Device, [](RegularFileTest& t) { return t.maakApparaat(); }};
    }
    bool maakSocket() {
        sok = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adres{};
        adres.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(naam());
        if (sok < 0 || size_t(p.size()) >= sizeof adres.sun_path) return false;
        std::copy(p.begin(), p.end(), adres.sun_path);
        return ::bind(sok, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0;
    }
    void ruimOp() {
        if (platform::entryAt(naam()) == Entry::Folder)
            QDir().rmdir(naam());
        else
            ::unlink(QFile::encodeName(naam()).constData());
        if (sok >= 0) ::close(sok);
        sok = -1;
    }
    // Nothing outside the name changed: the user's file, the dangling link's target, no file left
    // behind in the folder.
    void nietsAnders() {
        QFile f(eigen());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), kEigen);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(eigen()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_EQ(platform::entryAt(nergens()), Entry::None);
        QStringList rest = QDir(map.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        rest.removeAll(QStringLiteral("eigen.txt"));
        rest.removeAll(QStringLiteral("kastrel.ini"));
        EXPECT_TRUE(rest.isEmpty()) << rest.join(u' ').toStdString();
    }

    // The opens the settings files get: reading, appending or making, reading and writing or making.
    struct Open {
        const char* naam;
        int flags;
    };
    static constexpr Open kOpens[] = {
        {"read", O_RDONLY},
        {"append or make", O_WRONLY | O_APPEND | O_CREAT},
        {"read and write or make", O_RDWR | O_CREAT},
    };

    // What stood under the name when it was looked at: nothing, or the program's own file.
    enum class Eerst { Niets, Bestand };
    static constexpr Eerst kEerst[] = {Eerst::Niets, Eerst::Bestand};
    static const char* naamVan(Eerst e) { return e == Eerst::Niets ? "nothing before" : "a file before"; }
    bool zetEerst(Eerst e) {
        if (e == Eerst::Niets) return true;
        QFile f(naam());
        return f.open(QIODevice::WriteOnly) && f.write("[Algemeen]\n") > 0;
    }

    // openRegular of the name, while `wissel` puts another entry under it between the look and the
    // open (in place of what stood there).
    platform::Opened openMetWissel(int flags, const Soort& wissel) {
        huidig = this;
        wisselIn = &wissel;
        gewisseld = false;
        platform::setOpenProbe(&probe);
        const platform::Opened o = platform::openRegular(naam(), flags, 0600);
        platform::setOpenProbe(nullptr);
        EXPECT_TRUE(gewisseld) << "the open never reached the probe";
        return o;
    }
    static void probe(const QString& pad) {
        RegularFileTest& t = *huidig;
        if (pad != t.naam() || !t.wisselIn) return;
        const Soort* s = t.wisselIn;
        t.wisselIn = nullptr;
        ::unlink(QFile::encodeName(pad).constData());
        t.gewisseld = s->maak(t);
    }

    inline static const QByteArray kEigen = "regel 1\nregel 2\n";
    QTemporaryDir map;
    int sok = -1;
    const Soort* wisselIn = nullptr;
    bool gewisseld = false;
    static RegularFileTest* huidig;
};

RegularFileTest* RegularFileTest::huidig = nullptr;

// Whether the entry at `pad` itself (not what lies in it, if it is a folder) was opened while `doe`
// ran.
bool geopendTijdens(const QString& pad, const std::function<void()>& doe) {
    const int in = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(in, 0);
    EXPECT_GE(::inotify_add_watch(in, QFile::encodeName(pad).constData(), IN_OPEN | IN_DONT_FOLLOW), 0);
    doe();
    bool geopend = false;
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
            if ((e->mask & IN_OPEN) && e->len == 0) geopend = true;
            i += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    ::close(in);
    return geopend;
}

TEST_F(RegularFileTest, ANameIsSeenItselfNotWhereALinkLeads) {
    EXPECT_EQ(platform::entryAt(naam()), Entry::None);
    EXPECT_EQ(platform::entryAt(eigen()), Entry::File);
    EXPECT_EQ(platform::entryAt(QStringLiteral("/dev/null")), Entry::Device);
    for (const Soort& s : vreemd()) {
        SCOPED_TRACE(s.naam);
        ASSERT_TRUE(s.maak(*this));
        EXPECT_EQ(platform::entryAt(naam()), s.entry);
        EXPECT_TRUE(platform::isForeign(s.entry));
        ruimOp();
    }
}

// Reading, appending, creating: a foreign entry is never opened (a pipe would hold the open or the
// read up for good) and stays; a regular file opens, a missing one is made only when asked to.
TEST_F(RegularFileTest, OnlyARegularFileIsOpened) {
    for (const Open& o : kOpens) {
        SCOPED_TRACE(o.naam);
        for (const Soort& s : vreemd()) {
            SCOPED_TRACE(s.naam);
            ASSERT_TRUE(s.maak(*this));
            const platform::Opened geopend = platform::openRegular(naam(), o.flags);
            EXPECT_EQ(geopend.fd, -1);
            EXPECT_EQ(geopend.entry, s.entry);
            EXPECT_EQ(geopend.error, s.entry == Entry::Link ? ELOOP : s.entry == Entry::Folder ? EISDIR : ENXIO);
            EXPECT_EQ(platform::entryAt(naam()), s.entry);
            nietsAnders();
            ruimOp();
        }
        const platform::Opened apparaat = platform::openRegular(QStringLiteral("/dev/null"), o.flags);
        EXPECT_EQ(apparaat.fd, -1);
        EXPECT_EQ(apparaat.entry, Entry::Device);

        const platform::Opened nieuw = platform::openRegular(naam(), o.flags, 0600);
        if (o.flags & O_CREAT) {
            ASSERT_GE(nieuw.fd, 0);
            EXPECT_EQ(nieuw.entry, Entry::File);
            // The descriptor waits like any other: the program's writes are not cut short.
            EXPECT_EQ(::fcntl(nieuw.fd, F_GETFL) & O_NONBLOCK, 0);
            EXPECT_NE(::fcntl(nieuw.fd, F_GETFD) & FD_CLOEXEC, 0);
            ::close(nieuw.fd);
        } else {
            EXPECT_EQ(nieuw.fd, -1);
            EXPECT_EQ(nieuw.entry, Entry::None);
            EXPECT_EQ(nieuw.error, ENOENT);
        }
        ruimOp();
    }
    ASSERT_TRUE(QFile::copy(eigen(), naam()));
    ASSERT_EQ(::chmod(QFile::encodeName(naam()).constData(), 0640), 0);
    platform::Opened gevonden;
    EXPECT_EQ(platform::readRegular(naam(), &gevonden), kEigen);
    EXPECT_EQ(gevonden.entry, Entry::File);
    EXPECT_EQ(gevonden.mode, 0640u);
    EXPECT_EQ(gevonden.fd, -1);
}

// What stands under the name is looked at before anything opens it: a pipe, a folder or a device
// there is refused without being opened at all (opening a pipe wakes its writer, a device may act on
// an open).
TEST_F(RegularFileTest, AForeignEntryIsRefusedWithoutBeingOpened) {
    std::vector<Soort> soorten = {vreemd()[2], vreemd()[3]};
    if (maakApparaat()) {
        soorten.push_back(apparaat());
        ruimOp();
    } else {
        std::cerr << "no device can be made and opened here: the device case is left out\n";
    }
    for (const Open& o : kOpens) {
        SCOPED_TRACE(o.naam);
        for (const Soort& s : soorten) {
            SCOPED_TRACE(s.naam);
            ASSERT_TRUE(s.maak(*this));
            platform::Opened geopend;
            EXPECT_FALSE(geopendTijdens(naam(), [&] { geopend = platform::openRegular(naam(), o.flags); }));
            EXPECT_EQ(geopend.fd, -1);
            EXPECT_EQ(geopend.entry, s.entry);
            EXPECT_EQ(platform::entryAt(naam()), s.entry);
            ruimOp();
        }
    }
}

// A link put under the name after the look is not followed by the open: neither the file it leads
// to nor a file where a dangling one leads is opened or made, and the link stays.
TEST_F(RegularFileTest, ALinkSwappedInBeforeTheOpenIsNotFollowed) {
    const Soort links[] = {vreemd()[0], vreemd()[1]};
    for (const Open& o : kOpens) {
        SCOPED_TRACE(o.naam);
        for (const Eerst eerst : kEerst) {
            SCOPED_TRACE(naamVan(eerst));
            for (const Soort& s : links) {
                SCOPED_TRACE(s.naam);
                ASSERT_TRUE(zetEerst(eerst));
                const platform::Opened geopend = openMetWissel(o.flags, s);
                if (geopend.fd >= 0) ::close(geopend.fd);
                EXPECT_EQ(geopend.fd, -1);
                EXPECT_EQ(geopend.entry, Entry::Link);
                EXPECT_EQ(geopend.error, ELOOP);
                EXPECT_EQ(platform::entryAt(naam()), Entry::Link);
                nietsAnders();
                ruimOp();
            }
        }
    }
}

// A named pipe put under the name after the look holds the open up for no time (nobody writes to
// it, nobody reads it) and is refused; it stays.
TEST_F(RegularFileTest, APipeSwappedInBeforeTheOpenHoldsNothingUpAndIsRefused) {
    const Soort pijp = vreemd()[2];
    ASSERT_EQ(pijp.entry, Entry::Pipe);
    for (const Open& o : kOpens) {
        SCOPED_TRACE(o.naam);
        for (const Eerst eerst : kEerst) {
            SCOPED_TRACE(naamVan(eerst));
            ASSERT_TRUE(zetEerst(eerst));
            std::future<platform::Opened> open =
                std::async(std::launch::async, [&] { return openMetWissel(o.flags, pijp); });
            if (open.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                ADD_FAILURE() << "the open waits on the pipe";
                // The other end, so that the waiting open returns.
                const int ander = ::open(QFile::encodeName(naam()).constData(), O_RDWR | O_NONBLOCK);
                open.wait();
                if (ander >= 0) ::close(ander);
            }
            const platform::Opened geopend = open.get();
            if (geopend.fd >= 0) ::close(geopend.fd);
            EXPECT_EQ(geopend.fd, -1);
            EXPECT_EQ(geopend.entry, Entry::Pipe);
            EXPECT_EQ(geopend.error, ENXIO);
            EXPECT_EQ(platform::entryAt(naam()), Entry::Pipe);
            nietsAnders();
            ruimOp();
        }
    }
}

// A folder, a device or a socket put under the name after the look is not used, also where the
// system would open it.
TEST_F(RegularFileTest, AFolderDeviceOrSocketSwappedInBeforeTheOpenIsRefused) {
    std::vector<Soort> soorten = {vreemd()[3], vreemd()[4]};
    if (maakApparaat()) {
        soorten.push_back(apparaat());
        ruimOp();
    } else {
        std::cerr << "no device can be made and opened here: the device case is left out\n";
    }
    for (const Open& o : kOpens) {
        SCOPED_TRACE(o.naam);
        for (const Eerst eerst : kEerst) {
            SCOPED_TRACE(naamVan(eerst));
            for (const Soort& s : soorten) {
                SCOPED_TRACE(s.naam);
                ASSERT_TRUE(zetEerst(eerst));
                const platform::Opened geopend = openMetWissel(o.flags, s);
                if (geopend.fd >= 0) ::close(geopend.fd);
                EXPECT_EQ(geopend.fd, -1);
                EXPECT_EQ(geopend.entry, s.entry);
                EXPECT_EQ(geopend.error, s.entry == Entry::Folder ? EISDIR : ENXIO);
                EXPECT_EQ(platform::entryAt(naam()), s.entry);
                nietsAnders();
                ruimOp();
            }
        }
    }
}

// A new file replaces a regular one (or takes a free name) whole and the user's alone, whatever the
// umask; anything else under the name, and a file where only a new one may go, stays as it was.
TEST_F(RegularFileTest, AWriteReplacesOnlyARegularFile) {
    const QByteArray nieuw = "[Algemeen]\r\nTAAL=NL\r\n";
    const mode_t vorig = ::umask(0277);
    for (const auto vervang : {platform::Replace::File, platform::Replace::Nothing}) {
        SCOPED_TRACE(vervang == platform::Replace::File ? "replacing a file" : "only a new file");
        for (const Soort& s : vreemd()) {
            SCOPED_TRACE(s.naam);
            ASSERT_TRUE(s.maak(*this));
            platform::Opened gevonden;
            EXPECT_FALSE(platform::writeRegular(naam(), nieuw, vervang, &gevonden));
            EXPECT_EQ(gevonden.entry, s.entry);
            EXPECT_EQ(platform::entryAt(naam()), s.entry);
            nietsAnders();
            ruimOp();
        }
        ASSERT_TRUE(platform::writeRegular(naam(), nieuw, vervang));
        platform::Opened gevonden;
        EXPECT_EQ(platform::readRegular(naam(), &gevonden), nieuw);
        EXPECT_EQ(gevonden.mode, 0600u);
        nietsAnders();

        const bool vervangen = platform::writeRegular(naam(), kEigen, vervang, &gevonden);
        EXPECT_EQ(vervangen, vervang == platform::Replace::File);
        EXPECT_EQ(platform::readRegular(naam()), vervangen ? kEigen : nieuw);
        if (!vervangen) {
            EXPECT_EQ(gevonden.error, EEXIST);
        }
        nietsAnders();
        ruimOp();
    }
    ::umask(vorig);
}

// A write that fails (here its sync) leaves the earlier file as it was and no new file behind.
TEST_F(RegularFileTest, AFailedWriteLeavesTheEarlierFile) {
    ASSERT_TRUE(platform::writeRegular(naam(), kEigen, platform::Replace::File));
    platform::setSyncProbe([](const QString&) { return false; });
    platform::Opened gevonden;
    const bool geschreven = platform::writeRegular(naam(), "anders", platform::Replace::File, &gevonden);
    platform::setSyncProbe(nullptr);
    EXPECT_FALSE(geschreven);
    EXPECT_EQ(gevonden.error, EIO);
    EXPECT_EQ(platform::readRegular(naam()), kEigen);
    nietsAnders();
}

// After the rename the folder is synced, so that the new name lasts: at that sync the name already
// holds the new bytes. A folder that cannot be synced fails the write; a new name that may not last
// is taken back.
namespace folderSync {
QString folder;
QString name;
QList<QByteArray> seen;  // what the name held at each sync of the folder
bool fail = false;
bool probe(const QString& path) {
    if (QDir::cleanPath(path) != QDir::cleanPath(folder)) return true;
    seen << platform::readRegular(name).value_or("(none)");
    return !fail;
}
}  // namespace folderSync

TEST_F(RegularFileTest, TheFolderIsSyncedAfterTheRename) {
    folderSync::folder = map.path();
    folderSync::name = naam();
    platform::setSyncProbe(&folderSync::probe);
    const struct {
        const char* naam;
        platform::Replace replace;
        bool fail;
        QByteArray before;  // "" for no file
        QByteArray after;   // "" for no file
        bool written;
    } gevallen[] = {
        {"replacing a file", platform::Replace::File, false, kEigen, "nieuw", true},
        {"a new file", platform::Replace::Nothing, false, "", "nieuw", true},
        {"replacing, unsynced", platform::Replace::File, true, kEigen, "nieuw", false},
        {"a new file, unsynced", platform::Replace::Nothing, true, "", "", false},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        ::unlink(QFile::encodeName(naam()).constData());
        if (!g.before.isEmpty()) {
            QFile f(naam());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(g.before);
        }
        folderSync::seen.clear();
        folderSync::fail = g.fail;
        platform::Opened gevonden;
        EXPECT_EQ(platform::writeRegular(naam(), "nieuw", g.replace, &gevonden), g.written);
        EXPECT_EQ(folderSync::seen, QList<QByteArray>{"nieuw"});
        EXPECT_EQ(platform::readRegular(naam()).value_or(""), g.after);
        if (!g.written) {
            EXPECT_EQ(gevonden.error, EIO);
        }
        nietsAnders();
    }
    platform::setSyncProbe(nullptr);
}

}  // namespace
