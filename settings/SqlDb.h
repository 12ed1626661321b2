#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// A failed statement once connected: carries the database's message.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const QString& message) : std::runtime_error(message.toStdString()), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

class SqlStatement;

// One connection to an SQLite database, encrypted with a raw 256-bit key or plain. Closed when it
// goes out of scope. Every statement's result is checked; failures throw SqlError.
class SqlDb {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    SqlDb() = default;
    ~SqlDb();
    SqlDb(SqlDb&& other) noexcept;
    SqlDb& operator=(SqlDb&& other) noexcept;
    SqlDb(const SqlDb&) = delete;
    SqlDb& operator=(const SqlDb&) = delete;

    // Opens the file; `key` is 32 raw bytes, or empty for a plain database. With a key, the
    // connection is only returned when the key fits the file. On failure `error` tells why.
    static SqlDb open(const QString& path, const QByteArray& key, Mode mode, QString* error = nullptr);
    // The folder (the settings folder) in which SQLite opens its files, a database and the journal
    // beside it, only as regular files: without following a link and without waiting. Elsewhere (the
    // program's own databases) they open as they are.
    static void setPrivateFolder(const QString& folder);

    bool isOpen() const { return db_ != nullptr; }
    explicit operator bool() const { return isOpen(); }

    void exec(const char* sql);
    SqlStatement prepare(const char* sql);
    QString errorMessage() const;
    qint64 lastInsertRowId() const;

    // A second handle to this connection that leaves it open when it goes out of scope; it must
    // not outlive this one.
    SqlDb geleend() const;

private:
    explicit SqlDb(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
    bool eigen_ = true;  // closes the connection at the end
};

class SqlStatement {
public:
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    SqlStatement& operator=(SqlStatement&&) = delete;

    // Parameters count from 1.
    SqlStatement& bind(int index, const QString& text);
    SqlStatement& bind(int index, double value);
    SqlStatement& bindInt64(int index, qint64 value);
    SqlStatement& bindNull(int index);

    // Steps once: true when a row is ready, false when done.
    bool next();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QString text(int column) const;  // columns count from 0; NULL gives ""
    double real(int column) const;
    qint64 int64(int column) const;
    bool isNull(int column) const;

private:
    friend class SqlDb;
    SqlStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    void check(int rc) const;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Sets how SQLite takes memory, once, before the first connection (SqlDb::open does it).
void ZetSqliteGeheugen();

// BEGIN on construction; rolls back unless commit() ran.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlDb& db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    void commit();

private:
    SqlDb& db_;
    bool done_ = false;
};
