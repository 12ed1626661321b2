// The main window's windows and commands of the update check, the news, the about and help
// windows, the settings-file editor and the client-folder shortcut.
#include "bankdefs/SettingsFileEdit.h"
#include "settings/SettingsDatabase.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/main/MainWindowFixture.h"
#include "tests/ui/main/ModalDialog.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/ZetTaal.h"
#include "ui/support/WindowPlacement.h"
#include "ui/windows/Helpinfo.h"
#include "ui/windows/Updatebeschikbaar.h"
#include "ui/windows/WindowEdit.h"
#include "ui/windows/WindowMessage.h"
#include "ui/windows/info.h"

#include <QApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

// Drives the main window's menu commands for updates, news, about, help, settings editing and the
// folder shortcut, and looks at what opens, what is stored and which messages the recorder caught.
// SetUp() makes a local HTTP server the update server, so a test of the start check scripts the
// answer first, then writes its settings and opens the window; the thread runs the check and the
// update timer picks up the result. Windows that block are handled from inside their own event
// loop. TearDown() removes leftover windows before the main window's fixture is taken down.
class WindowOpenersTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(server.listening());
        settings.setIni(1, QStringLiteral("UPDATESERVER"), server.url(QString()).toString());
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != Hoofdscherm::Instance()) w->close();
        // Deferred deletes wait for an event loop; sending them now keeps closed windows from
        // turning up in the next round's topLevelWidgets().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Tests install choosers that hold references to their local variables, which are gone
        // once the test body has ended.
        setFolderChooser(nullptr);
        MainWindowTest::TearDown();
    }

    // The open new-version window, waiting for it up to `ms`.
    static Updatebeschikbaar* newVersionWindow(int ms) {
        QElapsedTimer t;
        t.start();
        // Looks at least once: with ms 0 it looks, waits 50 ms and returns null, since elapsed() <
        // 0 is false. So 0 suits a window that should be there already, or should not come.
        do {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* u = qobject_cast<Updatebeschikbaar*>(w); u && u->isVisible()) return u;
            wait(50);
        } while (t.elapsed() < ms);
        return nullptr;
    }
    // Waits until the background check has ended and the update timer has looked at its result.
    void waitForTheStartCheck(Hoofdscherm& w) {
        // The end of the thread is not enough: the timer looks at the result afterwards and then
        // stops, so both are waited for, up to 30 seconds.
        QElapsedTimer t;
        t.start();
        while ((w.ThreadUpdate()->isRunning() || w.TimerUpdate()->isActive()) && t.elapsed() < 30000) wait(50);
        ASSERT_FALSE(w.TimerUpdate()->isActive());
    }

    FakeHttpServer server;
};

namespace {

struct StartCheckCase {
    QByteArray body;
    int status;
    bool window;
    const char* notes;
};

}  // namespace

TEST_F(WindowOpenersTest, TheStartCheckOpensTheNewVersionWindowOnlyForANewerVersion) {
    // The parts of the version compare as numbers: 2.10 is newer than 2.09 because 10 is above 9,
    // while 2.1 is older because 1 is below 9. 10.00 is newer although it sorts before 2.09 as
    // text. A /n in the notes becomes a line break, and an answer without '|' gives empty notes.
    // An HTML page, status 500 and an empty body open nothing.
    const StartCheckCase cases[] = {
        {"2.10|a/nb", 200, true, "a\nb"},
        {"10.00|tien", 200, true, "tien"},
        {"3.0", 200, true, ""},
        {"2.09|x", 200, false, ""},
        {"2.1|x", 200, false, ""},
        {"<html><body>2.10|x</body></html>", 200, false, ""},
        {"2.10|x", 500, false, ""},
        {"", 200, false, ""},
    };
    for (const StartCheckCase& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        server.setScript({FakeHttpServer::Answer{c.status, {}, c.body}});
        // The same server serves all the rounds, so the new request is counted from the number
        // reached so far.
        const qsizetype before = server.requests().size();
        settingsFile("UPDATE=true\r\n");
        Hoofdscherm& w = openWindow();
        waitForTheStartCheck(w);
        EXPECT_EQ(server.requests().size(), before + 1);
        Updatebeschikbaar* nieuw = newVersionWindow(c.window ? 10000 : 0);
        ASSERT_EQ(nieuw != nullptr, c.window);
        if (nieuw) {
            EXPECT_EQ(nieuw->TAupdate()->toPlainText(), QString::fromUtf8(c.notes));
        }
        // Start-up runs once per window, so the next row needs a new one. The last SetUp() is
        // matched by the TearDown() that GoogleTest calls itself; w and nieuw are not to be used
        // past this point.
        TearDown();
        SetUp();
    }
}

TEST_F(WindowOpenersTest, WithTheCheckOffNothingIsAsked) {
    settingsFile("UPDATE=false\r\n");
    Hoofdscherm& w = openWindow();
    wait(1300);
    EXPECT_FALSE(w.ThreadUpdate()->isRunning() || w.ThreadUpdate()->isFinished());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WindowOpenersTest, TheMenuCheckAsksAtOnceUnlessTheStartCheckIsStillRunning) {
    // The start check is slow to answer: switching the check on meanwhile sends no second request.
    server.setScript({FakeHttpServer::Answer{200, {}, "2.10|van de start", 1200}});
    settingsFile("UPDATE=true\r\n");
    Hoofdscherm& w = openWindow();
    QElapsedTimer started;
    started.start();
    // The thread need not be running yet when openWindow() returns. The menu command must fall
    // within the slow answer, so the test waits until the thread is seen running.
    do wait(50);
    while (!w.ThreadUpdate()->isRunning() && started.elapsed() < 5000);
    ASSERT_TRUE(w.ThreadUpdate()->isRunning());
    item("MupdateAAN")->trigger();
    waitForTheStartCheck(w);
    EXPECT_EQ(server.requests().size(), 1);
    Updatebeschikbaar* nieuw = newVersionWindow(10000);
    ASSERT_NE(nieuw, nullptr);
    EXPECT_EQ(nieuw->TAupdate()->toPlainText(), QStringLiteral("van de start"));
    // This window must be gone, or the next newVersionWindow() could return it instead of the one
    // from the menu.
    nieuw->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Afterwards the menu command checks on the spot.
    server.setScript({FakeHttpServer::Answer{200, {}, "2.11|uit het menu"}});
    item("MupdateAAN")->trigger();
    // No waiting in between: the menu check has asked the server and opened its window by the time
    // trigger() returns.
    EXPECT_EQ(server.requests().size(), 2);
    nieuw = newVersionWindow(0);
    ASSERT_NE(nieuw, nullptr);
    EXPECT_EQ(nieuw->TAupdate()->toPlainText(), QStringLiteral("uit het menu"));
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("UPDATE"), 1), QStringLiteral("true"));
}

TEST_F(WindowOpenersTest, TheNewsWindowClosesItselfAtStartUp) {
    settingsFile("UPDATE=false\r\n");
    Hoofdscherm& w = openWindow();
    wait(1300);
    EXPECT_FALSE(w.TimerMessage()->isActive());
    // Without this, a closed window that still awaits its deletion would be found by the loop
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<WindowMessage*>(top), nullptr);
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("SHOWNEWS"), 1), QString());
    EXPECT_FALSE(Conversie::bNieuwsNietTonen);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(WindowOpenersTest, AboutAndHelpOpenOverTheMainWindowOnce) {
    settingsFile("UPDATE=false\r\n");
    Hoofdscherm& w = openWindow();
    item("InfoOver")->trigger();
    info* over = info::ImplicitInstance();
    EXPECT_TRUE(over->isVisible());
    EXPECT_EQ(over->geometry().topLeft(), centredOver(w.geometry(), over->size()));
    item("InfoToolStripMenuItem")->trigger();
    EXPECT_EQ(info::ImplicitInstance(), over);

    item("HelpHelp")->trigger();
    Helpinfo* help = Helpinfo::ImplicitInstance();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->geometry().topLeft(), centredOver(w.geometry(), help->size()));
    EXPECT_EQ(help->windowTitle(), tekst(4));
    EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.front().text.toStdString();
}

TEST_F(WindowOpenersTest, EditingTheSettingsFileThroughTheEditor) {
    ASSERT_TRUE(Conversie::ZetDatabaseSleutel(dir.root()));
    ASSERT_TRUE(Conversie::MaakDatabase());
    Conversie::fInstellingenMap = dir.root();
    settingsFile("UPDATE=false\r\nVERSIE=2.09\r\n");
    Hoofdscherm& w = openWindow();
    QString shown;
    // Queued before the trigger, because the command blocks in the editor's modal loop; the timer
    // fires inside that loop and ends it with OK.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<WindowEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        shown = editor->TAedit()->toPlainText();
        // The text shown ends in a line break, so the appended paragraph leaves an empty line
        // before it. The '\v' stays inside the paragraph.
        editor->TAedit()->appendPlainText(QStringLiteral("NIEUW=1\vNOG=2"));
        editor->PBok()->click();
    });
    item("MBewerkINIbestand")->trigger();
    EXPECT_EQ(shown, QStringLiteral("[Algemeen]\nUPDATE=false\nVERSIE=2.09\n"));
    QFile f(dir.path(QStringLiteral("kastrel.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The editor's line breaks become \r\n and the '\v' becomes a lone \r, which still ends a line
    // for sINIlees(): NOG is read as 2 below. Nothing is added after the last line.
    EXPECT_EQ(f.readAll(), QByteArray("[Algemeen]\r\nUPDATE=false\r\nVERSIE=2.09\r\n\r\nNIEUW=1\rNOG=2"));
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("NOG"), 1), QStringLiteral("2"));
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.back().text, QString::fromUtf8(Upgrade::kHerstartMelding));
    (void)w;
}

TEST_F(WindowOpenersTest, TheShortcutCommandWritesALauncherIntoTheChosenFolder) {
    settingsFile("UPDATE=false\r\n");
    openWindow();
    const QString folder = dir.path(QStringLiteral("Klant \"A\" $x 100%"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString askedTitle;
    setFolderChooser([&](QWidget*, const QString& title, const QString&, const QString&) {
        askedTitle = title;
        return folder;
    });
    item("InstMsnelkoppeling")->trigger();
    EXPECT_EQ(askedTitle, QStringLiteral("Selecteer klantmap"));
    QFile launcher(QDir(folder).filePath(QStringLiteral("Kastrel.desktop")));
    ASSERT_TRUE(launcher.open(QIODevice::ReadOnly));
    // Quotes and dollars get two backslashes, because the Exec quoting and the desktop file's own
    // string escaping are applied one on top of the other; percent is doubled because a single one
    // starts a field code. The folder name ends as Klant \\"A\\" \\$x 100%%, with a slash behind
    // it.
    EXPECT_TRUE(launcher.readAll().contains(
        "Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" -I \"" +
        QDir::fromNativeSeparators(folder).replace(u'"', QStringLiteral("\\\\\"")).replace(u'$', QStringLiteral("\\\\$")).replace(u'%', QStringLiteral("%%")).toUtf8() +
        "/\"\n"));
    EXPECT_TRUE(recorder.messages.empty());

    // Cancelled: nothing is written. A folder that is gone: the failure is told.
    setFolderChooser([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    item("InstMsnelkoppeling")->trigger();
    EXPECT_TRUE(recorder.messages.empty());
    setFolderChooser(
        [&](QWidget*, const QString&, const QString&, const QString&) { return dir.path(QStringLiteral("weg")); });
    item("InstMsnelkoppeling")->trigger();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages.front().text.contains(QStringLiteral("snelkoppeling")));
}

// A launcher that cannot be written is told in the interface language, with the folder and the reason.
TEST_F(WindowOpenersTest, TheShortcutFailureIsToldInTheInterfaceLanguage) {
    settingsFile("UPDATE=false\r\n");
    openWindow();
    const QString weg = dir.path(QStringLiteral("weg"));
    setFolderChooser([&](QWidget*, const QString&, const QString&, const QString&) { return weg; });
    const struct {
        const char* taal;
        QString voor, na;  // the text before and after the folder, then the reason
    } gevallen[] = {
        {"NL", QStringLiteral("De snelkoppeling kon niet in "), QStringLiteral(" worden gemaakt: ")},
        {"EN", QStringLiteral("The shortcut could not be made in "), QStringLiteral(": ")},
        {"DE", QStringLiteral("Die Verknüpfung konnte nicht in "), QStringLiteral(" angelegt werden: ")},
        {"FR", QStringLiteral("Le raccourci n'a pas pu être créé dans "), QStringLiteral(" : ")},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.taal);
        Conversie::sTaalCode = QString::fromLatin1(g.taal);
        Conversie::ZetTaal();
        // Cleared so that the one message counted and read below belongs to this language.
        recorder.messages.clear();
        item("InstMsnelkoppeling")->trigger();
        ASSERT_EQ(recorder.messages.size(), 1u);
        const QString tekst = recorder.messages.front().text;
        EXPECT_TRUE(tekst.startsWith(g.voor + weg + g.na)) << tekst.toStdString();
        EXPECT_GT(tekst.size(), (g.voor + weg + g.na).size()) << "the reason is missing";
        EXPECT_FALSE(tekst.contains(QStringLiteral(" / "))) << tekst.toStdString();
    }
}

// The shortcut command's own folder dialog: its title, prompt and button, in the documents folder, or
// in the home folder with no name typed in when there is none. Nothing is written when it is cancelled.
TEST_F(WindowOpenersTest, TheClientFolderDialogAsksWithItsPromptFromAFolderThatExists) {
    settingsFile("UPDATE=false\r\n");
    Hoofdscherm& w = openWindow();
    QCoreApplication::sendPostedEvents();  // the window's start-up has settled
    const QString home = dir.path(QStringLiteral("thuis"));
    ASSERT_TRUE(QDir().mkpath(home));
    // HOME belongs to the whole process, so the old value is kept and put back at the end.
    const QByteArray vorigeHome = qgetenv("HOME");
    qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    const QString documenten = QDir(home).filePath(QStringLiteral("Documents"));
    // The order matters: Documents must still be missing in the first round, and once made it
    // stays.
    for (const bool metDocumenten : {false, true}) {
        SCOPED_TRACE(metDocumenten);
        if (metDocumenten) {
            ASSERT_TRUE(QDir().mkpath(documenten));
        }
        // No chooser is installed here, so the real dialog opens. The second function inspects it
        // while the command is blocked; an ASSERT in there leaves that function, not the test.
        const bool getoond = whileModal<QFileDialog>([&] { makeClientFolderShortcut(w); }, [&](QFileDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Selecteer klantmap"));
            auto* vraag = d.findChild<QLabel*>(QStringLiteral("prompt"));
            ASSERT_TRUE(vraag);
            EXPECT_TRUE(vraag->isVisible());
            EXPECT_EQ(vraag->text(), QStringLiteral("Kies een map waar u een snelkoppeling naar de Kastrel wil toevoegen "
                                                    "en waarbij de instellingen in de klantmap worden bewaard."));
            EXPECT_EQ(d.directory().absolutePath(), metDocumenten ? documenten : home);
            // The names fileNameEdit, buttonBox and lookInCombo belong to Qt's own file dialog; a
            // native one would not offer these children. A start path to a missing Documents
            // folder could end up here as a typed name.
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QString());
            auto* knoppen = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_TRUE(knoppen);
            QAbstractButton* kies = nullptr;
            for (QAbstractButton* b : knoppen->buttons())
                if (knoppen->buttonRole(b) == QDialogButtonBox::AcceptRole) kies = b;
            ASSERT_TRUE(kies);
            EXPECT_EQ(kies->text(), QStringLiteral("Selecteer"));
            EXPECT_TRUE(kies->isEnabled());
            // The prompt stands above the folder and is not cut off.
            EXPECT_LT(vraag->geometry().bottom(), d.findChild<QWidget*>(QStringLiteral("lookInCombo"))->geometry().top());
            // For wrapped text the height needed depends on the width the label got, hence
            // heightForWidth().
            EXPECT_GE(vraag->height(), vraag->heightForWidth(vraag->width()));
            if (metDocumenten) saveScreenshot(d, QStringLiteral("ClientFolderDialog"));
        });
        EXPECT_TRUE(getoond);
        EXPECT_FALSE(QFile::exists(QDir(documenten).filePath(QStringLiteral("Kastrel.desktop"))));
        EXPECT_TRUE(recorder.messages.empty());
    }
    qputenv("HOME", vorigeHome);
}
