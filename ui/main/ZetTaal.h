#pragma once

class Hoofdscherm;

namespace Conversie {

// Applies the interface language sTaalCode: loads its texts into sTaalTeksten and puts them on the
// main window's menus and controls, and makes it the default locale (dates and names in Qt's own
// dialogs). With an unknown code or without the language database nothing changes (the window keeps
// the texts it has).
void ZetTaal();

}  // namespace Conversie

// The same on a given window.
void ZetTaalOp(Hoofdscherm& venster);
