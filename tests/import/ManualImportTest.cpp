/*
 * Takes the manual import from file to finished lines. A text file or workbook becomes a Dataset
 * grid with the skip box in column 1 and the data from column 2, a caption then picks a
 * two-character code for a column, the joined codes are completed into a control code, and the
 * rows left unticked are written to sRegels as quoted lines. Loaders, writer and splitter share
 * global state (opties, sTaalTeksten, sRegels, sVelden, ErrorLog) and report through the recorder,
 * so the fixtures run KastrelTest::SetUp before they set anything of their own.
 */
#include "core/ErrorLog.h"
#include "core/LineSplitter.h"
#include "import/ManueleImport.h"
#include "import/Workbook.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

#include <QStringList>

using namespace Conversie;
using importtest::u8;

namespace {

// Every grid row as "tick|cell|cell|...", the skip box first, as many cells as the table has columns.
QStringList gridRows(const Dataset& ds) {
    // Rows and columns count from 1. Empty cells keep their bars: "a;b" in a table of four data
    // columns gives "|a|b||", which is an empty tick, two texts and two empty cells.
    QStringList rows;
    for (qint64 r = 1; r <= iRasterRijen(ds); ++r) {
        QStringList cells;
        for (qint64 c = 1; c <= ds.colcount; ++c) cells << ds.GetCell(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

// Gives each column as "name:type", such as "X:6", so one comparison checks the order, names and
// types together.
QStringList heads(const Dataset& ds) {
    QStringList h;
    for (qint64 c = 1; c <= ds.colcount; ++c) h << ds.GetHead(c) + u':' + QString::number(ds.GetType(c));
    return h;
}

class ManualLoadTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        // The log is static, so entries of an earlier test would otherwise still be there.
        ErrorLog::Reset();
    }
    // The name matters as much as the bytes, because its extension chooses between the text and
    // the workbook loader. Repeated calls fill the same ds, so a second load must replace the
    // columns and rows of the first.
    Laaduitkomst load(const char* name, const QByteArray& bytes) {
        return LaadManueelBestand(ds, dir.write(u8(name), bytes));
    }
    TempDir dir;
    Dataset ds;
};

struct LoadCase {
    const char* what;
    QByteArray file;
    QStringList heads;
    QStringList rows;
};

TEST_F(ManualLoadTest, TextFilesGiveOneColumnPerFieldAndTickBlankRows) {
    // A leading "1" in an expected row is the tick of a blank row. In the separators case ";;;"
    // gives four empty fields and sets the width; the line of spaces is one field that keeps its
    // spaces yet still counts as blank; "; x ;" gives three fields, is padded to four and stays
    // unticked because of the x.
    const LoadCase cases[] = {
        {"empty file", "", {"X:6"}, {}},
        {"one line", "a;b;c", {"X:6", "DATA001:1", "DATA002:1", "DATA003:1"}, {"|a|b|c"}},
        {"a wider later line adds each column once",
         "a;b\r\nc;d;e;f\r\n",
         {"X:6", "DATA001:1", "DATA002:1", "DATA003:1", "DATA004:1"},
         {"|a|b||", "|c|d|e|f"}},
        {"separators only, spaces only, spaces around a text",
         ";;;\n   \n; x ;\n",
         {"X:6", "DATA001:1", "DATA002:1", "DATA003:1", "DATA004:1"},
         {"1||||", "1|   |||", "|| x ||"}},
        {"a separator between quotes stays in its field", "\"1;5\";2", {"X:6", "DATA001:1", "DATA002:1"},
         {"|1;5|2"}},
        {"every line finds its own separator", "a,b;c\nd;e,f\n", {"X:6", "DATA001:1", "DATA002:1"},
         {"|a|b;c", "|d|e,f"}},
        {"a short last row keeps its place", "a;b;c;d;e\nf\n",
         {"X:6", "DATA001:1", "DATA002:1", "DATA003:1", "DATA004:1", "DATA005:1"},
         {"|a|b|c|d|e", "|f||||"}},
    };
    // The cases run in order on one grid, and some are narrower than the one before, so columns
    // left from an earlier load would show up in heads.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(load("bank.csv", c.file), Laaduitkomst::Geladen);
        EXPECT_EQ(heads(ds), c.heads);
        EXPECT_EQ(gridRows(ds), c.rows);
    }
    // The recorder gathers over the whole loop, so this one check covers every case.
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ManualLoadTest, TheRepairOptionLeavesEmptyLinesOut) {
    // With the option on, the empty middle line takes no row at all, not even a ticked one, and
    // "c;d" becomes row 2.
    opties.CBReparatie = true;
    ASSERT_EQ(load("bank.csv", "a;b\n\nc;d\n"), Laaduitkomst::Geladen);
    EXPECT_EQ(gridRows(ds), (QStringList{"|a|b", "|c|d"}));
}

TEST_F(ManualLoadTest, AnUnreadableFileLeavesAnEmptyTableAfterTheReadersMessage) {
    sTaalTeksten.set(150, QStringLiteral("Kan niet lezen:"));
    EXPECT_EQ(LaadManueelBestand(ds, dir.path(QStringLiteral("bestaat-niet.csv"))), Laaduitkomst::Leesfout);
    // After a read error even the skip-box column is gone, whereas an empty file that could be
    // read keeps "X:6".
    EXPECT_EQ(ds.colcount, 0);
    EXPECT_EQ(iRasterRijen(ds), 0);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(u"Kan niet lezen:"));
}

TEST_F(ManualLoadTest, ALineOfMoreThan101FieldsGivesAMessageAndAnEmptyGrid) {
    // 101 fields is the most a line holds; one more is refused before anything is stored.
    const QByteArray fits = QByteArray(100, ';') + "x";
    ASSERT_EQ(load("bank.csv", "a;b\n" + fits + "\n"), Laaduitkomst::Geladen);
    // 101 fields plus the skip box make 102 columns, so the x in the last field lands in column
    // 102.
    EXPECT_EQ(ds.colcount, 102);
    EXPECT_EQ(ds.GetCell(2, 102), u"x");

    // The placeholders are filled from the refused line: here [REGEL] becomes 2, [VELDEN] 102 and
    // [MAX] 101.
    sTaalTeksten.set(408, QStringLiteral("Regel [REGEL] heeft [VELDEN] velden; een regel kan er hoogstens [MAX] "
                                         "hebben. Het bestand wordt niet in het raster getoond."));
    // 101 separators make 102 fields. The line stands between two good ones to show that the whole
    // file is refused, not just that line.
    const QByteArray tooWide = QByteArray(101, ';');
    EXPECT_EQ(load("bank.csv", "a;b\n" + tooWide + "\nc;d\n"), Laaduitkomst::TeVeelVelden);
    EXPECT_EQ(ds.colcount, 0);
    EXPECT_EQ(iRasterRijen(ds), 0);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Regel 2 heeft 102 velden; een regel kan er hoogstens 101 "
                                                        "hebben. Het bestand wordt niet in het raster getoond."));
}

TEST_F(ManualLoadTest, OnlyTheNameChoosesTheWorkbookLoaderInAnyLetterCase) {
    const struct {
        const char* path;
        bool workbook;
    } names[] = {
        {"bank.XLS", true},   {"bank.Xlsx", true},  {"/data/bank.xls", true}, {"bank.xlsm", false},
        {"bank.csv", false},  {"bank", false},      {"map.xls/bank", false},  {"bank.xls.csv", false},
    };
    // Only the end of the file name counts: ".xls" in a folder name or before a further extension
    // does not make a workbook, and neither does ".xlsm".
    for (const auto& n : names) EXPECT_EQ(bIsWerkmapNaam(u8(n.path)), n.workbook) << n.path;

    // A text file named as a workbook is not split as text: the workbook reader refuses it, with
    // its reason, and the grid keeps only the skip-box column.
    EXPECT_EQ(load("bank.XLS", "a;b\n"), Laaduitkomst::WerkmapOnleesbaar);
    EXPECT_EQ(heads(ds), QStringList{"X:6"});
    EXPECT_EQ(iRasterRijen(ds), 0);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(u"bank.XLS"));
    EXPECT_TRUE(recorder.messages[0].text.contains(u"It is not a xls file.")) << recorder.messages[0].text.toStdString();
    EXPECT_EQ(load("bank.Xlsx", "a;b\n"), Laaduitkomst::WerkmapOnleesbaar);
    EXPECT_EQ(heads(ds), QStringList{"X:6"});
    // The recorder still holds the message of the first refusal, so the second one brings the
    // count to 2.
    EXPECT_EQ(recorder.messages.size(), 2u);

    // A name that is not a workbook's goes to the text loader whatever its extension, and the load
    // builds the data columns anew after the refusal.
    EXPECT_EQ(load("bank.xlsm", "a;b\n"), Laaduitkomst::Geladen);
    EXPECT_EQ(gridRows(ds), QStringList{"|a|b"});
}

// Every grid row with its cells joined by " / " (a cell may hold a bar).
QStringList gridRowsSlash(const Dataset& ds) {
    QStringList rows;
    for (qint64 r = 1; r <= iRasterRijen(ds); ++r) {
        QStringList cells;
        for (qint64 c = 1; c <= ds.colcount; ++c) cells << ds.GetCell(r, c);
        rows << cells.join(QStringLiteral(" / "));
    }
    return rows;
}

TEST_F(ManualLoadTest, WorkbookCellsAreLoadedAsTheImportReadsThem) {
    // The same sheet in both formats (tests/import/workbooks.py): numbers with a decimal comma,
    // dates as yyyy-mm-dd, texts as they are; Booleans, errors and blank cells empty.
    QStringList expected{
        u8(" / Datum / 1234,50 / -0,50 / 1000000,00 /   Betaling   / Caf\xc3\xa9 \xe2\x82\xac \xc3\xbc"),
        u8(" / 2024-01-01 / 2024-01-01 / 2024-01-31 / -3,00 / 12,50 / 0,13"),
        u8(" /  /  /  / 45292,00 / 7,00 / "),
        u8(" /  /  / | /  /  / 99999999,99"),
    };
    // One expected list serves both formats, so a difference between the two readers fails under
    // the name of its file. The empty text before the first " / " of a row is its unticked skip
    // box.
    for (const char* name : {"cellen.xlsx", "cellen.xls"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(LaadManueelBestand(ds, QStringLiteral(KASTREL_FIXTURES "/") + u8(name)), Laaduitkomst::Geladen);
        EXPECT_EQ(heads(ds), (QStringList{"X:6", "DATA001:1", "DATA002:1", "DATA003:1", "DATA004:1", "DATA005:1",
                                          "DATA006:1"}));
        EXPECT_EQ(gridRowsSlash(ds), expected);
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ManualLoadTest, WorkbookRowsWithoutANumberOrTextStartTicked) {
    using namespace Conversie::workbook;
    Sheet blad;
    // Rows and columns count from 0 here, while the grid counts from 1. ASSERT_TRUE leaves only
    // the lambda, so a cell that is refused is reported but the test goes on.
    auto put = [&](int r, int c, CellType type, double number = 0, bool date = false, const char* text = nullptr) {
        Cell cel;
        cel.type = type;
        cel.number = number;
        cel.dateFormat = date;
        if (text) cel.text = blad.addText(u8(text));
        ASSERT_TRUE(blad.set(r, c, cel));
    };
    // The used range starts in row 2 and column C: rows and columns keep their sheet places.
    put(1, 2, CellType::Number, 1234.5);
    put(1, 3, CellType::Number, numberFromDate(QDate(2024, 3, 31), 0), true);
    // A Boolean loads as an empty cell, so a row holding nothing else starts ticked.
    put(2, 2, CellType::Boolean, 1);
    put(2, 3, CellType::Blank);
    // A text of one space still counts as text in a workbook, so this row stays unticked, unlike a
    // line of spaces in a text file.
    put(3, 3, CellType::Text, 0, false, " ");
    put(4, 2, CellType::Error, 0, false, "#N/A");
    put(4, 3, CellType::Number, -5, true);  // a date number without a date
    // Zero is a number like any other: it shows as 0,00 and keeps the row unticked.
    put(5, 2, CellType::Number, 0);
    put(5, 3, CellType::Number, -3);
    ASSERT_TRUE(blad.finish());

    VulUitWerkblad(ds, blad);
    EXPECT_EQ(heads(ds), (QStringList{"X:6", "DATA001:1", "DATA002:1", "DATA003:1", "DATA004:1"}));
    EXPECT_EQ(gridRows(ds), (QStringList{"1||||", "|||1234,50|2024-03-31", "1||||", "|||| ", "1||||",
                                         "|||0,00|-3,00"}));

    // A sheet without cells still gives the skip-box column, and the columns and rows of the
    // previous sheet must be gone.
    Sheet leeg;
    ASSERT_TRUE(leeg.finish());
    VulUitWerkblad(ds, leeg);
    EXPECT_EQ(heads(ds), QStringList{"X:6"});
    EXPECT_EQ(iRasterRijen(ds), 0);
}

TEST(ManualGridDisplayTest, CellsAndWidthsFollowTheColumnType) {
    const struct {
        const char* stored;
        qint64 type;
        const char* shown;
    } cells[] = {
        {"12", 2, "12,00"},          {"-7", 2, "-7,00"},       {"woord", 2, "0,00"},
        {"1234.5", 2, "1.234,50"},   {"-1234567.891", 2, "-1.234.567,89"},
        {"12.6", 5, "13"},           {"-0.4", 5, "0"},         {"7 stuks", 5, "7"},
        {"12.6", 1, "12.6"},         {" a ", 3, " a "},        {"1", 6, "1"},
        // Exact decimals: a third decimal of 5 rounds away from zero, and long numbers keep every digit.
        {"1.005", 2, "1,01"},        {"-2.675", 2, "-2,68"},   {"-0.004", 2, "0,00"},
        {"0.495", 5, "0"},           {"0.5", 5, "1"},          {"-0.5", 5, "-1"},
        {"1234567890123456.78", 2, "1.234.567.890.123.456,78"}, {"999.999", 5, "1.000"},
    };
    // Type 2 shows two decimals and type 5 whole numbers, both with dots between thousands; the
    // other types here show the text as stored. A double could not pass these cases: 1.005 is held
    // as slightly less and would round to 1,00, and near 1234567890123456 doubles lie 0.25 apart,
    // so .78 would become .75. A value that rounds to zero loses its minus.
    for (const auto& c : cells) EXPECT_EQ(sToonCel(u8(c.stored), c.type), u8(c.shown)) << c.stored << " " << c.type;

    const std::pair<qint64, int> widths[] = {{6, 30}, {2, 100}, {5, 100}, {3, 70}, {4, 70}, {1, 250}, {0, 250}};
    // Types 1 and 0 share the width of 250.
    for (const auto& [type, width] : widths) EXPECT_EQ(iKolomBreedte(type), width) << type;
}

// --- Column roles ----------------------------------------------------------------------------------

class ManualRolesTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        // Each text gets its own number in it, so a wrong code can be traced to the text that was
        // looked up.
        for (int n : {53, 237, 240, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 320, 321})
            sTaalTeksten.set(n, QStringLiteral("tekst %1").arg(n));
    }
};

TEST_F(ManualRolesTest, EveryCaptionWritesItsCode) {
    const std::pair<const char*, const char*> choices[] = {
        {"tekst 278", "**"}, {"Auto DATE", "DX"},        {"tekst 237", "BX"}, {"tekst 279", "B+"},
        {"tekst 280", "B-"}, {"tekst 320", "KE"},        {"tekst 321", "KI"}, {"D(ebit)/C(redit)", "X4"},
        {"Bij / Af", "X2"},  {"tekst 53", "V1"},         {"tekst 282", "T1"}, {"tekst 283", "R1"},
        {"tekst 240", "N1"}, {"tekst 285", "O1"},        {"tekst 286", "O2"}, {"EREF", "H1"},
    };
    for (const auto& [caption, code] : choices) {
        const auto keuze = KeuzeVoorCaption(u8(caption));
        ASSERT_TRUE(keuze.has_value()) << caption;
        EXPECT_FALSE(keuze->bUitvinken);
        EXPECT_EQ(keuze->sCode, u8(code)) << caption;
    }
    const auto tick = KeuzeVoorCaption(QStringLiteral("Vanaf hier uitvinken"));
    ASSERT_TRUE(tick.has_value());
    EXPECT_TRUE(tick->bUitvinken);
    // The submenu captions choose nothing.
    for (const char* caption : {"tekst 277", "tekst 281", "tekst 284", "", "Datum"})
        EXPECT_FALSE(KeuzeVoorCaption(u8(caption)).has_value()) << caption;
}

TEST_F(ManualRolesTest, TwoEqualTextsWriteTheCodeOfTheFirstEntry) {
    // Texts 237 and 279 are now equal. The lookup stops at the first match, so the result is BX
    // and not B+.
    sTaalTeksten.set(279, QStringLiteral("tekst 237"));
    EXPECT_EQ(KeuzeVoorCaption(QStringLiteral("tekst 237"))->sCode, u"BX");
    sTaalTeksten.set(285, QStringLiteral("EREF"));
    EXPECT_EQ(KeuzeVoorCaption(QStringLiteral("EREF"))->sCode, u"O1");
}

TEST(ManualCodesTest, ARoleReplacesExactlyThePairOfItsColumn) {
    const QString start = QStringLiteral("**********");  // four data columns and the spare pair
    // Column n owns the characters at 2(n-1) and 2(n-1)+1, counted from 0, so column 3 replaces
    // positions 4 and 5.
    EXPECT_EQ(UpdateStuurData(start, 3, QStringLiteral("BX")), u"****BX****");
    EXPECT_EQ(UpdateStuurData(QStringLiteral("DXBXO1R1**"), 2, QStringLiteral("**")), u"DX**O1R1**");
    // A code may occur twice: writing BX to column 1 leaves the BX of column 2 alone.
    EXPECT_EQ(UpdateStuurData(QStringLiteral("DXBXO1R1**"), 1, QStringLiteral("BX")), u"BXBXO1R1**");
    // Ten characters hold five pairs. Column 6 would start at position 10, past the end, so the
    // string comes back unchanged, as it does for 0 and below.
    for (qint64 outside : {0, -1, 6}) EXPECT_EQ(UpdateStuurData(start, outside, QStringLiteral("BX")), start);
}

TEST(ManualCodesTest, TheControlCodeCompletesTheLayoutAndDerivesTheOptions) {
    const struct {
        const char* stuurData;
        qint64 lines;
        const char* code;
    } cases[] = {
        {"DXBXX4R1**", 4, "DXBXX4R1**|4|R1"},
        {"DXBX**R1**", 4, "DXBX**R1**X3|4|R1"},
        {"DXBXX2R1**", 4, "DXBXX2R1**|4|R1"},
        {"**********", 4, "**********X3|4|R1A5"},
        {"DXBXKEKIR1**", 2, "DXBXKXKXR1**X3|2|R1K1"},
        {"KEKEDXBXR1**", 2, "KXKXDXBXR1**X3|2|R1K1"},
        {"DXBXKI**", 2, "DXBXKX**X3|2|R1A5"},
        {"DXBXKEX4**", 3, "DXBXKXX4**|3|R1A5K1"},
        {"DXBXR1R1**", 0, "DXBXR1R1**X3|0|R1"},
        {"", 0, "X3|0|R1A5"},
    };
    // In these cases X3 is added when no X2 or X4 is present, A5 when no column has R1, and K1
    // when a column has KE; KE and KI both become KX. So "DXBXKEX4**" with 3 lines gives
    // "DXBXKXX4**|3|R1A5K1": X4 keeps X3 out, R1 is missing and KE is present.
    for (const auto& c : cases) {
        const ManueleStuurcode code = MaakStuurcode(u8(c.stuurData), c.lines);
        EXPECT_EQ(code.tekst(), u8(c.code)) << c.stuurData;
        EXPECT_FALSE(code.sGegevens.contains(u"KE") || code.sGegevens.contains(u"KI")) << c.stuurData;
    }
}

// --- Kept rows as lines ----------------------------------------------------------------------------

class ManualLinesTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ErrorLog::Reset();
    }
    // A grid of `rows` rows over `cols` data columns, cell (r, c) "r.c".
    static Dataset grid(qint64 rows, qint64 cols) {
        Dataset ds;
        ds.AddHead(QStringLiteral("X"), kTypeVinkje);
        // The skip box takes column 1, so data column c sits in grid column c + 1, also in the
        // AddCell call below.
        for (qint64 c = 1; c <= cols; ++c) ds.AddHead(sDataKop(c), kTypeTekst);
        for (qint64 r = 1; r <= rows; ++r)
            for (qint64 c = 1; c <= cols; ++c) ds.AddCell(QStringLiteral("%1.%2").arg(r).arg(c), r, c + 1);
        return ds;
    }
    static QStringList lines(qint64 n) {
        QStringList out;
        for (qint64 i = 0; i < n; ++i) out << sRegels[i];
        return out;
    }
};

TEST_F(ManualLinesTest, KeptRowsAreNumberedWithoutGaps) {
    const Dataset ds = grid(5, 2);
    // This lies beyond the three lines written below. If the writer did not empty it, a line of
    // the earlier file would follow the new ones.
    sRegels.set(4, QStringLiteral("a line of an earlier file"));
    // Entry r - 1 belongs to grid row r and 1 means skip. Rows 1 and 2 drop out, so row 3 moves up
    // to sRegels[0].
    const std::vector<char> ticked{1, 1, 0, 0, 0};
    EXPECT_EQ(iBehoudenRijen(ticked, 5), 3);
    EXPECT_EQ(SchrijfManueleRegels(ds, ticked), 3);
    EXPECT_EQ(lines(3), (QStringList{"\"3.1\",\"3.2\"", "\"4.1\",\"4.2\"", "\"5.1\",\"5.2\""}));
    EXPECT_EQ(sRegels[3], u"");
    EXPECT_EQ(sRegels[4], u"");
    // The unused lines are emptied but the array keeps its full size.
    EXPECT_EQ(sRegels.ubound(), kMaxRegels);

    const std::vector<char> all(5, 1);
    // With every row ticked the result is 0 and the lines of the previous call are cleared as
    // well.
    EXPECT_EQ(SchrijfManueleRegels(ds, all), 0);
    EXPECT_EQ(sRegels[0], u"");
    EXPECT_FALSE(ErrorLog::bFoutGelogd);
}

TEST_F(ManualLinesTest, ALineHasOneQuotedFieldPerDataColumn) {
    Dataset ds = grid(1, 3);
    // Adding to a filled cell replaces its text. Column 4 is data column 3, which must still give
    // a pair of quotes, or the line would have a field too few.
    ds.AddCell(QString(), 1, 4);
    ds.AddCell(QStringLiteral("1.234,50"), 1, 3);
    EXPECT_EQ(sManueleRegel(ds, 1), u"\"1.1\",\"1.234,50\",\"\"");
    // The engine's splitter reads the comma inside the amount as text.
    EXPECT_EQ(iSplitsRegel(sManueleRegel(ds, 1), true, QString()), 2);
    EXPECT_EQ(sVelden[1], u"1.234,50");
}

TEST_F(ManualLinesTest, AQuoteInACellIsDoubledSoTheFieldsStayInPlaceAndTheChangeIsLogged) {
    Dataset ds = grid(2, 3);
    ds.AddCell(QStringLiteral("Monitor 27\" scherm"), 2, 2);
    ds.AddCell(QStringLiteral("\"quoted\""), 2, 3);
    int doubled = 0;
    EXPECT_EQ(sManueleRegel(ds, 2, &doubled), u"\"Monitor 27\"\" scherm\",\"\"\"quoted\"\"\",\"2.3\"");
    // Cells are counted, not quotes: the two cells hold three quotes together.
    EXPECT_EQ(doubled, 2);

    ASSERT_EQ(SchrijfManueleRegels(ds, {0, 0}), 2);
    ASSERT_EQ(iSplitsRegel(sRegels[1], true, QString()), 2);
    // The splitter drops the doubled quote instead of turning it back into one, so the text loses
    // its quote but no field moves.
    EXPECT_EQ(sVelden[0], u"Monitor 27 scherm");
    EXPECT_EQ(sVelden[1], u"quoted");
    EXPECT_EQ(sVelden[2], u"2.3");  // the amount or date of the last column is where it belongs

    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    // Row 2 gives one entry for its two cells and row 1 gives none. The entry names the grid row,
    // counted from 1, though the line itself is sRegels[1].
    ASSERT_EQ(ErrorLog::sLogRegels.count(), 1);
    EXPECT_TRUE(ErrorLog::sLogRegels[0].startsWith(u"Rij 2: aanhalingstekens in 2 cel(len) verdubbeld"));
}

TEST_F(ManualLinesTest, LongGridsYieldAboutOncePerThousandRows) {
    const Dataset ds = grid(2500, 1);
    EXPECT_EQ(SchrijfManueleRegels(ds, std::vector<char>(2500, 0)), 2500);
    // 2500 rows hold two full thousands; the last 500 add no yield.
    EXPECT_EQ(recorder.yields, 2);
    EXPECT_EQ(sRegels[2499], u"\"2500.1\"");
}

TEST(ManualLimitTest, TheRefusalNamesTheLimit) {
    EXPECT_EQ(kMaxManueleRegels, 100001);
    // The count is not capped at the limit, so the message can name the real number of rows beside
    // the limit.
    EXPECT_EQ(iBehoudenRijen(std::vector<char>(100003, 0), 100003), 100003);
    EXPECT_EQ(iBehoudenRijen({1, 0}, 4), 3);  // rows beyond the boxes count as kept
    const QString m = sTeVeelRegelsMelding(100003);
    EXPECT_TRUE(m.contains(u"100003") && m.contains(u"100001")) << m.toStdString();
}

}  // namespace
