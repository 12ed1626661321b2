/*
 * Fetches daily euro reference rates over HTTP and answers date lookups from the table it keeps.
 * bGetExchangeRates checks its arguments, builds the address, sends the request, sorts out the
 * kinds of failure and hands the body to parseGenericData. GetRateForDate then reads only that
 * table, so it has rates to give only after a successful fetch. A failure is reported by a false
 * result together with bError and sError.
 */
#include "banking/ECBfunctions.h"

#include "core/CoreSettings.h"
#include "platform/HttpClient.h"

#include <QDate>
#include <QDebug>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

struct Reference {
    const char* code;
    const char* name;
};

// The currencies that may be requested; EUR is absent because it is the side the rates are quoted
// against. The order has no meaning, as the lookup walks the whole list.
constexpr Reference kReferenceCurrencies[] = {
    {"USD", "US dollar"},         {"JPY", "Japanese yen"},      {"BGN", "Bulgarian lev"},
    {"CZK", "Czech koruna"},      {"DKK", "Danish krone"},      {"GBP", "Pound sterling"},
    {"HUF", "Hungarian forint"},  {"PLN", "Polish zloty"},      {"RON", "Romanian leu"},
    {"SEK", "Swedish krona"},     {"CHF", "Swiss franc"},       {"ISK", "Icelandic krona"},
    {"NOK", "Norwegian krone"},   {"TRY", "Turkish lira"},      {"AUD", "Australian dollar"},
    {"BRL", "Brazilian real"},    {"CAD", "Canadian dollar"},   {"CNY", "Chinese yuan renminbi"},
    {"HKD", "Hong Kong dollar"},  {"IDR", "Indonesian rupiah"}, {"ILS", "Israeli shekel"},
    {"INR", "Indian rupee"},      {"KRW", "South Korean won"},  {"MXN", "Mexican peso"},
    {"MYR", "Malaysian ringgit"}, {"NZD", "New Zealand dollar"}, {"PHP", "Philippine peso"},
    {"SGD", "Singapore dollar"},  {"THB", "Thai baht"},         {"ZAR", "South African rand"},
};

const QString kFetchError = QStringLiteral("Error fetching or parsing exchange rates: ");

bool isCurrencyCode(const QString& code) {
    static const QRegularExpression threeLetters(QStringLiteral("^[A-Z]{3}$"));
    return threeLetters.match(code).hasMatch();
}

// The pattern fixes the width and the leading zeros, so "2024-2-05" fails; the calendar check then
// refuses dates such as 2023-02-30.
bool isIsoDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    return form.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// base + "/service/data/EXR/D.<valuta>.<referentie>.SP00.A?startPeriod=..&endPeriod=..", or an invalid URL.
QUrl requestUrl(const QString& base, const QString& valuta, const QString& referentie, const QString& van,
                const QString& tot) {
    QUrl url(base.trimmed(), QUrl::StrictMode);
    // An address without a scheme, such as "localhost/x", parses as a bare path with no host and
    // is refused here.
    if (!url.isValid() || url.host().isEmpty()) return QUrl();
    // A query or fragment in the configured address is dropped; its path is kept as a prefix.
    url.setQuery(QString());
    url.setFragment(QString());
    QString path = url.path(QUrl::FullyDecoded);
    while (path.endsWith(u'/')) path.chop(1);
    // A base path "/api/" becomes "/api/service/data/EXR/D.USD.EUR.SP00.A". The path was read
    // decoded and is set as decoded, so percent signs are not encoded twice.
    path += QStringLiteral("/service/data/EXR/D.") + valuta + u'.' + referentie + QStringLiteral(".SP00.A");
    url.setPath(path, QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("startPeriod"), van);
    query.addQueryItem(QStringLiteral("endPeriod"), tot);
    url.setQuery(query);
    return url;
}

}  // namespace

QString ECBfunctions::defaultBaseAddress() { return QStringLiteral("https://data-api.ecb.europa.eu"); }

// Ignores letter case but not blanks: " usd" is not found, which is why bGetExchangeRates trims
// first.
bool ECBfunctions::bCheckRefCurrencyExists(const QString& valuta) {
    const QString code = valuta.toUpper();
    for (const auto& r : kReferenceCurrencies)
        if (code == QLatin1String(r.code)) return true;
    return false;
}

bool ECBfunctions::bGetExchangeRates(const QString& valuta, const QString& referentie, const QString& van,
                                     const QString& tot) {
    bError = false;
    sError.clear();
    // Returns false so that each failure can record its reason and leave in one statement.
    auto failed = [this](const QString& why) {
        bError = true;
        sError = why;
        return false;
    };

    // Only known codes and plain dates go into the address.
    const QString code = valuta.trimmed().toUpper();
    const QString ref = referentie.trimmed().toUpper();
    if (!bCheckRefCurrencyExists(code))
        return failed(QStringLiteral("No ECB reference rates for currency \"%1\".").arg(valuta));
    if (!isCurrencyCode(ref)) return failed(QStringLiteral("Invalid reference currency \"%1\".").arg(referentie));
    if (!isIsoDate(van.trimmed()) || !isIsoDate(tot.trimmed()))
        return failed(QStringLiteral("Invalid period \"%1\" to \"%2\".").arg(van, tot));

    QString base = coreSettings().iniValue(1, QStringLiteral("ECBURL")).trimmed();
    if (base.isEmpty()) base = defaultBaseAddress();
    platform::HttpRequest request;
    request.url = requestUrl(base, code, ref, van.trimmed(), tot.trimmed());
    if (!request.url.isValid()) return failed(kFetchError + QStringLiteral("invalid base address \"%1\"").arg(base));
    // Asks for the generic SDMX-ML form, since parseGenericData recognises elements of that
    // namespace only.
    request.headers = {{"Accept", "application/vnd.sdmx.genericdata+xml;version=2.1"}};
    request.deadlineMs = iTimeoutMs;
    request.maxBodyBytes = iMaxAnswerBytes;

    const platform::HttpResponse answer = platform::httpRequest(request);
    // Stops only exchanges that gave no usable answer; the HTTP status is judged further down,
    // after the body has been looked at.
    if (!answer.ok()) return failed(kFetchError + answer.reason);
    const QByteArray body = answer.body.trimmed();
    // The service answers a series without data in the period with this text (and status 404).
    if (body == "No results found.") return failed(QStringLiteral("No results found. "));
    if (body.isEmpty()) return failed(QStringLiteral("No response from the ECB API"));
    // Tested after the texts above, otherwise a period without data would be reported as a bare
    // HTTP status 404.
    if (answer.status != 200) return failed(kFetchError + QStringLiteral("HTTP status %1").arg(answer.status));

    QString why;
    // Replaces the previous table at once, even when parsing fails. The earlier exits leave that
    // table in place, so after those GetRateForDate still answers from the previous fetch.
    ExchangeRates = parseGenericData(answer.body, &why);
    if (!ExchangeRates) {
        qDebug().noquote() << "Error parsing XML:" << why;
        return failed(QStringLiteral("Failed to parse exchange rates."));
    }
    // Reached when the message is well formed but has no observations, or only "NaN" ones.
    if (ExchangeRates->isEmpty()) {
        ExchangeRates.reset();
        return failed(QStringLiteral("No exchange rates in the ECB answer."));
    }
    return true;
}

// With rates for 2024-01-05 and 2024-01-08, 2024-01-06 gets the rate of the 5th. Callers must test
// for -1 before dividing by the result.
double ECBfunctions::GetRateForDate(const QString& datum) const {
    if (!ExchangeRates) return -1;
    return ExchangeRates->rateFor(datum);
}
