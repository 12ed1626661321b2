/*
 * Computes and checks IBAN check digits by writing letters as numbers and taking the remainder by
 * 97. calcIBAN and bIBANvalid share checkValue: one writes its result into a new IBAN, the other
 * compares it with the digits present. sZoekIBAN tries candidates from a text by placing each in
 * sIBAN and calling bIBANvalid, so a search overwrites both sIBAN and sCountryISO.
 */
#include "banking/IBANclass.h"

#include "core/Iban.h"

#include <QRegularExpression>

#include <climits>

namespace {

// The value of the leading digits of a text (0 when it does not begin with a digit).
int leadingNumber(const QString& tekst) {
    // "07" gives 7, "7X" gives 7 and "X7" gives 0. The caller passes two characters at most, so
    // the int cannot overflow.
    int value = 0;
    for (QChar c : tekst) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The check value 98 - (text + country + "00", as numbers, mod 97).
qint64 checkValue(const QString& body, const QString& country) {
    // The remainder lies in 0 to 96, so the result lies in 2 to 98: a remainder of 7 gives 91.
    // Check digits 00, 01 and 99 therefore never match.
    return 98 - IBANclass::iMODBIGNUMBER(IBANclass::sPosalfabet(body + country + QStringLiteral("00")), 97);
}

}  // namespace

QString IBANclass::sPosalfabet(const QString& tekst) {
    QString uit;
    uit.reserve(tekst.size() * 2);
    // "NL00" becomes "232100". A blank becomes "-23", whose minus sign iMODBIGNUMBER later counts
    // as a 0.
    for (char32_t c : tekst.toUcs4()) {
        if (c >= U'0' && c <= U'9')
            uit += QChar(char16_t(c));
        else
            uit += QString::number(qint64(c) - 55);
    }
    return uit;
}

qint64 IBANclass::iMODBIGNUMBER(const QString& cijfers, qint64 deler) {
    // The divisor is passed on as an int, so larger ones are refused here as well.
    if (deler < 1 || deler > INT_MAX) return 0;
    QString alleenCijfers = cijfers;
    for (QChar& c : alleenCijfers)
        if (c < u'0' || c > u'9') c = u'0';
    return Conversie::iModGrootGetal(alleenCijfers, int(deler));
}

QString IBANclass::Repeat(const QString& tekst, qint64 aantal) {
    if (aantal <= 0 || tekst.isEmpty()) return QString();
    return tekst.repeated(aantal);
}

qint64 IBANclass::iBepaalIBANLengte(const QString& land) { return Conversie::iIbanLengte(land); }

void IBANclass::calcIBAN() {
    if (sCountryISO != QLatin1String("NL") || sBIC.isEmpty()) return;
    // "123456789" becomes "0123456789". With more than ten characters the count is negative,
    // Repeat gives nothing and the number is used at full length.
    const QString rekening = Repeat(QStringLiteral("0"), 10 - sBBAN.size()) + sBBAN;
    const QString bank = sBIC.left(4);
    const qint64 controle = checkValue(bank + rekening, sCountryISO);
    // Padded to two digits, so a check value of 5 is written as "05".
    sIBAN = sCountryISO + QStringLiteral("%1").arg(controle, 2, 10, QLatin1Char('0')) + bank + rekening;
}

bool IBANclass::bIBANvalid() {
    sCountryISO = sIBAN.left(2);
    const int verwacht = leadingNumber(sIBAN.mid(2, 2));
    return checkValue(sIBAN.mid(4, 100), sCountryISO) == verwacht;
}

QString IBANclass::sZoekIBAN(const QString& tekst) {
    sIBAN.clear();
    QString schoon = tekst;
    schoon.remove(u' ').remove(u'\r').remove(u'\n');

    // Two matches of this pattern cannot overlap, so globalMatch skips no possible start, also
    // after a rejected candidate.
    static const QRegularExpression paar(QStringLiteral("([A-Z]{2})(\\d{2})"),
                                         QRegularExpression::CaseInsensitiveOption);
    auto it = paar.globalMatch(schoon);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qint64 lengte = iBepaalIBANLengte(m.captured(1));
        // An unknown country has length 0 and is passed over, as is a candidate that would run
        // past the end of the text.
        if (lengte > 4 && m.capturedStart() + lengte <= schoon.size()) {
            sIBAN = schoon.mid(m.capturedStart(), lengte);
            if (bIBANvalid()) return sIBAN;
        }
        sIBAN.clear();
    }
    return QString();
}

QString IBANclass::FormatIBANReadable(const QString& tekst) {
    QString compact = tekst;
    compact.remove(u' ');
    QString uit;
    uit.reserve(compact.size() + compact.size() / 4);
    for (qsizetype i = 0; i < compact.size(); i += 4) {
        if (i > 0) uit += u' ';
        uit += compact.mid(i, 4);
    }
    return uit;
}
