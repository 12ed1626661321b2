#include "settings/SqlDb.h"

#include <sqlite3.h>

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray privateFolder;  // encoded, absolute and clean; empty for none

// Whether `path` names an entry of the private folder, also when SQLite spells the folder another
// way (through a link on the way to it); the folder itself lies outside it. A folder that cannot be
// looked at counts as the private one, while that one is there.
bool inPrivateFolder(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (privateFolder.isEmpty() || !slash) return false;
    const QByteArray folder = slash == path ? QByteArray("/") : QByteArray(path, slash - path);
    if (folder == privateFolder) return true;
    struct stat entry {};
    struct stat own {};
    if (::stat(privateFolder.constData(), &own) != 0) return false;
    if (::stat(folder.constData(), &entry) != 0) return true;
    return entry.st_dev == own.st_dev && entry.st_ino == own.st_ino;
}

// SQLite's open(2). In the private folder only a regular file opens.
int openFile(const char* path, int flags, int mode) {
    if (!inPrivateFolder(path)) return ::open(path, flags, mode);
    const platform::Opened o = platform::openRegular(QFile::decodeName(path), flags, unsigned(mode));
    if (o.fd < 0) errno = o.error;
    return o.fd;
}

// SQLite's readlink(2), with which it takes a database's name to where a link under it leads before
// it opens anything: a link in the private folder is not followed, and the database does not open.
ssize_t readLink(const char* path, char* buffer, size_t size) {
    if (!inPrivateFolder(path)) return ::readlink(path, buffer, size);
    errno = ELOOP;
    return -1;
}

bool installOpen() {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs && vfs->iVersion >= 3 && vfs->xSetSystemCall &&
           vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openFile)) == SQLITE_OK &&
           vfs->xSetSystemCall(vfs, "readlink", reinterpret_cast<sqlite3_syscall_ptr>(&readLink)) == SQLITE_OK;
}

QString lastError(sqlite3* db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }

// The cipher settings are fixed so that a later SQLCipher with other defaults opens the same file.
// Settings the library does not know are ignored by it.
const char* const kCipherSettings[] = {
    "PRAGMA cipher_page_size = 1024;",
    "PRAGMA kdf_iter = 64000;",
    "PRAGMA cipher_use_hmac = ON;",
    "PRAGMA cipher_hmac_algorithm = HMAC_SHA1;",
    "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA1;",
};

}  // namespace

SqlDb::~SqlDb() {
    if (db_ && eigen_) sqlite3_close_v2(db_);
}

SqlDb::SqlDb(SqlDb&& other) noexcept : db_(other.db_), eigen_(other.eigen_) { other.db_ = nullptr; }

SqlDb& SqlDb::operator=(SqlDb&& other) noexcept {
    if (this != &other) {
        if (db_ && eigen_) sqlite3_close_v2(db_);
        db_ = other.db_;
        eigen_ = other.eigen_;
        other.db_ = nullptr;
    }
    return *this;
}

SqlDb SqlDb::geleend() const {
    SqlDb db(db_);
    db.eigen_ = false;
    return db;
}

void ZetSqliteGeheugen() {
    // A connection's page cache takes its pages as they are read, not 20 slots at its first read:
    // the program opens small databases a few times per run, and each slot made is memory touched.
    static const bool gezet = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    Q_UNUSED(gezet);
}

void SqlDb::setPrivateFolder(const QString& folder) {
    privateFolder = folder.isEmpty() ? QByteArray() : QFile::encodeName(QDir(folder).absolutePath());
}

SqlDb SqlDb::open(const QString& path, const QByteArray& key, Mode mode, QString* error) {
    ZetSqliteGeheugen();
    static const bool eigenOpen = installOpen();
    Q_UNUSED(eigenOpen);
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return SqlDb();
    };
    if (mode != Mode::Create && !QFile::exists(path)) return fail(QStringLiteral("file not found"));

    int flags = SQLITE_OPEN_FULLMUTEX;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create) flags |= SQLITE_OPEN_CREATE;

    sqlite3* raw = nullptr;
    // The path as the private folder is known, so that SQLite's own paths compare with it.
    const QByteArray naam = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const int rc = sqlite3_open_v2(naam.constData(), &raw, flags, nullptr);
    SqlDb db(raw);
    if (rc != SQLITE_OK) return fail(lastError(raw));
    sqlite3_extended_result_codes(raw, 1);

    if (!key.isEmpty()) {
        // A raw key as a blob literal: no key derivation runs on open.
        const QByteArray literal = "x'" + key.toHex() + "'";
        if (sqlite3_key(raw, literal.constData(), int(literal.size())) != SQLITE_OK) return fail(lastError(raw));
        for (const char* pragma : kCipherSettings) {
            if (sqlite3_exec(raw, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(lastError(raw));
        }
    }
    // Touch the schema: with a wrong key this is where the file proves unreadable.
    if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(lastError(raw));
    return db;
}

void SqlDb::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : lastError(db_);
        sqlite3_free(message);
        throw SqlError(rc, text);
    }
}

SqlStatement SqlDb::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) throw SqlError(rc, lastError(db_));
    return SqlStatement(db_, stmt);
}

QString SqlDb::errorMessage() const { return lastError(db_); }
qint64 SqlDb::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

SqlStatement::~SqlStatement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    other.stmt_ = nullptr;
}

void SqlStatement::check(int rc) const {
    if (rc != SQLITE_OK) throw SqlError(rc, lastError(db_));
}

SqlStatement& SqlStatement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    check(sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

SqlStatement& SqlStatement::bind(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

SqlStatement& SqlStatement::bindInt64(int index, qint64 value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

SqlStatement& SqlStatement::bindNull(int index) {
    check(sqlite3_bind_null(stmt_, index));
    return *this;
}

bool SqlStatement::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqlError(rc, lastError(db_));
}

void SqlStatement::run() {
    while (next()) {
    }
}

void SqlStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqlStatement::columnCount() const { return sqlite3_column_count(stmt_); }

QString SqlStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QString SqlStatement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!data) return QString();
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

double SqlStatement::real(int column) const { return sqlite3_column_double(stmt_, column); }
qint64 SqlStatement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }
bool SqlStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// A savepoint begins a transaction of its own, or nests in one that is open already (that of a
// settings session); its release then commits, or leaves the commit to the outer transaction.
SqlTransaction::SqlTransaction(SqlDb& db) : db_(db) { db_.exec("SAVEPOINT kastrel;"); }

SqlTransaction::~SqlTransaction() {
    if (done_) return;
    try {
        db_.exec("ROLLBACK TO kastrel;");
        db_.exec("RELEASE kastrel;");
    } catch (const SqlError&) {
        // The transaction may already be gone with the failure that brought us here.
    }
}

void SqlTransaction::commit() {
    db_.exec("RELEASE kastrel;");
    done_ = true;
}
