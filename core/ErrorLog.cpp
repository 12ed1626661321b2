#include "core/ErrorLog.h"

#include "core/Conversie.h"
#include "platform/AXOSVersion.h"
#include "platform/DarkMode.h"

namespace ErrorLog {

bool bFoutGelogd = false;
BoundedArray<QString> sLogRegels("sLogRegels", -1);
QString sLogTaal = QStringLiteral("EN");

void StartLog() {
    bFoutGelogd = false;
    sLogRegels.redim(-1);

    QString versie = AXOSVersion::VersionString();
    // Windows 11 reports itself as 10.0 with a build number from 22000 on.
    if (versie.contains(QStringLiteral("Windows")) && versie.indexOf(QStringLiteral("22"), 1) > 0) {
        const qsizetype tien = versie.indexOf(QStringLiteral("10."));
        if (tien >= 0) versie.replace(tien, 3, QStringLiteral("11."));
    }
    const QString marge(32, u' ');

    AddError(marge + QStringLiteral("--- FOUTMELDING(EN) / ERROR(S) ---"));
    AddError(marge + Conversie::sProgrammaNaam + u' ' + Conversie::sProgrammaVersie);
    AddError(marge + versie);
    AddError(marge + (platform::isDarkMode() ? QStringLiteral("Darkmode aan") : QStringLiteral("Darkmode uit")));
    AddError(QString());
    AddError(QString(78, u'-'));
}

void AddError(const QString& tekst) {
    QString regel = tekst;
    regel.remove(u'\n');
    regel.remove(u'\r');
    sLogRegels.append(regel);
}

void Reset() {
    bFoutGelogd = false;
    sLogRegels.redim(-1);
    sLogTaal = QStringLiteral("EN");
}

}  // namespace ErrorLog
