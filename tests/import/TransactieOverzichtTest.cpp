// The transaction list's computations on the table: listed texts, sum and closing balance, cell
// edits, the table-wide edits and the copies.
#include "core/Conversie.h"
#include "core/Geld.h"
#include "core/Rij.h"
#include "core/SortTransactions.h"
#include "core/StatementHeader.h"
#include "import/TransactieModel.h"
#include "import/TransactieOverzicht.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/TransactionTable.h"

#include <functional>
#include <limits>

using namespace Conversie;

namespace {

// Checks the computations that work directly on the global transaction table: parallel columns
// indexed from 1 up to iAantalTransacties. Each table test fills those columns through setTable,
// runs one operation on them and compares the columns, the sum in cents and the texts shown for
// it. The closing balance tests also set dTotaal by hand, because the outcome depends on whether
// the new sum differs from it. Value dates are not part of a Row, so a test that needs them sets
// sRenteDatum after setTable. Many tests are tables of cases in which nullptr or an empty optional
// stands for a refusal.
struct Row {
    const char* datum;
    const char* bedrag;
    const char* dc;
    // The case lists fill a Row by position, so the order of the fields counts: the fifth text is
    // the cost marker and the sixth the name. The defaults let a row stop after date, amount and
    // mark.
    const char* omschr = "";
    const char* kosten = "";
    const char* naam = "";
};

// Rows without a name get "naam <row>"; code, reference and counter account are "code <row>" and so on.
void setTable(std::initializer_list<Row> rows) {
    // Each pair couples a global column to the Row member that feeds it. The loop below runs over
    // the row count that this call leaves behind.
    testtabel::zetTabel(rows, {{&sDatum, &Row::datum},
                               {&sBedrag, &Row::bedrag},
                               {&sDC, &Row::dc},
                               {&sOmschr, &Row::omschr},
                               {&sKostenINFO, &Row::kosten},
                               {&sNaam, &Row::naam}});
    for (int i = 1; i <= iAantalTransacties; ++i) {
        // A name given in the Row stays. The row number inside the other texts lets a test tell
        // where a row came from after it has moved.
        if (sNaam[i].isEmpty()) sNaam.set(i, QStringLiteral("naam %1").arg(i));
        sCode.set(i, QStringLiteral("code %1").arg(i));
        sEREF.set(i, QStringLiteral("eref %1").arg(i));
        sTegrek.set(i, QStringLiteral("tegrek %1").arg(i));
    }
}

// A template because the columns are not all of one type. It reads just the rows that count, so
// leftovers above iAantalTransacties don't show in a comparison.
template <class Kolom>
QStringList column(const Kolom& a) {
    QStringList out;
    for (int i = 1; i <= iAantalTransacties; ++i) out << a[i];
    return out;
}

}  // namespace

using TransactionListTest = KastrelTest;

TEST_F(TransactionListTest, DatesAndNonAsciiTexts) {
    EXPECT_EQ(sDatumSQL(QStringLiteral("240131")), QStringLiteral("2024-01-31"));
    // The century and both dashes are put around whatever parts there are, so an empty date gives
    // "20--". The cell edits further down refuse that same text as input.
    EXPECT_EQ(sDatumSQL(QString()), QStringLiteral("20--"));

    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"plain ASCII 12,50", "plain ASCII 12,50"},
        {"tab\there\r\nline", "tab\there\r\nline"},
        {"Caf\xc3\xa9", "Caf  "},              // two bytes
        {"\xe2\x82\xac 5", "    5"},           // the euro sign: three bytes
        {"\xf0\x9d\x84\x9e!", "    !"},        // four bytes
    };
    // Blanks are counted per UTF-8 byte, not per character: the euro sign, a blank and "5" are
    // three characters going in and five coming out.
    for (const auto& c : cases) EXPECT_EQ(sVervangNietASCII(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(TransactionListTest, CellsAndSumOfTheTable) {
    sBankrekening = QStringLiteral("NL91ABNA0417164300");
    sValuta = QStringLiteral("EUR");
    setTable({{"240131", "12,5", "D", "huur"}, {"240201", "100,00", "C", "salaris"}});
    // Only row 2 gets a value date of its own. VulLegeRentedatums must copy the booking date into
    // row 1 and leave this one alone.
    sRenteDatum.set(2, QStringLiteral("240203"));
    VulLegeRentedatums();
    EXPECT_EQ(sRenteDatum[1], QStringLiteral("240131"));  // in the table itself
    EXPECT_EQ(sRenteDatum[2], QStringLiteral("240203"));

    QStringList first;
    // The listed amount is the stored text with a minus in front for a "D" row: "12,5" becomes
    // "-12,5" and is not padded to two decimals.
    for (int c = 0; c < kTransactieKolommen; ++c) first << sTransactieCel(1, c);
    EXPECT_EQ(first, QStringList({"NL91ABNA0417164300", "2024-01-31", "2024-01-31", "-12,5", "D", "EUR", "naam 1",
                                  "tegrek 1", "huur"}));
    EXPECT_EQ(sTransactieCel(2, kKolomBedrag), QStringLiteral("100,00"));
    EXPECT_EQ(sTransactieCel(2, kKolomRentedatum), QStringLiteral("2024-02-03"));
    // 100,00 credit less 12,50 debit: 10000 - 1250 = 8750 cents.
    EXPECT_EQ(iSomCenten(), 8750);
    EXPECT_EQ(sSomTekst(), QStringLiteral("87,50"));

    // In the third case the empty mark and "x" both add, "abc" gives 0 and "0,005" rounds up to
    // one cent: 500 + 125 + 0 + 1 = 626.
    const struct {
        std::initializer_list<Row> rows;
        qint64 sum;
        const char* shown;
    } sums[] = {
        {{{"240101", "100,00", "D"}}, -10000, "-100,00"},
        {{}, 0, "0,00"},
        // Any mark but "D" adds; an amount that is no number reads as 0 and stops nothing.
        {{{"240101", "5,00", ""}, {"240101", "1,25", "x"}, {"240101", "abc", "D"}, {"240101", "0,005", "C"}}, 626,
         "6,26"},
        {{{"240101", "1.234,56", "C"}}, 123, "1,23"},  // the first comma is the decimal point
    };
    for (const auto& s : sums) {
        setTable(s.rows);
        EXPECT_EQ(iSomCenten(), s.sum) << s.shown;
        EXPECT_EQ(Geld::sTekst(s.sum, u','), QString::fromUtf8(s.shown));
        EXPECT_EQ(sSomTekst(), QString::fromUtf8(s.shown));
        // The empty table has no row 1 to look at. For the others the minus sign must appear
        // exactly when the mark is "D".
        if (iAantalTransacties > 0) {
            EXPECT_EQ(sTransactieCel(1, kKolomBedrag).startsWith(u'-'), sDC[1] == u"D");
        }
    }
}

TEST_F(TransactionListTest, OkCarriesAChangedSumIntoTheTotalAndTheClosingBalance) {
    // The opening balance is read by other rules than a table amount: "1.234,56" is 1234,56 here,
    // and with 2,50 added gives 1237,06, while the same text in the table counts as 1,23.
    const struct {
        double totaal;
        qint64 som;
        const char* begin;
        bool changed;
        const char* eind;   // nullptr: refused
        double totaalNa;
    } cases[] = {
        {100.0, 8750, "1000,00", true, "1087,50", 87.5},
        {0.0, -10000, "", true, "-100,00", -100.0},           // an empty opening balance reads as 0
        {0.0, 250, "geen getal", true, nullptr, 2.5},         // one that is no amount is refused
        {-5.0, -1000, "-20,5", true, "-30,50", -10.0},
        {0.0, 250, "1.234,56", true, "1237,06", 2.5},         // read as the balance fields read it
        {87.5, 8750, "1000,00", false, "", 87.5},
        // The import summed in another order: a difference below a cent is no change.
        {0.1 + 0.2 + 87.2, 8750, "1000,00", false, "", 0.1 + 0.2 + 87.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begin);
        dTotaal = c.totaal;
        const Eindsaldo eind = NieuwEindsaldo(c.som, QString::fromUtf8(c.begin));
        // A changed sum gives either a balance or a refusal text, and an unchanged sum gives
        // neither. The caller can tell the three outcomes apart by these two fields.
        ASSERT_EQ(eind.sSaldo.has_value() || !eind.sWeigering.isEmpty(), c.changed);
        if (c.changed) {
            EXPECT_EQ(eind.sSaldo.has_value(), c.eind != nullptr);
            EXPECT_EQ(eind.sWeigering.isEmpty(), c.eind != nullptr);
            if (c.eind) EXPECT_EQ(*eind.sSaldo, QString::fromUtf8(c.eind));
        }
        // The total takes over the new sum even when the opening balance is refused: "geen getal"
        // still leaves 2.5. An unchanged total keeps its exact double and is not rounded to cents.
        EXPECT_DOUBLE_EQ(dTotaal, c.totaalNa);
    }
    dTotaal = 12.34;
    // This variant takes the movement from dTotaal itself: 100,00 + 12,34 = 112,34. An empty
    // opening balance again counts as 0.
    EXPECT_EQ(EindsaldoUitTotaal(QStringLiteral("100,00")).sSaldo, QStringLiteral("112,34"));
    EXPECT_EQ(EindsaldoUitTotaal(QString()).sSaldo, QStringLiteral("12,34"));
}

TEST_F(TransactionListTest, TheSumAndTheClosingBalanceStayInsideTheirBounds) {
    // 92233720368547758,07 is the most cents a qint64 holds.
    const struct {
        std::initializer_list<Row> rows;
        const char* begin;
        // Empty when the sum does not fit a qint64. The lower limit itself still fits:
        // -9223372036854775807 - 1 is the minimum, and one cent further gives no value.
        std::optional<qint64> som;
        // The text stays exact beyond the range of the cents: twice 92233720368547758,07 is shown
        // as 184467440737095516,14 although iSomCenten gives nothing.
        const char* somTekst;
        const char* eind;  // nullptr: refused
    } cases[] = {
        {{{"240101", "92233720368547758,07", "C"}, {"240102", "92233720368547758,07", "C"}}, "0,00", std::nullopt,
         "184467440737095516,14", nullptr},
        {{{"240101", "92233720368547758,07", "D"}, {"240102", "0,01", "D"}}, "0,00",
         std::numeric_limits<qint64>::min(), "-92233720368547758,08", nullptr},
        {{{"240101", "92233720368547758,07", "D"}, {"240102", "0,02", "D"}}, "0,00", std::nullopt,
         "-92233720368547758,09", nullptr},
        {{{"240101", "92233720368547758,07", "C"}, {"240102", "1,00", "D"}}, "0,00", 9223372036854775707LL,
         "92233720368547757,07", nullptr},
        {{{"240101", "2,50", "C"}}, "99999999999999999999,00", 250, "2,50", nullptr},
        {{{"240101", "2,50", "C"}}, "999.999.999.997,50", 250, "2,50", nullptr},
        {{{"240101", "2,50", "C"}}, "999.999.999.997,49", 250, "2,50", "999999999999,99"},
        {{{"240101", "2,50", "D"}}, "-999.999.999.997,50", -250, "-2,50", nullptr},
        {{{"240101", "999999999999,99", "C"}, {"240102", "999999999999,99", "D"}}, "5", 0, "0,00", "5,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.somTekst);
        setTable(c.rows);
        // An equal total would count as no change, and NieuwEindsaldo would then give neither a
        // balance nor a refusal.
        dTotaal = 1.0;  // differs from every sum above
        EXPECT_EQ(iSomCenten(), c.som);
        EXPECT_EQ(sSomTekst(), QString::fromUtf8(c.somTekst));
        // The optional goes in as it is, so a sum that overflowed arrives empty. The total must
        // still end up at the table's sum, which the last check of the loop derives from the
        // listed text.
        const Eindsaldo eind = NieuwEindsaldo(iSomCenten(), QString::fromUtf8(c.begin));
        EXPECT_EQ(eind.sSaldo.has_value(), c.eind != nullptr);
        if (c.eind) EXPECT_EQ(*eind.sSaldo, QString::fromUtf8(c.eind));
        EXPECT_EQ(eind.sWeigering.isEmpty(), c.eind != nullptr) << eind.sWeigering.toStdString();
        // The total follows the table whatever the closing balance does.
        EXPECT_DOUBLE_EQ(dTotaal, QString::fromUtf8(c.somTekst).replace(u',', u'.').toDouble());
    }
    // After a conversion the same bound holds.
    dTotaal = 2.5;
    EXPECT_EQ(EindsaldoUitTotaal(QStringLiteral("999.999.999.997,49")).sSaldo, QStringLiteral("999999999999,99"));
    EXPECT_FALSE(EindsaldoUitTotaal(QStringLiteral("999.999.999.997,50")).sSaldo.has_value());
    EXPECT_FALSE(EindsaldoUitTotaal(QStringLiteral("99999999999999999999,00")).sWeigering.isEmpty());
}

TEST_F(TransactionListTest, CellEditsStoreOnlyWhatTheTableCanHold) {
    setTable({{"240131", "1,00", "C", "oud"}, {"240131", "2,00", "C"}});
    sRenteDatum.set(1, QStringLiteral("240131"));
    const struct {
        int kolom;
        const char* waarde;
        bool stored;
        // Reads the column that the edit could have changed. The account and the currency have no
        // column per row, so their refused edits watch the amount instead.
        std::function<QString(int)> doel;
        const char* inTable;
    } cases[] = {
        {kKolomBoekdatum, "2024-02-05", true, [](int i) { return sDatum[i]; }, "240205"},
        {kKolomRentedatum, "2099-12-31", true, [](int i) { return sRenteDatum[i]; }, "991231"},
        {kKolomRentedatum, "2000-01-01", true, [](int i) { return sRenteDatum[i]; }, "000101"},
        {kKolomBoekdatum, "20--", false, [](int i) { return sDatum[i]; }, "240205"},        // the empty date as listed
        {kKolomBoekdatum, "2024-02-30", false, [](int i) { return sDatum[i]; }, "240205"},
        {kKolomBoekdatum, "1999-12-31", false, [](int i) { return sDatum[i]; }, "240205"},  // would read back as 2099
        {kKolomBoekdatum, "2024-2-5", false, [](int i) { return sDatum[i]; }, "240205"},
        {kKolomBoekdatum, "", false, [](int i) { return sDatum[i]; }, "240205"},
        {kKolomNaam, " Nieuwe naam ", true, [](int i) { return sNaam[i]; }, " Nieuwe naam "},
        {kKolomTegenrekening, "NL20INGB0001234567", true, [](int i) { return sTegrek[i]; }, "NL20INGB0001234567"},
        {kKolomOmschrijving, "", true, [](int i) { return sOmschr[i]; }, ""},
        {kKolomBedrag, "5,00", false, [](int i) { return sBedrag[i]; }, "1,00"},
        {kKolomDC, "D", false, [](int i) { return sDC[i]; }, "C"},
        {kKolomRekening, "X", false, [](int i) { return sBedrag[i]; }, "1,00"},
        {kKolomValuta, "USD", false, [](int i) { return sBedrag[i]; }, "1,00"},
    };
    // The cases share one table and build on each other: the refused booking dates expect "240205"
    // because the first case stored it. Moving a case can change what later ones must find.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kolom) + " " + c.waarde);
        EXPECT_EQ(bZetCel(1, c.kolom, QString::fromUtf8(c.waarde)), c.stored);
        EXPECT_EQ(c.doel(1), QString::fromUtf8(c.inTable));
        // Whether a column can be edited does not depend on the value offered: the booking date
        // stays editable although most of the texts tried on it are refused.
        EXPECT_EQ(bBewerkbareKolom(c.kolom), c.kolom != kKolomBedrag && c.kolom != kKolomDC &&
                                                  c.kolom != kKolomRekening && c.kolom != kKolomValuta);
    }
    EXPECT_EQ(sNaam[2], QStringLiteral("naam 2"));
    // Valid rows run from 1 to the count, here 2. Row 0 and the row just behind the last are both
    // refused without being written.
    EXPECT_FALSE(bZetCel(0, kKolomNaam, QStringLiteral("x")));
    EXPECT_FALSE(bZetCel(3, kKolomNaam, QStringLiteral("x")));
    EXPECT_TRUE(sNaam[3].isEmpty());
}

TEST_F(TransactionListTest, FlipAndSwapStayWithinTheTable) {
    setTable({{"240131", "12,5", "D"}, {"240201", "100,00", "C"}, {"240202", "1,00", ""}, {"240203", "2,00", "x"}});
    for (int i = 1; i <= 4; ++i) sRenteDatum.set(i, QStringLiteral("2402%1").arg(i + 10));
    // A row above the count that no edit may touch.
    ZetBedragEnTeken(5, sBedrag[5], QStringLiteral("D"));
    sDatum.set(5, QStringLiteral("991231"));

    // The empty mark and "x" count as credit: -1250 + 10000 + 100 + 200 = 9050 cents.
    const qint64 before = iSomCenten().value();
    // "D" becomes "C" and any other mark becomes "D". A second flip therefore turns the empty mark
    // and "x" into "C", not back into what they were, but the sum returns to its old value because
    // those marks were added before as well.
    DraaiDebetCredit();
    EXPECT_EQ(column(sDC), QStringList({"C", "D", "D", "D"}));
    EXPECT_EQ(column(sBedrag), QStringList({"12,5", "100,00", "1,00", "2,00"}));
    EXPECT_EQ(iSomCenten(), 1250 - 10000 - 100 - 200);
    DraaiDebetCredit();
    EXPECT_EQ(column(sDC), QStringList({"D", "C", "C", "C"}));
    EXPECT_EQ(iSomCenten(), before);
    // The list sum 87,50 becomes -87,50.
    setTable({{"240131", "12,5", "D"}, {"240201", "100,00", "C"}});
    ASSERT_EQ(iSomCenten(), 8750);
    DraaiDebetCredit();
    EXPECT_EQ(sSomTekst(), QStringLiteral("-87,50"));

    setTable({{"240131", "1,00", "C"}, {"240201", "2,00", "C"}});
    sRenteDatum.set(1, QStringLiteral("240202"));
    sRenteDatum.set(2, QStringLiteral("240115"));
    // The two dates trade places per row, so a second call restores the table.
    WisselDatums();
    EXPECT_EQ(column(sDatum), QStringList({"240202", "240115"}));
    EXPECT_EQ(column(sRenteDatum), QStringList({"240131", "240201"}));
    WisselDatums();
    EXPECT_EQ(column(sDatum), QStringList({"240131", "240201"}));
    EXPECT_EQ(column(sRenteDatum), QStringList({"240202", "240115"}));
    // Row 5 lies above the count in every table of this test. A flip that ran too far would have
    // changed its "D", and a swap would have moved "991231" into its empty value date.
    EXPECT_EQ(sDC[5], QStringLiteral("D"));
    EXPECT_EQ(sDatum[5], QStringLiteral("991231"));
    EXPECT_TRUE(sRenteDatum[5].isEmpty());
}

// A cost row is marked "KST|" and the row number of its transaction. The correction subtracts the
// signed cost from the signed amount: 97,50 C less a cost of 2,50 D is 97,50 + 2,50 = 100,00 C,
// and 1,00 C less 3,00 C is -2,00, stored as 2,00 D.
TEST_F(TransactionListTest, CostRowsAreTakenOffTheirOwnTransactionOnce) {
    const struct {
        const char* bedrag;
        const char* dc;
        const char* kosten;
        const char* kostenDC;
        const char* bedragNa;
        const char* dcNa;
    } cases[] = {
        {"97,50", "C", "2,50", "D", "100,00", "C"},
        {"50,00", "D", "1,00", "D", "49,00", "D"},
        {"1,00", "C", "3,00", "C", "2,00", "D"},
        {"2,50", "C", "2,50", "C", "0,00", "D"},  // exactly zero is a debit
        {"10", "C", "0,5", "", "9,50", "C"},      // an empty mark is a credit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bedrag);
        setTable({{"240105", c.bedrag, c.dc}, {"240105", c.kosten, c.kostenDC, "", "KST|1"}});
        // Taken before the correction, since the table then still holds transaction plus cost.
        const qint64 before = iSomCenten().value();
        EXPECT_EQ(CorrigeerKostenRijen(), 1);
        EXPECT_EQ(sBedrag[1], QString::fromUtf8(c.bedragNa));
        EXPECT_EQ(sDC[1], QString::fromUtf8(c.dcNa));
        // The cost row stays as it was: together the two amount to what the transaction was.
        EXPECT_EQ(sBedrag[2], QString::fromUtf8(c.kosten));
        EXPECT_EQ(sDC[2], QString::fromUtf8(c.kostenDC));
        const qint64 cost = Geld::wTabelbedrag(sBedrag[2]).iCenten() * (sDC[2] == u"D" ? -1 : 1);
        // For the first case: before = 9750 - 250 = 9500, cost = -250, and after the correction
        // 10000 - 250 = 9750, which is 9500 + 250.
        EXPECT_EQ(iSomCenten(), before - cost);  // the list sum: what the transaction alone was
        // A second run takes nothing off again.
        EXPECT_EQ(CorrigeerKostenRijen(), 0);
        EXPECT_EQ(sBedrag[1], QString::fromUtf8(c.bedragNa));
    }
}

TEST_F(TransactionListTest, CostRowsFollowTheirTransactionThroughSortAndRemoval) {
    // The import order: each cost row right behind its transaction, dates not in order.
    setTable({{"240120", "97,50", "C", "betaling a"},
              {"240101", "2,50", "D", "kosten a", "KST|1"},
              {"240110", "50,00", "D", "betaling b"},
              {"240110", "0,60", "D", "kosten b1", "KST|3"},
              {"240105", "0,40", "D", "kosten b2", "KST|3"},
              {"240103", "9,00", "C", "huur"},
              {"240115", "1,00", "D", "kosten huur", "KST|6"},
              {"240101", "7,00", "C", "vreemd", "KST|99"},
              {"240101", "8,00", "C", "zelf", "KST|9"},
              {"240101", "3,00", "C", "geen", "KST"}});
    // From here on a row's position can differ from the number that its marker had at import, so
    // the correction must not take that number for a position in the original order.
    SorteerTransacties();
    // The removal moves every row behind a removed one down.
    EXPECT_EQ(VerwijderOpOmschrijving(QStringLiteral("HUUR"), false), 2);
    SorteerTransacties();

    // Counts the cost rows handled, not the transactions: one for "betaling a" and two for
    // "betaling b".
    EXPECT_EQ(CorrigeerKostenRijen(), 3);
    // Keyed by description, because the sorting and the removal leave no fixed row numbers to
    // check.
    QHash<QString, QString> shown;
    for (int i = 1; i <= iAantalTransacties; ++i) shown.insert(sOmschr[i], sDC[i] + u' ' + sBedrag[i]);
    EXPECT_EQ(shown.value("betaling a"), QStringLiteral("C 100,00"));
    // Both cost rows are taken off the same transaction: -50,00 + 0,60 + 0,40 = -49,00.
    EXPECT_EQ(shown.value("betaling b"), QStringLiteral("D 49,00"));
    EXPECT_EQ(shown.value("kosten a"), QStringLiteral("D 2,50"));
    // Markers naming a row that is not there, the row itself or no row change nothing.
    EXPECT_EQ(shown.value("vreemd"), QStringLiteral("C 7,00"));
    EXPECT_EQ(shown.value("zelf"), QStringLiteral("C 8,00"));
    EXPECT_EQ(shown.value("geen"), QStringLiteral("C 3,00"));
    EXPECT_EQ(iAantalTransacties, 8);

    // Re-sorted after the correction, and run again: nothing is taken off twice.
    WisselDatums();
    SorteerTransacties();
    EXPECT_EQ(CorrigeerKostenRijen(), 0);
    qint64 som = 0;
    for (int i = 1; i <= iAantalTransacties; ++i)
        if (sOmschr[i].startsWith(u"betaling"))
            som += Geld::wTabelbedrag(sBedrag[i]).iCenten() * (sDC[i] == u"D" ? -1 : 1);
    EXPECT_EQ(som, 10000 - 4900);
}

TEST_F(TransactionListTest, RemovalByDescriptionTextIgnoresLetterCaseAndTakesTheTextLiterally) {
    // Rebuilt for every case, since a removal changes the table. Amount, date and source line all
    // encode the original row: row 5 has 5,00, 240105 and 25.
    const auto table = [] {
        setTable({{"240101", "1,00", "C", "Huur januari"},
                  {"240102", "2,00", "C", "boodschappen"},
                  {"240103", "3,00", "D", "HUUR februari"},
                  {"240104", "4,00", "C", ""},
                  {"240105", "5,00", "D", "achterstallige huur"},
                  {"240106", "6,00", "C", "rente (a.b)"}});
        for (int i = 1; i <= 6; ++i) iBronRegel.set(i, 20 + i);
    };
    const struct {
        const char* filter;
        // False removes the rows whose description contains the text, true keeps just those. An
        // empty text with false removes nothing, although every description contains it. A single
        // blank with true drops "boodschappen" and the empty description, which have no blank.
        bool behouden;
        int removed;
        QStringList left;
    } cases[] = {
        {"huur", false, 3, {"boodschappen", "", "rente (a.b)"}},
        {"huur", true, 3, {"Huur januari", "HUUR februari", "achterstallige huur"}},
        {"a.b", false, 1, {"Huur januari", "boodschappen", "HUUR februari", "", "achterstallige huur"}},
        {"(A", true, 5, {"rente (a.b)"}},
        {"a..b", false, 0, {"Huur januari", "boodschappen", "HUUR februari", "", "achterstallige huur", "rente (a.b)"}},
        {".*", true, 6, {}},
        {"  ", false, 0, {"Huur januari", "boodschappen", "HUUR februari", "", "achterstallige huur", "rente (a.b)"}},
        {" ", true, 2, {"Huur januari", "HUUR februari", "achterstallige huur", "rente (a.b)"}},  // blanks too
        {"", false, 0, {"Huur januari", "boodschappen", "HUUR februari", "", "achterstallige huur", "rente (a.b)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + (c.behouden ? " keep" : " remove"));
        table();
        EXPECT_EQ(VerwijderOpOmschrijving(QString::fromUtf8(c.filter), c.behouden), c.removed);
        EXPECT_EQ(iAantalTransacties, c.left.size());
        EXPECT_EQ(column(sOmschr), c.left);
        // Every field of a row moved with it, and the rows freed at the top are empty.
        for (int i = 1; i <= iAantalTransacties; ++i) {
            // Recovers the original row number from the amount: 5,00 is 500 cents, so 5. The other
            // fields are then checked against that number.
            const int was = int(Geld::wTabelbedrag(sBedrag[i]).iCenten() / 100);
            EXPECT_EQ(sDatum[i], QStringLiteral("24010%1").arg(was));
            for (const TextArray* a : {&sNaam, &sCode, &sEREF, &sTegrek})
                EXPECT_TRUE((*a)[i].endsWith(QStringLiteral(" %1").arg(was))) << (*a)[i].toStdString();
            EXPECT_EQ(iBronRegel[i], 20 + was);
        }
        for (int i = iAantalTransacties + 1; i <= 6; ++i) EXPECT_EQ(iBronRegel[i], 0) << i;
        for (int i = iAantalTransacties + 1; i <= 6; ++i)
            for (const TextArray* a : {&sNaam, &sOmschr, &sDatum, &sCode, &sTegrek, &sEREF})
                EXPECT_TRUE((*a)[i].isEmpty()) << a->name() << " " << i;
        // A freed row must lose its parsed amount along with its texts. It then reads as a row
        // with the error Teken, not as a valid amount of zero.
        for (int i = iAantalTransacties + 1; i <= 6; ++i) {
            EXPECT_TRUE(sBedrag[i].isEmpty() && sDC[i].isEmpty()) << i;
            EXPECT_EQ(rijBedrag[i].iCenten, 0) << i;
            EXPECT_EQ(rijBedrag[i].fout, Rijfout::Teken) << i;
        }
        // Removal empties the rows at the top and lowers the count, but does not shorten the
        // columns.
        EXPECT_EQ(sOmschr.ubound(), kMaxTransacties);
    }
}

TEST_F(TransactionListTest, CopiesReadTheListedTexts) {
    sTaalTeksten.set(234, QStringLiteral("Rekening"));
    for (int n = 235; n <= 242; ++n) sTaalTeksten.set(n, QStringLiteral("K%1").arg(n));
    // Must follow the loop, which also writes text 240. The heading keeps its accent in the copied
    // list, while the same character in a row's name becomes two blanks.
    sTaalTeksten.set(240, QString::fromUtf8("Naam \xc3\xa9"));
    sBankrekening = QStringLiteral("NL91ABNA0417164300");
    sValuta = QStringLiteral("EUR");
    setTable({{"240131", "12,5", "D", "tab\there", "", "Ren\xc3\xa9"}, {"240201", "100,00", "C", "x"}});
    VulLegeRentedatums();
    TransactieModel model;

    const std::optional<QString> list = sKopieLijst(model);
    ASSERT_TRUE(list);
    const QStringList lines = list->split(QStringLiteral("\r\n"));
    // The heading, two rows and the empty piece behind the last CR LF.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].isEmpty());  // CR LF after the last row too
    EXPECT_EQ(lines[0], QString::fromUtf8("Rekening\tK235\tK236\tK237\tK238\tK239\tNaam \xc3\xa9\tK241\tK242"));
    EXPECT_EQ(lines[1], QStringLiteral("NL91ABNA0417164300\t2024-01-31\t2024-01-31\t-12,5\tD\tEUR\tRen  \ttegrek 1\ttab\there"));
    EXPECT_EQ(lines[2].count(u'\t'), 8);
    EXPECT_EQ(list->count(u'\n'), 3);

    // The model counts rows from 0 and the table from 1. Copying a single cell keeps the accent
    // that the list and the row copy replace by blanks.
    EXPECT_EQ(sKopieCel(model, 0, kKolomNaam), QString::fromUtf8("Ren\xc3\xa9"));
    EXPECT_EQ(sKopieCel(model, 1, kKolomBedrag), QStringLiteral("100,00"));
    const std::optional<QString> row = sKopieRij(model, 0);
    ASSERT_TRUE(row);
    // A copied row ends in a tab after its last cell, unlike a line of the list. A tab inside the
    // description is passed on as it is, so it looks like one more cell.
    EXPECT_EQ(*row, QStringLiteral("NL91ABNA0417164300\t2024-01-31\t2024-01-31\t-12,5\tD\tEUR\tRen  \ttegrek 1\ttab\there\t"));
    EXPECT_EQ(row->count(u'\t'), 10);  // nine after the cells, one inside the description
    EXPECT_FALSE(row->contains(u'\r') || row->contains(u'\n'));

    // Only cells that exist are copied.
    for (const auto& [r, c] : {std::pair{2, 0}, {-1, 0}, {0, 9}, {0, -1}}) EXPECT_FALSE(sKopieCel(model, r, c)) << r << c;
    EXPECT_FALSE(sKopieRij(model, 2));
    EXPECT_FALSE(sKopieRij(model, -1));
    iAantalTransacties = 0;
    // The count was changed outside the model, so the model is reloaded before it is read. Without
    // rows there is no list at all, not even a heading.
    model.herlaad();
    EXPECT_FALSE(sKopieLijst(model));
    EXPECT_FALSE(sKopieRij(model, 0));
    EXPECT_FALSE(sKopieCel(model, 0, 0));
}
