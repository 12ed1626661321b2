#include "settings/SettingsDatabase.h"

#include "core/Conversie.h"
#include "core/Host.h"
#include "core/Meldingen.h"
#include "platform/RegularFile.h"
#include "settings/Publicatie.h"
#include "settings/SettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Conversie {

QString fDatabase;
QByteArray sDatabaseSleutel;

namespace {

constexpr int kSleutelBytes = 32;
// SQLite's result codes for an aborted and a full database and a failed disk.
constexpr int kSqlAfgebroken = 4;
constexpr int kSqlVol = 13;
constexpr int kSqlIoFout = 10;

qint64 iVerbindingen = 0;

struct Sessie {
    bool actief = false;
    SqlDb db;       // opened at the first use
    QString pad;    // the database it belongs to
};
Sessie sessie;

// Commits the session's transaction, with the record of the pending statement files, and closes its
// connection. A failed commit is rolled back; without `bewaar` the transaction is rolled back.
bool sluitSessieDatabase(QString* fout, bool bewaar = true) {
    if (!sessie.db) return true;
    if (!bewaar) {
        try {
            sessie.db.exec("ROLLBACK;");
        } catch (const SqlError&) {
            // Closing the connection rolls back what is still open.
        }
        sessie.db = SqlDb();
        sessie.pad.clear();
        return true;
    }
    bool gelukt = true;
    try {
        // The steps a test may fail are those of a commit that publishes.
        const bool publiceert = bHeeftWachtend();
        if (publiceert) NoteerWachtend(sessie.db);
        if (publiceert && !bStapGaatDoor(PublicatieStap::VoorCommit))
            throw SqlError(kSqlAfgebroken, QStringLiteral("stopped before the commit"));
        if (publiceert && !bStapGaatDoor(PublicatieStap::Commit))
            throw SqlError(kSqlVol, QStringLiteral("database or disk is full"));
        sessie.db.exec("COMMIT;");
        if (publiceert && !bStapGaatDoor(PublicatieStap::NaCommit))
            throw SqlError(kSqlIoFout, QStringLiteral("disk I/O error after the commit"));
    } catch (const SqlError& e) {
        gelukt = false;
        if (fout) *fout = QString::fromUtf8(e.what());
        try {
            sessie.db.exec("ROLLBACK;");
        } catch (const SqlError&) {
            // A transaction that failed this way is already rolled back.
        }
    }
    sessie.db = SqlDb();
    sessie.pad.clear();
    return gelukt;
}

struct Tabel {
    const char* naam;
    const char* aanmaak;
};
const Tabel kTabellen[] = {
    {"Algemeen", "CREATE TABLE Algemeen (Tag TEXT,Info TEXT)"},
    {"Codes", "CREATE TABLE Codes (Herkenning TEXT, Code TEXT, Gegevens TEXT, Banknaam TEXT, Standaard TEXT)"},
    {"Bankrekening",
     "CREATE TABLE Bankrekening (Bankrekening TEXT, Saldo REAL, Opties TEXT, Begindatum TEXT, Einddatum TEXT, "
     "Valuta TEXT)"},
    {"TransformatieIBAN",
     "CREATE TABLE TransformatieIBAN (BankrekeningOud TEXT, BankrekeningNieuw TEXT, SoortMT940 TEXT)"},
    {"APIconnecties",
     "CREATE TABLE APIconnecties (ConnectionName TEXT, ApiType TEXT, AccesToken TEXT, RefreshToken TEXT, "
     "ExpireDateTime TEXT, Extra TEXT)"},
};

constexpr auto kAlleenEigenaar = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void resetDatabase() {
    fDatabase.clear();
    sDatabaseSleutel.fill('\0');
    sDatabaseSleutel.clear();
}

// The key in the file; `ongeldig` tells a file that holds no key from one that cannot be read,
// `bereikbaar` whether others may reach it.
QByteArray leesSleutel(const QString& pad, QString& fout, bool& ongeldig, bool* bereikbaar) {
    platform::Opened gevonden;
    const std::optional<QByteArray> inhoud = platform::readRegular(pad, &gevonden);
    if (!inhoud) {
        fout = sReden(pad, gevonden);
        return {};
    }
    const QByteArray sleutel = QByteArray::fromHex(inhoud->trimmed());
    if (sleutel.size() != kSleutelBytes) {
        ongeldig = true;
        return {};
    }
    *bereikbaar = (gevonden.mode & 077) != 0;
    return sleutel;
}

// A new key never replaces a file of that name.
bool schrijfSleutel(const QString& pad, const QByteArray& sleutel, QString& fout) {
    platform::Opened gevonden;
    if (platform::writeRegular(pad, sleutel.toHex() + '\n', platform::Replace::Nothing, &gevonden)) return true;
    fout = sReden(pad, gevonden);
    return false;
}

}  // namespace

bool ZetDatabaseSleutel(const QString& instellingenMap) {
    RegisterReset(&resetDatabase);
    const QDir map(instellingenMap);
    fDatabase = map.filePath(QStringLiteral("main.sqlite"));
    SqlDb::setPrivateFolder(map.path());
    sDatabaseSleutel.clear();
    const QString sleutelPad = map.filePath(QStringLiteral("main.key"));

    QString fout;
    if (platform::entryAt(sleutelPad) != platform::Entry::None) {
        bool bereikbaar = false;
        bool ongeldig = false;
        sDatabaseSleutel = leesSleutel(sleutelPad, fout, ongeldig, &bereikbaar);
        if (sDatabaseSleutel.isEmpty()) {
            host().message(Melding::sTekst(361, {{u"[SLEUTEL]", Melding::sPad(sleutelPad)},
                                                 ongeldig ? Melding::wTekst(u"[FOUT]", 1010) : Melding::Waarde{u"[FOUT]", fout},
                                                 {u"[BESTAND]", Melding::sPad(fDatabase)}}));
            return false;
        }
        if (bereikbaar) {
            host().message(Melding::sTekst(362, {{u"[SLEUTEL]", Melding::sPad(sleutelPad)}}));
            if (const platform::Opened f = platform::openRegular(sleutelPad, O_RDONLY); f.fd >= 0) {
                ::fchmod(f.fd, 0600);
                ::close(f.fd);
            }
        }
        // The key proves that a database was made: one that is gone or empty is not made anew.
        if (QFileInfo(fDatabase).size() == 0) {
            host().message(Melding::sTekst(363, {{u"[BESTAND]", Melding::sPad(fDatabase)},
                                                 {u"[SLEUTEL]", Melding::sPad(sleutelPad)}}));
            sDatabaseSleutel.clear();
            return false;
        }
        return true;
    }
    if (platform::entryAt(fDatabase) != platform::Entry::None) {
        // A new key would never open the existing file; leave both alone.
        host().message(Melding::sTekst(364, {{u"[SLEUTEL]", Melding::sPad(sleutelPad)},
                                             {u"[BESTAND]", Melding::sPad(fDatabase)}}));
        return false;
    }
    QByteArray sleutel(kSleutelBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(sleutel.data()),
                                         reinterpret_cast<quint32*>(sleutel.data() + kSleutelBytes));
    if (!schrijfSleutel(sleutelPad, sleutel, fout)) {
        host().message(Melding::sTekst(365, {{u"[SLEUTEL]", Melding::sPad(sleutelPad)}, {u"[FOUT]", fout}}));
        return false;
    }
    sDatabaseSleutel = sleutel;
    return true;
}

SqlDb OpenDatabase(QString* fout) {
    if (fDatabase.isEmpty() || sDatabaseSleutel.isEmpty()) {
        if (fout) *fout = QStringLiteral("geen instellingendatabase");
        return SqlDb();
    }
    if (sessie.actief && sessie.db && sessie.pad == fDatabase) return sessie.db.geleend();
    SqlDb db = SqlDb::open(fDatabase, sDatabaseSleutel, SqlDb::Mode::ReadWrite, fout);
    if (db) ++iVerbindingen;
    // A commit is on the disk, the removal of its journal included, before the program goes on: a
    // statement file takes its name only after the commit that records it.
    try {
        if (db) db.exec("PRAGMA synchronous = EXTRA;");
    } catch (const SqlError& e) {
        if (fout) *fout = QString::fromUtf8(e.what());
        return SqlDb();
    }
    if (!sessie.actief || !db) return db;
    // The first use of the session (or another database than before): its connection stays open in
    // a transaction until the session ends.
    if (!sluitSessieDatabase(fout)) return SqlDb();
    try {
        db.exec("BEGIN TRANSACTION;");
    } catch (const SqlError& e) {
        if (fout) *fout = QString::fromUtf8(e.what());
        return SqlDb();
    }
    sessie.db = std::move(db);
    sessie.pad = fDatabase;
    return sessie.db.geleend();
}

InstellingenSessie::InstellingenSessie() { sessie.actief = true; }

InstellingenSessie::~InstellingenSessie() { sluit(); }

bool InstellingenSessie::sluit(QString* fout) {
    if (!sessie.actief) return true;
    // Pending statement files are recorded in the session's transaction, also when nothing else
    // used the database.
    if (bHeeftWachtend() && !sessie.db && !OpenDatabase(fout)) {
        sessie.actief = false;
        return false;
    }
    sessie.actief = false;
    return sluitSessieDatabase(fout);
}

void InstellingenSessie::verwerp() {
    if (!sessie.actief) return;
    sessie.actief = false;
    sluitSessieDatabase(nullptr, false);
}

qint64 iDatabaseVerbindingen() { return iVerbindingen; }

bool MaakDatabase() {
    if (sDatabaseSleutel.isEmpty()) return false;
    QString fout;
    if (platform::entryAt(fDatabase) == platform::Entry::None) {
        SqlDb nieuw = SqlDb::open(fDatabase, sDatabaseSleutel, SqlDb::Mode::Create, &fout);
        // The tables are made and committed at once: beside its key the file is never left empty.
        try {
            if (nieuw) {
                SqlTransaction transactie(nieuw);
                for (const Tabel& t : kTabellen) nieuw.exec(t.aanmaak);
                transactie.commit();
            }
        } catch (const SqlError& e) {
            fout = QString::fromUtf8(e.what());
            nieuw = SqlDb();
        }
        if (!nieuw) {
            QFile::remove(fDatabase);
            host().message(QStringLiteral("Fout met aanmaken database. Fout : ") + fout +
                           QStringLiteral(" / The settings database cannot be made."));
            return false;
        }
        nieuw = SqlDb();
        QFile::setPermissions(fDatabase, kAlleenEigenaar);
    }

    SqlDb db = OpenDatabase(&fout);
    if (!db) {
        host().message(Melding::sTekst(366, {{u"[BESTAND]", Melding::sPad(fDatabase)}, {u"[FOUT]", fout}}));
        return false;
    }
    try {
        bool aanwezig[std::size(kTabellen)] = {};
        SqlStatement namen = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (namen.next()) {
            const QString naam = namen.text(0);
            for (size_t t = 0; t < std::size(kTabellen); ++t)
                if (naam.compare(QLatin1String(kTabellen[t].naam), Qt::CaseInsensitive) == 0) aanwezig[t] = true;
        }
        SqlTransaction transactie(db);
        for (size_t t = 0; t < std::size(kTabellen); ++t)
            if (!aanwezig[t]) db.exec(kTabellen[t].aanmaak);
        transactie.commit();
    } catch (const SqlError& e) {
        host().message(QStringLiteral("Fout met aanmaken database. Fout : ") + QString::fromUtf8(e.what()) +
                       QStringLiteral(" / The settings database cannot be made."));
        return false;
    }
    return true;
}

QString sGetAlgemeen(const QString& sTag, bool* ok) {
    if (ok) *ok = false;
    SqlDb db = OpenDatabase();
    if (!db) return QString();
    try {
        SqlStatement select = db.prepare("SELECT Info FROM Algemeen WHERE Tag = ?");
        select.bind(1, sTag);
        QString info;
        int rijen = 0;
        while (select.next()) {
            if (++rijen == 1) info = select.text(0);
        }
        if (ok) *ok = true;
        return rijen == 1 ? info : QString();
    } catch (const SqlError&) {
        return QString();
    }
}

bool SetAlgemeen(const QString& sTag, const QString& sInfo) {
    SqlDb db = OpenDatabase();
    if (!db) return false;
    try {
        SqlTransaction transactie(db);
        db.prepare("DELETE FROM Algemeen WHERE Tag = ?").bind(1, sTag).run();
        db.prepare("INSERT INTO Algemeen (Tag, Info) VALUES (?, ?)").bind(1, sTag).bind(2, sInfo).run();
        transactie.commit();
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

}  // namespace Conversie
