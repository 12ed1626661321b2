#pragma once

namespace platform {

// Whether the desktop shows the program dark: decided from the window colour of the palette
// (false when there is no GUI, as in batch mode).
bool isDarkMode();

}  // namespace platform
