// Every dialect read back by a second, independent MT940 reader (aqbanking's SWIFT importer), which
// checks the dates that the first checker lets through.
#include "tests/writers/Mt940TestSupport.h"

using namespace Conversie;

class Mt940AqbankingTest : public Mt940Test {};

TEST_F(Mt940AqbankingTest, ReaderStillRejectsAnImpossibleDate) {
    EXPECT_EQ(judgeAqbanking(QStringLiteral(KASTREL_MT940_JUDGE_FIXTURES "/good.sta")).exitCode, 0);
    EXPECT_NE(judgeAqbanking(QStringLiteral(KASTREL_MT940_JUDGE_FIXTURES "/bad-date61.sta")).exitCode, 0);
}

TEST_F(Mt940AqbankingTest, EveryDialectHasValidDatesAndItsTransactions) {
    const std::vector<Tx> rijen{
        {"231231", "C", "1000", "Jansen", "Factuur 1", "NL91ABNA0417164300", "E1", "TRF", "231230"},
        {"240229", "D", "25,5", "Winkel", "Pin 12:30", "", "", "MSC"},
        {"240301", "C", "12,34", "", "Rente", "", "", "TRF", "240302"},
    };
    for (int soort = 1; soort <= 17; ++soort) {
        SCOPED_TRACE("dialect " + std::to_string(soort));
        iMT940soort = soort;
        leegTabel();
        for (const Tx& t : rijen) voegToe(t);
        const QByteArray bestand = schrijf();
        ASSERT_FALSE(bestand.isEmpty()) << log().toStdString();
        // This reader knows no envelope: it hangs on a "-}" trailer and rejects header blocks on lines
        // of their own. It gets the statements alone, from ":20:" on, without block and end lines.
        QStringList r = QString::fromUtf8(bestand).split(QStringLiteral("\r\n"));
        while (!r.isEmpty() && !r.first().startsWith(u":20:")) r.removeFirst();
        r.removeIf([](const QString& regel) { return regel.startsWith(u'-') || regel.startsWith(u'{'); });
        const AqbankingRead gelezen =
            judgeAqbanking(dir.write(QStringLiteral("aqbanking.sta"), r.join(QStringLiteral("\r\n")).toUtf8()));
        ASSERT_EQ(gelezen.exitCode, 0) << gelezen.uitvoer.toStdString() << bestand.toStdString();
        ASSERT_EQ(gelezen.transacties.size(), qsizetype(rijen.size())) << gelezen.transacties.join(u'\n').toStdString();
        QStringList bedragen;
        for (const QString& t : gelezen.transacties) bedragen << t.section(u'\t', 1, 1);
        bedragen.sort();
        EXPECT_EQ(bedragen, QStringList({"-25.50", "1000.00", "12.34"}));
        for (const QString& t : gelezen.transacties) {
            const QDate d = QDate::fromString(t.section(u'\t', 0, 0), QStringLiteral("dd.MM.yyyy"));
            EXPECT_TRUE(d.isValid() && d.year() >= 2023 && d.year() <= 2024) << t.toStdString();
        }
    }
}
