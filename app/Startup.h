#pragma once

#include "settings/Publicatie.h"

#include <QStringList>

namespace platform {
class FolderLock;
class SingleInstance;
}

namespace Kastrel {

// Exit codes of the program: X(name, code). A code may have more than one name.
#define KASTREL_EXIT_CODES(X)                                                                        \
    X(kGelukt, 0)                                                                                   \
    /* the command line is not understood */                                                        \
    X(kGebruik, 1)                                                                                  \
    /* no sourcefile, or the source file does not exist */                                          \
    X(kBronOntbreekt, 2)                                                                            \
    /* no targetfile, or a target that is no regular file or is the source */                       \
    X(kDoelOnbruikbaar, 2)                                                                          \
    /* the import failed or found no transaction */                                                 \
    X(kImportMislukt, 3)                                                                            \
    /* the statement file was not written; nothing of the conversion is stored */                   \
    X(kSchrijvenMislukt, 4)                                                                         \
    /* another copy runs */                                                                         \
    X(kAlGestart, 5)                                                                                \
    /* the settings or the program's data cannot be used */                                         \
    X(kInstellingen, 6)                                                                             \
    /* the statement is committed but waits under its pending name for the next start */            \
    X(kNietGeplaatst, 7)

#define KASTREL_EXIT_ENUM(naam, code) naam = code,
enum Afloop { KASTREL_EXIT_CODES(KASTREL_EXIT_ENUM) };
#undef KASTREL_EXIT_ENUM

// Every exit code with its name, in the order above.
struct AfloopNaam {
    Afloop code;
    const char* naam;
};
#define KASTREL_EXIT_NAME(naam, code) AfloopNaam{naam, #naam},
inline constexpr AfloopNaam kAfloopNamen[] = {KASTREL_EXIT_CODES(KASTREL_EXIT_NAME)};
#undef KASTREL_EXIT_NAME

// The program from its command line: the batch conversion without anything of the GUI, or (when the
// application object is a QApplication and the window road is set) the main window. Returns the exit
// code.
int Start(const QStringList& arguments);

// The window road Start takes (StartVenster). Set by the program's window module, so that the
// batch program itself links nothing of the windows.
void ZetVensterweg(int (*start)(const QString& klantmap));

// Whether a command line takes the window road (nothing, or "-I <folder>"): the program then needs
// a QApplication; every other road runs on a QCoreApplication without a display.
bool OpentVenster(const QStringList& arguments);

// Program name and version, the core's settings source, and the BIC and currency tables. False
// after a message when one of the program's databases is missing, unreadable or damaged.
bool LaadReferentiegegevens();

// Takes the guard against a second copy of the program. kGelukt when held; otherwise, after a
// message naming the lock file, kAlGestart (another copy runs) or kInstellingen (the guard cannot be
// made, with the reason).
int NeemEnigeKopie(platform::SingleInstance& guard);

// Takes the lock of the settings folder for the run, before its database is opened. kGelukt when
// held; otherwise, after a message naming the folder and its lock file, kAlGestart (another copy
// works on it) or kInstellingen (it cannot be written into, or the lock cannot be made).
int NeemInstellingenmap(platform::FolderLock& slot, const QString& map);

// Finishes what the last run on the settings folder left pending; a message per file it could not
// finish, kept under another name or left alone. Geblokkeerd: the start cannot go on. With
// `uitgesteld` the messages about statements that stay out of place are kept there (see NogWaar).
Conversie::VorigeRun VoltooiVorigeRun(QList<QPair<QString, QString>>* uitgesteld = nullptr);

// The settings of a settings folder (for a client folder `klantmap` is that folder): the one-time
// backup, the settings file, the database key and tables, the upgrade, the language code and the
// output type. False after a message when the settings cannot be used: a folder that cannot be
// written into, a database that cannot be opened, interface texts that cannot be read.
bool StartInstellingen(const QString& map, const QString& klantmap);

}  // namespace Kastrel
