/*
 * Checks the arithmetic that lays a month out on the calendar canvas and turns a release point
 * back into a day, and after that the placement of a window over the main window. The expected
 * positions are written out as plain numbers for one column width. startDag and dagenInMaand
 * supply the input of both dagPositie and dagOpPositie, which have to stay each other's inverse; a
 * round trip over four whole years guards that.
 */
#include "ui/support/Calendar.h"
#include "ui/support/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

constexpr int kW = 35;  // the column width of the designed 258-pixel canvas

TEST(CalendarTest, ColumnWidthAndHeaderPositions) {
    EXPECT_EQ(Calendar::celBreedte(258), kW);
    const int xs[] = {15, 50, 85, 120, 155, 190, 225};
    // Headings count from 1 and the array from 0. Columns start at x 15 and lie kW apart, so
    // heading 3 stands at 15 + 2 x 35 = 85.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(Calendar::kopPositie(k, kW), QPoint(xs[k - 1], 15)) << k;
    EXPECT_EQ(Calendar::weekdagen().join(u' '), QStringLiteral("Ma Di Wo Do Vr Za Zo"));
}

struct MonthCase {
    int year;
    int month;
    int startDay;  // Monday 0
    int days;
    int lastRowY;  // baseline of the last day
};

TEST(CalendarTest, MonthLayouts) {
    const MonthCase cases[] = {
        {2000, 2, 1, 29, 115},  // leap year: divisible by 400
        {2100, 2, 0, 28, 95},   // no leap year: divisible by 100 only
        {2024, 2, 3, 29, 115},
        {2023, 2, 2, 28, 115},
        {2021, 2, 0, 28, 95},   // 28 days from a Monday: exactly four rows
        {2022, 1, 5, 31, 135},  // 31 days from a Saturday: six rows
        {2021, 8, 6, 31, 135},  // 31 days from a Sunday
        {2024, 9, 6, 30, 135},  // 30 days from a Sunday
        {2024, 4, 0, 30, 115},
    };
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        EXPECT_EQ(Calendar::startDag(c.year, c.month), c.startDay);
        EXPECT_EQ(Calendar::dagenInMaand(c.year, c.month), c.days);
        // Day 1 stands in column startDay of the first row: a Saturday start (5) gives 6 x 35 - 20
        // = 190, the x of the sixth heading.
        EXPECT_EQ(Calendar::dagPositie(1, c.startDay, kW), QPoint((c.startDay + 1) * kW - 20, 35));
        // Baselines start at 35 and lie 20 apart. For January 2022 the last day is cell 5 + 30 =
        // 35, row 35 / 7 = 5, so its baseline is 35 + 5 x 20 = 135.
        EXPECT_EQ(Calendar::dagPositie(c.days, c.startDay, kW).y(), c.lastRowY);
    }
}

// The point (x, y) is in canvas pixels with fractions; picked is the day found there, or 0 when
// the point belongs to no day.
struct ReleaseCase {
    double x;
    double y;
    int startDay;
    int days;
    int picked;
    const char* what;
};

TEST(CalendarTest, DayAtReleasePoint) {
    // A day's area starts at 15 + 35 x column and 25 + 20 x row and ends just before the next one.
    // The point (50, 110) is column 1, row 4, cell 29, which is day 30 when startDay is 0.
    const ReleaseCase cases[] = {
        {230, 30, 0, 30, 7, "April 2024: 07 is the Sunday of the first row"},
        {15, 25, 0, 30, 1, "the lower bounds of a day's area belong to it"},
        {49.9, 44.9, 0, 30, 1, "the upper bounds belong to the next area"},
        {50, 25, 0, 30, 2, "the next column"},
        {15, 45, 0, 30, 8, "the next row"},
        {14.9, 30, 0, 30, 0, "left of the first column"},
        {5, 50, 0, 30, 0, "left margin of the second row, not the last day of the first"},
        {-30, 50, 0, 30, 0, "left of the canvas"},
        {260, 30, 0, 30, 0, "right of the seventh column"},
        {100, 24.9, 0, 30, 0, "the weekday header"},
        {100, -40, 0, 30, 0, "above the canvas"},
        {15, 30, 2, 31, 0, "before day 1 (May 2024 starts on a Wednesday)"},
        {85, 30, 2, 31, 1, "day 1 of May 2024"},
        {50, 110, 0, 30, 30, "the last day of April"},
        {85, 110, 0, 30, 0, "after the last day of April"},
        {15, 125, 5, 31, 31, "day 31 of a month from a Saturday, alone on the sixth row"},
        {50, 125, 5, 31, 0, "after it on the sixth row"},
        {1e300, 30, 0, 30, 0, "a point far off"},
        {30, -1e300, 0, 30, 0, "a point far above"},
        {15, 145, 5, 31, 0, "below the sixth row"},
    };
    // Left of the first column the division has to round down: x = 5 is -10 / 35 of a column, and
    // cutting that toward zero would pick column 0. The far points guard the conversion to int,
    // which C++ leaves undefined for a value such as 1e300.
    for (const ReleaseCase& c : cases)
        EXPECT_EQ(Calendar::dagOpPositie(c.x, c.y, kW, c.startDay, c.days), c.picked) << c.what;
}

TEST(CalendarTest, EveryDrawnDayIsPickedWhereItIsDrawn) {
    // 2000 and 2024 are leap years, 2023 and 2100 are not, so February is tried with both lengths.
    for (int year : {2000, 2023, 2024, 2100})
        for (int month = 1; month <= 12; ++month) {
            const int start = Calendar::startDag(year, month);
            const int days = Calendar::dagenInMaand(year, month);
            for (int day = 1; day <= days; ++day) {
                const QPoint p = Calendar::dagPositie(day, start, kW);
                // dagPositie gives the left end of the text's baseline. Three to the right and
                // five up is a point inside the digits, at 30 + 20 x row, within the area that
                // starts at 25 + 20 x row.
                EXPECT_EQ(Calendar::dagOpPositie(p.x() + 3, p.y() - 5, kW, start, days), day)
                    << year << "-" << month << "-" << day;
            }
        }
}

TEST(CalendarTest, MonthNamesFollowTheLanguage) {
    EXPECT_EQ(Calendar::maandNamen(QStringLiteral("EN"))[2], QStringLiteral("March"));
    EXPECT_EQ(Calendar::maandNamen(QStringLiteral("DE"))[2], QStringLiteral("M\u00e4rz"));
    EXPECT_EQ(Calendar::maandNamen(QStringLiteral("FR"))[1], QStringLiteral("F\u00e9vrier"));
    EXPECT_EQ(Calendar::maandNamen(QStringLiteral("FR"))[7], QStringLiteral("Ao\u00fbt"));
    EXPECT_EQ(Calendar::maandNamen(QStringLiteral("FR"))[11], QStringLiteral("D\u00e9cembre"));
    // Codes other than the three above give the Dutch names. The comparison is case sensitive, so
    // "en" is Dutch as well.
    for (const char* code : {"NL", "", "XX", "en"}) {
        EXPECT_EQ(Calendar::maandNamen(QString::fromLatin1(code))[7], QStringLiteral("Augustus")) << code;
        EXPECT_EQ(Calendar::maandNamen(QString::fromLatin1(code)).size(), 12);
    }
}

TEST(CalendarTest, OpensJustBelowTheField) {
    // The field's corner is relative to the first point: x = 300 + 71, y = 200 + 57 + 36 + 1. The
    // field's last pixel row is 292, so one row stays free between field and calendar.
    EXPECT_EQ(Calendar::positieOnderVeld(QPoint(300, 200), QRect(71, 57, 220, 36)), QPoint(371, 294));
}

struct PlacementCase {
    QRect main;
    QSize own;
    // Divides only the spare height; the spare width is halved whatever the divisor. With 3, the
    // case 1200 x 800 gives x = 100 + 198 / 2 = 199 and y = 50 + 284 / 3 = 144.67, cut to 144.
    double divisor;
    QPoint expected;
};

TEST(WindowPlacementTest, CentredOverTheMainWindowTruncatedTowardZero) {
    const PlacementCase cases[] = {
        {{100, 50, 833, 571}, {600, 448}, 2, {216, 111}},
        {{-500, 50, 833, 571}, {600, 448}, 2, {-383, 111}},
        {{100, 50, 800, 601}, {576, 350}, 2, {212, 175}},
        {{-10, 0, 501, 350}, {576, 350}, 2, {-47, 0}},
        {{100, 0, 800, 248}, {491, 248}, 2, {254, 0}},
        {{-1000, 0, 800, 248}, {491, 248}, 2, {-845, 0}},
        {{100, 50, 1200, 800}, {1002, 516}, 3, {199, 144}},
        {{0, 10, 801, 500}, {1002, 516}, 3, {-100, 4}},
        {{0, 0, 300, 200}, {491, 248}, 2, {-95, -24}},
    };
    // The cut comes after adding the main window's corner: -500 + 233 / 2 = -383.5 becomes -383,
    // whereas cutting the offset to 116 first would give -384. A window larger than the main one
    // gets a negative offset.
    for (const PlacementCase& c : cases)
        EXPECT_EQ(centredOver(c.main, c.own, c.divisor), c.expected)
            << c.main.left() << "," << c.main.top() << " " << c.main.width() << "x" << c.main.height();
}

}  // namespace
