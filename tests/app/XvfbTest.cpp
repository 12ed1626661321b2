// The real program on a virtual display: started without arguments (or with a client folder), its
// window found and pictured, used through its menus and file dialogs, and closed through its own menu
// command "Bestand > Einde".
#include "tests/support/Judges.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

struct Result {
    int exitCode = -1;
    QString out;
};

Result run(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 20000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Result r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return r;
}

// An X server of the test's own: Xvfb picks a free display and reports its number. It does not
// reset when its last client leaves, so a program started after another finds it as it was.
class VirtualDisplay {
public:
    bool start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return false;
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QElapsedTimer timer;
        timer.start();
        QByteArray number;
        while (!number.contains('\n') && timer.elapsed() < 15000) {
            if (server_.state() == QProcess::NotRunning) return false;
            server_.waitForReadyRead(200);
            number += server_.readAllStandardOutput();
        }
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return number.contains('\n');
    }
    ~VirtualDisplay() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) server_.kill();
            server_.waitForFinished();
        }
    }
    QString display() const { return display_; }
    // For a failure message: whether the server still runs, and what it said when it ended.
    std::string state() {
        if (server_.state() != QProcess::NotRunning) return "the X server " + display_.toStdString() + " runs";
        return "the X server " + display_.toStdString() + " ended with " + std::to_string(server_.exitCode()) + ": " +
               server_.readAllStandardError().toStdString();
    }

private:
    QProcess server_;
    QString display_;
};

class XvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is missing: run tools/install-deps.sh";
        ASSERT_TRUE(screen.start()) << "Xvfb did not start: run tools/install-deps.sh";
        env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "KASTREL_RESOURCES_DIR"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("DISPLAY"), screen.display());
        env.insert(QStringLiteral("HOME"), work.path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work.path(QStringLiteral("run")));
        env.insert(QStringLiteral("KASTREL_SETTINGS_DIR"), settings());
        ASSERT_TRUE(QDir().mkpath(work.path(QStringLiteral("run"))));
        QFile::setPermissions(work.path(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString settings() const { return work.path(QStringLiteral("instellingen")); }

    Result tool(const QStringList& args, int timeoutMs = 20000) { return run(xdotool, args, env, timeoutMs); }

    // The id of the first visible window whose title begins with `title`, waiting for it to appear.
    QString findWindow(const QString& title) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            const Result r = tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   u'^' + QRegularExpression::escape(title)},
                                  5000);
            if (r.exitCode == 0 && !r.out.isEmpty()) return r.out.section(u'\n', 0, 0);
            QThread::msleep(200);
        }
        return {};
    }

    void grab(const QString& name) {
        QDir().mkpath(QStringLiteral(KASTREL_SCREENSHOT_DIR));
        const QString path = QStringLiteral(KASTREL_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
        EXPECT_EQ(run(QStringLiteral(KASTREL_GRABSCREEN), {path}, env).exitCode, 0);
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
    }

    // Opens the menu "Bestand" with the mouse and chooses its last item, "Einde", with the keyboard.
    void chooseEnd(const QString& window) {
        ASSERT_EQ(tool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("25"),
                        QStringLiteral("9"), QStringLiteral("click"), QStringLiteral("1")})
                      .exitCode,
                  0);
        QThread::msleep(600);
        grab(QStringLiteral("Xvfb_Hoofdscherm_menu"));
        ASSERT_EQ(tool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}).exitCode, 0);
    }

    // Chooses "Bestand > Einde"; the program ends normally with exit code 0.
    void endThroughTheMenu(QProcess& kastrel, const QString& window) {
        chooseEnd(window);
        const bool ended = kastrel.waitForFinished(20000);
        if (!ended) {
            kastrel.kill();
            kastrel.waitForFinished();
        }
        ASSERT_TRUE(ended) << "the program did not end";
        EXPECT_EQ(kastrel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kastrel.exitCode(), 0) << kastrel.readAllStandardError().toStdString();
    }

    // The id of the first visible window whose title is exactly `title`, if one shows within `ms`.
    QString windowNamed(const QString& title, int ms) {
        QElapsedTimer timer;
        timer.start();
        do {
            const Result r = tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   u'^' + QRegularExpression::escape(title) + u'$'},
                                  5000);
            if (r.exitCode == 0 && !r.out.isEmpty()) return r.out.section(u'\n', 0, 0);
            QThread::msleep(200);
        } while (timer.elapsed() < ms);
        return {};
    }

    // Opens the menu "Bestand", chooses its item number `item` (1 = the first) with the keyboard and
    // types a full path into the file dialog that opens with this title, then confirms it. A menu
    // that was not open yet when the keys came (a slow machine) is tried again.
    void openThroughFileMenu(const QString& window, int item, const QString& title, const QString& path) {
        QString dialog;
        for (int attempt = 1; attempt <= 3 && dialog.isEmpty(); ++attempt) {
            ASSERT_EQ(tool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("25"),
                            QStringLiteral("9"), QStringLiteral("click"), QStringLiteral("1")})
                          .exitCode,
                      0);
            QThread::msleep(600 * attempt);
            QStringList keys{QStringLiteral("key")};
            for (int i = 0; i < item; ++i) keys << QStringLiteral("Down");
            keys << QStringLiteral("Return");
            ASSERT_EQ(tool(keys).exitCode, 0);
            dialog = windowNamed(title, 10000);
            if (dialog.isEmpty()) tool({QStringLiteral("key"), QStringLiteral("Escape")});
        }
        ASSERT_FALSE(dialog.isEmpty()) << "no file dialog " << title.toStdString();
        QThread::msleep(500);
        ASSERT_EQ(tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog}).exitCode, 0);
        ASSERT_EQ(tool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}).exitCode, 0);
        ASSERT_EQ(tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), path}).exitCode, 0);
        ASSERT_EQ(tool({QStringLiteral("key"), QStringLiteral("Return")}).exitCode, 0);
    }

    // Confirms every message box ("Kastrel") that shows within a moment; returns how many there were.
    int confirmMessages() {
        int count = 0;
        for (QString box = windowNamed(QStringLiteral("Kastrel"), 2500); !box.isEmpty() && count < 5;
             box = windowNamed(QStringLiteral("Kastrel"), 1500)) {
            QThread::msleep(300);
            EXPECT_EQ(tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}).exitCode, 0);
            EXPECT_EQ(tool({QStringLiteral("key"), QStringLiteral("Return")}).exitCode, 0);
            QThread::msleep(500);
            ++count;
        }
        return count;
    }

    // A settings file in `folder`; the version check at start asks this machine, where nothing
    // listens, never the internet.
    void writeIni(const QString& folder, const QByteArray& extra = {}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile start(QDir(folder).filePath(QStringLiteral("kastrel.ini")));
        ASSERT_TRUE(start.open(QIODevice::WriteOnly));
        start.write("[Algemeen]\r\nUPDATESERVER=http://127.0.0.1:1\r\n" + extra);
    }

    // Starts the program and gives the id of its main window; empty (the program ended, a failure
    // added with what it said) when none shows.
    QString startMainWindow(QProcess& kastrel, const QStringList& args = {}) {
        kastrel.setProcessEnvironment(env);
        kastrel.start(QStringLiteral(KASTREL_EXE), args);
        const QString window = findWindow(QStringLiteral("Kastrel 2.11"));
        if (window.isEmpty()) {
            kastrel.kill();
            kastrel.waitForFinished();
            ADD_FAILURE() << "no window: " << kastrel.readAllStandardError().toStdString() << "\n" << screen.state();
        }
        return window;
    }

    // Saves the statement through "Bestand" and the save dialog, waits for the file and confirms
    // the messages that follow.
    void saveThroughFileMenu(const QString& window, const QString& target) {
        openThroughFileMenu(window, 2, QStringLiteral("Save MT940 bestand als..."), target);  // "MT940 opslaan als"
        ASSERT_FALSE(HasFatalFailure());
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(target) && timer.elapsed() < 15000) QThread::msleep(200);
        ASSERT_TRUE(QFileInfo::exists(target)) << "nothing was saved";
        QThread::msleep(500);
        confirmMessages();
    }

    QString xdotool;
    VirtualDisplay screen;
    QProcessEnvironment env;
    TempDir work;
};

}  // namespace

TEST_F(XvfbTest, TheProgramOpensItsWindowAndClosesThroughItsMenu) {
    const struct {
        const char* name;
        bool clientFolder;
    } cases[] = {{"Xvfb_Hoofdscherm", false}, {"Xvfb_Hoofdscherm_klantmap", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString client = work.path(QStringLiteral("klant K001"));
        ASSERT_TRUE(QDir().mkpath(client));
        const QString folder = c.clientFolder ? client : settings();
        writeIni(folder);
        ASSERT_FALSE(HasFatalFailure());

        QProcess kastrel;
        const QString window =
            startMainWindow(kastrel, c.clientFolder ? QStringList{QStringLiteral("-I"), client} : QStringList{});
        if (window.isEmpty()) return;
        const Result title = tool({QStringLiteral("getwindowname"), window});
        EXPECT_EQ(title.out, c.clientFolder ? QStringLiteral("Kastrel 2.11 - ") + client + u'/'
                                            : QStringLiteral("Kastrel 2.11"));
        QThread::msleep(800);
        grab(QString::fromLatin1(c.name));

        endThroughTheMenu(kastrel, window);
        ASSERT_FALSE(HasFatalFailure());

        QFile ini(QDir(folder).filePath(QStringLiteral("kastrel.ini")));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << ini.fileName().toStdString();
        const QByteArray written = ini.readAll();
        EXPECT_TRUE(written.startsWith("[Algemeen]\r\n"));
        EXPECT_TRUE(written.contains("\r\nTAAL=NL\r\n")) << written.toStdString();
        EXPECT_TRUE(written.contains("\r\nUPDATE=true\r\n"));
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("main.sqlite"))));
    }
}

// A client folder that does not exist is not made: the program says so and ends.
TEST_F(XvfbTest, AMissingClientFolderIsReportedAndNotMade) {
    const QString client = work.path(QStringLiteral("K404"));
    QProcess kastrel;
    kastrel.setProcessEnvironment(env);
    kastrel.start(QStringLiteral(KASTREL_EXE), {QStringLiteral("-I"), client});
    const QString box = findWindow(QStringLiteral("Kastrel"));
    ASSERT_FALSE(box.isEmpty()) << "no message";
    QThread::msleep(500);
    grab(QStringLiteral("Xvfb_klantmap_ontbreekt"));
    ASSERT_EQ(tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}).exitCode, 0);
    ASSERT_EQ(tool({QStringLiteral("key"), QStringLiteral("Return")}).exitCode, 0);
    ASSERT_TRUE(kastrel.waitForFinished(20000));
    EXPECT_EQ(kastrel.exitCode(), 6);
    EXPECT_FALSE(QFileInfo::exists(client));
    EXPECT_FALSE(QFileInfo::exists(QDir(settings()).filePath(QStringLiteral("kastrel.ini"))));
}

// A client folder whose journal is a named pipe: the window says so and the program ends, waiting on
// nothing; the pipe stays and nothing is made.
TEST_F(XvfbTest, ASettingsEntryThatIsNoRegularFileIsReportedAndTheProgramEnds) {
    const QString client = work.path(QStringLiteral("K46"));
    ASSERT_TRUE(QDir().mkpath(client));
    const QString pijp = QDir(client).filePath(QStringLiteral("kastrel.journal"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pijp).constData(), 0600), 0);
    QProcess kastrel;
    kastrel.setProcessEnvironment(env);
    kastrel.start(QStringLiteral(KASTREL_EXE), {QStringLiteral("-I"), client});
    const QString box = findWindow(QStringLiteral("Kastrel"));
    ASSERT_FALSE(box.isEmpty()) << "no message";
    QThread::msleep(500);
    grab(QStringLiteral("Xvfb_geen_gewoon_bestand"));
    ASSERT_EQ(tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}).exitCode, 0);
    ASSERT_EQ(tool({QStringLiteral("key"), QStringLiteral("Return")}).exitCode, 0);
    ASSERT_TRUE(kastrel.waitForFinished(20000));
    EXPECT_EQ(kastrel.exitCode(), 6);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(pijp).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(client).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kastrel.journal")});
}

// The main road as a user walks it: open a bank file through the menu and the file dialog, save the
// statement through the menu and the save dialog; the written file passes the MT940 checker. A file no
// bank definition knows shows the error window.
TEST_F(XvfbTest, AFileOpenedAndSavedThroughTheMenusIsAValidStatement) {
    writeIni(settings());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QDir().mkpath(work.path(QStringLiteral("bank"))));
    const QString source = work.path(QStringLiteral("bank/rabobank-nl.csv"));
    const QString unknown = work.path(QStringLiteral("bank/geen-bank.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KASTREL_FIXTURES "/rabobank-nl.csv"), source));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KASTREL_FIXTURES "/geen-bank.csv"), unknown));
    const QString target = work.path(QStringLiteral("bank/afschrift.sta"));
    // The written statement would open in the text editor: a program that does nothing stands in.
    env.insert(QStringLiteral("KASTREL_EDITOR"), QStandardPaths::findExecutable(QStringLiteral("true")));

    QProcess kastrel;
    const QString window = startMainWindow(kastrel);
    if (window.isEmpty()) return;
    QThread::msleep(800);

    openThroughFileMenu(window, 1, QStringLiteral("Selecteer een CSV / Excel bestand"), source);
    ASSERT_FALSE(HasFatalFailure());
    confirmMessages();  // a new account: the opening balance is to be checked
    QThread::msleep(500);
    grab(QStringLiteral("Xvfb_Hoofdscherm_na_import"));

    saveThroughFileMenu(window, target);
    ASSERT_FALSE(HasFatalFailure());
    const Oordeel o = keurMt940Bestand(target);
    ASSERT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
    // With the day closing on (the setting's default at the first start) each booking day closes its
    // own statement; together they chain from the file's opening balance to its closing balance.
    ASSERT_FALSE(o.afschriften.empty()) << o.uitvoer.toStdString();
    EXPECT_EQ(o.afschriften.front().begin, 50000);
    EXPECT_EQ(o.afschriften.back().eind, 60000);
    std::vector<qint64> bedragen;
    qint64 saldo = 50000;
    for (const GelezenAfschrift& a : o.afschriften) {
        EXPECT_TRUE(a.rekening.startsWith(QStringLiteral("NL02RABO0123456789"))) << a.rekening.toStdString();
        EXPECT_EQ(a.begin, saldo) << "the statements do not chain";
        for (qint64 b : a.bedragen) {
            bedragen.push_back(b);
            saldo += b;
        }
        EXPECT_EQ(a.eind, saldo);
    }
    EXPECT_EQ(bedragen, (std::vector<qint64>{40000, -30000}));

    openThroughFileMenu(window, 1, QStringLiteral("Selecteer een CSV / Excel bestand"), unknown);
    ASSERT_FALSE(HasFatalFailure());
    const QString error = findWindow(QStringLiteral("Foutmelding details"));
    ASSERT_FALSE(error.isEmpty()) << "no error window";
    QThread::msleep(800);
    grab(QStringLiteral("Xvfb_Foutmelding"));
    // Neither Return nor Escape closes the error window: its OK button does.
    ASSERT_EQ(tool({QStringLiteral("mousemove"), QStringLiteral("--window"), error, QStringLiteral("558"),
                    QStringLiteral("520"), QStringLiteral("click"), QStringLiteral("1")})
                  .exitCode,
              0);
    QThread::msleep(500);
    confirmMessages();
    EXPECT_TRUE(windowNamed(QStringLiteral("Foutmelding details"), 0).isEmpty()) << "the error window stayed open";

    endThroughTheMenu(kastrel, window);
}

// A workbook opened through the menus is read by the workbook module, which the window road loads
// beside the window module, and saved as a statement.
TEST_F(XvfbTest, AWorkbookOpenedThroughTheMenusIsRead) {
    writeIni(settings(), "DAGAFSL=false\r\n");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QDir().mkpath(work.path(QStringLiteral("bank"))));
    const QString source = work.path(QStringLiteral("bank/argenta-be.xlsx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KASTREL_FIXTURES "/argenta-be.xlsx"), source));
    const QString target = work.path(QStringLiteral("bank/argenta.sta"));
    env.insert(QStringLiteral("KASTREL_EDITOR"), QStandardPaths::findExecutable(QStringLiteral("true")));

    QProcess kastrel;
    const QString window = startMainWindow(kastrel);
    if (window.isEmpty()) return;
    QThread::msleep(800);

    openThroughFileMenu(window, 1, QStringLiteral("Selecteer een CSV / Excel bestand"), source);
    ASSERT_FALSE(HasFatalFailure());
    confirmMessages();
    QThread::msleep(500);
    saveThroughFileMenu(window, target);
    ASSERT_FALSE(HasFatalFailure());
    const Oordeel o = keurMt940Bestand(target);
    ASSERT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
    std::vector<qint64> bedragen;
    for (const GelezenAfschrift& a : o.afschriften) bedragen.insert(bedragen.end(), a.bedragen.begin(), a.bedragen.end());
    EXPECT_EQ(bedragen, (std::vector<qint64>{-123456, 250000, -50, -100000000}));

    endThroughTheMenu(kastrel, window);
}
