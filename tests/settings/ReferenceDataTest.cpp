/*
 * Tests the BIC and currency tables, the database files they are loaded from and the generator
 * that makes those files. The loaders append rows to shared parallel arrays which the lookup then
 * searches, so a test first points KASTREL_RESOURCES_DIR at a folder, then loads, then asks;
 * ResetState empties the arrays again. Database contents are read back through the sqlite3 tool,
 * run as a child process. The language tests search the program's C++ sources with regular
 * expressions and hold the text numbers and literals found against Language.db or a fixed list.
 * The generator is run on small sources and judged by exit code, error text and output file.
 */
#include "settings/ReferenceData.h"

#include "core/Meldingen.h"

#include "tests/support/KastrelTest.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Both paths come from the build as string literals: the folder of the built databases and the
// root of the source tree.
const QString kBuilt = QStringLiteral(KASTREL_BUILT_RESOURCES);
const QString kSource = QStringLiteral(KASTREL_SOURCE_DIR);

// Points the program's resources folder elsewhere for the lifetime of the object.
class ResourcesFolder {
public:
    // The old value is taken in the initializer list, before the body overwrites the variable. The
    // other way round the destructor would put back the test's own path.
    explicit ResourcesFolder(const QString& path) : old_(qgetenv("KASTREL_RESOURCES_DIR")) {
        qputenv("KASTREL_RESOURCES_DIR", QFile::encodeName(path));
    }
    ~ResourcesFolder() {
        // qgetenv returns an empty array for an unset variable as well as for an empty one, so in
        // both cases the variable ends up unset.
        if (old_.isEmpty())
            qunsetenv("KASTREL_RESOURCES_DIR");
        else
            qputenv("KASTREL_RESOURCES_DIR", old_);
    }

private:
    QByteArray old_;
};

struct Finished {
    // Keeps -1 for a process that did not end normally: it could not start, crashed or ran past
    // the time limit. A caller that expects exit code 1 therefore does not mistake a crash for a
    // refusal.
    int exitCode = -1;
    QString error;
};

Finished runProcess(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // The wait is at most 30 seconds. On this path the text is Qt's description of the process
    // error, on the next line it is what the program itself wrote to stderr.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return {-1, p.errorString()};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// Rows of a query, read with the sqlite3 command-line tool (a different SQLite than the program's).
QJsonArray query(const QString& db, const QString& sql) {
    QProcess p;
    // -json prints the rows as an array of objects keyed by column name, which is why the tests
    // can address fields by name. -bail stops at the first statement that fails.
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-json"), QStringLiteral("-bail"), db, sql});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        // The failure is recorded here and an empty array returned, so the caller carries on.
        // Callers that index into the rows assert on the size first.
        ADD_FAILURE() << "sqlite3 " << db.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    // Output that is not a JSON array, such as no output at all, also becomes an empty array,
    // without a failure being recorded.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Makes a plain database from SQL statements.
void makeDb(const QString& db, const QString& sql) {
    // sqlite3 creates the file when it is not there and runs all statements of the one argument in
    // turn. A failing ASSERT leaves makeDb only, not the test that called it.
    const Finished r = runProcess(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), db, sql});
    ASSERT_EQ(r.exitCode, 0) << r.error.toStdString();
}

QString tsvPath(const char* name) { return kSource + QStringLiteral("/resources/") + QString::fromLatin1(name); }

void expectEmpty() {
    // An empty array reports -1 as its upper bound, one below the first index 0.
    EXPECT_EQ(BICcodes::sBIC.ubound(), -1);
    EXPECT_EQ(BICcodes::sBICzoeksleutel.ubound(), -1);
    EXPECT_EQ(Valutacodes::sValutaCode.ubound(), -1);
    EXPECT_EQ(Valutacodes::sValutaNaam.ubound(), -1);
    // This bank code is in the built table, so an answer here would mean that rows were left
    // behind. An empty string and a null one compare equal to QString().
    EXPECT_EQ(BICcodes::sBICuitIBAN(QStringLiteral("NL91ABNA0417164300")), QString());
}

}  // namespace

// --- BIC lookup against the built biccodes.db ---------------------------------------------------

class BICcodesTest : public KastrelTest {
protected:
    // GoogleTest calls just this override, so the set-up of the base class has to be called by
    // hand, and before the load.
    void SetUp() override {
        KastrelTest::SetUp();
        BICcodes::LaadBICcodes();
    }
    // As a member it is constructed before SetUp runs, so the load there already reads the built
    // files. The earlier folder comes back when the fixture is destroyed.
    ResourcesFolder folder{kBuilt};
};

TEST_F(BICcodesTest, FindsTheBicOfTheBankCodeInTheIban) {
    // The key is the country, in any case, with the characters from position 5 on: four for NL,
    // three for BE. "NL91ABNA0417164300" gives NLABNA and "BE71096123456769" gives BE096. The two
    // check digits play no part, as "BE00100" finds its BIC too, and nothing is trimmed, so one
    // blank in or before the key means no match.
    const struct {
        const char* iban;
        const char* bic;
    } cases[] = {
        {"NL91ABNA0417164300", "ABNANL2A"},
        {"nl91abna0417164300", "ABNANL2A"},
        {"Nl91aBnA0417164300", "ABNANL2A"},
        {"NL02RABO0123456789", "RABONL2U"},
        {"NL69INGB0123456789", "INGBNL2A"},
        {"BE71096123456769", "GKCCBEBB"},
        {"be71096123456769", "GKCCBEBB"},
        {"BE45310123456789", "BBRUBEBB"},
        {"BE00100", "NBBEBEBB203"},        // exactly the characters up to the bank code
        {"NL91ABNA", "ABNANL2A"},
        {"NL91 ABNA 0417 1643 00", ""},    // the key takes the blank at position 5
        {"BE71 0961 2345 6769", ""},
        {" NL91ABNA0417164300", ""},
        {"NL91ZZZZ0417164300", ""},        // no such bank
        {"BE68539007547034", ""},          // bank code 539 is not assigned
        {"NL00096123456769", ""},          // a Belgian bank code behind NL
        {"BE00ABNA0417164300", ""},
        {"NL91ABN", ""},                   // short: key "NLABN"
        {"NL", ""},
        {"N", ""},
        {"DE89370400440532013000", ""},
        {"FR1420041010050500013M02606", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iban);
        EXPECT_EQ(BICcodes::sBICuitIBAN(QString::fromLatin1(c.iban)), QString::fromLatin1(c.bic));
    }
}

TEST_F(BICcodesTest, LoadsEveryRowOfTheSourceInKeyOrderAndFindsEachByItsKey) {
    QFile tsv(tsvPath("biccodes.tsv"));
    ASSERT_TRUE(tsv.open(QIODevice::ReadOnly));
    qsizetype rows = -1;  // less the header line
    // Comment lines and blank lines do not count. The header is the first line that does, and
    // brings the count from -1 to 0.
    for (const QByteArray& line : tsv.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#')) ++rows;

    // Asserted rather than expected, because the loop below indexes both arrays up to this number.
    ASSERT_EQ(BICcodes::sBIC.count(), rows);
    ASSERT_EQ(BICcodes::sBICzoeksleutel.count(), rows);
    // Without a lower bound a source that lost nearly all its lines would still pass, since both
    // counts would shrink together.
    EXPECT_GT(rows, 800);
    for (qsizetype i = 0; i < rows; ++i) {
        const QString key = BICcodes::sBICzoeksleutel[i];
        SCOPED_TRACE(key.toStdString());
        if (i > 0) {
            // Strictly smaller, so this proves both the order and that no key occurs twice.
            EXPECT_LT(BICcodes::sBICzoeksleutel[i - 1], key);
        }
        // Turns a key back into an account number: "NLABNA" becomes "NL" + "00" + "ABNA" + ten
        // zeros. The zeros only fill up the length, since the lookup stops reading after the bank
        // code.
        const QString iban = key.left(2) + QStringLiteral("00") + key.mid(2) + QStringLiteral("0000000000");
        EXPECT_EQ(BICcodes::sBICuitIBAN(iban), BICcodes::sBIC[i]);
        EXPECT_EQ(BICcodes::sBICuitIBAN(iban.toLower()), BICcodes::sBIC[i]);
    }
}

// --- Loaders on databases made for the test -----------------------------------------------------

class ReferenceDbTest : public KastrelTest {
protected:
    TempDir dir;
};

TEST_F(ReferenceDbTest, FirstRowInSearchOrderWinsAndASecondLoadAppendsACopy) {
    // Inserted out of order: the load follows Search, where "NLABNA" sorts before "nlabna".
    makeDb(dir.path(QStringLiteral("biccodes.db")),
           QStringLiteral("CREATE TABLE biccodes (a, b, BIC, d, Search);"
                          "INSERT INTO biccodes VALUES ('', '', 'LATERXXX', '', 'nlabna');"
                          "INSERT INTO biccodes VALUES ('', '', 'FIRSTXXX', '', 'NLABNA');"
                          "INSERT INTO biccodes VALUES ('', '', 'BBRUBEBB', '', 'BE310');"));
    // Set before the first load and kept to the end of the test, because the second load must read
    // the same file.
    const ResourcesFolder folder(dir.root());

    BICcodes::LaadBICcodes();
    // Capitals sort before small letters, which puts "NLABNA" ahead of "nlabna" although it was
    // inserted later. That order decides the answer: the lookup ignores case, so both keys fit,
    // and the first one wins.
    EXPECT_EQ(BICcodes::sBICzoeksleutel.items(),
              (std::vector<QString>{QStringLiteral("BE310"), QStringLiteral("NLABNA"), QStringLiteral("nlabna")}));
    EXPECT_EQ(BICcodes::sBIC.items(), (std::vector<QString>{QStringLiteral("BBRUBEBB"), QStringLiteral("FIRSTXXX"),
                                                            QStringLiteral("LATERXXX")}));
    EXPECT_EQ(BICcodes::sBICuitIBAN(QStringLiteral("NL91ABNA0417164300")), QStringLiteral("FIRSTXXX"));
    EXPECT_EQ(BICcodes::sBICuitIBAN(QStringLiteral("nl91abna0417164300")), QStringLiteral("FIRSTXXX"));

    // There is no reset in between. The loader adds to what is there, so 3 rows become 6, and
    // index 4 is the second row of the second copy (3 + 1).
    BICcodes::LaadBICcodes();
    EXPECT_EQ(BICcodes::sBICzoeksleutel.count(), 6);
    EXPECT_EQ(BICcodes::sBIC[4], QStringLiteral("FIRSTXXX"));
    EXPECT_EQ(BICcodes::sBICuitIBAN(QStringLiteral("NL91ABNA0417164300")), QStringLiteral("FIRSTXXX"));
    EXPECT_EQ(BICcodes::sBICuitIBAN(QStringLiteral("BE45310123456789")), QStringLiteral("BBRUBEBB"));
}

// The same bank code asked row after row gives the answer of the tables as they are now: after an
// edit of a BIC, a reset and a load of other codes.
TEST_F(ReferenceDbTest, RepeatedLookupsFollowResetAndReload) {
    makeDb(dir.path(QStringLiteral("biccodes.db")),
           QStringLiteral("CREATE TABLE biccodes (a, b, BIC, d, Search);"
                          "INSERT INTO biccodes VALUES ('', '', 'EERSTEXX', '', 'NLABNA');"
                          "INSERT INTO biccodes VALUES ('', '', 'TWEEDEXX', '', 'NLRABO');"));
    // Has the same key NLABNA with another BIC and no NLRABO, so an answer remembered from the
    // first database would show.
    TempDir other;
    makeDb(other.path(QStringLiteral("biccodes.db")),
           QStringLiteral("CREATE TABLE biccodes (a, b, BIC, d, Search);"
                          "INSERT INTO biccodes VALUES ('', '', 'ANDERSXX', '', 'NLABNA');"));
    const QString abna = QStringLiteral("NL91ABNA0417164300");
    const QString abna2 = QStringLiteral("nl02abna0123456789");
    const QString rabo = QStringLiteral("NL02RABO0123456789");
    {
        // The folder is needed during the load alone. After this block the variable is back, and
        // the lookups work from the arrays in memory.
        const ResourcesFolder folder(dir.root());
        BICcodes::LaadBICcodes();
    }
    // The order of the rows matters: the same code twice running, in both letter cases, then
    // another code, then the first again. The references bind to the strings declared above, which
    // outlive the table.
    const struct {
        const QString& iban;
        const char* bic;
    } rows[] = {{abna, "EERSTEXX"}, {abna2, "EERSTEXX"}, {abna, "EERSTEXX"}, {rabo, "TWEEDEXX"}, {abna, "EERSTEXX"}};
    for (const auto& r : rows) EXPECT_EQ(BICcodes::sBICuitIBAN(r.iban), QString::fromLatin1(r.bic)) << r.iban.toStdString();

    // Row 0 is NLABNA, which sorts before NLRABO. The search key stays the same and just the BIC
    // changes, so a lookup that kept the earlier answer as text would return the old one.
    BICcodes::sBIC.set(0, QStringLiteral("GEWIJZIG"));
    EXPECT_EQ(BICcodes::sBICuitIBAN(abna), QStringLiteral("GEWIJZIG"));

    Conversie::ResetState();
    // The last question before the reset was this same bank code, so a remembered row must not be
    // used once the arrays are empty.
    EXPECT_EQ(BICcodes::sBICuitIBAN(abna), QString());
    {
        const ResourcesFolder folder(other.root());
        BICcodes::LaadBICcodes();
    }
    // NLABNA is at row 0 again, as before the reset, but the BIC there is a different one.
    EXPECT_EQ(BICcodes::sBICuitIBAN(abna), QStringLiteral("ANDERSXX"));
    EXPECT_EQ(BICcodes::sBICuitIBAN(rabo), QString());
    EXPECT_EQ(BICcodes::sBICuitIBAN(QStringLiteral("NL91")), QString());
}

TEST_F(ReferenceDbTest, MissingOrUnopenableFilesLeaveTheArraysEmpty) {
    // Directories that bear the names of the databases: the path exists, yet it cannot be opened
    // as a file.
    ASSERT_TRUE(QDir(dir.root()).mkpath(QStringLiteral("folders/biccodes.db")));
    ASSERT_TRUE(QDir(dir.root()).mkpath(QStringLiteral("folders/curiso.db")));
    ASSERT_TRUE(QDir(dir.root()).mkpath(QStringLiteral("empty")));
    // Three ways to have no database: the folder itself is missing, the folder holds nothing, or
    // the names belong to directories. The loaders must return quietly, as nothing here catches an
    // exception and one would fail the test.
    for (const char* sub : {"does/not/exist", "empty", "folders"}) {
        SCOPED_TRACE(sub);
        Conversie::ResetState();
        const ResourcesFolder folder(dir.path(QString::fromLatin1(sub)));
        BICcodes::LaadBICcodes();
        Valutacodes::LaadValutacodes();
        expectEmpty();
    }
}

TEST_F(ReferenceDbTest, AFailingQueryReachesTheCaller) {
    // SQLite looks at the contents at the first read and not when opening. Such a file therefore
    // opens, and the error comes from the query, unlike the files in the test above.
    const QByteArray garbage(4096, 'x');
    const struct {
        const char* file;
        const char* sql;  // nullptr: the garbage bytes instead of a database
        const char* message;  // follows the file name
    } cases[] = {
        {"biccodes.db", nullptr, "is not a database"},
        {"biccodes.db", "CREATE TABLE isovaluta (CURcode, Naam);", "no such table: biccodes"},
        {"biccodes.db", "CREATE TABLE biccodes (a, b, BIC, d, Zoek);", "no such column: Search"},
        {"biccodes.db", "CREATE TABLE biccodes (BIC, Search);", "the table has 2 columns"},
        {"curiso.db", nullptr, "is not a database"},
        {"curiso.db", "CREATE TABLE biccodes (a, b, BIC, d, Search);", "no such table: isovaluta"},
        {"curiso.db", "CREATE TABLE isovaluta (Code, Naam);", "no such column: CURcode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.message);
        Conversie::ResetState();
        // A new folder for each case, so CREATE TABLE never meets the database of the case before.
        TempDir folder;
        const QString path = folder.path(QString::fromLatin1(c.file));
        if (c.sql)
            makeDb(path, QString::fromLatin1(c.sql));
        else
            ASSERT_FALSE(folder.write(QString::fromLatin1(c.file), garbage).isEmpty());
        const ResourcesFolder resources(folder.root());
        try {
            // The view compares the characters. Comparing the two char pointers would compare
            // addresses.
            if (QByteArrayView(c.file) == "biccodes.db")
                BICcodes::LaadBICcodes();
            else
                Valutacodes::LaadValutacodes();
            // Reached when the loader returns normally, which would hide a damaged database from
            // the caller.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            // The text must open with the file name and a colon, so that the reader knows which of
            // the databases is meant, and hold SQLite's reason or the column count further on.
            const QString what = QString::fromUtf8(e.what());
            EXPECT_TRUE(what.startsWith(QString::fromLatin1(c.file) + QStringLiteral(": ")) &&
                        what.contains(QString::fromLatin1(c.message)))
                << e.what();
        }
        // A load that fails must not leave part of its rows in the arrays.
        expectEmpty();
    }
}

TEST_F(ReferenceDbTest, ResetStateEmptiesTheLoadedArrays) {
    const ResourcesFolder folder(kBuilt);
    BICcodes::LaadBICcodes();
    Valutacodes::LaadValutacodes();
    // Taken before the reset, to compare with the reload below.
    const qsizetype bics = BICcodes::sBIC.count();
    const qsizetype currencies = Valutacodes::sValutaCode.count();
    ASSERT_GT(bics, 0);
    ASSERT_GT(currencies, 0);

    Conversie::ResetState();
    expectEmpty();

    // Loads append, so if the reset had left the rows in place the counts would now be twice those
    // noted above.
    BICcodes::LaadBICcodes();
    Valutacodes::LaadValutacodes();
    EXPECT_EQ(BICcodes::sBIC.count(), bics);
    EXPECT_EQ(Valutacodes::sValutaNaam.count(), currencies);
    EXPECT_EQ(BICcodes::sBICuitIBAN(QStringLiteral("NL91ABNA0417164300")), QStringLiteral("ABNANL2A"));
}

// --- The built files ----------------------------------------------------------------------------

TEST_F(ReferenceDbTest, BuiltFilesHoldExactlyTheirTable) {
    using Columns = std::vector<std::pair<QString, QString>>;
    // The columns are listed in the order of the table, and that order is part of the check.
    const struct {
        const char* file;
        const char* table;
        Columns columns;
    } cases[] = {
        {"biccodes.db", "biccodes",
         {{"Land", "TEXT"}, {"Bankcode", "TEXT"}, {"BIC", "TEXT"}, {"Naam", "TEXT"}, {"Search", "TEXT"}}},
        {"curiso.db", "isovaluta",
         {{"CURcode", "TEXT"}, {"Naam", "TEXT"}, {"NaamNL", "TEXT"}, {"NaamDE", "TEXT"}, {"NaamFR", "TEXT"},
          {"Nummer", "TEXT"}}},
        {"Language.db", "language", {{"ID", "INTEGER"}, {"NL", "TEXT"}, {"EN", "TEXT"}, {"DE", "TEXT"}, {"FR", "TEXT"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString db = kBuilt + u'/' + QString::fromLatin1(c.file);
        // sqlite_master has a row for each table, index, view and trigger, so a single row means
        // that the file has nothing beside its table.
        const QJsonArray objects = query(db, QStringLiteral("SELECT type, name FROM sqlite_master"));
        // The two checks that follow read objects[0], so the test stops here if there is none.
        ASSERT_EQ(objects.size(), 1);
        EXPECT_EQ(objects[0][QStringLiteral("type")].toString(), QStringLiteral("table"));
        EXPECT_EQ(objects[0][QStringLiteral("name")].toString(), QString::fromLatin1(c.table));

        Columns columns;
        // table_info gives one row per column in declared order. The type is put in capitals
        // first, so the way the CREATE statement writes it does not matter.
        for (const QJsonValue& row : query(db, QStringLiteral("PRAGMA table_info(%1)").arg(QString::fromLatin1(c.table))))
            columns.emplace_back(row[QStringLiteral("name")].toString(), row[QStringLiteral("type")].toString().toUpper());
        EXPECT_EQ(columns, c.columns);
    }
}

class ValutacodesTest : public KastrelTest {
protected:
    // Sets the folder only; the test calls the loader itself.
    ResourcesFolder folder{kBuilt};
};

TEST_F(ValutacodesTest, LoadsTheCurrenciesWithTheirNamesInCodeOrder) {
    Valutacodes::LaadValutacodes();
    const qsizetype n = Valutacodes::sValutaCode.count();
    // Code and name belong together by index. With unequal counts the loop would read past the
    // shorter array.
    ASSERT_EQ(Valutacodes::sValutaNaam.count(), n);
    EXPECT_GT(n, 150);

    static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
    QHash<QString, QString> names;
    for (qsizetype i = 0; i < n; ++i) {
        const QString c = Valutacodes::sValutaCode[i];
        SCOPED_TRACE(c.toStdString());
        EXPECT_TRUE(code.match(c).hasMatch());
        if (i > 0) {
            // Strictly ascending, which also rules out a code that appears twice.
            EXPECT_LT(Valutacodes::sValutaCode[i - 1], c);
        }
        EXPECT_FALSE(Valutacodes::sValutaNaam[i].isEmpty());
        names.insert(c, Valutacodes::sValutaNaam[i]);
    }
    // The names wanted are the English ones, which the generator puts in the Naam column, and not
    // those of NaamNL, NaamDE or NaamFR.
    EXPECT_EQ(names.value(QStringLiteral("EUR")), QStringLiteral("Euro"));
    EXPECT_EQ(names.value(QStringLiteral("USD")), QStringLiteral("US Dollar"));
    EXPECT_EQ(names.value(QStringLiteral("GBP")), QStringLiteral("Pound Sterling"));
}

// --- Language.db against the text numbers the code uses -----------------------------------------

namespace {

// Every interface-text number read by number in the program's sources (tests and build trees
// left out): sTaalTeksten[N], sTaalTeksten.get(N), sTaalTeksten(N), the program's messages
// Melding::sTekst(N ...) and Melding::sTekstOf(N, ...), and in a file that reads sTaalTeksten or
// messages its message helper called as message(N, ...).
// Calls `use` with the path and the text of every C++ file of the source tree (tests and build trees
// left out).
void forEachProgramSource(const std::function<void(const QString&, const QString&)>& use) {
    // A list used as a stack: subfolders are added at the end and taken off again from there, so
    // the tree is walked without recursion. The root goes in unchecked, so a CMakeCache.txt in the
    // root itself does not stop the scan.
    QList<QString> folders{kSource};
    while (!folders.isEmpty()) {
        const QDir folder(folders.takeLast());
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
            if (entry.isDir()) {
                // CMake leaves this file at the top of each build tree, so build folders are
                // recognised under whatever name they have.
                const bool buildTree = QFileInfo::exists(entry.filePath() + QStringLiteral("/CMakeCache.txt"));
                // Only the tests folder directly under the root is skipped; one with that name
                // deeper in the tree is scanned.
                if (!buildTree && !(folder == QDir(kSource) && entry.fileName() == u"tests"))
                    folders.append(entry.filePath());
                continue;
            }
            if (!QStringList{"cpp", "h", "hpp", "cc"}.contains(entry.suffix())) continue;
            QFile f(entry.filePath());
            // A file that cannot be read is passed over without a message. The tests that use the
            // scan guard against this by asking for known numbers or a minimum number of finds.
            if (!f.open(QIODevice::ReadOnly)) continue;
            // The path is relative to the root and has forward slashes, so the callers can leave
            // out folders with a plain prefix such as "tools/".
            use(QDir(kSource).relativeFilePath(entry.filePath()), QString::fromUtf8(f.readAll()));
        }
    }
}

QSet<int> textNumbersInUse() {
    // A closing bracket must follow the number, so an index that is calculated, such as [12 + i],
    // is not taken as text 12.
    static const QRegularExpression direct(
        QStringLiteral(R"(\bsTaalTeksten\s*(?:\[|\.get\s*\(|\.at\s*\(|\()\s*(\d+)\s*[\])])"));
    // The number counts only when a comma follows it, that is, when the call has further
    // arguments.
    static const QRegularExpression helper(QStringLiteral(R"(\bmessage\s*\(\s*(\d+)\s*,)"));
    static const QRegularExpression melding(QStringLiteral(R"(\bMelding::sTekst(?:Of)?\s*\(\s*(\d+)\s*[,)])"));
    // A data line named in the end-of-import report: Genoemd(<message>, ...).
    static const QRegularExpression genoemd(QStringLiteral(R"(\bGenoemd\s*\(\s*([1-9]\d*)\s*,)"));
    QSet<int> used;
    forEachProgramSource([&](const QString&, const QString& text) {
        // message( is a common name. In a file with none of these three markers it may be
        // something else altogether, so such files are not searched.
        if (!text.contains(u"sTaalTeksten") && !text.contains(u"Melding::") && !text.contains(u"Genoemd(")) return;
        // Each pattern has the number as its first capture, which lets one loop serve all four.
        // Genoemd(0, ...) is not counted, because its pattern wants a first digit from 1 to 9.
        for (const QRegularExpression* re : {&direct, &helper, &melding, &genoemd})
            for (const auto& m : re->globalMatch(text)) used.insert(m.captured(1).toInt());
    });
    return used;
}

// The placeholders of a text ("[MAP]", "[FOUT]" ...), sorted.
QStringList placeholders(const QString& text) {
    // Capitals only: "[MAP]" is a placeholder, "[map]" and "[A1]" are plain text.
    static const QRegularExpression placeholder(QStringLiteral(R"(\[[A-Z]+\])"));
    QStringList out;
    for (const auto& m : placeholder.globalMatch(text)) out << m.captured(0);
    // Word order differs between languages, so the lists are compared sorted. Repeats stay in, so
    // a value named twice in one language must be named twice in the others.
    out.sort();
    return out;
}

// The "%1" ... "%9" of a piece of a literal.
QSet<QString> argMarks(QStringView text) {
    // One digit is read, so "%10" counts as "%1". The result is a set: how often a mark occurs
    // makes no difference.
    static const QRegularExpression mark(QStringLiteral("%[1-9]"));
    QSet<QString> out;
    for (const auto& m : mark.globalMatch(text)) out.insert(m.captured(0));
    return out;
}

}  // namespace

TEST(LanguageDbTest, EveryTextNumberTheCodeUsesHasATextInEachLanguage) {
    const QSet<int> used = textNumbersInUse();
    // If a pattern stopped matching, the set would shrink and the loop at the end would pass with
    // little or nothing to check. These known numbers make that visible.
    EXPECT_TRUE(used.contains(150) && used.contains(151)) << "the scan misses the input reader's messages";
    EXPECT_TRUE(used.contains(175) && used.contains(400) && used.contains(412)) << "the scan misses the messages";
    EXPECT_TRUE(used.contains(1000) && used.contains(1012)) << "the scan misses the program's own messages";

    const QJsonArray rows = query(kBuilt + QStringLiteral("/Language.db"),
                                  QStringLiteral("SELECT ID, NL, EN, DE, FR FROM language ORDER BY ID"));
    ASSERT_FALSE(rows.isEmpty());
    QHash<int, QJsonObject> byId;
    for (const QJsonValue& row : rows) {
        // A missing ID, or one that is not a number, becomes -1 and falls outside both ranges
        // below.
        const int id = row[QStringLiteral("ID")].toInt(-1);
        EXPECT_TRUE((id >= 0 && id <= Conversie::kMaxTaalTeksten) ||
                    (id >= Melding::kEersteMelding && id <= Melding::kLaatsteMelding))
            << id;
        EXPECT_FALSE(byId.contains(id)) << "ID " << id << " twice";
        byId.insert(id, row.toObject());
    }
    // The check goes one way: each number in the code needs its texts, but a text in the database
    // that no code uses is allowed.
    for (const int id : used) {
        SCOPED_TRACE("text " + std::to_string(id));
        // Ends the test at the first missing number. The operator[] below would otherwise add an
        // empty entry for it and report four empty languages.
        ASSERT_TRUE(byId.contains(id));
        for (const char* language : {"NL", "EN", "DE", "FR"})
            EXPECT_FALSE(byId[id][QString::fromLatin1(language)].toString().isEmpty()) << language;
    }
}

// Every message of the program (the texts from 340 on, the program's own range from 1000, and every
// text the code fills in with values)
// is there in the four languages, each naming the same values, and Dutch and English differ: batch
// mode shows the two side by side.
TEST(LanguageDbTest, EveryMessageHasFourLanguagesWithTheSameValues) {
    const QSet<int> used = textNumbersInUse();
    const QJsonArray rows = query(kBuilt + QStringLiteral("/Language.db"),
                                  QStringLiteral("SELECT ID, NL, EN, DE, FR FROM language ORDER BY ID"));
    int messages = 0;
    for (const QJsonValue& row : rows) {
        const int id = row[QStringLiteral("ID")].toInt(-1);
        const QString nl = row[QStringLiteral("NL")].toString();
        // Below 340 a text counts when the code uses it and its Dutch text has a placeholder; from
        // 340 on each row counts, used or not. So a used text 200 with "[MAP]" is checked and the
        // same text without it is skipped.
        if (id < 340 && !(used.contains(id) && !placeholders(nl).isEmpty())) continue;
        ++messages;
        SCOPED_TRACE("text " + std::to_string(id) + ": " + nl.toStdString());
        for (const char* language : {"EN", "DE", "FR"}) {
            const QString t = row[QString::fromLatin1(language)].toString();
            EXPECT_FALSE(t.trimmed().isEmpty()) << language;
            // Dutch is the standard the other three are held to. "[MAP]: [FOUT]" and "[FOUT] in
            // [MAP]" agree, but leaving one of the two out does not.
            EXPECT_EQ(placeholders(t), placeholders(nl)) << language << ": " << t.toStdString();
        }
        EXPECT_FALSE(nl.trimmed().isEmpty());
        EXPECT_NE(nl, row[QStringLiteral("EN")].toString());
    }
    // An empty query result would make the loop above pass without having looked at anything.
    EXPECT_GT(messages, 100) << "the messages were not found";
    for (const int id : {344, 350, 372, 374, 391, 419, 448, 456, 475, 496, 1000, 1005, 1016})
        EXPECT_TRUE(used.contains(id)) << id;
}

// A message is a numbered text: no literal of the program holds a Dutch half with a value that its
// English half leaves out. Adjacent literals count as one; the texts said before the program's own
// texts can be read keep their two halves, each with the values.
TEST(LanguageDbTest, NoInlineTextGivesItsValuesInOneLanguageOnly) {
    // Matches a whole run of string literals with nothing but white space between them. A
    // backslash is taken together with the character after it, so an escaped quote does not end
    // the literal.
    static const QRegularExpression literals(QStringLiteral(R"re("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*)re"));
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QStringList oneSided;
    int bilingual = 0;
    forEachProgramSource([&](const QString& path, const QString& text) {
        // The program only (not its tools and benchmarks).
        if (path.startsWith(u"tools/") || path.startsWith(u"bench/")) return;
        for (const auto& m : literals.globalMatch(text)) {
            QString joined;
            // Joins the run as the compiler would: "Regel %1 " followed by "/ Row %1" becomes
            // "Regel %1 / Row %1", and the separator is found although it was split over two
            // literals. Escapes stay as they are written in the source.
            for (const auto& p : piece.globalMatch(m.captured(0))) joined += p.captured(1);
            // The first " / " divides the halves. Any later one falls in the right half, which
            // starts three characters further on.
            const qsizetype slash = joined.indexOf(QStringLiteral(" / "));
            if (slash < 0) continue;
            ++bilingual;
            const QSet<QString> dutch = argMarks(QStringView(joined).left(slash));
            const QSet<QString> english = argMarks(QStringView(joined).mid(slash + 3));
            // Tests one direction: the right half must have at least the marks of the left. "%1 %2
            // / %1" is reported, "%1 / %1 %2" is not.
            if (!english.contains(dutch)) oneSided << path + QStringLiteral(": ") + joined;
        }
    });
    // Guards the scan itself, since a pattern that matches nothing would leave the list below
    // empty as well.
    EXPECT_GT(bilingual, 10) << "the scan found no two-language literal at all";
    EXPECT_TRUE(oneSided.isEmpty()) << oneSided.join(u'\n').toStdString();
}

// Every other two-language literal of the program is a numbered text; what stays inline is this list
// (each entry the start of the joined literal): the error log's fixed headings and labels, the lead-ins
// the database messages keep, the texts said before the program's own texts can be read, names that
// hold a slash, and the joining " / " of the message helpers themselves.
TEST(LanguageDbTest, NoInlineTwoLanguageTextBeyondTheFixedOnes) {
    // Text compared with the joined literal from its start on, so an entry must be written exactly
    // as in the source, up to the point where it is distinctive enough.
    static const char* const kVast[] = {
        // Headings and labels of the error log.
        "--- FOUTMELDING(EN) / ERROR(S) ---", "Eerste drie regels / first three rows:",
        "Eerste vier regels / first four rows:", "Regels als Base64 / base64", "Soort / type ",
        "Regels met fouten / Rows with mistakes", "Regels niet ingelezen / Rows not imported",
        "Datum niet correct / Date not correct", "Bestand is geen xls bestand / File is not a xls file.",
        "Bestandsnaam / file name.", "Banknaam / name.", "Reparatiemodus ", "Foutcode / naam ", "Regel / row ",
        "Bank herkend / bank recognized:",
        // The reserve of a numbered text, for a language database without it.
        "Het bestand is niet herkend / The file was not recognised",
        // The English half beside the fixed lead-in "Fout met aanmaken database. Fout : ".
        " / The settings database cannot be made.",
        // Said before the language database is read: the usage, a missing program file or text
        // database, the windows that cannot load, a second copy of the program.
        "Gebruik / usage:", "Het programmabestand %1 ontbreekt", "De teksten van het programma (%1)",
        "Kastrel: de vensters van het programma", "U kunt geen meerdere sessies tegelijk starten",
        // Names and choices that hold a slash.
        "SNS / ASN / Regiobank (CAMT053)", "Bij / Af", "Selecteer een CSV / Excel bestand", "CAMT053 / ",
        "CODA / ", "MT940 / ", "OFX / ",
        // The helpers that join a Dutch and an English half.
        " / ",
    };
    static const QRegularExpression literals(QStringLiteral(R"re("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*)re"));
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QStringList inline_;
    QSet<QString> used;
    forEachProgramSource([&](const QString& path, const QString& text) {
        // Leaves out import/workbook/ besides the two folders the previous test skips, so
        // two-language literals there need no entry.
        if (path.startsWith(u"tools/") || path.startsWith(u"bench/") || path.startsWith(u"import/workbook/")) return;
        for (const auto& m : literals.globalMatch(text)) {
            QString joined;
            for (const auto& p : piece.globalMatch(m.captured(0))) joined += p.captured(1);
            if (!joined.contains(QStringLiteral(" / "))) continue;
            // The first entry that fits is the one marked as used. An entry that begins with the
            // text of an earlier one would never get its turn and would fail the last check, so
            // keep the entries distinct.
            const auto vast = std::find_if(std::begin(kVast), std::end(kVast), [&](const char* v) {
                const QString t = QString::fromUtf8(v);
                // The bare separator has to match in full. Taken as a prefix it would excuse each
                // literal that begins with " / ".
                return t == u" / " ? joined == t : joined.startsWith(t);
            });
            if (vast == std::end(kVast))
                inline_ << path + QStringLiteral(": ") + joined;
            else
                used.insert(QString::fromUtf8(*vast));
        }
    });
    EXPECT_TRUE(inline_.isEmpty()) << inline_.join(u'\n').toStdString();
    // The list holds no entry the sources no longer have.
    for (const char* v : kVast) EXPECT_TRUE(used.contains(QString::fromUtf8(v))) << v;
}

// --- The generator ------------------------------------------------------------------------------

namespace {

// Writes the four bytes in the order asked for, whatever the machine's own: 0x950412de becomes 95
// 04 12 de in big-endian and de 12 04 95 in little-endian order. The cast to char keeps the lowest
// eight bits of each shift.
void putU32(QByteArray& out, quint32 v, bool bigEndian) {
    for (int i = 0; i < 4; ++i) out.append(char(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
}

// A gettext catalogue holding a UTF-8 header and the given entries.
QByteArray moFile(std::vector<std::pair<QByteArray, QByteArray>> entries, bool bigEndian) {
    // The header is the entry with the empty original text and belongs in front, as the format
    // wants the originals sorted. The others stay in the order given, so the caller supplies them
    // sorted.
    entries.insert(entries.begin(), {QByteArray(), "Content-Type: text/plain; charset=UTF-8\n"});
    const quint32 n = quint32(entries.size());
    QByteArray tables, strings;
    // Seven words of 4 bytes make 28, and two tables with 8 bytes per entry make 16 * n. With
    // three entries the strings start at 28 + 48 = 76.
    const quint32 stringsAt = 28 + 16 * n;
    // The first pass writes the table and strings of the originals, the second those of the
    // translations, which is the order the offsets in the file header rely on.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& e : entries) {
            const QByteArray& s = pass == 0 ? e.first : e.second;
            // The length leaves out the closing zero byte that is added to the string below.
            putU32(tables, quint32(s.size()), bigEndian);
            // The position counts from the start of the file and must be taken before the string
            // is appended, as it is the size of the block so far that tells where the string
            // begins.
            putU32(tables, stringsAt + quint32(strings.size()), bigEndian);
            strings += s + '\0';
        }
    QByteArray out;
    // After the magic number and revision 0 come the number of entries, the two table positions
    // (28 and, with three entries, 28 + 24 = 52), and a hash table of size 0.
    for (const quint32 v : {0x950412deu, 0u, n, 28u, 28 + 8 * n, 0u, stringsAt}) putU32(out, v, bigEndian);
    return out + tables + strings;
}

}  // namespace

// Not based on KastrelTest: the generator runs as a process of its own and the tests touch none of
// the program's global state.
class ReferenceDbGeneratorTest : public ::testing::Test {
protected:
    Finished generate(const QStringList& args) { return runProcess(QStringLiteral(KASTREL_MKREFDB), args); }
    TempDir dir;
};

TEST_F(ReferenceDbGeneratorTest, AMalformedSourceLineFailsTheBuildWithItsLineNumber) {
    const QByteArray bicHead = "# source\nLand\tBankcode\tBIC\tNaam\tSearch\nNL\tABNA\tABNANL2A\t\tNLABNA\n";
    const QByteArray textHead = "ID\tNL\tEN\tDE\tFR\n1\ta\tb\tc\td\n";
    const struct {
        const char* mode;
        QByteArray source;
        const char* message;
    } cases[] = {
        {"bic", "Land\tBankcode\tBIC\tSearch\n", ":1: header must be"},
        {"bic", bicHead + "NL\tINGB\tINGBNL2A\tNLINGB\n", ":4: 4 fields, 5 expected"},
        {"bic", bicHead + "NL\tINGB\tINGBNL2\t\tNLINGB\n", ":4: \"INGBNL2\" is not a BIC"},
        {"bic", bicHead + "NL\tINGB\tINGBNL2A\t\tNLINGX\n", ":4: Search must be NLINGB"},
        {"bic", bicHead + "\nNL\tABNA\tABNANL2B\t\tNLABNA\n", ":5: NLABNA already on line 3"},
        {"bic", bicHead + "DE\t1000\tMARKDEFF\t\tDE1000\n", ":4: country must be NL or BE"},
        {"bic", bicHead + "NL\tAB1A\tABNANL2A\t\tNLAB1A\n", ":4: NL bank code must be four letters"},
        {"bic", bicHead + "BE\t96\tGKCCBEBB\t\tBE96\n", ":4: BE bank code must be three digits"},
        {"bic", bicHead + "NL\tINGB\tINGBNL2A\t\xff\tNLINGB\n", ":4: not valid UTF-8"},
        {"language", "ID\tNL\tEN\tDE\n", ":1: header must be"},
        {"language", textHead + "501\ta\tb\tc\td\n", ":3: ID \"501\" must be a number from 0 to 500 or from 1000 to 1999"},
        {"language", textHead + "999\ta\tb\tc\td\n", ":3: ID \"999\" must be"},
        {"language", textHead + "2000\ta\tb\tc\td\n", ":3: ID \"2000\" must be"},
        {"language", textHead + "01000\ta\tb\tc\td\n", ":3: ID \"01000\" must be"},
        {"language", textHead + "07\ta\tb\tc\td\n", ":3: ID \"07\" must be"},
        {"language", textHead + "x\ta\tb\tc\td\n", ":3: ID \"x\" must be"},
        {"language", textHead + "1\ta\tb\tc\td\n", ":3: ID 1 already on line 2"},
        {"language", textHead + "2\ta\tb\tc\t\n", ":3: empty FR text"},
        {"language", textHead + "2\ta\tb\tc\n", ":3: 4 fields, 5 expected"},
        {"language", textHead + "2\ta\\q\tb\tc\td\n", ":3: unknown escape"},
        {"language", textHead + "2\t\xc3\tb\tc\td\n", ":3: not valid UTF-8"},
        {"language", "ID\tNL\tEN\tDE\tFR\n", "no data lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const QString source = dir.write(QStringLiteral("source.tsv"), c.source);
        const QString target = dir.path(QStringLiteral("out.db"));
        // Stands for the result of an earlier build. A refused source must remove it, or the build
        // could go on with an outdated database.
        ASSERT_FALSE(dir.write(QStringLiteral("out.db"), "from an earlier run").isEmpty());

        const Finished r = generate({QString::fromLatin1(c.mode), source, target});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.message))) << r.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
        // The unfinished file next to the target must not stay behind either.
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".tmp")));
    }
}

TEST_F(ReferenceDbGeneratorTest, TextsKeepTheirEscapesAndTheSameSourceGivesTheSameBytes) {
    const QString source = dir.write(QStringLiteral("language.tsv"),
                                     "ID\tNL\tEN\tDE\tFR\r\n"
                                     "0\tregel 1\\nregel 2\tpath\\\\x\ttab\\there\t\xc3\xa9t\xc3\xa9\r\n"
                                     "500\ta\tb\tc\td\r\n"
                                     "1999\te\tf\tg\th\r\n"
                                     "1000\ti\tj\tk\tl\r\n");
    const QString first = dir.path(QStringLiteral("a.db"));
    const QString second = dir.path(QStringLiteral("b.db"));
    ASSERT_EQ(generate({QStringLiteral("language"), source, first}).exitCode, 0);
    ASSERT_EQ(generate({QStringLiteral("language"), source, second}).exitCode, 0);

    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Equal byte for byte, so nothing that changes between runs, such as a time, may end up in the
    // file.
    EXPECT_EQ(a.readAll(), b.readAll());

    // typeof shows that the ID is stored as a number. Stored as text, 1000 would sort before 500
    // and the rows below would come in another order.
    const QJsonArray rows = query(first, QStringLiteral("SELECT typeof(ID) AS t, * FROM language ORDER BY ID"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0][QStringLiteral("t")].toString(), QStringLiteral("integer"));
    EXPECT_EQ(rows[0][QStringLiteral("NL")].toString(), QStringLiteral("regel 1\nregel 2"));
    EXPECT_EQ(rows[0][QStringLiteral("EN")].toString(), QStringLiteral("path\\x"));
    EXPECT_EQ(rows[0][QStringLiteral("DE")].toString(), QStringLiteral("tab\there"));
    EXPECT_EQ(rows[0][QStringLiteral("FR")].toString(), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(rows[1][QStringLiteral("ID")].toInt(), 500);
    EXPECT_EQ(rows[2][QStringLiteral("ID")].toInt(), 1000);
    // The last field of a line that ends in \r\n: the carriage return must not stick to the text.
    EXPECT_EQ(rows[2][QStringLiteral("FR")].toString(), QStringLiteral("l"));
    EXPECT_EQ(rows[3][QStringLiteral("ID")].toInt(), 1999);
}

TEST_F(ReferenceDbGeneratorTest, CurrencyNamesComeFromTheCataloguesOrStayEnglish) {
    const QString json = dir.write(QStringLiteral("iso_4217.json"),
                                   R"({"4217": [{"alpha_3": "USD", "name": "US Dollar", "numeric": "840"},
                                                {"alpha_3": "EUR", "name": "Euro", "numeric": "978"}]})");
    // Dutch in little-endian order with a context entry that must not count; French big-endian.
    const QString nl = dir.write(QStringLiteral("nl.mo"),
                                 moFile({{"Euro", "euro"}, {"money\x04US Dollar", "fout"}}, false));
    // A catalogue with nothing but its header, so each German name has to fall back to the English
    // one.
    const QString de = dir.write(QStringLiteral("de.mo"), moFile({}, false));
    const QString fr = dir.write(QStringLiteral("fr.mo"),
                                 moFile({{"Euro", "Euro"}, {"US Dollar", "Dollar am\xc3\xa9ricain"}}, true));
    const QString target = dir.path(QStringLiteral("curiso.db"));
    // The order of the arguments decides which column a catalogue fills: Dutch, German, French,
    // and the target last.
    const Finished r = generate({QStringLiteral("currency"), json, nl, de, fr, target});
    ASSERT_EQ(r.exitCode, 0) << r.error.toStdString();

    // There is no ORDER BY, so the rows come as the generator stored them. USD is first in the
    // JSON and EUR first here, hence the generator sorts by code.
    const QJsonArray rows = query(target, QStringLiteral("SELECT * FROM isovaluta"));
    ASSERT_EQ(rows.size(), 2);
    const auto row = [&](int i) {
        QStringList out;
        for (const char* c : {"CURcode", "Naam", "NaamNL", "NaamDE", "NaamFR", "Nummer"})
            out << rows[i][QString::fromLatin1(c)].toString();
        return out;
    };
    // The Dutch name shows that the catalogue is used. In the next row NaamNL stays "US Dollar",
    // because the only Dutch entry for it carries a context.
    EXPECT_EQ(row(0), (QStringList{"EUR", "Euro", "euro", "Euro", "Euro", "978"}));
    EXPECT_EQ(row(1), (QStringList{"USD", "US Dollar", "US Dollar", "US Dollar", QString::fromUtf8("Dollar am\xc3\xa9ricain"),
                                   "840"}));

    // Two entries need 28 + 32 = 60 bytes for header and tables, so a cut at 40 leaves a good
    // start with tables that run past the end of the file.
    const QString broken = dir.write(QStringLiteral("broken.mo"), moFile({{"Euro", "euro"}}, false).left(40));
    // Writes to the target of the successful run, so the last check shows that a failure also
    // removes a database that was good.
    const Finished bad = generate({QStringLiteral("currency"), json, nl, broken, fr, target});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.error.contains(QStringLiteral("broken.mo: not a gettext catalogue"))) << bad.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}
