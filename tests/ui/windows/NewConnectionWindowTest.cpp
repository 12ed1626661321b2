/*
 * Checks how a new bookkeeping connection is made: a name is required, the key is proven by a
 * request to a scripted server, and only then is a row added to APIconnecties. A proven key is
 * remembered while the window stays open, so a retry after a database failure sends no second
 * request, but a changed key does. The tests follow this through three places: the messages shown,
 * the requests the server received and the rows in the table.
 */
#include "tests/ui/windows/ExportWindowFixture.h"

#include "tests/support/Screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Conversie;

class NewConnectionWindowTest : public ExportWindowTest {
protected:
    // The main window's rectangle is passed before show, since the window takes its place from it.
    WindowMakeAPIconnections* openNew(const QRect& main = QRect(100, 50, 1000, 700)) {
        WindowMakeAPIconnections* w = WindowMakeAPIconnections::ImplicitInstance();
        w->setHoofdscherm(main);
        w->show();
        return w;
    }
    // The service is chosen first because the key field is hidden for Exact Online, the initial
    // choice. Nothing is submitted; a test presses the button itself.
    void fill(WindowMakeAPIconnections* w, const QString& name, const QString& key) {
        w->PopupMenuADM()->setCurrentText(QStringLiteral("Moneybird"));
        w->TFnaam()->setText(name);
        w->TFapi()->setText(key);
    }
};

TEST_F(NewConnectionWindowTest, OpensOverTheMiddleOfTheMainWindowInTheUsersLanguage) {
    WindowMakeAPIconnections* w = openNew(QRect(100, 50, 1000, 700));
    // Centred: 100 + (1000 - 560) / 2 = 320 and 50 + (700 - 249) / 2 = 275.5, cut to 275.
    EXPECT_EQ(w->geometry(), QRect(320, 275, 560, 249));
    EXPECT_EQ(w->windowTitle(), sTaalTeksten[333]);
    EXPECT_EQ(w->PBmaken()->text(), sTaalTeksten[105]);
    EXPECT_EQ(w->LBapikey()->text(), sTaalTeksten[336]);
    EXPECT_EQ(w->PopupMenuADM()->currentText(), QStringLiteral("Exact Online"));
    EXPECT_FALSE(w->TFapi()->isVisible());
    EXPECT_FALSE(w->LBapikey()->isVisible());
    w->PopupMenuADM()->setCurrentText(QStringLiteral("Moneybird"));
    EXPECT_TRUE(w->TFapi()->isVisible());
    EXPECT_TRUE(w->LBapikey()->isVisible());
    // Switching the service hides the key field but does not empty it, so a user who switches back
    // finds the key again.
    w->TFapi()->setText(QStringLiteral("blijft"));
    w->PopupMenuADM()->setCurrentText(QStringLiteral("Exact Online"));
    EXPECT_FALSE(w->TFapi()->isVisible());
    EXPECT_EQ(w->TFapi()->text(), QStringLiteral("blijft"));
    EXPECT_EQ(w->TFapi()->echoMode(), QLineEdit::Password);
}

TEST_F(NewConnectionWindowTest, ANameIsNeededAndAKeyMustReadTheAdministrations) {
    WindowMakeAPIconnections* w = openNew();
    fill(w, QString(), QStringLiteral("mb-key"));
    w->PBmaken()->click();
    EXPECT_EQ(messages(), QStringList{sTaalTeksten[338]});
    // The missing name is caught before the server is contacted.
    EXPECT_TRUE(server.requests().isEmpty());

    // The text in the service's error reply is shown after "Fout: ", and the window keeps its
    // input for another attempt.
    server.setScript({json(401, R"({"error":"access token invalid"})")});
    fill(w, QStringLiteral("Bank"), QStringLiteral("fout"));
    w->PBmaken()->click();
    EXPECT_EQ(messages().last(), QStringLiteral("Fout: access token invalid"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->TFnaam()->text(), QStringLiteral("Bank"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties"), 0);

    // A service error without that text is no proof either.
    server.setScript({json(500, "{}")});
    w->PBmaken()->click();
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Fout: Moneybird antwoordt met status 500")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties"), 0);
}

TEST_F(NewConnectionWindowTest, ADatabaseFailureKeepsTheWindowAndTheProvenKeyForARetry) {
    // The existing connection has the same name but another service. It must be stored before the
    // trigger below, which refuses each insert.
    store(QStringLiteral("Bank"), QStringLiteral("Exact Online"));
    server.setScript({json(200, twoAdministrations())});
    WindowMakeAPIconnections* w = openNew();
    fill(w, QStringLiteral("Bank"), QStringLiteral("mb-key"));
    exec("CREATE TRIGGER weiger BEFORE INSERT ON APIconnecties BEGIN SELECT RAISE(ABORT, 'schijf vol'); END");
    w->PBmaken()->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Fout bij database operatie: schijf vol")});
    EXPECT_TRUE(w->isVisible());
    // The key was proven by this one request; what failed was storing it.
    EXPECT_EQ(server.requests().size(), 1);

    exec("DROP TRIGGER weiger");
    w->PBmaken()->click();
    EXPECT_EQ(messages().last(), sTaalTeksten[337]);
    EXPECT_FALSE(w->isVisible());
    // Still one request after the second click: the unchanged key is not sent again.
    EXPECT_EQ(server.requests().size(), 1);
    // The name was taken, so the new row becomes "Bank (1)". The unused columns hold empty text
    // and not NULL, which these comparisons would not match.
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties WHERE ConnectionName = 'Bank (1)' AND ApiType = 'Moneybird' "
                    "AND AccesToken = 'mb-key' AND RefreshToken = '' AND ExpireDateTime = '' AND Extra = ''"),
              1);
}

TEST_F(NewConnectionWindowTest, AChangedKeyIsProvenAgain) {
    // The replies are used in order. An empty list of administrations with status 200 is enough to
    // prove the first key; the second key is refused.
    server.setScript({json(200, "[]"), json(401, R"({"error":"access token invalid"})")});
    WindowMakeAPIconnections* w = openNew();
    fill(w, QStringLiteral("Bank"), QStringLiteral("goed"));
    // The failing insert keeps the window open with a proven key, the only state in which changing
    // it afterwards can be tested.
    exec("CREATE TRIGGER weiger BEFORE INSERT ON APIconnecties BEGIN SELECT RAISE(ABORT, 'vol'); END");
    w->PBmaken()->click();
    exec("DROP TRIGGER weiger");
    w->TFapi()->setText(QStringLiteral("anders"));
    w->PBmaken()->click();
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(messages().last(), QStringLiteral("Fout: access token invalid"));
    // The proof of the first key must not carry over to the changed one, so nothing is stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties"), 0);
}

TEST_F(NewConnectionWindowTest, Screenshot) {
    WindowMakeAPIconnections* w = openNew();
    fill(w, QStringLiteral("Boekhouding Jansen BV"), QStringLiteral("mb-key"));
    saveScreenshot(*w, QStringLiteral("WindowMakeAPIconnections"));
}
