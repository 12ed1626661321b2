/*
 * Runs the accounting services against a scripted local HTTP server and checks the outcome, the
 * reason given, the requests that arrived and the stored statement number. The fixture stores
 * number 41 and points the Moneybird host setting at its own server; a test then scripts answers,
 * makes a service with makeAccountingService, calls it and reads back what the server saw.
 * Settings and server outlive the service objects, so state passes from one case to the next
 * through them. The tests that vary the scheme start a server per combination and must write its
 * address to the host setting before they send.
 */
#include "export/AccountingService.h"

#include "core/Conversie.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "tests/settings/SettingsDbFixture.h"
#include "tests/support/FakeHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Conversie;

// The test framework makes a new fixture object for each test, so each test starts with its own
// server and an empty request list. Within one test that list keeps growing over the cases.
class AccountingServiceTest : public SettingsDbTest {
protected:
    // The base set-up comes first because the settings written here need what it prepares. A
    // failed ASSERT in this method makes the framework skip the test body, so no test runs on half
    // a set-up.
    void SetUp() override {
        SettingsDbTest::SetUp();
        // The environment belongs to the whole process, not to this object: TearDown has to remove
        // the variable again or later tests would inherit it.
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        ASSERT_TRUE(LaadTaalTeksten(QStringLiteral("NL")));
        ASSERT_TRUE(INIschrijf(QStringLiteral("MONEYBIRDHOST"), 1, server.url().toString(), false));
        // The number the tests reckon with: it goes out as reference "00041", stays "41" when a
        // statement is not accepted and becomes "42" after an acceptance by Moneybird.
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("41")));
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        // Set after the language texts are loaded, so that the load cannot replace it.
        // NoStatementIsSentWithoutItsNumber compares the reason with this exact text.
        sTaalTeksten.set(493, QStringLiteral("geen nummer"));
    }
    void TearDown() override {
        qunsetenv("KASTREL_RESOURCES_DIR");
        SettingsDbTest::TearDown();
    }
    // Makes a new service on each call, so nothing kept inside a service object can carry over
    // between cases. The second and third credentials are filled in on purpose, to show that the
    // second is dropped for Moneybird.
    std::unique_ptr<AccountingService> moneybird() {
        return makeAccountingService(QStringLiteral("Moneybird"), {QStringLiteral("key"), QStringLiteral("x"), QStringLiteral("y")});
    }
    FakeHttpServer server;
};

// The type name is matched exactly, and an unserved name gives a null pointer rather than a
// fallback service, so a caller has to test the result.
TEST_F(AccountingServiceTest, OnlyTheTwoStoredTypesAreServed) {
    auto mb = moneybird();
    ASSERT_TRUE(mb);
    EXPECT_EQ(mb->apiType(), QStringLiteral("Moneybird"));
    // A Moneybird connection has only its key.
    EXPECT_EQ(mb->credentials().sToken, QStringLiteral("key"));
    // The second credential passed in was "x"; an empty value here means the factory dropped it.
    EXPECT_TRUE(mb->credentials().sRefresh.isEmpty());
    // Near misses: another case, a trailing space, an empty name and an unknown one. They fail
    // together only if the name is neither trimmed nor case-folded.
    for (const char* type : {"moneybird", "Moneybird ", "", "Onbekend"})
        EXPECT_FALSE(makeAccountingService(QString::fromLatin1(type), {})) << type;
}

// The order of the cases matters. They share one stored number and all expect reference "00041",
// so the accepted case, which moves the number to 42, has to stay last.
TEST_F(AccountingServiceTest, TheStatementNumberAdvancesOnlyWhenMoneybirdAcceptedTheStatement) {
    using Answer = FakeHttpServer::Answer;
    struct Case {
        const char* what;
        QList<Answer> script;
        SendResult::Outcome outcome;
        const char* storedAfter;
        int requests;
    };
    // The redirect points to a path on the same server, so a client that followed it would show up
    // as a second request.
    const QList<QPair<QByteArray, QByteArray>> moved = {{"Location", "/api/v2/1/financial_statements"}};
    // Status 0 gives Unknown, because without a status nobody can tell whether the statement was
    // booked; a 422 is a plain refusal. The redirects count as Rejected after one request. The 307
    // case is the sharpest: that status keeps method and body, so a client that followed it would
    // post the statement again, receive the 201 and report Accepted.
    const Case cases[] = {
        {"refused", {Answer{422, {}, "{}"}}, SendResult::Rejected, "41", 1},
        {"no status", {Answer{0, {}, "{}"}}, SendResult::Unknown, "41", 1},
        {"moved, then a page", {Answer{302, moved, ""}, Answer{200, {}, "{}"}}, SendResult::Rejected, "41", 1},
        {"moved, then accepted", {Answer{307, moved, ""}, Answer{201, {}, "{}"}}, SendResult::Rejected, "41", 1},
        {"accepted", {Answer{201, {}, "{}"}}, SendResult::Accepted, "42", 1},
    };
    QList<BankStatementLine> lines(1);
    lines[0].sDatum = QStringLiteral("2024-01-01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because the redirect cases leave their second answer unused and
        // it must not be served to the next case.
        server.setScript(c.script);
        // The request list is not emptied between cases, so the number of requests of this case is
        // the difference with this count.
        const qsizetype before = server.requests().size();
        const SendResult r = moneybird()->sendStatement(QStringLiteral("1"), QStringLiteral("2"), lines, QStringLiteral("EUR"));
        EXPECT_EQ(r.outcome, c.outcome);
        // The reason is empty exactly when the statement was accepted; any other outcome has to
        // explain itself.
        EXPECT_EQ(r.reason.isEmpty(), c.outcome == SendResult::Accepted) << r.reason.toStdString();
        EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QString::fromLatin1(c.storedAfter));
        // An ASSERT, not an EXPECT: the lines below take the last request, which does not exist
        // when none arrived.
        ASSERT_EQ(server.requests().size() - before, c.requests);
        EXPECT_EQ(server.requests().last().method, QByteArray("POST"));
        // A body that is not a JSON object gives an empty object here, and a missing key reads as
        // an empty text, so a malformed request fails the comparison below instead of crashing the
        // test.
        const QJsonObject sent = QJsonDocument::fromJson(server.requests().last().body).object();
        EXPECT_EQ(sent[QStringLiteral("financial_statement")][QStringLiteral("reference")].toString(), QStringLiteral("00041"));
    }
}

TEST_F(AccountingServiceTest, NoStatementIsSentWithoutItsNumber) {
    // Without this table the number cannot be read. The server would accept a statement, so a
    // request sent anyway would be seen both in the outcome and in the request list.
    exec("DROP TABLE Algemeen");
    server.setScript({FakeHttpServer::Answer{201, {}, "{}"}});
    const SendResult r = moneybird()->sendStatement(QStringLiteral("1"), QStringLiteral("2"), {}, QStringLiteral("EUR"));
    // Rejected and not Unknown: nothing left the program, so the statement certainly was not
    // booked.
    EXPECT_EQ(r.outcome, SendResult::Rejected);
    EXPECT_EQ(r.reason, QStringLiteral("geen nummer"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AccountingServiceTest, AKeyIsProvenOnlyByAnAnswerThatListsAdministrations) {
    // Status and body both count. An empty list with status 200 proves the key, for an account may
    // have no administrations; the same "[]" with status 500 does not, nor does a 200 with a page
    // instead of a list.
    const std::pair<FakeHttpServer::Answer, bool> cases[] = {
        {{200, {}, R"([{"id":"1","name":"BV"}])"}, true},
        {{200, {}, "[]"}, true},
        {{401, {}, R"({"error":"Unauthorized"})"}, false},
        {{500, {}, "[]"}, false},
        {{200, {}, "<html>"}, false},
    };
    for (const auto& [answer, proven] : cases) {
        SCOPED_TRACE(answer.status);
        server.setScript({answer});
        QString reason;
        EXPECT_EQ(moneybird()->authorise(reason), proven);
        // The reason goes with the result: empty for a proven key, filled in otherwise.
        EXPECT_EQ(reason.isEmpty(), proven);
    }
}

TEST_F(AccountingServiceTest, ABankAccountListingThatCannotBeReadFailsWithItsReasonInBothServices) {
    using Answer = FakeHttpServer::Answer;
    QUrl closed;
    {
        // This server exists just long enough to hand out an address. Once the block ends nothing
        // listens there, which gives the network cases a connection that fails at once.
        FakeHttpServer gone;
        closed = gone.url();
    }
    // An hour ahead, so that the token stays valid during the test and the one request expected
    // per reachable case is the listing itself.
    const QString expiry = QDateTime::currentDateTime().addSecs(3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const auto& [name, value] : {std::pair{"EXACTCALLBACK", QStringLiteral("https://kastrel.example/cb")},
                                      std::pair{"EXACTCLIENTID", QStringLiteral("client-id")},
                                      std::pair{"EXACTCLIENTSECRET", QStringLiteral("geheim")}})
        ASSERT_TRUE(INIschrijf(QString::fromLatin1(name), 1, value, false));
    struct Case {
        const char* type;
        const char* what;
        // False sends the service to the address of the stopped server; the script is then empty
        // and no request may reach the running one.
        bool reachable;
        QList<Answer> script;
        const char* reason;  // the start of the reason; "" for a listing read
        int listed;
    };
    const QByteArray journals = R"({"d":{"results":[{"Code":"20","BankAccountID":"b1","BankAccountDescription":"NL91"}]}})";
    // The inexact id is 2^53 + 1. A double cannot hold 9007199254740993 and would round it to
    // 9007199254740992, the id of some other account. The whole listing is therefore refused,
    // including the readable first entry, and the list stays empty. The cap in the endless cases
    // is 16 * 1024 * 1024 = 16777216 bytes; those answers carry a challenge header, yet must end
    // with the size reason and not with one about credentials.
    const Case cases[] = {
        {"Moneybird", "network", false, {}, "Geen verbinding met Moneybird: ", 0},
        {"Moneybird", "status", true, {Answer{500, {}, R"({"error":"storing"})"}}, "Moneybird antwoordt met status 500: storing", 0},
        {"Moneybird", "unreadable", true, {Answer{200, {}, "<html>"}}, "Onleesbaar antwoord: ", 0},
        {"Moneybird", "inexact id", true, {Answer{200, {}, R"([{"id":"1","identifier":"A"},{"id":9007199254740993.0}])"}},
         "Onleesbaar antwoord: een id die niet exact te lezen is (9007199254740993.0)", 0},
        {"Moneybird", "read", true, {Answer{200, {}, R"([{"id":"901","identifier":"NL91"}])"}}, "", 1},
        {"Exact Online", "network", false, {}, "Geen verbinding met Exact Online: ", 0},
        {"Exact Online", "status", true, {Answer{503, {}, "<html>Storing</html>"}}, "HTTPStatus = 503", 0},
        {"Exact Online", "unreadable", true, {Answer{200, {}, "<html>"}}, "Onleesbaar antwoord van Exact Online: ", 0},
        {"Exact Online", "not a listing", true, {Answer{200, {}, R"({"d":{}})"}}, "Onverwacht antwoord van Exact Online", 0},
        {"Exact Online", "read", true, {Answer{200, {}, journals}}, "", 1},
        // An answer that asks for credentials is held to the cap while it is read, like any other.
        {"Moneybird", "401 without end", true,
         {Answer{401, {{"WWW-Authenticate", "Bearer"}}, {}, 0, false, FakeHttpServer::Ending::Endless}},
         "Geen verbinding met Moneybird: antwoord groter dan 16777216 bytes", 0},
        {"Exact Online", "407 without end", true,
         {Answer{407, {{"Proxy-Authenticate", "Basic realm=\"p\""}}, {}, 0, false, FakeHttpServer::Ending::Endless}},
         "Geen verbinding met Exact Online: antwoord groter dan 16777216 bytes", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.what);
        const QString host = (c.reachable ? server.url() : closed).toString();
        // Both host settings get the same address, so the case works for either type and no
        // address of an earlier case stays behind.
        ASSERT_TRUE(INIschrijf(QStringLiteral("MONEYBIRDHOST"), 1, host, false));
        ASSERT_TRUE(INIschrijf(QStringLiteral("EXACTHOST"), 1, host, false));
        server.setScript(c.script);
        const qsizetype before = server.requests().size();
        auto service = makeAccountingService(QString::fromLatin1(c.type), {QStringLiteral("key"), QStringLiteral("rt"), expiry});
        ASSERT_TRUE(service);
        TextMap accounts;
        // An entry from before the call. It has to be gone afterwards, also when the listing
        // fails, so that a caller cannot take old accounts for the result.
        accounts.insert(QStringLiteral("oud"), QStringLiteral("van eerder"));
        QString reason;
        const bool read = service->bankAccounts(QStringLiteral("42"), accounts, reason);
        // The listing counts as read exactly in the cases without a reason.
        EXPECT_EQ(read, *c.reason == 0);
        EXPECT_EQ(accounts.size(), c.listed);
        EXPECT_FALSE(accounts.contains(QStringLiteral("oud")));
        if (*c.reason) {
            EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason)) || reason.contains(QString::fromUtf8(c.reason)))
                << reason.toStdString();
        }
        // "key" is the access token given to the service above; it may not end up in a text meant
        // for the user.
        EXPECT_FALSE(reason.contains(QStringLiteral("key"))) << reason.toStdString();
        // One request for a reachable server, whatever the answer: a failed listing is not tried
        // again.
        EXPECT_EQ(server.requests().size() - before, c.reachable ? 1 : 0);
        // The failure is reported through the return value and the reason alone; the service
        // itself puts up no message.
        EXPECT_TRUE(recorder.messages.empty());
    }
    // Checked over all cases together: staying under the limit shows that the client broke off the
    // endless answers, not that the server ran out.
    EXPECT_LT(server.endlessBytesSent(), FakeHttpServer::kEndlessLimit);
}

// However the connection ends after the service has read the statement, the statement went out once: the
// outcome is unknown, with the reason why, and Moneybird's statement number stays for the next try.
TEST_F(AccountingServiceTest, AStatementWhoseConnectionEndsWithoutAnAnswerWentOutOnceWithAnUnknownOutcome) {
    using Answer = FakeHttpServer::Answer;
    using Ending = FakeHttpServer::Ending;
    using Scheme = FakeHttpServer::Scheme;
    // Has to live until the end of the test, since the Https servers made in the loops depend on
    // it.
    const TrustTestCertificate trust;
    const QString expiry = QDateTime::currentDateTime().addSecs(3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const auto& [name, value] : {std::pair{"EXACTCALLBACK", QStringLiteral("https://kastrel.example/cb")},
                                      std::pair{"EXACTCLIENTID", QStringLiteral("client-id")},
                                      std::pair{"EXACTCLIENTSECRET", QStringLiteral("geheim")}})
        ASSERT_TRUE(INIschrijf(QString::fromLatin1(name), 1, value, false));
    // Exact Online looks up an account before it posts the statement; this answers that first
    // request.
    const Answer account{200, {{"Content-Type", "application/json"}}, R"({"d":{"results":[{"ID":"guid-20600"}]}})"};
    // The delay lets the connection end while the client is already waiting. In the last case the
    // client has seen a status but no complete answer, which must not count as an outcome either.
    const struct {
        const char* what;
        Ending ending;
        int delayMs;
    } endings[] = {
        {"closed", Ending::Close, 0},
        {"reset", Ending::Reset, 0},
        {"closed after a while", Ending::Close, 300},
        {"only a status line", Ending::StatusLine, 0},
    };
    QList<BankStatementLine> lines(1);
    lines[0].sDatum = QStringLiteral("2024-01-01");
    lines[0].dBedrag = 12.5;
    for (const char* type : {"Moneybird", "Exact Online"}) {
        const bool exact = QLatin1String(type) == QLatin1String("Exact Online");
        for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
            for (const auto& e : endings) {
                SCOPED_TRACE(std::string(type) + (scheme == Scheme::Https ? " https " : " http ") + e.what);
                // A new server per combination, so its request list starts empty and the counts
                // below need no subtraction.
                FakeHttpServer service(scheme);
                ASSERT_TRUE(service.listening());
                ASSERT_TRUE(INIschrijf(QString::fromLatin1(exact ? "EXACTHOST" : "MONEYBIRDHOST"), 1, service.url().toString(), false));
                // Answers are used in the order of the requests: for Exact Online first the
                // account lookup, then the broken answer to the statement. For Moneybird the
                // broken answer comes first.
                QList<Answer> script;
                if (exact) script.append(account);
                // A statement sent again would be accepted.
                script += {Answer{200, {}, {}, e.delayMs, true, e.ending}, Answer{201, {}, "{}"}};
                service.setScript(script);
                auto client = makeAccountingService(QString::fromLatin1(type), {QStringLiteral("key"), QStringLiteral("rt"), expiry});
                ASSERT_TRUE(client);
                const SendResult r = client->sendStatement(QStringLiteral("1"), QStringLiteral("2"), lines, QStringLiteral("EUR"));
                EXPECT_EQ(r.outcome, SendResult::Unknown);
                // Close, reset and a lone status line give the same text over both schemes, with
                // just the service name filled in.
                EXPECT_EQ(r.reason, QStringLiteral("Geen verbinding met %1: de server verbrak de verbinding voordat het "
                                                   "antwoord compleet was").arg(QLatin1String(type)));
                qsizetype posts = 0;
                // The comparison adds 1 for a POST and 0 for anything else, so the lookup of Exact
                // Online does not count as a statement sent.
                for (const auto& seen : service.requests()) posts += seen.method == "POST";
                EXPECT_EQ(posts, 1);
                EXPECT_EQ(service.requests().size(), exact ? 2 : 1);
                // The number stays 41 throughout the loops, which is why each round can expect
                // "00041" without storing it again.
                EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("41"));
                // The checks above are EXPECTs and let the test go on after a failure, so the list
                // may be empty here.
                if (!exact && !service.requests().isEmpty()) {
                    const QJsonObject sent = QJsonDocument::fromJson(service.requests().last().body).object();
                    EXPECT_EQ(sent[QStringLiteral("financial_statement")][QStringLiteral("reference")].toString(),
                              QStringLiteral("00041"));
                }
            }
        }
    }
}

// An answer to a statement that does not end is cut off at the cap while it comes in: the run ends with the
// too-large reason, the outcome unknown (the service may have booked the statement) and the number kept.
TEST_F(AccountingServiceTest, AnEndlessAnswerToAStatementEndsWithTheTooLargeReason) {
    using Answer = FakeHttpServer::Answer;
    using Scheme = FakeHttpServer::Scheme;
    const TrustTestCertificate trust;
    const QString expiry = QDateTime::currentDateTime().addSecs(3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const auto& [name, value] : {std::pair{"EXACTCALLBACK", QStringLiteral("https://kastrel.example/cb")},
                                      std::pair{"EXACTCLIENTID", QStringLiteral("client-id")},
                                      std::pair{"EXACTCLIENTSECRET", QStringLiteral("geheim")}})
        ASSERT_TRUE(INIschrijf(QString::fromLatin1(name), 1, value, false));
    QList<BankStatementLine> lines(1);
    lines[0].sDatum = QStringLiteral("2024-01-01");
    for (const char* type : {"Moneybird", "Exact Online"}) {
        const bool exact = QLatin1String(type) == QLatin1String("Exact Online");
        // Whatever the status: an answer that asks for credentials is held to the cap as well.
        for (const auto& [status, challenge] : {std::pair<int, QByteArray>{201, {}}, {401, "WWW-Authenticate"},
                                                {407, "Proxy-Authenticate"}})
        for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
            SCOPED_TRACE(std::string(type) + (scheme == Scheme::Https ? " https " : " http ") + std::to_string(status));
            FakeHttpServer service(scheme);
            ASSERT_TRUE(service.listening());
            ASSERT_TRUE(INIschrijf(QString::fromLatin1(exact ? "EXACTHOST" : "MONEYBIRDHOST"), 1, service.url().toString(), false));
            QList<Answer> script;
            // The lookup ends normally, so that the endless answer meets the statement itself.
            if (exact) script.append(Answer{200, {}, R"({"d":{"results":[{"ID":"guid-20600"}]}})"});
            QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"}};
            // Status 201 comes without a challenge name and gets no such header; 401 and 407 get
            // the one that belongs to them.
            if (!challenge.isEmpty()) headers.append({challenge, "Basic realm=\"api\""});
            script.append(Answer{status, headers, {}, 0, false, FakeHttpServer::Ending::Endless});
            service.setScript(script);
            auto client = makeAccountingService(QString::fromLatin1(type), {QStringLiteral("key"), QStringLiteral("rt"), expiry});
            ASSERT_TRUE(client);
            const SendResult r = client->sendStatement(QStringLiteral("1"), QStringLiteral("2"), lines, QStringLiteral("EUR"));
            // Unknown even for a 401, which would normally be a refusal: the answer was cut off
            // before it was complete.
            EXPECT_EQ(r.outcome, SendResult::Unknown);
            EXPECT_EQ(r.reason, QStringLiteral("Geen verbinding met %1: antwoord groter dan 16777216 bytes").arg(QLatin1String(type)));
            // One request for Moneybird and two for Exact Online, also after a 401 or 407: the
            // challenge does not lead to a second try.
            EXPECT_EQ(service.requests().size(), exact ? 2 : 1);
            EXPECT_LT(service.endlessBytesSent(), FakeHttpServer::kEndlessLimit);
            EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("41"));
        }
    }
}

// An interim answer (102 Processing, 103 Early Hints) before the acceptance is not the outcome: the statement
// is accepted, sent once, and Moneybird's statement number advances.
TEST_F(AccountingServiceTest, AnInterimAnswerBeforeTheAcceptanceIsNotTheOutcome) {
    using Answer = FakeHttpServer::Answer;
    using Scheme = FakeHttpServer::Scheme;
    const TrustTestCertificate trust;
    const QString expiry = QDateTime::currentDateTime().addSecs(3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const auto& [name, value] : {std::pair{"EXACTCALLBACK", QStringLiteral("https://kastrel.example/cb")},
                                      std::pair{"EXACTCLIENTID", QStringLiteral("client-id")},
                                      std::pair{"EXACTCLIENTSECRET", QStringLiteral("geheim")}})
        ASSERT_TRUE(INIschrijf(QString::fromLatin1(name), 1, value, false));
    QList<BankStatementLine> lines(1);
    lines[0].sDatum = QStringLiteral("2024-01-01");
    lines[0].dBedrag = 12.5;
    // Each text is a complete header block closed by an empty line, so a client that took the
    // first status it read as final would see 102 or 103 instead of the 201 that follows.
    const QByteArray interims[] = {"HTTP/1.1 102 Processing\r\n\r\n",
                                   "HTTP/1.1 103 Early Hints\r\nLink: </s.css>; rel=preload\r\n\r\n"};
    for (const char* type : {"Moneybird", "Exact Online"}) {
        const bool exact = QLatin1String(type) == QLatin1String("Exact Online");
        for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
            for (const QByteArray& interim : interims) {
                // The first twelve characters are the protocol and the status, such as "HTTP/1.1
                // 102", enough to tell the two apart in a failure.
                SCOPED_TRACE(std::string(type) + (scheme == Scheme::Https ? " https " : " http ") +
                             interim.left(12).toStdString());
                // Stored again in each round, because an accepted Moneybird statement has raised
                // it to 42 and the next round would end at 43.
                ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("41")));
                FakeHttpServer service(scheme);
                ASSERT_TRUE(service.listening());
                ASSERT_TRUE(INIschrijf(QString::fromLatin1(exact ? "EXACTHOST" : "MONEYBIRDHOST"), 1,
                                       service.url().toString(), false));
                QList<Answer> script;
                if (exact) script.append(Answer{200, {}, R"({"d":{"results":[{"ID":"guid-20600"}]}})"});
                Answer accepted{201, {{"Content-Type", "application/json"}},
                                exact ? R"({"d":{"EntryID":"e1"}})" : "{}"};
                // Goes out as part of the same scripted answer, ahead of its 201, so it does not
                // use up an answer of its own.
                accepted.interim = interim;
                script.append(accepted);
                // A statement sent again would be refused.
                script.append(Answer{409, {}, R"({"error":"again"})"});
                service.setScript(script);
                auto client = makeAccountingService(QString::fromLatin1(type), {QStringLiteral("key"), QStringLiteral("rt"), expiry});
                ASSERT_TRUE(client);
                const SendResult r = client->sendStatement(QStringLiteral("1"), QStringLiteral("2"), lines, QStringLiteral("EUR"));
                EXPECT_EQ(r.outcome, SendResult::Accepted) << r.reason.toStdString();
                qsizetype posts = 0;
                for (const auto& seen : service.requests()) posts += seen.method == "POST";
                EXPECT_EQ(posts, 1);
                // Acceptance moves the number for Moneybird alone; a statement accepted by Exact
                // Online leaves it at 41.
                EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QString::fromLatin1(exact ? "41" : "42"));
            }
        }
    }
}
