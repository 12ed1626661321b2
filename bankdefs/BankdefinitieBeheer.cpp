#include "bankdefs/BankdefinitieBeheer.h"

#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "core/Conversie.h"
#include "settings/BankDefinitionStore.h"

namespace Conversie {

bool VerwijderBankdefinitie(int rij) {
    if (rij < 1 || rij > iAantalStuurcodes) return false;
    const QString herkenning = sStuurHerkenning[rij];
    for (TextArray* a : {&sStuurHerkenning, &sStuurGegevens, &sStuurCode, &sStuurBanknaam}) {
        const qsizetype bovengrens = a->ubound();
        a->removeAt(rij);
        a->redimPreserve(bovengrens);
    }
    --iAantalStuurcodes;

    // The start-up fills the built-in table; without it no rule would be recognised as built-in.
    if (sStandaardHerkenning[1].isEmpty()) VulStandaardStuurcodes();
    if (Upgrade::iZoekStandaardHerkenning(herkenning) > 0) BewaarVerwijderdeHerkenning(herkenning);
    return true;
}

}  // namespace Conversie
