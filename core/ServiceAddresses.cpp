/*
 * Builds the addresses for the update file, download page and home page from settings, falling
 * back to a built-in default when the trimmed setting is empty. isVeiligAdres is a separate test
 * on a finished URL.
 */
#include "core/ServiceAddresses.h"

#include "core/CoreSettings.h"

#include <QStringList>

namespace Adressen {

namespace {

QString instelling(const char* sleutel, const char* standaard) {
    const QString waarde = coreSettings().iniValue(1, QString::fromLatin1(sleutel)).trimmed();
    return waarde.isEmpty() ? QString::fromLatin1(standaard) : waarde;
}

}  // namespace

QUrl updateServer() { return QUrl(instelling("UPDATESERVER", "https://www.brevont.nl"), QUrl::StrictMode); }

QUrl versieBestand() {
    QUrl url = updateServer();
    url.setPath(QStringLiteral("/update/nwKastrel.txt"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QUrl downloadPagina() {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(instelling("DOWNLOADHOST", "www.brevont.nl"), QUrl::StrictMode);
    url.setPath(QStringLiteral("/software/kastrel"));
    return url;
}

QUrl homePagina() { return QUrl(instelling("HOMEPAGE", "https://www.brevont.nl"), QUrl::StrictMode); }

bool isVeiligAdres(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return true;
    // Plain http passes only for this machine: localhost, ::1 or a four-part 127 address. Checking
    // each part as 0 to 255 keeps out a host name that merely starts with "127.".
    if (scheme != u"http") return false;
    const QString host = url.host();
    if (host == u"localhost" || host == u"::1") return true;
    const QStringList delen = host.split(u'.');
    if (delen.size() != 4 || delen[0] != u"127") return false;
    for (const QString& d : delen) {
        bool ok = false;
        const int n = d.toInt(&ok);
        if (!ok || n < 0 || n > 255) return false;
    }
    return true;
}

}  // namespace Adressen
