// Every row carries the signed cents of its amount and mark (rijBedrag), set with the two texts:
// when the row is appended, on every import path, and by every edit of the table; the import total
// is their sum.
#include "bankdefs/Upgrade.h"
#include "core/Rij.h"
#include "core/SortTransactions.h"
#include "import/ImporteerExcel.h"
#include "import/Saldo.h"
#include "import/Tegenboeking.h"
#include "import/TransactieOverzicht.h"
#include "tests/import/EngineTestSupport.h"

#include <QDirIterator>
#include <QFileInfo>

#include <functional>
#include <set>
#include <type_traits>

using namespace Conversie;
using namespace enginetest;

namespace {

// What the texts of row i stand for, read on their own: the mark is "C" or "D" as the table keeps an
// appended row's mark, and the amount is the row reading of its text.
std::optional<qint64> centenVanTeksten(int i) {
    const std::optional<qint64> c = Geld::iStriktBedrag(sBedrag[i], Geld::Strikt::Bedrag);
    if (!c) return std::nullopt;
    if (sDC[i] == u"C") return *c;
    if (sDC[i] == u"D") return -*c;
    return std::nullopt;
}

// Every row of the table carries the cents its texts stand for; gives their sum.
qint64 rijenKloppen() {
    qint64 som = 0;
    for (int i = 1; i <= iAantalTransacties; ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + sBedrag[i].toStdString() + " " + sDC[i].toStdString());
        const std::optional<qint64> c = centenVanTeksten(i);
        EXPECT_TRUE(c.has_value());
        const Rijbedrag& b = rijBedrag[i];
        EXPECT_EQ(b.fout, Rijfout::Geen);
        EXPECT_EQ(b.iCenten, c.value_or(-1));
        EXPECT_EQ(b.bCredit, sDC[i] == u"C");
        som += b.iCenten;
    }
    return som;
}

// The amount and the mark of a row are written only by the table's own edits.
template <class K>
concept Schrijfbaar = requires(K& k) { k.set(1, QString()); };
static_assert(!Schrijfbaar<decltype(sBedrag)> && !Schrijfbaar<decltype(sDC)> && !Schrijfbaar<decltype(rijBedrag)>);
static_assert(!std::is_convertible_v<decltype(sBedrag)&, TextArray&>);

class RowCentsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(VulStandaardStuurcodes());
        Upgrade::VoegStandaardToe();
        bBatchModus = true;
        sBatchBankacc = QStringLiteral("NL91ABNA0417164300");
        sBatchBankcur = QStringLiteral("EUR");
    }
    void TearDown() override {
        bBatchModus = false;
        sBatchBankacc.clear();
        sBatchBankcur.clear();
        EngineTest::TearDown();
    }

};

}  // namespace

// Over every fixture under tests/ (bank definitions, PayPal, payment providers, the old layout,
// workbooks): each row appended carries the cents of its own texts, the import total is their sum,
// and the table-wide edits (sorting, the counter booking, turning the marks, removing rows by
// description) keep every row's cents with its texts.
TEST_F(RowCentsTest, EveryRowOfEveryFixtureCarriesTheCentsOfItsTexts) {
    std::set<QString> metRijen;
    const auto keur = [&](const QString& pad) {
        if (iAantalTransacties == 0) return;
        metRijen.insert(QFileInfo(pad).fileName());
        const qint64 som = rijenKloppen();
        if (bImportGelukt) EXPECT_EQ(som, Kastrel::iCentenUitTotaal(dTotaal));

        SorteerTransacties();
        EXPECT_EQ(rijenKloppen(), som);
        DraaiDebetCredit();
        EXPECT_EQ(rijenKloppen(), -som);
        DraaiDebetCredit();
        EXPECT_EQ(rijenKloppen(), som);
        const int voor = iAantalTransacties;
        dTotaal = double(som) / 100.0;
        if (VoegTegenboekingToe() == Tegenboeking::Toegevoegd) {
            EXPECT_EQ(iAantalTransacties, voor + 1);
            EXPECT_EQ(rijBedrag[iAantalTransacties].iCenten, -som);
            EXPECT_EQ(rijenKloppen(), 0);
        }
        const QString eersteOmschrijving = sOmschr[1];
        if (!eersteOmschrijving.isEmpty()) {
            VerwijderOpOmschrijving(eersteOmschrijving, false);
            rijenKloppen();
            for (int i = iAantalTransacties + 1; i <= voor + 1; ++i) EXPECT_EQ(rijBedrag[i].fout, Rijfout::Teken) << i;
        }
    };
    for (const QString& pad : fixtureBestanden({QStringLiteral("*.csv"), QStringLiteral("*.txt")}, false)) {
        SCOPED_TRACE(pad.toStdString());
        LeesBankbestand(pad, false);
        keur(pad);
    }
    for (const QString& pad : fixtureBestanden({QStringLiteral("*.xls"), QStringLiteral("*.xlsx")}, false)) {
        SCOPED_TRACE(pad.toStdString());
        const workbook::LoadResult werkmap =
            pad.endsWith(u".xls") ? workbook::loadXls(pad) : workbook::loadXlsx(pad);
        if (!werkmap.ok) continue;
        ImporteerWerkmap(werkmap, QFileInfo(pad).fileName());
        keur(pad);
    }
    // The cost and tax rows of a line, with the layout their fixture is made for.
    definities({{"{5}{0}{0}I{5}Datum", "R2VEUR", "D2O1B1K1L1Z1X3", "Bank"}});
    lees("kosten-en-belasting.csv");
    keur(fixture("kosten-en-belasting.csv"));
    // Each import path is among them: a bank definition, PayPal, payment providers, the old
    // sixteen-field layout, cost and tax rows, workbooks of both kinds.
    for (const char* naam : {"ing-nl.csv", "kbc-nieuwste-eerst.csv", "paypal-nl.csv", "paypal-de-met-kosten.csv",
                             "provider-stripe.csv", "provider-revolut.csv", "zestien-velden.csv",
                             "kosten-en-belasting.csv", "argenta-be.xls", "triodos-nieuwste-eerst.xlsx"})
        EXPECT_TRUE(metRijen.count(u8(naam))) << naam;
}

// A layout that copies the mark as it stands gives "c" and "d": the row is appended with "C" and
// "D" and the cents of that direction, so nothing after the import reads the mark another way.
TEST_F(RowCentsTest, AMarkInLowerCaseIsAppendedAsTheMarkItIs) {
    const struct {
        const char* dc;
        const char* bedrag;
        const char* teken;
        qint64 centen;
    } gevallen[] = {
        {"c", "250,00", "C", 25000}, {"d", "100,5", "D", -10050}, {"C", "0,07", "C", 7}, {"D", "12.34", "D", -1234},
        {"c", "1,235", "C", 124},  // the row reading rounds a third decimal half away from zero
    };
    for (const auto& g : gevallen) {
        Rij rij;
        rij.sDatum = QStringLiteral("240301");
        rij.sBedrag = u8(g.bedrag);
        rij.sDC = u8(g.dc);
        ASSERT_EQ(rijfout(rij), Rijfout::Geen);
        VoegRijToe(std::move(rij));
        EXPECT_EQ(sDC[iAantalTransacties], u8(g.teken)) << g.dc;
        EXPECT_EQ(rijBedrag[iAantalTransacties].iCenten, g.centen) << g.bedrag;
        EXPECT_EQ(sBedrag[iAantalTransacties], u8(g.bedrag));
    }
    rijenKloppen();
}

// Each edit of an amount or a mark sets the row's cents with its texts, a fault of the texts
// included; rows whose texts are not a row's keep their fault until an edit mends it.
TEST_F(RowCentsTest, EveryEditSetsTheCentsWithTheTexts) {
    const auto tabel = [] {
        ResetState();
        for (const char* r : {"10,00|C", "2,50|D", "7,25|c"}) {
            const QStringList delen = u8(r).split(u'|');
            Rij rij;
            rij.sDatum = QStringLiteral("240301");
            rij.sBedrag = delen[0];
            rij.sDC = delen[1];
            rij.sOmschr = QStringLiteral("rij ") + delen[0];
            VoegRijToe(std::move(rij));
        }
    };
    const struct {
        const char* wat;
        std::function<void()> bewerk;
        std::vector<qint64> centen;
        std::vector<Rijfout> fouten;
    } gevallen[] = {
        {"as appended", [] {}, {1000, -250, 725}, {}},
        {"a new amount keeps the mark", [] { ZetBedrag(2, 12345); }, {1000, -12345, 725}, {}},
        {"an amount with a point", [] { ZetBedrag(1, 99, u'.'); }, {99, -250, 725}, {}},
        {"a new mark keeps the amount", [] { ZetTeken(1, false); }, {-1000, -250, 725}, {}},
        {"both texts", [] { ZetBedragEnTeken(3, QStringLiteral("1,5"), QStringLiteral("d")); }, {1000, -250, -150}, {}},
        {"an amount that does not read",
         [] { ZetBedragEnTeken(2, QStringLiteral("12,3x"), QStringLiteral("D")); },
         {1000, -1230, 725},
         {Rijfout::Geen, Rijfout::Bedrag, Rijfout::Geen}},
        {"a mark that is none",
         [] { ZetBedragEnTeken(1, QStringLiteral("10,00"), QStringLiteral("X")); },
         {1000, -250, 725},
         {Rijfout::Teken, Rijfout::Geen, Rijfout::Geen}},
        {"a mark given to a row without one",
         [] {
             ZetBedragEnTeken(1, QStringLiteral("10,00"), QStringLiteral("X"));
             ZetTeken(1, true);
         },
         {1000, -250, 725},
         {}},
        {"an amount given to a row whose amount did not read",
         [] {
             ZetBedragEnTeken(2, QStringLiteral("abc"), QStringLiteral("D"));
             ZetBedrag(2, 300);
         },
         {1000, -300, 725},
         {}},
        {"marks turned", [] { DraaiDebetCredit(); }, {-1000, 250, -725}, {}},
        {"a cost row applied",
         [] {
             sKostenINFO.set(2, QStringLiteral("KST|1"));
             EXPECT_EQ(CorrigeerKostenRijen(), 1);
         },
         {1250, -250, 725},
         {}},
        {"a cost row that takes its row below zero",
         [] {
             ZetBedrag(2, 1500);
             ZetTeken(2, true);
             sKostenINFO.set(2, QStringLiteral("KST|1"));
             EXPECT_EQ(CorrigeerKostenRijen(), 1);
         },
         {-500, 1500, 725},
         {}},
        {"a row removed", [] { EXPECT_EQ(VerwijderOpOmschrijving(QStringLiteral("rij 2,50"), false), 1); }, {1000, 725}, {}},
        {"sorted", [] {
             sDatum.set(1, QStringLiteral("240305"));
             SorteerTransacties();
         },
         {-250, 725, 1000},
         {}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        tabel();
        g.bewerk();
        ASSERT_EQ(iAantalTransacties, int(g.centen.size()));
        for (int i = 1; i <= iAantalTransacties; ++i) {
            const Rijfout fout = g.fouten.empty() ? Rijfout::Geen : g.fouten[size_t(i - 1)];
            EXPECT_EQ(rijBedrag[i].iCenten, g.centen[size_t(i - 1)]) << i;
            EXPECT_EQ(rijfout(i), fout) << i;
            if (fout == Rijfout::Geen) {
                // The texts say the same as the cents, through the one row reading and mark rule.
                const qint64 c = Geld::iStriktBedrag(sBedrag[i], Geld::Strikt::Bedrag).value_or(-1);
                EXPECT_EQ(rijBedrag[i].iCenten, bCredit(sDC[i]) ? c : -c) << i;
                EXPECT_EQ(rijBedrag[i].bCredit, bCredit(sDC[i])) << i;
            }
        }
        // The list's sum is the sum of the cents.
        qint64 som = 0;
        for (qint64 c : g.centen) som += c;
        EXPECT_EQ(iSomCenten(), std::optional<qint64>(som));
    }
}
