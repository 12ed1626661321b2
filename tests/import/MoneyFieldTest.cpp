// Every money field of a line is read by the amount's reading: the same text in the amount field,
// in a fee, a cost, a commission or a tax field reads as the same amount, or its line is named.
#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "core/Geld.h"
#include "tests/import/EngineTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>

using namespace Conversie;
using namespace enginetest;

namespace {

// The text of each case, and what it reads as in cents; none: the line is named.
struct Tekst {
    const char16_t* tekst;
    std::optional<qint64> centen;
};

const Tekst kTeksten[] = {
    {u"12,50", 1250},
    {u"1.000,35-", -100035},  // a debit as SAP-made exports write it
    {u"12,50-", -1250},
    {u"-1000,35-", std::nullopt},
    {u"-1\u00A0000,35", -100035},  // thousands grouped by a no-break space
    {u"-1\u202F000,35", -100035},  // and by a narrow one
    {u"\u00A0-1000,35", -100035},  // a blank at either end
    {u"-1000,35\u202F", -100035},
    {u"\u202F12,50-", -1250},
    {u"-\u00A01000,35", std::nullopt},  // a blank between sign and digits
    {u"-\u202F1000,35", std::nullopt},
    {u"-1\u00A000", std::nullopt},  // a blank that groups no thousands
    {u"-1\u00A00000", std::nullopt},
    {u"1\u202F00", std::nullopt},
    {u"-12,50 7,25", std::nullopt},  // two amounts
    {u"-12,50\u00A07,25", std::nullopt},
    {u"12.50 7.25", std::nullopt},
    {u"n.v.t.", std::nullopt},
};

class MoneyFieldTest : public EngineTest {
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

    // Imports the lines; the outcome of the last one: the amount of the first (`eerste`) or the last
    // row it made, signed by `credit` (whether a "C" row is a positive reading), or none when the line
    // is named.
    std::optional<qint64> uitkomst(const QStringList& regels, bool eerste, bool credit) {
        const QString pad = map.filePath(QStringLiteral("bestand.csv"));
        QFile f(pad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(regels.join(u'\n').toUtf8() + '\n');
        f.close();
        ErrorLog::Reset();
        LeesBankbestand(pad, false);
        const int laatste = int(regels.size());
        for (const RegelAfloop& a : LaatsteRegelAfloop()) {
            if (a.iRegel != laatste) continue;
            if (a.soort == RegelAfloop::Gelogd) return std::nullopt;
            EXPECT_EQ(a.soort, RegelAfloop::Transactie) << a.sReden;
            EXPECT_GT(a.iRij, 0);
            const int r = eerste ? a.iRij : iAantalTransacties;
            const qint64 c = Geld::wTabelbedrag(sBedrag[r]).iCenten();
            EXPECT_TRUE(Geld::iStriktBedrag(sBedrag[r], Geld::Strikt::Bedrag).has_value()) << sBedrag[r].toStdString();
            return (sDC[r] == u"C") == credit ? c : -c;
        }
        ADD_FAILURE() << "line " << laatste << " has no outcome";
        return std::nullopt;
    }

    QTemporaryDir map;
};

QString q(const QString& t) { return u'"' + t + u'"'; }

// A PayPal export (Dutch, decimal comma): the text as the gross amount and as the fee.
QStringList paypal(const QString& bruto, const QString& kosten) {
    const auto regel = [](const char* datum, const QString& b, const QString& k, const char* saldo) {
        return QStringList{q(u8(datum)), q("12:00:00"), q("CET"), q("Klant"), q("Algemene betaling"), q("Voltooid"),
                           q("EUR"), q(b), q(k), q("1,00"), q("a@example.com"), q("b@example.com"), q("REF"), q(u8(saldo))}
            .join(u',');
    };
    return {R"("Datum","Tijd","Tijdzone","Naam","Type","Status","Valuta","Bruto","Kosten","Netto","Van e-mailadres","Naar e-mailadres","Transactiereferentie","Saldo")",
            regel("1-3-2024", QStringLiteral("12,50"), QStringLiteral("-1,00"), "111,50"),
            regel("2-3-2024", bruto, kosten, "200,00")};
}

// A Stripe report: the text as the amount and as the fee.
QStringList stripe(const QString& bedrag, const QString& kosten) {
    const auto regel = [](const char* id, const QString& b, const QString& k) {
        return QStringList{u8(id), "charge", "ch", q(b), q(k), "1.00", "eur", "2024-03-01 10:00:00", "Paid"}.join(u',');
    };
    return {"id,Type,Source,Amount,Fee,Net,Currency,Created (UTC),Status", regel("txn_1", "12.50", "0.50"),
            regel("txn_2", bedrag, kosten)};
}

// An Adyen report: the text as the commission of a credit.
QStringList adyen(const QString& commissie) {
    return {"Company Account,Merchant Account,Psp Reference,Creation Date,Net Currency,Net Debit (NC),Net Credit "
            "(NC),Commission (NC),Markup (NC)",
            "Kastrel BV,KastrelShop,1,2024-03-04 09:15:00,EUR,,25.00,0.12,",
            "Kastrel BV,KastrelShop,2,2024-03-05 09:15:00,EUR,,5000.00," + q(commissie) + u','};
}

// A bank's own layout with an amount, a cost and a turnover-tax column (decimal comma; the cost
// is booked beside the amount as read).
QStringList bank(const QString& bedrag, const QString& kosten, const QString& belasting) {
    return {"Datum;Bedrag;Kosten;Btw;Omschrijving", "20240301;12,50;0,00;0,00;eerste",
            QStringLiteral("20240302;%1;%2;%3;tweede").arg(bedrag, kosten, belasting)};
}

// Each text in each money field of a PayPal export, two provider reports and a bank layout reads as
// it does in the amount field: the same amount (a trailing minus a debit), or the line named.
TEST_F(MoneyFieldTest, EveryMoneyFieldReadsAsTheAmountDoes) {
    const QString nul = QStringLiteral("0,00");
    for (const Tekst& t : kTeksten) {
        const QString tekst = QString::fromUtf16(t.tekst);
        SCOPED_TRACE(tekst.toStdString());
        // PayPal: a fee below zero is a debit row.
        EXPECT_EQ(uitkomst(paypal(tekst, nul), true, true), t.centen) << "PayPal gross";
        EXPECT_EQ(uitkomst(paypal(QStringLiteral("100,00"), tekst), false, true), t.centen) << "PayPal fee";
        // Stripe and Adyen: a fee or commission above zero is a debit row.
        EXPECT_EQ(uitkomst(stripe(tekst, QStringLiteral("0.00")), true, true), t.centen) << "Stripe amount";
        EXPECT_EQ(uitkomst(stripe(QStringLiteral("100.00"), tekst), false, false), t.centen) << "Stripe fee";
        EXPECT_EQ(uitkomst(adyen(tekst), false, false), t.centen) << "Adyen commission";
        // A bank layout: a cost above zero is a debit row, a tax a credit.
        definities({{"{4}{0}{0}I{5}Datum", "R2EK1", "D2B1K1Z1O1X3", "Bank"}});
        EXPECT_EQ(uitkomst(bank(tekst, nul, nul), true, true), t.centen) << "bank amount";
        EXPECT_EQ(uitkomst(bank(QStringLiteral("100,00"), tekst, nul), false, false), t.centen) << "bank cost";
        EXPECT_EQ(uitkomst(bank(QStringLiteral("100,00"), nul, tekst), false, true), t.centen) << "bank tax";
        ASSERT_TRUE(VulStandaardStuurcodes());
        Upgrade::VoegStandaardToe();
    }
}

// A balance written with a trailing minus is below zero, as an amount is.
TEST_F(MoneyFieldTest, ATrailingMinusMakesABalanceNegative) {
    definities({{"{3}{0}{0}I{5}Datum", "R2EW002F303", "D2B1O1X3", "Bank"}});
    const QString pad = map.filePath(QStringLiteral("saldo.csv"));
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Datum;Bedrag;Omschrijving;Saldo\n20240301;1.000,35-;eerste;1.250,00-\n");
    f.close();
    LeesBankbestand(pad, false);
    ASSERT_EQ(iAantalTransacties, 1);
    EXPECT_EQ(bedragen(), QStringList{"1000,35 D"});
    EXPECT_EQ(Geld::iBanksaldo(sSaldo), -125000) << sSaldo.toStdString();
}

}  // namespace
