// The workbook import on sheets built in the test: recognition, processing options, row filters,
// costs, the end-of-import reports and the closing of the statement header.
#include "core/TextHelpers.h"
#include "import/ImporteerExcel.h"
#include "import/Rekeningstand.h"
#include "import/Saldo.h"
#include "tests/import/EngineTestSupport.h"
#include "settings/Language.h"
#include "tests/support/ProgramTexts.h"

#include <QDir>
#include <QProcess>

#include <algorithm>

using namespace Conversie;
using namespace Conversie::workbook;
using namespace enginetest;

namespace {

// A cell of a test table.
struct W {
    CellType type = CellType::Empty;
    double number = 0.0;
    bool date = false;
    const char* text = nullptr;
};
W t(const char* s) { return {CellType::Text, 0.0, false, s}; }
W g(double x) { return {CellType::Number, x}; }
W d(int y, int m, int dag) { return {CellType::Number, numberFromDate(QDate(y, m, dag), 0), true}; }
const W leeg{};
const W blanco{CellType::Blank};
const W waar{CellType::Boolean, 1.0};
const W fout{CellType::Error, 0.0, false, "#N/A"};

LoadResult blad(const std::vector<std::vector<W>>& rijen, int rij0 = 0, int kolom0 = 0) {
    LoadResult r;
    r.ok = true;
    for (std::size_t i = 0; i < rijen.size(); ++i) {
        for (std::size_t j = 0; j < rijen[i].size(); ++j) {
            const W& w = rijen[i][j];
            if (w.type == CellType::Empty) continue;
            Cell c;
            c.type = w.type;
            c.number = w.number;
            c.dateFormat = w.date;
            if (w.text) c.text = r.sheet.addText(u8(w.text));
            EXPECT_TRUE(r.sheet.set(rij0 + int(i), kolom0 + int(j), c));
        }
    }
    EXPECT_TRUE(r.sheet.finish());
    return r;
}

// Four columns: date, amount, name, description; the sign follows the amount.
const char* const kRegel = "{4}{0}{0}I{5}Datum{0}{0}E";
const char* const kLayout = "D5B1N1O1X3";
const std::vector<W> kKop = {t("Datum"), t("Bedrag"), t("Naam"), t("Omschrijving")};

std::vector<std::vector<W>> metKop(std::vector<std::vector<W>> rijen) {
    rijen.insert(rijen.begin(), kKop);
    return rijen;
}

QStringList dashesEnd() { return {QString(), QString(54, u'-')}; }

}  // namespace

class WorkbookImportTest : public EngineTest {
protected:
    void importeer(const LoadResult& r) { ImporteerWerkmap(r, QStringLiteral("afschrift.xlsx")); }
};

TEST_F(WorkbookImportTest, RowsBecomeTransactions) {
    definities({{kRegel, "R2E", kLayout, "Bank"}});
    importeer(blad(metKop({
        {d(2024, 1, 31), g(-12.5), t("Jansen"), t("Huur")},
        {d(2024, 2, 1), g(1000), t("Werkgever"), t("Salaris")},
    })));
    ASSERT_EQ(iAantalTransacties, 2);
    EXPECT_EQ(rij(1), u"240131  12,50 D | Jansen |  |  |  Huur |  | ");
    EXPECT_EQ(rij(2), u"240201  1000,00 C | Werkgever |  |  |  Salaris |  | ");
    EXPECT_TRUE(bImportGelukt);
    EXPECT_DOUBLE_EQ(dTotaal, 987.5);
    EXPECT_EQ(sEersteDatum, u"240131");
    EXPECT_EQ(sLaatsteDatum, u"240201");
    EXPECT_EQ(sValuta, u"EUR");
    EXPECT_EQ(sExcelBanknaam, u"Bank");
    EXPECT_EQ(recorder.progressTexts, QStringList{"Bank herkend"});
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(sVelden.ubound(), -1);  // the field list is empty afterwards
}

TEST_F(WorkbookImportTest, RecognitionRules) {
    struct Geval {
        const char* regel;
        bool genomen;
    };
    const Geval gevallen[] = {
        {"{4}{0}{0}I{5}Datum{0}{0}E", true},
        {"{4}{0}{0}E{0}{0}I{5}Datum", true},          // E first
        {"{4}{0}{0}I{5}Datum", false},                // no E: a rule for text files
        {"{4}{0}{0}I{5}Fout!{0}{0}E", false},         // E after a failing condition is never read
        {"{3}{0}{0}I{5}Datum{0}{0}E", false},         // another last column
        {"{5}{0}{0}I{5}Datum{0}{0}E", false},
        {"{4}", false},                               // the first character alone
        {"{4}{2}{1}I{6}Jansen{0}{0}E", true},         // rows and columns of the sheet itself
        {"{4}{0}{0}L{5}{0}{0}E", true},
        {"{4}{0}{0}L{4}{0}{0}E", false},
        {"{4}{1}{0}C{3}dra{0}{0}E", true},
        {"{4}{3}{0}O{5}Debet{12}Omschrijving{0}{0}E", true},
        {"{4}{3}{0}O{5}Debet{13}Omschrijving {0}{0}E", false},  // a trailing blank counts
        {"{4}{1}{0}B{6}Be/rag{0}{0}E", true},          // "/" stands for any one character
        {"{4}{1}{0}B{6}Be/r/g{0}{0}E", false},         // only the first "/" does
        {"{4}{1}{0}B{7}Bedrage{0}{0}E", false},        // the cell is shorter
        {"{4}{2}{0}B{4}Na\u20AC\u20AC{0}{0}E", false},  // "Naam" against "Na"
        {"{4}{0}{0}K{0}{0}{0}E", true},
        {"{4}{0}{0}K{1}{0}{0}E", false},
        {"{4}{0}{0}U{0}{0}I{5}Datum{0}{0}E", true},    // an unknown letter is stepped over alone
        {"{4}{0}{0}E{0}{0}I{9}Dat", false},            // a text cut short by the end of the rule
        {"{4}{0}{0}I{5}Datum{0}{0}", false},           // a condition without its letter
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.regel);
        ErrorLog::Reset();
        definities({{g.regel, "R2E", kLayout, "Bank"}});
        importeer(blad(metKop({{d(2024, 1, 31), ::g(5), t("Jansen"), t("x")}})));
        EXPECT_EQ(sExcelBanknaam, g.genomen ? u"Bank" : u"ONBEKEND");
        EXPECT_EQ(iAantalTransacties, g.genomen ? 1 : 0);
        EXPECT_EQ(bImportGelukt, g.genomen);
    }
}

TEST_F(WorkbookImportTest, BWithCharactersOutsideAscii) {
    // Both sides lose them after the cell is cut to the stored length.
    definities({{"{2}{0}{0}B{4}Na\u20ACa{0}{0}E", "R2E", "D5B1X3", "Bank"}});
    importeer(blad({{t("Na\u20ACam"), t("x")}, {d(2024, 1, 1), g(1)}}));
    EXPECT_EQ(sExcelBanknaam, u"Bank");
}

TEST_F(WorkbookImportTest, TheFirstRuleThatHoldsWins) {
    definities({{"{4}{0}{0}C{1}D", "R2E", kLayout, "Tekst"},
                {"{4}{0}{0}C{3}Dat{0}{0}E", "R2E", kLayout, "Eerste"},
                {kRegel, "R2E", kLayout, "Tweede"}});
    importeer(blad(metKop({{d(2024, 1, 31), g(5), t("Jansen"), t("x")}})));
    EXPECT_EQ(sExcelBanknaam, u"Eerste");
}

TEST_F(WorkbookImportTest, AnEmptyCodeIsNoRecognition) {
    definities({{kRegel, "", kLayout, "Leeg"}});
    importeer(blad(metKop({{d(2024, 1, 31), g(5), t("Jansen"), t("x")}})));
    EXPECT_EQ(iAantalTransacties, 0);
    EXPECT_EQ(log().value(2), u"Banknaam / name.     : Leeg");
    EXPECT_EQ(log().value(3), u"Herkencode                : D5B1N1O1X3");

    // BANKINGEVEN puts A5 in front, and the rows are read.
    ErrorLog::Reset();
    bBatchModus = true;
    sBatchBankacc = QStringLiteral("BE12");
    INIschrijf(QStringLiteral("BANKINGEVEN"), 1, QStringLiteral("true"), false);
    importeer(blad(metKop({{d(2024, 1, 31), g(5), t("Jansen"), t("x")}})));
    EXPECT_EQ(iAantalTransacties, 1);
    EXPECT_EQ(sBankrekening, u"BE12");
}

TEST_F(WorkbookImportTest, OwnAccount) {
    const auto rijen = metKop({{d(2024, 1, 31), g(5), t("A"), t("x")}, {d(2024, 2, 1), g(6), t("B"), t("y")}});
    struct Geval {
        const char* code;
        const char* bankinggeven;
        bool batch;
        bool antwoord;
        int vragen;
        int transacties;
        const char* rekening;
    };
    const Geval gevallen[] = {
        {"R2EA5", "", false, true, 1, 2, "NL99TEST0000000001"},  // asked once, on the first row
        {"R2EA5", "", false, false, 1, 0, ""},                   // not given: the import stops
        {"R2EA5", "", true, false, 0, 2, "BE12"},                // batch: the command line
        {"R2E", "true", false, true, 1, 2, "NL99TEST0000000001"},
        {"R2EA5", "true", false, true, 1, 2, "NL99TEST0000000001"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.code) + " " + g.bankinggeven + (g.batch ? " batch" : ""));
        ErrorLog::Reset();
        recorder.messages.clear();
        recorder.accountRequests = 0;
        recorder.accountAnswers.clear();
        if (g.antwoord) recorder.accountAnswers = {{QStringLiteral("NL99TEST0000000001"), QStringLiteral("EUR")}};
        bBatchModus = g.batch;
        sBatchBankacc = g.batch ? QStringLiteral("BE12") : QString();
        INIschrijf(QStringLiteral("BANKINGEVEN"), 1, u8(g.bankinggeven), false);
        definities({{kRegel, g.code, kLayout, "Bank"}});
        importeer(blad(rijen));
        EXPECT_EQ(recorder.accountRequests, g.vragen);
        EXPECT_EQ(iAantalTransacties, g.transacties);
        EXPECT_EQ(sBankrekening, u8(g.rekening));
        if (g.transacties == 0) {
            // Interface text 152, no report, no closing.
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.messages[0].text, u"Geen rekening");
            EXPECT_TRUE(log().isEmpty());
            EXPECT_FALSE(bImportGelukt);
            EXPECT_EQ(sValuta, u"");
        }
    }
}

// The balance options read a number cell of the row on which they are read.
TEST_F(WorkbookImportTest, Balances) {
    bBatchModus = true;
    struct Geval {
        const char* code;
        std::vector<std::vector<W>> rijen;  // below the header
        const char* saldo;
        bool begin;
        int transacties;
    };
    auto rij = [](W bedrag, const char* teken, W saldo) {
        return std::vector<W>{d(2024, 1, 31), bedrag, t(teken), saldo};
    };
    std::vector<std::vector<W>> elf;  // rows 2 to 10, then row 11 with the balance
    for (int i = 0; i < 9; ++i) elf.push_back({t("voorblad")});
    const Geval gevallen[] = {
        {"R2EW002B103", {rij(g(250), "C", g(1000))}, "1000,00", true, 1},
        {"R2EW002B103", {rij(g(-0.5), "D", g(-0.5))}, "-0,50", true, 1},
        {"R2EW002B403", {rij(g(250), "C", g(1000))}, "750,00", true, 1},
        {"R2EW002B403", {rij(g(250), "D", g(1000))}, "1250,00", true, 1},
        {"R2EW002B503", {rij(g(100), "D", g(1234.5))}, "-1134,50", true, 1},
        {"R2EW002F103", {rij(g(100), "D", g(99.99))}, "99,99", false, 1},
        {"R2EW002F203", {rij(g(100), "D", g(99.99))}, "", false, 1},    // a variant F does not know
        {"R2EW003B103", {rij(g(1), "C", g(1)), rij(g(2), "C", g(2))}, "2,00", true, 2},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.code);
        ErrorLog::Reset();
        definities({{"{4}{0}{0}I{5}Datum{0}{0}E", g.code, "D5B1X1**", "Bank"}});
        importeer(blad(metKop(g.rijen)));
        EXPECT_EQ(sSaldo, u8(g.saldo));
        EXPECT_EQ(bSaldoIsBegin, g.begin);
        EXPECT_EQ(iAantalTransacties, g.transacties);
    }

    // RR11 ... W011B416: the balance of sheet row 11, column index 16.
    std::vector<std::vector<W>> breed = {{t("Datum")}};
    for (int i = 1; i < 10; ++i) breed.push_back({t("voorblad")});
    std::vector<W> elfde(17);
    elfde[0] = d(2024, 3, 1);
    elfde[1] = ::g(250);
    elfde[2] = t("C");
    elfde[16] = ::g(1000);
    breed.push_back(elfde);
    definities({{"{17}{0}{0}I{5}Datum{0}{0}E", "RR11EA5W011B416", "D5B1X1", "Bank"}});
    importeer(blad(breed));
    EXPECT_EQ(sSaldo, u"750,00");
    EXPECT_TRUE(bSaldoIsBegin);
    EXPECT_EQ(iAantalTransacties, 1);  // the rows before 11 are skipped

    // A W whose row lies above the first row read holds the balance back for the whole import.
    ErrorLog::Reset();
    definities({{"{4}{0}{2}I{5}Datum{0}{0}E", "R2EW002B103", "D5B1X1**", "Bank"}});
    importeer(blad(metKop({{d(2024, 1, 31), ::g(5), t("C"), ::g(10)}}), 2));
    EXPECT_EQ(sSaldo, u"");
    EXPECT_EQ(sBedrag[iAantalTransacties], u"5,00");

    // A balance cell without a number sets no balance.
    ErrorLog::Reset();
    definities({{"{4}{0}{0}I{5}Datum{0}{0}E", "R2EW002B103", "D5B1X1**", "Bank"}});
    importeer(blad(metKop({{d(2024, 1, 31), ::g(5), t("C"), t("1.000,00")}})));
    EXPECT_EQ(sSaldo, u"");
    EXPECT_EQ(logRegelsMet("geen getal"), 1);
}

// A balance option on the first data row, its rows oldest first and newest first: the opening is
// the balance before the oldest row and the closing the balance after the newest, whichever way the
// rows run. B1 holds the balance before its row, B4 and F1 the one after it, B5 that one negated.
TEST_F(WorkbookImportTest, TheBalancesOfTheFirstRowAreTheSheetsOwnInEitherOrder) {
    bBatchModus = true;
    struct Geval {
        const char* code;
        double saldi[3];  // the balance cells, oldest row first
    };
    const Geval gevallen[] = {
        {"R2EW002B103", {100, 110, 107}},
        {"R2EW002B403", {110, 107, 127}},
        {"R2EW002B503", {-110, -107, -127}},
        {"R2EW002F103", {110, 107, 127}},
    };
    for (const Geval& geval : gevallen) {
        std::vector<std::vector<W>> rijen = {
            {d(2024, 1, 1), g(10), t("C"), g(geval.saldi[0])},
            {d(2024, 1, 2), g(3), t("D"), g(geval.saldi[1])},
            {d(2024, 1, 5), g(20), t("C"), g(geval.saldi[2])},
        };
        for (const bool nieuwsteEerst : {false, true}) {
            SCOPED_TRACE(std::string(geval.code) + (nieuwsteEerst ? " newest first" : " oldest first"));
            if (nieuwsteEerst) std::reverse(rijen.begin(), rijen.end());
            ErrorLog::Reset();
            definities({{"{4}{0}{0}I{5}Datum{0}{0}E", geval.code, "D5B1X1**", "Bank"}});
            importeer(blad(metKop(rijen)));
            ASSERT_EQ(iAantalTransacties, 3);
            const std::optional<qint64> begin = Kastrel::BeginsaldoUitBestand();
            ASSERT_TRUE(begin.has_value());
            EXPECT_EQ(*begin, 10000);
            EXPECT_EQ(*begin + Kastrel::iCentenUitTotaal(dTotaal), 12700);
            EXPECT_EQ(LaatsteImportTelling().iSaldoRegel, 2);
            EXPECT_TRUE(log().isEmpty()) << log().join(u'\n').toStdString();
        }
    }
}

TEST_F(WorkbookImportTest, RowFilters) {
    bBatchModus = true;
    auto rij = [](const char* naam, const char* oms) { return std::vector<W>{d(2024, 1, 31), g(1), t(naam), t(oms)}; };
    struct Geval {
        const char* code;
        std::vector<std::vector<W>> rijen;  // below the header
        QStringList namen;                  // the names of the transactions
    };
    const Geval gevallen[] = {
        // Rows before the one holding the start text are skipped; the first data row is 3.
        {"R2EA5N212BestelnummerN501",
         {rij("a", "x"), rij("b", "x"), rij("c", "Bestelnummer 17"), rij("d", "x")},
         {"c", "d"}},
        {"R3EA5A907", {rij("a", "x"), rij("b", ""), rij("c", "x")}, {"c"}},
        {"R2EA5N209BonnummerN328Bonnummer|. Zettle-toeslagen",
         {rij("a", "x"), rij("b", "Bonnummer"), rij("c", "x"), rij("d", ". Zettle-toeslagen"), rij("e", "x")},
         {"c", "e"}},
        // The count 18 runs past the end: the stop text is the 17 characters that are there.
        {"R2EA5N318Balans naar voren", {rij("a", "Balans naar voren"), rij("b", "x")}, {"b"}},
        // Start and stop text alike: the row that holds it empties the start text and is skipped.
        {"R1EN206DeviesN306Devies",
         {rij("a", "x"), rij("b", "Devies"), rij("c", "x"), rij("d", "Devies USD"), rij("e", "x")},
         {"c", "e"}},
        {"RX", {rij("a", "x")}, {"a"}},  // not a digit: first data row 0, the X consumed
        {"R2E", {{blanco, leeg, blanco}, rij("a", "x"), {}}, {"a"}},  // blank rows are skipped
        {"R2", {{blanco, blanco, blanco, blanco}, rij("a", "x")}, {"a"}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.code);
        definities({{kRegel, g.code, kLayout, "Bank"}});
        importeer(blad(metKop(g.rijen)));
        QStringList namen;
        for (int i = 1; i <= iAantalTransacties; ++i) namen << sNaam[i];
        EXPECT_EQ(namen, g.namen);
    }
}

TEST_F(WorkbookImportTest, TypeColumnAndRequiredType) {
    definities({{"{5}{0}{0}I{5}Datum{0}{0}E", "R2EA9-1", "D5B1N1M1X1", "Bank"}});
    bBatchModus = true;
    importeer(blad({
        {t("Datum"), t("Bedrag"), t("Naam"), t("Type"), t("DC")},
        {d(2024, 1, 1), g(-12.5), t("a"), t("/"), t("C")},
        {d(2024, 1, 2), g(0.5), t("b"), t("/"), t("D")},
        {d(2024, 1, 3), g(0), t("c"), t("/"), t("C")},
        {d(2024, 1, 4), g(7), t("d"), leeg, t("C")},  // no type: skipped
        {d(2024, 1, 5), g(8), t("e"), t("x"), t("D")},
    }));
    EXPECT_EQ(bedragen(), (QStringList{"12,50 D", "0,50 C", "0,00 D", "8,00 D"}));
}

namespace {

// The account window with its force-currency box ticked.
class ForcingHost : public RecordingHost {
public:
    bool askAccount(QString& account, QString& currency) override {
        const bool gegeven = RecordingHost::askAccount(account, currency);
        if (gegeven) Conversie::bForceerValuta = true;
        return gegeven;
    }
};

}  // namespace

TEST_F(WorkbookImportTest, AForcedCurrencyHoldsForTheWholeImport) {
    ForcingHost host;
    host.accountAnswers = {{QStringLiteral("NL99TEST0000000001"), QStringLiteral("EUR")}};
    setHost(&host);
    definities({{"{4}{0}{0}I{5}Datum{0}{0}E", "R2EA5", "D5B1V1N1X3", "Bank"}});
    importeer(blad({
        {t("Datum"), t("Bedrag"), t("Valuta"), t("Naam")},
        {d(2024, 1, 1), g(1), t("EUR"), t("a")},
        {d(2024, 1, 2), g(2), t("USD"), t("b")},
        {d(2024, 1, 3), g(3), t("EUR"), t("c")},
    }));
    setHost(&recorder);
    EXPECT_EQ(bedragen(), (QStringList{"1,00 C", "3,00 C"}));
    EXPECT_EQ(sValuta, u"EUR");
}

TEST_F(WorkbookImportTest, CostRows) {
    bBatchModus = true;
    definities({{"{8}{0}{0}I{5}Datum{0}{0}E", "R2EN305Totaal", "D5B1N1O1K1M1V1H1X3", "Bank"}});
    importeer(blad({
        {t("Datum"), t("Bedrag"), t("Naam"), t("Omschrijving"), t("Kosten"), t("Type"), t("Valuta"), t("Ref")},
        {d(2024, 1, 5), g(100), t("A"), t("Betaling"), g(2.5), leeg, t("EUR"), t("R1")},
        {d(2024, 1, 6), g(50), t("B"), t("Terug"), g(-2.5), leeg, t("EUR"), t("R2")},
        {d(2024, 1, 7), g(0), t("C"), t("Nul"), g(1.25), leeg, t("EUR"), t("R3")},
        {d(2024, 1, 8), g(10), t("D"), t("Type"), g(3), t("/"), t("EUR"), t("R4")},
        {d(2024, 1, 8), g(10), t("Totaal"), t("Totaal"), g(9), leeg, t("EUR"), t("R5")},  // stop text
        {t("geen datum"), g(10), t("F"), t("Fout"), g(4), leeg, t("EUR"), t("R6")},     // dropped
        {d(2024, 1, 9), g(20), t("G"), t("Laatste"), g(1), leeg, t("EUR"), t("R7")},
    }));
    ASSERT_EQ(iAantalTransacties, 8);
    EXPECT_EQ(rij(1), u"240105  100,00 C | A |  |  |  Betaling |  R1 | ");
    EXPECT_EQ(rij(2), u"240105  2,50 D |  |  | DV | Kosten Bank EUR 000001 |  | KST|1");
    EXPECT_EQ(rij(3), u"240106  50,00 C | B |  |  |  Terug |  R2 | ");
    EXPECT_EQ(rij(4), u"240106  2,50 C |  |  | DV | Kosten Bank EUR 000002 |  | KST|3");
    // A zero amount with costs becomes its cost row; the cost counter counts it.
    EXPECT_EQ(rij(5), u"240107  1,25 D |  |  | DV |  Nul |  R3 | ");
    EXPECT_EQ(rij(6), u"240108  10,00 C | D |  |  |  Type |  R4 | ");  // "/" in the type column: no cost row
    // Neither the stopped row nor the dropped one adds a cost row.
    EXPECT_EQ(rij(7), u"240109  20,00 C | G |  |  |  Laatste |  R7 | ");
    EXPECT_EQ(rij(8), u"240109  1,00 D |  |  | DV | Kosten Bank EUR 000004 |  | KST|7");
    EXPECT_DOUBLE_EQ(dTotaal, 100 - 2.5 + 50 + 2.5 - 1.25 + 10 + 20 - 1);
}

TEST_F(WorkbookImportTest, ReportForDroppedRows) {
    definities({{kRegel, "R2E", kLayout, "Bank"}});
    importeer(blad(metKop({
        {d(2024, 1, 1), g(1), t("a"), t("x")},
        {d(2024, 1, 2), g(2), t("b"), t("x")},
        {d(2024, 1, 3), g(3), t("c"), t("x")},
        {t("31-13-2024"), g(4), t("d"), t("x")},
        {d(2024, 1, 5), g(5), t("e"), t("x")},
        {d(2024, 1, 6), g(6), t("f"), t("x")},
        {leeg, g(7), t("g"), t("x")},
    })));
    EXPECT_TRUE(bImportGelukt);
    EXPECT_EQ(iAantalTransacties, 5);
    const QStringList verwacht = QStringList{
        "Datum niet correct / Date not correct",
        "",
        "Foute regels zijn weggehaald. Dus mogelijk",
        "is export nog mogelijk. Check wel extra goed!",
        "",
        "Banknaam / name.     : Bank",
        "Herkencode                 : D5B1N1O1X3",
        "Soort / type                 :  EXCEL",
        "Columncount             : 4",
        "",
        "Regels met fouten / Rows with mistakes",
        "Regel: 5 , Regel: 8 , ",
        "",
        "",
        "Eerste vier regels / first four rows:",
        "|Datum|Bedrag|Naam|Omschrijving|[ENDROW]",
        "|2024-01-01|1,00|a|x|[ENDROW]",
        "|2024-01-02|2,00|b|x|[ENDROW]",
        "|2024-01-03|3,00|c|x|[ENDROW]",
        "",
        "Regels als BASE64:",
        "fERhdHVtfEJlZHJhZ3xOYWFtfE9tc2NocmlqdmluZ3w=|",
        "fDIwMjQtMDEtMDF8MSwwMHxhfHh8|",
        "fDIwMjQtMDEtMDJ8MiwwMHxifHh8|",
        "fDIwMjQtMDEtMDN8MywwMHxjfHh8|",
    } + dashesEnd();
    EXPECT_EQ(log(), verwacht);
    for (const char* label : {"Banknaam / name.     : ", "Herkencode                 : ", "Soort / type                 :  EXCEL",
                              "Columncount             : "})
        EXPECT_TRUE(log().join(u'\n').contains(u8(label)));
    EXPECT_EQ(QStringLiteral("Herkencode                 : ").size(), 29);
    EXPECT_EQ(QStringLiteral("Soort / type                 :  EXCEL").size(), 37);
    EXPECT_EQ(QStringLiteral("Columncount             : ").size(), 26);
    EXPECT_EQ(QStringLiteral("Banknaam / name.     : ").size(), 23);
}

// A date of a year outside 2000-2099, a date cell or a text, is named like any date that does not
// read; it is never booked a century off.
TEST_F(WorkbookImportTest, AYearOutsideTheCenturyNamesItsRow) {
    definities({{kRegel, "R2E", kLayout, "Bank"}});
    importeer(blad(metKop({
        {d(2024, 1, 31), g(5), t("a"), t("x")},
        {d(2100, 1, 1), g(6), t("b"), t("x")},
        {t("1899-12-31"), g(7), t("c"), t("x")},
        {d(2031, 12, 31), g(8), t("d"), t("x")},
        {d(2032, 1, 1), g(9), t("e"), t("x")},  // six digits yymmdd hold the years up to 2031
        {d(2099, 12, 31), g(10), t("f"), t("x")},
    })));
    EXPECT_TRUE(bImportGelukt);
    EXPECT_EQ(bedragen(), (QStringList{"5,00 C", "8,00 C"}));
    EXPECT_EQ(sLaatsteDatum, u"311231");
    EXPECT_EQ(logRegelsMet("Datum niet correct / Date not correct"), 1);
    EXPECT_EQ(logRegelsMet("Regel: 3 , Regel: 4 , Regel: 6 , Regel: 7 , "), 1);
}

// Rows that name a second own account stop the import: no row stays, and the message names both
// accounts and the row where the second begins. Blanks and letter case do not make another
// account, and an empty cell names none.
TEST_F(WorkbookImportTest, RowsOfASecondOwnAccountStopTheImport) {
    sTaalTeksten.set(474, QStringLiteral("Twee rekeningen [REK] | [REGEL] | [REK2]"));
    const char* const regel = "{5}{0}{0}I{5}Datum{0}{0}E";
    struct Geval {
        std::vector<const char*> rekeningen;
        const char* melding;  // nullptr: the rows are imported
    };
    const Geval gevallen[] = {
        {{"NL91ABNA0417164300", "NL91ABNA0417164300", "NL02RABO0123456789"},
         "Twee rekeningen NL91ABNA0417164300 | 4 | NL02RABO0123456789"},
        {{"", "NL91ABNA0417164300", "NL91ABNA0417164301"}, "Twee rekeningen NL91ABNA0417164300 | 4 | NL91ABNA0417164301"},
        {{"NL91 ABNA 0417 1643 00", "nl91abna0417164300", ""}, nullptr},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.rekeningen.back());
        ErrorLog::Reset();
        recorder.messages.clear();
        definities({{regel, "R2E", "D5B1N1O1R1X3", "Bank"}});
        std::vector<std::vector<W>> rijen = {{t("Datum"), t("Bedrag"), t("Naam"), t("Omschrijving"), t("Rekening")}};
        int dag = 1;
        for (const char* r : geval.rekeningen) rijen.push_back({d(2024, 1, dag++), g(dag), t("a"), t("x"), t(r)});
        importeer(blad(rijen));
        if (!geval.melding) {
            EXPECT_TRUE(bImportGelukt);
            EXPECT_EQ(iAantalTransacties, 3);
            EXPECT_TRUE(recorder.messages.empty());
            continue;
        }
        EXPECT_FALSE(bImportGelukt);
        EXPECT_EQ(iAantalTransacties, 0);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, u8(geval.melding));
    }
}

// An amount cell that gives no amount is no transaction of 0,00 but a row named in the report.
TEST_F(WorkbookImportTest, AnAmountCellWithoutAnAmountNamesItsRow) {
    definities({{kRegel, "R2E", kLayout, "Bank"}});
    const W tekstLeeg = t("");
    const W spaties = t("   ");
    for (const W& bedrag : {waar, fout, blanco, leeg, tekstLeeg, spaties}) {
        SCOPED_TRACE(int(bedrag.type));
        ErrorLog::Reset();
        importeer(blad(metKop({
            {d(2024, 1, 1), g(1), t("a"), t("x")},
            {d(2024, 1, 2), bedrag, t("b"), t("x")},
            {d(2024, 1, 3), g(-3), t("c"), t("x")},
        })));
        EXPECT_TRUE(bImportGelukt);
        ASSERT_EQ(iAantalTransacties, 2);
        EXPECT_EQ(sNaam[1], u"a");
        EXPECT_EQ(sNaam[2], u"c");
        EXPECT_DOUBLE_EQ(dTotaal, -2.0);
        EXPECT_TRUE(ErrorLog::bFoutGelogd);
        ASSERT_GE(log().size(), 12);
        EXPECT_EQ(log()[0], u"Regels niet ingelezen / Rows not imported");
        EXPECT_EQ(log()[11], u"Regel: 3 bedrag leeg , ");
        QStringList redenen;
        for (const RegelAfloop& a : LaatsteRegelAfloop()) redenen << QString::fromLatin1(a.sReden);
        EXPECT_EQ(redenen, (QStringList{"R", "", "bedrag", ""}));
    }
}

// A formula cell without its stored result (as some programs write them) names its row.
TEST_F(WorkbookImportTest, AFormulaWithoutItsResultNamesItsRow) {
    definities({{kRegel, "R2E", kLayout, "Bank"}});
    ImporteerExcel(fixture("formules.xlsx"));
    EXPECT_TRUE(bImportGelukt);
    ASSERT_EQ(iAantalTransacties, 2);
    EXPECT_EQ(rij(1), u"240301  12,50 D | Jansen |  |  |  x |  | ");
    EXPECT_EQ(rij(2), u"240303  100,00 C | Werkgever |  |  |  x |  | ");
    EXPECT_EQ(logRegelsMet("Regel: 3 bedrag leeg , "), 1);
}

TEST_F(WorkbookImportTest, ReportWithoutTransactions) {
    // No definition: the first four rows of ten, whatever they hold.
    std::vector<std::vector<W>> tien = {{t("Datum"), g(12.5), waar, blanco, d(2024, 1, 31)}};
    for (int i = 1; i < 10; ++i) tien.push_back({g(i), fout});
    importeer(blad(tien));
    EXPECT_FALSE(bImportGelukt);
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    const QString lang = QStringLiteral("|Datum|12,50|||2024-01-31|");
    const QStringList verwacht = QStringList{
        "Niet herkend",
        "",
        "Banknaam / name.     : ONBEKEND",
        "Herkencode                : ",
        "Soort                             :  EXCEL",
        "Columncount             : 5",
        "",
        "Eerste vier regels / first four rows:",
        lang + "[ENDROW]",
        "|1,00|||||[ENDROW]",
        "|2,00|||||[ENDROW]",
        "|3,00|||||[ENDROW]",
        "",
        "Regels als BASE64:",
        QString::fromLatin1(lang.toUtf8().toBase64()) + u'|',
        "fDEsMDB8fHx8fA==|",
        "fDIsMDB8fHx8fA==|",
        "fDMsMDB8fHx8fA==|",
    } + dashesEnd();
    EXPECT_EQ(log(), verwacht);
    EXPECT_EQ(sExcelBanknaam, u"ONBEKEND");
    EXPECT_EQ(QStringLiteral("Herkencode                : ").size(), 28);
    EXPECT_EQ(QStringLiteral("Soort                             :  EXCEL").size(), 42);

    // A sample line of more than 57 bytes stays on one line of Base64.
    ErrorLog::Reset();
    importeer(blad({{t("Een omschrijving van ruim zevenenvijftig tekens lang, met nog meer")}}));
    EXPECT_GT(log().value(11).size(), 77);
    EXPECT_TRUE(log().value(11).endsWith(u'|'));

    // An empty sheet: no row read, column count 0.
    ErrorLog::Reset();
    importeer(blad({}));
    EXPECT_EQ(log().mid(5), (QStringList{"Columncount             : 0", "", "Eerste vier regels / first four rows:", "",
                                         "Regels als BASE64:"} +
                             dashesEnd()));
}

// Rows dropped for their dates are named also when none is left; the file was recognised.
TEST_F(WorkbookImportTest, EveryRowDroppedIsAnImportWithoutTransactionsThatNamesTheRows) {
    definities({{kRegel, "R2E", kLayout, "Bank"}});
    importeer(blad(metKop({{t("geen"), g(1), t("a"), t("x")}, {leeg, g(2), t("b"), t("x")}})));
    EXPECT_FALSE(bImportGelukt);
    EXPECT_EQ(iAantalTransacties, 0);
    EXPECT_EQ(log().value(0), u"Datum niet correct / Date not correct");
    EXPECT_EQ(logRegelsMet("Banknaam / name.     : Bank"), 1);
    EXPECT_EQ(logRegelsMet("Regels met fouten"), 1);
    EXPECT_EQ(logRegelsMet("Regel: 2 , Regel: 3 , "), 1) << log().join(u'\n').toStdString();
    EXPECT_EQ(logRegelsMet("Niet herkend"), 0);

    // The heading alone: recognised, and no transaction.
    ErrorLog::Reset();
    importeer(blad(metKop({})));
    EXPECT_FALSE(bImportGelukt);
    EXPECT_EQ(iAantalTransacties, 0);
    EXPECT_EQ(logRegelsMet("Niet herkend"), 0) << log().join(u'\n').toStdString();
    EXPECT_EQ(log().value(2), u"Banknaam / name.     : Bank");
    EXPECT_EQ(log().value(3), u"Herkencode                : D5B1N1O1X3");
}

TEST_F(WorkbookImportTest, ClosingOfTheStatementHeader) {
    struct Geval {
        const char* rekening;
        const char* valuta;
        const char* verwacht;
    };
    const Geval gevallen[] = {
        {"ABC 123 EUR", "EUR", "ABC 123"},
        {"EUR 12 EUR", "EUR", "12 EUR"},
        {"BE12EUR34", "EUR", "BE12EUR34"},  // the code inside the account stays
        {"NL12 EURO", "EUR", "NL12 EURO"},
        {"  NL12  ", "", "NL12"},
        {"", "", ""},
    };
    bBatchModus = true;
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.rekening);
        sBatchBankacc = u8(g.rekening);
        definities({{"{3}{0}{0}I{5}Datum{0}{0}E", "R2EA5", "D5B1V1X3", "Bank"}});
        importeer(blad({{t("Datum"), t("Bedrag"), t("Valuta")}, {d(2024, 1, 1), ::g(1), t(g.valuta)}}));
        EXPECT_EQ(sValuta, u"EUR");
        EXPECT_EQ(sBankrekening, u8(g.verwacht));
    }
}

TEST_F(WorkbookImportTest, TheDescriptionWindowSeesTheFirstRow) {
    QStringList gezien;
    ZetOmschrijvingVenster([&gezien] { gezien = OmschrijvingVoorbeeld(); });
    opties.CBomsManagement = true;
    definities({{kRegel, "R2E", kLayout, "Bank"}});
    importeer(blad(metKop({{d(2024, 1, 31), g(5), t("Jansen"), t("x")}})));
    ZetOmschrijvingVenster({});
    EXPECT_EQ(gezien, (QStringList{"Datum", "Bedrag", "Naam", "Omschrijving", ""}));
}

TEST_F(WorkbookImportTest, ErefcolNamesTheReferenceColumn) {
    bBatchModus = true;
    struct Geval {
        const char* erefcol;
        const char* layout;
        const char* ref;
        int gelogd;
    };
    const Geval gevallen[] = {
        {"3", "D5B1H1O1X3", " Jansen", 0},
        {"3.7", "D5B1H1O1X3", " Jansen", 0},
        {"9", "D5B1N1O1X3", "", 1},  // no column of the layout: ignored, with one line
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.erefcol);
        ErrorLog::Reset();
        sBatchErefcol = u8(g.erefcol);
        definities({{kRegel, "R2E", kLayout, "Bank"}});
        importeer(blad(metKop({{d(2024, 1, 31), ::g(5), t("Jansen"), t("x")}})));
        EXPECT_EQ(sGegevens, u8(g.layout));
        EXPECT_EQ(sEREF[1], u8(g.ref));
        EXPECT_EQ(logRegelsMet("erefcol"), g.gelogd);
    }
}

TEST_F(WorkbookImportTest, MoreRowsThanTheTableHoldsStopTheImport) {
    std::vector<std::vector<W>> rijen = {kKop};
    for (int i = 0; i < 100001; ++i) rijen.push_back({d(2024, 1, 1 + i % 28), g(1), t("a"), t("x")});
    definities({{kRegel, "R2E", kLayout, "Bank"}});
    importeer(blad(rijen));
    EXPECT_FALSE(bImportGelukt);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(u"bij regel 100002.")) << recorder.messages[0].text.toStdString();
    EXPECT_EQ(logRegelsMet("Regel 100002:"), 1);
    EXPECT_EQ(iAantalTransacties, 0);
}

// A stop leaves the line that caused it uncounted, wherever it falls in the line, and a workbook
// counts its rows as the text import counts the same lines.
TEST_F(WorkbookImportTest, AStoppedRowIsCountedAsTheSameTextLine) {
    struct Geval {
        const char* waarom;
        int regels;          // data lines after the heading
        int kostenVanaf;     // the data line from which every line has costs; 0 for none
        int rekeningVanaf;   // the data line from which the lines name another own account; 0 for none
        int gestopt;         // the line number of the line that stops the import
    };
    const Geval gevallen[] = {
        {"a second own account", 5, 0, 3, 4},
        {"a full table, by the line's own row", 50002, 1, 0, 50002},
        {"a full table, by the line's cost row", 50002, 2, 0, 50002},
    };
    auto afloop = [] {
        QStringList uit;
        for (const RegelAfloop& a : LaatsteRegelAfloop())
            uit << QStringLiteral("%1 %2 %3 %4")
                       .arg(a.iRegel)
                       .arg(int(a.soort))
                       .arg(QString::fromLatin1(a.sReden))
                       .arg(a.iRij);
        return uit;
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.waarom);
        std::vector<std::vector<W>> rijen = {{t("Datum"), t("Bedrag"), t("Kosten"), t("Rekening")}};
        QStringList regels{QStringLiteral("Datum;Bedrag;Kosten;Rekening")};
        for (int k = 1; k <= geval.regels; ++k) {
            const bool kosten = geval.kostenVanaf && k >= geval.kostenVanaf;
            const bool andere = geval.rekeningVanaf && k >= geval.rekeningVanaf;
            const char* rekening = andere ? "NL02RABO0123456789" : "NL91ABNA0417164300";
            rijen.push_back({d(2024, 1, 2), g(1), kosten ? g(0.5) : t("0,00"), t(rekening)});
            regels << QStringLiteral("20240102;1,00;%1;%2").arg(kosten ? "0,50" : "0,00", rekening);
        }

        recorder.messages.clear();
        definities({{"{4}{0}{0}I{5}Datum{0}{0}E", "R2E", "D5B1K1R1X3", "Bank"}});
        importeer(blad(rijen));
        const QStringList werkmap = afloop();
        const ImportTelling telling = LaatsteImportTelling();
        EXPECT_FALSE(bImportGelukt);
        EXPECT_EQ(recorder.messages.size(), 1u);

        recorder.messages.clear();
        manueel("D2B1K1R1X3", regels, "R2E");
        EXPECT_FALSE(bImportGelukt);
        EXPECT_EQ(recorder.messages.size(), 1u);

        const QStringList tekst = afloop();
        EXPECT_EQ(werkmap.size(), tekst.size());
        for (qsizetype k = 0; k < std::min(werkmap.size(), tekst.size()); ++k)
            if (werkmap[k] != tekst[k]) {
                ADD_FAILURE() << werkmap[k].toStdString() << " against " << tekst[k].toStdString();
                break;
            }
        ASSERT_EQ(werkmap.size(), geval.gestopt - 1);
        EXPECT_TRUE(werkmap.last().startsWith(QStringLiteral("%1 0  ").arg(geval.gestopt - 1)))
            << werkmap.last().toStdString();
        EXPECT_EQ(telling.iGenomen, geval.gestopt - 1);
        EXPECT_EQ(telling.iTransactie, geval.gestopt - 2);
        EXPECT_EQ(telling.iOvergeslagen, 1);  // the heading
        EXPECT_EQ(LaatsteImportTelling().iGenomen, telling.iGenomen);
        EXPECT_EQ(LaatsteImportTelling().iTransactie, telling.iTransactie);
    }
}

TEST_F(WorkbookImportTest, LoadFailures) {
    TempDir dir;
    ASSERT_TRUE(loadProgramTexts(QStringLiteral(KASTREL_LANGUAGE_TABLE)));
    // A text file named .xls: the seven lines and the reader's message; nothing else.
    const QString tekst = dir.write(QStringLiteral("export.xls"), "Datum;Bedrag\r\n01-02-2024;12,50\r\n");
    ImporteerExcel(tekst);
    EXPECT_FALSE(bImportGelukt);
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    const QStringList zeven{"Bestand is geen xls bestand / File is not a xls file.", "",
                            "Probeer bestand op te slaan via Excel als .xlsx bestand. /",
                            "Try to save file using Excel as .xlsx file.", "",
                            "Bestandsnaam / file name.     : export.xls", ""};
    ASSERT_EQ(log().size(), 8);
    EXPECT_EQ(log().mid(0, 7), zeven);
    EXPECT_TRUE(log()[7].startsWith(u"It is not a xls file.")) << log()[7].toStdString();
    EXPECT_EQ(sValuta, u"");  // no closing

    // An Excel 4.0 workbook: the same lines, and why it is not read.
    ErrorLog::Reset();
    ImporteerExcel(dir.write(QStringLiteral("export.xls"), QByteArray::fromHex("090406000000100000000a000000") +
                                                               QByteArray(512, '\0')));
    EXPECT_FALSE(bImportGelukt);
    ASSERT_EQ(log().size(), 8);
    EXPECT_EQ(log().mid(0, 7), zeven);
    EXPECT_TRUE(log()[7].contains(u"Excel 2.x-4.0 (BIFF4)")) << log()[7].toStdString();

    // Another failure: the reader's message, then the report without sample rows.
    ErrorLog::Reset();
    ImporteerExcel(dir.write(QStringLiteral("export.XLSX"), "Datum;Bedrag\r\n"));
    EXPECT_FALSE(bImportGelukt);
    ASSERT_FALSE(log().isEmpty());
    EXPECT_TRUE(log()[0].startsWith(u"Workbook export.XLSX cannot be read: ")) << log()[0].toStdString();
    EXPECT_TRUE(log()[0].contains(u"The file is no xlsx workbook (no zip archive).")) << log()[0].toStdString();
    EXPECT_EQ(log().mid(1, 3), (QStringList{"The file was not recognised", "", "Banknaam / name.     : ONBEKEND"}));
    EXPECT_EQ(log().mid(8), (QStringList{"Eerste vier regels / first four rows:", "", "Regels als BASE64:"} + dashesEnd()));
    EXPECT_EQ(sValuta, u"EUR");

    // A workbook saved with a password, named .xlsx: a compound file whose only stream is the
    // encrypted package. That it is encrypted, with the advice for an .xlsx, not the lines of a
    // binary workbook.
    QFile cellen(fixture("cellen.xls"));
    ASSERT_TRUE(cellen.open(QIODevice::ReadOnly));
    QByteArray pakket = cellen.readAll();
    const QByteArray naam = QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0\0\0", 18);
    const qsizetype op = pakket.indexOf(naam);
    ASSERT_GT(op, 0);
    QByteArray nieuw;
    for (const char c : QByteArrayLiteral("EncryptedPackage")) nieuw.append(c).append('\0');
    nieuw.append(2, '\0');  // the closing zero counts in the name's length
    pakket.replace(op, 64, nieuw.leftJustified(64, '\0'));
    pakket[op + 64] = char(nieuw.size());
    ErrorLog::Reset();
    ASSERT_TRUE(loadProgramTexts(QStringLiteral(KASTREL_LANGUAGE_TABLE)));
    ImporteerExcel(dir.write(QStringLiteral("export.xlsx"), pakket));
    EXPECT_FALSE(bImportGelukt);
    ASSERT_FALSE(log().isEmpty());
    const QString versleuteld = QStringLiteral("The workbook is encrypted (protected with a password) and is not read; "
                                               "open it in Excel and save it without a password.");
    EXPECT_EQ(log()[0], QStringLiteral("Workbook export.xlsx cannot be read: %1").arg(versleuteld))
        << log()[0].toStdString();
    for (const QString& regel : log()) EXPECT_FALSE(regel.contains(u"xls file")) << regel.toStdString();
}

// A broken workbook is refused for its reason in the interface language; batch mode gives it in
// Dutch and English, the value of the file in both halves.
TEST_F(WorkbookImportTest, TheReasonOfABrokenWorkbookIsInTheInterfaceLanguage) {
    TempDir dir;
    QProcess p;
    p.start(QStringLiteral(KASTREL_PYTHON), {QStringLiteral(KASTREL_WORKBOOKS_SCRIPT), QStringLiteral("broken"), dir.root()});
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    dir.write(QStringLiteral("biff4.xls"), QByteArray::fromHex("090406000000100000000a000000") + QByteArray(512, '\0'));
    dir.write(QStringLiteral("tekst.xls"), "Datum;Bedrag\r\n");
    const auto taal = [](const char* code) {
        const QByteArray eerder = qgetenv("KASTREL_RESOURCES_DIR");
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        sTaalCode = QString::fromLatin1(code);
        const bool geladen = LaadTaalTeksten(sTaalCode);
        if (eerder.isNull())
            qunsetenv("KASTREL_RESOURCES_DIR");
        else
            qputenv("KASTREL_RESOURCES_DIR", eerder);
        return geladen;
    };
    const struct {
        const char* bestand;
        const char* de;
        const char* batch;
    } gevallen[] = {
        {"rij.xlsx", "Zeilennummer 2000000 liegt au\xc3\x9f" "erhalb des Arbeitsblatts.",
         "Rijnummer 2000000 ligt buiten het werkblad. / Row number 2000000 lies outside the sheet."},
        {"adres.xlsx", "Zelladresse XFE1 liegt au\xc3\x9f" "erhalb des Arbeitsblatts.",
         "Celadres XFE1 ligt buiten het werkblad. / Cell address XFE1 lies outside the sheet."},
        {"tekst.xlsx", "Eine Zelle verweist auf Text 7, den es nicht gibt.",
         "Een cel verwijst naar tekst 7, die er niet is. / A cell names text 7, which is not there."},
        {"xml.xlsx", "Teil xl/worksheets/sheet1.xml der Arbeitsmappe ist kein g\xc3\xbcltiges XML: ",
         "Deel xl/worksheets/sheet1.xml van de werkmap is geen geldige XML: "},
        {"geen-deel.xlsx", "Teil xl/werkmap.xml fehlt in der Arbeitsmappe.",
         "Deel xl/werkmap.xml ontbreekt in de werkmap. / Part xl/werkmap.xml is missing from the workbook."},
        {"biff4.xls", "It is not a xls file. Die Arbeitsmappe stammt aus Excel 2.x-4.0 (BIFF4)",
         "It is not a xls file. De werkmap is van Excel 2.x-4.0 (BIFF4) en wordt niet gelezen; sla hem op als "
         ".xlsx. / The workbook is of Excel 2.x-4.0 (BIFF4) and is not read; save it as .xlsx."},
        {"tekst.xls", "It is not a xls file. Die Datei ist keine xls-Arbeitsmappe",
         "It is not a xls file. Het bestand is geen xls-werkmap ("},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        const QString pad = dir.path(QString::fromLatin1(g.bestand));
        for (const bool batch : {false, true}) {
            ASSERT_TRUE(taal("DE"));
            bBatchModus = batch;
            ErrorLog::Reset();
            ImporteerExcel(pad);
            bBatchModus = false;
            EXPECT_FALSE(bImportGelukt);
            const QString regels = log().join(u'\n');
            EXPECT_TRUE(regels.contains(QString::fromUtf8(batch ? g.batch : g.de))) << regels.toStdString();
            if (batch) {
                EXPECT_FALSE(regels.contains(u"Arbeitsmappe")) << regels.toStdString();
            }
        }
    }
    // The English half of a reason with a value that comes from the parser has it too.
    taal("DE");
    bBatchModus = true;
    ErrorLog::Reset();
    ImporteerExcel(dir.path(QStringLiteral("xml.xlsx")));
    bBatchModus = false;
    const QString regels = log().join(u'\n');
    const qsizetype nl = regels.indexOf(u"geen geldige XML: "), en = regels.indexOf(u"is no valid XML: ");
    ASSERT_GT(nl, 0);
    ASSERT_GT(en, nl);
    const QString fout = regels.mid(nl + 18, regels.indexOf(u" / ", nl) - nl - 18);
    EXPECT_FALSE(fout.isEmpty());
    EXPECT_EQ(regels.mid(en + 17, fout.size()), fout);
    ResetState();
    ASSERT_TRUE(loadProgramTexts(QStringLiteral(KASTREL_LANGUAGE_TABLE)));
}

// A file from disk, its kind by the lower-cased name; the used range from column C.
TEST_F(WorkbookImportTest, WorkbookFromDiskByItsName) {
    TempDir dir;
    const QString pad = dir.path(QStringLiteral("STATEMENT.XLSX"));
    ASSERT_TRUE(QFile::copy(fixture("bereik-c.xlsx"), pad));
    EXPECT_TRUE(bIsWerkmap(pad));
    EXPECT_FALSE(bIsWerkmap(QStringLiteral("export.xlsm")));
    definities({{"{5}{2}{1}I{5}Datum{0}{0}E", "R3E", "D5B1N1X3", "Bereik C"}});
    ImporteerBestand(pad);
    ASSERT_EQ(iAantalTransacties, 1);
    EXPECT_EQ(rij(1), u"240305  10,00 C | Jansen |  |  |  |  | ");
    EXPECT_EQ(sVelden.ubound(), -1);
    EXPECT_EQ(LaatsteImportTelling().iTransactie, 1);
    EXPECT_EQ(LaatsteImportTelling().iOvergeslagen, 1);
}

// What became of every row, with the option that left a row out.
TEST_F(WorkbookImportTest, WhatBecameOfEveryRow) {
    definities({{kRegel, "R2EN305Saldo", kLayout, "Bank"}});
    importeer(blad(metKop({
        {d(2024, 1, 1), g(1), t("a"), t("x")},
        {d(2024, 1, 2), g(2), t("b"), t("Saldo")},
        {t("geen"), g(3), t("c"), t("x")},
        {blanco},
        {d(2024, 1, 5), g(5), t("e"), t("x")},
    })));
    QStringList gezien;
    for (const RegelAfloop& a : LaatsteRegelAfloop())
        gezien << QStringLiteral("%1 %2 %3 %4").arg(a.iRegel).arg(int(a.soort)).arg(QString::fromLatin1(a.sReden)).arg(a.iRij);
    EXPECT_EQ(gezien, (QStringList{"1 1 R 0", "2 0  1", "3 1 N3 0", "4 2 datum 0", "5 1 E 0", "6 0  2"}));
    const ImportTelling& t = LaatsteImportTelling();
    EXPECT_EQ(t.iGenomen, 6);
    EXPECT_EQ(t.iTransactie, 2);
    EXPECT_EQ(t.iOvergeslagen, 3);
    EXPECT_EQ(t.iGelogd, 1);
}

// Cells that the import once took and every writer refused, so that one row sank the statement:
// thousands grouped by a no-break or narrow no-break space are read whole; a text that is no amount
// and a mark that is neither name their sheet row, and the other rows stay.
TEST_F(WorkbookImportTest, ACellNoStatementCanCarryNamesItsSheetRow) {
    definities({{"{5}{0}{0}I{5}Datum{0}{0}E", "R2E", "D5B1N1O1X1", "Bank"}});
    importeer(blad({
        {t("Datum"), t("Bedrag"), t("Naam"), t("Omschrijving"), t("Af Bij")},
        {d(2024, 1, 1), g(1), t("a"), t("x"), t("C")},
        {d(2024, 1, 2), t("n.v.t."), t("b"), t("x"), t("D")},
        {d(2024, 1, 3), t("1\u00A0917,32"), t("c"), t("x"), t("C")},
        {d(2024, 1, 4), t("2\u202F500,00"), t("d"), t("x"), t("D")},
        {d(2024, 1, 5), g(5), t("e"), t("x"), t("?")},
        {d(2024, 1, 6), g(-3), t("f"), t("x"), t("D")},
    }));
    EXPECT_TRUE(bImportGelukt);
    EXPECT_EQ(bedragen(), (QStringList{"1,00 C", "1917,32 C", "2500,00 D", "3,00 D"}));
    for (int r = 1; r <= iAantalTransacties; ++r) EXPECT_EQ(rijfout(r), Rijfout::Geen) << r;
    EXPECT_EQ((std::vector<int>{iBronRegel[1], iBronRegel[2], iBronRegel[3], iBronRegel[4]}),
              (std::vector<int>{2, 4, 5, 7}));
    EXPECT_DOUBLE_EQ(dTotaal, 1.0 + 1917.32 - 2500.0 - 3.0);
    EXPECT_EQ(log().value(0), u"Regels niet ingelezen / Rows not imported");
    EXPECT_EQ(logRegelsMet("Regel: 3 bedrag niet leesbaar , Regel: 6 af/bij niet leesbaar , "), 1)
        << log().join(u'\n').toStdString();
}
