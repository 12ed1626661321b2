/*
 * Exercises the window that keeps pairs of old and new account numbers: listing, adding, deleting,
 * copying a pair back to the entry fields, and switching the conversion on or off. The pairs live
 * in the TransformatieIBAN table, which some tests fill before show() and check afterwards with
 * count(), while the switch is the TRANSFORM setting. Messages go to the recorder, so a test
 * clears it before the step whose messages it counts. An answer for a modal window has to be
 * prepared before the click that opens it.
 */
#include "settings/AccountTransformation.h"
#include "settings/IniFile.h"
#include "tests/ui/windows/AccountWindowsFixture.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/TekstTabelModel.h"
#include "ui/windows/WindowAccNoTranformatie.h"
#include "ui/windows/WindowGenerateIBAN.h"

#include <QMenu>
#include <QTableView>

using namespace Conversie;

class TransformationWindowTest : public AccountWindowsTest {
protected:
    WindowAccNoTranformatie* show() {
        WindowAccNoTranformatie* w = WindowAccNoTranformatie::ImplicitInstance();
        w->show();
        return w;
    }
    static QStringList column(WindowAccNoTranformatie* w, int c) {
        QStringList r;
        for (int i = 0; i < w->model()->rowCount(); ++i) r << w->model()->tekst(i, c);
        return r;
    }
    // Goes through the fields and the button, so trimming, checks and messages are covered too.
    // Both fields are overwritten each time because the window does not empty them after an add.
    static void add(WindowAccNoTranformatie* w, const QString& oud, const QString& nieuw) {
        w->TFoud()->setText(oud);
        w->TFnieuw()->setText(nieuw);
        w->PBtoevoegen()->click();
    }
    static QPoint pointOfRow(WindowAccNoTranformatie* w, int row) {
        return w->LBrekeningen()->visualRect(w->model()->index(row, 0)).center();
    }
    // Building the menu also sets iSelRow to the row at the point, or to -1 where there is none,
    // and the delete then works on that row. The two calls therefore belong together, in this
    // order.
    static bool deleteAt(WindowAccNoTranformatie* w, const QPoint& p) {
        QMenu menu;
        w->LBrekeningen_ConstructContextualMenu(&menu, p);
        EXPECT_EQ(menu.actions().size(), 1);
        EXPECT_EQ(menu.actions().value(0)->text(), sTaalTeksten[104]);
        return w->LBrekeningen_ContextualMenuAction(menu.actions().value(0));
    }
};

TEST_F(TransformationWindowTest, RowsAreListedInByteOrderAndAnOldNumberIsKeptOnce) {
    WindowAccNoTranformatie* w = show();
    EXPECT_EQ(w->model()->rowCount(), 0);
    EXPECT_EQ(w->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), sTaalTeksten[308]);
    EXPECT_EQ(w->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), sTaalTeksten[309]);

    // Byte order puts digits before capitals and capitals before small letters, and compares
    // numbers as text, so "10" comes before "9".
    for (const char* oud : {"b-klein", "9", "Zeta", "10", "a-klein", "A-groot"}) add(w, QString::fromLatin1(oud), "N");
    EXPECT_EQ(column(w, 0), QStringList({"10", "9", "A-groot", "Zeta", "a-klein", "b-klein"}));

    recorder.messages.clear();
    // The spaces are trimmed before the lookup, so this finds the existing "9" and replaces its
    // new number instead of adding a seventh row.
    add(w, QStringLiteral(" 9 "), QStringLiteral(" NL20INGB0001234567 "));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, sTaalTeksten[307]);
    EXPECT_EQ(column(w, 0), QStringList({"10", "9", "A-groot", "Zeta", "a-klein", "b-klein"}));
    EXPECT_EQ(w->model()->tekst(1, 1), QStringLiteral("NL20INGB0001234567"));
    EXPECT_EQ(count("SELECT count(*) FROM TransformatieIBAN WHERE BankrekeningOud = '9'"), 1);
    // The fields keep their text after the add.
    EXPECT_EQ(w->TFoud()->text(), QStringLiteral(" 9 "));
}

TEST_F(TransformationWindowTest, ABlankFieldIsRefusedWithText306) {
    WindowAccNoTranformatie* w = show();
    // A field with nothing but spaces counts as blank, and nothing is stored.
    add(w, QStringLiteral("123"), QStringLiteral("   "));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, sTaalTeksten[306]);
    EXPECT_EQ(count("SELECT count(*) FROM TransformatieIBAN"), 0);

    // Without a database the connection message comes first, even with both fields empty.
    recorder.messages.clear();
    loseKey();
    add(w, QString(), QString());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Kan geen verbinding maken met de database: ")));
}

TEST_F(TransformationWindowTest, TheBoxShowsAndSwitchesTransformWithoutLetterCase) {
    // Only "true", in any letter case, ticks the box. The absent value has to come first, because
    // later rounds leave a setting behind.
    const std::pair<const char*, bool> cases[] = {{nullptr, false}, {"", false}, {"false", false},
                                                  {"ja", false},   {"true", true}, {"TRUE", true}};
    for (const auto& [value, ticked] : cases) {
        SCOPED_TRACE(value ? value : "(absent)");
        if (value) INIschrijf(QStringLiteral("TRANSFORM"), 1, QString::fromLatin1(value), false);
        WindowAccNoTranformatie* w = show();
        EXPECT_EQ(w->CBibanTranformatieAANuit()->isChecked(), ticked);
        // Opening changes nothing.
        EXPECT_EQ(sINIlees(QStringLiteral("TRANSFORM"), 1), QString::fromLatin1(value ? value : ""));
        w->close();
        settle();
    }
    WindowAccNoTranformatie* w = show();
    // The last round left "TRUE", so the box starts ticked: the first click writes "false" and the
    // second "true", in small letters.
    w->CBibanTranformatieAANuit()->click();
    EXPECT_EQ(sINIlees(QStringLiteral("TRANSFORM"), 1), QStringLiteral("false"));
    w->CBibanTranformatieAANuit()->click();
    EXPECT_EQ(sINIlees(QStringLiteral("TRANSFORM"), 1), QStringLiteral("true"));
    EXPECT_TRUE(bTransformatieAan());
}

TEST_F(TransformationWindowTest, ContextMenuDeletesTheRowUnderThePointer) {
    for (const char* oud : {"111", "222", "333"}) ASSERT_TRUE(BewaarTransformatie(oud, "N").gelukt());
    WindowAccNoTranformatie* w = show();
    ASSERT_EQ(w->model()->rowCount(), 3);
    // The first row counts as selected on opening, before anything is clicked.
    EXPECT_EQ(w->iSelRow, 0);

    // Below the last row: the item is offered, nothing is deleted.
    EXPECT_FALSE(deleteAt(w, QPoint(5, w->LBrekeningen()->viewport()->height() - 2)));
    EXPECT_EQ(w->iSelRow, -1);
    EXPECT_EQ(column(w, 0), QStringList({"111", "222", "333"}));

    EXPECT_TRUE(deleteAt(w, pointOfRow(w, 1)));
    EXPECT_EQ(column(w, 0), QStringList({"111", "333"}));
    EXPECT_EQ(count("SELECT count(*) FROM TransformatieIBAN"), 2);
    EXPECT_TRUE(recorder.messages.empty());

    // A dismissed menu does nothing.
    QMenu menu;
    w->LBrekeningen_ConstructContextualMenu(&menu, pointOfRow(w, 0));
    // The result is true here as well although nothing was deleted, so it cannot be read as proof
    // of a deletion.
    EXPECT_TRUE(w->LBrekeningen_ContextualMenuAction(nullptr));
    EXPECT_EQ(w->model()->rowCount(), 2);
}

TEST_F(TransformationWindowTest, DoubleClickCopiesTheRowLastClicked) {
    ASSERT_TRUE(BewaarTransformatie("111", "NL1").gelukt());
    ASSERT_TRUE(BewaarTransformatie("222", "NL2").gelukt());
    WindowAccNoTranformatie* w = show();
    // Before any click the first row counts.
    w->LBrekeningen_DoubleClick();
    EXPECT_EQ(w->TFoud()->text(), QStringLiteral("111"));
    EXPECT_EQ(w->TFnieuw()->text(), QStringLiteral("NL1"));
    // The click is on the second column, yet the double click copies both numbers: the row is what
    // is remembered.
    w->LBrekeningen_CellClick(w->model()->index(1, 1));
    w->LBrekeningen_DoubleClick();
    EXPECT_EQ(w->TFoud()->text(), QStringLiteral("222"));
    EXPECT_EQ(w->TFnieuw()->text(), QStringLiteral("NL2"));
}

TEST_F(TransformationWindowTest, TheGeneratorFillsOnlyTheNewNumber) {
    WindowAccNoTranformatie* w = show();
    w->TFoud()->setText(QStringLiteral("oud"));
    w->TFnieuw()->setText(QStringLiteral("blijft"));
    // A value left over in this global must not end up in the new number when the generator is
    // closed without OK.
    sSelectieResultaat = QStringLiteral("EUR");
    answerNextModal([](QDialog*) {});  // closed by its close box
    w->PBgenereerFictief()->click();
    EXPECT_EQ(w->TFnieuw()->text(), QStringLiteral("blijft"));
    answerNextModal([](QDialog* d) {
        auto* g = static_cast<WindowGenerateIBAN*>(d);
        g->TFnummer()->setText(QStringLiteral("1234567"));
        g->PBgenereer()->click();
        g->PBok()->click();
    });
    w->PBgenereerFictief()->click();
    // The seven digits typed are padded with zeros to the ten of the account part, 0001234567.
    EXPECT_EQ(w->TFnieuw()->text(), QStringLiteral("NL20INGB0001234567"));
    EXPECT_EQ(w->TFoud()->text(), QStringLiteral("oud"));
    // The generated number is just filled in; storing the pair still takes the add button.
    EXPECT_EQ(count("SELECT count(*) FROM TransformatieIBAN"), 0);
}

TEST_F(TransformationWindowTest, NoConnectionShowsTheMessageAndAnEmptyList) {
    loseKey();
    WindowAccNoTranformatie* w = show();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Kan geen verbinding maken met de database: ")));
    EXPECT_EQ(w->model()->rowCount(), 0);
    // Without a connection the headings stay empty too, but the window still opens.
    EXPECT_EQ(w->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(TransformationWindowTest, PlacementTruncatesTowardZero) {
    struct Case {
        QRect main;
        QPoint pos;
    };
    // The window is centred on the main window. In the first case x = 100 + (833 - 745) / 2 = 144
    // and y = 100 + 79 / 2 = 139, with the half dropped. In the second the main window is
    // narrower, so x = -101 / 2 = -50; rounding down would give -51.
    const Case cases[] = {{{100, 100, 833, 571}, {144, 139}}, {{0, 100, 644, 571}, {-50, 139}}};
    for (const Case& c : cases) {
        main->setGeometry(c.main);
        WindowAccNoTranformatie* w = show();
        EXPECT_EQ(w->size(), QSize(745, 492));
        EXPECT_EQ(w->pos(), c.pos);
        w->close();
        settle();
    }
}

TEST_F(TransformationWindowTest, ScreenshotAndTextsFitInEveryLanguage) {
    ASSERT_TRUE(BewaarTransformatie("NL91ABNA0417164300", "NL20INGB0001234567").gelukt());
    ASSERT_TRUE(BewaarTransformatie("123456789", "NL69INGB0123456789").gelukt());
    for (const char* language : {"EN", "DE", "FR", "NL"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        WindowAccNoTranformatie* w = show();
        EXPECT_EQ(w->windowTitle(), sTaalTeksten[301]);
        expectTextsFit(w);
        if (QStringLiteral("NL") == QLatin1String(language)) {
            // Filled in after the check of the texts, for the picture alone; no pair is added.
            w->TFoud()->setText(QStringLiteral("0417164300"));
            saveScreenshot(*w, QStringLiteral("WindowAccNoTranformatie"));
        }
        w->close();
        settle();
    }
}
