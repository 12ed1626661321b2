// The commands of the menus and the main window's buttons and check boxes: output type, choices,
// switches, filters, the split boxes, the counter-booking box and the windows they open.
#include "tests/ui/main/MainWindowFixture.h"
#include "ui/windows/ShowInfotextWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Rij.h"
#include "import/LeesBankbestand.h"
#include "settings/OptionSettings.h"
#include "ui/main/WindowOpeners.h"
#include "ui/windows/WindowAPIexport.h"

#include <QCheckBox>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Passes the same second argument, 1, that the tests give to INIschrijf and sINIsleutels, so
// reading, writing and the snapshot of keys concern the same part of the settings.
QString ini(const char* key) { return Conversie::sINIlees(QString::fromLatin1(key), 1); }

}  // namespace

// --- Output type --------------------------------------------------------------------------------

namespace {

// Couples the object name of a menu entry to the number that must end up in Conversie::iMT940soort
// once it is triggered.
struct TypeEntry {
    const char* item;
    int type;
};
// The number in an item name is not always the type: MenuMTsoort3 stands for type 2 and
// MenuMTsoort2 for type 3. Take the type from the second column and do not derive it from the
// name.
const TypeEntry kTypeEntries[] = {
    {"MenuMTsoort99", 99}, {"MenuMTsoort1", 1},   {"MenuMTsoort5", 5},   {"MenuMTsoort6", 6},
    {"MenuMTsoort50", 50}, {"MenuMTsoort3", 2},   {"MenuMTsoort10", 10}, {"MenuMTsoort51", 51},
    {"MenuMTsoort8", 8},   {"MenuMTsoort52", 52}, {"MenuMTsoort7", 7},   {"MenuMTsoort13", 13},
    {"MenuMTsoort11", 11}, {"MenuMTsoort12", 12}, {"MenuMTsoort14", 14}, {"MenuMTsoort15", 15},
    {"MenuMTsoort17", 17}, {"MenuMTsoort54", 54}, {"MenuMTsoort55", 55}, {"MenuMTsoort4", 4},
    {"MenuMTsoort2", 3},   {"MenuMTsoort9", 9},   {"MenuMTsoort16", 16}, {"MenuMTsoort53", 53},
    {"MenuMTsoort90", 90}, {"MenuMTsoort91", 91},
};

}  // namespace

// One window serves the whole table, so each round starts with the previous entry still checked
// and thereby also tests that its checkmark is taken away.
TEST_F(MainWindowTest, EachOutputTypeEntrySelectsItsTypeAndMovesTheCheckmark) {
    Hoofdscherm& w = openWindow();
    auto* label = w.findChild<QLabel*>(QStringLiteral("LBcurExportType"));
    for (const TypeEntry& e : kTypeEntries) {
        SCOPED_TRACE(e.item);
        QAction* entry = item(e.item);
        entry->trigger();
        EXPECT_EQ(Conversie::iMT940soort, e.type);
        EXPECT_EQ(ini("MT940SOORT"), QString::number(e.type));
        // Collects every checked action of the menu instead of asking just the triggered one.
        // Comparing with a one-element list then fails on a checkmark left behind as well as on a
        // missing one.
        QStringList checked;
        for (QAction* a : w.MT940Soort()->menu()->actions())
            if (a->isChecked()) checked << a->objectName();
        EXPECT_EQ(checked, QStringList{QString::fromLatin1(e.item)});
        // The save button has its own text, 310, for type 99; the other types in the table share
        // text 201.
        EXPECT_EQ(w.ButOpslaanAls()->text(), tekst(e.type == 99 ? 310 : 201));
        EXPECT_EQ(label->text(), u'(' + tekst(222) + u' ' + entry->text() + u')');
    }
}

// Triggering a checkable action normally flips its checkmark, so without something that holds it
// the second trigger would leave no type checked at all.
TEST_F(MainWindowTest, ChoosingTheCheckedTypeAgainKeepsItChecked) {
    Hoofdscherm& w = openWindow();
    w.MenuMTsoort3()->trigger();
    w.MenuMTsoort3()->trigger();
    EXPECT_TRUE(w.MenuMTsoort3()->isChecked());
    EXPECT_FALSE(w.MenuMTsoort2()->isChecked());
    EXPECT_EQ(Conversie::iMT940soort, 2);
}

TEST_F(MainWindowTest, ATypeWithoutEntryChecksNothingAndShowsNoName) {
    Hoofdscherm& w = openWindow();
    // Starts with a checked entry, so that the empty list below proves the old checkmark was
    // removed.
    w.MenuMTsoort99()->trigger();
    // No row of kTypeEntries has type 18. The variable is set directly because no menu entry could
    // produce this state.
    Conversie::iMT940soort = 18;
    w.SetmenuMT940soort();
    // Other menus may have checked items of their own, hence the filter on the name of the type
    // entries.
    EXPECT_TRUE(checkedItems().filter(QStringLiteral("MenuMTsoort")).isEmpty());
    // The name is empty but the space in front of it stays, so the label ends in a space and the
    // closing bracket.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LBcurExportType"))->text(),
              u'(' + tekst(222) + QStringLiteral(" )"));
    EXPECT_EQ(w.ButOpslaanAls()->text(), tekst(201));
    // Triggering the entry stored 99, so reading 18 here shows that SetmenuMT940soort writes the
    // number too, even when it matches no entry.
    EXPECT_EQ(ini("MT940SOORT"), QStringLiteral("18"));
}

// --- Choices --------------------------------------------------------------------------------------

namespace {

// One entry of a group in which a single item is checked at a time: the item, the settings key,
// the exact text stored, and the items that must lose their checkmark.
struct ChoiceCase {
    const char* item;
    const char* key;
    const char* value;
    // A vector because the groups differ in size: a two-way choice has one other item, an EXTENTIE
    // choice has six.
    std::vector<const char*> others;
};

// Each row lists the rest of its group, so a new EXTENTIE entry needs a row of its own and a place
// in the others of the existing rows. MupdateAAN is absent as an item because triggering it also
// starts a version check; it has its own test below.
const ChoiceCase kChoices[] = {
    {"MBnBankrekeningnr", "BSTNSOORT", "1", {"MBbBronnaam"}},
    {"MBbBronnaam", "BSTNSOORT", "2", {"MBnBankrekeningnr"}},
    {"MIexsta", "EXTENTIE", "1", {"MIex940", "MIextxt", "MIexswi", "MIexpcc", "MIexcod", "MIexofx"}},
    {"MIex940", "EXTENTIE", "2", {"MIexsta", "MIextxt", "MIexswi", "MIexpcc", "MIexcod", "MIexofx"}},
    {"MIextxt", "EXTENTIE", "3", {"MIexsta", "MIex940", "MIexswi", "MIexpcc", "MIexcod", "MIexofx"}},
    {"MIexswi", "EXTENTIE", "7", {"MIexsta", "MIex940", "MIextxt", "MIexpcc", "MIexcod", "MIexofx"}},
    {"MIexpcc", "EXTENTIE", "4", {"MIexsta", "MIex940", "MIextxt", "MIexswi", "MIexcod", "MIexofx"}},
    {"MIexcod", "EXTENTIE", "5", {"MIexsta", "MIex940", "MIextxt", "MIexswi", "MIexpcc", "MIexofx"}},
    {"MIexofx", "EXTENTIE", "6", {"MIexsta", "MIex940", "MIextxt", "MIexswi", "MIexpcc", "MIexcod"}},
    {"MENUbankingevenAAN", "BANKINGEVEN", "true", {"MENUbankingevenUIT"}},
    {"MENUbankingevenUIT", "BANKINGEVEN", "false", {"MENUbankingevenAAN"}},
    {"MboekdatAAN", "BOEKDAT", "true", {"MboekdatUIT"}},
    {"MboekdatUIT", "BOEKDAT", "false", {"MboekdatAAN"}},
    {"MENUdagafslAAN", "DAGAFSL", "true", {"MENUdagaflUIT"}},
    {"MENUdagaflUIT", "DAGAFSL", "false", {"MENUdagafslAAN"}},
    {"MupdateUIT", "UPDATE", "false", {"MupdateAAN"}},
};

// GoogleTest finds this through the namespace of ChoiceCase and prints the item name when a case
// fails. It has to stay in the same namespace as the type, or the raw bytes are printed instead.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.item; }

}  // namespace

class ChoiceTest : public MainWindowTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, ChecksItsItemClearsTheOthersAndStoresItsValue) {
    const ChoiceCase& c = GetParam();
    openWindow();
    // Checks the other items by hand first. Otherwise they could be unchecked already and the test
    // would pass even if the command cleared nothing.
    for (const char* other : c.others) item(other)->setChecked(true);
    // The second round triggers an item that is already checked. It must stay checked and store
    // the same value, where a plain toggle would switch it off.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        item(c.item)->trigger();
        EXPECT_TRUE(item(c.item)->isChecked());
        for (const char* other : c.others) EXPECT_FALSE(item(other)->isChecked()) << other;
        EXPECT_EQ(ini(c.key), QLatin1String(c.value));
    }
}

// The item name becomes part of the test name. It must therefore be unique in the table and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Choices, ChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.item); });

// Looks at the variable in memory, not at the stored key, and goes to 2 and back to 1 so that both
// values are seen to arrive without reopening the window.
TEST_F(MainWindowTest, TheFileNameChoiceTakesEffectAtOnce) {
    openWindow();
    item("MBbBronnaam")->trigger();
    EXPECT_EQ(Conversie::iBestandsnaamSoort, 2);
    item("MBnBankrekeningnr")->trigger();
    EXPECT_EQ(Conversie::iBestandsnaamSoort, 1);
}

TEST_F(MainWindowTest, SwitchingTheUpdateCheckOnAlsoChecksForANewVersion) {
    openWindow();
    item("MupdateAAN")->trigger();
    EXPECT_TRUE(item("MupdateAAN")->isChecked());
    EXPECT_FALSE(item("MupdateUIT")->isChecked());
    EXPECT_EQ(ini("UPDATE"), QStringLiteral("true"));
    // The update server of the tests does not answer: no news, and nothing is said about it.
    EXPECT_TRUE(recorder.messages.empty());
    // The message recorder would not notice a window that is opened directly, so the visible
    // top-level windows are checked too: none but the main window may be showing.
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(top->isVisible() && top != &window());
}

// --- Switches -------------------------------------------------------------------------------------

namespace {

struct SwitchCase {
    const char* item;
    const char* key;
    // Null for a switch of which just the checkmark and the stored key are tested; otherwise the
    // address of the variable that must follow the checkmark.
    bool* flag;
};

const SwitchCase kSwitches[] = {
    {"MENUdubnaam", "OMSNAAMVERW", &Conversie::bOMSNAAMVERW},
    {"MENUverwREKnr", "OMSIBANVERW", &Conversie::bOMSIBANVERW},
    {"MENUdelBIC", "OMSBICVERW", &Conversie::bOMSBICVERW},
    {"MENUdelOMS", "OMSOMSVERW", &Conversie::bOMSOMSVERW},
    {"MENUdeltegrek", "DELTEGREK", nullptr},
    {"MENUnoIBANtegrek", "NOIBANTEGREK", nullptr},
    {"MIonlyreadable", "ONLYREADABLE", &Conversie::bONLYREADABLE},
    {"MIbookdateIStentaldate", "BOOKISEFFDATE", nullptr},
    {"MENUppusadateAAN", "PPUSADATE", nullptr},
    {"MENUppcommaamntAAN", "PPNLAMOUNT", nullptr},
    {"MENUtotalCostsAAN", "TOTALIZECOSTS", nullptr},
    {"MENUtotalOntvAAN", "TOTALIZECREDITS", nullptr},
    {"MENUtotalReserveAAN", "TOTALIZERESERVE", nullptr},
    {"MENUtotalCurExchangeAAN", "TOTALIZECUREXCHANGE", nullptr},
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.item; }

}  // namespace

class SwitchTest : public MainWindowTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, FlipsItsCheckmarkKeyAndSwitch) {
    const SwitchCase& c = GetParam();
    openWindow();
    // The expectations below assume off, on, off. If the item began checked they would all be
    // reversed, so the test stops here instead of reporting a series of misleading failures.
    ASSERT_FALSE(item(c.item)->isChecked());
    item(c.item)->trigger();
    EXPECT_TRUE(item(c.item)->isChecked());
    EXPECT_EQ(ini(c.key), QStringLiteral("true"));
    // Rows without a variable carry a null pointer, which must not be dereferenced.
    if (c.flag) {
        EXPECT_TRUE(*c.flag);
    }
    item(c.item)->trigger();
    EXPECT_FALSE(item(c.item)->isChecked());
    EXPECT_EQ(ini(c.key), QStringLiteral("false"));
    if (c.flag) {
        EXPECT_FALSE(*c.flag);
    }
}

// Separates two ways to flip a switch. With "true" stored and no checkmark, inverting the stored
// value would give "false"; taking the new state of the checkmark gives "true", which is what is
// expected.
TEST_P(SwitchTest, FollowsItsCheckmarkRatherThanTheStoredValue) {
    const SwitchCase& c = GetParam();
    openWindow();
    // The settings say "true" (as after editing the file) while the item carries no checkmark.
    Conversie::INIschrijf(QString::fromLatin1(c.key), 1, QStringLiteral("true"), false);
    item(c.item)->trigger();
    EXPECT_TRUE(item(c.item)->isChecked());
    EXPECT_EQ(ini(c.key), QStringLiteral("true"));
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.item); });

// --- Filters, check boxes ---------------------------------------------------------------------------

TEST_F(MainWindowTest, AtMostOneFilterIsOnAndNothingIsStored) {
    Hoofdscherm& w = openWindow();
    // Taken before the first filter is touched; the last line of the test compares with it to show
    // that switching filters left the keys as they were.
    const QString before = Conversie::sINIsleutels(1);
    w.MfiltBij()->trigger();
    EXPECT_TRUE(w.MfiltBij()->isChecked());
    EXPECT_TRUE(Conversie::opties.MfiltBij);
    // Unlike the choices above, triggering the active filter again turns it off, so having no
    // filter at all is a valid state.
    w.MfiltBij()->trigger();
    EXPECT_FALSE(w.MfiltBij()->isChecked());
    EXPECT_FALSE(w.MfiltAf()->isChecked());
    w.MfiltBij()->trigger();
    // Here the other filter is still on. It has to go off by itself, both in the menu and in
    // Conversie::opties.
    w.MfiltAf()->trigger();
    EXPECT_TRUE(w.MfiltAf()->isChecked());
    EXPECT_FALSE(w.MfiltBij()->isChecked());
    EXPECT_TRUE(Conversie::opties.MfiltAf);
    EXPECT_FALSE(Conversie::opties.MfiltBij);
    w.MfiltAf()->trigger();
    EXPECT_FALSE(w.MfiltAf()->isChecked());
    EXPECT_EQ(Conversie::sINIsleutels(1), before);
}

TEST_F(MainWindowTest, MonthAndDaySplitExcludeEachOther) {
    Hoofdscherm& w = openWindow();
    const struct {
        QCheckBox* box;
        bool tick;
        bool month;
        // The rows build on each other, so their order matters. Row three ticks month while day is
        // on and expects day to go off; row four unticks month and expects both off, so the
        // earlier day choice does not come back.
        bool day;
    } steps[] = {
        {w.CBmaand(), true, true, false}, {w.CBdag(), true, false, true}, {w.CBmaand(), true, true, false},
        {w.CBmaand(), false, false, false}, {w.CBdag(), true, false, true}, {w.CBdag(), false, false, false},
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        // setChecked does not emit clicked, so the exclusion must respond to the change of state
        // itself. Each row really changes its box, otherwise no signal would come.
        s.box->setChecked(s.tick);
        EXPECT_EQ(w.CBmaand()->isChecked(), s.month);
        EXPECT_EQ(w.CBdag()->isChecked(), s.day);
        EXPECT_EQ(Conversie::opties.CBmaand, s.month);
        EXPECT_EQ(Conversie::opties.CBdag, s.day);
    }
}

TEST_F(MainWindowTest, TheOptionsTheEnginesReadFollowTheControls) {
    Hoofdscherm& w = openWindow();
    const struct {
        QCheckBox* box;
        // A pointer to member, so that one loop can read a different field of Conversie::opties
        // for each box.
        bool Conversie::Opties::*option;
    } boxes[] = {{w.CBnietIBAN(), &Conversie::Opties::CBnietIBAN},
                 {w.CBReparatie(), &Conversie::Opties::CBReparatie},
                 {w.CBfiltOMSCH(), &Conversie::Opties::CBfiltOMSCH},
                 {w.CBomsManagement(), &Conversie::Opties::CBomsManagement}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        // The first click must turn the option on and the second off, which relies on each box
        // being unticked when the window opens.
        b.box->click();
        EXPECT_TRUE(Conversie::opties.*b.option);
        b.box->click();
        EXPECT_FALSE(Conversie::opties.*b.option);
    }
    // Two menu items share one option: MboekdatAAN sets it and MboekdatUIT clears the same field,
    // so there is no separate option for the off item.
    w.MboekdatAAN()->trigger();
    EXPECT_TRUE(Conversie::opties.MboekdatAAN);
    w.MboekdatUIT()->trigger();
    EXPECT_FALSE(Conversie::opties.MboekdatAAN);
}

// The switches above store "true" and "false" in lower case. This key differs, and since the
// comparison is case-sensitive, bringing it in line with the others would fail here.
TEST_F(MainWindowTest, TheCounterBookingBoxStoresUpperCaseValues) {
    Hoofdscherm& w = openWindow();
    w.CBtegenboeken()->click();
    EXPECT_EQ(ini("MUTATIONASREVERSAL"), QStringLiteral("TRUE"));
    w.CBtegenboeken()->click();
    EXPECT_EQ(ini("MUTATIONASREVERSAL"), QStringLiteral("FALSE"));
}

// --- Commands that open other windows ---------------------------------------------------------------

TEST_F(MainWindowTest, TheDisabledButtonsOpenTheirWindowsOnceEnabled) {
    Hoofdscherm& w = openWindow();
    // The info button opens the information window only once it is enabled.
    int opened = 0;
    auto closeInfo = [&] {
        // The cast gives null when no modal window is open or when it is of another class; then
        // nothing is counted or closed.
        if (auto* v = qobject_cast<ShowInfotextWindow*>(QApplication::activeModalWidget())) {
            ++opened;
            v->PBok()->click();
        }
    };
    w.BBinfo()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0) << "a disabled button reacted";
    w.BBinfo()->setEnabled(true);
    // Must be queued before the click. The click does not return while the modal window is open,
    // so the timer fires inside that window's event loop and closes it; queued afterwards, it
    // would never get its turn.
    QTimer::singleShot(0, closeInfo);
    w.BBinfo()->click();
    EXPECT_EQ(opened, 1);
}

TEST_F(MainWindowTest, TheReviewAndOptionWindowsOpenFromTheirCommands) {
    Hoofdscherm& w = openWindow();
    // Answers the window the command opens: names its class, then acts in it.
    const auto answer = [](const char* className, std::function<void(QWidget*)> act) {
        QTimer::singleShot(0, [className, act] {
            QWidget* open = QApplication::activeModalWidget();
            // An ASSERT leaves just this callback, not the test, but it does prevent the lines
            // below from using a null pointer.
            ASSERT_NE(open, nullptr);
            EXPECT_STREQ(open->metaObject()->className(), className);
            act(open);
            // An action that does not close the window itself would leave the command waiting
            // forever, so the window is closed here if it is still visible.
            if (open->isVisible()) open->close();
        });
    };
    const auto press = [](QWidget* window, const char* button) {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    };

    // The transaction list reads and writes the main window's balance fields.
    Conversie::iAantalTransacties = 2;
    Conversie::sDatum.set(1, QStringLiteral("240131"));
    Conversie::ZetBedragEnTeken(1, QStringLiteral("12,5"), QStringLiteral("D"));
    Conversie::sDatum.set(2, QStringLiteral("240201"));
    Conversie::ZetBedragEnTeken(2, QStringLiteral("100,00"), QStringLiteral("C"));
    // Deliberately not the sum of the two bookings, so that the 87.5 expected afterwards can only
    // come from a new calculation.
    Conversie::dTotaal = 100.0;
    w.TBbeginsaldo()->setText(QStringLiteral("1000,00"));
    // A click on a disabled button does nothing, and then the queued answer would find no window.
    w.butToonTrans()->setEnabled(true);
    answer("WindowSHOWtransactions", [&](QWidget* list) { press(list, "PBOK"); });
    w.butToonTrans()->click();
    // 1000,00 minus the debit of 12,50 plus the credit of 100,00 gives 1087,50; the bookings alone
    // give -12,50 + 100,00 = 87,50.
    EXPECT_EQ(w.TBeindsaldo()->text(), QStringLiteral("1087,50"));
    EXPECT_DOUBLE_EQ(Conversie::dTotaal, 87.5);

    // The word is typed, added and then confirmed, in that order. The setting is read after the
    // window has closed.
    answer("WindowWordsFilter", [&](QWidget* filter) {
        filter->findChild<QLineEdit*>(QStringLiteral("TFtoevoegen"))->setText(QStringLiteral("Rente"));
        press(filter, "PBadd");
        press(filter, "PBOK");
    });
    w.PBfilteraanpassen()->click();
    EXPECT_EQ(ini("FILTERDESC"), QStringLiteral("Rente"));

    // Needs no action of its own: the class name is checked and answer then closes the window.
    answer("WindowsAfschriftnrINST", [](QWidget*) {});
    w.MIafschriftNRinstel()->trigger();
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(MainWindowTest, ManagingTheApiConnectionsHandsSetupToTheExportWindow) {
    Hoofdscherm& w = openWindow();
    QRect seen, main;
    // This text and the true below are the opposite of what is expected, so the test fails if the
    // callback never runs.
    QString handOver = QStringLiteral("not opened");
    bool sendVisible = true;
    // Looks at the export window while the command waits for it, then closes it.
    QTimer::singleShot(0, [&] {
        // The values are copied while the export window is open, because they are about its state
        // during the command and not after it has closed.
        WindowAPIexport* e = WindowAPIexport::ImplicitInstance();
        seen = e->geometry();
        main = w.geometry();
        handOver = Conversie::sDialoogTekst;
        sendVisible = e->PBverzenden()->isVisible();
        e->PBannuleren()->click();
    });
    w.MIbeheerAPI()->trigger();
    // Connection management: the lower window, over the middle of the main window.
    EXPECT_EQ(seen, QRect(main.left() + (main.width() - 732) / 2, main.top() + (main.height() - 300) / 2, 732, 300));
    EXPECT_TRUE(handOver.isEmpty()) << "the window takes SETUP when it opens";
    EXPECT_FALSE(sendVisible);
    // Checked once more after closing, so that no hand-over text is left for the next window that
    // reads this variable.
    EXPECT_TRUE(Conversie::sDialoogTekst.isEmpty());
}

TEST_F(MainWindowTest, TheInfoButtonHandsTheRecognitionTextToTheInfoWindow) {
    Hoofdscherm& w = openWindow();
    Conversie::sHerkenningInfo = QStringLiteral("R2E | ING | DA**");
    // A leftover from an earlier hand-over. It must not turn up in the prompt or in the text of
    // the information window.
    Conversie::sDialoogTekst = QStringLiteral("DA**|12|R2");
    w.BBinfo()->setEnabled(true);
    QString handedOver, prompt, shown;
    QTimer::singleShot(0, [&] {
        auto* venster = qobject_cast<ShowInfotextWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(venster, nullptr);
        // Read before the OK button is pressed, to show that the hand-over is already empty while
        // the window is open and not just after it closes.
        handedOver = Conversie::sDialoogWaarde;
        prompt = venster->LBdialoog()->text();
        shown = venster->TFinput()->toPlainText();
        venster->PBok()->click();
    });
    w.BBinfo()->click();
    EXPECT_EQ(shown, QStringLiteral("Bank herkend / bank recognized:\nR2E | ING | DA**\n\nBase64:\nUjJFIHwgSU5HIHwgREEqKg=="));
    EXPECT_TRUE(prompt.isEmpty()) << "the prompt shows an earlier hand-over";
    EXPECT_TRUE(handedOver.isEmpty()) << "the window empties the hand-over texts when it opens";
    EXPECT_TRUE(Conversie::sDialoogTekst.isEmpty());
}

TEST_F(MainWindowTest, EndClosesTheWindowAndWritesTheSettings) {
    Hoofdscherm& w = openWindow();
    int closed = 0;
    // Counts the signal instead of noting that it came, so closing through the menu may not
    // announce itself twice.
    QObject::connect(&w, &Hoofdscherm::gesloten, [&] { ++closed; });
    // Changes a setting first, so that the file has a recognisable line which proves that the
    // current values were written.
    w.MboekdatAAN()->trigger();
    w.EindeToolStripMenuItem()->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(w.instellingenBewaard());
    QFile file(dir.path(QStringLiteral("kastrel.ini")));
    // Opened without text mode, so line ends are not translated and the checks below really see
    // the carriage returns.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.startsWith("[Algemeen]\r\n"));
    // The line ends on both sides make this match a complete line, not a longer key that ends in
    // BOEKDAT or a longer value.
    EXPECT_TRUE(written.contains("\r\nBOEKDAT=true\r\n"));
}

TEST_F(MainWindowTest, WithAClientFolderTheSettingsAreWrittenThere) {
    TempDir client;
    // Set before the window opens. The folder ends in a slash, as in the test below, where the
    // file name is simply appended to it.
    Conversie::sKlantmap = client.root() + u'/';
    Hoofdscherm& w = openWindow();
    w.close();
    EXPECT_TRUE(QFileInfo::exists(client.path(QStringLiteral("kastrel.ini"))));
    // The settings must go to the client folder instead of the usual one, not to both.
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("kastrel.ini"))));
}

// In the interface language: what could not be saved, the file and the reason.
TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenIsReported) {
    // The folder does not exist, so the file cannot be created in it.
    const QString map = dir.path(QStringLiteral("bestaat-niet/"));
    const QString bestand = map + QStringLiteral("kastrel.ini");
    const struct {
        const char* taal;
        // %1 takes the full path of the settings file. The text stops before the reason, which is
        // not fixed here.
        QString melding;  // up to the reason
    } talen[] = {
        {"NL", QStringLiteral("De instellingen konden niet worden bewaard:\nHet instellingenbestand %1 kan niet worden "
                              "bewaard: ")},
        {"EN", QStringLiteral("The settings could not be saved:\nThe settings file %1 cannot be saved: ")},
        {"DE", QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\nDie Einstellungsdatei %1 kann nicht "
                              "gespeichert werden: ")},
        {"FR", QStringLiteral("Les paramètres n'ont pas pu être enregistrés :\nLe fichier de paramètres %1 ne peut pas "
                              "être enregistré : ")},
    };
    for (const auto& t : talen) {
        SCOPED_TRACE(t.taal);
        Conversie::sKlantmap = map;
        // Set before the window is opened, so that the window and its message both use this
        // language.
        Conversie::sTaalCode = QString::fromLatin1(t.taal);
        // Empties the list for each language, so that the count of exactly one message below
        // belongs to this round.
        recorder.messages.clear();
        Hoofdscherm& w = openWindow();
        w.close();
        EXPECT_FALSE(w.instellingenBewaard());
        ASSERT_EQ(recorder.messages.size(), 1u);
        // This local name hides the helper tekst() used in other tests; inside this loop it is the
        // recorded message.
        const QString tekst = recorder.messages[0].text;
        EXPECT_TRUE(tekst.startsWith(t.melding.arg(bestand))) << tekst.toStdString();
        // The message begins with the fixed part, so a greater length means that something follows
        // it.
        EXPECT_GT(tekst.size(), t.melding.arg(bestand).size()) << "the reason is missing";
        // Removes the window so that the next round can start with a new one in the next language.
        // The reference w is not to be used after this.
        delete Hoofdscherm::Instance();
    }
}
