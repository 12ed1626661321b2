#pragma once

#include "core/Meldingen.h"
#include "platform/RegularFile.h"

#include <QString>

// Where the settings of this run live, fixed once at start.
namespace Conversie {

extern QString sKlantmap;         // the client folder of "-I" (ending in the separator), "" when none
extern QString fInstellingenMap;  // the settings folder: the client folder or the per-user folder

// "kastrel.ini" in the client folder when one is used, else in the per-user settings folder.
QString sInstellingenBestand();

// The settings folder holds only what the program made: its files are opened and written through
// platform/RegularFile, and anything else under one of their names stops the start and stays.

// The message naming `pad` and what stands there (a link, a named pipe, a folder, ...).
QString sGeenGewoonBestand(const QString& pad, platform::Entry gevonden);
// Why a file of the settings folder could not be opened or written: what stands under its name,
// or the system's reason.
QString sReden(const QString& pad, const platform::Opened& gevonden);
// The same as the value `naam` of a message, the system's reason in each language of the message.
Melding::Waarde wReden(QStringView naam, const QString& pad, const platform::Opened& gevonden);
// The message for the first of the program's own names in settings folder `map` under which
// something else than a regular file stands; "" when there is none.
QString sVreemdeInvoer(const QString& map);
// The message for the first of the database's files or the journal in `map` that is there but
// cannot be opened for reading and writing, or (a side file of the database or the journal) has
// more than one name; "" when there is none.
QString sOnbruikbaarBestand(const QString& map);
// Removes what an interrupted rewrite of one of the program's own files left in `map`: regular
// files named "<own name>.<8 hex>.tmp" (also for the upgrade's copy of the settings file), nothing else. Only while the folder's lock is held.
void RuimTijdelijkeBestandenOp(const QString& map);

}  // namespace Conversie
