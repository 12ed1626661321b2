/*
 * Times the ECB rate path without the real service: a local FakeHttpServer hands out a generated
 * XML answer, ECBfunctions fetches and parses it, and the lookups or the table conversion work
 * with the result. Service ties this together by storing the server's address under ECBURL and
 * registering its settings as the core settings, so it must exist before a fetch and stay alive
 * through the last one.
 */
#include "banking/ConverteerValuta.h"
#include "banking/ECBfunctions.h"
#include "core/Conversie.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"
#include "core/CoreSettings.h"
#include "tests/support/FakeHttpServer.h"

#include <QDate>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A generic-data answer with `days` observations on business days from 2019-01-02 on.
QByteArray answer(int days) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><message:GenericData "
        "xmlns:message=\"http://www.sdmx.org/resources/sdmxml/schemas/v2_1/message\" "
        "xmlns:generic=\"http://www.sdmx.org/resources/sdmxml/schemas/v2_1/data/generic\"><message:DataSet>"
        "<generic:Series>";
    QDate d(2019, 1, 2);
    // i counts observations and d moves through the days, so a weekend passes without using up an
    // observation: 2000 of them take 2800 calendar days.
    for (int i = 0; i < days; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5) continue;
        // The rates run from 1.0500 (i = 0) to 1.2490 (i = 199) and then repeat.
        xml += "<generic:Obs><generic:ObsDimension value=\"" + d.toString(Qt::ISODate).toLatin1() +
               "\"/><generic:ObsValue value=\"" + QByteArray::number(1.05 + (i % 200) / 1000.0, 'f', 4) +
               "\"/><generic:Attributes><generic:Value id=\"OBS_STATUS\" value=\"A\"/></generic:Attributes>"
               "</generic:Obs>";
        ++i;
    }
    return xml + "</generic:Series></message:DataSet></message:GenericData>";
}

struct Service {
    Service(int days) {
        server.answer(answer(days), "application/xml");
        settings.setIni(1, QStringLiteral("ECBURL"), server.url(QString()).toString());
        setCoreSettings(&settings);
    }
    // A destructor body runs before the members are destroyed, so the registered pointer is
    // cleared while settings still exists.
    ~Service() { setCoreSettings(nullptr); }
    FakeHttpServer server;
    ManualSettings settings;
};

bool fetch(ECBfunctions& ecb) {
    return ecb.bGetExchangeRates(QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("2019-01-01"),
                                 QStringLiteral("2026-12-31"));
}

// 100000 lookups (weekends and holidays included) in a table of 2000 dates fetched once.
void BM_RateLookups(benchmark::State& state) {
    Service service(2000);
    ECBfunctions ecb;
    if (!fetch(ecb)) {
        state.SkipWithError(ecb.sError.toStdString().c_str());
        return;
    }
    std::vector<QString> dates;
    dates.reserve(100000);
    const QDate first(2018, 12, 1);
    // 7919 and 2950 share no factor, so the dates jump about and visit all 2950 days before one
    // repeats. They start 32 days before the first observation and run past the last. The largest
    // product, 99999 * 7919, still fits an int.
    for (int i = 0; i < 100000; ++i) dates.push_back(first.addDays((i * 7919) % 2950).toString(Qt::ISODate));
    for (auto _ : state) {
        double sum = 0;
        for (const QString& d : dates) sum += ecb.GetRateForDate(d);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(dates.size()));
}
BENCHMARK(BM_RateLookups)->Unit(benchmark::kMillisecond);

// One request over loopback and the parse of its 2000 observations.
void BM_FetchAndParse(benchmark::State& state) {
    Service service(2000);
    for (auto _ : state) {
        // Made inside the loop, so that each iteration starts with an object that has fetched
        // nothing.
        ECBfunctions ecb;
        if (!fetch(ecb)) state.SkipWithError(ecb.sError.toStdString().c_str());
    }
}
BENCHMARK(BM_FetchAndParse)->Unit(benchmark::kMillisecond);

// Answers the currency question with a fixed choice, so the conversion runs without a user.
class ChooseEcbIntoEuro : public Conversie::ValutaKeuzeVenster {
public:
    Conversie::ValutaKeuze kies() override { return {true, QStringLiteral("EUR"), true, 1.0}; }
};

// The conversion of a 100000-row USD table into euros at the ECB's daily rates: one request, then a lookup,
// an annotation and a division a row.
void BM_ConvertTableAtDailyRates(benchmark::State& state) {
    Service service(2000);
    ChooseEcbIntoEuro window;
    for (auto _ : state) {
        // The previous iteration converted the table, so it is rebuilt in USD off the clock.
        state.PauseTiming();
        Conversie::ResetState();
        Conversie::sValuta = QStringLiteral("USD");
        const QDate first(2019, 1, 7);
        for (int i = 1; i <= 100000; ++i) {
            // The offsets stay below 2600 days, which keeps every row inside the span of the
            // observations.
            Conversie::sDatum.set(i, first.addDays(i % 2600).toString(QStringLiteral("yyMMdd")));
            Conversie::ZetBedragEnTeken(i, QString::number(1 + i % 5000) + QStringLiteral(",25"), i % 3 ? QStringLiteral("D") : QStringLiteral("C"));
            Conversie::sOmschr.set(i, QStringLiteral("Factuur %1 betaling").arg(i));
        }
        Conversie::iAantalTransacties = 100000;
        state.ResumeTiming();
        if (!Conversie::ConverteerValuta(window).bOmgezet) state.SkipWithError("conversion refused");
    }
}
BENCHMARK(BM_ConvertTableAtDailyRates)->Unit(benchmark::kMillisecond);

}  // namespace
