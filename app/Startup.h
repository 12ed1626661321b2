#pragma once

#include <QStringList>

namespace Kastrel {

// Exit codes of the program.
enum Afloop {
    kGelukt = 0,
    kGebruik = 1,           // the command line is not understood
    kBronOntbreekt = 2,     // no sourcefile/targetfile, or the source file does not exist
    kImportMislukt = 3,     // the import failed or found no transaction
    kSchrijvenMislukt = 4,  // the statement file was not written
    kAlGestart = 5,         // another copy runs
    kInstellingen = 6,      // the settings or the program's data cannot be used
};

// The program from its command line (without anything of the GUI): the single-instance guard, the
// start-up, and the batch conversion. Returns the exit code.
int Start(const QStringList& arguments);

}  // namespace Kastrel
