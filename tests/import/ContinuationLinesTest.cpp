/*
 * Checks two rewrites of global import tables: one folds continuation lines, which start with a
 * separator, into the record above them, the other moves fields within a split line. Each test
 * fills the table, makes the call and reads the same table back, so input and result share
 * storage.
 */
#include "core/Conversie.h"
#include "core/LineSplitter.h"
#include "import/SpecialeFormaten.h"
#include "tests/support/KastrelTest.h"

using namespace Conversie;

class ContinuationLinesTest : public LineTableTest {};

TEST_F(ContinuationLinesTest, JoinsContinuationLinesToTheirRecord) {
    struct Case {
        QStringList in;
        QStringList out;
    };
    // Every record gains one quoted last field, empty when nothing followed it, so records keep
    // equal field counts. Pieces are joined by a space: ";twee woorden;" and ";derde;" give "twee
    // woorden derde".
    const Case cases[] = {
        {{"R1;10,00;x", ";twee woorden;", ";derde;", "R2;5,00;y"},
         {"R1;10,00;x;\"twee woorden derde\"", "R2;5,00;y;\"\""}},
        {{"R1;a", "R2;b"}, {"R1;a;\"\"", "R2;b;\"\""}},
        // Only the last field holds text: it is not taken.
        {{"R1;a", ";;alleen laatste"}, {"R1;a;\"\""}},
        // Lines before the first record stay; empty lines go.
        {{";voor;", "", "R1;a", "", ";na;"}, {";voor;", "R1;a;\"na\""}},
        // Quotes are dropped by the split, so the collected text holds none.
        {{"R1,a", ",\"b, c\",", "R2,d"}, {"R1,a;\"b, c\"", "R2,d;\"\""}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.join(u'|').toStdString());
        ResetState();
        setLines(c.in);
        SpecialeFormaten::VoegVervolgregelsSamen();
        EXPECT_EQ(lines(), c.out);
        // The join must leave the table at its full size, whatever the number of lines.
        EXPECT_EQ(sRegels.ubound(), 100000);
        // Slots freed by the join must be blank: four lines in and two out means 2, 3 and 4 are
        // checked.
        for (qsizetype i = iAantalRegels; i <= c.in.size(); ++i) EXPECT_TRUE(sRegels[i].isEmpty()) << i;
    }
}

TEST_F(ContinuationLinesTest, ThreeRecordsAndFourContinuations) {
    setLines({"A;1", ";a1;", "B;2", ";b1;", ";b2;", "C;3", ";c1;"});
    SpecialeFormaten::VoegVervolgregelsSamen();
    EXPECT_EQ(iAantalRegels, 3);
    EXPECT_EQ(lines(), QStringList({"A;1;\"a1\"", "B;2;\"b1 b2\"", "C;3;\"c1\""}));
    for (int i = 3; i <= 7; ++i) EXPECT_TRUE(sRegels[i].isEmpty());
    // The separator and last field index used for splitting must not leak into later work.
    EXPECT_EQ(sScheidingsteken, QString());
    EXPECT_EQ(iLaatsteVeld, 0);
}

TEST_F(ContinuationLinesTest, ManyContinuationsStayLinear) {
    QStringList in;
    for (int r = 0; r < 20000; ++r) {
        in << QStringLiteral("R%1;1").arg(r);
        in << QStringLiteral(";deel %1;").arg(r);
        in << QStringLiteral(";meer;");
    }
    setLines(in);
    SpecialeFormaten::VoegVervolgregelsSamen();
    ASSERT_EQ(iAantalRegels, 20000);
    EXPECT_EQ(sRegels[19999], QStringLiteral("R19999;1;\"deel 19999 meer\""));
}

class ShiftFieldsTest : public KastrelTest {};

TEST_F(ShiftFieldsTest, TypeOneLinesMoveFieldsTenToTwelve) {
    struct Case {
        const char* type;
        const char* veld10;
        bool moved;
    };
    // Only the exact type "01" with a filled field 10 moves anything.
    const Case cases[] = {{"01", "X", true}, {"02", "X", false}, {"1", "X", false}, {"01", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Refilled per case, since a move overwrites 7 to 9; distinct values show where each came
        // from.
        for (int i = 0; i <= 12; ++i) sVelden.set(i, QStringLiteral("v%1").arg(i));
        sVelden.set(10, QString::fromUtf8(c.veld10));
        VerschuifVelden01(QString::fromUtf8(c.type));
        EXPECT_EQ(sVelden[7], c.moved ? QString::fromUtf8(c.veld10) : QStringLiteral("v7"));
        EXPECT_EQ(sVelden[8], c.moved ? QStringLiteral("v11") : QStringLiteral("v8"));
        EXPECT_EQ(sVelden[9], c.moved ? QStringLiteral("v12") : QStringLiteral("v9"));
        // Field 11 is copied to 8, not cleared.
        EXPECT_EQ(sVelden[11], QStringLiteral("v11"));
    }
}
