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
#include "platform/RegularFile.h"
#include "platform/SingleInstance.h"
#include "settings/CoreSettingsSource.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "settings/Publicatie.h"
#include "settings/ReferenceData.h"
#include "settings/SettingsDatabase.h"
#include "settings/SettingsFolder.h"
#include "writers/OutputTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>

namespace Kastrel {

namespace {

// The text on standard output, flushed: false with the system's error number when it did not get there.
bool bNaarStandaardUitvoer(const QString& tekst, int* fout) {
    const QByteArray bytes = tekst.toUtf8();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
        std::fflush(stdout) == 0)
        return true;
    *fout = errno != 0 ? errno : EIO;
    std::clearerr(stdout);
    return false;
}

// Why a lock could not be taken, as the value [FOUT] of a message.
Melding::Waarde wSlotReden(const platform::LockFailure& reden) {
    using Kind = platform::LockFailure::Kind;
    switch (reden.kind) {
        case Kind::KeepsChanging:
            return Melding::wTekst(u"[FOUT]", 1290);
        case Kind::NotMade:
            return Melding::wTekst(u"[FOUT]", 1291);
        case Kind::NotAFolder:
            return Melding::wTekst(u"[FOUT]", 1292);
        case Kind::OtherOwner:
            return Melding::wTekst(u"[FOUT]", 1293, {{u"[WAARDE]", QString::number(reden.value)}});
        case Kind::OpenToOthers:
            return Melding::wTekst(u"[FOUT]", 1294,
                                   {{u"[WAARDE]", QString::number(reden.value, 8).rightJustified(4, u'0')}});
        case Kind::System:
        case Kind::Links:
        case Kind::None:
            break;
    }
    return Melding::wSysteemReden(u"[FOUT]", reden.error != 0 ? reden.error : EIO);
}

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
            // Said without the program's texts: their database may be the file that is missing.
            return QStringLiteral("Het programmabestand %1 ontbreekt of kan niet worden gelezen; installeer het programma "
                                  "opnieuw. / The program file %1 is missing or cannot be read; install the program "
                                  "again.")
                .arg(Melding::sPad(pad));
    }
    return {};
}

int (*vensterweg)(const QString& klantmap) = nullptr;

// The interface language of the start, until the settings are loaded: the one the settings file of
// the folder names, read before the first reason the start may give.
QString startTaal = QStringLiteral("NL");

bool bBekendeTaal(const QString& code) {
    return QStringList({QStringLiteral("NL"), QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("FR")})
        .contains(code);
}

// The language code in the settings file of settings folder `map`; "NL" without one.
QString sTaalVanMap(const QString& map) {
    const std::optional<QByteArray> ini = platform::readRegular(QDir(map).filePath(QStringLiteral("kastrel.ini")));
    const QString code = ini ? Conversie::sINIleesUit(*ini, QStringLiteral("TAAL"), 1) : QString();
    return bBekendeTaal(code) ? code : QStringLiteral("NL");
}

}  // namespace

void ZetVensterweg(int (*start)(const QString& klantmap)) { vensterweg = start; }

int NeemEnigeKopie(platform::SingleInstance& guard) {
    platform::LockFailure fout;
    switch (guard.acquire(&fout)) {
        case platform::SingleInstance::Result::Held:
            return kGelukt;
        case platform::SingleInstance::Result::Busy:
            host().message(QStringLiteral("U kunt geen meerdere sessies tegelijk starten van de Kastrel / You cannot have "
                                          "more than one copy of this app running! (%1)")
                               .arg(Melding::sPad(guard.lockPath())));
            return kAlGestart;
        case platform::SingleInstance::Result::Failed:
            break;
    }
    if (guard.linkCount() > 1) {
        host().message(Melding::sTekst(1245, {{u"[BESTAND]", Melding::sPad(guard.lockPath())},
                                              {u"[AANTAL]", QString::number(guard.linkCount())}}));
        return kInstellingen;
    }
    host().message(Melding::sTekst(386, {{u"[BESTAND]", Melding::sPad(guard.lockPath())}, wSlotReden(fout)}));
    return kInstellingen;
}

int NeemInstellingenmap(platform::FolderLock& slot, const QString& map) {
    if (!platform::isWritableFolder(map)) {
        host().message(Melding::sTekst(387, {{u"[MAP]", Melding::sPad(map)}}));
        return kInstellingen;
    }
    platform::LockFailure fout;
    platform::Entry vreemd = platform::Entry::None;
    switch (slot.acquire(&fout, &vreemd)) {
        case platform::FolderLock::Result::Held:
            return kGelukt;
        case platform::FolderLock::Result::Busy:
            host().message(QStringLiteral("U kunt geen meerdere sessies tegelijk starten van de Kastrel / You cannot "
                                          "have more than one copy of this app running! ") +
                           Melding::sTekst(388, {{u"[MAP]", Melding::sPad(map)},
                                                 {u"[BESTAND]", Melding::sPad(slot.lockPath())}}));
            return kAlGestart;
        case platform::FolderLock::Result::Failed:
            break;
    }
    if (platform::isForeign(vreemd)) {
        host().message(Conversie::sGeenGewoonBestand(slot.lockPath(), vreemd));
        return kInstellingen;
    }
    if (slot.linkCount() > 1) {
        host().message(Melding::sTekst(1245, {{u"[BESTAND]", Melding::sPad(slot.lockPath())},
                                              {u"[AANTAL]", QString::number(slot.linkCount())}}));
        return kInstellingen;
    }
    host().message(Melding::sTekst(389, {{u"[MAP]", Melding::sPad(map)},
                                         {u"[BESTAND]", Melding::sPad(slot.lockPath())},
                                         wSlotReden(fout)}));
    return kInstellingen;
}

Conversie::VorigeRun VoltooiVorigeRun(QList<QPair<QString, QString>>* uitgesteld) {
    QStringList meldingen;
    Conversie::VorigeRun stand = Conversie::VorigeRun::Klaar;
    Conversie::VoltooiPublicaties(&meldingen, &stand, uitgesteld);
    for (const QString& m : meldingen) host().message(m);
    return stand;
}

bool StartInstellingen(const QString& map, const QString& klantmap) {
    // A folder that exists keeps its rights: one this program may not write into is named, not chmodded.
    if (!platform::isWritableFolder(map)) {
        host().message(Melding::sTekst(387, {{u"[MAP]", Melding::sPad(map)}}));
        return false;
    }
    // Nothing in the folder is opened while one of the program's names there holds something else.
    if (const QString vreemd = Conversie::sVreemdeInvoer(map); !vreemd.isEmpty()) {
        host().message(vreemd);
        return false;
    }
    // Nor while the database or the journal is there but cannot be opened for reading and writing.
    if (const QString onbruikbaar = Conversie::sOnbruikbaarBestand(map); !onbruikbaar.isEmpty()) {
        host().message(onbruikbaar);
        return false;
    }
    Conversie::RuimTijdelijkeBestandenOp(map);
    // The settings file as it was at the start: loaded now, kept as the one-time backup once the start
    // has succeeded, so that a start that stops leaves no file behind.
    const QString ini = QDir(map).filePath(QStringLiteral("kastrel.ini"));
    const std::optional<QByteArray> origineel = Conversie::INIbestand(ini);
    if (!origineel && platform::entryAt(ini) != platform::Entry::None) {
        // Started without it, the run would write it back without its settings.
        host().message(Melding::sTekst(390, {{u"[BESTAND]", Melding::sPad(ini)}}));
        return false;
    }
    bool onleesbaar = false;
    if (origineel) Conversie::INIladenUitBytes(*origineel, ini, &onleesbaar);
    if (onleesbaar || !Conversie::ZetDatabaseSleutel(map) || !Conversie::MaakDatabase()) return false;

    const Upgrade::Verslag verslag =
        Upgrade::UpgradeInstellingen({platform::settingsFolder(), QDir::toNativeSeparators(klantmap)});
    if (!verslag.bGelukt) {
        host().message(Melding::sTekst(391, {verslag.wFout}));
        return false;
    }

    Conversie::sTaalCode = Conversie::sINIlees(QStringLiteral("TAAL"), 1);
    if (Conversie::sTaalCode.isEmpty()) {
        Conversie::sTaalCode = QStringLiteral("NL");
        Conversie::INIschrijf(QStringLiteral("TAAL"), 1, Conversie::sTaalCode, false);
    }
    if (!Conversie::LaadTaalTekstenEenmaal(Conversie::sTaalCode) && bBekendeTaal(Conversie::sTaalCode)) {
        // Said without the program's texts: they are what cannot be read.
        host().message(
            QStringLiteral("De teksten van het programma (%1) kunnen niet worden gelezen. / The program's texts (%1) "
                           "cannot be read.")
                .arg(Melding::sPad(QDir(platform::resourcesFolder()).filePath(QStringLiteral("Language.db")))));
        return false;
    }
    Conversie::iMT940soort = iSoortUitInstelling(Conversie::sINIlees(QStringLiteral("MT940SOORT"), 1));
    // The one-time copy of the settings file, the user's alone like the file itself. A copy that
    // cannot be made leaves no half file and does not stop the run.
    if (const QString oud = QDir(map).filePath(QStringLiteral("kastrel.old"));
        origineel && platform::entryAt(oud) == platform::Entry::None)
        platform::writeRegular(oud, *origineel, platform::Replace::Nothing);
    return true;
}

bool LaadReferentiegegevens() {
    Conversie::sProgrammaVersie = QStringLiteral("2.11");
    Conversie::sProgrammaNaam = QStringLiteral("Kastrel");
    InstallCoreSettings();
    if (const QString fout = sOntbrekendProgrammabestand(); !fout.isEmpty()) {
        host().message(fout);
        return false;
    }
    // The reasons of the start are numbered texts, there before the settings name a language.
    if (Conversie::sTaalCode.isEmpty()) Conversie::LaadTaalTekstenEenmaal(startTaal);
    try {
        BICcodes::LaadBICcodes();
        Valutacodes::LaadValutacodes();
    } catch (const std::exception& e) {
        host().message(Melding::sTekst(392, {{u"[FOUT]", QString::fromUtf8(e.what())}}));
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
    startTaal = QStringLiteral("NL");

    const QString opdrachtregel = sArgumenten(arguments).trimmed();
    QString klantmap;
    const Weg weg = KiesWeg(opdrachtregel, &klantmap);
    // Every reason on the terminal, from the first check of the call on, in Dutch and English.
    Conversie::bBatchModus = true;
    Conversie::LaadTaalTekstenEenmaal(QStringLiteral("NL"));
    if (weg == Weg::Onbekend) {
        uit.line(GebruikTekst());
        return kGebruik;
    }
    if (weg != Weg::Batch) {
        if (!vensterweg || !QCoreApplication::instance()->inherits("QApplication")) {
            uit.line(Melding::sTekst(393));
            uit.line(GebruikTekst());
            return kGebruik;
        }
        setHost(nullptr);
        Conversie::bBatchModus = false;
        // The window speaks the language of its settings folder from its first message on.
        startTaal = sTaalVanMap(klantmap.isEmpty() ? platform::settingsFolder()
                                                   : QDir::cleanPath(QDir::fromNativeSeparators(klantmap)));
        Conversie::LaadTaalTekstenEenmaal(startTaal);
        return vensterweg(klantmap);
    }

    // A batch call that names no file to read or write changes nothing, not even the settings.
    const BatchOpdracht opdracht = LeesBatchOpdracht(opdrachtregel);
    if (const int fout = ControleerOpdracht(opdracht, uit); fout != kGelukt) return fout;

    // The reasons of a batch run are Dutch and English from its start on.
    Conversie::bBatchModus = true;
    platform::SingleInstance guard;
    if (const int fout = NeemEnigeKopie(guard); fout != kGelukt) return fout;

    if (!LaadReferentiegegevens()) return kInstellingen;

    const QString map = platform::settingsFolder();
    if (!platform::makePrivateFolder(map)) {
        uit.line(Melding::sTekst(394, {{u"[MAP]", Melding::sPad(map)}}));
        return kInstellingen;
    }
    // One run at a time on a settings folder, from before its database is opened to the end.
    platform::FolderLock slot(map);
    if (const int fout = NeemInstellingenmap(slot, map); fout != kGelukt) return fout;
    // The settings writes of the start (database, definitions) and of finishing the last run are one
    // transaction; those of the conversion (statement numbers, accounts) another, committed only
    // when its statement is written.
    QString fout;
    Conversie::VorigeRun vorige = Conversie::VorigeRun::Klaar;
    // What the start says of statements that stay out of place is said at the end, if still true:
    // the run may keep them aside.
    QList<QPair<QString, QString>> uitgesteld;
    {
        Conversie::InstellingenSessie sessie;
        if (!StartInstellingen(map, QString())) return kInstellingen;
        vorige = VoltooiVorigeRun(&uitgesteld);
        if (vorige == Conversie::VorigeRun::Geblokkeerd) return kInstellingen;
        if (!sessie.sluit(&fout)) {
            for (const auto& [wachtend, melding] : uitgesteld) uit.line(melding);
            uit.line(Melding::sTekst(395, {{u"[MAP]", Melding::sPad(Conversie::fDatabase)}, {u"[FOUT]", fout}}));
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
    for (const QString& regel : Conversie::NogWaar(uitgesteld)) uit.line(regel);
    for (const QString& regel : uitslag.meldingen) uit.line(regel);
    switch (uitslag.stand) {
        case Conversie::Gepubliceerd::NietGeschreven:
            if (afloop == kGelukt) afloop = kSchrijvenMislukt;
            break;
        case Conversie::Gepubliceerd::NietBewaard:
            uit.line(Melding::sTekst(405, {{u"[MAP]", Melding::sPad(Conversie::fDatabase)}}));
            afloop = kInstellingen;
            break;
        case Conversie::Gepubliceerd::Wacht:
            afloop = kNietGeplaatst;
            break;
        case Conversie::Gepubliceerd::Geplaatst:
            // The statement is in place whatever becomes of its line: a lost line is said, the exit stays.
            if (int reden = 0; !bNaarStandaardUitvoer(gelukt, &reden))
                uit.line(Melding::sTekst(413, {{u"[BESTAND]", Melding::sPad(QFileInfo(opdracht.targetfile).absoluteFilePath())},
                                               Melding::wSysteemReden(u"[FOUT]", reden)}));
            break;
    }
    if (!Conversie::INIbewaren(QDir(map).filePath(QStringLiteral("kastrel.ini")), &fout)) uit.line(fout);
    // A committed statement that is out of place at the end (an earlier run's that the start could not
    // place, one the run superseded that could not be kept under its own name), or one the start found
    // gone, is no success either.
    if (afloop == kGelukt &&
        (vorige == Conversie::VorigeRun::NietGeplaatst || uitslag.ouderWacht || Conversie::bIetsWachtNog()))
        afloop = kNietGeplaatst;
    return afloop;
}

}  // namespace Kastrel
