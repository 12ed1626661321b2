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
// Creates a folder readable by the user alone (0700); false when it cannot be made.
bool makePrivateFolder(const QString& path);

}  // namespace platform
