#include "settings/StatementNumber.h"

#include "core/Host.h"
#include "core/TextHelpers.h"
#include "settings/AccountTransformation.h"
#include "settings/IniFile.h"
#include "settings/SettingsDatabase.h"

namespace Conversie {

qint64 iLeidendGetal(const QString& tekst) {
    qsizetype i = 0;
    while (i < tekst.size() && tekst[i] == u' ') ++i;
    bool negatief = false;
    if (i < tekst.size() && (tekst[i] == u'-' || tekst[i] == u'+')) negatief = tekst[i++] == u'-';
    qint64 waarde = 0;
    for (; i < tekst.size() && tekst[i] >= u'0' && tekst[i] <= u'9'; ++i) {
        if (waarde > (std::numeric_limits<qint64>::max() - 9) / 10) break;
        waarde = waarde * 10 + (tekst[i].unicode() - u'0');
    }
    return negatief ? -waarde : waarde;
}

QString sAfschriftnummer(int iCijfers, bool* ok) {
    if (ok) *ok = false;
    // One connection and one transaction: the number handed out is the one stored before, and the
    // next one is stored before it is handed out.
    SqlDb db = OpenDatabase();
    if (!db) return QString();
    qint64 n = 0;
    try {
        auto lees = [&](const QString& tag) {
            SqlStatement q = db.prepare("SELECT Info FROM Algemeen WHERE Tag = ?");
            q.bind(1, tag);
            QString info;
            int rijen = 0;
            while (q.next())
                if (++rijen == 1) info = q.text(0);
            return rijen == 1 ? info : QString();
        };
        SqlTransaction transactie(db);
        n = iLeidendGetal(lees(QStringLiteral("AFSCHRNR")));
        if (lees(QStringLiteral("AFSCHRNRTYPE")).compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0) {
            db.prepare("DELETE FROM Algemeen WHERE Tag = 'AFSCHRNR'").run();
            db.prepare("INSERT INTO Algemeen (Tag, Info) VALUES ('AFSCHRNR', ?)").bind(1, QString::number(n + 1)).run();
        }
        transactie.commit();
    } catch (const SqlError&) {
        return QString();
    }

    const QString cijfers = QString::number(n);
    if (ok) *ok = true;
    return cijfers.size() >= iCijfers ? cijfers : sHerhaal(QStringLiteral("0"), iCijfers - cijfers.size()) + cijfers;
}

QString sTransformeerIBAN(const QString& sRekening) {
    if (!bTransformatieAan()) return sRekening;
    SqlDb db = OpenDatabase();
    if (!db) return sRekening;
    try {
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
