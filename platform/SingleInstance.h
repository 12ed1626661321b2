#pragma once

#include "platform/FolderLock.h"

#include <QString>

#include <memory>

namespace platform {

// The guard that lets one copy of the program run at a time: the lock file "Kastrel.lock" (a
// FolderLock) in the user's runtime folder or, without one of the user's own, in the per-user data
// folder, taken without waiting and released when the guard goes.
class SingleInstance {
public:
    using Result = FolderLock::Result;

    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Held when this copy now holds the guard, Busy when another copy holds it, Failed when the guard
    // cannot be made (`why` says why): the per-user data folder cannot be made, is not the user's
    // own or is open to others, or the lock file cannot be made or locked there.
    Result acquire(LockFailure* why = nullptr);
    QString lockPath() const;
    // The number of names of a lock file that the last acquire refused for it (FolderLock); 0 otherwise.
    qint64 linkCount() const { return links_; }

private:
    std::unique_ptr<FolderLock> lock_;
    qint64 links_ = 0;
};

}  // namespace platform
