/*
 * Checks the list of table corrections that the upgrade replays, without running an upgrade. One
 * test reads the notation in which search rules and new values are written; the others walk
 * Correcties() to count its searches and stores and to compare its values with the built-in table.
 * The fixture fills that table first, because lookups by row number or by rule read it. Expected
 * rows are tied to corrections by position, so inserting, removing or reordering a correction
 * shifts the expected lists too.
 */
#include <map>
#include <vector>

#include "bankdefs/Upgrade.h"
#include "tests/bankdefs/BankdefTestSupport.h"
#include "tests/support/KastrelTest.h"

using namespace Conversie;
using namespace Upgrade;

namespace {

// The pointers refer to the list itself, in list order. An index into the result is therefore the
// zero-based position among the corrections of one table, which is how the tests below pair
// corrections with rows.
std::vector<const Correctie*> correcties(Tabel tabel) {
    std::vector<const Correctie*> uit;
    for (const Correctie& c : Correcties())
        if (c.tabel == tabel) uit.push_back(&c);
    return uit;
}

QString veldVan(const Definitie& d, Veld v) {
    switch (v) {
        case Veld::Herkenning:
            return d.herkenning;
        case Veld::Code:
            return d.code;
        case Veld::Gegevens:
            return d.gegevens;
        case Veld::Banknaam:
            return d.banknaam;
        default:
            // Veld::Geen ends up here and gives a null string, so callers skip unused slots before
            // they compare.
            return {};
    }
}

// The lowest built-in row that carries every new value of the correction; 0 when none.
int rijMetNieuweWaarden(const Correctie& c) {
    // Rows count from 1. A correction without new values would leave alle true and match row 1 at
    // once. A value that cannot be read matches no row, because an empty optional differs from
    // every string.
    for (int i = 1; i <= 1000; ++i) {
        bool alle = true;
        for (const Wijziging& w : c.velden)
            if (w.veld != Veld::Geen) alle = alle && veldVan(standaardRij(i), w.veld) == NieuweWaarde(w);
        if (alle) return i;
    }
    return 0;
}

}  // namespace

// A failed fill is a fatal failure in SetUp, so no test body runs on an empty table.
class UpgradeCorrectionsTest : public KastrelTest {
  protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ASSERT_TRUE(VulStandaardStuurcodes());
    }
};

// The notation needs no table, so this test does without the fixture. A number n becomes the
// character with code 31 + n; quoted text is taken over as it stands.
TEST(UpgradeNotationTest, ItemsBecomeTheStoredCharacters) {
    // 9 0 0 "L" 5 1 0 "L" 12 is nine characters: codes 40, 31, 31, L, 36, 32, 31, L, 43.
    EXPECT_EQ(TekstUitNotatie(R"(9 0 0 "L" 5 1 0 "L" 12)"),
              QString::fromUtf16(u"\x28\x1f\x1fL\x24\x20\x1fL\x2b"));
    // Three numbers, one letter, one number and sixteen characters of text: 3 + 1 + 1 + 16 = 21.
    EXPECT_EQ(TekstUitNotatie(R"(5 0 0 "I" 16 "Transaction Date")")->size(), 21);
    // Five characters precede the quoted text, so its fourth character, after "Ums", has index 8.
    // The three UTF-8 bytes must come out as one character there. The longer raw-string delimiter
    // is needed because the text itself contains a bracket followed by a quote.
    EXPECT_EQ(TekstUitNotatie(R"~(3 0 0 "I" 30 "Ums)~"
                              "\xEF\xBF\xBD"
                              R"~(tze Kontokorrentkonto (00)")~")
                  ->at(8),
              QChar(0xFFFD));
    // The 4 becomes code 35, which is "#", and the space at the end of the quoted text is kept.
    EXPECT_EQ(TekstUitNotatie(R"(2 0 0 "C" 4 "Out ")"),
              QString(QChar(33)) + QChar(31) + QChar(31) + QStringLiteral("C#Out "));
    // Empty notation is valid and gives an empty text, unlike the malformed notations below, which
    // give no value at all.
    EXPECT_EQ(TekstUitNotatie(""), QString());
    for (const char* fout : {"96", "1  2", "1 ", " 1", "1 \"open", "1x", "\"a\"\"b\""})
        EXPECT_EQ(TekstUitNotatie(fout), std::nullopt) << fout;
}

TEST_F(UpgradeCorrectionsTest, EveryStepHasItsSearchesAndStores) {
    std::map<std::string, int> zoekacties, opslagen;
    for (const Correctie& c : Correcties()) {
        SCOPED_TRACE(c.zoek);
        ASSERT_TRUE(TekstUitNotatie(c.zoek).has_value());
        ++zoekacties[c.versie];
        for (const Wijziging& w : c.velden) {
            // Unused slots are skipped rather than ending the loop, so a filled slot after an
            // empty one would still be counted.
            if (w.veld == Veld::Geen) continue;
            ASSERT_TRUE(NieuweWaarde(w).has_value());
            EXPECT_FALSE(NieuweWaarde(w)->isEmpty());
            ++opslagen[c.versie];
            // Only the built-in table has its display names corrected.
            if (w.veld == Veld::Banknaam) {
                EXPECT_EQ(c.tabel, Tabel::Standaard);
            }
        }
    }
    EXPECT_EQ(correcties(Tabel::Standaard).size(), 45u);
    EXPECT_EQ(correcties(Tabel::Gebruiker).size(), 47u);
    // The steps up to 2.00 add up to 45 and those from 2.01 on to 47, the sizes of the two lists
    // above.
    const std::map<std::string, int> verwacht{
        {"1.04", 1}, {"1.10", 2}, {"1.11", 1}, {"1.17", 1}, {"1.18", 2}, {"1.20", 4}, {"1.21", 3},
        {"1.22", 1}, {"1.23", 4}, {"1.24", 1}, {"1.25", 7}, {"1.26", 3}, {"1.27", 4}, {"1.28", 4},
        {"1.29", 5}, {"2.00", 2}, {"2.01", 6}, {"2.02", 6}, {"2.03", 8}, {"2.04", 2}, {"2.05", 4},
        {"2.06", 5}, {"2.07", 5}, {"2.08", 4}, {"2.09", 4}, {"2.10", 2}, {"2.11", 1}};
    EXPECT_EQ(zoekacties, verwacht);
    // Stores exceed searches where one correction writes several fields: 1.23 searches four times
    // and stores seven values.
    EXPECT_EQ(opslagen["1.23"], 7);
    EXPECT_EQ(opslagen["1.25"], 8);
    EXPECT_EQ(opslagen["1.28"], 5);
    EXPECT_EQ(opslagen["2.01"], 7);
    EXPECT_EQ(opslagen["2.03"], 9);
}

// Replayed on the table as filled, the built-in corrections find these rows, and every new value
// they write stands in the listed row already, but one.
TEST_F(UpgradeCorrectionsTest, BuiltInCorrectionsMatchTheTableAsFilled) {
    std::vector<int> gevonden;
    for (const Correctie* c : correcties(Tabel::Standaard)) {
        const int rij = iZoekStandaardHerkenning(*TekstUitNotatie(c->zoek));
        // Row 0 means that no built-in row carries the searched rule any more; such corrections
        // are covered by the second half of the test.
        if (rij == 0) continue;
        gevonden.push_back(rij);
        for (const Wijziging& w : c->velden)
            if (w.veld != Veld::Geen && !(rij == 487 && w.veld == Veld::Gegevens)) {
                EXPECT_EQ(veldVan(standaardRij(rij), w.veld), NieuweWaarde(w)) << rij;
            }
    }
    EXPECT_EQ(gevonden,
              (std::vector<int>{324, 316, 344, 419, 422, 366, 319, 433, 477, 478, 487, 401, 494, 371}));

    // Where the search finds nothing, the table carries the corrected form already.
    const std::map<int, int> nieuwIn{{4, 305},  {6, 334},  {7, 377},  {10, 308}, {12, 343}, {13, 383},
                                     {16, 418}, {17, 403}, {19, 363}, {20, 378}, {21, 445}, {23, 349},
                                     {25, 325}, {30, 441}, {31, 374}, {36, 428}, {37, 446}, {38, 402},
                                     {39, 406}, {40, 424}, {42, 380}, {43, 313}, {44, 412}};
    const auto standaard = correcties(Tabel::Standaard);
    // Each key is a position in the list of built-in corrections: the correction at index 4 has
    // its new values in row 305. The lowest matching row is compared, so an earlier row with the
    // same values would change the result.
    for (const auto& [k, rij] : nieuwIn) EXPECT_EQ(rijMetNieuweWaarden(*standaard[size_t(k)]), rij) << k;
}

// Every correction of a user row brings it in line with a built-in row: the new values are that
// row's, and for most the searched rule is that row's too.
TEST_F(UpgradeCorrectionsTest, UserCorrectionsMatchTheirBuiltInRows) {
    // The flag is false where the correction searches for a rule that differs from the one in the
    // built-in row. Row 301 is an example: its layout comes at 2.07 and its rule at 2.08, both
    // found through the older rule.
    struct Doel {
        int rij;
        bool zelfdeHerkenning;
    };
    const Doel doelen[] = {
        {519, false}, {546, false}, {417, false}, {544, true}, {556, false}, {375, false},  // 2.01
        {3, true},    {482, true},  {22, true},   {536, true}, {26, true},   {37, true},    // 2.02
        {48, true},   {545, true},  {528, true},  {422, true}, {402, true},  {406, true},
        {53, true},   {52, true},                                             // 2.03
        {393, true},  {45, false},                                            // 2.04
        {56, true},   {519, false}, {80, false},  {85, true},                 // 2.05
        {125, true},  {487, true},  {451, true},  {491, true}, {519, false},  // 2.06
        {125, true},  {487, true},  {442, false}, {108, true}, {301, false},  // 2.07
        {301, false}, {121, false}, {91, true},   {99, true},                 // 2.08
        {91, true},   {187, true},  {204, true},  {437, true},                // 2.09
        {4, true},    {440, true},                                            // 2.10
        {25, true},                                                           // 2.11
    };
    const auto gebruiker = correcties(Tabel::Gebruiker);
    // The two lists are walked in step, so unequal lengths must stop the test before doelen is
    // indexed.
    ASSERT_EQ(gebruiker.size(), std::size(doelen));
    for (size_t k = 0; k < gebruiker.size(); ++k) {
        const Correctie& c = *gebruiker[k];
        const Definitie rij = standaardRij(doelen[k].rij);
        SCOPED_TRACE(std::string(c.versie) + " " + c.zoek);
        EXPECT_EQ(rij.herkenning == TekstUitNotatie(c.zoek), doelen[k].zelfdeHerkenning);
        for (const Wijziging& w : c.velden) {
            if (w.veld == Veld::Geen) continue;
            // The options written at 2.01 for the Revolut row exist in no built-in row (K1K3 for K3K1).
            if (k == 0 && w.veld == Veld::Code) {
                EXPECT_EQ(NieuweWaarde(w), QStringLiteral("R2EA5K1K3W002F213"));
                EXPECT_EQ(rij.code, QStringLiteral("R2EA5K3K1W002F213"));
                continue;
            }
            EXPECT_EQ(veldVan(rij, w.veld), NieuweWaarde(w));
        }
    }
}

// A correction that asks for the row as an earlier table shipped it names every other field of that
// row, and its new values turn exactly that row into the built-in row of today.
TEST_F(UpgradeCorrectionsTest, ARowAsShippedBeforeBecomesItsBuiltInRow) {
    std::vector<int> rijen;
    for (const Correctie& c : Correcties()) {
        // An empty first slot means that the correction sets no condition on the other fields of
        // the row.
        if (c.alsNog[0].veld == Veld::Geen) continue;
        SCOPED_TRACE(std::string(c.versie) + " " + c.zoek);
        Definitie rij{*TekstUitNotatie(c.zoek), QString(), QString(), QString()};
        // The explicit reference return type lets the assignments below write into rij; a deduced
        // type would give a copy. Anything but the first three fields lands on the bank name, so
        // Veld::Geen must be filtered out before the call.
        const auto veld = [&rij](Veld v) -> QString& {
            return v == Veld::Herkenning ? rij.herkenning
                   : v == Veld::Code     ? rij.code
                   : v == Veld::Gegevens ? rij.gegevens
                                         : rij.banknaam;
        };
        std::vector<Veld> genoemd;
        for (const Wijziging& w : c.alsNog) {
            // The conditions are read up to the first empty slot, and the rule is not among them
            // because the search already fixes it.
            if (w.veld == Veld::Geen) break;
            ASSERT_NE(w.veld, Veld::Herkenning);
            veld(w.veld) = *NieuweWaarde(w);
            genoemd.push_back(w.veld);
        }
        EXPECT_EQ(genoemd, (std::vector<Veld>{Veld::Code, Veld::Gegevens, Veld::Banknaam}));
        const Definitie oud = rij;
        for (const Wijziging& w : c.velden)
            if (w.veld != Veld::Geen) veld(w.veld) = *NieuweWaarde(w);
        EXPECT_NE(rij, oud);
        // The lookup uses the rule after the new values are applied, so a correction that rewrites
        // the rule would be found under its new form.
        const int gevonden = iZoekStandaardHerkenning(rij.herkenning);
        ASSERT_GT(gevonden, 0);
        EXPECT_EQ(standaardRij(gevonden), rij);
        rijen.push_back(gevonden);
    }
    EXPECT_EQ(rijen, (std::vector<int>{4, 440, 25}));
}
