#pragma once

namespace platform {

// Whether the desktop shows the program dark: the answer of the source the windows set (false
// without one, as in batch mode, which thus never loads the graphical libraries).
bool isDarkMode();
void setDarkModeSource(bool (*source)());

}  // namespace platform
