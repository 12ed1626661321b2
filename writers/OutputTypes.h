#pragma once

#include <QString>

namespace Kastrel {

enum class Schrijver { MT940, CAMT053, CODA, OFX };

struct Uitvoersoort {
    int soort;
    const char* menuItem;
    const char* naam;
    Schrijver schrijver;
    int camtVariant;  // CAMT.053 only
};

// The output type of a number, nullptr when the number has no row.
const Uitvoersoort* ZoekUitvoersoort(int soort);
// The writer and CAMT.053 variant the save dispatch uses: every type without its own writer,
// 99 and unknown numbers included, writes MT940.
Uitvoersoort DispatchVoor(int soort);
// The output type from the settings text MT940SOORT: its leading whole number, 5 when that is 0.
int iSoortUitInstelling(const QString& waarde);

}  // namespace Kastrel
