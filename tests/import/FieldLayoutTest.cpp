/*
 * Checks how a layout, a row of two-character tokens of a letter and a variant, ties the columns
 * of a split line to numbered roles. zetRegel stores the layout in sGegevens and splits the line,
 * after which veld looks up one role. These calls share global state, so their order counts:
 * asking for the debit/credit mark raises iLaatsteVeld, and a new split sets it back.
 */
#include "tests/import/ImportTestSupport.h"

using namespace Conversie;
using namespace importtest;

class FieldLayoutTest : public KastrelTest {};

TEST_F(FieldLayoutTest, LayoutWithoutRolesGivesEmptyOrZeroForEveryRole) {
    for (const char* layout : {"", "******"}) {
        SCOPED_TRACE(layout);
        for (int rol = 1; rol <= 19; ++rol) {
            SCOPED_TRACE(rol);
            zetRegel(layout, {"05-03-2023", "12,50", "Jansen"});
            QString verwacht;
            if (rol == RolKosten || rol == RolDividendbelasting || rol == RolOmzetbelasting) verwacht = "0,00";
            // Without a mark column the mark follows the sign of the amount, and there is no amount.
            if (rol == RolDebetCredit) verwacht = "C";
            EXPECT_EQ(veld(rol), verwacht);
        }
    }
    EXPECT_TRUE(ErrorLog::sLogRegels.items().empty());
}

TEST_F(FieldLayoutTest, RoleNumbersWithoutRoleGiveEmpty) {
    // Eighteen tokens face eighteen filled fields, so an empty answer below cannot come from
    // missing data.
    zetRegel("D1V1N1B1R1T1O1K1S1C1X3E1M1L1Q1Y1Z1H1", {"05-03-2023", "EUR", "Jansen", "1,00", "NL01", "NL02", "x",
                                                    "1,00", "2,00", "GT", "C", "05-03-2023", "ok", "1,00", "Pending",
                                                    "General Payment", "1,00", "E2E"});
    // 12 is a gap inside the range 1 to 19; the others lie just outside it or far away.
    for (int rol : {12, 0, 20, -1, 1000}) {
        SCOPED_TRACE(rol);
        EXPECT_EQ(veld(rol), QString());
    }
}

TEST_F(FieldLayoutTest, ColumnsMapToTheirFields) {
    zetRegel("V1N1", {"eur", "Jansen", "rest"});
    EXPECT_EQ(veld(RolValuta), "EUR");
    EXPECT_EQ(veld(RolNaam), "Jansen");

    // Column 1 is not examined on a line of one field.
    zetRegel("**N1", {"Jansen"});
    EXPECT_EQ(veld(RolNaam), QString());

    // The first of two columns of one letter decides.
    zetRegel("V1V1", {"usd", "eur"});
    EXPECT_EQ(veld(RolValuta), "USD");
}

TEST_F(FieldLayoutTest, BuiltInLayoutGivesEveryRoleFromItsColumns) {
    // Ten tokens meet nine fields, so X3 stands at column 9, one past the last field. The
    // description gathers columns 3, 4, 6, 7 and 8, and the empty column 7 leaves no double blank.
    zetRegel("D5N1T1O1O1B2O1O1O1X3", {"2023-03-05", " Jansen ", "NL91 ABNA 0417 1643 00", "Huur", "maart",
                                      "-1,234.56", "ref 1", "", "x"});
    EXPECT_EQ(veld(RolBoekdatum), "230305");
    EXPECT_EQ(veld(RolNaam), "Jansen");
    EXPECT_EQ(veld(RolTegenrekening), "NL91ABNA0417164300");
    EXPECT_EQ(veld(RolBedrag), "-1234,56");
    EXPECT_EQ(veld(RolOmschrijving), " Huur maart ref 1 x");
    EXPECT_EQ(veld(RolDebetCredit), "D");
}

TEST_F(FieldLayoutTest, EachSignRequestWidensTheLaterScansOfTheLine) {
    // "C5" gives "OV" whatever its field holds, so it shows which columns a scan examines.
    struct Geval {
        const char* layout;
        QStringList velden;
        int verzoeken;  // role-11 requests before the lookup
        int laatsteVeld;
        const char* code;
    };
    // In the first layout C5 is column 2, but two fields give a last index of 1, so one request is
    // needed to reach it. In the second, C5 is column 4 and the last index 2: one request stops at
    // 3, two reach 4.
    const Geval gevallen[] = {
        {"B1**C5X3", {"-12,50", "x"}, 0, 1, ""},
        {"B1**C5X3", {"-12,50", "x"}, 1, 2, "OV"},
        {"B1******C5X3", {"1,00", "a", "b"}, 1, 3, ""},
        {"B1******C5X3", {"1,00", "a", "b"}, 2, 4, "OV"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(trace(g.layout, g.velden).toStdString() + " requests " + std::to_string(g.verzoeken));
        zetRegel(g.layout, g.velden);
        // The mark itself is dropped; the call is made for its effect on iLaatsteVeld.
        for (int k = 0; k < g.verzoeken; ++k) veld(RolDebetCredit);
        EXPECT_EQ(iLaatsteVeld, g.laatsteVeld);
        EXPECT_EQ(veld(RolCode), u8(g.code));
    }
}

TEST_F(FieldLayoutTest, SplittingTheNextLineEndsTheWidening) {
    zetRegel("B1**C5X3", {"1,00", "x"});
    veld(RolDebetCredit);
    EXPECT_EQ(veld(RolCode), "OV");
    // Splitting directly leaves sGegevens as it was, so C5 is still in the layout and only the
    // index differs.
    iSplitsRegel(QStringLiteral("2,00|y"), true, QStringLiteral("|"));
    EXPECT_EQ(iLaatsteVeld, 1);
    EXPECT_EQ(veld(RolCode), QString());
}

TEST_F(FieldLayoutTest, ALayoutChangedBetweenLookupsIsReadAfresh) {
    zetRegel("N1V1", {"Jansen", "eur"});
    EXPECT_EQ(veld(RolNaam), "Jansen");
    EXPECT_EQ(veld(RolValuta), "EUR");
    // Changed in place: the same text, other letters.
    sGegevens[0] = u'V';
    sGegevens[2] = u'N';
    // The line is not split again. The old name field comes back in capitals because the currency
    // role upper-cases what it reads.
    EXPECT_EQ(veld(RolNaam), "eur");
    EXPECT_EQ(veld(RolValuta), "JANSEN");
    // Another text of the same length.
    sGegevens = QStringLiteral("**N1");
    EXPECT_EQ(veld(RolNaam), "eur");
    EXPECT_EQ(veld(RolValuta), QString());
}
