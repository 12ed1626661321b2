/*
 * Turns an SDMX-ML message into a table of dated rates and looks rates up in it. parseGenericData
 * streams through the XML, gathers one date and one value per observation and gives the pairs to
 * the constructor, which sorts them and drops repeated dates. rateFor relies on that order for its
 * binary search. Dates stay text throughout: in the fixed form yyyy-mm-dd, text order is also
 * calendar order.
 */
#include "banking/ExchangeRateTable.h"

#include <QDate>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

const QString kGenericNamespace = QStringLiteral("http://www.sdmx.org/resources/sdmxml/schemas/v2_1/data/generic");

bool isGeneric(const QXmlStreamReader& xml, QLatin1String name) {
    return xml.name() == name && xml.namespaceUri() == kGenericNamespace;
}

// The length is tested first because the indexing below needs ten characters. isDigit also accepts
// digits of other scripts, hence the extra limit to ASCII.
bool isIsoDate(const QString& text) {
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!text[i].isDigit() || text[i].unicode() > 127) return false;
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

}  // namespace

ExchangeRateTable::ExchangeRateTable(std::vector<std::pair<QString, double>> rates) : rates_(std::move(rates)) {
    // Stable, so that of equal dates the later one ends up last and is the one kept.
    std::stable_sort(rates_.begin(), rates_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<QString, double>> unique;
    unique.reserve(rates_.size());
    for (auto& r : rates_) {
        // Sorting has put equal dates side by side, so comparing with the last kept entry is
        // enough. Input 05: 1.1, 03: 1.2, 05: 1.3 ends as 03: 1.2, 05: 1.3.
        if (!unique.empty() && unique.back().first == r.first)
            unique.back().second = r.second;
        else
            unique.push_back(std::move(r));
    }
    rates_ = std::move(unique);
}

double ExchangeRateTable::rateFor(const QString& date) const {
    // Finds the first entry after the date; the one before it is the date itself or the nearest
    // earlier one. If the very first entry is already later, or the table is empty, there is none.
    auto after = std::upper_bound(rates_.begin(), rates_.end(), date,
                                  [](const QString& d, const auto& entry) { return d < entry.first; });
    if (after == rates_.begin()) return -1;
    return std::prev(after)->second;
}

std::optional<ExchangeRateTable> parseGenericData(const QByteArray& body, QString* error) {
    QXmlStreamReader xml(body);
    std::vector<std::pair<QString, double>> rates;
    int depth = 0;
    // Depth of the open Obs element, or -1 outside one.
    int obsDepth = -1;
    std::optional<QString> date;
    std::optional<QString> value;
    auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(why);
        return std::nullopt;
    };

    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // An Obs inside an open Obs does not start a new observation.
            if (obsDepth < 0 && isGeneric(xml, QLatin1String("Obs"))) {
                obsDepth = depth;
                date.reset();
                value.reset();
            } else if (depth == obsDepth + 1) {
                // Only direct children of the Obs count, and the first of each kind wins. A
                // missing "value" attribute yields an empty text, which the checks at the end tag
                // refuse.
                if (!date && isGeneric(xml, QLatin1String("ObsDimension")))
                    date = xml.attributes().value(QLatin1String("value")).toString();
                else if (!value && isGeneric(xml, QLatin1String("ObsValue")))
                    value = xml.attributes().value(QLatin1String("value")).toString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // depth still includes the element being closed, so it is lowered only after this
            // comparison.
            if (depth == obsDepth) {
                obsDepth = -1;
                if (!date) return fail(QStringLiteral("an observation without a date"));
                if (!value) return fail(QStringLiteral("an observation without a value"));
                if (!isIsoDate(*date)) return fail(QStringLiteral("date \"%1\" is not yyyy-mm-dd").arg(*date));
                if (value->trimmed().compare(QLatin1String("NaN"), Qt::CaseInsensitive) != 0) {
                    QLocale point = QLocale::c();
                    // Without this option the C locale would read "1,234" as 1234; now it is an
                    // error.
                    point.setNumberOptions(QLocale::RejectGroupSeparator);
                    bool ok = false;
                    const double rate = point.toDouble(value->trimmed(), &ok);
                    // One bad rate rejects the whole message instead of leaving a gap that an
                    // older rate would silently fill.
                    if (!ok || !std::isfinite(rate) || rate <= 0)
                        return fail(QStringLiteral("rate \"%1\" of %2 is not a positive number").arg(*value, *date));
                    rates.emplace_back(*date, rate);
                }
            }
            --depth;
        }
    }
    // A syntax error or a cut-off document ends the loop too, so what was gathered may be used
    // only after this test.
    if (xml.hasError()) return fail(xml.errorString());
    return ExchangeRateTable(std::move(rates));
}
