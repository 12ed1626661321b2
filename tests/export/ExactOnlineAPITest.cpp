/*
 * Runs the Exact Online client against a scripted HTTP server on this machine and checks what it
 * sends, what it keeps and how it explains a failure. A test gives the server its answers in the
 * order the requests are expected, builds a client with the fixture, runs one operation and then
 * reads the recorded requests, the client's fields and the message boxes. The clock, the browser
 * and the question for the code are replaced by functions of the fixture, so expiry times are
 * exact and no window opens. Many tests walk a table of cases over one server, whose request list
 * keeps growing, so they compare counts with the size taken before the case. The tests near the
 * end repeat failures in German and in batch mode and look for secrets in the messages.
 */
#include "export/AccountingService.h"
#include "export/ExactOnlineAPI.h"

#include "core/Conversie.h"
#include "core/Meldingen.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "tests/support/EchoedSecrets.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/KastrelTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

// The moment the clients of the fixture take as now. Expected expiry times are worked out from it
// by hand, so changing it means changing those texts too.
const QDateTime kNu = QDateTime(QDate(2024, 3, 5), QTime(14, 0, 0));
// A complete token answer with a lifetime of 600 seconds. Counted from kNu, a refresh stores
// 14:10:00 and a login 14:09:31, as a login takes 29 seconds off.
const QByteArray kTokens = R"({"access_token":"AT-new-0123","refresh_token":"RT-new-4567","expires_in":600})";

// The body is passed on as it is and not checked, so the tests also use this for an empty body or
// for text that is not JSON but is announced as such.
FakeHttpServer::Answer json(const QByteArray& body, int status = 200) {
    return {status, {{"Content-Type", "application/json"}}, body};
}

}  // namespace

// The server, the clock value, the list of opened addresses and the code live here, and the
// functions given to a client refer to them through the fixture. A client must therefore not be
// used after its test has ended.
class ExactOnlineAPITest : public KastrelTest {
protected:
    // The expected messages in most tests are Dutch, so the Dutch texts are loaded for each test.
    // A failed load is a fatal failure here, and GoogleTest then skips the test body. Tests that
    // need German load it themselves.
    void SetUp() override {
        KastrelTest::SetUp();
        // The variable is set before the texts are loaded, and TearDown takes it away again so
        // that it does not stay behind in the process for a later test.
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("NL")));
    }
    // Undoes SetUp in reverse order: first what this class added, then the base class.
    void TearDown() override {
        qunsetenv("KASTREL_RESOURCES_DIR");
        KastrelTest::TearDown();
    }
    // Builds a client whose outside contacts all end in the fixture. The functions capture the
    // fixture and not the local client, so they stay good when the client is returned by value.
    // The default expiry is one hour after kNu, which makes the token valid; a test that wants a
    // refresh passes an earlier time.
    ExactOnlineAPI client(const QString& expiry = QStringLiteral("2024-03-05 15:00:00")) {
        ExactOnlineAPI c;
        // Without this the client would not talk to the fake server, and the scripted answers and
        // recorded requests would mean nothing.
        c.host = server.url();
        c.sCallback = QStringLiteral("https://kastrel.example/api/callbackexact.php");
        // Short enough to keep the timeout cases quick: an answer held back for 1000 ms misses a
        // deadline of 300 ms. The messages print this value as "0.3 seconden", so those
        // expectations change with it. Tests with large or slow answers raise the deadline
        // themselves.
        c.iReadDeadlineMs = c.iPostDeadlineMs = c.iTokenDeadlineMs = 300;
        // Reads the member at each call, so a test that changes nu also moves the time of a client
        // it has already built.
        c.clock = [this] { return nu; };
        // The blank in the client id and the "&" in the secret are there to show the form
        // encoding: they must arrive as client%20id and s3cr%26t. A raw "&" would end the field
        // early.
        c.SETclientAPP(QStringLiteral("client id"), c.sCallback, QStringLiteral("s3cr&t"));
        c.SETtokens(QStringLiteral("AT-old-aaaa"), QStringLiteral("RT-old-bbbb"), expiry);
        // Collects the address instead of opening it, so a test can count the logins and inspect
        // the query.
        c.openBrowser = [this](const QUrl& u) { geopend.append(u); };
        // The code is read when the client asks for it, not when the client is built. An empty
        // code plays a user who pastes nothing.
        c.askCode = [this] { return code; };
        return c;
    }
    FakeHttpServer server;
    QDateTime nu = kNu;
    QList<QUrl> geopend;
    // Holds a blank, "&", "=" and "+", which all mean something in a form body. Properly encoded
    // it reads ab%20c%26d%3De%2Bf, so a character sent raw makes the comparison of the body fail.
    QString code = QStringLiteral("ab c&d=e+f");
};

// Follows one login from start to end: the browser address, the pasted code, the token form, and
// the stored set. The whole form is compared as text, which pins the order of the fields as well
// as their encoding.
TEST_F(ExactOnlineAPITest, ALoginSendsTheEncodedCodeAndKeepsTheTokensWithTheMarginOfTheLogin) {
    server.setScript({json(kTokens)});
    ExactOnlineAPI c = client();
    int meldingen = 0;
    // Counts how often the client hands out a new set. Once per login is expected, since the
    // receiver is the one that stores it.
    c.tokensChanged = [&](const ExactOnlineAPI::TokenInfo&) { ++meldingen; };
    c.ShowinlogUser();
    ASSERT_FALSE(c.bError) << c.sErrorMessage.toStdString();
    EXPECT_EQ(c.CurrentToken.AccessToken, QStringLiteral("AT-new-0123"));
    EXPECT_EQ(c.CurrentToken.RefreshToken, QStringLiteral("RT-new-4567"));
    // 14:00:00 plus 600 seconds is 14:10:00, less the 29 seconds a login takes off gives 14:09:31.
    EXPECT_EQ(c.CurrentToken.ExpireDateTime, QStringLiteral("2024-03-05 14:09:31"));
    EXPECT_EQ(meldingen, 1);

    ASSERT_EQ(server.requests().size(), 1);
    const FakeHttpServer::Request& r = server.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/oauth2/token");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.body, "grant_type=authorization_code&code=ab%20c%26d%3De%2Bf"
                      "&redirect_uri=https%3A%2F%2Fkastrel.example%2Fapi%2Fcallbackexact.php"
                      "&client_id=client%20id&client_secret=s3cr%26t");

    // The browser got the four members in order, with a fresh random state per login.
    ASSERT_EQ(geopend.size(), 1);
    EXPECT_EQ(geopend[0].path(), QStringLiteral("/api/oauth2/auth"));
    // The query is decoded before the comparison, so this part checks names, values and order. The
    // encoding was already pinned in the form body.
    const QList<QPair<QString, QString>> leden = QUrlQuery(geopend[0]).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(leden.size(), 4);
    EXPECT_EQ(leden[0], (QPair<QString, QString>{"client_id", "client id"}));
    EXPECT_EQ(leden[1], (QPair<QString, QString>{"redirect_uri", c.sCallback}));
    EXPECT_EQ(leden[2], (QPair<QString, QString>{"response_type", "code"}));
    EXPECT_EQ(leden[3].first, QStringLiteral("state"));
    // Copied before the second login, because that login replaces the member.
    const QString eersteState = c.state;
    // The client keeps the same state it gave the browser. A pasted address is later compared with
    // it.
    EXPECT_EQ(leden[3].second, eersteState);
    EXPECT_GE(eersteState.size(), 32);  // 128 bits in hex
    // Only the new state of this second login matters; whether it succeeds is not checked.
    c.ShowinlogUser();
    EXPECT_NE(c.state, eersteState);
}

// Checks what the user may paste: a full address, only its query, or the bare code. As soon as the
// text looks like an address or a query, the state must be present and equal to that of the
// running login; otherwise nothing is sent and a message box gives the reason.
TEST_F(ExactOnlineAPITest, APastedCallbackAddressGivesItsCodeOnlyWithTheStateOfThisLogin) {
    struct Case {
        const char* naam;
        // A function and not a text, because the state does not exist yet when the table is built.
        // It is made during the login and passed in when the client asks for the code.
        QString (*geplakt)(const QString& state);
        const char* code;     // sent, percent-encoded; "" when nothing may be sent
        const char* melding;  // start of the message box; "" for none
    };
    // An accepted code is decoded from the address and encoded again for the form: %21 and %2B
    // come back as they were, and the "=" of a bare code becomes %3D. A bare code may hold "="
    // signs, but text containing "code=" is taken for an address, so "stampcode=abc" is refused
    // for lack of a state. Names and state are compared with their capitals, and a fragment does
    // not count as part of the query.
    const Case cases[] = {
        {"address", [](const QString& s) { return "https://kastrel.example/api/callbackexact.php?code=stampNL%21ab%2Bc&state=" + s; },
         "stampNL%21ab%2Bc", ""},
        {"state first, blanks around", [](const QString& s) { return "  https://x.example/cb?state=" + s + "&code=Q1%3D#frag \n"; },
         "Q1%3D", ""},
        {"query only", [](const QString& s) { return "code=abc&state=" + s; }, "abc", ""},
        {"bare code", [](const QString&) { return QStringLiteral("stampNL001.x!y=="); }, "stampNL001.x%21y%3D%3D", ""},
        {"bare code with blanks", [](const QString&) { return QStringLiteral(" \tstampNL001.a=b \n"); }, "stampNL001.a%3Db", ""},
        {"no state", [](const QString&) { return QStringLiteral("https://x.example/cb?code=abc"); }, "",
         "Het geplakte adres bevat geen state"},
        {"query only, no state", [](const QString&) { return QStringLiteral("code=abc"); }, "", "Het geplakte adres bevat geen state"},
        {"State spelt otherwise", [](const QString& s) { return "https://x.example/cb?code=abc&State=" + s; }, "",
         "Het geplakte adres bevat geen state"},
        {"STATE", [](const QString& s) { return "code=abc&STATE=" + s; }, "", "Het geplakte adres bevat geen state"},
        {"state only in the fragment", [](const QString& s) { return "https://x.example/cb?code=abc#state=" + s; }, "",
         "Het geplakte adres bevat geen state"},
        {"state as part of another key", [](const QString& s) { return "https://x.example/cb?code=abc&xstate=" + s; }, "",
         "Het geplakte adres bevat geen state"},
        {"address without parameters", [](const QString&) { return QStringLiteral("https://x.example/cb?"); }, "",
         "Het geplakte adres bevat geen state"},
        {"code= inside the text", [](const QString&) { return QStringLiteral("stampcode=abc"); }, "",
         "Het geplakte adres bevat geen state"},
        {"wrong state", [](const QString& s) { return "https://x.example/cb?code=abc&state=" + s + "0"; }, "",
         "Het geplakte adres hoort niet bij deze login"},
        {"empty state", [](const QString&) { return QStringLiteral("https://x.example/cb?code=abc&state="); }, "",
         "Het geplakte adres hoort niet bij deze login"},
        {"state of another login", [](const QString&) { return QStringLiteral("code=abc&state=0123456789abcdef0123456789abcdef"); }, "",
         "Het geplakte adres hoort niet bij deze login"},
        // The state is hex in small letters: the same letters in capitals are another state.
        {"state in capitals", [](const QString& s) { return "https://x.example/cb?code=abc&state=" + s.toUpper(); }, "",
         "Het geplakte adres hoort niet bij deze login"},
        {"no code", [](const QString& s) { return "https://x.example/cb?error=access_denied&state=" + s; }, "",
         "Het geplakte adres bevat geen autorisatiecode"},
        {"code twice", [](const QString& s) { return "https://x.example/cb?code=a&code=b&state=" + s; }, "",
         "Het geplakte adres bevat code of state meer dan eens"},
        {"Code spelt otherwise", [](const QString& s) { return "https://x.example/cb?Code=abc&state=" + s; }, "",
         "Het geplakte adres bevat geen autorisatiecode"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.naam);
        // Each case gets a fresh token answer, also where nothing may be sent. If a refused
        // address were used after all, the login would succeed and the case would fail.
        server.setScript({json(kTokens)});
        // The recorder is shared by the cases, so the box of an earlier case has to go before the
        // boxes are counted.
        recorder.messages.clear();
        // The server keeps the requests of earlier cases; only the growth from here on belongs to
        // this one.
        const qsizetype voor = server.requests().size();
        ExactOnlineAPI c = client();
        // Replaces the fixture's function. The client is captured by reference so that its state
        // is read at the moment of asking, after ShowinlogUser has made a new one.
        c.askCode = [&c, &k] { return k.geplakt(c.state); };
        c.ShowinlogUser();
        if (*k.code) {
            ASSERT_FALSE(c.bError) << c.sErrorMessage.toStdString();
            EXPECT_EQ(c.CurrentToken.AccessToken, QStringLiteral("AT-new-0123"));
            ASSERT_EQ(server.requests().size() - voor, 1);
            // The match runs on to "&redirect_uri=", so it also fixes where the code ends. A code
            // with something left behind it would not pass.
            EXPECT_TRUE(server.requests().last().body.startsWith("grant_type=authorization_code&code=" + QByteArray(k.code) +
                                                                 "&redirect_uri="))
                << server.requests().last().body.toStdString();
            EXPECT_TRUE(recorder.messages.empty());
        } else {
            EXPECT_TRUE(c.bError);
            EXPECT_EQ(c.CurrentToken.AccessToken, QStringLiteral("AT-old-aaaa"));
            EXPECT_EQ(server.requests().size() - voor, 0);
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_TRUE(recorder.messages[0].text.startsWith(QString::fromUtf8(k.melding))) << recorder.messages[0].text.toStdString();
            // The reason stands in three places with the same words: the box, sErrorMessage and
            // sGemeld.
            EXPECT_EQ(c.sErrorMessage, recorder.messages[0].text);
            EXPECT_EQ(c.sGemeld, c.sErrorMessage);
        }
    }
}

// A login that gives no complete set must keep the old access token and expiry and must set an
// error. The cases stop at different points: before the request, at the answer's form, at its
// members, and at the deadline.
TEST_F(ExactOnlineAPITest, ALoginWithoutAUsableAnswerLeavesTheTokensAsTheyWere) {
    struct Case {
        const char* naam;
        QString code;
        FakeHttpServer::Answer answer;
        int requests;
        // Of these cases only the missed deadline gives a box. The others report through bError
        // and sErrorMessage alone.
        bool melding;  // a message box
    };
    // The lifetime has to be a whole number the client can count with, so 1e300 and 600.5 are both
    // refused although the two tokens are present. The last case sends good tokens after 1000 ms,
    // well past the 300 ms deadline, and they must not be taken.
    const Case cases[] = {
        {"no code", QString(), json(kTokens), 0, false},
        {"html page", QStringLiteral("c"), {500, {}, "<html>fout</html>"}, 1, false},
        {"error object", QStringLiteral("c"), json(R"({"error":"invalid_grant"})", 400), 1, false},
        {"no refresh token", QStringLiteral("c"), json(R"({"access_token":"A","expires_in":600})"), 1, false},
        {"lifetime beyond any count", QStringLiteral("c"), json(R"({"access_token":"A","refresh_token":"R","expires_in":1e300})"), 1, false},
        {"lifetime with a fraction", QStringLiteral("c"), json(R"({"access_token":"A","refresh_token":"R","expires_in":600.5})"), 1, false},
        {"no answer in time", QStringLiteral("c"), {200, {}, kTokens, 1000}, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.naam);
        server.setScript({k.answer});
        recorder.messages.clear();
        const qsizetype voor = server.requests().size();
        // Set on the fixture, where askCode finds it. The null text of the first case ends the
        // login without a request.
        code = k.code;
        ExactOnlineAPI c = client();
        c.ShowinlogUser();
        EXPECT_TRUE(c.bError);
        EXPECT_FALSE(c.sErrorMessage.isEmpty());
        EXPECT_EQ(c.CurrentToken.AccessToken, QStringLiteral("AT-old-aaaa"));
        // The expiry is checked beside the token, since an old token with a new expiry would be
        // taken for valid.
        EXPECT_EQ(c.CurrentToken.ExpireDateTime, QStringLiteral("2024-03-05 15:00:00"));
        EXPECT_EQ(server.requests().size() - voor, k.requests);
        ASSERT_EQ(recorder.messages.size(), k.melding ? 1u : 0u);
        if (k.melding) {
            EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Ophalen van de tokens bij Exact Online mislukt: ")));
        }
    }
}

// A refresh stores access token, refresh token and expiry together or leaves all three alone. The
// half answered case shows why: storing the new access token without its refresh token would leave
// a set that does not belong together.
TEST_F(ExactOnlineAPITest, ARefreshReplacesTheWholeSetOrNothing) {
    struct Case {
        const char* naam;
        QString refresh;
        FakeHttpServer::Answer answer;
        bool ok;
        // Start of the expected sErrorMessage. An empty text means that the message must be empty
        // as well, which is how a refresh without a refresh token ends.
        const char* message;
    };
    // The missing member is named in the order access_token, refresh_token, expires_in, so an
    // error object without tokens is reported as a missing access_token. The answer about the
    // chainId has its own text, which asks for a new login. A lifetime written as the text "600"
    // counts the same as the number.
    const Case cases[] = {
        {"complete", QStringLiteral("RT-old-bbbb"), json(kTokens), true, ""},
        {"expires_in as text", QStringLiteral("RT-old-bbbb"),
         json(R"({"access_token":"AT-new-0123","refresh_token":"RT-new-4567","expires_in":"600"})"), true, ""},
        {"chainId", QStringLiteral("RT-old-bbbb"),
         json(R"({"error":"invalid_grant","error_description":"Invalid or empty chainId"})", 400), false,
         "De token is ongeldig of er ontbreekt een chainId. Nieuwe login vereist."},
        {"invalid grant", QStringLiteral("RT-old-bbbb"), json(R"({"error":"invalid_grant"})", 400), false,
         "Vernieuwen van de tokens bij Exact Online mislukt: access_token ontbreekt in het antwoord"},
        {"half answered", QStringLiteral("RT-old-bbbb"), json(R"({"access_token":"AT-half","expires_in":600})"), false,
         "Vernieuwen van de tokens bij Exact Online mislukt: refresh_token ontbreekt in het antwoord"},
        {"no expiry", QStringLiteral("RT-old-bbbb"), json(R"({"access_token":"A1","refresh_token":"R1"})"), false,
         "Vernieuwen van de tokens bij Exact Online mislukt: expires_in ontbreekt in het antwoord"},
        {"not json", QStringLiteral("RT-old-bbbb"), {502, {}, "<html>Bad gateway</html>"}, false,
         "Vernieuwen van de tokens bij Exact Online mislukt: het antwoord is geen JSON-object"},
        {"no answer in time", QStringLiteral("RT-old-bbbb"), {200, {}, kTokens, 1000}, false,
         "Vernieuwen van de tokens bij Exact Online mislukt: geen volledig antwoord binnen 0.3 seconden"},
        {"no refresh token", QString(), json(kTokens), false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.naam);
        server.setScript({k.answer});
        const qsizetype voor = server.requests().size();
        // Expired an hour before kNu. The refresh is called directly here, so the expiry does not
        // decide whether it runs; it serves as a value that must change or stay.
        ExactOnlineAPI c = client(QStringLiteral("2024-03-05 13:00:00"));
        c.CurrentToken.RefreshToken = k.refresh;
        // A copy taken before the call, to compare with after a failure.
        const ExactOnlineAPI::TokenInfo oud = c.CurrentToken;
        EXPECT_EQ(c.RefreshAccessToken(), k.ok);
        if (k.ok) {
            EXPECT_EQ(c.CurrentToken.AccessToken, QStringLiteral("AT-new-0123"));
            EXPECT_EQ(c.CurrentToken.RefreshToken, QStringLiteral("RT-new-4567"));
            // The full 600 seconds: a refresh takes nothing off, unlike a login, which would give
            // 14:09:31.
            EXPECT_EQ(c.CurrentToken.ExpireDateTime, QStringLiteral("2024-03-05 14:10:00"));
            EXPECT_EQ(server.requests().last().body,
                      "grant_type=refresh_token&refresh_token=RT-old-bbbb"
                      "&redirect_uri=https%3A%2F%2Fkastrel.example%2Fapi%2Fcallbackexact.php"
                      "&client_id=client%20id&client_secret=s3cr%26t");
        } else {
            EXPECT_EQ(c.CurrentToken.AccessToken, oud.AccessToken);
            EXPECT_EQ(c.CurrentToken.RefreshToken, oud.RefreshToken);
            EXPECT_EQ(c.CurrentToken.ExpireDateTime, oud.ExpireDateTime);
            if (*k.message) {
                EXPECT_TRUE(c.sErrorMessage.startsWith(QString::fromUtf8(k.message))) << c.sErrorMessage.toStdString();
            } else {
                EXPECT_TRUE(c.sErrorMessage.isEmpty());
            }
        }
        // Checked after success and failure alike: the refresh token was in the request, and must
        // not turn up in the message.
        EXPECT_FALSE(c.sErrorMessage.contains(QStringLiteral("RT-old"))) << c.sErrorMessage.toStdString();
        // Without a refresh token there is nothing to send, so the client must fail before it
        // contacts the server.
        EXPECT_EQ(server.requests().size() - voor, k.refresh.isEmpty() ? 0 : 1);
    }
}

// IsTokenValid asks whether the stored expiry lies after the injected time. The cases sit one
// second on either side of it and on the moment itself.
TEST_F(ExactOnlineAPITest, TheExpiryIsJudgedByTheInjectedClock) {
    struct Case {
        const char* expiry;
        bool valid;
    };
    // An expiry of exactly 14:00:00 no longer counts at 14:00:00; one second later does. Text that
    // does not read as a time in the stored form counts as expired: an empty text, a word, the
    // 30th of February, or a "T" between date and time.
    const Case cases[] = {{"2024-03-05 14:01:00", true},  {"2024-03-05 14:00:01", true},
                          {"2024-03-05 14:00:00", false}, {"2024-03-05 13:59:59", false},
                          {"", false},                     {"gisteren", false},
                          {"2024-02-30 10:00:00", false},  {"2024-03-05T14:01:00", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expiry);
        ExactOnlineAPI c = client(QString::fromLatin1(k.expiry));
        EXPECT_EQ(c.IsTokenValid(), k.valid);
    }
}

// Follows the check that comes before a request in three situations: a valid token is used as it
// is, an expired one is refreshed first, and a refused refresh leads to a login. In the last
// situation the old token must not be used after all.
TEST_F(ExactOnlineAPITest, TheConnectionCheckRefreshesOnlyAnExpiredTokenAndSendsWithTheNewOne) {
    const QByteArray accounts = R"({"d":{"results":[{"ID":"guid-1"}]}})";
    // Valid: no token request, the old bearer.
    server.setScript({json(accounts)});
    ExactOnlineAPI geldig = client();
    // Set by hand, so that the account can be looked up without first asking for the current
    // division.
    geldig.sAdministrationID = QStringLiteral("42");
    EXPECT_EQ(geldig.sGetExactAccID(QStringLiteral("20600")), QStringLiteral("guid-1"));
    // One request means that the valid token was neither refreshed nor checked at the service.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer AT-old-aaaa");
    EXPECT_EQ(server.requests()[0].header("Accept"), "application/json");

    // Expired or unreadable: one refresh, then the request with the new bearer, and the new set stored.
    for (const char* expiry : {"2024-03-05 13:00:00", "onleesbaar"}) {
        SCOPED_TRACE(expiry);
        // The order matters: the client must ask for tokens first. If it sent the lookup first, it
        // would get the token answer and find no account.
        server.setScript({json(kTokens), json(accounts)});
        const qsizetype voor = server.requests().size();
        ExactOnlineAPI c = client(QString::fromLatin1(expiry));
        QList<ExactOnlineAPI::TokenInfo> bewaard;
        c.tokensChanged = [&](const ExactOnlineAPI::TokenInfo& t) { bewaard.append(t); };
        c.sAdministrationID = QStringLiteral("42");
        EXPECT_EQ(c.sGetExactAccID(QStringLiteral("20600")), QStringLiteral("guid-1"));
        // Exactly one refresh and one lookup, so an unreadable expiry leads to the same path as an
        // expired one and does not ask the user anything.
        ASSERT_EQ(server.requests().size() - voor, 2);
        EXPECT_EQ(server.requests()[voor].path, "/api/oauth2/token");
        EXPECT_EQ(server.requests()[voor + 1].header("Authorization"), "Bearer AT-new-0123");
        ASSERT_EQ(bewaard.size(), 1);
        // The new refresh token has to reach the receiver, because the old one has been replaced
        // and could not be used to continue later.
        EXPECT_EQ(bewaard[0].RefreshToken, QStringLiteral("RT-new-4567"));
        EXPECT_TRUE(recorder.messages.empty());
    }

    // Refresh refused and no code pasted: the message, the browser, and nothing sent with the old token.
    server.setScript({json(R"({"error":"invalid_grant"})", 400)});
    const qsizetype voor = server.requests().size();
    // The user pastes nothing, so the login that follows the refused refresh ends before its token
    // form. That leaves the refresh as the only request of this part.
    code.clear();
    ExactOnlineAPI c = client(QStringLiteral("2024-03-05 13:00:00"));
    c.sAdministrationID = QStringLiteral("42");
    EXPECT_TRUE(c.sGetExactAccID(QStringLiteral("20600")).isEmpty());
    EXPECT_TRUE(c.bError);
    EXPECT_FALSE(c.sErrorMessage.isEmpty());
    EXPECT_EQ(server.requests().size() - voor, 1);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Token kon niet vernieuwd worden, opnieuw inloggen vereist."));
    // The valid and the refreshed rounds opened no browser, so the single address here belongs to
    // this login.
    EXPECT_EQ(geopend.size(), 1);
    EXPECT_EQ(c.CurrentToken.AccessToken, QStringLiteral("AT-old-aaaa"));
}

// Checks how the client decides that an answer is an error, and that a good answer still gives its
// id. The lookup of an account serves as the example request.
TEST_F(ExactOnlineAPITest, AnAnswerIsAnErrorByItsErrorMemberOrItsStatus) {
    struct Case {
        const char* naam;
        FakeHttpServer::Answer answer;
        bool bError;
        // Where an error is expected with an empty text here, the wording is left open but some
        // reason must be given.
        const char* message;  // start of sErrorMessage, "" when it stays empty
        const char* id;
    };
    // The name "error" counts in any mix of capitals and at any depth, with status 200 as well,
    // when the colon follows its closing quote directly. The name "errors", the word as a value,
    // and a blank before the colon do not count, and the id beside them is still read. Without
    // such a member the status decides, and an empty body is an error even with 204.
    const Case cases[] = {
        {"error member", json(R"({"error":{"code":"","message":{"value":"Forbidden"}}})", 401), true,
         R"(API geeft fout: {"error":{"code":"")", ""},
        {"capitals", json(R"({"ERROR":"x"})"), true, "API geeft fout: ", ""},
        {"mixed, nested", json(R"({"d":{"Error":"x"}})"), true, "API geeft fout: ", ""},
        {"errors with an s", json(R"({"d":{"results":[{"ID":"g1"}]},"errors":[]})"), false, "", "g1"},
        {"the word in a value", json(R"({"d":{"results":[{"ID":"error"}]}})"), false, "", "error"},
        {"a blank before the colon", json(R"({"d":{"results":[{"ID":"g2"}]},"error" :1})"), false, "", "g2"},
        {"server error page", {500, {}, "<html>Onderhoud</html>"}, true, "HTTPStatus = 500 ", ""},
        {"not json", json("geen json"), true, "Onleesbaar antwoord", ""},
        {"empty", json(""), true, "Exact Online gaf een leeg antwoord.", ""},
        {"empty, no content", {204, {}, ""}, true, "Exact Online gaf een leeg antwoord.", ""},
        {"no answer in time", {200, {}, R"({"d":{"results":[]}})", 1000}, true, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.naam);
        server.setScript({k.answer});
        ExactOnlineAPI c = client();
        c.sAdministrationID = QStringLiteral("42");
        EXPECT_EQ(c.sGetExactAccID(QStringLiteral("1290")), QString::fromLatin1(k.id));
        EXPECT_EQ(c.bError, k.bError);
        // Three outcomes: an error with a known start, an error whose wording is left open, and no
        // error, where the message must be empty.
        if (*k.message) {
            EXPECT_TRUE(c.sErrorMessage.startsWith(QString::fromUtf8(k.message))) << c.sErrorMessage.toStdString();
        } else if (k.bError) {
            EXPECT_FALSE(c.sErrorMessage.isEmpty());
        } else {
            EXPECT_TRUE(c.sErrorMessage.isEmpty());
        }
    }
}

// Listing the divisions takes two steps: ask for the current division, then read the divisions
// through that one, page by page. The answers are merged into one list by code.
TEST_F(ExactOnlineAPITest, DivisionsComeFromTheCurrentDivisionAndFollowFurtherPages) {
    // The next link is an absolute address on the fake server. It differs in its port per run, so
    // it has to be built here.
    const QString volgende = server.url(QStringLiteral("/api/v1/1234567/hrm/Divisions?$skiptoken=77")).toString();
    server.setScript({
        json(R"({"d":{"results":[{"CurrentDivision":1234567},{"CurrentDivision":9}]}})"),
        json(R"({"d":{"results":[{"Code":1234567,"Description":"Eerste BV"},{"Code":"","Description":"Geen code"},
             {"Code":"55"},{"Code":"66","Description":"Oud"}],"__next":")" + volgende.toUtf8() + R"("}})"),
        json(R"({"d":{"results":[{"Code":"66","Description":"Nieuw"},{"Code":"77","Description":null}]}})"),
    });
    ExactOnlineAPI c = client();
    c.GetExactAdministration();
    ASSERT_FALSE(c.bError) << c.sErrorMessage.toStdString();
    // The first result is taken; the 9 in the second is ignored.
    EXPECT_EQ(c.sAdministrationID, QStringLiteral("1234567"));
    // Of the five codes on the two pages, the empty one is dropped, as are 55 without a
    // description and 77 with a null one. Code 66 appears twice and keeps the later description,
    // "Nieuw". That leaves 1234567 and 66.
    ASSERT_EQ(c.dicIDs.size(), 2);
    EXPECT_EQ(c.dicIDs.entries()[0].key, QStringLiteral("1234567"));
    EXPECT_EQ(c.dicIDs.entries()[0].value, QStringLiteral("Eerste BV"));
    EXPECT_EQ(c.dicIDs.value(QStringLiteral("66")), QStringLiteral("Nieuw"));
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[0].path, "/api/v1/current/Me?$select=CurrentDivision");
    EXPECT_EQ(server.requests()[1].path, "/api/v1/1234567/hrm/Divisions?$select=Code,Description");
    EXPECT_EQ(server.requests()[2].path, "/api/v1/1234567/hrm/Divisions?$skiptoken=77");

    // No current division: no further request, a reason, nothing listed.
    for (const QByteArray& me : {QByteArray(R"({"d":{"results":[]}})"), QByteArray(R"({"d":{"results":[{"CurrentDivision":0}]}})")}) {
        // An empty result list and a division 0 are treated alike: there is no division whose
        // address could be asked for, so the second step must not start.
        server.setScript({json(me)});
        const qsizetype voor = server.requests().size();
        ExactOnlineAPI geen = client();
        geen.GetExactAdministration();
        EXPECT_TRUE(geen.bError);
        EXPECT_FALSE(geen.sErrorMessage.isEmpty());
        EXPECT_TRUE(geen.dicIDs.isEmpty());
        EXPECT_EQ(server.requests().size() - voor, 1);
    }

    // A further page elsewhere is not asked for: the token stays with the service.
    server.setScript({json(R"({"d":{"results":[{"CurrentDivision":5}]}})"),
                      json(R"({"d":{"results":[{"Code":"5","Description":"X"}],"__next":"https://elders.example/api/v1/5/x"}})")});
    // The script for this part has a first page with a usable division and a next link to another
    // host. Two requests are expected, the current division and that page.
    const qsizetype voor = server.requests().size();
    ExactOnlineAPI elders = client();
    elders.GetExactAdministration();
    EXPECT_TRUE(elders.bError);
    // The division already read is not kept either: a listing that could not be finished gives
    // nothing, so nobody takes a part of it for the whole.
    EXPECT_TRUE(elders.dicIDs.isEmpty());
    EXPECT_EQ(server.requests().size() - voor, 2);
}

// Follows a listing over three pages, and then one that is longer than the client accepts.
TEST_F(ExactOnlineAPITest, EveryPageOfAListingIsRead) {
    // Makes the absolute address of a page on the fake server, as bytes that fit into the JSON
    // text.
    const auto pagina = [this](const char* pad) { return server.url(QString::fromLatin1(pad)).toString().toUtf8(); };
    server.setScript({
        json(R"({"d":{"results":[{"CurrentDivision":42}]}})"),
        json(R"({"d":{"results":[{"Code":1,"Description":"Een"}],"__next":")" + pagina("/api/v1/42/hrm/Divisions?$skiptoken=1") + R"("}})"),
        json(R"({"d":{"results":[{"Code":2,"Description":"Twee"}],"__next":")" + pagina("/api/v1/42/hrm/Divisions?$skiptoken=2") + R"("}})"),
        json(R"({"d":{"results":[{"Code":3,"Description":"Drie"}]}})"),
    });
    ExactOnlineAPI c = client();
    c.GetExactAdministration();
    ASSERT_FALSE(c.bError) << c.sErrorMessage.toStdString();
    ASSERT_EQ(c.dicIDs.size(), 3);
    EXPECT_EQ(c.dicIDs.value(QStringLiteral("1")), QStringLiteral("Een"));
    EXPECT_EQ(c.dicIDs.value(QStringLiteral("2")), QStringLiteral("Twee"));
    EXPECT_EQ(c.dicIDs.value(QStringLiteral("3")), QStringLiteral("Drie"));
    ASSERT_EQ(server.requests().size(), 4);
    EXPECT_EQ(server.requests()[2].path, "/api/v1/42/hrm/Divisions?$skiptoken=1");
    EXPECT_EQ(server.requests()[3].path, "/api/v1/42/hrm/Divisions?$skiptoken=2");

    // A listing longer than the page cap is a failure, not a shortened list.
    QList<FakeHttpServer::Answer> lang{json(R"({"d":{"results":[{"CurrentDivision":42}]}})")};
    // Each page links to a different next page, so the check on pages already read cannot end the
    // listing here. Only the cap can.
    for (const char* volgende : {"/api/v1/42/hrm/Divisions?$skiptoken=1", "/api/v1/42/hrm/Divisions?$skiptoken=2",
                                 "/api/v1/42/hrm/Divisions?$skiptoken=3", "/api/v1/42/hrm/Divisions?$skiptoken=4"})
        lang.append(json(R"({"d":{"results":[{"Code":1,"Description":"Een"}],"__next":")" + pagina(volgende) + R"("}})"));
    server.setScript(lang);
    const qsizetype voor = server.requests().size();
    ExactOnlineAPI kort = client();
    // The cap counts pages of the listing and not the request for the current division. So four
    // requests go out: that one and three pages. The fourth page is in the script but is never
    // asked for.
    kort.iMaxPages = 3;
    kort.GetExactAdministration();
    EXPECT_TRUE(kort.bError);
    // Three pages were read, yet nothing is listed.
    EXPECT_TRUE(kort.dicIDs.isEmpty());
    EXPECT_TRUE(kort.sErrorMessage.contains(QStringLiteral("meer dan 3"))) << kort.sErrorMessage.toStdString();
    EXPECT_EQ(server.requests().size() - voor, 4);
}

// A division number must come through digit by digit, because it goes into the address of later
// requests. A number that was written in another form, or that is too long to read exactly,
// refuses the listing instead of being rounded.
TEST_F(ExactOnlineAPITest, DivisionsStayTheDigitsTheServiceGaveAndLongerOnesAreRefused) {
    struct Case {
        const char* me;
        const char* divisions;
        const char* code;   // listed; "" when the listing is refused
        bool bruikbaar;     // its GL accounts are asked for
    };
    const Case cases[] = {
        {R"({"CurrentDivision":42})", R"({"Code":1234567890123456789,"Description":"N"})", "1234567890123456789", true},
        {R"({"CurrentDivision":"42"})", R"({"Code":"12345678901234567890","Description":"N"})", "12345678901234567890", false},
        {R"({"CurrentDivision":42})", R"({"Code":12345678901234567890,"Description":"N"})", "", false},
        {R"({"CurrentDivision":42})", R"({"Code":42.5,"Description":"N"})", "", false},
        {R"({"CurrentDivision":12345678901234567890})", R"({"Code":1,"Description":"N"})", "", false},
        {R"({"CurrentDivision":"12345678901234567890"})", R"({"Code":1,"Description":"N"})", "", false},
        {R"({"CurrentDivision":42})", R"({"Code":9007199254740993,"Description":"N"})", "9007199254740993", true},
        {R"({"CurrentDivision":9007199254740993.0})", R"({"Code":1,"Description":"N"})", "", false},
        {R"({"CurrentDivision":4.2e1})", R"({"Code":1,"Description":"N"})", "", false},
        {R"({"CurrentDivision":42})", R"({"Code":1.234567890123456789e18,"Description":"N"})", "", false},
        {R"({"CurrentDivision":42})", R"({"Code":1E3,"Description":"N"})", "", false},
        {R"({"CurrentDivision":42})", R"({"Code":-0,"Description":"N"})", "", false},
        {R"({"CurrentDivision":42})", R"({"Code":7.0,"Description":"N"})", "", false},
        {R"({"CurrentDivision":42})", R"({"C\u006fde":7.5,"Description":"N"})", "", false},
        {R"({"CurrentDivision":42})", R"({"Code":7.5,"Code":8,"Description":"N"})", "8", true},
        {R"({"CurrentDivision":42})", R"({"Code":8,"Code":7.5,"Description":"N"})", "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.me) + " " + k.divisions);
        // The three answers are for the current division, the divisions and, where the code can be
        // used, the account lookup.
        server.setScript({json(R"({"d":{"results":[)" + QByteArray(k.me) + "]}}"),
                          json(R"({"d":{"results":[)" + QByteArray(k.divisions) + "]}}"),
                          json(R"({"d":{"results":[]}})")});
        const qsizetype voor = server.requests().size();
        ExactOnlineAPI c = client();
        c.GetExactAdministration();
        if (*k.code == 0) {
            EXPECT_TRUE(c.bError);
            EXPECT_FALSE(c.sErrorMessage.isEmpty());
            EXPECT_TRUE(c.dicIDs.isEmpty());
            continue;
        }
        ASSERT_FALSE(c.bError) << c.sErrorMessage.toStdString();
        EXPECT_EQ(c.sAdministrationID, QStringLiteral("42"));
        ASSERT_EQ(c.dicIDs.size(), 1);
        EXPECT_EQ(c.dicIDs.entries()[0].key, QString::fromLatin1(k.code));
        // Chooses the listed division as a user would, so that its code is put into the address of
        // the next request.
        c.sAdministrationID = c.dicIDs.entries()[0].key;
        // Empty either way: the scripted lookup finds no account, and a division that is too long
        // is not asked about. bError and the number of requests tell the two apart.
        EXPECT_TRUE(c.sGetExactAccID(QStringLiteral("20600")).isEmpty());
        EXPECT_EQ(c.bError, !k.bruikbaar);
        ASSERT_EQ(server.requests().size() - voor, k.bruikbaar ? 3 : 2);
        if (k.bruikbaar) {
            EXPECT_EQ(server.requests().last().path,
                      "/api/v1/" + QByteArray(k.code) + "/financial/GLAccounts?$filter=Code%20eq%20%2720600%27");
        } else {
            // A text of 20 digits can be shown in the list but is one digit over the limit for an
            // address.
            EXPECT_TRUE(c.sErrorMessage.contains(QStringLiteral("1 tot 19 cijfers"))) << c.sErrorMessage.toStdString();
        }
    }
}

// Two places where values enter an address are checked: the account code in the filter, which may
// hold any text and is encoded, and the division in the path, which is refused unless it is
// digits.
TEST_F(ExactOnlineAPITest, TheAccountFilterIsEncodedWholeAndOnlyDigitsGoIntoAPath) {
    server.setScript({json(R"({"d":{"results":[]}})")});
    ExactOnlineAPI c = client();
    c.sAdministrationID = QStringLiteral("42");
    EXPECT_TRUE(c.sGetExactAccID(QStringLiteral("20600")).isEmpty());
    EXPECT_FALSE(c.bError);
    EXPECT_TRUE(c.sGetExactAccID(QStringLiteral("a'b c")).isEmpty());
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].path, "/api/v1/42/financial/GLAccounts?$filter=Code%20eq%20%2720600%27");
    // The quote inside a'b c is doubled to stay inside the quoted filter text and then encoded, so
    // it shows as %27%27 between the outer %27 signs.
    EXPECT_EQ(server.requests()[1].path, "/api/v1/42/financial/GLAccounts?$filter=Code%20eq%20%27a%27%27b%20c%27");

    // No division, a path step, a query, a blank, and the Arabic-Indic digits for 12. The last are
    // digits in Unicode but not the characters 0 to 9, so a general digit test would let them
    // through.
    for (const char* divisie : {"", "42/../1", "42?x=1", "4 2", "١٢"}) {
        SCOPED_TRACE(divisie);
        ExactOnlineAPI d = client();
        d.sAdministrationID = QString::fromUtf8(divisie);
        EXPECT_TRUE(d.sGetExactAccID(QStringLiteral("20600")).isEmpty());
        d.GetExactBankaccounts();
        EXPECT_TRUE(d.bError);
        EXPECT_FALSE(d.CreateBankStatement(QStringLiteral("EUR")));
    }
    // Still the two lookups from above: none of the three operations sent anything for any of
    // these divisions.
    EXPECT_EQ(server.requests().size(), 2);
}

// Journals are listed by code when they have a bank account. The rows of the two pages cover an
// account id that is null, missing and empty, besides those that are filled in.
TEST_F(ExactOnlineAPITest, OnlyJournalsWithABankAccountAreListedOverAllPages) {
    const QString volgende = server.url(QStringLiteral("/api/v1/42/financial/Journals?$skiptoken=2")).toString();
    server.setScript({
        json(R"({"d":{"results":[{"Code":"20","BankAccountID":"b1","BankAccountDescription":"NL91 Zakelijk"},
             {"Code":"70","BankAccountID":null,"BankAccountDescription":"Memoriaal"},
             {"Code":"80","BankAccountDescription":"Kas"},{"Code":"90","BankAccountID":"","BankAccountDescription":"X"},
             {"Code":"21","BankAccountID":"b2"}],"__next":")" + volgende.toUtf8() + R"("}})"),
        json(R"({"d":{"results":[{"Code":"20","BankAccountID":"b1","BankAccountDescription":"Later"},
             {"BankAccountID":"b3","BankAccountDescription":"Zonder code"}]}})"),
    });
    ExactOnlineAPI c = client();
    c.sAdministrationID = QStringLiteral("42");
    c.GetExactBankaccounts();
    ASSERT_FALSE(c.bError);
    // From the first page 20 and 21 remain; 70, 80 and 90 have no usable account id. The second
    // page replaces the description of 20 and adds the row without a code under an empty key,
    // which makes three.
    ASSERT_EQ(c.dicBankAccounts.size(), 3);
    EXPECT_EQ(c.dicBankAccounts.value(QStringLiteral("20")), QStringLiteral("Later"));
    // The row of 21 has an account but no description. Only the account decides, so it is still
    // listed.
    EXPECT_TRUE(c.dicBankAccounts.contains(QStringLiteral("21")));
    EXPECT_EQ(c.dicBankAccounts.value(QStringLiteral("")), QStringLiteral("Zonder code"));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].path, "/api/v1/42/financial/Journals?$select=ID,BankAccountDescription,"
                                         "BankAccountIBAN,BankAccountID,BankName,Description,Type,GLAccountCode,Code");
}

// Checks the whole posting: the search for an account to book on, and the JSON made from three
// lines that differ in sign, size and filled fields.
TEST_F(ExactOnlineAPITest, TheBankEntryBooksEveryLineOnTheFirstAccountFound) {
    server.setScript({json(R"({"d":{"results":[]}})"), json(R"({"d":{"results":[{"ID":"guid-1290"}]}})"),
                      json(R"({"d":{"EntryID":"e1"}})", 201)});
    ExactOnlineAPI c = client();
    c.sAdministrationID = QStringLiteral("42");
    c.sJournalCode = QStringLiteral("20");
    // Three lines with default values; a field not set below stays empty, which shows what the
    // JSON does with an absent name, description or counter account.
    QList<BankStatementLine> regels(3);
    regels[0].sDatum = QStringLiteral("2024-01-02");
    regels[0].dBedrag = -12.5;
    regels[0].sTegrek = QStringLiteral("NL91ABNA0417164300");
    regels[0].sOmschr = QStringLiteral("Huur");
    regels[0].sNaam = QStringLiteral("Verhuur BV");
    regels[1].sDatum = QStringLiteral("2024-01-03");
    // Has to be written as 1000000.00, without an exponent or separators for the thousands.
    regels[1].dBedrag = 1000000;
    regels[1].sOmschr = QStringLiteral("Omzet");
    regels[2].sDatum = QStringLiteral("2024-01-04");
    // Rounds to zero at two decimals and must then lose its sign: 0.00 and not -0.00.
    regels[2].dBedrag = -0.001;
    regels[2].sNaam = QStringLiteral("Bank");
    c.StatementLines = regels;
    ASSERT_TRUE(c.CreateBankStatement(QStringLiteral("EUR"))) << c.sErrorMessage.toStdString();
    // Two lookups and one posting. The account is found once for the whole entry and not once per
    // line.
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[0].path, "/api/v1/42/financial/GLAccounts?$filter=Code%20eq%20%2720600%27");
    EXPECT_EQ(server.requests()[1].path, "/api/v1/42/financial/GLAccounts?$filter=Code%20eq%20%271290%27");
    const FakeHttpServer::Request& post = server.requests()[2];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.path, "/api/v1/42/financialtransaction/BankEntries");
    EXPECT_EQ(post.header("Content-Type"), "application/json");
    // Both sides are parsed before they are compared, so the order of members and the spacing do
    // not matter, while the order of the lines does. A counter account goes into Notes and is left
    // out when empty. The name comes before the description with a blank between them: the line
    // without a name has no leading blank, and the one with only a name keeps its trailing one,
    // "Bank ".
    EXPECT_EQ(QJsonDocument::fromJson(post.body).object(), QJsonDocument::fromJson(R"({"JournalCode":"20","Currency":"EUR",
        "BankEntryLines":[
        {"Date":"2024-01-02","AmountFC":"-12.50","GLAccount":"guid-1290","Notes":"NL91ABNA0417164300","Description":"Verhuur BV Huur"},
        {"Date":"2024-01-03","AmountFC":"1000000.00","GLAccount":"guid-1290","Description":"Omzet"},
        {"Date":"2024-01-04","AmountFC":"0.00","GLAccount":"guid-1290","Description":"Bank "}]})").object());
}

// A posting can fail at the account, at the answer, at the deadline or at a redirect. Besides the
// reason, the client must say whether the entry might have been booked all the same.
TEST_F(ExactOnlineAPITest, APostingThatFailsSaysWhy) {
    struct Case {
        const char* naam;
        QList<FakeHttpServer::Answer> script;
        int requests;
        const char* message;
        // Expected value of bUitkomstOnbekend. It is true only for the missed deadline: the
        // request was sent and the result never arrived. An error answer or a redirect is a
        // definite no.
        bool unknown;
    };
    const QByteArray geen = R"({"d":{"results":[]}})";
    const QByteArray eentje = R"({"d":{"results":[{"ID":"g"}]}})";
    const Case cases[] = {
        {"no account", {json(geen), json(geen)}, 2, "Geen grootboekrekening 20600 of 1290 in divisie 42.", false},
        {"status 500", {json(eentje), {500, {}, "<html>Storing</html>"}}, 2, "HTTPStatus = 500 ", false},
        {"error object", {json(eentje), json(R"({"error":{"message":{"value":"Dagboek onbekend"}}})", 400)}, 2,
         "API geeft fout: ", false},
        {"no answer in time", {json(eentje), {201, {}, "{}", 1000}}, 2, "", true},
        {"redirected", {json(eentje), {302, {{"Location", "/api/v1/42/elders"}}, ""}, json("{}", 201)}, 2,
         "Geen verbinding met Exact Online: doorverwijzing 302 naar http://127.0.0.1:", false},
        {"redirected, kept method", {json(eentje), {307, {{"Location", "/api/v1/42/elders"}}, ""}, json("{}", 201)}, 2,
         "Geen verbinding met Exact Online: doorverwijzing 307 naar http://127.0.0.1:", false},
        {"redirected to plain http", {json(eentje), {301, {{"Location", "http://example.com/x?token=AT-old-aaaa"}}, ""}}, 2,
         "Geen verbinding met Exact Online: doorverwijzing 301 naar http://example.com/x niet gevolgd: het POST-verzoek "
         "wordt niet opnieuw verzonden", false},
        {"redirected without an address", {json(eentje), {303, {}, ""}}, 2,
         "Geen verbinding met Exact Online: doorverwijzing 303 zonder adres niet gevolgd: het POST-verzoek wordt niet "
         "opnieuw verzonden", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.naam);
        server.setScript(k.script);
        const qsizetype voor = server.requests().size();
        ExactOnlineAPI c = client();
        c.sAdministrationID = QStringLiteral("42");
        // Stands for the reason of an earlier operation. It must be gone afterwards, also from a
        // message that is put together from parts.
        c.sErrorMessage = QStringLiteral("van eerder");
        EXPECT_FALSE(c.CreateBankStatement(QStringLiteral("EUR")));
        EXPECT_TRUE(c.bError);
        EXPECT_EQ(c.bUitkomstOnbekend, k.unknown);
        EXPECT_FALSE(c.sErrorMessage.isEmpty());
        EXPECT_FALSE(c.sErrorMessage.contains(QStringLiteral("van eerder")));
        if (*k.message) {
            EXPECT_TRUE(c.sErrorMessage.startsWith(QString::fromUtf8(k.message))) << c.sErrorMessage.toStdString();
        }
        EXPECT_EQ(server.requests().size() - voor, k.requests);
    }
}

// Goes through the service and not the client. With no client identity in the settings, each
// operation must stop with the same reason before any login or request.
TEST_F(ExactOnlineAPITest, WithoutAClientIdentityTheServiceIsNotSetUp) {
    const auto dienst = makeAccountingService(QStringLiteral("Exact Online"), {});
    ASSERT_TRUE(dienst);
    EXPECT_EQ(dienst->apiType(), QStringLiteral("Exact Online"));
    QString reden;
    TextMap lijst;
    EXPECT_FALSE(dienst->authorise(reden));
    EXPECT_EQ(reden, Conversie::sTaalTeksten[457]);
    // Cleared in between, so that the second call has to give the reason itself.
    reden.clear();
    EXPECT_FALSE(dienst->administrations(lijst, reden));
    EXPECT_EQ(reden, Conversie::sTaalTeksten[457]);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(recorder.messages.empty());
}

// The client books on account 20600 when the division has it and otherwise on 1290. Each case
// lists the codes that must be looked up, in that order, and where the entry ends up.
TEST_F(ExactOnlineAPITest, TheAccountIs20600ElseThe1290OfTheDivision) {
    const QByteArray geen = R"({"d":{"results":[]}})";
    struct Case {
        const char* naam;
        QList<FakeHttpServer::Answer> lookups;
        QList<QByteArray> codes;  // looked up, in order
        const char* account;      // booked on; "" when nothing is posted
    };
    // A failed lookup of 20600 counts as not found: after the 500 the client goes on to 1290, and
    // the posting succeeds. When 20600 is found, 1290 is not asked for at all.
    const Case cases[] = {
        {"both there", {json(R"({"d":{"results":[{"ID":"guid-20600"}]}})")}, {"20600"}, "guid-20600"},
        {"only 1290", {json(geen), json(R"({"d":{"results":[{"ID":"guid-1290"}]}})")}, {"20600", "1290"}, "guid-1290"},
        {"20600 unreadable", {{500, {}, "<html>Storing</html>"}, json(R"({"d":{"results":[{"ID":"guid-1290"}]}})")},
         {"20600", "1290"}, "guid-1290"},
        {"neither", {json(geen), json(geen)}, {"20600", "1290"}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.naam);
        QList<FakeHttpServer::Answer> script = k.lookups;
        // The answer to the posting is added in each case. Where no account is found it must stay
        // unused, which the count of requests shows.
        script << json(R"({"d":{"EntryID":"e1"}})", 201);
        server.setScript(script);
        const qsizetype voor = server.requests().size();
        ExactOnlineAPI c = client();
        c.sAdministrationID = QStringLiteral("42");
        c.sJournalCode = QStringLiteral("20");
        c.StatementLines = QList<BankStatementLine>(1);
        c.StatementLines[0].sDatum = QStringLiteral("2024-01-02");
        c.StatementLines[0].dBedrag = 5;
        EXPECT_EQ(c.CreateBankStatement(QStringLiteral("EUR")), *k.account != 0);
        // Only the requests of this case, so that the positions below start at 0.
        const QList<FakeHttpServer::Request> gezonden = server.requests().mid(voor);
        // One request per code looked up, and one more where an entry is posted.
        ASSERT_EQ(gezonden.size(), k.codes.size() + (*k.account ? 1 : 0));
        for (qsizetype i = 0; i < k.codes.size(); ++i)
            EXPECT_EQ(gezonden[i].path, "/api/v1/42/financial/GLAccounts?$filter=Code%20eq%20%27" + k.codes[i] + "%27");
        if (*k.account) {
            const QJsonObject regel =
                QJsonDocument::fromJson(gezonden.last().body).object()[QStringLiteral("BankEntryLines")][0].toObject();
            EXPECT_EQ(regel[QStringLiteral("GLAccount")].toString(), QString::fromLatin1(k.account));
            EXPECT_FALSE(c.bError);
            // Also after the unreadable lookup of 20600: the failure that was got round must not
            // remain in the message of a posting that worked.
            EXPECT_TRUE(c.sErrorMessage.isEmpty()) << c.sErrorMessage.toStdString();
        } else {
            EXPECT_EQ(c.sErrorMessage, QStringLiteral("Geen grootboekrekening 20600 of 1290 in divisie 42."));
        }
    }
}

// bError and sErrorMessage are members that outlive an operation. Each operation must clear them
// at its start, or a success would still show the earlier failure.
TEST_F(ExactOnlineAPITest, EveryOperationStartsWithoutTheReasonOfAnEarlierFailure) {
    // One row that satisfies each of the four operations: it has an id, a code with a description,
    // a bank account and a current division.
    const QByteArray eentje = R"({"d":{"results":[{"ID":"g","Code":"1","Description":"D","BankAccountID":"b","CurrentDivision":1}]}})";
    struct Case {
        const char* naam;
        QList<FakeHttpServer::Answer> script;
        // What counts as success differs: the listings report through bError and their list, the
        // lookup through the id it returns, the posting through its result.
        std::function<bool(ExactOnlineAPI&)> run;  // true when the operation succeeded
    };
    const Case cases[] = {
        {"divisions", {json(eentje), json(eentje)},
         [](ExactOnlineAPI& c) { c.GetExactAdministration(); return !c.bError && c.dicIDs.size() == 1; }},
        {"journals", {json(eentje)},
         [](ExactOnlineAPI& c) { c.GetExactBankaccounts(); return !c.bError && c.dicBankAccounts.size() == 1; }},
        {"account", {json(eentje)}, [](ExactOnlineAPI& c) { return c.sGetExactAccID(QStringLiteral("20600")) == u"g"; }},
        {"bank entry", {json(eentje), json("{}", 201)},
         [](ExactOnlineAPI& c) { return c.CreateBankStatement(QStringLiteral("EUR")); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.naam);
        server.setScript(k.script);
        ExactOnlineAPI c = client();
        c.sAdministrationID = QStringLiteral("42");
        // Put in place by hand, so that the case does not depend on how a real failure fills them.
        c.bError = true;
        c.sErrorMessage = QStringLiteral("van eerder");
        EXPECT_TRUE(k.run(c));
        EXPECT_TRUE(c.sErrorMessage.isEmpty()) << c.sErrorMessage.toStdString();
    }
}

// The service of a stored connection: the program's client identity from the settings, the row's tokens.
TEST_F(ExactOnlineAPITest, TheServiceHandsEveryRenewedTokenSetOverAtOnce) {
    // The service makes its own client, so the fake server's address and the identity can only
    // reach it through the settings. They have to be written before the service is made.
    for (const auto& [naam, waarde] : {std::pair{"EXACTHOST", server.url().toString()},
                                       std::pair{"EXACTCALLBACK", QStringLiteral("https://kastrel.example/api/callbackexact.php")},
                                       std::pair{"EXACTCLIENTID", QStringLiteral("client-id")},
                                       std::pair{"EXACTCLIENTSECRET", QStringLiteral("geheim")}})
        ASSERT_TRUE(Conversie::INIschrijf(QString::fromLatin1(naam), 1, waarde, false));
    // The service is not given the fixture's clock, so the expiry is counted from the real time
    // and written in the client's own form. A fixed date such as kNu would long be past.
    const auto verval = [](qint64 s) { return ExactOnlineAPI::sExpiryText(QDateTime::currentDateTime().addSecs(s)); };

    // A valid token: no token call, and the unchanged set is handed over once for the row.
    const QString geldig = verval(3600);
    auto dienst = makeAccountingService(QStringLiteral("Exact Online"), {QStringLiteral("AT-old-aaaa"), QStringLiteral("RT-old-bbbb"), geldig});
    QList<ApiCredentials> bewaard;
    // Registered before the first operation, because a set handed over earlier would be missed.
    dienst->onCredentialsChanged([&](const ApiCredentials& c) { bewaard.append(c); });
    server.setScript({json(R"({"d":{"results":[{"CurrentDivision":42}]}})"),
                      json(R"({"d":{"results":[{"Code":"42","Description":"Eerste BV"}]}})")});
    TextMap lijst;
    QString reden;
    ASSERT_TRUE(dienst->administrations(lijst, reden)) << reden.toStdString();
    EXPECT_EQ(lijst.value(QStringLiteral("42")), QStringLiteral("Eerste BV"));
    // Nothing was renewed, yet the set is handed over once. A receiver must be able to store a set
    // equal to the one it already has.
    ASSERT_EQ(bewaard.size(), 1);
    EXPECT_EQ(bewaard[0].sToken, QStringLiteral("AT-old-aaaa"));
    EXPECT_EQ(bewaard[0].sExpire, geldig);
    // With a valid token no request may go to the token address, even though the sets handed over
    // look the same.
    for (const FakeHttpServer::Request& r : server.requests()) EXPECT_NE(r.path, "/api/oauth2/token");

    // Expired by the time of the send: refreshed by the first request, handed over at once, and
    // the entry goes out with the new bearer.
    dienst = makeAccountingService(QStringLiteral("Exact Online"), {QStringLiteral("AT-old-aaaa"), QStringLiteral("RT-old-bbbb"), verval(-60)});
    // The list is shared with the first service, and the new service needs its own registration.
    bewaard.clear();
    dienst->onCredentialsChanged([&](const ApiCredentials& c) { bewaard.append(c); });
    server.setScript({json(kTokens), json(R"({"d":{"results":[{"ID":"guid-20600"}]}})"), json("{}", 201)});
    const qsizetype voor = server.requests().size();
    const SendResult r = dienst->sendStatement(QStringLiteral("42"), QStringLiteral("20"), {}, QStringLiteral("EUR"));
    EXPECT_EQ(r.outcome, SendResult::Accepted) << r.reason.toStdString();
    // In order: the refresh, the account lookup and the posting. The refresh happens once, and the
    // posting uses its result.
    ASSERT_EQ(server.requests().size() - voor, 3);
    EXPECT_EQ(server.requests()[voor].path, "/api/oauth2/token");
    EXPECT_EQ(server.requests()[voor + 2].header("Authorization"), "Bearer AT-new-0123");
    ASSERT_EQ(bewaard.size(), 1);
    EXPECT_EQ(bewaard[0].sToken, QStringLiteral("AT-new-0123"));
    EXPECT_EQ(bewaard[0].sRefresh, QStringLiteral("RT-new-4567"));
    // The service itself also gives out the new set, not the one it was made with.
    EXPECT_EQ(dienst->credentials().sToken, QStringLiteral("AT-new-0123"));
    EXPECT_TRUE(recorder.messages.empty());
}

// A login stores the expiry 29 seconds early, so a very short lifetime can be over at once.
// bConnection must then say no, although the login itself succeeded and its tokens are stored.
TEST_F(ExactOnlineAPITest, ALoginConnectsOnlyWhenItsTokenOutlivesTheMargin) {
    struct Case {
        int expiresIn;
        bool connected;
        const char* expiry;
    };
    // From 14:00:00 a lifetime of 30 gives 14:00:01, which is later than now and so connects. 29
    // gives exactly 14:00:00, which no longer counts, and 5 gives 13:59:36.
    const Case cases[] = {{30, true, "2024-03-05 14:00:01"}, {29, false, "2024-03-05 14:00:00"}, {5, false, "2024-03-05 13:59:36"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expiresIn);
        // First the refused refresh, which forces the login, and then the answer to the login's
        // token form.
        server.setScript({json(R"({"error":"invalid_grant"})", 400),
                          json(R"({"access_token":"AT-new-0123","refresh_token":"RT-new-4567","expires_in":)" +
                               QByteArray::number(k.expiresIn) + "}")});
        recorder.messages.clear();
        geopend.clear();
        const qsizetype voor = server.requests().size();
        ExactOnlineAPI c = client(QStringLiteral("2024-03-05 13:00:00"));
        int bewaard = 0;
        c.tokensChanged = [&](const ExactOnlineAPI::TokenInfo&) { ++bewaard; };
        // The token expired at 13:00, so this one call runs through the refresh, the message, the
        // browser and the token form.
        EXPECT_EQ(c.bConnection(), k.connected);
        EXPECT_EQ(server.requests().size() - voor, 2);  // the refresh, then the login's token form
        EXPECT_EQ(geopend.size(), 1);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Token kon niet vernieuwd worden, opnieuw inloggen vereist."));
        // The new set is kept either way, and handed over to be stored.
        EXPECT_EQ(c.CurrentToken.AccessToken, QStringLiteral("AT-new-0123"));
        EXPECT_EQ(c.CurrentToken.ExpireDateTime, QString::fromLatin1(k.expiry));
        EXPECT_EQ(bewaard, 1);
        // After a login that connects, the reason of the refused refresh must be gone as well.
        EXPECT_EQ(c.sErrorMessage, k.connected ? QString() : QStringLiteral("De token van Exact Online was bij aankomst al verlopen."));
    }
}

// A lifetime that is not positive or gives no expiry that reads back is refused like an unreadable
// one, at the login and at a refresh: the earlier set stays and the reason names the lifetime. Up to
// the last second the form can write, the set is kept and stays valid until then.
TEST_F(ExactOnlineAPITest, ATokenLifetimeWithoutAReadableExpiryIsRefused) {
    // Seconds from kNu to the last moment with a year of four digits. The cases around the limit
    // are built from it, so they move along with kNu.
    const qint64 tot = kNu.secsTo(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    struct Case {
        const char* naam;
        QByteArray expiresIn;  // as the answer writes it
        qint64 seconden;       // as the reason gives it
        const char* refresh;   // the expiry a refresh keeps; "" when refused
        const char* login;     // the same for a login, 29 seconds early
    };
    // One second past the last fails at a refresh but passes at a login: 1 - 29 puts the expiry 28
    // seconds before the limit, at 23:59:31. At 30 seconds past, the login too ends one second
    // over it. A lifetime of 1 passes in both, although the login's expiry then lies before now.
    const Case cases[] = {
        {"2^53", "9007199254740992", 9007199254740992, "", ""},
        {"1e12", "1e12", 1000000000000, "", ""},
        {"large negative text", R"("-99999999999")", -99999999999, "", ""},
        {"negative", "-600", -600, "", ""},
        {"zero", "0", 0, "", ""},
        {"zero as text", R"(" 0 ")", 0, "", ""},
        {"one second past the last", QByteArray::number(tot + 1), tot + 1, "", "9999-12-31 23:59:31"},
        {"past the last, login margin included", QByteArray::number(tot + 30), tot + 30, "", ""},
        {"the last second", QByteArray::number(tot), tot, "9999-12-31 23:59:59", "9999-12-31 23:59:30"},
        {"one second", "1", 1, "2024-03-05 14:00:01", "2024-03-05 13:59:32"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.naam);
        const QByteArray antwoord = R"({"access_token":"AT-new-0123","refresh_token":"RT-new-4567","expires_in":)" +
                                    k.expiresIn + "}";
        // The expected reason is built from the same program text with the number filled in, so
        // "1e12" has to be reported as 1000000000000.
        const QString reden = Melding::sTekst(414, {{u"[WAARDE]", QString::number(k.seconden)}});
        // The same answer goes through both paths, since they share the rules for a lifetime and
        // differ in the 29 seconds.
        for (const bool login : {false, true}) {
            SCOPED_TRACE(login ? "login" : "refresh");
            const char* verwacht = login ? k.login : k.refresh;
            server.setScript({json(antwoord)});
            ExactOnlineAPI c = client(QStringLiteral("2024-03-05 13:00:00"));
            bool gelukt = false;
            if (login) {
                c.ShowinlogUser();
                gelukt = !c.bError;
            } else {
                gelukt = c.RefreshAccessToken();
            }
            if (*verwacht) {
                ASSERT_TRUE(gelukt) << c.sErrorMessage.toStdString();
                EXPECT_EQ(c.CurrentToken.AccessToken, QStringLiteral("AT-new-0123"));
                EXPECT_EQ(c.CurrentToken.ExpireDateTime, QString::fromLatin1(verwacht));
                // A stored set is not always a valid one. With 1 second a refresh gives a token
                // that is still good, while a login gives one that ran out at 13:59:32.
                EXPECT_EQ(c.IsTokenValid(), k.seconden > 29 || !login);
            } else {
                EXPECT_FALSE(gelukt);
                EXPECT_EQ(c.sErrorMessage, reden);
                EXPECT_EQ(c.CurrentToken.AccessToken, QStringLiteral("AT-old-aaaa"));
                EXPECT_EQ(c.CurrentToken.RefreshToken, QStringLiteral("RT-old-bbbb"));
                EXPECT_EQ(c.CurrentToken.ExpireDateTime, QStringLiteral("2024-03-05 13:00:00"));
            }
        }
    }
}

// A next-page link is read as a server reads it: the escapes of unreserved characters decoded and its
// dot segments resolved. Only a page below /api/v1/ is asked for, by the path so read; a link that
// leaves it, or whose path holds what servers read differently (an escaped slash, a backslash, a
// broken escape), is refused with the link named, and the token goes nowhere.
TEST_F(ExactOnlineAPITest, ANextPageLinkIsNormalisedBeforeItIsFollowed) {
    // Appended to the server's address as it stands, so escapes, backslashes and dot segments
    // reach the client unchanged.
    struct Case {
        const char* volgende;  // the link's path and query on the service's host
        const char* gevraagd;  // the path asked for next; nullptr when refused
    };
    // In the third case %2E%2e reads as ".." and %68rm as "hrm", so the path becomes hrm/../hrm
    // and then hrm; the "../x" in the query is left alone. "/api/v1" itself is refused because it
    // is not below "/api/v1/". In %25%32%65 one round of decoding gives %2e, which a second round
    // would turn into a dot, so it is refused like %252e.
    const Case cases[] = {
        {"/api/v1/42/hrm/Divisions?$skiptoken=2", "/api/v1/42/hrm/Divisions?$skiptoken=2"},
        {"/api/v1/42/hrm/../hrm/./Divisions?$skiptoken=2", "/api/v1/42/hrm/Divisions?$skiptoken=2"},
        {"/api/v1/42/hrm/%2E%2e/%68rm/Divisions?$skiptoken=../x", "/api/v1/42/hrm/Divisions?$skiptoken=../x"},
        {"/api/v1/../v2/42/hrm/Divisions", nullptr},
        {"/api/v1/42/../../oauth2/token", nullptr},
        {"/api/v1/%2e%2e/%2e%2e/oauth2/token", nullptr},
        {"/api/v1/%2E%2e/x", nullptr},
        {"/api/v1/.%2E/x", nullptr},
        {"/api/v1/42/hrm/../../..", nullptr},
        {"/api/v1/..", nullptr},
        {"/api/v1", nullptr},
        {"/api/v1/..%2f..%2foauth2/token", nullptr},
        {"/api/v1/%2e%2e%2F%2e%2e%2Foauth2/token", nullptr},
        {"/api/v1/..%5c..%5Coauth2/token", nullptr},
        {"/api/v1/..\\..\\oauth2/token", nullptr},
        {"/api/v1/%u002e%u002e/oauth2/token", nullptr},
        {"/api/v1/42/hrm/Divisions%2", nullptr},
        // A double escape reads as a dot or a slash to a server that decodes twice.
        {"/api/v1/%252e%252e/%252e%252e/oauth2/token", nullptr},
        {"/api/v1/42/%252E%252E/x", nullptr},
        {"/api/v1/%25%32%65%25%32%65/oauth2/token", nullptr},
        {"/api/v1/%25252e%25252e/oauth2/token", nullptr},
        {"/api/v1/..%252f..%252foauth2/token", nullptr},
        {"/api/v1/..%255c..%255Coauth2/token", nullptr},
        // An escaped "%" that makes no escape, and any escape in the query, go as they are.
        {"/api/v1/42/hrm/100%25/Divisions?$skiptoken=%252e%252e", "/api/v1/42/hrm/100%25/Divisions?$skiptoken=%252e%252e"},
    };
    // The cases start with a slash, so one at the end of the address would give two. The expected
    // message below is built from the same base.
    QString basis = server.url().toString();
    while (basis.endsWith(u'/')) basis.chop(1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.volgende);
        const QString link = basis + QString::fromLatin1(k.volgende);
        // Built from objects and not from text, because a link with backslashes must be escaped to
        // be valid JSON.
        const QJsonObject pagina{{QStringLiteral("d"),
                                  QJsonObject{{QStringLiteral("results"),
                                               QJsonArray{QJsonObject{{QStringLiteral("Code"), 1},
                                                                      {QStringLiteral("Description"), QStringLiteral("Een")}}}},
                                              {QStringLiteral("__next"), link}}}};
        // The third answer is a good page. A link followed wrongly would therefore give a longer
        // list and a third request, not some other error.
        server.setScript({json(R"({"d":{"results":[{"CurrentDivision":42}]}})"),
                          json(QJsonDocument(pagina).toJson(QJsonDocument::Compact)),
                          json(R"({"d":{"results":[{"Code":2,"Description":"Twee"}]}})")});
        const qsizetype voor = server.requests().size();
        ExactOnlineAPI c = client();
        c.GetExactAdministration();
        if (k.gevraagd) {
            ASSERT_FALSE(c.bError) << c.sErrorMessage.toStdString();
            EXPECT_EQ(c.dicIDs.size(), 2);
            ASSERT_EQ(server.requests().size() - voor, 3);
            EXPECT_EQ(server.requests().last().path, QByteArray(k.gevraagd));
        } else {
            EXPECT_TRUE(c.bError);
            EXPECT_TRUE(c.dicIDs.isEmpty());
            EXPECT_EQ(server.requests().size() - voor, 2);
            // The link is named as the service wrote it, not as it reads after decoding, so it can
            // be found again in the answer.
            EXPECT_EQ(c.sErrorMessage,
                      Melding::sTekst(415, {{u"[API]", basis + QStringLiteral("/api/v1/")}, {u"[ADRES]", link}}));
        }
    }
}

// Codes and ids may come as text or as a plain integer. A number in another form refuses the whole
// answer, since the text it stands for cannot be told with certainty.
TEST_F(ExactOnlineAPITest, AJournalCodeOrAccountIdNotWrittenAsAnIntegerRefusesTheAnswer) {
    struct Case {
        const char* journal;
        // There is a third value: nullptr for a journal that is left out without an error. The
        // pointer must be tested before its first character is read.
        const char* code;  // listed under that code; "" when the listing is refused
    };
    // The integer 9007199254740993 keeps its last digit, which a double would lose; the same
    // number with .0 behind it is refused. A negative number and true are refused too.
    const Case cases[] = {
        {R"({"Code":"20","BankAccountID":"b1","BankAccountDescription":"NL91"})", "20"},
        {R"({"Code":20,"BankAccountID":"b1","BankAccountDescription":"NL91"})", "20"},
        {R"({"Code":9007199254740993,"BankAccountID":"b1","BankAccountDescription":"NL91"})", "9007199254740993"},
        {R"({"Code":9007199254740993.0,"BankAccountID":"b1","BankAccountDescription":"NL91"})", ""},
        {R"({"Code":2e1,"BankAccountID":"b1","BankAccountDescription":"NL91"})", ""},
        {R"({"Code":-20,"BankAccountID":"b1","BankAccountDescription":"NL91"})", ""},
        {R"({"Code":true,"BankAccountID":"b1","BankAccountDescription":"NL91"})", ""},
        // A journal without a bank account is not listed, whatever its code.
        {R"({"Code":2.5,"BankAccountDescription":"Memoriaal"})", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.journal);
        server.setScript({json(R"({"d":{"results":[)" + QByteArray(k.journal) + "]}}")});
        ExactOnlineAPI c = client();
        c.sAdministrationID = QStringLiteral("42");
        c.GetExactBankaccounts();
        if (!k.code) {
            EXPECT_FALSE(c.bError) << c.sErrorMessage.toStdString();
            EXPECT_TRUE(c.dicBankAccounts.isEmpty());
        } else if (*k.code == 0) {
            EXPECT_TRUE(c.bError);
            // The reason names the resource and the member, so that the value can be found in the
            // service's answer.
            EXPECT_EQ(c.sErrorMessage,
                      QStringLiteral("Exact Online gaf in financial/Journals: Code een waarde die niet exact te lezen is."));
            EXPECT_TRUE(c.dicBankAccounts.isEmpty());
        } else {
            ASSERT_FALSE(c.bError) << c.sErrorMessage.toStdString();
            ASSERT_EQ(c.dicBankAccounts.size(), 1);
            EXPECT_EQ(c.dicBankAccounts.entries()[0].key, QString::fromLatin1(k.code));
            EXPECT_EQ(c.dicBankAccounts.entries()[0].value, QStringLiteral("NL91"));
        }
    }

    // The account a bank entry is booked on: an id the answer wrote as an integer, or none.
    const std::pair<const char*, const char*> ids[] = {
        {R"("guid-20600")", "guid-20600"}, {"20600", "20600"}, {"2.06e4", ""}, {"20600.0", ""}};
    // The id stands here as JSON text, quotes included: "guid-20600" is a text and 20600 a number,
    // and both are accepted. 2.06e4 has the same value as 20600 but is refused for the way it is
    // written.
    for (const auto& [id, expected] : ids) {
        SCOPED_TRACE(id);
        server.setScript({json(R"({"d":{"results":[{"ID":)" + QByteArray(id) + "}]}}")});
        ExactOnlineAPI c = client();
        c.sAdministrationID = QStringLiteral("42");
        EXPECT_EQ(c.sGetExactAccID(QStringLiteral("20600")), QString::fromLatin1(expected));
        EXPECT_EQ(c.bError, *expected == 0);
    }
}

// A service that links back to an earlier page would keep the client reading until the page cap.
// The client remembers the pages it has read and stops before asking for one again.
TEST_F(ExactOnlineAPITest, ALinkBackToAPageAlreadyReadStopsTheListingAtOnce) {
    const auto page = [this](const QString& path) { return server.url(QStringLiteral("/api/v1/") + path).toString().toUtf8(); };
    // Must equal the address the client builds for its first page. If the list of selected fields
    // changes there, it has to change here too, or the link back would count as a new page.
    const QString first = QStringLiteral("42/financial/Journals?$select=ID,BankAccountDescription,BankAccountIBAN,"
                                         "BankAccountID,BankName,Description,Type,GLAccountCode,Code");
    const QString second = QStringLiteral("42/financial/Journals?$skiptoken=2");
    const QString third = QStringLiteral("42/financial/Journals?$skiptoken=3");
    // Writes a page with one journal; without a next address the page has no __next member and
    // would end the listing.
    const auto journals = [](const char* code, const QByteArray& next) {
        QByteArray body = R"({"d":{"results":[{"Code":")" + QByteArray(code) + R"(","BankAccountID":"b","BankAccountDescription":"D"}])";
        if (!next.isEmpty()) body += R"(,"__next":")" + next + '"';
        return json(body + "}}");
    };
    struct Case {
        const char* what;
        QList<FakeHttpServer::Answer> script;
        int requests;
    };
    // Each script has as many answers as requests are expected, and its last page links to one
    // already read. The third case returns to the second page and not to the first, so remembering
    // only the first page or the current one is not enough.
    const Case cases[] = {
        {"back to itself", {journals("20", page(first))}, 1},
        {"back to the first page", {journals("20", page(second)), journals("21", page(first))}, 2},
        {"back to the page before", {journals("20", page(second)), journals("21", page(third)), journals("22", page(second))}, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        server.setScript(k.script);
        const qsizetype before = server.requests().size();
        ExactOnlineAPI c = client();
        c.sAdministrationID = QStringLiteral("42");
        c.GetExactBankaccounts();
        EXPECT_TRUE(c.bError);
        EXPECT_TRUE(c.dicBankAccounts.isEmpty());
        EXPECT_TRUE(c.sErrorMessage.contains(QStringLiteral("al gelezen"))) << c.sErrorMessage.toStdString();
        ASSERT_EQ(server.requests().size() - before, k.requests);
        // A set keeps each path once. Its size equals the number of requests only when no page was
        // asked for twice.
        QSet<QByteArray> asked;
        for (qsizetype i = before; i < server.requests().size(); ++i) asked.insert(server.requests()[i].path);
        EXPECT_EQ(asked.size(), k.requests) << "a page was asked for twice";
    }

    // The same for the divisions.
    server.setScript({json(R"({"d":{"results":[{"CurrentDivision":42}]}})"),
                      json(R"({"d":{"results":[{"Code":1,"Description":"Een"}],"__next":")" +
                           page(QStringLiteral("42/hrm/Divisions?$select=Code,Description")) + R"("}})")});
    const qsizetype before = server.requests().size();
    ExactOnlineAPI c = client();
    c.GetExactAdministration();
    EXPECT_TRUE(c.bError);
    EXPECT_TRUE(c.dicIDs.isEmpty());
    EXPECT_TRUE(c.sErrorMessage.contains(QStringLiteral("al gelezen"))) << c.sErrorMessage.toStdString();
    // The current division and one page, whose link points to itself.
    EXPECT_EQ(server.requests().size() - before, 2);
}

// A reason of the client is one of the program's texts: in the window in the interface language, in
// batch mode in Dutch and English, with its values in both.
TEST_F(ExactOnlineAPITest, AReasonIsGivenInTheInterfaceLanguageAndInBatchInDutchAndEnglish) {
    // The German and the batch text of the same failure stand side by side. They are compared
    // whole, so the values, such as the status, the account or the division, must appear in both
    // languages of the batch text.
    struct Case {
        const char* naam;
        QList<FakeHttpServer::Answer> script;
        bool login;  // a login, else a bank entry in division 42
        const char* de;
        const char* nlEn;
    };
    // In the second case the first account exists but has no id, and the second is not found. The
    // reason kept is that of the first lookup, because it tells more than that no account was
    // found.
    const Case cases[] = {
        {"login without tokens", {{500, {}, "<html>fout</html>"}}, true,
         "Exact Online hat keine brauchbaren Tokens zurückgegeben (HTTP-Status 500).",
         "Exact Online gaf geen bruikbare tokens terug (HTTP-status 500). / Exact Online gave no usable tokens (HTTP "
         "status 500)."},
        {"account without its id", {json(R"({"d":{"results":[{"Code":"20600"}]}})"), json(R"({"d":{"results":[]}})")},
         false,
         "Exact Online hat das Sachkonto 20600 ohne ID geliefert.",
         "Exact Online gaf grootboekrekening 20600 zonder ID. / Exact Online gave general ledger account 20600 without "
         "an ID."},
        {"no account", {json(R"({"d":{"results":[]}})"), json(R"({"d":{"results":[]}})")}, false,
         "Kein Sachkonto 20600 oder 1290 in Division 42.",
         "Geen grootboekrekening 20600 of 1290 in divisie 42. / No general ledger account 20600 or 1290 in division 42."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.naam);
        for (const bool batch : {false, true}) {
            // German is loaded for the batch round too. The batch text must be Dutch and English
            // whatever the interface language is.
            ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("DE")));
            // Shared by the whole program and not part of the client, so it has to be set before
            // the operation that builds the message.
            Conversie::bBatchModus = batch;
            server.setScript(k.script);
            // The login needs a code to get as far as its token request, which is where the
            // scripted 500 arrives.
            code = QStringLiteral("c");
            ExactOnlineAPI c = client();
            if (k.login) {
                c.ShowinlogUser();
            } else {
                c.sAdministrationID = QStringLiteral("42");
                c.sJournalCode = QStringLiteral("20");
                c.StatementLines = QList<BankStatementLine>(1);
                EXPECT_FALSE(c.CreateBankStatement(QStringLiteral("EUR")));
            }
            EXPECT_TRUE(c.bError);
            EXPECT_EQ(c.sErrorMessage, QString::fromUtf8(batch ? k.nlEn : k.de));
        }
    }
}

// A request that brought no answer says why in the interface language, and in batch in Dutch and in
// English: a redirect to another server, the deadline, a connection closed halfway, at a listing, a
// login and a refresh.
TEST_F(ExactOnlineAPITest, ANetworkReasonIsGivenInTheInterfaceLanguageAndInBatchInDutchAndEnglish) {
    // A second server on its own port. The same host with another port counts as another server,
    // so this is enough to test a redirect that would carry the token elsewhere.
    FakeHttpServer ander;
    // A usable answer, so that a redirect that was followed would not fail for another reason.
    ander.answer(R"({"d":{"results":[{"CurrentDivision":42}]}})", "application/json");
    // The address as the message gives it: host and port, without the path of the redirect.
    const QString anderAdres = QStringLiteral("http://127.0.0.1:%1").arg(ander.port());
    enum class Op { Listing, Login, Refresh };
    struct Case {
        const char* naam;
        Op op;
        FakeHttpServer::Answer antwoord;
        QString de;
        QString nlEn;
    };
    // Announces 100 bytes and sends 50. The client must report the broken connection and not use
    // the half it received.
    const FakeHttpServer::Answer afgebroken{200, {{"Content-Length", "100"}}, QByteArray(50, 'x'), 0, false};
    // The first half of the message tells which operation failed and the second half why. The
    // deadline and the broken connection appear with different operations to show that the two
    // halves are combined and translated separately.
    const Case cases[] = {
        {"redirect to another server", Op::Listing, {302, {{"Location", ander.url("/api/v1/current/Me").toEncoded()}}, ""},
         "Keine Verbindung mit Exact Online: Weiterleitung 302 zu einem anderen Server (" + anderAdres + ") nicht gefolgt",
         "Geen verbinding met Exact Online: doorverwijzing 302 naar een andere server (" + anderAdres +
             ") niet gevolgd / No connection with Exact Online: redirect 302 to another server (" + anderAdres +
             ") not followed"},
        {"deadline", Op::Listing, {200, {}, "{}", 1000},
         "Keine Verbindung mit Exact Online: keine vollständige Antwort innerhalb von 0.3 Sekunden",
         "Geen verbinding met Exact Online: geen volledig antwoord binnen 0.3 seconden / No connection with Exact "
         "Online: no complete answer within 0.3 seconds"},
        {"connection closed", Op::Listing, afgebroken,
         "Keine Verbindung mit Exact Online: der Server hat die Verbindung getrennt, bevor die Antwort vollständig war",
         "Geen verbinding met Exact Online: de server verbrak de verbinding voordat het antwoord compleet was / No "
         "connection with Exact Online: the server closed the connection before the answer was complete"},
        {"not an HTTP answer", Op::Listing, {0, {}, "{}"},
         "Keine Verbindung mit Exact Online: die Antwort des Servers ist keine HTTP-Antwort",
         "Geen verbinding met Exact Online: het antwoord van de server is geen HTTP-antwoord / No connection with "
         "Exact Online: the server's answer is not an HTTP answer"},
        {"login past the deadline", Op::Login, {200, {}, kTokens, 1000},
         "Abrufen der Tokens bei Exact Online fehlgeschlagen: keine vollständige Antwort innerhalb von 0.3 Sekunden",
         "Ophalen van de tokens bij Exact Online mislukt: geen volledig antwoord binnen 0.3 seconden / Fetching the "
         "tokens from Exact Online failed: no complete answer within 0.3 seconds"},
        {"refresh cut off", Op::Refresh, afgebroken,
         "Erneuern der Tokens bei Exact Online fehlgeschlagen: der Server hat die Verbindung getrennt, bevor die "
         "Antwort vollständig war",
         "Vernieuwen van de tokens bij Exact Online mislukt: de server verbrak de verbinding voordat het antwoord "
         "compleet was / Renewing the tokens at Exact Online failed: the server closed the connection before the "
         "answer was complete"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.naam);
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(batch ? "batch" : "window");
            ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("DE")));
            Conversie::bBatchModus = batch;
            server.setScript({k.antwoord});
            code = QStringLiteral("c");
            ExactOnlineAPI c = client();
            // Listing and login report their failure through bError, a refresh through its result.
            switch (k.op) {
            case Op::Listing:
                c.GetExactAdministration();
                EXPECT_TRUE(c.bError);
                break;
            case Op::Login:
                c.ShowinlogUser();
                EXPECT_TRUE(c.bError);
                break;
            case Op::Refresh:
                EXPECT_FALSE(c.RefreshAccessToken());
                break;
            }
            EXPECT_EQ(c.sErrorMessage, batch ? k.nlEn : k.de);
        }
    }
    // The other server was never asked, so the token did not go there.
    EXPECT_TRUE(ander.requests().isEmpty());
}

// An error answer of a megabyte gives a short message, with the tokens and the client secret masked
// however the answer writes them.
TEST_F(ExactOnlineAPITest, AHugeErrorAnswerGivesAShortMessageWithoutTheSecrets) {
    // One megabyte of filler behind the secrets, so that shortening and masking are both needed.
    const QByteArray vulling(1 << 20, 'x');
    server.setScript({json(R"({"error":{"code":"","message":{"value":"Bearer AT\u002dold\u002daaaa, refresh RT-old\/bbbb, )"
                           R"(secret s3cr%26t: )" + vulling + R"("}}})", 401)});
    ExactOnlineAPI c = client();
    // Gives the refresh token a slash, the character that JSON may write as \/.
    c.SETtokens(QStringLiteral("AT-old-aaaa"), QStringLiteral("RT-old/bbbb"), c.CurrentToken.ExpireDateTime);
    // The answer is large, so the 300 ms of the fixture could run out before it has arrived, and
    // the test would then see a timeout.
    c.iReadDeadlineMs = 10000;
    c.sAdministrationID = QStringLiteral("42");
    EXPECT_TRUE(c.sGetExactAccID(QStringLiteral("1290")).isEmpty());
    EXPECT_TRUE(c.bError);
    // Far below the size of the answer; only its start is quoted.
    EXPECT_LT(c.sErrorMessage.size(), 300) << c.sErrorMessage.left(400).toStdString();
    EXPECT_TRUE(c.sErrorMessage.startsWith(
        QStringLiteral(R"(API geeft fout: {"error":{"code":"","message":{"value":"Bearer ***, refresh ***, secret ***: xxx)")))
        << c.sErrorMessage.toStdString();
    // An ellipsis as the last character shows the reader that the text was cut.
    EXPECT_TRUE(c.sErrorMessage.endsWith(QChar(0x2026))) << c.sErrorMessage.toStdString();
    // Looks for pieces and not for whole secrets, since a mask that covers only part of one would
    // still leave a piece readable.
    for (const char* deel : {"AT", "old", "RT", "s3cr"})
        EXPECT_FALSE(c.sErrorMessage.contains(QLatin1String(deel))) << deel << "\n" << c.sErrorMessage.toStdString();
}

// However the connection ends after the service has read a token request, the request went out once (the
// code or refresh token it carries is spent by then) and the tokens stay as they were.
TEST_F(ExactOnlineAPITest, ATokenRequestWhoseConnectionEndsWithoutAnAnswerWentOutOnce) {
    using Answer = FakeHttpServer::Answer;
    using Ending = FakeHttpServer::Ending;
    using Scheme = FakeHttpServer::Scheme;
    // Kept for the whole test, so that it is in place in each round that uses https.
    const TrustTestCertificate trust;
    // Different ways to end without a complete answer: a normal close, a reset, a close after 200
    // ms, and a close after nothing but the status line. The client must give the same reason for
    // each.
    const struct {
        const char* what;
        Ending ending;
        int delayMs;
    } endings[] = {
        {"closed", Ending::Close, 0},
        {"reset", Ending::Reset, 0},
        {"closed after a while", Ending::Close, 200},
        {"only a status line", Ending::StatusLine, 0},
    };
    // Both token requests, over http and https, with each of the four endings: 16 rounds.
    for (const bool refresh : {false, true}) {
        for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
            for (const auto& e : endings) {
                SCOPED_TRACE(std::string(refresh ? "refresh" : "login") + (scheme == Scheme::Https ? " https " : " http ") +
                             e.what);
                // A new server for each round, so its request list starts empty and can be counted
                // directly.
                FakeHttpServer service(scheme);
                ASSERT_TRUE(service.listening());
                // A request sent again would get new tokens.
                service.setScript({Answer{200, {}, {}, e.delayMs, true, e.ending}, json(kTokens)});
                ExactOnlineAPI c = client(QStringLiteral("2024-03-05 13:00:00"));
                // The client comes from the fixture and still points to the fixture's server.
                c.host = service.url();
                // Long enough to let the 200 ms ending arrive first. With the fixture's 300 ms a
                // slow machine could report the deadline instead.
                c.iTokenDeadlineMs = 5000;
                int changes = 0;
                c.tokensChanged = [&](const ExactOnlineAPI::TokenInfo&) { ++changes; };
                if (refresh) {
                    EXPECT_FALSE(c.RefreshAccessToken());
                } else {
                    c.ShowinlogUser();
                    EXPECT_TRUE(c.bError);
                }
                EXPECT_EQ(service.requests().size(), 1);
                // Shows that the one request was the token request meant here, with the right kind
                // of grant.
                for (const auto& seen : service.requests()) {
                    EXPECT_EQ(seen.path, "/api/oauth2/token");
                    EXPECT_TRUE(seen.body.startsWith(refresh ? "grant_type=refresh_token" : "grant_type=authorization_code"));
                }
                EXPECT_EQ(changes, 0);
                EXPECT_EQ(c.CurrentToken.AccessToken, QStringLiteral("AT-old-aaaa"));
                EXPECT_EQ(c.CurrentToken.RefreshToken, QStringLiteral("RT-old-bbbb"));
                // The two operations share the reason and differ in the first word, Vernieuwen for
                // a refresh and Ophalen for a login.
                EXPECT_EQ(c.sErrorMessage, QStringLiteral("%1 van de tokens bij Exact Online mislukt: de server verbrak de "
                                                          "verbinding voordat het antwoord compleet was")
                                               .arg(refresh ? QStringLiteral("Vernieuwen") : QStringLiteral("Ophalen")));
            }
        }
    }
}

// An error answer that echoes a token or the client secret, in any form and at any length, gives a message
// without it: the answer's text goes into the message as the service wrote it.
TEST_F(ExactOnlineAPITest, ASecretEchoedInAnyFormOfAnyLengthNeverShows) {
    // Counts through both loops and chooses by its remainder which of the three secrets is echoed.
    // So the secrets take turns over the lengths and forms without a third loop.
    int row = 0;
    for (const int length : echoed::kLengths) {
        for (const echoed::Form& form : echoed::forms()) {
            const QString secret = echoed::secret(length);
            const QString echo = form.of(secret);
            const char* which[] = {"access token", "refresh token", "client secret"};
            SCOPED_TRACE(std::string(which[row % 3]) + ", " + form.name + ", " + std::to_string(length));
            // The echo is put into the answer as it is, already written in the form under test.
            // Escaping it again would test something else.
            server.setScript({json(R"({"error":{"code":"","message":{"value":"Bearer )" + echo.toUtf8() + R"("}}})", 401)});
            ExactOnlineAPI c = client();
            // SETtokens takes the whole set, so the other two values are passed back unchanged.
            // The row picks exactly one of these three lines.
            if (row % 3 == 0) c.SETtokens(secret, c.CurrentToken.RefreshToken, c.CurrentToken.ExpireDateTime);
            if (row % 3 == 1) c.SETtokens(c.CurrentToken.AccessToken, secret, c.CurrentToken.ExpireDateTime);
            if (row % 3 == 2) c.SETclientAPP(c.clientID, c.redirectURI, secret);
            ++row;
            // Leaves time for the longer echoes, so that the case tests the mask and not the
            // deadline.
            c.iReadDeadlineMs = 5000;
            c.sAdministrationID = QStringLiteral("42");
            EXPECT_TRUE(c.sGetExactAccID(QStringLiteral("1290")).isEmpty());
            EXPECT_TRUE(c.bError);
            // The stars follow directly after "Bearer ", so the mask has to begin at the first
            // character of the secret.
            EXPECT_TRUE(c.sErrorMessage.startsWith(
                QStringLiteral(R"(API geeft fout: {"error":{"code":"","message":{"value":"Bearer ***)")))
                << c.sErrorMessage.toStdString();
            // The echo as a JSON reader would understand it, obtained by putting it into an array
            // and parsing that. It covers a message that shows the decoded text instead of the
            // written one.
            const QString read = QJsonDocument::fromJson(("[\"" + echo + "\"]").toUtf8()).array().at(0).toString();
            // The beginnings are enough: if even the first characters of the plain, the written or
            // the decoded form are missing, that form was not shown whole either.
            for (const QString& part : {secret.left(8), echo.left(12), read.left(12)})
                EXPECT_FALSE(c.sErrorMessage.contains(part)) << part.toStdString() << "\n" << c.sErrorMessage.toStdString();
        }
    }
}
