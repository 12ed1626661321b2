#include "import/Workbook.h"

#include "import/Getal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Conversie::workbook {

namespace {

const Cell kEmpty{};

constexpr double kLastSerial = 2958465.0;  // 31 December 9999 in the 1900 system

}  // namespace

QString numberField(double value) {
    if (!std::isfinite(value)) return QString();
    // The shortest decimal form that reads back as the same double, as an exact decimal.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return QString();
    return sGetalvorm(Decimaal::uitTekst(QString::fromLatin1(buffer, r.ptr - buffer)));
}

QDate dateFromNumber(double value, DateSystem system) {
    if (!std::isfinite(value) || value < 0.0) return QDate();
    const double days = std::floor(value);
    if (system == DateSystem::From1904) {
        if (days > kLastSerial - 1462.0) return QDate();
        return QDate(1904, 1, 1).addDays(qint64(days));
    }
    if (days < 1.0 || days > kLastSerial) return QDate();
    if (days == 60.0) return QDate();  // 29 February 1900, a day the calendar never had
    // Before March 1900 the system counts one day more than the calendar.
    return days < 60.0 ? QDate(1899, 12, 31).addDays(qint64(days)) : QDate(1899, 12, 30).addDays(qint64(days));
}

double numberFromDate(const QDate& date, int seconds) {
    if (!date.isValid()) return 0.0;
    const qint64 days =
        date < QDate(1900, 3, 1) ? QDate(1899, 12, 31).daysTo(date) : QDate(1899, 12, 30).daysTo(date);
    return double(days) + double(seconds) / 86400.0;
}

const Sheet::Row* Sheet::findRow(int row) const {
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& r, int i) { return r.index < i; });
    return it != rows_.end() && it->index == row ? &*it : nullptr;
}

const Cell& Sheet::cell(int row, int column) const {
    if (column < 0) return kEmpty;
    const Row* r = findRow(row);
    if (!r || std::size_t(column) >= r->cells.size()) return kEmpty;
    return r->cells[std::size_t(column)];
}

QString Sheet::text(const Cell& c) const {
    if (c.type != CellType::Text && c.type != CellType::Error) return QString();
    return c.text >= 0 && std::size_t(c.text) < texts_.size() ? texts_[std::size_t(c.text)] : QString();
}

QDate Sheet::date(const Cell& c) const {
    if (c.type != CellType::Number || !c.dateFormat) return QDate();
    return dateFromNumber(c.number, dateSystem_);
}

QString Sheet::field(int row, int column) const {
    const Cell& c = cell(row, column);
    switch (c.type) {
    case CellType::Number:
        if (c.dateFormat) {
            const QDate d = date(c);
            return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
        }
        return numberField(c.number);
    case CellType::Text: return text(c);
    case CellType::Empty:
    case CellType::Boolean:
    case CellType::Blank:
    case CellType::Error: break;
    }
    return QString();
}

int Sheet::addText(const QString& text) {
    texts_.push_back(text);
    return int(texts_.size() - 1);
}

bool Sheet::set(int row, int column, const Cell& c) {
    if (row < 0 || column < 0) return false;
    auto it = rows_.end();
    if (rows_.empty() || rows_.back().index < row) {
        // Rows of a sheet are mostly alike: room for as many cells as the row before.
        const std::size_t ruimte = rows_.empty() ? 0 : rows_.back().cells.size();
        rows_.push_back(Row{row, {}});
        it = rows_.end() - 1;
        it->cells.reserve(std::max(ruimte, std::size_t(column) + 1));
    } else if (rows_.back().index == row) {
        it = rows_.end() - 1;
    } else {
        // A row out of order: find or make its place.
        it = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& r, int i) { return r.index < i; });
        if (it->index != row) it = rows_.insert(it, Row{row, {}});
    }
    std::vector<Cell>& cells = it->cells;
    if (std::size_t(column) >= cells.size()) {
        const std::size_t growth = std::size_t(column) + 1 - cells.size();
        if (stored_ + growth > kMaxCells) return false;
        stored_ += growth;
        cells.resize(std::size_t(column) + 1);
    }
    cells[std::size_t(column)] = c;
    return true;
}

bool Sheet::finish(int declaredFirstRow, int declaredLastRow, int declaredFirstColumn, int declaredLastColumn) {
    int firstRow = -1, lastRow = -1, firstColumn = -1, lastColumn = -1;
    for (const Row& r : rows_) {
        for (std::size_t k = 0; k < r.cells.size(); ++k) {
            if (r.cells[k].type == CellType::Empty) continue;
            if (firstRow < 0) firstRow = r.index;
            lastRow = r.index;
            if (firstColumn < 0 || int(k) < firstColumn) firstColumn = int(k);
            lastColumn = std::max(lastColumn, int(k));
        }
    }
    if (firstRow < 0) {
        firstRow_ = 0;
        lastRow_ = -1;
        firstColumn_ = 0;
        lastColumn_ = 0;
        return true;
    }
    auto area = [](int r0, int r1, int c0, int c1) { return std::uint64_t(r1 - r0 + 1) * std::uint64_t(c1 - c0 + 2); };
    if (area(firstRow, lastRow, firstColumn, lastColumn) > kMaxCells) return false;
    // A declared range wider than the cells counts as far as it stays within the cap.
    if (declaredFirstRow >= 0 && declaredLastRow >= declaredFirstRow && declaredFirstColumn >= 0 &&
        declaredLastColumn >= declaredFirstColumn) {
        const int r0 = std::min(firstRow, declaredFirstRow), r1 = std::max(lastRow, declaredLastRow);
        const int c0 = std::min(firstColumn, declaredFirstColumn), c1 = std::max(lastColumn, declaredLastColumn);
        if (area(r0, r1, c0, c1) <= kMaxCells) {
            firstRow = r0;
            lastRow = r1;
            firstColumn = c0;
            lastColumn = c1;
        }
    }
    firstRow_ = firstRow;
    lastRow_ = lastRow;
    firstColumn_ = firstColumn;
    lastColumn_ = lastColumn + 1;
    return true;
}

bool isDateCode(std::string_view code) {
    const std::size_t sectie = code.find(';');
    if (sectie != std::string_view::npos) code = code.substr(0, sectie);
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        switch (c) {
        case '"': quoted = true; break;
        case '\\':
        case '_':
        case '*': ++i; break;  // the next character is shown or used as padding
        case '[': {
            const std::size_t end = code.find(']', i);
            if (end == std::string_view::npos) return false;
            i = end;
            break;
        }
        case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y':
        case 'h': case 'H': case 's': case 'S': return true;
        default: break;
        }
    }
    return false;
}

bool isBuiltInDate(long id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

}  // namespace Conversie::workbook
