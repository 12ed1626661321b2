/*
 * Collects report lines in memory and joins them into one text on request. StartLog empties the
 * list and writes the header through AddError, the same path later lines take, and sLogTekst reads
 * the list without changing it.
 */
#include "core/ErrorLog.h"

#include "core/Conversie.h"
#include "platform/AXOSVersion.h"
#include "platform/DarkMode.h"

namespace ErrorLog {

// AddError leaves this flag alone, so writing the header does not raise it.
bool bFoutGelogd = false;
BoundedArray<QString> sLogRegels("sLogRegels", -1);
QString sLogTaal = QStringLiteral("EN");

void StartLog() {
    bFoutGelogd = false;
    sLogRegels.redim(-1);

    // Runs after the log is emptied, so a throw here leaves it without a header.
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
    // Line ends are dropped, not replaced by a blank: "a\r\nb" is stored as "ab".
    QString regel = tekst;
    regel.remove(u'\n');
    regel.remove(u'\r');
    sLogRegels.append(regel);
}

QString sLogTekst() {
    QString tekst;
    qsizetype lengte = 0;
    for (const QString& regel : sLogRegels.items()) lengte += regel.size() + 2;
    tekst.reserve(lengte);
    for (const QString& regel : sLogRegels.items()) {
        // A line that holds line ends of its own gets CR LF for each of them.
        for (qsizetype i = 0; i < regel.size(); ++i) {
            const QChar c = regel[i];
            if (c == u'\r' || c == u'\n') {
                // A CR LF pair counts as one line end; without the skip it would give two.
                if (c == u'\r' && i + 1 < regel.size() && regel[i + 1] == u'\n') ++i;
                tekst += QStringLiteral("\r\n");
            } else {
                tekst += c;
            }
        }
        tekst += QStringLiteral("\r\n");
    }
    return tekst;
}

// Unlike StartLog, this also restores the language and writes no header.
void Reset() {
    bFoutGelogd = false;
    sLogRegels.redim(-1);
    sLogTaal = QStringLiteral("EN");
}

}  // namespace ErrorLog
