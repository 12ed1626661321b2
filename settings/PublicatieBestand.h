#pragma once

#include "core/Inhoudsdigest.h"

#include <QList>
#include <QString>

#include <functional>

// The files of publishing as the policy in Publicatie.cpp sees them: the journal of pending names
// beside the settings database, and the look at a file (read once, hashed, checked that its name
// still led to it at the end).
namespace Conversie::publicatie {

// A pending file of a run and its target.
struct Bestand {
    QString wachtend;
    QString doel;
    bool klaar = false;
    QString nummers;  // the statement numbers handed out while the file was written
};

// ---- The journal: one line per pending name, noted before its file is made.

// The pending names of the journal at `pad`, with their targets; `gelezen`: whether it could be read.
QList<Bestand> leesJournaal(const QString& pad, bool* gelezen = nullptr);
// The journal's lines at a start; none when there is no journal. A journal that is there but
// cannot be read and written gives the message that says so in `geblokkeerd`.
QList<Bestand> leesStartJournaal(const QString& pad, QString* geblokkeerd);
// Appends the line of `b`, synced (and the folder, for a new journal). False with the reason in `fout`.
bool noteerInJournaal(const QString& pad, const Bestand& b, QString* fout);
// Keeps the lines for which `houd` holds and those whose pending file may still be there (a look that
// fails otherwise than with "no such file" tells nothing); no file when none is left. Anything else
// than a file under the journal's name, and a journal that cannot be read, stays as it is.
void ruimJournaalOp(const QString& pad, const std::function<bool(const QString& wachtend)>& houd);

// ---- The look at a file.

// 0 when there is an entry at `pad` itself (a link is not followed), else the errno of the look.
int iKijk(const QString& pad);
inline bool bBestaat(const QString& pad) { return iKijk(pad) == 0; }
// "device:inode" of the entry `pad` names itself; "" when there is none.
QString sIdentiteit(const QString& pad);
// "device:inode" of the folder `pad` leads to (also through a link); "" when none.
QString sMapIdentiteit(const QString& pad);

// What stands under a name, by its bytes.
struct Gezien {
    enum class Soort { Niets, Bestand, Anders, Fout };
    Soort soort = Soort::Niets;  // Niets only for "no such file"; Anders: no regular file
    int fout = 0;                // Fout, Niets: the errno of the look
    QString id;                  // "device:inode"
    QString digest;              // Bestand: the digest of its bytes, in the form asked for
};

// Reads the file under `pad` once and hashes it in the form `vorm` (as a record notes it, see
// Inhoudsdigest). A name given to another file meanwhile is a failed look (EAGAIN).
Gezien kijkNaar(const QString& pad, Inhoudsdigest::Vorm vorm = Inhoudsdigest::Vorm::Xxh3_128);

}  // namespace Conversie::publicatie
