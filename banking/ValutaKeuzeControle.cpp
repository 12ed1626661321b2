/*
 * Reads what was entered in a currency choice and judges that choice. A rate text goes through
 * dKoersUitTekst and a code through sSchoneValutacode before sKeuzeBezwaar gets them, because it
 * compares with EUR exactly: "eur" would count as another currency.
 */
#include "banking/ValutaKeuzeControle.h"

#include "banking/ECBfunctions.h"
#include "core/Conversie.h"

#include <QRegularExpression>

#include <cmath>

namespace Conversie {

double dKoersUitTekst(const QString& tekst) {
    QString t = tekst;
    const qsizetype komma = t.indexOf(u',');
    if (komma >= 0) t[komma] = u'.';
    // Text after the number is ignored, so "1,0825 USD" gives 1.0825.
    static const QRegularExpression getal(QStringLiteral(R"(^[ \t]*([+-]?(?:\d+\.?\d*|\.\d+)))"));
    const QRegularExpressionMatch m = getal.match(t);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QString sSchoneValutacode(const QString& tekst) { return tekst.trimmed().toUpper(); }

std::optional<QString> sKeuzeBezwaar(const QString& bronValuta, const QString& doelValuta, bool bKoersECB, double dKoers) {
    if (!bKoersECB) {
        // Infinity is above 0 too, hence the separate finite test.
        if (std::isfinite(dKoers) && dKoers > 0) return std::nullopt;
        return sTaalTeksten[470];
    }
    const QString euro = QStringLiteral("EUR");
    if (bronValuta != euro && doelValuta != euro) return sTaalTeksten[293];
    // With EUR on both sides, EUR itself is looked up.
    const QString opTeZoeken = bronValuta == euro ? doelValuta : bronValuta;
    if (!ECBfunctions::bCheckRefCurrencyExists(opTeZoeken)) {
        QString melding = sTaalTeksten[292];
        const qsizetype plek = melding.indexOf(QStringLiteral("XXX"));
        if (plek >= 0) melding.replace(plek, 3, opTeZoeken);
        return melding;
    }
    return std::nullopt;
}

}  // namespace Conversie
