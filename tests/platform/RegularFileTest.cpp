// Opening and writing the files of a folder that holds only what the program made: a name is used
// only while a regular file (or, for a new file, nothing) stands under it; anything else is said and
// left as it is, and what a link leads to is never read, written or made.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/FileSync.h"
#include "platform/RegularFile.h"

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

    inline static const QByteArray kEigen = "regel 1\nregel 2\n";
    QTemporaryDir map;
    int sok = -1;
};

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
    const struct {
        const char* naam;
        int flags;
    } opens[] = {
        {"read", O_RDONLY},
        {"append or make", O_WRONLY | O_APPEND | O_CREAT},
        {"read and write or make", O_RDWR | O_CREAT},
    };
    for (const auto& o : opens) {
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
