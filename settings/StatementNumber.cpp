/*
 * Hands out statement numbers from table Algemeen and replaces account numbers through
 * TransformatieIBAN. A number is either taken in one step with sAfschriftnummer, or previewed with
 * sVolgendAfschriftnummer and moved on with BevestigAfschriftnummer once the statement is
 * accepted. The counter AFSCHRNR moves only when AFSCHRNRTYPE is "A". Connections come from
 * OpenDatabase, so during a settings session the writes wait for the session's commit.
 */
#include "settings/StatementNumber.h"

#include "core/Host.h"
#include "core/TextHelpers.h"
#include "settings/AccountTransformation.h"
#include "settings/IniFile.h"
#include "settings/Publicatie.h"
#include "settings/SettingsDatabase.h"

namespace Conversie {

qint64 iLeidendGetal(const QString& tekst) {
    qsizetype i = 0;
    while (i < tekst.size() && tekst[i] == u' ') ++i;
    bool negatief = false;
    if (i < tekst.size() && (tekst[i] == u'-' || tekst[i] == u'+')) negatief = tekst[i++] == u'-';
    qint64 waarde = 0;
    for (; i < tekst.size() && tekst[i] >= u'0' && tekst[i] <= u'9'; ++i) {
        // Stops before a digit that could overflow and keeps what was read: of twenty nines the
        // first eighteen remain.
        if (waarde > (std::numeric_limits<qint64>::max() - 9) / 10) break;
        waarde = waarde * 10 + (tekst[i].unicode() - u'0');
    }
    return negatief ? -waarde : waarde;
}

namespace {

// Reads on past the first row to see whether the tag is stored twice. A double tag gives "", which
// iLeidendGetal turns into 0, just as for an absent one.
QString sLeesTag(SqlDb& db, const QString& tag) {
    SqlStatement q = db.prepare("SELECT Info FROM Algemeen WHERE Tag = ?");
    q.bind(1, tag);
    QString info;
    int rijen = 0;
    while (q.next())
        if (++rijen == 1) info = q.text(0);
    return rijen == 1 ? info : QString();
}

bool bAutomatisch(SqlDb& db) {
    return sLeesTag(db, QStringLiteral("AFSCHRNRTYPE")).compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0;
}

// Pads but does not cut: with iCijfers 4, 42 gives "0042" and 12345 stays "12345".
QString sOpgevuld(qint64 n, int iCijfers) {
    const QString cijfers = QString::number(n);
    return cijfers.size() >= iCijfers ? cijfers : sHerhaal(QStringLiteral("0"), iCijfers - cijfers.size()) + cijfers;
}

}  // namespace

QString sVolgendAfschriftnummer(int iCijfers, qint64* nummer, bool* ok) {
    if (ok) *ok = false;
    SqlDb db = OpenDatabase();
    if (!db) return QString();
    qint64 n = 0;
    try {
        n = iLeidendGetal(sLeesTag(db, QStringLiteral("AFSCHRNR")));
    } catch (const SqlError&) {
        return QString();
    }
    if (nummer) *nummer = n;
    if (ok) *ok = true;
    return sOpgevuld(n, iCijfers);
}

bool BevestigAfschriftnummer(qint64 nummer) {
    SqlDb db = OpenDatabase();
    if (!db) return false;
    try {
        SqlTransaction transactie(db);
        // The counter does not go back: with 7 accepted, a stored 7 becomes 8 and a stored 9
        // stays. Without automatic numbering nothing is written and the result is still true.
        if (bAutomatisch(db) && iLeidendGetal(sLeesTag(db, QStringLiteral("AFSCHRNR"))) <= nummer) {
            // Deleting first leaves exactly one row, also where the tag stood twice.
            db.prepare("DELETE FROM Algemeen WHERE Tag = 'AFSCHRNR'").run();
            db.prepare("INSERT INTO Algemeen (Tag, Info) VALUES ('AFSCHRNR', ?)")
                .bind(1, QString::number(nummer + 1))
                .run();
        }
        transactie.commit();
    } catch (const SqlError&) {
        // The destructor of transactie has already rolled back when this handler runs, so the old
        // number stands.
        return false;
    }
    return true;
}

QString sAfschriftnummer(int iCijfers, bool* ok) {
    if (ok) *ok = false;
    // One connection and one transaction: the number handed out is the one stored before, and the
    // next one is stored before it is handed out.
    SqlDb db = OpenDatabase();
    if (!db) return QString();
    qint64 n = 0;
    try {
        SqlTransaction transactie(db);
        // A stored 41 with iCijfers 4 is handed out as "0041" and, with automatic numbering,
        // leaves 42 behind.
        n = iLeidendGetal(sLeesTag(db, QStringLiteral("AFSCHRNR")));
        if (bAutomatisch(db)) {
            db.prepare("DELETE FROM Algemeen WHERE Tag = 'AFSCHRNR'").run();
            db.prepare("INSERT INTO Algemeen (Tag, Info) VALUES ('AFSCHRNR', ?)").bind(1, QString::number(n + 1)).run();
        }
        transactie.commit();
    } catch (const SqlError&) {
        return QString();
    }
    if (ok) *ok = true;
    const QString nummer = sOpgevuld(n, iCijfers);
    WachtendNummer(nummer);
    return nummer;
}

// Gives the account number back unchanged when there is no database, no matching row or an SQL
// error; only the SQL error is also shown.
QString sTransformeerIBAN(const QString& sRekening) {
    if (!bTransformatieAan()) return sRekening;
    SqlDb db = OpenDatabase();
    if (!db) return sRekening;
    try {
        // When an old number occurs more than once, the row with the lowest rowid wins.
        SqlStatement q = db.prepare(
            "SELECT BankrekeningNieuw FROM TransformatieIBAN WHERE BankrekeningOud = ? ORDER BY rowid LIMIT 1");
        q.bind(1, sRekening);
        if (q.next()) return q.text(0);
        return sRekening;
    } catch (const SqlError& e) {
        host().message(QStringLiteral("Fout bij het ophalen van IBAN: ") + QString::fromUtf8(e.what()));
        return sRekening;
    }
}

}  // namespace Conversie
