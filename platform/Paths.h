#pragma once

#include <QString>

// Per-user folders. KASTREL_SETTINGS_DIR and KASTREL_RESOURCES_DIR point them elsewhere (tests).
namespace platform {

// The per-user settings folder ("Kastrel" in the application-data folder), not created here.
QString settingsFolder();
// The user's documents folder.
QString documentsFolder();
// The folder of the running program file with its links resolved, so that a link to the program (on
// PATH, say) leads to its installation; empty when the system does not tell.
QString programFolder();
// The program's parts lie at fixed places relative to the program file, in the build tree as in an
// installation, never found through the current folder or a search path; empty when the program
// file cannot be found.
// The folder of the program's modules.
QString moduleFolder();
// The program's resources folder (reference and language databases), unless KASTREL_RESOURCES_DIR
// names another.
QString resourcesFolder();
// The launcher icon of the installation beside `programFolder`; empty when it has none.
QString iconFile(const QString& programFolder = platform::programFolder());
// Creates a missing folder readable by the user alone (0700); false when it cannot be made. A folder
// that exists is left as it is: its rights are the user's choice.
bool makePrivateFolder(const QString& path);
// Whether this process may create and replace files in the folder.
bool isWritableFolder(const QString& path);
// Whether two existing paths are one file (after links, hard links included).
bool isSameFile(const QString& a, const QString& b);

}  // namespace platform
