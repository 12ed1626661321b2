#include "settings/Language.h"
#include "settings/SqlDb.h"

#include "core/ErrorLog.h"
#include "core/Meldingen.h"
#include "tests/support/KastrelTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtGlobal>

#include <map>

using namespace Conversie;

class LanguageTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
    }
    void TearDown() override {
        qunsetenv("KASTREL_RESOURCES_DIR");
        KastrelTest::TearDown();
    }
};

TEST_F(LanguageTest, LoadsTheTextsOfEachLanguage) {
    QStringList seen;
    for (const char* code : {"NL", "EN", "DE", "FR"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(LaadTaalTeksten(QString::fromLatin1(code)));
        EXPECT_FALSE(sTaalTeksten[150].isEmpty());
        EXPECT_FALSE(seen.contains(sTaalTeksten[150]));
        seen << sTaalTeksten[150];
        EXPECT_EQ(ErrorLog::sLogTaal, QString::fromLatin1(code));
    }
}

TEST_F(LanguageTest, UnknownCodesReadNothing) {
    ASSERT_TRUE(LaadTaalTeksten(QStringLiteral("NL")));
    const QString dutch = sTaalTeksten[150];
    for (const char* code : {"XX", "nl", "", "NL FROM language; --", "ID"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(LaadTaalTeksten(QString::fromLatin1(code)));
        EXPECT_EQ(sTaalTeksten[150], dutch);
        EXPECT_EQ(ErrorLog::sLogTaal, QStringLiteral("NL"));
    }
}

TEST_F(LanguageTest, MissingDatabaseChangesNothing) {
    qputenv("KASTREL_RESOURCES_DIR", "/nonexistent-kastrel-resources");
    EXPECT_FALSE(LaadTaalTeksten(QStringLiteral("EN")));
    EXPECT_TRUE(sTaalTeksten[150].isEmpty());
    EXPECT_EQ(ErrorLog::sLogTaal, QStringLiteral("EN"));
    EXPECT_FALSE(LaadTaalTeksten(QStringLiteral("DE")));
    EXPECT_EQ(ErrorLog::sLogTaal, QStringLiteral("EN"));
}

// The language database is the program's own and is only read: a read-only file in a read-only
// folder serves, and loading leaves the file and its folder exactly as they were.
TEST_F(LanguageTest, TheDatabaseIsOnlyRead) {
    QTemporaryDir dir;
    const QString pad = dir.filePath(QStringLiteral("Language.db"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KASTREL_BUILT_RESOURCES "/Language.db"), pad));
    ASSERT_TRUE(QFile::setPermissions(pad, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray voor = f.readAll();
    f.close();
    const QDateTime gewijzigd = QFileInfo(pad).lastModified();

    qputenv("KASTREL_RESOURCES_DIR", dir.path().toUtf8());
    EXPECT_TRUE(LaadTaalTeksten(QStringLiteral("EN")));
    EXPECT_FALSE(sTaalTeksten[150].isEmpty());

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), voor);
    EXPECT_EQ(QFileInfo(pad).lastModified(), gewijzigd);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Language.db")});
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The connection the loader asks for refuses every change.
    SqlDb db = SqlDb::open(pad, QByteArray(), SqlDb::Mode::ReadOnly);
    ASSERT_TRUE(db);
    EXPECT_THROW(db.exec("UPDATE language SET NL = 'x' WHERE ID = 150"), SqlError);
}

// The start reads a language once: again only for another language, another file, after a reset,
// or when the last read failed; each time the log takes the language.
TEST_F(LanguageTest, TheStartReadsALanguageOnce) {
    const QString eigen = QStringLiteral("niet uit het bestand");
    ASSERT_TRUE(LaadTaalTekstenEenmaal(QStringLiteral("NL")));
    const QString dutch = sTaalTeksten[150];
    sTaalTeksten.set(150, eigen);
    ErrorLog::sLogTaal = QStringLiteral("EN");
    EXPECT_TRUE(LaadTaalTekstenEenmaal(QStringLiteral("NL")));
    EXPECT_EQ(sTaalTeksten[150], eigen);
    EXPECT_EQ(ErrorLog::sLogTaal, QStringLiteral("NL"));
    // The plain load always reads.
    ASSERT_TRUE(LaadTaalTeksten(QStringLiteral("NL")));
    EXPECT_EQ(sTaalTeksten[150], dutch);

    // Another language, then the first again.
    ASSERT_TRUE(LaadTaalTekstenEenmaal(QStringLiteral("EN")));
    EXPECT_NE(sTaalTeksten[150], dutch);
    ASSERT_TRUE(LaadTaalTekstenEenmaal(QStringLiteral("NL")));
    EXPECT_EQ(sTaalTeksten[150], dutch);

    // A reset empties the texts: they are read again.
    ResetState();
    ASSERT_TRUE(sTaalTeksten[150].isEmpty());
    ASSERT_TRUE(LaadTaalTekstenEenmaal(QStringLiteral("NL")));
    EXPECT_EQ(sTaalTeksten[150], dutch);

    // Another file of the same language is read; a file that cannot be read is no success.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(KASTREL_BUILT_RESOURCES "/Language.db"), dir.filePath(QStringLiteral("Language.db"))));
    {
        SqlDb db = SqlDb::open(dir.filePath(QStringLiteral("Language.db")), QByteArray(), SqlDb::Mode::ReadWrite);
        ASSERT_TRUE(db);
        db.exec("UPDATE language SET NL = 'anders' WHERE ID = 150");
    }
    qputenv("KASTREL_RESOURCES_DIR", dir.path().toUtf8());
    ASSERT_TRUE(LaadTaalTekstenEenmaal(QStringLiteral("NL")));
    EXPECT_EQ(sTaalTeksten[150], QStringLiteral("anders"));
    qputenv("KASTREL_RESOURCES_DIR", "/nonexistent-kastrel-resources");
    EXPECT_FALSE(LaadTaalTekstenEenmaal(QStringLiteral("NL")));
    EXPECT_FALSE(LaadTaalTekstenEenmaal(QStringLiteral("XX")));
    qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
    ASSERT_TRUE(LaadTaalTekstenEenmaal(QStringLiteral("NL")));
    EXPECT_EQ(sTaalTeksten[150], dutch);
}

// Beside the chosen language the Dutch and English texts are there for batch mode's reasons.
TEST_F(LanguageTest, TheDutchAndEnglishTextsComeWithEveryLanguage) {
    for (const char* code : {"NL", "EN", "DE", "FR"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(LaadTaalTeksten(QString::fromLatin1(code)));
        EXPECT_EQ(sTaalTekstenNL[175], QStringLiteral("Een PayPal-export vraagt in batch om bankacc en bankcur; het "
                                                      "inlezen is gestopt."));
        EXPECT_EQ(sTaalTekstenEN[175], QStringLiteral("A PayPal export in batch mode needs bankacc and bankcur; the "
                                                      "import has stopped."));
    }
    EXPECT_EQ(sTaalTeksten[175], QStringLiteral("Un export PayPal en mode batch demande bankacc et bankcur ; "
                                                "l'importation est arrêtée."));
}

// The program's own messages (from 1000 on) load with the interface texts: in the window in the
// interface language, in batch Dutch and English with the values in both halves; a number of the
// range that has no text still shows its values.
TEST_F(LanguageTest, TheProgramsOwnMessagesLoadWithTheInterfaceTexts) {
    const auto werkmap = [] {
        return Melding::sTekst(1005, {{u"[BESTAND]", QStringLiteral("a.xlsx")}, {u"[FOUT]", QStringLiteral("kapot")}});
    };
    ResetState();
    EXPECT_EQ(werkmap(), QStringLiteral("[1005] a.xlsx kapot"));
    ASSERT_TRUE(LaadTaalTeksten(QStringLiteral("DE")));
    EXPECT_EQ(sTaalTeksten[175].left(16), QStringLiteral("Ein PayPal-Expor"));
    EXPECT_EQ(werkmap(), QStringLiteral("Arbeitsmappe a.xlsx kann nicht gelesen werden: kapot"));
    EXPECT_EQ(Melding::sTekstOf(1012, QStringLiteral("reserve")), QString::fromUtf8("Zeile unvollst\xc3\xa4ndig"));
    EXPECT_EQ(Melding::sTekst(1999, {{u"[FOUT]", QStringLiteral("x")}}), QStringLiteral("[1999] x"));
    EXPECT_EQ(Melding::sTekst(999), QStringLiteral("[999]"));

    bBatchModus = true;
    EXPECT_EQ(werkmap(), QStringLiteral("Werkmap a.xlsx kan niet worden gelezen: kapot / Workbook a.xlsx cannot be "
                                        "read: kapot"));
    EXPECT_EQ(Melding::sTekstOf(1012, QStringLiteral("reserve")), QStringLiteral("regel onvolledig / line incomplete"));

    // A new start empties them with the interface texts.
    ResetState();
    EXPECT_EQ(Melding::sTekstOf(1012, QStringLiteral("reserve")), QStringLiteral("reserve"));
}

// Every message text of the program is there in all four languages, each one naming the same values
// ("[MAP]", "[FOUT]" ...), and no two languages share the wording of a sentence.
TEST_F(LanguageTest, TheProgramsMessagesHaveEveryLanguageAndTheSameValues) {
    const QRegularExpression waarde(QStringLiteral("\\[[A-Z]+\\]"));
    const auto waarden = [&](const QString& t) {
        QStringList uit;
        for (auto it = waarde.globalMatch(t); it.hasNext();) uit << it.next().captured(0);
        uit.sort();
        return uit;
    };
    std::map<int, QStringList> teksten;
    for (const char* code : {"NL", "EN", "DE", "FR"}) {
        ASSERT_TRUE(LaadTaalTeksten(QString::fromLatin1(code)));
        for (int n = 400; n <= 412; ++n) teksten[n] << sTaalTeksten[n];
    }
    for (const auto& [nummer, talen] : teksten) {
        SCOPED_TRACE(nummer);
        ASSERT_EQ(talen.size(), 4);
        for (const QString& t : talen) {
            EXPECT_FALSE(t.trimmed().isEmpty());
            EXPECT_EQ(waarden(t), waarden(talen[0])) << t.toStdString();
        }
        EXPECT_EQ(QSet<QString>(talen.begin(), talen.end()).size(), 4) << talen.join(u'|').toStdString();
    }
}
