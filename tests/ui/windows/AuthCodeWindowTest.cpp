/*
 * Drives the window that asks for a pasted authorisation code, alone and as part of the login. The
 * call that shows the window blocks until it closes, so each test that asks for a code queues its
 * actions on a zero timer first. The answer travels back as the return value of VraagCode, or
 * through the state of the client when the login asks.
 */
#include "ui/windows/WindowGetCodeExact.h"

#include "export/ExactOnlineAPI.h"
#include "import/LeesBankbestand.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace Conversie;

class AuthCodeWindowTest : public KastrelTest {
protected:
    // Windows are deleted outright so that text typed in one test cannot still be there in the
    // next.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        KastrelTest::TearDown();
    }
    // Asks for the code while `f` acts on the window.
    static QString ask(const std::function<void(WindowGetCodeExact*)>& f) {
        // Queued before VraagCode, whose own event loop then fires it; queued afterwards it would
        // come too late to act on the window.
        QTimer::singleShot(0, [f] {
            QPointer<WindowGetCodeExact> w = WindowGetCodeExact::ImplicitInstance();
            f(w);
            // The QPointer turns null if f caused the window to be destroyed. A window still open
            // is rejected, since VraagCode would otherwise not return.
            if (w && w->isVisible()) w->reject();
        });
        return WindowGetCodeExact::VraagCode();
    }
};

TEST_F(AuthCodeWindowTest, OkHandsBackTheTextUnchangedAndClosingHandsBackNothing) {
    sDialoogTekst = QStringLiteral("OK");  // left by another window
    EXPECT_EQ(ask([](WindowGetCodeExact* w) {
                  EXPECT_TRUE(w->TAcode()->toPlainText().isEmpty());
                  w->TAcode()->setPlainText(QStringLiteral(" code&=+ \n"));
                  w->BUTok()->click();
              }),
              QStringLiteral(" code&=+ \n"));
    // The stale OK must not count as a confirmation: this window is closed without its button, so
    // the typed text is dropped.
    sDialoogTekst = QStringLiteral("OK");
    EXPECT_EQ(ask([](WindowGetCodeExact* w) { w->TAcode()->setPlainText(QStringLiteral("niet bevestigd")); }), QString());
    // OK on an untouched window gives empty text, which also shows that the unconfirmed text above
    // was not kept. QString compares null and empty as equal.
    EXPECT_EQ(ask([](WindowGetCodeExact* w) { w->BUTok()->click(); }), QString());
}

TEST_F(AuthCodeWindowTest, PastingReplacesTheTextOnlyWhenTheClipboardHoldsText) {
    WindowGetCodeExact* w = WindowGetCodeExact::ImplicitInstance();
    w->TAcode()->setPlainText(QStringLiteral("getypt"));
    // The clipboard takes ownership of this object. It holds an image and no text, which leads to
    // the message and leaves the typed text alone.
    auto* picture = new QMimeData;
    picture->setImageData(QImage(4, 4, QImage::Format_ARGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
    w->BUplakken()->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Er is geen tekst in het klembord."));
    EXPECT_EQ(w->TAcode()->toPlainText(), QStringLiteral("getypt"));

    QGuiApplication::clipboard()->setText(QStringLiteral("abc123 "));
    w->BUplakken()->click();
    EXPECT_EQ(w->TAcode()->toPlainText(), QStringLiteral("abc123 "));
    // Still the one message from the failed paste: a successful one reports nothing.
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST_F(AuthCodeWindowTest, KeepsItsDesignedTextsInEveryLanguage) {
    // A changed entry in the language table must leave the fixed captions below as they are.
    sTaalTeksten.set(103, QStringLiteral("Cancel"));
    WindowGetCodeExact* w = WindowGetCodeExact::ImplicitInstance();
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Exact APi connection"));
    EXPECT_EQ(w->LBcode()->text(), QStringLiteral("Plak hier code gekopieerd van website."));
    EXPECT_EQ(w->BUplakken()->text(), QStringLiteral("Plakken"));
    EXPECT_EQ(w->size(), QSize(666, 394));
    saveScreenshot(*w, QStringLiteral("WindowGetCodeExact"));
}

TEST_F(AuthCodeWindowTest, TheLoginOpensItsPageThroughTheUrlOpenerAndAsksHere) {
    InstalleerExactLogin();
    FakeUrlOpener browser;
    ExactOnlineAPI client;
    client.host = QUrl(QStringLiteral("https://start.exactonline.example"));
    client.SETclientAPP(QStringLiteral("client-id"), QStringLiteral("https://kastrel.example/api/callbackexact.php"),
                        QStringLiteral("geheim"));
    bool asked = false;
    QTimer::singleShot(0, [&] {
        QPointer<WindowGetCodeExact> w = WindowGetCodeExact::ImplicitInstance();
        asked = w->isVisible() && w->isModal();
        if (w) w->reject();  // closed without a code: no token request
    });
    client.ShowinlogUser();
    EXPECT_TRUE(asked);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], client.authorisationUrl());
    EXPECT_EQ(browser.opened[0].host(), QStringLiteral("start.exactonline.example"));
    // Closing without a code leaves the client in error and without a token, but shows the user no
    // message.
    EXPECT_TRUE(client.bError);
    EXPECT_TRUE(client.CurrentToken.AccessToken.isEmpty());
    EXPECT_TRUE(recorder.messages.empty());
}
