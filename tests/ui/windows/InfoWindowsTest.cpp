/*
 * Tests the windows that mainly inform: news page, new version notice, settings editor, About and
 * Help. Their inputs are globals of Conversie, such as the news page path, the version and the
 * numbered interface texts, so these are set before ImplicitInstance() or show() is called. While
 * a window is open ImplicitInstance() hands out the same one; after closing, settle() lets it be
 * deleted, which QPointer makes visible. Opened addresses are caught by a FakeUrlOpener, and what
 * reaches the INI file is read back through sINIlees.
 */
#include "core/Conversie.h"
#include "settings/IniFile.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/windows/WindowTest.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/Helpinfo.h"
#include "ui/windows/LogoCanvas.h"
#include "ui/windows/Updatebeschikbaar.h"
#include "ui/windows/WindowEdit.h"
#include "ui/windows/WindowMessage.h"
#include "ui/windows/info.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

class InfoWindowsTest : public WindowTest {
protected:
    // The news globals outlive a test, so they return to their empty state here, before the base
    // class cleans up; otherwise a later test would start with a page or title it never set.
    void TearDown() override {
        Conversie::fNieuwsPagina.clear();
        Conversie::sNieuwsTitel.clear();
        Conversie::bNieuwsNietTonen = false;
        WindowTest::TearDown();
    }
    // Interface texts "T<n>" for the numbers a window reads.
    static void numberTexts(std::initializer_list<int> numbers) {
        // Marker texts show which number a caption was read from, whatever language is loaded: a
        // button reading T102 can only have taken text 102.
        for (int n : numbers) Conversie::sTaalTeksten.set(n, QStringLiteral("T%1").arg(n));
    }
    // Writes a small page with one link and returns its path. The file is closed when f goes out
    // of scope at the return, so the content is on disk before a window reads it. The spaces in
    // the name also exercise the conversion to a URL.
    QString newsPage() {
        const QString page = dir.filePath(QStringLiteral("nieuws en info.html"));
        QFile f(page);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><p>Nieuws</p><a href=\"https://example.com/\" target=\"_blank\">meer</a></body></html>");
        return page;
    }
    // Removes the page together with the fixture object, so a path from newsPage() is good for the
    // length of one test.
    QTemporaryDir dir;
};

TEST_F(InfoWindowsTest, NewsWindowWithoutAPageClosesItselfAndWritesNothing) {
    const int iniLines = Conversie::iINIlaatsteRegel;
    // The window deletes itself after closing, so a plain pointer would dangle at the check below;
    // QPointer turns null instead.
    QPointer<WindowMessage> w = WindowMessage::ImplicitInstance();
    w->show();
    EXPECT_FALSE(w->isVisible());
    settle();
    EXPECT_TRUE(w.isNull());
    // An absent key reads as an empty string. The unchanged line count in the next check shows
    // that no empty SHOWNEWS line was added either.
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("SHOWNEWS"), 1), QString());
    EXPECT_EQ(Conversie::iINIlaatsteRegel, iniLines);
    EXPECT_FALSE(Conversie::bNieuwsNietTonen);
}

TEST_F(InfoWindowsTest, NewsWindowWithAPage) {
    numberTexts({80, 82, 102});
    main->setGeometry(100, 50, 1200, 800);
    Conversie::fNieuwsPagina = newsPage();

    // bNieuwsNietTonen serves in both directions: offer is its value going in and decides whether
    // the tick box is visible, flagAfter is its value after OK. With offer true and no tick it
    // goes in true and comes out false.
    struct Case {
        bool offer;
        bool tick;
        const char* shownews;
        bool flagAfter;
    };
    // The ticked case has to stay last: it writes SHOWNEWS=FALSE, nothing clears that between
    // passes, and the other cases expect the key to be absent.
    const Case cases[] = {{false, false, "", false}, {true, false, "", false}, {true, true, "FALSE", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offer " << c.offer << " tick " << c.tick);
        Conversie::bNieuwsNietTonen = c.offer;
        WindowMessage* w = WindowMessage::ImplicitInstance();
        w->show();
        EXPECT_TRUE(w->isVisible());
        // Horizontally the window is centred: 100 + (1200 - 1002) / 2 = 199. Vertically it stands
        // higher than the middle, which would be 50 + (800 - 516) / 2 = 192.
        EXPECT_EQ(w->geometry(), QRect(199, 144, 1002, 516));
        EXPECT_EQ(w->windowTitle(), QString());
        EXPECT_EQ(w->PBOK()->text(), QStringLiteral("T102"));
        EXPECT_EQ(w->PBinbrowser()->text(), QStringLiteral("T82"));
        EXPECT_EQ(w->CBnietmeertonen()->text(), QStringLiteral("T80"));
        EXPECT_EQ(w->CBnietmeertonen()->isVisible(), c.offer);
        EXPECT_FALSE(w->CBnietmeertonen()->isChecked());
        EXPECT_TRUE(w->HTMLViewerSHOW()->toPlainText().contains(QStringLiteral("Nieuws")));
        if (c.tick) w->CBnietmeertonen()->setChecked(true);
        w->PBOK()->click();
        settle();
        EXPECT_EQ(Conversie::sINIlees(QStringLiteral("SHOWNEWS"), 1), QString::fromUtf8(c.shownews));
        EXPECT_EQ(Conversie::bNieuwsNietTonen, c.flagAfter);
    }
}

TEST_F(InfoWindowsTest, NewsPageOpensInTheBrowserAndItsLinksOpenNothing) {
    FakeUrlOpener opener;
    Conversie::fNieuwsPagina = newsPage();
    Conversie::sNieuwsTitel = QStringLiteral("Nieuws");
    WindowMessage* w = WindowMessage::ImplicitInstance();
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Nieuws"));
    // With both properties off the viewer neither loads a clicked link itself nor passes it to the
    // browser.
    EXPECT_FALSE(w->HTMLViewerSHOW()->openLinks());
    EXPECT_FALSE(w->HTMLViewerSHOW()->openExternalLinks());
    w->PBinbrowser()->click();
    // A second click must open the page again, and neither click may close the window.
    w->PBinbrowser()->click();
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened.front(), QUrl::fromLocalFile(Conversie::fNieuwsPagina));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(InfoWindowsTest, NewVersionWindowShowsNotesAsPlainTextAndOpensTheDownloadPage) {
    FakeUrlOpener opener;
    numberTexts({103, 164, 165, 166});
    Updatebeschikbaar* w = Updatebeschikbaar::ImplicitInstance();
    // No show() came before this: the window is already visible when ImplicitInstance() returns
    // it.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Updatebeschikbaar::ImplicitInstance(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("T164"));
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("T165"));
    EXPECT_EQ(w->Button1()->text(), QStringLiteral("T166"));
    EXPECT_EQ(w->Button2()->text(), QStringLiteral("T103"));
    EXPECT_TRUE(w->TAupdate()->toPlainText().isEmpty());
    // The tags must survive as typed characters, which they would not if the notes were taken as
    // HTML. The "\r\n" reads back as a single newline.
    w->TAupdate()->setPlainText(QStringLiteral("<b>a</b>\r\nb"));
    EXPECT_EQ(w->TAupdate()->toPlainText(), QStringLiteral("<b>a</b>\nb"));

    // Return must not trigger the download button and Escape must not dismiss the notice; both
    // leave the window open.
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(w->isVisible());

    w->Button1()->click();
    // The setting changes while the window is open, and the second click must already use it. The
    // host is therefore looked up at the click, with a built-in one when DOWNLOADHOST is absent.
    settings.setIni(1, QStringLiteral("DOWNLOADHOST"), QStringLiteral("download.example.com"));
    w->Button1()->click();
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("https://www.brevont.nl/software/kastrel")));
    EXPECT_EQ(opener.opened[1], QUrl(QStringLiteral("https://download.example.com/software/kastrel")));
    EXPECT_TRUE(w->isVisible());

    QPointer<Updatebeschikbaar> gone = w;
    w->Button2()->click();
    settle();
    EXPECT_TRUE(gone.isNull());
    // After closing, ImplicitInstance() builds a new window, so the notes of the previous one are
    // gone.
    EXPECT_TRUE(Updatebeschikbaar::ImplicitInstance()->TAupdate()->toPlainText().isEmpty());
}

TEST_F(InfoWindowsTest, EditorHandsBackOnlyAfterOk) {
    setLanguage("FR");
    struct Case {
        const char* what;
        bool ok;
    };
    // Set once for the whole loop. The two cancelled cases must leave it alone, and OK has to come
    // last because it overwrites it.
    Conversie::sEditTekst = QStringLiteral("earlier");
    for (const Case& c : {Case{"Annuleren", false}, Case{"close box", false}, Case{"OK", true}}) {
        SCOPED_TRACE(c.what);
        WindowEdit* w = WindowEdit::ImplicitInstance();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Editor"));
        EXPECT_EQ(w->PBok()->text(), QStringLiteral("OK"));
        // The language is French, yet the title and both buttons keep these fixed texts.
        EXPECT_EQ(w->PBannuleren()->text(), QStringLiteral("Annuleren"));
        EXPECT_TRUE(w->TAedit()->toPlainText().isEmpty());
        w->TAedit()->setPlainText(QStringLiteral("[Algemeen]\nTAAL=NL"));
        Conversie::bEditOpgeslagen = false;
        bool openAfterEscape = false;
        runModal(w, [&](QDialog*) {
            // setPlainText leaves the caret at the start, so without this move the new line would
            // land in front of the existing text.
            QTextCursor end = w->TAedit()->textCursor();
            end.movePosition(QTextCursor::End);
            w->TAedit()->setTextCursor(end);
            QTest::keyClick(w->TAedit(), Qt::Key_Return);
            QTest::keyClicks(w->TAedit(), QStringLiteral("UPDATE=false"));
            QTest::keyClick(w->TAedit(), Qt::Key_Escape);
            // Escape is sent to the text field and then to the window itself, since either could
            // handle it. Neither may close the editor and lose the typed text.
            QTest::keyClick(w, Qt::Key_Escape);
            // Noted inside the callback, because after runModal the window is closed in any case.
            openAfterEscape = w->isVisible();
            if (QByteArray(c.what) == "OK") w->PBok()->click();
            if (QByteArray(c.what) == "Annuleren") w->PBannuleren()->click();
        });
        EXPECT_TRUE(openAfterEscape);
        EXPECT_EQ(Conversie::bEditOpgeslagen, c.ok);
        EXPECT_EQ(Conversie::sEditTekst,
                  c.ok ? QStringLiteral("[Algemeen]\nTAAL=NL\nUPDATE=false") : QStringLiteral("earlier"));
        settle();
    }
}

TEST_F(InfoWindowsTest, EditorTextGrowsWithTheWindowAndButtonsStayTopRight) {
    WindowEdit* w = WindowEdit::ImplicitInstance();
    w->show();
    settle();
    w->resize(1016, 694);
    settle();
    // The text keeps its distance to the edges: 1016 - 9 - 999 leaves 8 at the right, 694 - 62 -
    // 621 leaves 11 below. The buttons follow the right edge, Annuleren ending 20 before it, while
    // the label stays at the left.
    EXPECT_EQ(w->TAedit()->geometry(), QRect(9, 62, 999, 621));
    EXPECT_EQ(w->PBannuleren()->geometry(), QRect(895, 12, 101, 30));
    EXPECT_EQ(w->PBok()->geometry(), QRect(764, 12, 101, 30));
    EXPECT_EQ(w->LBinfo()->geometry(), QRect(20, 12, 522, 38));
}

TEST_F(InfoWindowsTest, AboutWindow) {
    FakeUrlOpener opener;
    numberTexts({102, 163});
    Conversie::sProgrammaVersie = QStringLiteral("2.09");
    main->setGeometry(100, 50, 800, 601);
    info* w = info::ImplicitInstance();
    w->show();
    settle();
    EXPECT_EQ(info::ImplicitInstance(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kastrel 2.09"));
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("Kastrel 2.09"));
    EXPECT_EQ(w->Label2()->text(), QStringLiteral("T163"));
    EXPECT_EQ(w->OKknop()->text(), QStringLiteral("T102"));
    // Centred on the main window with halves cut off: x is 100 + (800 - 576) / 2 = 212, y is 50 +
    // (601 - 350) / 2 = 175.5 and becomes 175.
    EXPECT_EQ(w->geometry(), QRect(212, 175, 576, 350));
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);

    // The logos: the product logo fills the left canvas, the maker's stands centred in its own.
    const QImage left = w->Canvas1()->grab().toImage();
    // One pixel differing from the window colour is enough to show that something was drawn there.
    EXPECT_NE(left.pixelColor(144, 150), w->palette().color(QPalette::Window));
    const QImage right = w->Canvas2()->grab().toImage();
    EXPECT_NE(right.pixelColor(49, 40), w->palette().color(QPalette::Window));

    QTest::mouseMove(w->Label2(), QPoint(10, 10));
    EXPECT_EQ(w->Label2()->palette().color(QPalette::WindowText), QColor(255, 0, 0, 91));
    // The leave event is sent by hand, so that restoring the colour does not depend on where the
    // real pointer goes.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->Label2(), &leave);
    EXPECT_EQ(w->Label2()->palette().color(QPalette::WindowText), QColor(Qt::black));
    QTest::mouseClick(w->Label2(), Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.front(), QUrl(QStringLiteral("https://www.brevont.nl")));

    // There is no close button in the title bar and these keys do nothing, which leaves the OK
    // button as the tested way out.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    QPointer<info> gone = w;
    w->OKknop()->click();
    settle();
    EXPECT_TRUE(gone.isNull());
}

TEST_F(InfoWindowsTest, AboutWindowInDarkMode) {
    Conversie::sProgrammaVersie = QStringLiteral("2.09");  // the screenshot shows the title as the program has it
    // The palette belongs to the whole application and must be put back at the end. The checks in
    // between are EXPECTs, which let the test run on to that line after a failure.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    info* w = info::ImplicitInstance();
    // The window does not copy the dark palette's 30 and 230 greys but uses pure black with white
    // text.
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(w->Label3()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(w->Label2()->palette().color(QPalette::WindowText), QColor(Qt::white));
    w->show();
    settle();
    saveScreenshot(*w, QStringLiteral("info-dark"));
    w->close();
    settle();
    QApplication::setPalette(light);
}

TEST_F(InfoWindowsTest, HelpWindow) {
    numberTexts({4, 167, 168, 169, 170, 171, 172, 173});
    // Has to follow numberTexts, which would fill it again. Label n shows text 166 + n, so
    // emptying 170 must leave label 4 blank.
    Conversie::sTaalTeksten.set(170, QString());
    main->setGeometry(-500, 50, 833, 571);
    Helpinfo* w = Helpinfo::ImplicitInstance();
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("T4"));
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(w->Label(n)->text(), n == 4 ? QString() : QStringLiteral("T%1").arg(166 + n)) << n;
    // The negative x shows how halves are cut: -500 + (833 - 600) / 2 = -383.5 becomes -383.
    // Halving 233 to 116 first would give -384.
    EXPECT_EQ(w->geometry(), QRect(-383, 111, 600, 448));

    // A second Help command shows the same window without placing it again.
    main->setGeometry(0, 0, 1000, 800);
    EXPECT_EQ(Helpinfo::ImplicitInstance(), w);
    EXPECT_EQ(w->geometry().topLeft(), QPoint(-383, 111));

    // Enlarging leaves every control where it was.
    w->resize(900, 700);
    EXPECT_EQ(w->PushButton1()->geometry(), QRect(224, 381, 139, 40));
    EXPECT_EQ(w->Label(5)->geometry(), QRect(14, 215, 560, 92));

    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    QPointer<Helpinfo> gone = w;
    // Return closes this window, whereas Escape just before did not.
    QTest::keyClick(w, Qt::Key_Return);
    settle();
    EXPECT_TRUE(gone.isNull());
}
