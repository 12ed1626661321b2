// What each independent checker says of every dialect's file exactly as written, with the two-letter
// codes of Dutch bank exports as well as three-letter ones. Where a checker cannot read a dialect's
// bank framing, the framing is taken off by a rule written here, and what is left must read.
#include "tests/writers/Mt940TestSupport.h"

using namespace Conversie;

namespace {

// Rule for @centrapay/swift-parser: the lines before the first ":20:" or "{" are a bank preamble
// ("0000 01INGBNL2AXXXX00001", "ABNANL2A / 940 / ABNANL2A", ":940:") that it cannot read.
QByteArray zonderVoorloop(const QByteArray& b) {
    QStringList r = QString::fromUtf8(b).split(QStringLiteral("\r\n"));
    while (!r.isEmpty() && !r.first().startsWith(u":20:") && !r.first().startsWith(u'{')) r.removeFirst();
    return r.join(QStringLiteral("\r\n")).toUtf8();
}

// Rule for aqbanking: it knows no envelope, so it gets the statements alone, from ":20:" on, without
// block and end lines ("{1:...", "-}", "-XXX").
QByteArray zonderEnvelop(const QByteArray& b) {
    QStringList r = QString::fromUtf8(b).split(QStringLiteral("\r\n"));
    while (!r.isEmpty() && !r.first().startsWith(u":20:")) r.removeFirst();
    r.removeIf([](const QString& regel) { return regel.startsWith(u'-') || regel.startsWith(u'{'); });
    return r.join(QStringLiteral("\r\n")).toUtf8();
}

}  // namespace

// Per dialect: whether the parser reads the raw file, whether aqbanking does, and whether the parser
// reads a two-letter code once the preamble is off (dialects 1 and 4 write "NGT NONREF": the code is
// not filled to the three characters the parser wants).
struct Verwacht {
    bool parserRuw, aqbankingRuw, tweeLetters;
};
const Verwacht kVerwacht[18] = {
    {},
    {false, false, false},  // 1 ING old style: preamble lines
    {false, true, true},    // 2 ":940:" first
    {true, true, true},     // 3
    {false, false, false},  // 4 preamble lines
    {true, false, true},    // 5 block header on lines of their own
    {false, false, true},   // 6 preamble lines
    {true, true, true},     // 7
    {false, false, true},   // 8 "ABNANL2A / 940 / ABNANL2A"
    {true, true, true},     // 9
    {false, true, true},    // 10 ":940:" first
    {true, true, true},     // 11
    {true, true, true},     // 12
    {true, true, true},     // 13
    {true, true, true},     // 14
    {false, false, true},   // 15 preamble lines
    {true, true, true},     // 16
    {false, false, true},   // 17 "BUNQNL2A / 940 / BUNQNL2A"
};

class Mt940RawVerdictTest : public Mt940Test {
  protected:
    QByteArray bestand(int soort, const char* code) {
        iMT940soort = soort;
        tabel({{"240105", "C", "1234,56", "Jansen", "Factuur 1", "NL91ABNA0417164300", "E2E-1", code},
               {"240106", "D", "25,5", "Winkel", "Pin", "", "", code}});
        return schrijf();
    }
};

TEST_F(Mt940RawVerdictTest, TheParserOnEachDialectAsWritten) {
    for (int soort = 1; soort <= 17; ++soort) {
        SCOPED_TRACE("dialect " + std::to_string(soort));
        const Verwacht& v = kVerwacht[soort];
        const QByteArray tweeLetters = bestand(soort, "GT");
        const Oordeel ruw = keurMt940(dir.write(QStringLiteral("ruw.sta"), tweeLetters));
        EXPECT_EQ(ruw.exitCode == 0, v.parserRuw) << ruw.uitvoer.toStdString();
        for (const char* code : {"GT", "TRF"}) {
            SCOPED_TRACE(code);
            const bool leesbaar = v.tweeLetters || QByteArray(code).size() == 3;
            const Oordeel kaal =
                keurMt940(dir.write(QStringLiteral("kaal.sta"), zonderVoorloop(bestand(soort, code))));
            ASSERT_EQ(kaal.exitCode == 0, leesbaar) << kaal.uitvoer.toStdString();
            if (!leesbaar) continue;
            ASSERT_EQ(kaal.afschriften.size(), 1u);
            EXPECT_EQ(kaal.afschriften[0].bedragen, (std::vector<qint64>{123456, -2550}));
            EXPECT_EQ(kaal.afschriften[0].eind, 10000 + 123456 - 2550);
        }
    }
}

TEST_F(Mt940RawVerdictTest, AqbankingOnEachDialectAsWritten) {
    for (int soort = 1; soort <= 17; ++soort) {
        SCOPED_TRACE("dialect " + std::to_string(soort));
        const QByteArray b = bestand(soort, "GT");
        const AqbankingRead ruw = judgeAqbanking(dir.write(QStringLiteral("aq-ruw.sta"), b));
        EXPECT_EQ(ruw.exitCode == 0, kVerwacht[soort].aqbankingRuw) << ruw.uitvoer.toStdString();
        const AqbankingRead aq = judgeAqbanking(dir.write(QStringLiteral("aq.sta"), zonderEnvelop(b)));
        ASSERT_EQ(aq.exitCode, 0) << aq.uitvoer.toStdString();
        ASSERT_EQ(aq.transacties.size(), 2);
        EXPECT_EQ(aq.transacties[0].section(u'\t', 1, 1), QStringLiteral("1234.56"));
        EXPECT_EQ(aq.transacties[1].section(u'\t', 1, 1), QStringLiteral("-25.50"));
    }
}
