#include "core/Iban.h"

namespace Conversie {

namespace {

bool bAlleen(const QString& tekst, char van, char tot) {
    for (QChar c : tekst)
        if (c.unicode() < van || c.unicode() > tot) return false;
    return true;
}

struct LandLengte {
    char16_t land[3];
    int lengte;
};

constexpr LandLengte kLengtes[] = {
    {u"AL", 28}, {u"AD", 24}, {u"AT", 20}, {u"AZ", 28}, {u"BE", 16}, {u"BA", 20}, {u"BG", 22}, {u"HR", 21},
    {u"CY", 28}, {u"CZ", 24}, {u"DK", 18}, {u"EE", 20}, {u"FI", 18}, {u"FR", 27}, {u"GE", 22}, {u"DE", 22},
    {u"GI", 23}, {u"GR", 27}, {u"HU", 28}, {u"IS", 26}, {u"IE", 22}, {u"IT", 27}, {u"LV", 21}, {u"LI", 21},
    {u"LT", 20}, {u"LU", 20}, {u"MT", 31}, {u"MC", 27}, {u"ME", 22}, {u"NL", 18}, {u"NO", 15}, {u"PL", 28},
    {u"PT", 25}, {u"RO", 24}, {u"SM", 27}, {u"RS", 22}, {u"SK", 24}, {u"SI", 19}, {u"ES", 24}, {u"SE", 24},
    {u"CH", 21}, {u"TR", 26}, {u"GB", 22}, {u"UA", 29},
};

bool bLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool bCijfer(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

int iIbanLengte(QStringView land) {
    if (land.size() != 2) return 0;
    const char16_t a = QChar(land[0]).toUpper().unicode(), b = QChar(land[1]).toUpper().unicode();
    for (const LandLengte& l : kLengtes)
        if (l.land[0] == a && l.land[1] == b) return l.lengte;
    return 0;
}

bool bGebrokenIban(QStringView rekening) {
    QString iban;
    iban.reserve(rekening.size());
    for (const QChar c : rekening)
        if (!c.isSpace()) iban += c.toUpper();
    const qsizetype n = iban.size();
    const auto c = [&](qsizetype i) { return iban[i].unicode(); };
    if (n == 0 || !bLetter(c(0))) return false;
    // What is left of one cut after one, two or three characters.
    if (n == 1) return true;
    if (!bLetter(c(1))) return false;
    if (n == 2) return true;
    if (!bCijfer(c(2))) return false;
    if (n == 3) return true;
    if (!bCijfer(c(3))) return false;
    // A country of the table: its length. The check digits are left to the bank that wrote the
    // file; a cut always changes the length.
    const int lengte = iIbanLengte(QStringView(iban).left(2));
    if (lengte) return n != lengte;
    if (n < 15 || n > 34) return true;
    // Check digits: the account after them, then the country and its check digits, as numbers.
    QString cijfers;
    for (const QChar d : iban.mid(4) + iban.left(4)) {
        if (bCijfer(d.unicode()))
            cijfers += d;
        else if (bLetter(d.unicode()))
            cijfers += QString::number(d.unicode() - u'A' + 10);
        else
            return true;
    }
    return iModGrootGetal(cijfers, 97) != 1;
}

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
