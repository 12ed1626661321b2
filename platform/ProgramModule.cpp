#include "platform/ProgramModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform {

void* loadModuleEntry(const char* module, const char* entry, std::string* fout) {
    std::error_code ec;
    const std::filesystem::path programma = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        if (fout) *fout = "the program file cannot be found: " + ec.message();
        return nullptr;
    }
    const std::string pad = (programma.parent_path() / module).string();
    void* handle = dlopen(pad.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (fout) *fout = dlerror();
        return nullptr;
    }
    void* gevonden = dlsym(handle, entry);
    if (!gevonden && fout) *fout = pad + ": no entry " + entry;
    return gevonden;
}

}  // namespace platform
