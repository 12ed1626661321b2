#pragma once

#include <QString>

// Making a written file and a rename durable.
namespace platform {

// Flushes an open file descriptor's data to the disk.
bool syncDescriptor(int fd);
// Starts writing a range of an open file descriptor to the disk without waiting for it, so that a
// later sync of a large file has less left to wait for. Only a hint: false when the system cannot.
bool startWriteback(int fd, qint64 offset, qint64 length);
// Flushes a file's data (or a folder's entries) to the disk.
bool syncPath(const QString& path);
// Renames `from` to `to`, replacing `to` when it exists, in one step; the folder of `to` is synced
// afterwards. False with the system's reason in `error`.
bool replaceFile(const QString& from, const QString& to, QString* error = nullptr);

}  // namespace platform
