#pragma once

#include <QString>

namespace Conversie {

// Writes the statement with the writer that iMT940soort selects. False, with the reason in the error
// log, when no file was written.
bool SchrijfExport(const QString& bestand);

}  // namespace Conversie
