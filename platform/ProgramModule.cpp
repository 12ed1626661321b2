#include "platform/ProgramModule.h"

#include "platform/Paths.h"

#include <QFile>

#include <dlfcn.h>

namespace platform {

void* loadModuleEntry(const char* module, const char* entry, std::string* fout) {
    const QString folder = moduleFolder();
    if (folder.isEmpty()) {
        if (fout) *fout = "the program file cannot be found";
        return nullptr;
    }
    // A path with a slash: the loader opens this file and searches nowhere else.
    const std::string pad = (QFile::encodeName(folder) + '/' + module).toStdString();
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
