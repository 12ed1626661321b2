/*
 * Converts the filter words between a list and one "|"-separated setting, read and written through
 * sINIlees and INIschrijf.
 */
#include "settings/FilterWoorden.h"

#include "settings/IniFile.h"

namespace Conversie {

namespace {
const QString kSleutel = QStringLiteral("FILTERDESC");
constexpr int kAlgemeen = 1;
}  // namespace

QStringList FilterWoorden(const QString& opgeslagen) {
    // Splitting an empty text would give one empty word instead of none; "a||b" does give "a", ""
    // and "b".
    if (opgeslagen.isEmpty()) return {};
    return opgeslagen.split(u'|', Qt::KeepEmptyParts);
}

QString sFilterWaarde(const QStringList& woorden) { return woorden.join(u'|'); }

QString sFilterWoord(const QString& getypt) { return QString(getypt).remove(u'|'); }

QStringList LeesFilterWoorden() { return FilterWoorden(sINIlees(kSleutel, kAlgemeen)); }

bool BewaarFilterWoorden(const QStringList& woorden) {
    return INIschrijf(kSleutel, kAlgemeen, sFilterWaarde(woorden), false);
}

}  // namespace Conversie
