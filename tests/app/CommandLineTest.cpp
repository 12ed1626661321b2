/*
 * Tables of inputs and expected results for reading the command line, turning amounts into cents
 * and back, and choosing an output type and its writer. The loops check with EXPECT, so a failing
 * row does not hide the rows after it.
 */
#include "app/CommandLine.h"
#include "core/Geld.h"
#include "import/Saldo.h"
#include "writers/OutputTypes.h"

#include <gtest/gtest.h>

using namespace Kastrel;

// The lists pass through sArgumenten before KiesWeg, so both steps are covered. The first word
// after the program name decides: "-I" behind "x" is unknown, and the "-e" inside "/srv/my-export"
// starts no batch.
TEST(CommandLine, RoadByFirstWord) {
    struct Case {
        QStringList args;
        Weg weg;
        const char* klantmap;
    };
    // A blank word counts as none, quotes around a folder go, and "-I" without a folder is
    // unknown. Items may be glued to "-e", yet "-export" is no batch.
    const Case cases[] = {
        {{"kastrel"}, Weg::Interactief, ""},
        {{"kastrel", "  "}, Weg::Interactief, ""},
        {{"kastrel", "-I", "/srv/klanten/K001"}, Weg::Klantmap, "/srv/klanten/K001"},
        {{"kastrel", "-I", "\"/srv/mijn klanten/K001\""}, Weg::Klantmap, "/srv/mijn klanten/K001"},
        {{"kastrel", "-I", "/srv/my-export"}, Weg::Klantmap, "/srv/my-export"},
        {{"kastrel", "-I"}, Weg::Onbekend, ""},
        {{"kastrel", "-e", "sourcefile=a,targetfile=b"}, Weg::Batch, ""},
        {{"kastrel", "-esourcefile=a,targetfile=b"}, Weg::Batch, ""},
        {{"kastrel", "-e"}, Weg::Batch, ""},
        {{"kastrel", "bank.csv"}, Weg::Onbekend, ""},
        {{"kastrel", "x", "-I", "/a"}, Weg::Onbekend, ""},
        {{"kastrel", "-export"}, Weg::Onbekend, ""},
        {{"kastrel", "--help"}, Weg::Onbekend, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // New for each row, so a folder left by the row before cannot blur the result.
        QString klantmap;
        EXPECT_EQ(KiesWeg(sArgumenten(c.args), &klantmap), c.weg);
        EXPECT_EQ(klantmap, QString::fromUtf8(c.klantmap));
    }
}

TEST(CommandLine, BatchItems) {
    const QString lang(300, u'x');
    // heeftSource and heeftTarget tell whether the key was given, apart from its value:
    // "targetfile=" gives an empty path with heeftTarget true, while a line without sourcefile
    // gives heeftSource false.
    struct Case {
        QString regel;
        BatchOpdracht verwacht;
    };
    // The value begins after the first "=", so "sourcefile=a=b" gives "a=b". In "bankacc = x" the
    // key keeps its trailing blank and matches nothing, so bankacc stays empty.
    const Case cases[] = {
        {"-e sourcefile=/in/bank.csv,targetfile=/out/bank.sta,bankacc=NL00TEST0000000001",
         {"/in/bank.csv", "/out/bank.sta", "NL00TEST0000000001", "", "", true, true}},
        // Blanks around an item go, blanks around its "=" stay part of key and value.
        {"-e sourcefile=a , targetfile=b,  bankcur=USD  ,bankacc = x", {"a", "b", "", "USD", "", true, true}},
        // A later item wins; unknown keys and items without "=" are ignored; keys are exact.
        {"-e sourcefile=a,sourcefile=c,targetfile=b,foo=1,kaal,SourceFile=z,erefcol=3",
         {"c", "b", "", "", "3", true, true}},
        // Nothing is cut: long paths stay whole.
        {"-e sourcefile=/" + lang + ",targetfile=/" + lang + ".sta", {"/" + lang, "/" + lang + ".sta", "", "", "", true, true}},
        {"-e targetfile=b", {"", "b", "", "", "", false, true}},
        {"-e sourcefile=a=b,targetfile=", {"a=b", "", "", "", "", true, true}},
        {"-esourcefile=/a,targetfile=/b", {"/a", "/b", "", "", "", true, true}},
    };
    for (const Case& c : cases) {
        // Cut short because the row with the long paths runs to over 600 characters.
        SCOPED_TRACE(c.regel.left(80).toStdString());
        const BatchOpdracht o = LeesBatchOpdracht(c.regel);
        EXPECT_EQ(o.sourcefile, c.verwacht.sourcefile);
        EXPECT_EQ(o.targetfile, c.verwacht.targetfile);
        EXPECT_EQ(o.bankacc, c.verwacht.bankacc);
        EXPECT_EQ(o.bankcur, c.verwacht.bankcur);
        EXPECT_EQ(o.erefcol, c.verwacht.erefcol);
        EXPECT_EQ(o.heeftSource, c.verwacht.heeftSource);
        EXPECT_EQ(o.heeftTarget, c.verwacht.heeftTarget);
    }
}

TEST(Saldo, TextsAndCents) {
    // Text without a number reads as 0, and a dot is accepted as well as a comma. A third decimal
    // rounds away from zero at the half: "12,345" is 1234.5 cents and gives 1235, "-0,005" gives
    // -1.
    const std::pair<const char*, qint64> lezen[] = {
        {"0,00", 0},      {"1234,56", 123456}, {"-12,5", -1250}, {"500", 50000}, {"", 0},
        {"abc", 0},       {"12,345", 1235},    {"-0,005", -1},   {"1.5", 150},
    };
    for (const auto& [tekst, centen] : lezen)
        EXPECT_EQ(Geld::iBanksaldo(QString::fromUtf8(tekst)), centen) << tekst;
    // In the row for -5 the whole part is 0 and carries no sign, so the minus has to come from the
    // amount itself.
    const std::pair<qint64, const char*> schrijven[] = {
        {0, "0,00"}, {5, "0,05"}, {-5, "-0,05"}, {123456, "1234,56"}, {-100000, "-1000,00"},
    };
    for (const auto& [centen, tekst] : schrijven)
        EXPECT_EQ(Geld::sTekst(centen, u','), QString::fromUtf8(tekst));
    // As a double, 0.1 + 0.2 lies slightly above 0.3 and must still give 30.
    EXPECT_EQ(iCentenUitTotaal(0.1 + 0.2), 30);
    EXPECT_EQ(iCentenUitTotaal(-1234.56), -123456);
    // A total rounds as its decimal form, half a cent away from zero.
    EXPECT_EQ(iCentenUitTotaal(1.005), 101);
    // -0.125 is exact in binary, so -12.5 cents is a true half and goes to -13. The 1.005 before
    // it is stored slightly below its decimal value, and rounding the binary product would give
    // 100.
    EXPECT_EQ(iCentenUitTotaal(-0.125), -13);
    // A total far outside the range of qint64 gives the limit of 10^17 cents; converting such a
    // double directly would be undefined.
    EXPECT_EQ(iCentenUitTotaal(1e300), 100000000000000000);
}

TEST(OutputTypes, SettingAndDispatch) {
    // Empty, zero and non-numeric texts fall back to 5, and "7.9" keeps its integer part.
    const std::pair<const char*, int> instelling[] = {{"", 5}, {"0", 5}, {"abc", 5}, {"51", 51}, {"7.9", 7}, {"99", 99}};
    for (const auto& [tekst, soort] : instelling) EXPECT_EQ(iSoortUitInstelling(QString::fromUtf8(tekst)), soort) << tekst;

    struct Case {
        int soort;
        Schrijver schrijver;
        int variant;
    };
    // The CAMT variants do not follow the type numbers, 51 giving 3 and 52 giving 2, so they
    // cannot be computed from them. Types 1, 17, 42 and 99 share MT940 with variant 0.
    const Case dispatch[] = {
        {1, Schrijver::MT940, 0},    {17, Schrijver::MT940, 0},   {99, Schrijver::MT940, 0},
        {42, Schrijver::MT940, 0},   {50, Schrijver::CAMT053, 1}, {51, Schrijver::CAMT053, 3},
        {52, Schrijver::CAMT053, 2}, {53, Schrijver::CAMT053, 6}, {54, Schrijver::CAMT053, 5},
        {55, Schrijver::CAMT053, 7}, {90, Schrijver::CODA, 0},    {91, Schrijver::OFX, 0},
    };
    for (const Case& c : dispatch) {
        SCOPED_TRACE(c.soort);
        EXPECT_EQ(DispatchVoor(c.soort).schrijver, c.schrijver);
        EXPECT_EQ(DispatchVoor(c.soort).camtVariant, c.variant);
    }
    // ASSERT leaves the test on null, before the next line dereferences the pointer. Types 2 and 3
    // have crossed menu names, so a name cannot be built from its number.
    ASSERT_NE(ZoekUitvoersoort(2), nullptr);
    EXPECT_STREQ(ZoekUitvoersoort(2)->menuItem, "MenuMTsoort3");
    EXPECT_STREQ(ZoekUitvoersoort(3)->menuItem, "MenuMTsoort2");
    EXPECT_EQ(ZoekUitvoersoort(18), nullptr);
}
