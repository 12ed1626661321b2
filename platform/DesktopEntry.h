#pragma once

#include <QString>

// The launcher of a client folder: a freedesktop desktop entry "Kastrel.desktop" in that folder
// that starts the program with "-I" and the folder, so that every start through it keeps its
// settings in the folder.
namespace platform {

inline constexpr const char* kLauncherName = "Kastrel.desktop";

// The text of the launcher (UTF-8 lines ending in LF): the program and the arguments "-I" and the
// folder (ending in "/") each quoted and escaped as desktop entries require, so that no character
// of a folder name (blank, quote, "$", "%", backslash, line break) changes the command. An icon
// path, when given, is the launcher's icon.
QString desktopEntryText(const QString& programPath, const QString& folder, const QString& iconPath = {});

// Writes the launcher into `folder` (replacing an earlier one only once it is written whole) and
// makes it executable, which desktops ask of a launcher they are to start. On failure the folder
// keeps what it had and `error` gets the reason. `written` gets the launcher's path.
bool writeClientFolderLauncher(const QString& folder, const QString& programPath, const QString& iconPath,
                               QString* written = nullptr, QString* error = nullptr);

}  // namespace platform
