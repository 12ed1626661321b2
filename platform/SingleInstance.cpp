#include "platform/SingleInstance.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

namespace {

// Why a folder is no place for the guard: "" when it is a folder owned by this user that no one else
// may enter (mode 0700 or narrower).
QString whyNotPrivate(const QString& folder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("not a folder");
    if (st.st_uid != ::geteuid()) return QStringLiteral("the folder belongs to another user (uid %1)").arg(st.st_uid);
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("the folder is open to other users (mode %1); it must be 0700")
            .arg(QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0'));
    return {};
}

// The user's runtime folder when it is the user's alone; "" otherwise.
QString ownRuntimeFolder() {
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !whyNotPrivate(folder).isEmpty()) return {};
    return folder;
}

}  // namespace

QString SingleInstance::lockPath() const {
    QString folder = ownRuntimeFolder();
    // Without a runtime folder of the user's own the guard lives in the per-user data folder, never
    // in a folder that other users may write into (such as a fall-back below the temporary folder).
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kastrel");
    return QDir(folder).filePath(QStringLiteral("Kastrel.lock"));
}

SingleInstance::Result SingleInstance::acquire(QString* error) {
    links_ = 0;
    if (lock_) return lock_->acquire(error);
    const QString path = lockPath();
    const QString folder = QFileInfo(path).absolutePath();
    // The fall-back folder is made the user's alone; one that already exists is used only when it is,
    // and is otherwise left as it is and named: another user who may write into it could take or
    // remove the guard.
    if (!QFileInfo(folder).exists() && !makePrivateFolder(folder)) {
        if (error) *error = QStringLiteral("the folder cannot be made");
        return Result::Failed;
    }
    if (const QString why = whyNotPrivate(folder); !why.isEmpty()) {
        if (error) *error = why;
        return Result::Failed;
    }
    auto lock = std::make_unique<FolderLock>(folder, QStringLiteral("Kastrel.lock"));
    const Result result = lock->acquire(error);
    links_ = lock->linkCount();
    if (result == Result::Held) lock_ = std::move(lock);
    return result;
}

}  // namespace platform
