/*
 * Carries a windowed session from the first guard to the exit code. The host and its hooks go in
 * first, because the later stages report their failures through them. After that the order is
 * single copy, reference data, settings folder, folder lock, settings and event loop, and a stage
 * that fails returns before the next one starts.
 */
#include "app/Venster.h"

#include "app/Startup.h"
#include "core/Host.h"
#include "core/Meldingen.h"
#include "import/LeesBankbestand.h"
#include "platform/DarkMode.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/gui/PaletteDarkMode.h"
#include "settings/SettingsFolder.h"
#include "ui/main/GuiHost.h"
#include "ui/main/Hoofdscherm.h"
#include "ui/windows/WindowOMSmanager.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace Kastrel {

int StartVenster(const QString& klantmap) {
    WidgetDialogs dialogs;
    GuiHost gui(dialogs);
    setHost(&gui);
    // While the main window's check box asks for it, the importers show the description-column window.
    Conversie::ZetOmschrijvingVenster(&WindowOMSmanager::Toon);
    platform::setDarkModeSource(&platform::isPaletteDark);
    // Declared after `gui` and `dialogs`, so it is destroyed before them: the global pointers are
    // cleared on each return path while their targets still exist.
    struct HostTerug {
        ~HostTerug() {
            platform::setDarkModeSource(nullptr);
            Conversie::ZetOmschrijvingVenster({});
            setHost(nullptr);
        }
    } terug;

    platform::SingleInstance guard;
    if (const int fout = NeemEnigeKopie(guard); fout != kGelukt) return fout;
    if (!LaadReferentiegegevens()) return kInstellingen;

    // The settings folder: the client folder (never made here), or the per-user folder.
    QString map;
    if (!klantmap.isEmpty()) {
        map = QDir::cleanPath(QDir::fromNativeSeparators(klantmap));
        if (!QFileInfo(map).isDir()) {
            host().message(Melding::sTekst(396, {{u"[MAP]", Melding::sPad(map)}}));
            return kInstellingen;
        }
        // Stored in native form with a closing separator: on Linux "/data/klant/" is cleaned to
        // "/data/klant" and becomes "/data/klant/" again.
        Conversie::sKlantmap = QDir::toNativeSeparators(map + u'/');
    } else {
        map = platform::settingsFolder();
        if (!platform::makePrivateFolder(map)) {
            host().message(Melding::sTekst(394, {{u"[MAP]", Melding::sPad(map)}}));
            return kInstellingen;
        }
    }
    // Held while the window is open: a batch run on the same settings folder is refused meanwhile.
    platform::FolderLock slot(map);
    if (const int fout = NeemInstellingenmap(slot, map); fout != kGelukt) return fout;
    Conversie::fInstellingenMap = map;
    if (!StartInstellingen(map, Conversie::sKlantmap)) return kInstellingen;
    if (VoltooiVorigeRun() == Conversie::VorigeRun::Geblokkeerd) return kInstellingen;

    QApplication::setQuitOnLastWindowClosed(true);
    Hoofdscherm* venster = Hoofdscherm::ImplicitInstance();
    // Queued, so quit runs from the event loop after the code that emitted the signal has
    // returned.
    QObject::connect(venster, &Hoofdscherm::gesloten, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    venster->show();
    int afloop = QApplication::exec();
    // Must be read before the delete. Only a successful exit code is replaced; another one keeps
    // its own cause.
    if (afloop == kGelukt && !venster->instellingenBewaard()) afloop = kInstellingen;
    delete venster;
    return afloop;
}

}  // namespace Kastrel
