#include "banking/ExchangeRateTable.h"

#include <QElapsedTimer>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

QByteArray message(const QByteArray& observations, const QByteArray& prefix = "generic",
                   const QByteArray& ns = "http://www.sdmx.org/resources/sdmxml/schemas/v2_1/data/generic") {
    QByteArray body = "<?xml version=\"1.0\"?><m:GenericData xmlns:m=\"urn:message\" xmlns:" + prefix + "=\"" + ns +
                      "\"><m:DataSet><" + prefix + ":Series>" + observations + "</" + prefix +
                      ":Series></m:DataSet></m:GenericData>";
    return body;
}

QByteArray obs(const QByteArray& date, const QByteArray& value, const QByteArray& p = "generic") {
    return "<" + p + ":Obs><" + p + ":ObsDimension value=\"" + date + "\"/><" + p + ":ObsValue value=\"" + value +
           "\"/></" + p + ":Obs>";
}

}  // namespace

TEST(ExchangeRateTableTest, ReadsObservationsOfTheGenericDataNamespace) {
    const struct {
        const char* what;
        QByteArray xml;
        qsizetype size;  // -1: no table
        double rateOn20240105;
    } cases[] = {
        {"two", message(obs("2024-01-04", "1.0953") + obs("2024-01-05", "1.0921")), 2, 1.0921},
        {"other prefix", message(obs("2024-01-05", "1.5", "g"), "g"), 1, 1.5},
        {"other namespace", message(obs("2024-01-05", "1.5"), "generic", "urn:other"), 0, -1},
        {"no rate that day", message(obs("2024-01-04", "1.25") + obs("2024-01-05", "NaN")), 1, 1.25},
        {"first child counts",
         message("<generic:Obs><generic:ObsDimension value=\"2024-01-05\"/><generic:ObsDimension value=\"2024-01-09\"/>"
                 "<generic:ObsValue value=\"2\"/><generic:ObsValue value=\"3\"/></generic:Obs>"),
         1, 2},
        {"attributes beside",
         message("<generic:Obs><generic:ObsDimension value=\"2024-01-05\"/><generic:ObsValue value=\"7.4\"/>"
                 "<generic:Attributes><generic:Value id=\"OBS_STATUS\" value=\"A\"/></generic:Attributes></generic:Obs>"),
         1, 7.4},
        {"decimal comma", message(obs("2024-01-05", "1,0921")), -1, -1},
        {"thousands", message(obs("2024-01-05", "1,092.1")), -1, -1},
        {"zero rate", message(obs("2024-01-05", "0")), -1, -1},
        {"negative rate", message(obs("2024-01-05", "-1.2")), -1, -1},
        {"no value attribute", message("<generic:Obs><generic:ObsDimension value=\"2024-01-05\"/><generic:ObsValue/></generic:Obs>"), -1, -1},
        {"other date form", message(obs("2024-1-5", "1.1")), -1, -1},
        {"month only", message(obs("2024-01", "1.1")), -1, -1},
        {"not XML", "No results found.", -1, -1},
        {"undeclared prefix", "<generic:Obs><generic:ObsDimension value=\"2024-01-05\"/></generic:Obs>", -1, -1},
    };
    for (const auto& c : cases) {
        QString why;
        const auto table = parseGenericData(c.xml, &why);
        if (c.size < 0) {
            EXPECT_FALSE(table.has_value()) << c.what;
            EXPECT_FALSE(why.isEmpty()) << c.what;
            continue;
        }
        ASSERT_TRUE(table.has_value()) << c.what << ": " << why.toStdString();
        EXPECT_EQ(table->size(), c.size) << c.what;
        EXPECT_DOUBLE_EQ(table->rateFor(QStringLiteral("2024-01-05")), c.rateOn20240105) << c.what;
    }
}

TEST(ExchangeRateTableTest, TheDecimalPointDoesNotDependOnTheLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    const auto table = parseGenericData(message(obs("2024-01-05", "1.0921")), nullptr);
    QLocale::setDefault(before);
    ASSERT_TRUE(table.has_value());
    EXPECT_DOUBLE_EQ(table->rateFor(QStringLiteral("2024-01-05")), 1.0921);
}

TEST(ExchangeRateTableTest, EntityExpansionIsRefusedQuickly) {
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    QByteArray previous = "lol";
    for (int i = 1; i <= 9; ++i) {
        const QByteArray name = "lol" + QByteArray::number(i);
        QByteArray refs;
        for (int j = 0; j < 10; ++j) refs += "&" + previous + ";";
        bomb += "<!ENTITY " + name + " \"" + refs + "\">";
        previous = name;
    }
    bomb += "]><lolz>&" + previous + ";</lolz>";
    QElapsedTimer clock;
    clock.start();
    QString why;
    EXPECT_FALSE(parseGenericData(bomb, &why).has_value());
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(ExchangeRateTableTest, LookupsInATableBuiltOutOfOrder) {
    const ExchangeRateTable table({{QStringLiteral("2024-01-10"), 3.0},
                                   {QStringLiteral("2024-01-02"), 1.0},
                                   {QStringLiteral("2024-01-05"), 2.0},
                                   {QStringLiteral("2024-01-02"), 1.5}});
    EXPECT_EQ(table.size(), 3);
    const struct {
        const char* date;
        double rate;
    } cases[] = {{"2024-01-01", -1}, {"2024-01-02", 1.5}, {"2024-01-04", 1.5}, {"2024-01-05", 2.0},
                 {"2024-01-09", 2.0}, {"2024-01-10", 3.0}, {"2099-12-31", 3.0}, {"", -1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(table.rateFor(QString::fromLatin1(c.date)), c.rate) << c.date;
    EXPECT_DOUBLE_EQ(ExchangeRateTable().rateFor(QStringLiteral("2024-01-05")), -1);
}
