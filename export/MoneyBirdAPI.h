#pragma once

#include "export/BankStatementLine.h"
#include "export/TextMap.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace platform {
struct HttpResponse;
}

// The client of the Moneybird REST interface, version 2: the administrations a key reaches, the
// financial accounts of one administration, and a new financial statement. The caller sets the
// inputs, calls one operation and reads the outcome; the client shows nothing and stores nothing.
class MoneyBirdAPI {
public:
    MoneyBirdAPI();

    QString sAccessToken;     // the API key, sent as a bearer token
    TextMap dicIDs;           // administration id -> name, new at each GetAdministrationIDs
    QString sAdministrationID;
    TextMap dicBankAccounts;  // financial account id -> identifier, new at each GetFinancialAccounts
    QString sAfschrReference;
    QString sFinancialAccountID;
    QList<BankStatementLine> StatementLines;
    QString sErrorMessage;    // the reason of the last failure; never holds the key
    bool bError = false;
    // After CreateBankStatement failed: the request went out but no status came back, so the
    // statement may have been created.
    bool bUitkomstOnbekend = false;

    QUrl host;                 // the API host; the setting MONEYBIRDHOST or the public host
    int iDeadlineMs = 30000;  // per request, for the whole exchange

    void GetAdministrationIDs();
    void GetFinancialAccounts();
    bool CreateBankStatement();

    static QUrl standaardHost();

private:
    bool bKanVragen();
    platform::HttpResponse verzoek(const QByteArray& methode, const QString& pad, const QByteArray& body = {}) const;
    QString sVerbindingsfout(const platform::HttpResponse& antwoord) const;
    QString sStatusfout(const platform::HttpResponse& antwoord) const;
    QString sZonderSleutel(QString tekst) const;
};
