// The interface language on the main window: the texts of each language on menus and controls, the
// language button's cycle, and a missing database or an unknown code.
#include "tests/ui/main/MainWindowFixture.h"

#include "core/ErrorLog.h"
#include "ui/main/MenuTable.h"
#include "ui/windows/Pictures.h"
#include "ui/main/ZetTaal.h"
#include "ui/main/FileDialogs.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/main/ModalDialog.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

namespace {

// The menu items and the number of the text they take.
const struct {
    const char* item;
    // Items may share a number: 100 and 101 serve the AAN and UIT items of three menus, and 4
    // serves both the help menu and its entry.
    int number;
} kMenuTexts[] = {
    {"BestandToolStripMenuItem", 1}, {"MIinstellingen", 2}, {"FiltersToolStripMenuItem", 3},
    {"HelpToolStripMenuItem", 4}, {"InfoToolStripMenuItem", 5}, {"SelecteerBestandToolStripMenuItem", 10},
    {"MT940OpslaanAlsToolStripMenuItem", 11}, {"EindeToolStripMenuItem", 12}, {"MT940Soort", 20},
    {"MBestandsnaam", 21}, {"MBnBankrekeningnr", 45}, {"MBbBronnaam", 46}, {"MENextensie", 33},
    {"MENUingevenbankrek", 22}, {"MENUbankingevenUIT", 47}, {"MENUbankingevenAAN", 48},
    {"BoekdatumInMT940ToolStripMenuItem", 23}, {"MboekdatAAN", 100}, {"MboekdatUIT", 101}, {"MENUomschr", 24},
    {"MENUdubnaam", 110}, {"MENUverwREKnr", 111}, {"MENUdelBIC", 112}, {"MENUdelOMS", 113},
    {"MENUdeltegrek", 114}, {"MENUnoIBANtegrek", 115}, {"MIonlyreadable", 213}, {"MIbookdateIStentaldate", 214},
    {"MENUdagafsl", 30}, {"MENUdagafslAAN", 100}, {"MENUdagaflUIT", 101}, {"MENUppusadateAAN", 31},
    {"MENUppcommaamntAAN", 32}, {"MENUtotalCostsAAN", 120}, {"MENUtotalOntvAAN", 121},
    {"MENUtotalReserveAAN", 122}, {"MENUtotalCurExchangeAAN", 123}, {"MUpdateCheck", 25}, {"MupdateAAN", 100},
    {"MupdateUIT", 101}, {"MBewerkINIbestand", 27}, {"InstMsnelkoppeling", 28}, {"MIbeheerRekeningen", 50},
    {"MIbeheercodes", 108}, {"MIafschriftNRinstel", 124}, {"MItransformatiesIBAN", 301}, {"MIbeheerAPI", 312},
    {"MfiltBij", 35}, {"MfiltAf", 36}, {"HelpHelp", 4}, {"InfoOver", 40},
};

// The control texts: caption or label text, and tooltips.
const struct {
    const char* control;
    // True compares the tooltip, false the visible text. A control with both has two rows: CBmaand
    // shows text 204 and has tooltip 139.
    bool tooltip;
    int number;
} kControlTexts[] = {
    {"Bimpselectbestand", false, 200}, {"Label3", false, 202}, {"Label4", false, 203}, {"CBmaand", false, 204},
    {"CBdag", false, 311}, {"CBReparatie", false, 205}, {"CBnietIBAN", false, 207}, {"CBtegenboeken", false, 183},
    {"CBconverteervaluta", false, 210}, {"CBmanueel", false, 215}, {"CBomsManagement", false, 216},
    {"butToonTrans", false, 230}, {"CBfiltOMSCH", false, 208}, {"PBfilteraanpassen", false, 209},
    {"LBstap01", false, 60}, {"LBstap02", false, 61}, {"LBstap03", false, 62}, {"TBbeginsaldo", true, 135},
    {"TBeindsaldo", true, 136}, {"CBReparatie", true, 137}, {"BBtaal", true, 138}, {"CBmaand", true, 139},
    {"CBnietIBAN", true, 140}, {"CBtegenboeken", true, 141}, {"CBconverteervaluta", true, 142},
    {"CBmanueel", true, 143}, {"CBomsManagement", true, 144}, {"CBfiltOMSCH", true, 145},
};

// Covers check boxes, push buttons and tool buttons through their common base, and labels.
// Anything else gives an empty string, which cannot pass for a match because the test first
// asserts that the expected text is not empty.
QString shown(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

// The texts that no language replaces, as the window is built.
struct Fixed {
    // Filled in a fixed order, export kinds, then extensions, then the PayPal item, so that two
    // snapshots can be compared as whole lists.
    QStringList menuTexts;
    QString notice;
    QString dayTooltip;
};
Fixed fixedTexts(Hoofdscherm& w) {
    Fixed f;
    for (QAction* a : w.MT940Soort()->menu()->actions()) f.menuTexts << a->text();
    for (QAction* a : w.MENextensie()->menu()->actions()) f.menuTexts << a->text();
    f.menuTexts << w.Mpaypal()->text();
    f.notice = w.Label5()->text();
    f.dayTooltip = w.CBdag()->toolTip();
    return f;
}

// Draws the icon at the picture's own size and compares the pixels. A null picture is refused
// first, since an empty icon would otherwise equal it and a flag that failed to load would pass.
bool sameImage(const QIcon& icon, const QPixmap& picture) {
    return !picture.isNull() && icon.pixmap(picture.size()).toImage() == picture.toImage();
}

}  // namespace

// Joins the window fixture to a string parameter, the language code, so each language gets a
// window and a set-up of its own.
class LanguageOnWindowTest : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LanguageOnWindowTest, PutsTheTextsOfTheLanguageOnMenusAndControls) {
    Hoofdscherm& w = window();
    // Taken before the switch and compared with a second snapshot after it.
    const Fixed before = fixedTexts(w);
    // Two states that differ from mere text, a checked export kind and a disabled save item. They
    // are set before the switch and must come through it unchanged.
    w.MenuMTsoort5()->setChecked(true);
    w.MT940OpslaanAlsToolStripMenuItem()->setEnabled(false);

    // Setting the code changes nothing on the window by itself; ZetTaal() loads the texts and puts
    // them on the controls.
    Conversie::sTaalCode = QString::fromLatin1(GetParam());
    Conversie::ZetTaal();

    EXPECT_EQ(ErrorLog::sLogTaal, Conversie::sTaalCode);
    for (const auto& m : kMenuTexts) {
        SCOPED_TRACE(m.item);
        // Without this, a number that has no text would make both sides empty and the comparison
        // would succeed.
        ASSERT_FALSE(tekst(m.number).isEmpty());
        EXPECT_EQ(item(m.item)->text(), tekst(m.number));
    }
    for (const auto& c : kControlTexts) {
        SCOPED_TRACE(c.control);
        QWidget* control = w.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_FALSE(tekst(c.number).isEmpty());
        EXPECT_EQ(c.tooltip ? control->toolTip() : shown(control), tekst(c.number));
    }
    // Not in the table, because the label adds a colon to text 1, the same text the first menu
    // takes.
    EXPECT_EQ(w.Label1()->text(), tekst(1) + u':');
    EXPECT_EQ(w.ButOpslaanAls()->text(), tekst(201));

    const Fixed after = fixedTexts(w);
    EXPECT_EQ(after.menuTexts, before.menuTexts);
    EXPECT_EQ(after.notice, before.notice);
    EXPECT_EQ(after.dayTooltip, before.dayTooltip);
    EXPECT_TRUE(w.MenuMTsoort5()->isChecked()) << "a language change touches texts only";
    EXPECT_FALSE(w.MT940OpslaanAlsToolStripMenuItem()->isEnabled());
    EXPECT_FALSE(w.menuWidget()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageOnWindowTest, ::testing::Values("NL", "EN", "DE", "FR"));

// The caption is chosen inside ZetTaal() from the export kind, so the test calls it again after
// each change: 99 gives text 310, 5 gives text 201. The last check makes sure the two texts
// differ, as otherwise the first two would prove nothing.
TEST_F(MainWindowTest, TheSaveButtonTakesText310ForTheAccountingExport) {
    Conversie::iMT940soort = 99;
    Conversie::ZetTaal();
    EXPECT_EQ(window().ButOpslaanAls()->text(), tekst(310));
    Conversie::iMT940soort = 5;
    Conversie::ZetTaal();
    EXPECT_EQ(window().ButOpslaanAls()->text(), tekst(201));
    EXPECT_NE(tekst(201), tekst(310));
}

// Walks the program's own menu table rather than the list above, so a row added there is covered
// at once. A negative number marks a row without a text and is skipped.
TEST_F(MainWindowTest, EveryMenuTextNumberHasATextInEachLanguage) {
    for (const char* code : {"NL", "EN", "DE", "FR"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QString::fromLatin1(code)));
        for (const MenuTabel::Rij& rij : MenuTabel::kRijen)
            if (rij.tekstnummer >= 0) {
                EXPECT_FALSE(tekst(rij.tekstnummer).isEmpty()) << rij.naam;
            }
        // Text 222 opens the export type label, which the language button test reads; it is
        // checked apart from the menu rows.
        EXPECT_FALSE(tekst(222).isEmpty());
    }
}

TEST_F(MainWindowTest, WithoutTheLanguageDatabaseTheDutchTextsStayAndNoFileIsMade) {
    const QString empty = dir.path(QStringLiteral("resources"));
    ASSERT_TRUE(QDir().mkpath(empty));
    // Set before the window is made, so that building it already meets a resources folder without
    // a database.
    qputenv("KASTREL_RESOURCES_DIR", empty.toUtf8());
    Hoofdscherm& w = window();
    for (const char* code : {"NL", "EN"}) {
        Conversie::sTaalCode = QString::fromLatin1(code);
        Conversie::ZetTaal();
        EXPECT_EQ(w.BestandToolStripMenuItem()->text(), QStringLiteral("Bestand"));
        EXPECT_EQ(w.LBstap01()->text(), QStringLiteral("Stap 1 - Importeren CSV- of Excelbestand"));
        EXPECT_EQ(w.ButOpslaanAls()->text(), QStringLiteral("Opslaan als"));
        EXPECT_EQ(w.BBtaal()->toolTip(), QStringLiteral("Klik om taal aan te passen."));
        // Shows that no text was loaded, so the Dutch captions above are those the window was
        // built with, also when EN was asked for.
        EXPECT_TRUE(tekst(1).isEmpty());
        // With no texts to load the log falls back to English, even when the code is NL.
        EXPECT_EQ(ErrorLog::sLogTaal, QStringLiteral("EN"));
        EXPECT_FALSE(w.menuWidget()->isHidden());
    }
    EXPECT_TRUE(QDir(empty).isEmpty()) << "the language database was created";
}

TEST_F(MainWindowTest, AnUnknownCodeLeavesTheTextsAsTheyAre) {
    Hoofdscherm& w = window();
    // Puts the texts of the starting language in place, so the loop has a known state to keep.
    Conversie::ZetTaal();
    const QString dutch = w.MIinstellingen()->text();
    // A code has to match as a whole and in capitals: "nl" fails on its case, the third one
    // although it begins with NL, and the empty one as well.
    for (const char* code : {"XX", "nl", "NL; DROP TABLE language", ""}) {
        SCOPED_TRACE(code);
        Conversie::sTaalCode = QString::fromLatin1(code);
        Conversie::ZetTaal();
        EXPECT_EQ(w.MIinstellingen()->text(), dutch);
        EXPECT_EQ(ErrorLog::sLogTaal, QStringLiteral("NL"));
    }
}

// The window starts in Dutch, so four presses go through EN, DE and FR and end at NL again. One
// press has to change the code, the stored setting, the flag and the texts together.
TEST_F(MainWindowTest, TheLanguageButtonCyclesThroughTheFourLanguages) {
    Hoofdscherm& w = openWindow();
    const struct {
        const char* code;
        QPixmap (*flag)();
    } cycle[] = {{"EN", Pictures::United_Kingdom_flat},
                 {"DE", Pictures::Germany_flat},
                 {"FR", Pictures::France_flat},
                 {"NL", Pictures::Netherlands_flat}};
    QString previousHeading = w.LBstap01()->text();
    for (const auto& step : cycle) {
        SCOPED_TRACE(step.code);
        w.BBtaal()->click();
        EXPECT_EQ(Conversie::sTaalCode, QLatin1String(step.code));
        // Reads the setting back, so the choice is stored by the press itself and not only when
        // the program ends.
        EXPECT_EQ(Conversie::sINIlees(QStringLiteral("TAAL"), 1), QLatin1String(step.code));
        EXPECT_TRUE(sameImage(w.BBtaal()->icon(), step.flag()));
        EXPECT_EQ(w.LBstap01()->text(), tekst(60));
        // Compares with the step before, so a heading that stays the same between two languages is
        // noticed.
        EXPECT_NE(w.LBstap01()->text(), previousHeading);
        previousHeading = w.LBstap01()->text();
        EXPECT_EQ(w.MIinstellingen()->text(), tekst(2));
        // Only the first part is translated; the name of the export kind stays as it is. The last
        // bracket closes the one put in front of text 222.
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LBcurExportType"))->text(),
                  u'(' + tekst(222) + QStringLiteral(" ING-Bank (mijn ING Zakelijk))"));
    }
}

TEST_F(MainWindowTest, TheLanguageButtonKeepsAnUnknownCodeAndItsFlag) {
    // Setting and code are both made unknown before the window opens, as they would be at a start
    // with such a settings file.
    settingsFile("TAAL=XX\r\n");
    Conversie::sTaalCode = QStringLiteral("XX");
    Hoofdscherm& w = openWindow();
    EXPECT_TRUE(sameImage(w.BBtaal()->icon(), Pictures::Netherlands_flat())) << "the flag it was made with";
    const QString menuText = w.MIinstellingen()->text();
    // XX has no place in the cycle and therefore no next language: the press must leave code,
    // setting, flag and texts alone.
    w.BBtaal()->click();
    EXPECT_EQ(Conversie::sTaalCode, QStringLiteral("XX"));
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("TAAL"), 1), QStringLiteral("XX"));
    EXPECT_TRUE(sameImage(w.BBtaal()->icon(), Pictures::Netherlands_flat()));
    EXPECT_EQ(w.MIinstellingen()->text(), menuText);
}

TEST_F(MainWindowTest, AtStartTheButtonShowsTheFlagOfTheStoredLanguage) {
    const struct {
        const char* code;
        QPixmap (*flag)();
    } cases[] = {{"NL", Pictures::Netherlands_flat},
                 {"EN", Pictures::United_Kingdom_flat},
                 {"DE", Pictures::Germany_flat},
                 {"FR", Pictures::France_flat}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // ZetTaal() is not called here, so flag and menu text must come from opening the window.
        Conversie::sTaalCode = QString::fromLatin1(c.code);
        Hoofdscherm& w = openWindow();
        EXPECT_TRUE(sameImage(w.BBtaal()->icon(), c.flag()));
        EXPECT_EQ(w.BestandToolStripMenuItem()->text(), tekst(1));
        // Removed so that the next code meets a newly built window instead of one that already
        // carries a flag.
        delete &w;
    }
}

// Qt's own dialogs speak the interface language: the open dialog of "Selecteer" after each press of
// the language button, with a screenshot of the Dutch and German one.
TEST_F(MainWindowTest, TheFileDialogSpeaksTheInterfaceLanguage) {
    dir.write(QStringLiteral("rabobank-2024.csv"), "x");
    dir.write(QStringLiteral("ing-januari.xlsx"), "x");
    Hoofdscherm& w = openWindow();
    const struct {
        const char* code;  // the language after the press
        const char* lookIn;
        // These are compared with the raw label text, in which & still marks the shortcut key.
        const char* fileName;
        const char* fileType;
        const char* cancel;
    } cycle[] = {
        {"EN", "Look in:", "File &name:", "Files of type:", "Cancel"},
        {"DE", "Suchen in:", "Datei&name:", "Dateien des Typs:", "Abbrechen"},
        {"FR", "Voir dans :", "&Nom de fichier :", "Fichiers de type :", "Annuler"},
        {"NL", "Zoeken in:", "Bestands&naam:", "Bestanden van type:", "Annuleren"},
    };
    for (const auto& stap : cycle) {
        SCOPED_TRACE(stap.code);
        w.BBtaal()->click();
        ASSERT_EQ(Conversie::sTaalCode, QLatin1String(stap.code));
        QCoreApplication::sendPostedEvents();  // the windows hear of the new language
        const bool getoond = whileModal<QFileDialog>(
            [&] {
                // Blocks until the dialog is closed; the checks on its labels run meanwhile in the
                // second function.
                fileDialogs().openFile(QStringLiteral("Selecteer een CSV / Excel bestand"),
                                       QStringLiteral("bankbestanden (*.csv *.xlsx)"), dir.root());
            },
            [&](QFileDialog& d) {
                // The labels are found by the object names Qt gives them in its own file dialog. A
                // native dialog of the platform has no such widgets.
                EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(), QString::fromUtf8(stap.lookIn));
                EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(), QString::fromUtf8(stap.fileName));
                EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text(), QString::fromUtf8(stap.fileType));
                auto* knoppen = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                ASSERT_TRUE(knoppen);
                EXPECT_EQ(knoppen->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(stap.cancel));
                // The codes are plain char pointers, and == on those would compare addresses;
                // QByteArray makes it compare the characters.
                if (QByteArray(stap.code) == "NL" || QByteArray(stap.code) == "DE")
                    saveScreenshot(d, QStringLiteral("FileDialog_") + QString::fromLatin1(stap.code));
            });
        EXPECT_TRUE(getoond);
    }
}

// Dates and month names in Qt's own widgets follow the interface language: at start and after each
// press of the language button, in the open dialog's date column and in a calendar.
TEST_F(MainWindowTest, QtsOwnDialogsShowDatesInTheInterfaceLanguage) {
    const QString bestand = dir.write(QStringLiteral("rabobank-2024.csv"), "x");
    // A fixed moment, so the expected date text does not depend on when the test runs. The name of
    // March differs in all four languages, which makes a wrong locale visible.
    const QDateTime gewijzigd(QDate(2026, 3, 5), QTime(14, 30));
    {
        // The time can only be set on an open file. The block closes it again before a dialog
        // reads the folder.
        QFile f(bestand);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(gewijzigd, QFileDevice::FileModificationTime));
    }
    settingsFile("TAAL=DE\r\n");
    Conversie::sTaalCode = QStringLiteral("DE");
    Hoofdscherm& w = openWindow();
    const struct {
        const char* code;
        // Language and country together, because the short date format depends on the country too.
        QLocale locale;
        const char* maart;
    } stappen[] = {
        {"DE", QLocale(QLocale::German, QLocale::Germany), "März"},
        {"FR", QLocale(QLocale::French, QLocale::France), "mars"},
        {"NL", QLocale(QLocale::Dutch, QLocale::Netherlands), "maart"},
        {"EN", QLocale(QLocale::English, QLocale::UnitedKingdom), "March"},
        {"DE", QLocale(QLocale::German, QLocale::Germany), "März"},
    };
    bool eerste = true;
    for (const auto& stap : stappen) {
        SCOPED_TRACE(stap.code);
        // The first round checks the language at start, without a press. The four presses after it
        // go round the cycle and end at DE again.
        if (!eerste) w.BBtaal()->click();
        eerste = false;
        ASSERT_EQ(Conversie::sTaalCode, QLatin1String(stap.code));
        // A default-constructed QLocale is the application's default locale, so this shows that
        // the switch changed it for all of Qt.
        EXPECT_EQ(QLocale().monthName(3), QString::fromUtf8(stap.maart));

        // Made anew in each round, so it takes the locale in force after the press.
        QCalendarWidget kalender;
        kalender.setSelectedDate(QDate(2026, 3, 5));
        auto* maand = kalender.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_TRUE(maand);
        EXPECT_EQ(maand->text(), QString::fromUtf8(stap.maart));

        // Filled while the dialog is open and compared after it has closed. If an assertion leaves
        // the function early it stays empty, and the comparison fails.
        QString datum;
        const bool getoond = whileModal<QFileDialog>(
            [&] { fileDialogs().openFile(QStringLiteral("Selecteer"), QStringLiteral("(*.csv)"), dir.root()); },
            [&](QFileDialog& d) {
                auto* model = d.findChild<QFileSystemModel*>();
                auto* lijst = d.findChild<QTreeView*>(QStringLiteral("treeView"));
                ASSERT_TRUE(model && lijst);
                // The file model reads the folder in the background, so the file has no valid
                // index at first. The loop waits in steps of 20 ms for at most five seconds.
                QElapsedTimer t;
                t.start();
                while (!model->index(bestand, 0).isValid() && t.elapsed() < 5000) wait(20);
                const QModelIndex naam = model->index(bestand, 0);
                // Column 3 of a QFileSystemModel is the modification date, after name, size and
                // type.
                const QModelIndex cel = model->index(naam.row(), 3, naam.parent());
                // The cast succeeds only if the program's own delegate draws this column. Its text
                // is then checked, rather than the date string the model would supply.
                auto* delegate = qobject_cast<DatumInTaal*>(lijst->itemDelegateForIndex(cel));
                ASSERT_TRUE(delegate);
                datum = delegate->tekst(cel);
                if (QByteArray(stap.code) == "FR") {
                    lijst->setFocus();
                    // Switches to the detail view, as the date column does not show in the list
                    // view; the short wait lets the dialog repaint before the screenshot.
                    d.findChild<QToolButton*>(QStringLiteral("detailModeButton"))->click();
                    wait(100);
                    saveScreenshot(d, QStringLiteral("FileDialog_Details_FR"));
                }
            });
        EXPECT_TRUE(getoond);
        EXPECT_EQ(datum, stap.locale.toString(gewijzigd, QLocale::ShortFormat));
    }
}
