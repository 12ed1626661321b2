/*
 * Fetches the published version and decides whether it is newer than the program's own.
 * bVersieActueel does the network request and the logging, while beoordeelVersieAntwoord judges
 * status and body without either, using leesVersie for both version texts. Each failure ends as
 * "up to date", so the caller hears only of a version that was read and compared.
 */
#include "ui/support/VersionCheck.h"

#include "core/Conversie.h"
#include "platform/HttpClient.h"
#include "ui/support/ServiceAddresses.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace Conversie {

namespace {
Q_LOGGING_CATEGORY(lcUpdate, "kastrel.update")
}

std::optional<Versie> leesVersie(const QString& tekst) {
    static const QRegularExpression vorm(QStringLiteral("^(\\d+)\\.(\\d{1,2})$"));
    const QRegularExpressionMatch m = vorm.match(tekst);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const int hoofd = m.captured(1).toInt(&ok);
    // The pattern puts no limit on the digits before the point, so a number too large for int is
    // refused here; the one or two digits after it cannot overflow.
    if (!ok) return std::nullopt;
    return Versie{hoofd, m.captured(2).toInt()};
}

VersieAntwoord beoordeelVersieAntwoord(int status, const QByteArray& body, const QString& eigenVersie) {
    VersieAntwoord uit;
    if (status != 200) {
        uit.reden = QStringLiteral("HTTP status %1").arg(status);
        return uit;
    }
    const QList<QByteArray> delen = body.split('|');
    // Trimming lets a version followed by a line end still match the pattern.
    const QString tekst = QString::fromUtf8(delen.value(0)).trimmed();
    const std::optional<Versie> gepubliceerd = leesVersie(tekst);
    if (!gepubliceerd) {
        uit.reden = QStringLiteral("no version in the answer");
        return uit;
    }
    const std::optional<Versie> eigen = leesVersie(eigenVersie);
    if (!eigen) {
        uit.reden = QStringLiteral("own version %1 does not read").arg(eigenVersie);
        return uit;
    }
    // Compares the major number first, then the minor as a number: 2.1 reads as 2.01 and is
    // therefore older than 2.09.
    if (*gepubliceerd <= *eigen) {
        uit.reden = QStringLiteral("published %1 is not newer").arg(tekst);
        return uit;
    }
    uit.nieuwer = true;
    uit.heeftNotities = delen.size() > 1;
    if (uit.heeftNotities)
        uit.notities = QString::fromUtf8(delen[1]).replace(QStringLiteral("/n"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    return uit;
}

bool bVersieActueel(QString* notities, int deadlineMs) {
    platform::HttpRequest vraag;
    vraag.url = Adressen::versieBestand();
    vraag.deadlineMs = deadlineMs;
    vraag.maxBodyBytes = kVersieMaxBytes;
    const platform::HttpResponse antwoord = platform::httpRequest(vraag);
    // Covers requests that brought no usable response; the HTTP status is judged separately below.
    if (!antwoord.ok()) {
        qCInfo(lcUpdate) << "version check:" << platform::httpErrorName(antwoord.error) << antwoord.reason;
        return true;
    }
    const VersieAntwoord oordeel = beoordeelVersieAntwoord(antwoord.status, antwoord.body, sProgrammaVersie);
    if (!oordeel.nieuwer) {
        qCInfo(lcUpdate) << "version check:" << oordeel.reden;
        return true;
    }
    // The caller's text stays untouched when the file has no bar, and a null pointer is allowed.
    if (oordeel.heeftNotities && notities) *notities = oordeel.notities;
    return false;
}

}  // namespace Conversie
