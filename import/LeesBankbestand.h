#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The import engine for text bank files.
namespace Conversie {

// Imports one bank file: without bManueel it reads `bestand` (nothing happens when the name is
// empty); with bManueel the lines are already in sRegels and sDialoogTekst holds the column layout,
// the line count and the processing options ("layout|count|options"). Recognises the layout on the
// first line, fills the transaction table from row 1 and the statement header, and writes every
// rejected line into the error log. bImportGelukt tells whether at least one row was made.
// A call made while an import is running returns at once and changes nothing.
void LeesBankbestand(const QString& bestand, bool bManueel);

// Set by batch mode: the own account, its currency and the end-to-end reference column (counted
// from 1) of the command line; empty outside a batch run.
extern QString sBatchBankacc;
extern QString sBatchBankcur;
extern QString sBatchErefcol;
// Left by the manual import window: "layout|line count|options".
extern QString sDialoogTekst;
extern QString sDialoogWaarde;
// The account window's choice that its currency overrides the currency of the file: only lines in
// sValuta are then taken.
extern bool bForceerValuta;

// What became of the lines of the last import. Every line the engine took ends in exactly one of
// the three counts: it made a row, it was skipped on purpose (header, footer, empty line, a line
// without an amount, a selection option), or it is named in the error log (a bad date, a row
// without a date, the lines of a file that was not recognised).
struct ImportTelling {
    int iGenomen = 0;
    int iTransactie = 0;
    int iOvergeslagen = 0;
    int iGelogd = 0;
    int iSaldoRegel = 0;  // the line a balance option read the balance from; 0 for none
    // That option ('B' or 'F', 0 for none), its variant and the field (column) it read.
    char cSaldoOptie = 0;
    int iSaldoVariant = 0;
    int iSaldoVeld = -1;
};
const ImportTelling& LaatsteImportTelling();

// The same per line, in the order taken: the line number (from 1), which count it raised, why
// (the rule that skipped it, or what the log names) and the first table row it made.
struct RegelAfloop {
    enum Soort { Transactie, Overgeslagen, Gelogd };
    int iRegel = 0;
    Soort soort = Overgeslagen;
    const char* sReden = "";  // "" for a row
    int iRij = 0;             // 0 when it made no row
};
const std::vector<RegelAfloop>& LaatsteRegelAfloop();

// The window in which the user picks the description columns (shown after a recognition when
// opties.CBomsManagement is ticked); it edits sGegevens. Without one nothing is shown.
void ZetOmschrijvingVenster(std::function<void()> venster);
// While the window is shown: the fields of the workbook row it shows beside the columns; empty for a
// text import, whose window shows the first line of sRegels.
const QStringList& OmschrijvingVoorbeeld();

}  // namespace Conversie
