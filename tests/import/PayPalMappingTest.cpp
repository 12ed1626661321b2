/*
 * Checks how a PayPal header line is turned into a column layout. Each test hands a header to
 * map(), which splits it and then lets BepaalKolommenPaypal() work on the result. The outcome
 * lands in shared variables, such as sGegevens for the layout and sPaypalTaal for the language,
 * and the tests compare those. As these variables outlive a call, mapping several headers in a row
 * also shows that a new header replaces the old result.
 */
#include "import/Betaalproviders.h"
#include "tests/import/ImportTestSupport.h"

#include <vector>

using namespace Conversie;
using namespace importtest;

class PayPalMappingTest : public KastrelTest {
protected:
    // The split must come first: the mapping gets no argument and works from the fields that the
    // split left behind.
    void map(const char* kop) {
        iSplitsRegel(u8(kop), true, QString());
        Betaalproviders::BepaalKolommenPaypal();
    }
    static std::vector<int> opties() { return iPaypalOptieKolommen.items(); }
};

TEST_F(PayPalMappingTest, HeadersInEveryLanguage) {
    struct Geval {
        const char* kop;
        // Two characters per column, in header order: in the first case D1 is Datum, **** passes
        // over Tijd and Tijdzone, and N1 is Naam.
        const char* layout;
        // Column numbers count from 0, so Bruto as eighth column is 7. A status of -1 means that
        // no such column was recognised, as with the French État.
        int bruto;
        int netto;
        int status;
        // Having O1 in the layout is not enough to be listed here: the German Artikelbezeichnung
        // has O1 but is absent, while Option 1 - Name in column 14 is present.
        std::vector<int> opties;
        // Bruto leaves the language open, whereas Bedrag in the same place gives NL.
        const char* taal;
    };
    const Geval gevallen[] = {
        {"Datum,Tijd,Tijdzone,Naam,Type,Status,Valuta,Bruto,Kosten,Netto,Van e-mailadres,Naar e-mailadres,"
         "Transactiereferentie,Saldo",
         "D1****N1Y1Q1V1B1K1M1T1R1O1S1", 7, 9, 5, {}, ""},
        {"Datum,Tijd,Tijdzone,Naam,Type,Status,Valuta,Bedrag,Kosten,Netto,Van e-mailadres,Naar e-mailadres,"
         "Transactiereferentie,Saldo",
         "D1****N1Y1Q1V1B1K1M1T1R1O1S1", 7, 9, 5, {}, "NL"},
        {"Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,From Email Address,To Email Address,"
         "Transaction ID,Item Title,Item ID,Option 1 Name,Option 1 Value,Balance",
         "D1****N1Y1Q1V1B1K1M1T1R1O1O1O1O1O1S1", 7, 9, 5, {13, 14, 15, 16}, ""},
        {"Datum,Uhrzeit,Zeitzone,Name,Typ,Status,Währung,Brutto,Gebühr,Netto,Absender E-Mail-Adresse,"
         "Empfänger E-Mail-Adresse,Transaktionscode,Artikelbezeichnung,Option 1 - Name,Guthaben,Umsatzsteuer",
         "D1****N1Y1Q1V1B1K1M1T1R1O1O1O1S1OB", 7, 9, 5, {14}, ""},
        // French and Polish: the "from" column is the own account, the "to" column the counter-account.
        {"Date,Heure,Fuseau horaire,Nom,Type,État,Devise,Avant commission,Commission,Net,De l'adresse email,"
         "À l'adresse email,Numéro de transaction,Nom de l'option\u00A01,Solde",
         "D1****N1Y1**V1B1K1M1R1T1O1O1S1", 7, 9, -1, {}, "FR"},
        {"Data,Godzina,Strefa czasowa,Nazwa,Typ,Status,Waluta,Brutto,Opłata,Netto,Z adresu e-mail,"
         "Na adres e-mail,Numer transakcji,Adres – wiersz 1,Saldo",
         "D3****N1Y1Q1V1B1K1M1R1T1O1O1S1", 7, 9, 5, {}, "PL"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.kop);
        map(g.kop);
        EXPECT_EQ(sGegevens, u8(g.layout));
        EXPECT_EQ(iPaypalBrutoKolom, g.bruto);
        EXPECT_EQ(iPaypalNettoKolom, g.netto);
        EXPECT_EQ(iPaypalStatusKolom, g.status);
        EXPECT_EQ(opties(), g.opties);
        EXPECT_EQ(sPaypalTaal, u8(g.taal));
    }
}

TEST_F(PayPalMappingTest, OptionColumnsAndSpecialCharacters) {
    struct Geval {
        const char* kop;
        const char* layout;
        std::vector<int> opties;
    };
    // Case matters too: Factuurnummer and factuurnummer are both mapped, FACTUURNUMMER is not. A
    // byte order mark in front of Datum does not hide the date column.
    const Geval gevallen[] = {
        {" Item Title,Item Title ,Custom Number", "O1O1O1", {0, 2}},  // trailing blanks stop the option test
        {"Nom de l'option\u00A01,Nom de l'option 1", "O1**", {}},       // only the no-break space matches
        {"Adres – wiersz 2/dzielnica/osiedle,Adres - wiersz 1", "O1**", {}},
        {"Factuurnummer,factuurnummer,FACTUURNUMMER", "O1O1**", {}},
        {"\xEF\xBB\xBF" "Datum, Bruto ", "D1B1", {}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.kop);
        map(g.kop);
        EXPECT_EQ(sGegevens, u8(g.layout));
        EXPECT_EQ(opties(), g.opties);
    }
}

TEST_F(PayPalMappingTest, LastLanguageColumnDecides) {
    map("Datum,Numer transakcji,Numéro de transaction");
    EXPECT_EQ(sPaypalTaal, "FR");
    map("Datum,Numéro de transaction,Numer transakcji");
    EXPECT_EQ(sPaypalTaal, "PL");
    map("Datum, Bedrag,Bruto");  // the language test ignores leading blanks only
    EXPECT_EQ(sPaypalTaal, "NL");
    EXPECT_EQ(iPaypalBrutoKolom, 2);  // the last gross column is noted
    // The trailing blank makes Bedrag miss the language test, and the NL of the previous header
    // must be gone.
    map("Datum,Bedrag ");
    EXPECT_EQ(sPaypalTaal, QString());
}

TEST_F(PayPalMappingTest, NothingOfAnEarlierHeaderSurvives) {
    map("Date,Status,Gross,Net,Item Title");
    EXPECT_EQ(iPaypalBrutoKolom, 2);
    // This header has no status, gross, net or option column, so a value left over from the first
    // one would show.
    map("Datum,Naam,Omschrijving");
    EXPECT_EQ(sGegevens, "D1N1O1");
    EXPECT_EQ(iPaypalBrutoKolom, -1);
    // Without a net column the value goes back to 0, not to -1 as for gross and status.
    EXPECT_EQ(iPaypalNettoKolom, 0);
    EXPECT_EQ(iPaypalStatusKolom, -1);
    EXPECT_TRUE(opties().empty());
    EXPECT_EQ(sPaypalTaal, QString());
}
