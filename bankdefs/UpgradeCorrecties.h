#pragma once

#include <QString>
#include <optional>
#include <span>
#include <string_view>

// The corrections of bank definitions that the settings upgrade makes, one search per correction.
namespace Upgrade {

enum class Tabel { Standaard, Gebruiker };  // the built-in table, the user's active table
enum class Veld { Geen, Herkenning, Code, Gegevens, Banknaam };

struct Wijziging {
    Veld veld = Veld::Geen;
    const char* waarde = nullptr;  // a Herkenning in item notation, any other field as plain UTF-8
};

// The first row whose Herkenning equals `zoek` gets the new values, in order, when it still holds
// every value of `alsNog` (none: always). Every text of a recognition rule is written in item
// notation: items separated by one blank, a number n for the character of code 31 + n, a text in
// double quotes for exactly those characters.
struct Correctie {
    const char* versie;  // the upgrade step that makes it
    Tabel tabel;
    const char* zoek;
    Wijziging velden[4];
    // Fields of the row as an earlier built-in table shipped them: a row the user changed since keeps
    // what it holds.
    Wijziging alsNog[4] = {};
};

// All corrections, in the order the steps make them.
std::span<const Correctie> Correcties();

// The stored text of a rule in item notation; nullopt when it is malformed.
std::optional<QString> TekstUitNotatie(std::string_view notatie);

// The text a correction stores: a Herkenning decoded from item notation, other fields as written;
// nullopt for a malformed Herkenning.
std::optional<QString> NieuweWaarde(const Wijziging& w);

}  // namespace Upgrade
