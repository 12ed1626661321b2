/*
 * Holds the chosen input file's path and shown name, emptied together by one registered reset.
 */
#include "import/Invoerbestand.h"

#include "core/Conversie.h"

namespace Conversie {

QString fInleesbestand;
QString sBestandsnaam;

namespace {
void reset() {
    fInleesbestand.clear();
    sBestandsnaam.clear();
}
[[maybe_unused]] const bool kResetGeregistreerd = (RegisterReset(&reset), true);
}  // namespace

}  // namespace Conversie
