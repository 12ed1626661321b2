/*
 * Linear searches of kRijen in which the first match wins.
 */
#include "ui/main/MenuTable.h"

#include <cstring>

namespace MenuTabel {

const Rij* Zoek(const char* naam) {
    for (const Rij& rij : kRijen)
        if (std::strcmp(rij.naam, naam) == 0) return &rij;
    return nullptr;
}

const Rij* ZoekUitvoersoort(int soort) {
    // Without this, 0 would match the first row, BestandToolStripMenuItem.
    if (soort == 0) return nullptr;
    for (const Rij& rij : kRijen)
        if (rij.uitvoersoort == soort) return &rij;
    return nullptr;
}

}  // namespace MenuTabel
