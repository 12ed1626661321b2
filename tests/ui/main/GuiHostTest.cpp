// The host of the window road: its questions go to the dialogs (answered here from a table), its
// progress to the main window, and its yield point lets the window repaint now and then.
#include "tests/ui/main/MainWindowFixture.h"
#include "tests/ui/main/TableDialogs.h"

#include "core/Meldingen.h"
#include "settings/Language.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/main/ModalDialog.h"
#include "ui/main/BankInformatie.h"

#include <QLabel>
#include <QMessageBox>

// Drives the host the way the import code would and checks what reaches the user. The fixture puts
// a GuiHost on top of table-driven dialogs before each of its tests, so a call on host() runs
// through the real host, while the answer comes from the table and no box opens. Progress text is
// followed to the main window's label, and the yield point to the event loop. The bank information
// test needs neither host nor window. The last test leaves the table aside and opens real message
// boxes to measure them.
class GuiHostTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        setHost(&gui);
    }
    // gui is built from dialogs, so dialogs has to be declared first: members are constructed in
    // this order and destroyed in reverse.
    TableDialogs dialogs;
    GuiHost gui{dialogs};
};

TEST_F(GuiHostTest, MessagesAreAnsweredByTheDialogs) {
    // The key is a piece of the question, not the whole of it: "Overschrijven" answers "Het
    // bestand bestaat al. Overschrijven?" with 1. "Een melding" matches no key and must come back
    // as 0.
    dialogs.answers = {{QStringLiteral("Overschrijven"), 1}, {QStringLiteral("Stoppen"), 2}};
    const struct {
        const char* text;
        QStringList buttons;
        int answer;
    } cases[] = {
        {"Het bestand bestaat al. Overschrijven?", {QStringLiteral("Nee"), QStringLiteral("Ja")}, 1},
        {"Stoppen met inlezen?", {QStringLiteral("Ja"), QStringLiteral("Nee"), QStringLiteral("Annuleren")}, 2},
        {"Een melding", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(host().message(QString::fromUtf8(c.text), c.buttons), c.answer);
    }
    // The message without buttons counts too: it is asked through the same dialogs and recorded
    // last.
    EXPECT_EQ(dialogs.asked.size(), 3);
    EXPECT_EQ(dialogs.asked.last(), QStringLiteral("Een melding"));
}

TEST_F(GuiHostTest, TheAccountQuestionGoesToTheAccountWindow) {
    dialogs.accountAnswer = {QStringLiteral("NL91ABNA0417164300"), QStringLiteral("EUR"), true};
    // Both start empty, so the values checked below can only come from the account window's
    // answer.
    QString account, currency;
    EXPECT_TRUE(host().askAccount(account, currency));
    EXPECT_EQ(account, QStringLiteral("NL91ABNA0417164300"));
    EXPECT_EQ(currency, QStringLiteral("EUR"));
    // The third field decides the return value: false stands for a question that was not answered.
    // It still counts as asked, hence the 2 below.
    dialogs.accountAnswer = {QString(), QString(), false};
    EXPECT_FALSE(host().askAccount(account, currency));
    EXPECT_EQ(dialogs.accountQuestions, 2);
}

TEST_F(GuiHostTest, ProgressIsShownInTheProgressLine) {
    Hoofdscherm& w = window();
    host().progress(QStringLiteral("Regel 120 van 800"));
    EXPECT_EQ(w.LBvoortgang()->text(), QStringLiteral("Regel 120 van 800"));
    // Removes the window while the host stays installed, so the next progress call has no label to
    // write to.
    delete &w;
    host().progress(QStringLiteral("zonder venster"));  // no window: nothing to show, no crash
}

TEST_F(GuiHostTest, TheYieldPointRunsPendingWorkAtMostEvery50Milliseconds) {
    int ran = 0;
    // The second timer is still pending when the test ends: it goes with this object instead of
    // firing in a later test onto `ran`, long gone.
    QObject scope;
    // Longer than the 50 ms interval, so the first yield point below is due even if another one
    // ran just before this test.
    wait(60);
    // A zero timer fires only when events are processed. Nothing else here does that before the
    // check, so ran becomes 1 through yieldPoint() alone.
    QTimer::singleShot(0, &scope, [&] { ++ran; });
    host().yieldPoint();
    EXPECT_EQ(ran, 1);
    QTimer::singleShot(0, &scope, [&] { ++ran; });
    host().yieldPoint();
    EXPECT_EQ(ran, 1) << "ran again within 50 ms";
}

TEST(BankInformatieTest, ShowsTheRecognitionAndItsBase64OnOneLine) {
    // 300 + 9 + 200 = 509 characters, which gives 680 characters of Base64: far beyond the line
    // length at which some encoders fold their output.
    const QString lang = QString(300, u'x') + QStringLiteral(" | ING | ") + QString(200, u'y');
    const struct {
        QString herkenning;
        QString base64;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("R2E | ING | DA**"), QStringLiteral("UjJFIHwgSU5HIHwgREEqKg==")},
        {QStringLiteral("Crédit | €"), QStringLiteral("Q3LDqWRpdCB8IOKCrA==")},
        {lang, QString::fromLatin1(lang.toUtf8().toBase64())},
    };
    for (const auto& c : cases) {
        const QString text = BankInformatieTekst(c.herkenning);
        EXPECT_EQ(text, QStringLiteral("Bank herkend / bank recognized:\r\n") + c.herkenning +
                            QStringLiteral("\r\n\r\nBase64:\r\n") + c.base64);
        // section(..., 1) takes everything after the Base64 heading, so a line break found there
        // would mean a folded value.
        EXPECT_FALSE(text.section(QStringLiteral("Base64:\r\n"), 1).contains(u'\n'));
    }
}

// The program's own messages in the message box of the window road, in the two languages with the
// longest texts: the whole text shows, wrapped inside the box.
TEST_F(GuiHostTest, TheProgramsOwnMessagesShowWholeInTheirBox) {
    for (const char* taal : {"DE", "FR"}) {
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QString::fromLatin1(taal)));
        // Built inside the language loop, because sTekst() has to pick up the texts loaded just
        // above.
        const struct {
            const char* naam;
            QString tekst;
        } meldingen[] = {
            {"Snelkoppeling", Melding::sTekst(400, {{u"[MAP]", QStringLiteral("/home/boekhouder/Documenten/Klanten/"
                                                                           "Bakkerij de Vries BV/2026")},
                                                    {u"[FOUT]", QStringLiteral("Permission denied")}})},
            {"TeVeelRegels", Melding::sTekst(409, {{u"[AANTAL]", QStringLiteral("100250")},
                                                   {u"[MAX]", QStringLiteral("100000")}})},
        };
        for (const auto& m : meldingen) {
            SCOPED_TRACE(std::string(taal) + " " + m.naam);
            WidgetDialogs echt;
            // The box blocks until it is closed, so the checks run in the second function while it
            // is open. The result tells whether a box appeared; without the check on it below, a
            // box that never opened would pass unnoticed.
            const bool getoond = whileModal<QMessageBox>([&] { echt.message(m.tekst, {}, {}); },
                                                         [&](QMessageBox& box) {
                                                             QLabel* label = nullptr;
                                                             // A message box can hold other labels, such as the
                                                             // one for its icon, so the right one is found by its
                                                             // full text.
                                                             for (QLabel* l : box.findChildren<QLabel*>())
                                                                 if (l->text() == m.tekst) label = l;
                                                             ASSERT_TRUE(label);
                                                             EXPECT_TRUE(label->wordWrap());
                                                             // The label's position is relative to its parent, so
                                                             // it is mapped to the box before the two are
                                                             // compared.
                                                             EXPECT_TRUE(box.rect().contains(
                                                                 QRect(label->mapTo(&box, QPoint(0, 0)), label->size())));
                                                             // heightForWidth() is the height the wrapped text
                                                             // needs at this width. A lower label would cut off
                                                             // the last lines.
                                                             EXPECT_GE(label->height(),
                                                                       label->heightForWidth(label->width()));
                                                             saveScreenshot(box, QStringLiteral("Melding_%1_%2").arg(
                                                                                     QString::fromUtf8(m.naam),
                                                                                     QString::fromLatin1(taal)));
                                                         });
            EXPECT_TRUE(getoond);
        }
    }
}
