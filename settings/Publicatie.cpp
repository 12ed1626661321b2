#include "settings/Publicatie.h"

#include "settings/PublicatieBestand.h"

#include "core/Conversie.h"
#include "core/Inhoudsdigest.h"
#include "core/Meldingen.h"
#include "platform/FileSync.h"
#include "settings/SettingsDatabase.h"
#include "settings/SqlDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <optional>

#include <sys/stat.h>

namespace Conversie {

using namespace publicatie;

namespace {

// A committed pending file as the database records it.
struct Rij {
    Bestand b;
    bool vervangen = false;  // a later statement to the same target superseded it
    QString map;             // its folder's "device:inode"; the inode alone (older records), "" for none
    bool oud = false;        // recorded by a version that did not note its folder
    QString inode;           // "device:inode" of the pending file
    // What stood under the target at the commit: "device:inode", "" for nothing; none when not noted.
    std::optional<QString> onder;
    QString digest;  // the digest of the statement (Inhoudsdigest::noot); "" when not noted (older records)
    // The digest of what stood under the target at the commit: "" for nothing, "?" when it could not
    // be read (its identity then decides); none when not noted.
    std::optional<QString> onderDigest;
    // The statement stands under its target, put there by a start: the first run or save to that target
    // keeps it aside (under its own name) before its own file takes the name. Without `vervangen` no
    // run has committed to that target yet.
    bool onderDoel = false;
    QString voorDoel;  // onderDoel: the target as the run that keeps it aside names it
};

struct Staat {
    bool actief = false;
    QString journaal;
    QList<Bestand> bestanden;
    QList<Rij> vervangen;      // older files the commit superseded, kept under a name of their own after it
    QString losNummer;         // a number drawn before its file was begun: it goes with the next one
    QHash<QString, QString> geschreven;  // per pending file: the digest of the bytes written to it, as noted
};
Staat staat;

bool (*storing)(PublicatieStap) = nullptr;

// Committed pending files that are not in place (their folder out of sight, a rename that failed):
// their journal lines stay while their records do.
QSet<QString> bewaard;
// Pending names of the records a run of this process said something about.
QSet<QString> besproken;

bool bBewaard(const QString& wachtend) { return bewaard.contains(wachtend); }

QString sJournaal() {
    if (fDatabase.isEmpty()) return {};
    return QFileInfo(fDatabase).absoluteDir().filePath(QStringLiteral("kastrel.journal"));
}

bool bTabelBestaat(SqlDb& db) {
    SqlStatement q = db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Publicatie'");
    return q.next() && q.int64(0) > 0;
}

bool bHeeftKolom(SqlDb& db, QLatin1StringView naam) {
    SqlStatement q = db.prepare("PRAGMA table_info(Publicatie)");
    while (q.next())
        if (q.text(1) == naam) return true;
    return false;
}

// The table of the committed pending files. A file that a later one to the same target superseded
// is marked Vervangen; Map holds "device:inode" of its folder, Inode that of the file itself, Onder
// that of what stood under the target at the commit ("" for nothing) and Nummers its statement
// numbers. Inhoud is the digest of the statement, OnderInhoud that of what stood under the target
// at the commit ("" for nothing, "?" for a file that could not be read). OnderDoel marks a statement
// a start put under its target, which a later run to that target keeps aside before its own rename.
// A row of an older version of the program has Map NULL (the folder not noted) or the folder's inode
// alone, and Onder, Inhoud and OnderInhoud NULL.
void maakTabel(SqlDb& db) {
    db.exec("CREATE TABLE IF NOT EXISTS Publicatie (Wachtend TEXT, Doel TEXT, Vervangen INTEGER NOT NULL DEFAULT 0, "
            "Map TEXT, Inode TEXT, Nummers TEXT, Onder TEXT, Inhoud TEXT, OnderInhoud TEXT, "
            "OnderDoel INTEGER NOT NULL DEFAULT 0)");
    for (const char* kolom : {"Vervangen", "OnderDoel"})
        if (!bHeeftKolom(db, QLatin1StringView(kolom)))
            db.exec(QByteArray("ALTER TABLE Publicatie ADD COLUMN ") + kolom + " INTEGER NOT NULL DEFAULT 0");
    for (const char* kolom : {"Map", "Inode", "Nummers", "Onder", "Inhoud", "OnderInhoud"})
        if (!bHeeftKolom(db, QLatin1StringView(kolom)))
            db.exec(QByteArray("ALTER TABLE Publicatie ADD COLUMN ") + kolom + " TEXT");
}

// What is seen for a record is hashed in the form of its notes (Inhoudsdigest: today's, or that of
// an earlier version), so that the two compare.
Inhoudsdigest::Vorm digestVoor(const Rij& r) {
    return Inhoudsdigest::vormVan(!r.digest.isEmpty() ? r.digest : r.onderDigest.value_or(QString()));
}

// The target as one name in one folder, whatever path leads there: the folder's identity and the
// name; the path itself when the folder cannot be looked at.
QString sDoelSleutel(const QString& doel) {
    const QString map = sMapIdentiteit(QFileInfo(doel).absolutePath());
    return map.isEmpty() ? doel : map + u'/' + QFileInfo(doel).fileName();
}

// Forgets the record of a pending file that is placed, kept or given up.
void vergeet(SqlDb& db, const QString& wachtend) {
    db.prepare("DELETE FROM Publicatie WHERE Wachtend = ?").bind(1, wachtend).run();
}

QString sNietGeplaatst(const Bestand& b, const Melding::Waarde& reden) {
    return Melding::sTekst(350, {{u"[DOEL]", Melding::sPad(b.doel)}, reden, {u"[WACHTEND]", Melding::sPad(b.wachtend)}});
}

QString sNietGesynct(const Bestand& b, const Melding::Waarde& reden) {
    return Melding::sTekst(351, {{u"[DOEL]", Melding::sPad(b.doel)}, reden});
}

// Why a rename did not finish: the system's reason, or (a step that was stopped) text 352.
Melding::Waarde wHernoemReden(int fout) {
    return fout != 0 ? Melding::wSysteemReden(u"[FOUT]", fout) : Melding::wTekst(u"[FOUT]", 352);
}

// A pending file superseded by a later statement to its target keeps its contents under a name of
// its own beside the target: "<name>.ouder-<16 hex>.<suffix>".
QString sBewaarnaam(const Bestand& b) {
    const QFileInfo doel(b.doel);
    const QString naam = QFileInfo(b.wachtend).fileName();
    const QString hex = naam.mid(naam.size() - int(sizeof(".pending") - 1) - 16, 16);
    QString uit = doel.completeBaseName() + QStringLiteral(".ouder-") + hex;
    if (!doel.suffix().isEmpty()) uit += u'.' + doel.suffix();
    return doel.absoluteDir().filePath(uit);
}

// Puts the statement of `b` under its own name beside its target, from `van` (its pending file, or
// the target where it stands), and syncs the folder. False with the system's error number in `reden`
// (0: the step was stopped); `ongesynct` (with its errno in `reden`): the name is taken, the sync failed.
bool bZetApart(const Bestand& b, int* reden, bool* ongesynct = nullptr, const QString& van = {}) {
    *reden = 0;
    if (ongesynct) *ongesynct = false;
    const QString bewaar = sBewaarnaam(b);
    if (!bStapGaatDoor(PublicatieStap::Voltooien) || !platform::renameNew(van.isEmpty() ? b.wachtend : van, bewaar, reden))
        return false;
    if (!platform::syncPath(QFileInfo(bewaar).absolutePath())) {
        *reden = errno;
        if (ongesynct) *ongesynct = true;
    }
    return true;
}

QString sApart(const Bestand& b) {
    return Melding::sTekst(353, {{u"[DOEL]", Melding::sPad(b.doel)}, {u"[BEWAAR]", Melding::sPad(sBewaarnaam(b))}});
}

// `waar`: where the statement stays, when not under its pending name.
QString sNietApart(const Bestand& b, const Melding::Waarde& reden, const QString& waar = {}) {
    return Melding::sTekst(354, {{u"[DOEL]", Melding::sPad(b.doel)},
                                 {u"[BEWAAR]", Melding::sPad(sBewaarnaam(b))},
                                 reden,
                                 {u"[WACHTEND]", Melding::sPad(waar.isEmpty() ? b.wachtend : waar)}});
}

// `waar` is the file that names it: the journal, or the database with its table.
QString sNietEigen(const QString& waar, const Bestand& b) {
    return Melding::sTekst(355, {{u"[WAAR]", waar},
                                 {u"[WACHTEND]", Melding::sPad(b.wachtend)},
                                 {u"[DOEL]", Melding::sPad(b.doel)}});
}

QString sOneens(const QString& journaal, const Bestand& b) {
    return Melding::sTekst(357, {{u"[JOURNAAL]", Melding::sPad(journaal)},
                                 {u"[WACHTEND]", Melding::sPad(b.wachtend)},
                                 {u"[DOEL]", Melding::sPad(b.doel)}});
}

// What a start finds of a committed statement.
enum class Geval {
    Geplaatst,  // in place already: under its target or its own name
    UitZicht,   // its pending file cannot be seen and may still be there: it stays recorded
    Weg,        // its folder can be looked at and does not hold it: named once and forgotten
    NietEigen,  // no pending file of this program, or the journal does not name it: left alone
    Apart,      // put under its own name: superseded, or another file stands under its target
    Hernoemd,   // put in place now
    Mislukt,    // its rename failed: it stays recorded
    Anders,     // its pending file does not hold its bytes: left alone, it stays recorded
    Blijft,     // a start put it under its target and no run kept it aside yet: it stays recorded
};

// What the look at a statement that is not seen found.
enum class Zicht {
    MapWeg,          // its folder is not there, or a link leads elsewhere now
    Onleesbaar,      // a look failed otherwise than with "no such file"
    AnderApparaat,   // another file system is at the folder's path
    BestandWeg,      // the folder is the recorded one, without the file
    NieuweMap,       // another folder on the same file system is there, without the file
    DoelOnleesbaar,  // the look at what stands under its target failed
};

struct Uitkomst {
    Geval geval = Geval::Geplaatst;
    Zicht zicht = Zicht::MapWeg;
    int fout = 0;            // Onleesbaar, DoelOnleesbaar: the errno of the look
    int reden = 0;           // Mislukt, Hernoemd: the errno of the rename or the sync after it (0: stopped)
    bool ongesynct = false;  // Hernoemd, Apart: its folder was not synced
    bool apart = false;      // Mislukt: the rename to its own name failed
    bool oneens = false;     // NietEigen: of this program's form, but not in the journal
    bool ander = false;      // Apart: another file stands under its target (not a later statement)
    bool onderDoel = false;  // Geplaatst, Hernoemd, Apart: it stood under its target
};

QString sUitZicht(const Bestand& b, const Uitkomst& u) {
    const bool metNummer = !b.nummers.isEmpty();
    int nummer = 0;
    switch (u.zicht) {
        case Zicht::MapWeg: nummer = metNummer ? 1240 : 1241; break;
        case Zicht::Onleesbaar: nummer = metNummer ? 1280 : 1281; break;
        case Zicht::AnderApparaat: nummer = metNummer ? 1282 : 1283; break;
        case Zicht::BestandWeg: nummer = metNummer ? 1242 : 1243; break;
        case Zicht::NieuweMap: nummer = metNummer ? 1284 : 1285; break;
        case Zicht::DoelOnleesbaar: nummer = metNummer ? 1332 : 1333; break;
    }
    const QString map = QFileInfo(b.wachtend).absolutePath();
    if (u.zicht == Zicht::Onleesbaar || u.zicht == Zicht::DoelOnleesbaar)
        return Melding::sTekst(nummer, {{u"[NUMMER]", b.nummers},
                                        {u"[DOEL]", Melding::sPad(b.doel)},
                                        {u"[WACHTEND]", Melding::sPad(b.wachtend)},
                                        {u"[MAP]", Melding::sPad(map)},
                                        Melding::wSysteemReden(u"[FOUT]", u.fout)});
    return Melding::sTekst(nummer, {{u"[NUMMER]", b.nummers},
                                    {u"[DOEL]", Melding::sPad(b.doel)},
                                    {u"[WACHTEND]", Melding::sPad(b.wachtend)},
                                    {u"[MAP]", Melding::sPad(map)}});
}

QString sAnderOnder(const Bestand& b) {
    return Melding::sTekst(1330, {{u"[DOEL]", Melding::sPad(b.doel)}, {u"[BEWAAR]", Melding::sPad(sBewaarnaam(b))}});
}

QString sNietDeInhoud(const Bestand& b) {
    return Melding::sTekst(b.nummers.isEmpty() ? 1335 : 1334, {{u"[NUMMER]", b.nummers},
                                                              {u"[DOEL]", Melding::sPad(b.doel)},
                                                              {u"[WACHTEND]", Melding::sPad(b.wachtend)}});
}

// Whether what was seen is the statement of a record: its bytes, or (a record without them) its identity.
bool bIsHet(const Rij& r, const Gezien& g) {
    if (g.soort != Gezien::Soort::Bestand && g.soort != Gezien::Soort::Anders) return false;
    return r.digest.isEmpty() ? !r.inode.isEmpty() && g.id == r.inode : g.digest == r.digest;
}

// Where the statement of a record stands when its pending file is not there: under its target,
// under its own name, nowhere, or unknown (a look that failed, with its errno in `fout`).
enum class Plek { Doel, Apart, Nergens, Onbekend };
Plek waarStaatHet(const Rij& r, int* fout) {
    const Gezien doel = kijkNaar(r.b.doel, digestVoor(r));
    if (doel.soort == Gezien::Soort::Fout) {
        *fout = doel.fout;
        return Plek::Onbekend;
    }
    if (bIsHet(r, doel)) return Plek::Doel;
    if (!bEigenWachtend(r.b.wachtend, r.b.doel)) return Plek::Nergens;
    const Gezien apart = kijkNaar(sBewaarnaam(r.b), digestVoor(r));
    if (apart.soort == Gezien::Soort::Fout) {
        *fout = apart.fout;
        return Plek::Onbekend;
    }
    return bIsHet(r, apart) ? Plek::Apart : Plek::Nergens;
}

// Whether the file of a record stands under its target or its own name.
bool bOpZijnPlaats(const Rij& r) {
    int fout = 0;
    const Plek s = waarStaatHet(r, &fout);
    return s == Plek::Doel || s == Plek::Apart;
}

// A statement whose pending file is not seen (`kijk`: the errno of that look). Under its target it
// is in place, unless a later statement waits for that name: then it is kept under its own name.
// It is gone only when its folder can be looked at: there, searchable, and the recorded folder or
// one made anew on its file system.
Uitkomst uitZicht(const Rij& r, int kijk) {
    Uitkomst u;
    const bool onleesbaar = kijk != ENOENT && kijk != ENOTDIR;
    int fout = 0;
    switch (waarStaatHet(r, &fout)) {
        case Plek::Doel:
            u.onderDoel = true;
            if (r.vervangen) {
                // Its target, not its pending name, goes under its own name.
                const bool gelukt = bZetApart(r.b, &u.reden, &u.ongesynct, r.b.doel);
                u.geval = gelukt ? Geval::Apart : Geval::Mislukt;
                u.apart = !gelukt;
            }
            return u;
        case Plek::Apart:
            // A run that put it there may have ended before it said so.
            u.geval = Geval::Apart;
            return u;
        case Plek::Onbekend:
            // A folder that cannot be searched is named as such.
            u.geval = Geval::UitZicht;
            u.zicht = onleesbaar ? Zicht::Onleesbaar : Zicht::DoelOnleesbaar;
            u.fout = onleesbaar ? kijk : fout;
            return u;
        case Plek::Nergens:
            break;
    }
    u.geval = Geval::UitZicht;
    if (onleesbaar) {
        u.zicht = Zicht::Onleesbaar;
        u.fout = kijk;
        return u;
    }
    const QString map = QFileInfo(r.b.wachtend).absolutePath();
    struct stat st {};
    if (::stat(QFile::encodeName(map).constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            u.zicht = Zicht::Onleesbaar;
            u.fout = errno;
        }
        return u;
    }
    if (!S_ISDIR(st.st_mode)) return u;
    // A version that noted no folder forgot its records only once their files were gone: one of its
    // statements may have been placed without a word.
    if (r.oud) return {};
    const qsizetype dubbel = r.map.indexOf(u':');
    const QString inode = QString::number(quint64(st.st_ino));
    if (dubbel < 0) {
        // The inode alone: another file system cannot be told from the same one.
        if (inode != r.map) return u;
        u.geval = Geval::Weg;
        u.zicht = Zicht::BestandWeg;
        return u;
    }
    if (QStringView(r.map).left(dubbel) != QString::number(quint64(st.st_dev))) {
        u.zicht = Zicht::AnderApparaat;
        return u;
    }
    u.geval = Geval::Weg;
    u.zicht = Zicht::BestandWeg;
    if (QStringView(r.map).mid(dubbel + 1) == inode) return u;
    // A link that leads elsewhere now may lead back later; a folder made anew does not hold the file.
    struct stat lst {};
    if (::lstat(QFile::encodeName(map).constData(), &lst) != 0 || S_ISLNK(lst.st_mode)) {
        u.geval = Geval::UitZicht;
        u.zicht = Zicht::MapWeg;
        return u;
    }
    u.zicht = Zicht::NieuweMap;
    return u;
}

// Whether `doel` (seen as `nu`) may take the statement of a record: it holds exactly what stood
// there at the commit (by its bytes; by its identity where they were not noted), or nothing, or the
// statement itself.
bool bMagErOver(const Rij& r, const Gezien& nu) {
    if (nu.soort == Gezien::Soort::Niets) return true;
    if (!r.digest.isEmpty() && nu.soort == Gezien::Soort::Bestand && nu.digest == r.digest) return true;
    if (r.onderDigest && *r.onderDigest != u"?") return nu.soort == Gezien::Soort::Bestand && nu.digest == *r.onderDigest;
    // Its identity, as a record of an earlier version noted it; a record that noted nothing puts it
    // in place.
    return !r.onder || nu.id == *r.onder;
}

// A statement whose pending file is there (seen as `w`): put in place, or under its own name when a
// later statement superseded it or another file stands under its target. `bezet`: a statement that
// could not be kept aside still stands under the target.
Uitkomst plaats(const Rij& r, bool inJournaal, const Gezien& w, bool bezet, const QString& journaal) {
    Uitkomst u;
    if (!bEigenWachtend(r.b.wachtend, r.b.doel)) {
        u.geval = Geval::NietEigen;
        return u;
    }
    // A record whose journal line is gone (the journal removed or emptied) is still the statement
    // when its pending file is the one it recorded, by identity and bytes: its line is written back.
    const bool zelfde = !r.digest.isEmpty() && w.soort == Gezien::Soort::Bestand && w.id == r.inode &&
                        w.digest == r.digest;
    if (!inJournaal && (!zelfde || !noteerInJournaal(journaal, r.b, nullptr))) {
        u.geval = Geval::NietEigen;
        u.oneens = true;
        return u;
    }
    if (!r.digest.isEmpty() && (w.soort != Gezien::Soort::Bestand || w.digest != r.digest)) {
        u.geval = Geval::Anders;
        return u;
    }
    const Gezien nu = kijkNaar(r.b.doel, digestVoor(r));
    if (nu.soort == Gezien::Soort::Fout) {
        u.geval = Geval::UitZicht;
        u.zicht = Zicht::DoelOnleesbaar;
        u.fout = nu.fout;
        return u;
    }
    if (r.vervangen || (!bezet && !bMagErOver(r, nu))) {
        u.ander = !r.vervangen;
        const bool gelukt = bZetApart(r.b, &u.reden, &u.ongesynct);
        u.geval = gelukt ? Geval::Apart : Geval::Mislukt;
        u.apart = !gelukt;
        return u;
    }
    if (bezet) {
        u.geval = Geval::Mislukt;
        u.reden = EEXIST;
        return u;
    }
    const platform::Replaced p = bStapGaatDoor(PublicatieStap::Voltooien)
                                     ? platform::replaceFile(r.b.wachtend, r.b.doel, &u.reden)
                                     : platform::Replaced::Failed;
    u.geval = p == platform::Replaced::Failed ? Geval::Mislukt : Geval::Hernoemd;
    u.ongesynct = p == platform::Replaced::Unsynced;
    u.onderDoel = u.geval == Geval::Hernoemd;
    return u;
}

// A statement a start put under its target, which no run has kept aside yet. It stays recorded while
// its target holds it, or cannot be looked at; one that a run put under its own name is named there.
// Otherwise (moved or written over since) it is forgotten without a word.
Uitkomst geplaatst(const Rij& r) {
    Uitkomst u;
    int fout = 0;
    switch (waarStaatHet(r, &fout)) {
        case Plek::Doel:
        case Plek::Onbekend:
            u.geval = Geval::Blijft;
            u.onderDoel = true;
            break;
        case Plek::Apart:
            u.geval = Geval::Apart;
            break;
        case Plek::Nergens:
            break;
    }
    return u;
}

// What the start does with one committed statement.
Uitkomst voltooi(const Rij& r, bool inJournaal, bool bezet, const QString& journaal) {
    if (r.onderDoel && !r.vervangen) return geplaatst(r);
    const Gezien w = kijkNaar(r.b.wachtend, digestVoor(r));
    if (w.soort == Gezien::Soort::Niets) return uitZicht(r, w.fout);
    if (w.soort == Gezien::Soort::Fout) {
        Uitkomst u;
        u.geval = Geval::UitZicht;
        u.zicht = Zicht::Onleesbaar;
        u.fout = w.fout;
        return u;
    }
    return plaats(r, inJournaal, w, bezet, journaal);
}

// A row of "SELECT Wachtend, Doel, Vervangen, Map, Inode, Nummers, Onder, Inhoud, OnderInhoud, OnderDoel".
Rij leesRij(SqlStatement& q, int van = 0) {
    Rij r;
    r.b = {q.text(van), q.text(van + 1), true, q.text(van + 5)};
    r.vervangen = q.int64(van + 2) != 0;
    r.oud = q.isNull(van + 3);
    r.map = q.text(van + 3);
    r.inode = q.text(van + 4);
    if (!q.isNull(van + 6)) r.onder = q.text(van + 6);
    r.digest = q.text(van + 7);
    if (!q.isNull(van + 8)) r.onderDigest = q.text(van + 8);
    r.onderDoel = q.int64(van + 9) != 0;
    return r;
}

// The records of the table, oldest first.
QList<Rij> leesRijen(SqlDb& db, const char* waar = "") {
    QList<Rij> uit;
    SqlStatement q = db.prepare(
        QByteArray("SELECT Wachtend, Doel, Vervangen, Map, Inode, Nummers, Onder, Inhoud, OnderInhoud, OnderDoel "
                   "FROM Publicatie ") +
        waar + " ORDER BY rowid");
    while (q.next()) uit.append(leesRij(q));
    return uit;
}

}  // namespace

void ZetPublicatieStoring(bool (*s)(PublicatieStap)) { storing = s; }

bool bStapGaatDoor(PublicatieStap stap) { return !storing || storing(stap); }

bool bEigenWachtend(const QString& wachtend, const QString& doel) {
    const QFileInfo w(wachtend);
    const QFileInfo d(doel);
    if (!w.isAbsolute() || !d.isAbsolute() || w.isSymLink()) return false;
    if (QDir::cleanPath(w.absolutePath()) != QDir::cleanPath(d.absolutePath())) return false;
    const QString naam = w.fileName();
    const QString voor = u'.' + d.fileName() + u'.';
    const QLatin1StringView na(".pending");
    if (d.fileName().isEmpty() || naam.size() != voor.size() + 16 + na.size() || !naam.startsWith(voor) ||
        !naam.endsWith(na))
        return false;
    for (QChar c : QStringView(naam).mid(voor.size(), 16))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

Publicatie::Publicatie() {
    staat = Staat();
    staat.journaal = sJournaal();
    staat.actief = !staat.journaal.isEmpty();
}

Publicatie::~Publicatie() {
    if (staat.actief) verwerp();
}

bool Publicatie::syncMappen(QString* fout) const {
    QSet<QString> gedaan;
    for (const Bestand& b : staat.bestanden) {
        const QString map = QFileInfo(b.wachtend).absolutePath();
        if (!b.klaar || gedaan.contains(map)) continue;
        if (!platform::syncPath(map)) {
            if (fout)
                *fout = Melding::sTekst(358, {{u"[MAP]", Melding::sPad(map)},
                                              Melding::wSysteemReden(u"[FOUT]", errno)});
            return false;
        }
        gedaan.insert(map);
    }
    return true;
}

namespace {

// What publiceer does with the records of one run.
struct Afronding {
    QStringList* meldingen = nullptr;
    bool doorgaan = true;      // the files take their names now; else everything waits for the next start
    QStringList afgehandeld;   // the records that are done with: each file is where it belongs
    QSet<QString> bezet;       // targets under which a statement the start placed still stands
    bool ouderWacht = false;   // an older statement the commit superseded is not under its own name

    void zeg(const Rij& r, const QString& melding) {
        if (meldingen) *meldingen << melding;
        besproken.insert(r.b.wachtend);
    }
    void klaar(const Rij& r) {
        afgehandeld << r.b.wachtend;
        bewaard.remove(r.b.wachtend);
    }
};

// The folder of a statement put under its own name could not be synced.
QString sApartNietGesynct(const Bestand& b, int reden) {
    return Melding::sTekst(351, {{u"[DOEL]", Melding::sPad(sBewaarnaam(b))}, wHernoemReden(reden)});
}

// A statement a start put under a target of this run goes under its own name first; where that
// fails, it stays recorded and the run's file to that target waits.
void zetGeplaatsteApart(Afronding& a) {
    for (const Rij& r : staat.vervangen) {
        if (!r.onderDoel) continue;
        int reden = 0;
        bool gedaan = false;
        if (a.doorgaan) {
            bool ongesynct = false;
            const Gezien nu = kijkNaar(r.voorDoel, digestVoor(r));
            if (nu.soort == Gezien::Soort::Fout) {
                reden = nu.fout;
            } else if (!bIsHet(r, nu)) {
                // No longer there: nothing of it is published over.
                gedaan = true;
            } else if (bZetApart(r.b, &reden, &ongesynct, r.voorDoel)) {
                gedaan = true;
                a.zeg(r, sApart(r.b));
                if (ongesynct) a.zeg(r, sApartNietGesynct(r.b, reden));
            }
            if (!gedaan) a.zeg(r, sNietApart(r.b, wHernoemReden(reden), r.voorDoel));
        }
        if (gedaan) {
            a.klaar(r);
        } else {
            bewaard.insert(r.b.wachtend);
            a.bezet.insert(r.voorDoel);
        }
    }
}

// Renames each of the run's files to its target, unless a statement the start placed still stands there.
Gepubliceerd plaatsBestanden(Afronding& a) {
    Gepubliceerd uit = Gepubliceerd::Geplaatst;
    for (const Bestand& b : staat.bestanden) {
        if (!b.klaar) {
            QFile::remove(b.wachtend);
            continue;
        }
        int reden = a.bezet.contains(b.doel) ? EEXIST : 0;
        const platform::Replaced r = a.doorgaan && reden == 0 ? platform::replaceFile(b.wachtend, b.doel, &reden)
                                                              : platform::Replaced::Failed;
        if (r != platform::Replaced::Failed) a.afgehandeld << b.wachtend;
        if (r == platform::Replaced::Done) continue;
        if (r == platform::Replaced::Unsynced) {
            if (a.meldingen) *a.meldingen << sNietGesynct(b, wHernoemReden(reden));
            continue;
        }
        // Committed: its record and its journal line stay, whatever the reason (its folder gone too).
        bewaard.insert(b.wachtend);
        uit = Gepubliceerd::Wacht;
        if (a.meldingen) *a.meldingen << sNietGeplaatst(b, wHernoemReden(reden));
    }
    return uit;
}

// Keeps the older statements the commit superseded under names of their own.
void zetOuderApart(Afronding& a) {
    for (const Rij& r : staat.vervangen) {
        if (r.onderDoel) continue;
        bool apart = false;
        if (a.doorgaan && bBestaat(r.b.wachtend)) {
            int reden = 0;
            bool ongesynct = false;
            apart = bZetApart(r.b, &reden, &ongesynct);
            a.zeg(r, apart ? sApart(r.b) : sNietApart(r.b, wHernoemReden(reden)));
            if (ongesynct) a.zeg(r, sApartNietGesynct(r.b, reden));
        } else if (bOpZijnPlaats(r)) {
            apart = true;
        }
        if (apart) {
            a.klaar(r);
        } else {
            bewaard.insert(r.b.wachtend);
            a.ouderWacht = true;
        }
    }
}

// Forgets the records that are done with. A record left behind when this fails still leads the next
// start to the file: it finds it where it stands by its bytes.
void vergeetAfgehandeld(const QStringList& afgehandeld) {
    if (afgehandeld.isEmpty()) return;
    SqlDb db = OpenDatabase();
    if (!db) return;
    try {
        SqlTransaction t(db);
        for (const QString& w : afgehandeld) vergeet(db, w);
        t.commit();
    } catch (const SqlError&) {
    }
}

}  // namespace

Gepubliceerd Publicatie::publiceer(QStringList* meldingen, bool hernoemen, bool* ouderWacht) {
    if (ouderWacht) *ouderWacht = false;
    if (!staat.actief) return Gepubliceerd::Geplaatst;
    Afronding a;
    a.meldingen = meldingen;
    a.doorgaan = hernoemen && bStapGaatDoor(PublicatieStap::VoorHernoemen);
    zetGeplaatsteApart(a);
    const Gepubliceerd uit = plaatsBestanden(a);
    zetOuderApart(a);
    vergeetAfgehandeld(a.afgehandeld);
    if (ouderWacht) *ouderWacht = a.ouderWacht;
    ruimJournaalOp(staat.journaal, bBewaard);
    staat = Staat();
    return uit;
}

std::optional<bool> Publicatie::vastgelegd() const {
    // A connection of its own, which also rolls back what a failed commit left in its journal.
    SqlDb db = SqlDb::open(fDatabase, sDatabaseSleutel, SqlDb::Mode::ReadWrite);
    if (!db) return std::nullopt;
    try {
        if (!bTabelBestaat(db)) return false;
        SqlStatement q = db.prepare("SELECT count(*) FROM Publicatie WHERE Wachtend = ?");
        for (const Bestand& b : staat.bestanden) {
            if (!b.klaar) continue;
            q.bind(1, b.wachtend);
            if (!q.next() || q.int64(0) == 0) return false;
            q.reset();
        }
        return true;
    } catch (const SqlError&) {
        return std::nullopt;
    }
}

void Publicatie::verwerp() {
    for (const Bestand& b : staat.bestanden) QFile::remove(b.wachtend);
    ruimJournaalOp(staat.journaal, bBewaard);
    staat = Staat();
}

QStringList Publicatie::doelen() const {
    QStringList uit;
    for (const Bestand& b : staat.bestanden)
        if (b.klaar) uit << b.doel;
    return uit;
}

QString sWachtendPad(const QString& doel, QString* fout, bool* actief) {
    *actief = staat.actief;
    if (!staat.actief) return {};
    // A link keeps pointing where it did: the file it names is the one replaced.
    const QFileInfo gegeven(doel);
    const QFileInfo fi(gegeven.isSymLink() && !gegeven.canonicalFilePath().isEmpty() ? gegeven.canonicalFilePath()
                                                                                     : doel);
    const QString wachtend =
        fi.absoluteDir().filePath(QStringLiteral(".%1.%2.pending")
                                      .arg(fi.fileName())
                                      .arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0')));
    Bestand b{wachtend, fi.absoluteFilePath(), false, staat.losNummer};
    if (!noteerInJournaal(staat.journaal, b, fout)) return {};
    staat.losNummer.clear();
    staat.bestanden.append(b);
    return wachtend;
}

void WachtendKlaar(const QString& wachtend, const QString& digest) {
    for (Bestand& b : staat.bestanden)
        if (b.wachtend == wachtend) b.klaar = true;
    if (digest.isEmpty())
        staat.geschreven.remove(wachtend);
    else
        staat.geschreven.insert(wachtend, digest);
}

void WachtendWeg(const QString& wachtend) {
    QFile::remove(wachtend);
    staat.geschreven.remove(wachtend);
    for (qsizetype i = 0; i < staat.bestanden.size(); ++i)
        if (staat.bestanden[i].wachtend == wachtend) staat.bestanden.removeAt(i--);
}

void WachtendNummer(const QString& nummer) {
    if (!staat.actief) return;
    for (qsizetype i = staat.bestanden.size() - 1; i >= 0; --i) {
        Bestand& b = staat.bestanden[i];
        if (b.klaar) continue;
        if (!b.nummers.contains(nummer)) b.nummers += (b.nummers.isEmpty() ? QString() : QStringLiteral(", ")) + nummer;
        return;
    }
    staat.losNummer = nummer;
}

bool bHeeftWachtend() {
    for (const Bestand& b : staat.bestanden)
        if (b.klaar) return true;
    return false;
}

namespace {

// Marks the records that a file of this run to `b.doel` supersedes, and keeps them for publiceer: a
// committed file to that target that still waits is older than this one and must never take the
// name; a statement a start put under it goes under its own name first. The same target is the same
// name in the same folder (`map`), whatever way the path leads there.
void markeerOuder(SqlDb& db, const Bestand& b, const QString& map) {
    SqlStatement ouder = db.prepare(
        "SELECT rowid, Wachtend, Doel, Vervangen, Map, Inode, Nummers, Onder, Inhoud, OnderInhoud, OnderDoel "
        "FROM Publicatie WHERE Vervangen = 0 OR OnderDoel = 1 ORDER BY rowid");
    const QString naam = QFileInfo(b.doel).fileName();
    QList<qint64> vervangen;
    while (ouder.next()) {
        const QString doel = ouder.text(2);
        const QString hunMap = ouder.text(4);
        const bool zelfde = doel == b.doel || (!map.isEmpty() && hunMap == map && QFileInfo(doel).fileName() == naam);
        if (!zelfde) continue;
        vervangen << ouder.int64(0);
        Rij r = leesRij(ouder, 1);
        r.vervangen = true;
        if (r.onderDoel) r.voorDoel = b.doel;
        if (bEigenWachtend(r.b.wachtend, r.b.doel)) staat.vervangen.append(r);
    }
    SqlStatement markeer = db.prepare("UPDATE Publicatie SET Vervangen = 1 WHERE rowid = ?");
    for (const qint64 rij : vervangen) {
        markeer.bind(1, rij).run();
        markeer.reset();
    }
}

// The record of a complete pending file: the statement and what stands under its target now, by
// their bytes (a start places it only over exactly that). The statement's bytes are those its
// writer wrote, else read back.
void noteerBestand(SqlDb& db, const Bestand& b, const QString& map) {
    const auto geschreven = staat.geschreven.constFind(b.wachtend);
    const Gezien zelf = geschreven == staat.geschreven.cend() ? kijkNaar(b.wachtend) : Gezien();
    const QString zelfInhoud = geschreven != staat.geschreven.cend() ? *geschreven
                               : zelf.soort == Gezien::Soort::Bestand  ? zelf.digest
                                                                       : QString();
    const Gezien onder = kijkNaar(b.doel);
    const QString onderInhoud = onder.soort == Gezien::Soort::Niets     ? QString()
                                : onder.soort == Gezien::Soort::Bestand ? onder.digest
                                                                        : QStringLiteral("?");
    db.prepare("INSERT INTO Publicatie (Wachtend, Doel, Vervangen, Map, Inode, Nummers, Onder, Inhoud, OnderInhoud, "
               "OnderDoel) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, 0)")
        .bind(1, b.wachtend)
        .bind(2, b.doel)
        .bind(3, map)
        .bind(4, sIdentiteit(b.wachtend))
        .bind(5, b.nummers)
        .bind(6, sIdentiteit(b.doel))
        .bind(7, zelfInhoud)
        .bind(8, onderInhoud)
        .run();
}

}  // namespace

void NoteerWachtend(SqlDb& db) {
    maakTabel(db);
    staat.vervangen.clear();
    for (const Bestand& b : staat.bestanden) {
        if (!b.klaar) continue;
        const QString map = sMapIdentiteit(QFileInfo(b.wachtend).absolutePath());
        markeerOuder(db, b, map);
        noteerBestand(db, b, map);
    }
}

PublicatieUitslag PubliceerRun(const std::function<bool()>& werk) {
    PublicatieUitslag uit;
    InstellingenSessie sessie;
    Publicatie publicatie;
    QString fout;
    // The pending files' names are durable in their folders before the commit records them.
    if (!werk() || !publicatie.syncMappen(&fout)) {
        publicatie.verwerp();
        sessie.verwerp();
        uit.stand = Gepubliceerd::NietGeschreven;
        if (!fout.isEmpty()) uit.meldingen << fout;
        return uit;
    }
    const bool wachtend = bHeeftWachtend();
    if (!sessie.sluit(&fout)) {
        // A commit can fail after its commit point (the sync of its folder): then it holds, and its
        // files wait for the next start. Where that cannot be told, the next start tells it.
        if (!wachtend || publicatie.vastgelegd() == false) {
            publicatie.verwerp();
            uit.stand = Gepubliceerd::NietBewaard;
            uit.meldingen << fout;
            return uit;
        }
        uit.meldingen << Melding::sTekst(359, {{u"[FOUT]", fout}});
        uit.stand = publicatie.publiceer(&uit.meldingen, false, &uit.ouderWacht);
        return uit;
    }
    // The commit is durable before a file takes its name; a file whose commit may still be lost
    // waits for the next start, which knows whether it was committed.
    bool durabel = true;
    if (wachtend && !platform::syncPath(QFileInfo(fDatabase).absolutePath())) {
        durabel = false;
        uit.meldingen << Melding::sTekst(360, {{u"[MAP]", Melding::sPad(QFileInfo(fDatabase).absolutePath())},
                                               Melding::wSysteemReden(u"[FOUT]", errno)});
    }
    uit.stand = publicatie.publiceer(&uit.meldingen, durabel, &uit.ouderWacht);
    return uit;
}

namespace {

// What a start tells and does about the committed statements, one record at a time.
struct Start {
    QString journaal;
    QStringList uit;  // what it says now
    // What it says of statements that stay recorded out of place, by pending name: a run may still
    // settle them. Null: said now.
    QList<QPair<QString, QString>>* uitgesteld = nullptr;
    bool eenmalig = false;     // a statement is not in place and no run can settle that
    QSet<QString> bezet;       // targets under which a statement stands that goes under its own name first
    QStringList vergeten;      // records that are done with
    QList<Rij> alsGeplaatst;   // statements now under their target: recorded until a run keeps them aside

    void blijftUit(const Rij& r, const QString& melding) {
        if (uitgesteld)
            uitgesteld->append({r.b.wachtend, melding});
        else
            uit << melding;
        bewaard.insert(r.b.wachtend);
    }
};

// What the start says of one record and what becomes of it.
void verwerk(Start& s, const Rij& r, const Uitkomst& u) {
    const Bestand& b = r.b;
    if (u.onderDoel && (u.geval == Geval::Mislukt || u.geval == Geval::Blijft)) s.bezet.insert(sDoelSleutel(b.doel));
    // Under its target, put there by a start: recorded as such until a run keeps it aside.
    const bool staatOnderDoel = u.geval == Geval::Hernoemd || u.geval == Geval::Blijft ||
                                (u.geval == Geval::Geplaatst && u.onderDoel && !r.onderDoel);
    if (staatOnderDoel) {
        bewaard.remove(b.wachtend);
        if (u.geval == Geval::Hernoemd && u.ongesynct) s.uit << sNietGesynct(b, wHernoemReden(u.reden));
        if (u.geval != Geval::Blijft) s.alsGeplaatst << r;
        return;
    }
    switch (u.geval) {
        case Geval::Geplaatst:
        case Geval::Hernoemd:
        case Geval::Blijft:
            break;
        case Geval::Apart:
            s.uit << (u.ander ? sAnderOnder(b) : sApart(b));
            if (u.ongesynct) s.uit << sApartNietGesynct(b, u.reden);
            break;
        case Geval::Anders:
            s.blijftUit(r, sNietDeInhoud(b));
            return;
        case Geval::Weg:
            s.uit << sUitZicht(b, u);
            s.eenmalig = true;
            break;
        case Geval::UitZicht:
            s.blijftUit(r, sUitZicht(b, u));
            return;
        case Geval::Mislukt:
            s.blijftUit(r, u.apart ? sNietApart(b, wHernoemReden(u.reden), u.onderDoel ? b.doel : QString())
                                   : sNietGeplaatst(b, wHernoemReden(u.reden)));
            return;
        case Geval::NietEigen:
            s.uit << (u.oneens ? sOneens(s.journaal, b)
                               : sNietEigen(Melding::sPad(fDatabase) + QStringLiteral(" (Publicatie)"), b));
            bewaard.remove(b.wachtend);
            // A statement of this program that is not in place is no success.
            if (u.oneens) s.eenmalig = true;
            return;
    }
    // Forgotten once it is in place under its own name or proven gone.
    s.vergeten << b.wachtend;
    bewaard.remove(b.wachtend);
}

// The records of the table, each finished as far as it can be; `vastgelegd` gets their pending names.
void verwerkRijen(Start& s, SqlDb& db, const QList<Bestand>& regels, QSet<QString>* vastgelegd) {
    if (!bTabelBestaat(db)) return;
    maakTabel(db);
    const auto inJournaal = [&](const Bestand& b) {
        for (const Bestand& r : regels)
            if (r.wachtend == b.wachtend && r.doel == b.doel) return true;
        return false;
    };
    for (const Rij& r : leesRijen(db)) {
        vastgelegd->insert(r.b.wachtend);
        verwerk(s, r, voltooi(r, inJournaal(r.b), s.bezet.contains(sDoelSleutel(r.b.doel)), s.journaal));
    }
    for (const QString& w : s.vergeten) vergeet(db, w);
    SqlStatement zet = db.prepare("UPDATE Publicatie SET OnderDoel = 1, Inode = ? WHERE Wachtend = ?");
    for (const Rij& r : s.alsGeplaatst) {
        zet.bind(1, sIdentiteit(r.b.doel)).bind(2, r.b.wachtend).run();
        zet.reset();
    }
}

// What the last run wrote but did not commit is no statement: its pending files go.
void ruimNietVastgelegdOp(Start& s, const QList<Bestand>& regels, const QSet<QString>& vastgelegd) {
    for (const Bestand& b : regels) {
        if (vastgelegd.contains(b.wachtend) || !bBestaat(b.wachtend)) continue;
        if (!bEigenWachtend(b.wachtend, b.doel)) {
            s.uit << sNietEigen(Melding::sPad(s.journaal), b);
            continue;
        }
        QFile::remove(b.wachtend);
    }
}

}  // namespace

bool VoltooiPublicaties(QStringList* meldingen, VorigeRun* stand, QList<QPair<QString, QString>>* uitgesteld) {
    if (stand) *stand = VorigeRun::Klaar;
    if (uitgesteld) uitgesteld->clear();
    besproken.clear();
    const QString journaal = sJournaal();
    if (journaal.isEmpty()) return true;
    // Without the database nothing can be told apart: everything stays as it is.
    SqlDb db = OpenDatabase();
    if (!db) return true;
    // A journal that is there but cannot be read or written tells nothing: everything stays as it is.
    QString geblokkeerd;
    const QList<Bestand> regels = leesStartJournaal(journaal, &geblokkeerd);
    if (!geblokkeerd.isEmpty()) {
        if (meldingen) *meldingen << geblokkeerd;
        if (stand) *stand = VorigeRun::Geblokkeerd;
        return false;
    }
    // Every record is looked at anew: what stays out of place is known again below.
    bewaard.clear();
    Start s;
    s.journaal = journaal;
    s.uitgesteld = uitgesteld;
    QSet<QString> vastgelegd;
    try {
        verwerkRijen(s, db, regels, &vastgelegd);
    } catch (const SqlError& e) {
        if (meldingen) *meldingen << QString::fromUtf8(e.what());
        return false;
    }
    ruimNietVastgelegdOp(s, regels, vastgelegd);
    ruimJournaalOp(journaal, bBewaard);
    const bool blijft = uitgesteld && !uitgesteld->isEmpty();
    if (stand && (s.eenmalig || bIetsWachtNog())) *stand = s.eenmalig ? VorigeRun::NietGeplaatst : VorigeRun::Wacht;
    if (meldingen) *meldingen << s.uit;
    return s.uit.isEmpty() && !blijft;
}

bool bIetsWachtNog() { return !bewaard.isEmpty(); }

QStringList NogWaar(const QList<QPair<QString, QString>>& uitgesteld) {
    QStringList uit;
    for (const auto& [wachtend, melding] : uitgesteld)
        if (bewaard.contains(wachtend) && !besproken.contains(wachtend)) uit << melding;
    return uit;
}

}  // namespace Conversie
