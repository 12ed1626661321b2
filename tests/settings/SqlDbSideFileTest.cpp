// The settings database and SQLite's own files beside it ("-journal", "-wal") are opened like the
// program's files: a link, a named pipe or a folder that takes one of those names while the program
// runs (after the start has looked at the folder) is not opened, nothing it leads to changes, and it
// stays.
#include "settings/SettingsDatabase.h"
#include "settings/SqlDb.h"

#include "tests/settings/SettingsDbFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray hashOf(const QString& pad) {
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class SqlDbSideFileTest : public SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        ASSERT_TRUE(buiten.isValid());
        QFile f(eigen());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(kEigen), kEigen.size());
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(eigen()).constData(), 0644), 0);
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("7")));
    }

    QString eigen() const { return buiten.filePath(QStringLiteral("eigen.txt")); }      // a file of the user's
    QString nergens() const { return buiten.filePath(QStringLiteral("nergens.txt")); }  // a dangling link's target

    // A write of the settings on a connection of its own, as a running program makes one; false
    // when the database cannot be used. It runs aside: an open that waits on a pipe would hold the
    // test up for good.
    bool schrijf(const QString& naast) {
        std::future<bool> klaar = std::async(std::launch::async, [] {
            SqlDb db = Conversie::OpenDatabase();
            if (!db) return false;
            try {
                db.exec("UPDATE Algemeen SET Info = '8' WHERE Tag = 'AFSCHRNR';");
            } catch (const SqlError&) {
                return false;
            }
            return true;
        });
        if (klaar.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return klaar.get();
        ADD_FAILURE() << "the database waits on " << naast.toStdString();
        // Writers and readers at the other end until the waiting open and its reads return.
        for (int i = 0; i < 100 && klaar.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready; ++i) {
            const int ander = ::open(QFile::encodeName(naast).constData(), O_RDWR | O_NONBLOCK);
            if (ander >= 0) {
                const char nul[512] = {};
                [[maybe_unused]] const ssize_t n = ::write(ander, nul, sizeof nul);
                ::close(ander);
            }
        }
        if (klaar.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
            std::cerr << "the database still waits on " << naast.toStdString() << "\n";
            std::_Exit(1);
        }
        return klaar.get();
    }

    // Whatever stands at `pad` is gone (also when a case failed and left something else there).
    static void weg(const QString& pad) {
        const QByteArray p = QFile::encodeName(pad);
        if (::unlink(p.constData()) != 0) ::rmdir(p.constData());
    }

    inline static const QByteArray kEigen = "regel 1\nregel 2\n";
    QTemporaryDir buiten;
};

// What is put under a name of the database.
struct Soort {
    const char* naam;
    mode_t soort;
    bool nergensHeen;  // a link that leads nowhere
    std::function<bool(const QString& pad, const QString& eigen, const QString& nergens)> maak;
};

const Soort kSoorten[] = {
    {"a link to a file of the user", S_IFLNK, false,
     [](const QString& pad, const QString& eigen, const QString&) { return QFile::link(eigen, pad); }},
    {"a dangling link", S_IFLNK, true,
     [](const QString& pad, const QString&, const QString& nergens) { return QFile::link(nergens, pad); }},
    {"a named pipe", S_IFIFO, false,
     [](const QString& pad, const QString&, const QString&) {
         return ::mkfifo(QFile::encodeName(pad).constData(), 0600) == 0;
     }},
    {"a folder", S_IFDIR, false, [](const QString& pad, const QString&, const QString&) { return QDir().mkdir(pad); }},
};

// A link, a pipe or a folder under the database's name or that of its journal or write-ahead log,
// put there after the database was made and used: the database does not open for a write, what
// the link leads to (for the database: a copy of it the user keeps) is not changed or made beside,
// and the entry stays. Once it is gone the database is as it was and takes the write.
TEST_F(SqlDbSideFileTest, AnEntryPutUnderADatabaseNameWhileTheProgramRunsIsNotOpenedAndStays) {
    const QDir map(dir.root());
    const QString opzij = buiten.filePath(QStringLiteral("opzij.sqlite"));
    const QString kopie = buiten.filePath(QStringLiteral("kopie.sqlite"));
    for (const char* naam : {"main.sqlite", "main.sqlite-journal", "main.sqlite-wal"}) {
        const QString pad = map.filePath(QString::fromLatin1(naam));
        const bool database = pad == Conversie::fDatabase;
        for (const Soort& s : kSoorten) {
            SCOPED_TRACE(std::string(naam) + ": " + s.naam);
            if (database) {
                ASSERT_TRUE(QFile::copy(pad, kopie));
                ASSERT_TRUE(QFile::rename(pad, opzij));
            }
            const QString eigenPad = database ? kopie : eigen();
            const QByteArray eigenInhoud = hashOf(eigenPad);
            ASSERT_TRUE(s.maak(pad, eigenPad, nergens()));

            // A write-ahead log is only used where one with contents exists: a dangling link or an
            // empty pipe there is never opened, and the write goes on without it.
            const bool ongebruikt =
                qstrcmp(naam, "main.sqlite-wal") == 0 && (s.nergensHeen || s.soort == S_IFIFO);
            EXPECT_EQ(schrijf(pad), ongebruikt);
            if (ongebruikt) {
                ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("7")));
            }
            struct stat st {};
            EXPECT_TRUE(::lstat(QFile::encodeName(pad).constData(), &st) == 0 && (st.st_mode & S_IFMT) == s.soort)
                << "the entry is gone or changed";
            EXPECT_EQ(hashOf(eigenPad), eigenInhoud);
            ASSERT_EQ(::stat(QFile::encodeName(eigen()).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0644u);
            EXPECT_FALSE(QFileInfo::exists(nergens()));
            EXPECT_EQ(QDir(buiten.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      database ? QStringList({QStringLiteral("eigen.txt"), QStringLiteral("kopie.sqlite"),
                                              QStringLiteral("opzij.sqlite")})
                               : QStringList{QStringLiteral("eigen.txt")});
            QStringList verwacht = {QStringLiteral("main.key"), QStringLiteral("main.sqlite"), QString::fromLatin1(naam)};
            verwacht.removeDuplicates();
            EXPECT_EQ(map.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), verwacht);

            weg(pad);
            if (database) {
                ASSERT_TRUE(QFile::rename(opzij, pad));
                ASSERT_TRUE(QFile::remove(kopie));
            }
            EXPECT_EQ(Conversie::sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("7"));
            EXPECT_TRUE(schrijf(pad));
            EXPECT_EQ(Conversie::sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("8"));
            ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("7")));
        }
    }
}

// The settings folder named another way than SQLite names the database's files (here through a link
// to it) is the same folder: a link as its journal is not followed either.
TEST_F(SqlDbSideFileTest, TheSettingsFolderNamedThroughALinkIsGuardedAlike) {
    const QString naarMap = buiten.filePath(QStringLiteral("naar-instellingen"));
    ASSERT_TRUE(QFile::link(dir.root(), naarMap));
    SqlDb::setPrivateFolder(naarMap);
    const QString journaal = QDir(dir.root()).filePath(QStringLiteral("main.sqlite-journal"));
    ASSERT_TRUE(QFile::link(eigen(), journaal));
    const QByteArray eigenInhoud = hashOf(eigen());
    EXPECT_FALSE(schrijf(journaal));
    EXPECT_TRUE(QFileInfo(journaal).isSymLink());
    EXPECT_EQ(hashOf(eigen()), eigenInhoud);
    weg(journaal);
    EXPECT_TRUE(schrijf(journaal));
    EXPECT_EQ(Conversie::sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("8"));
}

}  // namespace
