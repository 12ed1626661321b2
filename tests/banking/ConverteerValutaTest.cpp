#include "banking/ConverteerValuta.h"
#include "core/Conversie.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/KastrelTest.h"

#include <QFile>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace Conversie;

namespace {

class ScriptedWindow : public ValutaKeuzeVenster {
public:
    explicit ScriptedWindow(ValutaKeuze keuze) : keuze_(std::move(keuze)) {}
    ValutaKeuze kies() override {
        ++calls;
        sourceSeen = sValuta;
        return keuze_;
    }
    int calls = 0;
    QString sourceSeen;

private:
    ValutaKeuze keuze_;
};

ValutaKeuze fixed(const QString& target, double rate) { return ValutaKeuze{true, target, false, rate}; }
ValutaKeuze ecbRates(const QString& target) { return ValutaKeuze{true, target, true, 1.0}; }

struct Row {
    const char* date;
    const char* amount;
    const char* dc;
    const char* description;
};

// The whole table and header as text, to see that a refused conversion changed nothing.
QString snapshot() {
    QString s = sValuta + u'|' + sSaldo + u'|' + QString::number(dTotaal, 'f', 4) + u'|';
    for (int i = 1; i <= iAantalTransacties; ++i)
        s += sDatum[i] + u';' + sBedrag[i] + u';' + sDC[i] + u';' + sOmschr[i] + u';' + sNaam[i] + u'\n';
    return s;
}

class ConverteerValutaTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        sTaalTeksten.set(470, QStringLiteral("rate must be above 0"));
        sTaalTeksten.set(471, QStringLiteral("no rate for rows"));
        sTaalTeksten.set(472, QStringLiteral("no currency code"));
        sTaalTeksten.set(473, QStringLiteral("only from or to EUR"));
        ASSERT_TRUE(server.listening());
        settings.setIni(1, QStringLiteral("ECBURL"), server.url(QString()).toString());
        QFile f(QStringLiteral(KASTREL_FIXTURES "/usd-three-observations.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        server.answer(f.readAll(), "application/xml");
    }
    static void fill(const QString& currency, const QString& balance, std::initializer_list<Row> rows) {
        sValuta = currency;
        sSaldo = balance;
        int i = 0;
        double total = 0;
        for (const Row& r : rows) {
            ++i;
            sDatum.set(i, QString::fromUtf8(r.date));
            ZetBedragEnTeken(i, QString::fromUtf8(r.amount), QString::fromUtf8(r.dc));
            sOmschr.set(i, QString::fromUtf8(r.description));
            sNaam.set(i, QStringLiteral("Naam %1").arg(i));
            total += (r.dc[0] == 'D' ? -1 : 1) * QString::fromUtf8(r.amount).replace(u',', u'.').toDouble();
        }
        iAantalTransacties = i;
        dTotaal = total;
    }
    FakeHttpServer server;
};

}  // namespace

TEST_F(ConverteerValutaTest, AFixedRateDividesAmountsBalanceAndTotal) {
    fill(QStringLiteral("EUR"), QStringLiteral("-40,00"),
         {{"240105", "100,00", "C", "Hotel"}, {"240106", "12,5", "D", "Taxi"}});
    ScriptedWindow window(fixed(QStringLiteral("USD"), 2.0));
    const ValutaOmzetting r = ConverteerValuta(window);

    ASSERT_TRUE(r.bOmgezet);
    EXPECT_EQ(window.sourceSeen, QStringLiteral("EUR"));
    EXPECT_EQ(sBedrag[1], QStringLiteral("50,00"));
    EXPECT_EQ(sOmschr[1], QStringLiteral("Hotel (EUR 100,00)"));
    EXPECT_EQ(sBedrag[2], QStringLiteral("6,25"));
    EXPECT_EQ(sOmschr[2], QStringLiteral("Taxi (EUR 12,50)"));
    EXPECT_EQ(sDC[2], QStringLiteral("D"));
    EXPECT_EQ(sNaam[2], QStringLiteral("Naam 2"));
    EXPECT_EQ(sSaldo, QStringLiteral("-20,00"));
    EXPECT_DOUBLE_EQ(dTotaal, 43.75);
    EXPECT_EQ(sValuta, QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(dKoers, 2.0);
    EXPECT_FALSE(bKoersECB);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(server.requests().isEmpty());
}

// A closing balance kept as the bank file wrote it, with thousands points, is the balance the writers
// get without a conversion (1234,56), so that is what is converted; the rows are table amounts.
TEST_F(ConverteerValutaTest, AKeptBalanceIsReadAsABalanceAndTheRowsAsTableAmounts) {
    const struct {
        const char* saldo;
        const char* omgezet;
    } gevallen[] = {
        {"1.234,56", "617,28"}, {"-1.234.567,89", "-617283,95"}, {"1234.56", "617,28"}, {"0,125", "0,07"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.saldo);
        fill(QStringLiteral("EUR"), QString::fromUtf8(g.saldo), {{"240105", "1.234,56", "C", "Hotel"}});
        ScriptedWindow window(fixed(QStringLiteral("USD"), 2.0));
        ASSERT_TRUE(ConverteerValuta(window).bOmgezet);
        EXPECT_EQ(sSaldo, QString::fromUtf8(g.omgezet));
        EXPECT_EQ(sBedrag[1], QStringLiteral("0,62")) << "a row amount's first point is its decimal point";
    }
}

TEST_F(ConverteerValutaTest, AmountsAreRoundedToCentsAndTheTotalSumsTheRoundedAmounts) {
    const struct {
        const char* amount;
        double rate;
        const char* converted;
        const char* annotation;
    } cases[] = {
        {"100,00", 3, "33,33", "100,00"}, {"200,00", 3, "66,67", "200,00"}, {"0,01", 2, "0,01", "0,01"},
        {"0,03", 2, "0,02", "0,03"},      {"1234,5", 1, "1234,50", "1234,50"}, {"", 2, "0,00", "0,00"},
        {"1,005", 1, "1,01", "1,01"},     {"7", 0.5, "14,00", "7,00"},       {"1.5", 1, "1,50", "1,50"},
        {"abc", 2, "0,00", "0,00"},       {"12,34,56", 1, "12,34", "12,34"},
        {"123456789012,34", 0.5, "246913578024,68", "123456789012,34"},
    };
    for (const auto& c : cases) {
        fill(QStringLiteral("USD"), QString(), {{"240105", c.amount, "C", "Hotel"}});
        ScriptedWindow window(fixed(QStringLiteral("EUR"), c.rate));
        ASSERT_TRUE(ConverteerValuta(window).bOmgezet) << c.amount;
        EXPECT_EQ(sBedrag[1], QString::fromUtf8(c.converted)) << c.amount << " / " << c.rate;
        EXPECT_EQ(sOmschr[1], QStringLiteral("Hotel (USD ") + QString::fromUtf8(c.annotation) + u')') << c.amount;
        EXPECT_TRUE(sSaldo.isEmpty());
    }

    // Three rows of 0,01 at rate 2: each stays 0,01, so the total is 0,03, not 0,015.
    fill(QStringLiteral("EUR"), QString(), {{"240105", "0,01", "C", "a"}, {"240105", "0,01", "C", "b"}, {"240105", "0,01", "C", "c"}});
    ScriptedWindow window(fixed(QStringLiteral("GBP"), 2));
    ASSERT_TRUE(ConverteerValuta(window).bOmgezet);
    EXPECT_DOUBLE_EQ(dTotaal, 0.03);
}

TEST_F(ConverteerValutaTest, ARefusedChoiceChangesNothing) {
    const struct {
        const char* what;
        ValutaKeuze keuze;
        const char* message;  // nullptr: no message
    } cases[] = {
        {"closed without OK", ValutaKeuze{false, QStringLiteral("USD"), false, 2.0}, nullptr},
        {"rate 0", fixed(QStringLiteral("USD"), 0), "rate must be above 0"},
        {"negative rate", fixed(QStringLiteral("USD"), -2), "rate must be above 0"},
        {"rate not a number", fixed(QStringLiteral("USD"), std::nan("")), "rate must be above 0"},
        {"infinite rate", fixed(QStringLiteral("USD"), std::numeric_limits<double>::infinity()), "rate must be above 0"},
        {"a rate that overflows", fixed(QStringLiteral("USD"), 1e-300), "rate must be above 0"},
        {"no target", fixed(QString(), 2), "no currency code "},
        {"short target", fixed(QStringLiteral("US"), 2), "no currency code US"},
        {"ECB between two others", ecbRates(QStringLiteral("PLN")), "only from or to EUR"},
    };
    for (const auto& c : cases) {
        fill(QStringLiteral("GBP"), QStringLiteral("-40,00"), {{"240105", "100,00", "C", "Hotel"}, {"240106", "12,5", "D", "Taxi"}});
        const QString before = snapshot();
        recorder.messages.clear();
        ScriptedWindow window(c.keuze);
        const ValutaOmzetting r = ConverteerValuta(window);
        EXPECT_FALSE(r.bOmgezet) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        if (c.message) {
            ASSERT_EQ(recorder.messages.size(), 1u) << c.what;
            EXPECT_EQ(recorder.messages[0].text, QString::fromUtf8(c.message)) << c.what;
        } else {
            EXPECT_TRUE(recorder.messages.empty()) << c.what;
        }
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ConverteerValutaTest, TargetCodesAreTrimmedAndUpperCased) {
    fill(QStringLiteral("EUR"), QString(), {{"240105", "10,00", "C", "x"}});
    ScriptedWindow window(fixed(QStringLiteral(" usd "), 2));
    ASSERT_TRUE(ConverteerValuta(window).bOmgezet);
    EXPECT_EQ(sValuta, QStringLiteral("USD"));
}

TEST_F(ConverteerValutaTest, ECBRatesIntoEuroDivideByEachDaysRate) {
    // Rates: 2024-01-05 1.0921, 2024-01-08 1.0950.
    fill(QStringLiteral("USD"), QStringLiteral("1092,10"),
         {{"240105", "109,21", "C", "Friday"}, {"240106", "21,84", "D", "Saturday"}, {"240201", "219,00", "C", "Later"}});
    ScriptedWindow window(ecbRates(QStringLiteral("EUR")));
    ASSERT_TRUE(ConverteerValuta(window).bOmgezet) << (recorder.messages.empty() ? "" : recorder.messages[0].text.toStdString());

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].path.startsWith("/service/data/EXR/D.USD.EUR.SP00.A?startPeriod=2019-01-01&endPeriod="));
    EXPECT_EQ(sBedrag[1], QStringLiteral("100,00"));
    EXPECT_EQ(sBedrag[2], QStringLiteral("20,00"));  // the Friday before
    EXPECT_EQ(sBedrag[3], QStringLiteral("200,00")); // the last published rate
    EXPECT_EQ(sOmschr[2], QStringLiteral("Saturday (USD 21,84)"));
    EXPECT_EQ(sSaldo, QStringLiteral("997,35"));     // at the rate of the last row
    EXPECT_DOUBLE_EQ(dTotaal, 280.0);
    EXPECT_EQ(sValuta, QStringLiteral("EUR"));
    EXPECT_TRUE(bKoersECB);
    EXPECT_DOUBLE_EQ(dKoers, 1.0950);
}

TEST_F(ConverteerValutaTest, ECBRatesOutOfEuroDivideByTheInverse) {
    fill(QStringLiteral("EUR"), QStringLiteral("-100,00"), {{"240105", "100,00", "C", "Hotel"}, {"240108", "10,00", "D", "Taxi"}});
    ScriptedWindow window(ecbRates(QStringLiteral("usd")));
    ASSERT_TRUE(ConverteerValuta(window).bOmgezet);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].path.startsWith("/service/data/EXR/D.USD.EUR.SP00.A?"));
    EXPECT_EQ(sBedrag[1], QStringLiteral("109,21"));
    EXPECT_EQ(sBedrag[2], QStringLiteral("10,95"));
    EXPECT_EQ(sSaldo, QStringLiteral("-109,50"));
    EXPECT_DOUBLE_EQ(dTotaal, 98.26);
    EXPECT_EQ(sValuta, QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(dKoers, 1.0 / 1.0950);
}

TEST_F(ConverteerValutaTest, AnEmptyTableConvertsTheBalanceAtTheLatestRate) {
    fill(QStringLiteral("USD"), QStringLiteral("-109,50"), {});
    ScriptedWindow window(ValutaKeuze{true, QStringLiteral("EUR"), true, 1.0});
    ASSERT_TRUE(ConverteerValuta(window).bOmgezet);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(sSaldo, QStringLiteral("-100,00"));
    EXPECT_DOUBLE_EQ(dTotaal, 0.0);
}

TEST_F(ConverteerValutaTest, RowsWithoutARateChangeNothingAndAreListed) {
    fill(QStringLiteral("USD"), QStringLiteral("50,00"),
         {{"240105", "109,21", "C", "Friday"}, {"240104", "10,00", "C", "Before"}, {"", "5,00", "D", "No date"}});
    const QString before = snapshot();
    ScriptedWindow window(ecbRates(QStringLiteral("EUR")));
    const ValutaOmzetting r = ConverteerValuta(window);
    EXPECT_FALSE(r.bOmgezet);
    EXPECT_EQ(r.iRijenZonderKoers, (QList<int>{2, 3}));
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("no rate for rows 2, 3"));
}

TEST_F(ConverteerValutaTest, AFailedRateRequestShowsItsReasonAndChangesNothing) {
    const struct {
        const char* what;
        FakeHttpServer::Answer answer;
        QString message;
    } cases[] = {
        {"no results", FakeHttpServer::Answer{404, {}, "No results found."}, QStringLiteral("No results found. ")},
        {"not XML", FakeHttpServer::Answer{200, {}, "<html>Maintenance"}, QStringLiteral("Failed to parse exchange rates.")},
        {"empty", FakeHttpServer::Answer{200, {}, ""}, QStringLiteral("No response from the ECB API")},
    };
    for (const auto& c : cases) {
        server.setScript({c.answer});
        fill(QStringLiteral("EUR"), QStringLiteral("-40,00"), {{"240105", "100,00", "C", "Hotel"}});
        const QString before = snapshot();
        recorder.messages.clear();
        ScriptedWindow window(ecbRates(QStringLiteral("USD")));
        EXPECT_FALSE(ConverteerValuta(window).bOmgezet) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        ASSERT_EQ(recorder.messages.size(), 1u) << c.what;
        EXPECT_EQ(recorder.messages[0].text, c.message) << c.what;
    }
}

TEST_F(ConverteerValutaTest, ManyMissingRowsAreCutShortInTheMessage) {
    fill(QStringLiteral("EUR"), QString(), {});
    for (int i = 1; i <= 30; ++i) {
        sDatum.set(i, QStringLiteral("190101"));
        ZetBedragEnTeken(i, QStringLiteral("1,00"), QStringLiteral("C"));
    }
    iAantalTransacties = 30;
    ScriptedWindow window(ecbRates(QStringLiteral("USD")));
    const ValutaOmzetting r = ConverteerValuta(window);
    EXPECT_EQ(r.iRijenZonderKoers.size(), 30);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("no rate for rows 1, 2, 3,")));
    EXPECT_TRUE(recorder.messages[0].text.endsWith(QStringLiteral("19, 20, … (30)"))) << recorder.messages[0].text.toStdString();
}
