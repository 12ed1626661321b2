#include "platform/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform {

WindowEntry loadWindowModule(std::string* fout) {
    // An absolute path next to the program file: never a search of the library path or of the
    // current folder.
    std::error_code ec;
    const std::filesystem::path programma = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        if (fout) *fout = "the program file cannot be found: " + ec.message();
        return nullptr;
    }
    const std::string pad = (programma.parent_path() / "kastrel-venster.so").string();
    void* module = dlopen(pad.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        if (fout) *fout = dlerror();
        return nullptr;
    }
    auto* entry = reinterpret_cast<WindowEntry>(dlsym(module, "kastrel_venster_main"));
    if (!entry && fout) *fout = pad + ": no entry kastrel_venster_main";
    return entry;
}

}  // namespace platform
