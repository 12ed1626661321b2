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

// A line of one character among the data lines is what is left of one: named, never skipped unseen.
// An end-of-file mark is no line of the data.
TEST_F(ImportFrameTest, OneCharacterLinesAmongTheDataAreNamed) {
    manueel("D2B1X3", {"20240101;1,00", "x", "20240102;2,00", "\x1a"}, "");
    EXPECT_EQ(iAantalTransacties, 2);
    EXPECT_EQ(LaatsteImportTelling().iOvergeslagen, 1);
    EXPECT_EQ(LaatsteImportTelling().iGelogd, 1);
    EXPECT_EQ(logRegelsMet("Regel 2 regel onvolledig: x"), 1);

    ErrorLog::Reset();
    TempDir dir;
    definities({{"{0}{0}{0}L{1}", "", "B1", "Een teken"}});
    LeesBankbestand(dir.write(QStringLiteral("teken.csv"), "7\n8\n"), false);
    EXPECT_EQ(recorder.progressTexts.last(), u"Een teken herkend");
    EXPECT_EQ(iAantalTransacties, 0);  // the first line has no date; the second is named
    EXPECT_EQ(logRegelsMet("zonder boekdatum"), 1);
    EXPECT_EQ(logRegelsMet("Regel 2 regel onvolledig"), 1);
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

// A stop ends the import with nothing: wherever in its line it falls (the line's amount, a tax row
// or the cost row of a line already booked), no row is left, no later line is read, the import
// fails, and the message names the line at which reading stopped.
TEST_F(ImportFrameTest, MoreRowsThanTheTableHoldsStopTheImport) {
    const struct {
        const char* waar;
        int eenRij;     // leading lines that make one row each; every other line makes four
        int gestopt;    // the line that does not fit
    } gevallen[] = {
        {"the amount row", 0, 25001},
        {"the cost row of a booked line", 1, 25001},
        {"the turnover tax row", 2, 25002},
        {"the dividend tax row", 3, 25003},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.waar);
        recorder.messages.clear();
        ErrorLog::Reset();
        // Four rows a line: the amount, its dividend tax, its turnover tax and its cost.
        const int regels = g.gestopt + 2;
        for (int i = 0; i < regels; ++i)
            sRegels.set(i, i < g.eenRij ? QStringLiteral("20240101;100,00;0,00;0,00;0,00")
                                        : QStringLiteral("20240101;100,00;1,00;1,00;1,00"));
        sDialoogTekst = QStringLiteral("D2B1L1Z1K1X3|%1|").arg(regels);
        LeesBankbestand(QString(), true);

        EXPECT_EQ(iAantalTransacties, 0);
        EXPECT_EQ(dTotaal, 0.0);
        EXPECT_FALSE(bImportGelukt);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("(100000)"))) << recorder.messages[0].text.toStdString();
        EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("bij regel %1.").arg(g.gestopt)))
            << recorder.messages[0].text.toStdString();
        EXPECT_EQ(logRegelsMet(QStringLiteral("Regel %1:").arg(g.gestopt).toUtf8().constData()), 1);
        // The line that stopped is not counted, and nothing after it is read.
        EXPECT_EQ(LaatsteImportTelling().iGenomen, g.gestopt - 1);
        EXPECT_EQ(LaatsteImportTelling().iTransactie, g.gestopt - 1);
    }
}

}  // namespace
