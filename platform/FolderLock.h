#pragma once

#include "platform/RegularFile.h"

#include <QString>

namespace platform {

// Why a lock could not be taken; the caller words it.
struct LockFailure {
    enum class Kind {
        None,
        System,         // a call failed: `error` is its errno
        Links,          // the lock file has more than one name: `value` of them
        KeepsChanging,  // the lock file was removed or replaced at every try
        NotMade,        // the folder for the lock cannot be made
        NotAFolder,     // the folder for the lock is no folder
        OtherOwner,     // the folder belongs to another user: `value` is that uid
        OpenToOthers,   // the folder is open to other users: `value` is its mode
    };
    Kind kind = Kind::None;
    int error = 0;
    qint64 value = 0;
};

// The lock of one folder: a lock file inside it ("kastrel.lock" unless named otherwise), locked by
// the kernel without waiting and held until the lock goes. The lock lives with the open file, not in
// what the file holds: when its holder ends, however it ends, the lock is gone, and a file left behind
// (empty, damaged, naming any process) is simply locked again. The holder's process number is written
// into the file for people to read; nothing decides on it.
class FolderLock {
public:
    enum class Result { Held, Busy, Failed };

    explicit FolderLock(const QString& folder, const QString& fileName = QStringLiteral("kastrel.lock"));
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Held when this copy now holds the lock, Busy when another open of the file (another copy) holds
    // it, Failed when the lock file cannot be made or locked (`why` says why; `foreign` gets what
    // stands under its name when that is no regular file, which is then left as it is). A regular
    // file with more than one name is no lock file of this program: Failed, nothing is written
    // into it, and linkCount() says how many names it has.
    Result acquire(LockFailure* why = nullptr, Entry* foreign = nullptr);
    QString lockPath() const { return path_; }
    // The number of names of the file that the last acquire refused for it; 0 otherwise.
    qint64 linkCount() const { return links_; }

private:
    QString path_;
    int fd_ = -1;
    qint64 links_ = 0;
};

}  // namespace platform
