#include "settings/SettingsFolder.h"

#include "core/Conversie.h"
#include "core/Meldingen.h"
#include "platform/Paths.h"

#include <QDir>

#include <cstring>

namespace Conversie {

QString sKlantmap;
QString fInstellingenMap;

namespace {
struct Registratie {
    Registratie() {
        RegisterReset([] {
            sKlantmap.clear();
            fInstellingenMap.clear();
        });
    }
} registratie;

// The files a run opens or makes in the settings folder, the database's own beside it; the lock
// file is looked at by the lock itself.
const char* const kEigenBestanden[] = {
    "kastrel.ini", "kastrel.old", "main.key", "main.sqlite", "main.sqlite-journal", "main.sqlite-wal",
    "main.sqlite-shm", "kastrel.journal",
};
}  // namespace

QString sInstellingenBestand() {
    const QString map = sKlantmap.isEmpty() ? platform::settingsFolder() : sKlantmap;
    return QDir(map).filePath(QStringLiteral("kastrel.ini"));
}

namespace {

int iGeenGewoonBestand(platform::Entry gevonden) {
    int nummer = 463;
    switch (gevonden) {
        case platform::Entry::Link:
            nummer = 458;
            break;
        case platform::Entry::Pipe:
            nummer = 459;
            break;
        case platform::Entry::Folder:
            nummer = 460;
            break;
        case platform::Entry::Device:
            nummer = 461;
            break;
        case platform::Entry::Socket:
            nummer = 462;
            break;
        default:
            break;
    }
    return nummer;
}

}  // namespace

QString sGeenGewoonBestand(const QString& pad, platform::Entry gevonden) {
    return Melding::sTekst(iGeenGewoonBestand(gevonden), {{u"[BESTAND]", Melding::sPad(pad)}});
}

QString sReden(const QString& pad, const platform::Opened& gevonden) {
    if (platform::isForeign(gevonden.entry)) return sGeenGewoonBestand(pad, gevonden.entry);
    return Melding::sSysteemReden(gevonden.error);
}

Melding::Waarde wReden(QStringView naam, const QString& pad, const platform::Opened& gevonden) {
    if (platform::isForeign(gevonden.entry))
        return Melding::wTekst(naam, iGeenGewoonBestand(gevonden.entry), {{u"[BESTAND]", Melding::sPad(pad)}});
    return Melding::wSysteemReden(naam, gevonden.error);
}

QString sVreemdeInvoer(const QString& map) {
    for (const char* naam : kEigenBestanden) {
        const QString pad = QDir(map).filePath(QString::fromLatin1(naam));
        if (const platform::Entry e = platform::entryAt(pad); platform::isForeign(e)) return sGeenGewoonBestand(pad, e);
    }
    return {};
}

}  // namespace Conversie
