/*
 * Tests the text input dialog and the information window at the level of keys, pasted text and
 * captions. Input arrives either through the shared strings, which ImplicitInstance() takes over,
 * or through vraag(), which wraps the whole exchange and returns an optional value. Because a
 * modal dialog blocks its caller, the actions run in a callback or a queued timer while the dialog
 * is open.
 */
#include "import/LeesBankbestand.h"
#include "tests/ui/windows/WindowTest.h"
#include "ui/windows/ShowInfotextWindow.h"
#include "ui/windows/TextInputWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class InputDialogTest : public WindowTest {};

TEST_F(InputDialogTest, TextInputTakesItsCaptionsFromTheLanguageAndKeepsItsTitle) {
    for (const char* taal : {"NL", "EN", "DE", "FR"}) {
        setLanguage(taal);
        // The markers are set after setLanguage, so that loading a language cannot replace them;
        // the title must stay the same throughout.
        Conversie::sTaalTeksten.set(102, QStringLiteral("T102"));
        Conversie::sTaalTeksten.set(103, QStringLiteral("T103"));
        TextInputWindow* w = TextInputWindow::ImplicitInstance();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Input dialoog"));
        EXPECT_EQ(w->PBok()->text(), QStringLiteral("T102"));
        EXPECT_EQ(w->PBannuleren()->text(), QStringLiteral("T103"));
        EXPECT_EQ(w->size(), QSize(429, 190));
        EXPECT_EQ(w->TFinput()->geometry(), QRect(20, 38, 389, 100));
        w->close();
        settle();
    }
}

TEST_F(InputDialogTest, LineBreaksNeverReachTheValue) {
    struct Case {
        const char* typed;
        const char* pasted;
        const char* value;
    };
    // Breaks are dropped, not turned into spaces: "a" typed and "\nb\n" pasted gives "ab". The
    // last case confirms an empty field, which still counts as an answer.
    const Case cases[] = {
        {"Jan", "", "Jan"},
        {"", "Bakkerij\r\nDe Korenschoof", "BakkerijDe Korenschoof"},
        {"a", "\nb\n", "ab"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QString> answer = [&] {
            // Queued before vraag() blocks; it runs in the dialog's own event loop.
            QTimer::singleShot(0, [&] {
                auto* w = qobject_cast<TextInputWindow*>(QApplication::activeModalWidget());
                ASSERT_NE(w, nullptr);
                QTest::keyClicks(w->TFinput(), QString::fromUtf8(c.typed));
                w->TFinput()->insertPlainText(QString::fromUtf8(c.pasted));
                QTest::keyClick(w->TFinput(), Qt::Key_Enter);
                // If Enter fails to close the dialog, this ends it, so that vraag() returns and
                // the test fails instead of waiting forever.
                if (w->isVisible()) w->close();
            });
            return TextInputWindow::vraag(QStringLiteral("Naam"), QString());
        }();
        // An empty optional would mean cancelled, which is different from the empty string
        // confirmed in the last case.
        ASSERT_TRUE(answer.has_value()) << c.typed;
        EXPECT_EQ(*answer, QString::fromUtf8(c.value));
        EXPECT_EQ(Conversie::sDialoogWaarde, QString::fromUtf8(c.value));
        settle();
    }
}

TEST_F(InputDialogTest, OtherKeysNeitherCloseNorAnswer) {
    Conversie::sDialoogWaarde = QStringLiteral("x");
    TextInputWindow* w = TextInputWindow::ImplicitInstance();
    bool openAfterKeys = false;
    runModal(w, [&](QDialog*) {
        // Tab and A may change the field, but nothing may reach the shared strings before a
        // confirmation. The "x" set above was already taken out of sDialoogWaarde by
        // ImplicitInstance().
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_A}) QTest::keyClick(w->TFinput(), key);
        QTest::keyClick(w, Qt::Key_Escape);
        openAfterKeys = w->isVisible();
    });
    EXPECT_TRUE(openAfterKeys);
    EXPECT_TRUE(Conversie::sDialoogTekst.isEmpty());
    EXPECT_TRUE(Conversie::sDialoogWaarde.isEmpty());
}

TEST_F(InputDialogTest, InformationWindowCopiesItsWholeTextAndCentres) {
    Conversie::sTaalTeksten.set(263, QStringLiteral("T263"));
    Conversie::sTaalTeksten.set(264, QStringLiteral("T264"));
    main->setGeometry(100, 50, 800, 600);
    Conversie::sDialoogWaarde = QStringLiteral("regel 1\r\nregel 2");
    ShowInfotextWindow* w = ShowInfotextWindow::ImplicitInstance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("T264"));
    EXPECT_EQ(w->PBcopy()->text(), QStringLiteral("T263"));
    // Centred: x is 100 + (800 - 491) / 2 = 254.5, cut to 254, and y is 50 + (600 - 248) / 2 =
    // 226.
    EXPECT_EQ(w->geometry(), QRect(254, 226, 491, 248));
    bool open = false;
    runModal(w, [&](QDialog*) {
        QTest::keyClicks(w->TFinput(), QStringLiteral(" bewerkt"));
        w->TFinput()->selectAll();
        QTextCursor c = w->TFinput()->textCursor();
        // Keeps the anchor at 0 and so selects just the first two characters. The copy must still
        // hold the whole text, including what was typed at the start.
        c.setPosition(2, QTextCursor::KeepAnchor);
        w->TFinput()->setTextCursor(c);
        w->PBcopy()->click();
        open = w->isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" bewerktregel 1\nregel 2"));
}
