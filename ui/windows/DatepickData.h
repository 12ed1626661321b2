#pragma once

#include <QDateTime>

// What the date field and the calendar window hand each other: where the calendar opens (screen
// coordinates of its content area), the date it starts from and, after a pick, the day picked.
namespace DatepickData {

extern QDateTime dtDatum;
extern int iLinks;
extern int iBoven;
// The years the calendar offers. The dates of the transaction table are stored with two digits
// of the year behind "20", so the date field of that table offers 2000 to 2099 only.
extern int iEersteJaar;
extern int iLaatsteJaar;

inline constexpr int kEersteJaar = 1980;
inline constexpr int kLaatsteJaar = 2100;

}  // namespace DatepickData
