// Binary workbooks (.xls) through FreeXL. Every error FreeXL reports is a load failure. FreeXL gives
// no Boolean, error or blank kinds: a Boolean or an error cell comes as a whole number (TRUE 1,
// FALSE 0, an error 1), a blank cell as an empty one.
#include "import/Workbook.h"

#include <freexl.h>

#include <QFile>

#include <cstdio>

namespace Conversie::workbook {

namespace {

// Callers recognise a file that is no binary workbook by this sentence, so the error must contain
// it word for word.
const QString kNotXls = QStringLiteral("It is not a xls file.");

// Gives the texts in Dutch and English together, since they are not numbered messages. Codes
// without a case of their own count as a damaged workbook.
QString describe(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("het bestand bestaat niet of kan niet worden geopend / file not found");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("onvoldoende geheugen / insufficient memory");
    // These five mean that the file does not begin as a compound file or holds no workbook. A file
    // that is cut short or malformed gets another text, without the sentence of kNotXls.
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return kNotXls;
    case FREEXL_CFBF_SEEK_ERROR: return QStringLiteral("het bestand is afgebroken / the file is cut short");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("het bestand is zwaar beschadigd of bewust misvormd / crafted file");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("de tekens van de werkmap kunnen niet worden omgezet / charset conversion failed");
    case FREEXL_ILLEGAL_CELL_ROW_COL: return QStringLiteral("cel buiten het werkblad / cell outside the sheet");
    default: return QStringLiteral("de werkmap is beschadigd / the workbook is damaged");
    }
}

// The code stays in the message because describe gives several codes the same text.
QString message(int code) {
    return QStringLiteral("FreeXL (%1): %2").arg(code).arg(describe(code));
}

// Closes the workbook on every way out of loadXls; nothing is closed while `h` is null. One object
// per handle: a copy would close it a second time.
class Handle {
public:
    ~Handle() {
        if (h) freexl_close(h);
    }
    const void* h = nullptr;
};

// "2024-01-31", "2024-01-31 13:30:00" or "13:30:00" as a date number.
double dateNumber(const char* text, unsigned char type) {
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    // A time alone is a fraction of a day: 13:30:00 is 48600 seconds, 48600 / 86400 = 0.5625. Text
    // that does not parse gives -1, a number for which Sheet::date has no date.
    if (type == FREEXL_CELL_TIME) {
        if (std::sscanf(text, "%d:%d:%d", &hh, &mm, &ss) != 3) return -1.0;
        return double(hh * 3600 + mm * 60 + ss) / 86400.0;
    }
    const int n = std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &mm, &ss);
    // sscanf counts the fields it read: 3 for a date alone, with the time left at zero, and 6 with
    // a time. A count of 4 or 5 is a time broken off, and is refused.
    if (n != 3 && n != 6) return -1.0;
    const QDate date(y, m, d);
    return date.isValid() ? numberFromDate(date, hh * 3600 + mm * 60 + ss) : -1.0;
}

}  // namespace

// Every failure returns with ok false and the text in `error`; `reason` stays None. The steps
// depend on each other: the sheet must be selected before its dimensions and cells are asked for.
LoadResult loadXls(const QString& path) {
    LoadResult result;
    Handle handle;
    // Held in a variable so that the bytes outlive the call that gets their pointer.
    const QByteArray naam = QFile::encodeName(path);
    int rc = freexl_open(naam.constData(), &handle.h);
    if (rc != FREEXL_OK) {
        result.error = message(rc);
        return result;
    }
    unsigned int value = 0;
    if ((rc = freexl_get_info(handle.h, FREEXL_BIFF_PASSWORD, &value)) != FREEXL_OK) {
        result.error = message(rc);
        return result;
    }
    if (value == FREEXL_BIFF_OBFUSCATED) {
        result.error = QStringLiteral("FreeXL: de werkmap is met een wachtwoord beveiligd / the workbook is protected by a password");
        return result;
    }
    if ((rc = freexl_get_info(handle.h, FREEXL_BIFF_SHEET_COUNT, &value)) != FREEXL_OK) {
        result.error = message(rc);
        return result;
    }
    if (value == 0) {
        result.error = QStringLiteral("FreeXL: de werkmap heeft geen werkblad / the workbook has no sheet");
        return result;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The dimensions are asked for only when the selection succeeded, so `rc` holds the first
    // failure.
    if ((rc = freexl_select_active_worksheet(handle.h, 0)) != FREEXL_OK ||
        (rc = freexl_worksheet_dimensions(handle.h, &rows, &columns)) != FREEXL_OK) {
        result.error = message(rc);
        return result;
    }
    // Counts one column more, as the import reads every row, and in 64 bits so that the product
    // cannot wrap. A sheet of 100,000 rows by 100 columns comes to 10,100,000 and is refused
    // before a cell is read.
    if (std::uint64_t(rows) * (std::uint64_t(columns) + 1) > kMaxCells) {
        result.error = QStringLiteral("Het werkblad heeft meer dan %1 cellen; het wordt niet gelezen / the sheet has too many cells")
                           .arg(kMaxCells);
        return result;
    }

    Sheet& sheet = result.sheet;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if ((rc = freexl_get_cell_value(handle.h, r, c, &v)) != FREEXL_OK) {
                result.error = message(rc);
                // Drops the cells stored so far, so a failed load never hands out half a sheet.
                result.sheet = Sheet();
                return result;
            }
            Cell cell;
            switch (v.type) {
            // Skips the call to set: a place that was never stored reads as an empty cell.
            case FREEXL_CELL_NULL: continue;
            case FREEXL_CELL_INT:
                cell.type = CellType::Number;
                cell.number = v.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.type = CellType::Number;
                cell.number = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.type = CellType::Text;
                // A null pointer becomes the empty text; the cell still counts as a text cell.
                cell.text = sheet.addText(QString::fromUtf8(v.value.text_value ? v.value.text_value : ""));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.type = CellType::Number;
                cell.dateFormat = true;
                // FreeXL gives dates as text; turned back into numbers they fit Sheet::date and
                // Sheet::field like any date cell.
                cell.number = dateNumber(v.value.text_value ? v.value.text_value : "", v.type);
                break;
            // An unknown kind fails the whole load, so no cell goes missing unnoticed.
            default:
                result.error = QStringLiteral("FreeXL: onbekend celtype %1 / unknown cell type").arg(int(v.type));
                result.sheet = Sheet();
                return result;
            }
            if (!sheet.set(int(r), int(c), cell)) {
                result.error = QStringLiteral("Het werkblad heeft meer dan %1 cellen; het wordt niet gelezen / the sheet has too many cells")
                                   .arg(kMaxCells);
                result.sheet = Sheet();
                return result;
            }
        }
    }
    // FreeXL dates are already calendar dates; their numbers count in the 1900 system.
    sheet.setDateSystem(DateSystem::From1900);
    // The dimensions of the sheet: FreeXL gives the count of rows and columns.
    if (!sheet.finish(0, int(rows) - 1, 0, int(columns) - 1)) {
        result.error = QStringLiteral("Het werkblad heeft meer dan %1 cellen / the sheet has too many cells").arg(kMaxCells);
        result.sheet = Sheet();
        return result;
    }
    // Set only here, once finish has accepted the range.
    result.ok = true;
    return result;
}

}  // namespace Conversie::workbook
