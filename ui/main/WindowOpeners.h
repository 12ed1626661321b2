#pragma once

#include <QString>

#include <functional>

class Hoofdscherm;
class QWidget;

// The windows and commands of the main window that other parts of the program provide. Each is one
// function, called by the main window's handler.

// The open-and-import command: file dialog, import, balances (menu "Selecteer bestand" and the
// select button).
void openAndImport(Hoofdscherm& venster);
// The manual import window (WindowMANUALimport) on the chosen file, modal; true when it converted
// the file into the statement, false when it was closed without converting.
bool openManualImport(Hoofdscherm& venster, const QString& file);
// The currency conversion of an imported statement (WindowCURconversion, then the conversion of the
// amounts, sSaldo and dTotaal); a cancelled window converts nothing.
void convertCurrency(Hoofdscherm& venster);
// The save command: save dialog, writer, account update (menu "MT940 opslaan als").
void saveStatement(Hoofdscherm& venster);
// The save button: the balance check, then the accounting export (output type 99) or the save
// command.
void pressSaveButton(Hoofdscherm& venster);
// The accounting export window (WindowAPIexport); with sDialoogTekst "SETUP" only the stored
// connections.
void openAccountingExport(Hoofdscherm& venster);
// The list of stored bank accounts (WindowBankrekeningenTonen).
void openAccountsWindow(Hoofdscherm& venster);
// The list of active bank definitions (WindowCodesTonen).
void openBankDefinitionsWindow(Hoofdscherm& venster);
// The account-number transformation table (WindowAccNoTranformatie).
void openAccountTransformationWindow(Hoofdscherm& venster);
// The statement-number setting (WindowsAfschriftnrINST).
void openStatementNumberWindow(Hoofdscherm& venster);
// The description filter words (WindowWordsFilter).
void openFilterWordsWindow(Hoofdscherm& venster);
// The transaction list for review (WindowSHOWtransactions).
void openTransactionsWindow(Hoofdscherm& venster);
// The information text dialog (ShowInfotextWindow), showing sDialoogTekst and sDialoogWaarde.
void openInfoTextWindow(Hoofdscherm& venster);
// The about window (info), without blocking.
void openAboutWindow(Hoofdscherm& venster);
// The help window (Helpinfo), without blocking.
void openHelpWindow(Hoofdscherm& venster);
// The news window (WindowMessage), without blocking.
void openNewsWindow(Hoofdscherm& venster);
// The new-version window (Updatebeschikbaar) with the release notes, without blocking.
void openNewVersionWindow(Hoofdscherm& venster, const QString& releaseNotes);
// Editing "kastrel.ini" in the text window (WindowEdit).
void editSettingsFile(Hoofdscherm& venster);
// The client-folder shortcut: a folder dialog and a launcher that starts the program with -I.
void makeClientFolderShortcut(Hoofdscherm& venster);
// The folder dialog of the shortcut command: the chosen folder, or empty when cancelled. Tests put
// their own in; an empty chooser restores the dialog.
using FolderChooser =
    std::function<QString(QWidget* parent, const QString& title, const QString& prompt, const QString& start)>;
void setFolderChooser(FolderChooser chooser);
// The version check of the menu item "Aan" of "Update check", on the UI thread; shows the
// new-version window when a newer version exists.
void checkVersionNow(Hoofdscherm& venster);
// The background version check run by the update thread: false when a newer version exists, its
// release notes then in `releaseNotes`. Touches no window.
bool checkVersion(QString* releaseNotes);
// The account window of an import (own account and currency); false when none was given.
bool askOwnAccount(QWidget* parent, QString& account, QString& currency);
