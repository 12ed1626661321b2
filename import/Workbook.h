#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Reading the first sheet of an Excel workbook: binary workbooks (.xls) by our own record reader
// over libgsf's compound files, XML workbooks (.xlsx) through minizip and liborcus's XML parser. Both give the import the same sheet:
// rows of cells with their kinds, read whole into memory when the workbook loads.
namespace Conversie::workbook {

// The kinds of a cell, numbered as the import numbers them.
enum class CellType : std::uint8_t { Empty = 0, Number = 1, Text = 2, Boolean = 3, Blank = 4, Error = 5 };

// Which calendar the date numbers of a workbook count in.
enum class DateSystem : std::uint8_t { From1900, From1904 };

struct Cell {
    CellType type = CellType::Empty;
    bool dateFormat = false;  // a number shown as a date or a time
    std::int32_t text = -1;   // index in the sheet's texts: the text of a text cell, the code of an error cell
    double number = 0.0;      // the value of a number cell; 1 or 0 for a Boolean
};

// The first sheet of a workbook. Rows and columns are counted from 0. The used range runs from
// firstRow() to lastRow() and from firstColumn() to lastColumn(), where lastColumn() is the number,
// counted from 1, of the last used column: so a row read from firstColumn() to lastColumn() ends
// with one empty cell beyond the last used one, and an eleven-column sheet has lastColumn() 11.
// A sheet without any cell has lastRow() -1 and lastColumn() 0.
class Sheet {
public:
    int firstRow() const { return firstRow_; }
    int lastRow() const { return lastRow_; }
    int firstColumn() const { return firstColumn_; }
    int lastColumn() const { return lastColumn_; }

    // The cell at (row, column); an empty cell outside the stored cells.
    const Cell& cell(int row, int column) const;
    // The text of a text or error cell; the empty text for other cells. With `most`, at most that
    // many characters of it.
    QString text(const Cell& c) const;
    QString text(const Cell& c, qsizetype most) const;
    // The length of that text.
    qsizetype textLength(const Cell& c) const;
    // The calendar date of a number formatted as a date; an invalid date when the number has none
    // (a time of day alone, a negative number, a number past the year 9999).
    QDate date(const Cell& c) const;
    DateSystem dateSystem() const { return dateSystem_; }

    // The field the import takes from a cell: a date as yyyy-mm-dd, another number with two
    // decimals and a decimal comma, a text as it is, every other cell the empty text.
    QString field(int row, int column) const;
    // The same with a text cut to its first `most` characters; `cut` tells whether it was.
    QString field(int row, int column, qsizetype most, bool* cut) const;
    // The text that a recognition rule compares: the field of the cell.
    QString cellText(int row, int column) const { return field(row, column); }

    // Building, used by the readers and by tests. All texts of a workbook share one budget
    // (kMaxTexts texts, kMaxTextChars characters together): a text beyond it is not kept. The
    // characters count once for the text itself and once more for every text cell that names it
    // after the first, so that what the import takes out of the cells stays within the budget too.
    // Adds a text; -1 when it is beyond the budget.
    int addText(QStringView text);
    // A text given in parts: appendText adds to the open text (false when its characters go
    // beyond the budget), endText closes it (its index, or -1 beyond the budget), dropText
    // forgets it. openText is what the open text holds so far.
    bool appendText(QStringView part);
    int endText();
    void dropText();
    QString openText() const;
    qsizetype openTextSize() const;
    int textCount() const { return int(textStart_.size()) - (open_ ? 1 : 0); }
    std::uint64_t textChars() const { return chars_; }
    // The characters counted against the budget: those of the texts and of their repeated names.
    std::uint64_t textBudgetUsed() const { return chars_ + repeated_; }
    // Whether a text is named by more than one cell.
    bool namesTextsAgain() const { return repeated_ > 0; }
    // Stores a cell; a later cell at the same place replaces the earlier one. Rows and cells may
    // come in any order. False when the sheet already holds the largest number of cells it
    // accepts, for a place outside the sheet sizes, for a cell that would make the used range of
    // the cells stored so far larger than the import reads (then refusedForRange() is true; the
    // range is checked before any room is taken for the cell), or for a text cell whose text would
    // take the budget beyond its characters (then refusedForTexts() is true).
    bool set(int row, int column, const Cell& c);
    bool refusedForTexts() const { return refusedForTexts_; }
    bool refusedForRange() const { return refusedForRange_; }
    void setDateSystem(DateSystem s) { dateSystem_ = s; }
    // Sets the used range from the stored cells (the cells are read once it ran), widened to the given range of used cells (the
    // range the workbook declares); a sheet without cells stays empty whatever is declared. False
    // when the used range holds more cells than the import reads.
    bool finish(int declaredFirstRow = -1, int declaredLastRow = -1, int declaredFirstColumn = -1,
                int declaredLastColumn = -1);
    // Cells held, counted as stored: every row from column 0 to its last cell.
    std::size_t storedCells() const { return stored_; }
    // Cells the rows have room for, the stored ones included; never more than kMaxCells.
    std::size_t heldCells() const { return held_; }

private:
    struct Row {
        int index;
        std::vector<Cell> cells;  // from column 0
    };
    const Row* findRow(int row) const;
    Row& rowFor(int row);
    bool grow(std::size_t at, std::size_t size);
    void release(std::vector<Cell>& cells);

    // Rows in ascending order while they come so; after the first row out of order, in the order
    // they came, found through rowAt_, until finish() sorts them.
    std::vector<Row> rows_;
    std::vector<std::int32_t> rowAt_;  // row index -> position in rows_ plus 1; 0: none yet
    bool sorted_ = true;

    // The characters of the texts, in blocks that never move; a text is one or more pieces.
    struct Piece {
        std::uint32_t block, offset, length;
    };
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::size_t blockUsed_ = 0;  // characters used in the last block
    std::vector<Piece> pieces_;
    std::vector<std::uint32_t> textStart_;  // the first piece of every text, the open one last
    bool open_ = false;
    std::uint64_t chars_ = 0;
    QString joined(std::size_t text, qsizetype most = -1) const;
    std::uint64_t length(std::size_t text) const;
    bool name(std::int32_t text);
    void unname(std::int32_t text);
    std::vector<std::uint32_t> names_;  // per text, the text cells that name it
    std::uint64_t repeated_ = 0;        // the characters of every name of a text after its first
    bool refusedForTexts_ = false;
    bool refusedForRange_ = false;
    // The range of the cells stored so far (not empty ones); no cell: usedLastRow_ -1.
    int usedFirstRow_ = 0, usedLastRow_ = -1, usedFirstColumn_ = 0, usedLastColumn_ = 0;

    std::size_t stored_ = 0;
    std::size_t held_ = 0;             // the room of all rows, counted against kMaxCells
    std::vector<std::size_t> spare_;   // rows (positions in rows_) that a growth gave spare room
    DateSystem dateSystem_ = DateSystem::From1900;
    int firstRow_ = 0, lastRow_ = -1, firstColumn_ = 0, lastColumn_ = 0;
};

// Caps against hostile workbooks: the cells of a sheet (stored, and in its used range), the
// uncompressed size of one part of an XML workbook and of all parts together, the workbook stream
// of a binary one, the number of texts of every kind and their characters together.
inline constexpr std::size_t kMaxCells = 10'000'000;
inline constexpr std::uint32_t kMaxTexts = 2'000'000;
inline constexpr std::uint64_t kMaxTextChars = 64ull << 20;
inline constexpr std::uint64_t kMaxPartBytes = 96ull << 20;  // the .xls workbook stream
// A part of an .xlsx: a sheet of 100,000 rows of inline texts comes to some 100 MB; what it holds
// is bounded by the cell cap and the text budget. The part is held while its cells and texts are
// stored, so the three together bound the memory of a read.
inline constexpr std::uint64_t kMaxXlsxPartBytes = 128ull << 20;
inline constexpr std::uint64_t kMaxWorkbookBytes = 512ull << 20;
// The sheet sizes of the two formats.
inline constexpr int kMaxXlsxRows = 1048576, kMaxXlsxColumns = 16384;

// The cells of a used range of cells from row r0 to r1 and column c0 to c1 (counted from 0) as the
// import reads them: every row with one column more.
inline std::uint64_t usedRangeCells(int r0, int r1, int c0, int c1) {
    return std::uint64_t(r1 - r0 + 1) * std::uint64_t(c1 - c0 + 2);
}

enum class Kind { Xls, Xlsx };

// A reason to refuse a workbook that is one of the program's numbered messages; the load functions
// make `error` from it in the interface language.
enum class Reason : std::uint8_t {
    None,
    EncryptedXlsx,      // an .xlsx saved with a password
    OutOfMemory,        // an allocation failed while the workbook was read
    TooManyTexts,       // beyond the budget of all texts
    TooManyTextNames,   // beyond it with the texts counted for every cell that names them
    TooManyAttributes,  // an XML element with more than kMaxAttributes attributes (in `part`)
    LongAttribute,      // an attribute the reader uses longer than kMaxAttributeBytes (in `part`)
    // The binary reader; those up to EncryptedPackage give a message with "It is not a xls file.".
    NotXls,             // the workbook stream does not begin as one
    NotCompoundFile,    // no compound file (what libgsf says in `detail`)
    NoWorkbookStream,   // a compound file without a workbook stream
    OldBiff,            // Excel 2.x to 4.0 (the BIFF version in `detail`)
    EncryptedXls,       // a binary workbook saved with a password
    EncryptedPackage,   // a compound file that holds an encrypted .xlsx
    Damaged,            // a record that does not hold together (which, in `detail`)
    // Both readers.
    FileMissing,        // no file at the path (in `detail`)
    CannotOpen,         // the file does not open (why, in `detail`)
    TooLarge,           // the workbook (stream) is larger than the limit (in `detail`)
    NoSheet,            // no first sheet
    TooManyCells,       // the cells stored beyond kMaxCells
    UsedRangeTooLarge,  // the used range beyond kMaxCells
    // The .xlsx reader; the part in `part`.
    NotZip,             // no zip archive
    ZipDirectoryDamaged,
    UnpacksTooLarge,    // all parts together beyond kMaxWorkbookBytes
    PartTooLarge,       // one part beyond kMaxXlsxPartBytes (its declared size in `detail`)
    PartMissing,
    PartCannotOpen,
    PartDamaged,
    PartChecksum,       // the part unpacks, but not to what the archive declared
    PartLarger,         // the part unpacks to more than declared
    NoValidXml,         // what the parser says in `detail`
    // Also no valid XML, found by the reader itself:
    XmlCharReference,   // a character reference XML does not allow (as written, in `detail`)
    XmlElementOpen,     // the part ends inside an element (its name in `detail`)
    XmlEndTagMismatch,  // an end tag of another element ("end open" names, in `detail`)
    XmlTooDeep,         // elements nested deeper than kMaxXmlDepth
    XmlNoElement,       // no element at all
    RowOutside,         // a row number outside the sheet (in `detail`)
    CellOutside,        // a cell address outside the sheet (in `detail`)
    ColumnOutside,
    MissingText,        // a cell names a shared text that is not there (its index in `detail`)
    SharedTablesTwice,  // the workbook's relationships name two tables of shared texts
    // Also no valid XML (in `part`):
    XmlUnknownEntity,   // a reference to an entity XML does not define (as written, in `detail`)
    XmlNoUtf8,          // a byte that is no UTF-8 (its place in the part, from 1, in `detail`)
    XmlAfterRoot,       // content after the root element (its beginning, in `detail`)
    LongReferencedRun,  // a text or attribute value with a reference, longer than kMaxReferencedRun
    // Both readers; the part of an .xlsx in `part`, none for an .xls.
    LongCellText,       // a cell whose text is longer than kMaxCellChars (the cell, as "E3", in `detail`)
    CellTwice,          // a cell at the place of the cell before it (the cell in `detail`)
    CellBack,           // a cell left of an earlier one of its row ("C3 E3": the cell, the earlier one)
    RowBack,            // a row above an earlier one ("3 4": the row, the earlier one, from 1)
};

// Why a sheet refuses a text or a text cell: the budget of its texts, counted for their names once
// the sheet names a text again.
inline Reason textBudgetReason(const Sheet& sheet) {
    return sheet.namesTextsAgain() ? Reason::TooManyTextNames : Reason::TooManyTexts;
}

// The characters a cell holds at most, as the spreadsheet programs write them.
inline constexpr qsizetype kMaxCellChars = 32767;

// A cell's name as a spreadsheet shows it: row 2, column 4 (from 0) is "E3".
QString cellName(int row, int column);

// Per XML element, the attributes accepted, and the length of a value that the reader keeps.
inline constexpr std::size_t kMaxAttributes = 1000;
inline constexpr std::size_t kMaxAttributeBytes = 4096;
// The markup around a character or entity reference: a text or an attribute value with one is
// copied whole by the XML parser. A cell holds at most 32,767 characters, which come to less than
// a quarter of this even when every one is written as a reference.
inline constexpr std::size_t kMaxReferencedRun = 1 << 20;
// The elements open at once in a part; a workbook nests about ten deep.
inline constexpr std::size_t kMaxXmlDepth = 1000;

struct LoadResult {
    bool ok = false;
    Reason reason = Reason::None;
    QString part;    // the part of an .xlsx the reason is about
    QString detail;  // the other value of the reason
    // Why the workbook could not be read. For a binary workbook that is no workbook at all, and for
    // one that is read only once saved as .xlsx (Excel 2.x to 4.0, encrypted), it contains
    // "It is not a xls file.".
    QString error;
    Sheet sheet;  // the first sheet
};

// The readers of the two formats (import/workbook/Readers.h).
struct Readers {
    LoadResult (*xls)(const QString& path);
    LoadResult (*xlsx)(const QString& path);
    LoadResult (*xlsData)(const std::uint8_t* data, std::size_t size);
    LoadResult (*xlsxData)(const std::uint8_t* data, std::size_t size);
};
// The readers the load functions use. Without them, the first load takes them from the module
// "kastrel-werkmap.so" in the program's module folder; when that fails, every load says why.
void setReaders(const Readers* readers);
// Sets `error` to the message of a numbered reason, in the interface language (in batch mode Dutch
// and English); the load functions do so for every workbook they load.
void explain(LoadResult& result);

LoadResult load(const QString& path, Kind kind);
LoadResult loadXls(const QString& path);
LoadResult loadXlsx(const QString& path);
// Workbooks held in memory.
LoadResult loadXlsData(const std::uint8_t* data, std::size_t size);
LoadResult loadXlsxData(const std::uint8_t* data, std::size_t size);

// Whether a number format shows a date or a time: the built-in date formats, and codes with a
// day, month, year, hour or second letter outside quoted texts, escaped characters and brackets.
bool isDateCode(std::string_view code);
bool isBuiltInDate(long formatId);

// A number with two decimals, a decimal comma, no thousands separator and "-" before a negative
// number (never before zero): 1234.5 gives 1234,50. Halves of a cent round away from zero.
QString numberField(double value);
// The calendar date of a date number: days counted from 30 December 1899 (1900 system, with the
// 29 February 1900 that the system counts) or from 1 January 1904; the time of day is dropped.
QDate dateFromNumber(double value, DateSystem system);
// The date number (1900 system) of a calendar date and a time of day.
double numberFromDate(const QDate& date, int seconds);

}  // namespace Conversie::workbook
