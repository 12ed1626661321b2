// One typed balance, three roads: Enter in either balance field, the transaction list's closing
// balance after a row was removed there, and the save check. Each road reads the text the same way,
// in whole cents, and refuses what is no amount or too large.
#include "core/Rij.h"
#include "core/StatementHeader.h"
#include "tests/ui/main/ImportSaveFixture.h"
#include "ui/main/GuiHost.h"
#include "ui/windows/WindowSHOWtransactions.h"

#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The other field holds this before every step, so that a refused step shows it unchanged.
const char* const kAnders = "7,77";

struct Geval {
    const char* typed;
    const char* betaling;   // the credit row beside a cost row "kosten" of 2,50 debit
    const char* naBegin[2];  // opening and closing field after Enter in the opening field; {} refused
    const char* naEind[2];   // the same after Enter in the closing field
    const char* lijst;       // the closing balance the list writes once "kosten" went; nullptr refused
    int opslaan;             // the save button after Enter in the opening field: 0 passes, else the text
};
constexpr int kWeigering = -1;  // the refusal of the balance itself, naming the typed text

const Geval kGevallen[] = {
    {"1,005", "2,50", {"1,01", "1,01"}, {"1,01", "1,01"}, "3,51", 0},
    {"1,005", "100,00", {"1,01", "98,51"}, {"-96,49", "1,01"}, "101,01", 0},
    {"1.234,56", "2,50", {"1234,56", "1234,56"}, {"1234,56", "1234,56"}, "1237,06", 0},
    {"-0,005", "2,50", {"-0,01", "-0,01"}, {"-0,01", "-0,01"}, "2,49", 0},
    {"-1.234,565", "0,00", {"-1234,57", "-1237,07"}, {"-1232,07", "-1234,57"}, "-1234,57", 0},
    {"1.234.567,891", "2,50", {"1234567,89", "1234567,89"}, {"1234567,89", "1234567,89"}, "1234570,39", 0},
    {" 12,5 ", "2,50", {"12,50", "12,50"}, {"12,50", "12,50"}, "15,00", 0},
    {"-0,125", "2,50", {"-0,13", "-0,13"}, {"-0,13", "-0,13"}, "2,37", 0},
    {"", "12,25", {"0,00", "9,75"}, {"-9,75", "0,00"}, "12,25", 0},
    // At the bound of twelve whole digits: what the other field or the list would get decides.
    {"999.999.999.997,49", "2,50", {"999999999997,49", "999999999997,49"},
     {"999999999997,49", "999999999997,49"}, "999999999999,99", 0},
    {"999.999.999.997,50", "2,50", {"999999999997,50", "999999999997,50"},
     {"999999999997,50", "999999999997,50"}, nullptr, 0},
    {"999.999.999.999,99", "2,51", {}, {"999999999999,98", "999999999999,99"}, nullptr, 289},
    {"-999.999.999.999,99", "0,00", {}, {"-999999999997,49", "-999999999999,99"}, "-999999999999,99", 289},
    {"999999999999,995", "2,50", {}, {}, nullptr, kWeigering},
    {"1.000.000.000.000,00", "2,50", {}, {}, nullptr, kWeigering},
    {"99999999999999999999,00", "2,50", {}, {}, nullptr, kWeigering},
    // No amount.
    {"12abc", "2,50", {}, {}, nullptr, kWeigering},
    {"abc", "2,50", {}, {}, nullptr, kWeigering},
    {"1.23,4", "2,50", {}, {}, nullptr, kWeigering},
    {"1,2.3", "2,50", {}, {}, nullptr, kWeigering},
    {"1.234.567", "2,50", {}, {}, nullptr, kWeigering},
    // A point without a comma may group thousands or end the whole part: never guessed.
    {"1000.50", "2,50", {}, {}, nullptr, kWeigering},
    {"1234.56", "2,50", {}, {}, nullptr, kWeigering},
    {"1.000", "2,50", {}, {}, nullptr, kWeigering},
    {"1.234", "2,50", {}, {}, nullptr, kWeigering},
    {"-1.234", "2,50", {}, {}, nullptr, kWeigering},
    {"1234.567,89", "2,50", {}, {}, nullptr, kWeigering},
    {"12.34.567,89", "2,50", {}, {}, nullptr, kWeigering},
    {"\xe2\x82\xac 5", "2,50", {}, {}, nullptr, kWeigering},
    {"-", "2,50", {}, {}, nullptr, kWeigering},
};

// Types a text into a field as the keyboard does; the test keyboard knows only ASCII, the rest is
// inserted as a paste would.
void typ(QLineEdit* veld, const char* tekst) {
    const QString t = u8(tekst);
    const bool ascii = std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 128; });
    if (ascii)
        QTest::keyClicks(veld, t);
    else
        veld->insert(t);
}

std::string naam(const Geval& g) { return std::string("\"") + g.typed + "\" beside " + g.betaling; }

}  // namespace

class BalanceFieldsTest : public ImportSaveTest {
protected:
    void SetUp() override {
        ImportSaveTest::SetUp();
        Conversie::sBankrekening = QStringLiteral("NL91ABNA0417164300");
        Conversie::sValuta = QStringLiteral("EUR");
    }

    // The table of a case; dTotaal is its sum, as the import leaves it.
    static void tabel(const Geval& g) {
        using namespace Conversie;
        sDatum.set(1, QStringLiteral("240105"));
        ZetBedragEnTeken(1, u8(g.betaling), QStringLiteral("C"));
        sOmschr.set(1, QStringLiteral("betaling"));
        sDatum.set(2, QStringLiteral("240106"));
        ZetBedragEnTeken(2, QStringLiteral("2,50"), QStringLiteral("D"));
        sOmschr.set(2, QStringLiteral("kosten"));
        iAantalTransacties = 2;
        dTotaal = QString(u8(g.betaling)).replace(u',', u'.').toDouble() - 2.5;
    }

    // Exactly one message, the refusal of the typed text.
    void weigering(const Geval& g) {
        ASSERT_EQ(recorder.messages.size(), 1u);
        const QString gezegd = recorder.messages[0].text;
        EXPECT_NE(gezegd, tekst(288));
        EXPECT_NE(gezegd, tekst(289));
        EXPECT_FALSE(gezegd.isEmpty());
        if (g.opslaan == kWeigering) {
            EXPECT_TRUE(gezegd.contains(u8(g.typed).trimmed())) << gezegd.toStdString();
        }
    }
};

TEST_F(BalanceFieldsTest, EnterInEitherFieldComputesTheOtherInWholeCents) {
    Hoofdscherm& w = openWindow();
    for (const Geval& g : kGevallen) {
        for (const bool inBegin : {true, false}) {
            SCOPED_TRACE(naam(g) + (inBegin ? ", Enter in the opening field" : ", Enter in the closing field"));
            tabel(g);
            recorder.messages.clear();
            QLineEdit* veld = inBegin ? w.TBbeginsaldo() : w.TBeindsaldo();
            QLineEdit* ander = inBegin ? w.TBeindsaldo() : w.TBbeginsaldo();
            ander->setText(u8(kAnders));
            veld->clear();
            typ(veld, g.typed);
            QTest::keyClick(veld, Qt::Key_Return);
            const char* const* na = inBegin ? g.naBegin : g.naEind;
            if (na[0]) {
                EXPECT_EQ(w.TBbeginsaldo()->text(), u8(na[0]));
                EXPECT_EQ(w.TBeindsaldo()->text(), u8(na[1]));
                EXPECT_TRUE(recorder.messages.empty()) << recorder.messages[0].text.toStdString();
            } else {
                EXPECT_EQ(veld->text(), u8(g.typed)) << "a refused balance was rewritten";
                EXPECT_EQ(ander->text(), u8(kAnders)) << "a refused balance wrote the other field";
                weigering(g);
            }
        }
    }
}

TEST_F(BalanceFieldsTest, TheListReadsTheTypedOpeningBalanceAfterARowWasRemoved) {
    Hoofdscherm& w = openWindow();
    w.butToonTrans()->setEnabled(true);
    for (const Geval& g : kGevallen) {
        SCOPED_TRACE(naam(g));
        tabel(g);
        recorder.messages.clear();
        w.TBbeginsaldo()->setText(u8(g.typed));
        w.TBeindsaldo()->setText(u8(kAnders));
        bool gezien = false;
        QTimer::singleShot(0, [&] {
            auto* lijst = qobject_cast<WindowSHOWtransactions*>(QApplication::activeModalWidget());
            ASSERT_NE(lijst, nullptr);
            gezien = true;
            lijst->vraagTekst = [](const QString&, const QString&) {
                return std::optional<QString>(QStringLiteral("kosten"));
            };
            // "Remove by text" from the context menu of the description column.
            QTableView* l = lijst->LBtransacties();
            const QPoint punt(l->columnViewportPosition(8) + 5, l->rowViewportPosition(0) + 3);
            QMenu menu;
            lijst->LBtransacties_ConstructContextualMenu(&menu, punt);
            for (QAction* a : menu.actions())
                if (a->text() == tekst(270)) lijst->LBtransacties_ContextualMenuAction(a);
            EXPECT_EQ(Conversie::iAantalTransacties, 1);
            lijst->PBOK()->click();
        });
        w.butToonTrans()->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the next case opens a new list
        ASSERT_TRUE(gezien);
        EXPECT_EQ(Conversie::dTotaal, QString(u8(g.betaling)).replace(u',', u'.').toDouble())
            << "the total does not follow the list";
        EXPECT_EQ(w.TBbeginsaldo()->text(), u8(g.typed)) << "the list changed the opening balance";
        if (g.lijst) {
            EXPECT_EQ(w.TBeindsaldo()->text(), u8(g.lijst));
            EXPECT_TRUE(recorder.messages.empty()) << recorder.messages[0].text.toStdString();
        } else {
            EXPECT_EQ(w.TBeindsaldo()->text(), u8(kAnders));
            weigering(g);
        }
        // What the list wrote passes the save check; the save dialog is cancelled.
        if (g.lijst && !u8(g.typed).trimmed().isEmpty()) {
            recorder.messages.clear();
            dialogs.saves.clear();
            w.ButOpslaanAls()->setEnabled(true);
            w.ButOpslaanAls()->click();
            EXPECT_TRUE(recorder.messages.empty()) << recorder.messages[0].text.toStdString();
            EXPECT_EQ(dialogs.saves.size(), 1u);
        }
    }
}

TEST_F(BalanceFieldsTest, TheSaveCheckReadsTheFieldsAsEnterLeftThem) {
    Hoofdscherm& w = openWindow();
    w.ButOpslaanAls()->setEnabled(true);
    for (const Geval& g : kGevallen) {
        SCOPED_TRACE(naam(g));
        tabel(g);
        w.TBeindsaldo()->setText(u8(kAnders));
        w.TBbeginsaldo()->clear();
        typ(w.TBbeginsaldo(), g.typed);
        QTest::keyClick(w.TBbeginsaldo(), Qt::Key_Return);
        recorder.messages.clear();
        dialogs.saves.clear();
        w.ButOpslaanAls()->click();
        if (g.opslaan == kWeigering) {
            weigering(g);
        } else {
            EXPECT_EQ(messages(), g.opslaan ? QStringList{tekst(g.opslaan)} : QStringList{});
        }
        EXPECT_EQ(dialogs.saves.size(), g.opslaan == 0 ? 1u : 0u) << "the save dialog";

        // The menu's save has no balance check, but it writes no balance it cannot read.
        if (g.opslaan != kWeigering) continue;
        recorder.messages.clear();
        w.MT940OpslaanAlsToolStripMenuItem()->trigger();
        weigering(g);
        EXPECT_TRUE(dialogs.saves.empty()) << "the menu's save asked for a file";
    }
}

// The refusal's message box closes on the press of Enter; the release then reaches the balance field
// again, and must not count as a new Enter there (which would open the box again, and again).
TEST_F(BalanceFieldsTest, OnlyAnEnterPressedInTheFieldCounts) {
    Hoofdscherm& w = openWindow();
    QLineEdit* begin = w.TBbeginsaldo();
    QLineEdit* eind = w.TBeindsaldo();
    Conversie::dTotaal = 2.5;
    begin->setText(QStringLiteral("abc"));
    eind->setText(u8(kAnders));
    QTest::keyClick(begin, Qt::Key_Return);
    ASSERT_EQ(recorder.messages.size(), 1u);
    QTest::keyRelease(begin, Qt::Key_Return);
    EXPECT_EQ(recorder.messages.size(), 1u) << "the release of the Enter that closed the box refused again";

    const struct {
        QLineEdit* gedrukt;      // where Enter goes down (nullptr: nowhere we see)
        QLineEdit* losgelaten;   // where it comes up
        bool telt;
    } cases[] = {
        {nullptr, begin, false},
        {eind, begin, false},
        {begin, begin, true},
        {eind, eind, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.losgelaten->objectName().toStdString() + (c.telt ? " counts" : " does not count"));
        begin->setText(QStringLiteral("5"));
        eind->setText(QStringLiteral("7,50"));
        if (c.gedrukt) QTest::keyPress(c.gedrukt, Qt::Key_Return);
        QTest::keyRelease(c.losgelaten, Qt::Key_Return);
        const bool berekend = begin->text() == u"5,00" && eind->text() == u"7,50";
        EXPECT_EQ(berekend, c.telt) << begin->text().toStdString() << " / " << eind->text().toStdString();
        EXPECT_EQ(begin->text() != u"5" || eind->text() != u"7,50", c.telt) << "a field changed";
    }
    EXPECT_EQ(recorder.messages.size(), 1u);
}

// A total of exactly half a cent (three decimals in the file) is rounded away from zero once: the
// other field gets it so, and the save check passes what Enter wrote.
TEST_F(BalanceFieldsTest, AHalfCentTotalRoundsAwayFromZero) {
    Hoofdscherm& w = openWindow();
    w.ButOpslaanAls()->setEnabled(true);
    const struct {
        const char* betaling;  // beside the cost row of 2,50
        const char* eind;      // after Enter in the opening field at 0,00
        const char* begin;     // after Enter in the closing field at 0,00
    } gevallen[] = {{"2,625", "0,13", "-0,13"}, {"2,375", "-0,13", "0,13"}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.betaling);
        tabel({"", g.betaling, {}, {}, nullptr, 0});
        ASSERT_EQ(std::abs(Conversie::dTotaal), 0.125);
        for (const bool inBegin : {true, false}) {
            recorder.messages.clear();
            dialogs.saves.clear();
            QLineEdit* veld = inBegin ? w.TBbeginsaldo() : w.TBeindsaldo();
            (inBegin ? w.TBeindsaldo() : w.TBbeginsaldo())->setText(u8(kAnders));
            veld->setText(QStringLiteral("0,00"));
            QTest::keyClick(veld, Qt::Key_Return);
            EXPECT_EQ(w.TBbeginsaldo()->text(), u8(inBegin ? "0,00" : g.begin));
            EXPECT_EQ(w.TBeindsaldo()->text(), u8(inBegin ? g.eind : "0,00"));
            w.ButOpslaanAls()->click();
            EXPECT_TRUE(recorder.messages.empty()) << recorder.messages[0].text.toStdString();
            EXPECT_EQ(dialogs.saves.size(), 1u) << "the save check refused what Enter wrote";
        }
    }
}

// A refusal in a real message box closed with Return, in either field: the box takes the press, the
// release comes back to the field, and the next Enter in either field computes the other one.
TEST_F(BalanceFieldsTest, TheFirstEnterAfterAMessageBoxCounts) {
    Hoofdscherm& w = openWindow();
    WidgetDialogs echt;
    GuiHost gui(echt);
    setHost(&gui);
    Conversie::dTotaal = 2.5;
    const struct {
        QLineEdit* geweigerd;  // where the refused text is typed
        QLineEdit* daarna;     // where the next Enter goes
    } cases[] = {{w.TBbeginsaldo(), w.TBbeginsaldo()},
                 {w.TBbeginsaldo(), w.TBeindsaldo()},
                 {w.TBeindsaldo(), w.TBeindsaldo()},
                 {w.TBeindsaldo(), w.TBbeginsaldo()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geweigerd->objectName().toStdString() + " then " + c.daarna->objectName().toStdString());
        w.TBbeginsaldo()->setText(QStringLiteral("1.000"));
        w.TBeindsaldo()->setText(QStringLiteral("1.000"));
        c.geweigerd->setFocus();
        int dozen = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            ++dozen;
            EXPECT_TRUE(box->text().contains(QStringLiteral("1.000"))) << box->text().toStdString();
            // The box's default button takes the press, as it has the focus on a desktop.
            QWidget* knop = box->defaultButton();
            QTest::keyPress(knop ? knop : static_cast<QWidget*>(box), Qt::Key_Return);
        });
        poll.start();
        QTest::keyClick(c.geweigerd, Qt::Key_Return);
        ASSERT_EQ(dozen, 1);
        // The release of the Return that closed the box, in the field that has the focus again.
        QTest::keyRelease(c.geweigerd, Qt::Key_Return);
        EXPECT_EQ(dozen, 1) << "the release that closed the box refused again";

        c.daarna->setFocus();
        c.daarna->setText(QStringLiteral("5"));
        QTest::keyClick(c.daarna, Qt::Key_Return);
        poll.stop();
        EXPECT_EQ(dozen, 1);
        const bool begin = c.daarna == w.TBbeginsaldo();
        EXPECT_EQ(w.TBbeginsaldo()->text(), begin ? QStringLiteral("5,00") : QStringLiteral("2,50"));
        EXPECT_EQ(w.TBeindsaldo()->text(), begin ? QStringLiteral("7,50") : QStringLiteral("5,00"));
    }
    setHost(&recorder);
}
