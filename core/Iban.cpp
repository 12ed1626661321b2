#include "core/Iban.h"

namespace Conversie {

namespace {

bool bAlleen(const QString& tekst, char van, char tot) {
    for (QChar c : tekst)
        if (c.unicode() < van || c.unicode() > tot) return false;
    return true;
}

}  // namespace

QString sIBANnaarRekeningnr(const QString& rekening) {
    if (rekening.size() != 18 || !rekening.startsWith(u"NL", Qt::CaseInsensitive)) return rekening;
    return rekening.mid(8);
}

int iModGrootGetal(const QString& cijfers, int deler) {
    if (deler <= 0) return -1;
    qint64 rest = 0;  // 10 * rest + 9 stays far below the qint64 limit
    for (QChar c : cijfers) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9') return -1;
        rest = (10 * rest + (u - u'0')) % deler;
    }
    return static_cast<int>(rest);
}

QString sLettersNaarCijfers(const QString& tekst) {
    QString uit;
    uit.reserve(tekst.size() * 2);
    for (QChar c : tekst) uit += QString::number(int(c.unicode()) - 55);
    return uit;
}

QString sMaakNLIBAN(const QString& bankcode, const QString& rekeningnummer) {
    if (!bAlleen(bankcode, 'A', 'Z') || !bAlleen(rekeningnummer, '0', '9')) return QString();
    // Bank code and account, then the country code as numbers ("2321") and "00".
    const QString controle = sLettersNaarCijfers(bankcode) + rekeningnummer + QStringLiteral("232100");
    const int rest = iModGrootGetal(controle, 97);
    return QStringLiteral("NL") + QStringLiteral("%1").arg(98 - rest, 2, 10, QLatin1Char('0')) + bankcode + rekeningnummer;
}

}  // namespace Conversie
