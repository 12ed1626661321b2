/*
 * Puts two accounting APIs behind one interface, chosen by the type text of the connection. Each
 * call hands its input to an API client, runs the request and turns the client's error state into
 * false with a reason, or into a SendResult. Sending keeps a refused statement apart from one
 * whose outcome is unknown, because the latter may have arrived.
 */
#include "export/AccountingService.h"

#include "core/Conversie.h"
#include "export/ExactOnlineAPI.h"
#include "export/MoneyBirdAPI.h"
#include "settings/StatementNumber.h"

namespace {

// Moneybird: the connection's API key; every step uses a client of its own. A statement carries
// the statement number, which advances only once Moneybird has accepted the statement.
class MoneybirdService : public AccountingService {
public:
    explicit MoneybirdService(ApiCredentials c) : AccountingService(std::move(c)) {}

    QString apiType() const override { return QStringLiteral("Moneybird"); }

    bool authorise(QString& reason) override {
        TextMap ignored;
        // Reading the administrations is the proof that the key works; the list itself is dropped.
        return administrations(ignored, reason);
    }

    bool administrations(TextMap& uit, QString& reason) override {
        MoneyBirdAPI client = nieuweClient();
        client.GetAdministrationIDs();
        if (client.bError) {
            reason = client.sErrorMessage;
            return false;
        }
        uit = client.dicIDs;
        return true;
    }

    bool bankAccounts(const QString& administration, TextMap& uit, QString& reason) override {
        MoneyBirdAPI client = nieuweClient();
        client.sAdministrationID = administration;
        client.GetFinancialAccounts();
        // Emptied before the error check, so that a failed listing leaves no earlier or partial
        // accounts with the caller.
        uit = TextMap();
        if (client.bError) {
            reason = client.sErrorMessage;
            return false;
        }
        uit = client.dicBankAccounts;
        return true;
    }

    SendResult sendStatement(const QString& administration, const QString& account,
                             const QList<BankStatementLine>& lines, const QString&) override {
        MoneyBirdAPI client = nieuweClient();
        client.sAdministrationID = administration;
        client.sFinancialAccountID = account;
        qint64 nummer = 0;
        bool ok = false;
        // Only proposes the number; BevestigAfschriftnummer makes it final after acceptance. When
        // no number can be had, nothing is sent.
        client.sAfschrReference = Conversie::sVolgendAfschriftnummer(5, &nummer, &ok);
        if (!ok) return {SendResult::Rejected, Conversie::sTaalTeksten[493], {}};
        client.StatementLines = lines;
        if (client.CreateBankStatement()) {
            SendResult r{SendResult::Accepted, {}, {}};
            // The statement already exists at the service, so a number that cannot be confirmed
            // gives a warning and the outcome stays Accepted. Reporting a failure here would
            // invite a second sending.
            if (!Conversie::BevestigAfschriftnummer(nummer)) r.warning = Conversie::sTaalTeksten[494];
            return r;
        }
        // The number stays unconfirmed on both outcomes.
        return {client.bUitkomstOnbekend ? SendResult::Unknown : SendResult::Rejected, client.sErrorMessage, {}};
    }

private:
    // A new client has no error or listing left from an earlier call, which is why the methods
    // above never reset bError.
    MoneyBirdAPI nieuweClient() const {
        MoneyBirdAPI client;
        client.sAccessToken = credentials().sToken;
        return client;
    }
};

// Exact Online: one client per connection, so that renewed tokens carry over from step to step;
// every renewal is stored at once through the credentials hook.
class ExactService : public AccountingService {
public:
    explicit ExactService(ApiCredentials c) : AccountingService(std::move(c)) {
        QString id, terug, geheim;
        // A missing client identity does not stop construction: the result is kept, and every
        // request checks it first through bIngesteld.
        bIngesteld_ = ExactOnlineAPI::leesClientIdentiteit(id, terug, geheim);
        client_.SETclientAPP(id, terug, geheim);
        client_.SETtokens(credentials().sToken, credentials().sRefresh, credentials().sExpire);
        // The hook holds `this`, so the object must stay at one address; the factory therefore
        // hands it out by pointer. setCredentials updates the base class copy and then calls the
        // owner's callback.
        client_.tokensChanged = [this](const ExactOnlineAPI::TokenInfo& t) {
            bBewaard_ = true;
            setCredentials({t.AccessToken, t.RefreshToken, t.ExpireDateTime});
        };
    }

    QString apiType() const override { return QStringLiteral("Exact Online"); }

    bool authorise(QString& reason) override {
        if (!bIngesteld(reason)) return false;
        // The client outlives the call, so an error from an earlier step could otherwise be read
        // as a failure of this login.
        client_.bError = false;
        client_.ShowinlogUser();
        if (client_.bError) {
            reason = sReden();
            return false;
        }
        return true;
    }

    bool administrations(TextMap& uit, QString& reason) override {
        if (!bIngesteld(reason)) return false;
        client_.sErrorMessage.clear();
        // Cleared just before the check, so that afterwards it tells whether the tokensChanged
        // hook stored a token set during this check. If it did, the store below is skipped.
        bBewaard_ = false;
        if (!client_.bConnection()) {
            reason = sReden();
            return false;
        }
        // The connection keeps the token set the check settled on: stored once, also when unchanged.
        if (!bBewaard_) setCredentials(credentials());
        client_.GetExactAdministration();
        if (client_.bError) {
            reason = client_.sErrorMessage;
            return false;
        }
        uit = client_.dicIDs;
        return true;
    }

    bool bankAccounts(const QString& administration, TextMap& uit, QString& reason) override {
        // Comes before the identity check, so the list is empty on that early return as well.
        uit = TextMap();
        if (!bIngesteld(reason)) return false;
        client_.sAdministrationID = administration;
        client_.bError = false;
        client_.GetExactBankaccounts();
        if (client_.bError) {
            reason = sReden();  // a failed login inside the listing has shown its reason already
            return false;
        }
        uit = client_.dicBankAccounts;
        return true;
    }

    SendResult sendStatement(const QString& administration, const QString& account,
                             const QList<BankStatementLine>& lines, const QString& currency) override {
        QString reden;
        if (!bIngesteld(reden)) return {SendResult::Rejected, reden, {}};
        client_.sAdministrationID = administration;
        // For this service the account is a journal code, where Moneybird takes it as a financial
        // account id.
        client_.sJournalCode = account;
        client_.StatementLines = lines;
        if (client_.CreateBankStatement(currency)) return {SendResult::Accepted, {}, {}};
        // A timeout after sending must not be reported as Rejected, since the statement may have
        // been created.
        return {client_.bUitkomstOnbekend ? SendResult::Unknown : SendResult::Rejected, client_.sErrorMessage, {}};
    }

private:
    // The reason of a failed login or check; empty when the login already showed it.
    QString sReden() const { return client_.sErrorMessage == client_.sGemeld ? QString() : client_.sErrorMessage; }

    // Writes `reason` only when the identity is missing; otherwise the caller's text is left
    // alone.
    bool bIngesteld(QString& reason) const {
        if (!bIngesteld_) reason = Conversie::sTaalTeksten[457];
        return bIngesteld_;
    }

    ExactOnlineAPI client_;
    bool bIngesteld_ = false;
    bool bBewaard_ = false;  // the token set was stored since the connection check began
};

}  // namespace

std::unique_ptr<AccountingService> makeAccountingService(const QString& sAPItype, const ApiCredentials& credentials) {
    // The type text must match exactly, including case, and any other text gives a null pointer
    // that the caller has to handle. Moneybird keeps only the token; refresh and expiry are
    // dropped because its service never uses them.
    if (sAPItype == u"Moneybird") return std::make_unique<MoneybirdService>(ApiCredentials{credentials.sToken, {}, {}});
    if (sAPItype == u"Exact Online") return std::make_unique<ExactService>(credentials);
    return nullptr;
}
