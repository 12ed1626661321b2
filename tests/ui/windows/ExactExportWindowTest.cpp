// The export window with an Exact Online connection, the service played by a loopback fake.
#include "tests/ui/windows/ExportWindowFixture.h"

#include "core/StatementHeader.h"
#include "export/ExactOnlineAPI.h"
#include "export/ExportHistory.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/Screenshot.h"
#include "ui/windows/WindowGetCodeExact.h"

#include <QComboBox>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Conversie;

namespace {

// Answers the first read of a connect. The division number in it becomes part of the path of the
// reads that follow.
const QByteArray kMe = R"({"d":{"results":[{"CurrentDivision":1234567}]}})";
// The current division stands first, so the row chosen after a connect is also the one named by
// kMe.
const QByteArray kDivisions =
    R"({"d":{"results":[{"Code":1234567,"Description":"Eerste BV"},{"Code":7654321,"Description":"Tweede BV"}]}})";
// Journal 70 has no bank account and must not be listed. That makes 21 the second row of the list,
// though it is the third in the answer.
const QByteArray kJournals = R"({"d":{"results":[{"Code":"20","BankAccountID":"b1","BankAccountDescription":"NL91 Zakelijk"},
    {"Code":"70","BankAccountID":null,"BankAccountDescription":"Memoriaal"},
    {"Code":"21","BankAccountID":"b2","BankAccountDescription":"NL20 Spaarrekening"}]}})";
// Both tokens differ from the stored AT-old and RT-old pair, so a test can tell which set was used
// or written. The expiry lies 600 seconds ahead.
const QByteArray kTokens = R"({"access_token":"AT-new-0123","refresh_token":"RT-new-4567","expires_in":600})";
// Sent with status 400 to turn down a token refresh, which leads the connection check on to a new
// login.
const QByteArray kRefused = R"({"error":"invalid_grant"})";

// An expiry `seconds` from now, as the connection row keeps it.
QString expiry(qint64 seconds) { return ExactOnlineAPI::sExpiryText(QDateTime::currentDateTime().addSecs(seconds)); }

}  // namespace

// "Exact" stored with a token set; the program's client identity and the service's host are settings.
class ExactExportWindowTest : public ExportWindowTest {
protected:
    void SetUp() override {
        ExportWindowTest::SetUp();
        // The three transactions come back in the "3 transacties" text and as the three lines of
        // the bank entry.
        threeTransactions();
        // The host points at the loopback server, so the token calls and the reads all end up
        // there. The other three come back in the form that trades a login code for tokens.
        for (const auto& [name, value] : {std::pair{"EXACTHOST", server.url().toString()},
                                          std::pair{"EXACTCALLBACK", QStringLiteral("https://kastrel.example/api/callbackexact.php")},
                                          std::pair{"EXACTCLIENTID", QStringLiteral("client-id")},
                                          std::pair{"EXACTCLIENTSECRET", QStringLiteral("geheim")}})
            ASSERT_TRUE(INIschrijf(QString::fromLatin1(name), 1, value, false));
        // Every write of a connection row leaves a line here.
        exec("CREATE TABLE rijschrijf (rij INTEGER, token TEXT, refresh TEXT, verval TEXT)");
        // Fires on updates alone: the insert in storeExact() leaves no line, but the update in
        // setExpiry() does. A test that counts writes has to empty the table after calling it.
        exec("CREATE TRIGGER telschrijf AFTER UPDATE ON APIconnecties BEGIN "
             "INSERT INTO rijschrijf VALUES (NEW.rowid, NEW.AccesToken, NEW.RefreshToken, NEW.ExpireDateTime); END");
    }

    // Stores a connection as an earlier login would have left it. Whether the token still counts
    // as valid depends on `expire` alone; expiry(-60) makes it one that has to be refreshed.
    qint64 storeExact(const QString& expire, const QString& token = QStringLiteral("AT-old-aaaa")) {
        SqlDb db = OpenDatabase();
        db.prepare("INSERT INTO APIconnecties VALUES (?, 'Exact Online', ?, 'RT-old-bbbb', ?, '')")
            .bind(1, QStringLiteral("Exact"))
            .bind(2, token)
            .bind(3, expire)
            .run();
        return db.lastInsertRowId();
    }

    // Answers the code window while `f` runs: pastes `code`, or closes it without one.
    void withCodeWindow(const QString& code, const std::function<void()>& f) {
        // The code window is modal and holds up `f` in its own event loop. The timer keeps firing
        // inside that loop, so the window can be answered from here. It stops when this method
        // returns.
        QTimer codeWindow;
        codeWindow.setInterval(10);
        QObject::connect(&codeWindow, &QTimer::timeout, [&] {
            // Null as long as no modal window is open, or when another kind is on top; the timer
            // then tries again 10 ms later.
            auto* cw = qobject_cast<WindowGetCodeExact*>(QApplication::activeModalWidget());
            if (!cw) return;
            // Counted even when the window is closed without a code, so a test can also prove that
            // no login was asked for.
            ++codeWindows;
            if (code.isEmpty()) {
                cw->reject();
            } else {
                cw->TAcode()->setPlainText(code);
                cw->BUTok()->click();
            }
        });
        codeWindow.start();
        f();
    }
    // Connects the first listed connection.
    void connect(WindowAPIexport* w, const QString& code = {}) {
        withCodeWindow(code, [w] {
            // The connect button works on the selected row, so the selection comes first.
            w->LBverbindingen()->selectRow(0);
            w->PBverbinden()->click();
        });
    }

    // Changes every stored connection, and through the trigger adds a line to `rijschrijf` for
    // each.
    void setExpiry(const QString& expire) {
        SqlDb db = OpenDatabase();
        db.prepare("UPDATE APIconnecties SET ExpireDateTime = ?").bind(1, expire).run();
    }
    // The updates in the order they were made, each as "token|refresh|expiry". The test tokens
    // hold no bar, so the parts can be split again.
    QStringList writes() {
        QStringList out;
        SqlDb db = OpenDatabase();
        SqlStatement q = db.prepare("SELECT token, refresh, verval FROM rijschrijf ORDER BY rowid");
        while (q.next()) out << q.text(0) + u'|' + q.text(1) + u'|' + q.text(2);
        return out;
    }
    // Covers all requests since the server started. Tests that run several cases note the count
    // beforehand and look past it.
    QList<QByteArray> paths() const {
        QList<QByteArray> out;
        for (const FakeHttpServer::Request& r : server.requests()) out << r.path;
        return out;
    }

    // Catches the links the program wants to open, so that no real browser starts during a login.
    FakeUrlOpener browser;
    int codeWindows = 0;
};

TEST_F(ExactExportWindowTest, ConnectingListsTheDivisionsAndJournalsAndWritesTheRowOnce) {
    struct Case {
        const char* name;
        qint64 expiresIn;  // of the stored token, from now
        // Their number is also the number of token calls expected before the first read.
        QList<FakeHttpServer::Answer> tokenAnswers;
        QString code;
        QStringList messages;
        const char* token;  // in the one row write and in the bearer of every request
    };
    // The three ways to a usable token: the stored one, a refreshed one, and one from a new login
    // after the refresh was refused. The last takes two token calls, so five requests in all.
    const Case cases[] = {
        {"valid token", 3600, {}, {}, {}, "AT-old-aaaa"},
        {"expired, refreshed", -60, {json(200, kTokens)}, {}, {}, "AT-new-0123"},
        {"refresh refused, logged in", -60, {json(400, kRefused), json(200, kTokens)}, QStringLiteral("code 1"),
         {QStringLiteral("Token kon niet vernieuwd worden, opnieuw inloggen vereist.")}, "AT-new-0123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM APIconnecties");
        // Emptied for each case, since the check further down expects a single write.
        exec("DELETE FROM rijschrijf");
        // Kept as text, because calling expiry() again later could give another second and fail
        // the comparison with the row.
        const QString stored = expiry(c.expiresIn);
        storeExact(stored);
        QList<FakeHttpServer::Answer> script = c.tokenAnswers;
        // The answers are scripted in the order the calls are expected: tokens, current division,
        // divisions, journals.
        script << json(200, kMe) << json(200, kDivisions) << json(200, kJournals);
        server.setScript(script);
        const qsizetype before = server.requests().size();
        recorder.messages.clear();
        codeWindows = 0;

        WindowAPIexport* w = open();
        connect(w, c.code);
        EXPECT_EQ(messages(), c.messages);
        // Without a code the helper would close a login window, but still count it. Zero therefore
        // proves that none appeared.
        EXPECT_EQ(codeWindows, c.code.isEmpty() ? 0 : 1);
        EXPECT_EQ(column(w->LBadministratie()), (QStringList{"Eerste BV", "Tweede BV"}));
        EXPECT_EQ(tag(w->LBadministratie(), 1).toString(), QStringLiteral("7654321"));
        EXPECT_EQ(column(w->LBbankacc()), (QStringList{"NL91 Zakelijk", "NL20 Spaarrekening"}));
        // Nothing was clicked in either list: the connect itself chooses the first division and
        // its first bank journal.
        EXPECT_EQ(w->sAdminID, QStringLiteral("1234567"));
        EXPECT_EQ(w->sRekID, QStringLiteral("20"));
        EXPECT_EQ(w->LBgekozen()->text().toStdString(),
                  "Gekozen rekening is NL91 Zakelijk: 3 transacties worden verzonden naar Exact Online.");

        // The token calls first, then the three reads, each with the token the check settled on.
        const QList<QByteArray> sent = paths().mid(before);
        ASSERT_EQ(sent.size(), c.tokenAnswers.size() + 3);
        for (qsizetype i = 0; i < c.tokenAnswers.size(); ++i) EXPECT_EQ(sent[i], "/api/oauth2/token");
        EXPECT_EQ(sent.mid(c.tokenAnswers.size()),
                  (QList<QByteArray>{"/api/v1/current/Me?$select=CurrentDivision",
                                     "/api/v1/1234567/hrm/Divisions?$select=Code,Description",
                                     "/api/v1/1234567/financial/Journals?$select=ID,BankAccountDescription,"
                                     "BankAccountIBAN,BankAccountID,BankName,Description,Type,GLAccountCode,Code"}));
        // The index runs over all requests of the test, so it starts past the earlier cases and
        // past this case's token calls, which carry no bearer to check.
        for (qsizetype i = before + c.tokenAnswers.size(); i < server.requests().size(); ++i)
            EXPECT_EQ(server.requests()[i].header("Authorization"), "Bearer " + QByteArray(c.token));

        const QStringList written = writes();
        // A refresh or login must not store its tokens in one update and the result of the check
        // in another. A token that was still valid is written back once as well, unchanged.
        ASSERT_EQ(written.size(), 1) << written.join(u'\n').toStdString();
        const QStringList row = written[0].split(u'|');
        EXPECT_EQ(row[0], QString::fromLatin1(c.token));
        // A refresh token is replaced together with its access token. Keeping the old one next to
        // the new access token would mix two sets.
        EXPECT_EQ(row[1], QString::fromLatin1(c.tokenAnswers.isEmpty() ? "RT-old-bbbb" : "RT-new-4567"));
        if (c.tokenAnswers.isEmpty()) {
            EXPECT_EQ(row[2], stored);
        } else {
            // The exact second depends on when the answer came in, so the test asks only that the
            // new expiry lies ahead.
            EXPECT_GT(QDateTime::fromString(row[2], QStringLiteral("yyyy-MM-dd HH:mm:ss")), QDateTime::currentDateTime());
        }
        EXPECT_EQ(w->sToken, QString::fromLatin1(c.token));
        EXPECT_TRUE(browser.opened.isEmpty());  // the login page of a plain-http host is not opened
        // Closes off the case, so that the next one starts with a window that holds no token or
        // choice.
        delete w;
    }
}

TEST_F(ExactExportWindowTest, AFailedConnectLeavesBothListsEmpty) {
    struct Case {
        const char* name;
        qint64 expiresIn;
        QList<FakeHttpServer::Answer> script;
        bool identity;  // the program's client identity is set
        QStringList messages;
        int requests;
        int rowWrites;  // the unchanged token set, once the connection check has passed
        QString code = {};  // pasted into the login's code window
    };
    // The counts show how far each case gets. A failing read comes after the check has passed, so
    // the row has been written once; a failing refresh or login writes nothing. Without a client
    // identity no request goes out at all.
    const Case cases[] = {
        {"refused", 3600, {json(401, R"({"error":{"code":"","message":{"value":"Unauthorized"}}})")}, true,
         {QStringLiteral("Foutmelding: API geeft fout: {\"error\":{\"code\":\"\",\"message\":{\"value\":\"Unauthorized\"}}}")},
         1, 1},
        {"no current division", 3600, {json(200, R"({"d":{"results":[{"CurrentDivision":0}]}})")}, true,
         {QStringLiteral("Foutmelding: Exact Online gaf geen huidige divisie.")}, 1, 1},
        {"empty answer", 3600, {json(200, "")}, true, {QStringLiteral("Foutmelding: Exact Online gaf een leeg antwoord.")}, 1, 1},
        {"divisions unreadable", 3600, {json(200, kMe), json(500, "<html>Onderhoud</html>")}, true,
         {QStringLiteral("Foutmelding: HTTPStatus = 500 ")}, 2, 1},
        {"refresh refused, no code", -60, {json(400, kRefused)}, true,
         {QStringLiteral("Token kon niet vernieuwd worden, opnieuw inloggen vereist."),
          QStringLiteral("Foutmelding: Geen autorisatiecode ingevoerd.")},
         1, 0},
        {"refresh refused, login answer refused", -60, {json(400, kRefused), {200, {{"Content-Length", "99999999"}}, "x", 0, false}}, true,
         {QStringLiteral("Token kon niet vernieuwd worden, opnieuw inloggen vereist."),
          QStringLiteral("Ophalen van de tokens bij Exact Online mislukt: ")},
         2, 0, QStringLiteral("code")},
        {"not set up", 3600, {}, false, {QStringLiteral("Foutmelding: ") + sTaalTeksten[457]}, 0, 0},
    };
    // One row serves all cases. They change its expiry but must leave its tokens alone, which each
    // case checks near its end.
    storeExact(expiry(3600));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored at the start of every case, since a case without an identity blanks the
        // setting.
        ASSERT_TRUE(INIschrijf(QStringLiteral("EXACTCLIENTID"), 1, QStringLiteral("client-id"), false));
        // Connected first, so that there is a choice to forget.
        setExpiry(expiry(3600));
        server.setScript({json(200, kMe), json(200, kDivisions), json(200, kJournals)});
        WindowAPIexport* w = open();
        connect(w);
        ASSERT_EQ(w->LBbankacc()->model()->rowCount(), 2);

        setExpiry(expiry(c.expiresIn));
        // Comes after setExpiry(), whose update leaves a line too, as did the first connect. What
        // remains to be counted is the second connect.
        exec("DELETE FROM rijschrijf");
        if (!c.identity) {
            ASSERT_TRUE(INIschrijf(QStringLiteral("EXACTCLIENTID"), 1, QString(), false));
        }
        server.setScript(c.script);
        recorder.messages.clear();
        const qsizetype before = server.requests().size();
        // Connects again in the same window, where the lists are still filled from the first time.
        // The failure has to clear them.
        connect(w, c.code);
        // The login's own message box tells why; the window adds no second message.
        ASSERT_EQ(messages().size(), c.messages.size()) << messages().join(u'\n').toStdString();
        // Compared by their beginning, because some messages go on with details that this test
        // does not pin down.
        for (qsizetype i = 0; i < c.messages.size(); ++i)
            EXPECT_TRUE(messages()[i].startsWith(c.messages[i])) << messages()[i].toStdString();
        EXPECT_EQ(server.requests().size() - before, c.requests);
        EXPECT_EQ(w->LBadministratie()->model()->rowCount(), 0);
        EXPECT_EQ(w->LBbankacc()->model()->rowCount(), 0);
        EXPECT_TRUE(w->sAdminID.isEmpty());
        EXPECT_TRUE(w->sRekID.isEmpty());
        EXPECT_FALSE(w->verbonden);
        EXPECT_EQ(w->LBgekozen()->text(), sTaalTeksten[331]);
        EXPECT_EQ(writes().size(), c.rowWrites);
        // The old pair is still stored after a refused refresh or a failed login, so a failure
        // does not cost the user the connection.
        EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties WHERE AccesToken = 'AT-old-aaaa' AND RefreshToken = 'RT-old-bbbb'"), 1);

        // Nothing to send to.
        w->PBverzenden()->click();
        EXPECT_EQ(messages().last(), sTaalTeksten[328]);
        // The send button stops at its message: the number of requests is the same as after the
        // failed connect.
        EXPECT_EQ(server.requests().size() - before, c.requests);
        delete w;
    }
}

TEST_F(ExactExportWindowTest, ASendPostsOneBankEntry) {
    // Returns as "Currency" in the posted entry.
    sValuta = QStringLiteral("EUR");
    storeExact(expiry(3600));
    server.setScript({json(200, kMe), json(200, kDivisions), json(200, kJournals)});
    WindowAPIexport* w = open();
    connect(w);
    // The second division and its second journal.
    server.setScript({json(200, kJournals)});
    // Choosing another division reads its journals, hence the single answer scripted just before.
    // The stored token is still valid, so no token call comes first.
    w->LBadministratie()->selectRow(1);
    EXPECT_TRUE(server.requests().last().path.startsWith("/api/v1/7654321/financial/Journals?"));
    // The second row is journal 21, as 70 is left out of the list.
    w->LBbankacc()->selectRow(1);
    ASSERT_EQ(w->sAdminID, QStringLiteral("7654321"));
    ASSERT_EQ(w->sRekID, QStringLiteral("21"));
    recorder.messages.clear();
    const qsizetype before = server.requests().size();

    // A send takes two calls here: one looks up the ledger account, the other posts the entry. The
    // ID from the first answer has to come back in every line of the second request.
    server.setScript({json(200, R"({"d":{"results":[{"ID":"guid-20600"}]}})"), json(201, R"({"d":{"EntryID":"e1"}})")});
    w->PBverzenden()->click();
    EXPECT_EQ(messages(), QStringList{sTaalTeksten[319]});
    // After a successful send the window closes by itself.
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(server.requests().size() - before, 2);
    EXPECT_EQ(server.requests()[before].path, "/api/v1/7654321/financial/GLAccounts?$filter=Code%20eq%20%2720600%27");
    // Just the entry: with a valid token there is no token form to post.
    ASSERT_EQ(posts(), 1);
    const FakeHttpServer::Request& post = server.requests().last();
    EXPECT_EQ(post.path, "/api/v1/7654321/financialtransaction/BankEntries");
    EXPECT_EQ(post.header("Authorization"), "Bearer AT-old-aaaa");
    EXPECT_EQ(post.header("Content-Type"), "application/json");
    // By date, every line on the account found; no reference, balance or period.
    EXPECT_EQ(QJsonDocument::fromJson(post.body).object(), QJsonDocument::fromJson(R"({"JournalCode":"21","Currency":"EUR",
        "BankEntryLines":[
        {"Date":"2024-01-01","AmountFC":"-12.50","GLAccount":"guid-20600","Description":"Huur januari"},
        {"Date":"2024-01-02","AmountFC":"1250.00","GLAccount":"guid-20600","Description":"Omzet"},
        {"Date":"2024-01-03","AmountFC":"0.00","GLAccount":"guid-20600","Description":"Nul"}]})").object());
    // The period counts as sent to this division and journal.
    EXPECT_TRUE(bAlVerzonden(QStringLiteral("Exact Online"), QStringLiteral("7654321"), QStringLiteral("21"),
                             QStringLiteral("240101"), nullptr));
}

TEST_F(ExactExportWindowTest, TheExactRoadFromALoginToOneBankEntry) {
    sValuta = QStringLiteral("EUR");
    // One answer is enough, because making the connection takes one call, which trades the code
    // for tokens.
    server.setScript({json(200, kTokens)});
    WindowAPIexport* w = open();
    // The ampersand would cut the form short if it were sent as it is; the body checked below must
    // hold it as %26. The helper wraps the whole dialogue, as the code window opens from within
    // the click on PBmaken.
    withCodeWindow(QStringLiteral("c0de&1"), [&] {
        addConnection(w, [](WindowMakeAPIconnections* nw) {
            nw->PopupMenuADM()->setCurrentText(QStringLiteral("Exact Online"));
            nw->TFnaam()->setText(QStringLiteral("Exact BV"));
            nw->PBmaken()->click();
            EXPECT_FALSE(nw->isVisible());
        });
    });
    EXPECT_EQ(codeWindows, 1);
    EXPECT_EQ(messages(), QStringList{sTaalTeksten[337]});
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].path, "/api/oauth2/token");
    EXPECT_EQ(server.requests()[0].body, "grant_type=authorization_code&code=c0de%261"
                                         "&redirect_uri=https%3A%2F%2Fkastrel.example%2Fapi%2Fcallbackexact.php"
                                         "&client_id=client-id&client_secret=geheim");
    EXPECT_EQ(column(w->LBverbindingen()), QStringList{"Exact BV"});
    EXPECT_EQ(column(w->LBverbindingen(), 1), QStringList{"Exact Online"});
    // The expiry is stored as "yyyy-MM-dd HH:mm:ss" in local time. SQLite's datetime() gives the
    // same form, so comparing the texts compares the times.
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties WHERE AccesToken = 'AT-new-0123' AND RefreshToken = 'RT-new-4567' "
                    "AND ExpireDateTime > datetime('now', 'localtime')"),
              1);

    // The fresh token serves the connect and the send without another token call.
    server.setScript({json(200, kMe), json(200, kDivisions), json(200, kJournals)});
    connect(w);
    ASSERT_EQ(w->sRekID, QStringLiteral("20"));
    recorder.messages.clear();
    // The first lookup finds no account, so a second one follows, and its ID is used. That makes
    // three answers for this send, against two when the first lookup succeeds.
    server.setScript({json(200, R"({"d":{"results":[]}})"), json(200, R"({"d":{"results":[{"ID":"guid-1290"}]}})"),
                      json(201, "{}")});
    w->PBverzenden()->click();
    EXPECT_EQ(messages(), QStringList{sTaalTeksten[319]});
    ASSERT_EQ(posts(), 2);  // the token form and the bank entry
    // One token call, three reads to connect, two account lookups and one bank entry.
    EXPECT_EQ(server.requests().size(), 7);
    EXPECT_EQ(server.requests().last().path, "/api/v1/1234567/financialtransaction/BankEntries");
    // Starts at 1 to pass over the token call of the login, the only one allowed.
    for (qsizetype i = 1; i < server.requests().size(); ++i) {
        EXPECT_NE(server.requests()[i].path, "/api/oauth2/token");
        EXPECT_EQ(server.requests()[i].header("Authorization"), "Bearer AT-new-0123");
    }
    const QJsonObject entry = QJsonDocument::fromJson(server.requests().last().body).object();
    EXPECT_EQ(entry[QStringLiteral("JournalCode")].toString(), QStringLiteral("20"));
    EXPECT_EQ(entry[QStringLiteral("BankEntryLines")].toArray().size(), 3);
    EXPECT_EQ(entry[QStringLiteral("BankEntryLines")][0][QStringLiteral("GLAccount")].toString(), QStringLiteral("guid-1290"));
}

TEST_F(ExactExportWindowTest, ANewConnectionIsStoredOnlyAfterALogin) {
    struct Case {
        const char* name;
        QString code;
        FakeHttpServer::Answer answer;
        QString message;  // the one message
        int requests;
    };
    // The first case has an answer ready that must stay unused: without a code there is nothing to
    // send, so it expects no request.
    const Case cases[] = {
        {"no code", QString(), json(200, kTokens), QStringLiteral("Fout: Geen autorisatiecode ingevoerd."), 0},
        {"an error page", QStringLiteral("c"), {500, {}, "<html>Storing</html>"},
         QStringLiteral("Fout: Exact Online gaf geen bruikbare tokens terug (HTTP-status 500)."), 1},
        // The login's own message box tells why; the window adds no second message.
        {"answer refused", QStringLiteral("c"), {200, {{"Content-Length", "99999999"}}, "x", 0, false},
         QStringLiteral("Ophalen van de tokens bij Exact Online mislukt: antwoord groter dan 16777216 bytes"), 1},
    };
    WindowAPIexport* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setScript({c.answer});
        recorder.messages.clear();
        codeWindows = 0;
        const qsizetype before = server.requests().size();
        withCodeWindow(c.code, [&] {
            addConnection(w, [](WindowMakeAPIconnections* nw) {
                nw->PopupMenuADM()->setCurrentText(QStringLiteral("Exact Online"));
                nw->TFnaam()->setText(QStringLiteral("Exact BV"));
                nw->PBmaken()->click();
                // After a failure the dialogue stays open with what was typed, unlike after a
                // successful login, where it closes.
                EXPECT_TRUE(nw->isVisible());
            });
        });
        EXPECT_EQ(codeWindows, 1);
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(server.requests().size() - before, c.requests);
        // The row is inserted after the tokens have come in, so a failed login leaves no
        // connection without tokens behind.
        EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties"), 0);
        EXPECT_EQ(w->LBverbindingen()->model()->rowCount(), 0);
    }
}

TEST_F(ExactExportWindowTest, Screenshot) {
    storeExact(expiry(3600));
    store(QStringLiteral("Moneybird administratie"));
    server.setScript({json(200, kMe), json(200, kDivisions), json(200, kJournals)});
    WindowAPIexport* w = open();
    // connect() takes the first row, so this order is what makes it use the Exact connection.
    ASSERT_EQ(column(w->LBverbindingen()), (QStringList{"Exact", "Moneybird administratie"}));
    connect(w);
    ASSERT_EQ(w->LBbankacc()->model()->rowCount(), 2);
    saveScreenshot(*w, QStringLiteral("WindowAPIexport-Exact"));
    // The window goes before the language changes, so that the next one is built with the German
    // texts.
    delete w;
    // The longest texts, with a journal as Exact Online describes it.
    ASSERT_TRUE(LaadTaalTeksten(QStringLiteral("DE")));
    server.setScript({json(200, kMe), json(200, kDivisions),
                      json(200, R"({"d":{"results":[{"Code":"20","BankAccountID":"b1",
                                   "BankAccountDescription":"NL91ABNA0417164300 Zakelijke rekening"}]}})")});
    w = open();
    connect(w);
    ASSERT_EQ(w->LBbankacc()->model()->rowCount(), 1);
    const QLabel* chosen = w->LBgekozen();
    // Wrapped onto a second line, but whole.
    ASSERT_TRUE(chosen->wordWrap());
    // The height the wrapped text needs at the label's width must fit within the label, or its
    // last line would be cut off.
    EXPECT_LE(chosen->heightForWidth(chosen->width()), chosen->height()) << chosen->text().toStdString();
    saveScreenshot(*w, QStringLiteral("WindowAPIexport-Exact-DE"));
}

TEST_F(ExactExportWindowTest, AJournalListingThatFailsShowsItsReason) {
    storeExact(expiry(3600));
    // A page whose next link leads to `$skiptoken=1`. The second page is the same text, so it
    // points at itself: the first read follows the link, the second finds it already read and
    // stops. That makes two requests.
    const QByteArray selfLink = R"({"d":{"results":[{"Code":"20","BankAccountID":"b1","BankAccountDescription":"NL91"}],"__next":")" +
                                server.url(QStringLiteral("/api/v1/1234567/financial/Journals?$skiptoken=1")).toString().toUtf8() +
                                R"("}})";
    struct Case {
        const char* what;
        QList<FakeHttpServer::Answer> journals;
        const char* reason;  // what follows "Foutmelding: "
        int requests;        // for the journals
    };
    // The first case promises 100 bytes and sends one; its reason is left empty here because the
    // wording is not fixed. In "inexact code" the journal code is the number 2.0e1, which is
    // refused rather than turned into "20".
    const Case cases[] = {
        {"network", {{200, {{"Content-Length", "100"}}, "{", 0, false}}, "", 1},
        {"status", {json(500, "<html>Storing</html>")}, "HTTPStatus = 500 ", 1},
        {"unreadable", {json(200, "<html>")}, "Onleesbaar antwoord van Exact Online: ", 1},
        {"inexact code", {json(200, R"({"d":{"results":[{"Code":2.0e1,"BankAccountID":"b1"}]}})")},
         "Exact Online gaf in financial/Journals: Code een waarde die niet exact te lezen is.", 1},
        {"a page read twice", {json(200, selfLink), json(200, selfLink)},
         "Exact Online verwijst terug naar een pagina die al gelezen is; het lezen van de lijst is gestopt.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        QList<FakeHttpServer::Answer> script{json(200, kMe), json(200, kDivisions)};
        script += c.journals;
        // Served if the window asks for anything more after the failure. Together with the request
        // count it shows that the reading stopped.
        script.append(json(500, "no further request"));
        server.setScript(script);
        const qsizetype before = server.requests().size();
        WindowAPIexport* w = open();
        connect(w);
        // The divisions stay listed, since they were read before the journals failed. A failure in
        // one of the earlier reads empties both lists.
        EXPECT_EQ(column(w->LBadministratie()), (QStringList{"Eerste BV", "Tweede BV"}));
        EXPECT_EQ(w->LBbankacc()->model()->rowCount(), 0);
        EXPECT_TRUE(w->sRekID.isEmpty());
        ASSERT_EQ(messages().size(), 1);
        // The label has the full reason as its tool tip, so it can still be read after the message
        // box is closed.
        EXPECT_EQ(w->LBgekozen()->toolTip(), messages()[0]);
        EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("Foutmelding: ") + QString::fromUtf8(c.reason)))
            << messages()[0].toStdString();
        // Needed for the network case, whose empty reason would match a message without any
        // explanation.
        EXPECT_GT(messages()[0].size(), QStringLiteral("Foutmelding: ").size());
        EXPECT_FALSE(messages()[0].contains(QStringLiteral("AT-old-aaaa")));
        EXPECT_EQ(server.requests().size() - before, 2 + c.requests);
        // Compared as std::string, because == on two char pointers compares addresses and not the
        // text.
        if (std::string(c.what) == "a page read twice") saveScreenshot(*w, QStringLiteral("WindowAPIexport-Exact-journals-failed"));
        delete w;
    }
    // A listing that fails is no reason to log in again: no case opened the code window.
    EXPECT_EQ(codeWindows, 0);
}

// An error answer of a megabyte shows at once, as a short message without the token.
TEST_F(ExactExportWindowTest, AHugeErrorAnswerShowsAtOnceInShort) {
    storeExact(expiry(3600));
    const QByteArray body = R"({"error":{"code":"","message":{"value":"Bearer AT\u002dold\u002daaaa )" +
                            QByteArray(1 << 20, 'x') + R"("}}})";
    server.setScript({json(401, body)});
    WindowAPIexport* w = open();
    // Gives the text of the first message box and the milliseconds until it appeared, negative if
    // there was none.
    const auto [tekst, ms] = firstBox([&] { connect(w); });
    ASSERT_GE(ms, 0) << "no message box";
    EXPECT_LT(ms, 2000);
    EXPECT_LT(tekst.size(), 400) << tekst.left(500).toStdString();
    // The token has become "***" and the text around it is kept, so the message still shows what
    // the service answered.
    EXPECT_TRUE(tekst.startsWith(QStringLiteral(R"(Foutmelding: API geeft fout: {"error":{"code":"","message":{"value":"Bearer *** xxx)")))
        << tekst.left(500).toStdString();
    // Looks for the first two letters only, so that a token left in part, or still in its escaped
    // form, is noticed too.
    EXPECT_FALSE(tekst.contains(QStringLiteral("AT")));
    EXPECT_EQ(w->LBadministratie()->model()->rowCount(), 0);
}
