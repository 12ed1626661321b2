/*
 * Holds the program-wide values of the current statement and returns them all to their start
 * values in one call, so a new field here needs a line in ResetStatementHeader too.
 */
#include "core/StatementHeader.h"

namespace Conversie {

QString sBankrekening;
QString sValuta;
QString sSaldo;
bool bSaldoIsBegin = false;
QString sBeginsaldo;
QString sAfschriftNrBestand;
double dTotaal = 0.0;
bool bImportGelukt = false;
QString sHerkenningInfo;
int iMT940soort = 0;

void ResetStatementHeader() {
    sBankrekening.clear();
    sValuta.clear();
    sSaldo.clear();
    bSaldoIsBegin = false;
    sBeginsaldo.clear();
    sAfschriftNrBestand.clear();
    dTotaal = 0.0;
    bImportGelukt = false;
    sHerkenningInfo.clear();
    iMT940soort = 0;
}

}  // namespace Conversie
