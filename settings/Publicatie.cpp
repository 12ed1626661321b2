#include "settings/Publicatie.h"

#include "core/Conversie.h"
#include "core/Meldingen.h"
#include "platform/FileSync.h"
#include "settings/SettingsDatabase.h"
#include "settings/SqlDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>

namespace Conversie {

namespace {

struct Bestand {
    QString wachtend;
    QString doel;
    bool klaar = false;
};

struct Staat {
    bool actief = false;
    QString journaal;
    QList<Bestand> bestanden;
};
Staat staat;

bool (*storing)(PublicatieStap) = nullptr;

QString sJournaal() {
    if (fDatabase.isEmpty()) return {};
    return QFileInfo(fDatabase).absoluteDir().filePath(QStringLiteral("kastrel.journal"));
}

QByteArray journaalRegel(const QString& wachtend, const QString& doel) {
    return wachtend.toUtf8().toPercentEncoding() + ' ' + doel.toUtf8().toPercentEncoding() + '\n';
}

// The pending names of the journal, with their targets.
QList<Bestand> leesJournaal(const QString& pad) {
    QList<Bestand> uit;
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) return uit;
    for (const QByteArray& regel : f.readAll().split('\n')) {
        const QList<QByteArray> delen = regel.trimmed().split(' ');
        if (delen.size() != 2 || delen[0].isEmpty()) continue;
        uit.append({QString::fromUtf8(QByteArray::fromPercentEncoding(delen[0])),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(delen[1])), false});
    }
    return uit;
}

// Keeps the lines of the pending files that are still there; no file when none is.
void ruimJournaalOp(const QString& pad) {
    if (pad.isEmpty() || !QFile::exists(pad)) return;
    QByteArray blijft;
    for (const Bestand& b : leesJournaal(pad))
        if (QFile::exists(b.wachtend)) blijft += journaalRegel(b.wachtend, b.doel);
    if (blijft.isEmpty()) {
        QFile::remove(pad);
        return;
    }
    QSaveFile f(pad);
    if (f.open(QIODevice::WriteOnly) && f.write(blijft) == blijft.size()) f.commit();
}

bool noteerInJournaal(const QString& pad, const Bestand& b, QString* fout) {
    const bool nieuw = !QFile::exists(pad);
    QFile f(pad);
    const QByteArray regel = journaalRegel(b.wachtend, b.doel);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || f.write(regel) != regel.size() ||
        !f.flush() || !platform::syncDescriptor(f.handle())) {
        if (fout) *fout = f.errorString() + QStringLiteral(" (") + Melding::sPad(pad) + u')';
        return false;
    }
    f.close();
    if (nieuw) platform::syncPath(QFileInfo(pad).absolutePath());
    return true;
}

bool bTabelBestaat(SqlDb& db) {
    SqlStatement q = db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Publicatie'");
    return q.next() && q.int64(0) > 0;
}

// Forgets the rows whose pending file is gone (published, or removed).
void vergeetAfgehandeld(SqlDb& db) {
    SqlStatement q = db.prepare("SELECT rowid, Wachtend FROM Publicatie");
    QList<qint64> weg;
    while (q.next())
        if (!QFile::exists(q.text(1))) weg << q.int64(0);
    SqlStatement del = db.prepare("DELETE FROM Publicatie WHERE rowid = ?");
    for (qint64 id : weg) {
        del.bindInt64(1, id).run();
        del.reset();
    }
}

QString sNietGeplaatst(const Bestand& b, const QString& reden) {
    return QStringLiteral("Het afschrift %1 kon niet op zijn plaats worden gezet (%2); het staat klaar als %3. / The "
                          "statement could not be put in place; it waits under the pending name.")
        .arg(Melding::sPad(b.doel), reden, Melding::sPad(b.wachtend));
}

}  // namespace

void ZetPublicatieStoring(bool (*s)(PublicatieStap)) { storing = s; }

bool bStapGaatDoor(PublicatieStap stap) { return !storing || storing(stap); }

Publicatie::Publicatie() {
    staat = Staat();
    staat.journaal = sJournaal();
    staat.actief = !staat.journaal.isEmpty();
}

Publicatie::~Publicatie() {
    if (staat.actief) verwerp();
}

bool Publicatie::publiceer(QStringList* fouten) {
    if (!staat.actief) return true;
    bool alles = true;
    const bool doorgaan = bStapGaatDoor(PublicatieStap::VoorHernoemen);
    for (const Bestand& b : staat.bestanden) {
        if (!b.klaar) {
            QFile::remove(b.wachtend);
            continue;
        }
        QString reden = QStringLiteral("afgebroken / stopped");
        if (doorgaan && platform::replaceFile(b.wachtend, b.doel, &reden)) continue;
        alles = false;
        if (fouten) *fouten << sNietGeplaatst(b, reden);
    }
    ruimJournaalOp(staat.journaal);
    staat = Staat();
    return alles;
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
    Bestand b{wachtend, fi.absoluteFilePath(), false};
    if (!noteerInJournaal(staat.journaal, b, fout)) return {};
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

bool bHeeftWachtend() {
    for (const Bestand& b : staat.bestanden)
        if (b.klaar) return true;
    return false;
}

void NoteerWachtend(SqlDb& db) {
    db.exec("CREATE TABLE IF NOT EXISTS Publicatie (Wachtend TEXT, Doel TEXT)");
    vergeetAfgehandeld(db);
    SqlStatement ins = db.prepare("INSERT INTO Publicatie (Wachtend, Doel) VALUES (?, ?)");
    for (const Bestand& b : staat.bestanden) {
        if (!b.klaar) continue;
        ins.bind(1, b.wachtend).bind(2, b.doel).run();
        ins.reset();
    }
}

bool VoltooiPublicaties(QStringList* fouten) {
    const QString journaal = sJournaal();
    if (journaal.isEmpty()) return true;
    bool alles = true;
    QSet<QString> vastgelegd;
    // Without the database nothing can be told apart: everything stays as it is.
    SqlDb db = OpenDatabase();
    if (!db) return true;
    {
        try {
            if (bTabelBestaat(db)) {
                QList<Bestand> rijen;
                SqlStatement q = db.prepare("SELECT Wachtend, Doel FROM Publicatie");
                while (q.next()) rijen.append({q.text(0), q.text(1), true});
                for (const Bestand& b : rijen) {
                    vastgelegd.insert(b.wachtend);
                    if (!QFile::exists(b.wachtend)) continue;
                    QString reden;
                    if (platform::replaceFile(b.wachtend, b.doel, &reden)) continue;
                    alles = false;
                    if (fouten) *fouten << sNietGeplaatst(b, reden);
                }
                vergeetAfgehandeld(db);
            }
        } catch (const SqlError& e) {
            if (fouten) *fouten << QString::fromUtf8(e.what());
            return false;
        }
    }
    // What the last run wrote but did not commit is no statement.
    for (const Bestand& b : leesJournaal(journaal))
        if (!vastgelegd.contains(b.wachtend)) QFile::remove(b.wachtend);
    ruimJournaalOp(journaal);
    return alles;
}

}  // namespace Conversie
