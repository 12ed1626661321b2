#include "platform/SingleInstance.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

namespace {

// The user's runtime folder when it is the user's alone (owned by the user, no rights for others);
// "" otherwise.
QString eigenRuntimeMap() {
#ifdef Q_OS_UNIX
    const QString map = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st {};
    if (map.isEmpty() || ::stat(QFile::encodeName(map).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return {};
    return map;
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

}  // namespace

QString SingleInstance::lockPath() const {
    QString folder = eigenRuntimeMap();
    // Without a runtime folder of the user's own the guard lives in the per-user data folder, never
    // in a folder that other users may write into (such as a fall-back below the temporary folder).
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kastrel");
    return QDir(folder).filePath(QStringLiteral("Kastrel.lock"));
}

bool SingleInstance::acquire() {
    if (lock_ && lock_->isLocked()) return true;
    const QString path = lockPath();
    if (!makePrivateFolder(QFileInfo(path).absolutePath())) return false;
    lock_ = std::make_unique<QLockFile>(path);
    // A lock left by a crashed copy is taken over; a live copy's lock is not.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

}  // namespace platform
