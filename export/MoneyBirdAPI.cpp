/*
 * Talks to the Moneybird REST service with a fixed access token: lists administrations and
 * financial accounts and posts a bank statement. The operations check their inputs, send through
 * `verzoek` and turn a bad answer into `sErrorMessage`, with the token filtered out. Accounts and
 * statements need `sAdministrationID`, which the caller picks from `dicIDs`.
 */
#include "export/MoneyBirdAPI.h"

#include "core/Meldingen.h"
#include "export/MoneybirdJson.h"
#include "export/ServiceAnswers.h"
#include "export/Verbindingsreden.h"
#include "platform/HttpClient.h"
#include "settings/IniFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool bIs2xx(int status) { return status >= 200 && status <= 299; }

}  // namespace

MoneyBirdAPI::MoneyBirdAPI() : host(standaardHost()) {}

QUrl MoneyBirdAPI::standaardHost() {
    // A setting of blanks alone counts as absent after trimming.
    const QString ingesteld = Conversie::sINIlees(QStringLiteral("MONEYBIRDHOST"), 1).trimmed();
    return QUrl(ingesteld.isEmpty() ? QStringLiteral("https://moneybird.com") : ingesteld);
}

// A key that would break the request header is not sent.
bool MoneyBirdAPI::bKanVragen() {
    // Control characters, such as a line break left from pasting, stop the request here before it
    // is built.
    for (const QChar c : sAccessToken) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            bError = true;
            sErrorMessage = Melding::sTekst(419);
            return false;
        }
    }
    return true;
}

// Sends one request and returns the raw answer; judging it and setting the error members is left
// to the caller.
platform::HttpResponse MoneyBirdAPI::verzoek(const QByteArray& methode, const QString& pad, const QByteArray& body) const {
    platform::HttpRequest r;
    r.method = methode;
    // Starting from a copy of `host` keeps its scheme and port, and a path in it comes first:
    // "/x/" with "/api/v2" gives "/x/api/v2".
    r.url = host;
    QString basis = host.path();
    while (basis.endsWith(u'/')) basis.chop(1);
    r.url.setPath(basis + pad);
    r.headers = {{"Authorization", "Bearer " + sAccessToken.toUtf8()}, {"Content-Type", "application/json"}};
    r.body = body;
    r.deadlineMs = iDeadlineMs;
    return platform::httpRequest(r);
}

QString MoneyBirdAPI::sZonderSleutel(QString tekst) const { return sZonderGeheimen(tekst, {sAccessToken}); }

QString MoneyBirdAPI::sVerbindingsfout(const platform::HttpResponse& a) const {
    // The leading `::` picks the global function of the same name; without it this member would
    // hide it.
    return sZonderSleutel(::sVerbindingsfout(QStringLiteral("Moneybird"), a, {sAccessToken}));
}

// The status and, when the answer is a JSON object with an error, that error in short.
QString MoneyBirdAPI::sStatusfout(const platform::HttpResponse& a) const {
    if (a.status == 0) return Melding::sTekst(425);
    // A body that is no JSON object gives an undefined value, which leaves `reden` empty, so the
    // message then has the status alone.
    const QJsonValue fout = QJsonDocument::fromJson(a.body).object().value(QStringLiteral("error"));
    // An error can be a text, an object or a list; the last two are shown as compact JSON. Status
    // 422 with the text "blank" reads "422: blank".
    QString reden = fout.isString() ? fout.toString()
                    : fout.isObject() || fout.isArray()
                        ? QString::fromUtf8(fout.isObject() ? QJsonDocument(fout.toObject()).toJson(QJsonDocument::Compact)
                                                            : QJsonDocument(fout.toArray()).toJson(QJsonDocument::Compact))
                        : QString();
    reden = sAntwoordInMelding(reden, {sAccessToken});
    QString status = QString::number(a.status);
    if (!reden.isEmpty()) status += QStringLiteral(": ") + reden;
    return sZonderSleutel(Melding::sTekst(426, {{u"[STATUS]", status}}));
}

// The map is emptied before anything can fail, so a failed call does not leave administrations of
// an earlier token on display.
void MoneyBirdAPI::GetAdministrationIDs() {
    dicIDs = TextMap();
    if (!bKanVragen()) return;
    const platform::HttpResponse a = verzoek("GET", QStringLiteral("/api/v2/administrations.json"));
    if (!a.ok()) {
        bError = true;
        sErrorMessage = sVerbindingsfout(a);
        return;
    }
    const QString body = QString::fromUtf8(a.body);
    // Tested before the status, so that a refused token gets this fixed text whatever status came
    // with it.
    if (body.contains(u"error", Qt::CaseInsensitive) && body.contains(u"access token invalid", Qt::CaseInsensitive)) {
        bError = true;
        sErrorMessage = QStringLiteral("access token invalid");
        return;
    }
    if (!bIs2xx(a.status)) {
        bError = true;
        sErrorMessage = sStatusfout(a);
        return;
    }
    bError = false;
    QString fout;
    if (!LeesMoneybirdLijst(a.body, QStringLiteral("name"), dicIDs, fout)) {
        bError = true;
        sErrorMessage = fout;
    }
}

// Fills `dicBankAccounts` with the accounts of the chosen administration, by their identifier.
void MoneyBirdAPI::GetFinancialAccounts() {
    dicBankAccounts = TextMap();
    // The id becomes part of the path as it stands, so only digits are let through.
    if (!bIsIdCijfers(sAdministrationID)) {
        bError = true;
        sErrorMessage = Melding::sTekst(428);
        return;
    }
    if (!bKanVragen()) return;
    const platform::HttpResponse a =
        verzoek("GET", QStringLiteral("/api/v2/") + sAdministrationID + QStringLiteral("/financial_accounts.json"));
    if (!a.ok()) {
        bError = true;
        sErrorMessage = sVerbindingsfout(a);
        return;
    }
    if (!bIs2xx(a.status)) {
        bError = true;
        sErrorMessage = sStatusfout(a);
        return;
    }
    QString fout;
    if (!LeesMoneybirdLijst(a.body, QStringLiteral("identifier"), dicBankAccounts, fout)) {
        bError = true;
        sErrorMessage = fout;
    }
}

// Posts `StatementLines` as one statement for `sFinancialAccountID`. After false, the caller must
// look at `bUitkomstOnbekend` before sending again, or the same statement could be booked twice.
bool MoneyBirdAPI::CreateBankStatement() {
    // Cleared before the first check, so an early return does not carry over the doubt of a
    // previous post.
    bUitkomstOnbekend = false;
    if (!bIsIdCijfers(sAdministrationID)) {
        bError = true;
        sErrorMessage = Melding::sTekst(428);
        return false;
    }
    if (!bKanVragen()) return false;
    const QByteArray body = sFinancialStatementJson(sAfschrReference, sFinancialAccountID, StatementLines);
    const platform::HttpResponse a = verzoek(
        "POST", QStringLiteral("/api/v2/") + sAdministrationID + QStringLiteral("/financial_statements.json"), body);
    if (!a.ok()) {
        bError = true;
        sErrorMessage = sVerbindingsfout(a);
        // A refused address sent nothing; a redirect is an answer that did not accept the statement.
        bUitkomstOnbekend =
            a.error != platform::HttpError::RefusedScheme && a.error != platform::HttpError::Redirected;
        return false;
    }
    if (bIs2xx(a.status)) return true;
    sErrorMessage = sStatusfout(a);
    // Status 0 tells nothing about acceptance, so the outcome is unknown, just as after a lost
    // connection; a real status such as 422 is a plain refusal.
    if (a.status == 0) {
        bError = true;
        bUitkomstOnbekend = true;
    }
    return false;
}
