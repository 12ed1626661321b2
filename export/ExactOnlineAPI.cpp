/*
 * Talks to the Exact Online REST service: obtains and renews OAuth tokens, reads divisions, ledger
 * accounts and bank journals, and posts a bank entry. The public operations build a path and go
 * through `verzoek`, which first has `bConnection` supply a valid token by reuse, refresh or
 * login, in that order. Listings run through `bLijst`, which follows next-page links and hands
 * records to a callback. Results land in members, with `bError` and `sErrorMessage` as the shared
 * outcome. `sAdministrationID` must hold a division before accounts, journals or entries are asked
 * for; `GetExactAdministration` fills it.
 */
#include "export/ExactOnlineAPI.h"

#include "core/Host.h"
#include "core/Meldingen.h"
#include "export/ServiceAnswers.h"
#include "export/Verbindingsreden.h"
#include "platform/HttpClient.h"
#include "settings/IniFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

// The hooks live in function-local statics, created at first use, so a client built early in the
// program's start finds an empty hook rather than an unconstructed one.
std::function<void(const QUrl&)>& standaardOpener() {
    static std::function<void(const QUrl&)> f;
    return f;
}
std::function<QString()>& standaardCodeVraag() {
    static std::function<QString()> f;
    return f;
}

// Encodes everything but letters, digits and - . _ ~ as UTF-8 percent codes, so a value cannot end
// its form field or query parameter early: "a b&c" becomes "a%20b%26c".
QByteArray enc(const QString& waarde) { return QUrl::toPercentEncoding(waarde); }

// A member as text: absent or null is empty, an integer its digits as the answer wrote them; any
// other number is empty.
QString sTekst(const JsonRecord& r, const QString& naam) {
    const QJsonValue v = r.value(naam);
    // Booleans are answered here, before `bId` is asked for the text of an id.
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    QString tekst;
    return r.bId(naam, tekst) ? tekst : QString();
}

// These names go to `JsonGetalTeksten` along with the answer. A listing callback that starts
// reading another member that may be a number needs that name added here.
const QSet<QString> kDivisieVelden = {QStringLiteral("CurrentDivision"), QStringLiteral("Code"), QStringLiteral("Description")};
const QSet<QString> kDagboekVelden = {QStringLiteral("Code"), QStringLiteral("BankAccountID"),
                                      QStringLiteral("BankAccountDescription")};

// The reason for a lifetime that gives no expiry the client can keep.
QString sOnbruikbareLevensduur(qint64 seconden) {
    return Melding::sTekst(414, {{u"[WAARDE]", QString::number(seconden)}});
}

// A next-page link as it goes into a message: visible, and not endless.
QString sLinkInMelding(const QString& link) {
    // A link of 250 characters comes out as its first 200 plus an ellipsis; one of exactly 200
    // stays whole.
    constexpr qsizetype kLengte = 200;
    return Melding::sZichtbaar(link.size() > kLengte ? link.left(kLengte) + QChar(0x2026) : link);
}

}  // namespace

// Affects clients constructed afterwards; an existing client keeps the copies its constructor
// took.
void ExactOnlineAPI::setLoginHooks(std::function<void(const QUrl&)> open, std::function<QString()> ask) {
    standaardOpener() = std::move(open);
    standaardCodeVraag() = std::move(ask);
}

// The client identity and the tokens start empty; the caller supplies them with `SETclientAPP` and
// `SETtokens` before the first request.
ExactOnlineAPI::ExactOnlineAPI()
    : host(standaardHost()), sCallback(standaardCallback()), openBrowser(standaardOpener()),
      askCode(standaardCodeVraag()) {}

QUrl ExactOnlineAPI::standaardHost() {
    // Trimming comes before the test, so a setting of blanks alone also falls back to the public
    // server.
    const QString ingesteld = Conversie::sINIlees(QStringLiteral("EXACTHOST"), 1).trimmed();
    return QUrl(ingesteld.isEmpty() ? QStringLiteral("https://start.exactonline.nl") : ingesteld);
}

QString ExactOnlineAPI::standaardCallback() { return Conversie::sINIlees(QStringLiteral("EXACTCALLBACK"), 1).trimmed(); }

// The three outputs are filled even when the result is false, and an empty callback address makes
// it false as well.
bool ExactOnlineAPI::leesClientIdentiteit(QString& sClientID, QString& sRedirect, QString& sSecret) {
    sClientID = Conversie::sINIlees(QStringLiteral("EXACTCLIENTID"), 1).trimmed();
    sSecret = Conversie::sINIlees(QStringLiteral("EXACTCLIENTSECRET"), 1).trimmed();
    sRedirect = standaardCallback();
    return !sClientID.isEmpty() && !sSecret.isEmpty() && !sRedirect.isEmpty();
}

QString ExactOnlineAPI::sExpiryText(const QDateTime& moment) { return moment.toString(kTokenVervalFormaat); }

// Sets the redirect address of the login only; the refresh sends `sCallback`, which this leaves
// alone.
void ExactOnlineAPI::SETclientAPP(const QString& sClientID, const QString& sRedirect, const QString& sSecret) {
    clientID = sClientID;
    redirectURI = sRedirect;
    clientSecret = sSecret;
}

// Loads a token set without calling `tokensChanged`, unlike `zetTokens`, so putting back stored
// tokens does not trigger another save.
void ExactOnlineAPI::SETtokens(const QString& sAccess, const QString& sRefresh, const QString& sExpire) {
    CurrentToken = {sAccess, sRefresh, sExpire};
}

// Both login and refresh end here. The member is replaced before the hook runs, so a hook that
// looks at the client already sees the new set.
void ExactOnlineAPI::zetTokens(const TokenInfo& t) {
    CurrentToken = t;
    if (tokensChanged) tokensChanged(CurrentToken);
}

// Built anew at each call, so that a message made after a refresh is filtered on the tokens held
// at that moment.
QStringList ExactOnlineAPI::geheimen() const { return {CurrentToken.AccessToken, CurrentToken.RefreshToken, clientSecret}; }

QString ExactOnlineAPI::sZonderTokens(QString tekst) const { return sZonderGeheimen(tekst, geheimen()); }

// Reads the expiry back in the format `sExpiryText` writes. An empty expiry does not parse, so a
// client without tokens counts as expired; the exact second of expiry does too.
bool ExactOnlineAPI::IsTokenValid() const {
    const QDateTime verval = QDateTime::fromString(CurrentToken.ExpireDateTime, kTokenVervalFormaat);
    if (!verval.isValid()) return false;
    return clock() < verval;
}

QUrl ExactOnlineAPI::authorisationUrl() const {
    QString basis = host.toString();
    while (basis.endsWith(u'/')) basis.chop(1);
    // The values are already percent-encoded by `enc`, so the address is parsed as encoded text.
    // `state` must have been set before this is called, or the answer cannot be matched to this
    // login.
    const QByteArray adres = basis.toUtf8() + "/api/oauth2/auth?client_id=" + enc(clientID) + "&redirect_uri=" +
                             enc(redirectURI) + "&response_type=code&state=" + enc(state);
    return QUrl::fromEncoded(adres);
}

// Posts a form to the token address and returns the raw answer. It sets no error members: login
// and refresh each word their own failure. It also does not go through `verzoek`, which would ask
// `bConnection` for a token and come back here.
platform::HttpResponse ExactOnlineAPI::tokenVerzoek(const QByteArray& form) const {
    platform::HttpRequest r;
    r.method = "POST";
    QString basis = host.toString();
    while (basis.endsWith(u'/')) basis.chop(1);
    r.url = QUrl(basis + QStringLiteral("/api/oauth2/token"));
    r.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    r.body = form;
    r.deadlineMs = iTokenDeadlineMs;
    return platform::httpRequest(r);
}

// Runs one login from start to end: opens the browser, waits for the pasted text, exchanges the
// code for tokens and stores them. On failure the old token set stays and `sErrorMessage` holds
// the reason; success shows as an empty `sErrorMessage` and a new `CurrentToken`.
void ExactOnlineAPI::ShowinlogUser() {
    sErrorMessage.clear();
    // Two random 64-bit numbers as hexadecimal, each padded to 16 digits, so `state` always has 32
    // characters: a draw of 255 gives "00000000000000ff".
    const QByteArray willekeurig = QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0') +
                                   QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    state = QString::fromLatin1(willekeurig);
    // The new `state` must be in place by now, because `authorisationUrl` puts it in the address.
    if (openBrowser) openBrowser(authorisationUrl());
    const GeplakteCode geplakt = LeesGeplakteCode(askCode ? askCode() : QString());
    // A pasted address is checked in a fixed order and the first failing check gives the message:
    // ambiguous, no state, another login's state, no code. A missing code is thus reported only
    // once the state matches.
    if (geplakt.bAdres) {
        QString fout;
        if (!geplakt.bEenduidig)
            fout = Melding::sTekst(432);
        else if (!geplakt.bHeeftState)
            fout = Melding::sTekst(433);
        else if (geplakt.state != state)
            fout = Melding::sTekst(434);
        else if (geplakt.code.isEmpty())
            fout = Melding::sTekst(435);
        if (!fout.isEmpty()) {
            bError = true;
            sErrorMessage = fout;
            // Notes that the user has already seen this reason in the box shown next. The leading
            // `::` there picks the global function, since the member `host` hides it.
            sGemeld = fout;
            ::host().message(fout);
            return;
        }
    }
    const QString code = geplakt.code;
    // Reached with an empty code when the user pasted nothing or no `askCode` hook is set; this
    // gives a reason but shows no box.
    if (code.isEmpty()) {
        bError = true;
        sErrorMessage = Melding::sTekst(436);
        return;
    }
    const QByteArray form = "grant_type=authorization_code&code=" + enc(code) + "&redirect_uri=" + enc(redirectURI) +
                            "&client_id=" + enc(clientID) + "&client_secret=" + enc(clientSecret);
    const platform::HttpResponse a = tokenVerzoek(form);
    if (!a.ok()) {
        bError = true;
        sErrorMessage = sZonderTokens(Melding::sTekst(1275, {wVerbindingsreden(u"[FOUT]", a, geheimen())}));
        sGemeld = sErrorMessage;
        ::host().message(sErrorMessage);
        return;
    }
    // A body that is no JSON object yields an empty object here, so both tokens come out empty and
    // the next check refuses it.
    const QJsonObject o = QJsonDocument::fromJson(a.body).object();
    const QString toegang = o.value(QStringLiteral("access_token")).toString();
    const QString vernieuw = o.value(QStringLiteral("refresh_token")).toString();
    qint64 seconden = 0;
    // The HTTP status is not tested separately: an answer lacking a token or a readable lifetime
    // is refused whatever its status, and the status goes into the message.
    if (toegang.isEmpty() || vernieuw.isEmpty() || !bLeesSeconden(o.value(QStringLiteral("expires_in")), seconden)) {
        bError = true;
        sErrorMessage = Melding::sTekst(437, {{u"[STATUS]", QString::number(a.status)}});
        return;
    }
    // An expiry that does not read back would count as expired before every request.
    const QString verval = sTokenVerval(clock(), seconden, 29);
    if (verval.isEmpty()) {
        bError = true;
        sErrorMessage = sOnbruikbareLevensduur(seconden);
        return;
    }
    zetTokens({toegang, vernieuw, verval});
}

// Swaps the refresh token for a new set without user action. False leaves the current set
// untouched and does not set `bError`, because `bConnection` can still fall back on a login.
bool ExactOnlineAPI::RefreshAccessToken() {
    if (CurrentToken.RefreshToken.isEmpty()) return false;
    const QByteArray form = "grant_type=refresh_token&refresh_token=" + enc(CurrentToken.RefreshToken) +
                            "&redirect_uri=" + enc(sCallback) + "&client_id=" + enc(clientID) +
                            "&client_secret=" + enc(clientSecret);
    const platform::HttpResponse a = tokenVerzoek(form);
    if (!a.ok()) {
        sErrorMessage = sZonderTokens(Melding::sTekst(1276, {wVerbindingsreden(u"[FOUT]", a, geheimen())}));
        return false;
    }
    const QString tekst = QString::fromUtf8(a.body);
    // Both phrases must occur for this message. With only one of them the answer goes on to the
    // JSON checks below, where it fails if a field is missing.
    if (tekst.contains(u"invalid_grant", Qt::CaseInsensitive) &&
        tekst.contains(u"invalid or empty chainId", Qt::CaseInsensitive)) {
        sErrorMessage = QStringLiteral("De token is ongeldig of er ontbreekt een chainId. Nieuwe login vereist.");
        return false;
    }
    QJsonParseError fout;
    const QJsonDocument doc = QJsonDocument::fromJson(a.body, &fout);
    if (fout.error != QJsonParseError::NoError || !doc.isObject()) {
        sErrorMessage = Melding::sTekst(1276, {Melding::wTekst(u"[FOUT]", 1278)});
        return false;
    }
    const QJsonObject o = doc.object();
    const QString toegang = o.value(QStringLiteral("access_token")).toString();
    const QString vernieuw = o.value(QStringLiteral("refresh_token")).toString();
    qint64 seconden = 0;
    const bool bSec = bLeesSeconden(o.value(QStringLiteral("expires_in")), seconden);
    // The set changes only as a whole.
    if (toegang.isEmpty() || vernieuw.isEmpty() || !bSec) {
        // Names the first field that is missing, in this order: with both tokens present and no
        // readable lifetime, the message names expires_in.
        const char* ontbreekt = toegang.isEmpty() ? "access_token" : vernieuw.isEmpty() ? "refresh_token" : "expires_in";
        sErrorMessage =
            Melding::sTekst(1276, {Melding::wTekst(u"[FOUT]", 1279, {{u"[VELD]", QLatin1String(ontbreekt)}})});
        return false;
    }
    const QString verval = sTokenVerval(clock(), seconden, 0);
    if (verval.isEmpty()) {
        sErrorMessage = sOnbruikbareLevensduur(seconden);
        return false;
    }
    // The refresh token is replaced along with the access token, so the next refresh uses the one
    // just received.
    zetTokens({toegang, vernieuw, verval});
    return true;
}

// Makes sure a valid token is held, trying the cheapest way first: the current one, a refresh,
// then a login that involves the user. It can therefore block on dialogs in the middle of any
// request.
bool ExactOnlineAPI::bConnection() {
    if (IsTokenValid()) return true;
    if (RefreshAccessToken()) return true;
    ::host().message(QStringLiteral("Token kon niet vernieuwd worden, opnieuw inloggen vereist."));
    // Kept aside because `ShowinlogUser` empties `sErrorMessage`; it is the fallback reason when
    // the login gives none itself.
    const QString reden = sErrorMessage;
    const QString oudeToken = CurrentToken.AccessToken;
    ShowinlogUser();
    if (IsTokenValid()) return true;
    // The login brought a different token without an error, yet it does not count as valid by
    // `clock`. Without this case the old refresh reason would be shown for a login that did go
    // through.
    if (sErrorMessage.isEmpty() && CurrentToken.AccessToken != oudeToken)
        sErrorMessage = Melding::sTekst(438);
    if (sErrorMessage.isEmpty()) sErrorMessage = reden;
    if (sErrorMessage.isEmpty()) sErrorMessage = Melding::sTekst(439);
    return false;
}

// Sends one API request and returns the answer text. A GET returns empty on failure; a rejected
// POST may still return its text, so a caller posting must look at `bError` and not at the result.
QString ExactOnlineAPI::verzoek(const QByteArray& methode, const QString& pad, const QByteArray& body, int deadlineMs,
                               bool bPost) {
    if (!bConnection()) {
        bError = true;
        return {};
    }
    // The token goes into a header line, where a control character such as a line break could end
    // that line early; such a token stops the request before anything is sent.
    for (const QChar c : CurrentToken.AccessToken) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            bError = true;
            sErrorMessage = Melding::sTekst(440);
            return {};
        }
    }
    platform::HttpRequest r;
    r.method = methode;
    QString basis = host.toString();
    while (basis.endsWith(u'/')) basis.chop(1);
    // `pad` must arrive percent-encoded and without a leading slash: "current/Me" is appended
    // directly after "/api/v1/".
    r.url = QUrl::fromEncoded(basis.toUtf8() + "/api/v1/" + pad.toUtf8());
    r.headers = {{"Authorization", "Bearer " + CurrentToken.AccessToken.toUtf8()}, {"Accept", "application/json"}};
    if (bPost) r.headers.append(QPair<QByteArray, QByteArray>("Content-Type", "application/json"));
    r.body = body;
    r.deadlineMs = deadlineMs;
    const platform::HttpResponse a = platform::httpRequest(r);
    if (!a.ok()) {
        // Only a post can leave an unknown outcome. A refused scheme or a redirect counts as not
        // booked; after any other failure, such as a timeout, the entry may exist, so sending it
        // again could book it twice.
        bError = true;
        bUitkomstOnbekend =
            bPost && a.error != platform::HttpError::RefusedScheme && a.error != platform::HttpError::Redirected;
        sErrorMessage = sZonderTokens(sVerbindingsfout(QStringLiteral("Exact Online"), a, geheimen()));
        return {};
    }
    bError = false;
    const QString tekst = QString::fromUtf8(a.body);
    // A post counts as accepted only with 201 Created, so a 200 is a failure there, while a read
    // takes the whole 2xx range.
    const bool bAanvaard = bPost ? a.status == 201 : a.status >= 200 && a.status <= 299;
    if (!bAanvaard) {
        bError = true;
        sErrorMessage = QStringLiteral("HTTPStatus = %1 ").arg(a.status);
    }
    // Looks at the text as well as the status: an answer of 200 that holds an error member still
    // fails. After a bad status this more telling reason replaces the bare status number.
    if (tekst.contains(u"\"error\":", Qt::CaseInsensitive)) {
        bError = true;
        sErrorMessage = QStringLiteral("API geeft fout: ") + sAntwoordInMelding(tekst, geheimen());
        return {};
    }
    if (!bAanvaard && !bPost) return {};
    return tekst;
}

// `pad` already contains the query; the text returned is empty on any failure, with the reason in
// `sErrorMessage`.
QString ExactOnlineAPI::sGETrequest(const QString& pad) { return verzoek("GET", pad, {}, iReadDeadlineMs, false); }

QString ExactOnlineAPI::sPOSTrequest(const QString& pad, const QString& body) {
    return verzoek("POST", pad, body.toUtf8(), iPostDeadlineMs, true);
}

// Called when a read returned no text. A reason already set by `verzoek` is kept.
void ExactOnlineAPI::LeegAntwoord() {
    bError = true;
    // A read that went through but brought no text is a failure with a reason all the same.
    if (sErrorMessage.isEmpty()) sErrorMessage = Melding::sTekst(441);
}

// The division is pasted into request paths without encoding, so anything but digits is refused
// before a path is built from it.
bool ExactOnlineAPI::bDivisieOk() {
    if (bIsIdCijfers(sAdministrationID)) return true;
    bError = true;
    sErrorMessage = Melding::sTekst(442);
    return false;
}

// Reads every record of a listing, following the further pages the answer points to.
bool ExactOnlineAPI::bLijst(const QString& eerstePad, const QSet<QString>& namen,
                            const std::function<void(const JsonRecord&)>& perRecord) {
    QString basis = host.toString();
    while (basis.endsWith(u'/')) basis.chop(1);
    const QString api = basis + QStringLiteral("/api/v1/");
    QString pad = eerstePad;
    // `perRecord` runs as the pages come in, so it may already have seen records when a later page
    // fails. Callers therefore collect into a local map and take it over only when this returns
    // true.
    QSet<QString> gelezen;  // the pages asked for, so that a link back ends the listing at once
    for (int pagina = 0; pagina < iMaxPages; ++pagina) {
        gelezen.insert(pad);
        const QByteArray antwoord = sGETrequest(pad).toUtf8();
        if (antwoord.isEmpty()) {
            LeegAntwoord();
            return false;
        }
        QJsonParseError fout;
        const QJsonDocument doc = QJsonDocument::fromJson(antwoord, &fout);
        const QJsonObject d = doc.object().value(QStringLiteral("d")).toObject();
        if (fout.error != QJsonParseError::NoError || !d.value(QStringLiteral("results")).isArray()) {
            bError = true;
            sErrorMessage = fout.error != QJsonParseError::NoError
                                ? Melding::sTekst(443, {{u"[FOUT]", fout.errorString()}})
                                : Melding::sTekst(444);
            return false;
        }
        // Works on the raw answer beside the parsed document, because parsing turns a long number
        // into a numeric value that can lose digits. The records point to this object, which lives
        // for one page: a callback must not keep a record.
        const JsonGetalTeksten getallen(antwoord, namen);
        const QJsonArray resultaten = d.value(QStringLiteral("results")).toArray();
        for (qsizetype k = 0; k < resultaten.size(); ++k)
            perRecord({resultaten.at(k).toObject(), &getallen, QStringLiteral("/d/results/") + QString::number(k)});
        // A missing or empty link marks the last page and is the only successful way out.
        const QString volgende = d.value(QStringLiteral("__next")).toString();
        if (volgende.isEmpty()) return true;
        // Only a page of the same interface is asked for, read as the server reads it: the token goes
        // nowhere else.
        switch (LeesVervolgLink(volgende, api, pad)) {
            // `LeesVervolgLink` has put the path of the next page in `pad`; the repeat check below
            // and the next request both use it.
            case Vervolg::Binnen:
                break;
            case Vervolg::AnderAdres:
                bError = true;
                sErrorMessage = Melding::sTekst(445);
                return false;
            case Vervolg::Buiten:
                bError = true;
                sErrorMessage = Melding::sTekst(
                    415, {{u"[API]", Melding::sZichtbaar(api)}, {u"[ADRES]", sLinkInMelding(volgende)}});
                return false;
        }
        // If page 1 leads to page 2 and page 2 back to page 1, the listing stops here instead of
        // asking page 1 again.
        if (gelezen.contains(pad)) {
            bError = true;
            sErrorMessage = Melding::sTekst(446);
            return false;
        }
    }
    // The page limit was reached while there was still a next page. This is an error, so that a
    // cut-off listing is not taken for a full one.
    bError = true;
    sErrorMessage = Melding::sTekst(447, {{u"[AANTAL]", QString::number(iMaxPages)}});
    return false;
}

// Finds the user's current division first, since the list of divisions is asked for under its
// number. If that second listing fails, `sAdministrationID` is already set while `dicIDs` stays
// empty.
void ExactOnlineAPI::GetExactAdministration() {
    sErrorMessage.clear();
    dicIDs = TextMap();
    QString divisie;
    bool eerste = true;
    bool bExact = true;  // every id was read as the service wrote it
    if (!bLijst(QStringLiteral("current/Me?$select=CurrentDivision"), kDivisieVelden, [&](const JsonRecord& r) {
            // Only the first record decides the division; later ones are ignored.
            if (eerste) bExact = r.bId(QStringLiteral("CurrentDivision"), divisie);
            eerste = false;
        }))
        return;
    if (!bExact) {
        bError = true;
        sErrorMessage = Melding::sTekst(448, {{u"[VELD]", QStringLiteral("current/Me: CurrentDivision")}});
        return;
    }
    // With no record at all `divisie` is still empty and converts to 0, so it is refused here, as
    // is a number too large for 64 bits.
    if (!bIsIdCijfers(divisie) || divisie.toLongLong() < 1) {
        bError = true;
        sErrorMessage = Melding::sTekst(449);
        return;
    }
    sAdministrationID = divisie;
    TextMap gelezen;
    if (!bLijst(sAdministrationID + QStringLiteral("/hrm/Divisions?$select=Code,Description"), kDivisieVelden,
                [&](const JsonRecord& r) {
            QString code;
            if (!r.bId(QStringLiteral("Code"), code)) {
                // One unreadable code makes the whole list fail afterwards; the remaining records
                // are still walked through, but `gelezen` is then dropped.
                bExact = false;
                return;
            }
            const QString omschrijving = sTekst(r, QStringLiteral("Description"));
            // A division without a code or a description is left out without an error.
            if (!code.isEmpty() && !omschrijving.isEmpty()) gelezen.insert(code, omschrijving);
        }))
        return;
    if (!bExact) {
        bError = true;
        sErrorMessage = Melding::sTekst(448, {{u"[VELD]", QStringLiteral("hrm/Divisions: Code")}});
        return;
    }
    dicIDs = gelezen;
    bError = false;
}

// Looks up the id of a ledger account by its code. An empty result has two meanings: with `bError`
// false there is no such account, with `bError` true the lookup failed.
QString ExactOnlineAPI::sGetExactAccID(const QString& sCode) {
    sErrorMessage.clear();
    if (!bDivisieOk()) return {};
    // A quote inside a filter text is written twice: code A'1 gives Code eq 'A''1'. The whole
    // filter is percent-encoded afterwards, because `verzoek` expects an encoded path.
    QString filter = QStringLiteral("Code eq '") + QString(sCode).replace(u'\'', QStringLiteral("''")) + u'\'';
    const QString antwoord =
        sGETrequest(sAdministrationID + QStringLiteral("/financial/GLAccounts?$filter=") + QString::fromLatin1(enc(filter)));
    if (antwoord.isEmpty()) {
        LeegAntwoord();
        return {};
    }
    QJsonParseError fout;
    const QJsonDocument doc = QJsonDocument::fromJson(antwoord.toUtf8(), &fout);
    const QJsonValue resultaten = doc.object().value(QStringLiteral("d")).toObject().value(QStringLiteral("results"));
    if (fout.error != QJsonParseError::NoError || !resultaten.isArray()) {
        bError = true;
        sErrorMessage = Melding::sTekst(451, {{u"[CODE]", sCode}});
        return {};
    }
    bError = false;
    const QJsonArray lijst = resultaten.toArray();
    if (lijst.isEmpty()) return {};
    const JsonGetalTeksten getallen(antwoord.toUtf8(), {QStringLiteral("ID")});
    // The first match is used; the path names its place in the answer, so it must agree with
    // `lijst.first()`.
    const QString id = sTekst({lijst.first().toObject(), &getallen, QStringLiteral("/d/results/0")}, QStringLiteral("ID"));
    if (id.isEmpty()) {
        bError = true;
        sErrorMessage = Melding::sTekst(452, {{u"[CODE]", sCode}});
    }
    return id;
}

// Fills the journals that can take a statement. The map is emptied first, so after a failure it
// does not show accounts of an earlier division.
void ExactOnlineAPI::GetExactBankaccounts() {
    sErrorMessage.clear();
    dicBankAccounts = TextMap();
    if (!bDivisieOk()) return;
    TextMap gelezen;
    bool bExact = true;  // every journal code was read as the service wrote it
    if (!bLijst(sAdministrationID + QStringLiteral("/financial/Journals?$select=ID,BankAccountDescription,"
                                                   "BankAccountIBAN,BankAccountID,BankName,Description,Type,"
                                                   "GLAccountCode,Code"),
                kDagboekVelden, [&](const JsonRecord& r) {
                    // Journals without a linked bank account, such as a sales journal, are passed
                    // over.
                    if (sTekst(r, QStringLiteral("BankAccountID")).isEmpty()) return;
                    QString code;
                    if (!r.bId(QStringLiteral("Code"), code)) bExact = false;
                    else gelezen.insert(code, sTekst(r, QStringLiteral("BankAccountDescription")));
                }))
        return;
    if (!bExact) {
        bError = true;
        sErrorMessage = Melding::sTekst(448, {{u"[VELD]", QStringLiteral("financial/Journals: Code")}});
        return;
    }
    dicBankAccounts = gelezen;
    bError = false;
}

// Posts `StatementLines` as one bank entry to journal `sJournalCode`, both set by the caller
// beforehand. After false, `bUitkomstOnbekend` tells whether the entry may have arrived all the
// same.
bool ExactOnlineAPI::CreateBankStatement(const QString& sCurrency) {
    sErrorMessage.clear();
    bUitkomstOnbekend = false;
    if (!bDivisieOk()) return false;
    QString rekening = sGetExactAccID(QStringLiteral("20600"));
    // The second lookup empties `sErrorMessage`, so the first reason is saved. When both come back
    // empty, the second lookup's reason goes first, then this one, then the general message.
    const QString eersteReden = sErrorMessage;
    if (rekening.isEmpty()) rekening = sGetExactAccID(QStringLiteral("1290"));
    if (rekening.isEmpty()) {
        if (sErrorMessage.isEmpty()) sErrorMessage = eersteReden;
        if (sErrorMessage.isEmpty())
            sErrorMessage = Melding::sTekst(454, {{u"[DIVISIE]", sAdministrationID}});
        bError = true;
        return false;
    }
    QJsonArray regels;
    for (const BankStatementLine& l : StatementLines) {
        QJsonObject r;
        r.insert(QStringLiteral("Date"), l.sDatum.text());
        // The amount goes out as text with two decimals, so -12.5 is sent as "-12.50" and no
        // binary rounding shows in the JSON.
        r.insert(QStringLiteral("AmountFC"), sBedragTekst(l.dBedrag));
        r.insert(QStringLiteral("GLAccount"), rekening);
        if (!l.sTegrek.isEmpty()) r.insert(QStringLiteral("Notes"), l.sTegrek.text());
        r.insert(QStringLiteral("Description"),
                 l.sNaam.isEmpty() ? l.sOmschr.text() : l.sNaam.text() + u' ' + l.sOmschr.text());
        regels.append(r);
    }
    QJsonObject body;
    body.insert(QStringLiteral("JournalCode"), sJournalCode);
    body.insert(QStringLiteral("Currency"), sCurrency);
    body.insert(QStringLiteral("BankEntryLines"), regels);
    // The returned text is ignored; `verzoek` leaves the verdict in `bError`, which the return
    // below reads.
    sPOSTrequest(sAdministrationID + QStringLiteral("/financialtransaction/BankEntries"),
                 QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    return !bError;
}
