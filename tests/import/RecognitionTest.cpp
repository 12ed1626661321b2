/*
 * Runs bank files through the import engine and checks how a definition is chosen and what happens
 * when none fits. A test fills the definition table with definities, reads a file with lees or
 * LeesBankbestand, and then looks at shared results: the layout in sGegevens, the imported rows,
 * the error log and the calls kept by recorder. Other tests call one step directly, bRegelVoldoet
 * for the conditions of a rule and PasErefcolToe for a changed column, and must then set up the
 * shared lines, fields or layout themselves.
 */
#include "tests/import/EngineTestSupport.h"

using namespace Conversie;
using namespace enginetest;

namespace {

// A rule opens with the number of separators in the first line; each condition then gives a
// column, a line, a letter and its values, counted from 0. Here: 7 separators, column 0 is 10
// characters long, column 6 is 2 long, and column 3 is either Debet or Credit.
constexpr const char* kTriodos = "{7}{0}{0}L{10}{6}{0}L{2}{3}{0}O{5}Debet{6}Credit";
// Eight tokens for the eight columns that seven separators make.
constexpr const char* kTriodosLayout = "D1R1B1X4N1T1C1O1";

class RecognitionTest : public EngineTest {};

TEST_F(RecognitionTest, TheFirstMatchingRowIsTaken) {
    // Each row holds rule, options, layout and name. The first asks for 5 separators, and the
    // second has the right count but ends in E, which does not hold. The last two share one rule,
    // so the order of the table decides between them.
    definities({
        {"{5}{0}{0}C{1}-", "E", "D1", "Vijf scheidingen"},
        {"{7}{0}{0}L{10}{3}{0}E", "E", "D1", "Werkmap"},  // holds up to its E
        {kTriodos, "E", kTriodosLayout, "Triodos A"},
        {kTriodos, "E", "D1", "Triodos B"},
    });
    lees("herkenning-triodos.csv");

    // Rule, name and layout of the chosen row, with bars between them.
    EXPECT_EQ(sHerkenningInfo, herkenning(kTriodos) + QStringLiteral(" | Triodos A | ") + u8(kTriodosLayout));
    EXPECT_EQ(recorder.progressTexts, QStringList{QStringLiteral("Triodos A herkend")});
    EXPECT_EQ(bedragen(), (QStringList{"12,50 C", "2,50 D", "100 C"}));
    // Credits count up and debits down: 12.50 - 2.50 + 100 = 110.
    EXPECT_DOUBLE_EQ(dTotaal, 110.0);
    EXPECT_EQ(sEersteDatum, u"240201");
    EXPECT_EQ(sLaatsteDatum, u"240229");
    EXPECT_EQ(sBankrekening, u"NL11TRIO0123456789");
    EXPECT_EQ(sValuta, u"EUR");
    EXPECT_TRUE(bImportGelukt);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(RecognitionTest, AFileThatMatchesNothingGetsTheRecognitionReport) {
    definities({{kTriodos, "E", kTriodosLayout, "Triodos"}});
    lees("herkenning-onbekend.csv");

    const QString regel = QStringLiteral("Geen bankbestand;maar wel;drie velden");
    // The column count is the number of separators, so three fields give 2. The report has room
    // for three lines whatever the length of the file: with one line, the other two are an empty
    // [ENDROW] and an empty Base64 part ending in a bar.
    const QStringList verwacht{
        QStringLiteral("Niet herkend"),
        QString(),
        QStringLiteral("Banknaam / name.     : ONBEKEND"),
        QStringLiteral("Herkencode                : "),
        QStringLiteral("Soort / type                 :  CSV"),
        QStringLiteral("Columncount             : 2"),
        QStringLiteral("Reparatiemodus         :  uit / off"),
        QString(),
        QStringLiteral("Eerste drie regels / first three rows:"),
        regel + QStringLiteral("[ENDROW]"),
        QStringLiteral("[ENDROW]"),
        QStringLiteral("[ENDROW]"),
        QString(),
        QStringLiteral("Regels als Base64 / base64"),
        QString::fromLatin1(regel.toUtf8().toBase64()) + u'|',
        QStringLiteral("|"),
        QStringLiteral("|"),
        QString(),
        QString(54, u'-'),
    };
    EXPECT_EQ(log(), verwacht);
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    EXPECT_FALSE(bImportGelukt);
    EXPECT_EQ(iAantalTransacties, 0);
    EXPECT_EQ(sValuta, u"EUR");
    EXPECT_EQ(sHerkenningInfo, u" |  | ");
    EXPECT_TRUE(recorder.progressTexts.isEmpty());
    // The whole report counts as one logged item, though it fills many lines of the log.
    EXPECT_EQ(LaatsteImportTelling().iGelogd, 1);
}

TEST_F(RecognitionTest, RepairModeIsNamedInTheReport) {
    opties.CBReparatie = true;
    lees("herkenning-onbekend.csv");
    EXPECT_EQ(logRegelsMet("Reparatiemodus         :  aan / on"), 1);
}

TEST_F(RecognitionTest, AnEmptyFileMakesNoTurnAndIsReported) {
    TempDir dir;
    LeesBankbestand(dir.write(QStringLiteral("leeg.csv"), QByteArray()), false);
    EXPECT_EQ(LaatsteImportTelling().iGenomen, 0);
    // QList::value gives an empty string for an index past the end, so a log that is too short
    // fails the comparison and does not stop the program.
    EXPECT_EQ(log().value(0), u"Niet herkend");
    EXPECT_EQ(log().value(5), u"Columncount             : 0");
    EXPECT_FALSE(bImportGelukt);
}

// The conditions of a rule, each on the lines of a small file (fields separated by ";").
TEST_F(RecognitionTest, ConditionLetters) {
    struct Geval {
        // The first number is the separator count, then come column, line, letter and the values
        // of the letter. A number in braces before a text is the length of that text.
        const char* regel;
        QStringList regels;
        bool voldoet;
    };
    const Geval gevallen[] = {
        {kTriodos, {"01-02-2024;a;b;Debet;c;d;IC;e"}, true},
        {kTriodos, {"01-02-2024;a;b;Debit;c;d;IC;e"}, false},
        {kTriodos, {"1-2-2024;a;b;Credit;c;d;IC;e"}, false},
        {"{1}{0}{0}I{3}abc", {"abc;x"}, true},
        {"{1}{0}{0}I{3}abc", {"abcd;x"}, false},
        {"{1}{1}{0}C{2}bc", {"x;abcd"}, true},
        {"{1}{1}{0}C{2}BC", {"x;abcd"}, false},  // letter case counts
        {"{1}{0}{0}T{1}-{1}2", {"01-02-2024;x"}, true},
        {"{1}{0}{0}T{1}-{1}2", {"2024-02;x"}, false},
        {"{1}{0}{0}T{1}-{1}0", {";x"}, true},  // an empty field is one field
        {"{1}{0}{0}U{6}Umstze", {"Ums\u00e4tze;x"}, true},
        {"{1}{0}{0}D{1}", {"x2024-01-31;x"}, true},
        {"{1}{0}{0}D{1}", {"31-01-2024;x"}, false},
        {"{1}{0}{0}D{2}", {"1-2-2024;x"}, true},
        {"{1}{0}{0}D{3}", {"1/2/2024;x"}, true},
        {"{1}{0}{0}D{4}", {"1/2/2024;x"}, false},
        {"{1}{0}{0}X{4}SALDO", {"a;b", "c;d", "EINDSALDO;1"}, true},
        {"{1}{0}{0}X{4}SALDO", {"a;b", "c;d"}, false},
        {"{1}{0}{0}B{7}Ums/tze", {"Ums\u00e4tze Kontokorrentkonto;x"}, true},
        {"{1}{0}{0}B{7}Ums/tze", {"UmsXtze;x"}, true},
        {"{1}{0}{0}B{7}Ums/tze", {"Umstze;x"}, false},   // shorter than the text
        {"{1}{0}{0}B{1}/", {"a;x"}, true},
        {"{1}{0}{0}B{1}/", {";x"}, false},
        {"{1}{0}{0}B{11}Account No", {"Account No;x"}, true},
        {"{1}{0}{0}B{11}Account No", {"Account No:;x"}, false},
        {"{1}{0}{1}K{3}", {"a;b", "a;b;c;d"}, true},
        {"{1}{0}{1}K{3}", {"a;b", "a;b;c"}, false},
        {"{1}{0}{0}C{1}aR", {"abc;x"}, true},
        {"{1}{0}{0}C{1}zR", {"abc;x"}, false},
        {"{1}{0}{0}C{9}abc", {"xabcx;x"}, true},  // the text is what is left of the rule
        {"{1}{0}{0}E", {"a;b"}, false},
        {"{1}{0}{0}C{1}a{1}{0}E", {"a;b"}, false},
        {"{1}{0}{0}Q{0}{0}C{1}a", {"a;b"}, true},  // a letter without a test is stepped over
        {"{1}{5}{0}L{0}", {"a;b"}, true},           // a column past the line is empty
        {"{1}{0}{7}L{0}", {"a;b"}, true},           // so is a line past the file
        {"{1}", {"a;b"}, false},                    // a rule needs a condition
        {"{1}{0}", {"a;b"}, false},
        {"", {"a;b"}, false},
        {"{2}{0}{0}C{1}a", {"a;b"}, false},  // another separator count
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.regel) + " / " + g.regels.join(u'/').toStdString());
        // A longer line split earlier leaves fields behind that a condition must not see.
        iSplitsRegel(QStringLiteral("1;2;3;4;5;6;7;8;9"), true, QString());
        sRegels.redim(kMaxRegels);
        for (qsizetype i = 0; i < g.regels.size(); ++i) sRegels.set(i, g.regels[i]);
        // The lines and their number are set by hand here, as no file is read.
        iAantalRegels = int(g.regels.size());
        // Splits the first line for its separator count, which is compared with the number that
        // opens the rule.
        const int scheidingen = iSplitsRegel(sRegels[0], true, QString());
        // An empty rule is passed as an empty string and does not go through herkenning.
        EXPECT_EQ(importengine::bRegelVoldoet(*g.regel ? herkenning(g.regel) : QString(), scheidingen), g.voldoet);
    }
}

TEST_F(RecognitionTest, TheOwnAccountSettingAddsA5ToTheOptions) {
    struct Geval {
        const char* instelling;
        const char* code;
        int vragen;
    };
    // A definition that already has A5 still leads to one request, not two. The number of imported
    // rows is the same with or without a request.
    const Geval gevallen[] = {
        {"true", "E", 1},
        {"true", "EA5", 1},
        {"TRUE", "E", 0},  // compared exactly
        {"false", "E", 0},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.instelling) + " " + g.code);
        INIschrijf(QStringLiteral("BANKINGEVEN"), 1, u8(g.instelling), false);
        definities({{kTriodos, g.code, kTriodosLayout, "Triodos"}});
        // The recorder lives through all cases, so the counter and the prepared answer are set
        // again before each import.
        recorder.accountRequests = 0;
        recorder.accountAnswers = {{QStringLiteral("NL99TRIO0000000001"), QStringLiteral("EUR")}};
        lees("herkenning-triodos.csv");
        EXPECT_EQ(recorder.accountRequests, g.vragen);
        EXPECT_EQ(iAantalTransacties, 3);
    }
}

TEST_F(RecognitionTest, TheDescriptionWindowMayChangeTheLayout) {
    definities({{kTriodos, "E", kTriodosLayout, "Triodos"}});
    QStringList gezien;
    // The handler stands in for the window: it notes the layout it finds and replaces the last
    // token, O1, by **. The empty description below shows that the rows are read with the changed
    // layout.
    ZetOmschrijvingVenster([&gezien]() {
        gezien << sGegevens;
        sGegevens = QStringLiteral("D1R1B1X4N1T1C1**");
    });
    lees("herkenning-triodos.csv");
    EXPECT_TRUE(gezien.isEmpty());  // not ticked: no window

    opties.CBomsManagement = true;
    lees("herkenning-triodos.csv");
    // The handler refers to the local list gezien, so it is taken out before the test ends and
    // that list is gone.
    ZetOmschrijvingVenster({});
    EXPECT_EQ(gezien, QStringList{u8(kTriodosLayout)});
    EXPECT_EQ(iAantalTransacties, 3);
    EXPECT_EQ(sOmschr[1], u"");
}

TEST_F(RecognitionTest, TheOldSixteenFieldLayoutOverridesADefinition) {
    // The rule fits the file, with 15 separators and RABO in the first column, so its name is
    // reported first. Its layout D1 is then not used: the rows below hold amounts, names and
    // descriptions that D1 alone could not give.
    definities({{"{15}{0}{0}C{4}RABO", "R2E", "D1", "Rabo definitie"}});
    lees("zestien-velden.csv");

    EXPECT_EQ(recorder.progressTexts,
              (QStringList{"Rabo definitie herkend", "Rabobank inleesbestand herkend (oudestijl)"}));
    // A bad date leaves no row that a writer would refuse: the report names it, as it says.
    ASSERT_EQ(iAantalTransacties, 3);
    EXPECT_EQ(rij(1), u"091231  12,50 D | J. JANSEN | NL98INGB0001234567 | ba | Omschrijving 1 regel 2 |  | ");
    EXPECT_EQ(rij(2), u"100104  1000,00 C | WERKGEVER BV | NL55ABNA0001234567 | cb | Salaris |  | ");
    EXPECT_EQ(rij(3), u"100105  7,25 C |  |  | ba | Alleen kolom tien |  | ");
    EXPECT_EQ(sBankrekening, u"NL12RABO0123456789");
    EXPECT_EQ(sValuta, u"EUR");                        // not from the file: the default
    EXPECT_DOUBLE_EQ(dTotaal, -12.5 + 1000.0 + 7.25);
    EXPECT_TRUE(bImportGelukt);
    // The report of the bad date, without rows of its own.
    EXPECT_EQ(log().value(0), u"Datum niet correct / Date not correct");
    EXPECT_EQ(log().value(12), u"Regels met fouten / Rows with mistakes");
    EXPECT_EQ(log().value(13), u"");
}

// The old export could hold the rows of several accounts: a line of a second account stops the
// import with both accounts named, and no row stays. The same account written in other case or with
// blanks is the same account.
TEST_F(RecognitionTest, TheOldSixteenFieldLayoutStopsAtASecondAccount) {
    // A text of its own, with the three placeholders apart, shows which value lands where: the
    // first account, the line number counted from 1, and the other account.
    sTaalTeksten.set(474, QStringLiteral("Twee rekeningen [REK] | [REGEL] | [REK2]"));
    // Builds one line of sixteen quoted fields. EUR, the date and D have the 3, 8 and 1 characters
    // by which the old layout is known. The date is used twice, in the third and the eighth field.
    const auto regel = [](const char* rekening, const char* dag, const char* bedrag) {
        return QStringLiteral("\"%1\",\"EUR\",\"%2\",\"D\",\"%3\",\"\",\"\",\"%2\",\"ba\",\"\",\"x\",\"\",\"\",\"\",\"\",\"\"\n")
            .arg(u8(rekening), u8(dag), u8(bedrag));
    };
    struct Geval {
        const char* derde;
        const char* melding;  // nullptr: the rows are imported
    };
    // The other account stands on the third line, after two good rows. An account number that is
    // not an IBAN counts as a second account as well.
    const Geval gevallen[] = {
        {"NL12RABO0999999999", "Twee rekeningen NL12RABO0123456789 | 3 | NL12RABO0999999999"},
        {"123456789", "Twee rekeningen NL12RABO0123456789 | 3 | 123456789"},
        {"nl12 rabo 0123 4567 89", nullptr},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.derde);
        // The log and the messages outlast a case, so both are emptied; otherwise the count of one
        // message below would include those of earlier cases.
        ErrorLog::Reset();
        recorder.messages.clear();
        TempDir dir;
        const QString pad = dir.write(QStringLiteral("oud.csv"), (regel("NL12RABO0123456789", "20100104", "12.50") +
                                                                  regel("NL12RABO0123456789", "20100105", "1.00") +
                                                                  regel(g.derde, "20100106", "7.25"))
                                                                     .toUtf8());
        LeesBankbestand(pad, false);
        if (!g.melding) {
            EXPECT_TRUE(bImportGelukt);
            EXPECT_EQ(iAantalTransacties, 3);
            EXPECT_TRUE(recorder.messages.empty());
            continue;
        }
        EXPECT_FALSE(bImportGelukt);
        EXPECT_EQ(iAantalTransacties, 0);
        // Guards the index on the next line: without a message there is no element 0.
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, u8(g.melding));
    }
}

TEST_F(RecognitionTest, TheOldSixteenFieldLayoutNeedsNoDefinition) {
    lees("zestien-velden.csv");
    EXPECT_EQ(recorder.progressTexts, QStringList{"Rabobank inleesbestand herkend (oudestijl)"});
    EXPECT_EQ(iAantalTransacties, 3);
    // No row of the definition table was chosen, so the three parts between the bars stay empty.
    EXPECT_EQ(sHerkenningInfo, u" |  | ");
}

TEST_F(RecognitionTest, OnlyThreeEightAndOneCharactersMakeTheOldLayout) {
    TempDir dir;
    // Sixteen fields as in the old layout, but the second is EU, two characters and not three. The
    // file therefore ends in the report, with 15 separators as its column count.
    const QString pad = dir.write(
        QStringLiteral("kort.csv"),
        "\"NL12RABO0123456789\",\"EU\",\"20091231\",\"D\",\"12.50\",\"\",\"\",\"\",\"ba\",\"\",\"x\",\"\",\"\",\"\",\"\",\"\"\n");
    LeesBankbestand(pad, false);
    EXPECT_TRUE(recorder.progressTexts.isEmpty());
    EXPECT_EQ(iAantalTransacties, 0);
    EXPECT_EQ(log().value(0), u"Niet herkend");
    EXPECT_EQ(log().value(5), u"Columncount             : 15");
}

TEST_F(RecognitionTest, ErefcolReplacesTheTokenOfItsColumn) {
    struct Geval {
        const char* erefcol;
        const char* layout;
        const char* verwacht;
        bool gelogd;
    };
    // The column is counted from 1 and a token takes two characters, so 3 replaces characters 5
    // and 6: D1N1B1X3 becomes D1N1H1X3. The last column may be replaced too, even when it holds
    // X3. An empty value changes nothing and is not logged; 0, a negative number, a number past
    // the last column or a text leaves the layout as it is and is logged once.
    const Geval gevallen[] = {
        {"3", "D1N1B1X3", "D1N1H1X3", false},
        {"1", "D1N1B1X3", "H1N1B1X3", false},
        {"4", "D1N1B1X3", "D1N1B1H1", false},
        {"2.7", "D1N1B1X3", "D1H1B1X3", false},  // the whole part counts
        {"", "D1N1B1X3", "D1N1B1X3", false},
        {"0", "D1N1B1X3", "D1N1B1X3", true},
        {"5", "D1N1B1X3", "D1N1B1X3", true},
        {"-2", "D1N1B1X3", "D1N1B1X3", true},
        {"abc", "D1N1B1X3", "D1N1B1X3", true},
        {"x%1", "D1N1B1X3", "D1N1B1X3", true},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.erefcol);
        ErrorLog::Reset();
        sBatchErefcol = u8(g.erefcol);
        sGegevens = u8(g.layout);
        importengine::PasErefcolToe();
        EXPECT_EQ(sGegevens, u8(g.verwacht));
        EXPECT_EQ(logRegelsMet("erefcol"), g.gelogd ? 1 : 0);
        // The value stands as it was given, the number of columns in its place.
        if (g.gelogd) {
            // For the value x%1 the expected text is put together with +, since a placeholder mark
            // inside the value must come through unchanged. The upper limit 4 is the eight
            // characters of the layout divided by two.
            EXPECT_EQ(logRegelsMet((QStringLiteral("erefcol ") + u8(g.erefcol) +
                                    QStringLiteral(" is geen kolom van de indeling (1 tot 4)"))
                                       .toUtf8()
                                       .constData()),
                      1)
                << log().join(u'\n').toStdString();
        }
    }
}

TEST_F(RecognitionTest, ABankDefinitionKeepsItsLayoutInABatchRunWithErefcol) {
    bBatchModus = true;
    // Were the setting applied to a layout from a definition, the second token R1 would have
    // become H1.
    sBatchErefcol = QStringLiteral("2");
    definities({{kTriodos, "E", kTriodosLayout, "Triodos"}});
    lees("herkenning-triodos.csv");
    EXPECT_EQ(sGegevens, u8(kTriodosLayout));
}

}  // namespace
