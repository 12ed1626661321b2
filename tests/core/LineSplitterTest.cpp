/*
 * Feeds single lines to the splitter and compares the fields, the separator and the open-quote
 * flag it leaves behind. iSplitsRegel returns the index of the last field and puts its texts in
 * shared tables, sVelden or the columns, so the tests read those tables after each call and before
 * the next one. TelVelden and sVeldVanRegel answer part of the same question without being given a
 * table, and are held to the results of the full split. The remaining tests cover the small text
 * helpers and the copy of the sample fields.
 */
#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/LineSplitter.h"
#include "tests/support/KastrelTest.h"

using namespace Conversie;

class LineSplitterTest : public KastrelTest {};

namespace {
// Takes the index of the last field, not a count, so a result of iSplitsRegel can be passed
// straight in; 0 still gives one field.
QStringList fields(int last) {
    QStringList out;
    for (int i = 0; i <= last; ++i) out << sVelden[i];
    return out;
}
}  // namespace

TEST_F(LineSplitterTest, FieldModeCases) {
    // An empty given separator lets the split choose: the first candidate outside quotes wins, so
    // "a,b;c" splits on the comma and keeps "b;c" whole, while in "\"x;y\",z" the quoted semicolon
    // is passed over. A given separator is kept even if the line lacks it. An empty line has one
    // empty field, index 0, and a trailing separator adds an empty last field.
    struct Case {
        const char* line;
        const char* given;
        int result;
        QStringList fields;
        const char* separator;
    };
    const Case cases[] = {
        {"", "", 0, {""}, ""},
        {"", ";", 0, {""}, ";"},
        {"geen scheiding \"hier\"", "", 0, {"geen scheiding hier"}, ""},
        {"a;b;c;", "", 3, {"a", "b", "c", ""}, ";"},
        {"\"1,5\";\"Jansen, P\";x", "", 2, {"1,5", "Jansen, P", "x"}, ";"},
        {"a;b,c;d", "", 2, {"a", "b,c", "d"}, ";"},
        {"a,b;c", "", 1, {"a", "b;c"}, ","},
        {"\"x;y\",z", "", 1, {"x;y", "z"}, ","},
        {"a\tb|c", "", 1, {"a", "b|c"}, "\t"},
        {"a|b|c", "", 2, {"a", "b", "c"}, "|"},
        {"\"say \"\"hi\"\"\";2", "", 1, {"say hi", "2"}, ";"},
        {" a ; b ", "", 1, {" a ", " b "}, ";"},
        {"a,b;c;d", ";", 2, {"a,b", "c", "d"}, ";"},
        {"a;b;c", "x", 0, {"a;b;c"}, "x"},
        {"a;b;c", ";;", 0, {"a;b;c"}, ";;"},
        {"mid\"de;n\"x;y", "", 1, {"midde;nx", "y"}, ";"},
        // Inside quotes nothing but the closing quote counts, whatever separator is given.
        {"\"a;b|c\t,d\";e", ";", 1, {"a;b|c\t,d", "e"}, ";"},
        {"\"\";\"\";\"\"", "", 2, {"", "", ""}, ";"},
        {"\"x\"\"\"\"y\";z", "", 1, {"xy", "z"}, ";"},
        {"\"1\",\"2\";3", ",", 1, {"1", "2;3"}, ","},
        {"a\u00e9;\u20ac\"\u4e2d;\"|x", "", 1, {"a\u00e9", "\u20ac\u4e2d;|x"}, ";"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(iSplitsRegel(QString::fromUtf8(c.line), true, QString::fromUtf8(c.given)), c.result);
        EXPECT_EQ(fields(c.result), c.fields);
        EXPECT_EQ(sScheidingsteken, QString::fromUtf8(c.separator));
        EXPECT_EQ(iLaatsteVeld, c.result);
        EXPECT_EQ(sVelden.ubound(), 100);
        EXPECT_FALSE(bSplitsOpen);
        const VeldTelling telling = TelVelden(QString::fromUtf8(c.line), QString::fromUtf8(c.given));
        EXPECT_EQ(telling.iLaatsteVeld, c.result);
        EXPECT_FALSE(telling.bOpen);
    }
}

// A line whose quotes do not pair up ends inside a field, as a line cut in a quoted field does;
// the count without a split sees the same.
TEST_F(LineSplitterTest, ALineEndingInsideQuotesIsOpen) {
    struct Case {
        const char* line;
        bool voorbewerken;
        int result;
        bool open;
    };
    // Each quote switches between inside and outside, so an odd number leaves the line open. The
    // last case depends on the preprocessing: as it stands its four quotes pair up around the
    // comma, giving one closed field, but with the outer quotes off and the doubled one halved it
    // reads a,"b, which splits at the comma and ends open.
    const Case cases[] = {
        {"\"20240106\",\"Af\",\"10", false, 2, true},
        {"a;\"b;c", false, 1, true},
        {"Monitor 24\";3", false, 0, true},
        {"\"a\";\"b\"", false, 1, false},
        {"\"\"\"a,b\"\",\"\"c\"\"\"", true, 1, false},
        {"\"a,\"\"b\"", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The switch is a global and not an argument, and TelVelden has to follow it as well as
        // iSplitsRegel.
        bRegelVoorbewerken = c.voorbewerken;
        const QString regel = QString::fromUtf8(c.line);
        EXPECT_EQ(iSplitsRegel(regel, true, QString()), c.result);
        EXPECT_EQ(bSplitsOpen, c.open);
        const VeldTelling telling = TelVelden(regel, QString());
        EXPECT_EQ(telling.iLaatsteVeld, c.result);
        EXPECT_EQ(telling.bOpen, c.open);
    }
    // Put back because the switch outlives the loop, whose last cases turn it on.
    bRegelVoorbewerken = false;
}

TEST_F(LineSplitterTest, WhollyQuotedLineWithPreprocessing) {
    bRegelVoorbewerken = true;
    // Without preprocessing both commas would lie inside quotes and the line would be one field.
    // Undoing the outer layer first gives "a,b","c", so only the second comma separates.
    EXPECT_EQ(iSplitsRegel(QStringLiteral("\"\"\"a,b\"\",\"\"c\"\"\""), true, QString()), 1);
    EXPECT_EQ(fields(1), QStringList({"a,b", "c"}));
}

TEST_F(LineSplitterTest, ColumnModeKeepsNineteenColumns) {
    QStringList parts;
    for (int i = 0; i < 25; ++i) parts << QStringLiteral("k%1").arg(i);
    // A marker in the field table: with false as second argument the split fills the columns and
    // must leave sVelden alone.
    sVelden.set(0, QStringLiteral("onaangeroerd"));
    // The result counts every field of the line, 24 for 25 parts, although the columns end
    // earlier; it is no safe upper bound for sKolom.
    EXPECT_EQ(iSplitsRegel(parts.join(u';'), false, QString()), 24);
    for (int i = 0; i < kKolommen; ++i) EXPECT_EQ(sKolom[i], QStringLiteral("k%1").arg(i));
    EXPECT_EQ(sVelden[0], QStringLiteral("onaangeroerd"));
    // A shorter line leaves the higher columns as they were.
    EXPECT_EQ(iSplitsRegel(QStringLiteral("x;y"), false, QString()), 1);
    EXPECT_EQ(sKolom1, QStringLiteral("y"));
    EXPECT_EQ(sKolom2, QStringLiteral("k2"));
}

// The split does not clear what lies above the last field: after ten fields and then three,
// sVelden[3] to sVelden[9] still hold the older line. Readers must stop at iLaatsteVeld.
TEST_F(LineSplitterTest, ShorterLineLeavesEarlierFieldsAbove) {
    iSplitsRegel(QStringLiteral("0;1;2;3;4;5;6;7;8;9"), true, QString());
    iSplitsRegel(QStringLiteral("a;b;c"), true, QString());
    EXPECT_EQ(sVelden[2], QStringLiteral("c"));
    for (int i = 3; i <= 9; ++i) EXPECT_EQ(sVelden[i], QString::number(i));
}

TEST_F(LineSplitterTest, SeparatorCountsAroundTheFieldLimit) {
    struct Case {
        int separators;
        int result;
        bool logged;
    };
    // The table runs from 0 to 100, so 100 separators just fit. With 101 there are 102 fields: the
    // result stays 100, one field is counted in iVeldenAfgekapt, and field 100 holds its own text
    // "v100" without the remainder joined to it.
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {100, 100, false}, {101, 100, true}, {500, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.separators);
        // The log gathers lines across splits, and two cases in a row overflow; each must find
        // exactly one line.
        ErrorLog::Reset();
        QStringList parts;
        for (int i = 0; i <= c.separators; ++i) parts << QStringLiteral("v%1").arg(i);
        EXPECT_EQ(iSplitsRegel(parts.join(u';'), true, QString()), c.result);
        EXPECT_EQ(sVelden[c.result], QStringLiteral("v%1").arg(c.result));
        EXPECT_EQ(sVelden.ubound(), 100);
        EXPECT_EQ(iVeldenAfgekapt, c.separators - c.result);
        EXPECT_EQ(ErrorLog::bFoutGelogd, c.logged);
        EXPECT_EQ(ErrorLog::sLogRegels.count(), c.logged ? 1 : 0);
        if (c.logged) {
            // The message gives the number of fields the line had, not the number kept: 102 for
            // 101 separators.
            EXPECT_TRUE(ErrorLog::sLogRegels[0].contains(QString::number(c.separators + 1)));
        }
    }
}

// Numbers just outside the range on both sides must be dropped without touching the last valid
// column, 18.
TEST_F(LineSplitterTest, ZetKolomIgnoresOtherNumbers) {
    ZetKolom(18, QStringLiteral("laatste"));
    ZetKolom(19, QStringLiteral("te ver"));
    ZetKolom(-1, QStringLiteral("te laag"));
    EXPECT_EQ(sKolom18, QStringLiteral("laatste"));
}

TEST_F(LineSplitterTest, ZonderQuotesAndEnkeleSpaties) {
    // The outer quotes go only as a pair: "\"open" keeps its quote. Doubled quotes inside are
    // halved either way, as the third case shows, and a lone quote becomes empty.
    const std::pair<const char*, const char*> quotes[] = {
        {"\"a\"\"b\"", "a\"b"}, {"\"open", "\"open"}, {"\"begin \"\"x\"\" y", "\"begin \"x\" y"},
        {"\"", ""},             {"", ""},             {"geen", "geen"},
    };
    for (const auto& [in, out] : quotes) EXPECT_EQ(sZonderQuotes(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;

    // A run of spaces at the start shrinks to one, but at the end it vanishes, so a text of spaces
    // alone becomes empty. Tabs are left as they are.
    const std::pair<const char*, const char*> spaties[] = {
        {"  woord   woord  ", " woord woord"}, {"", ""}, {"a\t\tb", "a\t\tb"}, {"   ", ""}, {"x y", "x y"},
        {" x y", " x y"}, {"x y ", "x y"}, {"x  y", "x y"}, {" ", ""}, {"\xC3\xA9  \xC3\xA9", "\xC3\xA9 \xC3\xA9"},
    };
    for (const auto& [in, out] : spaties)
        EXPECT_EQ(sEnkeleSpaties(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// After the shorter second line, index 3 still holds "d" from the first; finding it in the copy
// shows that the copy does not stop at iLaatsteVeld.
TEST_F(LineSplitterTest, SampleFieldsCopyTheWholeArray) {
    iSplitsRegel(QStringLiteral("a;b;c;d"), true, QString());
    iSplitsRegel(QStringLiteral("x;y"), true, QString());
    BewaarVoorbeeldVelden();
    EXPECT_EQ(sVoorbeeldVelden.ubound(), 100);
    EXPECT_EQ(sVoorbeeldVelden[1], QStringLiteral("y"));
    EXPECT_EQ(sVoorbeeldVelden[3], QStringLiteral("d"));
    // Shrinks the table to no elements, upper bound -1; the copy must take over that size too and
    // not keep its earlier 101 entries.
    sVelden.redim(-1);
    BewaarVoorbeeldVelden();
    EXPECT_EQ(sVoorbeeldVelden.ubound(), -1);
}

TEST_F(LineSplitterTest, InvalidAndControlCharactersDoNotBreakTheSplit) {
    // A QString carries its own length, so the fifty NULs are ordinary characters and must not end
    // the field early.
    QString nul(50, QChar(u'\0'));
    EXPECT_EQ(iSplitsRegel(nul + u';' + QChar(0xFFFD), true, QString()), 1);
    EXPECT_EQ(sVelden[0], nul);
    EXPECT_EQ(sVelden[1], QString(QChar(0xFFFD)));
}

// A field whose text went into another table keeps that text when the next line is split; the
// fields of the next line hold their own texts, also where they are empty.
TEST_F(LineSplitterTest, ANextLineLeavesTheTextsTakenFromTheFieldsAlone) {
    const struct {
        const char* line;
        QStringList fields;
    } lines[] = {
        {"\"20240101\",\"Jansen\",\"12,50\"", {"20240101", "Jansen", "12,50"}},
        {"\"20240102\",\"\",\"7\"", {"20240102", "", "7"}},
        {"20240103,Pietersen van der Berg,1234567,50", {"20240103", "Pietersen van der Berg", "1234567", "50"}},
        {"\"\",,\"x\"", {"", "", "x"}},
    };
    // Compared again only after all lines are split, since a split that reused the memory of
    // earlier texts would show up only then.
    std::vector<QStringList> taken;
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        const int last = iSplitsRegel(QString::fromUtf8(l.line), true, QStringLiteral(","));
        EXPECT_EQ(fields(last), l.fields);
        taken.push_back(fields(last));
        // QString's comparison treats null and empty as equal, so the field check above cannot
        // tell them apart; an empty field has to be empty but not null.
        for (int i = 0; i <= last; ++i) EXPECT_FALSE(sVelden[i].isNull()) << i;
    }
    for (size_t k = 0; k < taken.size(); ++k) EXPECT_EQ(taken[k], lines[k].fields) << lines[k].line;
}

// One field read on its own is the field of the whole split.
TEST(LineSplitterField, OneFieldIsTheFieldOfTheWholeSplit) {
    const char* regels[] = {
        "a;b;c", "\"a;1\",\"b\",c", "x\tb;c\t\"d\"\"e\"", "", ";;", "\"open;veld", "1|2,3|4", "\"a\"b\"c\";d",
        "\"NL91\",\"EUR\",\"+1.234,56\",\"\"",
    };
    for (const char* r : regels) {
        const QString regel = QString::fromUtf8(r);
        Conversie::iSplitsRegel(regel, true, QString());
        const int laatste = Conversie::iLaatsteVeld;
        QStringList heel;
        // Copied before sVeldVanRegel runs, so that the expected texts do not depend on the shared
        // table staying as it was.
        for (int k = 0; k <= laatste; ++k) heel << Conversie::sVelden[k];
        // Goes one index past the last field on purpose: asking for a field the line does not have
        // gives an empty text. For "\"open;veld" field 0 is the whole text without its quote, and
        // field 1 is empty.
        for (int k = 0; k <= laatste + 1; ++k)
            EXPECT_EQ(Conversie::sVeldVanRegel(regel, k), k <= laatste ? heel[k] : QString()) << r << " field " << k;
    }
}
