#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The bank definitions that the program ships with (sStandaard* of Conversie), kept in the data file
// "standaard-bankdefinities.txt" that is compiled in as a Qt resource.
namespace Conversie {

// Number of rows the data file holds (rows 1..1000 with gaps).
inline constexpr int kAantalStandaardRijen = 472;

// Writes every built-in row, all four texts, into sStandaardHerkenning/Code/Gegevens/Banknaam at its
// row number. Rows that the data file does not hold are left as they are. False (after one error-log
// line) when the data file cannot be read; the arrays are then untouched.
bool VulStandaardStuurcodes();

// A rule as the data file writes it ("{n}" is the character of code 31 + n, n from 0 to 95) to the
// stored text; nullopt for a stray brace or a number out of range.
std::optional<QString> DecodeerHerkenning(QStringView geschreven);

}  // namespace Conversie
