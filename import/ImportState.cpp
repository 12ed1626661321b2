/*
 * Defines the shared import variables and registers one function that returns them to their start
 * values.
 */
#include "import/ImportState.h"

#include "core/Conversie.h"

namespace Conversie {

QString sGegevens;
QString sStandaardDC;
QString sPaypalTaal;
int iPaypalBrutoKolom = -1;
int iPaypalStatusKolom = -1;
int iProviderSaldoKolom = -1;

namespace {

void resetImportState() {
    sGegevens.clear();
    sStandaardDC.clear();
    sPaypalTaal.clear();
    iPaypalBrutoKolom = iPaypalStatusKolom = iProviderSaldoKolom = -1;
}

// The comma expression makes the call during static initialisation; the constant's value is
// unused.
[[maybe_unused]] const bool kResetGeregistreerd = (RegisterReset(&resetImportState), true);

}  // namespace

}  // namespace Conversie
