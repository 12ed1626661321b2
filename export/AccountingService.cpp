#include "export/AccountingService.h"

#include "core/Conversie.h"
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

    TextMap bankAccounts(const QString& administration) override {
        MoneyBirdAPI client = nieuweClient();
        client.sAdministrationID = administration;
        client.GetFinancialAccounts();
        return client.dicBankAccounts;
    }

    SendResult sendStatement(const QString& administration, const QString& account,
                             const QList<BankStatementLine>& lines, const QString&) override {
        MoneyBirdAPI client = nieuweClient();
        client.sAdministrationID = administration;
        client.sFinancialAccountID = account;
        qint64 nummer = 0;
        bool ok = false;
        client.sAfschrReference = Conversie::sVolgendAfschriftnummer(5, &nummer, &ok);
        if (!ok) return {SendResult::Rejected, Conversie::sTaalTeksten[493], {}};
        client.StatementLines = lines;
        if (client.CreateBankStatement()) {
            SendResult r{SendResult::Accepted, {}, {}};
            if (!Conversie::BevestigAfschriftnummer(nummer)) r.warning = Conversie::sTaalTeksten[494];
            return r;
        }
        return {client.bUitkomstOnbekend ? SendResult::Unknown : SendResult::Rejected, client.sErrorMessage, {}};
    }

private:
    MoneyBirdAPI nieuweClient() const {
        MoneyBirdAPI client;
        client.sAccessToken = credentials().sToken;
        return client;
    }
};

}  // namespace

std::unique_ptr<AccountingService> makeAccountingService(const QString& sAPItype, const ApiCredentials& credentials) {
    if (sAPItype == u"Moneybird") return std::make_unique<MoneybirdService>(ApiCredentials{credentials.sToken, {}, {}});
    return nullptr;
}
