#pragma once

#include <QString>

namespace Kastrel {

// The window road: the single-instance guard, the settings of the per-user folder or of the client
// folder `klantmap` (empty: none), the main window and its event loop. Returns the exit code.
// Needs a QApplication.
int StartVenster(const QString& klantmap);

}  // namespace Kastrel
