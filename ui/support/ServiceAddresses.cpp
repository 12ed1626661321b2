/*
 * Builds the web addresses from the settings on every call, so nothing is cached here.
 */
#include "ui/support/ServiceAddresses.h"

#include "core/CoreSettings.h"


namespace Adressen {

namespace {

// A missing, empty or blank setting falls back to the default.
QString instelling(const char* sleutel, const char* standaard) {
    const QString waarde = coreSettings().iniValue(1, QString::fromLatin1(sleutel)).trimmed();
    return waarde.isEmpty() ? QString::fromLatin1(standaard) : waarde;
}

}  // namespace

// Strict parsing turns a malformed setting into an invalid URL instead of a repaired one.
QUrl updateServer() { return QUrl(instelling("UPDATESERVER", "https://www.brevont.nl"), QUrl::StrictMode); }

// Path, query and fragment of the setting are replaced; scheme, host and port stay.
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

}  // namespace Adressen
