/*
 * Hands out the installed settings source, or an empty ManualSettings while none is installed.
 */
#include "core/CoreSettings.h"

namespace {
ManualSettings emptySettings;
CoreSettings* current = nullptr;
}  // namespace

CoreSettings& coreSettings() { return current ? *current : emptySettings; }
void setCoreSettings(CoreSettings* settings) { current = settings; }
