#include "ui/main/WindowOpeners.h"

#include "core/Host.h"
#include "ui/main/Hoofdscherm.h"
#include "ui/main/ImportAndSave.h"

namespace {

void notAvailable(const QString& window) { host().message(notAvailableText(window)); }

}  // namespace

QString notAvailableText(const QString& window) {
    return QStringLiteral("%1 is in deze versie van Kastrel nog niet beschikbaar.\n"
                          "%1 is not available yet in this version of Kastrel.")
        .arg(window);
}

void openAndImport(Hoofdscherm& venster) { Conversie::SelecteerEnImporteer(venster); }
bool openManualImport(Hoofdscherm&, const QString&) {
    notAvailable(QStringLiteral("WindowMANUALimport"));
    return false;
}
void convertCurrency(Hoofdscherm&) { notAvailable(QStringLiteral("WindowCURconversion")); }
void saveStatement(Hoofdscherm& venster) { Conversie::OpslaanAls(venster); }
void pressSaveButton(Hoofdscherm& venster) { Conversie::OpslaanKnop(venster); }
void openAccountingExport(Hoofdscherm&) { notAvailable(QStringLiteral("WindowAPIexport")); }
void openAccountsWindow(Hoofdscherm&) { notAvailable(QStringLiteral("WindowBankrekeningenTonen")); }
void openBankDefinitionsWindow(Hoofdscherm&) { notAvailable(QStringLiteral("WindowCodesTonen")); }
void openAccountTransformationWindow(Hoofdscherm&) { notAvailable(QStringLiteral("WindowAccNoTranformatie")); }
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
bool askOwnAccount(QWidget*, QString&, QString&) {
    notAvailable(QStringLiteral("Bankrekening"));
    return false;
}
