/*
 * Checks the numbered rewrites that the Q option of a bank definition runs over the table of file
 * lines before rows are read from it. Table tests put lines in sRegels, run one format and compare
 * what is left, the line count and the number of log lines; import tests pass a small file through
 * LeesBankbestand and compare the rows. The last test runs six formats on random tables against
 * Stapsgewijs, a plain model that moves the table at every removal. sRegels, iAantalRegels and the
 * error log are global, so a case sets the table and clears the log before it compares.
 */
#include "tests/import/EngineTestSupport.h"

#include <random>
#include <vector>

using namespace Conversie;
using namespace enginetest;

namespace {

// One rewrite: the lines of the file, the lines afterwards (elements 0 up to the last non-empty one;
// the rest of the table is empty), the line count afterwards and the error-log lines written.
struct Herschrijfgeval {
    const char* naam;
    QStringList in;
    QStringList uit;
    // This need not equal the number of lines in uit. Q02 drops empty lines before its section
    // without lowering the count, and Q09, Q10 and Q99 leave it at kMaxRegels.
    int aantal;
    // A case that leaves this out expects an empty log.
    int gelogd = 0;
};

class SpecialFormatTest : public EngineTest {
protected:
    // The lines as the reading leaves them: from element 0, the table at its full bound.
    static void zet(const QStringList& regels) {
        // Tests call zet several times, also with a shorter list after a longer one, so the cases
        // rely on redim leaving nothing of the earlier lines behind.
        sRegels.redim(kMaxRegels);
        for (qsizetype i = 0; i < regels.size(); ++i) sRegels.set(i, regels[i]);
        iAantalRegels = int(regels.size());
    }
    // Runs one format as the options do on the file's first line.
    static importengine::Import herschrijf(const char* nummer) {
        // The returned state shows which line the import goes on with, since some formats put
        // another line in front.
        importengine::Import imp;
        imp.iHerkenStatus = 100;
        imp.iRegel = 1;
        imp.iRegelNummer = 1;
        imp.sRegel = sRegels[0];
        importengine::bSpeciaalFormaat(imp, u8(nummer));
        return imp;
    }
    // The table runs to kMaxRegels, so the empty tail is cut off before comparing; empty lines
    // between others stay, as they end a section in several formats. A table without text gives an
    // empty list.
    static QStringList inhoud() {
        qsizetype laatste = sRegels.ubound();
        while (laatste >= 0 && sRegels[laatste].isEmpty()) --laatste;
        QStringList uit;
        for (qsizetype i = 0; i <= laatste; ++i) uit << sRegels[i];
        return uit;
    }
    static void controleer(const char* nummer, const Herschrijfgeval& g) {
        SCOPED_TRACE(std::string("Q") + nummer + ": " + g.naam);
        ErrorLog::Reset();
        zet(g.in);
        herschrijf(nummer);
        EXPECT_EQ(inhoud(), g.uit);
        EXPECT_EQ(iAantalRegels, g.aantal);
        // A format that removes elements has to give the table back at its full bound.
        EXPECT_EQ(sRegels.ubound(), kMaxRegels);
        EXPECT_EQ(log().size(), g.gelogd) << log().join(u'\n').toStdString();
    }

    // Imports `tekst` as a file with one bank definition that takes any file.
    void importeer(const char* code, const char* layout, const QByteArray& tekst) {
        // The recognition text carries the number of separators in the first line, so the
        // definition fits whatever text a test passes.
        const int scheidingen = iSplitsRegel(QString::fromUtf8(tekst).section(u'\n', 0, 0), true, QString());
        const QByteArray regel = "{" + QByteArray::number(scheidingen) + "}{0}{0}R";
        definities({{regel.constData(), code, layout, "Bank"}});
        LeesBankbestand(dir.write(QStringLiteral("bestand.csv"), tekst), false);
    }
    // Rows count from 1. Trimming keeps blanks at either end out of the comparison.
    static QStringList omschrijvingen() {
        QStringList uit;
        for (int i = 1; i <= iAantalTransacties; ++i) uit << sOmschr[i].trimmed();
        return uit;
    }

    TempDir dir;
};

// ---------------------------------------------------------------- dispatch and the small formats

TEST_F(SpecialFormatTest, NumberIsTwoCharactersAlwaysConsumed) {
    struct Geval {
        const char* code;
        QStringList rijen;
    };
    const QStringList regels{"20240101;r1;1,00", "20240102;r2;1,00", "20240103;r3;1,00"};
    // Whatever the two characters after Q are, they are used up. "Q05R2" leaves R2 to be read, so
    // the rows start at r2; in "QR2" the R2 itself is used up and the rows start at r1.
    const Geval gevallen[] = {
        {"Q05R2", {"r2", "r3"}},  // no format; the next option is read
        {"Q12R2", {"r2", "r3"}},
        {"Q31R3", {"r3"}},
        {"QR2", {"r1", "r2", "r3"}},  // "R2" is taken as the number
        {"Q", {"r1", "r2", "r3"}},
        {"Q0", {"r1", "r2", "r3"}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.code);
        ErrorLog::Reset();
        manueel("D2O1B1X3", regels, g.code);
        EXPECT_EQ(omschrijvingen(), g.rijen);
        // A number without a format, or one cut short such as "Q0", is passed over without a log
        // line.
        EXPECT_TRUE(log().isEmpty());
    }
    // Numbers 12 and 05 give the same rows above but differ in what the call returns.
    importengine::Import imp;
    EXPECT_FALSE(importengine::bSpeciaalFormaat(imp, QStringLiteral("12")));
    EXPECT_TRUE(importengine::bSpeciaalFormaat(imp, QStringLiteral("05")));
}

// The second field holds the type: 00 gives a debit and 06 a credit, while 99 and an empty type
// give no row. The amounts have no sign, so the mark cannot come from them.
TEST_F(SpecialFormatTest, TypeCodesDecideWhichLinesAreData) {
    importeer("Q01E", "D2M1B1O1X3", "20240105;00;12,50;debit\n20240106;06;3,00;credit\n20240107;99;1,00;other\n"
                                    "20240108;;2,00;no type\n");
    EXPECT_EQ(omschrijvingen(), (QStringList{"debit", "credit"}));
    EXPECT_EQ(bedragen(), (QStringList{"12,50 D", "3,00 C"}));
}

// This format edits the layout text in sGegevens, so no lines are set. It takes out the O1 that
// stands directly before the first X7: four O1 before X7 become three, and a layout without X7
// stays as it is.
TEST_F(SpecialFormatTest, LayoutLosesTheDescriptionBeforeX7) {
    struct Geval {
        const char* voor;
        const char* na;
    };
    const Geval gevallen[] = {
        {"D8O1B2O1O1O1O1X7", "D8O1B2O1O1O1X7"},
        {"D8O1X7O1X7", "D8X7O1X7"},  // only the first occurrence
        {"D8O1B2X3", "D8O1B2X3"},
        {"", ""},
    };
    for (const Geval& g : gevallen) {
        sGegevens = u8(g.voor);
        herschrijf("03");
        EXPECT_EQ(sGegevens, u8(g.na)) << g.voor;
    }
}

// Fields 0, 5 and 10 of an eleven-field line; the others are filler.
QString elfVelden(const char* f0, const char* f1, const char* f5, const char* f10) {
    // f1 can be filled too, so that a case can repeat the text of field 10 elsewhere in the line.
    return QStringList{u8(f0), u8(f1), "c", "d", "e", u8(f5), "g", "h", "i", "j", u8(f10)}.join(u';');
}

// The last two characters of field 5 go behind the text of field 10, by replacing that text
// throughout the line. With "7" in field 10 and "AC12" in field 5, "7" becomes "7 12", and "x7" in
// field 1 becomes "x7 12" as well. The work starts at the third line; the TOTAL line that it
// empties itself does not stop it, but a line that was already empty does.
TEST_F(SpecialFormatTest, Q07AddsFieldFiveToFieldTen) {
    const QString a = elfVelden("A", "x7", "AC12", "7");
    const QString total = elfVelden("TOTAL", "b", "ZZ99", "t");
    const QString b = elfVelden("B", "b", "XY34", "05-06");
    const QString na = elfVelden("C", "b", "QQ56", "x");
    const Herschrijfgeval gevallen[] = {
        {"every occurrence of field 10 is replaced; TOTAL emptied; stops at the first empty line",
         {"h1", "h2", a, total, b, "", na},
         {"h1", "h2", elfVelden("A", "x7 12", "AC12", "7 12"), "", elfVelden("B", "b", "XY34", "05-06 34"), "", na},
         7},
        {"third line empty", {"h1", "h2", "", a}, {"h1", "h2", "", a}, 4},
        {"field 10 empty", {"h1", "h2", elfVelden("A", "b", "AC12", "")}, {"h1", "h2", elfVelden("A", "b", "AC12", "")}, 3},
        {"line without field 10", {"h1", "h2", "A;b;c"}, {"h1", "h2", "A;b;c"}, 3},
    };
    for (const Herschrijfgeval& g : gevallen) controleer("07", g);
}

TEST_F(SpecialFormatTest, Q07ThroughTheImport) {
    QByteArray tekst = "Account;BBAN: 123\nHeader\n";
    for (const char* f10 : {"Rent", "Fee"}) tekst += elfVelden("20240105", "-12,50", "NL-AB", f10).toUtf8() + '\n';
    tekst += elfVelden("TOTAL", "-25,00", "x", "y").toUtf8() + '\n';
    // Two stars step over one field, so the sixteen stars lead from the amount in field 1 to the
    // description in field 10. R3 skips the two header lines, and the emptied TOTAL line gives no
    // row.
    importeer("Q07R3E", "D2B1****************O1X3", tekst);
    EXPECT_EQ(omschrijvingen(), (QStringList{"Rent AB", "Fee AB"}));
    EXPECT_EQ(bedragen(), (QStringList{"12,50 D", "12,50 D"}));
}

// A line stays if it begins with TRNS, so "!TRNS" goes. An empty line does not end this format:
// the TRNS line after it is kept too.
TEST_F(SpecialFormatTest, Q09KeepsOnlyTrnsLines) {
    const Herschrijfgeval gevallen[] = {
        {"header, split and end lines go",
         {"!TRNS\tDATE", "!SPL\tDATE", "TRNS\t1", "SPL\t1", "ENDTRNS", "", "TRNS\t2"},
         {"TRNS\t1", "TRNS\t2"},
         int(kMaxRegels)},
        {"no TRNS line", {"a", "b"}, {}, int(kMaxRegels)},
    };
    for (const Herschrijfgeval& g : gevallen) controleer("09", g);
    // The import must go on with the new first element, not with a line that has been removed;
    // without a TRNS line that is an empty text.
    zet({"x", "TRNS\tfirst"});
    EXPECT_EQ(herschrijf("09").sRegel, u"TRNS\tfirst");
    zet({"x"});
    EXPECT_EQ(herschrijf("09").sRegel, u"");
}

// R1 fits here because the three header lines are gone before the rows are read.
TEST_F(SpecialFormatTest, Q09ThroughTheImport) {
    importeer("Q09R1E", "**D2O1O1B1X3",
              "!TRNS\tDATE\tACCNT\tNAME\tAMOUNT\n!SPL\tDATE\n!ENDTRNS\nTRNS\t20240105\tBank\tShop\t-12,50\n"
              "SPL\t20240105\tCosts\tShop\t12,50\nENDTRNS\nTRNS\t20240106\tBank\tClient\t100,00\nSPL\tx\nENDTRNS\n");
    EXPECT_EQ(bedragen(), (QStringList{"12,50 D", "100,00 C"}));
    // The count is now the table's bound, so the import also passes over the empty elements after
    // the lines, without making rows of them.
    EXPECT_EQ(iAantalRegels, kMaxRegels);
}

// ---------------------------------------------------------------- joining formats

TEST_F(SpecialFormatTest, Q02JoinsFromTheAfschriftLine) {
    // A record has '2' as its first character and '/' as its sixth, as in "24001/01". Other lines
    // are joined to the record before them with a blank, and each join lowers the count by one. A
    // single empty line counts as the start of a record, which is why "cont" after it becomes "
    // cont". The search for the section starts at the second line, but after removing an empty
    // element it steps back one, so an empty second line makes the first line count after all.
    const Herschrijfgeval gevallen[] = {
        {"empty lines before the section are removed, the count stays",
         {"AXA", "", "Rekening", "", "afschrift;x", "24001/01;a", "24001/02;b", "", ""},
         {"AXA", "Rekening", "afschrift;x", "24001/01;a", "24001/02;b"},
         9},
        {"a record and two continuation lines",
         {"h", "afschrift", "24001/01;a", "cont 1", "cont 2", "24001/02;b"},
         {"h", "afschrift", "24001/01;a cont 1 cont 2", "24001/02;b"},
         4},
        {"a single empty line between records stays",
         {"h", "afschrift", "24001/01;a", "", "24001/02;b", "c"},
         {"h", "afschrift", "24001/01;a", "", "24001/02;b c"},
         5},
        {"a continuation after a single empty line gets a leading blank",
         {"h", "afschrift", "24001/01;a", "", "cont", "24001/02;b"},
         {"h", "afschrift", "24001/01;a", " cont", "24001/02;b"},
         5},
        {"two empty lines end it; lines after them stay",
         {"h", "afschrift", "24001/01;a", "x", "", "", "footer", "more"},
         {"h", "afschrift", "24001/01;a x", "", "", "footer", "more"},
         7},
        {"a first line that begins with afschrift, tested again after an empty element is removed",
         {"afschrift", "", "24001/01;a", "b"},
         {"afschrift", "24001/01;a b"},
         3},
        {"no afschrift line", {"h", "24001/01;a", "b", "", "c"}, {"h", "24001/01;a", "b", "", "c"}, 5, 1},
        {"afschrift only on the first line", {"afschrift", "24001/01;a", "b"}, {"afschrift", "24001/01;a", "b"}, 3, 1},
    };
    // In the cases that log a line the marker is not found, and the table must be as it was: the
    // empty line in "no afschrift line" is still there.
    for (const Herschrijfgeval& g : gevallen) controleer("02", g);
}

// Here '/' is the fourth character of a record, as in "240/01". "24001/01" has a '0' there and is
// joined as a continuation. One empty line is enough to end the section, where Q02 needs two.
TEST_F(SpecialFormatTest, Q04JoinsFromTheAfschriftLine) {
    const Herschrijfgeval gevallen[] = {
        {"the first line is not the section start; empty lines before it stay",
         {"afschrift 1", "", "x", "afschrift 2", "240/01;a", "c"},
         {"afschrift 1", "", "x", "afschrift 2", "240/01;a c"},
         5},
        {"one empty line ends it",
         {"h", "afschrift", "240/01;a", "b", "", "240/02;c", "d"},
         {"h", "afschrift", "240/01;a b", "", "240/02;c", "d"},
         6},
        {"the Q02 record pattern is no record here",
         {"h", "afschrift", "240/01;a", "24001/01;b", "240/02;c"},
         {"h", "afschrift", "240/01;a 24001/01;b", "240/02;c"},
         4},
        {"no afschrift line", {"afschrift", "240/01;a", "b"}, {"afschrift", "240/01;a", "b"}, 3, 1},
    };
    for (const Herschrijfgeval& g : gevallen) controleer("04", g);
}

// The description is the last field of a record, so continuation lines joined behind it become
// part of the description.
TEST_F(SpecialFormatTest, Q02ThroughTheImport) {
    importeer("Q02T0009afschriftE", "**D3B1O1X3",
              "Rekening-courant (in euro)\n\nafschrift;datum;bedrag;omschrijving\n"
              "24001/01;05/01/2024;-12,50;Betaling\nMEDEDELING 123\nREF 9\n"
              "24001/02;06/01/2024;100,00;Storting\n\n\n");
    EXPECT_EQ(omschrijvingen(), (QStringList{"Betaling MEDEDELING 123 REF 9", "Storting"}));
    EXPECT_EQ(bedragen(), (QStringList{"12,50 D", "100,00 C"}));
}

// When the format finds no section it logs one line and the options after it still apply: R2 skips
// the heading, and MEDEDELING stays a line of its own that adds nothing to the row.
TEST_F(SpecialFormatTest, Q02WithoutAfschriftReadsTheFileAsItIs) {
    importeer("Q02R2E", "**D3O1B1X3", "Rekening\n24001/01;05/01/2024;Betaling;-12,50\nMEDEDELING\n");
    EXPECT_EQ(omschrijvingen(), (QStringList{"Betaling"}));
    EXPECT_EQ(logRegelsMet("afschrift"), 1);
}

TEST_F(SpecialFormatTest, Q04ThroughTheImport) {
    importeer("Q04T0009afschriftE", "**D3B1O1X3",
              "Rekening\nafschrift;datum;bedrag;omschrijving\n240/01;05/01/2024;-12,50;Betaling\nREF 9\n"
              "240/02;06/01/2024;100,00;Storting\n");
    EXPECT_EQ(omschrijvingen(), (QStringList{"Betaling REF 9", "Storting"}));
}

TEST_F(SpecialFormatTest, Q06AppendsOneQuotedLine) {
    // The work starts at the second line, and each line takes at most one quoted line from below
    // it. After "SHOP" is joined, "SECOND" is the next line to be looked at, not a second addition
    // to the same one.
    const Herschrijfgeval gevallen[] = {
        {"only the first quoted line is appended, without a blank",
         {"Title", "20240105;-12,50;Card;", "\"SHOP\"", "\"SECOND\"", "20240106;-1,00;x;"},
         {"Title", "20240105;-12,50;Card;\"SHOP\"", "\"SECOND\"", "20240106;-1,00;x;"},
         4},
        {"an empty line ends it", {"T", "a", "", "b", "\"c\""}, {"T", "a", "", "b", "\"c\""}, 5},
        {"the first line takes nothing", {"Title", "\"q\"", "b"}, {"Title", "\"q\"", "b"}, 3},
    };
    for (const Herschrijfgeval& g : gevallen) controleer("06", g);
}

// The record ends in a separator, so the quoted line joined directly behind it becomes the Notes
// field, which the second O1 reads. The Fee line has an empty Notes field and keeps its
// description.
TEST_F(SpecialFormatTest, Q06ThroughTheImport) {
    importeer("Q06R2E", "D2B1O1O1X3",
              "Date;Amount;Description;Notes\n20240105;-12,50;Card;\n\"SHOP LONDON\"\n20240106;-1,00;Fee;\n");
    EXPECT_EQ(omschrijvingen(), (QStringList{"Card SHOP LONDON", "Fee"}));
}

// Each flag at false changes one of the two words that Q08 looks for. The Miete record is broken
// inside its quoted field, so that there is a continuation to join.
QStringList volksbank(bool auftraggeber, bool anfangssaldo) {
    return {"Volksbank eG",
            "Umsatzanzeige",
            auftraggeber ? "\"Buchungstag\";\"Betrag\";\"Auftraggeber\"" : "\"Buchungstag\";\"Betrag\";\"Name\"",
            "\"05.01.2024\";\"-500,00\";\"Miete",
            "Verwendungszweck Januar\"",
            "\"06.01.2024\";\"2000,00\";\"Lohn\"",
            "",
            anfangssaldo ? "\"31.12.2023\";\"1234,56\";\"Anfangssaldo\";\"H\"" : "\"31.12.2023\";\"1234,56\";\"Saldo\";\"H\"",
            "\"31.01.2024\";\"2734,56\";\"Endsaldo\";\"H\"",
            "Ende"};
}

// The Auftraggeber line gives its place to the balance line. Only the joined continuation lowers
// the count, from 10 to 9, although five lines are left. Both words must be found, or the table
// stays as it was. In the last case no empty line parts the balance line from the record, so it is
// joined to that record and missed.
TEST_F(SpecialFormatTest, Q08MovesTheOpeningBalanceToTheFront) {
    const Herschrijfgeval gevallen[] = {
        {"lines before Auftraggeber go; the balance line and the one after it move",
         volksbank(true, true),
         {"\"31.12.2023\";\"1234,56\";\"Anfangssaldo\";\"H\"", "\"05.01.2024\";\"-500,00\";\"Miete Verwendungszweck Januar\"",
          "\"06.01.2024\";\"2000,00\";\"Lohn\"", "", "Ende"},
         9},
        {"no Auftraggeber line", volksbank(false, true), volksbank(false, true), 10, 1},
        {"no opening balance line", volksbank(true, false), volksbank(true, false), 10, 1},
        {"a balance line that a record takes as its continuation is not found",
         {"Auftraggeber", "\"05.01.2024\";x", "x;\"Anfangssaldo\";"},
         {"Auftraggeber", "\"05.01.2024\";x", "x;\"Anfangssaldo\";"},
         3,
         1},
    };
    for (const Herschrijfgeval& g : gevallen) controleer("08", g);
    zet(volksbank(true, true));
    EXPECT_EQ(herschrijf("08").sRegel, u"\"31.12.2023\";\"1234,56\";\"Anfangssaldo\";\"H\"");
    // When the format fails, the import keeps the file's own first line.
    zet(volksbank(true, false));
    EXPECT_EQ(herschrijf("08").sRegel, u"Volksbank eG");
}

// With the balance line in front, R2 starts the rows at the line after it, and the balance is
// booked as an opening balance.
TEST_F(SpecialFormatTest, Q08ThroughTheImport) {
    importeer("Q08B101R2E", "D3B1O1X3", volksbank(true, true).mid(0, 9).join(u'\n').toUtf8());
    EXPECT_EQ(sSaldo, u"1234,56");
    EXPECT_TRUE(bSaldoIsBegin);
    EXPECT_EQ(omschrijvingen(), (QStringList{"Miete Verwendungszweck Januar", "Lohn"}));
    EXPECT_EQ(bedragen(), (QStringList{"500,00 D", "2000,00 C"}));
}

// An odd number of quotes opens a field, and the next line with an odd number closes it. The first
// line has three, "none" has none and the third has one, so these three become one line; "two" has
// an even number and stays alone. Unlike a missing section in Q02, an unclosed field does not undo
// earlier joins, and the count is still set.
TEST_F(SpecialFormatTest, Q99JoinsOpenQuotedFields) {
    const Herschrijfgeval gevallen[] = {
        {"three quotes, none, one: one line; two quotes alone; one and one joined",
         {"a\"b\"c\"", "none", "x\"", "two \"q\"", "one\"", "two\"", "plain"},
         {"a\"b\"c\" none x\"", "two \"q\"", "one\" two\"", "plain"},
         int(kMaxRegels)},
        {"a field that is never closed: earlier joins stay, the rest is left",
         {"ok\"", "end\"", "open\"", "rest", "more"},
         {"ok\" end\"", "open\"", "rest", "more"},
         int(kMaxRegels),
         1},
    };
    for (const Herschrijfgeval& g : gevallen) controleer("99", g);
    zet({"a;\"b", "c\";d", "e"});
    const importengine::Import imp = herschrijf("99");
    EXPECT_EQ(imp.sRegel, u"a;\"b c\";d");
    // The first line has grown by the join, so its separators are counted again: "a;" and the part
    // joined to it hold two, where the line as read held one.
    EXPECT_EQ(imp.iAantalScheidingen, 2);
}

TEST_F(SpecialFormatTest, Q99ThroughTheImport) {
    importeer("Q99R2E", "D3O1B1X3",
              "Date;Libelle;Montant\n05/01/2024;\"PRLV SEPA\nEDF REF 123\";-45,20\n06/01/2024;\"VIR\";150,00\n");
    EXPECT_EQ(omschrijvingen(), (QStringList{"PRLV SEPA EDF REF 123", "VIR"}));
    EXPECT_EQ(bedragen(), (QStringList{"45,20 D", "150,00 C"}));
}

// ---------------------------------------------------------------- statement report with header block

QStringList mizuho(const char* tweede, const char* vierde) {
    // The Fee record runs over three lines. The headings, totals and the Open and Close lines,
    // both with amount 0, do not come back in the expected results.
    return {"\"Statements Summary\"",
            u8(tweede),
            "\"Date = 2024/01/31\"",
            u8(vierde),
            "\"Date\",\"Amount\",\"Description\"",
            "\"01/01/2024\",\"0\",\"Open\"",
            "\"05/01/2024\",\"-100\",\"Fee",
            "more text",
            "and more\"",
            "\"Debit Total Amount =\",\"100\"",
            "\"06/01/2024\",\"7\",\"Interest\"",
            "\"Data Count =\",\"2\"",
            "\"31/01/2024\",\"0\",\"Close\"",
            "\"END\""};
}

// The ten digits come out behind a fixed prefix, as NL16MHCB1234567890.
constexpr const char* kTweede = "\"Account No. =1234567890\",\"Currency =JPY\"";
// The seventh item is the balance that is put behind every record.
constexpr const char* kVierde = "a,b,c,d,e,f,1234.56,h";

TEST_F(SpecialFormatTest, Q10KeepsTheRecordsWithThreeColumns) {
    // Each record kept gets the account, currency and balance as extra fields. A value that cannot
    // be found leaves its field empty and adds a log line: two for account and currency, one for a
    // fourth line of six items. In the last case the joining must stop at the line count, since
    // there is no END line before the empty elements.
    const Herschrijfgeval gevallen[] = {
        {"account and currency from the second line",
         mizuho(kTweede, kVierde),
         {"\"05/01/2024\",\"-100\",\"Fee more text and more\",\"NL16MHCB1234567890\",\"JPY\",1234.56",
          "\"06/01/2024\",\"7\",\"Interest\",\"NL16MHCB1234567890\",\"JPY\",1234.56"},
         int(kMaxRegels)},
        {"no account and no currency",
         mizuho("\"Acct =1234567890\",\"Curr =JPY\"", kVierde),
         {"\"05/01/2024\",\"-100\",\"Fee more text and more\",\"\",\"\",1234.56",
          "\"06/01/2024\",\"7\",\"Interest\",\"\",\"\",1234.56"},
         int(kMaxRegels),
         2},
        {"a fourth line of six items",
         mizuho(kTweede, "a,b,c,d,e,f"),
         {"\"05/01/2024\",\"-100\",\"Fee more text and more\",\"NL16MHCB1234567890\",\"JPY\",",
          "\"06/01/2024\",\"7\",\"Interest\",\"NL16MHCB1234567890\",\"JPY\","},
         int(kMaxRegels),
         1},
        {"a record on the last line without END takes the lines read, not the empty elements",
         {"t", kTweede, "d", kVierde, "\"05/01/2024\",\"-100\",\"Fee", "tail\""},
         {"\"05/01/2024\",\"-100\",\"Fee tail\",\"NL16MHCB1234567890\",\"JPY\",1234.56"},
         int(kMaxRegels)},
    };
    for (const Herschrijfgeval& g : gevallen) controleer("10", g);
    zet(mizuho(kTweede, kVierde));
    const importengine::Import imp = herschrijf("10");
    EXPECT_EQ(imp.sRegel, sRegels[0]);
    // A rewritten record has six fields, hence five separators, where the title line it replaces
    // had none.
    EXPECT_EQ(imp.iAantalScheidingen, 5);
}

// The layout reads account and currency from the fields that the rewrite added. The balance has a
// point there and a comma in sSaldo.
TEST_F(SpecialFormatTest, Q10ThroughTheImport) {
    importeer("Q10B205R1E", "D3B1O1R1V1**X3", mizuho(kTweede, kVierde).join(u'\n').toUtf8());
    EXPECT_EQ(omschrijvingen(), (QStringList{"Fee more text and more", "Interest"}));
    EXPECT_EQ(bedragen(), (QStringList{"100 D", "7 C"}));
    EXPECT_EQ(sBankrekening, u"NL16MHCB1234567890");
    EXPECT_EQ(sValuta, u"JPY");
    EXPECT_EQ(sSaldo, u"1234,56");
}

// ---------------------------------------------------------------- the one pass against the element-by-element rewrite

// The rewrites as written element by element: every removal moves the rest of the table. Returns
// false where that rewrite would run past the end of the table or not find its marker line.
class Stapsgewijs {
public:
    // The model works on its own copy. The count is passed apart from the size, as the table may
    // have empty elements after its lines.
    explicit Stapsgewijs(const std::vector<QString>& v, int aantal) : v_(v), aantal_(aantal) {}

    // With true, empty lines before the section are removed and two empty lines are needed to end
    // it.
    bool q02() { return afschrift(true, [](const QString& n) { return t(n, 1) == u'2' && t(n, 6) == u'/'; }); }
    bool q04() { return afschrift(false, [](const QString& n) { return t(n, 1) == u'2' && t(n, 4) == u'/'; }); }
    // This cannot fail: past the end of the table el gives an empty text, which ends the loop.
    bool q06() {
        for (qsizetype k = 1;; ++k) {
            if (t(el(k + 1), 1) == u'"') {
                v_[size_t(k)] = el(k) + el(k + 1);
                rm(k + 1);
                --aantal_;
            }
            if (el(k + 1).isEmpty()) return redim();
        }
    }
    bool q08() {
        while (!el(0).contains(u"Auftraggeber")) {
            if (ub() < 0) return false;
            rm(0);
        }
        // The emptied element keeps the front place free for the balance line.
        v_[0].clear();
        for (qsizetype k = 0;;) {
            k = record(k, [](const QString& n) { return t(n, 1) == u'"' && t(n, 4) == u'.' && t(n, 7) == u'.'; });
            // The balance line is looked for directly after a record and its continuations, so one
            // that was joined to a record is not seen.
            if (el(k + 1).contains(u";\"Anfangssaldo\";")) {
                v_[0] = el(k + 1);
                regel_ = el(k + 1);
                rm(k + 1);
                if (k + 1 <= ub()) rm(k + 1);
                return redim();
            }
            if (k + 1 > ub()) return false;
        }
    }
    bool q09() {
        // After a removal k stays, because the next element has moved into its place. The loop
        // stops before the last element and leaves that one as it is.
        for (qsizetype k = 0; k < ub();)
            el(k).startsWith(u"TRNS") ? void(++k) : rm(k);
        redim();
        return herbegin();
    }
    bool q99() {
        for (qsizetype k = 0; k < ub(); ++k) {
            if (oneven(el(k))) {
                bool gesloten = false;
                // Looking for the closing line before joining anything is what leaves the lines of
                // an unclosed field untouched.
                for (qsizetype j = k + 1; j <= ub(); ++j) gesloten = gesloten || oneven(el(j));
                if (!gesloten) break;
                for (bool p = false; !p;) {
                    p = oneven(el(k + 1));
                    v_[size_t(k)] += u' ' + el(k + 1);
                    rm(k + 1);
                    --aantal_;
                }
            }
        }
        redim();
        return herbegin();
    }

    const std::vector<QString>& regels() const { return v_; }
    int aantal() const { return aantal_; }
    const QString& regel() const { return regel_; }

private:
    // Positions count from 1. Past the end this gives a null character, which matches none of the
    // record patterns.
    static QChar t(const QString& s, qsizetype p) { return p <= s.size() ? s[p - 1] : QChar(); }
    static bool oneven(const QString& s) { return s.count(u'"') % 2; }
    qsizetype ub() const { return qsizetype(v_.size()) - 1; }
    // Callers may look one or two elements past the end without a check of their own. The empty
    // text is static because a reference to it is returned.
    const QString& el(qsizetype i) const {
        static const QString leeg;
        return i >= 0 && i <= ub() ? v_[size_t(i)] : leeg;
    }
    void rm(qsizetype i) {
        // A failed check leaves rm before the erase, but the caller runs on.
        ASSERT_TRUE(i >= 0 && i <= ub()) << i;
        v_.erase(v_.begin() + i);
    }
    bool redim() {
        // The bound is kMaxRegels, so the table has one element more than that.
        v_.resize(size_t(kMaxRegels + 1));
        return true;
    }
    // For formats after which the import starts again at the first element, with the count at the
    // table's bound.
    bool herbegin() {
        aantal_ = int(kMaxRegels);
        regel_ = el(0);
        return true;
    }
    // One record from element k + 1 with its continuation lines; returns its index.
    template <class R>
    qsizetype record(qsizetype k, R isRecord) {
        // The record itself is not tested, so even an empty element can be the start of one.
        ++k;
        QString acc = el(k);
        while (k < ub()) {
            const QString n = el(k + 1);
            if (isRecord(n) || n.isEmpty()) break;
            acc += u' ' + n;
            rm(k + 1);
            --aantal_;
        }
        // Continuations up to the end of the table stay with their record.
        if (k <= ub()) v_[size_t(k)] = acc;
        return k;
    }
    template <class R>
    bool afschrift(bool leegWeg, R isRecord) {
        qsizetype k = 0;
        do {
            // Stepping first keeps the first line out of the search, unless the removal below sets
            // k back to 0.
            ++k;
            if (k > ub()) return false;
            if (leegWeg && el(k).isEmpty()) {
                rm(k);
                --k;
            }
        } while (!el(k).startsWith(u"afschrift"));
        for (;;) {
            k = record(k, isRecord);
            // Past the end both texts are empty, so the loop ends there too.
            if (el(k + 1).isEmpty() && (!leegWeg || el(k + 2).isEmpty())) return redim();
        }
    }

    std::vector<QString> v_;
    int aantal_;
    QString regel_;
};

TEST_F(SpecialFormatTest, OnePassGivesWhatTheElementByElementRewriteGives) {
    static const char* const pool[] = {
        "",         "",         "",          "afschrift x", "24001/01;a", "240/01;b",      "cont",  "\"05.01.2024\";r",
        "\"q\"",    "one\"",    "a\"b\"c\"", "two \"x\"",   "TRNS\t1",    "Auftraggeber",  "x;\"Anfangssaldo\";y",
        "footer",
    };
    // The fixed seed gives the same tables on every run, so a failing round can be repeated.
    std::mt19937 rng(7u);
    int gelukt = 0, mislukt = 0;
    for (int ronde = 0; ronde < 3000; ++ronde) {
        const int n = int(rng() % 14);
        // Mostly with empty elements after the lines; sometimes the lines fill the table.
        const qsizetype grootte = rng() % 4 == 0 ? n : n + qsizetype(rng() % 4);
        std::vector<QString> v(static_cast<size_t>(grootte));
        for (int i = 0; i < n; ++i) v[size_t(i)] = u8(pool[rng() % std::size(pool)]);
        static const char* const nummers[] = {"02", "04", "06", "08", "09", "99"};
        // The formats take turns, which gives each of them 500 of the 3000 rounds.
        const char* nummer = nummers[ronde % std::size(nummers)];

        Stapsgewijs model(v, n);
        const bool ok = nummer == std::string("02")   ? model.q02()
                        : nummer == std::string("04") ? model.q04()
                        : nummer == std::string("06") ? model.q06()
                        : nummer == std::string("08") ? model.q08()
                        : nummer == std::string("09") ? model.q09()
                                                      : model.q99();
        ErrorLog::Reset();
        // The elements are set directly, not through zet, so the table can be far smaller than its
        // usual bound and the format has to cope with its end.
        sRegels.items() = v;
        iAantalRegels = n;
        const importengine::Import imp = herschrijf(nummer);

        QStringList invoer;
        for (const QString& s : v) invoer << s;
        SCOPED_TRACE(std::string("Q") + nummer + " on [" + invoer.join(QStringLiteral("|")).toStdString() + "]");
        if (ok) {
            ++gelukt;
            // This compares the empty tail as well, so the format must also have restored the full
            // bound.
            EXPECT_EQ(sRegels.items(), model.regels());
            EXPECT_EQ(iAantalRegels, model.aantal());
            // For the other formats the model does not keep a first line.
            if (nummer == std::string("08") || nummer == std::string("09") || nummer == std::string("99")) {
                EXPECT_EQ(imp.sRegel, model.regel());
            }
        } else {
            ++mislukt;
            // A rewrite that cannot be finished must leave table and count as they were and log
            // one line.
            EXPECT_EQ(sRegels.items(), v);
            EXPECT_EQ(iAantalRegels, n);
            EXPECT_EQ(log().size(), 1);
        }
    }
    // These bounds keep the test from passing on tables that nearly all succeed or nearly all
    // fail.
    EXPECT_GT(gelukt, 1000);
    EXPECT_GT(mislukt, 100);
}

}  // namespace
