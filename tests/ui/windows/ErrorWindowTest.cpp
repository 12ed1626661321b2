// The error window: its layout, its texts in the language of the log, the log as text, its place
// over the main window, and the mail and clipboard buttons.
#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/Screenshot.h"
#include "ui/support/MailLink.h"
#include "ui/windows/WindowSHOWerror.h"
#include "ui/windows/WindowSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Decodes a UTF-8 literal, so that accents in names such as "Café Müller" and in the French texts
// compare as the characters meant.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Gives each test a main window at a known place and a log of the same five lines. Tests may leave
// their error window open, because TearDown removes it.
class ErrorWindowTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        // The mail subject is built with this name: "Error: Kastrel" in the link test.
        Conversie::sProgrammaNaam = QStringLiteral("Kastrel");
        main = std::make_unique<QWidget>();
        // With an error window of 680 by 558 this puts its corner at 176, 56; the first placing
        // case uses the same rectangle.
        main->setGeometry(100, 50, 833, 571);
        windows::setMainWindow(main.get());
        // The lines cover what could get lost on the way to the window: an empty line, double
        // quotes and accented letters. The clipboard test counts on exactly five.
        for (const char* regel : {"--- FOUTMELDING(EN) / ERROR(S) ---", "Kastrel 2.09", "",
                                  "Regel 3: bedrag \"12,5x\" is geen bedrag", "Café Müller"})
            ErrorLog::AddError(u8(regel));
    }
    // Error windows go first, then the registered pointer, then the main window itself, so that at
    // no step does something still refer to a destroyed widget.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<WindowSHOWerror*>(w)) delete w;
        // Carries out pending deleteLater() calls at once. No event loop runs between tests, so
        // they would otherwise wait into the next one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::setMainWindow(nullptr);
        main.reset();
        KastrelTest::TearDown();
    }

    // Owned here; windows::setMainWindow() gets the bare pointer, which is why TearDown clears it
    // before the reset.
    std::unique_ptr<QWidget> main;
};

TEST_F(ErrorWindowTest, HasItsDesignedShapeAndControls) {
    // The first call creates the window; later calls hand back the same one for as long as it is
    // open. The other tests rely on both halves of this.
    WindowSHOWerror* w = WindowSHOWerror::ImplicitInstance();
    EXPECT_EQ(WindowSHOWerror::ImplicitInstance(), w) << "a second window while the first is open";
    EXPECT_EQ(w->size(), QSize(680, 558));
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "the window can be resized";
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    const struct {
        QWidget* control;
        QRect geometry;
    } controls[] = {
        {w->TAerrorMessage(), {29, 57, 622, 433}}, {w->LBerror(), {31, 20, 622, 25}},
        {w->PBemail(), {39, 506, 163, 28}},        {w->PBok(), {479, 506, 159, 28}},
        {w->PBklembord(), {262, 506, 163, 28}},
    };
    for (const auto& c : controls) EXPECT_EQ(c.control->geometry(), c.geometry) << c.control->objectName().toStdString();
    // The text can be edited, and the mail and clipboard buttons pass on the edited text rather
    // than the log.
    EXPECT_FALSE(w->TAerrorMessage()->isReadOnly());
    // Tab leaves the text field instead of typing a tab character; without this the tab order
    // checked below would stop at its first stop.
    EXPECT_TRUE(w->TAerrorMessage()->tabChangesFocus());
    EXPECT_EQ(w->TAerrorMessage()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(w->TAerrorMessage()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // In a dialog, Return presses a default or auto-default button. With both off, Return cannot
    // close the window by accident.
    for (QPushButton* b : {w->PBemail(), w->PBok(), w->PBklembord()}) {
        EXPECT_FALSE(b->isDefault());
        EXPECT_FALSE(b->autoDefault());
    }
    // Tab order: text, e-mail, OK, clipboard.
    QStringList chain;
    // The focus chain is a ring that also holds labels and the inner widgets of the text field.
    // Only direct children of the window that accept Tab are noted, and the walk ends on coming
    // round or at ten names.
    QWidget* next = w->TAerrorMessage();
    do {
        if (next->parentWidget() == w && next->focusPolicy() & Qt::TabFocus) chain << next->objectName();
        next = next->nextInFocusChain();
    } while (next != w->TAerrorMessage() && chain.size() < 10);
    EXPECT_EQ(chain, (QStringList{"TAerrorMessage", "PBemail", "PBok", "PBklembord"}));
}

TEST_F(ErrorWindowTest, TakesItsTextsFromTheLanguageOfTheLog) {
    // The last two cases, no language and one without texts of its own, both fall back to Dutch.
    const struct {
        const char* taal;
        const char* titel;
        const char* label;
        const char* email;
        const char* klembord;
        const char* ok;
    } cases[] = {
        {"NL", "Foutmelding details", "Er is een fout opgetreden. Hieronder treft u de details van foutmelding(en) aan:",
         "e-mail naar Brevont", "naar klembord", "OK"},
        {"EN", "Error details", "An error has occurred. Below you will find the details of the error message(s):",
         "e-mail to Brevont", "to clipboard", "OK"},
        {"DE", "Fehlerdetails", "Ein Fehler ist aufgetreten. Nachfolgend finden Sie die Details der Fehlermeldung(en):",
         "E-Mail an Brevont", "Zur Zwischenablage", "OK"},
        {"FR", "Détails de l'erreur",
         "Une erreur est survenue. Vous trouverez ci-dessous les détails du ou des messages d'erreur :",
         "e-mail à Brevont", "presse-papiers", "d'accord"},
        {"", "Foutmelding details", "Er is een fout opgetreden. Hieronder treft u de details van foutmelding(en) aan:",
         "e-mail naar Brevont", "naar klembord", "OK"},
        {"ES", "Foutmelding details", "Er is een fout opgetreden. Hieronder treft u de details van foutmelding(en) aan:",
         "e-mail naar Brevont", "naar klembord", "OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taal);
        // Set before the window is made, since the texts are taken at creation. The window of the
        // previous case must be gone by now, or ImplicitInstance() would return that one with its
        // old texts.
        ErrorLog::sLogTaal = u8(c.taal);
        QPointer<WindowSHOWerror> w = WindowSHOWerror::ImplicitInstance();
        EXPECT_EQ(w->windowTitle(), u8(c.titel));
        EXPECT_EQ(w->LBerror()->text(), u8(c.label));
        EXPECT_EQ(w->PBemail()->text(), u8(c.email));
        EXPECT_EQ(w->PBklembord()->text(), u8(c.klembord));
        EXPECT_EQ(w->PBok()->text(), u8(c.ok));
        // A longer text does not change the designed sizes.
        EXPECT_EQ(w->size(), QSize(680, 558));
        EXPECT_EQ(w->LBerror()->size(), QSize(622, 25));
        EXPECT_EQ(w->PBemail()->size(), QSize(163, 28));
        EXPECT_EQ(w->PBklembord()->size(), QSize(163, 28));
        EXPECT_EQ(w->PBok()->size(), QSize(159, 28));
        // The length test keeps the case without a language out, because contains() is true for an
        // empty string. "ES" does not occur in the list, so four pictures are made.
        if (QString::fromLatin1(c.taal).size() == 2 && QStringLiteral("NLENDEFR").contains(u8(c.taal))) {
            w->show();
            // Lets the pending layout and paint events run before the picture is taken.
            QApplication::processEvents();
            saveScreenshot(*w, QStringLiteral("WindowSHOWerror_") + u8(c.taal));
        }
        // Closing deletes the window through a deferred delete. Once that has been carried out,
        // the QPointer reads null.
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "a closed error window stays";
    }
}

TEST_F(ErrorWindowTest, ShowsTheLogAsLinesWithTheirCharacters) {
    WindowSHOWerror* w = WindowSHOWerror::ImplicitInstance();
    EXPECT_EQ(w->TAerrorMessage()->toPlainText(),
              u8("--- FOUTMELDING(EN) / ERROR(S) ---\nKastrel 2.09\n\nRegel 3: bedrag \"12,5x\" is geen bedrag\n"
                 "Café Müller\n"));
    // The editor separates lines with a bare LF, so the getter has to turn them back into CR LF to
    // match the log's own text.
    EXPECT_EQ(w->sGetoondeTekst(), ErrorLog::sLogTekst()) << "the buttons hand on the log with CR LF";
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Leaves the log without lines. The first window is closed and deleted before this, so that a
    // new one reads the emptied log.
    ErrorLog::sLogRegels.redim(-1);
    w = WindowSHOWerror::ImplicitInstance();
    EXPECT_EQ(w->TAerrorMessage()->toPlainText(), QString()) << "an empty log";
    EXPECT_FALSE(w->PBemail()->text().isEmpty());
}

TEST_F(ErrorWindowTest, StandsCentredOverTheMainWindowButNotAboveOrLeftOfTheScreen) {
    // Each coordinate is the main window's plus half the difference in size, and at least 0. In
    // the second case y is 300 + (800 - 558) / 2 = 421, while x falls to the limit.
    const struct {
        QRect main;
        QPoint place;
    } cases[] = {
        {{100, 50, 833, 571}, {176, 56}},  // 100 + 76.5 and 50 + 6.5, cut to whole pixels
        {{20, 300, 600, 800}, {0, 421}},   // 20 - 40 is held at 0
        {{-500, 10, 833, 400}, {0, 0}},    // -423.5 and -69 are held at 0
        {{2000, 1500, 833, 571}, {2076, 1506}},  // nothing holds it on the right or below
    };
    for (const auto& c : cases) {
        // The calculation is checked by itself first, then through a real window. That one takes
        // its place when it is created, so the main window has to be moved before and the old
        // error window deleted after.
        EXPECT_EQ(WindowSHOWerror::Plaats(c.main, QSize(680, 558)), c.place);
        main->setGeometry(c.main);
        WindowSHOWerror* w = WindowSHOWerror::ImplicitInstance();
        EXPECT_EQ(w->pos(), c.place);
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ErrorWindowTest, TheMailButtonOpensTheMailProgramWithTheShownText) {
    FakeUrlOpener opener;
    ErrorLog::sLogTaal = QStringLiteral("EN");
    WindowSHOWerror* w = WindowSHOWerror::ImplicitInstance();
    // Differs from the log on purpose: the link must carry what the field shows.
    w->TAerrorMessage()->setPlainText(QStringLiteral("regel een\nregel twee (aangepast)"));
    // A marker that would be overwritten if the button also copied the text.
    QApplication::clipboard()->setText(QStringLiteral("iets anders"));
    w->PBemail()->click();
    w->PBemail()->click();
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened[0], opener.opened[1]);
    // The line break travels as %0D%0A and a space as %20, while the brackets stay as they are.
    EXPECT_EQ(opener.opened[0].toString(QUrl::FullyEncoded),
              u8("mailto:support@brevont.nl?SUBJECT=Error:%20Kastrel&BODY=regel%20een%0D%0Aregel%20twee%20(aangepast)"));
    EXPECT_EQ(QApplication::clipboard()->text(), u"iets anders") << "a short report leaves the clipboard alone";
    EXPECT_EQ(WindowSHOWerror::ImplicitInstance(), w) << "the window closed";
}

TEST_F(ErrorWindowTest, ALongReportGoesWholeToTheClipboardAndTheMailSaysSo) {
    FakeUrlOpener opener;
    ErrorLog::sLogTaal = QStringLiteral("NL");
    // Each line has at least 36 characters, so 300 of them make over 10,000 even before
    // percent-encoding, more than the body may hold.
    for (int i = 0; i < 300; ++i) ErrorLog::AddError(QStringLiteral("Regel %1: datum \"31-02\" is geen datum").arg(i));
    WindowSHOWerror* w = WindowSHOWerror::ImplicitInstance();
    w->PBemail()->click();
    ASSERT_EQ(opener.opened.size(), 1);
    const QString link = opener.opened[0].toString(QUrl::FullyEncoded);
    // Measured in the encoded form, and with the closing notice included: the text is cut far
    // enough to leave room for that notice.
    EXPECT_LE(link.section(QStringLiteral("&BODY="), 1).size(), MaitoLink::kMaxBody);
    EXPECT_TRUE(QUrl::fromPercentEncoding(link.toLatin1()).endsWith(u8("het staat in zijn geheel op het klembord: plak "
                                                                         "het hieronder.]")))
        << link.right(200).toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), ErrorLog::sLogTekst());
}

TEST_F(ErrorWindowTest, TheClipboardButtonCopiesTheShownTextAndOkCloses) {
    QPointer<WindowSHOWerror> w = WindowSHOWerror::ImplicitInstance();
    w->show();
    w->TAerrorMessage()->appendPlainText(QStringLiteral("door de gebruiker"));
    w->PBklembord()->click();
    // The log text ends with a line break, so the field ends in an empty paragraph and the
    // appended text starts a new one after it. That gives the extra CR LF between the two.
    EXPECT_EQ(QApplication::clipboard()->text(), ErrorLog::sLogTekst() + QStringLiteral("\r\ndoor de gebruiker"));
    EXPECT_EQ(ErrorLog::sLogRegels.count(), 5) << "the log itself is not changed";
    // Neither Return nor Escape closes it; OK does.
    QTest::keyClick(w->PBok(), Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->PBok()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

}  // namespace
