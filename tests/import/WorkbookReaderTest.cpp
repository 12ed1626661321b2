// The workbook readers against the reference readers (openpyxl for .xlsx, xlrd for .xls), and the
// fields the import takes from the cells.
#include "import/Workbook.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <set>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Conversie::workbook;
using importtest::u8;

namespace {

QString fixture(const char* naam) { return QStringLiteral(KASTREL_FIXTURES "/") + u8(naam); }

// The cells of the first sheet as the reference reader of the format sees them.
QJsonObject referentie(const QString& pad) {
    QProcess p;
    p.start(QStringLiteral(KASTREL_PYTHON), {QStringLiteral(KASTREL_WORKBOOKS_SCRIPT), QStringLiteral("dump"), pad});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "reference reader failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QString soort(const Cell& c) {
    switch (c.type) {
    case CellType::Empty: return QStringLiteral("empty");
    case CellType::Blank: return QStringLiteral("blank");
    case CellType::Text: return QStringLiteral("text");
    case CellType::Error: return QStringLiteral("error");
    case CellType::Boolean: return QStringLiteral("boolean");
    case CellType::Number: return c.dateFormat ? QStringLiteral("date") : QStringLiteral("number");
    }
    return {};
}

QString waarde(const Sheet& s, const Cell& c) {
    switch (c.type) {
    case CellType::Text:
    case CellType::Error: return s.text(c);
    case CellType::Boolean: return c.number != 0.0 ? QStringLiteral("true") : QStringLiteral("false");
    case CellType::Number:
        if (c.dateFormat) return s.date(c).toString(QStringLiteral("yyyy-MM-dd"));
        return QString::number(c.number, 'g', 17);
    default: return QString();
    }
}

}  // namespace

class WorkbookReaderTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ASSERT_TRUE(loadProgramTexts(QStringLiteral(KASTREL_LANGUAGE_TABLE)));
    }
};

// Every cell the reference reader sees has the same kind and value in ours, and the used range is
// the same: kind by kind, Booleans, errors, blanks, formula results and dates included.
TEST_F(WorkbookReaderTest, CellsAsTheReferenceReadersSeeThem) {
    for (const char* naam : {"cellen.xlsx", "cellen.xls", "bereik-c.xlsx", "bereik-c.xls", "leeg.xlsx", "leeg.xls",
                             "datum-1904.xlsx", "datum-1904.xls", "soorten.xls", "biff5.xls"}) {
        SCOPED_TRACE(naam);
        const QString pad = fixture(naam);
        const bool xls = pad.endsWith(u".xls");
        const QJsonObject ref = referentie(pad);
        ASSERT_TRUE(ref.contains(u"cells"));
        const LoadResult r = load(pad, xls ? Kind::Xls : Kind::Xlsx);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const Sheet& s = r.sheet;

        const QJsonArray bounds = ref[u"bounds"].toArray();
        EXPECT_EQ(s.firstRow(), bounds[0].toInt());
        EXPECT_EQ(s.lastRow(), bounds[1].toInt());
        EXPECT_EQ(s.firstColumn(), bounds[2].toInt());
        EXPECT_EQ(s.lastColumn(), bounds[3].toInt());

        std::set<std::pair<int, int>> gezien;
        for (const QJsonValue& v : ref[u"cells"].toArray()) {
            const QJsonArray cel = v.toArray();
            const int rij = cel[0].toInt(), kolom = cel[1].toInt();
            gezien.insert({rij, kolom});
            QString verwachtSoort = cel[2].toString(), verwachtWaarde = cel[3].toString();
            if (verwachtSoort == u"number") verwachtWaarde = QString::number(verwachtWaarde.toDouble(), 'g', 17);
            SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(rij).arg(kolom).toStdString());
            const Cell& c = s.cell(rij, kolom);
            EXPECT_EQ(soort(c), verwachtSoort);
            EXPECT_EQ(waarde(s, c), verwachtWaarde);
        }
        // No cell the reference reader does not have.
        for (int rij = s.firstRow(); rij <= s.lastRow(); ++rij) {
            for (int kolom = 0; kolom <= s.lastColumn(); ++kolom) {
                if (gezien.count({rij, kolom})) continue;
                const CellType t = s.cell(rij, kolom).type;
                EXPECT_TRUE(t == CellType::Empty || t == CellType::Blank) << rij << "," << kolom;
            }
        }
    }
}

// The field of every cell, the same in both formats: Booleans and errors give no field.
TEST_F(WorkbookReaderTest, CellToField) {
    const QStringList verwacht[] = {
        {"Datum", "1234,50", "-0,50", "1000000,00", "  Betaling  ", u8("Café € ü"), ""},
        {"2024-01-01", "2024-01-01", "2024-01-31", "-3,00", "12,50", "0,13", ""},
        {"", "", "", "45292,00", "7,00", "", ""},
        {"", "", "|", "", "", "99999999,99", ""},
    };
    for (const char* naam : {"cellen.xlsx", "cellen.xls"}) {
        SCOPED_TRACE(naam);
        const bool xls = QByteArray(naam).endsWith(".xls");
        const LoadResult r = load(fixture(naam), xls ? Kind::Xls : Kind::Xlsx);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.sheet.lastColumn(), 6);
        for (int rij = 0; rij < 4; ++rij) {
            QStringList velden;
            for (int kolom = r.sheet.firstColumn(); kolom <= r.sheet.lastColumn(); ++kolom)
                velden << r.sheet.field(rij, kolom);
            EXPECT_EQ(velden, verwacht[rij]) << rij;
        }
    }
}

// Formulas give their stored results; Booleans, errors and blanks give no field; a text longer
// than one record and the number formats that look like dates but are none.
TEST_F(WorkbookReaderTest, FieldsOfEveryXlsKind) {
    const LoadResult r = load(fixture("soorten.xls"), Kind::Xls);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const Sheet& s = r.sheet;
    const QStringList verwacht[] = {
        {"Tekst", "12,50", "", "", "42,00", "-1234,56", ""},
        {"3,75", "abc", "", "", "", "2024-02-29", ""},
        {"2024-05-06", "2024-05-07", "45352,25", "45353,00", u8("€ 5"), "", ""},
        {u8("Omschrijving € ").repeated(600), u8("Café € ü"), "0,13", "", "", "", ""},
        {"", "", "", "", "", "", ""},
    };
    ASSERT_EQ(s.lastRow(), 4);
    for (int rij = 0; rij <= s.lastRow(); ++rij) {
        QStringList velden;
        for (int kolom = s.firstColumn(); kolom <= s.lastColumn(); ++kolom) velden << s.field(rij, kolom);
        EXPECT_EQ(velden, verwacht[rij]) << rij;
    }
    struct Soort {
        int rij, kolom;
        CellType type;
    };
    for (const Soort& k : {Soort{0, 2, CellType::Boolean}, Soort{1, 2, CellType::Boolean}, Soort{1, 3, CellType::Error},
                           Soort{4, 0, CellType::Error}, Soort{4, 1, CellType::Blank}, Soort{1, 4, CellType::Text}})
        EXPECT_EQ(s.cell(k.rij, k.kolom).type, k.type) << k.rij << "," << k.kolom;
    EXPECT_EQ(s.text(s.cell(1, 3)), u"#DIV/0!");
    EXPECT_EQ(s.cell(2, 0).number, numberFromDate(QDate(2024, 5, 6), 18 * 3600 + 45 * 60));
}

TEST_F(WorkbookReaderTest, NumberAndDateFields) {
    struct Geval {
        double getal;
        const char* veld;
    };
    const Geval getallen[] = {
        {1234.5, "1234,50"}, {-0.5, "-0,50"}, {1000000, "1000000,00"}, {0, "0,00"}, {-0.0, "0,00"},
        {-0.004, "0,00"},    {0.005, "0,01"},  {-2.675, "-2,68"},     {1e15, "1000000000000000,00"},
    };
    for (const Geval& g : getallen) EXPECT_EQ(numberField(g.getal), u8(g.veld)) << g.getal;

    struct Datum {
        double getal;
        DateSystem systeem;
        const char* datum;  // empty: no date
    };
    const Datum datums[] = {
        {45292, DateSystem::From1900, "2024-01-01"},   {45292.9999, DateSystem::From1900, "2024-01-01"},
        {61, DateSystem::From1900, "1900-03-01"},      {59, DateSystem::From1900, "1900-02-28"},
        {1, DateSystem::From1900, "1900-01-01"},       {60, DateSystem::From1900, ""},
        {0.5, DateSystem::From1900, ""},               {-1, DateSystem::From1900, ""},
        {2958466, DateSystem::From1900, ""},           {0, DateSystem::From1904, "1904-01-01"},
        {43830, DateSystem::From1904, "2024-01-01"},
    };
    for (const Datum& d : datums) {
        const QDate datum = dateFromNumber(d.getal, d.systeem);
        EXPECT_EQ(datum.isValid() ? datum.toString(QStringLiteral("yyyy-MM-dd")) : QString(), u8(d.datum)) << d.getal;
    }
    EXPECT_EQ(numberFromDate(QDate(2024, 1, 1), 43200), 45292.5);
    EXPECT_EQ(numberFromDate(QDate(1900, 1, 1), 0), 1.0);
}

TEST_F(WorkbookReaderTest, DatesOfA1904Workbook) {
    for (const char* naam : {"datum-1904.xlsx", "datum-1904.xls"}) {
        SCOPED_TRACE(naam);
        const LoadResult r = load(fixture(naam), QByteArray(naam).endsWith(".xls") ? Kind::Xls : Kind::Xlsx);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.sheet.dateSystem(), DateSystem::From1904);
        EXPECT_EQ(r.sheet.field(0, 0), u"2024-01-01");
        EXPECT_EQ(r.sheet.cell(0, 0).number, 43830.0);
        EXPECT_EQ(r.sheet.field(0, 1), u"12,50");
    }
}

// A used range that begins in column C: field 0 of the rows is column C, in both formats.
TEST_F(WorkbookReaderTest, UsedRangeFromColumnC) {
    for (const char* naam : {"bereik-c.xlsx", "bereik-c.xls"}) {
        SCOPED_TRACE(naam);
        const LoadResult r = load(fixture(naam), QByteArray(naam).endsWith(".xls") ? Kind::Xls : Kind::Xlsx);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.sheet.firstRow(), 1);
        EXPECT_EQ(r.sheet.lastRow(), 2);
        EXPECT_EQ(r.sheet.firstColumn(), 2);
        EXPECT_EQ(r.sheet.lastColumn(), 5);
        EXPECT_EQ(r.sheet.field(2, 2), u"2024-03-05");
        EXPECT_EQ(r.sheet.field(2, 3), u"10,00");
    }
}

// Files that are no workbook of their kind, damaged workbooks and hostile ones: never a sheet,
// always a message that says why.
TEST_F(WorkbookReaderTest, LoadFailuresGiveTheReadersMessage) {
    TempDir dir;
    QProcess p;
    p.start(QStringLiteral(KASTREL_PYTHON), {QStringLiteral(KASTREL_WORKBOOKS_SCRIPT), QStringLiteral("hostile"), dir.root()});
    ASSERT_TRUE(p.waitForFinished(120000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();

    QFile cellen(fixture("cellen.xls"));
    ASSERT_TRUE(cellen.open(QIODevice::ReadOnly));
    const QByteArray xls = cellen.readAll();
    QFile cellenX(fixture("cellen.xlsx"));
    ASSERT_TRUE(cellenX.open(QIODevice::ReadOnly));
    const QByteArray xlsx = cellenX.readAll();

    struct Geval {
        QString pad;
        Kind soort;
        const char* melding;
    };
    const Geval gevallen[] = {
        {dir.write(QStringLiteral("tekst.xls"), "Datum;Bedrag\r\n01-02-2024;12,50\r\n"), Kind::Xls, "It is not a xls file."},
        {dir.write(QStringLiteral("lang.xls"), QByteArray(4096, 'x')), Kind::Xls, "It is not a xls file."},
        {dir.write(QStringLiteral("werkmap.xls"), xlsx), Kind::Xls, "It is not a xls file."},
        {dir.write(QStringLiteral("half.xls"), xls.left(xls.size() / 2)), Kind::Xls, "It is not a xls file."},
        {dir.path(QStringLiteral("weg.xls")), Kind::Xls, "weg.xls does not exist or is no file."},
        {dir.path(QStringLiteral("biff4.xls")), Kind::Xls, "(BIFF4) and is not read; save it as .xlsx."},
        {dir.path(QStringLiteral("biff2.xls")), Kind::Xls, "(BIFF2) and is not read; save it as .xlsx."},
        {dir.path(QStringLiteral("versleuteld.xls")), Kind::Xls, "encrypted (protected with a password); save it as .xlsx without a password."},
        {dir.path(QStringLiteral("sst-telling.xls")), Kind::Xls, "The workbook holds too many texts: more than 2000000 texts or 67108864 characters"},
        {dir.path(QStringLiteral("sst-kort.xls")), Kind::Xls, "damaged (SST count)"},
        {dir.path(QStringLiteral("labelsst.xls")), Kind::Xls, "LABELSST names a missing text"},
        {dir.path(QStringLiteral("afgebroken.xls")), Kind::Xls, "The workbook is damaged ("},
        {dir.path(QStringLiteral("recordlengte.xls")), Kind::Xls, "damaged (record length)"},
        {dir.path(QStringLiteral("kort-0203.xls")), Kind::Xls, "damaged (NUMBER)"},
        {dir.path(QStringLiteral("kort-027e.xls")), Kind::Xls, "damaged (RK)"},
        {dir.path(QStringLiteral("kort-00fd.xls")), Kind::Xls, "damaged (LABELSST)"},
        {dir.path(QStringLiteral("kort-0205.xls")), Kind::Xls, "damaged (BOOLERR)"},
        {dir.path(QStringLiteral("kort-0201.xls")), Kind::Xls, "damaged (BLANK)"},
        {dir.path(QStringLiteral("kort-00bd.xls")), Kind::Xls, "damaged (MULRK)"},
        {dir.path(QStringLiteral("mulrk-rest.xls")), Kind::Xls, "damaged (MULRK)"},
        {dir.path(QStringLiteral("mulrk-leeg.xls")), Kind::Xls, "damaged (MULRK)"},
        {dir.path(QStringLiteral("mulrk-laatste.xls")), Kind::Xls, "damaged (MULRK)"},
        {dir.path(QStringLiteral("versleuteld-pakket.xls")), Kind::Xls, "It is not a xls file. The workbook is encrypted (protected with a password) and is not read"},
        {dir.path(QStringLiteral("versleuteld-pakket.xlsx")), Kind::Xlsx,
         "The workbook is encrypted (protected with a password) and is not read; open it in Excel and save it without a password."},
        {dir.path(QStringLiteral("zip64.xlsx")), Kind::Xlsx, "xl/worksheets/sheet1.xml of the workbook unpacks to 10736369814 bytes, more than the 134217728"},
        {dir.write(QStringLiteral("tekst.xlsx"), "Datum;Bedrag\r\n"), Kind::Xlsx, "The file is no xlsx workbook (no zip archive)."},
        {dir.write(QStringLiteral("binair.xlsx"), xls), Kind::Xlsx, "The file is no xlsx workbook (no zip archive)."},
        {dir.write(QStringLiteral("half.xlsx"), xlsx.left(xlsx.size() / 2)), Kind::Xlsx, "The file is no xlsx workbook (no zip archive)."},
        {dir.path(QStringLiteral("weg.xlsx")), Kind::Xlsx, "weg.xlsx does not exist or is no file."},
        {dir.path(QStringLiteral("bom.xlsx")), Kind::Xlsx, "xl/worksheets/sheet1.xml"},
        {dir.path(QStringLiteral("breed.xlsx")), Kind::Xlsx, "The sheet has more than 10000000 cells; it is not read."},
        {dir.path(QStringLiteral("teksten.xlsx")), Kind::Xlsx, "too many texts"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.pad.toStdString());
        const LoadResult r = load(g.pad, g.soort);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(u8(g.melding))) << r.error.toStdString();
        // An .xlsx gets no advice for a binary workbook.
        if (g.soort == Kind::Xlsx) {
            EXPECT_FALSE(r.error.contains(u"xls file")) << r.error.toStdString();
        }
        EXPECT_EQ(r.sheet.lastRow(), -1);
        EXPECT_EQ(r.sheet.storedCells(), 0u);
    }

    // A DIMENSIONS record that claims the whole sheet: the used range is the cells', nothing more.
    const LoadResult r = load(dir.path(QStringLiteral("dimensies.xls")), Kind::Xls);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.sheet.lastRow(), 3);
    EXPECT_EQ(r.sheet.lastColumn(), 6);
    EXPECT_LT(r.sheet.storedCells(), 30u);
}

// Files that once made a reader crash, over-read or leak: each is read or refused with a message.
TEST_F(WorkbookReaderTest, CraftedFilesAreReadOrRefused) {
    const QDir map(fixture("crafted"));
    const QStringList namen = map.entryList({QStringLiteral("*.xls")}, QDir::Files);
    ASSERT_EQ(namen.size(), 4);
    for (const QString& naam : namen) {
        SCOPED_TRACE(naam.toStdString());
        const LoadResult r = load(map.filePath(naam), Kind::Xls);
        if (!r.ok) {
            EXPECT_FALSE(r.error.isEmpty());
            EXPECT_EQ(r.sheet.storedCells(), 0u);
        }
    }
}

namespace {

// Runs the generator of test workbooks; false with its message when it fails.
::testing::AssertionResult maak(const QStringList& argumenten) {
    QProcess p;
    p.start(QStringLiteral(KASTREL_PYTHON), QStringList{QStringLiteral(KASTREL_WORKBOOKS_SCRIPT)} + argumenten);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return ::testing::AssertionFailure() << p.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

// Every stored cell of two sheets, kind and value, and their used ranges are the same.
void zelfdeBlad(const Sheet& a, const Sheet& b) {
    ASSERT_EQ(a.firstRow(), b.firstRow());
    ASSERT_EQ(a.lastRow(), b.lastRow());
    ASSERT_EQ(a.firstColumn(), b.firstColumn());
    ASSERT_EQ(a.lastColumn(), b.lastColumn());
    for (int rij = a.firstRow(); rij <= a.lastRow(); ++rij)
        for (int kolom = 0; kolom <= a.lastColumn(); ++kolom) {
            EXPECT_EQ(soort(a.cell(rij, kolom)), soort(b.cell(rij, kolom))) << rij << "," << kolom;
            EXPECT_EQ(waarde(a, a.cell(rij, kolom)), waarde(b, b.cell(rij, kolom))) << rij << "," << kolom;
        }
}

}  // namespace

// Cells stored in any order of rows and columns, a place given twice included, make the same
// sheet; of two cells at one place the later one counts.
TEST_F(WorkbookReaderTest, CellsInAnyOrderMakeTheSameSheet) {
    struct Plaats {
        int rij, kolom;
        double getal;
    };
    std::vector<Plaats> oplopend;
    for (int rij = 0; rij < 50; ++rij)
        for (int kolom = 0; kolom < 4; ++kolom) oplopend.push_back({rij * 3, kolom * 2, rij * 10.0 + kolom});
    auto aflopend = oplopend;
    std::reverse(aflopend.begin(), aflopend.end());
    auto perKolom = oplopend;  // column by column, as some programs write
    std::stable_sort(perKolom.begin(), perKolom.end(), [](const Plaats& a, const Plaats& b) { return a.kolom < b.kolom; });
    auto gemengd = oplopend;
    for (std::size_t i = 0; i + 7 < gemengd.size(); i += 7) std::swap(gemengd[i], gemengd[gemengd.size() - 1 - i]);
    const std::vector<Plaats> later = {{3, 2, -1.0}, {147, 6, -2.0}, {0, 0, -3.0}};

    auto bouw = [&](const std::vector<Plaats>& volgorde) {
        Sheet s;
        for (const auto& lijst : {volgorde, later})
            for (const Plaats& p : lijst) {
                Cell c;
                c.type = CellType::Number;
                c.number = p.getal;
                EXPECT_TRUE(s.set(p.rij, p.kolom, c));
            }
        EXPECT_TRUE(s.finish());
        return s;
    };
    const Sheet verwacht = bouw(oplopend);
    EXPECT_EQ(verwacht.lastRow(), 147);
    EXPECT_EQ(verwacht.lastColumn(), 7);
    EXPECT_EQ(verwacht.cell(3, 2).number, -1.0);
    EXPECT_EQ(verwacht.cell(147, 6).number, -2.0);
    EXPECT_EQ(verwacht.cell(0, 0).number, -3.0);
    EXPECT_EQ(verwacht.cell(6, 4).number, 22.0);
    EXPECT_EQ(verwacht.cell(4, 2).type, CellType::Empty);
    for (const auto* volgorde : {&aflopend, &perKolom, &gemengd}) {
        const Sheet s = bouw(*volgorde);
        zelfdeBlad(verwacht, s);
        EXPECT_EQ(s.storedCells(), verwacht.storedCells());
    }
}

// The cell cap counts the room the rows hold, not only their cells: rows of one cell after rows of
// many hold no more than their cells and one row's growth; a sheet of exactly as many cells as
// the cap is accepted whatever the order its rows and cells come in, and one cell more is refused.
TEST_F(WorkbookReaderTest, TheCellCapCountsTheRoomOfTheRows) {
    Cell c;
    c.type = CellType::Number;
    {
        Sheet s;
        // 1000 rows of 10,000 columns: the largest used range read.
        for (int rij = 0; rij < 1000; rij += 2) {
            ASSERT_TRUE(s.set(rij, 0, c));
            ASSERT_TRUE(s.set(rij + 1, 9998, c));
        }
        EXPECT_EQ(s.storedCells(), 500u * 10000u);
        EXPECT_LE(s.heldCells(), s.storedCells() + 9999);
    }
    struct Volgorde {
        const char* naam;
        bool rijenAflopend, celPerCel;
    };
    for (const Volgorde v : {Volgorde{"in order, one cell a row", false, false}, Volgorde{"in order, cell by cell", false, true},
                             Volgorde{"rows descending, cell by cell", true, true}}) {
        SCOPED_TRACE(v.naam);
        Sheet s;
        for (int i = 0; i < 1000; ++i) {
            const int rij = v.rijenAflopend ? 999 - i : i;
            if (!v.celPerCel) {
                ASSERT_TRUE(s.set(rij, 9999, c));
                continue;
            }
            // From column B: the used range, with its one column more, holds as many cells too.
            for (int kolom = 1; kolom < 10000; ++kolom) ASSERT_TRUE(s.set(rij, kolom, c)) << rij << "," << kolom;
        }
        EXPECT_EQ(s.storedCells(), kMaxCells);
        EXPECT_LE(s.heldCells(), kMaxCells);
        // One cell more: beyond the cap of the cells, or (where the used range is full too) beyond
        // the used range.
        EXPECT_FALSE(s.set(1000, 9999, c));
        EXPECT_EQ(s.refusedForRange(), v.celPerCel);
        EXPECT_FALSE(s.set(0, 10000, c));
        EXPECT_EQ(s.refusedForRange(), v.celPerCel);
        EXPECT_EQ(s.storedCells(), kMaxCells);
        EXPECT_EQ(s.cell(500, 9999).type, CellType::Number);
        EXPECT_EQ(s.cell(500, 1).type, v.celPerCel ? CellType::Number : CellType::Empty);
    }
}

// A statement whose cells stand in order is read, and in an .xls also one whose cell stands left
// of an earlier cell of its row. One whose cell comes again at its place (an .xls: also a row given
// again after later rows), or in an .xlsx stands left of an earlier cell of its row or whose row
// (of a row element or of a cell) stands above an earlier row, is refused with the cell or row
// named, in the .xlsx with its part, and no cell of it is kept: never a cell read over an earlier
// one.
TEST_F(WorkbookReaderTest, ACellOutOfItsPlaceIsRefusedWithItsPlaceNamed) {
    struct Geval {
        const char* hoe;
        const char* soort;
        Reason reden;
        const char* fout;  // after the part or the sheet
    };
    const Geval gevallen[] = {
        {"twice", "xlsx", Reason::CellTwice, "cell F3 is given twice."},
        {"back", "xlsx", Reason::CellBack, "cell F3 comes after cell K3 of the same row."},
        {"rowback", "xlsx", Reason::RowBack, "row 3 comes after row 7."},
        {"cellrowback", "xlsx", Reason::RowBack, "row 3 comes after row 4."},
        {"twice", "xls", Reason::CellTwice, "cell F3 is given twice."},
        {"rowback", "xls", Reason::CellTwice, "cell A3 is given twice."},
    };
    for (const auto& [hoe, soortNaam] : {std::pair("order", "xlsx"), std::pair("order", "xls"), std::pair("back", "xls")}) {
        SCOPED_TRACE(testing::Message() << hoe << " " << soortNaam);
        TempDir dir;
        const QString pad = dir.path(QStringLiteral("volgorde.") + QLatin1StringView(soortNaam));
        ASSERT_TRUE(maak({QStringLiteral("misplaced"), pad, QLatin1StringView(hoe)}));
        const LoadResult r = load(pad, QByteArray(soortNaam) == "xls" ? Kind::Xls : Kind::Xlsx);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.sheet.lastRow(), 6);
        EXPECT_EQ(r.sheet.field(2, 5), u"-30,75");
        EXPECT_EQ(r.sheet.field(2, 10), u"Factuur 3");
        EXPECT_EQ(r.sheet.field(3, 10), u"Factuur 4");
    }
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(testing::Message() << g.hoe << " " << g.soort);
        TempDir dir;
        const bool xls = QByteArray(g.soort) == "xls";
        const QString pad = dir.path(QStringLiteral("volgorde.") + QLatin1StringView(g.soort));
        ASSERT_TRUE(maak({QStringLiteral("misplaced"), pad, QLatin1StringView(g.hoe)}));
        const LoadResult r = load(pad, xls ? Kind::Xls : Kind::Xlsx);
        EXPECT_FALSE(r.ok) << r.sheet.field(2, 5).toStdString();
        EXPECT_EQ(r.reason, g.reden);
        EXPECT_EQ(r.part, xls ? QString() : QStringLiteral("xl/worksheets/sheet1.xml"));
        EXPECT_EQ(r.error, (xls ? QStringLiteral("The sheet of the workbook is not read: ")
                                : QStringLiteral("Part xl/worksheets/sheet1.xml of the workbook is no valid XML: ")) +
                               QLatin1StringView(g.fout));
        EXPECT_EQ(r.sheet.storedCells(), 0u);
    }
}

// The writers of .xls files write the cell records in the order a script gives them: the heading
// after the rows, the rows bottom-up, column by column, or in no order at all. Each is read as the
// same statement written in row order (and as the reference reader reads it). A cell given again,
// far from its first record, is refused with its place named, and no cell is kept.
TEST_F(WorkbookReaderTest, XlsCellsInAnyRecordOrderAreRead) {
    const LoadResult rijen = loadXls(fixture("volgorde-rijen.xls"));
    ASSERT_TRUE(rijen.ok) << rijen.error.toStdString();
    ASSERT_EQ(rijen.sheet.lastRow(), 40);
    ASSERT_EQ(rijen.sheet.lastColumn(), 11);
    EXPECT_EQ(rijen.sheet.field(0, 5), u"Bedrag");
    EXPECT_EQ(rijen.sheet.field(40, 1), u"2024-02-09");
    for (const char* naam : {"volgorde-kop-laatst.xls", "volgorde-onderop.xls", "volgorde-kolommen.xls",
                             "volgorde-door-elkaar.xls"}) {
        SCOPED_TRACE(naam);
        const LoadResult r = loadXls(fixture(naam));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        zelfdeBlad(rijen.sheet, r.sheet);
        EXPECT_EQ(r.sheet.storedCells(), rijen.sheet.storedCells());
        const QJsonObject ref = referentie(fixture(naam));
        EXPECT_EQ(ref.value(u"cells").toArray().size(), 41 * 11);
        for (const QJsonValue v : ref.value(u"cells").toArray()) {
            const QJsonArray c = v.toArray();
            const Cell& cel = r.sheet.cell(c[0].toInt(), c[1].toInt());
            EXPECT_EQ(soort(cel), c[2].toString()) << c[0].toInt() << "," << c[1].toInt();
            if (c[2].toString() == u"number")
                EXPECT_EQ(cel.number, c[3].toString().toDouble()) << c[0].toInt() << "," << c[1].toInt();
            else
                EXPECT_EQ(waarde(r.sheet, cel), c[3].toString()) << c[0].toInt() << "," << c[1].toInt();
        }
    }
    TempDir dir;
    const QString twee = dir.path(QStringLiteral("twee.xls"));
    ASSERT_TRUE(maak({QStringLiteral("xlsorder"), twee, QStringLiteral("random-twice")}));
    const LoadResult r = loadXls(twee);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, Reason::CellTwice);
    EXPECT_EQ(r.error, QStringLiteral("The sheet of the workbook is not read: cell F21 is given twice."));
    EXPECT_EQ(r.sheet.storedCells(), 0u);
}

// A cell that would make the used range larger than the import reads is refused before the sheet
// takes any room for it, in whatever order the cells come: the cells stored before stay as they
// were, and so does the room they hold. The cells within the range are all stored.
TEST_F(WorkbookReaderTest, TheUsedRangeIsCheckedBeforeACellIsStored) {
    Cell c;
    c.type = CellType::Blank;
    struct Plaats {
        int rij, kolom;
    };
    struct Geval {
        const char* naam;
        Plaats eerste, tweede;  // two cells whose range holds exactly as many cells as are read
        Plaats verder;          // a cell beyond it
    };
    // 1000 rows of 10,000 columns (the last cell's and one more), or 100,000 rows of 100.
    const Geval gevallen[] = {
        {"a row below", {0, 9998}, {999, 0}, {1000, 0}},
        {"a row above", {1000, 9998}, {1, 0}, {0, 5}},
        {"a column right", {0, 0}, {99999, 98}, {5, 99}},
        {"a column left", {0, 16383}, {99999, 16285}, {50, 16284}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Sheet s;
        ASSERT_TRUE(s.set(g.eerste.rij, g.eerste.kolom, c));
        ASSERT_TRUE(s.set(g.tweede.rij, g.tweede.kolom, c));
        const std::size_t opgeslagen = s.storedCells(), ruimte = s.heldCells();
        EXPECT_FALSE(s.set(g.verder.rij, g.verder.kolom, c));
        EXPECT_TRUE(s.refusedForRange());
        EXPECT_EQ(s.storedCells(), opgeslagen);
        EXPECT_EQ(s.heldCells(), ruimte);
        EXPECT_EQ(s.cell(g.verder.rij, g.verder.kolom).type, CellType::Empty);
        // An empty cell takes no place in the range.
        EXPECT_TRUE(s.set(g.verder.rij, g.verder.kolom, Cell()));
        EXPECT_FALSE(s.refusedForRange());
        EXPECT_TRUE(s.finish());
        EXPECT_EQ(std::uint64_t(s.lastRow() - s.firstRow() + 1) * std::uint64_t(s.lastColumn() - s.firstColumn() + 1),
                  kMaxCells);
    }
}

// A cell holds at most 32,767 characters. A text of that length is read, of every kind: shared,
// inline, formula texts, errors and values that are no number in an .xlsx; LABEL, RSTRING, formula
// STRING and SST texts in an .xls. One character more and the workbook is refused with the cell
// named, whatever kind of text it is.
TEST_F(WorkbookReaderTest, ACellTextLongerThanACellHoldsIsRefusedWithItsCell) {
    for (const char* soort : {"shared", "inline", "str", "e", "n", "label", "rstring", "string", "sst"}) {
        const QString s = QString::fromLatin1(soort);
        const bool xls = s == u"label" || s == u"rstring" || s == u"string" || s == u"sst";
        for (const qsizetype lengte : {kMaxCellChars, kMaxCellChars + 1}) {
            SCOPED_TRACE(testing::Message() << soort << " " << lengte);
            TempDir dir;
            const QString pad = dir.path(QStringLiteral("lang.") + QString::fromLatin1(xls ? "xls" : "xlsx"));
            ASSERT_TRUE(maak({QStringLiteral("texts"), pad, s, QStringLiteral("2"), QString::number(lengte)}));
            const LoadResult r = load(pad, xls ? Kind::Xls : Kind::Xlsx);
            if (lengte == kMaxCellChars) {
                ASSERT_TRUE(r.ok) << r.error.toStdString();
                EXPECT_EQ(r.sheet.text(r.sheet.cell(1, 0)),
                          QStringLiteral("0000001 ") + QString(kMaxCellChars - 8, u'x'));
                continue;
            }
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.reason, Reason::LongCellText);
            EXPECT_EQ(r.error, u"Cell A1 of the sheet holds a text of more than 32767 characters, the most a cell "
                               u"holds; the workbook is not read.");
            EXPECT_EQ(r.sheet.storedCells(), 0u);
        }
    }
}

// All texts of a workbook share one budget, whatever their kind: shared, inline, formula texts,
// errors and values that are no number in an .xlsx; LABEL, RSTRING, formula STRING and SST texts
// in an .xls. Half of the budget in texts of one kind is read; two such halves, of two kinds, go
// beyond it together and the workbook is refused: each kind counts.
TEST_F(WorkbookReaderTest, AllTextsShareOneBudget) {
    struct Geval {
        const char* soort;
        const char* aantal;  // of 32767 characters each: 1025 are just over half of the budget
        bool gelezen;
    };
    const Geval gevallen[] = {
        {"inline", "1025", true},          {"shared+inline", "2050", false}, {"str+e", "2050", false},
        {"n+inline", "2050", false},       {"label", "1025", true},          {"sst+label", "2050", false},
        {"rstring+string", "2050", false},
    };
    for (const Geval& g : gevallen) {
        const QString soort = QString::fromLatin1(g.soort);
        SCOPED_TRACE((soort + u' ' + QLatin1StringView(g.aantal)).toStdString());
        TempDir dir;
        const bool xls = soort.startsWith(u"label") || soort.startsWith(u"rstring") || soort.startsWith(u"sst");
        const QString pad = dir.path(QStringLiteral("teksten.") + QString::fromLatin1(xls ? "xls" : "xlsx"));
        ASSERT_TRUE(maak({QStringLiteral("texts"), pad, soort, QString::fromLatin1(g.aantal), QStringLiteral("32767")}));
        const LoadResult r = load(pad, xls ? Kind::Xls : Kind::Xlsx);
        if (g.gelezen) {
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(r.sheet.lastRow(), 1024);
            EXPECT_EQ(r.sheet.field(1024, 0), QStringLiteral("0001024 ") + QString(32767 - 8, u'x'));
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(u"too many texts")) << r.error.left(200).toStdString();
        EXPECT_EQ(r.sheet.storedCells(), 0u);
    }
}

// A text counts against the budget once for itself and once more for every further text cell
// that names it; a cell replaced at its place gives its name back. The name beyond the budget is
// refused and said to be so, and so is a new text while the names fill the budget.
TEST_F(WorkbookReaderTest, EveryCellThatNamesATextCountsAgainstTheBudget) {
    Sheet s;
    const auto lengte = qsizetype(kMaxTextChars / 4);
    const int t = s.addText(QString(lengte, u'a'));
    ASSERT_EQ(t, 0);
    Cell tekst;
    tekst.type = CellType::Text;
    tekst.text = t;
    Cell getal;
    getal.type = CellType::Number;
    getal.number = 1.0;
    struct Stap {
        int rij, kolom;
        bool isTekst, geplaatst;
        std::uint64_t gebruikt;  // in units of the text's length
    };
    const Stap stappen[] = {
        {0, 0, true, true, 1},  {0, 1, true, true, 2},  {0, 1, true, true, 2},  // the same place again
        {1, 0, true, true, 3},  {1, 1, true, true, 4},  {2, 0, true, false, 4},  // the budget is full
        {0, 1, false, true, 3}, {2, 0, true, true, 4},  {2, 0, false, true, 3},
    };
    for (const Stap& st : stappen) {
        SCOPED_TRACE(testing::Message() << st.rij << "," << st.kolom << (st.isTekst ? " text" : " number"));
        EXPECT_EQ(s.set(st.rij, st.kolom, st.isTekst ? tekst : getal), st.geplaatst);
        EXPECT_EQ(s.refusedForTexts(), !st.geplaatst);
        EXPECT_EQ(s.textBudgetUsed(), st.gebruikt * std::uint64_t(lengte));
        EXPECT_EQ(s.textChars(), std::uint64_t(lengte));
    }
    EXPECT_EQ(s.cell(2, 0).type, CellType::Number);
    // With the names at the budget less one text's length, a new text fits up to the budget.
    ASSERT_TRUE(s.set(3, 0, tekst));
    EXPECT_EQ(s.addText(u"b"), -1);
    ASSERT_TRUE(s.set(3, 0, getal));
    EXPECT_EQ(s.addText(u"b"), 1);
    EXPECT_TRUE(s.namesTextsAgain());
}

// Workbooks whose cells all name one shared text: as many names as the budget holds are read, one
// more and the workbook is refused with the message of the names, its cells not kept.
TEST_F(WorkbookReaderTest, ASharedTextNamedByManyCellsIsReadWithinTheBudget) {
    struct Geval {
        const char* soort;
        int rijen, kolommen, lengte;
        bool gelezen;
    };
    // 2048 names of a text of 32767 characters are within the budget, 2049 are not.
    const Geval gevallen[] = {
        {"xlsx", 32, 64, 32767, true}, {"xlsx", 3, 683, 32767, false},  // 2048 and 2049 names
        {"xls", 8, 256, 32767, true},  {"xls", 10, 205, 32767, false},  // 2048 and 2050 names
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(testing::Message() << g.soort << " " << g.rijen << "x" << g.kolommen << " of " << g.lengte);
        TempDir dir;
        const QString pad = dir.path(QStringLiteral("gedeeld.") + QLatin1StringView(g.soort));
        ASSERT_TRUE(maak({QStringLiteral("named"), pad, QString::number(g.rijen), QString::number(g.kolommen),
                          QString::number(g.lengte)}));
        const bool xls = QLatin1StringView(g.soort) == u"xls";
        const LoadResult r = load(pad, xls ? Kind::Xls : Kind::Xlsx);
        if (g.gelezen) {
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(r.sheet.lastRow(), g.rijen - 1);
            EXPECT_EQ(r.sheet.textCount(), 1);
            const Cell& c = r.sheet.cell(g.rijen - 1, g.kolommen - 1);
            EXPECT_EQ(r.sheet.textLength(c), g.lengte);
            EXPECT_EQ(r.sheet.text(c, 12), QStringLiteral("%1 yyyy").arg(g.lengte, 7, 10, QLatin1Char('0')));
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, Reason::TooManyTextNames);
        EXPECT_EQ(r.error, u"The cells of the workbook name more than 67108864 characters of text together (a text "
                           u"counts once for every cell that names it); it is not read.");
        EXPECT_EQ(r.sheet.storedCells(), 0u);
    }
}

// A workbook has one table of shared texts. One whose relationships name two is refused, the
// part that names them in the message: a text number could mean a text of either.
TEST_F(WorkbookReaderTest, TwoTablesOfSharedTextsAreRefused) {
    TempDir dir;
    const QString een = dir.path(QStringLiteral("een.xlsx")), twee = dir.path(QStringLiteral("twee.xlsx"));
    ASSERT_TRUE(maak({QStringLiteral("attributes"), een, QStringLiteral("sheet"), QStringLiteral("0")}));
    ASSERT_TRUE(maak({QStringLiteral("twoshared"), twee}));
    const LoadResult gelezen = load(een, Kind::Xlsx);
    ASSERT_TRUE(gelezen.ok) << gelezen.error.toStdString();
    EXPECT_EQ(gelezen.sheet.field(0, 1), u"gedeeld");
    const LoadResult r = load(twee, Kind::Xlsx);
    EXPECT_FALSE(r.ok) << r.sheet.field(0, 1).toStdString();
    EXPECT_EQ(r.reason, Reason::SharedTablesTwice);
    EXPECT_EQ(r.error, u"Part xl/_rels/workbook.xml.rels of the workbook names more than one table of shared texts; it "
                       u"is not read.");
    EXPECT_EQ(r.sheet.storedCells(), 0u);
}

// Few texts of every kind are read as they are.
TEST_F(WorkbookReaderTest, TextsOfEveryKindAreRead) {
    for (const char* soort : {"shared", "inline", "str", "e", "n", "shared+inline", "label", "rstring", "string", "sst",
                              "sst+label"}) {
        SCOPED_TRACE(soort);
        TempDir dir;
        const QString s = QString::fromLatin1(soort);
        const bool xls = s == u"label" || s == u"rstring" || s == u"string" || s.startsWith(u"sst");
        const QString pad = dir.path(QStringLiteral("teksten.") + QString::fromLatin1(xls ? "xls" : "xlsx"));
        ASSERT_TRUE(maak({QStringLiteral("texts"), pad, s, QStringLiteral("4"), QStringLiteral("2000")}));
        const LoadResult r = load(pad, xls ? Kind::Xls : Kind::Xlsx);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.sheet.lastRow(), 3);
        for (int rij = 0; rij < 4; ++rij) {
            const Cell& c = r.sheet.cell(rij, 0);
            const QString tekst = QStringLiteral("%1 ").arg(rij, 7, 10, QLatin1Char('0')) + QString(2000 - 8, u'x');
            EXPECT_EQ(r.sheet.text(c), tekst) << rij;
            EXPECT_EQ(c.type, s == u"e" || s == u"n" ? CellType::Error : CellType::Text) << rij;
        }
    }
}

namespace {

// A workbook read by the reader in a process of its own: how it ended, its message or used range,
// the most memory it held and how long it took.
struct Apart {
    int exit = -1;
    QByteArray uit;
    long megabytes = 0;
    double seconden = 0;
};

Apart leesApart(const char* soortNaam, const QString& pad) {
    Apart a;
    const QByteArray lezer = QByteArrayLiteral(KASTREL_READ_WORKBOOK), bestand = QFile::encodeName(pad);
    const QByteArray soort(soortNaam);
    char* argv[] = {const_cast<char*>(lezer.constData()), const_cast<char*>(soort.constData()),
                    const_cast<char*>(bestand.constData()), nullptr};
    int uit[2];
    if (pipe(uit) != 0) return a;
    posix_spawn_file_actions_t acties;
    posix_spawn_file_actions_init(&acties);
    posix_spawn_file_actions_adddup2(&acties, uit[1], 1);
    posix_spawn_file_actions_addclose(&acties, uit[0]);
    QElapsedTimer klok;
    klok.start();
    pid_t kind = 0;
    const int gestart = posix_spawn(&kind, argv[0], &acties, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acties);
    close(uit[1]);
    if (gestart != 0) {
        close(uit[0]);
        return a;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(uit[0], buffer, sizeof buffer)) > 0;) a.uit.append(buffer, n);
    close(uit[0]);
    int status = 0;
    if (waitpid(kind, &status, 0) != kind || !WIFEXITED(status)) return a;
    a.seconden = double(klok.elapsed()) / 1000.0;
    a.exit = WEXITSTATUS(status);
    // The reader's last line: the most memory its own program held (what the spawning process
    // held before does not count, as it would in the resource use of the child).
    const qsizetype regel = a.uit.lastIndexOf("peak ");
    if (regel >= 0) {
        a.megabytes = a.uit.mid(regel + 5).trimmed().toLong() / 1024;
        a.uit.truncate(regel);
    }
    return a;
}

}  // namespace

// The workbook of 2100 inline texts of 32767 characters each (about 100 kB) is refused, and the
// reader, run in a process of its own, never holds more than 500 MB while it refuses it.
TEST_F(WorkbookReaderTest, InlineTextsAreRefusedWithinTheirMemory) {
    TempDir dir;
    const QString pad = dir.path(QStringLiteral("inline.xlsx"));
    ASSERT_TRUE(maak({QStringLiteral("texts"), pad, QStringLiteral("inline"), QStringLiteral("2100"), QStringLiteral("32767")}));
    EXPECT_LT(QFileInfo(pad).size(), 1 << 20);
    const Apart a = leesApart("xlsx", pad);
    EXPECT_EQ(a.exit, 1) << a.uit.toStdString();  // refused
    EXPECT_TRUE(a.uit.contains("too many texts")) << a.uit.toStdString();
    EXPECT_GT(a.megabytes, 0);
#if !defined(__SANITIZE_ADDRESS__)
    // A sanitizer's shadow memory would count too.
    EXPECT_LT(a.megabytes, 500) << a.megabytes << " MB";
#endif
}

// Crafted workbooks of at most a few megabytes that once made the reader hold far more than their
// caps allow: an element with millions of attributes, thousands of relationships of long types,
// rows of one cell after rows of many, and every cap reached at once. Each is read or refused with
// its message, the reader in a process of its own, within the memory given (never above 500 MB).
TEST_F(WorkbookReaderTest, CraftedWorkbooksStayWithinTheirMemory) {
    struct Geval {
        QStringList maak;  // the generator's arguments after the file
        const char* soort;
        const char* uit;  // what the reader prints: its message, or the used range
        long megabytes;
    };
    const Geval gevallen[] = {
        // 19 million empty attributes in one element of a part of 95 MB.
        {{"attributes", "sheet", "19000000"}, "xlsx",
         "Part xl/worksheets/sheet1.xml of the workbook has an element with more than 1000 attributes", 130},
        {{"attributes", "shared", "19000000"}, "xlsx",
         "Part xl/sharedStrings.xml of the workbook has an element with more than 1000 attributes", 130},
        // 45,000 relationships of 2000 characters (a part of 93 MB) before the workbook's own.
        {{"relations", "45000", "2000"}, "xlsx", "0 0 0 2", 130},
        // 49,500 pairs of rows of 1 and of 200 cells; 32767 pairs of 1 and 256 cells in an .xls: their
        // cells come up to the cap and the used range is too large.
        {{"widths", "49500", "200"}, "xlsx", "The used range of the sheet has more than 10000000 cells; it is not read.", 250},
        {{"widths", "32767", "256"}, "xls", "The used range of the sheet has more than 10000000 cells; it is not read.", 220},
        // Every part just within its size, 2,000,000 texts, 9,980,002 cells, elements of 1000
        // attributes, 45,000 relationships of long types: read.
        {{"allcaps"}, "xlsx", "0 998 0 10000", 500},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.maak.join(u' ').toStdString());
        TempDir dir;
        const QString pad = dir.path(QStringLiteral("werkmap.") + QLatin1StringView(g.soort));
        ASSERT_TRUE(maak(QStringList{g.maak.first(), pad} + g.maak.mid(1)));
        EXPECT_LT(QFileInfo(pad).size(), 2 << 20);
        const Apart a = leesApart(g.soort, pad);
        EXPECT_TRUE(a.uit.contains(g.uit)) << a.uit.left(300).toStdString();
        EXPECT_EQ(a.exit, a.uit.startsWith("0 ") ? 0 : 1) << a.uit.left(300).toStdString();
        std::printf("%s: %ld MB, %.2f s\n", qPrintable(g.maak.join(u' ')), a.megabytes, a.seconden);
        EXPECT_GT(a.megabytes, 0);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(a.megabytes, g.megabytes);
#endif
    }
}

// An .xls of 35,000 rows of 256 blank cells (8,960,000, all but the cap), written column by column,
// is read whole and within the memory of the same cells written row by row: every row grows a
// cell at a time, and the room the rows hold stays within the cap.
TEST_F(WorkbookReaderTest, XlsCellsColumnByColumnStayWithinTheMemoryOfTheirRows) {
    long megabytes[2] = {};
    for (const char* volgorde : {"rows", "columns"}) {
        SCOPED_TRACE(volgorde);
        TempDir dir;
        const QString pad = dir.path(QStringLiteral("kolommen.xls"));
        ASSERT_TRUE(maak({QStringLiteral("xlscolumns"), pad, QStringLiteral("35000"), QLatin1StringView(volgorde)}));
        const Apart a = leesApart("xls", pad);
        EXPECT_EQ(a.exit, 0) << a.uit.left(300).toStdString();
        EXPECT_TRUE(a.uit.startsWith("0 34999 0 256")) << a.uit.left(300).toStdString();
        std::printf("%s: %ld MB, %.2f s\n", volgorde, a.megabytes, a.seconden);
        megabytes[volgorde[0] == 'c'] = a.megabytes;
    }
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(megabytes[1], megabytes[0] + megabytes[0] / 10);
    EXPECT_LT(megabytes[1], 500);
#endif
}

// An element may have as many attributes as are read; one more in any part and the workbook is
// refused with the part named. A value the reader keeps is at most 4096 characters long.
TEST_F(WorkbookReaderTest, AttributesAndTheirLengthsAreBounded) {
    struct Deel {
        const char* naam;
        int eigen;  // the attributes the element has of its own
    };
    for (const Deel d : {Deel{"package", 3}, Deel{"workbook", 3}, Deel{"rels", 3}, Deel{"shared", 0}, Deel{"styles", 1},
                         Deel{"sheet", 1}}) {
        SCOPED_TRACE(d.naam);
        TempDir dir;
        const QString veel = dir.path(QStringLiteral("veel.xlsx")), teveel = dir.path(QStringLiteral("teveel.xlsx"));
        // 1000 attributes in all, and one more.
        const QString deel = QLatin1StringView(d.naam);
        ASSERT_TRUE(maak({QStringLiteral("attributes"), veel, deel, QString::number(1000 - d.eigen)}));
        ASSERT_TRUE(maak({QStringLiteral("attributes"), teveel, deel, QString::number(1001 - d.eigen)}));
        const LoadResult gelezen = load(veel, Kind::Xlsx);
        ASSERT_TRUE(gelezen.ok) << gelezen.error.toStdString();
        EXPECT_EQ(gelezen.sheet.field(0, 0), u"ok");
        EXPECT_EQ(gelezen.sheet.field(0, 1), u"gedeeld");
        const LoadResult geweigerd = load(teveel, Kind::Xlsx);
        EXPECT_FALSE(geweigerd.ok);
        EXPECT_TRUE(geweigerd.error.contains(u"has an element with more than 1000 attributes; the workbook is not read"))
            << geweigerd.error.toStdString();
        EXPECT_EQ(geweigerd.sheet.storedCells(), 0u);
    }
    struct Lengte {
        int tekens;
        bool gelezen;
    };
    for (const Lengte l : {Lengte{4096, true}, Lengte{4097, false}}) {
        SCOPED_TRACE(l.tekens);
        TempDir dir;
        const QString pad = dir.path(QStringLiteral("lang.xlsx"));
        ASSERT_TRUE(maak({QStringLiteral("relations"), pad, QStringLiteral("1"), QString::number(l.tekens)}));
        const LoadResult r = load(pad, Kind::Xlsx);
        ASSERT_EQ(r.ok, l.gelezen) << r.error.toStdString();
        if (r.ok) {
            // Of two relationships with the sheet's id the last counts.
            EXPECT_EQ(r.sheet.field(0, 0), u"ok");
            continue;
        }
        EXPECT_EQ(r.error, u"Part xl/_rels/workbook.xml.rels of the workbook has an attribute value of more than 4096 "
                           u"characters; the workbook is not read.");
    }
}

// Texts longer than the slices the reader decodes them in (of characters of three bytes, so that
// they stay within what a cell holds), with a character of two, three or four bytes across the end
// of the first slice at each of its places: read whole, as inline and as shared texts.
TEST_F(WorkbookReaderTest, ACharacterAcrossTheSliceOfALongTextIsKept) {
    TempDir dir;
    const QString pad = dir.path(QStringLiteral("grens.xlsx"));
    ASSERT_TRUE(maak({QStringLiteral("split"), pad}));
    const LoadResult r = load(pad, Kind::Xlsx);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    int rij = 1;
    for (const char32_t teken : {U'\u00e9', U'\u20ac', U'\U0001F600'}) {
        const QString t = QString::fromUcs4(&teken, 1);
        const int bytes = int(t.toUtf8().size());
        for (int voor = 1; voor < bytes; ++voor, ++rij) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes, " << voor << " before the end");
            const QString verwacht =
                QString(21000, u'\u20ac') + QString(65536 - voor - 63000, u'x') + t + QString(5000, u'z') + t;
            EXPECT_EQ(r.sheet.field(rij, 0), verwacht);
            EXPECT_EQ(r.sheet.field(rij, 1), verwacht);
        }
    }
    EXPECT_EQ(rij, 7);
    EXPECT_EQ(r.sheet.lastRow(), 6);
}
