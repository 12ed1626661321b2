/*
 * Remembers per service, administration and account which period was last sent, as one text in the
 * general settings table. Checking and storing both start from the stored end date and compare
 * yymmdd texts.
 */
#include "export/ExportHistory.h"

#include "settings/SettingsDatabase.h"

namespace Conversie {

namespace {

// One tag of table Algemeen per account; the info is "first-last" in yymmdd.
QString sTag(const QString& sAPItype, const QString& sAdminID, const QString& sRekID) {
    return QStringLiteral("APIVERZONDEN|") + sAPItype + u'|' + sAdminID + u'|' + sRekID;
}

}  // namespace

QString sVerzondenTotEnMet(const QString& sAPItype, const QString& sAdminID, const QString& sRekID) {
    const QString info = sGetAlgemeen(sTag(sAPItype, sAdminID, sRekID));
    // "240101-240131" gives "240131"; a text without a dash counts as nothing sent.
    const qsizetype streep = info.indexOf(u'-');
    return streep < 0 ? QString() : info.mid(streep + 1);
}

bool bAlVerzonden(const QString& sAPItype, const QString& sAdminID, const QString& sRekID, const QString& sEersteDatum,
                  QString* sTotEnMet) {
    const QString tot = sVerzondenTotEnMet(sAPItype, sAdminID, sRekID);
    if (sTotEnMet) *sTotEnMet = tot;
    // Text order equals date order for yymmdd: with "240131" stored, a start on 240131 is a
    // repeat, on 240201 not.
    return !tot.isEmpty() && !sEersteDatum.isEmpty() && sEersteDatum <= tot;
}

bool BewaarVerzondenPeriode(const QString& sAPItype, const QString& sAdminID, const QString& sRekID,
                            const QString& sEersteDatum, const QString& sLaatsteDatum) {
    if (sLaatsteDatum.isEmpty()) return true;
    const QString tot = sVerzondenTotEnMet(sAPItype, sAdminID, sRekID);
    if (!tot.isEmpty() && sLaatsteDatum <= tot) return true;
    // The stored period is replaced, not widened, so its earlier first date is lost.
    return SetAlgemeen(sTag(sAPItype, sAdminID, sRekID), sEersteDatum + u'-' + sLaatsteDatum);
}

}  // namespace Conversie
