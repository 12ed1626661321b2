// The main window's start-up: the checkmarks and check box from the stored options, the save
// button, the update check and the title.
#include "tests/ui/main/MainWindowFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>

// Opens the main window on a given settings file and output type and compares what start-up made
// of them: checked menu items, check box, save button, title, update thread and timer. Start-up
// runs at the first show, so settingsFile() and the static fields of Conversie are set before
// openWindow(). The checked items are compared as one complete sorted list, so an item too many
// fails as well as one missing.
TEST_F(MainWindowTest, AFreshSettingsFileGivesTheDefaultCheckmarks) {
    Hoofdscherm& w = openWindow();
    QStringList expected{"MenuMTsoort5", "MBnBankrekeningnr", "MupdateAAN", "MboekdatUIT", "MENUdagafslAAN",
                         "MENUbankingevenUIT", "MIextxt"};
    expected.sort();
    EXPECT_EQ(checkedItems(), expected);
    EXPECT_FALSE(w.CBtegenboeken()->isChecked());
    // No settings were written beforehand, yet after start-up these nine keys exist. The
    // comparison is on one string, so their order and the closing '|' count too.
    EXPECT_EQ(Conversie::sINIsleutels(1), QStringLiteral("UPDATE|BOEKDAT|DAGAFSL|BANKINGEVEN|OMSNAAMVERW|OMSIBANVERW|"
                                                         "OMSBICVERW|OMSOMSVERW|BOOKISEFFDATE|"));
    // The thread may already be done when this line runs, so both states count as started.
    EXPECT_TRUE(w.ThreadUpdate()->isRunning() || w.ThreadUpdate()->isFinished());
    EXPECT_TRUE(w.TimerUpdate()->isActive());
    EXPECT_EQ(w.ButOpslaanAls()->text(), tekst(201));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kastrel 2.09"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LBcurExportType"))->text(),
              u'(' + tekst(222) + QStringLiteral(" ING-Bank (mijn ING Zakelijk))"));
    EXPECT_FALSE(w.ButOpslaanAls()->isEnabled()) << "nothing imported yet";
}

namespace {

struct StartCase {
    const char* name;
    int outputType;
    const char* settings;  // lines of [Algemeen]
    std::vector<const char*> checked;
    bool counterBooking;
};

// Every other option at a value that checks nothing of its own, so that each case shows its group.
const char* const kQuiet = "UPDATE=false\r\nBOEKDAT=false\r\nDAGAFSL=false\r\nBANKINGEVEN=false\r\n";

// Type 18 checks no type item, so rows with it show the effect of their settings alone. Types 2
// and 3 cross over: 2 checks MenuMTsoort3 and 3 checks MenuMTsoort2. EXTENTIE=9 ends at MIextxt,
// as a missing EXTENTIE does. Capitals are accepted for some keys, such as PPNLAMOUNT and
// MUTATIONASREVERSAL, but BOEKDAT=TRUE counts as off.
const StartCase kStartCases[] = {
    {"type4", 4, "", {"MenuMTsoort4", "MBnBankrekeningnr", "MIextxt"}, false},
    {"type2OnItem3", 2, "", {"MenuMTsoort3", "MBnBankrekeningnr", "MIextxt"}, false},
    {"type3OnItem2", 3, "", {"MenuMTsoort2", "MBnBankrekeningnr", "MIextxt"}, false},
    {"type99", 99, "", {"MenuMTsoort99", "MBnBankrekeningnr", "MIextxt"}, false},
    {"type18HasNoItem", 18, "", {"MBnBankrekeningnr", "MIextxt"}, false},
    {"sourceName", 18, "BSTNSOORT=2\r\n", {"MBbBronnaam", "MIextxt"}, false},
    {"fileNameRule3", 18, "BSTNSOORT=3\r\n", {"MIextxt"}, false},
    {"extension6", 18, "EXTENTIE=6\r\n", {"MBnBankrekeningnr", "MIexofx"}, false},
    {"extension7", 18, "EXTENTIE=7\r\n", {"MBnBankrekeningnr", "MIexswi"}, false},
    {"extension9", 18, "EXTENTIE=9\r\n", {"MBnBankrekeningnr", "MIextxt"}, false},
    {"allOn", 18,
     "UPDATE=true\r\nBOEKDAT=true\r\nDAGAFSL=true\r\nBANKINGEVEN=true\r\nOMSNAAMVERW=true\r\nOMSIBANVERW=true\r\n"
     "OMSBICVERW=true\r\nOMSOMSVERW=true\r\nPPUSADATE=true\r\nPPNLAMOUNT=TRUE\r\nTOTALIZECOSTS=True\r\n"
     "TOTALIZECREDITS=true\r\nTOTALIZERESERVE=true\r\nTOTALIZECUREXCHANGE=true\r\nDELTEGREK=true\r\n"
     "NOIBANTEGREK=true\r\nONLYREADABLE=true\r\nBOOKISEFFDATE=True\r\nMUTATIONASREVERSAL=TRUE\r\nEXTENTIE=1\r\n",
     {"MBnBankrekeningnr", "MupdateAAN", "MboekdatAAN", "MENUdagafslAAN", "MENUbankingevenAAN", "MENUdubnaam",
      "MENUverwREKnr", "MENUdelBIC", "MENUdelOMS", "MENUppusadateAAN", "MENUppcommaamntAAN", "MENUtotalCostsAAN",
      "MENUtotalOntvAAN", "MENUtotalReserveAAN", "MENUtotalCurExchangeAAN", "MENUdeltegrek", "MENUnoIBANtegrek",
      "MIonlyreadable", "MIbookdateIStentaldate", "MIexsta"},
     true},
    {"exactTestsAreCaseSensitive", 18, "BOEKDAT=TRUE\r\nOMSNAAMVERW=True\r\nMUTATIONASREVERSAL=FALSE\r\n",
     {"MBnBankrekeningnr", "MIextxt"}, false},
};

// GoogleTest finds this through the namespace of StartCase and prints the name of a failing row
// instead of its raw bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

// MainWindowTest already brings in ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring a second Test base.
class StartCaseTest : public MainWindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartCaseTest, ChecksTheItemsOfTheStoredOptions) {
    const StartCase& c = GetParam();
    QByteArray lines = c.settings;
    // The quiet values come after the case's own, so that a key of the case is read first.
    for (const QByteArray& line : QByteArray(kQuiet).split('\n')) {
        // split('\n') leaves the '\r' on the line, so just '\n' is put back. The piece after the
        // last line break has no '=': indexOf gives -1, left(0) is empty and the piece is skipped.
        // With BOEKDAT=true in the row, BOEKDAT= is found and the quiet BOEKDAT=false stays out.
        const QByteArray key = line.left(line.indexOf('=') + 1);
        if (!key.isEmpty() && !lines.contains(key)) lines += line + '\n';
    }
    settingsFile(lines);
    Conversie::iMT940soort = c.outputType;

    Hoofdscherm& w = openWindow();
    QStringList expected;
    for (const char* name : c.checked) expected << QString::fromLatin1(name);
    // The table names just the on side of these four pairs; the off side is filled in here. For
    // type4 that makes three listed items plus four off items, seven in total.
    if (!expected.contains(QStringLiteral("MupdateAAN"))) expected << QStringLiteral("MupdateUIT");
    if (!expected.contains(QStringLiteral("MboekdatAAN"))) expected << QStringLiteral("MboekdatUIT");
    if (!expected.contains(QStringLiteral("MENUdagafslAAN"))) expected << QStringLiteral("MENUdagaflUIT");
    if (!expected.contains(QStringLiteral("MENUbankingevenAAN"))) expected << QStringLiteral("MENUbankingevenUIT");
    expected.sort();
    EXPECT_EQ(checkedItems(), expected);
    EXPECT_EQ(w.CBtegenboeken()->isChecked(), c.counterBooking);
    EXPECT_EQ(w.ButOpslaanAls()->text(), tekst(c.outputType == 99 ? 310 : 201));
    EXPECT_EQ(Conversie::iMT940soort, c.outputType) << "start-up does not change the output type";
}

INSTANTIATE_TEST_SUITE_P(Cases, StartCaseTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, WithTheUpdateCheckOffNeitherThreadNorTimerIsTouched) {
    settingsFile("UPDATE=false\r\n");
    Hoofdscherm& w = window();
    // Stopped before the first show, so that a timer active afterwards must have been started by
    // the start-up.
    w.TimerUpdate()->stop();
    w.show();
    EXPECT_FALSE(w.ThreadUpdate()->isRunning() || w.ThreadUpdate()->isFinished());
    EXPECT_FALSE(w.TimerUpdate()->isActive());
    EXPECT_TRUE(w.MupdateUIT()->isChecked());
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("UPDATE"), 1), QStringLiteral("false"));
}

TEST_F(MainWindowTest, TheUpdateTimerStopsOnceTheCheckIsDone) {
    Hoofdscherm& w = openWindow();
    ASSERT_TRUE(w.ThreadUpdate()->wait(5000));
    EXPECT_TRUE(w.bUpdateCheckKlaar);
    // QThread::wait() blocks without running this thread's events, so the timer gets its chance to
    // see the finished check here.
    wait(1300);
    EXPECT_FALSE(w.TimerUpdate()->isActive());
    EXPECT_TRUE(recorder.messages.empty()) << "no newer version is known";
}

TEST_F(MainWindowTest, TickingTheCounterBookingBoxFromTheSettingsStoresNothing) {
    settingsFile("MUTATIONASREVERSAL=true\r\n");
    Hoofdscherm& w = openWindow();
    EXPECT_TRUE(w.CBtegenboeken()->isChecked());
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("MUTATIONASREVERSAL"), 1), QStringLiteral("true"));
}

TEST_F(MainWindowTest, TheTitleNamesTheClientFolder) {
    Conversie::sKlantmap = QStringLiteral("/srv/klanten/K001/");
    EXPECT_EQ(openWindow().windowTitle(), QStringLiteral("Kastrel 2.09 - /srv/klanten/K001/"));
}

TEST_F(MainWindowTest, StartUpRunsOnceAtTheFirstShow) {
    Hoofdscherm& w = openWindow();
    // Start-up on a fresh file checks this item, so a second run at the next show would check it
    // again.
    w.MupdateAAN()->setChecked(false);
    w.hide();
    w.show();
    EXPECT_FALSE(w.MupdateAAN()->isChecked()) << "the start-up ran again";
}
