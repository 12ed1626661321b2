// Concatenations build their text in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "writers/Mt940Text.h"

#include <algorithm>

#include "core/TextHelpers.h"
#include "writers/WriterSupport.h"

namespace Mt940 {

namespace {

constexpr int kRegelBreedte = 65;
// Where a cut after n units may fall: one earlier when it would split a surrogate pair.
qsizetype snijpunt(QStringView tekst, qsizetype n) {
    if (n <= 0) return 0;
    if (n >= tekst.size()) return tekst.size();
    return tekst[n - 1].isHighSurrogate() ? n - 1 : n;
}

bool tagTeken(QChar c) {
    return c == u':' || c == u'-' || c == u'{';
}

}  // namespace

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
    if (!regel.isEmpty() && tagTeken(regel[0])) regel[0] = u' ';
    return regel;
}

void Regels::regel(QStringView r) {
    Exportformaten::voegUtf8Toe(buffer_, r);
    buffer_.append("\r\n", 2);
}

void Regels::vervolgregel(QStringView r) {
    if (!r.isEmpty() && tagTeken(r[0])) {
        buffer_.append(' ');
        r = r.mid(1);
    }
    regel(r);
}

void Regels::informatieregel(QStringView r) {
    buffer_.append(":86:", 4);
    regel(r);
}

void splitsInformatie(Regels& uit, QStringView tekst, bool tagHerhalen, bool zonderTag) {
    const auto eerste = [&](QStringView r) { zonderTag ? uit.vervolgregel(r) : uit.regel(r); };
    if (tekst.size() <= kRegelBreedte) {
        eerste(tekst);
        return;
    }
    qsizetype p = snijpunt(tekst, kRegelBreedte);
    eerste(tekst.left(p));
    const int breedte = tagHerhalen ? kRegelBreedte - 4 : kRegelBreedte;
    while (p < tekst.size()) {
        qsizetype eind = std::min<qsizetype>(p + breedte, tekst.size());
        if (eind < tekst.size() && eind - 1 > p && tekst[eind - 1].isHighSurrogate()) --eind;
        const QStringView stuk = tekst.mid(p, eind - p);
        p = eind;
        tagHerhalen ? uit.informatieregel(stuk) : uit.vervolgregel(stuk);
    }
}

}  // namespace Mt940
