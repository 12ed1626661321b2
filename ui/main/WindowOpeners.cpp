#include "ui/main/WindowOpeners.h"

#include "core/Host.h"
#include "ui/main/Hoofdscherm.h"
#include "ui/windows/WindowAPIexport.h"
#include "ui/windows/WindowAccNoTranformatie.h"
#include "ui/windows/WindowBankrekeningenTonen.h"
#include "ui/windows/WindowCodesTonen.h"
#include "ui/windows/WindowMANUALimport.h"
#include "ui/windows/fBanknrInvoer.h"

namespace {

void notAvailable(const QString& window) { host().message(notAvailableText(window)); }

}  // namespace

QString notAvailableText(const QString& window) {
    return QStringLiteral("%1 is in deze versie van Kastrel nog niet beschikbaar.\n"
                          "%1 is not available yet in this version of Kastrel.")
        .arg(window);
}

void openAndImport(Hoofdscherm&) { notAvailable(QStringLiteral("Selecteer bestand")); }
void saveStatement(Hoofdscherm&) { notAvailable(QStringLiteral("Opslaan als")); }
void pressSaveButton(Hoofdscherm&) { notAvailable(QStringLiteral("Opslaan als")); }
// Centred over the main window's content area; returns when the window has closed.
void openAccountingExport(Hoofdscherm& venster) { WindowAPIexport::Open(venster.geometry()); }
void openAccountsWindow(Hoofdscherm&) { WindowBankrekeningenTonen::ImplicitInstance()->exec(); }
void openBankDefinitionsWindow(Hoofdscherm&) { WindowCodesTonen::ImplicitInstance()->exec(); }
void openAccountTransformationWindow(Hoofdscherm&) { WindowAccNoTranformatie::ImplicitInstance()->exec(); }
void openStatementNumberWindow(Hoofdscherm&) { notAvailable(QStringLiteral("WindowsAfschriftnrINST")); }
void openFilterWordsWindow(Hoofdscherm&) { notAvailable(QStringLiteral("WindowWordsFilter")); }
void openTransactionsWindow(Hoofdscherm&) { notAvailable(QStringLiteral("WindowSHOWtransactions")); }
void openInfoTextWindow(Hoofdscherm&) { notAvailable(QStringLiteral("ShowInfotextWindow")); }
void openAboutWindow(Hoofdscherm&) { notAvailable(QStringLiteral("Info")); }
void openHelpWindow(Hoofdscherm&) { notAvailable(QStringLiteral("Helpinfo")); }
// No news page is ever set, so the news window closes itself as soon as it opens: nothing to show.
void openNewsWindow(Hoofdscherm&) {}
void openNewVersionWindow(Hoofdscherm&, const QString&) { notAvailable(QStringLiteral("Updatebeschikbaar")); }
void editSettingsFile(Hoofdscherm&) { notAvailable(QStringLiteral("WindowEdit")); }
void makeClientFolderShortcut(Hoofdscherm&) { notAvailable(QStringLiteral("Snelkoppeling klantmap")); }
void checkVersionNow(Hoofdscherm&) { notAvailable(QStringLiteral("Update check")); }
// No version server is asked yet: no newer version is known.
bool checkVersion(QString*) { return true; }
bool askOwnAccount(QWidget*, QString& account, QString& currency) {
    return fBanknrInvoer::VraagRekening(account, currency);
}
bool openManualImport(Hoofdscherm&, const QString& bestand) { return WindowMANUALimport::Importeer(bestand); }
