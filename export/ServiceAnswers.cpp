#include "export/ServiceAnswers.h"

#include <QJsonValue>
#include <QUrl>
#include <QVariant>

bool bIsIdCijfers(const QString& tekst) {
    if (tekst.isEmpty() || tekst.size() > 19) return false;
    for (const QChar c : tekst)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool bLeesIdTekst(const QJsonValue& waarde, QString& uit) {
    if (waarde.isString()) {
        uit = waarde.toString();
        return true;
    }
    if (waarde.isNull() || waarde.isUndefined()) {
        uit.clear();
        return true;
    }
    if (!waarde.isDouble()) return false;
    // The reader keeps a whole number that fits in 64 bits as an integer; anything else is a double.
    const QVariant getal = waarde.toVariant();
    if (getal.typeId() != QMetaType::LongLong || getal.toLongLong() < 0) return false;
    uit = QString::number(getal.toLongLong());
    return true;
}

GeplakteCode LeesGeplakteCode(const QString& geplakt) {
    GeplakteCode uit;
    const QString tekst = geplakt.trimmed();
    QStringView query(tekst);
    const qsizetype vraag = query.indexOf(u'?');
    if (vraag >= 0) query = query.mid(vraag + 1);
    const qsizetype hekje = query.indexOf(u'#');
    if (hekje >= 0) query = query.left(hekje);

    int codes = 0;
    int states = 0;
    for (const QStringView deel : query.split(u'&')) {
        const qsizetype is = deel.indexOf(u'=');
        if (is < 0) continue;
        const QStringView naam = deel.left(is);
        if (naam != u"code" && naam != u"state") continue;
        const QString waarde = QUrl::fromPercentEncoding(deel.mid(is + 1).toUtf8());
        if (naam == u"code") {
            ++codes;
            uit.code = waarde;
        } else {
            ++states;
            uit.state = waarde;
        }
    }
    if (codes == 0 && states == 0) {
        uit.code = tekst;
        return uit;
    }
    uit.bAdres = true;
    uit.bEenduidig = codes <= 1 && states <= 1;
    uit.bHeeftState = states > 0;
    return uit;
}
