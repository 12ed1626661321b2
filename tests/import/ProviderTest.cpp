/*
 * Checks how the header line of a payment provider's report leads to a tag, and how that tag and
 * the header's columns lead to a layout, a bank name and an option code. The first fixture feeds
 * header lines to sHerkenBetaalprovider alone. The second goes the whole road through importeer:
 * tag, sample line, split header, KiesProvider. Results come back partly as a returned value and
 * partly in the shared sGegevens and iProviderSaldoKolom, so the split header and the kept sample
 * line must be in place before the mapping runs.
 */
#include "import/Betaalproviders.h"
#include "tests/import/ImportTestSupport.h"

using namespace Conversie;
using namespace importtest;

namespace {

// The first line as the engine passes it to the recogniser: quotes and blanks removed.
QString compact(const QString& kop) {
    // The header is a const reference, so the removal works on a copy. Double quotes and spaces
    // go; tabs, commas and semicolons stay, so "Psp Reference" in quotes becomes PspReference.
    QString t = kop;
    t.remove(u'"');
    t.remove(u' ');
    return t;
}

// The separator count that iSplitsRegel returns is dropped: the mapping functions get no header as
// argument and work on the fields this call leaves behind.
void splitsKop(const QString& kop) { iSplitsRegel(kop, true, QString()); }

}  // namespace

class ProviderRecognitionTest : public KastrelTest {};

TEST_F(ProviderRecognitionTest, HeaderLinesGiveTheirTag) {
    struct Geval {
        const char* kop;
        const char* tag;
    };
    // An empty tag means not recognised. The separator is part of what is compared:
    // Created;Website;Payment type gives BUCKAROO, the same names with commas give nothing. A
    // signature may also stand inside the line, as in a,b,sprinqueAmount,c.
    const Geval gevallen[] = {
        {"id,Type,Source,Amount,Fee,Net,Currency,Created (UTC),Status", "STRIPE"},
        {"id,type,source,amount,fee,net,currency,created", "STRIPE"},
        {"id;Type;Source;Amount;Fee;Destination Platform Fee;Net", "STRIPE"},  // ";" read as ","
        {"id;Type;Source;Amount;Fee;Net;Currency;Created (UTC)", ""},           // only row 3 does that
        {"id,type,source,amount,fee,destination_platform_fee,net", "STRIPE"},
        {"balance_transaction_id,created", "STRIPE"},
        {"id,Description,Seller Message,Created (UTC)", "STRIPE"},
        {"id,description,seller_message,created", "STRIPE"},
        {"id,Created date (UTC),Amount", "STRIPE"},
        {"Type,ID,Created,Description,Amount,Currency", "STRIPE"},
        {"\"Company Account\",\"Merchant Account\",\"Psp Reference\",\"Type\"", "ADYEN"},
        {"Afgeschreven op,Autorisatie Datum,Gebruiker,Gebruikersnummer", "SOLDO"},
        {"Afgeschreven op,Autorisatie Datum,Transactiestatus,Gebruiker,Gebruikerstype", "SOLDO"},
        {"Created;Website;Payment type;Amount", "BUCKAROO"},
        {"Created,Website,Payment type,Amount", ""},
        {"a,b,sprinqueAmount,c", "SPRINQUE"},
        {"Date started (UTC),Date completed (UTC),ID", "REVOLUT"},
        {"ID,Beneficiary sort code or routing number", "REVOLUT"},
        {"Transaction started (UTC);x", "REVOLUT"},
        {"Date,Receipt,Text,Amount,Currency,Orig. amount,Orig. currency,Source description,Category", "PLEO"},
        {"TransferWise ID,Date,Amount", "WISE"},
        {"Date,Amount,TransferWise ID", ""},  // no comma after the name
        {"balance_transaction_id,TransferWise ID,x", "STRIPE"},  // the earlier row wins
        {"Date started (UTC)\tID\tAmount", "REVOLUT"},
        {"id\tType\tSource\tAmount\tFee\tNet\tCurrency\tCreated (UTC)", ""},
        {"TRANSFERWISE ID,x", ""},  // signatures are compared exactly
        {"Datum,Naam,Bedrag", ""},
        {"", ""},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.kop);
        EXPECT_EQ(Betaalproviders::sHerkenBetaalprovider(u8(g.kop)), u8(g.tag));
        // The engine's compacted line gives the same tag.
        EXPECT_EQ(Betaalproviders::sHerkenBetaalprovider(compact(u8(g.kop))), u8(g.tag));
    }
}

class ProviderMappingTest : public KastrelTest {
protected:
    // The provider road of the engine: recognise, keep the sample line, split the header, map.
    std::optional<Betaalproviders::ProviderIndeling> importeer(const char* kop, const char* voorbeeld) {
        // The tag comes from the compacted line, while the split below gets the header with its
        // quotes and blanks.
        const QString tag = Betaalproviders::sHerkenBetaalprovider(compact(u8(kop)));
        // Kept on every call, also when empty, so that the sample of an earlier call in the same
        // test does not decide the date form of this one.
        Betaalproviders::BewaarVoorbeeldRegel(u8(voorbeeld));
        splitsKop(u8(kop));
        return Betaalproviders::KiesProvider(tag);
    }
};

TEST_F(ProviderMappingTest, EveryProviderGetsItsLayoutBankNameAndOptions) {
    struct Geval {
        const char* kop;
        const char* voorbeeld;
        const char* layout;
        const char* bank;
        const char* code;
        // Zero-based column of the running balance, -1 when the report has none. The same number
        // closes the option code in two digits: column 6 gives F206, column 11 gives F211 and
        // column 9 gives B509.
        int saldoKolom;
    };
    // A layout holds one token of two characters per column, in header order, and X3 at the end;
    // ** stands for a column that is passed over. The first row reads id O1, Type O1, Source O1,
    // Amount BX, Fee KX, Net **, Currency V1, Created (UTC) D5, Status M1, then X3. In the third
    // row Status also gets M1, but the option code there has no Paid part.
    const Geval gevallen[] = {
        {"id,Type,Source,Amount,Fee,Net,Currency,Created (UTC),Status", "", "O1O1O1BXKX**V1D5M1X3", "Stripe",
         "R2EA5K1A604Paid", -1},
        {"id,Type,Source,Amount,Fee,Net,Currency,Created (UTC)", "", "O1O1O1BXKX**V1D5X3", "Stripe", "R2EA5K1", -1},
        {"Status,id,type,source,amount,fee,net,currency,created", "", "M1O1O1O1BXKX**V1D5X3", "Stripe", "R2EA5K1",
         -1},
        {"Company Account,Merchant Account,Psp Reference,Creation Date,Net Currency,Net Debit (NC),Net Credit (NC),"
         "Commission (NC),Markup (NC)",
         "", "****O1D5V1B5**KXKXX3", "ADYEN", "R2EA5", -1},
        {"Afgeschreven op,Autorisatie Datum,Gebruiker,Gebruikersnummer,Bedrag,Net Currency,Kaart", "",
         "**DXO1O2BXV1O2X3", "SOLDO", "R2EA5", -1},
        {"Created;Website;Payment type;Amount Debit;Currency;Customer;Description", "", "DX**O2B4V1N1O1X3",
         "Buckaroo", "R2EA5", -1},
        {"transactionTime,transactionType,settlementAmount,sprinqueAmount,VATamount,transactionCurrency", "",
         "DXX4BXKXKXV1", "Sprinque", "R2EA5", -1},
        {"Date started (UTC),Date completed (UTC),ID,Type,Description,Reference,Payer,Card number,Orig currency,"
         "Orig amount,Payment currency,Amount,Fee,Balance,Account,Beneficiary account number,"
         "Beneficiary sort code or routing number,Beneficiary IBAN,Beneficiary BIC",
         "2024-03-15 10:12:00,2024-03-15 10:13:00,abc,CARD_PAYMENT,Shop,,,,,,EUR,-5.00,0.00,100.00,,,,,",
         "D5**O2O1O1O1****O2O2V1B2K2****O1O1T1**X3", "Revolut", "R2EA5K3K1W002F213", 13},
        {"Date,Receipt,Text,Amount,Currency,Orig. amount,Orig. currency,Source description,Category,Balance", "",
         "DX**O1BXV1O2O2O2O2**X3", "PLEO", "R2EA5W002B509", 9},
        {"TransferWise ID,Date,Amount,Currency,Description,Payment Reference,Running Balance,Exchange From,"
         "Exchange To,Exchange Rate,Payer Name,Payee Name,Payee Account Number",
         "", "O1D1B2V1O1O1**O1O1O1NXNXT1X3", "TransferWise", "R2EA5W002F206", 6},
        {"TransferWise ID,Date,Amount,Currency,Description,Payment Reference,Exchange From,Exchange To,"
         "Exchange Rate,Payer Name,Payee Name,Running Balance",
         "", "O1D1B2V1O1O1O1O1O1NXNX**X3", "TransferWise", "R2EA5W002F211", 11},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.kop);
        const auto indeling = importeer(g.kop, g.voorbeeld);
        // The optional is dereferenced below, so an empty one must stop here. ASSERT leaves the
        // whole test, so the rows after a failing one are not run.
        ASSERT_TRUE(indeling.has_value());
        // The layout is not in the returned value: the mapping writes it to the shared sGegevens.
        EXPECT_EQ(sGegevens, u8(g.layout));
        EXPECT_EQ(indeling->sBanknaam, u8(g.bank));
        EXPECT_EQ(indeling->sCode, u8(g.code));
        EXPECT_EQ(iProviderSaldoKolom, g.saldoKolom);
    }
}

TEST_F(ProviderMappingTest, BalanceOptionsNeedABalanceColumnInThisReport) {
    // Sets the balance column to 3 first, so that the cases below show it going back to -1 and not
    // keeping the value of an earlier report.
    ASSERT_TRUE(importeer("TransferWise ID,Date,Amount,Running Balance", ""));
    EXPECT_EQ(iProviderSaldoKolom, 3);

    struct Geval {
        const char* kop;
        const char* code;
    };
    // Without a balance column the part from W002 on is left out: Revolut gives R2EA5K3K1 here,
    // against R2EA5K3K1W002F213 for a header with Balance at column 13.
    const Geval gevallen[] = {
        {"TransferWise ID,Date,Amount,Currency", "R2EA5"},
        {"Date started (UTC),Amount,Fee", "R2EA5K3K1"},
        {"Date,Receipt,Text,Amount,Currency,Orig. amount,Orig. currency,Source description,Category", "R2EA5"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.kop);
        const auto indeling = importeer(g.kop, "");
        ASSERT_TRUE(indeling.has_value());
        EXPECT_EQ(iProviderSaldoKolom, -1);
        EXPECT_EQ(indeling->sCode, u8(g.code));
    }
}

TEST_F(ProviderMappingTest, RevolutDateFormFollowsTheSampleValue) {
    struct Geval {
        const char* voorbeeld;
        const char* token;
    };
    // Only the sample with the year first gives D5. The other forms give D8, and so does a missing
    // sample.
    const Geval gevallen[] = {
        {"2024-03-15 10:12:00,x", "D5"},
        {"03/15/2024 10:12,x", "D8"},
        {"", "D8"},
        {"15-03-2024,x", "D8"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.voorbeeld);
        ASSERT_TRUE(importeer("Date started (UTC),Amount", g.voorbeeld));
        EXPECT_EQ(sGegevens, u8(g.token) + QStringLiteral("B2X3"));
    }
}

TEST_F(ProviderMappingTest, SampleFieldsOfAnEarlierLineAreNotTakenAsSamples) {
    // Leaves a date with the year first in the third field, the position of the date column in the
    // header below. If it survived the shorter sample line "x,1.00", the date token would be D5
    // and not D8.
    iSplitsRegel(QStringLiteral("a,b,2024-03-15"), true, QString());
    BewaarVoorbeeldVelden();
    ASSERT_TRUE(importeer("ID,Amount,Transaction started (UTC)", "x,1.00"));
    EXPECT_EQ(sVoorbeeldVelden[2], QString());
    EXPECT_EQ(sGegevens, "O2B2D8X3");
}

TEST_F(ProviderMappingTest, NamesAreTrimmedAndReducedToAscii) {
    // The header starts with a UTF-8 byte order mark, has blanks around Amount and an accented
    // letter inside Currency; each name must still be found. The literal is cut after \xA9 because
    // a hex escape takes every hex digit that follows, and the e of "ency" is one.
    splitsKop(u8("\xEF\xBB\xBFid, Amount ,Curr\xC3\xA9" "ency,Net Credit (NC)"));
    Betaalproviders::BepaalKolommenStripe();
    EXPECT_EQ(sGegevens, "O1BXV1**X3");

    // Two balance columns: the later one is noted.
    splitsKop(QStringLiteral("Balance,Date,Balance"));
    // A balance column gets ** in the layout, so its place is known from iProviderSaldoKolom
    // alone.
    Betaalproviders::BepaalKolommenPleo();
    EXPECT_EQ(sGegevens, "**DX**X3");
    EXPECT_EQ(iProviderSaldoKolom, 2);

    // Names are compared exactly.
    splitsKop(QStringLiteral("AMOUNT,amount"));
    Betaalproviders::BepaalKolommenPleo();
    EXPECT_EQ(sGegevens, "****X3");
}

TEST_F(ProviderMappingTest, UnknownTagChangesNothing) {
    // A layout set beforehand, so that a mapping which clears or rewrites it for an unknown tag
    // would show.
    sGegevens = QStringLiteral("D1B1X3");
    splitsKop(QStringLiteral("Date,Amount"));
    EXPECT_FALSE(Betaalproviders::KiesProvider(QStringLiteral("PAYPAL")).has_value());
    EXPECT_FALSE(Betaalproviders::KiesProvider(QString()).has_value());
    EXPECT_EQ(sGegevens, "D1B1X3");
}

TEST_F(ProviderMappingTest, MappedLayoutReadsTheReportLines) {
    ASSERT_TRUE(importeer("TransferWise ID,Date,Amount,Currency,Description,Running Balance,Payer Name",
                          "TRANSFER-1,15-03-2024,-12.50,EUR,Rent,100.00,Jansen"));
    // The split fields still hold the header after importeer, so the report line has to be split
    // before veld can read it.
    iSplitsRegel(QStringLiteral("TRANSFER-1,15-03-2024,-12.50,EUR,Rent,100.00,Jansen"), true, QString());
    // The layout is O1D1B2V1O1**NXX3. The point becomes a comma, and the D below follows from the
    // minus sign, as the report has no column for it.
    EXPECT_EQ(veld(RolBedrag), "-12,50");
    EXPECT_EQ(veld(RolBoekdatum), "240315");
    EXPECT_EQ(veld(RolValuta), "EUR");
    EXPECT_EQ(veld(RolDebetCredit), "D");
    EXPECT_EQ(veld(RolNaam), "Jansen");
    // Both O1 columns are joined, each with a blank before it; the balance of 100.00 under **
    // stays out.
    EXPECT_EQ(veld(RolOmschrijving), " TRANSFER-1 Rent");
}
