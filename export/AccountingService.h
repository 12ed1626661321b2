#pragma once

#include "export/BankStatementLine.h"
#include "export/TextMap.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// What the export windows ask of an online accounting service, whichever it is. A service is made
// for one stored or new connection and keeps its credentials; a request runs to its end (or its
// deadline) before the call returns.

// What a connection row holds for its service: the API key (Moneybird) or the OAuth tokens.
struct ApiCredentials {
    QString sToken;
    QString sRefresh;
    QString sExpire;
};

struct SendResult {
    enum Outcome {
        Accepted,  // the service created the statement
        Rejected,  // not created (or not sent at all); `reason` says why
        Unknown,   // no answer in time after sending: the statement may have arrived
    };
    Outcome outcome = Rejected;
    QString reason;
    QString warning;  // after acceptance: something the user should know
};

class AccountingService {
public:
    virtual ~AccountingService() = default;

    // "Moneybird" or "Exact Online", as stored in ApiType.
    virtual QString apiType() const = 0;

    // Proves the credentials of a new connection before it is stored. False with the reason (may
    // be empty when the service already told the user).
    virtual bool authorise(QString& reason) = 0;

    // The administrations the credentials reach: id to shown name, in the service's order. False
    // with the reason when they could not be read.
    virtual bool administrations(TextMap& uit, QString& reason) = 0;

    // The bank accounts of an administration: id to shown text. False with the reason when they
    // could not be read (then `uit` is empty: a part of a listing is no listing).
    virtual bool bankAccounts(const QString& administration, TextMap& uit, QString& reason) = 0;

    // Posts the lines as one bank statement in `currency` (ISO code) to the account.
    virtual SendResult sendStatement(const QString& administration, const QString& account,
                                     const QList<BankStatementLine>& lines, const QString& currency) = 0;

    const ApiCredentials& credentials() const { return credentials_; }
    // Called whenever the service renewed its credentials, so that they are stored at once.
    void onCredentialsChanged(std::function<void(const ApiCredentials&)> f) { credentialsChanged_ = std::move(f); }

protected:
    explicit AccountingService(ApiCredentials credentials) : credentials_(std::move(credentials)) {}
    void setCredentials(const ApiCredentials& c) {
        credentials_ = c;
        if (credentialsChanged_) credentialsChanged_(credentials_);
    }

private:
    ApiCredentials credentials_;
    std::function<void(const ApiCredentials&)> credentialsChanged_;
};

// The service of a connection type, or none for a type the program does not serve.
std::unique_ptr<AccountingService> makeAccountingService(const QString& sAPItype, const ApiCredentials& credentials);
