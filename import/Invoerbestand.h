#pragma once

#include <QString>

// The input file the main window's open command chose last.
namespace Conversie {

extern QString fInleesbestand;  // its full path, handed to the manual import window
extern QString sBestandsnaam;   // its name as shown ("rekening.csv"); the save dialog proposes from it

}  // namespace Conversie
