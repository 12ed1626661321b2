#include "platform/SingleInstance.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

namespace {

// Why a folder is no place for the guard: None when it is a folder owned by this user that no one
// else may enter (mode 0700 or narrower).
LockFailure whyNotPrivate(const QString& folder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return {LockFailure::Kind::System, errno};
    if (!S_ISDIR(st.st_mode)) return {LockFailure::Kind::NotAFolder};
    if (st.st_uid != ::geteuid()) return {LockFailure::Kind::OtherOwner, 0, qint64(st.st_uid)};
    if ((st.st_mode & 077) != 0) return {LockFailure::Kind::OpenToOthers, 0, qint64(st.st_mode & 07777)};
    return {};
}

// The user's runtime folder when it is the user's alone; "" otherwise.
QString ownRuntimeFolder() {
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || whyNotPrivate(folder).kind != LockFailure::Kind::None) return {};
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

SingleInstance::Result SingleInstance::acquire(LockFailure* why) {
    links_ = 0;
    if (lock_) return lock_->acquire(why);
    const QString path = lockPath();
    const QString folder = QFileInfo(path).absolutePath();
    // The fall-back folder is made the user's alone; one that already exists is used only when it is,
    // and is otherwise left as it is and named: another user who may write into it could take or
    // remove the guard.
    if (!QFileInfo(folder).exists() && !makePrivateFolder(folder)) {
        if (why) *why = {LockFailure::Kind::NotMade};
        return Result::Failed;
    }
    if (const LockFailure reden = whyNotPrivate(folder); reden.kind != LockFailure::Kind::None) {
        if (why) *why = reden;
        return Result::Failed;
    }
    auto lock = std::make_unique<FolderLock>(folder, QStringLiteral("Kastrel.lock"));
    const Result result = lock->acquire(why);
    links_ = lock->linkCount();
    if (result == Result::Held) lock_ = std::move(lock);
    return result;
}

}  // namespace platform
