#include "app/Startup.h"

#include "app/Batch.h"
#include "app/BatchHost.h"
#include "app/CommandLine.h"
#include "bankdefs/Upgrade.h"
#include "core/Conversie.h"
#include "core/Meldingen.h"
#include "core/StatementHeader.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "settings/CoreSettingsSource.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "settings/Publicatie.h"
#include "settings/ReferenceData.h"
#include "settings/SettingsDatabase.h"
#include "writers/OutputTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <exception>

namespace Kastrel {

namespace {

// The program's own read-only databases: without them a BIC, a currency name or the interface texts
// would go missing without a word. Empty when all are there and readable, else the message.
QString sOntbrekendProgrammabestand() {
    // Without the program's own folder a file is never looked for in the current folder.
    const QString map = platform::resourcesFolder();
    for (const char* naam : {"biccodes.db", "curiso.db", "Language.db"}) {
        const QString pad = map.isEmpty() ? QString::fromLatin1(naam) : QDir(map).filePath(QString::fromLatin1(naam));
        QFile f(pad);
        if (map.isEmpty() || !QFileInfo(pad).isFile() || !f.open(QIODevice::ReadOnly) ||
            f.read(16) != QByteArray("SQLite format 3\0", 16))
            return QStringLiteral("Het programmabestand %1 ontbreekt of kan niet worden gelezen; installeer het programma "
                                  "opnieuw. / The program file is missing or cannot be read.")
                .arg(Melding::sPad(pad));
    }
    return {};
}

int (*vensterweg)(const QString& klantmap) = nullptr;

}  // namespace

void ZetVensterweg(int (*start)(const QString& klantmap)) { vensterweg = start; }

int NeemInstellingenmap(platform::FolderLock& slot, const QString& map) {
    if (!platform::isWritableFolder(map)) {
        host().message(QStringLiteral("In de instellingenmap %1 kan niet worden geschreven / The settings folder cannot "
                                      "be written to.")
                           .arg(Melding::sPad(map)));
        return kInstellingen;
    }
    QString fout;
    switch (slot.acquire(&fout)) {
        case platform::FolderLock::Result::Held:
            return kGelukt;
        case platform::FolderLock::Result::Busy:
            host().message(QStringLiteral("U kunt geen meerdere sessies tegelijk starten van de Kastrel / You cannot "
                                          "have more than one copy of this app running! De instellingenmap %1 is in "
                                          "gebruik / The settings folder is in use.")
                               .arg(Melding::sPad(map)));
            return kAlGestart;
        case platform::FolderLock::Result::Failed:
            break;
    }
    host().message(QStringLiteral("De instellingenmap %1 kan niet worden vergrendeld (%2) / The settings folder cannot "
                                  "be locked.")
                       .arg(Melding::sPad(map), fout));
    return kInstellingen;
}

void VoltooiVorigeRun() {
    QStringList meldingen;
    Conversie::VoltooiPublicaties(&meldingen);
    for (const QString& m : meldingen) host().message(m);
}

bool StartInstellingen(const QString& map, const QString& klantmap) {
    // A folder that exists keeps its rights: one this program may not write into is named, not chmodded.
    if (!platform::isWritableFolder(map)) {
        host().message(QStringLiteral("In de instellingenmap %1 kan niet worden geschreven / The settings folder cannot "
                                      "be written to.")
                           .arg(Melding::sPad(map)));
        return false;
    }
    const QString ini = QDir(map).filePath(QStringLiteral("kastrel.ini"));
    const QString oud = QDir(map).filePath(QStringLiteral("kastrel.old"));
    if (!QFile::exists(oud) && QFile::exists(ini)) QFile::copy(ini, oud);

    Conversie::INIladen(ini);
    if (!Conversie::ZetDatabaseSleutel(map) || !Conversie::MaakDatabase()) return false;

    const Upgrade::Verslag verslag =
        Upgrade::UpgradeInstellingen({platform::settingsFolder(), QDir::toNativeSeparators(klantmap)});
    if (!verslag.bGelukt) {
        host().message(QStringLiteral("De instellingen konden niet worden bijgewerkt / The settings could not be brought "
                                      "up to date: ") +
                       verslag.sFout);
        return false;
    }

    Conversie::sTaalCode = Conversie::sINIlees(QStringLiteral("TAAL"), 1);
    if (Conversie::sTaalCode.isEmpty()) {
        Conversie::sTaalCode = QStringLiteral("NL");
        Conversie::INIschrijf(QStringLiteral("TAAL"), 1, Conversie::sTaalCode, false);
    }
    if (!Conversie::LaadTaalTeksten(Conversie::sTaalCode) &&
        QStringList({QStringLiteral("NL"), QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("FR")})
            .contains(Conversie::sTaalCode)) {
        host().message(
            QStringLiteral("De teksten van het programma (%1) kunnen niet worden gelezen. / The program's texts cannot "
                           "be read.")
                .arg(Melding::sPad(QDir(platform::resourcesFolder()).filePath(QStringLiteral("Language.db")))));
        return false;
    }
    Conversie::iMT940soort = iSoortUitInstelling(Conversie::sINIlees(QStringLiteral("MT940SOORT"), 1));
    return true;
}

bool LaadReferentiegegevens() {
    Conversie::sProgrammaVersie = QStringLiteral("2.09");
    Conversie::sProgrammaNaam = QStringLiteral("Kastrel");
    InstallCoreSettings();
    if (const QString fout = sOntbrekendProgrammabestand(); !fout.isEmpty()) {
        host().message(fout);
        return false;
    }
    try {
        BICcodes::LaadBICcodes();
        Valutacodes::LaadValutacodes();
    } catch (const std::exception& e) {
        host().message(QStringLiteral("De referentiegegevens van het programma zijn beschadigd / The program's "
                                      "reference data is damaged: ") +
                       QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool OpentVenster(const QStringList& arguments) {
    const Weg weg = KiesWeg(sArgumenten(arguments).trimmed());
    return weg == Weg::Interactief || weg == Weg::Klantmap;
}

int Start(const QStringList& arguments) {
    BatchHost uit;
    setHost(&uit);

    const QString opdrachtregel = sArgumenten(arguments).trimmed();
    QString klantmap;
    const Weg weg = KiesWeg(opdrachtregel, &klantmap);
    if (weg == Weg::Onbekend) {
        uit.line(GebruikTekst());
        return kGebruik;
    }
    if (weg != Weg::Batch) {
        if (!vensterweg || !QCoreApplication::instance()->inherits("QApplication")) {
            uit.line(QStringLiteral("Het programmavenster vraagt een beeldscherm; converteer zonder venster met -e. / "
                                    "The program's window needs a display; convert without a window with -e."));
            uit.line(GebruikTekst());
            return kGebruik;
        }
        setHost(nullptr);
        return vensterweg(klantmap);
    }

    // A batch call that names no file to read or write changes nothing, not even the settings.
    const BatchOpdracht opdracht = LeesBatchOpdracht(opdrachtregel);
    if (const int fout = ControleerOpdracht(opdracht, uit); fout != kGelukt) return fout;

    platform::SingleInstance guard;
    if (!guard.acquire()) {
        uit.line(QStringLiteral("U kunt geen meerdere sessies tegelijk starten van de Kastrel / You cannot have "
                                "more than one copy of this app running!"));
        return kAlGestart;
    }

    if (!LaadReferentiegegevens()) return kInstellingen;

    const QString map = platform::settingsFolder();
    if (!platform::makePrivateFolder(map)) {
        uit.line(QStringLiteral("De instellingenmap %1 kan niet worden gemaakt. / The settings folder cannot be made.")
                     .arg(Melding::sPad(map)));
        return kInstellingen;
    }
    // One run at a time on a settings folder, from before its database is opened to the end.
    platform::FolderLock slot(map);
    if (const int fout = NeemInstellingenmap(slot, map); fout != kGelukt) return fout;
    // The settings writes of the start (database, definitions) and of finishing the last run are one
    // transaction; those of the conversion (statement numbers, accounts) another, committed only
    // when its statement is written.
    QString fout;
    {
        Conversie::InstellingenSessie sessie;
        if (!StartInstellingen(map, QString())) return kInstellingen;
        VoltooiVorigeRun();
        if (!sessie.sluit(&fout)) {
            uit.line(QStringLiteral("De instellingen konden niet worden bewaard in %1 / The settings could not be "
                                    "stored: %2")
                         .arg(QDir::toNativeSeparators(Conversie::fDatabase), fout));
            return kInstellingen;
        }
    }

    // The statement is written under a pending name, the settings that know it are committed, and
    // only then does it take its name and is it reported.
    QString gelukt;
    int afloop = kGelukt;
    const Conversie::PublicatieUitslag uitslag = Conversie::PubliceerRun([&] {
        afloop = CommandlineExecute(opdracht, uit, &gelukt);
        return afloop == kGelukt;
    });
    for (const QString& regel : uitslag.meldingen) uit.line(regel);
    switch (uitslag.stand) {
        case Conversie::Gepubliceerd::NietGeschreven:
            if (afloop == kGelukt) afloop = kSchrijvenMislukt;
            break;
        case Conversie::Gepubliceerd::NietBewaard:
            uit.line(QStringLiteral("De instellingen van deze conversie konden niet worden bewaard in %1; er is geen "
                                    "afschrift geschreven. / The settings of this conversion could not be stored; no "
                                    "statement was written.")
                         .arg(Melding::sPad(Conversie::fDatabase)));
            afloop = kInstellingen;
            break;
        case Conversie::Gepubliceerd::Wacht:
            afloop = kNietGeplaatst;
            break;
        case Conversie::Gepubliceerd::Geplaatst:
            QTextStream(stdout) << gelukt;
            break;
    }
    if (!Conversie::INIbewaren(QDir(map).filePath(QStringLiteral("kastrel.ini")), &fout)) uit.line(fout);
    return afloop;
}

}  // namespace Kastrel
