#include "import/Saldo.h"

#include "import/Getal.h"

#include <algorithm>
#include <cmath>

namespace Kastrel {

namespace {

// The text with the decimal point where the balance reading wants it.
QString sAlsGetal(const QString& saldo) {
    QString tekst = saldo;
    const qsizetype komma = tekst.indexOf(u',');
    if (komma < 0) return tekst;
    qsizetype begin = 0;
    while (begin < komma && (tekst[begin] == u' ' || tekst[begin] == u'\t')) ++begin;
    if (begin < komma && (tekst[begin] == u'-' || tekst[begin] == u'+')) ++begin;
    // Points among the digits in front of the comma group thousands.
    QString geheel;
    for (qsizetype i = begin; i < komma; ++i) {
        if (tekst[i] == u'.') continue;
        geheel += tekst[i];
    }
    return tekst.left(begin) + geheel + u'.' + tekst.mid(komma + 1);
}

// Far beyond any balance a statement can carry, and sums of a few such values still fit.
constexpr qint64 kMaxCenten = 100000000000000000LL;

qint64 begrensd(qint64 centen) { return std::clamp(centen, -kMaxCenten, kMaxCenten); }

}  // namespace

qint64 iCentenUitSaldo(const QString& saldo) {
    return begrensd(Conversie::Decimaal::uitTekst(sAlsGetal(saldo)).iCenten());
}

double dSaldoWaarde(const QString& saldo) { return Conversie::Decimaal::uitTekst(sAlsGetal(saldo)).dWaarde(); }

QString sSaldoUitCenten(qint64 centen) {
    const quint64 absoluut = centen < 0 ? 0 - quint64(centen) : quint64(centen);
    return (centen < 0 ? QStringLiteral("-") : QString()) + QString::number(absoluut / 100) + u',' +
           QStringLiteral("%1").arg(absoluut % 100, 2, 10, QChar(u'0'));
}

qint64 iCentenUitTotaal(double totaal) {
    const double centen = totaal * 100.0;
    if (!(std::fabs(centen) < double(kMaxCenten))) return centen < 0 ? -kMaxCenten : kMaxCenten;
    return std::llround(centen);
}

QString sSaldoUitWaarde(double waarde) { return sSaldoUitCenten(std::llround(waarde * 100.0)); }

QString sSaldoHerschreven(const QString& saldo) { return sSaldoUitCenten(iCentenUitSaldo(saldo)); }

QString sZonderExtraKommas(const QString& tekst) {
    const qsizetype laatste = tekst.lastIndexOf(u',');
    if (laatste < 0 || tekst.indexOf(u',') == laatste) return tekst;
    QString uit = tekst.left(laatste);
    uit.remove(u',');
    return uit + tekst.mid(laatste);
}

Saldocontrole ControleerSaldi(const QString& begin, const QString& eind, double totaal) {
    if (begin.trimmed().isEmpty() || eind.trimmed().isEmpty()) return Saldocontrole::Leeg;
    const qint64 verwacht = std::llround((totaal + dSaldoWaarde(begin)) * 100.0);
    const qint64 gegeven = std::llround(dSaldoWaarde(eind) * 100.0);
    return verwacht == gegeven ? Saldocontrole::Akkoord : Saldocontrole::Verschil;
}

}  // namespace Kastrel
