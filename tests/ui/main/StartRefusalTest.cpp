// The program's start on the window road, refused before its settings are opened: the message box
// speaks the language the settings file of the folder names.
#include "app/Startup.h"
#include "app/Venster.h"
#include "tests/support/KastrelTest.h"
#include "tests/ui/main/ModalDialog.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts the program through Kastrel::Start with a client folder whose kastrel.lock is a hard link
// to a user's file, and checks the refusal: the message text per language, exit value 6 and an
// unchanged user file. SetUp() sets the runtime, settings and resources folders through the
// environment and registers the window road; TearDown() undoes both, as they hold for the whole
// process. The language under test is written as TAAL into the folder's kastrel.ini before the
// start.
class StartRefusalTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ASSERT_TRUE(werk.isValid());
        // The XDG rules ask for a runtime folder that its owner alone can enter, mode 0700.
        ASSERT_EQ(::chmod(QFile::encodeName(werk.path()).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", werk.path().toUtf8());
        qputenv("KASTREL_SETTINGS_DIR", werk.filePath(QStringLiteral("instellingen")).toUtf8());
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        Kastrel::ZetVensterweg(&Kastrel::StartVenster);
    }
    void TearDown() override {
        Kastrel::ZetVensterweg(nullptr);
        for (const char* naam : {"XDG_RUNTIME_DIR", "KASTREL_SETTINGS_DIR", "KASTREL_RESOURCES_DIR"}) qunsetenv(naam);
        Conversie::bBatchModus = false;
        KastrelTest::TearDown();
    }
    QTemporaryDir werk;
};

}  // namespace

// A client folder whose lock file is a second name of a user's file: the refusal, in each language.
TEST_F(StartRefusalTest, ARefusalBeforeTheSettingsAreOpenedIsInTheLanguageOfTheSettingsFile) {
    const struct {
        const char* taal;
        const char* deel;  // of text 1245 in that language
    } gevallen[] = {
        {"NL", "heeft 2 namen (harde koppelingen): het is geen eigen bestand van het programma."},
        {"EN", "has 2 names (hard links): it is not one of the program's own files."},
        {"DE", "hat 2 Namen (harte Links): Es ist keine eigene Datei des Programms."},
        {"FR", "porte 2 noms (liens physiques) : ce n'est pas un fichier propre au programme."},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.taal);
        const QString klant = werk.filePath(QStringLiteral("klant-") + QLatin1String(g.taal));
        ASSERT_TRUE(QDir().mkpath(klant));
        {
            QFile ini(QDir(klant).filePath(QStringLiteral("kastrel.ini")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            // The QFile closes at the end of this block, so the line is in the file before Start()
            // is called.
            ini.write("[Algemeen]\r\nTAAL=" + QByteArray(g.taal) + "\r\n");
        }
        const QString gebruiker = werk.filePath(QStringLiteral("klant.txt"));
        QFile::remove(gebruiker);
        {
            QFile f(gebruiker);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("van de klant\n");
        }
        const QString slot = QDir(klant).filePath(QStringLiteral("kastrel.lock"));
        // After this call the user's file has two names, the count that the expected texts speak
        // of.
        ASSERT_EQ(::link(QFile::encodeName(gebruiker).constData(), QFile::encodeName(slot).constData()), 0);

        int afloop = -1;
        QString tekst;
        // Start() does not return while the box is open, so the second function copies the text
        // out during that time.
        const bool getoond = whileModal<QMessageBox>(
            [&] { afloop = Kastrel::Start({QStringLiteral("kastrel"), QStringLiteral("-I"), klant}); },
            [&](QMessageBox& box) { tekst = box.text(); }, 0);
        // Placed before the next ASSERT, which would leave the test on failure.
        setHost(&recorder);
        ASSERT_TRUE(getoond) << "no message box";
        EXPECT_EQ(afloop, 6);
        EXPECT_TRUE(tekst.startsWith(QDir::toNativeSeparators(slot) + u' ' + QString::fromUtf8(g.deel))) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QStringLiteral(" / "))) << tekst.toStdString();
        // kastrel.lock is the same file under another name, so anything written through it would
        // show up in this content.
        QFile f(gebruiker);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("van de klant\n"));
        ASSERT_EQ(::unlink(QFile::encodeName(slot).constData()), 0);
    }
}
