#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// The month block of the calendar window: weeks start on Monday, one row of day numbers per week
// under a row of weekday abbreviations, rows 20 pixels apart.
namespace Calendar {

inline constexpr int kRijHoogte = 20;

// Days of a month (1..12) of a Gregorian year.
int dagenInMaand(int jaar, int maand);
// Column of day 1 of the month: Monday 0 up to Sunday 6.
int startDag(int jaar, int maand);
// Width of one day column in a canvas this wide.
int celBreedte(int canvasBreedte);
// Left end and baseline of the text of a day (1..31) of a month that starts in column startDag.
QPoint dagPositie(int dag, int startDag, int celBreedte);
// Left end and baseline of weekday abbreviation k (1 Monday .. 7 Sunday).
QPoint kopPositie(int k, int celBreedte);
// The day of the month drawn under a release at (x, y) in canvas pixels, or 0 when the release is
// on the header, beside the seven columns, before day 1 or after the last day.
int dagOpPositie(double x, double y, int celBreedte, int startDag, int dagen);

// "Ma" .. "Zo", Dutch in every language.
QStringList weekdagen();
// The twelve month names of an interface language ("EN", "DE", "FR"; Dutch for any other code).
QStringList maandNamen(const QString& taalCode);

// Where the calendar window opens below a date field: its left edge under the field's left edge,
// its top one pixel below the field's bottom. `field` is in the coordinates of the window's content
// area, whose top-left corner on the screen is `window`.
QPoint positieOnderVeld(const QPoint& window, const QRect& field);

}  // namespace Calendar
