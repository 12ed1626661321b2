/*
 * Carries out the main window's commands by opening the window or starting the Conversie routine
 * that belongs to each. Dialogs run with exec hold the caller until they close, while those put up
 * with showInFront or show return at once. Several openers first register the main window through
 * windows::setMainWindow. The shortcut command asks for its folder through one replaceable
 * function object, which setFolderChooser swaps and folderChooser hands out. The version check
 * opens the new-version window only when a newer version was found.
 */
#include "ui/main/WindowOpeners.h"

#include "bankdefs/SettingsFileEdit.h"
#include "core/Host.h"
#include "core/Meldingen.h"
#include "platform/DesktopEntry.h"
#include "platform/Paths.h"
#include "settings/SettingsFolder.h"
#include "ui/main/FileDialogs.h"
#include "ui/main/Hoofdscherm.h"
#include "ui/main/ImportAndSave.h"
#include "ui/support/VersionCheck.h"
#include "ui/windows/Helpinfo.h"
#include "ui/windows/ShowInfotextWindow.h"
#include "ui/windows/Updatebeschikbaar.h"
#include "ui/windows/WindowAPIexport.h"
#include "ui/windows/WindowAccNoTranformatie.h"
#include "ui/windows/WindowBankrekeningenTonen.h"
#include "ui/windows/WindowCURconversion.h"
#include "ui/windows/WindowCodesTonen.h"
#include "ui/windows/WindowEdit.h"
#include "ui/windows/WindowMANUALimport.h"
#include "ui/windows/WindowMessage.h"
#include "ui/windows/WindowSHOWtransactions.h"
#include "ui/windows/WindowSupport.h"
#include "ui/windows/WindowWordsFilter.h"
#include "ui/windows/WindowsAfschriftnrINST.h"
#include "ui/windows/fBanknrInvoer.h"
#include "ui/windows/info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

// A modeless window over the main window, in front.
void showInFront(QWidget* window) {
    // The window is shown first, because raising and activating work on a visible window. When it
    // is already open, show changes nothing and the other two calls bring it back to the front.
    window->show();
    window->raise();
    window->activateWindow();
}

// Qt's own folder dialog (a native one shows no prompt), with the prompt above everything else.
QString chooseFolderWithDialog(QWidget* parent, const QString& title, const QString& prompt, const QString& start) {
    QFileDialog dialog(parent, title, start);
    // This option goes first: it decides whether Qt builds the dialog from its own widgets, and
    // the label and layout changes below work on those widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Selecteer"));
    DatumInTaal::zetOp(dialog);
    // Without a grid layout or without a prompt the dialog simply opens in its usual form.
    if (auto* raster = qobject_cast<QGridLayout*>(dialog.layout()); raster && !prompt.isEmpty()) {
        // One layout item with its cell and the rows and columns it spans, kept while the grid is
        // empty.
        struct Plek {
            QLayoutItem* item;
            int rij, kolom, rijen, kolommen;
        };
        // QGridLayout cannot insert a row, so the grid is emptied and filled again one row lower.
        // The position is read before takeAt, since an item taken out no longer has a cell. Taken
        // items belong to this function until addItem gives them back to the layout.
        std::vector<Plek> plekken;
        while (raster->count() > 0) {
            Plek p{};
            raster->getItemPosition(0, &p.rij, &p.kolom, &p.rijen, &p.kolommen);
            p.item = raster->takeAt(0);
            plekken.push_back(p);
        }
        // The number of columns in use, so that the prompt spans the whole dialog: an item in
        // column 1 that spans 2 columns gives 3. Starting at 1 keeps the span valid for an empty
        // grid.
        int breedte = 1;
        for (const Plek& p : plekken) breedte = std::max(breedte, p.kolom + p.kolommen);
        auto* vraag = new QLabel(prompt, &dialog);
        vraag->setObjectName(QStringLiteral("prompt"));
        vraag->setWordWrap(true);
        raster->addWidget(vraag, 0, 0, 1, breedte);
        // Every item keeps its column and spans and moves down one row, which leaves row 0 to the
        // prompt.
        for (const Plek& p : plekken) raster->addItem(p.item, p.rij + 1, p.kolom, p.rijen, p.kolommen);
    }
    // A cancelled dialog gives an empty string, which makeClientFolderShortcut takes as the sign
    // to stop.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// The chooser in use, created on first call with the Qt dialog as its default. It is returned by
// reference, so an assignment to the result replaces it for later calls.
FolderChooser& folderChooser() {
    static FolderChooser chooser = chooseFolderWithDialog;
    return chooser;
}

}  // namespace

void openAndImport(Hoofdscherm& venster) { Conversie::SelecteerEnImporteer(venster); }
// The amounts, sSaldo and dTotaal in the chosen currency; a cancelled or refused choice changes nothing.
void convertCurrency(Hoofdscherm&) {
    // The window that asks for the currency is a local object and lives only as long as this one
    // conversion.
    VensterValutaKeuze venster;
    Conversie::ConverteerValuta(venster);
}
void saveStatement(Hoofdscherm& venster) { Conversie::OpslaanAls(venster); }
void pressSaveButton(Hoofdscherm& venster) { Conversie::OpslaanKnop(venster); }
// Centred over the main window's content area; returns when the window has closed.
void openAccountingExport(Hoofdscherm& venster) { WindowAPIexport::Open(venster.geometry()); }
// exec runs the window's own event loop and returns when it closes, so code after this call sees
// the finished state. The same holds for the four openers below.
void openAccountsWindow(Hoofdscherm&) { WindowBankrekeningenTonen::ImplicitInstance()->exec(); }
void openBankDefinitionsWindow(Hoofdscherm&) { WindowCodesTonen::ImplicitInstance()->exec(); }
void openAccountTransformationWindow(Hoofdscherm&) { WindowAccNoTranformatie::ImplicitInstance()->exec(); }
void openStatementNumberWindow(Hoofdscherm&) { WindowsAfschriftnrINST::ImplicitInstance()->exec(); }
void openFilterWordsWindow(Hoofdscherm&) { WindowWordsFilter::ImplicitInstance()->exec(); }
void openTransactionsWindow(Hoofdscherm& venster) {
    WindowSHOWtransactions* lijst = WindowSHOWtransactions::ImplicitInstance();
    // The balance fields are passed before exec; after it they would arrive only once the window
    // had closed.
    lijst->zetSaldoVelden(venster.TBbeginsaldo(), venster.TBeindsaldo());
    lijst->exec();
}
void openInfoTextWindow(Hoofdscherm& venster) {
    // Registered before exec, which blocks: the dialog needs to find the main window while it is
    // open.
    windows::setMainWindow(&venster);
    ShowInfotextWindow::ImplicitInstance()->exec();
}
void openAboutWindow(Hoofdscherm& venster) {
    windows::setMainWindow(&venster);
    showInFront(info::ImplicitInstance());
}
void openHelpWindow(Hoofdscherm& venster) {
    windows::setMainWindow(&venster);
    showInFront(Helpinfo::ImplicitInstance());
}
// Without a news page the news window closes itself as it opens and never shows.
void openNewsWindow(Hoofdscherm& venster) {
    windows::setMainWindow(&venster);
    // Only show is called here, as a window that closed itself while opening has nothing left to
    // raise or activate.
    WindowMessage::ImplicitInstance()->show();
}
void openNewVersionWindow(Hoofdscherm& venster, const QString& releaseNotes) {
    windows::setMainWindow(&venster);
    Updatebeschikbaar* w = Updatebeschikbaar::ImplicitInstance();
    // Set as plain text, so markup characters in the release notes appear literally, and before
    // the window comes to the front.
    w->TAupdate()->setPlainText(releaseNotes);
    showInFront(w);
}
void editSettingsFile(Hoofdscherm&) {
    // The editing routine receives the folders, the file path and WindowEdit::bewerk as a
    // function, so it can call the text window without this function opening one itself.
    const Upgrade::Mappen mappen{platform::settingsFolder(), Conversie::sKlantmap};
    const QString bestand = QDir(Conversie::fInstellingenMap).filePath(QStringLiteral("kastrel.ini"));
    Upgrade::BewerkInstellingenbestand(mappen, bestand, &WindowEdit::bewerk);
}
void makeClientFolderShortcut(Hoofdscherm& venster) {
    // Without a documents folder the dialog starts in the home folder, with no name typed in.
    const QString documenten = platform::documentsFolder();
    // isDir is also false for an empty path and for a path that names a file, so both lead to the
    // home folder.
    const QString start = QFileInfo(documenten).isDir() ? documenten : QDir::homePath();
    const QString map = folderChooser()(&venster, QStringLiteral("Selecteer klantmap"),
                                        QStringLiteral("Kies een map waar u een snelkoppeling naar de Kastrel wil "
                                                       "toevoegen en waarbij de instellingen in de klantmap worden "
                                                       "bewaard."),
                                        start);
    // Cancelling ends the command silently, before anything is written.
    if (map.isEmpty()) return;
    QString fout;
    // Only a failure is reported: message 400 gets the folder in place of [MAP] and the error text
    // in place of [FOUT].
    if (!platform::writeClientFolderLauncher(map, QCoreApplication::applicationFilePath(), platform::iconFile(),
                                             nullptr, &fout))
        host().message(Melding::sTekst(400, {{u"[MAP]", Melding::sPad(map)}, {u"[FOUT]", fout}}));
}

void setFolderChooser(FolderChooser chooser) {
    // An empty std::function throws when it is called, so the Qt dialog is stored in its place and
    // folderChooser always holds something callable.
    folderChooser() = chooser ? std::move(chooser) : FolderChooser(chooseFolderWithDialog);
}
// While the background check runs, its result comes through the update timer; no second request.
void checkVersionNow(Hoofdscherm& venster) {
    // The pointer is tested before isRunning because there may be no thread. A thread that has
    // finished does not hold back a new check.
    if (venster.ThreadUpdate() && venster.ThreadUpdate()->isRunning()) return;
    QString notities;
    // False means a newer version exists; with true the command ends without showing anything.
    if (!Conversie::bVersieActueel(&notities)) openNewVersionWindow(venster, notities);
}
// The same check as in checkVersionNow, but showing the result is left to the caller.
bool checkVersion(QString* releaseNotes) { return Conversie::bVersieActueel(releaseNotes); }
// The parent widget is not used. Account and currency are references, so the account window works
// directly on the caller's strings.
bool askOwnAccount(QWidget*, QString& account, QString& currency) {
    return fBanknrInvoer::VraagRekening(account, currency);
}
bool openManualImport(Hoofdscherm&, const QString& bestand) { return WindowMANUALimport::Importeer(bestand); }
