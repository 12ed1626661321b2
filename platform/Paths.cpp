#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

QString settingsFolder() {
    const QString overridden = qEnvironmentVariable("KASTREL_SETTINGS_DIR");
    if (!overridden.isEmpty()) return QDir::cleanPath(overridden);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Kastrel"));
}

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString resourcesFolder() {
    const QString overridden = qEnvironmentVariable("KASTREL_RESOURCES_DIR");
    if (!overridden.isEmpty()) return QDir::cleanPath(overridden);
    const QString base =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(base + QStringLiteral("/resources"));
}

bool makePrivateFolder(const QString& path) {
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path)) return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace platform
