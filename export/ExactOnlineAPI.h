#pragma once

#include "export/BankStatementLine.h"
#include "export/TextMap.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform {
struct HttpResponse;
}
struct JsonRecord;

// The client of the Exact Online REST interface with OAuth 2: login with a pasted authorisation
// code, token refresh, divisions, general-ledger accounts, bank journals and the posting of a bank
// entry. The caller sets the inputs, calls one operation and reads the outcome; the tokens leave the
// client only through `CurrentToken` (and the change hook), never through a message.
class ExactOnlineAPI {
public:
    struct TokenInfo {
        QString AccessToken;
        QString RefreshToken;
        QString ExpireDateTime;  // local, yyyy-MM-dd HH:mm:ss
    };

    ExactOnlineAPI();

    QString clientID;
    QString redirectURI;
    QString state;  // fresh random text per login
    QString clientSecret;
    TokenInfo CurrentToken;
    bool bError = false;
    TextMap dicIDs;           // division code -> description
    QString sErrorMessage;    // reason of the last failure; emptied when an operation starts
    QString sGemeld;          // the reason the client showed in a message box itself
    QString sAdministrationID;
    TextMap dicBankAccounts;  // journal code -> bank-account description
    QString sJournalCode;
    QList<BankStatementLine> StatementLines;

    QUrl host;                // the Exact Online server; setting EXACTHOST or the public host
    QString sCallback;        // the callback address of the refresh; setting EXACTCALLBACK
    int iReadDeadlineMs = 30000;
    int iPostDeadlineMs = 90000;
    int iTokenDeadlineMs = 30000;
    int iMaxPages = 100;      // pages followed per listing

    // The clock the expiry is judged and computed by (local time).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Called whenever the token set changed, so that it can be stored at once.
    std::function<void(const TokenInfo&)> tokensChanged;
    // The browser login: opening the address, and the code the user pasted (empty: none).
    std::function<void(const QUrl&)> openBrowser;
    std::function<QString()> askCode;
    // The login hooks every new client starts with (the windows install them).
    static void setLoginHooks(std::function<void(const QUrl&)> open, std::function<QString()> ask);

    // After CreateBankStatement failed: the post went out but no answer came, so it may have arrived.
    bool bUitkomstOnbekend = false;

    void ShowinlogUser();
    void SETclientAPP(const QString& sClientID, const QString& sRedirect, const QString& sSecret);
    bool RefreshAccessToken();
    // True while now lies before the expiry; an unreadable expiry counts as expired.
    bool IsTokenValid() const;
    void SETtokens(const QString& sAccess, const QString& sRefresh, const QString& sExpire);
    bool bConnection();
    void GetExactAdministration();
    void GetExactBankaccounts();
    bool CreateBankStatement(const QString& sCurrency);
    QString sGetExactAccID(const QString& sCode);

    // The login address of this login (state included).
    QUrl authorisationUrl() const;

    static QUrl standaardHost();
    static QString standaardCallback();
    // The program's client identity from the settings; false when id or secret is missing.
    static bool leesClientIdentiteit(QString& sClientID, QString& sRedirect, QString& sSecret);
    static QString sExpiryText(const QDateTime& moment);

private:
    QString sGETrequest(const QString& pad);
    QString sPOSTrequest(const QString& pad, const QString& body);
    QString verzoek(const QByteArray& methode, const QString& pad, const QByteArray& body, int deadlineMs, bool bPost);
    platform::HttpResponse tokenVerzoek(const QByteArray& form) const;
    // `namen`: the members whose numbers the records read.
    bool bLijst(const QString& pad, const QSet<QString>& namen, const std::function<void(const JsonRecord&)>& perRecord);
    bool bDivisieOk();
    void LeegAntwoord();
    void zetTokens(const TokenInfo& t);
    QString sZonderTokens(QString tekst) const;
    // The tokens and the client secret, which never reach a message.
    QStringList geheimen() const;
};
