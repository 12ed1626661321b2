#pragma once

#include <QString>
#include <QUrl>

// Addresses of the maker's web server. Each is a key of [Algemeen] in the settings file with the
// public address as its default, so that a test or an installation can point it elsewhere.
namespace Adressen {

// UPDATESERVER: scheme and host of the update server ("https://www.brevont.nl").
QUrl updateServer();
// The version file on the update server: "/update/nwKastrel.txt".
QUrl versieBestand();
// DOWNLOADHOST: the host of the download page ("www.brevont.nl"); the page is
// https://<host>/software/kastrel.
QUrl downloadPagina();
// HOMEPAGE: the maker's home page ("https://www.brevont.nl").
QUrl homePagina();

}  // namespace Adressen
