#pragma once

#include "import/Workbook.h"

#include <QString>

// The import of Excel workbooks: the first sheet of an .xls or .xlsx file, recognised by the active
// bank definitions whose rule is a workbook rule, into the transaction table and the statement
// header as the import of text files fills them.
namespace Conversie {

// Display name of the bank definition the last workbook import took; "ONBEKEND" after a report of
// an import that took none.
extern QString sExcelBanknaam;

// Imports a workbook; the lower-cased name decides the kind (".xls" binary, ".xlsx" XML); another
// name imports nothing. bImportGelukt tells whether at least one transaction was made; what went
// wrong is in the error log. A call made while an import is running returns at once.
void ImporteerExcel(const QString& bestand);
// The same for a workbook already read; `bestand` names it in the reports.
void ImporteerWerkmap(const workbook::LoadResult& werkmap, const QString& bestand);

// Whether the file goes to the workbook import: its lower-cased name ends in ".xls" or ".xlsx".
bool bIsWerkmap(const QString& bestand);
// The import a file's name asks for: the workbook import, or the import of text bank files. The
// open-and-import command calls it when the manual import is not chosen, the batch run always.
void ImporteerBestand(const QString& bestand);

}  // namespace Conversie
