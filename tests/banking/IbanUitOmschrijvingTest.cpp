/*
 * Runs NeemIBANuitOmschrijving over a small set of transactions in the shared Conversie arrays. A
 * valid IBAN in sOmschr replaces the counter account in sTegrek of the same row; without one the
 * old account stays.
 */
#include "banking/IbanUitOmschrijving.h"
#include "core/Conversie.h"
#include "tests/support/KastrelTest.h"

using namespace Conversie;

using IbanFromDescriptionTest = KastrelTest;

TEST_F(IbanFromDescriptionTest, AValidIbanInTheDescriptionBecomesTheCounterAccount) {
    const struct {
        const char* omschr;
        const char* tegrek;
        const char* na;
    } rows[] = {
        {"Betaling AB12 ref NL91 ABNA 0417 1643 00 factuur", "OUD123", "NL91ABNA0417164300"},
        {"Huur NL20INGB\n0001234567", "", "NL20INGB0001234567"},
        {"Verkeerde controle NL92ABNA0417164300", "OUD456", "OUD456"},
        {"Geen rekening", "OUD789", "OUD789"},
        {"", "", ""},
    };
    int n = 0;
    for (const auto& r : rows) {
        // Transactions count from 1, so row 0 stays unused and rows[i - 1] belongs to transaction
        // i below.
        ++n;
        sOmschr.set(n, QString::fromUtf8(r.omschr));
        sTegrek.set(n, QString::fromUtf8(r.tegrek));
    }
    iAantalTransacties = n;
    // A row above the count is never read or written.
    sOmschr.set(n + 1, QStringLiteral("NL91ABNA0417164300"));

    // The result counts the rows that received an IBAN, here the first two of five.
    EXPECT_EQ(NeemIBANuitOmschrijving(), 2);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(sTegrek[i], QString::fromUtf8(rows[i - 1].na)) << i;
    EXPECT_EQ(sOmschr[1], QString::fromUtf8(rows[0].omschr));  // the description stays
    EXPECT_TRUE(sTegrek[n + 1].isEmpty());
}
