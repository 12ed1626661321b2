#include "settings/Publicatie.h"

#include "core/Conversie.h"
#include "core/Meldingen.h"
#include "platform/FileSync.h"
#include "platform/RegularFile.h"
#include "settings/SettingsDatabase.h"
#include "settings/SettingsFolder.h"
#include "settings/SqlDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
};

struct Staat {
    bool actief = false;
    QString journaal;
    QList<Bestand> bestanden;
    QList<Rij> vervangen;      // older files the commit superseded, kept under a name of their own after it
    QString losNummer;         // a number drawn before its file was begun: it goes with the next one
};
Staat staat;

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
// numbers. A row of an older version of the program has Map NULL (the folder not noted) or the
// folder's inode alone, and Onder NULL.
void maakTabel(SqlDb& db) {
    db.exec("CREATE TABLE IF NOT EXISTS Publicatie (Wachtend TEXT, Doel TEXT, Vervangen INTEGER NOT NULL DEFAULT 0, "
            "Map TEXT, Inode TEXT, Nummers TEXT, Onder TEXT)");
    if (!bHeeftKolom(db, QLatin1StringView("Vervangen"))) db.exec("ALTER TABLE Publicatie ADD COLUMN Vervangen INTEGER NOT NULL DEFAULT 0");
    for (const char* kolom : {"Map", "Inode", "Nummers", "Onder"})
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

QString sNietApart(const Bestand& b, const Melding::Waarde& reden) {
    return Melding::sTekst(354, {{u"[DOEL]", Melding::sPad(b.doel)},
                                 {u"[BEWAAR]", Melding::sPad(sBewaarnaam(b))},
                                 reden,
                                 {u"[WACHTEND]", Melding::sPad(b.wachtend)}});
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
    Geplaatst,  // in place already: under its target or its own name, by its identity
    UitZicht,   // its pending file cannot be seen and may still be there: it stays recorded
    Weg,        // its folder can be looked at and does not hold it: named once and forgotten
    NietEigen,  // no pending file of this program, or the journal does not name it: left alone
    Apart,      // put under its own name: superseded, or another file stands under its target
    Hernoemd,   // put in place now
    Mislukt,    // its rename failed: it stays recorded
};

// What the look at a statement that is not seen found.
enum class Zicht {
    MapWeg,         // its folder is not there, or a link leads elsewhere now
    Onleesbaar,     // a look failed otherwise than with "no such file"
    AnderApparaat,  // another file system is at the folder's path
    BestandWeg,     // the folder is the recorded one, without the file
    NieuweMap,      // another folder on the same file system is there, without the file
};

struct Uitkomst {
    Geval geval = Geval::Geplaatst;
    Zicht zicht = Zicht::MapWeg;
    int fout = 0;            // Onleesbaar: the errno of the look
    int reden = 0;           // Mislukt, Hernoemd: the errno of the rename or the sync after it (0: stopped)
    bool ongesynct = false;  // Hernoemd: its folder was not synced
    bool apart = false;      // Mislukt: the rename to its own name failed
    bool oneens = false;     // NietEigen: of this program's form, but not in the journal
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
    }
    const QString map = QFileInfo(b.wachtend).absolutePath();
    if (u.zicht == Zicht::Onleesbaar)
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

// Whether the file of a record stands under its target or its own name.
bool bOpZijnPlaats(const Rij& r) {
    if (r.inode.isEmpty()) return false;
    return sIdentiteit(r.b.doel) == r.inode ||
           (bEigenWachtend(r.b.wachtend, r.b.doel) && sIdentiteit(sBewaarnaam(r.b)) == r.inode);
}

// A statement whose pending file is not seen (`kijk`: the errno of that look). It is gone only when
// its folder can be looked at: there, searchable, and the recorded folder or one made anew on its
// file system.
Uitkomst uitZicht(const Rij& r, int kijk) {
    Uitkomst u;
    if (bOpZijnPlaats(r)) return u;
    u.geval = Geval::UitZicht;
    if (kijk != ENOENT && kijk != ENOTDIR) {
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

// Whether a file stands under the target that was not there at the commit.
bool bAnderBestandOnder(const Rij& r) {
    if (!r.onder) return false;
    const QString nu = sIdentiteit(r.b.doel);
    return !nu.isEmpty() && nu != *r.onder;
}

// A statement whose pending file is there: put in place, or under its own name when a later
// statement superseded it or a file stands under its target that it did not see.
Uitkomst plaats(const Rij& r, bool inJournaal) {
    Uitkomst u;
    if (!bEigenWachtend(r.b.wachtend, r.b.doel) || !inJournaal) {
        u.geval = Geval::NietEigen;
        u.oneens = bEigenWachtend(r.b.wachtend, r.b.doel);
        return u;
    }
    if (r.vervangen || bAnderBestandOnder(r)) {
        const bool gelukt = bZetApart(r.b, &u.reden);
        u.geval = gelukt ? Geval::Apart : Geval::Mislukt;
        u.apart = !gelukt;
        return u;
    }
    const platform::Replaced p = bStapGaatDoor(PublicatieStap::Voltooien)
                                     ? platform::replaceFile(r.b.wachtend, r.b.doel, &u.reden)
                                     : platform::Replaced::Failed;
    u.geval = p == platform::Replaced::Failed ? Geval::Mislukt : Geval::Hernoemd;
    u.ongesynct = p == platform::Replaced::Unsynced;
    return u;
}

// What the start does with one committed statement.
Uitkomst voltooi(const Rij& r, bool inJournaal) {
    const int kijk = iKijk(r.b.wachtend);
    return kijk == 0 ? plaats(r, inJournaal) : uitZicht(r, kijk);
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

// The records of the table, oldest first.
QList<Rij> leesRijen(SqlDb& db, const char* waar = "") {
    QList<Rij> uit;
    SqlStatement q = db.prepare(QByteArray("SELECT Wachtend, Doel, Vervangen, Map, Inode, Nummers, Onder FROM Publicatie ") +
                                waar + " ORDER BY rowid");
    while (q.next()) {
        Rij r;
        r.b = {q.text(0), q.text(1), true, q.text(5)};
        r.vervangen = q.int64(2) != 0;
        r.oud = q.isNull(3);
        r.map = q.text(3);
        r.inode = q.text(4);
        if (!q.isNull(6)) r.onder = q.text(6);
        uit.append(r);
    }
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
    for (const Bestand& b : staat.bestanden) {
        if (!b.klaar) {
            QFile::remove(b.wachtend);
            continue;
        }
        int reden = 0;
        const platform::Replaced r = doorgaan ? platform::replaceFile(b.wachtend, b.doel, &reden)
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
    staat.losNummer.clear();
    staat.bestanden.append(b);
    return wachtend;
}

void WachtendKlaar(const QString& wachtend) {
    for (Bestand& b : staat.bestanden)
        if (b.wachtend == wachtend) b.klaar = true;
}

void WachtendWeg(const QString& wachtend) {
    QFile::remove(wachtend);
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
        "SELECT rowid, Wachtend, Doel, Map, Inode, Nummers, Onder FROM Publicatie WHERE Vervangen = 0 ORDER BY rowid");
    SqlStatement markeer = db.prepare("UPDATE Publicatie SET Vervangen = 1 WHERE rowid = ?");
    SqlStatement ins = db.prepare(
        "INSERT INTO Publicatie (Wachtend, Doel, Map, Inode, Nummers, Onder) VALUES (?, ?, ?, ?, ?, ?)");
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
            const QString hunMap = ouder.text(3);
            const bool zelfde = doel == b.doel || (!map.isEmpty() && hunMap == map && QFileInfo(doel).fileName() == naam);
            if (!zelfde) continue;
            vervangen << ouder.int64(0);
            Rij r;
            r.b = {ouder.text(1), doel, true, ouder.text(5)};
            r.vervangen = true;
            r.oud = ouder.isNull(3);
            r.map = hunMap;
            r.inode = ouder.text(4);
            if (!ouder.isNull(6)) r.onder = ouder.text(6);
            if (bEigenWachtend(r.b.wachtend, r.b.doel)) staat.vervangen.append(r);
        }
        ouder.reset();
        for (const qint64 rij : vervangen) {
            markeer.bind(1, rij).run();
            markeer.reset();
        }
        ins.bind(1, b.wachtend)
            .bind(2, b.doel)
            .bind(3, map)
            .bind(4, sIdentiteit(b.wachtend))
            .bind(5, b.nummers)
            .bind(6, sIdentiteit(b.doel))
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
    try {
        if (bTabelBestaat(db)) {
            maakTabel(db);
            QStringList afgehandeld;
            for (const Rij& r : leesRijen(db)) {
                const Bestand& b = r.b;
                vastgelegd.insert(b.wachtend);
                const Uitkomst u = voltooi(r, inJournaal(b));
                // Forgotten once it is in place or proven gone; a statement not in place is no success.
                bool vergeten = true;
                switch (u.geval) {
                    case Geval::Geplaatst:
                        break;
                    case Geval::Hernoemd:
                        if (u.ongesynct) uit << sNietGesynct(b, wHernoemReden(u.reden));
                        break;
                    case Geval::Apart:
                        uit << sApart(b);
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
                        uit << (u.apart ? sNietApart(b, wHernoemReden(u.reden)) : sNietGeplaatst(b, wHernoemReden(u.reden)));
                        nietGeplaatst = true;
                        vergeten = false;
                        break;
                    case Geval::NietEigen:
                        uit << (u.oneens ? sOneens(journaal, b)
                                         : sNietEigen(Melding::sPad(fDatabase) + QStringLiteral(" (Publicatie)"), b));
                        bewaard.remove(b.wachtend);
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
