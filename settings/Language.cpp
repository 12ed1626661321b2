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

// The language and the file of the texts in the tables, while they are the ones last loaded.
QString geladenTaal;
QString geladenPad;

void resetTaal() {
    sTaalCode.clear();
    geladenTaal.clear();
    geladenPad.clear();
}

QString sTaalbestand() { return QDir(platform::resourcesFolder()).filePath(QStringLiteral("Language.db")); }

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
    const QString pad = sTaalbestand();
    SqlDb db = SqlDb::open(pad, QByteArray(), SqlDb::Mode::ReadOnly);
    if (!db) return false;
    // From here on the tables may change: a read that fails halfway leaves them mixed.
    geladenTaal.clear();
    geladenPad.clear();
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
    geladenTaal = taalCode;
    geladenPad = pad;
    return true;
}

bool LaadTaalTekstenEenmaal(const QString& taalCode) {
    RegisterReset(&resetTaal);
    if (!geladenTaal.isEmpty() && taalCode == geladenTaal && sTaalbestand() == geladenPad) {
        ErrorLog::sLogTaal = taalCode;
        return true;
    }
    return LaadTaalTeksten(taalCode);
}

}  // namespace Conversie
