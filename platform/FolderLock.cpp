#include "platform/FolderLock.h"

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// An exclusive lock on the whole open file, owned by the open file itself (not by the process), so
// that a second open in the same process is refused as well. 0 when held, else the errno.
int lockExclusive(int fd) {
#ifdef F_OFD_SETLK
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
    if (errno == EACCES) return EWOULDBLOCK;
    if (errno != EINVAL) return errno;
    // A kernel without open-file locks: flock has the same ownership.
#endif
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

bool isSameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the name still leads to the open file.
bool nameLeadsTo(const QByteArray& name, int fd) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(name.constData(), &named) == 0 && isSameInode(open, named);
}

}  // namespace

FolderLock::FolderLock(const QString& folder, const QString& fileName) : path_(QDir(folder).filePath(fileName)) {}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    // The file goes while it is still locked: whoever opened it meanwhile finds, once the lock is
    // free, that the name leads elsewhere and opens the name again.
    const QByteArray name = QFile::encodeName(path_);
    if (nameLeadsTo(name, fd_)) ::unlink(name.constData());
    ::close(fd_);
}

FolderLock::Result FolderLock::acquire(LockFailure* why, Entry* foreign) {
    if (fd_ >= 0) return Result::Held;
    links_ = 0;
    const QByteArray name = QFile::encodeName(path_);
    const auto fail = [&](LockFailure::Kind kind, int e = 0, qint64 value = 0) {
        if (why) *why = {kind, e, value};
        return Result::Failed;
    };
    // A lock file removed or replaced between the open and the lock is opened again; a name that keeps
    // changing under the lock is given up on.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const Opened opened = openRegular(path_, O_RDWR | O_CREAT);
        const int fd = opened.fd;
        if (fd < 0) {
            if (foreign && isForeign(opened.entry)) *foreign = opened.entry;
            return fail(LockFailure::Kind::System, opened.error);
        }
        const int e = lockExclusive(fd);
        if (e != 0) {
            ::close(fd);
            if (e == EINTR) continue;
            if (e == EWOULDBLOCK || e == EAGAIN) return Result::Busy;
            return fail(LockFailure::Kind::System, e);
        }
        if (!nameLeadsTo(name, fd)) {
            ::close(fd);
            continue;
        }
        // A hard link to another file under the lock's name: that file is not ours to write.
        if (struct stat st {}; ::fstat(fd, &st) == 0 && st.st_nlink > 1) {
            ::close(fd);
            links_ = qint64(st.st_nlink);
            return fail(LockFailure::Kind::Links, 0, links_);
        }
        fd_ = fd;
        // For people only: a failed write leaves the lock as it is.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        const bool written =
            ::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.constData(), size_t(pid.size()), 0) == pid.size();
        (void)written;
        return Result::Held;
    }
    return fail(LockFailure::Kind::KeepsChanging);
}

}  // namespace platform
