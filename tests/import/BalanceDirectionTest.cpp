// The balances of a statement against the file's own balance column: every balance variant reads
// its field as an amount is read, and the opening and closing are the file's oldest and newest,
// whichever way its lines run.
#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "import/ImporteerExcel.h"
#include "import/Rekeningstand.h"
#include "import/Saldo.h"
#include "tests/import/EngineTestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <optional>

using namespace Conversie;
using namespace enginetest;

namespace {

struct Saldi {
    qint64 begin = 0, eind = 0;
    bool operator==(const Saldi&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Saldi& s) { return os << s.begin << " .. " << s.eind; }

class BalanceDirectionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(VulStandaardStuurcodes());
        Upgrade::VoegStandaardToe();
        bBatchModus = true;
        sBatchBankacc = QStringLiteral("NL91ABNA0417164300");
    }
    void TearDown() override {
        bBatchModus = false;
        sBatchBankacc.clear();
        EngineTest::TearDown();
    }

    // The statement's balances after importing `pad`, as batch mode takes them from the file; none
    // when the file gives no balance.
    static std::optional<Saldi> saldi(const QString& pad) {
        bSaldoIsBegin = false;
        sBatchBankacc = QStringLiteral("NL91ABNA0417164300");
        LeesBankbestand(pad, false);
        if (!bImportGelukt) return std::nullopt;
        const std::optional<qint64> begin = Kastrel::BeginsaldoUitBestand();
        if (!begin) return std::nullopt;
        return Saldi{*begin, *begin + Kastrel::iCentenUitTotaal(dTotaal)};
    }

    // The same for a workbook held in memory.
    static std::optional<Saldi> saldi(const workbook::LoadResult& werkmap) {
        bSaldoIsBegin = false;
        sBatchBankacc = QStringLiteral("NL91ABNA0417164300");
        ImporteerWerkmap(werkmap, QStringLiteral("afschrift.xlsx"));
        if (!bImportGelukt) return std::nullopt;
        const std::optional<qint64> begin = Kastrel::BeginsaldoUitBestand();
        if (!begin) return std::nullopt;
        return Saldi{*begin, *begin + Kastrel::iCentenUitTotaal(dTotaal)};
    }

    QString schrijf(const QString& naam, const QByteArray& inhoud) {
        const QString pad = map.filePath(naam);
        QFile f(pad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhoud);
        return pad;
    }

    QTemporaryDir map;
};

// The booked lines of the last import, by number, and their rows' booking dates; none when the
// balance is not read from the first of them, or when a line among them was named (a row the
// balances count and the table lacks).
struct Geboekt {
    std::vector<int> regels;
    QStringList datums;
};
std::optional<Geboekt> GeboektMetSaldo() {
    Geboekt uit;
    for (const RegelAfloop& a : LaatsteRegelAfloop())
        if (a.soort == RegelAfloop::Transactie) {
            uit.regels.push_back(a.iRegel);
            uit.datums << sDatum[a.iRij];
        }
    if (uit.regels.size() < 2 || LaatsteImportTelling().iSaldoRegel != uit.regels.front()) return std::nullopt;
    if (std::any_of(LaatsteRegelAfloop().begin(), LaatsteRegelAfloop().end(), [&](const RegelAfloop& a) {
            return a.soort == RegelAfloop::Gelogd && a.iRegel > uit.regels.front() && a.iRegel < uit.regels.back();
        }))
        return std::nullopt;
    return uit;
}

// The lines of a file with their line ends, and the file put together again.
QList<QByteArray> regelsVan(const QByteArray& inhoud) {
    QList<QByteArray> uit;
    qsizetype begin = 0;
    while (begin < inhoud.size()) {
        qsizetype eind = inhoud.indexOf('\n', begin);
        eind = eind < 0 ? inhoud.size() : eind + 1;
        uit << inhoud.mid(begin, eind - begin);
        begin = eind;
    }
    // A last line without its end gets the end of the others, so that lines can change places.
    if (uit.size() > 1 && !uit.back().endsWith('\n')) uit.back() += uit.front().endsWith("\r\n") ? "\r\n" : "\n";
    return uit;
}

QByteArray inhoudVan(const QList<QByteArray>& regels) {
    QByteArray uit;
    for (const QByteArray& r : regels) uit += r;
    return uit;
}

QByteArray bytesVan(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

workbook::LoadResult werkmapVan(const QString& pad) {
    return pad.endsWith(u".xls") ? workbook::loadXls(pad) : workbook::loadXlsx(pad);
}

// The sheet again, its rows from its first row on being the given rows of `blad` (by index) in that
// order; `wijzig` may change cells before the sheet is closed.
workbook::LoadResult werkmapMet(const workbook::Sheet& blad, const std::vector<int>& rijen,
                                const std::function<void(workbook::Sheet&)>& wijzig = {}) {
    workbook::LoadResult r;
    r.ok = true;
    r.sheet.setDateSystem(blad.dateSystem());
    for (std::size_t k = 0; k < rijen.size(); ++k) {
        for (int kolom = blad.firstColumn(); kolom < blad.lastColumn(); ++kolom) {
            workbook::Cell c = blad.cell(rijen[k], kolom);
            if (c.type == workbook::CellType::Empty) continue;
            if (c.type == workbook::CellType::Text || c.type == workbook::CellType::Error)
                c.text = r.sheet.addText(blad.text(c));
            EXPECT_TRUE(r.sheet.set(blad.firstRow() + int(k), kolom, c));
        }
    }
    if (wijzig) wijzig(r.sheet);
    EXPECT_TRUE(r.sheet.finish(blad.firstRow(), blad.firstRow() + int(rijen.size()) - 1, blad.firstColumn(),
                               blad.lastColumn() - 1));
    return r;
}

std::vector<int> rijenVan(int van, int tot) {
    std::vector<int> uit;
    for (int i = van; i <= tot; ++i) uit.push_back(i);
    return uit;
}

// Every balance variant reads thousands grouped by a blank, a no-break or a narrow no-break space,
// on the line "date;amount;mark;balance".
TEST_F(BalanceDirectionTest, EveryBalanceVariantReadsBlankGroupedThousandsWhole) {
    struct Geval {
        const char* code;
        const char* bedrag;
        const char* teken;
        const char* saldo;  // "_" stands for the blank
        qint64 centen;
    };
    const Geval gevallen[] = {
        {"B103", "1,00", "C", "2_312,09", 231209},       {"B203", "1,00", "C", "2_312.09", 231209},
        {"B303", "1,00", "C", "1_234_567,89", 123456789}, {"B403", "100,00", "C", "2_312,09", 221209},
        {"B503", "-100,00", "D", "2_312.09", 241209},    {"F103", "1,00", "C", "2_312,09", 231209},
        {"F203", "1,00", "C", "2_312.09", 231209},       {"F303", "1,00", "C", "+2_312,09", 231209},
        {"F403", "100,00", "D", "2_312,09", 241209},     {"F503", "100,00", "C", "2_312.09", 221209},
        {"F603", "1,00", "C", "2_312.09", -231209},      {"F90300", "1,00", "C", "2_312.09", 231209},
        {"B403", "100,00", "C", "-3_025,00", -312500},
    };
    for (const char16_t blank : {u' ', u'\u00A0', u'\u202F'}) {
        for (const Geval& g : gevallen) {
            const QString saldo = u8(g.saldo).replace(u'_', QChar(blank));
            SCOPED_TRACE(std::string(g.code) + " " + saldo.toStdString());
            ErrorLog::Reset();
            manueel("D2B1X1**", {QStringLiteral("20240101;%1;%2;%3").arg(u8(g.bedrag), u8(g.teken), saldo)}, g.code);
            EXPECT_EQ(Geld::iBanksaldo(sSaldo), g.centen) << sSaldo.toStdString();
            EXPECT_EQ(logRegelsMet("geen bedrag"), 0);
        }
    }
}

// A balance field that holds something other than an amount gives no balance and is named with its
// field and line; an empty one is no balance, and nothing is said.
TEST_F(BalanceDirectionTest, ABalanceThatIsNoAmountIsNamedAndNotTaken) {
    struct Geval {
        const char* code;
        const char* saldo;
        bool genoemd;
    };
    const Geval gevallen[] = {
        {"B403", "n.v.t.", true}, {"F203", "n.v.t.", true},  {"B103", "2 31,09", true}, {"F103", "12/03", true},
        {"B503", "-", true},      {"F603", "EUR", true},     {"B403", "", false},       {"F203", "  ", false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.code) + " '" + g.saldo + "'");
        ErrorLog::Reset();
        manueel("D2B1X1**", {QStringLiteral("20240101;1,00;C;x"), QStringLiteral("20240102;12,50;C;%1").arg(u8(g.saldo))},
                QStringLiteral("W002%1").arg(u8(g.code)).toUtf8().constData());
        EXPECT_TRUE(bImportGelukt);
        EXPECT_EQ(sSaldo, u"");
        EXPECT_EQ(Kastrel::BeginsaldoUitBestand(), std::nullopt) << "never 0";
        const QString melding = QStringLiteral("veld 3 van regel 2 (%1) is geen bedrag").arg(u8(g.saldo).trimmed());
        EXPECT_EQ(logRegelsMet(melding.toUtf8().constData()), g.genoemd ? 1 : 0) << log().join(u'\n').toStdString();
    }
}

// A KBC export (newest first; the definition takes the opening from the first data line) and a
// Revolut personal export (oldest first; the definition takes the closing from the first data
// line), each in both orders: the balances are the file's own.
TEST_F(BalanceDirectionTest, TheBalancesAreTheFilesOwnInEitherOrder) {
    struct Geval {
        const char* bestand;
        const char* bank;
        Saldi saldi;
    };
    const Geval gevallen[] = {
        {"kbc-nieuwste-eerst.csv", "KBC", {180000, 231209}},
        {"kbc-oudste-eerst.csv", "KBC", {180000, 231209}},
        {"revolut-oudste-eerst.csv", "Revolut", {41552, 58083}},
        {"revolut-nieuwste-eerst.csv", "Revolut", {41552, 58083}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        ErrorLog::Reset();
        const std::optional<Saldi> s = saldi(fixture(g.bestand));
        ASSERT_TRUE(s.has_value());
        EXPECT_TRUE(sHerkenningInfo.contains(u8(g.bank))) << sHerkenningInfo.toStdString();
        EXPECT_EQ(*s, g.saldi);
        EXPECT_TRUE(log().isEmpty()) << log().join(u'\n').toStdString();
    }
}

// A balance column that agrees with the rows in neither direction: one line says where the chain
// breaks, and the balance is read as the definition says. A column of zeros is no running balance:
// nothing breaks.
TEST_F(BalanceDirectionTest, AColumnThatAgreesInNeitherDirectionIsNamedOnce) {
    QList<QByteArray> regels = regelsVan(bytesVan(fixture("kbc-nieuwste-eerst.csv")));
    // Line 6 (the balance after 15/03) one cent off.
    ASSERT_TRUE(regels[5].contains(";2201,09;"));
    regels[5].replace(";2201,09;", ";2201,10;");
    const QString pad = schrijf(QStringLiteral("kbc-breuk.csv"), inhoudVan(regels));
    const std::optional<Saldi> s = saldi(pad);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->begin, 231209 - 5000) << "the definition's reading: the first line's balance before its amount";
    EXPECT_EQ(logRegelsMet("sluiten in geen van beide richtingen aan"), 1) << log().join(u'\n').toStdString();
    EXPECT_EQ(logRegelsMet("van boven af niet bij regel 3, van onder af niet bij regel 6"), 1)
        << log().join(u'\n').toStdString();

    ErrorLog::Reset();
    QList<QByteArray> nullen = regelsVan(bytesVan(fixture("kbc-nieuwste-eerst.csv")));
    for (qsizetype i = 1; i < nullen.size(); ++i) {
        QList<QByteArray> velden = nullen[i].split(';');
        velden[9] = "0,00";
        nullen[i] = velden.join(';');
    }
    ASSERT_TRUE(saldi(schrijf(QStringLiteral("kbc-nullen.csv"), inhoudVan(nullen))).has_value());
    EXPECT_EQ(logRegelsMet("geen van beide richtingen"), 0) << log().join(u'\n').toStdString();
}

// A file whose CR LF line ends were converted once more (CR CR LF) is the same file: the Rabobank
// layout still reads its opening from line 2, and the rows are the same.
TEST_F(BalanceDirectionTest, CrCrLfEndsALineAsCrLfDoes) {
    const QByteArray crlf = bytesVan(QStringLiteral(KASTREL_FIXTURES "/../../app/fixtures/rabobank-nl.csv"));
    ASSERT_TRUE(crlf.contains("\r\n"));
    QByteArray crcrlf = crlf;
    crcrlf.replace("\r\n", "\r\r\n");
    const std::optional<Saldi> gewoon = saldi(schrijf(QStringLiteral("crlf.csv"), crlf));
    ASSERT_TRUE(gewoon.has_value());
    ASSERT_TRUE(sHerkenningInfo.contains(u"Rabobank")) << sHerkenningInfo.toStdString();
    QStringList rijen;
    for (int i = 1; i <= iAantalTransacties; ++i) rijen << rij(i);
    const std::optional<Saldi> dubbel = saldi(schrijf(QStringLiteral("crcrlf.csv"), crcrlf));
    ASSERT_TRUE(dubbel.has_value());
    EXPECT_EQ(*dubbel, *gewoon);
    QStringList dubbelRijen;
    for (int i = 1; i <= iAantalTransacties; ++i) dubbelRijen << rij(i);
    EXPECT_EQ(dubbelRijen, rijen);
    EXPECT_EQ(LaatsteImportTelling().iOvergeslagen, 1) << "the heading, and no empty lines";
}

// An empty line is never the line a balance or an account is read from: the wait of option W goes
// on to the next line that holds something.
TEST_F(BalanceDirectionTest, AnEmptyLineIsNeverTheBalanceOrAccountLine) {
    for (const char* leeg : {"", "   ", "\t"}) {
        SCOPED_TRACE(std::string("'") + leeg + "'");
        sBankrekening.clear();
        manueel("D2B1X1****", {QStringLiteral("Datum;Bedrag;Teken;Saldo;Rekening"), u8(leeg),
                               QStringLiteral("20240101;1,00;C;5,00;NL91ABNA0417164300"),
                               QStringLiteral("20240102;2,00;C;7,00;NL91ABNA0417164300")},
                "R2EW002A10401F103");
        EXPECT_EQ(sBankrekening, u"NL91ABNA0417164300");
        EXPECT_EQ(Geld::iBanksaldo(sSaldo), 700) << sSaldo.toStdString();
        EXPECT_EQ(LaatsteImportTelling().iSaldoRegel, 3);
    }
}

// Over every text fixture under tests/ whose layout reads its balance from a data line: the
// statement opens at the balance before the oldest row and closes at the balance after the newest,
// for the file as it is and with its data lines the other way round (heading and footer in place).
// The balance before the oldest row is the opening of the file cut to that one data line, and the
// balance after the newest the closing of the file cut to that one.
TEST_F(BalanceDirectionTest, TheBalancePropertyOverEveryFixture) {
    const QString wortel = QStringLiteral(KASTREL_FIXTURES "/../..");
    QDirIterator it(wortel, {QStringLiteral("*.csv"), QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList bestanden;
    while (it.hasNext()) {
        const QString pad = it.next();
        if (pad.contains(u"/fixtures/")) bestanden << pad;
    }
    bestanden.sort();
    int bewezen = 0;
    for (const QString& pad : bestanden) {
        SCOPED_TRACE(pad.toStdString());
        if (!saldi(pad)) continue;
        const std::optional<Geboekt> geboekt = GeboektMetSaldo();
        if (!geboekt) continue;
        const std::vector<int>& data = geboekt->regels;
        const QStringList& datums = geboekt->datums;

        const QList<QByteArray> regels = regelsVan(bytesVan(pad));
        const qsizetype eerste = data.front() - 1, laatste = data.back() - 1;
        const auto alleen = [&](qsizetype regel) {
            QList<QByteArray> uit = regels.mid(0, eerste);
            uit << regels[regel];
            uit << regels.mid(laatste + 1);
            return saldi(schrijf(QStringLiteral("een.csv"), inhoudVan(uit)));
        };
        const std::optional<Saldi> boven = alleen(eerste), onder = alleen(laatste);
        ASSERT_TRUE(boven && onder);
        // The oldest line by the dates; where both ends have one date, either end.
        std::vector<Saldi> verwacht;
        if (datums.front() <= datums.back()) verwacht.push_back({boven->begin, onder->eind});
        if (datums.front() >= datums.back()) verwacht.push_back({onder->begin, boven->eind});

        QList<QByteArray> omgekeerd = regels;
        std::reverse(omgekeerd.begin() + eerste, omgekeerd.begin() + laatste + 1);
        const QString omgekeerdPad = schrijf(QStringLiteral("omgekeerd.csv"), inhoudVan(omgekeerd));
        for (const QString& p : {pad, omgekeerdPad}) {
            SCOPED_TRACE(p == pad ? "as it is" : "reversed");
            const std::optional<Saldi> s = saldi(p);
            ASSERT_TRUE(s.has_value());
            EXPECT_NE(std::find(verwacht.begin(), verwacht.end(), *s), verwacht.end())
                << *s << " expected " << verwacht.front();
        }
        ++bewezen;
    }
    // The KBC and Revolut fixtures at least, and the real-world samples beside them.
    EXPECT_GE(bewezen, 6);
}

// A Triodos Bank workbook (a running balance after every row; the definition takes the opening from
// the first data row) oldest first and newest first, as .xlsx and .xls: the balances are the file's
// own.
TEST_F(BalanceDirectionTest, TheWorkbookBalancesAreTheFilesOwnInEitherOrder) {
    for (const char* bestand :
         {"triodos-oudste-eerst.xlsx", "triodos-nieuwste-eerst.xlsx", "triodos-nieuwste-eerst.xls"}) {
        SCOPED_TRACE(bestand);
        ErrorLog::Reset();
        bSaldoIsBegin = false;
        ImporteerBestand(fixture(bestand));
        ASSERT_TRUE(bImportGelukt);
        EXPECT_TRUE(sExcelBanknaam.contains(u"Triodos")) << sExcelBanknaam.toStdString();
        EXPECT_EQ(iAantalTransacties, 5);
        const std::optional<qint64> begin = Kastrel::BeginsaldoUitBestand();
        ASSERT_TRUE(begin.has_value());
        EXPECT_EQ((Saldi{*begin, *begin + Kastrel::iCentenUitTotaal(dTotaal)}), (Saldi{123456, 222222}));
        EXPECT_EQ(LaatsteImportTelling().iSaldoRegel, 2);
        EXPECT_TRUE(log().isEmpty()) << log().join(u'\n').toStdString();
    }
}

// A workbook balance column that agrees with the rows in neither direction: one line names the
// column and the rows where the chain breaks, and the balance is read as the definition says. A
// column of zeros is no running balance: nothing breaks.
TEST_F(BalanceDirectionTest, AWorkbookColumnThatAgreesInNeitherDirectionIsNamedOnce) {
    const workbook::LoadResult werkmap = werkmapVan(fixture("triodos-nieuwste-eerst.xlsx"));
    ASSERT_TRUE(werkmap.ok) << werkmap.error.toStdString();
    const workbook::Sheet& blad = werkmap.sheet;
    ASSERT_EQ(blad.lastRow(), 5);
    ASSERT_EQ(blad.field(3, 8), u"1434,56");
    // Sheet row 4 (the balance after the coffee) one cent off.
    const std::optional<Saldi> s = saldi(werkmapMet(blad, rijenVan(0, 5), [](workbook::Sheet& b) {
        workbook::Cell c;
        c.type = workbook::CellType::Number;
        c.number = 1434.57;
        b.set(3, 8, c);
    }));
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->begin, 222222 + 31234) << "the definition's reading: the first row's balance before its amount";
    EXPECT_EQ(logRegelsMet("De saldi in kolom 8 sluiten in geen van beide richtingen aan"), 1)
        << log().join(u'\n').toStdString();
    EXPECT_EQ(logRegelsMet("van boven af niet bij regel 3, van onder af niet bij regel 4"), 1)
        << log().join(u'\n').toStdString();

    ErrorLog::Reset();
    ASSERT_TRUE(saldi(werkmapMet(blad, rijenVan(0, 5), [](workbook::Sheet& b) {
                    workbook::Cell nul;
                    nul.type = workbook::CellType::Number;
                    for (int rij = 1; rij <= 5; ++rij) b.set(rij, 8, nul);
                })).has_value());
    EXPECT_EQ(logRegelsMet("geen van beide richtingen"), 0) << log().join(u'\n').toStdString();
}

// Over every workbook fixture under tests/ whose layout reads its balance from a data row: the
// statement opens at the balance before the oldest row and closes at the balance after the newest,
// for the sheet as it is and with its data rows the other way round (heading and footer in place).
// The balance before the oldest row is the opening of the sheet cut to that one data row, and the
// balance after the newest the closing of the sheet cut to that one.
TEST_F(BalanceDirectionTest, TheBalancePropertyOverEveryWorkbookFixture) {
    const QString wortel = QStringLiteral(KASTREL_FIXTURES "/../..");
    QDirIterator it(wortel, {QStringLiteral("*.xls"), QStringLiteral("*.xlsx")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList bestanden;
    while (it.hasNext()) {
        const QString pad = it.next();
        // The crafted workbooks are refused by the readers; their tests are the fuzz corpora's.
        if (pad.contains(u"/fixtures/") && !pad.contains(u"/crafted/")) bestanden << pad;
    }
    bestanden.sort();
    int bewezen = 0;
    for (const QString& pad : bestanden) {
        SCOPED_TRACE(pad.toStdString());
        const workbook::LoadResult werkmap = werkmapVan(pad);
        if (!werkmap.ok || !saldi(werkmap)) continue;
        const std::optional<Geboekt> geboekt = GeboektMetSaldo();  // rows by sheet row from 1
        if (!geboekt) continue;
        const std::vector<int>& data = geboekt->regels;
        const QStringList& datums = geboekt->datums;

        const workbook::Sheet& blad = werkmap.sheet;
        const int eerste = data.front() - 1, laatste = data.back() - 1;
        const auto alleen = [&](int rij) {
            std::vector<int> rijen = rijenVan(blad.firstRow(), eerste - 1);
            rijen.push_back(rij);
            const std::vector<int> na = rijenVan(laatste + 1, blad.lastRow());
            rijen.insert(rijen.end(), na.begin(), na.end());
            return saldi(werkmapMet(blad, rijen));
        };
        const std::optional<Saldi> boven = alleen(eerste), onder = alleen(laatste);
        ASSERT_TRUE(boven && onder);
        std::vector<Saldi> verwacht;
        if (datums.front() <= datums.back()) verwacht.push_back({boven->begin, onder->eind});
        if (datums.front() >= datums.back()) verwacht.push_back({onder->begin, boven->eind});

        std::vector<int> omgekeerd = rijenVan(blad.firstRow(), blad.lastRow());
        const int af = blad.firstRow();
        std::reverse(omgekeerd.begin() + (eerste - af), omgekeerd.begin() + (laatste - af) + 1);
        for (const bool om : {false, true}) {
            SCOPED_TRACE(om ? "reversed" : "as it is");
            const std::optional<Saldi> s = saldi(om ? werkmapMet(blad, omgekeerd) : werkmapVan(pad));
            ASSERT_TRUE(s.has_value());
            EXPECT_NE(std::find(verwacht.begin(), verwacht.end(), *s), verwacht.end())
                << *s << " expected " << verwacht.front();
        }
        ++bewezen;
    }
    // The Triodos fixtures at least.
    EXPECT_GE(bewezen, 3);
}

}  // namespace
