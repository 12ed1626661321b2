#include "core/LineSplitter.h"
#include "import/OmschrijvingKolommen.h"
#include "tests/import/ImportTestSupport.h"

using namespace Conversie;
using importtest::u8;

namespace {

// A row as "position:boxes", the boxes as U (use), L (low priority) and E (reference).
QStringList describe(const std::vector<OmschrijvingRij>& rijen) {
    QStringList out;
    for (const OmschrijvingRij& r : rijen)
        out << QStringLiteral("%1:%2%3%4").arg(r.iPositie).arg(r.bGebruik ? "U" : "").arg(r.bLaag ? "L" : "")
                   .arg(r.bEref ? "E" : "");
    return out;
}

TEST(DescriptionColumnsTest, OnlyDescriptionAndReferencePositionsGetARow) {
    const struct {
        const char* layout;
        QStringList rows;
    } cases[] = {
        {"D1B1O1O2H1", {"3:U", "4:UL", "5:UE"}},
        {"OXH9O1", {"1:UL", "2:UE", "3:U"}},
        {"Y1**D1B1", {}},
        {"O1O", {"1:U"}},  // the single character at the end is no position
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(OmschrijvingRijen(u8(c.layout))), c.rows) << c.layout;
}

TEST(DescriptionColumnsTest, TheBoxesOfARowFollowTheirRules) {
    // Boxes after the change as U/L/E flags, and what the rules leave.
    const struct {
        bool use, low, ref;
        const char* after;
        const char* code;
    } cases[] = {
        {true, false, false, "U", "O1"},  {true, true, false, "UL", "O2"}, {true, false, true, "UE", "H1"},
        {true, true, true, "UL", "O2"},   // the low-priority box wins over the reference box
        {false, true, false, "", "**"},   {false, false, true, "", "**"},  {false, false, false, "", "**"},
    };
    for (const auto& c : cases) {
        OmschrijvingRij r;
        r.iPositie = 1;
        r.bGebruik = c.use;
        r.bLaag = c.low;
        r.bEref = c.ref;
        RegelVakjes(r);
        EXPECT_EQ(describe({r}), QStringList{QStringLiteral("1:") + u8(c.after)}) << c.use << c.low << c.ref;
        EXPECT_EQ(sOmschrijvingCode(r), u8(c.code));
    }
}

TEST(DescriptionColumnsTest, WritingBackChangesOnlyTheListedPositions) {
    const QString layout = QStringLiteral("D1B1O1O2H1");
    auto rijen = OmschrijvingRijen(layout);
    EXPECT_EQ(SchrijfOmschrijvingen(layout, rijen), layout);

    rijen[0].bGebruik = false;  // position 3
    RegelVakjes(rijen[0]);
    EXPECT_EQ(SchrijfOmschrijvingen(layout, rijen), u"D1B1**O2H1");

    // Other variants come back in their written form; an odd last character stays.
    const QString odd = QStringLiteral("OXH9D1O");
    EXPECT_EQ(SchrijfOmschrijvingen(odd, OmschrijvingRijen(odd)), u"O2H1D1O");
}

class DescriptionSampleTest : public KastrelTest {};

TEST_F(DescriptionSampleTest, ASampleFieldIsShownOnlyWhenTheFirstLineHasIt) {
    // An earlier split of a wider line left texts in the field table.
    iSplitsRegel(QStringLiteral("x;x;x;oud;oud"), true, QString());
    sRegels.set(0, QStringLiteral("2024-01-31;12,50;Huur"));
    auto rijen = OmschrijvingRijen(QStringLiteral("D1B1O1O2H1"));
    VulVoorbeelden(rijen);
    ASSERT_EQ(rijen.size(), 3u);
    EXPECT_EQ(rijen[0].sVoorbeeld, u"Huur");
    EXPECT_EQ(rijen[1].sVoorbeeld, u"");  // past the last field: not another line's text
    EXPECT_EQ(rijen[2].sVoorbeeld, u"");

    // A line of 101 fields fills the field table; position 102 has no field to show.
    sRegels.set(0, QString(100, u';') + QStringLiteral("laatste"));
    auto ver = OmschrijvingRijen(QStringLiteral("**").repeated(100) + QStringLiteral("O1O1"));
    VulVoorbeelden(ver);
    ASSERT_EQ(ver.size(), 2u);
    EXPECT_EQ(ver[0].iPositie, 101);
    EXPECT_EQ(ver[0].sVoorbeeld, u"laatste");
    EXPECT_EQ(ver[1].iPositie, 102);
    EXPECT_EQ(ver[1].sVoorbeeld, u"");

    // A workbook's sample row is taken as it is, also past the first line's fields.
    auto werkmap = OmschrijvingRijen(QStringLiteral("D1B1O1O2H1"));
    VulVoorbeelden(werkmap, {QStringLiteral("2024-03-31"), QStringLiteral("1234,50"), QStringLiteral("Huur; maart"),
                             QStringLiteral("april")});
    EXPECT_EQ(werkmap[0].sVoorbeeld, u"Huur; maart");
    EXPECT_EQ(werkmap[1].sVoorbeeld, u"april");
    EXPECT_EQ(werkmap[2].sVoorbeeld, u"");

    // An empty sample line is one empty field.
    sRegels.set(0, QString());
    auto leeg = OmschrijvingRijen(QStringLiteral("O1"));
    VulVoorbeelden(leeg);
    EXPECT_EQ(leeg[0].sVoorbeeld, u"");
}

}  // namespace
