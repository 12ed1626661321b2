/*
 * Stores and reads the rows of table APIconnecties, with existing rows addressed by rowid, so a
 * connection can be renamed and still be found. Each database operation first opens the database
 * and returns GeenDatabase when that fails; an SqlError from its statements is caught and becomes
 * a DatabaseFout result with the message text. The two operations that add a row share voegIn and
 * call it inside a transaction that they commit themselves. A caller tests ok() and turns a
 * failure into text with melding().
 */
#include "settings/ApiConnections.h"

#include "settings/SettingsDatabase.h"

namespace Conversie {

namespace {

const char* const kInsert =
    "INSERT INTO APIconnecties (ConnectionName, ApiType, AccesToken, RefreshToken, ExpireDateTime, Extra) "
    "VALUES (?, ?, ?, ?, ?, ?)";

ApiDbUitkomst geenDatabase() { return {ApiDbUitkomst::GeenDatabase, {}}; }
ApiDbUitkomst fout(const SqlError& e) { return {ApiDbUitkomst::DatabaseFout, QString::fromUtf8(e.what())}; }

// The name is passed separately because the one stored can differ from v.sConnectionName, and
// v.iRowID is ignored since a new row gets its own rowid. An SqlError goes through to the caller,
// which owns the transaction.
void voegIn(SqlDb& db, const QString& naam, const ApiVerbinding& v) {
    db.prepare(kInsert)
        .bind(1, naam)
        .bind(2, v.sAPItype)
        .bind(3, v.sToken)
        .bind(4, v.sRefresh)
        .bind(5, v.sExpire)
        .bind(6, QStringLiteral(""))
        .run();
}

}  // namespace

QString ApiDbUitkomst::melding(const QString& sInleiding) const {
    // NietGevonden carries no database message, so for that outcome only the lead-in comes back.
    if (soort == GeenDatabase) return QStringLiteral("Database connectie is mislukt.");
    return sInleiding + sFout;
}

ApiDbUitkomst LeesApiVerbindingen(QList<ApiVerbindingRij>& rijen) {
    SqlDb db = OpenDatabase();
    if (!db) return geenDatabase();
    // Emptied only after the database opened, so a failed open leaves the caller's list as it was.
    rijen.clear();
    try {
        SqlStatement q =
            db.prepare("SELECT rowid, ConnectionName, ApiType FROM APIconnecties ORDER BY ConnectionName ASC");
        while (q.next()) rijen.append({q.int64(0), q.text(1), q.text(2)});
    } catch (const SqlError& e) {
        return fout(e);
    }
    // The empty braces take the member defaults: soort is Gelukt and sFout is empty.
    return {};
}

ApiDbUitkomst LaadApiVerbinding(qint64 iRowID, ApiVerbinding& verbinding) {
    SqlDb db = OpenDatabase();
    if (!db) return geenDatabase();
    try {
        SqlStatement q = db.prepare(
            "SELECT ApiType, ConnectionName, AccesToken, RefreshToken, ExpireDateTime FROM APIconnecties "
            "WHERE rowid = ?");
        q.bindInt64(1, iRowID);
        if (!q.next()) return {ApiDbUitkomst::NietGevonden, {}};
        // The query gives the type before the name while the struct wants the name first, hence
        // column 1 before column 0. A change to the SELECT list must be followed here.
        verbinding = ApiVerbinding{iRowID, q.text(1), q.text(0), q.text(2), q.text(3), q.text(4)};
    } catch (const SqlError& e) {
        return fout(e);
    }
    return {};
}

ApiDbUitkomst BewaarApiVerbinding(const ApiVerbinding& v) {
    SqlDb db = OpenDatabase();
    if (!db) return geenDatabase();
    try {
        db.prepare(
              "UPDATE APIconnecties SET ApiType = ?, ConnectionName = ?, AccesToken = ?, RefreshToken = ?, "
              "ExpireDateTime = ? WHERE rowid = ?")
            .bind(1, v.sAPItype)
            .bind(2, v.sConnectionName)
            .bind(3, v.sToken)
            .bind(4, v.sRefresh)
            .bind(5, v.sExpire)
            .bindInt64(6, v.iRowID)
            .run();
    } catch (const SqlError& e) {
        return fout(e);
    }
    return {};
}

ApiDbUitkomst VerwijderApiVerbinding(qint64 iRowID) {
    SqlDb db = OpenDatabase();
    if (!db) return geenDatabase();
    try {
        db.prepare("DELETE FROM APIconnecties WHERE rowid = ?").bindInt64(1, iRowID).run();
    } catch (const SqlError& e) {
        return fout(e);
    }
    return {};
}

QString sVrijeVerbindingsnaam(const QString& sNaam, const std::function<bool(const QString&)>& bBezet) {
    QString kandidaat = sNaam;
    // The suffix is put behind sNaam, not behind the last candidate: with "Shop" and "Shop (1)"
    // taken the result is "Shop (2)", not "Shop (1) (2)". The loop ends only when bBezet returns
    // false.
    for (qint64 n = 1; bBezet(kandidaat); ++n) kandidaat = sNaam + QStringLiteral(" (") + QString::number(n) + u')';
    return kandidaat;
}

ApiDbUitkomst VoegApiVerbindingToe(const ApiVerbinding& v, QString* sOpgeslagenNaam) {
    SqlDb db = OpenDatabase();
    if (!db) return geenDatabase();
    try {
        // Creates the table on first use, before the transaction starts, so the count below has a
        // table to read.
        db.exec(
            "CREATE TABLE IF NOT EXISTS APIconnecties (ConnectionName TEXT, ApiType TEXT, AccesToken TEXT, "
            "RefreshToken TEXT, ExpireDateTime TEXT, Extra TEXT)");
        // The name is chosen and stored in one transaction, so no other writer can take it between.
        SqlTransaction transactie(db);
        SqlStatement telling = db.prepare("SELECT COUNT(*) FROM APIconnecties WHERE ConnectionName = ?");
        const QString naam = sVrijeVerbindingsnaam(v.sConnectionName, [&](const QString& kandidaat) {
            // One prepared statement serves all candidates; it must be reset before the next name
            // is bound and counted.
            telling.reset();
            telling.bind(1, kandidaat);
            return telling.next() && telling.int64(0) > 0;
        });
        voegIn(db, naam, v);
        transactie.commit();
        // Filled in only after the commit, so the caller never gets the name of a row that was not
        // stored.
        if (sOpgeslagenNaam) *sOpgeslagenNaam = naam;
    } catch (const SqlError& e) {
        return fout(e);
    }
    return {};
}

ApiDbUitkomst VerplaatsBetaSleutel(const QString& sToken) {
    SqlDb db = OpenDatabase();
    if (!db) return geenDatabase();
    try {
        SqlTransaction transactie(db);
        voegIn(db, QStringLiteral("Moneybird_beta"),
               ApiVerbinding{0, QString(), QStringLiteral("Moneybird"), sToken, QStringLiteral(""), QStringLiteral("")});
        // Delete followed by insert leaves exactly one APITOKEN row with an empty value, whether
        // there were none, one or several before.
        db.prepare("DELETE FROM Algemeen WHERE Tag = ?").bind(1, QStringLiteral("APITOKEN")).run();
        db.prepare("INSERT INTO Algemeen (Tag, Info) VALUES (?, ?)")
            .bind(1, QStringLiteral("APITOKEN"))
            .bind(2, QStringLiteral(""))
            .run();
        transactie.commit();
    } catch (const SqlError& e) {
        return fout(e);
    }
    return {};
}

}  // namespace Conversie
