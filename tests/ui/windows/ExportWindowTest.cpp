/*
 * Drives the export window and the new-connection window by real button clicks and row selections,
 * then checks the labels and lists, the settings database, the recorded messages and the requests
 * that reached the fake server. A click that talks to the server has its answer by the time
 * click() returns, so the script has to be set before the click and the checks can follow it
 * directly. ExportWindowTest starts from an unopened window; ConnectedExportWindowTest adds three
 * transactions and a connected window, which has already cost two requests. The stored AFSCHRNR
 * serves as evidence throughout: it starts at 41 and moves up by one for a statement that was
 * accepted.
 */
#include "tests/ui/windows/ExportWindowFixture.h"

#include "tests/support/Screenshot.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Conversie;

// The window is centred on the main window, and the mode decides its height. For the main window
// at (100, 50) of 1000 x 700 the left edge is 100 + (1000 - 732) / 2 = 234; the top is 50 + (700 -
// 300) / 2 = 250 in setup mode and 50 + (700 - 616) / 2 = 92 otherwise.
TEST_F(ExportWindowTest, OpensInTheModeAndPlaceTheOpenerAsksFor) {
    struct Case {
        const char* dialoogTekst;
        QRect main;
        QRect expected;
        const char* dialoogAfter;
    };
    // Only the exact text SETUP selects setup mode, and it is used up: sDialoogTekst is empty
    // afterwards, so a later opening does not inherit it. Other texts, lowercase "setup" included,
    // give the full window and stay as they were. A main window of 601 wide is narrower than the
    // export window, so the left edge goes negative: (601 - 732) / 2 = -65.5, which ends at -65.
    const Case cases[] = {
        {"SETUP", QRect(100, 50, 1000, 700), QRect(234, 250, 732, 300), ""},
        {"OK", QRect(100, 50, 1000, 700), QRect(234, 92, 732, 616), "OK"},
        {"", QRect(0, 0, 601, 700), QRect(-65, 42, 732, 616), ""},
        {"setup", QRect(0, 0, 601, 700), QRect(-65, 42, 732, 616), "setup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialoogTekst);
        WindowAPIexport* w = open(QString::fromLatin1(c.dialoogTekst), c.main);
        EXPECT_EQ(w->geometry(), c.expected);
        EXPECT_EQ(sDialoogTekst, QString::fromLatin1(c.dialoogAfter));
        // The expected height doubles as the mode flag: 300 for setup, 616 for the full window.
        const bool setup = c.expected.height() == 300;
        for (QWidget* hidden : std::initializer_list<QWidget*>{w->PBverbinden(), w->Administratie(), w->LBkiesbankinADM(),
                                                               w->LBadministratie(), w->LBbankacc(), w->LBgekozen(),
                                                               w->PBverzenden()})
            EXPECT_EQ(hidden->isVisible(), !setup) << hidden->objectName().toStdString();
        for (QWidget* shown : std::initializer_list<QWidget*>{w->LBverbinding(), w->LBverbindingen(), w->BUTaddConnection(),
                                                              w->Butdeleteverbinding(), w->PBannuleren()})
            EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
        // The cancel button has to move with the mode: at its full-window y of 574 it would fall
        // below the bottom of the 300 high setup window.
        EXPECT_EQ(w->PBannuleren()->geometry(), setup ? QRect(512, 250, 176, 22) : QRect(385, 574, 145, 22));
        EXPECT_EQ(w->windowTitle(), sTaalTeksten[312]);
        EXPECT_EQ(w->PBverzenden()->text(), sTaalTeksten[310]);
        delete w;
    }
}

// The names sort by character code, so capitals come before small letters: Alpha, Exact, Zeta and
// only then alpha and beta. The rows are stored in another order, so neither insertion order nor a
// sort that ignores case would pass.
TEST_F(ExportWindowTest, ListsTheConnectionsByNameWithTheirRowids) {
    QHash<QString, qint64> ids;
    for (const char* name : {"beta", "Alpha", "Zeta", "alpha"}) ids[QString::fromLatin1(name)] = store(QString::fromLatin1(name));
    store(QStringLiteral("Exact"), QStringLiteral("Exact Online"));
    WindowAPIexport* w = open();
    const QTableView* list = w->LBverbindingen();
    EXPECT_EQ(column(list), (QStringList{"Alpha", "Exact", "Zeta", "alpha", "beta"}));
    EXPECT_EQ(column(list, 1), (QStringList{"Moneybird", "Exact Online", "Moneybird", "Moneybird", "Moneybird"}));
    for (int r = 0; r < 5; ++r) {
        // Only the four Moneybird rows have their rowid in `ids`; the Exact row is skipped here.
        if (ids.contains(column(list)[r])) {
            EXPECT_EQ(tag(list, r).toLongLong(), ids[column(list)[r]]);
        }
    }
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), sTaalTeksten[242]);
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), sTaalTeksten[313]);
    // No row is preselected, so connecting or deleting needs a deliberate choice first.
    EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
    const int width = list->horizontalHeader()->length();
    // The name column takes 70% of the header; the margin of 2 pixels absorbs rounding.
    EXPECT_NEAR(list->horizontalHeader()->sectionSize(0), 0.7 * width, 2);
    EXPECT_TRUE(messages().isEmpty());
}

// The three rows agree in name and type and differ only in their token. A delete by name would
// take all three, so this holds only while the delete goes by the rowid in the row's tag.
TEST_F(ExportWindowTest, DeletesOnlyTheSelectedRowBetweenDuplicates) {
    const qint64 first = store(QStringLiteral("Bank"), QStringLiteral("Moneybird"), QStringLiteral("een"));
    const qint64 middle = store(QStringLiteral("Bank"), QStringLiteral("Moneybird"), QStringLiteral("twee"));
    const qint64 last = store(QStringLiteral("Bank"), QStringLiteral("Moneybird"), QStringLiteral("drie"));
    WindowAPIexport* w = open(QStringLiteral("SETUP"));

    // Nothing selected: a message and no question.
    w->Butdeleteverbinding()->click();
    EXPECT_EQ(messages(), QStringList{sTaalTeksten[324]});

    // The row is looked up by its rowid, because equal names say nothing about the order in which
    // the three are listed.
    int row = -1;
    for (int r = 0; r < 3; ++r)
        if (tag(w->LBverbindingen(), r).toLongLong() == middle) row = r;
    ASSERT_GE(row, 0);
    // Cancelled: nothing deleted, listed afresh.
    w->LBverbindingen()->selectRow(row);
    // Answer 1 is the second button, here the one that cancels. It is used up by this question;
    // the next one has no queued answer and gets the first button, which deletes.
    recorder.buttonAnswers = {1};
    w->Butdeleteverbinding()->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties"), 3);
    EXPECT_TRUE(w->LBverbindingen()->selectionModel()->selectedRows().isEmpty());

    w->LBverbindingen()->selectRow(row);
    w->Butdeleteverbinding()->click();
    // Three messages by now: the one for no selection, the cancelled question and the confirmed
    // question. Index 2 is therefore the question that led to the delete.
    ASSERT_EQ(recorder.messages.size(), 3u);
    EXPECT_EQ(recorder.messages[2].text, sTaalTeksten[325]);
    EXPECT_EQ(recorder.messages[2].buttons, (QStringList{sTaalTeksten[326], sTaalTeksten[327]}));
    QSet<qint64> left;
    for (int r = 0; r < w->LBverbindingen()->model()->rowCount(); ++r) left << tag(w->LBverbindingen(), r).toLongLong();
    EXPECT_EQ(left, (QSet<qint64>{first, last}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties WHERE AccesToken = 'twee'"), 0);
}

// A key kept under APITOKEN becomes a row in APIconnecties when the window opens. The old value
// may be cleared only after the insert has succeeded, otherwise a failing database would lose the
// user's only copy.
TEST_F(ExportWindowTest, MovesAnOldKeyOnceAndKeepsItWhenItCannotBeStored) {
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("APITYPE"), QStringLiteral("Moneybird")));
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("APITOKEN"), QStringLiteral("oude-sleutel")));
    // Makes the inserts into the table fail with the text "vol", which has to come back in the
    // message, while reading and listing still work.
    exec("CREATE TRIGGER weiger BEFORE INSERT ON APIconnecties BEGIN SELECT RAISE(ABORT, 'vol'); END");
    delete open();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Fout bij database operatie: vol")});
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("APITOKEN")), QStringLiteral("oude-sleutel"));

    exec("DROP TRIGGER weiger");
    // The first opening moves the key, in setup mode too. The second one shows that it happened
    // once: a single Moneybird_beta row, not two.
    delete open(QStringLiteral("SETUP"));
    WindowAPIexport* w = open();
    EXPECT_EQ(column(w->LBverbindingen()), QStringList{"Moneybird_beta"});
    EXPECT_EQ(column(w->LBverbindingen(), 1), QStringList{"Moneybird"});
    // Only the token is cleared; APITYPE stays and still fills sAPItype.
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("APITOKEN")), QString());
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("APITYPE")), QStringLiteral("Moneybird"));
    EXPECT_EQ(w->sAPItype, QStringLiteral("Moneybird"));
    // Connecting with nothing selected asks for a choice and sends nothing.
    w->PBverbinden()->click();
    EXPECT_EQ(messages().last(), sTaalTeksten[329]);
    EXPECT_TRUE(server.requests().isEmpty());
}

// The whole route in one go: make a connection, connect, let the first administration and account
// be chosen, and send. The stored transactions are out of date order on purpose, so the order of
// the statement lines can be checked.
TEST_F(ExportWindowTest, TheMoneybirdRoadFromANewConnectionToOneStatement) {
    threeTransactions();
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("41")));
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    // The template holds [BNK] twice to pin down that only the first one is filled in: the summary
    // checked below still ends in a literal ([BNK]).
    sTaalTeksten.set(318, QStringLiteral("Rekening [BNK] krijgt [TRA] transacties via [API] ([BNK])"));
    // The administrations are scripted twice because they are asked for twice: once to try the key
    // while the connection is made, once when connecting. The accounts come third, at index 2 of
    // the requests, and the last answer is for the POST.
    server.setScript({json(200, twoAdministrations()), json(200, twoAdministrations()), json(200, twoAccounts()),
                      json(201, R"({"id":"5"})")});
    WindowAPIexport* w = open();

    // The checks run inside the callback because the click on BUTaddConnection does not return
    // until the new window has closed. The key field appears once a type is chosen, and it hides
    // what is typed.
    addConnection(w, [&](WindowMakeAPIconnections* nw) {
        EXPECT_FALSE(nw->TFapi()->isVisible());
        nw->PopupMenuADM()->setCurrentText(QStringLiteral("Moneybird"));
        EXPECT_TRUE(nw->TFapi()->isVisible());
        EXPECT_EQ(nw->TFapi()->echoMode(), QLineEdit::Password);
        nw->TFnaam()->setText(QStringLiteral("Bank"));
        nw->TFapi()->setText(QStringLiteral("mb-key"));
        nw->PBmaken()->click();
        EXPECT_FALSE(nw->isVisible());
    });
    EXPECT_EQ(messages(), QStringList{sTaalTeksten[337]});
    EXPECT_EQ(column(w->LBverbindingen()), QStringList{"Bank"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties WHERE AccesToken = 'mb-key' AND ApiType = 'Moneybird'"), 1);

    w->LBverbindingen()->selectRow(0);
    w->PBverbinden()->click();
    EXPECT_EQ(column(w->LBadministratie()), (QStringList{"Eerste BV", "Tweede BV"}));
    EXPECT_EQ(column(w->LBbankacc()), (QStringList{"NL91ABNA0417164300", "NL20INGB0001234567"}));
    // Nobody clicked a row in these two lists: connecting selects the first administration, and
    // that selection leads on to its accounts and the first of those.
    EXPECT_EQ(selectedRow(w->LBadministratie()), 0);
    EXPECT_EQ(selectedRow(w->LBbankacc()), 0);
    EXPECT_EQ(w->sAdminID, QStringLiteral("111"));
    EXPECT_EQ(w->sRekID, QStringLiteral("901"));
    EXPECT_EQ(w->LBgekozen()->text(), QStringLiteral("Rekening NL91ABNA0417164300 krijgt 3 transacties via Moneybird ([BNK])"));
    EXPECT_EQ(server.requests()[2].path, "/api/v2/111/financial_accounts.json");

    w->PBverzenden()->click();
    ASSERT_EQ(posts(), 1);
    const FakeHttpServer::Request& post = server.requests().last();
    EXPECT_EQ(post.path, "/api/v2/111/financial_statements.json");
    const QJsonObject statement = QJsonDocument::fromJson(post.body).object()[QStringLiteral("financial_statement")].toObject();
    // The stored number 41 is padded to five digits.
    EXPECT_EQ(statement[QStringLiteral("reference")].toString(), QStringLiteral("00041"));
    EXPECT_EQ(statement[QStringLiteral("financial_account_id")].toString(), QStringLiteral("901"));
    const QJsonObject lines = statement[QStringLiteral("financial_mutations_attributes")].toObject();
    ASSERT_EQ(lines.size(), 3);
    // Lines are numbered from 1 in date order: 1 January, 2 January, 3 January, although the 3
    // January row was stored first. The D row of 12,50 becomes -12.50 and the C row of 1250,00
    // stays positive, with a point as decimal sign; a zero amount still gets its own line.
    EXPECT_EQ(lines[QStringLiteral("1")][QStringLiteral("amount")].toString(), QStringLiteral("-12.50"));
    EXPECT_EQ(lines[QStringLiteral("2")][QStringLiteral("amount")].toString(), QStringLiteral("1250.00"));
    EXPECT_EQ(lines[QStringLiteral("3")][QStringLiteral("amount")].toString(), QStringLiteral("0.00"));
    // The number moves to 42 only now that the statement has been accepted, ready for the next
    // one.
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("42"));
    EXPECT_EQ(messages().last(), sTaalTeksten[319]);
    EXPECT_FALSE(w->isVisible());
    // Covers the key check of the new-connection window as well as the requests of the export
    // window.
    for (const FakeHttpServer::Request& r : server.requests()) {
        EXPECT_EQ(r.header("Authorization"), "Bearer mb-key");
        EXPECT_EQ(r.header("Content-Type"), "application/json");
    }
}

// A connected window: "Bank" connected to the first administration's first account.
class ConnectedExportWindowTest : public ExportWindowTest {
protected:
    // "Bank" sorts before "Kapot", so row 0 is the connection that works and row 1 the one with
    // the old key. The messages are cleared at the end, so a test sees only those it causes
    // itself. The window is not deleted here or by the tests that leave it open; the base TearDown
    // removes the remaining top-level widgets.
    void SetUp() override {
        ExportWindowTest::SetUp();
        threeTransactions();
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("41")));
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        store(QStringLiteral("Bank"));
        store(QStringLiteral("Kapot"), QStringLiteral("Moneybird"), QStringLiteral("oud"));
        server.setScript({json(200, twoAdministrations()), json(200, twoAccounts())});
        w = open();
        w->LBverbindingen()->selectRow(0);
        w->PBverbinden()->click();
        ASSERT_EQ(w->sRekID, QStringLiteral("901"));
        recorder.messages.clear();
    }
    // Replaces the script and presses send. It returns only when the send has ended, so anything
    // that has to happen meanwhile must be put on a timer beforehand.
    void send(const FakeHttpServer::Answer& answer) {
        server.setScript({answer});
        w->PBverzenden()->click();
    }
    WindowAPIexport* w = nullptr;
};

// Events are still handled while the window waits for the answer, so a user can press buttons in
// that time. Pressing send, cancel and close halfway must not start a second POST or disturb the
// running one.
TEST_F(ConnectedExportWindowTest, ASecondPressDuringTheSendPostsNothingMore) {
    int pressedDuringSend = 0;
    // The timer fires at 100 ms, well inside the 400 ms that the answer is held back. The count of
    // 3 proves the timing: two requests from connecting plus the POST that is still waiting.
    QTimer::singleShot(100, [&] {
        pressedDuringSend = int(server.requests().size());
        w->PBverzenden()->click();
        w->PBannuleren()->click();
        w->close();
    });
    send(json(201, "{}", 400));
    EXPECT_EQ(pressedDuringSend, 3);  // the timer ran while the statement was on its way
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(messages(), QStringList{sTaalTeksten[319]});
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("42"));
}

// After a failed send the number stays 41, so the next attempt uses it again, and the window
// closes. The single expected message shows one thing more: a failed send does not count as a sent
// period, or the later cases would first ask whether to send it again.
TEST_F(ConnectedExportWindowTest, AFailedSendKeepsTheStatementNumberAndSaysWhy) {
    struct Case {
        QList<FakeHttpServer::Answer> script;
        int lead;
        QString reason;
    };
    // A redirect whose target would answer as if all went well.
    const FakeHttpServer::Answer moved{302, {{"Location", "/api/v2/elders"}}, ""};
    // `lead` is the index of the opening sentence: 332 for a refusal or a redirect, 490 when what
    // came back is not an HTTP answer. In the redirect case the second answer is bait: if the POST
    // were repeated at the new address it would succeed, and the number would go to 42.
    const Case cases[] = {
        {{json(422, R"({"error":"ongeldig"})")}, 332, QStringLiteral("Moneybird antwoordt met status 422: ongeldig")},
        {{json(0, "")}, 490, QStringLiteral("Geen verbinding met Moneybird: het antwoord van de server is geen HTTP-antwoord")},
        {{moved, json(200, "{}")}, 332,
         QStringLiteral("Geen verbinding met Moneybird: doorverwijzing 302 naar %1 niet gevolgd: het POST-verzoek wordt "
                        "niet opnieuw verzonden")
             .arg(server.url(QStringLiteral("/api/v2/elders")).toString())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead);
        // The first case uses the window from SetUp. Each case ends with its window closed and
        // deleted, so the next one opens and connects again; the null pointer set at the end of
        // the loop is what triggers this.
        if (!w) {
            w = open();
            w->LBverbindingen()->selectRow(0);
            server.setScript({json(200, twoAdministrations()), json(200, twoAccounts())});
            w->PBverbinden()->click();
            recorder.messages.clear();
        }
        server.setScript(c.script);
        w->PBverzenden()->click();
        EXPECT_EQ(messages(), QStringList{sTaalTeksten[c.lead] + u' ' + c.reason});
        EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("41"));
        EXPECT_FALSE(w->isVisible());
        delete w;
        w = nullptr;
    }
}

// A failed connect must not leave the account of the previous connection in place, or a send would
// book to an administration other than the one selected. Lists, sAdminID and sRekID are all
// emptied, and send then gives only a message: no request goes out and the window stays open.
TEST_F(ConnectedExportWindowTest, AFailedConnectForgetsTheEarlierChoice) {
    w->LBverbindingen()->selectRow(1);
    server.setScript({json(401, R"({"error":"access token invalid"})")});
    w->PBverbinden()->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Foutmelding: access token invalid")});
    EXPECT_EQ(w->LBadministratie()->model()->rowCount(), 0);
    EXPECT_EQ(w->LBbankacc()->model()->rowCount(), 0);
    EXPECT_TRUE(w->sAdminID.isEmpty());
    EXPECT_TRUE(w->sRekID.isEmpty());
    EXPECT_EQ(w->LBgekozen()->text(), sTaalTeksten[331]);

    const qsizetype before = server.requests().size();
    w->PBverzenden()->click();
    EXPECT_EQ(messages().last(), sTaalTeksten[328]);
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_TRUE(w->isVisible());
}

// Selecting the row is enough to fetch the accounts, so the script has to be ready before
// selectRow. An empty list clears the 901 that was chosen earlier, and send is refused.
TEST_F(ConnectedExportWindowTest, ChoosingAnotherAdministrationReadsItsAccounts) {
    server.setScript({json(200, R"([])")});
    w->LBadministratie()->selectRow(1);
    EXPECT_EQ(server.requests().last().path, "/api/v2/222/financial_accounts.json");
    EXPECT_EQ(w->sAdminID, QStringLiteral("222"));
    EXPECT_TRUE(w->sRekID.isEmpty());
    EXPECT_EQ(w->LBgekozen()->text(), sTaalTeksten[331]);
    w->PBverzenden()->click();
    EXPECT_EQ(messages(), QStringList{sTaalTeksten[328]});
}

// The period of a successful send is remembered beyond the window: a newly opened one still asks
// before sending it again.
TEST_F(ConnectedExportWindowTest, SendingTheSamePeriodAgainAsksFirst) {
    send(json(201, "{}"));
    ASSERT_EQ(posts(), 1);
    delete w;

    w = open();
    w->LBverbindingen()->selectRow(0);
    server.setScript({json(200, twoAdministrations()), json(200, twoAccounts())});
    w->PBverbinden()->click();
    recorder.messages.clear();
    // Answer 1 is the second button, which calls the send off: still one POST, and the window
    // stays open for another try.
    recorder.buttonAnswers = {1};
    w->PBverzenden()->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    // The question names the last and the first booking date, 3 and 1 January, taken from the
    // transactions whatever their stored order.
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("03-01-2024")));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("01-01-2024")));
    EXPECT_EQ(recorder.messages[0].buttons, (QStringList{sTaalTeksten[310], sTaalTeksten[103]}));
    EXPECT_EQ(posts(), 1);
    EXPECT_TRUE(w->isVisible());

    // Sent all the same when the user says so.
    server.setScript({json(201, "{}")});
    // Asks again, now without a queued answer, so the first button is taken and the statement goes
    // out. Two accepted statements bring the number from 41 to 43.
    w->PBverzenden()->click();
    EXPECT_EQ(posts(), 2);
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("43"));
}

// Saves pictures of the connected window, the setup window and the German version. The German
// texts are loaded before the window is opened, so that it is built with them.
TEST_F(ConnectedExportWindowTest, Screenshot) {
    w->LBverbindingen()->selectRow(0);
    saveScreenshot(*w, QStringLiteral("WindowAPIexport"));
    delete w;
    w = open(QStringLiteral("SETUP"));
    saveScreenshot(*w, QStringLiteral("WindowAPIexport-setup"));
    delete w;
    // The longest texts.
    ASSERT_TRUE(LaadTaalTeksten(QStringLiteral("DE")));
    server.setScript({json(200, twoAdministrations()), json(200, twoAccounts())});
    w = open();
    w->LBverbindingen()->selectRow(0);
    w->PBverbinden()->click();
    saveScreenshot(*w, QStringLiteral("WindowAPIexport-DE"));
}

// By default a QDialog closes on Escape and lets Return press its default button. The selected
// connection gives a stray press something to act on: connecting would show up as a request.
TEST_F(ExportWindowTest, ReturnAndEscapePressNothingAndCloseNothing) {
    store(QStringLiteral("Bank"));
    WindowAPIexport* w = open();
    w->LBverbindingen()->selectRow(0);
    WindowMakeAPIconnections* nw = WindowMakeAPIconnections::ImplicitInstance();
    nw->show();
    for (QWidget* window : std::initializer_list<QWidget*>{w, nw}) {
        for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // Sent to the window itself and not to a field in it, so it is the window's own key
            // handling that is tested.
            QApplication::sendEvent(window, &press);
            EXPECT_TRUE(window->isVisible()) << key;
        }
    }
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

// Cancelling ends the window for good: the next opening is another object, without the
// administrations, account or connected state of the first. Its summary is the starting text 317,
// not the 331 shown when a connected window has no account.
TEST_F(ConnectedExportWindowTest, TheNextOpeningStartsEmpty) {
    QPointer<WindowAPIexport> first = w;
    w->PBannuleren()->click();
    EXPECT_FALSE(first->isVisible());
    WindowAPIexport* again = open();
    EXPECT_NE(again, first.data());
    EXPECT_EQ(again->LBadministratie()->model()->rowCount(), 0);
    EXPECT_EQ(again->LBbankacc()->model()->rowCount(), 0);
    EXPECT_TRUE(again->sRekID.isEmpty());
    EXPECT_FALSE(again->verbonden);
    EXPECT_EQ(again->LBgekozen()->text(), sTaalTeksten[317]);
    EXPECT_EQ(posts(), 0);
}

// Two ways of not getting connected, both without a request: a row that has gone from the
// database, which gives a message and an empty sAPItype, and a type that is not served, which sets
// sAPItype but stays silent.
TEST_F(ExportWindowTest, AConnectionThatCannotBeLoadedOrServedIsNotConnected) {
    const qint64 gone = store(QStringLiteral("Weg"));
    store(QStringLiteral("Vreemd"), QStringLiteral("Onbekend"));
    WindowAPIexport* w = open();
    // Deleted behind the window's back, after the list was filled, so the row can still be
    // selected with a rowid that no longer exists.
    exec("DELETE FROM APIconnecties WHERE ConnectionName = 'Weg'");
    struct Case {
        int row;
        QStringList messages;
        QString type;
    };
    const Case cases[] = {
        {1, {sTaalTeksten[330]}, QString()},   // "Weg", deleted since the listing
        {0, {}, QStringLiteral("Onbekend")},  // a type the program does not serve
    };
    ASSERT_EQ(column(w->LBverbindingen()), (QStringList{"Vreemd", "Weg"}));
    EXPECT_EQ(tag(w->LBverbindingen(), 1).toLongLong(), gone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        recorder.messages.clear();
        w->LBverbindingen()->selectRow(c.row);
        w->PBverbinden()->click();
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(w->sAPItype, c.type);
        EXPECT_FALSE(w->verbonden);
        EXPECT_EQ(w->LBadministratie()->model()->rowCount(), 0);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// Failing to read the accounts does not undo the connection: the administrations stay listed and
// another one can be chosen. It does leave no account, so nothing can be sent.
TEST_F(ExportWindowTest, AnAccountListingThatFailsShowsItsReasonAndOffersNothingToSend) {
    threeTransactions();
    store(QStringLiteral("Bank"));
    // An answer that breaks off before its length: no answer at all.
    const FakeHttpServer::Answer cutOff{200, {{"Content-Length", "100"}}, QByteArray(20, '['), 0, false};
    struct Case {
        const char* what;
        FakeHttpServer::Answer accounts;
        const char* reason;  // the start of what follows "Foutmelding: "
    };
    // The <b> in the long reason has to show up as plain characters. The inexact id is too large
    // for a double, which is exact for whole numbers only up to 2^53 (about 9.0e15); it is
    // refused, since a rounded id could point to another account.
    const Case cases[] = {
        {"network", cutOff, "Geen verbinding met Moneybird: "},
        {"status", json(500, R"({"error":"storing"})"), "Moneybird antwoordt met status 500: storing"},
        {"unreadable", json(200, "<html>onderhoud</html>"), "Onleesbaar antwoord: "},
        {"long reason", json(503, R"({"error":"<b>)" + QByteArray(300, 'x') + R"(</b>"})"), "Moneybird antwoordt met status 503: <b>xxx"},
        {"inexact id", json(200, R"([{"id":1.234567890123456789e18,"identifier":"NL91"}])"),
         "Onleesbaar antwoord: een id die niet exact te lezen is (1.234567890123456789e18)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        // One answer per step: the administrations, the failing accounts of the first, the good
        // accounts of the second, and the failure again on returning to the first. That makes four
        // requests per case, counted from `before` because the server's list keeps growing over
        // the cases.
        server.setScript({json(200, twoAdministrations()), c.accounts, json(200, twoAccounts()), c.accounts});
        const qsizetype before = server.requests().size();
        WindowAPIexport* w = open();
        w->LBverbindingen()->selectRow(0);
        w->PBverbinden()->click();
        // Connected: the administrations are listed, the accounts of the first could not be read.
        EXPECT_EQ(column(w->LBadministratie()), (QStringList{"Eerste BV", "Tweede BV"}));
        EXPECT_EQ(w->LBbankacc()->model()->rowCount(), 0);
        EXPECT_TRUE(w->sRekID.isEmpty());
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("Foutmelding: ") + QString::fromUtf8(c.reason)))
            << messages()[0].toStdString();
        EXPECT_FALSE(messages()[0].contains(QStringLiteral("mb-key")));
        // The summary keeps saying why, also once the message is gone.
        const QString shown = w->LBgekozen()->text();
        EXPECT_EQ(w->LBgekozen()->toolTip(), messages()[0]);
        // The label shows the whole message or a beginning of it that ends in an ellipsis; the
        // tooltip keeps the full text. Only the 300 x's are long enough to be cut.
        EXPECT_TRUE(shown == messages()[0] || (shown.endsWith(u'\u2026') && messages()[0].startsWith(shown.chopped(1))))
            << shown.toStdString();
        EXPECT_EQ(shown == messages()[0], std::string(c.what) != "long reason");
        // Whole inside the label: nothing clipped at its edge.
        const QRect room = w->LBgekozen()->contentsRect();
        // Measures the wrapped text in the label's width with ample height, 1000, so the result is
        // the room it really needs. The width matters as well: a run of x's without spaces cannot
        // wrap at a word.
        const QRect needed = QFontMetrics(w->LBgekozen()->font()).boundingRect(QRect(0, 0, room.width(), 1000), Qt::TextWordWrap, shown);
        EXPECT_LE(needed.width(), room.width());
        EXPECT_LE(needed.height(), room.height());
        if (std::string(c.what) == "status" || std::string(c.what) == "long reason")
            saveScreenshot(*w, QStringLiteral("WindowAPIexport-accounts-failed-") + QString::fromLatin1(c.what).replace(u' ', u'-'));

        // The second administration lists its accounts; going back to one that fails empties the list again.
        w->LBadministratie()->selectRow(1);
        EXPECT_EQ(column(w->LBbankacc()), (QStringList{"NL91ABNA0417164300", "NL20INGB0001234567"}));
        EXPECT_EQ(w->sRekID, QStringLiteral("901"));
        EXPECT_TRUE(w->LBgekozen()->text().startsWith(QStringLiteral("Gekozen rekening is NL91ABNA0417164300")))
            << w->LBgekozen()->text().toStdString();
        // The tooltip belongs to the failure, so it has to go once an account is chosen.
        EXPECT_TRUE(w->LBgekozen()->toolTip().isEmpty());
        w->LBadministratie()->selectRow(0);
        EXPECT_EQ(w->LBbankacc()->model()->rowCount(), 0);
        EXPECT_TRUE(w->sRekID.isEmpty());
        // Going back asks the server again and reports the same failure a second time; the
        // accounts of the second administration must not linger.
        EXPECT_EQ(messages().size(), 2);
        EXPECT_EQ(messages().last(), messages().first());
        EXPECT_TRUE(w->LBgekozen()->text().startsWith(QStringLiteral("Foutmelding: ")));

        w->PBverzenden()->click();
        EXPECT_EQ(messages().last(), sTaalTeksten[328]);
        EXPECT_EQ(posts(), 0);
        EXPECT_EQ(server.requests().size() - before, 4);
        delete w;
    }
}

// An error answer of a megabyte shows at once, as a short message without the key.
TEST_F(ConnectedExportWindowTest, AHugeErrorAnswerShowsAtOnceInShort) {
    // The key where the cut falls.
    const QByteArray voor(197, 'v');
    // The key is written with an escaped hyphen, so it can be recognised only after the JSON is
    // decoded. It must also be masked before the text is cut: 197 v's plus *** make 200
    // characters, followed by the ellipsis. Cutting at 200 first would leave "mb-", a piece of the
    // key that a search for the whole key would miss.
    const QByteArray body = R"({"error":")" + voor + R"(mb\u002dkey )" + QByteArray(1 << 20, 'x') + R"("})";
    // Goes through a real message box, because laying out a megabyte of text is what could make it
    // slow. The time runs from the press on send until the box is up, and is -1 if none appeared.
    const auto [tekst, ms] = firstBox([&] { send(json(422, body)); });
    ASSERT_GE(ms, 0) << "no message box";
    EXPECT_LT(ms, 2000);
    EXPECT_LT(tekst.size(), 400) << tekst.left(500).toStdString();
    EXPECT_EQ(tekst, sTaalTeksten[332] + QStringLiteral(" Moneybird antwoordt met status 422: ") + QString::fromLatin1(voor) +
                         QStringLiteral("***") + QChar(0x2026));
    EXPECT_FALSE(tekst.contains(QStringLiteral("mb-")));
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("41"));
}
