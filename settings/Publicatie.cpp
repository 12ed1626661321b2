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

struct Staat {
    bool actief = false;
    QString journaal;
    QList<Bestand> bestanden;
    QList<Bestand> vervangen;  // older files the commit superseded, kept under a name of their own after it
    QString losNummer;         // a number drawn before its file was begun: it goes with the next one
};
Staat staat;

bool (*storing)(PublicatieStap) = nullptr;

// Committed pending files the start found out of sight (their folder missing or another one now):
// their journal lines stay until they are placed or given up.
QSet<QString> uitZicht;

QString sJournaal() {
    if (fDatabase.isEmpty()) return {};
    return QFileInfo(fDatabase).absoluteDir().filePath(QStringLiteral("kastrel.journal"));
}

QByteArray journaalRegel(const QString& wachtend, const QString& doel) {
    return wachtend.toUtf8().toPercentEncoding() + ' ' + doel.toUtf8().toPercentEncoding() + '\n';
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

// Keeps the lines of the pending files that are still there; no file when none is. Anything else
// than a file under the journal's name, and a journal that cannot be read, stays as it is.
void ruimJournaalOp(const QString& pad) {
    if (pad.isEmpty() || platform::entryAt(pad) != platform::Entry::File) return;
    bool gelezen = false;
    const QList<Bestand> regels = leesJournaal(pad, &gelezen);
    if (!gelezen) return;
    QByteArray blijft;
    for (const Bestand& b : regels)
        if (QFile::exists(b.wachtend) || uitZicht.contains(b.wachtend)) blijft += journaalRegel(b.wachtend, b.doel);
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
// is marked Vervangen; Map holds the inode of its folder, Inode "device:inode" of the file itself,
// and Nummers its statement numbers. A row of an older version of the program has Map NULL: it was
// only ever forgotten once its file was gone.
void maakTabel(SqlDb& db) {
    db.exec("CREATE TABLE IF NOT EXISTS Publicatie (Wachtend TEXT, Doel TEXT, Vervangen INTEGER NOT NULL DEFAULT 0, "
            "Map TEXT, Inode TEXT, Nummers TEXT)");
    if (!bHeeftKolom(db, QLatin1StringView("Vervangen"))) db.exec("ALTER TABLE Publicatie ADD COLUMN Vervangen INTEGER NOT NULL DEFAULT 0");
    for (const char* kolom : {"Map", "Inode", "Nummers"})
        if (!bHeeftKolom(db, QLatin1StringView(kolom)))
            db.exec(QByteArray("ALTER TABLE Publicatie ADD COLUMN ") + kolom + " TEXT");
}

bool bBestaat(const QString& pad) {
    const QFileInfo fi(pad);
    return fi.exists() || fi.isSymLink();
}

// "device:inode" of the entry `pad` names itself; "" when there is none.
QString sIdentiteit(const QString& pad) {
    struct stat st {};
    if (::lstat(QFile::encodeName(pad).constData(), &st) != 0) return {};
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// The inode of the folder `pad` leads to (also through a link); "" when none. Without the device: a
// share mounted again may get another device number, while an empty mount point or a link to another
// folder has another inode.
QString sMapIdentiteit(const QString& pad) {
    struct stat st {};
    if (::stat(QFile::encodeName(pad).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return QString::number(quint64(st.st_ino));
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

// Puts a superseded pending file under its own name; the line for the user either way.
QString sBewaarOuder(const Bestand& b, bool* gelukt) {
    const QString bewaar = sBewaarnaam(b);
    int reden = 0;
    *gelukt = bStapGaatDoor(PublicatieStap::Voltooien) && platform::renameNew(b.wachtend, bewaar, &reden);
    if (*gelukt)
        return Melding::sTekst(353, {{u"[DOEL]", Melding::sPad(b.doel)}, {u"[BEWAAR]", Melding::sPad(bewaar)}});
    return Melding::sTekst(354, {{u"[DOEL]", Melding::sPad(b.doel)},
                                 {u"[BEWAAR]", Melding::sPad(bewaar)},
                                 wHernoemReden(reden),
                                 {u"[WACHTEND]", Melding::sPad(b.wachtend)}});
}

// `waar` is the file that names it: the journal, or the database with its table.
QString sNietEigen(const QString& waar, const Bestand& b) {
    return Melding::sTekst(355, {{u"[WAAR]", waar},
                                 {u"[WACHTEND]", Melding::sPad(b.wachtend)},
                                 {u"[DOEL]", Melding::sPad(b.doel)}});
}

// A committed file out of sight: its folder is not there (or is another one now), or the file is
// gone from it.
QString sUitZicht(const Bestand& b, bool mapWeg) {
    const int nummer = mapWeg ? (b.nummers.isEmpty() ? 1241 : 1240) : (b.nummers.isEmpty() ? 1243 : 1242);
    return Melding::sTekst(nummer, {{u"[NUMMER]", b.nummers},
                                    {u"[DOEL]", Melding::sPad(b.doel)},
                                    {u"[WACHTEND]", Melding::sPad(b.wachtend)},
                                    {u"[MAP]", Melding::sPad(QFileInfo(b.wachtend).absolutePath())}});
}

QString sOneens(const QString& journaal, const Bestand& b) {
    return Melding::sTekst(357, {{u"[JOURNAAL]", Melding::sPad(journaal)},
                                 {u"[WACHTEND]", Melding::sPad(b.wachtend)},
                                 {u"[DOEL]", Melding::sPad(b.doel)}});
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

Gepubliceerd Publicatie::publiceer(QStringList* meldingen, bool hernoemen) {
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
        uit = Gepubliceerd::Wacht;
        if (meldingen) *meldingen << sNietGeplaatst(b, wHernoemReden(reden));
    }
    for (const Bestand& b : staat.vervangen) {
        if (!doorgaan || !bBestaat(b.wachtend)) continue;
        bool gelukt = false;
        const QString regel = sBewaarOuder(b, &gelukt);
        if (gelukt) afgehandeld << b.wachtend;
        if (meldingen) *meldingen << regel;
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
    SqlStatement ouder = db.prepare("SELECT Wachtend, Doel FROM Publicatie WHERE Doel = ? AND Vervangen = 0");
    SqlStatement markeer = db.prepare("UPDATE Publicatie SET Vervangen = 1 WHERE Doel = ?");
    SqlStatement ins =
        db.prepare("INSERT INTO Publicatie (Wachtend, Doel, Map, Inode, Nummers) VALUES (?, ?, ?, ?, ?)");
    for (const Bestand& b : staat.bestanden) {
        if (!b.klaar) continue;
        // A committed file to this target that still waits is older than this one: it must never
        // take the name this file takes.
        ouder.bind(1, b.doel);
        while (ouder.next())
            if (bEigenWachtend(ouder.text(0), ouder.text(1))) staat.vervangen.append({ouder.text(0), ouder.text(1), true});
        ouder.reset();
        markeer.bind(1, b.doel).run();
        markeer.reset();
        ins.bind(1, b.wachtend)
            .bind(2, b.doel)
            .bind(3, sMapIdentiteit(QFileInfo(b.wachtend).absolutePath()))
            .bind(4, sIdentiteit(b.wachtend))
            .bind(5, b.nummers)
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
        uit.stand = publicatie.publiceer(&uit.meldingen, false);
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
    uit.stand = publicatie.publiceer(&uit.meldingen, durabel);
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
    bool gelezen = true;
    platform::Opened gevonden;
    QList<Bestand> regels;
    if (platform::entryAt(journaal) != platform::Entry::None) {
        gevonden = platform::openRegular(journaal, O_RDWR);
        if (gevonden.fd >= 0) {
            ::close(gevonden.fd);
            regels = leesJournaal(journaal, &gelezen, &gevonden);
        } else {
            gelezen = false;
        }
    }
    if (!gelezen) {
        if (meldingen)
            *meldingen << Melding::sTekst(1244, {{u"[BESTAND]", Melding::sPad(journaal)},
                                                 wReden(u"[FOUT]", journaal, gevonden)});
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
            struct Rij {
                Bestand b;
                bool vervangen;
                bool oud;  // recorded by an older version of the program
                QString map;
                QString inode;
            };
            QList<Rij> rijen;
            maakTabel(db);
            SqlStatement q =
                db.prepare("SELECT Wachtend, Doel, Vervangen, Map, Inode, Nummers FROM Publicatie ORDER BY rowid");
            while (q.next())
                rijen.append({{q.text(0), q.text(1), true, q.text(5)}, q.int64(2) != 0, q.isNull(3), q.text(3),
                              q.text(4)});
            QStringList afgehandeld;
            for (const Rij& r : rijen) {
                const Bestand& b = r.b;
                vastgelegd.insert(b.wachtend);
                if (!bBestaat(b.wachtend)) {
                    // Under its target or the name it was kept under, the file is where it belongs.
                    const bool geplaatst =
                        !r.inode.isEmpty() && (sIdentiteit(b.doel) == r.inode ||
                                               (bEigenWachtend(b.wachtend, b.doel) &&
                                                sIdentiteit(sBewaarnaam(b)) == r.inode));
                    const bool mapWeg = !r.oud && sMapIdentiteit(QFileInfo(b.wachtend).absolutePath()) != r.map;
                    if (mapWeg && !geplaatst) {
                        uitZicht.insert(b.wachtend);
                        uit << sUitZicht(b, true);
                        nietGeplaatst = true;
                        continue;
                    }
                    if (!r.oud && !geplaatst) {
                        uit << sUitZicht(b, false);
                        nietGeplaatst = true;
                    }
                    uitZicht.remove(b.wachtend);
                    afgehandeld << b.wachtend;
                    continue;
                }
                uitZicht.remove(b.wachtend);
                if (!bEigenWachtend(b.wachtend, b.doel)) {
                    uit << sNietEigen(Melding::sPad(fDatabase) + QStringLiteral(" (Publicatie)"), b);
                    continue;
                }
                if (!inJournaal(b)) {
                    uit << sOneens(journaal, b);
                    continue;
                }
                if (r.vervangen) {
                    bool gelukt = false;
                    uit << sBewaarOuder(b, &gelukt);
                    if (gelukt) afgehandeld << b.wachtend;
                    continue;
                }
                int reden = 0;
                const platform::Replaced p = bStapGaatDoor(PublicatieStap::Voltooien)
                                                 ? platform::replaceFile(b.wachtend, b.doel, &reden)
                                                 : platform::Replaced::Failed;
                if (p == platform::Replaced::Unsynced) uit << sNietGesynct(b, wHernoemReden(reden));
                if (p == platform::Replaced::Failed) uit << sNietGeplaatst(b, wHernoemReden(reden));
                if (p != platform::Replaced::Failed) afgehandeld << b.wachtend;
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
