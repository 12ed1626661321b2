#include "import/Workbook.h"

#include "core/Geld.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Conversie::workbook {

namespace {

const Cell kEmpty{};

constexpr double kLastSerial = 2958465.0;  // 31 December 9999 in the 1900 system

}  // namespace

QString cellName(int row, int column) {
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

QString numberField(double value) {
    if (!std::isfinite(value)) return QString();
    // The shortest decimal form that reads back as the same double, as an exact decimal.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return QString();
    return Decimaal::uitPuntgetal(QString::fromLatin1(buffer, r.ptr - buffer)).sBedrag(u',');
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
    if (!sorted_) {
        const std::size_t at = row >= 0 && std::size_t(row) < rowAt_.size() ? std::size_t(rowAt_[std::size_t(row)]) : 0;
        return at ? &rows_[at - 1] : nullptr;
    }
    if (!rows_.empty() && rows_.back().index == row) return &rows_.back();  // the row being read
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& r, int i) { return r.index < i; });
    return it != rows_.end() && it->index == row ? &*it : nullptr;
}

const Cell& Sheet::cell(int row, int column) const {
    if (column < 0) return kEmpty;
    const Row* r = findRow(row);
    if (!r || std::size_t(column) >= r->cells.size()) return kEmpty;
    return r->cells[std::size_t(column)];
}

// The text, or with `most` >= 0 at most its first `most` characters.
QString Sheet::joined(std::size_t text, qsizetype most) const {
    const std::size_t first = textStart_[text];
    const std::size_t end = text + 1 < textStart_.size() ? textStart_[text + 1] : pieces_.size();
    auto deel = [&](const Piece& p, qsizetype genomen) {
        const auto n = qsizetype(p.length);
        return most < 0 ? n : std::min(n, most - genomen);
    };
    QString out;
    if (end - first == 1) {
        const Piece& p = pieces_[first];
        return QString(reinterpret_cast<const QChar*>(blocks_[p.block].get() + p.offset), deel(p, 0));
    }
    for (std::size_t i = first; i < end && (most < 0 || out.size() < most); ++i) {
        const Piece& p = pieces_[i];
        out.append(reinterpret_cast<const QChar*>(blocks_[p.block].get() + p.offset), deel(p, out.size()));
    }
    return out;
}

std::uint64_t Sheet::length(std::size_t text) const {
    const std::size_t first = textStart_[text];
    const std::size_t end = text + 1 < textStart_.size() ? textStart_[text + 1] : pieces_.size();
    std::uint64_t n = 0;
    for (std::size_t i = first; i < end; ++i) n += pieces_[i].length;
    return n;
}

QString Sheet::text(const Cell& c) const { return text(c, -1); }

QString Sheet::text(const Cell& c, qsizetype most) const {
    if (c.type != CellType::Text && c.type != CellType::Error) return QString();
    return c.text >= 0 && c.text < textCount() ? joined(std::size_t(c.text), most) : QString();
}

qsizetype Sheet::textLength(const Cell& c) const {
    if (c.type != CellType::Text && c.type != CellType::Error) return 0;
    return c.text >= 0 && c.text < textCount() ? qsizetype(length(std::size_t(c.text))) : 0;
}

// A text cell names its text: the first name is the text's own, every further one counts its
// characters against the budget once more.
bool Sheet::name(std::int32_t text) {
    if (text < 0 || text >= textCount()) return true;
    const auto t = std::size_t(text);
    if (t >= names_.size()) names_.resize(t + 1, 0);
    if (names_[t] > 0) {
        const std::uint64_t n = length(t);
        if (chars_ + repeated_ + n > kMaxTextChars) return false;
        repeated_ += n;
    }
    ++names_[t];
    return true;
}

void Sheet::unname(std::int32_t text) {
    if (text < 0 || std::size_t(text) >= names_.size() || names_[std::size_t(text)] == 0) return;
    if (--names_[std::size_t(text)] > 0) repeated_ -= length(std::size_t(text));
}

QDate Sheet::date(const Cell& c) const {
    if (c.type != CellType::Number || !c.dateFormat) return QDate();
    return dateFromNumber(c.number, dateSystem_);
}

QString Sheet::field(int row, int column) const { return field(row, column, -1, nullptr); }

QString Sheet::field(int row, int column, qsizetype most, bool* cut) const {
    const Cell& c = cell(row, column);
    if (cut) *cut = most >= 0 && c.type == CellType::Text && textLength(c) > most;
    switch (c.type) {
    case CellType::Number:
        if (c.dateFormat) {
            const QDate d = date(c);
            return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
        }
        return numberField(c.number);
    case CellType::Text: return text(c, most);
    case CellType::Empty:
    case CellType::Boolean:
    case CellType::Blank:
    case CellType::Error: break;
    }
    return QString();
}

namespace {
// Blocks grow from 4 Ki to 1 Mi characters: a few texts take little memory, many texts waste at most
// the rest of their last block.
std::size_t blockChars(std::size_t block) { return std::size_t(4096) << std::min<std::size_t>(block, 8); }
}

bool Sheet::appendText(QStringView part) {
    if (!open_) {
        textStart_.push_back(std::uint32_t(pieces_.size()));
        open_ = true;
    }
    if (chars_ + repeated_ + std::uint64_t(part.size()) > kMaxTextChars) return false;
    chars_ += std::uint64_t(part.size());
    const char16_t* from = part.utf16();
    std::size_t left = std::size_t(part.size());
    while (left > 0) {
        if (blocks_.empty() || blockUsed_ == blockChars(blocks_.size() - 1)) {
            blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(blockChars(blocks_.size())));
            blockUsed_ = 0;
        }
        const std::size_t n = std::min(left, blockChars(blocks_.size() - 1) - blockUsed_);
        std::copy_n(from, n, blocks_.back().get() + blockUsed_);
        const auto block = std::uint32_t(blocks_.size() - 1), offset = std::uint32_t(blockUsed_);
        // A part that goes on where the open text's last piece ends lengthens that piece.
        if (pieces_.size() > textStart_.back() && pieces_.back().block == block &&
            pieces_.back().offset + pieces_.back().length == offset)
            pieces_.back().length += std::uint32_t(n);
        else
            pieces_.push_back(Piece{block, offset, std::uint32_t(n)});
        blockUsed_ += n;
        from += n;
        left -= n;
    }
    return true;
}

int Sheet::endText() {
    if (!open_) textStart_.push_back(std::uint32_t(pieces_.size()));
    open_ = false;
    if (textStart_.size() > kMaxTexts) {
        open_ = true;  // the text beyond the count goes again
        dropText();
        return -1;
    }
    return int(textStart_.size() - 1);
}

void Sheet::dropText() {
    if (!open_) return;
    while (pieces_.size() > textStart_.back()) {
        const Piece p = pieces_.back();
        pieces_.pop_back();
        chars_ -= p.length;
        while (blocks_.size() > std::size_t(p.block) + 1) blocks_.pop_back();
        blockUsed_ = p.offset;
    }
    textStart_.pop_back();
    open_ = false;
}

QString Sheet::openText() const { return open_ ? joined(textStart_.size() - 1) : QString(); }

qsizetype Sheet::openTextSize() const {
    if (!open_) return 0;
    qsizetype n = 0;
    for (std::size_t i = textStart_.back(); i < pieces_.size(); ++i) n += qsizetype(pieces_[i].length);
    return n;
}

int Sheet::addText(QStringView text) {
    dropText();
    if (!appendText(text)) {
        dropText();
        return -1;
    }
    return endText();
}

Sheet::Row& Sheet::rowFor(int row) {
    if (!rows_.empty() && rows_.back().index == row) return rows_.back();
    if (sorted_ && (rows_.empty() || rows_.back().index < row)) {
        // Rows of a sheet are mostly alike: room for as many cells as the row before, as far as the
        // cap leaves room; the row before gives back what it did not use.
        std::size_t ruimte = 0;
        if (!rows_.empty()) {
            ruimte = std::min(rows_.back().cells.size(), kMaxCells - held_);
            release(rows_.back().cells);
        }
        rows_.push_back(Row{row, {}});
        rows_.back().cells.reserve(ruimte);
        held_ += rows_.back().cells.capacity();
        return rows_.back();
    }
    if (sorted_) {
        // The first row out of order: from here on rows are found by their index, and sorted once
        // when the sheet is finished.
        sorted_ = false;
        release(rows_.back().cells);
        rowAt_.assign(std::size_t(rows_.back().index) + 1, 0);
        for (std::size_t i = 0; i < rows_.size(); ++i) rowAt_[std::size_t(rows_[i].index)] = std::int32_t(i + 1);
    }
    if (std::size_t(row) >= rowAt_.size()) rowAt_.resize(std::size_t(row) + 1, 0);
    std::int32_t& at = rowAt_[std::size_t(row)];
    if (at == 0) {
        rows_.push_back(Row{row, {}});
        at = std::int32_t(rows_.size());
    }
    return rows_[std::size_t(at) - 1];
}

// Gives back the room of a row beyond its cells.
void Sheet::release(std::vector<Cell>& cells) {
    if (cells.capacity() == cells.size()) return;
    held_ -= cells.capacity();
    cells.shrink_to_fit();
    held_ += cells.capacity();
}

// Makes a row `size` cells long. The room it takes counts against the cap: it grows by doubling,
// but by no more than half of the room left, so that rows growing in turn near the cap do not take
// the room from each other. When the room is not enough, the rows that grew out of order give back
// what they hold beyond their cells; each row gives back only room a growth gave it.
bool Sheet::grow(std::size_t at, std::size_t size) {
    std::vector<Cell>& cells = rows_[at].cells;
    if (size > cells.capacity()) {
        if (size - cells.capacity() > kMaxCells - held_) {
            for (const std::size_t r : spare_) release(rows_[r].cells);
            spare_.clear();
        }
        const std::size_t need = size - cells.capacity();
        if (need > kMaxCells - held_) return false;
        const std::size_t doubled = std::max(size, 2 * cells.capacity());
        const std::size_t room = size + std::min(doubled - size, (kMaxCells - held_ - need) / 2);
        // A row out of order is listed once while it holds spare room; in order, the next row
        // takes it back.
        const bool listed = cells.capacity() > cells.size();
        held_ -= cells.capacity();
        cells.reserve(room);
        held_ += cells.capacity();
        if (!sorted_ && !listed && cells.capacity() > size) spare_.push_back(at);
    }
    stored_ += size - cells.size();
    cells.resize(size);
    return true;
}

bool Sheet::set(int row, int column, const Cell& c) {
    refusedForTexts_ = false;
    refusedForRange_ = false;
    if (row < 0 || column < 0 || row >= kMaxXlsxRows || column >= kMaxXlsxColumns) return false;
    // The used range with this cell, checked before any room is taken for it.
    const bool used = c.type != CellType::Empty, first = usedLastRow_ < 0;
    const int r0 = first ? row : std::min(usedFirstRow_, row), r1 = first ? row : std::max(usedLastRow_, row);
    const int c0 = first ? column : std::min(usedFirstColumn_, column);
    const int c1 = first ? column : std::max(usedLastColumn_, column);
    if (used && usedRangeCells(r0, r1, c0, c1) > kMaxCells) {
        refusedForRange_ = true;
        return false;
    }
    Row& r = rowFor(row);
    if (std::size_t(column) >= r.cells.size() && !grow(std::size_t(&r - rows_.data()), std::size_t(column) + 1))
        return false;
    Cell& at = r.cells[std::size_t(column)];
    const bool wasText = at.type == CellType::Text;
    if (wasText) unname(at.text);
    if (c.type == CellType::Text && !name(c.text)) {
        if (wasText) name(at.text);  // what it gave back, so within the budget
        refusedForTexts_ = true;
        return false;
    }
    at = c;
    if (used) {
        usedFirstRow_ = r0;
        usedLastRow_ = r1;
        usedFirstColumn_ = c0;
        usedLastColumn_ = c1;
    }
    return true;
}

bool Sheet::finish(int declaredFirstRow, int declaredLastRow, int declaredFirstColumn, int declaredLastColumn) {
    dropText();
    std::vector<std::size_t>().swap(spare_);
    if (!sorted_) {
        std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.index < b.index; });
        std::vector<std::int32_t>().swap(rowAt_);
        sorted_ = true;
    }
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
    if (usedRangeCells(firstRow, lastRow, firstColumn, lastColumn) > kMaxCells) return false;
    // A declared range wider than the cells counts as far as it stays within the cap.
    if (declaredFirstRow >= 0 && declaredLastRow >= declaredFirstRow && declaredFirstColumn >= 0 &&
        declaredLastColumn >= declaredFirstColumn) {
        const int r0 = std::min(firstRow, declaredFirstRow), r1 = std::max(lastRow, declaredLastRow);
        const int c0 = std::min(firstColumn, declaredFirstColumn), c1 = std::max(lastColumn, declaredLastColumn);
        if (usedRangeCells(r0, r1, c0, c1) <= kMaxCells) {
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
