#pragma once

#include <QString>

// Per-user folders. KASTREL_SETTINGS_DIR and KASTREL_RESOURCES_DIR point them elsewhere (tests).
namespace platform {

// The per-user settings folder ("Kastrel" in the application-data folder), not created here.
QString settingsFolder();
// The user's documents folder.
QString documentsFolder();
// The program's resources folder (reference and language databases).
QString resourcesFolder();
// Creates a missing folder readable by the user alone (0700); false when it cannot be made. A folder
// that exists is left as it is: its rights are the user's choice.
bool makePrivateFolder(const QString& path);
// Whether this process may create and replace files in the folder.
bool isWritableFolder(const QString& path);
// Whether two existing paths are one file (after links, hard links included).
bool isSameFile(const QString& a, const QString& b);

}  // namespace platform
