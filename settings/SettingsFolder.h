#pragma once

#include <QString>

// Where the settings of this run live, fixed once at start.
namespace Conversie {

extern QString sKlantmap;         // the client folder of "-I" (ending in the separator), "" when none
extern QString fInstellingenMap;  // the settings folder: the client folder or the per-user folder

// "kastrel.ini" in the client folder when one is used, else in the per-user settings folder.
QString sInstellingenBestand();

}  // namespace Conversie
