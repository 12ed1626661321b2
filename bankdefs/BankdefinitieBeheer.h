#pragma once

// Changes the user makes to the active bank-definition table (sStuur* of Conversie).
namespace Conversie {

// Removes active row `rij` (1..iAantalStuurcodes) from the four arrays: the rows behind it move one
// place up, the table keeps its room for 1000 rows and the count falls by one. When the rule is one
// of the built-in rules it is recorded as deleted, so that the merge at the next start leaves it
// out. False, with nothing changed, when `rij` is no active row.
bool VerwijderBankdefinitie(int rij);

}  // namespace Conversie
