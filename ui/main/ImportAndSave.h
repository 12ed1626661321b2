#pragma once

class Hoofdscherm;

// The main window's road through one conversion: choose and import a bank file, then save the
// statement. What they compute is the import engine's, the writers' and the shared balance steps'
// (import/Saldo.h, import/Rekeningstand.h); these only lead the window through them.
namespace Conversie {

// The open-and-import command: the file dialog, the importer for the file, the own account and its
// stored state, the counter-booking, both balance fields, the save controls and the error log.
void SelecteerEnImporteer(Hoofdscherm& venster);

// The save command: the save dialog, the writer of the output type, then (only when the file was
// written) the account's new state, the settings file, the editor and the remembered type and folder.
void OpslaanAls(Hoofdscherm& venster);

// The save button: refuses an empty balance (text 288) or balances that do not add up (text 289);
// output type 99 goes to the accounting export, every other to the save command.
void OpslaanKnop(Hoofdscherm& venster);

}  // namespace Conversie
