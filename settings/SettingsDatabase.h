#pragma once

#include "settings/SqlDb.h"

#include <QByteArray>
#include <QString>

// The encrypted settings database "main.sqlite" and its key "main.key" in the settings folder.
namespace Conversie {

extern QString fDatabase;           // path of "main.sqlite"
extern QByteArray sDatabaseSleutel;  // its raw 256-bit key; never logged or shown

// Fixes fDatabase and the key for a settings folder: reads "main.key", or makes a new random key
// when neither it nor "main.sqlite" exists yet. False (after one message) when no usable key exists.
bool ZetDatabaseSleutel(const QString& instellingenMap);

// Creates "main.sqlite" or its missing tables. A file that does not open with the key gives one
// message and is left as it is. False when the database cannot be used.
bool MaakDatabase();

// Opens the settings database for reading and writing; an unopened SqlDb when that fails. During a
// settings session: the session's connection.
SqlDb OpenDatabase(QString* fout = nullptr);

// One transaction for all settings writes of a batch run. While the session lives, OpenDatabase
// gives the one connection of the session (opened at its first use, in an open transaction), so
// that the writes of the run are made durable together, once, at its end. The end commits, also
// when the run stops early; a session ends before another can begin.
class InstellingenSessie {
public:
    InstellingenSessie();
    ~InstellingenSessie();
    InstellingenSessie(const InstellingenSessie&) = delete;
    InstellingenSessie& operator=(const InstellingenSessie&) = delete;

    // Commits and ends the session; false, with the reason in `fout`, when the commit failed.
    bool sluit(QString* fout = nullptr);
    // Rolls the session's transaction back and ends the session: the run stores nothing.
    void verwerp();
};
// How many connections OpenDatabase has made since the program started.
qint64 iDatabaseVerbindingen();

// The Info of a tag in table Algemeen, "" when absent or stored twice. `ok` is false when the
// database could not be read.
QString sGetAlgemeen(const QString& sTag, bool* ok = nullptr);
// Replaces the rows of a tag by one row; false when it could not be stored.
bool SetAlgemeen(const QString& sTag, const QString& sInfo);

}  // namespace Conversie
