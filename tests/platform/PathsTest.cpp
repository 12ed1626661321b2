#include "platform/DarkMode.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

TEST(Paths, EnvironmentPointsTheFoldersElsewhere) {
    QTemporaryDir dir;
    qputenv("KASTREL_SETTINGS_DIR", dir.filePath(QStringLiteral("instellingen")).toUtf8());
    qputenv("KASTREL_RESOURCES_DIR", dir.filePath(QStringLiteral("res/")).toUtf8());
    EXPECT_EQ(platform::settingsFolder(), dir.filePath(QStringLiteral("instellingen")));
    EXPECT_EQ(platform::resourcesFolder(), dir.filePath(QStringLiteral("res")));
    qunsetenv("KASTREL_SETTINGS_DIR");
    qunsetenv("KASTREL_RESOURCES_DIR");
    EXPECT_TRUE(platform::settingsFolder().endsWith(QStringLiteral("/Kastrel")));
    EXPECT_TRUE(platform::resourcesFolder().endsWith(QStringLiteral("/resources")));
}

TEST(Paths, PrivateFolderIsForTheUserAlone) {
    QTemporaryDir dir;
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
