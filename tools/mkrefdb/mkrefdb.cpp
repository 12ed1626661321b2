// mkrefdb: builds the read-only reference databases that ship in the resources folder.
//
//   mkrefdb bic      <biccodes.tsv> <biccodes.db>
//   mkrefdb currency <iso_4217.json> <nl.mo> <de.mo> <fr.mo> <curiso.db>
//   mkrefdb language <language.tsv> <Language.db>
//
// The sources are UTF-8 text with tab-separated fields and one header line; empty lines are
// skipped. In biccodes.tsv a line starting with '#' is a comment. In language.tsv a text may hold
// the escapes \n, \t and \\. Any malformed line stops the run with its line number and exit
// code 1; the database is written to a temporary file and only renamed into place when complete,
// so a failed run leaves none. With the same SQLite library, the same sources give the same bytes.

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Turns checked text sources into small SQLite files, one build function per kind of database.
// Each build function parses and checks its whole source in memory first and opens an Output only
// when the rows are ready, so a bad source never starts a database. Problems travel as a thrown
// Failure whose message already names the file and, where known, the line or entry. The exception
// unwinds through Output, which drops its temporary file, up to main, which prints the text and
// returns the exit code.
struct Failure : std::runtime_error {
    explicit Failure(const QString& message) : std::runtime_error(message.toStdString()) {}
};

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Failure(path + QStringLiteral(": cannot open: ") + f.errorString());
    // readAll() returns whatever it managed to read even when reading breaks off, so the error
    // state is checked afterwards; without that a truncated source could pass as a complete one.
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw Failure(path + QStringLiteral(": cannot read: ") + f.errorString());
    return bytes;
}

// `where` becomes the start of the error message, so callers pass a position such as path:line.
// Stateless treats the bytes as one whole text, not as a chunk with more to follow.
QString decodeUtf8(const QByteArray& bytes, const QString& where) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is assigned to the QString, so hasError() has a meaning
    // only after this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) throw Failure(where + QStringLiteral(": not valid UTF-8"));
    return text;
}

// One line of a tab-separated source, split into its fields.
struct Line {
    // Counted from 1 in the source file, with skipped lines included, so that messages point at
    // the right place in an editor.
    int number = 0;
    QStringList fields;
};

// Splits a tab-separated source into lines; the first non-comment line must be `header`.
QList<Line> readTsv(const QString& path, const QStringList& header, bool allowComments) {
    QByteArray bytes = readFile(path);
    // A UTF-8 byte order mark would otherwise stick to the first header field and make the header
    // comparison fail.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QList<Line> lines;
    bool headerSeen = false;
    // Splitting the raw bytes is sound because the byte for a newline never occurs inside a
    // multi-byte UTF-8 character. Decoding line by line afterwards lets an encoding error name its
    // line. A final newline yields one empty last item, which the loop skips.
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const int number = int(i) + 1;
        const QString where = QStringLiteral("%1:%2").arg(path).arg(number);
        QByteArray lineBytes = raw[i];
        // Files with CRLF line ends leave a carriage return here; kept, it would become part of
        // the last field.
        if (lineBytes.endsWith('\r')) lineBytes.chop(1);
        if (lineBytes.isEmpty()) continue;
        if (allowComments && lineBytes.startsWith('#')) continue;
        // Empty fields are kept, so "a<TAB><TAB>b" gives three fields and a stray tab at the end
        // of a line shows up as one field too many.
        const QStringList fields = decodeUtf8(lineBytes, where).split(u'\t');
        if (!headerSeen) {
            if (fields != header)
                throw Failure(where + QStringLiteral(": header must be \"%1\"").arg(header.join(QStringLiteral("<TAB>"))));
            headerSeen = true;
            continue;
        }
        // From here on the callers may index fields by header position without checking the size.
        if (fields.size() != header.size())
            throw Failure(where + QStringLiteral(": %1 fields, %2 expected").arg(fields.size()).arg(header.size()));
        lines.append({number, fields});
    }
    if (!headerSeen) throw Failure(path + QStringLiteral(": no header line"));
    // A source with only a header counts as an error, so no empty table is built from it.
    if (lines.isEmpty()) throw Failure(path + QStringLiteral(": no data lines"));
    return lines;
}

// A database being written to `target + ".tmp"`; commit() moves it into place.
class Output {
public:
    // Removes an earlier target as well as a leftover temporary file, then opens a fresh database
    // and one transaction that lasts until commit(). The old database is therefore gone as soon as
    // construction starts, not when the new one is ready.
    explicit Output(QString target) : target_(std::move(target)), temp_(target_ + QStringLiteral(".tmp")) {
        QFile::remove(target_);
        QFile::remove(temp_);
        try {
            if (sqlite3_open_v2(QFile::encodeName(temp_).constData(), &db_,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
                fail(QStringLiteral("cannot create"));
            exec("BEGIN");
        } catch (...) {
            // A destructor does not run for an object whose constructor threw, so the handle and
            // the temporary file are cleaned up here. SQLite usually hands out a handle even when
            // opening fails, and that handle needs closing too.
            discard();
            throw;
        }
    }
    // After a successful commit() this does nothing, as the handle is null and committed_ is set.
    // On any other way out it closes the database and deletes the temporary file.
    ~Output() { discard(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // The text is copied before sqlite3_free() releases it. SQLite may leave the message
            // null, hence the fallback.
            const QString text = QString::fromUtf8(message ? message : "unknown error");
            sqlite3_free(message);
            throw Failure(target_ + QStringLiteral(": ") + text);
        }
    }

    // Inserts the rows with one prepared statement of as many parameters as a row has values.
    void insert(const char* sql, const QList<QList<QVariant>>& rows) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK) fail(QStringLiteral("prepare"));
        // Finalizes the statement on every way out, exceptions included. A statement still open
        // would make sqlite3_close() in commit() report the database as busy.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
        for (const auto& row : rows) {
            for (qsizetype c = 0; c < row.size(); ++c) {
                // SQLite numbers parameters from 1, while the row counts from 0.
                const int index = int(c) + 1;
                int rc;
                // An int is bound as an integer and all other values as text. Codes such as "008"
                // must therefore reach this point as strings to keep their leading zeros.
                if (row[c].typeId() == QMetaType::Int) {
                    rc = sqlite3_bind_int(raw, index, row[c].toInt());
                } else {
                    const QByteArray utf8 = row[c].toString().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because
                    // utf8 is destroyed before sqlite3_step() runs.
                    rc = sqlite3_bind_text(raw, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                }
                if (rc != SQLITE_OK) fail(QStringLiteral("bind"));
            }
            if (sqlite3_step(raw) != SQLITE_DONE) fail(QStringLiteral("insert"));
            // Makes the statement ready for the next row. Reset keeps the old bindings, so a row
            // shorter than the parameter list would silently reuse values of the row before it.
            if (sqlite3_reset(raw) != SQLITE_OK) fail(QStringLiteral("reset"));
        }
    }

    // The order matters: end the transaction, close the file, then rename it. Call it once, after
    // the last insert; the object has no open database afterwards.
    void commit() {
        exec("COMMIT");
        const int rc = sqlite3_close(db_);
        // Cleared before the result is checked, so that discard() cannot close the same handle a
        // second time.
        db_ = nullptr;
        if (rc != SQLITE_OK) throw Failure(target_ + QStringLiteral(": cannot close"));
        if (std::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0)
            throw Failure(target_ + QStringLiteral(": cannot rename ") + temp_ + QStringLiteral(": ") +
                          QString::fromLocal8Bit(std::strerror(errno)));
        // Set only after the rename succeeded; when an earlier step throws, the destructor still
        // removes the temporary file.
        committed_ = true;
    }

private:
    void discard() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        if (!committed_) QFile::remove(temp_);
    }
    [[noreturn]] void fail(const QString& what) {
        // db_ is null when SQLite could not even allocate a handle, and then there is no handle to
        // ask for a message.
        const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        throw Failure(target_ + QStringLiteral(": ") + what + QStringLiteral(": ") + message);
    }

    QString target_;
    QString temp_;
    sqlite3* db_ = nullptr;
    bool committed_ = false;
};

// --- biccodes.db -------------------------------------------------------------------------------

void buildBic(const QString& source, const QString& target) {
    // The patterns are static so that they are compiled once, and anchored at both ends so that a
    // longer text containing a valid code does not match.
    static const QRegularExpression nlCode(QStringLiteral("^[A-Z]{4}$"));
    static const QRegularExpression beCode(QStringLiteral("^[0-9]{3}$"));
    // Six letters and two letters or digits make 8 characters; the optional group of three makes
    // 11. Lengths 9 and 10 do not match.
    static const QRegularExpression bic(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));

    const QList<Line> lines = readTsv(
        source, {QStringLiteral("Land"), QStringLiteral("Bankcode"), QStringLiteral("BIC"), QStringLiteral("Naam"),
                 QStringLiteral("Search")},
        true);
    QList<QList<QVariant>> rows;
    QHash<QString, int> seen;
    for (const Line& line : lines) {
        const QString where = QStringLiteral("%1:%2: ").arg(source).arg(line.number);
        const QString& land = line.fields[0];
        const QString& code = line.fields[1];
        const QString& search = line.fields[4];
        if (land == u"NL") {
            if (!nlCode.match(code).hasMatch()) throw Failure(where + QStringLiteral("NL bank code must be four letters A-Z"));
        } else if (land == u"BE") {
            if (!beCode.match(code).hasMatch()) throw Failure(where + QStringLiteral("BE bank code must be three digits"));
        } else {
            throw Failure(where + QStringLiteral("country must be NL or BE"));
        }
        if (!bic.match(line.fields[2]).hasMatch())
            throw Failure(where + QStringLiteral("\"%1\" is not a BIC of 8 or 11 characters").arg(line.fields[2]));
        // Search repeats the first two columns as one key: land "BE" with code "001" must give
        // "BE001". Since it is derived, checking it for duplicates below also checks the pair of
        // country and bank code.
        if (search != land + code) throw Failure(where + QStringLiteral("Search must be %1").arg(land + code));
        if (const auto it = seen.constFind(search); it != seen.cend())
            throw Failure(where + QStringLiteral("%1 already on line %2").arg(search).arg(*it));
        // Keeps the line number so that a later duplicate can name the line it clashes with. Only
        // the key must be unique; several bank codes may share one BIC.
        seen.insert(search, line.number);
        // The order of the values must match the columns of the CREATE TABLE below, as the INSERT
        // names no columns.
        rows.append({land, code, line.fields[2], line.fields[3], search});
    }

    Output out(target);
    out.exec("CREATE TABLE biccodes (Land TEXT, Bankcode TEXT, BIC TEXT, Naam TEXT, Search TEXT)");
    out.insert("INSERT INTO biccodes VALUES (?, ?, ?, ?, ?)", rows);
    out.commit();
}

// --- curiso.db ---------------------------------------------------------------------------------

quint32 readU32(const QByteArray& bytes, qsizetype at, bool bigEndian) {
    // Builds the number from single bytes, so the result does not depend on the byte order or
    // alignment rules of the machine. There is no range check: the caller must make sure that at +
    // 4 bytes exist. The casts come before the shifts because a byte of 0x80 or more shifted by 24
    // would overflow a signed int.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return bigEndian ? (quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]))
                     : (quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | quint32(p[0]));
}

// A plural entry holds its forms separated by NUL bytes; the first is the singular.
QByteArray firstForm(const QByteArray& entry) {
    // For the bytes "day", NUL, "days" this returns "day"; an entry without a NUL comes back
    // whole.
    const qsizetype end = entry.indexOf('\0');
    return end < 0 ? entry : entry.first(end);
}

// The translations of a gettext catalogue (.mo), by untranslated text. Entries with a context are
// left out; of a plural entry the singular forms are kept.
QHash<QByteArray, QString> readCatalogue(const QString& path) {
    const QByteArray bytes = readFile(path);
    const auto bad = [&](const QString& why) { return Failure(path + QStringLiteral(": not a gettext catalogue: ") + why); };
    // The fixed header of a .mo file is seven 32-bit numbers, 28 bytes, so the header reads below
    // stay in range.
    if (bytes.size() < 28) throw bad(QStringLiteral("too short"));
    bool bigEndian;
    // The magic number tells the byte order: the bytes DE 12 04 95 give 0x950412de when read as
    // little-endian, and the reverse sequence gives it as big-endian. All later reads use the
    // order found here.
    if (readU32(bytes, 0, false) == 0x950412deu)
        bigEndian = false;
    else if (readU32(bytes, 0, true) == 0x950412deu)
        bigEndian = true;
    else
        throw bad(QStringLiteral("wrong magic number"));
    // The high 16 bits hold the major revision; 0 and 1 are accepted with any minor revision.
    if ((readU32(bytes, 4, bigEndian) >> 16) > 1) throw bad(QStringLiteral("unknown revision"));
    // Held in 64 bits so that count * 8 and the sums below cannot wrap around, as they could in 32
    // bits with a damaged file.
    const quint64 count = readU32(bytes, 8, bigEndian);
    const quint64 originals = readU32(bytes, 12, bigEndian);
    const quint64 translations = readU32(bytes, 16, bigEndian);
    const quint64 size = quint64(bytes.size());
    if (originals + count * 8 > size || translations + count * 8 > size) throw bad(QStringLiteral("tables out of range"));

    // Reads string i through a table of 8-byte pairs, length first and offset second. With a table
    // at 28, string 2 has its length at 44 and its offset at 48. The length leaves out the closing
    // NUL, so that byte must also lie inside the file and be zero.
    const auto string = [&](quint64 table, quint64 i) {
        const quint64 length = readU32(bytes, qsizetype(table + i * 8), bigEndian);
        const quint64 offset = readU32(bytes, qsizetype(table + i * 8 + 4), bigEndian);
        if (offset + length >= size || bytes[qsizetype(offset + length)] != '\0')
            throw bad(QStringLiteral("string %1 out of range").arg(i));
        return bytes.mid(qsizetype(offset), qsizetype(length));
    };

    QHash<QByteArray, QString> out;
    bool utf8 = false;
    for (quint64 i = 0; i < count; ++i) {
        const QByteArray original = string(originals, i);
        const QByteArray translated = string(translations, i);
        // The entry with the empty original is the catalogue's header, whose text declares the
        // charset. It is not a translation and must not get into the result.
        if (original.isEmpty()) {
            utf8 = translated.toLower().contains("charset=utf-8");
            continue;
        }
        // gettext puts the byte 0x04 between a context and its text.
        if (original.contains('\x04')) continue;
        const QByteArray key = firstForm(original);
        const QByteArray value = firstForm(translated);
        // An untranslated entry is left out, so that a lookup falls back to the caller's default
        // instead of an empty name.
        if (!value.isEmpty()) out.insert(key, decodeUtf8(value, path + QStringLiteral(": entry %1").arg(i)));
    }
    if (!utf8) throw bad(QStringLiteral("header does not declare charset=UTF-8"));
    return out;
}

// `catalogues` must come in the order Dutch, German, French, because their names are appended to
// each row in that order and land in the columns NaamNL, NaamDE and NaamFR.
void buildCurrency(const QString& json, const QStringList& catalogues, const QString& target) {
    static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
    static const QRegularExpression numeric(QStringLiteral("^[0-9]{3}$"));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(readFile(json), &error);
    if (doc.isNull()) throw Failure(json + QStringLiteral(": ") + error.errorString() + QStringLiteral(" at offset %1").arg(error.offset));
    // If the document is not an object, object() is empty and the value is undefined, so the next
    // check rejects that case too.
    const QJsonValue list = doc.object().value(QStringLiteral("4217"));
    if (!list.isArray() || list.toArray().isEmpty()) throw Failure(json + QStringLiteral(": no \"4217\" list"));

    QList<QHash<QByteArray, QString>> translations;
    for (const QString& path : catalogues) translations.append(readCatalogue(path));

    QList<QList<QVariant>> rows;
    QSet<QString> seen;
    const QJsonArray entries = list.toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // An item that is not an object becomes an empty one, and a missing or non-text value
        // becomes an empty string. Both then fail the checks below, so a numeric code written as a
        // JSON number is refused.
        const QJsonObject entry = entries[i].toObject();
        const QString alpha = entry.value(QStringLiteral("alpha_3")).toString();
        const QString name = entry.value(QStringLiteral("name")).toString();
        const QString number = entry.value(QStringLiteral("numeric")).toString();
        const QString where = json + QStringLiteral(": entry %1 (%2): ").arg(i + 1).arg(alpha);
        if (!code.match(alpha).hasMatch()) throw Failure(where + QStringLiteral("alpha_3 must be three letters A-Z"));
        if (name.trimmed().isEmpty()) throw Failure(where + QStringLiteral("no name"));
        if (!numeric.match(number).hasMatch()) throw Failure(where + QStringLiteral("numeric must be three digits"));
        if (seen.contains(alpha)) throw Failure(where + QStringLiteral("code occurs twice"));
        seen.insert(alpha);
        QList<QVariant> row{alpha, name};
        // A name a catalogue lacks stays English, as gettext itself would show it.
        for (const auto& t : translations) row.append(t.value(name.toUtf8(), name));
        // Stays text, so that "008" does not turn into 8.
        row.append(number);
        rows.append(row);
    }
    // Makes the row order independent of the order in the JSON file. The codes are unique by now,
    // so no two rows compare equal and the result is fully determined.
    std::sort(rows.begin(), rows.end(),
              [](const QList<QVariant>& a, const QList<QVariant>& b) { return a[0].toString() < b[0].toString(); });

    Output out(target);
    out.exec("CREATE TABLE isovaluta (CURcode TEXT, Naam TEXT, NaamNL TEXT, NaamDE TEXT, NaamFR TEXT, Nummer TEXT)");
    out.insert("INSERT INTO isovaluta VALUES (?, ?, ?, ?, ?, ?)", rows);
    out.commit();
}

// --- Language.db -------------------------------------------------------------------------------

QString unescape(const QString& text, const QString& where) {
    // Works from left to right and consumes each escape as a pair. Two backslashes followed by n
    // therefore give one backslash and the letter n, not a line break.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end gets a null character here, matches no escape and is
        // reported as an error.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'\\')
            out += u'\\';
        else
            throw Failure(where + QStringLiteral("unknown escape; use \\n, \\t or \\\\"));
        // Skips the second character of the escape; the loop itself steps over the backslash.
        ++i;
    }
    return out;
}

void buildLanguage(const QString& source, const QString& target) {
    // Allows 0 or one to four digits without a leading zero, so "7" passes and "007" does not.
    // Each ID thus has a single spelling.
    static const QRegularExpression number(QStringLiteral("^(0|[1-9][0-9]{0,3})$"));
    const QStringList header{QStringLiteral("ID"), QStringLiteral("NL"), QStringLiteral("EN"), QStringLiteral("DE"),
                             QStringLiteral("FR")};
    const QList<Line> lines = readTsv(source, header, false);
    QList<QList<QVariant>> rows;
    QHash<int, int> seen;
    for (const Line& line : lines) {
        const QString where = QStringLiteral("%1:%2: ").arg(source).arg(line.number);
        // toInt() gives 0 for text that is no number, and 0 is a valid ID, so the pattern in the
        // next check is what rejects such text. "750" fits the pattern but falls in the gap, and
        // "2000" lies above the range.
        const int id = line.fields[0].toInt();
        // Interface texts 0 to 500, the program's own messages 1000 to 1999.
        if (!number.match(line.fields[0]).hasMatch() || (id > 500 && id < 1000) || id > 1999)
            throw Failure(where +
                          QStringLiteral("ID \"%1\" must be a number from 0 to 500 or from 1000 to 1999").arg(line.fields[0]));
        if (const auto it = seen.constFind(id); it != seen.cend())
            throw Failure(where + QStringLiteral("ID %1 already on line %2").arg(id).arg(*it));
        seen.insert(id, line.number);
        // Stored as an int, so that insert() binds it as an integer for the ID column.
        QList<QVariant> row{id};
        for (qsizetype c = 1; c < header.size(); ++c) {
            // Every language must have a text for every ID; the header supplies the name of the
            // missing one for the message.
            if (line.fields[c].isEmpty()) throw Failure(where + QStringLiteral("empty %1 text").arg(header[c]));
            row.append(unescape(line.fields[c], where));
        }
        rows.append(row);
    }

    Output out(target);
    out.exec("CREATE TABLE language (ID integer, NL text, EN text, DE text, FR text)");
    out.insert("INSERT INTO language VALUES (?, ?, ?, ?, ?)", rows);
    out.commit();
}

int usage() {
    std::fputs("usage: mkrefdb bic <biccodes.tsv> <out.db>\n"
               "       mkrefdb currency <iso_4217.json> <nl.mo> <de.mo> <fr.mo> <out.db>\n"
               "       mkrefdb language <language.tsv> <out.db>\n",
               stderr);
    // Differs from the 1 of a failed run, so a calling script can tell wrong arguments from bad
    // data.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QFile::decodeName(argv[i]);
    // The target is the last argument in all three forms. Without arguments the index is -1, for
    // which value() returns an empty string.
    const QString target = args.value(args.size() - 1);
    try {
        if (args.size() == 3 && args[0] == u"bic")
            buildBic(args[1], target);
        else if (args.size() == 6 && args[0] == u"currency")
            buildCurrency(args[1], args.mid(2, 3), target);
        else if (args.size() == 3 && args[0] == u"language")
            buildLanguage(args[1], target);
        else
            return usage();
    } catch (const std::exception& e) {
        // A source error is thrown before any Output exists, so a database from an earlier run
        // would still be there. Removing it keeps a build from going on with stale data.
        QFile::remove(target);
        std::fprintf(stderr, "mkrefdb: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
