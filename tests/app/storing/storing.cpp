// The program with a fault at one step of publishing a statement. KASTREL_STORING names the step
// and what happens there after a colon: "stop" kills the process on the spot, "faal" makes the step
// fail, "vergrendeld" makes it fail while another connection holds the settings database locked (so
// that no new connection can read it). The steps are "voor-commit", "commit", "na-commit" (the
// commit holds but reports a failure), "voor-hernoemen" and "voltooien" (every rename of a file an
// earlier run left), and the syncs of the files and folders, counted per kind: "sync-journaal-<n>",
// "sync-wachtend-<n>" (a pending file), "sync-doelmap-<n>" (a target's folder),
// "sync-instellingenmap-<n>" (the settings folder) and "sync-instellingenbestand-<n>" (another file
// written in the settings folder). "wissel-<name>-<n>:<target>" puts a symbolic link to <target>
// under <name> in the settings folder just before its n-th open (after the look at the name).
// "verplaats" after a step moves the folder KASTREL_STORING_MAP to "<folder>-weg" there and lets the
// step go on, as a share that drops at that moment.
#include "app/Startup.h"
#include "platform/FileSync.h"
#include "platform/RegularFile.h"
#include "platform/RegularFileProbe.h"
#include "settings/Publicatie.h"
#include "settings/SettingsDatabase.h"
#include "settings/SqlDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMap>

#include <cstdlib>

#include <signal.h>
#include <unistd.h>

namespace {

Conversie::PublicatieStap stap = Conversie::PublicatieStap::VoorCommit;
bool stop = false;
bool vergrendel = false;
QString verplaats;  // the folder moved away at the step, "" for none
SqlDb grendel;  // holds the database locked for the rest of the run
bool actief = false;
QString faalNaam;  // "sync-<kind>-<n>" of the sync that fails, "" for none
QString instellingen;
QMap<QString, int> gezien;
QString wisselPad;  // the name swapped for a link, "" for none
int wisselBij = 0;  // at its open counted from 1
QString wisselNaar;
int wisselOpens = 0;

bool storing(Conversie::PublicatieStap s) {
    if (!actief || s != stap) return true;
    if (stop) ::kill(::getpid(), SIGKILL);
    if (!verplaats.isEmpty()) {
        if (!QDir().rename(verplaats, verplaats + QStringLiteral("-weg"))) std::abort();
        return true;
    }
    if (vergrendel && !grendel) {
        // Without the lock the case would test nothing: the run ends abnormally instead.
        grendel = SqlDb::open(Conversie::fDatabase, Conversie::sDatabaseSleutel, SqlDb::Mode::ReadWrite);
        try {
            if (!grendel) std::abort();
            grendel.exec("BEGIN EXCLUSIVE;");
        } catch (const SqlError&) {
            std::abort();
        }
    }
    return false;
}

QString soort(const QString& pad) {
    if (pad.endsWith(QStringLiteral("/kastrel.journal"))) return QStringLiteral("journaal");
    if (pad.endsWith(QStringLiteral(".pending"))) return QStringLiteral("wachtend");
    if (QDir::cleanPath(pad) == instellingen) return QStringLiteral("instellingenmap");
    if (QFileInfo(pad).absolutePath() == instellingen) return QStringLiteral("instellingenbestand");
    return QStringLiteral("doelmap");
}

bool syncStoring(const QString& pad) {
    const QString s = soort(pad);
    const QString naam = QStringLiteral("sync-%1-%2").arg(s).arg(++gezien[s]);
    if (naam != faalNaam) return true;
    if (stop) ::kill(::getpid(), SIGKILL);
    return false;
}

void wissel(const QString& pad) {
    if (QDir::cleanPath(pad) != wisselPad || ++wisselOpens != wisselBij) return;
    ::unlink(QFile::encodeName(pad).constData());
    if (!QFile::link(wisselNaar, pad)) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kastrel"));
    const QString opdracht = qEnvironmentVariable("KASTREL_STORING");
    const QString naam = opdracht.section(u':', 0, 0);
    const struct {
        const char16_t* naam;
        Conversie::PublicatieStap stap;
    } stappen[] = {{u"voor-commit", Conversie::PublicatieStap::VoorCommit},
                   {u"commit", Conversie::PublicatieStap::Commit},
                   {u"na-commit", Conversie::PublicatieStap::NaCommit},
                   {u"voor-hernoemen", Conversie::PublicatieStap::VoorHernoemen},
                   {u"voltooien", Conversie::PublicatieStap::Voltooien}};
    for (const auto& s : stappen)
        if (naam == QStringView(s.naam)) {
            stap = s.stap;
            actief = true;
        }
    stop = opdracht.section(u':', 1) == u"stop";
    vergrendel = opdracht.section(u':', 1) == u"vergrendeld";
    if (opdracht.section(u':', 1) == u"verplaats") verplaats = QDir::cleanPath(qEnvironmentVariable("KASTREL_STORING_MAP"));
    if (naam.startsWith(QStringLiteral("sync-"))) {
        faalNaam = naam;
        instellingen = QDir::cleanPath(qEnvironmentVariable("KASTREL_SETTINGS_DIR"));
        platform::setSyncProbe(&syncStoring);
    }
    if (naam.startsWith(QStringLiteral("wissel-"))) {
        const qsizetype streep = naam.lastIndexOf(u'-');
        wisselPad = QDir::cleanPath(
            QDir(qEnvironmentVariable("KASTREL_SETTINGS_DIR")).absoluteFilePath(naam.mid(7, streep - 7)));
        wisselBij = naam.mid(streep + 1).toInt();
        wisselNaar = opdracht.section(u':', 1);
        platform::setOpenProbe(&wissel);
    }
    Conversie::ZetPublicatieStoring(&storing);
    return Kastrel::Start(QCoreApplication::arguments());
}
