#pragma once

#include <string>

namespace platform {

// An entry of one of the program's modules, loaded from the program's module folder only (never a
// search of the library path or of the current folder). Null with the reason in `fout` when the
// module is missing or has no such entry.
void* loadModuleEntry(const char* module, const char* entry, std::string* fout);

}  // namespace platform
