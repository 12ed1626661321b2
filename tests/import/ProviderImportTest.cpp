#include "tests/import/EngineTestSupport.h"

using namespace Conversie;
using namespace enginetest;

namespace {

class ProviderImportTest : public EngineTest {};

// Each report imports through the processing options that its provider gets: own account asked
// once (A5), header left out (R2), Stripe only its "Paid" lines, and the balance of the provider's
// balance column where the report has one.
TEST_F(ProviderImportTest, EveryProviderReportImports) {
    struct Geval {
        const char* bestand;
        const char* herkenning;  // bank name | layout
        QStringList rijen;
        const char* saldo;
        bool bBegin;
    };
    const Geval gevallen[] = {
        {"provider-stripe.csv", "Stripe | O1O1O1BXKX**V1D5M1X3",
         {"240301  10,00 C |  |  |  |  txn_1001 charge ch_1001 |  | ",
          "240301  0,59 D |  |  | DV | Kosten Stripe EUR 000001 |  | KST|1"},
         "", false},
        {"provider-adyen.csv", "ADYEN | ****O1D5V1B5**KXKXX3",
         {"240304  25,15 C |  |  |  |  8815001 |  | ", "240304  0,15 D |  |  | DV | Kosten ADYEN EUR 000001 |  | KST|1",
          "240305  7,50 D |  |  |  |  8815002 |  | "},
         "", false},
        {"provider-soldo.csv", "SOLDO | **DXO1O2BXV1O2X3", {"240305  12,50 D |  |  |  |  Jan de Vries U12 Kaart 1 |  | "}, "",
         false},
        {"provider-buckaroo.csv", "Buckaroo | DX**O2B4V1N1O1X3",
         {"240307  15,00 C | Piet Klant |  |  |  Bestelling 77 iDEAL |  | "}, "", false},
        {"provider-sprinque.csv", "Sprinque | DXX4BXKXKXV1",
         {"240308  102,42 C |  |  |  |  |  | ", "240308  2,42 D |  |  | DV | Kosten Sprinque EUR 000001 |  | KST|1"}, "",
         false},
        {"provider-revolut.csv", "Revolut | D5**O2O1O1O1****O2O2V1B2K2****O1O1T1**X3",
         {"240309  4,50 D |  | NL91ABNA0417164300 |  |  CARD_PAYMENT Koffiehuis r1 |  | ",
          "240310  50,00 C |  |  |  |  TOPUP Storting r2 |  | "},
         "145,50", false},  // oldest first: the closing is the last row's balance
        {"provider-pleo.csv", "PLEO | DX**O1BXV1O2O2O2O2**X3", {"240311  20,00 D |  |  |  |  Treinkaart NS Reizen |  | "},
         "500,00", true},
        {"provider-wise.csv", "TransferWise | O1D1B2V1O1O1**O1O1O1NXNXT1X3",
         {"240312  30,00 D | Verhuur BV | NL91ABNA0417164300 |  |  TRANSFER-1 Betaling huur Huur maart |  | ",
          "240313  10,00 C | Piet Klant |  |  |  TRANSFER-2 Terugbetaling |  | "},
         "980,00", false},  // oldest first: the closing is the last row's balance
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        recorder.accountRequests = 0;
        recorder.accountAnswers = {{QStringLiteral("NL91ABNA0417164300"), QStringLiteral("EUR")}};
        sSaldo.clear();
        bSaldoIsBegin = false;
        lees(g.bestand);
        QStringList rijen;
        for (int i = 1; i <= iAantalTransacties; ++i) rijen << rij(i);
        EXPECT_EQ(sHerkenningInfo.section(QStringLiteral(" | "), 1), u8(g.herkenning));
        EXPECT_EQ(rijen, g.rijen);
        EXPECT_EQ(sSaldo, u8(g.saldo));
        EXPECT_EQ(bSaldoIsBegin, g.bBegin);
        EXPECT_EQ(recorder.accountRequests, 1);
        EXPECT_EQ(sBankrekening, u"NL91ABNA0417164300");
    }
}

// A provider header takes over from the manual control data; erefcol names the reference column.
TEST_F(ProviderImportTest, ProviderHeaderOverridesManualDataAndTakesErefcol) {
    bBatchModus = true;
    sBatchBankacc = QStringLiteral("NL91ABNA0417164300");
    sBatchErefcol = QStringLiteral("1");
    manueel("D1B1", {"TransferWise ID,Date,Amount,Currency,Description", "TRANSFER-9,12-03-2024,-30.00,EUR,Huur"},
            "R1");
    EXPECT_EQ(sGegevens, u"H1D1B2V1O1X3");
    ASSERT_EQ(iAantalTransacties, 1);
    EXPECT_EQ(rij(1), u"240312  30,00 D |  |  |  |  Huur |  TRANSFER-9 | ");
}

}  // namespace
