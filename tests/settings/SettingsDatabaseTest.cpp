/*
 * Exercises the settings database against real files in a temporary folder, from the key file and
 * the table layout to reads, writes and sessions. The calls build on each other:
 * ZetDatabaseSleutel loads the key, MaakDatabase makes or completes the tables, and after that
 * sGetAlgemeen and SetAlgemeen work on the rows. They share the path fDatabase and the key
 * sDatabaseSleutel as global state, which some tests change on purpose to bring about a failure.
 * Failures are checked by return value, by the messages collected in recorder, and by comparing
 * hashes of the database file.
 */
#include "settings/SettingsDatabase.h"

#include "tests/support/KastrelTest.h"
#include "tests/support/TempDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace Conversie;

namespace {

// A file that cannot be opened gives an empty array, which differs from the hash of an empty file,
// since SHA-256 always yields 32 bytes.
QByteArray hashOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// SetUp stops after the key, so each test decides what the database file looks like before its own
// first MaakDatabase call.
class SettingsDatabaseTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ASSERT_TRUE(ZetDatabaseSleutel(dir.root()));
    }
    // SQLite keeps the text of each CREATE TABLE statement in sqlite_master, so this returns the
    // schema as it was written. Ordering by rowid lists the tables in the order they were added.
    QStringList tableSql() {
        SqlDb db = OpenDatabase();
        QStringList out;
        auto q = db.prepare("SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
        while (q.next()) out << q.text(0);
        return out;
    }
    TempDir dir;
};

TEST_F(SettingsDatabaseTest, FreshFolderGetsKeyAndTheFiveTables) {
    const QFileInfo key(dir.path(QStringLiteral("main.key")));
    ASSERT_TRUE(key.exists());
    // On Unix Qt can report the owner's rights under both the Owner and the User flags, so both
    // pairs are masked out. Anything left over would be an execute right or access for the group
    // or others.
    EXPECT_EQ(key.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                    QFileDevice::WriteUser),
              QFileDevice::Permissions());
    EXPECT_EQ(sDatabaseSleutel.size(), 32);

    ASSERT_TRUE(MaakDatabase());
    EXPECT_EQ(fDatabase, dir.path(QStringLiteral("main.sqlite")));
    // The comparison is on the literal text and order, so even a changed space in a CREATE
    // statement fails here.
    EXPECT_EQ(tableSql(),
              QStringList({
                  "CREATE TABLE Algemeen (Tag TEXT,Info TEXT)",
                  "CREATE TABLE Codes (Herkenning TEXT, Code TEXT, Gegevens TEXT, Banknaam TEXT, Standaard TEXT)",
                  "CREATE TABLE Bankrekening (Bankrekening TEXT, Saldo REAL, Opties TEXT, Begindatum TEXT, "
                  "Einddatum TEXT, Valuta TEXT)",
                  "CREATE TABLE TransformatieIBAN (BankrekeningOud TEXT, BankrekeningNieuw TEXT, SoortMT940 TEXT)",
                  "CREATE TABLE APIconnecties (ConnectionName TEXT, ApiType TEXT, AccesToken TEXT, RefreshToken "
                  "TEXT, ExpireDateTime TEXT, Extra TEXT)",
              }));
    EXPECT_TRUE(recorder.messages.empty());
    // Running it again changes nothing.
    ASSERT_TRUE(MaakDatabase());
    EXPECT_EQ(tableSql().size(), 5);
}

TEST_F(SettingsDatabaseTest, ThePlainSqliteToolCannotReadTheFile) {
    ASSERT_TRUE(MaakDatabase());
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("geheim-123")));
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {fDatabase, QStringLiteral("SELECT name FROM sqlite_master;")});
    // This also fails when the sqlite3 tool is not installed, because a process that never started
    // cannot finish.
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_NE(sqlite.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(sqlite.readAllStandardError()).contains(QStringLiteral("not a database")));
    QFile f(fDatabase);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Looks at the raw bytes as well, for a stored value and for schema text, because a tool
    // refusing the file does not show that its contents are hidden.
    EXPECT_FALSE(bytes.contains("geheim-123"));
    EXPECT_FALSE(bytes.contains("CREATE TABLE"));
}

TEST_F(SettingsDatabaseTest, WrongKeyGivesOneMessageAndLeavesTheFileAlone) {
    ASSERT_TRUE(MaakDatabase());
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("7")));
    // Taken after the last good write, so any later difference comes from the calls made with the
    // wrong key.
    const QByteArray before = hashOf(fDatabase);

    QFile key(dir.path(QStringLiteral("main.key")));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // 32 bytes written as 64 hex digits form a well-formed key. Loading it therefore succeeds, and
    // the mismatch only shows when the database is opened.
    key.write(QByteArray(32, '\x11').toHex());
    key.close();
    ASSERT_TRUE(ZetDatabaseSleutel(dir.root()));

    EXPECT_FALSE(MaakDatabase());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("main.sqlite")));
    EXPECT_FALSE(recorder.messages[0].text.contains(QString::fromLatin1(QByteArray(32, '\x11').toHex())));
    // Starts as true, so the false expected below must have been set by the call.
    bool ok = true;
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("8")));
    EXPECT_EQ(hashOf(fDatabase), before);
}

TEST_F(SettingsDatabaseTest, MissingOrDamagedKeyNeverReplacesTheDatabase) {
    ASSERT_TRUE(MaakDatabase());
    const QByteArray before = hashOf(fDatabase);
    const QString keyPath = dir.path(QStringLiteral("main.key"));

    ASSERT_TRUE(QFile::remove(keyPath));
    // With a database present and its key gone, no new key may be made: it could not open the
    // existing file.
    EXPECT_FALSE(ZetDatabaseSleutel(dir.root()));
    EXPECT_FALSE(QFile::exists(keyPath));
    EXPECT_FALSE(MaakDatabase());

    QFile key(keyPath);
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("niet hex");
    key.close();
    EXPECT_FALSE(ZetDatabaseSleutel(dir.root()));
    // Three calls have failed by now but only two messages are expected, so one failure stays
    // silent.
    EXPECT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(hashOf(fDatabase), before);
}

TEST_F(SettingsDatabaseTest, MissingTablesAreAddedAndExistingRowsKept) {
    {
        // Opened directly to build a partly filled database. The block closes this connection
        // before MaakDatabase runs.
        SqlDb db = SqlDb::open(fDatabase, sDatabaseSleutel, SqlDb::Mode::Create);
        ASSERT_TRUE(db);
        // SQLite compares table names without regard to case, so this lower-case table must count
        // as the existing Algemeen and keep its spelling.
        db.exec("CREATE TABLE algemeen (Tag TEXT,Info TEXT)");
        db.exec("CREATE TABLE Codes (Herkenning TEXT, Code TEXT, Gegevens TEXT, Banknaam TEXT, Standaard TEXT)");
        db.exec("CREATE TABLE Bankrekening (Bankrekening TEXT, Saldo REAL, Opties TEXT, Begindatum TEXT, "
                "Einddatum TEXT, Valuta TEXT)");
        db.exec("INSERT INTO algemeen VALUES ('AFSCHRNR', '12')");
        db.exec("CREATE TABLE Overig (x TEXT)");
    }
    ASSERT_TRUE(MaakDatabase());
    const QStringList sql = tableSql();
    // Four tables were there, and TransformatieIBAN and APIconnecties are added, which makes six.
    // Overig is left in place.
    EXPECT_EQ(sql.size(), 6);
    EXPECT_TRUE(sql[0].startsWith(QStringLiteral("CREATE TABLE algemeen")));
    EXPECT_TRUE(sql.last().startsWith(QStringLiteral("CREATE TABLE APIconnecties")));
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("12"));
}

TEST_F(SettingsDatabaseTest, AlgemeenTags) {
    ASSERT_TRUE(MaakDatabase());
    bool ok = false;
    // A tag that does not exist reads as empty with ok true, whereas the wrong-key test gets empty
    // with ok false. Only ok tells the two apart.
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR"), &ok), QString());
    EXPECT_TRUE(ok);

    {
        SqlDb db = OpenDatabase();
        db.exec("INSERT INTO Algemeen VALUES ('DUBBEL', 'a'), ('DUBBEL', 'b'), ('it''s', 'quote')");
    }
    // Two rows share this tag, and the answer is empty, not the first or last of them.
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("DUBBEL")), QString());
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("it's")), QStringLiteral("quote"));
    // Writing must replace both rows. If a or b remained beside c, the tag would still be a
    // duplicate and read as empty.
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("DUBBEL"), QStringLiteral("c")));
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("DUBBEL")), QStringLiteral("c"));
    // Tags, unlike table names, are case-sensitive: DUBBEL and dubbel are separate settings.
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("dubbel")), QString());
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("dubbel"), QStringLiteral("klein")));
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("DUBBEL")), QStringLiteral("c"));
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("dubbel")), QStringLiteral("klein"));
    // A tag is bound, never spliced into the statement.
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("x'); DROP TABLE Algemeen; --"), QStringLiteral("v")));
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("x'); DROP TABLE Algemeen; --")), QStringLiteral("v"));
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("DUBBEL")), QStringLiteral("c"));
}

TEST_F(SettingsDatabaseTest, AFailedInsertKeepsTheEarlierValue) {
    ASSERT_TRUE(MaakDatabase());
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("41")));
    {
        SqlDb db = OpenDatabase();
        // RAISE(ABORT) undoes only the statement that fired it. A removal of the old row earlier
        // in the same write would stand unless both steps share a transaction, and then 41 would
        // be lost.
        db.exec("CREATE TRIGGER weiger BEFORE INSERT ON Algemeen BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");
    }
    EXPECT_FALSE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("42")));
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("41"));
}

TEST_F(SettingsDatabaseTest, CreateFailureGivesTheSpecifiedMessage) {
    // SQLite does not create missing folders, so the file cannot be made at this path.
    fDatabase = dir.path(QStringLiteral("bestaat/niet/main.sqlite"));
    EXPECT_FALSE(MaakDatabase());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Fout met aanmaken database. Fout : ")));
}

TEST_F(SettingsDatabaseTest, TheSameKeyOpensTheFileInALaterRun) {
    ASSERT_TRUE(MaakDatabase());
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    const QByteArray first = sDatabaseSleutel;
    // Clears the state in memory as a new process would start, so the key compared below can only
    // have come from the key file.
    ResetState();
    EXPECT_TRUE(sDatabaseSleutel.isEmpty());
    ASSERT_TRUE(ZetDatabaseSleutel(dir.root()));
    EXPECT_EQ(sDatabaseSleutel, first);
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNRTYPE")), QStringLiteral("A"));
}

// What another program (or a later run) reads: its own connection to the file.
static QString tagBuitenSessie(const QString& tag) {
    // Goes around OpenDatabase, which hands out the session's own connection while a session runs.
    // Through that one, uncommitted writes would already be visible.
    SqlDb eigen = SqlDb::open(fDatabase, sDatabaseSleutel, SqlDb::Mode::ReadOnly);
    // A marker text keeps a failed open apart from a tag that is not found, which gives an empty
    // string.
    if (!eigen) return QStringLiteral("<niet geopend>");
    SqlStatement q = eigen.prepare("SELECT Info FROM Algemeen WHERE Tag = ?");
    q.bind(1, tag);
    return q.next() ? q.text(0) : QString();
}

TEST_F(SettingsDatabaseTest, ASessionWritesItsRunAsOneTransactionOnOneConnection) {
    ASSERT_TRUE(MaakDatabase());
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("VOOR"), QStringLiteral("1")));
    // Only differences from this count are checked, since the calls above have already opened
    // connections.
    const qint64 verbindingen = iDatabaseVerbindingen();
    {
        InstellingenSessie sessie;
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRIFT"), QStringLiteral("41")));
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRIFT"), QStringLiteral("42")));
        // A failed write inside the session takes back only itself.
        {
            SqlDb db = OpenDatabase();
            // Goes out of scope without a commit, so the delete is undone. It is declared after db
            // and so destroyed before it, while the connection is still there to roll back on.
            SqlTransaction mislukt(db);
            db.prepare("DELETE FROM Algemeen").run();
        }
        EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRIFT")), QStringLiteral("42"));
        EXPECT_EQ(sGetAlgemeen(QStringLiteral("VOOR")), QStringLiteral("1"));
        // Outside the session nothing of it is there before its end.
        EXPECT_EQ(tagBuitenSessie(QStringLiteral("AFSCHRIFT")), QString());
        QString fout;
        EXPECT_TRUE(sessie.sluit(&fout)) << fout.toStdString();
        EXPECT_EQ(tagBuitenSessie(QStringLiteral("AFSCHRIFT")), QStringLiteral("42"));
        // Two writes, the undone delete and two reads all went through one connection. The direct
        // opens in tagBuitenSessie are not counted.
        EXPECT_EQ(iDatabaseVerbindingen() - verbindingen, 1);
        // After the end every request has its own connection again.
        EXPECT_TRUE(SetAlgemeen(QStringLiteral("NA"), QStringLiteral("2")));
        EXPECT_EQ(tagBuitenSessie(QStringLiteral("NA")), QStringLiteral("2"));
        // The session object still exists here, but sluit has ended its hold on the connection, so
        // the write of NA opened a second one.
        EXPECT_EQ(iDatabaseVerbindingen() - verbindingen, 2);
    }
    // A session that ends by going out of scope (a run that stops early) keeps its writes.
    {
        InstellingenSessie sessie;
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("VROEG"), QStringLiteral("3")));
    }
    EXPECT_EQ(tagBuitenSessie(QStringLiteral("VROEG")), QStringLiteral("3"));
}
