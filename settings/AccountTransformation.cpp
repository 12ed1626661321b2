/*
 * Reads and changes the rows that map an old account number to a new one, and the setting that
 * switches this on. Each table operation opens its own connection through verbind and turns an
 * SqlError from its statements into an outcome with a Dutch message.
 */
#include "settings/AccountTransformation.h"

#include "settings/IniFile.h"
#include "settings/SettingsDatabase.h"

#include <optional>

namespace Conversie {

namespace {

using Uitkomst = TransformatieUitkomst;

Uitkomst fout(Uitkomst::Soort soort, const char* aanloop, const QString& melding) {
    return {soort, QString::fromUtf8(aanloop) + melding};
}

// Sets `uitkomst` only when connecting fails, so a caller with an empty handle can return it as it
// stands.
SqlDb verbind(Uitkomst& uitkomst) {
    QString melding;
    SqlDb db = OpenDatabase(&melding);
    if (!db) uitkomst = fout(Uitkomst::GeenVerbinding, "Kan geen verbinding maken met de database: ", melding);
    return db;
}

QString sqlMelding(const SqlError& e) { return QString::fromUtf8(e.what()); }

}  // namespace

bool bTransformatieAan() {
    // "TRUE" counts as on; "1" or an empty value counts as off.
    return sINIlees(QStringLiteral("TRANSFORM"), 1).compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

void ZetTransformatie(bool bAan) {
    INIschrijf(QStringLiteral("TRANSFORM"), 1, bAan ? QStringLiteral("true") : QStringLiteral("false"), false);
}

TransformatieUitkomst LeesTransformaties(std::vector<Transformatie>& rijen) {
    Uitkomst uitkomst;
    SqlDb db = verbind(uitkomst);
    if (!db) return uitkomst;
    try {
        // Rows gather in a local list first, so an error halfway leaves the caller's `rijen`
        // untouched.
        std::vector<Transformatie> gelezen;
        SqlStatement q = db.prepare(
            "SELECT BankrekeningOud, BankrekeningNieuw FROM TransformatieIBAN ORDER BY BankrekeningOud");
        while (q.next()) gelezen.push_back({q.text(0), q.text(1)});
        rijen = std::move(gelezen);
    } catch (const SqlError& e) {
        return fout(Uitkomst::OphalenMislukt, "Fout bij het ophalen van gegevens: ", sqlMelding(e));
    }
    return uitkomst;
}

TransformatieUitkomst BewaarTransformatie(const QString& sOud, const QString& sNieuw) {
    Uitkomst uitkomst;
    SqlDb db = verbind(uitkomst);
    if (!db) return uitkomst;
    const QString oud = sOud.trimmed();
    const QString nieuw = sNieuw.trimmed();
    if (oud.isEmpty() || nieuw.isEmpty()) return {Uitkomst::LegeInvoer, QString()};
    try {
        // Delete and insert share one transaction: an error in either skips the commit. Deleting
        // first also folds duplicates, so two rows for "A" become one.
        SqlTransaction transactie(db);
        db.prepare("DELETE FROM TransformatieIBAN WHERE BankrekeningOud = ?").bind(1, oud).run();
        db.prepare("INSERT INTO TransformatieIBAN (BankrekeningOud, BankrekeningNieuw) VALUES (?, ?)")
            .bind(1, oud)
            .bind(2, nieuw)
            .run();
        transactie.commit();
    } catch (const SqlError& e) {
        return fout(Uitkomst::BewerkingMislukt, "Fout bij de databasebewerking: ", sqlMelding(e));
    }
    return uitkomst;
}

TransformatieUitkomst VerwijderTransformatie(const QString& sOud) {
    Uitkomst uitkomst;
    SqlDb db = verbind(uitkomst);
    if (!db) return uitkomst;
    // Optional, so that the statement outlives the first try: an error in preparing or binding
    // gives BewerkingMislukt, one in running it VerwijderenMislukt.
    std::optional<SqlStatement> delete_;
    try {
        delete_.emplace(db.prepare("DELETE FROM TransformatieIBAN WHERE BankrekeningOud = ?"));
        // Not trimmed, unlike in BewaarTransformatie, so " A" does not name a row stored as "A".
        delete_->bind(1, sOud);
    } catch (const SqlError& e) {
        return fout(Uitkomst::BewerkingMislukt, "Fout bij de databasebewerking: ", sqlMelding(e));
    }
    try {
        delete_->run();
    } catch (const SqlError& e) {
        return fout(Uitkomst::VerwijderenMislukt, "Fout bij het verwijderen: ", sqlMelding(e));
    }
    return uitkomst;
}

}  // namespace Conversie
