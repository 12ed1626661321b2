// Concatenations build their text in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "writers/Mt940Text.h"

#include <algorithm>

#include "core/TextHelpers.h"

namespace Mt940 {

namespace {

constexpr int kRegelBreedte = 65;
// Where a cut after n units may fall: one earlier when it would split a surrogate pair.
qsizetype snijpunt(const QString& tekst, qsizetype n) {
    if (n <= 0) return 0;
    if (n >= tekst.size()) return tekst.size();
    return tekst[n - 1].isHighSurrogate() ? n - 1 : n;
}

}  // namespace

QString bedragTekst(qint64 centen) {
    const qint64 a = centen < 0 ? -centen : centen;
    QString uit =
        QString::number(a / 100) + u',' + QChar(u'0' + int(a % 100 / 10)) + QChar(u'0' + int(a % 10));
    return centen < 0 ? u'-' + uit : uit;
}

QString nullenVoor(const QString& tekst, int breedte) {
    return Conversie::sHerhaal(QStringLiteral("0"), breedte - tekst.size()) + tekst;
}

QString nullenVoor(qint64 getal, int breedte) {
    return nullenVoor(QString::number(getal), breedte);
}

QString zonderBesturing(const QString& tekst) {
    const auto besturing = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 32 || (u >= 127 && u < 160);
    };
    if (std::none_of(tekst.begin(), tekst.end(), besturing)) return tekst;
    QString uit = tekst;
    std::replace_if(uit.begin(), uit.end(), besturing, QChar(u' '));
    return uit;
}

QString schuinVrij(const QString& tekst, bool ookDubbelepunt) {
    if (!tekst.contains(u'/') && !(ookDubbelepunt && tekst.contains(u':'))) return tekst;
    QString uit = tekst;
    uit.replace(u'/', u'*');
    if (ookDubbelepunt) uit.replace(u':', u'.');
    return uit;
}

QString links(const QString& tekst, qsizetype n) {
    return tekst.left(snijpunt(tekst, n));
}

QString rechts(const QString& tekst, qsizetype n) {
    if (n >= tekst.size()) return tekst;
    qsizetype van = tekst.size() - n;
    if (van > 0 && tekst[van].isLowSurrogate()) ++van;
    return tekst.mid(van);
}

QString alsVervolgregel(QString regel) {
    if (!regel.isEmpty() && (regel[0] == u':' || regel[0] == u'-' || regel[0] == u'{')) regel[0] = u' ';
    return regel;
}

QStringList splitsInformatie(const QString& tekst, bool tagHerhalen, bool zonderTag) {
    QStringList regels;
    const auto eerste = [&](const QString& r) { regels.append(zonderTag ? alsVervolgregel(r) : r); };
    if (tekst.size() <= kRegelBreedte) {
        eerste(tekst);
        return regels;
    }
    qsizetype p = snijpunt(tekst, kRegelBreedte);
    eerste(tekst.left(p));
    const int breedte = tagHerhalen ? kRegelBreedte - 4 : kRegelBreedte;
    while (p < tekst.size()) {
        qsizetype eind = std::min<qsizetype>(p + breedte, tekst.size());
        if (eind < tekst.size() && eind - 1 > p && tekst[eind - 1].isHighSurrogate()) --eind;
        const QString stuk = tekst.mid(p, eind - p);
        p = eind;
        regels.append(tagHerhalen ? QStringLiteral(":86:") + stuk : alsVervolgregel(stuk));
    }
    return regels;
}

}  // namespace Mt940
