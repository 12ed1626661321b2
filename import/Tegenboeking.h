#pragma once

// The counter-booking of the option "Saldo als uitbetaling": one row that books the whole
// statement total back, so that the statement sums to zero.
namespace Conversie {

enum class Tegenboeking {
    Geen,        // the total is zero: nothing added
    Toegevoegd,  // the row was appended and dTotaal is 0
    TabelVol,    // the table has no row left: nothing changed
};

// Sorts the table by booking date, then appends a row of the absolute total on the other side
// ("D" for a positive total, else "C"), code "DV", dated like the last row, with interface text 182
// as its description and every other field empty; dTotaal becomes 0.
Tegenboeking VoegTegenboekingToe();

}  // namespace Conversie
