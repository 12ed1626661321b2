/*
 * Tests the calendar window and the date field that opens it, with real mouse and key events.
 * Date, position and year range go in through the static members of DatepickData, and a picked day
 * comes back in the same dtDatum. A test therefore fills those members first, then opens the
 * window, acts inside its modal loop and reads dtDatum afterwards. The chain test adds the date
 * dialog, which exchanges its value through the sDialoog globals.
 */
#include "import/LeesBankbestand.h"
#include "tests/ui/windows/WindowTest.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/DateInputWindow.h"
#include "ui/windows/DatepickCanvas.h"
#include "ui/windows/DatepickData.h"
#include "ui/windows/DatepickField.h"
#include "ui/windows/WindowDatepick.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QTest>

class CalendarWindowTest : public WindowTest {
protected:
    // The year range is static and outlives a window, so a narrower range left by one test would
    // shift the year rows that the others count on.
    void SetUp() override {
        WindowTest::SetUp();
        DatepickData::iEersteJaar = DatepickData::kEersteJaar;
        DatepickData::iLaatsteJaar = DatepickData::kLaatsteJaar;
    }
    // The statics are filled before the instance is requested, because the window takes its month,
    // year and place from them.
    static WindowDatepick* openOn(QDate date, QPoint at = {300, 200}) {
        DatepickData::dtDatum = date.startOfDay();
        DatepickData::iLinks = at.x();
        DatepickData::iBoven = at.y();
        return WindowDatepick::ImplicitInstance();
    }
    // A press and release at canvas point p, as the user clicks.
    static void release(WindowDatepick* w, QPoint p) { QTest::mouseClick(w->CanvasDate(), Qt::LeftButton, {}, p); }
};

TEST_F(CalendarWindowTest, OpensAtItsPlaceOnTheMonthAndYearOfTheDate) {
    struct Case {
        QDate date;
        int monthRow;
        int yearRow;
    };
    // Rows count from zero: April is row 3, and 2024 - 1980 = 44. The other two dates are the ends
    // of the range, with 2100 - 1980 = 120 as the last of 121 rows.
    const Case cases[] = {{{2024, 4, 15}, 3, 44}, {{1980, 1, 1}, 0, 0}, {{2100, 12, 31}, 11, 120}};
    for (const Case& c : cases) {
        WindowDatepick* w = openOn(c.date, {371, 294});
        EXPECT_EQ(w->geometry().topLeft(), QPoint(371, 294));
        EXPECT_EQ(w->size(), QSize(298, 206));
        EXPECT_EQ(w->PMmaand()->count(), 12);
        EXPECT_EQ(w->PMjaar()->count(), 121);
        EXPECT_EQ(w->PMjaar()->itemText(0), QStringLiteral("1980"));
        EXPECT_EQ(w->PMmaand()->currentIndex(), c.monthRow);
        EXPECT_EQ(w->PMjaar()->currentIndex(), c.yearRow);
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        w->close();
        // Lets the close finish before the next round asks for a window on another date.
        settle();
    }
}

TEST_F(CalendarWindowTest, MonthNamesFollowTheInterfaceLanguage) {
    const char* expected[][2] = {{"EN", "August"}, {"DE", "M\u00e4rz"}, {"FR", "F\u00e9vrier"}, {"NL", "Augustus"}};
    // The month row to compare for each language above, counted from zero: 7 is August, 2 is March
    // and 1 is February.
    const int rows[] = {7, 2, 1, 7};
    for (int i = 0; i < 4; ++i) {
        Conversie::sTaalCode = QString::fromLatin1(expected[i][0]);
        WindowDatepick* w = openOn({2024, 4, 1});
        EXPECT_EQ(w->PMmaand()->itemText(rows[i]), QString::fromUtf8(expected[i][1]));
        w->close();
        settle();
    }
}

TEST_F(CalendarWindowTest, AReleaseOnADayPicksItAndCloses) {
    // 1 April 2024 is a Monday, so the 7th is the Sunday at the right end of the first week, where
    // the last click lands.
    WindowDatepick* w = openOn({2024, 4, 15});
    QDateTime picked;
    const int code = runModal(w, [&](QDialog*) {
        release(w, {20, 10});   // the weekday header: nothing
        release(w, {5, 50});    // left of the first column: nothing
        EXPECT_TRUE(w->isVisible());
        release(w, {230, 30});  // 07
    });
    EXPECT_EQ(code, QDialog::Accepted);
    EXPECT_EQ(DatepickData::dtDatum, QDate(2024, 4, 7).startOfDay());
}

TEST_F(CalendarWindowTest, ThePickFollowsTheMenusAndEscapeLeavesTheDate) {
    WindowDatepick* w = openOn({2024, 4, 15});
    runModal(w, [&](QDialog*) {
        w->PMmaand()->setCurrentIndex(1);                   // February
        w->PMjaar()->setCurrentIndex(2000 - 1980);
        // Weekdays count from Monday as 0, and 1 February 2000 is a Tuesday, hence 1. Day 29 then
        // has cell index 1 + 28 = 29: 29 / 7 = 4 gives the fifth row and the remainder 1 the
        // second column.
        EXPECT_EQ(w->CanvasDate()->startDag(), 1);
        EXPECT_EQ(w->CanvasDate()->dagen(), 29);
        release(w, {50, 110});                             // 29 February 2000: column 2, fifth row
    });
    EXPECT_EQ(DatepickData::dtDatum, QDate(2000, 2, 29).startOfDay());

    w = openOn({2024, 4, 15});
    const int code = runModal(w, [&](QDialog*) {
        // An ordinary key must not close the window; Escape does, with a rejected result and the
        // date untouched.
        QTest::keyClick(w, Qt::Key_A);
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(code, QDialog::Rejected);
    EXPECT_EQ(DatepickData::dtDatum, QDate(2024, 4, 15).startOfDay());
}

// The whole chain: the date dialog's field opens the calendar below itself, a release on "07"
// makes the field's date 2024-04-07, and OK hands it back.
TEST_F(CalendarWindowTest, DateFieldChain) {
    Conversie::sDialoogTekst = QStringLiteral("Boekdatum");
    Conversie::sDialoogWaarde = QStringLiteral("2024-04-15");
    DateInputWindow* dialog = DateInputWindow::ImplicitInstance();
    // A fixed place for the dialog makes the calendar's place predictable: it is expected 71 to
    // the right and 94 below this corner.
    dialog->setGeometry(QRect(QPoint(300, 200), dialog->size()));
    DatepickField* field = dialog->DatepickFieldDatumAanpassing();
    EXPECT_EQ(field->sDatum, QStringLiteral("2024-04-15"));

    QPoint calendarAt;
    int years = 0;
    QString firstYear;
    const int code = runModal(dialog, [&](QDialog*) {
        // Queued before the click on the field, because that click does not return until the
        // calendar closes. By then the calendar is the active modal window, on top of the dialog.
        QTimer::singleShot(0, [&] {
            auto* calendar = qobject_cast<WindowDatepick*>(QApplication::activeModalWidget());
            ASSERT_NE(calendar, nullptr);
            calendarAt = calendar->geometry().topLeft();
            years = calendar->PMjaar()->count();
            firstYear = calendar->PMjaar()->itemText(0);
            release(calendar, {230, 30});
        });
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(field->sDatum, QStringLiteral("2024-04-07"));
        dialog->PBok()->click();
    });
    EXPECT_EQ(calendarAt, QPoint(371, 294));
    EXPECT_EQ(years, 100);  // 2000 to 2099: the years a six-character table date can hold
    EXPECT_EQ(firstYear, QStringLiteral("2000"));
    EXPECT_EQ(code, QDialog::Accepted);
    EXPECT_EQ(Conversie::sDialoogTekst, QStringLiteral("OK"));
    EXPECT_EQ(Conversie::sDialoogWaarde, QStringLiteral("2024-04-07"));
}

TEST_F(CalendarWindowTest, DateFieldFillsInTodayAndKeepsItsTextWithoutAPick) {
    DatepickField field;
    field.resize(220, 36);
    // Painting is what fills an empty field with today's date; grab forces a paint without showing
    // the field.
    field.grab();
    EXPECT_EQ(field.sDatum, QDate::currentDate().toString(u"yyyy-MM-dd"));

    // A valid date, a blank and a text that is no date: after Escape each must stand exactly as it
    // was, even when painted again.
    for (const char* text : {"2024-02-29", " ", "geen datum"}) {
        field.sDatum = QString::fromUtf8(text);
        QTimer::singleShot(0, [] {
            if (auto* c = qobject_cast<WindowDatepick*>(QApplication::activeModalWidget()))
                QTest::keyClick(c, Qt::Key_Escape);
        });
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(200, 30));
        field.grab();
        EXPECT_EQ(field.sDatum, QString::fromUtf8(text));
        settle();
    }
}
