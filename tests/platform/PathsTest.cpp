/*
 * Checks where the program finds its folders and icon, how it makes and judges folders, and when
 * two paths name one file. Tests that need files build them in a temporary folder that goes when
 * the test ends. The environment and the current folder belong to the whole process, so a test
 * that changes them clears or restores them for the tests after it.
 */
#include "platform/DarkMode.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

TEST(Paths, EnvironmentPointsTheFoldersElsewhere) {
    QTemporaryDir dir;
    qputenv("KASTREL_SETTINGS_DIR", dir.filePath(QStringLiteral("instellingen")).toUtf8());
    // The trailing slash is there on purpose: "res/" has to come back as "res", so that callers
    // can append "/name" without doubling it.
    qputenv("KASTREL_RESOURCES_DIR", dir.filePath(QStringLiteral("res/")).toUtf8());
    EXPECT_EQ(platform::settingsFolder(), dir.filePath(QStringLiteral("instellingen")));
    EXPECT_EQ(platform::resourcesFolder(), dir.filePath(QStringLiteral("res")));
    // With the variables gone, the same calls must give the defaults, so the environment is read
    // again on each call.
    qunsetenv("KASTREL_SETTINGS_DIR");
    qunsetenv("KASTREL_RESOURCES_DIR");
    EXPECT_TRUE(platform::settingsFolder().endsWith(QStringLiteral("/Kastrel")));
    EXPECT_TRUE(QDir::isAbsolutePath(platform::resourcesFolder())) << platform::resourcesFolder().toStdString();
}

// The program's parts are found from the program file, never from the current folder.
TEST(Paths, ThePartsFollowTheProgramNotTheCurrentFolder) {
    qunsetenv("KASTREL_RESOURCES_DIR");
    const QString program = platform::programFolder();
    EXPECT_EQ(program, QFileInfo(QCoreApplication::applicationFilePath()).path());
    const QString modules = platform::moduleFolder();
    const QString resources = platform::resourcesFolder();
    // A relative path such as "res" would still compare equal after the change of folder below
    // while meaning another place, so the test stops here on one.
    ASSERT_TRUE(QDir::isAbsolutePath(modules)) << modules.toStdString();
    ASSERT_TRUE(QDir::isAbsolutePath(resources)) << resources.toStdString();

    QTemporaryDir elders;
    const QString vorige = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elders.path()));
    EXPECT_EQ(platform::programFolder(), program);
    EXPECT_EQ(platform::moduleFolder(), modules);
    EXPECT_EQ(platform::resourcesFolder(), resources);
    // Back before the temporary folder is removed, or later tests would run in a folder that no
    // longer exists. The checks above are EXPECTs, so a failing one still reaches this line.
    ASSERT_TRUE(QDir::setCurrent(vorige));
}

// The launcher icon of the build tree's program is the one drawn at build time; a program without an
// icon in its installation gets none.
TEST(Paths, TheIconIsTheInstallationsOwn) {
    EXPECT_EQ(platform::iconFile(QStringLiteral(KASTREL_PROGRAM_DIR)), QStringLiteral(KASTREL_BUILD_ICON));
    QTemporaryDir elders;
    const QString bin = elders.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    EXPECT_EQ(platform::iconFile(bin), QString());
    EXPECT_EQ(platform::iconFile(QString()), QString());
}

TEST(Paths, PrivateFolderIsForTheUserAlone) {
    QTemporaryDir dir;
    // Neither "a" nor "b" exists yet, so the parent has to be made too; only the rights of "b" are
    // checked.
    const QString path = dir.filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(platform::makePrivateFolder(path));
    const QFileInfo info(path);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                    QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
}

TEST(DarkMode, WithoutAGuiTheProgramIsNotDark) { EXPECT_FALSE(platform::isDarkMode()); }

TEST(Paths, AnExistingFolderKeepsItsRights) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bestaat"));
    ASSERT_TRUE(QDir().mkdir(path));
    const auto rechten = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(path, rechten));
    EXPECT_TRUE(platform::makePrivateFolder(path));
    // Qt also reports what the current user may do, in separate User bits that are not in rechten;
    // without masking them off, an unchanged 0755 would compare unequal.
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              rechten);
    EXPECT_TRUE(platform::isWritableFolder(path));
    EXPECT_FALSE(platform::isWritableFolder(dir.filePath(QStringLiteral("weg"))));
}

TEST(Paths, SameFileByAnyName) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.csv"));
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile b(dir.filePath(QStringLiteral("b.csv")));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.close();
    ASSERT_TRUE(QFile::link(a, dir.filePath(QStringLiteral("link.csv"))));
    const struct {
        QString pad;
        bool zelfde;
    } gevallen[] = {{a, true},
                    {dir.filePath(QStringLiteral("./a.csv")), true},
                    {dir.filePath(QStringLiteral("link.csv")), true},
                    {dir.filePath(QStringLiteral("b.csv")), false},
                    {dir.filePath(QStringLiteral("weg.csv")), false}};
    for (const auto& g : gevallen) EXPECT_EQ(platform::isSameFile(a, g.pad), g.zelfde) << g.pad.toStdString();
}
