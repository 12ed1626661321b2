// The main window as it is built: its size and kind, its 30 controls and their designed values.
#include "tests/ui/main/MainWindowFixture.h"

#include "ui/main/MenuBar_Hoofdscherm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QToolButton>

namespace {

// Checks the newly built main window against a table of its designed controls and against the
// state it should start in. The tests look each row of kControls up by name among the window's
// children, and the focus test takes its expected tab order from the same rows, so a row's place
// counts as well as its values. The fixture makes the window on first use and deletes it after the
// test, so each test starts with a new one.
struct Control {
    const char* name;
    const char* kind;
    // A null pointer leaves the text unchecked, whereas "" demands an empty one. Label5 is the
    // drawn control that uses this; another test asks only that its text is not empty.
    const char* text;
    // Relative to the central widget, so the menu bar's height plays no part. A default QRect has
    // width and height 0 and isNull() is true for it, which marks the thread and the two timers.
    QRect geometry;
    const char* tooltip;
    bool enabled;
};

// The 30 controls in creation order; the three without geometry are not drawn.
const Control kControls[] = {
    {"Bimpselectbestand", "QPushButton", "Selecteer", {21, 34, 124, 51}, "", true},
    {"TBimpbestand", "QPlainTextEdit", "", {228, 38, 579, 49}, "", true},
    {"Label1", "QLabel", "Bestand:", {166, 38, 57, 25}, "", true},
    {"LBvoortgang", "QLabel", "", {225, 92, 480, 17}, "", true},
    {"Label3", "QLabel", "Beginsaldo", {18, 240, 103, 19}, "", true},
    {"TBbeginsaldo", "QLineEdit", "0", {152, 233, 103, 27},
     "Geef beginsaldo in en geef ENTER. Het eindsaldo wordt dan berekend.", true},
    {"Label4", "QLabel", "Eindsaldo", {18, 277, 99, 19}, "", true},
    {"ButOpslaanAls", "QPushButton", "Opslaan als", {20, 367, 124, 50}, "", false},
    {"Label5", "QLabel", nullptr, {0, 542, 833, 29}, "", true},
    {"CBnietIBAN", "QCheckBox", "IBAN naar niet-IBAN", {235, 400, 188, 17}, "", true},
    {"TBeindsaldo", "QLineEdit", "0", {152, 272, 103, 25},
     "Geef eindsaldo in en geef ENTER. Het beginsaldo wordt dan berekend.\n", true},
    {"CBmaand", "QCheckBox", "Splitsen per maand", {235, 367, 178, 17}, "Vink aan om MT940 per maand op te delen.",
     true},
    {"CBReparatie", "QCheckBox", "Reparatiemodus CSV", {20, 110, 210, 17},
     "Zet deze alleen aan als er fouten bij inlezen. Dit is voor fouten veroorzaakt door o.a. bewerking CSV "
     "bestanden in Excel.",
     true},
    {"ThreadUpdate", "QThread", nullptr, {}, "", true},
    {"TimerUpdate", "QTimer", nullptr, {}, "", true},
    {"BBtaal", "QToolButton", "", {710, 485, 103, 66}, "Klik om taal aan te passen.", true},
    {"CBfiltOMSCH", "QCheckBox", "Filter op omschrijving >>>", {235, 110, 188, 17},
     "Vink aan om woorden op te geven die uit de omschrijving gefilterd dient te worden.", true},
    {"PBfilteraanpassen", "QPushButton", "Filter aanpassen", {427, 107, 127, 22}, "", true},
    {"CBtegenboeken", "QCheckBox", "Saldo als uitbetaling", {579, 110, 158, 17}, "", true},
    {"CBconverteervaluta", "QCheckBox", "Converteer valuta", {579, 141, 166, 17}, "", true},
    {"TimerMessage", "QTimer", nullptr, {}, "", true},
    {"LBstap01", "QLabel", "Stap 1 - Importeren CSV- of Excelbestand", {20, 10, 372, 20}, "", true},
    {"LBstap02", "QLabel", "Stap 2 - Begin- en eindsaldo controleren of ingeven", {20, 203, 425, 20}, "", true},
    {"LBstap03", "QLabel", "Stap 3 - Exporteren naar MT940 / CAMT053", {18, 335, 403, 20}, "", true},
    {"CBmanueel", "QCheckBox", "Handmatig", {20, 141, 135, 20},
     "Vink aan om handmatig een CSV of Excelbestand in te lezen.", true},
    {"CBomsManagement", "QCheckBox", "Omschrijvingen instellen", {235, 141, 198, 20},
     "Vink aan om omschrijvingskolommen uit te zetten of lagere prioriteit te gegeven.", true},
    {"butToonTrans", "QPushButton", "Toon transacties", {391, 240, 163, 50}, "", false},
    {"BBinfo", "QToolButton", "", {727, 92, 78, 71}, "", false},
    {"LBcurExportType", "QLabel", "Huidige ingestelde export soort:", {374, 335, 404, 20}, "", true},
    {"CBdag", "QCheckBox", "Splitsen per dag", {404, 367, 178, 17}, "Vink aan om MT940 per dag op te delen.", true},
};

// Reads the text through the class that owns it: QAbstractButton covers push buttons, check boxes
// and tool buttons alike. Other classes give an empty string, so a new kind of control in the
// table needs a branch here before its text can be compared.
QString textOf(QObject* o) {
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(o)) return t->toPlainText();
    return {};
}

}  // namespace

TEST_F(MainWindowTest, HasTheDesignedFixedSizeAndOnlyACloseButton) {
    Hoofdscherm& w = window();
    w.show();
    // The design size leaves out the menu bar. Label5 fills the bottom edge of it: top 542 plus
    // height 29 is 571, at the full width of 833.
    EXPECT_EQ(w.centralWidget()->size(), QSize(833, 571));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the window can be resized";
    EXPECT_EQ(w.size().width(), 833);
    EXPECT_EQ(w.size().height(), 571 + w.menuWidget()->height());
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowFullscreenButtonHint);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.menuWidget()->isHidden());
}

TEST_F(MainWindowTest, EveryControlHasItsDesignedKindGeometryTextAndTooltip) {
    Hoofdscherm& w = window();
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        QObject* o = w.findChild<QObject*>(QString::fromLatin1(c.name));
        ASSERT_NE(o, nullptr);
        // The exact class name counts, so a subclass with its own Q_OBJECT fails here even though
        // qobject_cast would accept it.
        EXPECT_STREQ(o->metaObject()->className(), c.kind);
        auto* widget = qobject_cast<QWidget*>(o);
        if (c.geometry.isNull()) {
            EXPECT_EQ(widget, nullptr) << "drawn, but not a window control";
            continue;
        }
        ASSERT_NE(widget, nullptr);
        // geometry() is relative to the parent, so the numbers of the table mean the same place
        // only if that parent is the central widget.
        EXPECT_EQ(widget->parentWidget(), w.centralWidget());
        EXPECT_EQ(widget->geometry(), c.geometry);
        if (c.text) {
            EXPECT_EQ(textOf(o), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(widget->isEnabled(), c.enabled);
    }
}

TEST_F(MainWindowTest, AccessorsReturnTheNamedControls) {
    Hoofdscherm& w = window();
    const struct {
        const char* name;
        QObject* control;
    } accessors[] = {
        {"Bimpselectbestand", w.Bimpselectbestand()}, {"TBimpbestand", w.TBimpbestand()},
        {"Label1", w.Label1()},                       {"LBvoortgang", w.LBvoortgang()},
        {"Label3", w.Label3()},                       {"TBbeginsaldo", w.TBbeginsaldo()},
        {"Label4", w.Label4()},                       {"ButOpslaanAls", w.ButOpslaanAls()},
        {"Label5", w.Label5()},                       {"CBnietIBAN", w.CBnietIBAN()},
        {"TBeindsaldo", w.TBeindsaldo()},             {"CBmaand", w.CBmaand()},
        {"CBReparatie", w.CBReparatie()},             {"ThreadUpdate", w.ThreadUpdate()},
        {"TimerUpdate", w.TimerUpdate()},             {"BBtaal", w.BBtaal()},
        {"CBfiltOMSCH", w.CBfiltOMSCH()},             {"PBfilteraanpassen", w.PBfilteraanpassen()},
        {"CBtegenboeken", w.CBtegenboeken()},         {"CBconverteervaluta", w.CBconverteervaluta()},
        {"TimerMessage", w.TimerMessage()},           {"LBstap01", w.LBstap01()},
        {"LBstap02", w.LBstap02()},                   {"LBstap03", w.LBstap03()},
        {"CBmanueel", w.CBmanueel()},                 {"CBomsManagement", w.CBomsManagement()},
        {"butToonTrans", w.butToonTrans()},           {"BBinfo", w.BBinfo()},
        {"CBdag", w.CBdag()},
    };
    for (const auto& a : accessors) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.control, w.findChild<QObject*>(QString::fromLatin1(a.name)));
    }
}

TEST_F(MainWindowTest, StartsWithZeroBalancesNothingTickedAndTheSaveControlsDisabled) {
    Hoofdscherm& w = window();
    EXPECT_EQ(w.TBbeginsaldo()->text(), QStringLiteral("0"));
    EXPECT_EQ(w.TBeindsaldo()->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.TBimpbestand()->toPlainText().isEmpty());
    EXPECT_TRUE(w.TBimpbestand()->isReadOnly());
    EXPECT_EQ(w.TBimpbestand()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(w.LBvoortgang()->text().isEmpty());
    // An empty search would let this loop pass without checking a box; the count of nine after it
    // rules that out.
    for (QCheckBox* box : w.centralWidget()->findChildren<QCheckBox*>()) EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(w.centralWidget()->findChildren<QCheckBox*>().size(), 9);
    EXPECT_FALSE(w.ButOpslaanAls()->isEnabled());
    EXPECT_FALSE(w.butToonTrans()->isEnabled());
    EXPECT_FALSE(w.BBinfo()->isEnabled());
    EXPECT_FALSE(w.BBtaal()->icon().isNull());
    EXPECT_FALSE(w.BBinfo()->icon().isNull());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kastrel"));
}

TEST_F(MainWindowTest, NoticeAndStepHeadingsAreBold) {
    Hoofdscherm& w = window();
    for (QLabel* label : {w.Label5(), w.LBstap01(), w.LBstap02(), w.LBstap03()}) EXPECT_TRUE(label->font().bold());
    for (QLabel* label : {w.Label1(), w.Label3(), w.Label4(), w.LBvoortgang()}) EXPECT_FALSE(label->font().bold());
    EXPECT_TRUE(w.Label5()->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(w.Label5()->text().isEmpty());
}

// Takes the expected order from kControls and then walks the window's real focus chain. Disabled
// controls take part, as the focus policy does not depend on whether a control is enabled.
TEST_F(MainWindowTest, KeyboardFocusFollowsTheOrderOfTheControls) {
    Hoofdscherm& w = window();
    QStringList expected;
    for (const Control& c : kControls) {
        auto* widget = w.findChild<QWidget*>(QString::fromLatin1(c.name));
        if (widget && widget->focusPolicy() & Qt::TabFocus) expected << QString::fromLatin1(c.name);
    }
    ASSERT_GE(expected.size(), 15);
    QStringList chain;
    QWidget* start = w.findChild<QWidget*>(expected.first());
    QWidget* next = start;
    // The chain is a ring, so it is followed until it comes back to the start or enough names are
    // found. The condition stands at the end because next equals start on entry.
    do {
        // The ring also passes widgets such as the scroll bars inside the text box; only direct
        // children of the central widget are controls of the table.
        if (next->focusPolicy() & Qt::TabFocus && next->parentWidget() == w.centralWidget())
            chain << next->objectName();
        next = next->nextInFocusChain();
    } while (next != start && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);
}

TEST_F(MainWindowTest, ThreadAndTimersAreReadyFromTheStart) {
    Hoofdscherm& w = window();
    // Not running and not finished together mean that the thread has not been started; one that
    // had already done its work would report finished.
    EXPECT_FALSE(w.ThreadUpdate()->isRunning());
    EXPECT_FALSE(w.ThreadUpdate()->isFinished());
    EXPECT_EQ(w.TimerUpdate()->interval(), 1000);
    EXPECT_EQ(w.TimerMessage()->interval(), 1000);
    EXPECT_TRUE(w.TimerUpdate()->isActive());
    EXPECT_TRUE(w.TimerMessage()->isActive());
    // A repeating timer goes on until something stops it, which is why the next test can read from
    // isActive() that it has acted.
    EXPECT_FALSE(w.TimerMessage()->isSingleShot());
}

// The first look, at 700 ms, falls before the 1000 ms interval and the second, at about 1400 ms,
// after it. The window has to exist before the waiting begins, as its timers start when it is
// built, and wait() must run an event loop because a QTimer fires only from one.
TEST_F(MainWindowTest, TheNewsTimerActsOnceAboutASecondAfterTheWindowIsBuilt) {
    Hoofdscherm& w = window();
    wait(700);
    EXPECT_TRUE(w.TimerMessage()->isActive()) << "fired too early";
    wait(700);
    EXPECT_FALSE(w.TimerMessage()->isActive());
    EXPECT_TRUE(recorder.messages.empty()) << "the news window has no page to show";
}

TEST_F(MainWindowTest, IsMadeOnceAndCarriesTheOneMenuBar) {
    Hoofdscherm* first = Hoofdscherm::ImplicitInstance();
    // Kept from before the repeated calls: a rebuilt menu bar would hold a different action under
    // the same name.
    QAction* soort5 = first->MenuMTsoort5();
    EXPECT_EQ(Hoofdscherm::ImplicitInstance(), first);
    EXPECT_EQ(Hoofdscherm::Instance(), first);
    EXPECT_EQ(first->menuWidget(), MenuBar_Hoofdscherm::ImplicitInstance());
    EXPECT_EQ(MenuBar_Hoofdscherm::ImplicitInstance(), MenuBar_Hoofdscherm::ImplicitInstance());
    EXPECT_EQ(Hoofdscherm::ImplicitInstance()->MenuMTsoort5(), soort5) << "the menu bar was built again";
}

TEST_F(MainWindowTest, AfterTheWindowIsGoneTheNextRequestMakesANewOne) {
    QPointer<Hoofdscherm> first = Hoofdscherm::ImplicitInstance();
    delete first.data();
    // Instance() must forget a deleted window: TearDown() deletes whatever it returns, and
    // deleting null does nothing.
    EXPECT_EQ(Hoofdscherm::Instance(), nullptr);
    Hoofdscherm* second = Hoofdscherm::ImplicitInstance();
    ASSERT_NE(second, nullptr);
    // The old window owned its menu bar and took it along, so the new one needs a bar with its
    // items built afresh. The two window addresses are not compared, since a new object may land
    // where the old one was.
    EXPECT_NE(second->MenuMTsoort5(), nullptr);
}
