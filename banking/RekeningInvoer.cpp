/*
 * Cleans and checks a typed account and currency, builds the currency choices and formats a
 * balance. The validity checks clean their argument themselves, so they judge the text that would
 * be stored, not the one typed.
 */
#include "banking/RekeningInvoer.h"

#include "core/Geld.h"
#include "settings/ReferenceData.h"

#include <QRegularExpression>

#include <cmath>

namespace Rekeninginvoer {

QString sSchoneRekening(const QString& rekening) {
    // Trimming comes first, so a blank beside an inner line break survives: "12\r\n 34" becomes
    // "12 34".
    QString schoon = rekening.trimmed();
    schoon.remove(u'\r');
    schoon.remove(u'\n');
    return schoon;
}

QString sSchoneValuta(const QString& valuta) { return valuta.trimmed().toUpper(); }

bool bRekeningGeldig(const QString& rekening) { return sSchoneRekening(rekening).size() > 2; }

bool bValutaGeldig(const QString& valuta) {
    static const QRegularExpression drieLetters(QStringLiteral("^[A-Z]{3}$"));
    return drieLetters.match(sSchoneValuta(valuta)).hasMatch();
}

const QStringList& VasteValutas() {
    static const QStringList vast{QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP"),
                                  QStringLiteral("ANG"), QStringLiteral("PLN"), QStringLiteral("CHF")};
    return vast;
}

QStringList ValutaKeuzes(const QStringList& opgeslagen) {
    QStringList rijen = VasteValutas();
    // The test looks at the growing list, so a currency stored twice, or as "sek" and "SEK",
    // appears once, as first written.
    for (const QString& valuta : opgeslagen)
        if (!rijen.contains(valuta, Qt::CaseInsensitive)) rijen << valuta;
    return rijen;
}

std::shared_ptr<Dataset> ValutaKeuzelijst() {
    auto tabel = std::make_shared<Dataset>();
    tabel->AddHead(QStringLiteral("ISOCODE"), 4);
    tabel->AddHead(QStringLiteral("Valuta"), 1);
    for (qsizetype i = 0; i < Valutacodes::sValutaCode.count(); ++i) {
        // The code arrays count from 0, the table's rows and columns from 1.
        tabel->AddCell(u' ' + Valutacodes::sValutaCode[i], i + 1, 1);
        tabel->AddCell(u' ' + Valutacodes::sValutaNaam[i], i + 1, 2);
    }
    return tabel;
}

QString sSaldoTekst(double saldo) {
    // NaN and infinity have no cents to round, so they are shown as Qt writes them.
    if (!std::isfinite(saldo)) return QString::number(saldo);
    return Geld::sDoubleTekst(saldo, u',');
}

}  // namespace Rekeninginvoer
