#include "tests/import/EngineTestSupport.h"

#include "core/Meldingen.h"
#include "tests/support/PaypalExport.h"

using namespace Conversie;
using namespace enginetest;

namespace {

class PayPalImportTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sTaalTeksten.set(153, QStringLiteral("bestand herkend"));
        sTaalTeksten.set(175, QStringLiteral("Batch ohne Konto"));
        sTaalTekstenNL.set(175, QStringLiteral("Batch zonder rekening"));
        sTaalTekstenEN.set(175, QStringLiteral("Batch without account"));
    }
    void rekening(const char* valuta = "EUR") {
        recorder.accountAnswers = {{QStringLiteral("NL91ABNA0417164300"), u8(valuta)}};
    }
    static void aan(const char* sleutel) { INIschrijf(u8(sleutel), 1, QStringLiteral("true"), false); }
    static QStringList rijen() {
        QStringList uit;
        for (int i = 1; i <= iAantalTransacties; ++i) uit << rij(i);
        return uit;
    }
    static QString bestand(const QStringList& regels) {
        static TempDir dir;
        static int n = 0;
        return dir.write(QStringLiteral("pp%1.csv").arg(++n), regels.join(u'\n').toUtf8());
    }
};

TEST_F(PayPalImportTest, OldestFirstExportWithFeesReservesItemsAndOtherCurrency) {
    rekening();
    lees("paypal-en-oplopend.csv");
    EXPECT_EQ(recorder.accountRequests, 1);
    EXPECT_TRUE(bImportGelukt);
    EXPECT_EQ(sGegevens, u"D3****N1Y1Q1V1B2K2M1T1R1O1S2O1O1O1");
    EXPECT_EQ(rijen(), (QStringList{
        "240201  200,00 C | A. Buyer | buyer@example.com | OV |  General Payment TX1 Shirt Colour Red |  | ",
        "240201  5,00 D |  |  | DV | Kosten Paypal EUR 000001 |  | ",
        "240210  100,00 D |  |  | OV |  Reserve Hold TX2 |  | ",
        "240220  40,00 C |  |  | OV |  Reserve Release TX3 |  | ",
        "240305  50,00 D | Supplier Ltd | seller@example.com | OV |  Express Checkout Payment TX6 |  | ",
        "240310  30,00 D |  |  | OV |  Reserve Hold TX7 |  | ",
        "240312  25,00 C | C. Client | client@example.com | OV |  General Payment TX8 |  | ",
        "240312  1,00 D |  |  | DV | Kosten Paypal EUR 000002 |  | ",
    }));
    // Opening balance: the first row's balance before its gross amount and fee.
    EXPECT_EQ(sSaldo, u"805,00");
    EXPECT_TRUE(bSaldoIsBegin);
    EXPECT_DOUBLE_EQ(dTotaal, 79.0);
    const ImportTelling& t = LaatsteImportTelling();
    EXPECT_EQ(t.iGenomen, 10);
    EXPECT_EQ(t.iTransactie, 6);
    EXPECT_EQ(t.iOvergeslagen, 4);  // header, item line, USD row, memo row
}

TEST_F(PayPalImportTest, MonthlyAndClosingTotals) {
    rekening();
    aan("TOTALIZECOSTS");
    aan("TOTALIZECREDITS");
    aan("TOTALIZERESERVE");
    lees("paypal-en-oplopend.csv");
    EXPECT_EQ(rijen(), (QStringList{
        "240220  5,00 D |  |  | DV | Totale Kosten Paypal EUR 202402 |  | ",
        "240220  200,00 C |  |  | DV | Totale ontvangsten Paypal EUR 202402 |  | ",
        "240220  60,00 D |  |  | DV | Totale reservering Paypal EUR 202402 |  | ",
        "240305  50,00 D | Supplier Ltd | seller@example.com | OV |  Express Checkout Payment TX6 |  | ",
        "240312  1,00 D |  |  | DV | Totale Kosten Paypal EUR 202403 |  | ",
        "240312  25,00 C |  |  | DV | Totale ontvangsten Paypal EUR 202403 |  | ",
        "240312  30,00 D |  |  | DV | Totale Reservering Paypal EUR 202403 |  | ",
    }));
    // The totals hold exactly what the single rows held.
    EXPECT_DOUBLE_EQ(dTotaal, 79.0);
    EXPECT_EQ(sSaldo, u"805,00");
}

// The fee total of the close that no longer fits in the table stops the import as any stop does:
// no row is left, the import fails, and the message names the close after the last line.
TEST_F(PayPalImportTest, AClosingTotalThatDoesNotFitStopsTheImport) {
    rekening();
    aan("TOTALIZECOSTS");
    TempDir dir;
    LeesBankbestand(dir.write(QStringLiteral("vol.csv"), paypalExportMetKosten(int(kMaxTransacties))), false);
    EXPECT_FALSE(bImportGelukt);
    EXPECT_EQ(iAantalTransacties, 0);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("na de laatste regel (100001)")))
        << recorder.messages[0].text.toStdString();
    EXPECT_EQ(logRegelsMet("Regel 100001"), 0);
    EXPECT_EQ(LaatsteImportTelling().iTransactie, int(kMaxTransacties));
}

// A line whose rows (its own, its fee, the month's totals it closes) have a bad date is named once
// in the report, and its outcome says so, whichever of its rows had it.
TEST_F(PayPalImportTest, ALineWithABadDateIsNamedOnceWhicheverOfItsRowsHadIt) {
    struct Geval {
        const char* naam;
        bool totaalKosten;
        std::vector<int> genoemd;  // the lines named, in order
    };
    const Geval gevallen[] = {
        // The row and its fee row share the bad date: one entry for line 3.
        {"fee row", false, {3}},
        // The fee goes into the month's total; the April line closes February with the bad date
        // of its last row, so that line is named too.
        {"month total", true, {3, 4}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        ErrorLog::Reset();
        INIschrijf(QStringLiteral("TOTALIZECOSTS"), 1, g.totaalKosten ? QStringLiteral("true") : QStringLiteral("false"), false);
        rekening();
        LeesBankbestand(bestand({
                            "Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Balance",
                            "01/02/2024,10:00,CET,A,General Payment,Completed,EUR,10.00,-1.00,9.00,109.00",
                            "30/02/2024,10:00,CET,B,General Payment,Completed,EUR,10.00,-2.00,8.00,117.00",
                            "02/04/2024,10:00,CET,C,General Payment,Completed,EUR,10.00,-1.00,9.00,126.00",
                        }),
                        false);
        const QString verslag = log().join(u'\n');
        std::vector<int> genoemd;
        for (const RegelAfloop& a : LaatsteRegelAfloop())
            if (a.soort == RegelAfloop::Gelogd) genoemd.push_back(a.iRegel);
        EXPECT_EQ(genoemd, g.genoemd) << verslag.toStdString();
        for (int regel = 2; regel <= 4; ++regel) {
            const bool naam = std::find(g.genoemd.begin(), g.genoemd.end(), regel) != g.genoemd.end();
            EXPECT_EQ(verslag.count(QStringLiteral("Regel %1:").arg(regel)), naam ? 1 : 0) << regel << verslag.toStdString();
        }
        EXPECT_TRUE(verslag.contains(u"Datum niet correct")) << verslag.toStdString();
    }
}

// A fee is read as the gross amount is: grouped thousands read whole, whichever blank groups them.
// A fee that holds no amount names its line, which books nothing; the other lines are booked. A
// line with an empty date is named and leaves no row behind for a writer to refuse.
TEST_F(PayPalImportTest, AFeeReadsWholeOrNamesItsLine) {
    for (const char16_t* blank : {u" ", u"\u00A0", u"\u202F"}) {
        SCOPED_TRACE(QString::fromUtf16(blank).toUcs4().front());
        ErrorLog::Reset();
        rekening();
        const QString b = QString::fromUtf16(blank);
        LeesBankbestand(bestand({
                            "Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Balance",
                            "01/02/2024,10:00,CET,A,General Payment,Completed,EUR,5000.00,-1" + b +
                                "000.35,3999.65,4099.65",
                            "02/02/2024,10:00,CET,B,General Payment,Completed,EUR,10.00,n.v.t.,10.00,4109.65",
                            ",10:00,CET,C,General Payment,Completed,EUR,10.00,-1.00,9.00,4118.65",
                            "04/02/2024,10:00,CET,D,General Payment,Completed,EUR,20.00,-2.00,18.00,4136.65",
                        }),
                        false);
        EXPECT_TRUE(bImportGelukt);
        QStringList uit;
        for (int i = 1; i <= iAantalTransacties; ++i) uit << sDatum[i] + u' ' + sBedrag[i] + u' ' + sDC[i];
        EXPECT_EQ(uit, (QStringList{"240201 5000,00 C", "240201 1000,35 D", "240204 20,00 C", "240204 2,00 D"}));
        std::vector<int> genoemd;
        for (const RegelAfloop& a : LaatsteRegelAfloop())
            if (a.soort == RegelAfloop::Gelogd) genoemd.push_back(a.iRegel);
        EXPECT_EQ(genoemd, (std::vector<int>{3, 4}));
        EXPECT_EQ(logRegelsMet("kosten, belasting of commissie is geen bedrag"), 1) << log().join(u'\n').toStdString();
    }
}

TEST_F(PayPalImportTest, ClosingTotalsAlsoAfterAOneCharacterLastLine) {
    rekening();
    aan("TOTALIZECOSTS");
    const QString pad = bestand({
        "Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Balance",
        "01/03/2024,10:00,CET,A,General Payment,Completed,EUR,10.00,-1.00,9.00,109.00",
        "02/03/2024,10:00,CET,B,General Payment,Completed,EUR,10.00,-2.00,8.00,117.00",
        "x",
    });
    LeesBankbestand(pad, false);
    ASSERT_EQ(iAantalTransacties, 3);
    EXPECT_EQ(rij(3), u"240302  3,00 D |  |  | DV | Totale Kosten Paypal EUR 202403 |  | ");
    EXPECT_DOUBLE_EQ(dTotaal, 17.0);
}

TEST_F(PayPalImportTest, NewestFirstExportKeepsTheClosingBalance) {
    rekening();
    bSaldoIsBegin = false;
    lees("paypal-nl-nieuwste-eerst.csv");
    EXPECT_EQ(rijen(), (QStringList{
        "240320  100,00 C | Klant Bakker | klant@example.com | OV |  Algemene betaling REF2 |  | ",
        "240320  3,40 D |  |  | DV | Kosten Paypal EUR 000001 |  | ",
        "240310  50,00 D | Groothandel Jansen | lev@example.com | OV |  Express Checkout betaling REF1 |  | ",
    }));
    EXPECT_EQ(sSaldo, u"146,60");
    EXPECT_FALSE(bSaldoIsBegin);
    EXPECT_EQ(sBankrekening, u"NL91ABNA0417164300");
    EXPECT_DOUBLE_EQ(dTotaal, 46.6);
    EXPECT_EQ(LaatsteImportTelling().iOvergeslagen, 2);  // header and the row with an unchanged balance
}

TEST_F(PayPalImportTest, ExportWithoutFeeColumnBooksEveryChangedBalance) {
    rekening();
    lees("paypal-de-zonder-kosten.csv");
    EXPECT_EQ(bedragen(), (QStringList{"20,00 C", "5,00 D"}));
    EXPECT_EQ(sDatum[1], u"240105");
    EXPECT_EQ(sSaldo, u"480,00");
    EXPECT_TRUE(bSaldoIsBegin);
}

TEST_F(PayPalImportTest, HeadersOfEveryLanguageAreRecognised) {
    struct Geval {
        const char* kop;
        bool paypal;
    };
    const Geval gevallen[] = {
        {"\"Datum\", \"Tijd\", \"Tijdzone\", \"Naam\", \"Type\", \"Status\", \"Valuta\", \"Bruto\", \"Saldo\"", true},
        {"DatumTijdTijdzoneNaamTypeStatusOnderwerpValutaBrutoKostenNetto", true},
        {"Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Balance", true},
        {"Datum,Zeit,Zeitzone,Name,Art,Status,W\u00e4hrung,Brutto,Geb\u00fchr,Netto,Guthaben", true},
        {"Datum,Uhrzeit,Zeitzone,Name,Typ,Status,Whrung,Brutto,Netto", true},
        {"Date,Heure,Fuseau horaire,Nom,Type,\u00c9tat,Devise,Avant commission,Commission,Net,Solde", true},
        {"Data,Godzina,Strefa czasowa,Nazwa,Typ,Status,Waluta,Brutto,Op\u0142ata,Netto,Saldo", true},
        {"Export,Datum,Tijd,Tijdzone,Omschrijving,Valuta,Bruto,Kosten", true},  // in the middle of the line
        {"Date;Time;TimeZone;Name;Type;Status;Currency;Gross", false},
        {"Datum,Naam,Bedrag", false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.kop);
        recorder.accountRequests = 0;
        recorder.progressTexts.clear();
        rekening();
        LeesBankbestand(bestand({u8(g.kop), "01/03/2024,10:00,CET,A,T,S,EUR,1.00,0.00,1.00,1.00"}), false);
        EXPECT_EQ(recorder.accountRequests, g.paypal ? 1 : 0);
        EXPECT_EQ(recorder.progressTexts.contains(QStringLiteral("Paypal CSV bestand herkend")), g.paypal);
    }
}

TEST_F(PayPalImportTest, NoAccountOrCurrencyStopsTheImport) {
    const RecordingHost::Account antwoorden[] = {{"", "EUR"}, {"NL91ABNA0417164300", ""}};
    for (const auto& a : antwoorden) {
        recorder.messages.clear();
        recorder.accountAnswers = {a};
        lees("paypal-nl-nieuwste-eerst.csv");
        EXPECT_FALSE(bImportGelukt);
        EXPECT_EQ(iAantalTransacties, 0);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, u"Geen rekening");
    }
    // The window closed without an answer.
    recorder.accountAnswers.clear();
    lees("paypal-nl-nieuwste-eerst.csv");
    EXPECT_FALSE(bImportGelukt);
}

TEST_F(PayPalImportTest, BatchTakesAccountAndCurrencyFromTheCommandLine) {
    bBatchModus = true;
    sBatchBankacc = QStringLiteral("NL91ABNA0417164300");
    sBatchBankcur = QStringLiteral("eur");
    lees("paypal-nl-nieuwste-eerst.csv");
    EXPECT_EQ(recorder.accountRequests, 0);
    EXPECT_TRUE(bImportGelukt);
    EXPECT_EQ(sBankrekening, u"NL91ABNA0417164300");
    EXPECT_EQ(sValuta, u"EUR");
    EXPECT_EQ(iAantalTransacties, 3);

    sBatchBankcur.clear();
    ErrorLog::Reset();
    lees("paypal-nl-nieuwste-eerst.csv");
    EXPECT_EQ(recorder.accountRequests, 0);
    EXPECT_FALSE(bImportGelukt);
    EXPECT_EQ(iAantalTransacties, 0);
    // A batch reason in Dutch and English, whatever the interface language.
    EXPECT_EQ(logRegelsMet("Batch zonder rekening / Batch without account"), 1);
    EXPECT_EQ(logRegelsMet("Batch ohne Konto"), 0);
}

TEST_F(PayPalImportTest, NumberAndDateFormatFromTheFirstDataLine) {
    struct Geval {
        const char* datum;
        const char* bruto;
        bool usa;
        const char* layout;
    };
    const Geval gevallen[] = {
        {"31.01.2024", "\"-1,234.56\"", false, "D3****N1Y1Q1V1B2K2M1S2"},
        {"31-1-2024", "\"-1.234,56\"", false, "D1****N1Y1Q1V1B1K1M1S1"},
        {"31-1-2024", "12.5", false, "D1****N1Y1Q1V1B2K2M1S2"},
        {"31-1-2024", "1250", false, "D1****N1Y1Q1V1B1K1M1S1"},
        {"01/31/2024", "1.00", true, "D8****N1Y1Q1V1B2K2M1S2"},
        {"31/01/2024", "1.00", false, "D3****N1Y1Q1V1B2K2M1S2"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.datum + std::string(" ") + g.bruto);
        INIschrijf(QStringLiteral("PPUSADATE"), 1, g.usa ? QStringLiteral("True") : QString(), false);
        rekening();
        LeesBankbestand(bestand({"Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Balance",
                                 u8(g.datum) + u8(",10:00,CET,A,T,S,EUR,") + u8(g.bruto) + u8(",0,1,1")}),
                        false);
        EXPECT_EQ(sGegevens, u8(g.layout));
    }
}

// One received payment with a fee in each language the exports come in. French and Polish exports
// name their e-mail columns the other way round, so a receipt there shows the "to" address.
TEST_F(PayPalImportTest, EveryLanguageBooksPaymentAndFee) {
    struct Geval {
        const char* kop;
        const char* regel;
        const char* tegenrekening;
    };
    const Geval gevallen[] = {
        {"Datum,Tijd,Tijdzone,Naam,Type,Status,Valuta,Bruto,Kosten,Netto,Van e-mailadres,Naar e-mailadres,Saldo",
         "20-3-2024,10:00,CET,A. Koper,Algemene betaling,Voltooid,EUR,\"100,00\",\"-3,40\",\"96,60\",van@example.com,"
         "naar@example.com,\"196,60\"",
         "van@example.com"},
        {"Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,From Email Address,To Email Address,Balance",
         "20/03/2024,10:00,CET,A. Koper,General Payment,Completed,EUR,100.00,-3.40,96.60,van@example.com,"
         "naar@example.com,196.60",
         "van@example.com"},
        {"Datum,Uhrzeit,Zeitzone,Name,Typ,Status,W\u00e4hrung,Brutto,Geb\u00fchr,Netto,Absender E-Mail-Adresse,"
         "Empf\u00e4nger E-Mail-Adresse,Guthaben",
         "20.03.2024,10:00,MEZ,A. Koper,Zahlung,Abgeschlossen,EUR,\"100,00\",\"-3,40\",\"96,60\",van@example.com,"
         "naar@example.com,\"196,60\"",
         "van@example.com"},
        {"Date,Heure,Fuseau horaire,Nom,Type,\u00c9tat,Devise,Avant commission,Commission,Net,De l'adresse email,"
         "\u00c0 l'adresse email,Solde",
         "20/03/2024,10:00,CET,A. Koper,Paiement,Termin\u00e9,EUR,\"100,00\",\"-3,40\",\"96,60\",van@example.com,"
         "naar@example.com,\"196,60\"",
         "naar@example.com"},
        {"Data,Godzina,Strefa czasowa,Nazwa,Typ,Status,Waluta,Brutto,Op\u0142ata,Netto,Z adresu e-mail,"
         "Na adres e-mail,Saldo",
         "20.03.2024,10:00,CET,A. Koper,P\u0142atno\u015b\u0107,Zako\u0144czone,EUR,\"100,00\",\"-3,40\",\"96,60\","
         "van@example.com,naar@example.com,\"196,60\"",
         "naar@example.com"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.kop);
        rekening();
        LeesBankbestand(bestand({u8(g.kop), u8(g.regel)}), false);
        ASSERT_TRUE(bImportGelukt);
        ASSERT_EQ(iAantalTransacties, 2);
        EXPECT_EQ(sDatum[1], u"240320");
        EXPECT_EQ(bedragen(), (QStringList{"100,00 C", "3,40 D"}));
        EXPECT_EQ(sTegrek[1], u8(g.tegenrekening));
        EXPECT_EQ(sNaam[1], u"A. Koper");
        EXPECT_EQ(sCode[2], u"DV");
        // One row is oldest and newest at once: the balance before it opens the statement.
        EXPECT_EQ(sSaldo, u"100,00");
        EXPECT_TRUE(bSaldoIsBegin);
        EXPECT_DOUBLE_EQ(dTotaal, 96.6);
    }
}

// Currency conversions and refunds: with the conversion total on, both legs of a conversion in the
// statement currency go into one monthly row; a refund is booked on its own even with the receipts
// total on, since only amounts of zero and up are totalled.
TEST_F(PayPalImportTest, ConversionTotalAndRefundOutsideTheReceiptsTotal) {
    rekening();
    aan("TOTALIZECUREXCHANGE");
    aan("TOTALIZECREDITS");
    const QString pad = bestand({
        "Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Balance",
        "01/04/2024,10:00,CET,A,General Currency Conversion,Completed,EUR,-90.00,0.00,-90.00,910.00",
        "01/04/2024,10:00,CET,A,General Currency Conversion,Completed,USD,100.00,0.00,100.00,100.00",
        "02/04/2024,10:00,CET,B,General Payment,Completed,EUR,-25.00,0.00,-25.00,885.00",
        "03/04/2024,10:00,CET,C,General Payment,Completed,EUR,40.00,-1.00,39.00,924.00",
        "04/04/2024,10:00,CET,D,General Currency Conversion,Completed,EUR,10.00,0.00,10.00,934.00",
    });
    LeesBankbestand(pad, false);
    EXPECT_EQ(rijen(), (QStringList{
        "240402  25,00 D | B |  | OV |  General Payment |  | ",
        "240403  1,00 D |  |  | DV | Kosten Paypal EUR 000001 |  | ",
        "240404  40,00 C |  |  | DV | Totale ontvangsten Paypal EUR 202404 |  | ",
        "240404  80,00 D |  |  | DV | Totale valutaomwisseling Paypal EUR 202404 |  | ",
    }));
    EXPECT_DOUBLE_EQ(dTotaal, -66.0);
}

// The name switch takes "Naam: <name> " and then the name itself out of the description.
TEST_F(PayPalImportTest, NameIsTakenOutOfTheDescription) {
    rekening();
    bOMSNAAMVERW = true;
    const QString pad = bestand({
        "Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Note,Balance",
        "01/04/2024,10:00,CET,A. Buyer,General Payment,Completed,EUR,12.00,0.00,12.00,Naam: A. Buyer order 12,112.00",
    });
    LeesBankbestand(pad, false);
    bOMSNAAMVERW = false;
    ASSERT_EQ(iAantalTransacties, 1);
    EXPECT_EQ(sOmschr[1].trimmed(), u"General Payment order 12");
}

// Empty lines at the end of an oldest-first export do not turn it into a newest-first one.
TEST_F(PayPalImportTest, TrailingEmptyLinesKeepTheRowOrder) {
    for (const char* staart : {"", "\n", "\n\n   \n"}) {
        SCOPED_TRACE(std::string("tail ") + std::to_string(strlen(staart)));
        rekening();
        const QString pad = bestand({
            "Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Balance",
            "01/03/2024,10:00,CET,A,General Payment,Completed,EUR,10.00,0.00,10.00,110.00",
            "02/03/2024,10:00,CET,B,General Payment,Completed,EUR,20.00,0.00,20.00,130.00" + QString::fromUtf8(staart),
        });
        LeesBankbestand(pad, false);
        ASSERT_EQ(iAantalTransacties, 2);
        EXPECT_EQ(sSaldo, u"100,00");
        EXPECT_TRUE(bSaldoIsBegin);
    }
}

// A month whose every row went into a total still gets its own total rows, under its own month.
TEST_F(PayPalImportTest, MonthOfOnlyTotalledRowsKeepsItsOwnTotal) {
    rekening();
    aan("TOTALIZECREDITS");
    const QString pad = bestand({
        "Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Balance",
        "15/01/2024,10:00,CET,A,General Payment,Completed,EUR,25.00,0.00,25.00,125.00",
        "20/01/2024,10:00,CET,B,General Payment,Completed,EUR,5.00,0.00,5.00,130.00",
        "03/02/2024,10:00,CET,C,General Payment,Completed,EUR,10.00,0.00,10.00,140.00",
    });
    LeesBankbestand(pad, false);
    EXPECT_EQ(rijen(), (QStringList{
        "240120  30,00 C |  |  | DV | Totale ontvangsten Paypal EUR 202401 |  | ",
        "240203  10,00 C |  |  | DV | Totale ontvangsten Paypal EUR 202402 |  | ",
    }));
    EXPECT_DOUBLE_EQ(dTotaal, 40.0);
}

}  // namespace
