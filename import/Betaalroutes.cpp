// The PayPal and payment-provider roads of the engine. The engine calls these on the first line of
// every import (and for every line once a PayPal export is recognised); for now they recognise
// nothing, so such files take the road of the bank definitions.
#include "import/ImportEngine.h"

namespace Conversie::importengine {

// PayPal header on the first line: would set imp.bPaypal after asking for account and currency.
void HerkenPaypalKop(Import&) {}

// One line of a PayPal export.
void VerwerkPaypalRegel(Import&) {}

// The totals of the last month of a PayPal export, written when the lines are done.
void SluitPaypalAf(Import&) {}

// Payment-provider header on the first line: would set sGegevens, the Code, the bank name and
// iHerkenStatus 100, then MeldHerkend, ToonOmschrijvingVenster and PasErefcolToe.
void HerkenBetaalprovider(Import&) {}

}  // namespace Conversie::importengine
