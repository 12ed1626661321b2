#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform {

// The lock of one folder: a lock file "kastrel.lock" inside it, taken without waiting and held until
// the lock goes. A lock left by a copy that died is taken over; a live copy's lock is not.
class FolderLock {
public:
    enum class Result { Held, Busy, Failed };

    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Held when this copy now holds the lock, Busy when another copy holds it, Failed when the lock
    // file cannot be made (`error` says why).
    Result acquire(QString* error = nullptr);
    QString lockPath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace platform
