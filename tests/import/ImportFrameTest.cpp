#include "tests/import/EngineTestSupport.h"

using namespace Conversie;
using namespace enginetest;

namespace {

class ImportFrameTest : public EngineTest {};

TEST_F(ImportFrameTest, AManualImportTakesExactlyItsLineCount) {
    const QStringList regels{"20240101;1,00", "20240102;2,00", "20240103;3,00", "20240104;4,00", "20240105;5,00"};
    for (qsizetype i = 0; i < regels.size(); ++i) sRegels.set(i, regels[i]);
    sDialoogTekst = QStringLiteral("D2B1X3|3|E");
    LeesBankbestand(QString(), true);
    EXPECT_EQ(bedragen(), (QStringList{"1,00 C", "2,00 C", "3,00 C"}));
    EXPECT_EQ(recorder.progressTexts, QStringList{"Manueel herkend"});
    EXPECT_TRUE(recorder.messages.empty());  // no file was read
    EXPECT_EQ(sGegevens, u"D2B1X3");
}

TEST_F(ImportFrameTest, AFileThatCannotBeReadEndsTheImportAtOnce) {
    definities({{"{7}{0}{0}L{10}", "E", "D1R1B1X4N1T1C1O1", "Triodos"}});
    lees("herkenning-triodos.csv");
    ASSERT_EQ(iAantalTransacties, 3);
    ASSERT_TRUE(bImportGelukt);

    lees("bestaat-niet.csv");
    EXPECT_TRUE(bLeesFout);
    EXPECT_FALSE(bImportGelukt);
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(iAantalTransacties, 3);  // the count of the earlier import is left
    EXPECT_EQ(sGegevens, u"");
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ImportFrameTest, WithoutAFileNameNothingIsRead) {
    sGegevens = QStringLiteral("D1");
    sSaldo = QStringLiteral("5,00");
    sBankrekening = QStringLiteral("NL11BANK0000000001");
    LeesBankbestand(QString(), false);
    EXPECT_EQ(sGegevens, u"D1");
    EXPECT_EQ(sSaldo, u"5,00");
    EXPECT_EQ(sBankrekening, u"");
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ImportFrameTest, OneCharacterLinesAreSkippedExceptTheFirst) {
    manueel("D2B1X3", {"20240101;1,00", "x", "20240102;2,00"}, "");
    EXPECT_EQ(iAantalTransacties, 2);
    EXPECT_EQ(LaatsteImportTelling().iOvergeslagen, 1);

    TempDir dir;
    definities({{"{0}{0}{0}L{1}", "", "B1", "Een teken"}});
    LeesBankbestand(dir.write(QStringLiteral("teken.csv"), "7\n8\n"), false);
    EXPECT_EQ(recorder.progressTexts.last(), u"Een teken herkend");
    EXPECT_EQ(iAantalTransacties, 0);  // the first line has no date; the second is skipped
    EXPECT_EQ(logRegelsMet("zonder boekdatum"), 1);
}

TEST_F(ImportFrameTest, OnlyReadableCharactersFromTheLineAfterTheOption) {
    manueel("D2B1O1X3", {u8("20240101;1,00;Caf\u00e9"), u8("20240102;2,00;Caf\u00e9")}, "AC");
    EXPECT_EQ(sOmschr[1], u8(" Caf\u00e9"));
    EXPECT_EQ(sOmschr[2], u" Caf");
}

class ReentrantHost : public RecordingHost {
public:
    void yieldPoint() override {
        RecordingHost::yieldPoint();
        // A second import asked for while this one runs must change nothing.
        Conversie::LeesBankbestand(fixture("herkenning-triodos.csv"), false);
    }
};

TEST_F(ImportFrameTest, TheYieldIsRareAndNeverReentersTheEngine) {
    ReentrantHost reentrant;
    setHost(&reentrant);
    definities({{"{7}{0}{0}L{10}", "E", "D1R1B1X4N1T1C1O1", "Triodos"}});
    QStringList regels;
    for (int i = 0; i < 1000; ++i) regels << QStringLiteral("20240101;%1,00").arg(i + 1);
    manueel("D2B1X3", regels, "");
    setHost(&recorder);

    EXPECT_GE(reentrant.yields, 3);
    EXPECT_LE(reentrant.yields, 10);
    EXPECT_EQ(iAantalTransacties, 1000);
    EXPECT_EQ(sGegevens, u"D2B1X3");
    EXPECT_EQ(sBedrag[1000], u"1000,00");
    EXPECT_DOUBLE_EQ(dTotaal, 500500.0);
    EXPECT_TRUE(reentrant.progressTexts == QStringList{"Manueel herkend"});
}

TEST_F(ImportFrameTest, MoreRowsThanTheTableHoldsStopTheImport) {
    // Four rows a line: the amount, its dividend tax, its turnover tax and its cost.
    const int regels = int(kMaxTransacties) / 4 + 1;
    for (int i = 0; i < regels; ++i) sRegels.set(i, QStringLiteral("20240101;100,00;1,00;1,00;1,00"));
    sDialoogTekst = QStringLiteral("D2B1L1Z1K1X3|%1|").arg(regels);
    LeesBankbestand(QString(), true);

    EXPECT_EQ(iAantalTransacties, int(kMaxTransacties));
    EXPECT_FALSE(bImportGelukt);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(u"Tabel vol"));
    EXPECT_EQ(logRegelsMet("Tabel vol"), 1);
    EXPECT_EQ(sDC[kMaxTransacties], u"D");  // the last row that fitted is the cost row of line 25000
    EXPECT_EQ(sKostenINFO[kMaxTransacties], QStringLiteral("KST|%1").arg(kMaxTransacties - 1));
}

// A stop stays: no later outcome of the line replaces it, names the line in the report or has it
// counted. The same outcome without the stop is counted.
TEST_F(ImportFrameTest, NoLaterOutcomeUndoesAStop) {
    using namespace importengine;
    struct Geval {
        const char* wat;
        void (*zet)(Import&);
        RegelAfloop::Soort soort;
    };
    const Geval gevallen[] = {
        {"booked", [](Import& imp) { Geboekt(imp, 7); }, RegelAfloop::Transactie},
        {"skipped", [](Import& imp) { Overgeslagen(imp, "nul"); }, RegelAfloop::Overgeslagen},
        {"named for its date", [](Import& imp) { Genoemd(imp, 0, "datum"); }, RegelAfloop::Gelogd},
        {"named with a message", [](Import& imp) { Genoemd(imp, 1016, "geen datum"); }, RegelAfloop::Gelogd},
        {"logged", [](Import& imp) { Gelogd(imp, "niet herkend"); }, RegelAfloop::Gelogd},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.wat);
        for (const bool gestopt : {true, false}) {
            Import imp;
            imp.iRegelNummer = 3;
            imp.sRegel = QStringLiteral("20240101;1,00");
            if (gestopt) Stop(imp);
            geval.zet(imp);
            EXPECT_EQ(bGestopt(imp), gestopt);
            EXPECT_EQ(bTel(imp), !gestopt);
            EXPECT_EQ(imp.telling.iGenomen, gestopt ? 0 : 1);
            ASSERT_EQ(imp.afloop.size(), gestopt ? 0u : 1u);
            if (gestopt) {
                EXPECT_TRUE(imp.sFouteRegels.isEmpty());
                EXPECT_FALSE(imp.bFouteRegel || imp.bOnleesbareRegel);
            } else {
                EXPECT_EQ(imp.afloop[0].soort, geval.soort);
                EXPECT_EQ(imp.afloop[0].iRegel, 3);
            }
        }
    }
}

}  // namespace
