#include "settings/ReferenceData.h"

#include "core/Conversie.h"
#include "platform/Paths.h"
#include "settings/SqlDb.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using DbHandle = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using StmtHandle = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

QString columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

// Appends columns `a` and `b` (counted from 0) of every row of `query` on the resources file
// `file` to `toA` and `toB`. Returns quietly when the file is missing or cannot be opened.
void loadColumns(const char* file, const char* query, int a, int b, BoundedArray<QString>& toA,
                 BoundedArray<QString>& toB) {
    const QString path = QDir(platform::resourcesFolder()).filePath(QString::fromLatin1(file));
    if (!QFileInfo(path).isFile()) return;

    sqlite3* raw = nullptr;
    ZetSqliteGeheugen();
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const DbHandle db(raw, sqlite3_close);
    if (opened != SQLITE_OK) return;

    const auto fail = [&]() {
        return std::runtime_error(std::string(file) + ": " + sqlite3_errmsg(db.get()));
    };
    sqlite3_stmt* rawStmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), query, -1, &rawStmt, nullptr) != SQLITE_OK) throw fail();
    const StmtHandle stmt(rawStmt, sqlite3_finalize);
    const int columns = sqlite3_column_count(stmt.get());
    if (columns <= std::max(a, b))
        throw std::runtime_error(std::string(file) + ": the table has " + std::to_string(columns) +
                                 " columns, at least " + std::to_string(std::max(a, b) + 1) + " needed");

    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        toA.append(columnText(stmt.get(), a));
        toB.append(columnText(stmt.get(), b));
    }
    if (rc != SQLITE_DONE) throw fail();
}

}  // namespace

namespace BICcodes {

BoundedArray<QString> sBIC("sBIC");
BoundedArray<QString> sBICzoeksleutel("sBICzoeksleutel");

namespace {

// First index of every case-folded search key, covering sBICzoeksleutel[0 .. indexed - 1].
QHash<QString, qsizetype> firstIndex;
qsizetype indexed = 0;

// The last lookup: country and bank code as given, and the index found (-1: none).
struct Laatste {
    bool geldig = false;
    QString land;
    QString bank;
    qsizetype index = -1;
} laatste;

// Brings the index in step with the key array: adds the rows appended since, or starts over when
// the array was emptied. An existing key keeps its first index.
void updateIndex() {
    const qsizetype n = sBICzoeksleutel.count();
    if (n == indexed) return;
    laatste = {};
    if (n < indexed) {
        firstIndex.clear();
        indexed = 0;
    }
    if (indexed == 0 && n > 0) firstIndex.reserve(n);
    for (; indexed < n; ++indexed) {
        const QString key = sBICzoeksleutel[indexed].toCaseFolded();
        if (!firstIndex.contains(key)) firstIndex.insert(key, indexed);
    }
}

}  // namespace

void Reset() {
    sBIC.redim(-1);
    sBICzoeksleutel.redim(-1);
    firstIndex.clear();
    indexed = 0;
    laatste = {};
}

void LaadBICcodes() {
    Conversie::RegisterReset(&Reset);
    laatste = {};
    try {
        loadColumns("biccodes.db", "SELECT * FROM 'biccodes' ORDER BY Search asc", 2, 4, sBIC, sBICzoeksleutel);
    } catch (...) {
        updateIndex();
        throw;
    }
    updateIndex();
}

QString sBICuitIBAN(const QString& iban) {
    const QStringView land = QStringView(iban).left(2);
    qsizetype lengte = 0;
    if (land.compare(u"NL", Qt::CaseInsensitive) == 0)
        lengte = 4;
    else if (land.compare(u"BE", Qt::CaseInsensitive) == 0)
        lengte = 3;
    else
        return {};
    const QStringView bank = QStringView(iban).mid(4, lengte);

    updateIndex();
    // Statements name the same bank row after row: the last answer is kept, as its index.
    if (laatste.geldig && land == laatste.land && bank == laatste.bank)
        return laatste.index < 0 ? QString() : sBIC[laatste.index];

    const QString key = (land.toString().toUpper() + bank.toString()).toCaseFolded();
    const auto it = firstIndex.constFind(key);
    laatste = {true, land.toString(), bank.toString(), it == firstIndex.cend() ? -1 : *it};
    return laatste.index < 0 ? QString() : sBIC[laatste.index];
}

}  // namespace BICcodes

namespace Valutacodes {

BoundedArray<QString> sValutaCode("sValutaCode");
BoundedArray<QString> sValutaNaam("sValutaNaam");

void Reset() {
    sValutaCode.redim(-1);
    sValutaNaam.redim(-1);
}

void LaadValutacodes() {
    Conversie::RegisterReset(&Reset);
    loadColumns("curiso.db", "SELECT * FROM isovaluta ORDER BY CURcode asc", 0, 1, sValutaCode, sValutaNaam);
}

}  // namespace Valutacodes
