/*
 * Holds the shared calendar values, starting with the default year range.
 */
#include "ui/windows/DatepickData.h"

namespace DatepickData {

QDateTime dtDatum;
int iLinks = 0;
int iBoven = 0;
int iEersteJaar = kEersteJaar;
int iLaatsteJaar = kLaatsteJaar;

}  // namespace DatepickData
