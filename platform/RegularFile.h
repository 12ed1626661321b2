#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The files of a folder that holds only what the program made there (the settings folder). A name
// is opened itself, never what a link under it leads to, and without waiting on it (a named pipe or
// a device is not opened at all); only a regular file is used. Whatever else stands under the name
// is left as it is, and the caller is told what it is.
namespace platform {

// What stands under a name, the name itself: a link is a link, wherever it leads.
enum class Entry { None, File, Link, Pipe, Folder, Device, Socket, Other };

// The entry under `path`; None when there is nothing (or nothing can be seen).
Entry entryAt(const QString& path);
// Whether a name holds something that is no regular file.
inline bool isForeign(Entry e) { return e != Entry::None && e != Entry::File; }

// What an open found.
struct Opened {
    int fd = -1;               // open on a regular file (the caller closes it); -1 otherwise
    Entry entry = Entry::None;  // what stood under the name; File when open (also when just made)
    int error = 0;             // the system's error when nothing was opened (for a foreign entry
                               // ELOOP for a link, EISDIR for a folder, ENXIO for anything else)
    unsigned mode = 0;         // the permission bits of the regular file opened
};

// open(2) of `path` with `flags` (and `mode` for a file it makes) that keeps only a regular file:
// a foreign entry is not opened, and one that takes the name meanwhile is closed again at once.
// The descriptor is closed on exec and does not block.
Opened openRegular(const QString& path, int flags, unsigned mode = 0600);

// The whole regular file at `path`; nothing when it is missing, foreign or unreadable (`found`
// says which).
std::optional<QByteArray> readRegular(const QString& path, Opened* found = nullptr);

// How writeRegular treats what stands at its path.
enum class Replace { File, Nothing };
// Writes `bytes` into a new file beside `path`, the user's alone (0600), syncs it and renames it to
// `path`, where a regular file or nothing (Replace::File) or only nothing (Replace::Nothing) may
// stand; then syncs the folder. On failure `path` is as it was, the new file is gone and `found`
// says why (a foreign entry at `path`, or the system's error); only a failed sync of the folder
// after Replace::File leaves the new file in place (the old one is gone by then), and is a failure
// all the same.
bool writeRegular(const QString& path, const QByteArray& bytes, Replace replace, Opened* found = nullptr);

}  // namespace platform
