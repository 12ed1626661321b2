#pragma once

#include "banking/ExchangeRateTable.h"

#include <QString>

#include <optional>

// Client of the European Central Bank's daily euro reference rates: one request fetches the rates of one
// currency over a range of dates; afterwards the rate of any date is answered from memory. The service's base
// address is setting ECBURL of [Algemeen], by default the public one.
class ECBfunctions {
public:
    bool bError = false;
    QString sError;  // English reason of the last failed bGetExchangeRates; empty after a success

    // Fetches the daily rates of `valuta` against `referentie` (both three-letter codes; `valuta` one of the
    // reference currencies) from `van` to `tot` (yyyy-mm-dd). True when the answer was HTTP 200 with at least
    // one observation; the table then holds its rates. False with bError and sError otherwise; the table is
    // kept, except when an answer was read that held no usable rates.
    bool bGetExchangeRates(const QString& valuta, const QString& referentie, const QString& van, const QString& tot);
    // The rate of that date (yyyy-mm-dd), else that of the latest earlier date, else -1.
    double GetRateForDate(const QString& datum) const;
    // True when the code, upper-cased, is one of the 30 reference currencies.
    static bool bCheckRefCurrencyExists(const QString& valuta);

    static QString defaultBaseAddress();

    // Limits of the request: the whole exchange, and the size of the answer.
    int iTimeoutMs = 30000;
    qint64 iMaxAnswerBytes = 20 << 20;

private:
    std::optional<ExchangeRateTable> ExchangeRates;
};
