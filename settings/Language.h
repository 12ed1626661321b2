#pragma once

#include <QString>

namespace Conversie {

extern QString sTaalCode;  // "NL", "EN", "DE" or "FR"

// Fills sTaalTeksten with the texts of a language from "Language.db" in the resources folder, and
// sTaalTekstenNL / sTaalTekstenEN with the Dutch and English ones (the messages from 1000 on go to
// the tables of Melding), and hands the code to the error log. Only the four known codes are read; any other code, or a missing database, changes nothing
// and gives false.
bool LaadTaalTeksten(const QString& taalCode);

// LaadTaalTeksten, unless the texts of that language were the last ones it loaded, from the same
// database file, with no reset of the state since: the start reads each language once.
bool LaadTaalTekstenEenmaal(const QString& taalCode);

}  // namespace Conversie
