// XML workbooks (.xlsx): the zip archive through minizip, every part through liborcus's XML parser.
// What is read: the package relationships to the workbook part, the workbook (its first sheet and
// its date system), the workbook relationships to the sheet, the shared texts and the styles, the
// number formats that make a number a date, and the cells of the sheet with their cached values.
#include "import/workbook/Readers.h"

#include <orcus/sax_parser.hpp>
#include <unzip.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Conversie::workbook {

namespace {

// A reason to stop reading, with the part it is about and its other value.
struct ReadError {
    Reason reason = Reason::None;
    QString part;
    QString detail;
};

[[noreturn]] void fail(Reason reason, const QString& part = QString(), const QString& detail = QString()) {
    throw ReadError{reason, part, detail};
}

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Adds UTF-8 characters to the sheet's open text, decoded a slice at a time so that a long text
// is never held twice; beyond the budget of all texts the workbook is not read. False, and the
// rest left out, once the open text is longer than a cell holds: it then holds at most one slice
// more than that.
[[nodiscard]] bool appendUtf8(Sheet& sheet, std::string_view s) {
    constexpr std::size_t kSlice = 1 << 16;
    while (!s.empty()) {
        std::size_t n = std::min(s.size(), kSlice);
        // A slice ends before the first byte of a character, not inside one.
        if (n < s.size())
            for (std::size_t back = 0; back < 3 && n > 1 && (std::uint8_t(s[n]) & 0xC0) == 0x80; ++back) --n;
        if (!sheet.appendText(fromUtf8(s.substr(0, n)))) fail(textBudgetReason(sheet));
        if (sheet.openTextSize() > kMaxCellChars) return false;
        s.remove_prefix(n);
    }
    return true;
}

void endText(Sheet& sheet, int& index) {
    index = sheet.endText();
    if (index < 0) fail(textBudgetReason(sheet));
}

// The zip reader's file calls over bytes in memory.
struct Memory {
    const char* data;
    std::uint64_t size;
    std::uint64_t pos = 0;

    static voidpf open(voidpf opaque, const void*, int) { return opaque; }
    static uLong read(voidpf, voidpf stream, void* buf, uLong n) {
        Memory& m = *static_cast<Memory*>(stream);
        const std::uint64_t k = std::min<std::uint64_t>(n, m.size - std::min(m.pos, m.size));
        if (k) std::memcpy(buf, m.data + m.pos, std::size_t(k));
        m.pos += k;
        return uLong(k);
    }
    static uLong write(voidpf, voidpf, const void*, uLong) { return 0; }
    static ZPOS64_T tell(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->pos; }
    static long seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
        Memory& m = *static_cast<Memory*>(stream);
        const std::uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? m.pos : m.size;
        // The zip reader steps back by an offset that wraps around (it reads the extra field of
        // a directory entry twice): the position is taken modulo 2^64, as a file's would be.
        const std::uint64_t to = base + offset;
        if (to > m.size) return -1;
        m.pos = to;
        return 0;
    }
    static int close(voidpf, voidpf) { return 0; }
    static int error(voidpf, voidpf) { return 0; }
};

// The parts of the archive, with their sizes checked before anything is unpacked.
class Archive {
public:
    Archive(const char* data, std::size_t size) : memory_{data, size} {
        if (isEncryptedPackage(reinterpret_cast<const std::uint8_t*>(data), size)) fail(Reason::EncryptedXlsx);
        zlib_filefunc64_def calls{&Memory::open, &Memory::read,  &Memory::write, &Memory::tell,
                                  &Memory::seek, &Memory::close, &Memory::error, &memory_};
        zip_ = unzOpen2_64("", &calls);
        if (!zip_) fail(Reason::NotZip);
        try {
            readDirectory();
        } catch (...) {
            // A constructor that throws runs no destructor.
            unzClose(zip_);
            zip_ = nullptr;
            throw;
        }
    }
    ~Archive() {
        if (zip_) unzClose(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool has(const QString& part) const { return sizes_.contains(part.toLower()); }

private:
    // The uncompressed size in the zip64 field of a directory entry whose own field says
    // 0xFFFFFFFF: it is the field's first eight bytes. Without that field, 0xFFFFFFFF itself.
    static std::uint64_t zip64Size(const std::uint8_t* extra, std::size_t size) {
        for (std::size_t at = 0; size - at >= 4;) {
            const unsigned id = extra[at] | (extra[at + 1] << 8), length = extra[at + 2] | (extra[at + 3] << 8);
            if (size - at - 4 < length) break;
            if (id == 0x0001 && length >= 8) {
                std::uint64_t v = 0;
                for (int i = 7; i >= 0; --i) v = (v << 8) | extra[at + 4 + std::size_t(i)];
                return v;
            }
            at += 4 + length;
        }
        return 0xFFFFFFFFu;
    }

    void readDirectory() {
        std::uint64_t total = 0;
        for (int rc = unzGoToFirstFile(zip_); rc == UNZ_OK; rc = unzGoToNextFile(zip_)) {
            unz_file_info64 info{};
            char name[1024];
            std::uint8_t extra[65536];
            if (unzGetCurrentFileInfo64(zip_, &info, name, sizeof name, extra, sizeof extra, nullptr, 0) != UNZ_OK)
                fail(Reason::ZipDirectoryDamaged);
            if (info.uncompressed_size == 0xFFFFFFFFu)
                info.uncompressed_size = zip64Size(extra, std::min<std::size_t>(info.size_file_extra, sizeof extra));
            if (info.uncompressed_size > kMaxXlsxPartBytes)
                fail(Reason::PartTooLarge, QString::fromUtf8(name), QString::number(info.uncompressed_size));
            total += info.uncompressed_size;
            if (total > kMaxWorkbookBytes)
                fail(Reason::UnpacksTooLarge);
            sizes_.insert(QString::fromUtf8(name).toLower(), info.uncompressed_size);
        }
    }

public:
    // The bytes of a part. No more than the directory declared is unpacked.
    std::string read(const QString& part) {
        const auto it = sizes_.constFind(part.toLower());
        if (it == sizes_.constEnd()) fail(Reason::PartMissing, part);
        const QByteArray naam = part.toUtf8();
        if (unzLocateFile(zip_, naam.constData(), 2) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK)
            fail(Reason::PartCannotOpen, part);
        // The declared size (within the size of a part) is only a claim: room for it is reserved
        // once, so the part is never copied while it grows, and filled only with the bytes that
        // really unpack; what stays unused is never touched.
        const std::size_t declared = std::size_t(it.value());
        std::string out;
        out.reserve(declared);
        char chunk[65536];
        for (;;) {
            const int n = unzReadCurrentFile(zip_, chunk, sizeof chunk);
            if (n < 0) {
                unzCloseCurrentFile(zip_);
                fail(Reason::PartDamaged, part);
            }
            if (n == 0) break;
            if (out.size() + std::size_t(n) > declared) {
                unzCloseCurrentFile(zip_);
                fail(Reason::PartLarger, part);
            }
            out.append(chunk, std::size_t(n));
        }
        if (unzCloseCurrentFile(zip_) != UNZ_OK || out.size() != declared)
            fail(Reason::PartChecksum, part);
        return out;
    }

private:
    Memory memory_;
    unzFile zip_ = nullptr;
    QHash<QString, std::uint64_t> sizes_;
};

// A name or a reference as it goes into a reason: at most 64 bytes of it.
QString shown(std::string_view s) {
    constexpr std::size_t kShown = 64;
    return s.size() <= kShown ? fromUtf8(s) : fromUtf8(s.substr(0, kShown)) + QStringLiteral("...");
}

constexpr bool isXmlChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// A reference as written, from its "&": up to its ";", or up to what cannot belong to it.
QString asWritten(std::string_view xml, std::size_t at, std::size_t end) {
    while (end < xml.size() && end - at < 64 && xml[end] > ' ' && xml[end] < 0x7F && xml[end] != '<' &&
           xml[end] != '&' && xml[end] != ';')
        ++end;
    if (end < xml.size() && xml[end] == ';') ++end;
    return shown(xml.substr(at, end - at));
}

// liborcus's parser takes the program down on a character reference beyond U+10FFFF and reads an
// entity it does not know as the text of its name. So every "&" of a part is checked before the
// parser sees it: "&#" decimal digits ";" or "&#x" hex digits ";" for a character XML allows, or one
// of XML's five entities. Also inside a comment or a CDATA section, where XML reads it as text; no
// workbook writer puts either in a part.
void checkReferences(std::string_view xml, const QString& part) {
    for (std::size_t at = xml.find('&'); at != std::string_view::npos; at = xml.find('&', at + 1)) {
        std::size_t i = at + 1;
        if (i >= xml.size() || xml[i] != '#') {
            const std::string_view name = xml.substr(i, 5);
            if (name.starts_with("amp;") || name.starts_with("lt;") || name.starts_with("gt;") ||
                name.starts_with("quot;") || name.starts_with("apos;"))
                continue;
            fail(Reason::XmlUnknownEntity, part, asWritten(xml, at, i));
        }
        ++i;
        const bool hex = i < xml.size() && xml[i] == 'x';
        if (hex) ++i;
        const std::size_t first = i;
        std::uint32_t value = 0;
        for (; i < xml.size(); ++i) {
            const char c = xml[i];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) break;
            // Beyond U+10FFFF it stays beyond; any number of leading zeros is allowed.
            value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + std::uint32_t(digit), 0x110000);
        }
        if (i > first && i < xml.size() && xml[i] == ';' && isXmlChar(value)) continue;
        fail(Reason::XmlCharReference, part, asWritten(xml, at, i));
    }
}

// liborcus copies a text or an attribute value with a reference in it whole into a buffer of its
// own; such a run is at most kMaxReferencedRun bytes long. The runs are found as the parser finds
// them: texts between tags, values between their quotes (the parser lets a value hold "<" and ">"),
// comments, CDATA sections and processing instructions stepped over.
void checkReferencedRuns(std::string_view xml, const QString& part) {
    const auto run = [&](std::size_t from, std::size_t to) {
        if (to - from > kMaxReferencedRun && xml.substr(from, to - from).find('&') != std::string_view::npos)
            fail(Reason::LongReferencedRun, part);
    };
    const auto skipTo = [&](std::size_t from, std::string_view end) {
        const std::size_t at = xml.find(end, from);
        return at == std::string_view::npos ? xml.size() : at + end.size();
    };
    std::size_t i = 0;
    while (i < xml.size()) {
        // A text, up to the next tag.
        std::size_t lt = xml.find('<', i);
        if (lt == std::string_view::npos) lt = xml.size();
        run(i, lt);
        if (lt == xml.size()) return;
        const std::string_view tag = xml.substr(lt);
        if (tag.starts_with("<!--")) {
            i = skipTo(lt + 4, "-->");
        } else if (tag.starts_with("<![CDATA[")) {
            i = skipTo(lt + 9, "]]>");
        } else if (tag.starts_with("<?")) {
            i = skipTo(lt + 2, "?>");
        } else {
            // A tag: its values between their quotes, up to its ">".
            i = lt + 1;
            while (i < xml.size() && xml[i] != '>') {
                if (xml[i] == '"' || xml[i] == '\'') {
                    std::size_t end = xml.find(xml[i], i + 1);
                    if (end == std::string_view::npos) end = xml.size();
                    run(i + 1, end);
                    i = end;
                }
                if (i < xml.size()) ++i;
            }
            if (i < xml.size()) ++i;
        }
    }
}

// The part is UTF-8 throughout: no byte outside a character, no character cut short, written in
// more bytes than it needs, a surrogate or beyond U+10FFFF. The byte that is not, counted from 1,
// goes into the reason.
void checkUtf8(std::string_view xml, const QString& part) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(xml.data());
    const std::size_t n = xml.size();
    for (std::size_t i = 0; i < n;) {
        // Eight ASCII bytes at once.
        if (n - i >= 8) {
            std::uint64_t eight;
            std::memcpy(&eight, p + i, 8);
            if ((eight & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const std::uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint8_t low = 0x80, high = 0xBF;  // the bounds of the second byte
        if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            fail(Reason::XmlNoUtf8, part, QString::number(i + 1));
        }
        if (n - i < length || p[i + 1] < low || p[i + 1] > high)
            fail(Reason::XmlNoUtf8, part, QString::number(i + 1));
        for (std::size_t k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80) fail(Reason::XmlNoUtf8, part, QString::number(i + 1));
        i += length;
    }
}

// After the root element a part holds only blanks, comments and processing instructions; the
// parser stops at the root's end tag and reads nothing after it.
void checkAfterRoot(std::string_view rest, const QString& part) {
    std::size_t i = 0;
    while (i < rest.size()) {
        const char c = rest[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        const std::string_view from = rest.substr(i);
        std::size_t end = std::string_view::npos;
        if (from.starts_with("<!--")) {
            end = from.find("-->", 4);
            if (end != std::string_view::npos && from.substr(4, end - 4).find("--") == std::string_view::npos)
                end += 3;
            else
                end = std::string_view::npos;
        } else if (from.starts_with("<?")) {
            // A processing instruction, but no second XML declaration.
            std::size_t name = 2;
            while (name < from.size() && from[name] != '?' && from[name] != ' ' && from[name] != '\t' &&
                   from[name] != '\r' && from[name] != '\n')
                ++name;
            const std::string_view target = from.substr(2, name - 2);
            const bool declaration = target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
                                     (target[2] | 0x20) == 'l';
            if (!target.empty() && !declaration) {
                end = from.find("?>", name);
                if (end != std::string_view::npos) end += 2;
            }
        }
        if (end == std::string_view::npos) fail(Reason::XmlAfterRoot, part, shown(from));
        i += end;
    }
}

QString qualifiedName(std::string_view ns, std::string_view name) {
    return ns.empty() ? shown(name) : shown(ns) + u':' + shown(name);
}

// Passes liborcus's calls on to a handler and holds the elements open: liborcus takes an end tag
// for that of any element and stops quietly at the end of a part with elements still open, so
// those are refused here. The names point into the part.
template <class Handler>
struct Checked {
    struct Name {
        std::string_view ns, name;
    };
    Handler& h;
    std::vector<Name> open;
    bool anyElement = false;
    std::size_t rootEnd = 0;  // where the root element ends: the byte after its end tag

    void doctype(const orcus::sax::doctype_declaration& d) { h.doctype(d); }
    void start_declaration(std::string_view d) { h.start_declaration(d); }
    void end_declaration(std::string_view d) { h.end_declaration(d); }
    void attribute(const orcus::sax::parser_attribute& a) { h.attribute(a); }
    void characters(std::string_view s, bool transient) { h.characters(s, transient); }
    void start_element(const orcus::sax::parser_element& e) {
        if (open.size() >= kMaxXmlDepth) fail(Reason::XmlTooDeep, h.part);
        open.push_back({e.ns, e.name});
        anyElement = true;
        h.start_element(e);
    }
    void end_element(const orcus::sax::parser_element& e) {
        if (open.empty() || open.back().ns != e.ns || open.back().name != e.name)
            fail(Reason::XmlEndTagMismatch, h.part,
                 qualifiedName(e.ns, e.name) + u' ' +
                     (open.empty() ? QString() : qualifiedName(open.back().ns, open.back().name)));
        open.pop_back();
        if (open.empty()) rootEnd = std::size_t(e.end_pos);
        h.end_element(e);
    }
    // After the parser: the part held one root element, it was closed, and nothing but blanks,
    // comments and processing instructions follow it.
    void finish(std::string_view xml) {
        if (!open.empty()) fail(Reason::XmlElementOpen, h.part, qualifiedName(open.back().ns, open.back().name));
        if (!anyElement) fail(Reason::XmlNoElement, h.part);
        checkAfterRoot(xml.substr(std::min(rootEnd, xml.size())), h.part);
    }
};

// Runs liborcus's parser over a part; a part that is no whole and valid XML is refused. Without
// `checkBytes`, the bytes were checked by a parse before.
template <class Handler>
void parse(const std::string& xml, Handler& handler, const QString& part, bool checkBytes = true) {
    handler.part = part;
    if (checkBytes) {
        checkUtf8(xml, part);
        checkReferences(xml, part);
        checkReferencedRuns(xml, part);
    }
    Checked<Handler> checked{handler, {}};
    checked.open.reserve(16);
    try {
        orcus::sax_parser<Checked<Handler>> parser(xml.data(), xml.size(), checked);
        parser.parse();
    } catch (const ReadError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        fail(Reason::NoValidXml, part, QString::fromUtf8(e.what()));
    }
    checked.finish(xml);
}

// The handler calls liborcus makes; every one is overridden where it is used.
struct Handler {
    // The attributes a handler reads, by name.
    static constexpr std::size_t kNames = 4;
    explicit Handler(std::initializer_list<std::string_view> read = {}) {
        for (std::string_view n : read) names[nameCount++] = n;
    }
    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) { clearAttributes(); }
    void end_declaration(std::string_view) { clearAttributes(); }
    void start_element(const orcus::sax::parser_element&) {}
    void end_element(const orcus::sax::parser_element&) {}
    void characters(std::string_view, bool) {}
    void attribute(const orcus::sax::parser_attribute& a) { keep(a); }
    // Attributes arrive before the start of their element. Of them only the ones read are kept,
    // the first of each name; their values mostly point into the part being parsed, and a value
    // with decoded characters is copied, as liborcus reuses its buffer. An element with more
    // attributes than any workbook writes, or a value read that is longer than any it needs, stops
    // the reading.
    QString part;
    std::string_view names[kNames];
    std::size_t nameCount = 0;
    std::string_view values[kNames];
    bool given[kNames] = {};
    std::string copies[kNames];
    std::size_t seen = 0;
    void keep(std::string_view name, const orcus::sax::parser_attribute& a) {
        if (++seen > kMaxAttributes) fail(Reason::TooManyAttributes, part);
        for (std::size_t i = 0; i < nameCount; ++i) {
            if (names[i] != name || given[i]) continue;
            if (a.value.size() > kMaxAttributeBytes) fail(Reason::LongAttribute, part);
            given[i] = true;
            values[i] = a.value;
            if (a.transient) values[i] = copies[i].assign(a.value);
            return;
        }
    }
    void keep(const orcus::sax::parser_attribute& a) { keep(a.name, a); }
    void clearAttributes() {
        seen = 0;
        for (std::size_t i = 0; i < nameCount; ++i) {
            given[i] = false;
            values[i] = {};
        }
    }
    std::string_view attr(std::string_view name) const {
        for (std::size_t i = 0; i < nameCount; ++i)
            if (names[i] == name) return values[i];
        return {};
    }
};

// A relationships part. Of its relationships the reader needs the target of one id and the first
// target of a few types; only those are kept.
struct RelsHandler : Handler {
    static constexpr const char* kTypes[] = {"/officeDocument", "/sharedStrings", "/styles"};
    RelsHandler() : Handler({"Id", "Type", "Target", "TargetMode"}) {}
    QString base;     // the folder the targets are relative to
    std::string id;   // the id whose target is wanted
    std::optional<QString> ofId;
    std::optional<QString> ofTypes[std::size(kTypes)];
    int countOf[std::size(kTypes)] = {};

    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "Relationship" && attr("TargetMode") != "External") {
            // Of two relationships with one id the last counts.
            if (!id.empty() && attr("Id") == id) ofId = resolve(base, fromUtf8(attr("Target")));
            const std::string_view type = attr("Type");
            for (std::size_t i = 0; i < std::size(kTypes); ++i) {
                if (!type.ends_with(kTypes[i])) continue;
                ++countOf[i];
                if (!ofTypes[i]) ofTypes[i] = resolve(base, fromUtf8(attr("Target")));
            }
        }
        clearAttributes();
    }

    static QString resolve(const QString& base, const QString& target) {
        QStringList path = target.startsWith(u'/') ? QStringList() : base.split(u'/', Qt::SkipEmptyParts);
        for (const QString& segment : target.split(u'/', Qt::SkipEmptyParts)) {
            if (segment == u".") continue;
            if (segment == u"..") {
                if (!path.isEmpty()) path.removeLast();
            } else {
                path << segment;
            }
        }
        return path.join(u'/');
    }
    // The target of the first relationship whose type ends in `suffix`, one of kTypes.
    const QString* ofType(std::string_view suffix) const {
        for (std::size_t i = 0; i < std::size(kTypes); ++i)
            if (suffix == kTypes[i]) return ofTypes[i] ? &*ofTypes[i] : nullptr;
        return nullptr;
    }
    // How many relationships have a type that ends in `suffix`, one of kTypes.
    int count(std::string_view suffix) const {
        for (std::size_t i = 0; i < std::size(kTypes); ++i)
            if (suffix == kTypes[i]) return countOf[i];
        return 0;
    }
};

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

QString relsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return (slash < 0 ? QString() : part.left(slash + 1)) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

RelsHandler readRels(Archive& zip, const QString& relsPart, const QString& base, const std::string& id = {}) {
    RelsHandler h;
    h.base = base;
    h.id = id;
    if (zip.has(relsPart)) parse(zip.read(relsPart), h, relsPart);
    return h;
}

bool isTrue(std::string_view v) { return v == "1" || v == "true"; }

struct WorkbookHandler : Handler {
    WorkbookHandler() : Handler({"date1904", "r:id"}) {}
    std::string firstSheetId;
    bool from1904 = false;
    bool seenSheet = false;

    void attribute(const orcus::sax::parser_attribute& a) {
        // The relationship id of a sheet is the "id" of the relationships namespace.
        if (a.name == "id" && !a.ns.empty())
            keep("r:id", a);
        else
            keep(a);
    }
    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "workbookPr") from1904 = isTrue(attr("date1904"));
        if (e.name == "sheet" && !seenSheet) {
            seenSheet = true;
            firstSheetId = std::string(attr("r:id"));
        }
        clearAttributes();
    }
};

// The shared texts: every <si>, its runs joined, phonetic runs left out.
// A text longer than a cell holds is kept empty and listed in `tooLong`: the cell that names it
// is refused.
struct SharedStringsHandler : Handler {
    Sheet* sheet = nullptr;
    int count = 0;
    bool inItem = false, inText = false, longItem = false;
    int phonetic = 0;
    std::vector<bool> tooLong;

    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "si") {
            inItem = true;
            longItem = false;
            sheet->dropText();
        } else if (e.name == "rPh") {
            ++phonetic;
        } else if (e.name == "t" && inItem && phonetic == 0) {
            inText = true;
        }
        clearAttributes();
    }
    void end_element(const orcus::sax::parser_element& e) {
        if (e.name == "si") {
            int index;
            endText(*sheet, index);
            count = index + 1;
            if (longItem) {
                if (tooLong.size() <= std::size_t(index)) tooLong.resize(std::size_t(index) + 1);
                tooLong[std::size_t(index)] = true;
            }
            inItem = false;
        } else if (e.name == "rPh") {
            --phonetic;
        } else if (e.name == "t") {
            inText = false;
        }
    }
    void characters(std::string_view s, bool) {
        if (!inText || longItem || appendUtf8(*sheet, s)) return;
        longItem = true;
        sheet->dropText();
    }
};

long toLong(std::string_view v, long otherwise = -1) {
    long n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return r.ec == std::errc() ? n : otherwise;
}

// The number formats and cell formats; as many as a workbook can have, those beyond are left out
// (a cell of such a format is no date).
struct StylesHandler : Handler {
    static constexpr long kFormats = 65536;
    StylesHandler() : Handler({"numFmtId", "formatCode"}) {}
    std::unordered_map<long, bool> customIsDate;
    std::vector<long> xfFormats;  // number format of every cell format, in order
    bool inCellXfs = false;

    void start_element(const orcus::sax::parser_element& e) {
        if (e.name == "numFmt") {
            const long id = toLong(attr("numFmtId"));
            if (id >= 0 && id < kFormats) customIsDate[id] = isDateCode(attr("formatCode"));
        } else if (e.name == "cellXfs") {
            inCellXfs = true;
        } else if (e.name == "xf" && inCellXfs && xfFormats.size() < std::size_t(kFormats)) {
            xfFormats.push_back(toLong(attr("numFmtId"), 0));
        }
        clearAttributes();
    }
    void end_element(const orcus::sax::parser_element& e) {
        if (e.name == "cellXfs") inCellXfs = false;
    }
    std::vector<bool> dateStyles() const {
        std::vector<bool> out;
        out.reserve(xfFormats.size());
        for (long id : xfFormats) {
            const auto it = customIsDate.find(id);
            out.push_back(it != customIsDate.end() ? it->second : isBuiltInDate(id));
        }
        return out;
    }
};

// "C12" -> row 11, column 2; false for an address outside the sheet sizes.
bool decodeAddress(std::string_view a, int& row, int& column) {
    std::size_t i = 0;
    long col = 0;
    for (; i < a.size() && a[i] >= 'A' && a[i] <= 'Z'; ++i) {
        col = col * 26 + (a[i] - 'A' + 1);
        if (col > kMaxXlsxColumns) return false;
    }
    if (i == 0 || i == a.size()) return false;
    long r = 0;
    for (; i < a.size(); ++i) {
        if (a[i] < '0' || a[i] > '9') return false;
        r = r * 10 + (a[i] - '0');
        if (r > kMaxXlsxRows) return false;
    }
    if (r < 1) return false;
    row = int(r - 1);
    column = int(col - 1);
    return true;
}

// A read that may come to more memory than this checks the places of the cells before it stores
// any (what a refused sheet then holds is its part and the texts).
constexpr std::uint64_t kCheckFirstBytes = 256ull << 20;

struct SheetHandler : Handler {
    SheetHandler() : Handler({"r", "t", "s", "ref"}) {}
    // Only the places of the cells, in their order, and the range they take; nothing is stored.
    bool placesOnly = false;
    int used[4] = {0, -1, 0, 0};  // first row, last row (-1: no cell), first column, last column
    Sheet* sheet = nullptr;
    const std::vector<bool>* dateStyles = nullptr;
    int sharedCount = 0;
    const std::vector<bool>* longShared = nullptr;  // the shared texts longer than a cell holds
    CellOrder order;

    int declared[4] = {-1, -1, -1, -1};  // first row, last row, first column, last column
    int row = -1, column = -1;
    // The characters of a text cell (its inline text, or the value of a formula text or an error)
    // go to the sheet's open text. Other values are short and collect in `value`; one that grows
    // longer than any number, index or date goes on in the open text (`longValue`).
    std::string type, value;
    bool inlineCell = false, textCell = false, longValue = false;
    static constexpr std::size_t kLongValue = 1024;
    long style = 0;
    bool inCell = false, inValue = false, inInline = false, inText = false, hasValue = false;
    int phonetic = 0;

    void start_element(const orcus::sax::parser_element& e) {
        const std::string_view n = e.name;
        if (n == "c") {
            startCell();
        } else if (placesOnly && n != "row") {
            // of the other elements nothing is read
        } else if (n == "v" && inCell) {
            inValue = true;
            hasValue = true;
            if (!inlineCell) {
                // Of two values the last counts.
                sheet->dropText();
                value.clear();
                longValue = false;
            }
        } else if (n == "is" && inCell) {
            inInline = true;
            hasValue = true;
            if (inlineCell) sheet->dropText();
        } else if (n == "rPh") {
            ++phonetic;
        } else if (n == "t" && inInline && phonetic == 0) {
            inText = true;
        } else if (n == "row") {
            const std::string_view r = attr("r");
            if (!r.empty()) {
                const long i = toLong(r);
                if (i < 1 || i > kMaxXlsxRows) fail(Reason::RowOutside, part, fromUtf8(r));
                row = int(i - 1);
            } else {
                ++row;
            }
            inOrder(order.row(row));
            column = -1;
        } else if (n == "dimension") {
            dimension(attr("ref"));
        }
        clearAttributes();
    }

    void end_element(const orcus::sax::parser_element& e) {
        const std::string_view n = e.name;
        if (placesOnly) return;
        if (n == "c") endCell();
        else if (n == "v") inValue = false;
        else if (n == "is") inInline = false;
        else if (n == "t") inText = false;
        else if (n == "rPh") --phonetic;
    }

    void characters(std::string_view s, bool) {
        if (placesOnly || !(inlineCell ? inText : inValue)) return;
        if (textCell || longValue) {
            if (!appendUtf8(*sheet, s)) tooLong();
            return;
        }
        value.append(s);
        if (value.size() > kLongValue) {
            if (!appendUtf8(*sheet, value)) tooLong();
            std::string().swap(value);
            longValue = true;
        }
    }

    [[noreturn]] void tooLong() const { fail(Reason::LongCellText, part, cellName(row, column)); }

    void inOrder(const CellOrder::Fault& f) const {
        if (f) fail(f.reason, part, f.detail);
    }

    void dimension(std::string_view ref) {
        const std::size_t colon = ref.find(':');
        int r0, c0, r1, c1;
        if (!decodeAddress(ref.substr(0, colon), r0, c0)) return;
        if (colon == std::string_view::npos) {
            r1 = r0;
            c1 = c0;
        } else if (!decodeAddress(ref.substr(colon + 1), r1, c1)) {
            return;
        }
        declared[0] = r0;
        declared[1] = r1;
        declared[2] = c0;
        declared[3] = c1;
    }

    void startCell() {
        const std::string_view r = attr("r");
        if (!r.empty()) {
            int rr, cc;
            if (!decodeAddress(r, rr, cc))
                fail(Reason::CellOutside, part, fromUtf8(r));
            if (row < 0) row = rr;
            column = cc;
            row = rr;
        } else {
            ++column;
            if (row < 0) row = 0;
        }
        if (column >= kMaxXlsxColumns) fail(Reason::ColumnOutside, part);
        inOrder(order.cell(row, column));
        if (placesOnly) {
            // Every cell element makes a cell, an empty one a blank.
            const bool first = used[1] < 0;
            used[0] = first ? row : std::min(used[0], row);
            used[1] = first ? row : std::max(used[1], row);
            used[2] = first ? column : std::min(used[2], column);
            used[3] = first ? column : std::max(used[3], column);
            return;
        }
        type = std::string(attr("t"));
        inlineCell = type == "inlineStr";
        textCell = inlineCell || type == "str" || type == "e";
        style = toLong(attr("s"), 0);
        inCell = true;
        hasValue = false;
        longValue = false;
        value.clear();
        sheet->dropText();
    }

    void endCell() {
        inCell = false;
        Cell c;
        if (textCell) {
            if (inlineCell || (type == "str" && hasValue)) {
                c.type = CellType::Text;
                endText(*sheet, c.text);
            } else if (hasValue && sheet->openTextSize() > 0) {
                c.type = CellType::Error;
                endText(*sheet, c.text);
            } else {
                c.type = CellType::Blank;
                sheet->dropText();
            }
            store(c);
            return;
        }
        if (!hasValue || (value.empty() && !longValue)) {
            c.type = CellType::Blank;
        } else if (type == "s") {
            const long i = toLong(value);
            if (i < 0 || i >= sharedCount) fail(Reason::MissingText, part, QString::number(i));
            if (std::size_t(i) < longShared->size() && (*longShared)[std::size_t(i)]) tooLong();
            c.type = CellType::Text;
            c.text = int(i);
        } else if (type == "b") {
            c.type = CellType::Boolean;
            c.number = isTrue(value) ? 1.0 : 0.0;
        } else if (type == "d") {
            const QDateTime t = QDateTime::fromString(fromUtf8(value), Qt::ISODate);
            c.type = CellType::Number;
            c.dateFormat = true;
            c.number = t.isValid() ? numberFromDate(t.date(), t.time().msecsSinceStartOfDay() / 1000) : -1.0;
        } else {
            double d = 0.0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), d);
            if (longValue || r.ec != std::errc() || r.ptr != value.data() + value.size()) {
                // What is no number is kept as an error text.
                c.type = CellType::Error;
                if (!longValue && !appendUtf8(*sheet, value)) tooLong();
                endText(*sheet, c.text);
            } else {
                c.type = CellType::Number;
                c.number = d;
                c.dateFormat = style >= 0 && std::size_t(style) < dateStyles->size() && (*dateStyles)[std::size_t(style)];
            }
        }
        sheet->dropText();
        store(c);
    }

    void store(const Cell& c) {
        if (!sheet->set(row, column, c))
            fail(sheet->refusedForTexts()   ? Reason::TooManyTextNames
                 : sheet->refusedForRange() ? Reason::UsedRangeTooLarge
                                            : Reason::TooManyCells,
                 part);
    }
};

}  // namespace

LoadResult readXlsx(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        LoadResult result;
        result.reason = Reason::FileMissing;
        result.detail = path;
        return result;
    }
    // The archive itself is never larger than what it may unpack to.
    if (quint64(file.size()) > kMaxWorkbookBytes) {
        LoadResult result;
        result.reason = Reason::TooLarge;
        result.detail = QString::number(kMaxWorkbookBytes);
        return result;
    }
    const QByteArray bytes = file.readAll();
    return readXlsxData(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

LoadResult readXlsxData(const std::uint8_t* data, std::size_t size) {
    LoadResult result;
    try {
        Archive zip(reinterpret_cast<const char*>(data), size);

        // Nothing is taken from the content types, but they are XML like every part read.
        if (const QString types = QStringLiteral("[Content_Types].xml"); zip.has(types)) {
            Handler none;
            parse(zip.read(types), none, types);
        }

        const RelsHandler package = readRels(zip, QStringLiteral("_rels/.rels"), QString());
        const QString* document = package.ofType("/officeDocument");
        const QString workbookPart = document ? *document : QStringLiteral("xl/workbook.xml");
        if (!zip.has(workbookPart))
            fail(Reason::PartMissing, workbookPart);

        WorkbookHandler wb;
        parse(zip.read(workbookPart), wb, workbookPart);
        const RelsHandler rels = readRels(zip, relsOf(workbookPart), folderOf(workbookPart), wb.firstSheetId);
        if (!wb.seenSheet || !rels.ofId || !zip.has(*rels.ofId))
            fail(Reason::NoSheet);

        Sheet& sheet = result.sheet;
        sheet.setDateSystem(wb.from1904 ? DateSystem::From1904 : DateSystem::From1900);

        // A workbook has one table of shared texts: with two, the cells' text numbers could name
        // either, so the workbook is not read.
        if (rels.count("/sharedStrings") > 1) fail(Reason::SharedTablesTwice, relsOf(workbookPart));
        SharedStringsHandler strings;
        strings.sheet = &sheet;
        if (const QString* r = rels.ofType("/sharedStrings"); r && zip.has(*r)) parse(zip.read(*r), strings, *r);

        StylesHandler styles;
        if (const QString* r = rels.ofType("/styles"); r && zip.has(*r)) parse(zip.read(*r), styles, *r);
        const std::vector<bool> dateStyles = styles.dateStyles();

        SheetHandler cells;
        cells.sheet = &sheet;
        cells.dateStyles = &dateStyles;
        // The shared texts are the sheet's first texts, so a cell's index is the text's.
        cells.sharedCount = strings.count;
        cells.longShared = &strings.tooLong;
        {
            // Every cell is checked against the used range before it is stored. Where the cells
            // the part may hold (one in every four bytes at most, within the cap) could take the
            // read, with the part and the texts, beyond kCheckFirstBytes, the places of all cells
            // are checked first, so that such a sheet is refused before any cell takes memory.
            const std::string xml = zip.read(*rels.ofId);
            const std::uint64_t cellBytes = std::min<std::uint64_t>(xml.size() / 4, kMaxCells) * sizeof(Cell);
            // Two bytes a character, and about 16 for the place of every text.
            const std::uint64_t textBytes = sheet.textChars() * 2 + std::uint64_t(sheet.textCount()) * 16;
            const bool checkFirst = xml.size() + cellBytes + textBytes > kCheckFirstBytes;
            if (checkFirst) {
                SheetHandler places;
                places.placesOnly = true;
                parse(xml, places, *rels.ofId);
                if (places.used[1] >= 0 &&
                    usedRangeCells(places.used[0], places.used[1], places.used[2], places.used[3]) > kMaxCells)
                    fail(Reason::UsedRangeTooLarge, *rels.ofId);
            }
            parse(xml, cells, *rels.ofId, !checkFirst);
        }
        if (!sheet.finish(cells.declared[0], cells.declared[1], cells.declared[2], cells.declared[3]))
            fail(Reason::UsedRangeTooLarge, *rels.ofId);
        result.ok = true;
    } catch (const ReadError& e) {
        result.ok = false;
        result.reason = e.reason;
        result.part = e.part;
        result.detail = e.detail;
        result.sheet = Sheet();
    } catch (const std::bad_alloc&) {
        result.ok = false;
        result.reason = Reason::OutOfMemory;
        result.sheet = Sheet();
    }
    return result;
}

}  // namespace Conversie::workbook
