#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Daily rates by date text (yyyy-mm-dd), sorted once. The rate of a date is that of the date itself or of the
// latest date before it.
class ExchangeRateTable {
public:
    ExchangeRateTable() = default;
    // Dates need not be sorted; for a date given twice the later rate counts.
    explicit ExchangeRateTable(std::vector<std::pair<QString, double>> rates);

    // -1 when the table holds no date on or before this one.
    double rateFor(const QString& date) const;
    qsizetype size() const { return qsizetype(rates_.size()); }
    bool isEmpty() const { return rates_.empty(); }

private:
    std::vector<std::pair<QString, double>> rates_;  // ascending by date, one entry a date
};

// The observations of an SDMX-ML 2.1 generic data message: each generic Obs gives the "value" of its first
// ObsDimension (the date) and of its first ObsValue (the rate, with a decimal point). No table, and the reason
// in `error`, when the text is not well-formed XML, an observation lacks one of the two, a date is not
// yyyy-mm-dd or a rate is not a positive number. A rate "NaN" (no rate that day) is left out.
std::optional<ExchangeRateTable> parseGenericData(const QByteArray& xml, QString* error);
