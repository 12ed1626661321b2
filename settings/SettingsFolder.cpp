#include "settings/SettingsFolder.h"

#include "core/Conversie.h"
#include "platform/Paths.h"

#include <QDir>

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
}  // namespace

QString sInstellingenBestand() {
    const QString map = sKlantmap.isEmpty() ? platform::settingsFolder() : sKlantmap;
    return QDir(map).filePath(QStringLiteral("kastrel.ini"));
}

}  // namespace Conversie
