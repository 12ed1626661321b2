/*
 * Drives MoneyBirdAPI against a local fake HTTP server and checks both sides of the exchange: the
 * request that arrives and what the client makes of the answer. A test scripts the answers, takes
 * a client from client(), fills in ids and lines, calls it, and then reads bError, sErrorMessage,
 * bUitkomstOnbekend and the filled lists. The server's request log grows during a test, so loops
 * compare its size with the size before the call. Messages are compared with literal texts, so the
 * loaded language and the batch flag must be set before the call.
 */
#include "export/MoneyBirdAPI.h"

#include "settings/IniFile.h"
#include "settings/Language.h"
#include "tests/support/EchoedSecrets.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/KastrelTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace {

const QString kKey = QStringLiteral("mb-SECRET-key-123");

// The numeric value indexes the paths table in the first test, so the order here and there must
// stay the same: Administrations 0, Accounts 1, Statement 2.
enum class Op { Administrations, Accounts, Statement };

// The fields are separate because the client reports them separately. A statement answered with
// 422 has result 0 and a filled message while bError stays false; one whose answer comes too late
// has result 0 with both bError and unknown set.
struct Expected {
    bool bError;
    const char* message;  // part of sErrorMessage; "" when it must stay empty
    int entries;          // listing entries, or 1/0 for the statement's result
    // True when the statement went out but no usable answer came back, so the client cannot tell
    // whether it was booked. The rows that leave it out expect a known outcome.
    bool unknown = false;
};

struct Case {
    Op op;
    // 0 is used for an answer that the client must report as not being HTTP.
    int status;
    QByteArray body;
    // Compared with the 300 ms deadline from client(): 0 answers in time, 1000 makes the client
    // give up first.
    int delayMs;
    Expected expected;
};

// The amounts are a negative one with a single decimal, a whole one and zero, so the request shows
// how they are written: -12.5 becomes "-12.50", 1250 becomes "1250.00" and 0 becomes "0.00". sNaam
// and sTegrek stay unset, and the test of the exact body expects no contra account fields for such
// lines.
QList<BankStatementLine> threeLines() {
    QList<BankStatementLine> lines(3);
    const char* dates[] = {"2024-01-01", "2024-01-02", "2024-01-03"};
    const double amounts[] = {-12.5, 1250, 0};
    const char* messages[] = {"Huur januari", "Omzet", "Nul"};
    for (int k = 0; k < 3; ++k) {
        lines[k].sDatum = QString::fromLatin1(dates[k]);
        lines[k].dBedrag = amounts[k];
        lines[k].sOmschr = QString::fromLatin1(messages[k]);
    }
    return lines;
}

}  // namespace

class MoneyBirdAPITest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        // Must be set before the texts are loaded in the next step. If loading fails, the ASSERT
        // ends the set-up and GoogleTest does not run the test body, which would otherwise fail on
        // its Dutch messages.
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("NL")));
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the variable would otherwise still be
        // set for tests that run later in it.
        qunsetenv("KASTREL_RESOURCES_DIR");
        KastrelTest::TearDown();
    }
    // Gives a new client by value, so no error, list or id of an earlier case carries over. The
    // deadline of 300 ms keeps the timeout cases short and comes back in their message as 0.3
    // seconds. Tests with large bodies, many requests or a name lookup raise it.
    MoneyBirdAPI client() {
        MoneyBirdAPI c;
        c.host = server.url();
        c.sAccessToken = kKey;
        c.iDeadlineMs = 300;
        return c;
    }
    // GoogleTest builds a new fixture for each test, so the request log does not carry over
    // between tests, but the cases of a loop inside one test share it.
    FakeHttpServer server;
};

TEST_F(MoneyBirdAPITest, AnswersOfTheServiceBecomeTheClientsOutcome) {
    ASSERT_TRUE(server.listening());
    const QByteArray admins = R"([{"id":"1","name":"Eerste BV"},{"id":"2","name":"Tweede BV"}])";
    const QByteArray accounts = R"([{"id":"10","identifier":"NL91ABNA0417164300"}])";
    const QByteArray invalid = R"({"error":"access token invalid","symbolic":{"token":"invalid"}})";
    const QByteArray unauthorised = R"({"error":"Unauthorized","symbolic":"unauthorized"})";
    // The operations treat an error status differently. A listing answered with 401, 403 or 503
    // sets bError, while a statement answered with 401, 422 or 500 only returns false with a
    // reason, because the service did give its verdict. Without a usable answer bError is set for
    // both, and for a statement the outcome is unknown as well. A listing that is valid JSON but
    // no array, such as the object with "something else", counts as empty and not as an error.
    const Case cases[] = {
        {Op::Administrations, 200, admins, 0, {false, "", 2}},
        {Op::Administrations, 200, "[]", 0, {false, "", 0}},
        {Op::Administrations, 200, R"({"error":"something else"})", 0, {false, "", 0}},
        {Op::Administrations, 401, invalid, 0, {true, "access token invalid", 0}},
        {Op::Administrations, 401, unauthorised, 0, {true, "status 401: Unauthorized", 0}},
        {Op::Administrations, 403, "", 0, {true, "status 403", 0}},
        {Op::Administrations, 503, "<html>Onderhoud</html>", 0, {true, "status 503", 0}},
        {Op::Administrations, 200, "<html>geen json</html>", 0, {true, "Onleesbaar antwoord", 0}},
        {Op::Administrations, 200, admins, 1000, {true, "Geen verbinding met Moneybird: geen volledig antwoord binnen 0.3 seconden", 0}},
        {Op::Accounts, 200, accounts, 0, {false, "", 1}},
        {Op::Accounts, 401, unauthorised, 0, {true, "status 401", 0}},
        {Op::Accounts, 200, "geen json", 0, {true, "Onleesbaar antwoord", 0}},
        {Op::Accounts, 200, accounts, 1000, {true, "Geen verbinding met Moneybird: geen volledig antwoord binnen 0.3 seconden", 0}},
        {Op::Statement, 201, "{}", 0, {false, "", 1}},
        {Op::Statement, 422, R"({"error":{"reference":["is already taken"]}})", 0,
         {false, R"(status 422: {"reference":["is already taken"]})", 0}},
        {Op::Statement, 0, "", 0, {true, "het antwoord van de server is geen HTTP-antwoord", 0, true}},
        {Op::Statement, 401, unauthorised, 0, {false, "status 401: Unauthorized", 0}},
        {Op::Statement, 500, "", 0, {false, "status 500", 0}},
        {Op::Statement, 201, "{}", 1000, {true, "Geen verbinding met Moneybird: geen volledig antwoord binnen 0.3 seconden", 0, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("op " + std::to_string(int(c.op)) + ", status " + std::to_string(c.status) + ", delay " +
                     std::to_string(c.delayMs) + ": " + c.body.toStdString());
        server.setScript({FakeHttpServer::Answer{c.status, {{"Content-Type", "application/json"}}, c.body, c.delayMs}});
        // Requests of earlier rows are still in the log, so "exactly one request" is checked as
        // before + 1. A silent retry after a failure would show up there.
        const qsizetype before = server.requests().size();

        MoneyBirdAPI mb = client();
        int got = 0;
        switch (c.op) {
        case Op::Administrations:
            mb.GetAdministrationIDs();
            got = int(mb.dicIDs.size());
            break;
        case Op::Accounts:
            mb.sAdministrationID = QStringLiteral("123");
            mb.GetFinancialAccounts();
            got = int(mb.dicBankAccounts.size());
            break;
        case Op::Statement:
            mb.sAdministrationID = QStringLiteral("123");
            mb.StatementLines = threeLines();
            got = mb.CreateBankStatement() ? 1 : 0;
            break;
        }
        EXPECT_EQ(mb.bError, c.expected.bError);
        EXPECT_EQ(got, c.expected.entries);
        EXPECT_EQ(mb.bUitkomstOnbekend, c.expected.unknown);
        // An empty expectation needs its own branch, because contains() with an empty text is true
        // for every message and would let an unexpected reason pass.
        if (*c.expected.message == 0) {
            EXPECT_TRUE(mb.sErrorMessage.isEmpty()) << mb.sErrorMessage.toStdString();
        } else {
            EXPECT_TRUE(mb.sErrorMessage.contains(QString::fromUtf8(c.expected.message))) << mb.sErrorMessage.toStdString();
        }
        EXPECT_FALSE(mb.sErrorMessage.contains(kKey));

        // An ASSERT and not an EXPECT, since last() below needs a request to be there.
        ASSERT_EQ(server.requests().size(), before + 1);
        const FakeHttpServer::Request& r = server.requests().last();
        EXPECT_EQ(r.header("Authorization"), "Bearer " + kKey.toUtf8());
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        const char* paths[] = {"/api/v2/administrations.json", "/api/v2/123/financial_accounts.json",
                               "/api/v2/123/financial_statements.json"};
        EXPECT_EQ(r.path, QByteArray(paths[int(c.op)]));
        EXPECT_EQ(r.method, c.op == Op::Statement ? QByteArray("POST") : QByteArray("GET"));
    }
}

TEST_F(MoneyBirdAPITest, TheStatementSentIsExactlyTheLinesGiven) {
    server.setScript({FakeHttpServer::Answer{201, {}, "{}"}});
    MoneyBirdAPI mb = client();
    mb.sAdministrationID = QStringLiteral("123");
    mb.sFinancialAccountID = QStringLiteral("456");
    mb.sAfschrReference = QStringLiteral("00041");
    mb.StatementLines = threeLines();
    ASSERT_TRUE(mb.CreateBankStatement());
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject sent = QJsonDocument::fromJson(server.requests()[0].body).object();
    // Both sides are compared as parsed objects, so the order of the keys in the body does not
    // matter, but a missing or extra field does. The lines are keyed from "1", not from 0, and
    // amounts are texts with two decimals.
    const QJsonObject expected = QJsonDocument::fromJson(R"({"financial_statement":{"reference":"00041",
        "financial_account_id":"456","financial_mutations_attributes":{
        "1":{"date":"2024-01-01","amount":"-12.50","message":"Huur januari"},
        "2":{"date":"2024-01-02","amount":"1250.00","message":"Omzet"},
        "3":{"date":"2024-01-03","amount":"0.00","message":"Nul"}}}})").object();
    EXPECT_EQ(sent, expected);
}

TEST_F(MoneyBirdAPITest, ALaterSuccessClearsTheErrorFlagButKeepsTheLastReason) {
    server.setScript({FakeHttpServer::Answer{401, {}, R"({"error":"access token invalid"})"},
                      FakeHttpServer::Answer{200, {}, R"([{"id":"7","name":"Zeven"}])"}});
    MoneyBirdAPI mb = client();
    mb.GetAdministrationIDs();
    EXPECT_TRUE(mb.bError);
    // The same client calls again and gets the second scripted answer. bError describes the latest
    // call, but sErrorMessage keeps the old reason, so a caller must look at bError and not at
    // whether the message is empty.
    mb.GetAdministrationIDs();
    EXPECT_FALSE(mb.bError);
    // This answer of the service is passed on bare, without the "Moneybird antwoordt met status"
    // text that other errors get in front.
    EXPECT_EQ(mb.sErrorMessage, QStringLiteral("access token invalid"));
    EXPECT_EQ(mb.dicIDs.value(QStringLiteral("7")), QStringLiteral("Zeven"));
}

TEST_F(MoneyBirdAPITest, NothingIsRequestedWithAnIdOrKeyThatDoesNotFitTheRequest) {
    server.setScript({FakeHttpServer::Answer{200, {}, "[]"}});
    // The id becomes part of the URL path, so an empty one, extra path segments, a query or a
    // trailing space would change the address asked for. The last entry holds Arabic-Indic digits,
    // which QChar::isDigit accepts; only 0 to 9 may pass.
    for (const char* id : {"", "12/../34", "12?x=1", "12 ", "١٢"}) {
        SCOPED_TRACE(id);
        MoneyBirdAPI mb = client();
        mb.sAdministrationID = QString::fromUtf8(id);
        mb.GetFinancialAccounts();
        EXPECT_TRUE(mb.bError);
        EXPECT_FALSE(mb.CreateBankStatement());
        // The refusal comes before sending, so it is certain that nothing was booked and the
        // outcome is not unknown.
        EXPECT_FALSE(mb.bUitkomstOnbekend);
    }
    MoneyBirdAPI mb = client();
    // A line break inside the key would end the Authorization header and start a header of its
    // own, so the client must refuse the key, and the reason must not quote it.
    mb.sAccessToken = QStringLiteral("key\r\nX-Other: 1");
    mb.GetAdministrationIDs();
    EXPECT_TRUE(mb.bError);
    EXPECT_FALSE(mb.sErrorMessage.contains(QStringLiteral("key")));
    // Counts for the whole test, the loop included: an answer was scripted, but no call may have
    // asked for it.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(MoneyBirdAPITest, TheKeyNeverReachesAMessage) {
    server.setScript({FakeHttpServer::Answer{401, {}, R"({"error":"key mb-SECRET-key-123 is revoked"})"}});
    MoneyBirdAPI mb = client();
    mb.GetAdministrationIDs();
    EXPECT_TRUE(mb.bError);
    // Only the key is replaced, by three asterisks; the rest of the service's reason stays
    // readable.
    EXPECT_EQ(mb.sErrorMessage, QStringLiteral("Moneybird antwoordt met status 401: key *** is revoked"));
}

TEST_F(MoneyBirdAPITest, TheHostIsASettingWithThePublicDefault) {
    EXPECT_EQ(MoneyBirdAPI::standaardHost(), QUrl(QStringLiteral("https://moneybird.com")));
    // A new client takes its host from this setting, so it has to be written before the client in
    // the next line is constructed.
    ASSERT_TRUE(Conversie::INIschrijf(QStringLiteral("MONEYBIRDHOST"), 1, server.url().toString(), false));
    EXPECT_EQ(MoneyBirdAPI().host, server.url());

    // A plain-http host elsewhere than this computer is refused before anything is sent.
    MoneyBirdAPI mb;
    // The fake server is reached over plain http too, so what is refused here is the combination
    // of http with a host that is not local.
    mb.host = QUrl(QStringLiteral("http://example.com"));
    mb.sAdministrationID = QStringLiteral("1");
    EXPECT_FALSE(mb.CreateBankStatement());
    EXPECT_TRUE(mb.bError);
    EXPECT_FALSE(mb.bUitkomstOnbekend);
}

// Common HTTP clients repeat a redirected POST as a GET after 301, 302 or 303, which would lose
// the statement, and as the same POST after 307 or 308, which could book it twice. The client must
// therefore stop at the redirect itself, whatever its status.
TEST_F(MoneyBirdAPITest, ARedirectedStatementIsAFailureAndIsNotSentAgain) {
    struct Case {
        int status;
        QByteArray location;  // empty: no Location header
        // A null pointer marks the rows without a Location header and selects the message that
        // names no address.
        const char* target;   // as named in the reason; "" for the path on the fake server
    };
    const Case cases[] = {
        {301, "/api/v2/123/elders.json", ""}, {302, "/api/v2/123/elders.json", ""}, {303, "/api/v2/123/elders.json", ""},
        {307, "/api/v2/123/elders.json", ""}, {308, "/api/v2/123/elders.json", ""},
        // Wherever it points: a redirect, never a refused address.
        {301, "http://example.com/api/v2/123/financial_statements.json?k=1",
         "http://example.com/api/v2/123/financial_statements.json"},
        {302, "http://10.0.0.1/x", "http://10.0.0.1/x"},
        {303, "ftp://127.0.0.1/x", "ftp://127.0.0.1/x"}, {307, "https://example.com/x", "https://example.com/x"},
        {308, "", nullptr}, {302, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.location.toStdString());
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!c.location.isEmpty()) headers.append({"Location", c.location});
        // The target would accept anything; it must never be asked.
        server.setScript({FakeHttpServer::Answer{c.status, headers, ""}, FakeHttpServer::Answer{201, {}, "{}"}});
        const qsizetype before = server.requests().size();
        MoneyBirdAPI mb = client();
        mb.sAdministrationID = QStringLiteral("123");
        mb.StatementLines = threeLines();
        EXPECT_FALSE(mb.CreateBankStatement());
        EXPECT_TRUE(mb.bError);
        // A redirect is a definite answer, so although bError is set, the outcome does not count
        // as unknown.
        EXPECT_FALSE(mb.bUitkomstOnbekend);
        // Null gives no target, a filled text is taken as it stands, and an empty one means the
        // relative path resolved against the address of the fake server. In the first example.com
        // row the header carries ?k=1 but the expected text does not: the query is left out of the
        // message.
        const QString target = !c.target ? QString() : *c.target ? QString::fromLatin1(c.target)
                                                                 : server.url(QString::fromLatin1(c.location)).toString();
        EXPECT_EQ(mb.sErrorMessage,
                  c.target ? QStringLiteral("Geen verbinding met Moneybird: doorverwijzing %1 naar %2 niet gevolgd: het "
                                            "POST-verzoek wordt niet opnieuw verzonden")
                                 .arg(c.status)
                                 .arg(target)
                           : QStringLiteral("Geen verbinding met Moneybird: doorverwijzing %1 zonder adres niet gevolgd: "
                                            "het POST-verzoek wordt niet opnieuw verzonden")
                                 .arg(c.status));
        ASSERT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(server.requests().last().method, QByteArray("POST"));
    }
}

TEST_F(MoneyBirdAPITest, EveryCharacterOfTheTextsArrivesInAValidJsonBody) {
    // The texts cover control characters that JSON must escape, the separators U+2028 and U+2029,
    // quotes and backslashes, and a character outside the 16-bit range, which QString holds as a
    // surrogate pair. The one starting with QChar(0) would be cut to nothing by any step that
    // treats it as a C string.
    const QString texts[] = {
        QStringLiteral("start\u0001eind"),
        QStringLiteral("regel\u2028scheiding\u2029alinea"),
        QString(QChar(0)) + QStringLiteral("nul"),
        QStringLiteral("\u001f\u0008\u000c\u000b\u007f"),
        QStringLiteral("\"aanhaling\" \\ schuin / \n\r\t"),
        QStringLiteral("€ é ü 😀 </script>"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        server.setScript({FakeHttpServer::Answer{201, {}, "{}"}});
        MoneyBirdAPI mb = client();
        mb.sAdministrationID = QStringLiteral("123");
        mb.sFinancialAccountID = QStringLiteral("456");
        mb.sAfschrReference = text;
        mb.StatementLines = threeLines();
        // Only the middle line gets the text, in each of its text fields. It comes back under key
        // "2", since the keys count from 1.
        mb.StatementLines[1].sOmschr = text;
        mb.StatementLines[1].sNaam = text;
        mb.StatementLines[1].sTegrek = text;
        ASSERT_TRUE(mb.CreateBankStatement());

        // JSON allows no raw control character in a string (Qt's reader would let one pass), and the
        // body has no whitespace between its tokens.
        const QByteArray body = server.requests().last().body;
        // The cast is needed where char is signed: the UTF-8 bytes of € or é would then be
        // negative and fail the comparison.
        for (const char byte : body) EXPECT_GE(static_cast<unsigned char>(byte), 0x20) << body.toStdString();
        QJsonParseError error;
        const QJsonDocument sent = QJsonDocument::fromJson(body, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonObject statement = sent[QStringLiteral("financial_statement")].toObject();
        EXPECT_EQ(statement[QStringLiteral("reference")].toString(), text);
        const QJsonObject line = statement[QStringLiteral("financial_mutations_attributes")][QStringLiteral("2")].toObject();
        EXPECT_EQ(line[QStringLiteral("message")].toString(), text);
        EXPECT_EQ(line[QStringLiteral("contra_account_name")].toString(), text);
        EXPECT_EQ(line[QStringLiteral("contra_account_number")].toString(), text);
    }
}

TEST_F(MoneyBirdAPITest, IdsStayTheDigitsTheServiceGaveAndLongerOnesAreRefused) {
    struct Case {
        const char* listing;
        const char* id;     // listed id; "" when the listing is refused
        bool accountsRead;  // the financial accounts of that id were asked for
    };
    // An unquoted id must be plain digits that fit a signed 64-bit integer. 9007199254740993 is
    // 2^53 + 1, which a double would turn into ...992, so this row shows that no rounding takes
    // place. 9223372036854775808 is one more than the largest such integer and is refused. A
    // point, exponent or minus sign is refused even where the value is whole, as with 5.0, 1e3 or
    // -0, because the digits given would not be kept.
    const Case cases[] = {
        {R"([{"id":1234567890123456789,"name":"N"}])", "1234567890123456789", true},
        {R"([{"id":"1234567890123456789","name":"N"}])", "1234567890123456789", true},
        {R"([{"id":"12345678901234567890","name":"N"}])", "12345678901234567890", false},
        {R"([{"id":12345678901234567890,"name":"N"}])", "", false},
        {R"([{"id":9223372036854775808,"name":"N"}])", "", false},
        {R"([{"id":12.5,"name":"N"}])", "", false},
        {R"([{"id":-4,"name":"N"}])", "", false},
        {R"([{"id":true,"name":"N"}])", "", false},
        {R"([{"id":9007199254740993,"name":"N"}])", "9007199254740993", true},
        {R"([{"id":9007199254740993.0,"name":"N"}])", "", false},
        {R"([{"id":1.234567890123456789e18,"name":"N"}])", "", false},
        {R"([{"id":1e3,"name":"N"}])", "", false},
        {R"([{"id":12E0,"name":"N"}])", "", false},
        {R"([{"id":-0,"name":"N"}])", "", false},
        {R"([{"id":.0,"name":"N"}])", "", false},
        {R"([{"id":5.,"name":"N"}])", "", false},
        {R"([{"id":5.e1,"name":"N"}])", "", false},
        {R"([{"id":"1","name":"N"},{"id":5.0,"name":"O"}])", "", false},
        {R"([{"\u0069d":5.0,"name":"N"}])", "", false},
        {R"([{"id":5.5,"id":6,"name":"N"}])", "6", true},
        {R"([{"id":{"id":5.5},"name":"N","x":[1.5]}])", "", false},
        {R"([{"sub":{"id":5.5},"id":7,"name":"N"}])", "7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        server.setScript({FakeHttpServer::Answer{200, {}, c.listing}, FakeHttpServer::Answer{200, {}, "[]"}});
        const qsizetype before = server.requests().size();
        MoneyBirdAPI mb = client();
        mb.GetAdministrationIDs();
        if (*c.id == 0) {
            EXPECT_TRUE(mb.bError);
            EXPECT_TRUE(mb.sErrorMessage.startsWith(QStringLiteral("Onleesbaar antwoord"))) << mb.sErrorMessage.toStdString();
            // Nothing may remain of a refused listing, not even the good id "1" that came before
            // 5.0.
            EXPECT_TRUE(mb.dicIDs.isEmpty());
            continue;
        }
        ASSERT_FALSE(mb.bError) << mb.sErrorMessage.toStdString();
        ASSERT_EQ(mb.dicIDs.size(), 1);
        EXPECT_EQ(mb.dicIDs.entries()[0].key, QString::fromLatin1(c.id));
        // The listed key goes back to the client unchanged. The quoted id of 20 digits is listed
        // as given but refused here, because an id in a request may have 1 to 19 digits; the log
        // then holds only the request for the listing.
        mb.sAdministrationID = mb.dicIDs.entries()[0].key;
        mb.GetFinancialAccounts();
        EXPECT_EQ(mb.bError, !c.accountsRead);
        ASSERT_EQ(server.requests().size(), before + (c.accountsRead ? 2 : 1));
        if (c.accountsRead) {
            EXPECT_EQ(server.requests().last().path, "/api/v2/" + QByteArray(c.id) + "/financial_accounts.json");
        } else {
            EXPECT_TRUE(mb.sErrorMessage.contains(QStringLiteral("1 tot 19 cijfers"))) << mb.sErrorMessage.toStdString();
        }
    }
}

// A reason of the client is one of the program's texts: in the window in the interface language, in
// batch mode in Dutch and English, with its values in both.
TEST_F(MoneyBirdAPITest, AReasonIsGivenInTheInterfaceLanguageAndInBatchInDutchAndEnglish) {
    ASSERT_TRUE(server.listening());
    struct Case {
        const char* naam;
        FakeHttpServer::Answer answer;
        const char* de;
        const char* nlEn;
    };
    // The service's own words are not translated: "Wartungsarbeiten" stands unchanged in the
    // German text and in both halves of the batch text. The answer closed halfway announces 100
    // bytes but carries 50, which is how the client can tell that it is incomplete.
    const Case cases[] = {
        {"status with the service's error", {503, {}, R"({"error":"Wartungsarbeiten"})"},
         "Moneybird antwortet mit Status 503: Wartungsarbeiten",
         "Moneybird antwoordt met status 503: Wartungsarbeiten / Moneybird answers with status 503: Wartungsarbeiten"},
        {"no answer in time", {200, {}, "[]", 1000},
         "Keine Verbindung mit Moneybird: keine vollständige Antwort innerhalb von 0.3 Sekunden",
         "Geen verbinding met Moneybird: geen volledig antwoord binnen 0.3 seconden / No connection with Moneybird: no "
         "complete answer within 0.3 seconds"},
        {"connection closed halfway", {200, {{"Content-Length", "100"}}, QByteArray(50, 'x'), 0, false},
         "Keine Verbindung mit Moneybird: der Server hat die Verbindung getrennt, bevor die Antwort vollständig war",
         "Geen verbinding met Moneybird: de server verbrak de verbinding voordat het antwoord compleet was / No "
         "connection with Moneybird: the server closed the connection before the answer was complete"},
        {"id not exact", {200, {}, R"([{"id":12345678901234567890123,"name":"BV"}])"},
         "Unlesbare Antwort: eine ID, die nicht exakt gelesen werden kann (12345678901234567890123).",
         "Onleesbaar antwoord: een id die niet exact te lezen is (12345678901234567890123). / Unreadable answer: an "
         "id that cannot be read exactly (12345678901234567890123)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naam);
        for (const bool batch : {false, true}) {
            // German is loaded in both rounds, so the batch round shows that the Dutch and English
            // texts do not depend on the interface language.
            ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("DE")));
            // The reason is already worded when the call returns, so the flag must be set before
            // the request and not just before the comparison.
            Conversie::bBatchModus = batch;
            server.setScript({c.answer});
            MoneyBirdAPI mb = client();
            mb.GetAdministrationIDs();
            EXPECT_TRUE(mb.bError);
            EXPECT_EQ(mb.sErrorMessage, QString::fromUtf8(batch ? c.nlEn : c.de));
        }
    }
}

// A host that refuses the connection and one that cannot be found are named in the program's own
// texts, not in the network library's.
TEST_F(MoneyBirdAPITest, ARefusedConnectionAndAnUnknownHostAreNamedInTheProgramsTexts) {
    quint16 gesloten = 0;
    {
        // Listening on port 0 lets the system pick a free port. The number is read while the
        // server lives; at the end of the block its destructor closes the port, so a connection to
        // it is refused.
        QTcpServer vrij;
        ASSERT_TRUE(vrij.listen(QHostAddress::LocalHost, 0));
        gesloten = vrij.serverPort();
    }
    const QString adres = QStringLiteral("127.0.0.1:%1").arg(gesloten);
    // The refused host is on this computer and may use plain http; the unknown one needs https, or
    // it would be turned down before any lookup. Names under .invalid are reserved and do not
    // resolve. A single arg(adres) fills both places marked %1, as Qt replaces each occurrence of
    // the lowest marker.
    const struct {
        const char* naam;
        QString host;
        QString de;
        QString nlEn;
    } gevallen[] = {
        {"refused", QStringLiteral("http://") + adres, QStringLiteral("Keine Verbindung mit Moneybird: %1 verweigert die Verbindung").arg(adres),
         QStringLiteral("Geen verbinding met Moneybird: %1 weigert de verbinding / No connection with Moneybird: %1 "
                        "refuses the connection")
             .arg(adres)},
        {"unknown host", QStringLiteral("https://kastrel-proef.invalid"),
         QStringLiteral("Keine Verbindung mit Moneybird: Server kastrel-proef.invalid nicht gefunden"),
         QStringLiteral("Geen verbinding met Moneybird: server kastrel-proef.invalid niet gevonden / No connection with "
                        "Moneybird: server kastrel-proef.invalid not found")},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        for (const bool batch : {false, true}) {
            ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("DE")));
            Conversie::bBatchModus = batch;
            MoneyBirdAPI mb = client();
            mb.host = QUrl(g.host);
            // Longer than the 300 ms of client(), so that a slow name lookup still ends as "not
            // found" and not as a timeout.
            mb.iDeadlineMs = 5000;
            mb.GetAdministrationIDs();
            EXPECT_TRUE(mb.bError);
            EXPECT_EQ(mb.sErrorMessage.toStdString(), (batch ? g.nlEn : g.de).toStdString());
        }
    }
}

// An error answer of a megabyte gives a short message, with the key masked however the answer
// writes it, also where the cut falls inside it.
TEST_F(MoneyBirdAPITest, AHugeErrorAnswerGivesAShortMessageWithoutTheKey) {
    const QByteArray vulling(1 << 20, 'x');
    // Puts the 17 characters of the key at positions 190 to 206 of the error text. If the text
    // were shortened before masking, a cut in that range would leave a piece of the key that no
    // longer matches the whole.
    const QByteArray voor(190, 'v');
    const struct {
        const char* naam;
        QByteArray body;
    } gevallen[] = {
        {"the key across the cut", R"({"error":")" + voor + "mb-SECRET-key-123 " + vulling + R"("})"},
        {"the key escaped, in an object", R"({"error":{"detail":")" + voor.left(180) + R"(mb\u002dSECRET\u002dkey\u002d123 )" +
                                              vulling + R"("}})"},
        {"the key escaped in the text", R"({"error":"key mb\\u002dSECRET\\u002dkey\\u002d123 )" + vulling + R"("})"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        server.setScript({FakeHttpServer::Answer{422, {{"Content-Type", "application/json"}}, g.body}});
        MoneyBirdAPI mb = client();
        // Leaves time to receive the megabyte; a timeout would give another reason than the status
        // 422 expected here.
        mb.iDeadlineMs = 10000;
        mb.GetAdministrationIDs();
        EXPECT_TRUE(mb.bError);
        EXPECT_LT(mb.sErrorMessage.size(), 300) << mb.sErrorMessage.left(400).toStdString();
        EXPECT_TRUE(mb.sErrorMessage.startsWith(QStringLiteral("Moneybird antwoordt met status 422: "))) << mb.sErrorMessage.left(400).toStdString();
        EXPECT_TRUE(mb.sErrorMessage.contains(QStringLiteral("***"))) << mb.sErrorMessage.toStdString();
        // Pieces are looked for and not the whole key, because a key that is cut off or half
        // masked would pass a search for the whole.
        for (const char* deel : {"mb-S", "mb\\u002d", "SECRET"})
            EXPECT_FALSE(mb.sErrorMessage.contains(QLatin1String(deel))) << deel << "\n" << mb.sErrorMessage.toStdString();
    }
}

namespace {

// The beginnings by which an echo would show in a message: the secret's, the echo's and that of the echo
// once its JSON string is read.
QStringList telltales(const QString& secret, const QString& echo) {
    // The echo is put in an array because a JSON document needs an array or object around the
    // string. It must be valid inside a JSON string: otherwise the result is empty, and since
    // every message contains the empty text, the check would fail whatever the client did.
    const QString read = QJsonDocument::fromJson(("[\"" + echo + "\"]").toUtf8()).array().at(0).toString();
    // Beginnings are enough, and needed: a message shortened within the echo holds only its first
    // part. left() returns the whole text when it is shorter than asked.
    return {secret.left(8), echo.left(12), read.left(12)};
}

}  // namespace

// An error answer that echoes the key, in any form and at any length, as a text or inside an object, gives
// a message without it.
TEST_F(MoneyBirdAPITest, AKeyEchoedInAnyFormOfAnyLengthNeverShows) {
    for (const int length : echoed::kLengths) {
        const QString key = echoed::secret(length);
        for (const echoed::Form& form : echoed::forms()) {
            // Made from the same key that the client gets below, as the client can only mask a key
            // it knows.
            const QString echo = form.of(key);
            // An error that is a text is shown decoded, while an error that is an object is shown
            // as JSON, as the 422 row of the first test does. The echo can therefore reach the
            // message in different spellings, and both must be masked.
            for (const QString& body : {R"({"error":"key )" + echo + R"( is revoked"})",
                                        R"({"error":{"key":")" + echo + R"(","state":"revoked"}})"}) {
                SCOPED_TRACE(std::string(form.name) + ", " + std::to_string(length) + ": " + body.left(60).toStdString());
                server.setScript({FakeHttpServer::Answer{401, {{"Content-Type", "application/json"}}, body.toUtf8()}});
                MoneyBirdAPI mb = client();
                mb.sAccessToken = key;
                mb.iDeadlineMs = 5000;
                mb.GetAdministrationIDs();
                EXPECT_TRUE(mb.bError);
                EXPECT_TRUE(mb.sErrorMessage.startsWith(QStringLiteral("Moneybird antwoordt met status 401: ")))
                    << mb.sErrorMessage.toStdString();
                // Asked for besides the absence of the key: it shows that the key was masked in
                // place and that the service's reason was not simply dropped.
                EXPECT_TRUE(mb.sErrorMessage.contains(QStringLiteral("***"))) << mb.sErrorMessage.toStdString();
                for (const QString& part : telltales(key, echo))
                    EXPECT_FALSE(mb.sErrorMessage.contains(part)) << part.toStdString() << "\n" << mb.sErrorMessage.toStdString();
            }
        }
    }
}
