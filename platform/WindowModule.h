#pragma once

#include <string>

namespace platform {

// The windows of the program live in a module of their own ("kastrel-venster.so"), so
// that a run without windows does not load the graphical libraries. Its entry takes the command
// line and runs the window road to its end.
using WindowEntry = int (*)(int* argc, char** argv);

// The entry of the module, loaded from the program's module folder only; null with the reason in
// `fout` when the module is missing or unusable.
WindowEntry loadWindowModule(std::string* fout);

}  // namespace platform
