/*
 * Checks the launcher text and file that platform::desktopEntryText and
 * platform::writeClientFolderLauncher produce, using outside tools as well as string comparison.
 * The main test writes a launcher for a folder with an awkward name, has it validated, then starts
 * it through gio with a small script in the program's place. That script records its arguments,
 * which shows whether the quoting survives a real reader. The remaining tests pin the exact
 * escaping, the icon line, replacement of an earlier launcher and the report for a missing folder.
 */
#include "platform/DesktopEntry.h"
#include "tests/support/TempDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    // Stays -1 when the tool could not be run or crashed, so it cannot be taken for a success.
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString& program, const QStringList& args) {
    ToolRun r;
    QProcess p;
    // The validator's messages count whichever stream they are written to, so both are read as
    // one.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(30000)) {
        // A fatal assertion needs a void function, so the failure is recorded here and the caller
        // goes on with exitCode -1.
        ADD_FAILURE() << "cannot run " << program.toStdString() << ": " << p.errorString().toStdString();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// A stand-in for the program that writes the arguments it was started with, one per line. The file
// appears whole (written aside, then renamed), so the test never reads it half written.
QString argumentRecorder(const TempDir& dir) {
    const QString script = dir.write(QStringLiteral("kastrel"),
                                     "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.part\"\n"
                                     "mv \"$0.args.part\" \"$0.args\"\n");
    // Without the execute permission neither gio nor anything else could start the script.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

TEST(DesktopEntryTest, TheLauncherIsValidAndStartsTheProgramOnTheFolder) {
    // Each name strains another rule: quotes and $, plain blanks, backslash with backticks and
    // $(), the % field codes, and letters outside ASCII.
    const char* names[] = {
        "Klant \"A\" $x 100%",
        "Bakkerij de Korenschoof",
        "back\\slash `cmd` $(id)",
        "%f%% en %u",
        "Caf\u00e9 M\u00fcller",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // A new directory for each name keeps the argument file of the previous round from being
        // mistaken for this one's.
        TempDir dir;
        const QString program = argumentRecorder(dir);
        const QString folder = dir.path(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(folder));

        // The icon is a picture beside the folder, its name as odd as the folder's.
        const QString icon = folder + QStringLiteral(".png");
        QString written, error;
        ASSERT_TRUE(platform::writeClientFolderLauncher(folder, program, icon, &written, &error))
            << error.toStdString();
        EXPECT_EQ(written, folder + QStringLiteral("/Kastrel.desktop"));
        EXPECT_TRUE(QFileInfo(written).isExecutable());

        const ToolRun validate = run(QStringLiteral(KASTREL_DESKTOP_FILE_VALIDATE), {written});
        EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
        // The validator can print a warning and still exit with 0, so its output has to be empty
        // as well.
        EXPECT_TRUE(validate.output.trimmed().isEmpty()) << validate.output.toStdString();

        // The desktop's own reader of launchers starts it: the program gets exactly -I and the folder.
        const ToolRun launch = run(QStringLiteral(KASTREL_GIO), {QStringLiteral("launch"), written});
        EXPECT_EQ(launch.exitCode, 0) << launch.output.toStdString();
        QFile args(program + QStringLiteral(".args"));
        // The launch command may return before the program has written its arguments, so the file
        // is awaited for up to 10 seconds in steps of 20 ms.
        const QDeadlineTimer deadline(10000);
        while (!args.exists() && !deadline.hasExpired()) QThread::msleep(20);
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        // One line per argument: a folder name split at a blank would give more lines, and an
        // expanded $ or % would change its text. The folder gets a closing slash.
        EXPECT_EQ(QString::fromUtf8(args.readAll()), QStringLiteral("-I\n") + folder + QStringLiteral("/\n"));
    }
}

TEST(DesktopEntryTest, ExecQuotesTheProgramAndTheFolderApart) {
    const QString text = platform::desktopEntryText(QStringLiteral("/opt/kastrel/bin/kastrel"),
                                                    QStringLiteral("/home/anna/Klant \"A\" $x 100%"));
    EXPECT_FALSE(text.contains(QStringLiteral("Icon="))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    // Two escapes are applied in turn. Quoting the argument turns " into \" and $ into \$; then,
    // as a string value, each backslash is doubled, giving \\" and \\$. A literal % becomes %%
    // because a single one starts a field code.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "\nExec=\"/opt/kastrel/bin/kastrel\" -I \"/home/anna/Klant \\\\\"A\\\\\" \\\\$x 100%%/\"\n")))
        << text.toStdString();
    // Name is no command line, so quotes, $ and a single % stay as they are.
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Kastrel - Klant \"A\" $x 100%\n"))) << text.toStdString();
}

// The installed program's launcher shows the installed icon; the path is a string value like the others.
TEST(DesktopEntryTest, TheIconLineNamesTheIconFile) {
    const struct {
        const char* icon;
        const char* line;
    } cases[] = {
        {"/opt/kastrel/share/icons/hicolor/256x256/apps/kastrel.png",
         "\nIcon=/opt/kastrel/share/icons/hicolor/256x256/apps/kastrel.png\n"},
        {" /home/anna/back\\slash/kastrel.png", "\nIcon=\\s/home/anna/back\\\\slash/kastrel.png\n"},
    };
    // In the second case the leading blank becomes \s, since blanks after the = would be dropped
    // by a reader, and the backslash is doubled.
    for (const auto& c : cases) {
        const QString text = platform::desktopEntryText(QStringLiteral("/opt/kastrel/bin/kastrel"),
                                                        QStringLiteral("/home/anna/Klant"), QString::fromUtf8(c.icon));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.line))) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Icon=")), 1) << text.toStdString();
    }
}

TEST(DesktopEntryTest, AnEarlierLauncherIsReplacedAndAMissingFolderIsReported) {
    TempDir dir;
    const QString folder = dir.root();
    ASSERT_FALSE(dir.write(QStringLiteral("Kastrel.desktop"), "old").isEmpty());
    ASSERT_TRUE(platform::writeClientFolderLauncher(folder, QStringLiteral("/usr/bin/kastrel"), QString()));
    QFile f(dir.path(QStringLiteral("Kastrel.desktop")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("[Desktop Entry]"));

    QString error;
    EXPECT_FALSE(platform::writeClientFolderLauncher(dir.path(QStringLiteral("bestaat niet")),
                                                     QStringLiteral("/usr/bin/kastrel"), QString(), nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    // The failed call must not create the folder it was given.
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("bestaat niet"))));
}

}  // namespace
