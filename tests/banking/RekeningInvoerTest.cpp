/*
 * Checks the cleaning and judging of typed account numbers and currencies, the text of a balance,
 * and the two currency lists offered for choice. The validity functions take the raw input and
 * judge it as it is after cleaning, so each case gives the same input to both. The pick list is
 * built from the shared Valutacodes lists.
 */
#include "banking/RekeningInvoer.h"

#include "settings/ReferenceData.h"
#include "tests/support/KastrelTest.h"

using namespace Rekeninginvoer;

class RekeningInvoerTest : public KastrelTest {};

TEST_F(RekeningInvoerTest, AnAccountCountsWithMoreThanTwoCharactersLeftAfterCleaning) {
    struct Geval {
        QString invoer;
        QString schoon;
        bool geldig;
    };
    // Line breaks disappear everywhere, but blanks and tabs only at the ends: the space inside
    // "NL91 ABNA" survives. " \r\nAB\r\n " is long as typed, yet two characters remain, too few to
    // count.
    const Geval gevallen[] = {
        {"NL", "NL", false},
        {"NL9", "NL9", true},
        {"   ", "", false},
        {" \r\nAB\r\n ", "AB", false},
        {"\tNL91 ABNA\r\n0417164300  \n", "NL91 ABNA0417164300", true},
        {"A\rB\nC", "ABC", true},
        {"", "", false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.invoer.toStdString());
        EXPECT_EQ(sSchoneRekening(g.invoer), g.schoon);
        EXPECT_EQ(bRekeningGeldig(g.invoer), g.geldig);
    }
}

TEST_F(RekeningInvoerTest, ACurrencyIsThreeLettersInCapitals) {
    struct Geval {
        QString invoer;
        QString schoon;
        bool geldig;
    };
    const Geval gevallen[] = {
        {"EUR", "EUR", true},   {"usd", "USD", true},  {" Gbp ", "GBP", true}, {"EU", "EU", false},
        {"EURO", "EURO", false}, {"US1", "US1", false}, {"", "", false},       {"É€U", "É€U", false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.invoer.toStdString());
        EXPECT_EQ(sSchoneValuta(g.invoer), g.schoon);
        EXPECT_EQ(bValutaGeldig(g.invoer), g.geldig);
    }
}

TEST_F(RekeningInvoerTest, CurrencyRowsStartWithTheSixFixedOnesThenTheStoredInTheirOrder) {
    const QStringList vast{"EUR", "USD", "GBP", "ANG", "PLN", "CHF"};
    EXPECT_EQ(ValutaKeuzes({}), vast);
    // USD is dropped as one of the fixed six, and so is "chf", because the comparison ignores
    // letter case. The second SEK is dropped as a repeat.
    EXPECT_EQ(ValutaKeuzes({"SEK", "USD", "chf", "JPY", "SEK"}), vast + QStringList({"SEK", "JPY"}));
}

TEST_F(RekeningInvoerTest, BalanceTextHasAMinusOnlyBelowZeroAndTwoDecimals) {
    // Halves go away from zero, so 0.125 becomes 0,13. The sign is decided after rounding: -0.004
    // ends as zero and loses its minus.
    const std::pair<double, const char*> gevallen[] = {
        {0.0, "0,00"},         {-0.0, "0,00"},       {-0.004, "0,00"},   {-12.5, "-12,50"},
        {1234567.891, "1234567,89"}, {0.125, "0,13"}, {-0.126, "-0,13"}, {99.999, "100,00"},
        // Rounded as the stored value reads, not as its binary form (1.00499...) would round.
        {1.005, "1,01"},       {-2.675, "-2,68"},
    };
    for (const auto& [saldo, tekst] : gevallen) EXPECT_EQ(sSaldoTekst(saldo), QString::fromUtf8(tekst)) << saldo;
}

TEST_F(RekeningInvoerTest, PickListTableHoldsEveryCurrencyWithTheLeadingBlank) {
    // Code and name are parallel lists, so each currency is appended to both.
    Valutacodes::sValutaCode.append(QStringLiteral("AED"));
    Valutacodes::sValutaNaam.append(QStringLiteral("UAE Dirham"));
    Valutacodes::sValutaCode.append(QStringLiteral("EUR"));
    Valutacodes::sValutaNaam.append(QStringLiteral("Euro"));
    const auto tabel = ValutaKeuzelijst();
    ASSERT_EQ(tabel->colcount, 2);
    EXPECT_EQ(tabel->GetHead(1), QStringLiteral("ISOCODE"));
    EXPECT_EQ(tabel->GetType(1), 4);
    EXPECT_EQ(tabel->GetHead(2), QStringLiteral("Valuta"));
    EXPECT_EQ(tabel->GetType(2), 1);
    EXPECT_EQ(tabel->rowcount, 2);
    EXPECT_EQ(tabel->GetCell(1, 1), QStringLiteral(" AED"));
    EXPECT_EQ(tabel->GetCell(2, 2), QStringLiteral(" Euro"));
    Valutacodes::Reset();
    // A new call reads the lists again, so the table is empty after the reset.
    EXPECT_EQ(ValutaKeuzelijst()->rowcount, 0);
}
