#include "import/Saldo.h"

#include "import/Getal.h"
#include "settings/Language.h"

#include <QRegularExpression>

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

// The first balance with one whole digit too many.
constexpr qint64 kSaldoGrens = [] {
    qint64 g = 100;
    for (int i = 0; i < kMaxSaldoCijfers; ++i) g *= 10;
    return g;
}();

// A text of the program's own in the interface language (Dutch when it is none of the four).
QString inTaal(const char* nl, const char* en, const char* de, const char* fr) {
    const QString& taal = Conversie::sTaalCode;
    const char* tekst = taal == u"EN" ? en : taal == u"DE" ? de : taal == u"FR" ? fr : nl;
    return QString::fromUtf8(tekst);
}

// A typed text as a message shows it: without blanks around it, a long one cut short.
QString sGetypt(const QString& tekst) {
    constexpr qsizetype kTonen = 40;
    const QString t = tekst.trimmed();
    return t.size() > kTonen ? t.left(kTonen) + QStringLiteral("…") : t;
}

QString sGeenBedrag(const QString& tekst) {
    return inTaal("\"%1\" is geen bedrag. Typ een saldo als 1234,56 of 1.234,56.",
                  "\"%1\" is not an amount. Type a balance such as 1234,56 or 1.234,56.",
                  "\"%1\" ist kein Betrag. Geben Sie einen Saldo wie 1234,56 oder 1.234,56 ein.",
                  "\"%1\" n'est pas un montant. Saisissez un solde comme 1234,56 ou 1.234,56.")
        .arg(sGetypt(tekst));
}

QString sTeGroot(const QString& tekst) {
    return inTaal("Het saldo \"%1\" is te groot: een saldo heeft ten hoogste %2 cijfers voor de komma.",
                  "The balance \"%1\" is too large: a balance has at most %2 digits before the decimal comma.",
                  "Der Saldo \"%1\" ist zu groß: ein Saldo hat höchstens %2 Stellen vor dem Komma.",
                  "Le solde \"%1\" est trop grand : un solde a au plus %2 chiffres avant la virgule.")
        .arg(sGetypt(tekst), QString::number(kMaxSaldoCijfers));
}

}  // namespace

qint64 iCentenUitSaldo(const QString& saldo) {
    return begrensd(Conversie::Decimaal::uitTekst(sAlsGetal(saldo)).iCenten());
}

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

Saldolezing LeesGetyptSaldo(const QString& tekst) {
    // Sign, whole part, decimals. With a comma the points of the whole part group thousands, the
    // first group without a leading zero; without one a single point is the decimal point.
    static const QRegularExpression metKomma(
        QStringLiteral("^([+-]?)([1-9][0-9]{0,2}(?:\\.[0-9]{3})+|[0-9]*),([0-9]*)$"));
    static const QRegularExpression zonderKomma(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QString t = tekst.trimmed();
    if (t.isEmpty()) return {0, {}};
    QRegularExpressionMatch m = metKomma.match(t);
    if (!m.hasMatch()) m = zonderKomma.match(t);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return {std::nullopt, sGeenBedrag(tekst)};
    const QString getal = m.captured(1) + m.captured(2).remove(u'.') + u'.' + m.captured(3);
    const Conversie::Decimaal waarde = Conversie::Decimaal::uitTekst(getal);
    if (!waarde.bPastIn(kMaxSaldoCijfers)) return {std::nullopt, sTeGroot(tekst)};
    return {waarde.iCenten(), {}};
}

QString sSaldoTeGroot(Saldoveld veld) {
    const QString tekst =
        veld == Saldoveld::Begin
            ? inTaal("Het beginsaldo zou meer dan %1 cijfers voor de komma krijgen; controleer de saldi en de "
                     "transacties.",
                     "The opening balance would get more than %1 digits before the decimal comma; check the "
                     "balances and the transactions.",
                     "Der Anfangssaldo hätte mehr als %1 Stellen vor dem Komma; prüfen Sie die Salden und die "
                     "Buchungen.",
                     "Le solde initial aurait plus de %1 chiffres avant la virgule ; vérifiez les soldes et les "
                     "transactions.")
            : inTaal("Het eindsaldo zou meer dan %1 cijfers voor de komma krijgen; controleer de saldi en de "
                     "transacties.",
                     "The closing balance would get more than %1 digits before the decimal comma; check the "
                     "balances and the transactions.",
                     "Der Endsaldo hätte mehr als %1 Stellen vor dem Komma; prüfen Sie die Salden und die "
                     "Buchungen.",
                     "Le solde final aurait plus de %1 chiffres avant la virgule ; vérifiez les soldes et les "
                     "transactions.");
    return tekst.arg(kMaxSaldoCijfers);
}

Saldolezing BerekendSaldo(qint64 saldo, qint64 totaal, Saldoveld veld) {
    qint64 som = 0;
    if (__builtin_add_overflow(saldo, totaal, &som) || som <= -kSaldoGrens || som >= kSaldoGrens)
        return {std::nullopt, sSaldoTeGroot(veld)};
    return {som, {}};
}

Saldocontrole ControleerSaldi(const QString& begin, const QString& eind, double totaal, QString* weigering) {
    if (begin.trimmed().isEmpty() || eind.trimmed().isEmpty()) return Saldocontrole::Leeg;
    const Saldolezing o = LeesGetyptSaldo(begin);
    const Saldolezing c = LeesGetyptSaldo(eind);
    if (!o.iCenten || !c.iCenten) {
        if (weigering) *weigering = o.iCenten ? c.sWeigering : o.sWeigering;
        return Saldocontrole::Onleesbaar;
    }
    // Both balances hold at most twelve whole digits and the total is bounded far inside qint64.
    return *o.iCenten + iCentenUitTotaal(totaal) == *c.iCenten ? Saldocontrole::Akkoord : Saldocontrole::Verschil;
}

}  // namespace Kastrel
