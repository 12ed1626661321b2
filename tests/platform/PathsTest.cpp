#include "platform/DarkMode.h"
#include "platform/Paths.h"

#include <QDir>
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
