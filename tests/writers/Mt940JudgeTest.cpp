// Every dialect's files read back by the independent MT940 checker: the same statements, amounts,
// signs and balances as written.
#include <QDir>
#include <map>
#include <string>

#include "tests/writers/Mt940TestSupport.h"

using namespace Conversie;

namespace {

// Amounts and balances are whole cents, with debits negative, so eind equals begin plus the sum of
// bedragen.
struct Verwacht {
    qint64 begin = 0, eind = 0;
    std::vector<qint64> bedragen;
};

// Only these dialects are expected to start a new statement on each booking date; for the others
// the daily setting must leave the expected result unchanged.
bool dagafsluitingen(int soort) {
    for (int s : {2, 5, 7, 10, 11, 13, 15})
        if (s == soort) return true;
    return false;
}

}  // namespace

// Builds the expectation from the input rows alone and compares it with what the checker reads, so
// the writer's own output never serves as the reference.
class Mt940JudgeTest : public Mt940Test {
  protected:
    // The statements the table must give, worked out from the rows themselves: one file per month
    // when split, one statement per booking date with daily statements.
    std::map<QString, std::vector<Verwacht>> verwacht(const std::vector<Tx>& rijen, int soort, bool perMaand,
                                                      bool perDag, qint64 begin) {
        std::map<QString, std::vector<Verwacht>> uit;
        QString vorigBestand, vorigeDatum;
        for (const Tx& t : rijen) {
            const QString datum = u8(t.datum);
            // The date is yymmdd, so 240130 gives afschriftY24M01.sta.
            const QString bestand =
                perMaand ? QStringLiteral("afschriftY%1M%2.sta").arg(datum.left(2), datum.mid(2, 2))
                         : QStringLiteral("afschrift.sta");
            auto& lijst = uit[bestand];
            // The first row opens a statement because vorigBestand is still empty. Rows must be in
            // date order: a month that came back later would get a second statement in its file.
            // The opening balance is the running one, so it carries over between days and files.
            if (bestand != vorigBestand || (perDag && dagafsluitingen(soort) && datum != vorigeDatum))
                lijst.push_back({begin, begin, {}});
            const qint64 c = centen(u8(t.bedrag).replace(u',', u'.'));
            // Anything other than "C" counts as a debit.
            const qint64 bedrag = QString::fromUtf8(t.dc) == u"C" ? c : -c;
            lijst.back().bedragen.push_back(bedrag);
            begin += bedrag;
            // Updated after each row, so no closing pass is needed. From 10000, a credit of 1000
            // on 231231 closes at 110000; the January file opens there, and its debits of 25,5 and
            // 0,01 bring 240130 to 107449.
            lijst.back().eind = begin;
            vorigBestand = bestand;
            vorigeDatum = datum;
        }
        return uit;
    }

    void vergelijk(const QString& bestand, const std::vector<Verwacht>& v) {
        SCOPED_TRACE(bestand.toStdString());
        const Oordeel o = keur(lees(uit.path(bestand)));
        EXPECT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
        // Equal sizes are needed before indexing below. A failure here leaves only this helper, so
        // the caller still compares the remaining files.
        ASSERT_EQ(o.afschriften.size(), v.size()) << o.uitvoer.toStdString();
        for (size_t k = 0; k < v.size(); ++k) {
            EXPECT_EQ(o.afschriften[k].begin, v[k].begin) << k;
            EXPECT_EQ(o.afschriften[k].eind, v[k].eind) << k;
            EXPECT_EQ(o.afschriften[k].bedragen, v[k].bedragen) << k;
        }
    }
};

// Guards the other tests: a checker that accepted everything would make them pass without proving
// anything.
TEST_F(Mt940JudgeTest, CheckerStillTellsGoodFromBad) {
    const struct {
        const char* bestand;
        int exitCode;
    } gevallen[] = {{"good.sta", 0},         {"de-style.sta", 0},  {"fin-envelope.sta", 0},
                    {"bad-balance.sta", 1},  {"bad-no62F.sta", 1}, {"bad-amount61.sta", 1},
                    {"bad-dcmark61.sta", 1}, {"bad-empty.sta", 2}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        const QByteArray b = lees(QStringLiteral(KASTREL_MT940_JUDGE_FIXTURES "/") + u8(g.bestand));
        // Only the fixture expected to give 2 may be empty; any other that yields no bytes stops
        // the test here, before its exit code can mislead.
        ASSERT_TRUE(!b.isEmpty() || g.exitCode == 2);
        EXPECT_EQ(keur(b).exitCode, g.exitCode);
    }
}

TEST_F(Mt940JudgeTest, EveryDialectIsReadBackAsWritten) {
    // Chosen for edge cases: a year change, two rows on one date, empty names and texts, and
    // amounts with zero to three decimals. With daily statements they make five statements, and
    // per month three files.
    const std::vector<Tx> rijen{
        {"231231", "C", "1000", "Jansen", "Factuur 1", "NL91ABNA0417164300", "E1", "TRF", "231230"},
        {"240130", "D", "25,5", "Winkel", "Pin 12:30 / kassa 2", "", "", "MSC"},
        {"240130", "D", "0,01", "", "", "", "", "MSC"},
        {"240131", "C", "3,335", "B.V. De Firma", "Order 77", "12345", "REF/77", "TRF", "240202"},
        {"240201", "D", "150", "Verhuurder", "Huur februari", "NL02RABO0123456789", "", "TRF"},
        {"240202", "C", "12,34", "", "Rente", "", "", "TRF"},
    };
    const struct {
        const char* wat;
        bool dagafsluiting, perMaand;
    } varianten[] = {{"one statement", false, false},
                     {"daily statements", true, false},
                     {"per month with daily statements", true, true}};
    for (int soort = 1; soort <= 17; ++soort) {
        for (const auto& v : varianten) {
            SCOPED_TRACE("dialect " + std::to_string(soort) + ", " + v.wat);
            // Output of the previous variant must go first, or leftover files would spoil the file
            // count below.
            for (const QString& f : QDir(uit.root()).entryList(QDir::Files)) QFile::remove(uit.path(f));
            iMT940soort = soort;
            instelling("DAGAFSL", v.dagafsluiting ? "true" : "false");
            opties.CBmaand = v.perMaand;
            leegTabel();
            for (const Tx& t : rijen) voegToe(t);
            ASSERT_TRUE(Exportformaten::SchrijfMT940(pad(), kNu)) << log().toStdString();
            // The 10000 is the opening balance in cents and must match the one the fixture writes.
            const auto alles = verwacht(rijen, soort, v.perMaand, v.dagafsluiting, 10000);
            // Catches surplus files, which the loop below would never open.
            EXPECT_EQ(QDir(uit.root()).entryList(QDir::Files).size(), qsizetype(alles.size()));
            for (const auto& [bestand, afschriften] : alles) vergelijk(bestand, afschriften);
        }
    }
}

TEST_F(Mt940JudgeTest, FreeTextsCannotForgeLines) {
    // Texts of a third party that try to start a line of their own at every place a line can be cut.
    for (int soort = 1; soort <= 17; ++soort) {
        SCOPED_TRACE("dialect " + std::to_string(soort));
        iMT940soort = soort;
        leegTabel();
        // Row k puts k filler characters before the forged lines, so they start at each offset
        // from 0 to 65.
        constexpr int kRijen = 66;
        for (int k = 0; k < kRijen; ++k) {
            voegToe({"240130", "D", "1", "", "", "", "", "TRF"});
            sNaam.set(k + 1, QStringLiteral("Jansen\r\n:62F:C240130EUR0,00\n-}"));
            sOmschr.set(k + 1, QString(k, u'x') +
                                   QStringLiteral(":61:240130C999,99NMSCNONREF\r\n:62F:C240130EUR999,99"));
            sEREF.set(k + 1, QStringLiteral(":20:X\r\n{1:F01"));
            sTegrek.set(k + 1, k % 2 ? QStringLiteral("{1:F01}") : QStringLiteral("-12/34"));
        }
        const QByteArray b = schrijf();
        const QStringList r = regels(b);
        // Exact counts prove both things at once: each real row kept its own line, and none of the
        // injected tags became one.
        EXPECT_EQ(r.filter(QRegularExpression(QStringLiteral("^:61:"))).size(), kRijen);
        EXPECT_EQ(r.filter(QRegularExpression(QStringLiteral("^:62F:"))).size(), 1);
        EXPECT_EQ(r.filter(QRegularExpression(QStringLiteral("^:20:"))).size(), 1);
        // A line starting with a dash must be one of these endings in full, so "-12/34" at the
        // start of a line fails.
        const QStringList slot{QStringLiteral("-"), QStringLiteral("-XXX"), QStringLiteral("-}"),
                               QStringLiteral("-}{5:}")};
        for (const QString& regel : r) {
            EXPECT_FALSE(regel.startsWith(u"{1:F01}") || regel.startsWith(u":20:X")) << regel.toStdString();
            if (regel.startsWith(u'-')) {
                EXPECT_TRUE(slot.contains(regel)) << regel.toStdString();
            }
        }
        const Oordeel o = keur(b);
        EXPECT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
        ASSERT_EQ(o.afschriften.size(), 1u);
        EXPECT_EQ(o.afschriften[0].bedragen, std::vector<qint64>(kRijen, -100));
        // 66 debits of 100 cents take 10000 down to 3400; a forged amount or closing balance that
        // was read as real would change this.
        EXPECT_EQ(o.afschriften[0].eind, 10000 - 100 * kRijen);
    }
}
