// The real program on a virtual display: started without arguments (or with a client folder), its
// window found and pictured, and closed through its own menu command "Bestand > Einde".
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

// An X server of the test's own: Xvfb picks a free display and reports its number.
class VirtualDisplay {
public:
    bool start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return false;
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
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
        // The version check at start asks this machine, where nothing listens, never the internet.
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile start(QDir(folder).filePath(QStringLiteral("kastrel.ini")));
        ASSERT_TRUE(start.open(QIODevice::WriteOnly));
        start.write("[Algemeen]\r\nUPDATESERVER=http://127.0.0.1:1\r\n");
        start.close();

        QProcess kastrel;
        kastrel.setProcessEnvironment(env);
        kastrel.start(QStringLiteral(KASTREL_EXE),
                      c.clientFolder ? QStringList{QStringLiteral("-I"), client} : QStringList{});
        const QString window = findWindow(QStringLiteral("Kastrel 2.09"));
        if (window.isEmpty()) {
            kastrel.kill();
            kastrel.waitForFinished();
            FAIL() << "no window: " << kastrel.readAllStandardError().toStdString();
        }
        const Result title = tool({QStringLiteral("getwindowname"), window});
        EXPECT_EQ(title.out, c.clientFolder ? QStringLiteral("Kastrel 2.09 - ") + client + u'/'
                                            : QStringLiteral("Kastrel 2.09"));
        QThread::msleep(800);
        grab(QString::fromLatin1(c.name));

        chooseEnd(window);
        const bool ended = kastrel.waitForFinished(20000);
        if (!ended) {
            kastrel.kill();
            kastrel.waitForFinished();
        }
        ASSERT_TRUE(ended) << "the program did not end";
        EXPECT_EQ(kastrel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kastrel.exitCode(), 0) << kastrel.readAllStandardError().toStdString();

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
