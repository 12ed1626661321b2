#pragma once

namespace Conversie {

// Every row whose description holds a valid IBAN (in groups or broken over lines too) gets that IBAN,
// without blanks, as its counter-account; the other rows keep theirs. Returns the number of rows set.
int NeemIBANuitOmschrijving();

}  // namespace Conversie
