/*
 * Checks the editing of the settings file by hand: the file is read and shown as text, the
 * confirmed text is written back, and the settings are loaded and upgraded again. The editor is
 * passed in as a function, so a test can answer with a text, cancel with nullopt, or disturb the
 * folder while the editor is open. The outcome is compared in three places: the bytes on disk, the
 * settings in memory and the messages in the recorder.
 */
#include "bankdefs/SettingsFileEdit.h"
#include "settings/BankDefinitionStore.h"
#include "settings/IniFile.h"
#include "tests/settings/SettingsDbFixture.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>

using namespace Conversie;
using Upgrade::Bewerking;

class SettingsFileEditTest : public SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        sProgrammaVersie = QStringLiteral("2.09");
        mappen.sAppMap = dir.path(QStringLiteral("appdata/Kastrel"));
        ASSERT_TRUE(QDir().mkpath(mappen.sAppMap));
        ini = QDir(mappen.sAppMap).filePath(QStringLiteral("kastrel.ini"));
        // The window's texts of the two failures, as the language database gives them.
        sTaalTeksten.set(411, QStringLiteral("Het instellingenbestand [BESTAND] kan niet worden gelezen: [FOUT]"));
        sTaalTeksten.set(412, QStringLiteral("Het instellingenbestand [BESTAND] kon niet worden opgeslagen; de "
                                             "wijzigingen zijn niet bewaard: [FOUT]"));
    }
    // Writes the bytes without translating line ends. The file is closed when f goes out of scope,
    // so the code under test finds it complete.
    void schrijf(const QByteArray& bytes) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray lees() {
        QFile f(ini);
        // A missing file gives a marker text, so that it cannot pass for an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // An editor that records what it was shown and answers `antwoord`.
    Upgrade::Editor editor(std::optional<QString> antwoord) {
        // The answer is copied into the function, but the list of shown texts belongs to the
        // fixture, so the function must not outlive the test.
        return [this, antwoord](const QString& tekst) {
            getoond << tekst;
            return antwoord;
        };
    }

    Upgrade::Mappen mappen;
    QString ini;
    QStringList getoond;
};

TEST_F(SettingsFileEditTest, ConfirmedTextIsWrittenWithVerticalTabsAsReturnsAndReadAgain) {
    schrijf("[Algemeen]\r\nTAAL=NL\r\nVERSIE=2.09\r\nUPDATE=true\r\n");
    ASSERT_TRUE(INIladen(ini));
    const Bewerking b = Upgrade::BewerkInstellingenbestand(
        mappen, ini, editor(QStringLiteral("[Algemeen]\nTAAL=EN\vVERSIE=2.09\nUPDATE=false\nNIEUW=j\u00e9\n")));
    EXPECT_EQ(b, Bewerking::Opgeslagen);
    ASSERT_EQ(getoond.size(), 1);
    EXPECT_EQ(getoond.front(), QStringLiteral("[Algemeen]\r\nTAAL=NL\r\nVERSIE=2.09\r\nUPDATE=true\r\n"));
    // The accented letter is written as its two bytes in UTF-8.
    EXPECT_EQ(lees(), QByteArray("[Algemeen]\r\nTAAL=EN\rVERSIE=2.09\r\nUPDATE=false\r\nNIEUW=j\xC3\xA9\r\n"));
    EXPECT_EQ(sINIlees(QStringLiteral("TAAL"), 1), QStringLiteral("EN"));
    // VERSIE stands behind the single CR, so finding it shows that the reader takes a lone return
    // as the end of a line.
    EXPECT_EQ(sINIlees(QStringLiteral("VERSIE"), 1), QStringLiteral("2.09"));
    EXPECT_EQ(sINIlees(QStringLiteral("UPDATE"), 1), QStringLiteral("false"));
    EXPECT_EQ(sINIlees(QStringLiteral("NIEUW"), 1), QStringLiteral("j\u00e9"));
    // The merge ran again: the built-in definitions are in table Codes.
    EXPECT_GT(count("SELECT COUNT(*) FROM Codes"), 400);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages.front().text, QString::fromUtf8(Upgrade::kHerstartMelding));
}

TEST_F(SettingsFileEditTest, AnEditedOlderVersionRunsTheLaterStepsBeforeTheNotice) {
    schrijf("[Algemeen]\r\nVERSIE=2.09\r\n");
    ASSERT_TRUE(INIladen(ini));
    // The text sets the version back from 2.09 to 2.05. The upgrade that follows must bring it to
    // 2.09 again and keep the 2.05 as the version it came from.
    EXPECT_EQ(Upgrade::BewerkInstellingenbestand(mappen, ini, editor(QStringLiteral("[Algemeen]\r\nVERSIE=2.05\r\n"))),
              Bewerking::Opgeslagen);
    EXPECT_EQ(sINIlees(QStringLiteral("VERSIE"), 1), QStringLiteral("2.09"));
    EXPECT_EQ(sINIlees(QStringLiteral("UPDATEFROM"), 1), QStringLiteral("2.05"));
    // Looks at the last message only, because the notice has to come after whatever the upgrade
    // steps report.
    EXPECT_EQ(recorder.messages.back().text, QString::fromUtf8(Upgrade::kHerstartMelding));
}

TEST_F(SettingsFileEditTest, CancelChangesNothingAndOkWithoutChangeRewritesTheSameFile) {
    const QByteArray origineel("[Algemeen]\r\nTAAL=DE\r\nVERSIE=2.09\r\n");
    schrijf(origineel);
    ASSERT_TRUE(INIladen(ini));
    // The value in memory now differs from the file, which shows whether the file was loaded
    // again: FR must survive a cancel, and DE must return after OK.
    INIschrijf(QStringLiteral("TAAL"), 1, QStringLiteral("FR"), false);  // changed in memory only

    EXPECT_EQ(Upgrade::BewerkInstellingenbestand(mappen, ini, editor(std::nullopt)), Bewerking::Geannuleerd);
    EXPECT_EQ(lees(), origineel);
    EXPECT_EQ(sINIlees(QStringLiteral("TAAL"), 1), QStringLiteral("FR"));
    EXPECT_TRUE(recorder.messages.empty());

    // The editor gives its lines with LF, as the text area does.
    EXPECT_EQ(Upgrade::BewerkInstellingenbestand(mappen, ini, editor(QString::fromUtf8(origineel).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))),
              Bewerking::Opgeslagen);
    // The line feeds from the editor are turned back into CR LF, so an unchanged text gives the
    // same bytes.
    EXPECT_EQ(lees(), origineel);
    EXPECT_EQ(sINIlees(QStringLiteral("TAAL"), 1), QStringLiteral("DE"));
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST_F(SettingsFileEditTest, AMissingFileStartsEmptyAndAFailedWriteKeepsEverything) {
    EXPECT_EQ(Upgrade::BewerkInstellingenbestand(mappen, ini, editor(QStringLiteral("[Algemeen]\nTAAL=EN\nVERSIE=2.09\n"))),
              Bewerking::Opgeslagen);
    // A file that does not exist is no failure: the editor opens with an empty text and the file
    // is made on OK.
    EXPECT_EQ(getoond.front(), QString());
    EXPECT_EQ(lees(), QByteArray("[Algemeen]\r\nTAAL=EN\r\nVERSIE=2.09\r\n"));

    // The folder goes while the editor is open (a stick pulled out): the write fails and says so.
    recorder.messages.clear();
    const QString weg = dir.path(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(weg));
    const QString elders = QDir(weg).filePath(QStringLiteral("kastrel.ini"));
    // Removes the folder inside the editor call, thus after the reading and before the writing.
    const Bewerking b = Upgrade::BewerkInstellingenbestand(mappen, elders, [&](const QString&) {
        QDir(weg).removeRecursively();
        return std::optional<QString>(QStringLiteral("[Algemeen]\nTAAL=NL\n"));
    });
    EXPECT_EQ(b, Bewerking::NietOpgeslagen);
    // EN comes from the first half of the test; the NL that could not be written must not reach
    // the settings in memory either.
    EXPECT_EQ(sINIlees(QStringLiteral("TAAL"), 1), QStringLiteral("EN"));
    ASSERT_EQ(recorder.messages.size(), 1u);
    // Compares the start of the message only, since the reason at its end comes from the system
    // and differs by platform.
    EXPECT_TRUE(recorder.messages.front().text.startsWith(
        QStringLiteral("Het instellingenbestand %1 kon niet worden opgeslagen; de wijzigingen zijn niet bewaard: ")
            .arg(elders)))
        << recorder.messages.front().text.toStdString();

    // A settings file that cannot be read is not shown.
    ASSERT_TRUE(QDir().mkpath(dir.path(QStringLiteral("map/kastrel.ini"))));
    getoond.clear();
    EXPECT_EQ(Upgrade::BewerkInstellingenbestand(mappen, dir.path(QStringLiteral("map/kastrel.ini")),
                                                 editor(QStringLiteral("x"))),
              Bewerking::NietGelezen);
    EXPECT_TRUE(getoond.isEmpty());
}

// The file is shown in its own encoding; bytes that are no text are not shown and stay as they are.
TEST_F(SettingsFileEditTest, TheFileIsShownInItsEncodingAndBytesThatAreNoTextAreNotShown) {
    // The accented letter makes the encodings differ; plain ASCII would look the same in UTF-8 and
    // Latin-1.
    const QString tekst = QStringLiteral("[Algemeen]\r\nBRONDIR=C:\\Café\r\n");
    QStringEncoder le(QStringConverter::Utf16LE);
    // The mark of the first case must not show up in the text. In the last case the byte E9 would
    // open a sequence of three bytes in UTF-8, but a CR follows, so the bytes are no valid text.
    const struct {
        const char* naam;
        QByteArray bytes;
        bool getoond;
    } gevallen[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + tekst.toUtf8(), true},
        {"UTF-16 LE without a mark", QByteArray(le(tekst)), true},
        {"Latin-1", "[Algemeen]\r\nBRONDIR=C:\\Caf\xE9\r\n", false},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        schrijf(g.bytes);
        // The cases share one fixture, so what the previous one recorded has to go first.
        getoond.clear();
        recorder.messages.clear();
        // The editor cancels each time, so a readable file ends as cancelled and the unreadable
        // one ends before the editor is called.
        EXPECT_EQ(Upgrade::BewerkInstellingenbestand(mappen, ini, editor(std::nullopt)),
                  g.getoond ? Bewerking::Geannuleerd : Bewerking::NietGelezen);
        EXPECT_EQ(getoond, g.getoond ? QStringList{tekst} : QStringList{});
        EXPECT_EQ(lees(), g.bytes);
        // A cancel is silent, while a file that cannot be shown gives one message.
        EXPECT_EQ(recorder.messages.size(), g.getoond ? 0u : 1u);
    }
}
