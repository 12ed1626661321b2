#include "settings/Publicatie.h"

#include "core/Conversie.h"
#include "core/Inhoudsdigest.h"
#include "core/Meldingen.h"
#include "platform/FileSync.h"
#include "platform/RegularFile.h"
#include "settings/SettingsDatabase.h"
#include "settings/SettingsFolder.h"
#include "settings/SqlDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Conversie {

namespace {

struct Bestand {
    QString wachtend;
    QString doel;
    bool klaar = false;
    QString nummers;  // the statement numbers handed out while the file was written
};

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
    bool onderDoel = false;  // the statement stands under its target, put there by a start
    QString voorDoel;        // onderDoel: the target of the run that keeps it aside first
};

struct Staat {
    bool actief = false;
    QString journaal;
    QList<Bestand> bestanden;
    QList<Rij> vervangen;      // older files the commit superseded, kept under a name of their own after it
    QString losNummer;         // a number drawn before its file was begun: it goes with the next one
    QList<Rij> onder;          // statements the start put under a target of this run: kept aside first
    QHash<QString, QString> geschreven;  // per pending file: the digest of the bytes written to it, as noted
};
Staat staat;

// Statements the start of this process put in place (or found in place) under their target. The
// first run that publishes to such a target keeps the statement under its own name before its
// rename: its user never saw it there.
QList<Rij> geplaatst;

bool (*storing)(PublicatieStap) = nullptr;

// Committed pending files that are not in place (their folder out of sight, a rename that failed):
// their journal lines stay while their records do.
QSet<QString> bewaard;

QString sJournaal() {
    if (fDatabase.isEmpty()) return {};
    return QFileInfo(fDatabase).absoluteDir().filePath(QStringLiteral("kastrel.journal"));
}

QByteArray journaalRegel(const QString& wachtend, const QString& doel) {
    return wachtend.toUtf8().toPercentEncoding() + ' ' + doel.toUtf8().toPercentEncoding() + '\n';
}

// 0 when there is an entry at `pad` itself (a link is not followed), else the errno of the look.
int iKijk(const QString& pad) {
    struct stat st {};
    return ::lstat(QFile::encodeName(pad).constData(), &st) == 0 ? 0 : errno;
}

// The pending names of the journal, with their targets; `gevonden` tells why it could not be read.
QList<Bestand> leesJournaal(const QString& pad, bool* gelezen = nullptr, platform::Opened* gevonden = nullptr) {
    QList<Bestand> uit;
    const std::optional<QByteArray> inhoud = platform::readRegular(pad, gevonden);
    if (gelezen) *gelezen = inhoud.has_value();
    if (!inhoud) return uit;
    for (const QByteArray& regel : inhoud->split('\n')) {
        const QList<QByteArray> delen = regel.trimmed().split(' ');
        if (delen.size() != 2 || delen[0].isEmpty()) continue;
        uit.append({QString::fromUtf8(QByteArray::fromPercentEncoding(delen[0])),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(delen[1])), false});
    }
    return uit;
}

// Keeps the lines of the pending files still recorded and of those that may still be there (a look
// that fails otherwise than with "no such file" tells nothing); no file when none is. Anything else
// than a file under the journal's name, and a journal that cannot be read, stays as it is.
void ruimJournaalOp(const QString& pad) {
    if (pad.isEmpty() || platform::entryAt(pad) != platform::Entry::File) return;
    bool gelezen = false;
    const QList<Bestand> regels = leesJournaal(pad, &gelezen);
    if (!gelezen) return;
    QByteArray blijft;
    for (const Bestand& b : regels)
        if (const int kijk = iKijk(b.wachtend);
            bewaard.contains(b.wachtend) || (kijk != ENOENT && kijk != ENOTDIR))
            blijft += journaalRegel(b.wachtend, b.doel);
    if (blijft.isEmpty()) {
        QFile::remove(pad);
        return;
    }
    platform::writeRegular(pad, blijft, platform::Replace::File);
}

bool noteerInJournaal(const QString& pad, const Bestand& b, QString* fout) {
    const bool nieuw = platform::entryAt(pad) == platform::Entry::None;
    const QByteArray regel = journaalRegel(b.wachtend, b.doel);
    auto faal = [&](const QString& reden) {
        if (fout) *fout = reden + QStringLiteral(" (") + Melding::sPad(pad) + u')';
        return false;
    };
    const platform::Opened geopend = platform::openRegular(pad, O_WRONLY | O_APPEND | O_CREAT);
    if (platform::isForeign(geopend.entry)) {
        if (fout) *fout = sGeenGewoonBestand(pad, geopend.entry);
        return false;
    }
    if (geopend.fd < 0) return faal(sReden(pad, geopend));
    QFile f;
    if (!f.open(geopend.fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(geopend.fd);
        return faal(f.errorString());
    }
    if (::fchmod(geopend.fd, 0600) != 0) return faal(Melding::sSysteemReden(errno));
    if (f.write(regel) != regel.size() || !f.flush()) return faal(f.errorString());
    if (!platform::syncDescriptor(f.handle())) return faal(Melding::sSysteemReden(errno));
    f.close();
    if (nieuw && !platform::syncPath(QFileInfo(pad).absolutePath()))
        return faal(Melding::sSysteemReden(errno));
    return true;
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

bool bBestaat(const QString& pad) { return iKijk(pad) == 0; }

QString sId(const struct stat& st) { return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino)); }

// "device:inode" of the entry `pad` names itself; "" when there is none.
QString sIdentiteit(const QString& pad) {
    struct stat st {};
    if (::lstat(QFile::encodeName(pad).constData(), &st) != 0) return {};
    return sId(st);
}

// "device:inode" of the folder `pad` leads to (also through a link); "" when none.
QString sMapIdentiteit(const QString& pad) {
    struct stat st {};
    if (::stat(QFile::encodeName(pad).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return sId(st);
}

// What is seen for a record is hashed in the form of its notes (Inhoudsdigest: today's, or that of
// an earlier version), so that the two compare.
Inhoudsdigest::Vorm digestVoor(const Rij& r) {
    return Inhoudsdigest::vormVan(!r.digest.isEmpty() ? r.digest : r.onderDigest.value_or(QString()));
}

// What stands under a name, by its bytes.
struct Gezien {
    enum class Soort { Niets, Bestand, Anders, Fout };
    Soort soort = Soort::Niets;  // Niets only for "no such file"; Anders: no regular file
    int fout = 0;                // Fout, Niets: the errno of the look
    QString id;                  // "device:inode"
    QString digest;              // Bestand: the digest of its bytes, in the form asked for
};

Gezien kijkNaar(const QString& pad, Inhoudsdigest::Vorm vorm = Inhoudsdigest::Vorm::Xxh3_128) {
    Gezien g;
    struct stat st {};
    const QByteArray naam = QFile::encodeName(pad);
    if (::lstat(naam.constData(), &st) != 0) {
        g.fout = errno;
        g.soort = g.fout == ENOENT || g.fout == ENOTDIR ? Gezien::Soort::Niets : Gezien::Soort::Fout;
        return g;
    }
    g.id = sId(st);
    if (!S_ISREG(st.st_mode)) {
        g.soort = Gezien::Soort::Anders;
        return g;
    }
    const int fd = ::open(naam.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        g.fout = errno;
        g.soort = Gezien::Soort::Fout;
        return g;
    }
    Inhoudsdigest digest(vorm);
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            g.fout = errno;
            ::close(fd);
            g.soort = Gezien::Soort::Fout;
            return g;
        }
        digest.voegToe(QByteArrayView(buf, n));
    }
    // The name may have been given to another file meanwhile: then what was read says nothing.
    struct stat na {};
    if (::fstat(fd, &na) != 0 || sId(na) != g.id) {
        g.fout = EAGAIN;
        ::close(fd);
        g.soort = Gezien::Soort::Fout;
        return g;
    }
    ::close(fd);
    g.soort = Gezien::Soort::Bestand;
    g.digest = digest.noot();
    return g;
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

// Puts a pending file under its own name beside its target. False with the system's error number in
// `reden` (0: the step was stopped).
bool bZetApart(const Bestand& b, int* reden) {
    *reden = 0;
    return bStapGaatDoor(PublicatieStap::Voltooien) && platform::renameNew(b.wachtend, sBewaarnaam(b), reden);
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
    bool ongesynct = false;  // Hernoemd: its folder was not synced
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
            if (r.vervangen || r.onderDoel) {
                // Its target, not its pending name, goes under its own name.
                const bool gelukt = bStapGaatDoor(PublicatieStap::Voltooien) &&
                                    platform::renameNew(r.b.doel, sBewaarnaam(r.b), &u.reden);
                u.geval = gelukt ? Geval::Apart : Geval::Mislukt;
                u.apart = !gelukt;
            }
            return u;
        case Plek::Apart:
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
        const bool gelukt = bZetApart(r.b, &u.reden);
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

// What the start does with one committed statement.
Uitkomst voltooi(const Rij& r, bool inJournaal, bool bezet, const QString& journaal) {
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

// The journal's lines at a start; none when there is no journal. A journal that is there but
// cannot be read and written gives the message that says so in `geblokkeerd`.
QList<Bestand> leesStartJournaal(const QString& journaal, QString* geblokkeerd) {
    if (platform::entryAt(journaal) == platform::Entry::None) return {};
    bool gelezen = false;
    platform::Opened gevonden = platform::openRegular(journaal, O_RDWR);
    QList<Bestand> regels;
    if (gevonden.fd >= 0) {
        ::close(gevonden.fd);
        regels = leesJournaal(journaal, &gelezen, &gevonden);
    }
    if (!gelezen)
        *geblokkeerd = Melding::sTekst(1244, {{u"[BESTAND]", Melding::sPad(journaal)}, wReden(u"[FOUT]", journaal, gevonden)});
    return regels;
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

Gepubliceerd Publicatie::publiceer(QStringList* meldingen, bool hernoemen, bool* ouderWacht) {
    if (ouderWacht) *ouderWacht = false;
    if (!staat.actief) return Gepubliceerd::Geplaatst;
    Gepubliceerd uit = Gepubliceerd::Geplaatst;
    const bool doorgaan = hernoemen && bStapGaatDoor(PublicatieStap::VoorHernoemen);
    QStringList afgehandeld;  // the records that are done with: the file took its name
    // A statement the start put under a target of this run goes under its own name first; where
    // that fails, the run's file to that target waits.
    QSet<QString> bezet;
    for (const Rij& r : staat.vervangen) {
        if (!r.onderDoel) continue;
        int reden = 0;
        bool gedaan = false;
        if (doorgaan) {
            const Gezien nu = kijkNaar(r.voorDoel, digestVoor(r));
            if (nu.soort == Gezien::Soort::Fout) {
                reden = nu.fout;
            } else if (!bIsHet(r, nu)) {
                // No longer there: nothing of it is published over.
                gedaan = true;
            } else if (platform::renameNew(r.voorDoel, sBewaarnaam(r.b), &reden)) {
                gedaan = true;
                if (meldingen) *meldingen << sApart(r.b);
            }
            if (!gedaan && meldingen) *meldingen << sNietApart(r.b, wHernoemReden(reden), r.voorDoel);
        }
        if (gedaan) {
            afgehandeld << r.b.wachtend;
        } else {
            bewaard.insert(r.b.wachtend);
            bezet.insert(r.voorDoel);
        }
    }
    for (const Bestand& b : staat.bestanden) {
        if (!b.klaar) {
            QFile::remove(b.wachtend);
            continue;
        }
        int reden = bezet.contains(b.doel) ? EEXIST : 0;
        const platform::Replaced r = doorgaan && reden == 0 ? platform::replaceFile(b.wachtend, b.doel, &reden)
                                                            : platform::Replaced::Failed;
        if (r != platform::Replaced::Failed) afgehandeld << b.wachtend;
        if (r == platform::Replaced::Done) continue;
        if (r == platform::Replaced::Unsynced) {
            if (meldingen) *meldingen << sNietGesynct(b, wHernoemReden(reden));
            continue;
        }
        // Committed: its record and its journal line stay, whatever the reason (its folder gone too).
        bewaard.insert(b.wachtend);
        uit = Gepubliceerd::Wacht;
        if (meldingen) *meldingen << sNietGeplaatst(b, wHernoemReden(reden));
    }
    for (const Rij& r : staat.vervangen) {
        if (r.onderDoel) continue;
        bool apart = false;
        if (doorgaan && bBestaat(r.b.wachtend)) {
            int reden = 0;
            apart = bZetApart(r.b, &reden);
            if (meldingen) *meldingen << (apart ? sApart(r.b) : sNietApart(r.b, wHernoemReden(reden)));
        } else if (bOpZijnPlaats(r)) {
            apart = true;
        }
        if (apart) {
            afgehandeld << r.b.wachtend;
            bewaard.remove(r.b.wachtend);
        } else {
            bewaard.insert(r.b.wachtend);
            if (ouderWacht) *ouderWacht = true;
        }
    }
    // A record left behind when this fails still leads the next start to the file: it finds it
    // under its target by its inode.
    if (!afgehandeld.isEmpty()) {
        if (SqlDb db = OpenDatabase()) {
            try {
                SqlTransaction t(db);
                for (const QString& w : afgehandeld) vergeet(db, w);
                t.commit();
            } catch (const SqlError&) {
            }
        }
    }
    ruimJournaalOp(staat.journaal);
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
    // Nothing was published over them: the next run to their target keeps them aside.
    geplaatst += staat.onder;
    ruimJournaalOp(staat.journaal);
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
    // A statement the start put under this target is noted too: its record goes with this commit.
    const QString sleutel = sDoelSleutel(b.doel);
    for (qsizetype i = 0; i < geplaatst.size(); ++i) {
        Rij& r = geplaatst[i];
        if (r.b.doel != b.doel && sDoelSleutel(r.b.doel) != sleutel) continue;
        // One that is no longer there (moved, written over) is nothing to keep.
        if (const Gezien nu = kijkNaar(b.doel, digestVoor(r)); nu.soort != Gezien::Soort::Fout && !bIsHet(r, nu)) {
            geplaatst.removeAt(i--);
            continue;
        }
        if (!noteerInJournaal(staat.journaal, r.b, fout)) return {};
        r.voorDoel = b.doel;
        r.vervangen = true;
        r.onderDoel = true;
        staat.onder.append(r);
        geplaatst.removeAt(i--);
    }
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

void NoteerWachtend(SqlDb& db) {
    maakTabel(db);
    staat.vervangen.clear();
    SqlStatement ouder = db.prepare(
        "SELECT rowid, Wachtend, Doel, Vervangen, Map, Inode, Nummers, Onder, Inhoud, OnderInhoud, OnderDoel "
        "FROM Publicatie WHERE Vervangen = 0 ORDER BY rowid");
    SqlStatement markeer = db.prepare("UPDATE Publicatie SET Vervangen = 1 WHERE rowid = ?");
    SqlStatement ins = db.prepare(
        "INSERT INTO Publicatie (Wachtend, Doel, Vervangen, Map, Inode, Nummers, Onder, Inhoud, OnderInhoud, OnderDoel) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A statement the start put under a target of this run is recorded again, before the run's own
    // files: it goes under its own name before the run's file takes the target, also when that is
    // left to the next start.
    for (const Rij& r : staat.onder) {
        ins.bind(1, r.b.wachtend)
            .bind(2, r.b.doel)
            .bindInt64(3, 1)
            .bind(4, r.map)
            .bind(5, r.inode)
            .bind(6, r.b.nummers)
            .bindNull(7)
            .bind(8, r.digest)
            .bindNull(9)
            .bindInt64(10, 1)
            .run();
        ins.reset();
        staat.vervangen.append(r);
    }
    for (const Bestand& b : staat.bestanden) {
        if (!b.klaar) continue;
        const QString map = sMapIdentiteit(QFileInfo(b.wachtend).absolutePath());
        const QString naam = QFileInfo(b.doel).fileName();
        // A committed file to this target that still waits is older than this one: it must never
        // take the name this file takes. The same target is the same name in the same folder,
        // whatever way the path leads there.
        QList<qint64> vervangen;
        while (ouder.next()) {
            const QString doel = ouder.text(2);
            const QString hunMap = ouder.text(4);
            const bool zelfde = doel == b.doel || (!map.isEmpty() && hunMap == map && QFileInfo(doel).fileName() == naam);
            if (!zelfde) continue;
            vervangen << ouder.int64(0);
            Rij r = leesRij(ouder, 1);
            r.vervangen = true;
            if (bEigenWachtend(r.b.wachtend, r.b.doel)) staat.vervangen.append(r);
        }
        ouder.reset();
        for (const qint64 rij : vervangen) {
            markeer.bind(1, rij).run();
            markeer.reset();
        }
        // The statement and what stands under its target now, by their bytes: a start places it only
        // over exactly that. The statement's bytes are those its writer wrote, else read back.
        const auto geschreven = staat.geschreven.constFind(b.wachtend);
        const Gezien zelf = geschreven == staat.geschreven.cend() ? kijkNaar(b.wachtend) : Gezien();
        const QString zelfInhoud = geschreven != staat.geschreven.cend() ? *geschreven
                                   : zelf.soort == Gezien::Soort::Bestand  ? zelf.digest
                                                                           : QString();
        const Gezien onder = kijkNaar(b.doel);
        const QString onderInhoud = onder.soort == Gezien::Soort::Niets     ? QString()
                                    : onder.soort == Gezien::Soort::Bestand ? onder.digest
                                                                            : QStringLiteral("?");
        ins.bind(1, b.wachtend)
            .bind(2, b.doel)
            .bindInt64(3, 0)
            .bind(4, map)
            .bind(5, sIdentiteit(b.wachtend))
            .bind(6, b.nummers)
            .bind(7, sIdentiteit(b.doel))
            .bind(8, zelfInhoud)
            .bind(9, onderInhoud)
            .bindInt64(10, 0)
            .run();
        ins.reset();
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

bool VoltooiPublicaties(QStringList* meldingen, VorigeRun* stand) {
    if (stand) *stand = VorigeRun::Klaar;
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
    auto inJournaal = [&](const Bestand& b) {
        for (const Bestand& r : regels)
            if (r.wachtend == b.wachtend && r.doel == b.doel) return true;
        return false;
    };
    QStringList uit;
    QSet<QString> vastgelegd;
    bool nietGeplaatst = false;
    geplaatst.clear();
    // Targets under which a statement still stands that had to go under its own name first.
    QSet<QString> bezet;
    try {
        if (bTabelBestaat(db)) {
            maakTabel(db);
            QStringList afgehandeld;
            for (const Rij& r : leesRijen(db)) {
                const Bestand& b = r.b;
                vastgelegd.insert(b.wachtend);
                const Uitkomst u = voltooi(r, inJournaal(b), bezet.contains(sDoelSleutel(b.doel)), journaal);
                if (u.geval == Geval::Mislukt && u.onderDoel) bezet.insert(sDoelSleutel(b.doel));
                if (u.onderDoel && (u.geval == Geval::Geplaatst || u.geval == Geval::Hernoemd)) {
                    Rij p = r;
                    p.inode = sIdentiteit(b.doel);
                    geplaatst.append(p);
                }
                // Forgotten once it is in place or proven gone; a statement not in place is no success.
                bool vergeten = true;
                switch (u.geval) {
                    case Geval::Geplaatst:
                        break;
                    case Geval::Hernoemd:
                        if (u.ongesynct) uit << sNietGesynct(b, wHernoemReden(u.reden));
                        break;
                    case Geval::Apart:
                        uit << (u.ander ? sAnderOnder(b) : sApart(b));
                        break;
                    case Geval::Anders:
                        uit << sNietDeInhoud(b);
                        nietGeplaatst = true;
                        vergeten = false;
                        break;
                    case Geval::Weg:
                        uit << sUitZicht(b, u);
                        nietGeplaatst = true;
                        break;
                    case Geval::UitZicht:
                        uit << sUitZicht(b, u);
                        nietGeplaatst = true;
                        vergeten = false;
                        break;
                    case Geval::Mislukt:
                        uit << (u.apart ? sNietApart(b, wHernoemReden(u.reden), u.onderDoel ? b.doel : QString())
                                        : sNietGeplaatst(b, wHernoemReden(u.reden)));
                        nietGeplaatst = true;
                        vergeten = false;
                        break;
                    case Geval::NietEigen:
                        uit << (u.oneens ? sOneens(journaal, b)
                                         : sNietEigen(Melding::sPad(fDatabase) + QStringLiteral(" (Publicatie)"), b));
                        bewaard.remove(b.wachtend);
                        // A statement of this program that is not in place is no success.
                        if (u.oneens) nietGeplaatst = true;
                        continue;
                }
                if (vergeten) {
                    afgehandeld << b.wachtend;
                    bewaard.remove(b.wachtend);
                } else {
                    bewaard.insert(b.wachtend);
                }
            }
            for (const QString& w : afgehandeld) vergeet(db, w);
        }
    } catch (const SqlError& e) {
        if (meldingen) *meldingen << QString::fromUtf8(e.what());
        return false;
    }
    // What the last run wrote but did not commit is no statement.
    for (const Bestand& b : regels) {
        if (vastgelegd.contains(b.wachtend) || !bBestaat(b.wachtend)) continue;
        if (!bEigenWachtend(b.wachtend, b.doel)) {
            uit << sNietEigen(Melding::sPad(journaal), b);
            continue;
        }
        QFile::remove(b.wachtend);
    }
    ruimJournaalOp(journaal);
    if (stand && nietGeplaatst) *stand = VorigeRun::NietGeplaatst;
    if (meldingen) *meldingen << uit;
    return uit.isEmpty();
}

}  // namespace Conversie
