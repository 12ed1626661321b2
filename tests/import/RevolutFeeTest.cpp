// The personal Revolut export writes its fee beside the amount, and the balance column takes both
// off: the amount is booked as written and the fee as a row of its own, so that the rows add up to
// the file's balances.
#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "import/Rekeningstand.h"
#include "import/Saldo.h"
#include "tests/import/EngineTestSupport.h"
#include "tests/import/RevolutExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

using namespace Conversie;
using namespace enginetest;
using namespace revoluttest;

namespace {

class RevolutFeeTest : public BuiltInBatchTest {
protected:

    // Imports the export; the statement's opening and closing as batch mode takes them from the file.
    std::optional<std::pair<qint64, qint64>> importeer(const QByteArray& inhoud) {
        const QString pad = map.filePath(QStringLiteral("revolut.csv"));
        QFile f(pad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhoud);
        f.close();
        ErrorLog::Reset();
        bSaldoIsBegin = false;
        LeesBankbestand(pad, false);
        if (!bImportGelukt) return std::nullopt;
        const std::optional<qint64> begin = Kastrel::BeginsaldoUitBestand();
        if (!begin) return std::nullopt;
        return std::pair{*begin, *begin + Kastrel::iCentenUitTotaal(dTotaal)};
    }

    static qint64 somVanRijen() {
        qint64 som = 0;
        for (int i = 1; i <= iAantalTransacties; ++i) {
            const qint64 c = Geld::wTabelbedrag(sBedrag[i]).iCenten();
            som += sDC[i] == u"D" ? -c : c;
        }
        return som;
    }

    QTemporaryDir map;
};

// The fee of a card payment is a row of its own beside the payment as written.
TEST_F(RevolutFeeTest, TheFeeIsARowBesideTheAmountAsWritten) {
    const QByteArray bestand = maakExport(
        {{"CARD_PAYMENT", "2024-03-09", "Bol.com", "-34.69", "1.50", "COMPLETED"},
         {"CARD_PAYMENT", "2024-03-18", "NS Reizigers", "-30.00", "0.50", "COMPLETED"}},
        100000, false);
    const auto saldi = importeer(bestand);
    ASSERT_TRUE(saldi.has_value()) << log().join(u'\n').toStdString();
    EXPECT_TRUE(sHerkenningInfo.contains(u"Revolut")) << sHerkenningInfo.toStdString();
    EXPECT_EQ(bedragen(), (QStringList{"34,69 D", "1,50 D", "30,00 D", "0,50 D"}));
    const std::pair<qint64, qint64> verwacht{100000, 100000 - 3469 - 150 - 3000 - 50};
    EXPECT_EQ(*saldi, verwacht);
    EXPECT_TRUE(sOmschr[2].startsWith(u"Kosten Revolut")) << sOmschr[2].toStdString();
}

// Exports with fees, in both orders, and with a line the bank has not booked (pending, reverted)
// or a 0.00 hold between booked lines: the rows are the file's booked lines with their fees, and
// they add up from the file's opening to its closing.
TEST_F(RevolutFeeTest, TheRowsAddUpToTheFilesBalancesInEitherOrder) {
    struct Geval {
        const char* naam;
        std::optional<Regel> tussen;  // put after the third line
    };
    const Geval gevallen[] = {
        {"fees only", std::nullopt},
        {"a pending line", Regel{"CARD_PAYMENT", "2024-03-10", "Pending shop", "-12.00", "0.00", "PENDING", false}},
        {"a reverted line", Regel{"CARD_PAYMENT", "2024-03-10", "Reverted shop", "-8.00", "0.20", "REVERTED", false}},
        {"a 0.00 hold", Regel{"CARD_PAYMENT", "2024-03-10", "temporary Hold", "0.00", "0.00", "COMPLETED"}},
    };
    for (const Geval& g : gevallen) {
        for (const bool nieuwsteEerst : {false, true}) {
            SCOPED_TRACE(std::string(g.naam) + (nieuwsteEerst ? ", newest first" : ", oldest first"));
            std::vector<Regel> regels = maandMetKosten();
            if (g.tussen) regels.insert(regels.begin() + 3, *g.tussen);
            const QByteArray bestand = maakExport(regels, 41552, nieuwsteEerst);
            const Lezing eigen = revoluttest::lees(bestand);
            ASSERT_EQ(eigen.begin, 41552);
            const auto saldi = importeer(bestand);
            ASSERT_TRUE(saldi.has_value()) << log().join(u'\n').toStdString();
            EXPECT_EQ(bedragen(), eigen.rijen);
            EXPECT_EQ(somVanRijen(), eigen.som);
            EXPECT_EQ(*saldi, std::pair(eigen.begin, eigen.eind));
            EXPECT_EQ(logRegelsMet("geen van beide richtingen"), 0) << log().join(u'\n').toStdString();
        }
    }
}

// A fee of the same layout's other rows stays as it was read: a fee on a top-up is a debit row too.
TEST_F(RevolutFeeTest, AFeeOnACreditIsADebitRow) {
    const QByteArray bestand =
        maakExport({{"TOPUP", "2024-03-04", "Top-up by *1234", "500.00", "1.00", "COMPLETED"}}, 0, false);
    const auto saldi = importeer(bestand);
    ASSERT_TRUE(saldi.has_value()) << log().join(u'\n').toStdString();
    EXPECT_EQ(bedragen(), (QStringList{"500,00 C", "1,00 D"}));
    const std::pair<qint64, qint64> verwacht{0, 49900};
    EXPECT_EQ(*saldi, verwacht);
}

}  // namespace
