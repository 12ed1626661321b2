#pragma once

namespace platform {

// Whether the application palette is dark, decided from its window colour (false when there is no
// GUI): the dark-mode source of the windows.
bool isPaletteDark();

}  // namespace platform
