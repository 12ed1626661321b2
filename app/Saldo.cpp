/*
 * Converts amounts between text, double and whole cents.
 */
#include "app/Saldo.h"

#include "import/Getal.h"

#include <cmath>

namespace Kastrel {

qint64 iCentenUitSaldo(const QString& saldo) {
    QString tekst = saldo;
    const qsizetype komma = tekst.indexOf(u',');
    if (komma >= 0) tekst[komma] = u'.';
    QString afgerond = Conversie::Decimaal::uitTekst(tekst).sBedrag(u'.');
    afgerond.remove(u'.');
    return afgerond.toLongLong();
}

QString sSaldoUitCenten(qint64 centen) {
    // Negated as unsigned, so even the lowest qint64 does not overflow; -5 gives "-0,05".
    const quint64 absoluut = centen < 0 ? 0 - quint64(centen) : quint64(centen);
    return (centen < 0 ? QStringLiteral("-") : QString()) + QString::number(absoluut / 100) + u',' +
           QStringLiteral("%1").arg(absoluut % 100, 2, 10, QChar(u'0'));
}

// Rounds instead of truncating: 0.29 * 100.0 falls just below 29 and still gives 29.
qint64 iCentenUitTotaal(double totaal) { return std::llround(totaal * 100.0); }

}  // namespace Kastrel
