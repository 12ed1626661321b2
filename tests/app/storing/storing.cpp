// The program with a fault at one step of publishing a statement. KASTREL_STORING names the step
// and what happens there after a colon: "stop" kills the process on the spot, "faal" makes the step
// fail, "vergrendeld" makes it fail while another connection holds the settings database locked (so
// that no new connection can read it). The steps are "voor-commit", "commit", "na-commit" (the
// commit holds but reports a failure), "voor-hernoemen" and "voltooien" (every rename of a file an
// earlier run left), and the syncs of the files and folders, counted per kind: "sync-journaal-<n>",
// "sync-wachtend-<n>" (a pending file), "sync-doelmap-<n>" (a target's folder),
// "sync-instellingenmap-<n>" (the settings folder) and "sync-instellingenbestand-<n>" (another file
// written in the settings folder).
#include "app/Startup.h"
#include "platform/FileSync.h"
#include "settings/Publicatie.h"
#include "settings/SettingsDatabase.h"
#include "settings/SqlDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <cstdlib>

#include <signal.h>
#include <unistd.h>

namespace {

Conversie::PublicatieStap stap = Conversie::PublicatieStap::VoorCommit;
bool stop = false;
bool vergrendel = false;
SqlDb grendel;  // holds the database locked for the rest of the run
bool actief = false;
QString faalNaam;  // "sync-<kind>-<n>" of the sync that fails, "" for none
QString instellingen;
QMap<QString, int> gezien;

bool storing(Conversie::PublicatieStap s) {
    if (!actief || s != stap) return true;
    if (stop) ::kill(::getpid(), SIGKILL);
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
    if (naam.startsWith(QStringLiteral("sync-"))) {
        faalNaam = naam;
        instellingen = QDir::cleanPath(qEnvironmentVariable("KASTREL_SETTINGS_DIR"));
        platform::setSyncProbe(&syncStoring);
    }
    Conversie::ZetPublicatieStoring(&storing);
    return Kastrel::Start(QCoreApplication::arguments());
}
