#pragma once

#include <QString>

namespace Conversie {

// Writes the statement with the writer that iMT940soort selects. False, with the reason in the error
// log, when no file was written; an output type whose writer this version lacks says so instead of
// writing another format.
bool SchrijfExport(const QString& bestand);

}  // namespace Conversie
