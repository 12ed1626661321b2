/*
 * Works out where the program finds its settings, modules, resources and icon, and answers
 * questions about folders and files. An environment override wins for the settings and resources
 * folders; the installed parts are otherwise built from the folder of the running program, and
 * when that folder is unknown the empty result is passed on. Nothing is kept between calls.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

QString settingsFolder() {
    const QString overridden = qEnvironmentVariable("KASTREL_SETTINGS_DIR");
    if (!overridden.isEmpty()) return QDir::cleanPath(overridden);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Kastrel"));
}

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString programFolder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !program.is_absolute()) return {};
    return QFile::decodeName(program.parent_path().c_str());
}

namespace {

// A part of the installation: `relative` (fixed at build time) from the folder of the program.
QString fromProgram(const QString& programFolder, const char* relative) {
    // An empty folder would otherwise give a path from the root, such as "/lib".
    if (programFolder.isEmpty()) return {};
    // For example, "/opt/k/bin" with "../lib" becomes "/opt/k/lib".
    return QDir::cleanPath(programFolder + u'/' + QString::fromUtf8(relative));
}

}  // namespace

QString moduleFolder() { return fromProgram(programFolder(), KASTREL_MODULES_FROM_PROGRAM); }

QString resourcesFolder() {
    const QString overridden = qEnvironmentVariable("KASTREL_RESOURCES_DIR");
    if (!overridden.isEmpty()) return QDir::cleanPath(overridden);
    return fromProgram(programFolder(), KASTREL_RESOURCES_FROM_PROGRAM);
}

QString iconFile(const QString& programFolder) {
    const QString icon = fromProgram(programFolder, KASTREL_ICON_FROM_PROGRAM);
    return !icon.isEmpty() && QFileInfo(icon).isFile() ? icon : QString();
}

bool makePrivateFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return true;
    // mkpath also makes missing parents; the narrowed rights go to the last folder alone.
    if (!QDir().mkpath(path)) return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool isWritableFolder(const QString& path) {
    if (!QFileInfo(path).isDir()) return false;
#ifdef Q_OS_UNIX
    // Making or replacing an entry takes the right to enter the folder as well as to write in it.
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

bool isSameFile(const QString& a, const QString& b) {
#ifdef Q_OS_UNIX
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // An inode number is unique within one device only, so both must match.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#endif
}

}  // namespace platform
