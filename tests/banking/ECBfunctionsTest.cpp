#include "banking/ECBfunctions.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/KastrelTest.h"

#include <QFile>

#include <gtest/gtest.h>

using Answer = FakeHttpServer::Answer;

namespace {

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(KASTREL_FIXTURES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Answer xmlAnswer(int status, const QByteArray& body, int delayMs = 0) {
    return Answer{status, {{"Content-Type", "application/vnd.sdmx.genericdata+xml;version=2.1"}}, body, delayMs};
}

class ECBfunctionsTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ASSERT_TRUE(server.listening());
        settings.setIni(1, QStringLiteral("ECBURL"), server.url(QString()).toString());
    }
    bool fetch(ECBfunctions& ecb, const QString& currency = QStringLiteral("USD")) {
        return ecb.bGetExchangeRates(currency, QStringLiteral("EUR"), QStringLiteral("2019-01-01"),
                                     QStringLiteral("2024-01-10"));
    }
    FakeHttpServer server;
};

}  // namespace

TEST_F(ECBfunctionsTest, AsksForTheDailySeriesWithTheGenericDataHeader) {
    server.setScript({xmlAnswer(200, fixture("usd-three-observations.xml"))});
    ECBfunctions ecb;
    ASSERT_TRUE(fetch(ecb, QStringLiteral(" usd "))) << ecb.sError.toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, QByteArray("GET"));
    EXPECT_EQ(request.path, QByteArray("/service/data/EXR/D.USD.EUR.SP00.A?startPeriod=2019-01-01&endPeriod=2024-01-10"));
    EXPECT_EQ(request.header("Accept"), QByteArray("application/vnd.sdmx.genericdata+xml;version=2.1"));
    EXPECT_TRUE(request.body.isEmpty());
    EXPECT_FALSE(ecb.bError);
    EXPECT_TRUE(ecb.sError.isEmpty());
}

TEST_F(ECBfunctionsTest, ABaseAddressWithAPathKeepsIt) {
    server.setScript({xmlAnswer(200, fixture("usd-three-observations.xml"))});
    settings.setIni(1, QStringLiteral("ECBURL"), server.url(QStringLiteral("/mirror/ecb/")).toString());
    ECBfunctions ecb;
    ASSERT_TRUE(fetch(ecb, QStringLiteral("GBP"))) << ecb.sError.toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].path,
              QByteArray("/mirror/ecb/service/data/EXR/D.GBP.EUR.SP00.A?startPeriod=2019-01-01&endPeriod=2024-01-10"));
}

TEST_F(ECBfunctionsTest, RatesOfADateOrTheLatestEarlierDay) {
    server.setScript({xmlAnswer(200, fixture("usd-three-observations.xml"))});
    ECBfunctions ecb;
    ASSERT_TRUE(fetch(ecb)) << ecb.sError.toStdString();
    const struct {
        const char* date;
        double rate;
    } cases[] = {
        {"2024-01-05", 1.0921},  // a date of the table
        {"2024-01-06", 1.0921},  // Saturday: Friday's rate
        {"2024-01-07", 1.0921},
        {"2024-01-08", 1.0950},  // given twice: the later observation counts
        {"2024-03-01", 1.0950},  // after the last date
        {"2024-01-04", -1},      // before the first date
        {"2019-01-01", -1},
        {"", -1},
        {"20--", -1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ecb.GetRateForDate(QString::fromLatin1(c.date)), c.rate) << c.date;
}

TEST_F(ECBfunctionsTest, FailedAnswersGiveFalseAndTheirReason) {
    const QByteArray rates = fixture("usd-three-observations.xml");
    const QByteArray noObservations =
        "<?xml version=\"1.0\"?><message:GenericData xmlns:message=\"http://www.sdmx.org/resources/sdmxml/schemas/"
        "v2_1/message\"><message:DataSet/></message:GenericData>";
    const struct {
        const char* what;
        Answer answer;
        QString error;
        bool tableKept;  // the rates of the earlier fetch still answer
    } cases[] = {
        {"no results", Answer{200, {}, "No results found."}, QStringLiteral("No results found. "), true},
        {"no results, 404", Answer{404, {}, "No results found.\n"}, QStringLiteral("No results found. "), true},
        {"empty body", Answer{200, {}, ""}, QStringLiteral("No response from the ECB API"), true},
        {"plain text", Answer{200, {}, "Service temporarily unavailable"}, QStringLiteral("Failed to parse exchange rates."), false},
        {"broken XML", xmlAnswer(200, rates.left(rates.size() / 2)), QStringLiteral("Failed to parse exchange rates."), false},
        {"observation without value", xmlAnswer(200, fixture("observation-without-value.xml")),
         QStringLiteral("Failed to parse exchange rates."), false},
        {"no observations", xmlAnswer(200, noObservations), QStringLiteral("No exchange rates in the ECB answer."), false},
        {"404 with rates", xmlAnswer(404, rates),
         QStringLiteral("Error fetching or parsing exchange rates: HTTP status 404"), true},
        {"500 error message", xmlAnswer(500, fixture("error-message.xml")),
         QStringLiteral("Error fetching or parsing exchange rates: HTTP status 500"), true},
    };
    for (const auto& c : cases) {
        server.setScript({xmlAnswer(200, rates), c.answer});
        ECBfunctions ecb;
        ASSERT_TRUE(fetch(ecb)) << c.what;
        EXPECT_FALSE(fetch(ecb)) << c.what;
        EXPECT_TRUE(ecb.bError) << c.what;
        EXPECT_EQ(ecb.sError, c.error) << c.what;
        EXPECT_DOUBLE_EQ(ecb.GetRateForDate(QStringLiteral("2024-01-06")), c.tableKept ? 1.0921 : -1) << c.what;
    }
}

TEST_F(ECBfunctionsTest, ASlowAnswerPastTheDeadlineFails) {
    server.setScript({xmlAnswer(200, fixture("usd-three-observations.xml"), 3000)});
    ECBfunctions ecb;
    ecb.iTimeoutMs = 300;
    EXPECT_FALSE(fetch(ecb));
    EXPECT_TRUE(ecb.bError);
    EXPECT_TRUE(ecb.sError.startsWith(QLatin1String("Error fetching or parsing exchange rates: "))) << ecb.sError.toStdString();
    EXPECT_GT(ecb.sError.size(), 45);
    EXPECT_DOUBLE_EQ(ecb.GetRateForDate(QStringLiteral("2024-01-06")), -1);
}

TEST_F(ECBfunctionsTest, AnOversizedAnswerFails) {
    QByteArray big = fixture("usd-three-observations.xml");
    big.replace("<message:DataSet", QByteArray("<!--") + QByteArray(5000, 'x') + "--><message:DataSet");
    server.setScript({xmlAnswer(200, big)});
    ECBfunctions ecb;
    ecb.iMaxAnswerBytes = 4096;
    EXPECT_FALSE(fetch(ecb));
    EXPECT_TRUE(ecb.sError.startsWith(QLatin1String("Error fetching or parsing exchange rates: "))) << ecb.sError.toStdString();
}

TEST_F(ECBfunctionsTest, NoServerIsAFetchError) {
    QString closed;
    {
        FakeHttpServer gone;
        closed = gone.url(QString()).toString();
    }
    settings.setIni(1, QStringLiteral("ECBURL"), closed);
    ECBfunctions ecb;
    EXPECT_FALSE(fetch(ecb));
    EXPECT_TRUE(ecb.sError.startsWith(QLatin1String("Error fetching or parsing exchange rates: "))) << ecb.sError.toStdString();
    EXPECT_GT(ecb.sError.size(), 45);
}

TEST_F(ECBfunctionsTest, OnlyKnownCodesAndPlainDatesReachTheAddress) {
    server.setScript({xmlAnswer(200, fixture("usd-three-observations.xml"))});
    const struct {
        const char* currency;
        const char* reference;
        const char* from;
        const char* to;
    } cases[] = {
        {"EUR", "EUR", "2019-01-01", "2024-01-10"},    {"XXX", "EUR", "2019-01-01", "2024-01-10"},
        {"", "EUR", "2019-01-01", "2024-01-10"},       {"US D", "EUR", "2019-01-01", "2024-01-10"},
        {"USD/../x", "EUR", "2019-01-01", "2024-01-10"}, {"USD.JPY", "EUR", "2019-01-01", "2024-01-10"},
        {"USD", "E1R", "2019-01-01", "2024-01-10"},    {"USD", "EUR?x=1", "2019-01-01", "2024-01-10"},
        {"USD", "EUR", "2019-1-1", "2024-01-10"},      {"USD", "EUR", "2019-02-30", "2024-01-10"},
        {"USD", "EUR", "2019-01-01", "2024-01-10&a=b"}, {"USD", "EUR", "2019-01-01", ""},
    };
    for (const auto& c : cases) {
        ECBfunctions ecb;
        EXPECT_FALSE(ecb.bGetExchangeRates(QString::fromLatin1(c.currency), QString::fromLatin1(c.reference),
                                           QString::fromLatin1(c.from), QString::fromLatin1(c.to)))
            << c.currency << " " << c.reference << " " << c.from << " " << c.to;
        EXPECT_TRUE(ecb.bError);
        EXPECT_FALSE(ecb.sError.isEmpty());
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ECBfunctionsTest, PlainHttpIsRefusedForAnotherHost) {
    settings.setIni(1, QStringLiteral("ECBURL"), QStringLiteral("http://data-api.ecb.europa.eu"));
    ECBfunctions ecb;
    EXPECT_FALSE(fetch(ecb));
    EXPECT_TRUE(ecb.sError.startsWith(QLatin1String("Error fetching or parsing exchange rates: "))) << ecb.sError.toStdString();
    EXPECT_TRUE(ecb.sError.contains(QLatin1String("refused"))) << ecb.sError.toStdString();
}

TEST_F(ECBfunctionsTest, RatesAreTakenOnlyFromTheConfiguredServer) {
    const QByteArray rates = fixture("usd-three-observations.xml");
    FakeHttpServer elsewhere;
    elsewhere.setScript({xmlAnswer(200, rates)});
    const QByteArray target = elsewhere.url(QStringLiteral("/service/data/EXR/D.USD.EUR.SP00.A")).toEncoded();

    // A move on the same server is followed.
    server.setScript({Answer{301, {{"Location", "/moved/data"}}, ""}, xmlAnswer(200, rates)});
    ECBfunctions same;
    ASSERT_TRUE(fetch(same)) << same.sError.toStdString();
    EXPECT_DOUBLE_EQ(same.GetRateForDate(QStringLiteral("2024-01-05")), 1.0921);

    // One to another server is not, and the rates stay unknown.
    for (int status : {301, 302, 307}) {
        SCOPED_TRACE(status);
        server.setScript({Answer{status, {{"Location", target}}, ""}});
        ECBfunctions ecb;
        EXPECT_FALSE(fetch(ecb));
        EXPECT_TRUE(ecb.bError);
        EXPECT_TRUE(ecb.sError.startsWith(QLatin1String("Error fetching or parsing exchange rates: "))) << ecb.sError.toStdString();
        EXPECT_TRUE(ecb.sError.contains(QLatin1String("another server"))) << ecb.sError.toStdString();
        EXPECT_DOUBLE_EQ(ecb.GetRateForDate(QStringLiteral("2024-01-05")), -1);
    }
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(ECBfunctionsTest, ANewObjectHasNoRates) {
    ECBfunctions ecb;
    EXPECT_DOUBLE_EQ(ecb.GetRateForDate(QStringLiteral("2024-01-05")), -1);
    EXPECT_FALSE(ecb.bError);
    EXPECT_TRUE(ecb.sError.isEmpty());
}

TEST_F(ECBfunctionsTest, ReferenceCurrencies) {
    const struct {
        const char* code;
        bool known;
    } cases[] = {
        {"USD", true}, {"ZAR", true},  {"usd", true},  {"gBp", true},       {"BGN", true}, {"ISK", true},
        {"EUR", false}, {"", false},   {" USD", false}, {"USD ", false},    {"US dollar", false},
        {"ABC", false}, {"RUB", false}, {"USDX", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ECBfunctions::bCheckRefCurrencyExists(QString::fromLatin1(c.code)), c.known) << c.code;

    // The check leaves a failed fetch as it was.
    server.setScript({Answer{200, {}, "No results found."}});
    ECBfunctions ecb;
    EXPECT_FALSE(fetch(ecb));
    EXPECT_TRUE(ecb.bCheckRefCurrencyExists(QStringLiteral("CHF")));
    EXPECT_TRUE(ecb.bError);
    EXPECT_EQ(ecb.sError, QStringLiteral("No results found. "));
}
