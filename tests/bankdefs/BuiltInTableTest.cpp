/*
 * Checks the built-in table of bank definitions against fixed figures: which rows are filled, how
 * many distinct texts they hold, their lengths and characters, and what the recognition rules
 * consist of. The fixture fills the table before each test, and rijen() gives the row numbers that
 * most loops walk. leesRegel() takes a rule apart into conditions, so that they can be counted by
 * number, letter and line. A change to one built-in row can shift several of these figures at
 * once.
 */
#include <QSet>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "tests/bankdefs/BankdefTestSupport.h"
#include "tests/support/KastrelTest.h"

using namespace Conversie;

namespace {

// The two numbers stand in the rule in this order, before the letter; the letter decides which
// operands follow.
struct Conditie {
    int kolom;
    int regel;
    QChar letter;
};

// Reads a rule the way the text import does; nullopt when it does not read cleanly (an unknown
// letter, a count that runs past the end, or characters left over).
std::optional<std::vector<Conditie>> leesRegel(const QString& r) {
    std::vector<Conditie> uit;
    // Position 0 holds the separator number, which is no part of a condition;
    // SeparatorCountsMatchTheListing checks it.
    qsizetype p = 1;
    // Undoes the 31 + n coding: the character "$" has code 36 and reads as 5.
    const auto getal = [&](qsizetype i) { return int(r[i].unicode()) - 31; };
    // A condition takes at least three characters. Two left over fail at once inside the loop; a
    // single one ends the loop and fails at the size check below it. An empty rule fails there
    // too, since p starts at 1.
    while (r.size() - p >= 2) {
        if (r.size() - p < 3) return std::nullopt;
        Conditie c{getal(p), getal(p + 1), r[p + 2]};
        p += 3;
        int teksten = 0;
        switch (c.letter.unicode()) {
            case 'C':
            case 'I':
            case 'U':
            case 'X':
            case 'B':
                teksten = 1;
                break;
            case 'O':
            case 'T':
                teksten = 2;
                break;
            case 'L':
            case 'D':
            case 'K':
                // These letters take one number as operand. It is stepped over unread, but it must
                // be there.
                if (p >= r.size()) return std::nullopt;
                ++p;
                break;
            case 'E':
            case 'R':
                break;
            default:
                return std::nullopt;
        }
        for (int t = 0; t < teksten; ++t) {
            if (p >= r.size()) return std::nullopt;
            // A text operand is a length followed by that many characters: for 5 "Email" the
            // length character gives n = 5 and p then moves over the five letters.
            const int n = getal(p++);
            // A text may end exactly at the end of the rule, so only a sum above the size is
            // refused.
            if (p + n > r.size()) return std::nullopt;
            p += n;
        }
        uit.push_back(c);
    }
    if (p != r.size()) return std::nullopt;
    return uit;
}

// One condition with the letter E is enough to count the rule as a workbook rule.
bool isWerkboekRegel(const std::vector<Conditie>& c) {
    return std::any_of(c.begin(), c.end(), [](const Conditie& k) { return k.letter == u'E'; });
}

}  // namespace

// Fills the built-in table anew for each test. A failed fill is a fatal failure in SetUp, so the
// test body does not run on an empty table.
class BuiltInTableTest : public KastrelTest {
  protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ASSERT_TRUE(VulStandaardStuurcodes());
    }
    // Takes the row numbers from isStandaardRij() and not from the table itself, so a planned row
    // that was left empty is still visited.
    std::vector<int> rijen() const {
        std::vector<int> uit;
        for (int i = 1; i <= 1000; ++i)
            if (isStandaardRij(i)) uit.push_back(i);
        return uit;
    }
};

TEST_F(BuiltInTableTest, FillsExactlyThePlannedRowsWithFourTexts) {
    int gevuld = 0;
    // Starts at 0 because that index exists in the arrays as well and must stay empty.
    for (int i = 0; i <= 1000; ++i) {
        SCOPED_TRACE(i);
        const Definitie d = standaardRij(i);
        if (isStandaardRij(i)) {
            ++gevuld;
            EXPECT_FALSE(d.herkenning.isEmpty() || d.code.isEmpty() || d.gegevens.isEmpty() ||
                         d.banknaam.isEmpty());
        } else {
            EXPECT_EQ(d, Definitie{});
        }
    }
    // The plan gives 214 - 2 = 212 rows in the lower block and 260 from 300 to 559, together 472.
    EXPECT_EQ(gevuld, kAantalStandaardRijen);
    EXPECT_EQ(sStandaardHerkenning.ubound(), 1000);
}

TEST_F(BuiltInTableTest, DistinctTextsAndShapeMatchTheListing) {
    QSet<QString> regels, opties, indelingen, namen;
    int r2ea5 = 0, r2e = 0, rCijfer = 0, x3 = 0, x6 = 0;
    for (int i : rijen()) {
        const Definitie d = standaardRij(i);
        regels << d.herkenning;
        opties << d.code;
        indelingen << d.gegevens;
        namen << d.banknaam;
        r2ea5 += d.code == u"R2EA5";
        r2e += d.code == u"R2E";
        // The size is tested first, so that the second character exists when it is looked at. Rows
        // with R2E and R2EA5 are counted here as well.
        rCijfer += d.code.size() >= 2 && d.code[0] == u'R' && d.code[1].isDigit();
        x3 += d.gegevens.endsWith(u"X3");
        x6 += d.gegevens.endsWith(u"X6");
    }
    // Two fewer than the 472 rows, because rows 110 and 161 are equal and so are rows 472 and 473.
    EXPECT_EQ(regels.size(), 470);
    // Two Sparkasse rows (4 and 440) leave out the rows not yet booked: "R2EI..Umsatz vorgemerkt".
    EXPECT_EQ(opties.size(), 177);
    EXPECT_EQ(indelingen.size(), 413);
    EXPECT_EQ(namen.size(), 257);
    EXPECT_EQ(r2ea5, 136);
    EXPECT_EQ(r2e, 58);
    EXPECT_EQ(rCijfer, 436);
    EXPECT_EQ(x3, 378);
    EXPECT_EQ(x6, 26);
}

TEST_F(BuiltInTableTest, TextLengthsStayWithinTheListedRanges) {
    // The pointer to member lets one loop measure each of the four texts in turn.
    struct Bereik {
        const char* naam;
        QString Definitie::*veld;
        qsizetype min, max;
    };
    const Bereik bereiken[] = {
        {"rule", &Definitie::herkenning, 5, 65},
        {"options", &Definitie::code, 2, 110},
        {"layout", &Definitie::gegevens, 8, 142},
        {"name", &Definitie::banknaam, 3, 54},
    };
    for (const Bereik& b : bereiken) {
        SCOPED_TRACE(b.naam);
        // The start values lie outside the expected ranges, so the first row replaces both.
        qsizetype kleinste = 1000, grootste = 0;
        for (int i : rijen()) {
            const qsizetype n = (standaardRij(i).*b.veld).size();
            kleinste = std::min(kleinste, n);
            grootste = std::max(grootste, n);
        }
        // Both limits are compared for equality: losing the shortest or the longest text fails the
        // test just as a text outside the range does.
        EXPECT_EQ(kleinste, b.min);
        EXPECT_EQ(grootste, b.max);
    }
    EXPECT_EQ(sStandaardGegevens[400].size(), 142);
}

TEST_F(BuiltInTableTest, CharactersStayInTheirRanges) {
    for (int i : rijen()) {
        SCOPED_TRACE(i);
        const Definitie d = standaardRij(i);
        // Rules may begin at code 31, because that character stands for the number 0; the options
        // below begin at the blank, code 32.
        for (QChar c : d.herkenning) EXPECT_TRUE(c.unicode() >= 31 && c.unicode() <= 126);
        for (QChar c : d.code) EXPECT_TRUE(c.unicode() >= 32 && c.unicode() <= 126);
        // A layout is a run of tokens of two characters, so an odd length would mean that half a
        // token was lost.
        EXPECT_EQ(d.gegevens.size() % 2, 0);
        for (QChar c : d.gegevens)
            EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'1' && c <= u'9') || c == u'*');
        // Row 87 is the one name with a character outside ASCII, the curved apostrophe.
        for (QChar c : d.banknaam)
            EXPECT_TRUE((c.unicode() >= 32 && c.unicode() <= 126) || (i == 87 && c == QChar(0x2019)));
    }
    EXPECT_EQ(sStandaardBanknaam[87], QStringLiteral("Barclay\u2019s Bank"));
}

TEST_F(BuiltInTableTest, SeparatorCountsMatchTheListing) {
    std::map<int, int> perAantal;
    // The first character of a rule is its separator number. A key that is new to the map starts
    // at 0, so the increment needs no check.
    for (int i : rijen()) ++perAantal[sStandaardHerkenning[i][0].unicode() - 31];
    EXPECT_EQ(perAantal[7], 35);
    EXPECT_EQ(perAantal[0], 25);
    // The map is sorted by key, so its last entry is the highest separator number; one row has it,
    // row 400.
    EXPECT_EQ(perAantal.rbegin()->first, 69);
    EXPECT_EQ(perAantal.rbegin()->second, 1);
    EXPECT_EQ(sStandaardHerkenning[400][0].unicode() - 31, 69);
    for (const auto& [aantal, n] : perAantal) EXPECT_LE(n, 35) << aantal;
}

TEST_F(BuiltInTableTest, CleanRulesHaveTheListedConditions) {
    std::vector<int> onleesbaar, werkboek;
    std::map<size_t, int> perAantal;
    std::map<QChar, int> perLetter;
    std::map<int, int> perRegel;
    int schoon = 0;
    for (int i : rijen()) {
        const auto c = leesRegel(sStandaardHerkenning[i]);
        // A rule that does not read cleanly is listed by row and stays out of the other counts:
        // 461 clean rules and 11 listed ones make the 472 rows.
        if (!c) {
            onleesbaar.push_back(i);
            continue;
        }
        ++schoon;
        ++perAantal[c->size()];
        for (const Conditie& k : *c) {
            ++perLetter[k.letter];
            ++perRegel[k.regel];
            EXPECT_TRUE(k.kolom >= 0 && k.kolom <= 69 && k.regel >= 0 && k.regel <= 69) << i;
        }
        if (isWerkboekRegel(*c)) werkboek.push_back(i);
    }
    EXPECT_EQ(onleesbaar, (std::vector<int>{45, 101, 208, 328, 339, 341, 344, 361, 483, 501, 508}));
    EXPECT_EQ(schoon, 461);
    // The three maps must agree with each other. Here 91 + 2 * 287 + 3 * 67 + 4 * 15 + 6 gives 932
    // conditions, and the counts per letter and per line each add up to 932 too. Whoever changes
    // one map has to change the others along with it.
    EXPECT_EQ(perAantal, (std::map<size_t, int>{{1, 91}, {2, 287}, {3, 67}, {4, 15}, {6, 1}}));
    EXPECT_EQ(perLetter, (std::map<QChar, int>{{u'C', 643},
                                               {u'L', 119},
                                               {u'I', 116},
                                               {u'E', 31},
                                               {u'K', 7},
                                               {u'B', 5},
                                               {u'U', 4},
                                               {u'X', 2},
                                               {u'T', 2},
                                               {u'D', 2},
                                               {u'O', 1}}));
    EXPECT_EQ(perRegel,
              (std::map<int, int>{{0, 804}, {1, 99}, {2, 8}, {3, 6}, {4, 6}, {6, 4}, {7, 2}, {9, 3}}));
    // These are 31 rows, as many as the letter E was counted above, so each workbook rule has
    // exactly one such condition.
    EXPECT_EQ(werkboek, (std::vector<int>{13,  21,  23,  33,  36,  55,  59,  64,  69,  70,  74,
                                          111, 144, 145, 149, 152, 153, 166, 170, 171, 189, 194,
                                          467, 472, 473, 499, 504, 514, 531, 550, 551}));
}

// Blanks at an end, characters a C++ literal would get wrong, and the malformed rules that must stay
// exactly as shipped.
TEST_F(BuiltInTableTest, SpotChecksKeepEveryCharacter) {
    struct Geval {
        int rij;
        QString Definitie::*veld;
        QString tekst;
    };
    // Rows 45, 101 and 208 show three ways in which leesRegel() gives nullopt. In row 101 the
    // length 13 stands before the 12 characters of "Consumer BIC", so the text runs past the end.
    // In row 208 a single character is left over. In row 45 one number fewer stands before the
    // last "C", so that "C" is taken for a number and the character after it for an unknown
    // letter.
    const Geval gevallen[] = {
        {18, &Definitie::banknaam, QStringLiteral("Credit Agricole ")},
        {18, &Definitie::herkenning, H(R"(3 0 0 "C" 5 "harge" 0 0 "C" 3 " du")")},
        {30, &Definitie::herkenning, H(R"(20 0 0 "C" 5 "Email" 6 0 "C" 5 "Last ")")},
        {92, &Definitie::herkenning, H(R"(1 4 1 "I" 7 "Periode" 14 1 "C" 8 "uidige s")")},
        {106, &Definitie::code,
         QStringLiteral("R4EA5W003B505N348Total per |Grand total per |Closing balance per ")},
        {109, &Definitie::herkenning, H(R"(1 4 1 "I" 7 "Periode" 13 1 "C" 8 "do op bo")")},
        {139, &Definitie::banknaam, QStringLiteral("ABN AMRO beleggingsrekening ")},
        {140, &Definitie::banknaam, QStringLiteral("Wallet Geld voor Elkaar ")},
        {179, &Definitie::herkenning, H(R"(1 4 1 "I" 7 "Periode" 13 1 "C" 8 "uidige s")")},
        {304, &Definitie::herkenning, H(R"(18 1 0 "L" 3 2 0 "L" 8 3 0 "L" 1)")},
        {416, &Definitie::herkenning, H(R"(1 0 1 "C" 9 "Girokonto")")},
        {446, &Definitie::herkenning, H(R"(1 0 0 "C" 4 "META" 1 0 "C" 5 "Trans" 0 4 "K" 6)")},
        {454, &Definitie::herkenning, H(R"(1 0 0 "C" 18 "Statements Summary" 1 0 "C" 6 "Date =")")},
        {520, &Definitie::herkenning, H(R"(1 0 0 "C" 4 "META" 1 0 "C" 5 "Trans" 0 4 "K" 5)")},
        {521, &Definitie::herkenning, H(R"(1 0 0 "C" 16 "dato for eksport" 1 0 "C" 1 ":")")},
        {532, &Definitie::herkenning, H(R"(1 0 0 "C" 11 "datum vanaf" 0 1 "C" 9 "datum tot")")},
        {45, &Definitie::herkenning, H(R"(8 0 0 "C" 1 "-" 1 0 "C" 4 "TRIO" 0 "C" 2 "NL")")},
        {101, &Definitie::herkenning, H(R"(13 0 0 "C" 4 "Date" 9 0 "C" 13 "Consumer BIC")")},
        {208, &Definitie::herkenning, H(R"(12 0 0 "C" 8 "Klant-id" 5 0 "C" 4 "ISIN" 0)")},
        {52, &Definitie::code, QStringLiteral("R2EA5K3N320unavailable balance\"")},
        {80, &Definitie::code,
         QStringLiteral(
             "R2EA5N212;BeneficiaryC030012Booking dateN401N115Account balanceW0003I0015Account balanceF204")},
        {487, &Definitie::gegevens, QStringLiteral("R1V1****DXEXB1S1T1N1O1O1**C1O1O1O1O1O1O1O1O1O1O1O1O1X3")},
        {2, &Definitie::herkenning, H(R"(4 2 0 "C" 8 "Kaartlid" 3 0 "C" 1 "#")")},
        {12, &Definitie::banknaam, QStringLiteral("AMEX uitgebereid")},
        {15, &Definitie::banknaam, QStringLiteral("Dankse Bank")},
        {538, &Definitie::banknaam, QStringLiteral("Banco Sadabell")},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.rij);
        EXPECT_EQ(standaardRij(g.rij).*g.veld, g.tekst);
    }
    // The first number of row 8 is 0: the rule begins with the character of code 31, followed by "C".
    EXPECT_EQ(sStandaardHerkenning[8].left(4), QString(QChar(31)) + QChar(31) + QChar(32) + u'C');
}

TEST_F(BuiltInTableTest, IdenticalPairsAndLayoutsWithoutDebitCreditColumn) {
    // The pairs are equal in all four texts, not just in the rule, so it makes no difference to
    // the user which of the two the merge takes.
    EXPECT_EQ(standaardRij(110), standaardRij(161));
    EXPECT_EQ(standaardRij(472), standaardRij(473));
    EXPECT_EQ(sStandaardBanknaam[110], QStringLiteral("Shopify"));
    EXPECT_EQ(sStandaardBanknaam[472], QStringLiteral("Argenta BE (excel versie)"));

    // Only these two layouts carry no "X" token; the import engine must still give their lines a mark.
    std::vector<int> zonderX;
    for (int i : rijen()) {
        const QString& g = sStandaardGegevens[i];
        bool x = false;
        // Steps by whole tokens and looks at their first character, so an X in second place does
        // not count.
        for (qsizetype k = 0; k < g.size(); k += 2) x = x || g[k] == u'X';
        if (!x) zonderX.push_back(i);
    }
    EXPECT_EQ(zonderX, (std::vector<int>{326, 336}));
}

TEST_F(BuiltInTableTest, FillAgainRestoresEveryRowAndTouchesNothingElse) {
    // The copy includes the empty rows, so the comparison also notices a second fill that writes
    // outside the planned rows.
    std::vector<Definitie> eerste;
    for (int i = 0; i <= 1000; ++i) eerste.push_back(standaardRij(i));
    // The first two changes hit planned rows, 1 and 559, and must be undone. The other two hit
    // rows 28 and 600, which the fill does not own and must leave alone.
    sStandaardHerkenning.set(1, QStringLiteral("x"));
    sStandaardBanknaam.set(559, QString());
    sStandaardCode.set(28, QStringLiteral("eigen"));
    sStandaardGegevens.set(600, QStringLiteral("eigen"));

    ASSERT_TRUE(VulStandaardStuurcodes());
    for (int i = 0; i <= 1000; ++i) {
        // These two rows now differ from the copy on purpose and are checked after the loop.
        if (i == 28 || i == 600) continue;
        EXPECT_EQ(standaardRij(i), eerste[size_t(i)]) << i;
    }
    EXPECT_EQ(sStandaardCode[28], QStringLiteral("eigen"));
    EXPECT_EQ(sStandaardGegevens[600], QStringLiteral("eigen"));
}

// Needs no filled table, since the decoder is given its text directly.
TEST(BankdefNotationTest, BracedNumbersBecomeOneCharacterEach) {
    struct Geval {
        const char* geschreven;
        std::optional<QString> tekst;
    };
    // The numbers run from 0, code 31, to 95, code 126. Outside that range, or with a brace that
    // is empty, signed, not closed or not opened, the whole text gives nullopt, while an empty
    // text is valid and gives an empty rule.
    const Geval gevallen[] = {
        {"{0}", QString(QChar(31))},
        {"{1}", QStringLiteral(" ")},
        {"{69}", QStringLiteral("d")},
        {"{95}", QStringLiteral("~")},
        // A code-31 character followed by "C" stays two characters.
        {"{0}C{3}abc", QString(QChar(31)) + QStringLiteral("C\"abc")},
        {"ab", QStringLiteral("ab")},
        {"", QString()},
        {"{96}", std::nullopt},
        {"{}", std::nullopt},
        {"{x}", std::nullopt},
        {"{+1}", std::nullopt},
        {"{1", std::nullopt},
        {"1}", std::nullopt},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.geschreven);
        EXPECT_EQ(DecodeerHerkenning(QString::fromLatin1(g.geschreven)), g.tekst);
    }
}
