/*
 * Forwards each question to a replaceable function pointer and keeps no answer itself.
 */
#include "platform/DarkMode.h"

namespace platform {

namespace {
bool (*darkModeSource)() = nullptr;
}

bool isDarkMode() { return darkModeSource && darkModeSource(); }

void setDarkModeSource(bool (*source)()) { darkModeSource = source; }

}  // namespace platform
