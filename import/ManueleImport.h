#pragma once

#include "core/Conversie.h"
#include "core/Dataset.h"
#include "import/Invoerbestand.h"
#include "import/Workbook.h"

#include <QString>

#include <optional>
#include <vector>

// The manual import: a chosen file shown as a grid whose columns the user gives roles, turned into
// kept lines, a column layout and processing options for the import engine. These are the parts
// that hold no widget; the window wires them.
namespace Conversie {

// Most lines the conversion can hand over: sRegels holds indexes 0..kMaxRegels.
inline constexpr qsizetype kMaxManueleRegels = kMaxRegels + 1;

// Column types of the grid table.
inline constexpr qint64 kTypeTekst = 1;
inline constexpr qint64 kTypeVinkje = 6;

// The head of data column k (from 1): "DATA" and k in three digits.
QString sDataKop(qint64 k);
// True when the name (without its folder) ends in ".xls" or ".xlsx", in any letter case.
bool bIsWerkmapNaam(const QString& pad);

// How loading a file into the grid table ended.
enum class Laaduitkomst {
    Geladen,
    Leesfout,               // the line reader could not read it (it showed its message)
    TeVeelVelden,           // a line has more fields than a line can hold (a message was shown)
    WerkmapOnleesbaar,      // the workbook could not be read, or has no sheet (a message was shown)
};

// Fills `ds` from a text file: column 1 "X" (check box; "1" = the row is skipped), then one text
// column per field position; one row per line. A row whose line, or every field of it, is blank
// starts ticked. On a failure `ds` is left without columns and rows.
Laaduitkomst ImportCSVdata(Dataset& ds, const QString& pad);
// Fills `ds` from the first sheet of a workbook, with the same columns: sheet column c (from 0) under
// "DATA" c + 1, sheet row i (from 0) in row i + 1. A date cell gives yyyy-mm-dd, another number two
// decimals with a decimal comma, a text itself; a row without a number or text starts ticked.
Laaduitkomst ImportEXCELdata(Dataset& ds, const QString& pad);
// The same from a sheet already read.
void VulUitWerkblad(Dataset& ds, const workbook::Sheet& blad);
// The loader that the file's name chooses; `ds` is emptied first.
Laaduitkomst LaadManueelBestand(Dataset& ds, const QString& pad);

// Number of rows the grid shows for a table: its cells over the column count, a short last row
// counted.
qint64 iRasterRijen(const Dataset& ds);
// What a grid cell of this column type shows: types 2 and 5 the text read as a number (2 decimals,
// resp. none, thousands grouped); every other type the text unchanged.
QString sToonCel(const QString& tekst, qint64 type);
// Pixel width of a grid column of this type.
int iKolomBreedte(qint64 type);

// The caption of the tick command of the skip-box column (the same in every language).
inline const QString kVanafHierUitvinken = QStringLiteral("Vanaf hier uitvinken");

// What a chosen menu caption asks: a role code for the current column, or the tick command.
struct RolKeuze {
    bool bUitvinken = false;
    QString sCode;  // two characters for a role ("**": no role)
};
// The first entry of the role table whose caption equals `caption` (interface texts read now);
// none when no entry does.
std::optional<RolKeuze> KeuzeVoorCaption(const QString& caption);
// The column-code string with the pair of data column `kolom` (from 1) replaced by `code`; unchanged
// when that pair does not exist.
QString UpdateStuurData(const QString& stuurData, qint64 kolom, const QString& code);

// The manual control code: the column layout, the number of lines and the processing options.
struct ManueleStuurcode {
    QString sGegevens;
    qint64 iAantalRegels = 0;
    QString sOpties;
    // "layout|count|options", as the import engine reads it in manual mode.
    QString tekst() const;
};
// Completes the column-code string: "X3" when no column gives the debit/credit mark, the costs
// codes "KE" and "KI" made "KX"; options "R1", then "A5" without an own-account column, then "K1"
// when a "KE" column was there.
ManueleStuurcode MaakStuurcode(const QString& stuurData, qint64 aantalRegels);

// Number of rows whose skip box is not ticked.
qint64 iBehoudenRijen(const std::vector<char>& overgeslagen, qint64 rijen);
// One kept row as a line for the engine: every cell between double quotes, joined by ",". A double
// quote inside a cell is doubled (so the splitter's field limits stay where they are); `verdubbeld`
// counts the cells that held one.
QString sManueleRegel(const Dataset& ds, qint64 rij, int* verdubbeld = nullptr);
// Empties sRegels and writes the rows whose skip box is not ticked into it from index 0, in grid
// order; returns how many. A row whose cells held a double quote is named in the error log. The
// caller has checked that the kept rows fit (iBehoudenRijen <= kMaxManueleRegels).
qint64 SchrijfManueleRegels(const Dataset& ds, const std::vector<char>& overgeslagen);
// The message that refuses a conversion of more kept rows than sRegels holds.
QString sTeVeelRegelsMelding(qint64 behouden);

}  // namespace Conversie
