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

#include <climits>
#include <cmath>
#include <functional>
#include <optional>

using namespace Conversie;
using namespace enginetest;

namespace {

struct Saldi {
    qint64 begin = 0, eind = 0;
    bool operator==(const Saldi&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Saldi& s) { return os << s.begin << " .. " << s.eind; }

class BalanceDirectionTest : public BuiltInBatchTest {
protected:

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

// A balance column that agrees with the rows in neither direction: the dates say which end is the
// oldest, the opening is the file's own there and the closing the opening plus the rows; one line
// says which end was taken and why, and where the chain breaks in the direction the file runs. A
// column of zeros is no balance at all.
TEST_F(BalanceDirectionTest, AColumnThatAgreesInNeitherDirectionIsReadByTheDates) {
    QList<QByteArray> regels = regelsVan(bytesVan(fixture("kbc-nieuwste-eerst.csv")));
    // Line 6 (the balance after 15/03) one cent off.
    ASSERT_TRUE(regels[5].contains(";2201,09;"));
    regels[5].replace(";2201,09;", ";2201,10;");
    const QString pad = schrijf(QStringLiteral("kbc-breuk.csv"), inhoudVan(regels));
    const std::optional<Saldi> s = saldi(pad);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(*s, (Saldi{180000, 231209})) << "the oldest line's balance before its row, and the rows";
    EXPECT_EQ(logRegelsMet("sluiten in geen van beide richtingen aan"), 1) << log().join(u'\n').toStdString();
    EXPECT_EQ(logRegelsMet("het nieuwste bovenaan, dus zijn de saldi van onder af genomen"), 1)
        << log().join(u'\n').toStdString();
    EXPECT_EQ(logRegelsMet("oudste geboekte regel (regel 11)"), 1) << log().join(u'\n').toStdString();
    EXPECT_EQ(logRegelsMet("breekt de keten bij regel 6;"), 1) << log().join(u'\n').toStdString();

    ErrorLog::Reset();
    QList<QByteArray> nullen = regelsVan(bytesVan(fixture("kbc-nieuwste-eerst.csv")));
    for (qsizetype i = 1; i < nullen.size(); ++i) {
        QList<QByteArray> velden = nullen[i].split(';');
        velden[9] = "0,00";
        nullen[i] = velden.join(';');
    }
    EXPECT_EQ(saldi(schrijf(QStringLiteral("kbc-nullen.csv"), inhoudVan(nullen))), std::nullopt);
    EXPECT_TRUE(bImportGelukt);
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
    const QStringList bestanden = fixtureBestanden({QStringLiteral("*.csv"), QStringLiteral("*.txt")});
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
    // The KBC, Revolut, Rabobank, ABN AMRO and Wise fixtures at least.
    EXPECT_GE(bewezen, 12);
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

// A workbook balance column that agrees with the rows in neither direction: read by the dates, as a
// text file's; one line names the column, the row of the oldest end and the row where the chain
// breaks from the bottom (the sheet runs newest first). A column of zeros is no balance.
TEST_F(BalanceDirectionTest, AWorkbookColumnThatAgreesInNeitherDirectionIsReadByTheDates) {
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
    EXPECT_EQ(*s, (Saldi{123456, 222222}));
    EXPECT_EQ(logRegelsMet("De saldi in kolom 8 sluiten in geen van beide richtingen aan"), 1)
        << log().join(u'\n').toStdString();
    EXPECT_EQ(logRegelsMet("oudste geboekte rij (rij 6)"), 1) << log().join(u'\n').toStdString();
    EXPECT_EQ(logRegelsMet("breekt de keten bij rij 4;"), 1) << log().join(u'\n').toStdString();

    ErrorLog::Reset();
    EXPECT_EQ(saldi(werkmapMet(blad, rijenVan(0, 5), [](workbook::Sheet& b) {
                  workbook::Cell nul;
                  nul.type = workbook::CellType::Number;
                  for (int rij = 1; rij <= 5; ++rij) b.set(rij, 8, nul);
              })),
              std::nullopt);
    EXPECT_EQ(logRegelsMet("geen van beide richtingen"), 0) << log().join(u'\n').toStdString();
}

// Over every workbook fixture under tests/ whose layout reads its balance from a data row: the
// statement opens at the balance before the oldest row and closes at the balance after the newest,
// for the sheet as it is and with its data rows the other way round (heading and footer in place).
// The balance before the oldest row is the opening of the sheet cut to that one data row, and the
// balance after the newest the closing of the sheet cut to that one.
TEST_F(BalanceDirectionTest, TheBalancePropertyOverEveryWorkbookFixture) {
        // The crafted workbooks are refused by the readers; their tests are the fuzz corpora's.
    const QStringList bestanden = fixtureBestanden({QStringLiteral("*.xls"), QStringLiteral("*.xlsx")}, false);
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


// --- The balance property, from the test's own reading of each file ---

// A number as a bank writes it: blanks, quotes and a currency around it, a sign in front, behind or
// as brackets, thousands grouped, a decimal comma or point (the last one, with one or two digits
// after it). None when it holds no digit or anything else.
std::optional<qint64> centenVanTekst(QString t) {
    t.remove(u'"');
    for (const QChar blank : {QChar(u' '), QChar(u'\u00A0'), QChar(u'\u202F'), QChar(u'\'')}) t.remove(blank);
    while (!t.isEmpty() && (t.front().isLetter() || t.front() == u'\u20AC')) t.remove(0, 1);
    while (!t.isEmpty() && (t.back().isLetter() || t.back() == u'\u20AC')) t.chop(1);
    bool min = false;
    if (t.startsWith(u'(') && t.endsWith(u')')) { min = true; t = t.mid(1, t.size() - 2); }
    if (t.startsWith(u'-')) { min = !min; t.remove(0, 1); }
    else if (t.startsWith(u'+')) t.remove(0, 1);
    else if (t.endsWith(u'-')) { min = true; t.chop(1); }
    const qsizetype p = std::max(t.lastIndexOf(u','), t.lastIndexOf(u'.'));
    QString heel = t, deel;
    if (p >= 0 && t.size() - p - 1 >= 1 && t.size() - p - 1 <= 2) { heel = t.left(p); deel = t.mid(p + 1); }
    heel.remove(u',');
    heel.remove(u'.');
    if (heel.isEmpty() && deel.isEmpty()) return std::nullopt;
    for (const QChar c : heel + deel) if (!c.isDigit()) return std::nullopt;
    const qint64 c = heel.toLongLong() * 100 + (deel.isEmpty() ? 0 : deel.size() == 1 ? deel.toInt() * 10 : deel.toInt());
    return min ? -c : c;
}

// The rows the last import booked, per line (by number): their sum in cents, read from the table
// (amount and mark), and the booking date of the first.
struct Lijn {
    int regel = 0;
    qint64 netto = 0;
    QString datum;
};
std::vector<Lijn> geboekteLijnen() {
    std::vector<Lijn> uit;
    for (const RegelAfloop& a : LaatsteRegelAfloop()) {
        if (a.soort != RegelAfloop::Transactie) continue;
        Lijn l{a.iRegel, 0, sDatum[a.iRij]};
        for (int i = a.iRij; i <= iAantalTransacties && iBronRegel[i] == a.iRegel; ++i) {
            const qint64 c = centenVanTekst(sBedrag[i]).value_or(0);
            l.netto += sDC[i] == u"D" || sDC[i] == u"d" ? -c : c;
        }
        uit.push_back(l);
    }
    return uit;
}

int layoutKolom(QChar letter, bool zelfMerk = false) {
    for (qsizetype i = 0; 2 * i < sGegevens.size(); ++i) {
        if (sGegevens.at(2 * i) != letter) continue;
        const QChar v = 2 * i + 1 < sGegevens.size() ? sGegevens.at(2 * i + 1) : QChar();
        if (zelfMerk && (v == u'3' || v == u'6' || v == u'7')) continue;
        return int(i);
    }
    return -1;
}

// What one import of a file gives: its balances, or none; and the report.
struct Uitkomst {
    std::optional<Saldi> saldi;
    QStringList log;
};

// A file as rows of fields, the lines before and after its data kept as they are. Text files.
struct TekstBestand {
    using Rij = QList<QByteArray>;
    QList<QByteArray> kop, staart;
    std::vector<Rij> rijen;
    char scheiding = ';';
    QByteArray eind = "\n";

    static Rij velden(QByteArray regel, char sep) {
        Rij uit;
        QByteArray veld;
        bool binnen = false;
        for (const char c : regel) {
            if (c == '"') binnen = !binnen;
            if (c == sep && !binnen) { uit << veld; veld.clear(); } else veld += c;
        }
        uit << veld;
        return uit;
    }
    QByteArray regel(const Rij& r) const { return r.join(scheiding) + eind; }
    static bool quote(const QByteArray& v) { return v.startsWith('"'); }
    // A field without the quotes around it.
    QString tekst(const Rij& r, int k) const {
        if (k >= r.size()) return QString();
        const QByteArray& v = r[k];
        return QString::fromUtf8(quote(v) && v.size() >= 2 && v.endsWith('"') ? v.mid(1, v.size() - 2) : v);
    }
    void zet(Rij& r, int k, const QString& t) const {
        if (k >= r.size()) return;
        const bool q = quote(r[k]);
        r[k] = q ? '"' + t.toUtf8() + '"' : t.toUtf8();
    }
    // A number written as the field wrote its own: its decimal mark, no grouping.
    void zetGetal(Rij& r, int k, qint64 c) const {
        const QString oud = tekst(r, k);
        const QChar punt = oud.lastIndexOf(u'.') > oud.lastIndexOf(u',') ? u'.' : u',';
        zet(r, k, Geld::sTekst(c, punt));
    }
    Uitkomst lees(const std::vector<Rij>& data, QTemporaryDir& map, std::function<std::optional<Saldi>(const QString&)> saldi) const {
        QByteArray inhoud;
        for (const QByteArray& r : kop) inhoud += r;
        for (const Rij& r : data) inhoud += regel(r);
        for (const QByteArray& r : staart) inhoud += r;
        const QString pad = map.filePath(QStringLiteral("eigenschap.csv"));
        QFile f(pad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhoud);
        f.close();
        ErrorLog::Reset();
        Uitkomst u;
        u.saldi = saldi(pad);
        for (const QString& l : ErrorLog::sLogRegels.items()) u.log << l;
        return u;
    }
};

// Over every text fixture under tests/ whose layout reads a running balance on its data lines, and
// over each change to it that the balance must survive: the statement opens at the balance before
// the oldest booked row and closes at the balance after the newest, as the test reads them from the
// file itself (the balance column, the booked rows' amounts, their dates).
TEST_F(BalanceDirectionTest, TheBalancePropertyOverEveryFixtureAndEveryChange) {
    const QStringList bestanden = fixtureBestanden({QStringLiteral("*.csv"), QStringLiteral("*.txt")});
    const auto saldiVan = [](const QString& p) { return saldi(p); };
    int bewezen = 0;
    for (const QString& pad : bestanden) {
        SCOPED_TRACE(pad.toStdString());
        bSaldoIsBegin = false;
        LeesBankbestand(pad, false);
        const ImportTelling telling = LaatsteImportTelling();
        if (!bImportGelukt || telling.iSaldoRegel <= 0 || telling.iSaldoVeld < 0) continue;
        // A running balance: B of variants 1 to 5, F of variants 1 to 3 and 6.
        const bool begin = telling.cSaldoOptie == 'B';
        if (!begin && (telling.iSaldoVariant == 4 || telling.iSaldoVariant == 5 || telling.iSaldoVariant > 6)) continue;
        const bool voorRij = begin && telling.iSaldoVariant <= 3;
        const int veld = telling.iSaldoVeld;
        const int bedragVeld = layoutKolom(u'B'), datumVeld = layoutKolom(u'D'), merkVeld = layoutKolom(u'X', true);
        const int statusVeld = layoutKolom(u'M');
        const std::vector<Lijn> lijnen = geboekteLijnen();
        if (lijnen.size() < 2 || bedragVeld < 0 || datumVeld < 0) continue;
        if (std::any_of(LaatsteRegelAfloop().begin(), LaatsteRegelAfloop().end(), [&](const RegelAfloop& a) {
                return a.soort == RegelAfloop::Gelogd && a.iRegel > lijnen.front().regel && a.iRegel < lijnen.back().regel;
            }))
            continue;
        QString code;
        for (int r = 1; r <= iAantalStuurcodes; ++r)
            if (sHerkenningInfo.startsWith(sStuurHerkenning[r] + QStringLiteral(" | ") + sStuurBanknaam[r])) code = sStuurCode[r];

        // The file as rows of fields: every booked line, in one run of lines.
        const QList<QByteArray> alle = regelsVan(bytesVan(pad));
        const qsizetype eerste = lijnen.front().regel - 1, laatste = lijnen.back().regel - 1;
        if (laatste - eerste + 1 != qsizetype(lijnen.size())) continue;
        TekstBestand b;
        b.kop = alle.mid(0, eerste);
        b.staart = alle.mid(laatste + 1);
        b.eind = alle[eerste].endsWith("\r\n") ? "\r\n" : "\n";
        int beste = -1;
        for (const char s : {';', ',', '\t', '|'}) {
            const int n = int(TekstBestand::velden(alle[eerste], s).size());
            if (n > beste) { beste = n; b.scheiding = s; }
        }
        for (qsizetype i = eerste; i <= laatste; ++i) {
            QByteArray r = alle[i];
            r.chop(r.endsWith("\r\n") ? 2 : r.endsWith('\n') ? 1 : 0);
            b.rijen.push_back(TekstBestand::velden(r, b.scheiding));
        }

        // The test's own reading: each line's balance, the order by the dates (or, on one date, by
        // the balances), the balance before the oldest row and after the newest.
        std::vector<qint64> saldo;
        for (const TekstBestand::Rij& r : b.rijen) {
            std::optional<qint64> s = centenVanTekst(b.tekst(r, veld));
            if (s && !begin && telling.iSaldoVariant == 6) s = -*s;
            saldo.push_back(s.value_or(LLONG_MIN));
        }
        if (std::count(saldo.begin(), saldo.end(), LLONG_MIN) > 0) continue;
        const size_t n = lijnen.size();
        const auto houdt = [&](bool op) {
            for (size_t k = 1; k < n; ++k) {
                const size_t i = op ? k - 1 : n - k, j = op ? k : n - k - 1;
                const qint64 verwacht = voorRij ? saldo[i] + lijnen[i].netto : saldo[i] + lijnen[j].netto;
                if ((voorRij ? saldo[j] : saldo[j]) != verwacht) return false;
            }
            return true;
        };
        bool oplopend;
        if (lijnen.front().datum != lijnen.back().datum) oplopend = lijnen.front().datum < lijnen.back().datum;
        else if (houdt(true) != houdt(false)) oplopend = houdt(true);
        else continue;
        const size_t oud = oplopend ? 0 : n - 1, nieuw = oplopend ? n - 1 : 0;
        const Saldi verwacht = voorRij ? Saldi{saldo[oud], saldo[nieuw] + lijnen[nieuw].netto}
                                       : Saldi{saldo[oud] - lijnen[oud].netto, saldo[nieuw]};
        SCOPED_TRACE(::testing::Message() << "expected " << verwacht);

        // The changes, each with what it must give: the same balances, or (a column of zeros) none.
        struct Wijziging {
            std::string naam;
            std::vector<TekstBestand::Rij> rijen;
            bool geenSaldo = false;
        };
        std::vector<Wijziging> wijzigingen;
        const std::vector<TekstBestand::Rij>& r0 = b.rijen;
        wijzigingen.push_back({"as it is", r0});
        wijzigingen.push_back({"reversed", {r0.rbegin(), r0.rend()}});
        {
            std::vector<TekstBestand::Rij> w = r0;
            b.zet(w[1], datumVeld, b.tekst(w[0], datumVeld));
            std::swap(w[0], w[1]);
            wijzigingen.push_back({"two rows of one day swapped", w});
        }
        // A line put at the top or the bottom: at the newest end its balance is the closing (the
        // balance of the line next to it, a named line's own amount on top); at the oldest end the
        // opening.
        const auto erbij = [&](bool boven, const std::function<void(TekstBestand::Rij&, bool nieuwste)>& maak,
                               const std::string& naam) {
            std::vector<TekstBestand::Rij> w = r0;
            TekstBestand::Rij extra = boven ? w.front() : w.back();
            const bool nieuwste = boven != oplopend;
            maak(extra, nieuwste);
            w.insert(boven ? w.begin() : w.end(), extra);
            wijzigingen.push_back({naam + (boven ? " first" : " last"), w});
        };
        for (const bool boven : {true, false}) {
            erbij(boven, [&](TekstBestand::Rij& r, bool nieuwste) {
                b.zet(r, bedragVeld, b.tekst(r, bedragVeld).contains(u'.') ? QStringLiteral("0.00") : QStringLiteral("0,00"));
                b.zetGetal(r, veld, nieuwste ? verwacht.eind : verwacht.begin);
            }, "a 0,00 row");
            erbij(boven, [&](TekstBestand::Rij& r, bool nieuwste) {
                b.zet(r, bedragVeld, QStringLiteral("n.v.t."));
                const qint64 eigen = 1230;  // the named line's own amount, which the balance holds
                b.zetGetal(r, veld, nieuwste ? (voorRij ? verwacht.eind : verwacht.eind + eigen)
                                             : (voorRij ? verwacht.begin - eigen : verwacht.begin));
            }, "a named line");
            const qsizetype a6 = code.indexOf(u"A6");
            if (a6 >= 0 && statusVeld >= 0)
                erbij(boven, [&](TekstBestand::Rij& r, bool) {
                    b.zet(r, statusVeld, QStringLiteral("PENDING"));
                    b.zet(r, veld, QString());
                }, "a row left out");
        }
        const auto alleenOp = [&](const std::vector<size_t>& leeg, const std::string& naam) {
            std::vector<TekstBestand::Rij> w = r0;
            for (const size_t i : leeg) b.zet(w[i], veld, QString());
            wijzigingen.push_back({naam, w});
        };
        std::vector<size_t> behalveNieuwste, behalveOudste;
        for (size_t i = 0; i < n; ++i) {
            if (i != nieuw) behalveNieuwste.push_back(i);
            if (i != oud) behalveOudste.push_back(i);
        }
        alleenOp(behalveNieuwste, "the balance on the newest line only");
        alleenOp(behalveOudste, "the balance on the oldest line only");
        alleenOp({nieuw}, "the newest line's balance emptied");
        {
            std::vector<TekstBestand::Rij> w = r0;
            for (TekstBestand::Rij& r : w) b.zetGetal(r, veld, 0);
            wijzigingen.push_back({"the column zeroed", w, true});
        }
        if (merkVeld >= 0) {
            std::vector<TekstBestand::Rij> w = r0;
            for (TekstBestand::Rij& r : w) b.zet(r, merkVeld, b.tekst(r, merkVeld).toLower());
            wijzigingen.push_back({"the marks lowercased", w});
        }

        for (const Wijziging& w : wijzigingen) {
            SCOPED_TRACE(w.naam);
            const Uitkomst u = b.lees(w.rijen, map, saldiVan);
            if (w.geenSaldo) {
                EXPECT_FALSE(u.saldi.has_value()) << *u.saldi;
                continue;
            }
            if (!u.saldi) {
                ADD_FAILURE() << "no balance\n" << u.log.join(u'\n').toStdString();
                continue;
            }
            EXPECT_EQ(*u.saldi, verwacht) << u.log.join(u'\n').toStdString();
        }
        ++bewezen;
    }
    // The KBC, Revolut, Rabobank, ABN AMRO and Wise fixtures at least.
    EXPECT_GE(bewezen, 12);
}


// The cases of a file whose balance is not on a plain booked line where the definition reads it:
// the statement still opens before the oldest booked row and closes after the newest, at the
// balances the file itself gives (written out by hand here).
TEST_F(BalanceDirectionTest, TheBalancesAreTheFilesOwnWhateverItsEndLinesHold) {
    const QByteArray revolutKop = "Type,Product,Started Date,Completed Date,Description,Amount,Fee,Currency,State,Balance\n";
    const QByteArray pending =
        "CARD_PAYMENT,Current,2024-03-28 09:00:00,,Hotel,-80.00,0.00,EUR,PENDING,\n";
    const QByteArray teruggedraaid =
        "CARD_PAYMENT,Current,2024-03-15 09:00:00,,Webwinkel,-45.00,0.00,EUR,REVERTED,\n";
    const QByteArray hold = "CARD_PAYMENT,Current,2024-02-29 09:00:00,2024-02-29 09:00:01,temporary Hold,0.00,0.00,EUR,COMPLETED,415.52\n";
    const QByteArray kbcNul = "BE68539007547034;Zichtrekening;JAN JANSSENS;EUR;00003;29/03/2024;KAARTCONTROLE;29/03/2024;0,00;2312,09;;;;;;;;\n";
    const QByteArray kbcGenoemd = "BE68539007547034;Zichtrekening;JAN JANSSENS;EUR;00003;29/03/2024;OVERSCHRIJVING;29/03/2024;12,3O;2324,39;;;;;;;;\n";
    struct Geval {
        const char* naam;
        const char* bestand;
        std::function<void(QList<QByteArray>&)> wijzig;
        Saldi saldi;
        const char* verslag;  // a text the report holds, or ""
    };
    const Saldi revolut{41552, 58083}, kbc{180000, 231209};
    const Geval gevallen[] = {
        {"Revolut oldest first, a PENDING row first", "revolut-oudste-eerst.csv",
         [&](QList<QByteArray>& r) { r.insert(1, pending); }, revolut, ""},
        {"Revolut newest first, a PENDING row on top", "revolut-nieuwste-eerst.csv",
         [&](QList<QByteArray>& r) { r.insert(1, pending); }, revolut, ""},
        {"Revolut oldest first, a REVERTED row last", "revolut-oudste-eerst.csv",
         [&](QList<QByteArray>& r) { r.append(teruggedraaid); }, revolut, ""},
        {"Revolut newest first, a REVERTED row at the bottom", "revolut-nieuwste-eerst.csv",
         [&](QList<QByteArray>& r) { r.append(teruggedraaid); }, revolut, ""},
        {"Revolut oldest first, a 0.00 hold first", "revolut-oudste-eerst.csv",
         [&](QList<QByteArray>& r) { r.insert(1, hold); }, revolut, ""},
        {"KBC newest first, its newest row 0,00", "kbc-nieuwste-eerst.csv",
         [&](QList<QByteArray>& r) { r.insert(1, kbcNul); }, kbc, ""},
        {"KBC newest first, its newest amount does not read", "kbc-nieuwste-eerst.csv",
         [&](QList<QByteArray>& r) { r.insert(1, kbcGenoemd); }, kbc,
         "het eigen eindsaldo van het bestand, 2324,39, wijkt daar 12,30 van af"},
        {"KBC newest first, the balance on its newest line only", "kbc-nieuwste-eerst.csv",
         [](QList<QByteArray>& r) {
             for (qsizetype i = 2; i < r.size(); ++i) {
                 QList<QByteArray> v = r[i].split(';');
                 v[9].clear();
                 r[i] = v.join(';');
             }
         },
         kbc, ""},
        {"KBC newest first, the balance on its oldest line only", "kbc-nieuwste-eerst.csv",
         [](QList<QByteArray>& r) {
             for (qsizetype i = 1; i + 1 < r.size(); ++i) {
                 QList<QByteArray> v = r[i].split(';');
                 v[9].clear();
                 r[i] = v.join(';');
             }
         },
         kbc, ""},
        {"KBC newest first, two rows of one day listed against their balances", "kbc-nieuwste-eerst.csv",
         [](QList<QByteArray>& r) {
             r[4].replace("18/03/2024", "21/03/2024");
             std::swap(r[3], r[4]);
         },
         kbc, ""},
        // A named line in the middle: the opening stays the file's own, the closing is the opening
        // plus the booked rows, and the report gives the named line's share.
        {"KBC newest first, a named line in the middle", "kbc-nieuwste-eerst.csv",
         [](QList<QByteArray>& r) { r[5].replace(";-33,61;", ";n.v.t.;"); }, {180000, 231209 + 3361},
         "het eigen eindsaldo van het bestand, 2312,09, wijkt daar -33,61 van af"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        ErrorLog::Reset();
        QList<QByteArray> regels = regelsVan(bytesVan(fixture(g.bestand)));
        g.wijzig(regels);
        const std::optional<Saldi> s = saldi(schrijf(QStringLiteral("geval.csv"), inhoudVan(regels)));
        if (!s) {
            ADD_FAILURE() << "no balance\n" << log().join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(*s, g.saldi) << log().join(u'\n').toStdString();
        EXPECT_EQ(logRegelsMet(g.verslag), *g.verslag ? 1 : int(log().size())) << log().join(u'\n').toStdString();
        EXPECT_EQ(logRegelsMet("geen van beide richtingen"), 0) << log().join(u'\n').toStdString();
    }
}

// Lowercase marks (a layout that copies the mark as it stands) are read by the one mark rule: an
// oldest-first file whose definition reads the closing from its first line closes at its last.
TEST_F(BalanceDirectionTest, LowercaseMarksTellTheDirectionAsCapitalsDo) {
    for (const char* credit : {"C", "c"}) {
        SCOPED_TRACE(credit);
        ErrorLog::Reset();
        const QString c = u8(credit), d = c == u"c" ? QStringLiteral("d") : QStringLiteral("D");
        manueel("D2B1X1**",
                {QStringLiteral("20240101;100,00;%1;1100,00").arg(c), QStringLiteral("20240102;25,00;%1;1075,00").arg(d),
                 QStringLiteral("20240103;75,00;%1;1150,00").arg(c)},
                "F103");
        ASSERT_TRUE(bImportGelukt);
        const std::optional<qint64> begin = Kastrel::BeginsaldoUitBestand();
        ASSERT_TRUE(begin.has_value());
        EXPECT_EQ((Saldi{*begin, *begin + Kastrel::iCentenUitTotaal(dTotaal)}), (Saldi{100000, 115000}));
        EXPECT_TRUE(log().isEmpty()) << log().join(u'\n').toStdString();
    }
}

// Triodos workbooks newest first and oldest first, with the balance column full, on the top row
// only and on the bottom row only: the balances are the sheet's own.
TEST_F(BalanceDirectionTest, AWorkbookBalanceOnOneRowIsEnough) {
    for (const char* bestand : {"triodos-nieuwste-eerst.xlsx", "triodos-oudste-eerst.xlsx"}) {
        const workbook::LoadResult werkmap = werkmapVan(fixture(bestand));
        ASSERT_TRUE(werkmap.ok) << werkmap.error.toStdString();
        const workbook::Sheet& blad = werkmap.sheet;
        ASSERT_EQ(blad.lastRow(), 5);
        for (const int houd : {0, 1, 5}) {  // 0: every row keeps its balance
            SCOPED_TRACE(std::string(bestand) + " balance kept on " + (houd == 0 ? "every row" : "row " + std::to_string(houd)));
            ErrorLog::Reset();
            const std::optional<Saldi> s = saldi(werkmapMet(blad, rijenVan(0, 5), [houd](workbook::Sheet& b) {
                if (houd == 0) return;
                const workbook::Cell leeg;
                for (int rij = 1; rij <= 5; ++rij)
                    if (rij != houd) b.set(rij, 8, leeg);
            }));
            ASSERT_TRUE(s.has_value()) << log().join(u'\n').toStdString();
            EXPECT_EQ(*s, (Saldi{123456, 222222}));
            EXPECT_TRUE(log().isEmpty()) << log().join(u'\n').toStdString();
        }
    }
}


// One balance on every line is the statement's own, not a running balance: it is read as the
// definition says, and nothing is reported.
TEST_F(BalanceDirectionTest, ABalanceRepeatedOnEveryLineIsReadAsTheDefinitionSays) {
    for (const char* code : {"F103", "W003F103"}) {
        SCOPED_TRACE(code);
        ErrorLog::Reset();
        manueel("D2B1X1**",
                {QStringLiteral("20240101;100,00;C;5000,00"), QStringLiteral("20240102;25,00;D;5000,00"),
                 QStringLiteral("20240103;75,00;C;5000,00")},
                code);
        ASSERT_TRUE(bImportGelukt);
        EXPECT_EQ(Geld::iBanksaldo(sSaldo), 500000) << sSaldo.toStdString();
        EXPECT_FALSE(bSaldoIsBegin);
        EXPECT_TRUE(log().isEmpty()) << log().join(u'\n').toStdString();
    }
}


// The same property over every workbook fixture under tests/ whose layout reads a running balance
// on its data rows, and over the same changes, made to the cells of the sheet.
TEST_F(BalanceDirectionTest, TheWorkbookBalancePropertyOverEveryChange) {
    const QStringList bestanden = fixtureBestanden({QStringLiteral("*.xls"), QStringLiteral("*.xlsx")}, false);
    int bewezen = 0;
    for (const QString& pad : bestanden) {
        SCOPED_TRACE(pad.toStdString());
        const workbook::LoadResult werkmap = werkmapVan(pad);
        if (!werkmap.ok || !saldi(werkmap)) continue;
        const ImportTelling telling = LaatsteImportTelling();
        if (telling.iSaldoRegel <= 0 || telling.cSaldoOptie != 'B' || telling.iSaldoVariant < 4) continue;
        const workbook::Sheet& blad = werkmap.sheet;
        const int kolom = telling.iSaldoVeld;
        const int bedrag = layoutKolom(u'B'), datum = layoutKolom(u'D'), merk = layoutKolom(u'X', true);
        if (bedrag < 0 || datum < 0) continue;
        const int bedragKolom = blad.firstColumn() + bedrag, datumKolom = blad.firstColumn() + datum;
        const std::vector<Lijn> lijnen = geboekteLijnen();  // by sheet row from 1
        if (lijnen.size() < 2) continue;
        const int eerste = lijnen.front().regel - 1, laatste = lijnen.back().regel - 1;
        if (laatste - eerste + 1 != int(lijnen.size())) continue;

        // The test's own reading: the balance cells, the order by the dates, the ends.
        std::vector<qint64> saldo;
        for (int rij = eerste; rij <= laatste; ++rij) {
            const workbook::Cell& c = blad.cell(rij, kolom);
            if (c.type != workbook::CellType::Number) break;
            saldo.push_back(qint64(std::llround((telling.iSaldoVariant == 5 ? -c.number : c.number) * 100)));
        }
        if (saldo.size() != lijnen.size() || lijnen.front().datum == lijnen.back().datum) continue;
        const bool oplopend = lijnen.front().datum < lijnen.back().datum;
        const size_t n = lijnen.size(), oud = oplopend ? 0 : n - 1, nieuw = oplopend ? n - 1 : 0;
        const Saldi verwacht{saldo[oud] - lijnen[oud].netto, saldo[nieuw]};
        SCOPED_TRACE(::testing::Message() << "expected " << verwacht);

        // A change: the data rows (sheet rows, in their new order) and what is done to their cells
        // (by their place among the data rows).
        struct Wijziging {
            std::string naam;
            std::vector<int> rijen;
            std::function<void(workbook::Sheet&, int eersteRij)> cellen;
            bool geenSaldo = false;
        };
        const auto getal = [](double x) {
            workbook::Cell c;
            c.type = workbook::CellType::Number;
            c.number = x;
            return c;
        };
        std::vector<int> data = rijenVan(eerste, laatste);
        std::vector<Wijziging> wijzigingen;
        wijzigingen.push_back({"as it is", data, {}});
        wijzigingen.push_back({"reversed", {data.rbegin(), data.rend()}, {}});
        {
            std::vector<int> w = data;
            std::swap(w[0], w[1]);
            // The cell of the sheet in the new sheet: a text cell with its text added there.
            const auto kopie = [&blad](workbook::Sheet& b, workbook::Cell c) {
                if (c.type == workbook::CellType::Text || c.type == workbook::CellType::Error) c.text = b.addText(blad.text(c));
                return c;
            };
            wijzigingen.push_back({"two rows of one day swapped", w, [=, &blad](workbook::Sheet& b, int r0) {
                                       b.set(r0, datumKolom, kopie(b, blad.cell(data[0], datumKolom)));
                                   }});
        }
        for (const bool boven : {true, false}) {
            const bool nieuwste = boven != oplopend;
            std::vector<int> w = data;
            w.insert(boven ? w.begin() : w.end(), boven ? data.front() : data.back());
            const int plek = boven ? 0 : int(w.size()) - 1;
            const qint64 eigen = 1230;
            wijzigingen.push_back({std::string("a 0,00 row ") + (boven ? "first" : "last"), w,
                                   [=](workbook::Sheet& b, int r0) {
                                       b.set(r0 + plek, bedragKolom, getal(0));
                                       b.set(r0 + plek, kolom, getal(double(nieuwste ? verwacht.eind : verwacht.begin) / 100));
                                   }});
            wijzigingen.push_back({std::string("a named row ") + (boven ? "first" : "last"), w,
                                   [=](workbook::Sheet& b, int r0) {
                                       b.set(r0 + plek, bedragKolom, workbook::Cell{});
                                       b.set(r0 + plek, kolom,
                                             getal(double(nieuwste ? verwacht.eind + eigen : verwacht.begin) / 100));
                                   }});
        }
        const auto alleenOp = [&](size_t houd, bool omgekeerd, const std::string& naam) {
            wijzigingen.push_back({naam, data, [=](workbook::Sheet& b, int r0) {
                                       for (size_t i = 0; i < n; ++i)
                                           if ((i == houd) == omgekeerd) b.set(r0 + int(i), kolom, workbook::Cell{});
                                   }});
        };
        alleenOp(nieuw, false, "the balance on the newest row only");
        alleenOp(oud, false, "the balance on the oldest row only");
        alleenOp(nieuw, true, "the newest row's balance emptied");
        wijzigingen.push_back({"the column zeroed", data,
                               [=](workbook::Sheet& b, int r0) {
                                   for (size_t i = 0; i < n; ++i) b.set(r0 + int(i), kolom, getal(0));
                               },
                               true});
        if (merk >= 0) {
            const int merkKolom = blad.firstColumn() + merk;
            wijzigingen.push_back({"the marks lowercased", data, [=, &blad](workbook::Sheet& b, int r0) {
                                       for (size_t i = 0; i < n; ++i) {
                                           workbook::Cell c = blad.cell(data[i], merkKolom);
                                           if (c.type != workbook::CellType::Text) continue;
                                           c.text = b.addText(blad.text(c).toLower());
                                           b.set(r0 + int(i), merkKolom, c);
                                       }
                                   }});
        }

        for (const Wijziging& w : wijzigingen) {
            SCOPED_TRACE(w.naam);
            std::vector<int> rijen = rijenVan(blad.firstRow(), eerste - 1);
            rijen.insert(rijen.end(), w.rijen.begin(), w.rijen.end());
            const std::vector<int> na = rijenVan(laatste + 1, blad.lastRow());
            rijen.insert(rijen.end(), na.begin(), na.end());
            const int r0 = eerste;  // the new place of the first data row
            ErrorLog::Reset();
            const std::optional<Saldi> s = saldi(werkmapMet(blad, rijen, [&](workbook::Sheet& b) {
                if (w.cellen) w.cellen(b, r0);
            }));
            if (w.geenSaldo) {
                EXPECT_FALSE(s.has_value()) << *s;
                continue;
            }
            if (!s) {
                ADD_FAILURE() << "no balance\n" << log().join(u'\n').toStdString();
                continue;
            }
            EXPECT_EQ(*s, verwacht) << log().join(u'\n').toStdString();
        }
        ++bewezen;
    }
    // The Triodos fixtures at least.
    EXPECT_GE(bewezen, 3);
}

}  // namespace
