#include "settings/Language.h"

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Meldingen.h"
#include "platform/Paths.h"
#include "settings/SqlDb.h"

#include <QDir>

namespace Conversie {

QString sTaalCode;

namespace {

void resetTaal() { sTaalCode.clear(); }

// The language code chooses one of these fixed statements; it never becomes part of SQL itself.
// Each row gives the text of the language, then the Dutch and the English one for batch mode.
const char* queryFor(const QString& code) {
    if (code == u"NL") return "SELECT ID, NL, NL, EN FROM language";
    if (code == u"EN") return "SELECT ID, EN, NL, EN FROM language";
    if (code == u"DE") return "SELECT ID, DE, NL, EN FROM language";
    if (code == u"FR") return "SELECT ID, FR, NL, EN FROM language";
    return nullptr;
}

}  // namespace

bool LaadTaalTeksten(const QString& taalCode) {
    RegisterReset(&resetTaal);
    const char* sql = queryFor(taalCode);
    if (!sql) return false;
    SqlDb db = SqlDb::open(QDir(platform::resourcesFolder()).filePath(QStringLiteral("Language.db")), QByteArray(),
                           SqlDb::Mode::ReadOnly);
    if (!db) return false;
    try {
        SqlStatement rows = db.prepare(sql);
        while (rows.next()) {
            bool ok = false;
            const int id = rows.text(0).toInt(&ok);
            if (ok) Melding::bZetTekst(id, rows.text(1), rows.text(2), rows.text(3));
        }
    } catch (const SqlError&) {
        return false;
    }
    ErrorLog::sLogTaal = taalCode;
    return true;
}

}  // namespace Conversie
