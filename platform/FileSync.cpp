/*
 * Pushes file data and renames to the disk, either in the calling thread or in a background one.
 * The background thread sleeps on a condition variable, and its flags are shared with the caller
 * under one mutex. The rename functions report the system's error number through errno, so a
 * refused test probe sets it as a failed call would.
 */
#include "platform/FileSync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

bool (*syncProbe)(const QString&) = nullptr;

bool probeAllows(int fd, const QString& path) {
    if (!syncProbe) return true;
    QString name = path;
    // A descriptor carries no name, so the link under /proc supplies the one the probe sees.
    if (fd >= 0) name = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    if (syncProbe(name)) return true;
    errno = EIO;
    return false;
}

void setError(int* error) {
    // Falls back to EIO, so that a failure is never reported as 0.
    if (error) *error = errno != 0 ? errno : EIO;
}

}  // namespace

void setSyncProbe(bool (*probe)(const QString& path)) { syncProbe = probe; }

bool syncDescriptor(int fd) {
    if (!probeAllows(fd, {})) return false;
#ifdef Q_OS_UNIX
    return ::fsync(fd) == 0;
#else
    return true;
#endif
}

struct BackgroundSync::State {
    int fd;
    std::mutex m;
    std::condition_variable cv;
    bool asked = false;
    bool stopping = false;
    bool failed = false;
    std::thread thread;
};

BackgroundSync::BackgroundSync(int fd) : state_(std::make_unique<State>()) {
    state_->fd = fd;
    // The thread keeps a plain pointer to the state, which stays valid because the destructor
    // joins before the state is freed.
    State* s = state_.get();
    s->thread = std::thread([s] {
        std::unique_lock lock(s->m);
        for (;;) {
            s->cv.wait(lock, [s] { return s->asked || s->stopping; });
            // Tested on asked, not on stopping: a request made just before finish() still gets its
            // sync.
            if (!s->asked) return;
            // Cleared before the sync starts, so a request arriving during it causes one more
            // round. Several such requests merge into that one.
            s->asked = false;
            // Released for the slow call, otherwise request() would block the writer until the
            // disk is done.
            lock.unlock();
#ifdef Q_OS_UNIX
            const bool ok = ::fdatasync(s->fd) == 0;
#else
            const bool ok = true;
#endif
            lock.lock();
            if (!ok) s->failed = true;
        }
    });
}

BackgroundSync::~BackgroundSync() { finish(); }

void BackgroundSync::request() {
    {
        std::lock_guard lock(state_->m);
        if (state_->stopping) return;
        state_->asked = true;
    }
    state_->cv.notify_one();
}

bool BackgroundSync::finish() {
    {
        std::lock_guard lock(state_->m);
        state_->stopping = true;
    }
    state_->cv.notify_one();
    // A second call, such as the destructor's after an explicit finish(), finds nothing to join
    // and returns the same result.
    if (state_->thread.joinable()) state_->thread.join();
    return !state_->failed;
}

bool syncPath(const QString& path) {
    if (!probeAllows(-1, path)) return false;
#ifdef Q_OS_UNIX
    // Read-only, because a folder cannot be opened for writing and fsync() does not need it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    return true;
#endif
}

Replaced replaceFile(const QString& from, const QString& to, int* error) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        setError(error);
        return Replaced::Failed;
    }
    // The new name is an entry of the folder, so syncing the file alone would not make the rename
    // durable.
    if (!syncPath(QFileInfo(to).absolutePath())) {
        setError(error);
        return Replaced::Unsynced;
    }
    return Replaced::Done;
}

bool renameNew(const QString& from, const QString& to, int* error) {
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    // These two mean that the file system or the kernel lacks the no-replace form. Other errors,
    // such as EEXIST for a taken name, are final.
    if (errno != EINVAL && errno != ENOSYS) {
        setError(error);
        return false;
    }
#endif
    // Without an atomic form: a link never replaces a name.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        setError(error);
        return false;
    }
    ::unlink(QFile::encodeName(from).constData());
    return true;
}

}  // namespace platform
