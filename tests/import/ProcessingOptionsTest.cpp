/*
 * Runs imports with different processing options, the code string that steers how a bank file is
 * read, and checks what comes out. Tests either install a bank definition and read a file with
 * lees(), or pass layout, lines and code straight to manueel(). Order within the code matters: W
 * postpones the options behind it to a given line, and a later option can overrule an earlier one.
 * Results are left in shared variables such as sSaldo, bSaldoIsBegin and sBankrekening, so tests
 * preset or clear state where an old value could hide a failure.
 */
#include "tests/import/EngineTestSupport.h"

using namespace Conversie;
using namespace enginetest;

namespace {

class ProcessingOptionsTest : public EngineTest {
protected:
    // A bank definition that takes any file whose first line has `scheidingen` separators.
    static void alleBestanden(int scheidingen, const char* code, const char* layout) {
        // The definition receives a pointer into this array. Being static keeps the bytes alive
        // after the function returns, until the next call assigns a new pattern.
        static QByteArray regel;
        // With 6 separators the pattern becomes "{6}{0}{0}R".
        regel = "{" + QByteArray::number(scheidingen) + "}{0}{0}R";
        definities({{regel.constData(), code, layout, "Bank"}});
    }
    // Descriptions of the rows made, without the blank that the description role puts in front.
    static QStringList omschrijvingen() {
        QStringList uit;
        // Rows are numbered from 1, so the last one is at iAantalTransacties itself.
        for (int i = 1; i <= iAantalTransacties; ++i) uit << sOmschr[i].trimmed();
        return uit;
    }
};

TEST_F(ProcessingOptionsTest, ClosingBalanceOnTheLineThatWaitNames) {
    alleBestanden(6, "R2EA5W002F206", "D5O1B2V1N1T1**X3");
    recorder.accountAnswers = {{QStringLiteral("NL01BANK0123456789"), QStringLiteral("EUR")}};
    lees("opties-eindsaldo.csv");
    EXPECT_EQ(recorder.accountRequests, 1);
    EXPECT_EQ(sBankrekening, u"NL01BANK0123456789");
    // The file lists its oldest row first (1234,56 + 10,00 = 1244,56): its closing is its last line's.
    EXPECT_EQ(sSaldo, u"1244,56");
    EXPECT_FALSE(bSaldoIsBegin);
    EXPECT_EQ(bedragen(), (QStringList{"3,50 D", "10,00 C"}));
}

TEST_F(ProcessingOptionsTest, FirstDataLineBySearchAndBalanceOnALaterLine) {
    definities({{"{0}{0}{0}C{5}Reken", "R2EN212Datum;Soort;W005A10100W006B201", "D2O1N1B1O1X3", "Bank"}});
    // Starts as false, so that the true expected below can only come from the B option.
    bSaldoIsBegin = false;
    lees("opties-n2-datum.csv");
    EXPECT_EQ(sBankrekening, u"NL55BANK0123456789");
    EXPECT_EQ(sSaldo, u"1234,56");
    EXPECT_TRUE(bSaldoIsBegin);
    EXPECT_EQ(bedragen(), (QStringList{"12,50 D", "250,00 C"}));
    EXPECT_EQ(LaatsteImportTelling().iOvergeslagen, 6);
}

TEST_F(ProcessingOptionsTest, ClosingBalanceFromALaterLineReadOnTheFirst) {
    // F90105 stands before W002 and is therefore handled on the first line, although the balance
    // it fetches is on a later one. The 16 after N2 is the length of ";Currency;Debit;".
    alleBestanden(0, "R2EF90105W002A10101N216;Currency;Debit;", "D5O1V1B1**X3");
    lees("opties-saldo-latere-regel.csv");
    EXPECT_EQ(sSaldo, u"2500,00");
    EXPECT_FALSE(bSaldoIsBegin);
    EXPECT_EQ(sBankrekening, u"NL66BANK0987654321");
    EXPECT_EQ(bedragen(), (QStringList{"3,50 D", "2503,50 C"}));
    EXPECT_EQ(sValuta, u"EUR");
}

TEST_F(ProcessingOptionsTest, AccountAssembledFromFieldsAndBalanceLinesLeftOut) {
    // A10314 takes the account from field 3, starting at character 14. A300280201 sets aside 2
    // characters of field 0 from character 28 as piece 01, and A40001 puts that piece behind the
    // account. I0010 tests field 0 for the 10 characters "Kontostand" before B304 reads the
    // balance.
    alleBestanden(3, "A10314A300280201A40001R6W003I0010KontostandB304", "D3E3N1O1B1X3");
    lees("opties-kontostand.csv");
    EXPECT_EQ(sBankrekening, u"DE125001051706484890");
    EXPECT_EQ(sSaldo, u"1234,56");
    EXPECT_TRUE(bSaldoIsBegin);
    ASSERT_EQ(iAantalTransacties, 1);
    EXPECT_EQ(rij(1), u"240102 240102 85,00 D | Stadtwerke |  |  |  Abschlag |  | ");
}

TEST_F(ProcessingOptionsTest, SectionsSwitchTheDefaultMark) {
    // The digits before a text give its field and length: 0025 is field 0 and the 25 characters of
    // "DETAIL DEBIT TRANSACTIONS". A changed text needs a changed length, or the rest of the code
    // is read from the wrong place.
    alleBestanden(0, "EA5T0004DateC01I0025DETAIL DEBIT TRANSACTIONSC030025DETAIL DEBIT TRANSACTIONSC030000I0004DateC030004DateQ03C02",
                  "D8O1B2O1O1O1O1X7");
    recorder.accountAnswers = {{QStringLiteral("123456789"), QStringLiteral("USD")}};
    lees("opties-secties.csv");
    // Rows keep the default mark that held when they were made: C from C01 for the first two, D
    // after C02 for the last.
    EXPECT_EQ(bedragen(), (QStringList{"100,00 C", "2,50 C", "25,00 D"}));
    EXPECT_EQ(sStandaardDC, u"D");
    EXPECT_EQ(sValuta, u"USD");
    // Q03, read on the last "Date" line, dropped one description column of the layout.
    EXPECT_EQ(sGegevens, u"D8O1B2O1O1O1X7");
}

TEST_F(ProcessingOptionsTest, ContinuationLinesAccountBalanceAndFirstDataLine) {
    // W002 and W005 pick the lines for account and closing balance; RR07 takes two digits for the
    // first data line, where R takes one.
    alleBestanden(0, "Q30W002A10000W005F301RR07", "D3O1B1V1O1X3");
    lees("opties-vervolgregels.csv");
    EXPECT_EQ(sBankrekening, u"FR7630003000401234567890185");
    EXPECT_EQ(sSaldo, u"1234,56");
    EXPECT_FALSE(bSaldoIsBegin);
    EXPECT_EQ(bedragen(), (QStringList{"45,20 D", "150,00 C"}));
    EXPECT_EQ(omschrijvingen(), (QStringList{"PRLV SEPA EDF REF 123456", "VIR RECU CLIENT"}));
    EXPECT_TRUE(log().isEmpty()) << log().join(u'\n').toStdString();
}

// Which lines become rows, by the options that fix the first data line.
TEST_F(ProcessingOptionsTest, FirstDataLine) {
    // Each text carries its own line number, so the descriptions that come out show directly which
    // lines became rows.
    const QStringList regels{"20240101;r1;1,00", "20240102;r2;1,00", "20240103;r3;1,00",
                             "20240104;r4;1,00", "20240105;r5 Bestelnummer;1,00", "20240106;r6;1,00"};
    struct Geval {
        const char* code;
        QStringList rijen;
    };
    const Geval gevallen[] = {
        {"", {"r1", "r2", "r3", "r4", "r5 Bestelnummer", "r6"}},
        {"R2", {"r2", "r3", "r4", "r5 Bestelnummer", "r6"}},
        {"RR04", {"r4", "r5 Bestelnummer", "r6"}},
        {"R2EA5N212BestelnummerN501", {"r6"}},
        {"R2EN212Bestelnummer", {"r5 Bestelnummer", "r6"}},
        {"N209Ontbreekt", {}},
        {"N402", {"r3", "r4", "r5 Bestelnummer", "r6"}},
        {"R3N502", {"r5 Bestelnummer", "r6"}},
        {"T0102r3", {"r4", "r5 Bestelnummer", "r6"}},
        {"T0102r3R2", {"r2", "r3", "r4", "r5 Bestelnummer", "r6"}},
        {"T0102xx", {"r1", "r2", "r3", "r4", "r5 Bestelnummer", "r6"}},
        {"W003R5", {"r1", "r2", "r5 Bestelnummer", "r6"}},  // lines 1 and 2 see first data line 0
        {"W005W002R9", {"r1", "r2", "r3", "r4", "r5 Bestelnummer", "r6"}},  // W002 is never reached again
        {"W000R9", {"r1", "r2", "r3", "r4", "r5 Bestelnummer", "r6"}},
        {"R", {"r1", "r2", "r3", "r4", "r5 Bestelnummer", "r6"}},
        {"RR", {"r1", "r2", "r3", "r4", "r5 Bestelnummer", "r6"}},
    };
    bBatchModus = true;
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.code);
        manueel("D2O1B1X3", regels, g.code);
        EXPECT_EQ(omschrijvingen(), g.rijen);
    }
}

TEST_F(ProcessingOptionsTest, UseTakesTheLineThatN6Found) {
    const QStringList regels{"Kop", "Kontonummer;NO93 8601 1117 947", "x", "Dato;Tekst;Belop", "/Mottaker",
                             "20240103;Butikk;-10,00"};
    manueel("D2O1B1X3", regels, "R2EN611KontonummerUA10101N209/MottakerN501");
    EXPECT_EQ(sBankrekening, u"NO9386011117947");
    EXPECT_EQ(omschrijvingen(), QStringList{"Butikk"});
}

// Balance options on a line "date;amount;mark;balance".
TEST_F(ProcessingOptionsTest, BalanceVariants) {
    struct Geval {
        const char* code;
        const char* bedrag;
        const char* teken;
        const char* saldo;
        const char* verwacht;
        bool begin;
    };
    // The first digit picks the variant, the next two the field. Variants 1 and 2 differ in the
    // decimal sign: comma or point. Variants 4 and 5 undo the row's own amount: 1234,56 less a
    // credit of 100,00 is 1134,56, plus a debit of 100,00 is 1334,56. The mark decides here, not
    // the sign of the amount, as B503 with -100,00 shows. F6 reverses the sign. The flag follows B
    // or F even if no balance is stored, and the last option wins: Y after B103 clears it, Y
    // before does not.
    const Geval gevallen[] = {
        {"B103", "1,00", "C", "1.234,56", "1234,56", true},
        {"B203", "1,00", "C", "1,234.56", "1234,56", true},
        {"B203", "1,00", "C", "1'234.56", "1234,56", true},
        {"B303", "1,00", "C", "1.234,56", "1234,56", true},
        {"B403", "100,00", "C", "1.234,56", "1134,56", true},
        {"B403", "100,00", "D", "1.234,56", "1334,56", true},
        {"B403", "100,00", "C", "+1.234,56", "1134,56", true},
        {"B503", "-100,00", "D", "1,234.56", "1334,56", true},
        {"B409", "12,50", "C", "", "", true},   // no field: no balance, not the amount out of 0
        {"B403", "12,50", "C", "", "", true},   // an empty balance field (Rabobank "Saldo na trn")
        {"B503", "12,50", "C", " - ", "", true},
        {"B703", "1,00", "C", "1.234,56", "", true},   // no such variant: nothing stored
        {"F103", "1,00", "C", "1 234,56", "1234,56", false},
        {"F203", "1,00", "C", "1,234.56", "1234,56", false},
        {"F203", "1,00", "C", "EUR 1,234.56", "1234,56", false},
        {"F303", "1,00", "C", "+1.234,56", "1234,56", false},
        {"F403", "100,00", "D", "1.234,56", "1334,56", false},
        {"F503", "100,00", "C", "1,234.56", "1134,56", false},
        {"F603", "1,00", "C", "250.75", "-250,75", false},
        {"F603", "1,00", "C", "-250.75", "250,75", false},
        {"F609", "1,00", "C", "", "", false},
        {"F403", "1,00", "C", "", "", false},
        {"F90300", "1,00", "C", "$1,234.50", "1234,50", false},
        {"B103Y", "1,00", "C", "1.234,56", "1234,56", false},
        {"YB103", "1,00", "C", "1.234,56", "1234,56", true},
        {"B103F603", "1,00", "C", "250.75", "-250,75", false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.code) + " " + g.saldo);
        // Start from the opposite value, so that a flag the options leave untouched fails the
        // test.
        bSaldoIsBegin = !g.begin;
        manueel("D2B1X1**", {QStringLiteral("20240101;%1;%2;%3").arg(u8(g.bedrag), u8(g.teken), u8(g.saldo))},
                g.code);
        EXPECT_EQ(sSaldo, u8(g.verwacht));
        EXPECT_EQ(bSaldoIsBegin, g.begin);
    }
}

TEST_F(ProcessingOptionsTest, WithoutABalanceOptionTheFlagStaysAsItWas) {
    // Both start values are tried, since one alone could match a fixed default.
    for (bool begin : {true, false}) {
        bSaldoIsBegin = begin;
        manueel("D2B1X1**", {QStringLiteral("20240101;1,00;C;5,00")}, "R1");
        EXPECT_EQ(sSaldo, u"");
        EXPECT_EQ(bSaldoIsBegin, begin);
    }
}

// Account, currency, statement number and default mark, on the line
// "date;amount;mark;account;text".
TEST_F(ProcessingOptionsTest, AccountCurrencyAndStatementNumber) {
    struct Geval {
        const char* code;
        const char* rekening;
        const char* valuta;
        const char* afschrift;
        const char* standaard;
    };
    // In A1 the last two digits are the first character to keep, counted from 1 with blanks
    // included: 06 starts at BANK, and 00 works like 01. A2 keeps what precedes the given
    // character, so a blank yields "Rek". A304080700 takes 7 characters of field 4 from character
    // 8.
    const Geval gevallen[] = {
        {"A10301", "NL12BANK0123456789", "EUR", "", ""},
        {"A10300", "NL12BANK0123456789", "EUR", "", ""},
        {"A10306", "BANK0123456789", "EUR", "", ""},
        {"A10901", "", "EUR", "", ""},  // a missing field
        {"A204 ", "Rek", "EUR", "", ""},
        {"A203X", "", "EUR", "", ""},  // no X in the field
        {"A304080700", "1234567", "EUR", "", ""},
        {"A10301A304080701A40001", "NL12BANK01234567891234567", "EUR", "", ""},
        {"A304080701A40101A40001", "12345671234567", "EUR", "", ""},
        {"VUSD", "", "USD", "", ""},
        {"Z04", "", "EUR", "Rek nr 1234567 extra", ""},
        {"C01", "", "EUR", "", "C"},
        {"C02", "", "EUR", "", "D"},
        {"C02C01", "", "EUR", "", "C"},
        {"C09", "", "EUR", "", ""},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.code);
        // The account column is passed over in the layout, so only an option can fill
        // sBankrekening. The currency column says EUR, which VUSD has to overrule.
        manueel("D2B1X1****V1", {QStringLiteral("20240101;5,00;C;NL12 BANK 0123 4567 89;Rek nr 1234567 extra;EUR")},
                g.code);
        EXPECT_EQ(sBankrekening, u8(g.rekening));
        EXPECT_EQ(sValuta, u8(g.valuta));
        EXPECT_EQ(sAfschriftNrBestand, u8(g.afschrift));
        EXPECT_EQ(sStandaardDC, u8(g.standaard));
        // A missing field or an unknown C number is not logged as an unknown option.
        EXPECT_EQ(logRegelsMet("Verwerkingsoptie"), 0);
    }
}

TEST_F(ProcessingOptionsTest, OwnAccountRequired) {
    const QStringList regels{QStringLiteral("20240101;5,00;C;NL12 BANK 0123 4567 89")};
    struct Geval {
        const char* naam;
        bool batch;
        const char* batchRekening;
        bool antwoord;
        const char* code;
        const char* rekening;
        int vragen;
        bool gestopt;
    };
    // An account from the window survives a later A10301. In the opposite order the question is
    // still asked, but closing the window does not stop the import, because the file already gave
    // an account.
    const Geval gevallen[] = {
        {"window gives the account", false, "", true, "A5", "NL99WIND0000000001", 1, false},
        {"window closed", false, "", false, "A5", "", 1, true},
        {"batch account", true, "NL88BATC0000000001", false, "A5", "NL88BATC0000000001", 0, false},
        // Without a batch account the rows give it.
        {"batch without account", true, "", false, "A5", "NL12BANK0123456789", 0, false},
        {"entered account is kept", false, "", true, "A5A10301", "NL99WIND0000000001", 1, false},
        {"account from the file counts", false, "", false, "A10301A5", "NL12BANK0123456789", 1, false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Log, messages, request count and answers pile up across cases, so they are emptied
        // before each import.
        ErrorLog::Reset();
        recorder.messages.clear();
        recorder.accountRequests = 0;
        recorder.accountAnswers.clear();
        // The blank and line end around the answer must not reach sBankrekening. Without an answer
        // the window counts as closed.
        if (g.antwoord) recorder.accountAnswers = {{QStringLiteral(" NL99WIND0000000001\r\n"), QStringLiteral("EUR")}};
        bBatchModus = g.batch;
        sBatchBankacc = u8(g.batchRekening);
        manueel("D2B1X1R1", regels, g.code);
        EXPECT_EQ(sBankrekening, u8(g.rekening));
        EXPECT_EQ(recorder.accountRequests, g.vragen);
        EXPECT_EQ(bImportGelukt, !g.gestopt);
        EXPECT_EQ(iAantalTransacties, g.gestopt ? 0 : 1);
        if (g.gestopt) {
            // ASSERT rather than EXPECT, because the next line reads element 0.
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.messages[0].text, u"Geen rekening");
            EXPECT_TRUE(log().isEmpty());  // no report after an early stop
        } else {
            EXPECT_TRUE(recorder.messages.empty());
        }
    }
}

TEST_F(ProcessingOptionsTest, UnknownOptionLettersAreSkippedWithALogLine) {
    struct Geval {
        const char* code;
        int gelogd;
        int rijen;
    };
    // Letters are case-sensitive: y in "xyz" is logged, although Y is an option. Skipping one
    // letter does not disturb the rest of the code.
    const Geval gevallen[] = {
        {"R1LE", 1, 3},  // L names no option
        {"xyz", 3, 3},
        {"AxE", 1, 3},   // A followed by no option letter, then x
        {"KxE", 1, 3},
        {"N7E", 1, 3},   // N7 is nothing; 7 is read as a letter
        {"R2E", 0, 2},
        {"E9", 1, 3},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.code);
        ErrorLog::Reset();
        manueel("D2B1X3", {"20240101;1,00", "", "20240102;2,00", "20240103;3,00"}, g.code);
        EXPECT_EQ(logRegelsMet("Verwerkingsoptie"), g.gelogd);
        EXPECT_EQ(iAantalTransacties, g.rijen);
    }
}

TEST_F(ProcessingOptionsTest, OrderSettlementReportIsBundledPerOrder) {
    auto regel = [](const char* order, const char* soort, const char* bedrag) {
        QStringList f;
        // Filler for all 15 fields; only date, order, kind and amount get real values, at the
        // positions set below.
        for (int i = 0; i < 15; ++i) f << QStringLiteral("f%1").arg(i);
        f[0] = QStringLiteral("2024-01-05");
        f[4] = u8(order);
        f[11] = u8(soort);
        f[13] = u8(bedrag);
        return f.join(u';');
    };
    QStringList kop;
    for (int i = 0; i < 15; ++i) kop << QStringLiteral("k%1").arg(i);
    const QStringList regels{kop.join(u';'), regel("A1", "Order amount", "10.00"), regel("A1", "Shipping charges", "2.50"),
                             regel("B2", "Order amount", "7.00")};
    // The 24 asterisks pass over 12 columns, 1 to 12, which puts B2 on the amount in column 13.
    manueel(qPrintable(QStringLiteral("D5") + QString(24, u'*') + QStringLiteral("B2**X3")), regels, "Q11R2");
    // The two lines of order A1 become one row, 10.00 + 2.50 = 12,50, while order B2 keeps its
    // own.
    EXPECT_EQ(bedragen(), (QStringList{"12,50 C", "7,00 C"}));
    // Counts the data lines read, without the header, and not the 2 rows made from them.
    EXPECT_EQ(iAantalRegels, 3);
}

}  // namespace
