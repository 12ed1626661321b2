#include "platform/FolderLock.h"

#include <QDir>
#include <QLockFile>

namespace platform {

FolderLock::FolderLock(const QString& folder) : path_(QDir(folder).filePath(QStringLiteral("kastrel.lock"))) {}

FolderLock::~FolderLock() = default;

FolderLock::Result FolderLock::acquire(QString* error) {
    if (lock_ && lock_->isLocked()) return Result::Held;
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return Result::Held;
    if (lock_->error() == QLockFile::LockFailedError) return Result::Busy;
    if (error)
        *error = lock_->error() == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                                              : QStringLiteral("the lock file cannot be made");
    return Result::Failed;
}

}  // namespace platform
