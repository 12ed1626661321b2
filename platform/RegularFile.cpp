/*
 * Opens, reads and replaces files by name while refusing anything that is not a regular file.
 * Reading and writing both go through openRegular, which checks the name before the open and the
 * descriptor after it; failures travel back as an Opened built by failed(). Writing fills a
 * temporary file beside the target, syncs and closes it, checks the target once more and only then
 * renames. System errors are passed on through errno, so it is saved before another call can
 * change it.
 */
#include "platform/RegularFile.h"

#include "platform/FileSync.h"
#include "platform/RegularFileProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

void (*openProbe)(const QString&) = nullptr;

Entry entryOf(mode_t mode) {
    if (S_ISREG(mode)) return Entry::File;
    if (S_ISLNK(mode)) return Entry::Link;
    if (S_ISFIFO(mode)) return Entry::Pipe;
    if (S_ISDIR(mode)) return Entry::Folder;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return Entry::Device;
    if (S_ISSOCK(mode)) return Entry::Socket;
    return Entry::Other;
}

// A foreign entry gets the error its open would give (a socket's, or a pipe's without a writer).
Opened failed(Entry entry, int error) {
    Opened o;
    o.entry = entry;
    // The kind of entry outranks the error passed in: a link gives ELOOP even with 0, while None
    // or File keeps the given error, such as ENOENT.
    o.error = entry == Entry::Link ? ELOOP : entry == Entry::Folder ? EISDIR : isForeign(entry) ? ENXIO : error;
    return o;
}

// A write may take fewer bytes than asked: if 4096 of 10000 are taken, the next round starts at
// offset 4096 with 5904 left. A signal that interrupts it just repeats the round.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

Entry entryAt(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return Entry::None;
    return entryOf(st.st_mode);
}

void setOpenProbe(void (*probe)(const QString& path)) { openProbe = probe; }

Opened openRegular(const QString& path, int flags, unsigned mode) {
    // What stands there is looked at before the open, so that a pipe or a device is never opened;
    // the open itself follows no link and does not wait, and what it opened is looked at again.
    const Entry before = entryAt(path);
    if (isForeign(before)) return failed(before, 0);
    if (openProbe) openProbe(path);
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // O_NOFOLLOW guards the last part of the path; links among its parent folders are still
        // followed. O_NOCTTY keeps a terminal from becoming the controlling one.
        fd = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode_t(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // The second look finds what may have taken the name since the first, so a link put there
        // meanwhile is reported as a link.
        return failed(entryAt(path), error);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        // `st` starts zeroed, so a mode of 0 means fstat itself failed; the saved errno is then
        // the reason.
        const Entry found = st.st_mode ? entryOf(st.st_mode) : Entry::None;
        ::close(fd);
        return failed(found, error);
    }
    const int status = ::fcntl(fd, F_GETFL);
    // O_NONBLOCK was needed for the open alone; later reads and writes get an ordinary blocking
    // descriptor.
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    Opened o;
    o.fd = fd;
    o.entry = Entry::File;
    o.mode = unsigned(st.st_mode & 07777);
    return o;
}

// An empty file gives an empty array, not nullopt, so callers must test the optional and not the
// size.
std::optional<QByteArray> readRegular(const QString& path, Opened* found) {
    Opened o = openRegular(path, O_RDONLY);
    if (o.fd < 0) {
        if (found) *found = o;
        return std::nullopt;
    }
    QByteArray bytes;
    char block[16384];
    for (;;) {
        const ssize_t n = ::read(o.fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            o.error = errno;
            ::close(o.fd);
            // `found` receives a copy, which must not carry the number of a closed descriptor. Its
            // entry stays File, with the read error beside it.
            o.fd = -1;
            if (found) *found = o;
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(block, qsizetype(n));
    }
    ::close(o.fd);
    o.fd = -1;
    if (found) *found = o;
    return bytes;
}

bool writeRegular(const QString& path, const QByteArray& bytes, Replace replace, Opened* found) {
    const auto fail = [&](Opened o) {
        if (found) *found = o;
        return false;
    };
    // Whether the name may take the new file; what stands there otherwise.
    const auto blocked = [&](Opened* why) {
        // Under Replace::File a regular file may stand here; under Replace::Nothing it blocks with
        // EEXIST. A foreign entry blocks either way.
        const Entry now = entryAt(path);
        if (!isForeign(now) && !(replace == Replace::Nothing && now != Entry::None)) return false;
        *why = failed(now, EEXIST);
        return true;
    };
    Opened why;
    if (blocked(&why)) return fail(why);

    const QFileInfo target(path);
    QString temporary;
    Opened t;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = target.absoluteDir().filePath(
            QStringLiteral("%1.%2.tmp").arg(target.fileName()).arg(QRandomGenerator::system()->generate(), 8, 16,
                                                                   QChar(u'0')));
        t = openRegular(temporary, O_WRONLY | O_CREAT | O_EXCL, 0600);
        // A taken name earns another random one, up to 16 tries; an error such as a missing folder
        // would only repeat, so it ends the loop.
        if (t.fd >= 0 || (t.error != EEXIST && !isForeign(t.entry))) break;
    }
    // Entry::None, because what stood in the way was at the temporary name and not at `path`.
    if (t.fd < 0) return fail(failed(Entry::None, t.error ? t.error : EEXIST));

    // The umask may have taken rights away from the new file, never added any: set them whole.
    errno = 0;
    int error = 0;
    // The first failing step skips the rest. EIO stands in when a step fails without setting
    // errno, which is why it was cleared.
    if (::fchmod(t.fd, 0600) != 0 || !writeAll(t.fd, bytes) || !syncDescriptor(t.fd)) error = errno ? errno : EIO;
    // The close runs after a failure too, but does not replace an earlier error.
    if (::close(t.fd) != 0 && error == 0) error = errno;
    // Another process may have changed `path` during the writing.
    if (error == 0 && blocked(&why)) {
        ::unlink(QFile::encodeName(temporary).constData());
        return fail(why);
    }
    if (error == 0) {
        errno = 0;
        if (replace == Replace::File) {
            const Replaced r = replaceFile(temporary, path);
            // The rename has already happened here, so there is no temporary file to remove.
            if (r == Replaced::Unsynced) return fail(failed(Entry::File, errno ? errno : EIO));
            if (r == Replaced::Failed) error = errno ? errno : EIO;
        } else if (!renameNew(temporary, path)) {
            error = errno;
        } else if (!syncPath(target.absolutePath())) {
            // A new name that may not last is taken back: nothing stands there, as before.
            error = errno ? errno : EIO;
            ::unlink(QFile::encodeName(path).constData());
            return fail(failed(Entry::None, error));
        }
    }
    if (error == 0) return true;
    ::unlink(QFile::encodeName(temporary).constData());
    return fail(failed(entryAt(path), error));
}

}  // namespace platform
