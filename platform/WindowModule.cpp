/*
 * Fetches the window entry through loadModuleEntry and casts the untyped address to WindowEntry.
 */
#include "platform/WindowModule.h"

#include "platform/ProgramModule.h"

namespace platform {

WindowEntry loadWindowModule(std::string* fout) {
    return reinterpret_cast<WindowEntry>(loadModuleEntry("kastrel-venster.so", "kastrel_venster_main", fout));
}

}  // namespace platform
