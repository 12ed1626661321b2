// Binary workbooks (.xls, BIFF8 and BIFF5): the compound file through libgsf, the records of the
// workbook stream read here. What is read: the workbook globals (the first sheet's position, the
// code page, the date system, the shared texts, the cell formats and number formats that make a
// number a date), then the cell records of the first sheet, formulas by their stored result.
// Every length, offset and count is checked against the bytes that are there before it is used.
#include "import/workbook/Readers.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

namespace Conversie::workbook {

namespace {

// A reason to stop reading, with its value.
struct ReadError {
    Reason reason = Reason::None;
    QString detail;
};

[[noreturn]] void fail(Reason reason, const QString& detail = QString()) { throw ReadError{reason, detail}; }

[[noreturn]] void damaged(const char* what) { fail(Reason::Damaged, QLatin1StringView(what)); }

[[noreturn]] void tooManyCells() { fail(Reason::TooManyCells); }

// Owns one GObject reference.
template <class T>
struct Ref {
    T* p = nullptr;
    Ref() = default;
    explicit Ref(T* q) : p(q) {}
    ~Ref() {
        if (p) g_object_unref(p);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
};

struct GError_ {
    GError* e = nullptr;
    ~GError_() {
        if (e) g_error_free(e);
    }
    QString text() const { return e && e->message ? QString::fromUtf8(e->message) : QString(); }
};

std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) { return std::uint32_t(u16(p)) | (std::uint32_t(u16(p + 2)) << 16); }
double f64(const std::uint8_t* p) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// An RK value: a double cut to its high 30 bits or a 30-bit integer, possibly divided by 100.
double rkValue(std::uint32_t rk) {
    double d;
    if (rk & 2) {
        d = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &bits, sizeof d);
    }
    return (rk & 1) ? d / 100.0 : d;
}

enum : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kFilepass = 0x002F,
    kDatemode = 0x0022,
    kContinue = 0x003C,
    kCodepage = 0x0042,
    kBoundsheet = 0x0085,
    kMulrk = 0x00BD,
    kMulblank = 0x00BE,
    kRstring = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelsst = 0x00FD,
    kDimensions = 0x0200,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolerr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

struct Record {
    std::uint16_t type = 0;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;  // of the record header in the stream
};

// The records of the workbook stream, one after the other.
class Records {
public:
    Records(const std::vector<std::uint8_t>& s, std::size_t at) : s_(s), pos_(at) {}
    bool atEnd() const { return pos_ >= s_.size(); }
    // The next record; false at the end of the stream. A record longer than the rest is damage.
    bool next(Record& r) {
        if (pos_ >= s_.size()) return false;
        if (s_.size() - pos_ < 4) damaged("record header");
        r.offset = pos_;
        r.type = u16(&s_[pos_]);
        r.size = u16(&s_[pos_ + 2]);
        if (s_.size() - pos_ - 4 < r.size) damaged("record length");
        r.data = s_.data() + pos_ + 4;
        pos_ += 4 + r.size;
        return true;
    }
    // The type of the record that follows, or 0 at the end.
    std::uint16_t peek() const { return s_.size() - pos_ >= 4 ? u16(&s_[pos_]) : 0; }

private:
    const std::vector<std::uint8_t>& s_;
    std::size_t pos_;
};

// The bytes of one record and the CONTINUE records after it, read as one, with the places where a
// CONTINUE begins: there, a text's characters go on after one byte that says their width.
class Continued {
public:
    void start(const Record& r) {
        bytes_.assign(r.data, r.data + r.size);
        breaks_.clear();
        nextBreak_ = 0;
        pos_ = 0;
    }
    void add(const Record& r) {
        breaks_.push_back(bytes_.size());
        bytes_.insert(bytes_.end(), r.data, r.data + r.size);
    }
    std::size_t left() const { return bytes_.size() - pos_; }
    void need(std::size_t n) const {
        if (left() < n) damaged("text");
    }
    std::uint8_t byte() {
        need(1);
        return bytes_[pos_++];
    }
    std::uint16_t word() {
        need(2);
        const std::uint16_t v = u16(&bytes_[pos_]);
        pos_ += 2;
        return v;
    }
    std::uint32_t dword() {
        need(4);
        const std::uint32_t v = u32(&bytes_[pos_]);
        pos_ += 4;
        return v;
    }
    void skip(std::size_t n) {
        need(n);
        pos_ += n;
    }
    // A BIFF8 text: count, flags, the optional run and extension sizes, the characters, the runs
    // and the extension.
    QString unicode() {
        const std::size_t count = word();
        const std::uint8_t flags = byte();
        std::size_t runs = 0, ext = 0;
        if (flags & 0x08) runs = word();
        if (flags & 0x04) ext = dword();
        QString out = characters(count, flags & 0x01);
        skip(runs * 4);
        skip(ext);
        return out;
    }

private:
    QString characters(std::size_t count, bool wide) {
        QString out;
        std::size_t done = 0;
        while (done < count) {
            while (nextBreak_ < breaks_.size() && breaks_[nextBreak_] < pos_) ++nextBreak_;
            const std::size_t end = nextBreak_ < breaks_.size() ? breaks_[nextBreak_] : bytes_.size();
            const std::size_t width = wide ? 2 : 1;
            const std::size_t fit = std::min(count - done, (end - pos_) / width);
            if (fit == 0) {
                if (pos_ != end || end == bytes_.size()) damaged("text");
                wide = byte() & 0x01;  // the first byte of a CONTINUE
                continue;
            }
            const std::uint8_t* p = bytes_.data() + pos_;
            if (wide) {
                const qsizetype at = out.size();
                out.resize(at + qsizetype(fit));
                QChar* q = out.data() + at;
                for (std::size_t i = 0; i < fit; ++i) q[i] = QChar(u16(p + 2 * i));
            } else {
                out += QLatin1StringView(reinterpret_cast<const char*>(p), qsizetype(fit));
            }
            pos_ += fit * width;
            done += fit;
        }
        return out;
    }

    std::vector<std::uint8_t> bytes_;
    std::vector<std::size_t> breaks_;
    std::size_t nextBreak_ = 0;  // the first break at or after pos_
    std::size_t pos_ = 0;
};

const char* errorText(std::uint8_t code) {
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    case 0x2B: return "#GETTING_DATA";
    default: return "#ERROR";
    }
}

class Reader {
public:
    Reader(const std::vector<std::uint8_t>& stream, bool biff5Name) : s_(stream), biff5_(biff5Name) {}

    void read(Sheet& sheet) {
        sheet_ = &sheet;
        const std::size_t sheetAt = globals();
        sheet.setDateSystem(from1904_ ? DateSystem::From1904 : DateSystem::From1900);
        cells(sheetAt);
    }

private:
    // The workbook globals; gives where the first sheet begins.
    std::size_t globals() {
        Records rs(s_, 0);
        Record r;
        if (!rs.next(r) || r.type != kBof || r.size < 4) fail(Reason::NotXls);
        const std::uint16_t version = u16(r.data), kind = u16(r.data + 2);
        if (version == 0x0600) biff5_ = false;
        else if (version == 0x0500) biff5_ = true;
        if (kind != 0x0005) damaged("no workbook globals");

        std::optional<std::size_t> firstSheet;
        std::unordered_map<std::uint16_t, bool> customDate;
        std::vector<std::uint16_t> xfFormats;
        bool ended = false;
        while (!ended && rs.next(r)) {
            switch (r.type) {
            case kEof: ended = true; break;
            case kFilepass:
                fail(Reason::EncryptedXls);
            case kCodepage:
                if (r.size >= 2) codepage_ = u16(r.data);
                break;
            case kDatemode:
                if (r.size >= 2) from1904_ = u16(r.data) == 1;
                break;
            case kBoundsheet:
                if (r.size < 4) damaged("BOUNDSHEET");
                if (!firstSheet) firstSheet = u32(r.data);
                break;
            case kXf:
                if (r.size < 4) damaged("XF");
                xfFormats.push_back(u16(r.data + 2));
                break;
            case kFormat: {
                if (r.size < 3) damaged("FORMAT");
                const std::uint16_t id = u16(r.data);
                const QString code = biff5_ ? byteText(r.data + 2, r.size - 2, 1) : recordText(r, 2);
                customDate[id] = isDateCode(code.toStdString());
                break;
            }
            case kSst: sst(rs, r); break;
            default: break;
            }
        }
        if (!ended) damaged("the workbook globals end early");
        if (!firstSheet) fail(Reason::NoSheet);
        if (*firstSheet >= s_.size()) damaged("sheet position");

        dateXf_.resize(xfFormats.size());
        for (std::size_t i = 0; i < xfFormats.size(); ++i) {
            const auto it = customDate.find(xfFormats[i]);
            dateXf_[i] = it != customDate.end() ? it->second : isBuiltInDate(xfFormats[i]);
        }
        if (biff5_) decoder_ = QStringDecoder(codepageName());
        return *firstSheet;
    }

    const char* codepageName() const {
        switch (codepage_) {
        case 367: return "US-ASCII";
        case 437: return "IBM437";
        case 850: return "IBM850";
        case 852: return "IBM852";
        case 1250: return "windows-1250";
        case 1251: return "windows-1251";
        case 1253: return "windows-1253";
        case 1254: return "windows-1254";
        case 1255: return "windows-1255";
        case 1256: return "windows-1256";
        case 1257: return "windows-1257";
        case 1258: return "windows-1258";
        case 10000:
        case 32768: return "macintosh";
        default: return "windows-1252";
        }
    }

    // The shared texts. None is kept beyond what the bytes hold: every text costs at least three.
    void sst(Records& rs, const Record& r) {
        Continued c;
        c.start(r);
        while (rs.peek() == kContinue) {
            Record more;
            rs.next(more);
            c.add(more);
        }
        c.skip(4);
        const std::uint32_t unique = c.dword();
        if (unique > kMaxTexts) tooManyTexts();
        if (std::uint64_t(unique) * 3 > c.left()) damaged("SST count");
        sstBase_ = sheet_->textCount();
        for (std::uint32_t i = 0; i < unique; ++i) {
            // A text longer than a cell holds is kept empty: the cell that names it is refused.
            QString t = c.unicode();
            if (t.size() > kMaxCellChars) {
                if (longSst_.size() <= i) longSst_.resize(std::size_t(i) + 1);
                longSst_[i] = true;
                t.clear();
            }
            keep(t);
        }
        sstCount_ = unique;
    }

    [[noreturn]] void tooManyTexts() const { fail(textBudgetReason(*sheet_)); }

    // A text of the workbook, within the budget of all its texts.
    int keep(const QString& t) {
        const int i = sheet_->addText(t);
        if (i < 0) tooManyTexts();
        return i;
    }

    // A BIFF5 text of the code page with a length of `lengthBytes` bytes in front.
    QString byteText(const std::uint8_t* p, std::size_t size, int lengthBytes) {
        if (size < std::size_t(lengthBytes)) damaged("text");
        const std::size_t n = lengthBytes == 1 ? p[0] : u16(p);
        if (size - std::size_t(lengthBytes) < n) damaged("text");
        const char* b = reinterpret_cast<const char*>(p + lengthBytes);
        if (decoder_.isValid()) return decoder_.decode(QByteArrayView(b, qsizetype(n)));
        return QString::fromLatin1(b, qsizetype(n));
    }

    // A BIFF8 text inside one record, from `at` on.
    static QString recordText(const Record& r, std::size_t at) {
        Continued c;
        c.start(r);
        c.skip(at);
        return c.unicode();
    }

    bool isDateXf(std::uint16_t xf) const { return xf < dateXf_.size() && dateXf_[xf]; }

    // A cell at a place no cell of the sheet took before. The writers write cells in the order a
    // program gives them (a heading last, rows bottom-up, column by column), so any order is read.
    void put(int row, int column, const Cell& c) {
        if (column > 255) damaged("column outside the sheet");
        if (sheet_->cell(row, column).type != CellType::Empty) fail(Reason::CellTwice, cellName(row, column));
        if (!sheet_->set(row, column, c)) {
            if (sheet_->refusedForTexts()) fail(Reason::TooManyTextNames);
            if (sheet_->refusedForRange()) fail(Reason::UsedRangeTooLarge);
            tooManyCells();
        }
    }

    [[noreturn]] static void tooLong(int row, int column) { fail(Reason::LongCellText, cellName(row, column)); }

    void number(int row, int column, std::uint16_t xf, double value) {
        Cell c;
        c.type = CellType::Number;
        c.number = value;
        c.dateFormat = isDateXf(xf);
        put(row, column, c);
    }

    void text(int row, int column, const QString& t) {
        if (t.size() > kMaxCellChars) tooLong(row, column);
        Cell c;
        c.type = CellType::Text;
        c.text = keep(t);
        put(row, column, c);
    }

    void error(int row, int column, std::uint8_t code) {
        Cell c;
        c.type = CellType::Error;
        c.text = errorTexts(code);
        put(row, column, c);
    }

    // One sheet text for every error code met.
    int errorTexts(std::uint8_t code) {
        const auto it = errors_.find(code);
        if (it != errors_.end()) return it->second;
        return errors_[code] = keep(QString::fromLatin1(errorText(code)));
    }

    void boolean(int row, int column, bool value) {
        Cell c;
        c.type = CellType::Boolean;
        c.number = value ? 1.0 : 0.0;
        put(row, column, c);
    }

    void blank(int row, int column) {
        Cell c;
        c.type = CellType::Blank;
        put(row, column, c);
    }

    // The cell records of the sheet whose BOF stands at `at`, up to its EOF.
    void cells(std::size_t at) {
        Records rs(s_, at);
        Record r;
        if (!rs.next(r) || r.type != kBof || r.size < 4) damaged("sheet BOF");
        if (u16(r.data + 2) != 0x0010) return;  // a chart or macro sheet holds no cells
        int declared[4] = {-1, -1, -1, -1};
        int nested = 0;  // substreams inside the sheet (embedded charts)
        bool ended = false;
        std::optional<std::pair<int, int>> pendingText;  // a formula whose text result follows
        auto settlePending = [&] {
            if (pendingText) blank(pendingText->first, pendingText->second);
            pendingText.reset();
        };
        while (!ended && rs.next(r)) {
            if (nested > 0) {
                if (r.type == kBof) ++nested;
                else if (r.type == kEof) --nested;
                continue;
            }
            const std::uint8_t* d = r.data;
            const std::size_t n = r.size;
            auto need = [&](std::size_t size, const char* what) {
                if (n < size) damaged(what);
            };
            switch (r.type) {
            case kEof: ended = true; break;
            case kBof: ++nested; break;
            case kDimensions:
                if (biff5_) {
                    need(8, "DIMENSIONS");
                    if (u16(d + 6) > 256) break;
                    declared[0] = u16(d);
                    declared[1] = int(u16(d + 2)) - 1;
                    declared[2] = u16(d + 4);
                    declared[3] = int(u16(d + 6)) - 1;
                } else {
                    need(12, "DIMENSIONS");
                    const std::uint32_t r0 = u32(d), r1 = u32(d + 4);
                    if (r1 <= 65536 && u16(d + 10) <= 256) {
                        declared[0] = int(r0);
                        declared[1] = int(r1) - 1;
                        declared[2] = u16(d + 8);
                        declared[3] = int(u16(d + 10)) - 1;
                    }
                }
                break;
            case kNumber:
                need(14, "NUMBER");
                settlePending();
                number(u16(d), u16(d + 2), u16(d + 4), f64(d + 6));
                break;
            case kRk:
                need(10, "RK");
                settlePending();
                number(u16(d), u16(d + 2), u16(d + 4), rkValue(u32(d + 6)));
                break;
            case kMulrk: {
                need(6, "MULRK");
                settlePending();
                const int row = u16(d), first = u16(d + 2);
                const std::size_t count = (n - 6) / 6;
                if (n != 6 + 6 * count || count == 0 || u16(d + n - 2) != first + count - 1) damaged("MULRK");
                for (std::size_t i = 0; i < count; ++i)
                    number(row, first + int(i), u16(d + 4 + 6 * i), rkValue(u32(d + 6 + 6 * i)));
                break;
            }
            case kLabelsst: {
                need(10, "LABELSST");
                settlePending();
                const std::uint32_t i = u32(d + 6);
                if (i >= sstCount_) damaged("LABELSST names a missing text");
                if (i < longSst_.size() && longSst_[i]) tooLong(u16(d), u16(d + 2));
                Cell c;
                c.type = CellType::Text;
                c.text = sstBase_ + int(i);
                put(u16(d), u16(d + 2), c);
                break;
            }
            case kLabel:
            case kRstring:
                need(8, "LABEL");
                settlePending();
                text(u16(d), u16(d + 2), biff5_ ? byteText(d + 6, n - 6, 2) : recordText(r, 6));
                break;
            case kBoolerr:
                need(8, "BOOLERR");
                settlePending();
                if (d[7]) error(u16(d), u16(d + 2), d[6]);
                else boolean(u16(d), u16(d + 2), d[6] != 0);
                break;
            case kBlank:
                need(6, "BLANK");
                settlePending();
                blank(u16(d), u16(d + 2));
                break;
            case kMulblank: {
                need(6, "MULBLANK");
                settlePending();
                const int row = u16(d), first = u16(d + 2);
                const std::size_t count = (n - 6) / 2;
                if (n != 6 + 2 * count || count == 0 || u16(d + n - 2) != first + count - 1) damaged("MULBLANK");
                for (std::size_t i = 0; i < count; ++i) blank(row, first + int(i));
                break;
            }
            case kFormula: {
                need(20, "FORMULA");
                settlePending();
                const int row = u16(d), column = u16(d + 2);
                const std::uint8_t* v = d + 6;
                if (v[6] == 0xFF && v[7] == 0xFF) {
                    switch (v[0]) {
                    case 0: pendingText = std::pair(row, column); break;  // the text comes in a STRING record
                    case 1: boolean(row, column, v[2] != 0); break;
                    case 2: error(row, column, v[2]); break;
                    case 3: text(row, column, QString()); break;
                    default: blank(row, column); break;
                    }
                } else {
                    number(row, column, u16(d + 4), f64(v));
                }
                break;
            }
            case kString: {
                if (!pendingText) break;  // a STRING that belongs to no formula
                QString t;
                if (biff5_) {
                    t = byteText(d, n, 2);
                } else {
                    Continued c;
                    c.start(r);
                    while (rs.peek() == kContinue) {
                        Record more;
                        rs.next(more);
                        c.add(more);
                    }
                    t = c.unicode();
                }
                const auto [row, column] = *pendingText;
                pendingText.reset();
                text(row, column, t);
                break;
            }
            default: break;
            }
        }
        if (!ended) damaged("the sheet ends early");
        settlePending();
        if (!sheet_->finish(declared[0], declared[1], declared[2], declared[3]))
            fail(Reason::UsedRangeTooLarge);
    }

    const std::vector<std::uint8_t>& s_;
    bool biff5_;
    bool from1904_ = false;
    std::uint16_t codepage_ = 1252;
    QStringDecoder decoder_;
    std::vector<bool> dateXf_;
    Sheet* sheet_ = nullptr;
    int sstBase_ = 0;
    std::uint32_t sstCount_ = 0;
    std::vector<bool> longSst_;  // the shared texts longer than a cell holds
    std::unordered_map<std::uint8_t, int> errors_;
};

// A workbook of Excel 2.x to 4.0 is no compound file: its first record is a BOF of its own kind.
std::optional<int> oldBiff(const std::uint8_t* p, std::size_t size) {
    if (size < 8 || p[0] != 0x09) return std::nullopt;
    switch (p[1]) {
    case 0x00: return 2;
    case 0x02: return 3;
    case 0x04: return 4;
    default: return std::nullopt;
    }
}

// libgsf tells of a damaged container on the GLib log too; the reason reaches the user otherwise.
void quietGsf() {
    static const bool quiet = [] {
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_MASK), [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {},
                              nullptr);
        return true;
    }();
    (void)quiet;
}

LoadResult readWorkbook(GsfInput* input) {
    quietGsf();
    LoadResult result;
    try {
        const gsf_off_t fileSize = gsf_input_size(input);
        GError_ err;
        Ref<GsfInfile> ole(gsf_infile_msole_new(input, &err.e));
        if (!ole.p) {
            std::uint8_t head[8] = {};
            if (gsf_input_seek(input, 0, G_SEEK_SET) == FALSE && fileSize >= 8 && gsf_input_read(input, 8, head)) {
                if (const auto biff = oldBiff(head, 8))
                    fail(Reason::OldBiff, QString::number(*biff));
            }
            fail(Reason::NotCompoundFile, err.text());
        }
        // The workbook stream by its name in any letter case: "Workbook" (BIFF8) or "Book" (BIFF5).
        int workbook = -1, book = -1;
        bool encryptedPackage = false;
        for (int i = 0; i < gsf_infile_num_children(ole.p); ++i) {
            const char* name = gsf_infile_name_by_index(ole.p, i);
            if (!name) continue;
            if (g_ascii_strcasecmp(name, "Workbook") == 0 && workbook < 0) workbook = i;
            if (g_ascii_strcasecmp(name, "Book") == 0 && book < 0) book = i;
            if (g_ascii_strcasecmp(name, "EncryptedPackage") == 0) encryptedPackage = true;
        }
        const bool biff5 = workbook < 0 && book >= 0;
        Ref<GsfInput> stream;
        if (workbook >= 0 || book >= 0) stream.p = gsf_infile_child_by_index(ole.p, workbook >= 0 ? workbook : book);
        if (!stream.p) {
            if (encryptedPackage) fail(Reason::EncryptedPackage);
            fail(Reason::NoWorkbookStream);
        }
        const gsf_off_t size = gsf_input_size(stream.p);
        if (size < 0 || size > fileSize) damaged("stream size");
        if (std::uint64_t(size) > kMaxPartBytes)
            fail(Reason::TooLarge, QString::number(kMaxPartBytes));
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        if (size > 0 && !gsf_input_read(stream.p, size, bytes.data())) damaged("the stream cannot be read");
        Reader(bytes, biff5).read(result.sheet);
        result.ok = true;
    } catch (const ReadError& e) {
        result.ok = false;
        result.reason = e.reason;
        result.detail = e.detail;
        result.sheet = Sheet();
    } catch (const std::bad_alloc&) {
        result.ok = false;
        result.reason = Reason::OutOfMemory;
        result.sheet = Sheet();
    }
    return result;
}

}  // namespace

LoadResult readXls(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        LoadResult result;
        result.reason = Reason::FileMissing;
        result.detail = path;
        return result;
    }
    const QByteArray naam = QFile::encodeName(path);
    GError_ err;
    Ref<GsfInput> input(gsf_input_stdio_new(naam.constData(), &err.e));
    if (!input.p) {
        LoadResult result;
        result.reason = Reason::CannotOpen;
        result.detail = err.text();
        return result;
    }
    return readWorkbook(input.p);
}

bool isEncryptedPackage(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;
    quietGsf();
    Ref<GsfInput> input(gsf_input_memory_new(data, gsf_off_t(size), FALSE));
    if (!input.p) return false;
    GError_ err;
    Ref<GsfInfile> ole(gsf_infile_msole_new(input.p, &err.e));
    if (!ole.p) return false;
    for (int i = 0; i < gsf_infile_num_children(ole.p); ++i) {
        const char* name = gsf_infile_name_by_index(ole.p, i);
        if (name && g_ascii_strcasecmp(name, "EncryptedPackage") == 0) return true;
    }
    return false;
}

LoadResult readXlsData(const std::uint8_t* data, std::size_t size) {
    Ref<GsfInput> input(gsf_input_memory_new(data, gsf_off_t(size), FALSE));
    if (!input.p) {
        LoadResult result;
        result.reason = Reason::NotXls;
        return result;
    }
    return readWorkbook(input.p);
}

}  // namespace Conversie::workbook
