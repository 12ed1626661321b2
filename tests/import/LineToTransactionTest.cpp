#include "bankdefs/Upgrade.h"
#include "core/TextHelpers.h"
#include "tests/import/EngineTestSupport.h"

using namespace Conversie;
using namespace enginetest;

namespace {

class LineToTransactionTest : public EngineTest {
protected:
    static QStringList omschrijvingen() {
        QStringList uit;
        for (int i = 1; i <= iAantalTransacties; ++i) uit << sOmschr[i].trimmed();
        return uit;
    }
};

TEST_F(LineToTransactionTest, EveryFieldOfTheRowComesFromItsRole) {
    manueel("D2E2N1T1C1O1H1B1X1**V1R1",
            {QStringLiteral("20240105;20240106;Jansen;NL22 INGB 0001 2345 67;BA;Huur;REF-1;-12,50;D;x;EUR;NL11BANK0000000001")},
            "");
    ASSERT_EQ(iAantalTransacties, 1);
    EXPECT_EQ(rij(1), u"240105 240106 12,50 D | Jansen | NL22INGB0001234567 | BA |  Huur |  REF-1 | ");
    EXPECT_DOUBLE_EQ(dTotaal, -12.5);
    EXPECT_EQ(sValuta, u"EUR");
    EXPECT_EQ(sBankrekening, u"NL11BANK0000000001");
    EXPECT_TRUE(bImportGelukt);
    EXPECT_EQ(sHerkenningInfo, u" | Manueel | D2E2N1T1C1O1H1B1X1**V1R1");
}

// Amount, mark and type field of a line "date;amount;mark;type" give the row's amount and mark.
TEST_F(LineToTransactionTest, AmountAndMark) {
    struct Geval {
        const char* bedrag;
        const char* teken;
        const char* type;
        const char* verwacht;  // "" when the line makes no row
    };
    const Geval gevallen[] = {
        {"-12,50", "D", "", "12,50 D"},
        {"12,50", "C", "", "12,50 C"},
        {"12,50", "D", "", "12,50 D"},
        {"-12,50", "C", "", "12,50 C"},    // the mark decides, the minus goes
        {"12,50", "D", "/", "12,50 C"},    // type "/" is credit when positive
        {"-12,50", "C", "/", "12,50 D"},   // and debit otherwise
        {"0,00", "C", "", ""},
        {"", "C", "", ""},
        {"Bedrag", "C", "", ""},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.bedrag) + " " + g.teken + " " + g.type);
        manueel("D2B1X1M1", {QStringLiteral("20240101;%1;%2;%3").arg(u8(g.bedrag), u8(g.teken), u8(g.type))}, "");
        EXPECT_EQ(bedragen().join(u','), u8(g.verwacht));
        EXPECT_EQ(logRegelsMet("Datum"), 0);
    }
}

TEST_F(LineToTransactionTest, LinesWithoutAnAmountChangeNothing) {
    manueel("D2B1X1V1R1", {QStringLiteral("20240101;0,00;C;USD;NL11BANK0000000001")}, "");
    EXPECT_EQ(iAantalTransacties, 0);
    EXPECT_EQ(sValuta, u"EUR");  // the close's default, not the line's USD
    EXPECT_EQ(sBankrekening, u"");
    EXPECT_DOUBLE_EQ(dTotaal, 0.0);
}

TEST_F(LineToTransactionTest, ACurrencyFromTheAccountWindowIsKept) {
    recorder.accountAnswers = {{QStringLiteral("NL11BANK0000000001"), QStringLiteral("USD")}};
    manueel("D2B1X1V1", {QStringLiteral("20240101;1,00;C;EUR")}, "A5");
    EXPECT_EQ(sValuta, u"USD");
}

TEST_F(LineToTransactionTest, FieldEditsOfTheOptions) {
    struct Geval {
        const char* code;
        const char* regel;
        const char* omschrijving;
    };
    const Geval gevallen[] = {
        {"M03B04Ref ", "20240101;1,00;C;123", "Ref 123"},
        {"M03A04 EUR", "20240101;1,00;C;123", "123 EUR"},
        {"M03B02a-M03A02-z", "20240101;1,00;C;123", "a-123-z"},
        {"M09B02xx", "20240101;1,00;C;123", "123"},  // a field past the layout is not read
        {"AS01", "20240101;1,00;C;x;x;x;x;oud;x;x;nieuw", "nieuw"},
        {"AS02", "20240101;1,00;C;x;x;x;x;oud;x;x;nieuw", "oud"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.code);
        const QString layout = QString::fromUtf8(g.code).startsWith(u"AS") ? QStringLiteral("D2B1X1********O1") : QStringLiteral("D2B1X1O1");
        manueel(qPrintable(layout), {u8(g.regel)}, g.code);
        EXPECT_EQ(omschrijvingen(), QStringList{u8(g.omschrijving)});
    }
}

TEST_F(LineToTransactionTest, OptionSGivesTheSeparatorOfTheRows) {
    manueel("O1D2B1X1", {"a,b;20240101;1,00;C"}, "S;");
    EXPECT_EQ(omschrijvingen(), QStringList{"a,b"});
    manueel("O1D2B1X1", {"a,b;20240101;1,00;C"}, "");  // the splitter takes the comma it meets first
    EXPECT_EQ(iAantalTransacties, 0);
}

// A Code of a bank definition may hold a bar, which the manual control data cannot.
TEST_F(LineToTransactionTest, WordsOfN3AreSeparatedByBars) {
    TempDir dir;
    const QString pad = dir.write(QStringLiteral("saldi.csv"),
                                  "20240101;1,00;Beginsaldo: 10\n20240102;2,00;boeking\n20240103;3,00;Eindsaldo: 13\n");
    definities({{"{2}{0}{0}R", "N324Beginsaldo: |Eindsaldo: ", "D2B1O1X3", "Bank"}});
    LeesBankbestand(pad, false);
    EXPECT_EQ(omschrijvingen(), QStringList{"boeking"});
}

TEST_F(LineToTransactionTest, RowsWithABadDateAreWithdrawnAndReported) {
    manueel("D2O1B1X3", {"20240105;goed;1,00", "20241305;maand;2,00", "20240230;dag;3,00", "20240106;goed;4,00"}, "");
    EXPECT_EQ(bedragen(), (QStringList{"1,00 C", "4,00 C"}));
    EXPECT_DOUBLE_EQ(dTotaal, 5.0);
    const QStringList verwacht{
        QStringLiteral("Datum niet correct / Date not correct"),
        QString(),
        QStringLiteral("Foute regels zijn weggehaald. Dus mogelijk"),
        QStringLiteral("is export nog mogelijk. Check wel extra goed!"),
        QString(),
        QStringLiteral("Banknaam / name.     : Manueel"),
        QStringLiteral("Herkencode                 : D2O1B1X3"),
        QStringLiteral("Laatste regel                :  20240106;goed;4,00"),
        QStringLiteral("Soort / type                 :  CSV"),
        QStringLiteral("Columncount             : 0"),
        QStringLiteral("Reparatiemodus         :  uit / off"),
        QString(),
        QStringLiteral("Regels met fouten / Rows with mistakes"),
        QStringLiteral("Regel 2: 20241305;maand;2,00 [ENDROW] Regel 3: 20240230;dag;3,00 [ENDROW] "),
        QString(),
        QString(),
        QStringLiteral("Eerste drie regels / first three rows:"),
        QStringLiteral("20240105;goed;1,00[ENDROW]"),
        QStringLiteral("20241305;maand;2,00[ENDROW]"),
        QStringLiteral("20240230;dag;3,00[ENDROW]"),
        QString(),
        QStringLiteral("Regels als Base64 / base64"),
        QStringLiteral("MjAyNDAxMDU7Z29lZDsxLDAw|"),
        QStringLiteral("MjAyNDEzMDU7bWFhbmQ7MiwwMA==|"),
        QStringLiteral("MjAyNDAyMzA7ZGFnOzMsMDA=|"),
        QString(),
        QString(54, u'-'),
    };
    EXPECT_EQ(log(), verwacht);
    EXPECT_TRUE(bImportGelukt);
}

TEST_F(LineToTransactionTest, WhenEveryRowIsWithdrawnOnlyTheRejectedLinesAreReported) {
    manueel("D2O1B1X3", {"20241305;maand;2,00", "x"}, "");
    EXPECT_EQ(iAantalTransacties, 0);
    EXPECT_FALSE(bImportGelukt);
    EXPECT_DOUBLE_EQ(dTotaal, 2.0);  // the withdrawn amount stays when no row is left
    EXPECT_EQ(log().value(0), u"Regels niet ingelezen / Rows not imported");  // the "x" is named too
    EXPECT_EQ(log().value(7), u"Laatste regel                :  x");
    EXPECT_EQ(logRegelsMet("Niet herkend"), 0);
}

TEST_F(LineToTransactionTest, ARowWithoutADateIsNamedInTheLog) {
    manueel("D2O1B1X3", {";zonder datum;5,00", "20240101;goed;1,00"}, "");
    EXPECT_EQ(bedragen(), QStringList{"1,00 C"});
    EXPECT_EQ(logRegelsMet("zonder boekdatum"), 1);
    EXPECT_EQ(log().value(0), u"Regels niet ingelezen / Rows not imported");
    EXPECT_EQ(log().value(13), u"Regel 1 zonder boekdatum: ;zonder datum;5,00 [ENDROW] ");
    EXPECT_EQ(logRegelsMet("Datum niet correct"), 0);
}

TEST_F(LineToTransactionTest, FirstAndLastDateAreSwappedWhenTheFileRunsBackwards) {
    manueel("D2B1X3", {"20240301;12,50", "20240115;-2,50", "20240131;100"}, "");
    EXPECT_EQ(sEersteDatum, u"240131");
    EXPECT_EQ(sLaatsteDatum, u"240301");
    EXPECT_DOUBLE_EQ(dTotaal, 110.0);
}

TEST_F(LineToTransactionTest, TheTotalIsExactOverManyRows) {
    QStringList regels;
    for (int i = 0; i < 1000; ++i) regels << QStringLiteral("20240101;0,10");
    regels << QStringLiteral("20240101;-100,00");
    manueel("D2B1X3", regels, "");
    EXPECT_EQ(dTotaal, 0.0);
}

// Description clean-up on a line "date;amount;name;counter-account;description".
TEST_F(LineToTransactionTest, DescriptionCleanUp) {
    struct Geval {
        const char* schakelaars;  // N name, I counter-account, B BIC, O label, F filter
        const char* naam;
        const char* omschrijving;
        const char* verwacht;
    };
    const Geval gevallen[] = {
        {"", "Jan", "Naam: Jan Januari Jan", " Naam: Jan Januari Jan"},
        {"N", "Jan", "Naam: Jan Januari Jan", " uari "},
        {"N", "", "Naam:  x", " Naam: x"},  // the description role already made one blank of two
        {"I", "Jan", "IBAN: NL22INGB0001234567 ref NL22INGB0001234567", " ref "},
        {"B", "Jan", "BIC: INGBNL2A x BIC: RABONL2U", " x BIC: RABONL2U"},
        {"B", "Jan", "BIC: DEUTDEFFXXX BIC: BICKNL2A y", " y"},
        {"O", "Jan", "Omschrijving: huur", " huur"},
        {"F", "Jan", "SEPA Incasso huur", "   huur"},
        {"NIBOF", "Jan", "Naam: Jan IBAN: NL22INGB0001234567 BIC: INGBNL2A Omschrijving: SEPA huur", "  huur"},
    };
    settings.setIni(1, QStringLiteral("FILTERDESC"), QStringLiteral("SEPA|Incasso"));
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.schakelaars) + " / " + g.omschrijving);
        const QString s = u8(g.schakelaars);
        bOMSNAAMVERW = s.contains(u'N');
        bOMSIBANVERW = s.contains(u'I');
        bOMSBICVERW = s.contains(u'B');
        bOMSOMSVERW = s.contains(u'O');
        opties.CBfiltOMSCH = s.contains(u'F');
        manueel("D2B1N1T1O1X3",
                {QStringLiteral("20240101;1,00;%1;NL22INGB0001234567;%2").arg(u8(g.naam), u8(g.omschrijving))}, "");
        ASSERT_EQ(iAantalTransacties, 1);
        EXPECT_EQ(sOmschr[1], u8(g.verwacht));
    }
}

// The data-line selection, on lines "key;date;amount;type;name;field5;currency"; the key is the
// description of the row a line makes.
TEST_F(LineToTransactionTest, DataLineSelection) {
    const QStringList regels{
        "key1;20240101;1,00;Paid;een;5;EUR",         "key2;20240102;2,00;Open;Beginsaldo: 10;5;EUR",
        "key3;20240103;3,00;Paid;drie;7;EUR",        "key4;20240104;4,00;;vier;7;EUR",
        "END;20240105;5,00;Paid;Eindsaldo: 3;8;EUR", "key6;20240106;6,00;Paid;;0;EUR",
    };
    struct Geval {
        const char* code;
        QStringList rijen;
    };
    const Geval gevallen[] = {
        {"", {"key1", "key2", "key3", "key4", "END", "key6"}},
        {"A604Paid", {"key1", "key3", "END", "key6"}},
        {"A704Open", {"key1", "key3", "key4", "END", "key6"}},
        {"A8", {"key1", "key2", "key3", "END", "key6"}},
        {"A903", {"key1", "key2", "key3", "key4", "END"}},
        {"AM05", {"key1", "key3", "END", "key6"}},  // a repeated value, and "0" before any value
        {"N311Eindsaldo: ", {"key1", "key2", "key3", "key4", "key6"}},
        {"N104key4", {"key1", "key2", "key3", "END", "key6"}},
        {"I0003END", {"key1", "key2", "key3", "key4", "key6"}},
        {"R5N104key2", {"key3", "key4", "END", "key6"}},  // a rejected line lowers the first data line
        {"R6I0004key2", {"key6"}},                        // I acts only from the first data line on
        {"I0003ENDT0004xxxx", {"key1", "key2", "key3", "key4", "END", "key6"}},  // T empties I
        {"A604PaidA704Paid", {}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.code);
        manueel("O1D2B1M1N1**V1X3", regels, g.code);
        EXPECT_EQ(omschrijvingen(), g.rijen);
    }
}

TEST_F(LineToTransactionTest, EmptyLinesAreLeftOutByE) {
    for (const char* code : {"E", ""}) {
        SCOPED_TRACE(code);
        manueel("D2B1X3", {"20240101;1,00", "", "20240102;2,00"}, code);
        EXPECT_EQ(iAantalTransacties, 2);
        EXPECT_EQ(LaatsteImportTelling().iOvergeslagen, 1);
    }
}

class ForcingHost : public RecordingHost {
public:
    bool askAccount(QString& account, QString& currency) override {
        account = QStringLiteral("NL11BANK0000000001");
        currency = QStringLiteral("USD");
        Conversie::bForceerValuta = true;
        return true;
    }
};

TEST_F(LineToTransactionTest, AForcedCurrencyKeepsOnlyItsLines) {
    ForcingHost forcing;
    setHost(&forcing);
    manueel("D2B1V1X3", {"20240101;1,00;EUR", "20240102;2,00;USD", "20240103;3,00;GBP"}, "A5");
    EXPECT_EQ(bedragen(), QStringList{"2,00 C"});
    EXPECT_EQ(sValuta, u"USD");
    setHost(&recorder);
    // The next import starts without it: its second currency stops it instead of being left out.
    manueel("D2B1V1X3", {"20240101;1,00;EUR", "20240102;2,00;USD"}, "");
    EXPECT_FALSE(bForceerValuta);
    EXPECT_EQ(iAantalTransacties, 0);
    EXPECT_FALSE(bImportGelukt);
}

// Where a layout reads the currency of every row, rows of a second currency stop the import: one
// statement is in one currency. The message names both and the line where the second begins; no
// row stays. Letter case and blanks make no other currency, and a row without one names none.
TEST_F(LineToTransactionTest, RowsOfASecondCurrencyStopTheImport) {
    struct Geval {
        std::vector<const char*> valuta;
        const char* melding;  // nullptr: the rows are imported
    };
    const Geval gevallen[] = {
        {{"EUR", "EUR", "USD"}, "valuta: EUR en, vanaf regel 3, USD."},
        {{"", "USD", "EUR"}, "valuta: USD en, vanaf regel 3, EUR."},
        {{"eur", " EUR ", ""}, nullptr},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.valuta.back());
        recorder.messages.clear();
        QStringList regels;
        int dag = 1;
        for (const char* v : g.valuta) regels << QStringLiteral("2024010%1;%1,00;%2").arg(dag++).arg(u8(v));
        manueel("D2B1V1X3", regels, "");
        if (!g.melding) {
            EXPECT_TRUE(bImportGelukt);
            EXPECT_EQ(iAantalTransacties, 3);
            EXPECT_TRUE(recorder.messages.empty());
            continue;
        }
        EXPECT_FALSE(bImportGelukt);
        EXPECT_EQ(iAantalTransacties, 0);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_TRUE(recorder.messages[0].text.contains(u8(g.melding))) << recorder.messages[0].text.toStdString();
    }
}

// Every line of a file with good and bad lines ends as a row, a deliberate skip or a named line:
// the outcome of each was worked out by hand from the file and the definition.
TEST_F(LineToTransactionTest, EveryLineIsAccountedFor) {
    definities({{"{4}{0}{0}I{5}Datum", "R2EN106Totaal", "D2O1B1X2N1", "Bank"}});
    lees("regels-gemengd.csv");

    using S = RegelAfloop;
    const struct {
        S::Soort soort;
        const char* reden;
        const char* bedrag;
    } verwacht[] = {
        {S::Overgeslagen, "R", nullptr},  // heading
        {S::Transactie, "", "750,00 D"},
        {S::Transactie, "", "2500,00 C"},
        {S::Gelogd, "datum", nullptr},  // month 13
        {S::Overgeslagen, "nul", nullptr},
        {S::Overgeslagen, "E", nullptr},  // empty line
        {S::Gelogd, "onvolledig", nullptr},  // what is left of a data line
        {S::Gelogd, "geen datum", nullptr},
        {S::Transactie, "", "42,10 D"},
        {S::Gelogd, "datum", nullptr},  // 31 February
        {S::Overgeslagen, "N1", nullptr},  // the total line
    };
    const std::vector<RegelAfloop>& afloop = LaatsteRegelAfloop();
    ASSERT_EQ(afloop.size(), std::size(verwacht));
    EXPECT_EQ(iAantalRegels, 11);
    for (size_t k = 0; k < afloop.size(); ++k) {
        SCOPED_TRACE("line " + std::to_string(k + 1));
        EXPECT_EQ(afloop[k].iRegel, int(k + 1));
        EXPECT_EQ(afloop[k].soort, verwacht[k].soort);
        EXPECT_STREQ(afloop[k].sReden, verwacht[k].reden);
        if (verwacht[k].bedrag) {
            ASSERT_GT(afloop[k].iRij, 0);
            EXPECT_EQ(sBedrag[afloop[k].iRij] + u' ' + sDC[afloop[k].iRij], u8(verwacht[k].bedrag));
        }
    }
    const ImportTelling& t = LaatsteImportTelling();
    EXPECT_EQ(t.iTransactie, 3);
    EXPECT_EQ(t.iGelogd, 4);
    EXPECT_EQ(t.iOvergeslagen, 4);
    EXPECT_EQ(iAantalTransacties, 3);
    EXPECT_EQ(dTotaal, -750.00 + 2500.00 - 42.10);

    EXPECT_EQ(bedragen(), (QStringList{"750,00 D", "2500,00 C", "42,10 D"}));
    for (const char* regel : {"20241306;Foute maand;10,00;Af;Iemand", ";Zonder datum;5,00;Af;Onbekend",
                              "20240231;Geen dag;1,00;Af;Kalender"})
        EXPECT_EQ(logRegelsMet(regel), 1) << regel;
    EXPECT_TRUE(bImportGelukt);
}

}  // namespace

// Each amount is rounded to cents once, half away from zero, and the total adds those cents.
TEST_F(LineToTransactionTest, AmountsAreRoundedToCentsAndTheTotalAddsTheCents) {
    manueel("D2B1X3", {"20240101;1,005", "20240101;1,005", "20240101;1,005", "20240102;-2,0049", "20240102;-0,005",
                       "20240103;7,5", "20240103;0,0049"},
            "");
    EXPECT_EQ(bedragen(), (QStringList{"1,01 C", "1,01 C", "1,01 C", "2,00 D", "0,01 D", "7,5 C", "0,00 C"}));
    EXPECT_EQ(dTotaal, 8.52);
}

// A built-in layout (ING, semicolons) with lines that used to vanish without a word. The outcome of
// every line was worked out by hand: a row with its amount, skipped by which rule, or named in the
// report of rows with mistakes.
TEST_F(LineToTransactionTest, EveryLineOfABuiltInLayoutHasItsOwnOutcome) {
    ASSERT_TRUE(VulStandaardStuurcodes());
    Upgrade::VoegStandaardToe();
    lees("ing-verloren-regels.csv");

    using S = RegelAfloop;
    const struct {
        int regel;
        S::Soort soort;
        const char* reden;
        const char* bedrag;  // the row's amount and mark
    } verwacht[] = {
        {1, S::Overgeslagen, "R", nullptr},           // heading: the layout's first data line is 2
        {2, S::Transactie, "", "12,50 D"},
        {3, S::Gelogd, "onvolledig", nullptr},        // stray quote: the rest of the line is one field
        {4, S::Gelogd, "onvolledig", nullptr},        // a quoted field broken over two lines ...
        {5, S::Gelogd, "onvolledig", nullptr},        // ... whose second half opens a quote again
        {6, S::Transactie, "", "10,00 D"},            // "(10,00)" is -10,00
        {7, S::Overgeslagen, "nul", nullptr},         // an amount of 0,00
        {8, S::Overgeslagen, "nul", nullptr},         // empty line
        {9, S::Gelogd, "onvolledig", nullptr},        // one character among the data lines
        {10, S::Gelogd, "datum", nullptr},
        {11, S::Gelogd, "geen datum", nullptr},
        {12, S::Transactie, "", "100,00 C"},
        {13, S::Gelogd, "bedrag", nullptr},           // neither the date nor the amount reads
    };
    const std::vector<RegelAfloop>& afloop = LaatsteRegelAfloop();
    ASSERT_EQ(afloop.size(), std::size(verwacht));
    for (size_t k = 0; k < afloop.size(); ++k) {
        SCOPED_TRACE("line " + std::to_string(verwacht[k].regel));
        EXPECT_EQ(afloop[k].iRegel, verwacht[k].regel);
        EXPECT_EQ(afloop[k].soort, verwacht[k].soort);
        EXPECT_STREQ(afloop[k].sReden, verwacht[k].reden);
        if (verwacht[k].bedrag) {
            ASSERT_GT(afloop[k].iRij, 0);
            EXPECT_EQ(sBedrag[afloop[k].iRij] + u' ' + sDC[afloop[k].iRij], u8(verwacht[k].bedrag));
        } else {
            EXPECT_EQ(afloop[k].iRij, 0);
        }
    }
    EXPECT_EQ(iAantalTransacties, 3);
    EXPECT_EQ(dTotaal, -12.50 - 10.00 + 100.00);

    EXPECT_EQ(log().value(0), u"Regels niet ingelezen / Rows not imported");
    EXPECT_EQ(log().value(13),
              u8("Regel 3 regel onvolledig: 20240105;Huur \"mei;NL91ABNA0417164300;"
                 "NL02RABO0123456789;GT;Af;750,00;Online bankieren;huur [ENDROW] "
                 "Regel 4 regel onvolledig: 20240106;\"Verhuur [ENDROW] "
                 "Regel 5 regel onvolledig: BV\";NL91ABNA0417164300;"
                 "NL02RABO0123456789;GT;Af;20,00;Online bankieren;garage [ENDROW] "
                 "Regel 9 regel onvolledig: x [ENDROW] "
                 "Regel 10: 20241307;Klant;NL91ABNA0417164300;NL02RABO0123456789;GT;Af;3,00;Online bankieren;"
                 "maand 13 [ENDROW] "
                 "Regel 11 zonder boekdatum: ;Klant;NL91ABNA0417164300;"
                 "NL02RABO0123456789;GT;Af;4,00;Online bankieren;geen datum [ENDROW] "
                 "Regel 13 bedrag en datum niet leesbaar: \"2024x111\";\"Klant\";"
                 "\"NL91ABNA0417164300\";\"\";\"GT\";\"Bij\";\"abc\";\"Online bankieren\";\"kapot\" [ENDROW] "));
    EXPECT_TRUE(bImportGelukt);
}

// An amount beyond any balance (bunq layout) is a row with a mistake like an amount that does not
// read: the other rows convert and the total stays a plain sum.
TEST_F(LineToTransactionTest, AnAmountBeyondAnyBalanceIsNamed) {
    ASSERT_TRUE(VulStandaardStuurcodes());
    Upgrade::VoegStandaardToe();
    lees("import-total-overflow-min.csv");

    using S = RegelAfloop;
    const std::vector<RegelAfloop>& afloop = LaatsteRegelAfloop();
    ASSERT_EQ(afloop.size(), 3u);
    EXPECT_EQ(afloop[0].soort, S::Overgeslagen);
    EXPECT_EQ(afloop[1].soort, S::Transactie);
    EXPECT_EQ(afloop[2].soort, S::Gelogd);
    EXPECT_STREQ(afloop[2].sReden, "bedrag");
    EXPECT_EQ(bedragen(), (QStringList{"5009,05 D"}));
    EXPECT_EQ(dTotaal, -5009.05);
    EXPECT_TRUE(bImportGelukt);
    EXPECT_EQ(logRegelsMet("Regel 3 bedrag te groot: \"2024-03-04\";\"2024-03-04\";"
                           "\"-99999999999999999999,00\""),
              1)
        << log().join(u'\n').toStdString();

    // Twelve whole digits still fit.
    manueel("D2B1X3", {"20240101;-999999999999,99", "20240101;1000000000000,00", "20240102;5,00"}, "");
    EXPECT_EQ(bedragen(), (QStringList{"999999999999,99 D", "5,00 C"}));
    EXPECT_EQ(dTotaal, -999999999994.99);
}

// A line of another number of fields than the file's whole data lines (cut short, or glued to the
// next line) is named with its number, never booked, before or after them. A layout whose lines
// all end early reads as before.
TEST_F(LineToTransactionTest, ALineCutShortIsNamedNotBooked) {
    struct Geval {
        QStringList regels;
        QStringList bedragen;
        const char* genoemd;  // the line named as cut, or nullptr
    };
    const Geval gevallen[] = {
        {{"20240101;1,00;a;b", "20240102;2,00;a"}, {"1,00 C"}, "Regel 2 regel onvolledig: 20240102;2,00;a"},
        {{"20240102;2,00;a", "20240101;1,00;a;b"}, {"1,00 C"}, "Regel 1 regel onvolledig"},
        {{"20240101;1,00;a;b", "20240102;2,00;a;b", "20240103;3,"}, {"1,00 C", "2,00 C"}, "Regel 3 regel onvolledig"},
        {{"20240101;1,00;a;b", "20240103;0,"}, {"1,00 C"}, "Regel 2 regel onvolledig"},  // cut from 0,75
        {{"20240101;1,00;a;b", "20240102;\"2,00;a;b"}, {"1,00 C"}, "Regel 2 regel onvolledig"},
        {{"20240101;1,00;a", "20240102;2,00;a"}, {"1,00 C", "2,00 C"}, nullptr},
        // More fields than the other lines: glued to the next line, or a line of another shape.
        {{"20240101;1,00;a;b", "20240102;2,00;a;b;c;d"}, {"1,00 C"}, "Regel 2 regel onvolledig"},
        {{"20240101;1,00;a;b", "20240102;2,0020240103;3,00;a;b", "20240104;4,00;a;b"}, {"1,00 C", "4,00 C"},
         "Regel 2 regel onvolledig: 20240102;2,0020240103;3,00;a;b"},
        // A first field that is empty or quoted is a field like any other.
        {{"20240101;1,00;a;b", ";2,00;a;b", "20240103;3,00"}, {"1,00 C"}, "Regel 3 regel onvolledig"},
        {{"\"20240101\";1,00;a;b", "20240102;2,00;a;b", "20240103;3,00"}, {"1,00 C", "2,00 C"}, "Regel 3 regel onvolledig"},
        // A closing line of another shape is named rather than skipped: never booked.
        {{"20240101;1,00;a;b", "Totaal;;"}, {"1,00 C"}, "Regel 2 regel onvolledig: Totaal;;"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.regels.join(u'|').toStdString());
        ErrorLog::Reset();
        manueel("D2B1O1O1X3", g.regels, "");
        EXPECT_EQ(bedragen(), g.bedragen);
        const QString verslag = log().join(u'\n');
        EXPECT_EQ(verslag.count(QStringLiteral("regel onvolledig")), g.genoemd ? 1 : 0) << verslag.toStdString();
        if (g.genoemd) {
            EXPECT_TRUE(verslag.contains(u8(g.genoemd))) << verslag.toStdString();
            EXPECT_TRUE(verslag.startsWith(QStringLiteral("Regels niet ingelezen / Rows not imported")));
        }
    }
}

// The heading and the lines before it do not decide the shape: data lines that end in one separator
// more than their heading are the whole lines, also when there are only one or two of them. Data
// lines shorter than the heading lost columns it names: as many as the whole lines, they give way
// to them, and a single such line is named. Each case is read with the heading left out by a skip
// rule and with the heading known by its date field.
TEST_F(LineToTransactionTest, TheHeadingDoesNotVoteOnTheShapeOfTheDataLines) {
    const QString kop = QStringLiteral("Datum;Bedrag;Naam;Omschrijving;Saldo");
    auto regel = [](const char* patroon, int dag) {
        return QString::fromLatin1(patroon).arg(dag, 2, 10, QChar(u'0')).arg(dag);
    };
    auto heel = [&](int dag) { return regel("202401%1;%2,00;Klant;Factuur;100,00;", dag); };
    // Cut before its balance, the same way each time: it still holds every field the layout reads.
    auto gesneden = [&](int dag) { return regel("202401%1;%2,00;Klant;Factuur", dag); };
    // A quote opened in the name and never closed.
    auto open = [&](int dag) { return regel("202401%1;%2,00;\"Klant;Factuur;100,00;", dag); };
    struct Geval {
        const char* naam;
        QStringList regels;
        QStringList bedragen;
        std::vector<int> genoemd;  // the lines named as incomplete
    };
    const Geval gevallen[] = {
        {"one data line, a separator more than its heading", {kop, heel(1)}, {"1,00 C"}, {}},
        {"two such data lines", {kop, heel(1), heel(2)}, {"1,00 C", "2,00 C"}, {}},
        {"the first two data lines cut alike, then whole ones",
         {kop, gesneden(1), gesneden(2), heel(3), heel(4)},
         {"3,00 C", "4,00 C"},
         {2, 3}},
        {"three lines with a quote left open before a whole one",
         {kop, open(1), open(2), open(3), heel(4)},
         {"4,00 C"},
         {2, 3, 4}},
        {"three lines with a quote left open before two whole ones",
         {kop, open(1), open(2), open(3), heel(4), heel(5)},
         {"4,00 C", "5,00 C"},
         {2, 3, 4}},
        {"a single data line shorter than its heading", {kop, gesneden(1)}, {}, {2}},
        {"a single data line cut inside its amount", {kop, QStringLiteral("20240101;1,")}, {}, {2}},
    };
    for (const char* code : {"R2", ""}) {
        for (const Geval& g : gevallen) {
            SCOPED_TRACE(std::string(g.naam) + (*code ? " (skip rule)" : " (no skip rule)"));
            ErrorLog::Reset();
            manueel("D2B1O1O1X3", g.regels, code);
            EXPECT_EQ(bedragen(), g.bedragen);
            EXPECT_EQ(bImportGelukt, !g.bedragen.isEmpty());
            const QString verslag = log().join(u'\n');
            EXPECT_EQ(verslag.count(QStringLiteral("regel onvolledig")), qsizetype(g.genoemd.size()))
                << verslag.toStdString();
            for (const int regel : g.genoemd)
                EXPECT_TRUE(verslag.contains(QStringLiteral("Regel %1 regel onvolledig").arg(regel)))
                    << verslag.toStdString();
        }
    }
}

// A bank's export whose data lines end in one separator more than the heading converts with one
// line as with two; a single line cut inside its amount is still named, not booked.
TEST_F(LineToTransactionTest, AnExportWithATrailingSeparatorConvertsWithOneLine) {
    ASSERT_TRUE(VulStandaardStuurcodes());
    Upgrade::VoegStandaardToe();
    const QByteArray kop = "Buchungstag;Wertstellung;Umsatzart;Buchungstext;Betrag;W\xc3\xa4hrung;Auftraggeberkonto;"
                           "Bankleitzahl Auftraggeberkonto;IBAN Auftraggeberkonto\r\n";
    const QByteArray eerste = "15.03.2024;15.03.2024;Lastschrift;REWE Markt;-23,45;EUR;532013000;37040044;"
                              "DE89370400440532013000;\r\n";
    const QByteArray tweede = "16.03.2024;16.03.2024;Gutschrift;Lohn;1200,00;EUR;532013000;37040044;"
                              "DE89370400440532013000;\r\n";
    const struct {
        QByteArray inhoud;
        QStringList bedragen;
        bool genoemd;
    } gevallen[] = {
        {kop + eerste, {"23,45 D"}, false},
        {kop + eerste + tweede, {"23,45 D", "1200,00 C"}, false},
        {kop + "15.03.2024;15.03.2024;Lastschrift;REWE Markt;-23,", {}, true},
    };
    TempDir map;
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.inhoud.toStdString());
        ErrorLog::Reset();
        LeesBankbestand(map.write(QStringLiteral("umsaetze.csv"), g.inhoud), false);
        EXPECT_EQ(bedragen(), g.bedragen);
        EXPECT_EQ(bImportGelukt, !g.bedragen.isEmpty());
        EXPECT_EQ(logRegelsMet("Regel 2 regel onvolledig"), g.genoemd ? 1 : 0) << log().join(u'\n').toStdString();
    }
}

// A two-digit year from 32 on is no year: such a booking date names its line, such a value date
// gives way to the booking date.
TEST_F(LineToTransactionTest, TwoDigitYearsFrom32AreNoBookingDate) {
    manueel("D3E3B1X3", {"01.01.31;02.01.31;1,00", "01.01.32;;2,00", "01.01.99;;3,00", "05.01.24;01.01.99;4,00",
                         "05.01.24;01.01.32;5,00"},
            "");
    QStringList rijen;
    for (int i = 1; i <= iAantalTransacties; ++i) rijen << sDatum[i] + u' ' + sRenteDatum[i] + u' ' + sBedrag[i];
    EXPECT_EQ(rijen, (QStringList{"310101 310102 1,00", "240105  4,00", "240105  5,00"}));
    const QString verslag = log().join(u'\n');
    EXPECT_TRUE(verslag.contains(QStringLiteral("Regel 2: 01.01.32;;2,00 [ENDROW] Regel 3: 01.01.99;;3,00 [ENDROW]")))
        << verslag.toStdString();
    EXPECT_EQ(logRegelsMet("Valutadatum niet correct: \"01.01.99\" (990101)"), 1);
    EXPECT_EQ(logRegelsMet("Valutadatum niet correct: \"01.01.32\" (320101)"), 1);
    const std::vector<RegelAfloop>& afloop = LaatsteRegelAfloop();
    ASSERT_EQ(afloop.size(), 5u);
    EXPECT_STREQ(afloop[1].sReden, "datum");
    EXPECT_STREQ(afloop[2].sReden, "datum");
}

// Amounts and marks that the import once took and every writer refused, so that one line sank the
// whole statement: blanks that group thousands are read whole, and a line whose amount or mark no
// statement can carry is named with its line and leaves the other rows as they are.
TEST_F(LineToTransactionTest, ALineNoStatementCanCarryIsNamedAndTheRestStays) {
    using S = RegelAfloop;
    manueel("D2B1X1",
            {QStringLiteral("20240101;1,00;C"), QStringLiteral("20240102;1\u00A0917,32;C"),
             QStringLiteral("20240103;2\u202F500,00;D"), QStringLiteral("20240104;5,00;?"),
             QStringLiteral("20240105;12\u00A034,50;C"), QStringLiteral("20240106;4,00;Bij"),
             QStringLiteral("20240107;3,00;d")},
            "");
    // A mark "d" is appended as "D".
    EXPECT_EQ(bedragen(), (QStringList{"1,00 C", "1917,32 C", "2500,00 D", "3,00 D"}));
    for (int r = 1; r <= iAantalTransacties; ++r) EXPECT_EQ(rijfout(r), Rijfout::Geen) << r;
    EXPECT_EQ((std::vector<int>{iBronRegel[1], iBronRegel[2], iBronRegel[3], iBronRegel[4]}),
              (std::vector<int>{1, 2, 3, 7}));
    EXPECT_TRUE(bImportGelukt);

    const struct {
        int regel;
        S::Soort soort;
        const char* reden;
    } verwacht[] = {
        {1, S::Transactie, ""}, {2, S::Transactie, ""},   {3, S::Transactie, ""}, {4, S::Gelogd, "teken"},
        {5, S::Gelogd, "bedrag"}, {6, S::Gelogd, "teken"}, {7, S::Transactie, ""},
    };
    const std::vector<RegelAfloop>& afloop = LaatsteRegelAfloop();
    ASSERT_EQ(afloop.size(), std::size(verwacht));
    for (size_t k = 0; k < afloop.size(); ++k) {
        SCOPED_TRACE("line " + std::to_string(verwacht[k].regel));
        EXPECT_EQ(afloop[k].iRegel, verwacht[k].regel);
        EXPECT_EQ(afloop[k].soort, verwacht[k].soort);
        EXPECT_STREQ(afloop[k].sReden, verwacht[k].reden);
    }
    EXPECT_EQ(log().value(0), u"Regels niet ingelezen / Rows not imported");
    EXPECT_EQ(logRegelsMet("Regel 4 af/bij niet leesbaar: 20240104;5,00;? [ENDROW] "
                           "Regel 5 bedrag niet leesbaar: 20240105;12\u00A034,50;C [ENDROW] "
                           "Regel 6 af/bij niet leesbaar: 20240106;4,00;Bij [ENDROW] "),
              1)
        << log().join(u'\n').toStdString();
}
