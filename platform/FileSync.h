#pragma once

#include <QString>

// Making a written file and a rename durable.
namespace platform {

// Flushes an open file descriptor's data to the disk.
bool syncDescriptor(int fd);
// Flushes a file's data (or a folder's entries) to the disk.
bool syncPath(const QString& path);
// Renames `from` to `to`, replacing `to` when it exists, in one step; the folder of `to` is synced
// afterwards. False with the system's reason in `error`.
bool replaceFile(const QString& from, const QString& to, QString* error = nullptr);

}  // namespace platform
