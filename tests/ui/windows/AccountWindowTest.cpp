/*
 * Operates the window that asks for an account and its currency as a user would: it types, clicks,
 * and reads back the boxes and the global variables through which the window takes and returns its
 * values. Those globals outlive a window, so the tests give them known values before an opening
 * whose effect on them is checked. The window runs modally, which means that the work has to be
 * handed over as a callback, and that the answer to a nested window has to be arranged before the
 * click that opens it. The nested windows are the IBAN generator and the currency pick list.
 */
#include "core/StatementHeader.h"
#include "import/LeesBankbestand.h"
#include "settings/ReferenceData.h"
#include "settings/SettingsDatabase.h"
#include "tests/ui/windows/AccountWindowsFixture.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/WindowGenerateIBAN.h"
#include "ui/windows/WindowSelectGeneral.h"
#include "ui/windows/fBanknrInvoer.h"

#include <QTableView>

using namespace Conversie;

class AccountWindowTest : public AccountWindowsTest {
protected:
    // Opens the window, lets `act` work in it and closes it with its close box when still open.
    int open(const std::function<void(fBanknrInvoer*)>& act) {
        fBanknrInvoer* w = fBanknrInvoer::ImplicitInstance();
        return runModal(w, [act](QDialog* d) { act(static_cast<fBanknrInvoer*>(d)); });
    }
    static QStringList rows(QComboBox* box) {
        QStringList r;
        for (int i = 0; i < box->count(); ++i) r << box->itemText(i);
        return r;
    }
};

TEST_F(AccountWindowTest, OkTakesAValidAccountAndCurrencyAndRefusesTheRestWithText158) {
    struct Case {
        QString account;
        QString currency;
        bool accepted;
        QString storedAccount;
        QString storedCurrency;
    };
    // An account needs at least three characters after its line breaks and outer blanks are
    // removed: "NL9" passes and three blanks do not. The fourth case loses both line breaks but
    // keeps its inner blank. A currency is exactly three letters and is stored in capitals.
    const Case cases[] = {
        {"NL", "EUR", false, {}, {}},
        {"NL9", "EUR", true, "NL9", "EUR"},
        {"   ", "EUR", false, {}, {}},
        {" \r\nNL91 ABNA\r\n0417164300 ", "usd", true, "NL91 ABNA0417164300", "USD"},
        {"NL91ABNA0417164300", "EU", false, {}, {}},
        {"NL91ABNA0417164300", "EURO", false, {}, {}},
        {"NL91ABNA0417164300", "US1", false, {}, {}},
    };
    // With an empty text 158 the comparison of the message below would prove nothing.
    ASSERT_FALSE(sTaalTeksten[158].isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString() + "|" + c.currency.toStdString());
        sBankrekening.clear();
        // A value that no case enters, so it shows that a refusal leaves the stored currency
        // alone.
        sValuta = QStringLiteral("XXX");
        recorder.messages.clear();
        bool stillOpen = false;
        const int result = open([&](fBanknrInvoer* w) {
            w->CBrekeningen()->setEditText(c.account);
            w->CBvaluta()->setEditText(c.currency);
            w->ButOK()->click();
            // Read right after the click: a refusal has to leave the window open, and later the
            // helper closes it in either case.
            stillOpen = w->isVisible();
        });
        EXPECT_EQ(result == QDialog::Accepted, c.accepted);
        EXPECT_EQ(stillOpen, !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(recorder.messages.empty());
            EXPECT_EQ(sBankrekening, c.storedAccount);
            EXPECT_EQ(sValuta, c.storedCurrency);
        } else {
            // Stops here when no message came, because the next line reads the first one.
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.messages[0].text, sTaalTeksten[158]);
            EXPECT_EQ(sBankrekening, QString());
            EXPECT_EQ(sValuta, QStringLiteral("XXX"));
        }
        // An import's question leaves sDialoogWaarde empty.
        EXPECT_EQ(sDialoogWaarde, QString());
        settle();
    }
}

TEST_F(AccountWindowTest, ListsComeFromOneReadAndTheAccountChoosesItsStoredCurrency) {
    storeAccount(QStringLiteral("NL-USD"), 1, QStringLiteral("USD"));
    storeAccount(QStringLiteral("SE-1"), 1, QStringLiteral("SEK"));
    storeAccount(QStringLiteral("GEEN"), 1, QString());
    storeAccount(QStringLiteral("CH-1"), 1, QStringLiteral("CHF"));
    storeAccount(QStringLiteral("JP-1"), 1, QStringLiteral("JPY"));
    // Taken after the accounts are stored, so that only the connections of the window itself are
    // counted.
    const qint64 before = iDatabaseVerbindingen();
    open([&](fBanknrInvoer* w) {
        EXPECT_EQ(rows(w->CBrekeningen()), QStringList({"NL-USD", "SE-1", "GEEN", "CH-1", "JP-1"}));
        EXPECT_EQ(w->CBrekeningen()->currentText(), QString());
        // Seven fixed currencies come first, followed by the stored ones not yet in the list, in
        // the order of the accounts. USD, SEK and CHF are therefore not repeated, and the account
        // without a currency adds the empty entry.
        EXPECT_EQ(rows(w->CBvaluta()), QStringList({"EUR", "USD", "GBP", "ANG", "PLN", "CHF", "SEK", "", "JPY"}));
        EXPECT_EQ(w->CBvaluta()->currentText(), QStringLiteral("EUR"));
        EXPECT_TRUE(w->CBforceVALUTA()->isEnabled());

        struct Step {
            QString account;
            QString currency;  // the currency box afterwards
        };
        // The order matters: an account that is not stored keeps the currency of the step before
        // it, so "onbekend" shows USD only because it follows NL-USD.
        const Step steps[] = {
            {"NL-USD", "USD"},
            {"onbekend", "USD"},  // not stored: the box keeps its text
            {"SE-1", "SEK"},
            {"GEEN", ""},         // stored without a currency: the box is emptied
            {"", ""},
            {" SE-1", ""},        // looked up as typed, not trimmed
        };
        for (const Step& s : steps) {
            w->CBrekeningen()->setEditText(s.account);
            EXPECT_EQ(w->CBvaluta()->currentText(), s.currency) << s.account.toStdString();
        }
        // Index 3 is CH-1, as the list counts from 0. Choosing from the list has to look up the
        // currency just as typing does.
        w->CBrekeningen()->setCurrentIndex(3);  // chosen from the list
        EXPECT_EQ(w->CBvaluta()->currentText(), QStringLiteral("CHF"));
    });
    // Opening and every change of the account text: one connection in all.
    EXPECT_EQ(iDatabaseVerbindingen() - before, 1);
}

TEST_F(AccountWindowTest, OpenedWithTheCurrentAccountItKeepsTheHandedInCurrency) {
    storeAccount(QStringLiteral("NL-USD"), 1, QStringLiteral("USD"));
    // Handing in the account through both variables marks the question as one about the current
    // account, which decides what is prefilled and what is returned.
    sDialoogWaarde = sBankrekening = QStringLiteral("NL-USD");
    sValuta = QStringLiteral("GBP");
    open([&](fBanknrInvoer* w) {
        EXPECT_EQ(w->CBrekeningen()->currentText(), QStringLiteral("NL-USD"));
        // The stored currency is USD. Filling the account box at the opening must not start the
        // lookup that would replace the GBP handed in.
        EXPECT_EQ(w->CBvaluta()->currentText(), QStringLiteral("GBP"));
        // Forcing a currency is offered when the window opens without an account, and not here.
        EXPECT_FALSE(w->CBforceVALUTA()->isEnabled());
        w->CBrekeningen()->setEditText(QStringLiteral("BE68 5390 0754 7034"));
        w->ButOK()->click();
    });
    // Opened this way, the window returns the account in sDialoogWaarde as well, unlike the
    // openings without a current account above.
    EXPECT_EQ(sDialoogWaarde, QStringLiteral("BE68 5390 0754 7034"));
    EXPECT_EQ(sBankrekening, QStringLiteral("BE68 5390 0754 7034"));
    EXPECT_EQ(sValuta, QStringLiteral("GBP"));
    EXPECT_FALSE(bForceerValuta);
}

TEST_F(AccountWindowTest, TheForceBoxSetsTheFilterAndTheCloseBoxStoresNothing) {
    open([](fBanknrInvoer* w) {
        w->CBrekeningen()->setEditText(QStringLiteral("NL91ABNA0417164300"));
        w->CBforceVALUTA()->setChecked(true);
        w->ButOK()->click();
    });
    EXPECT_TRUE(bForceerValuta);
    EXPECT_EQ(sValuta, QStringLiteral("EUR"));

    // Clears what the first opening stored; otherwise the checks below could not tell an old value
    // from a newly stored one.
    bForceerValuta = false;
    sBankrekening.clear();
    sValuta = QStringLiteral("USD");
    const int result = open([](fBanknrInvoer* w) {
        w->CBrekeningen()->setEditText(QStringLiteral("NL91ABNA0417164300"));
        w->CBforceVALUTA()->setChecked(true);
    });
    // Both boxes were filled in, so this shows that only OK stores something.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(sBankrekening, QString());
    EXPECT_EQ(sValuta, QStringLiteral("USD"));
    EXPECT_FALSE(bForceerValuta);
    // Every opening builds a new window: the box starts unticked again.
    open([](fBanknrInvoer* w) { EXPECT_FALSE(w->CBforceVALUTA()->isChecked()); });
}

TEST_F(AccountWindowTest, TheGeneratorFillsTheAccountOnlyWhenClosedWithOk) {
    // This is the account the generator makes from 1234567, with the number padded to ten digits,
    // so that its currency can be found in the last step.
    storeAccount(QStringLiteral("NL20INGB0001234567"), 5, QStringLiteral("CHF"));
    open([&](fBanknrInvoer* w) {
        // The account goes in before the currency, since a change of the account can replace the
        // currency. "eigen" is not stored, so GBP stays.
        w->CBrekeningen()->setEditText(QStringLiteral("eigen"));
        w->CBvaluta()->setEditText(QStringLiteral("GBP"));
        // An answer of an earlier pick is still there; the generator is closed by its close box.
        sSelectieResultaat = QStringLiteral("USD");
        // Has to be set up before the click: the click does not return until the generator is
        // closed.
        answerNextModal([](QDialog* g) { static_cast<WindowGenerateIBAN*>(g)->TFnummer()->setText("99"); });
        w->PBgenereer()->click();
        // An old answer in sSelectieResultaat must not be taken for a result of the generator; the
        // window has to look at how the generator was closed.
        EXPECT_EQ(w->CBrekeningen()->currentText(), QStringLiteral("eigen"));
        EXPECT_EQ(w->CBvaluta()->currentText(), QStringLiteral("GBP"));

        answerNextModal([](QDialog* d) {
            auto* g = static_cast<WindowGenerateIBAN*>(d);
            g->TFnummer()->setText(QStringLiteral("1234567"));
            g->PBgenereer()->click();
            // An account was generated this time, but Cancel still discards it.
            g->PBannuleren()->click();
        });
        w->PBgenereer()->click();
        EXPECT_EQ(w->CBrekeningen()->currentText(), QStringLiteral("eigen"));

        answerNextModal([](QDialog* d) {
            auto* g = static_cast<WindowGenerateIBAN*>(d);
            g->TFnummer()->setText(QStringLiteral("1234567"));
            g->PBgenereer()->click();
            g->PBok()->click();
        });
        w->PBgenereer()->click();
        EXPECT_EQ(w->CBrekeningen()->currentText(), QStringLiteral("NL20INGB0001234567"));
        // The new text looks up the stored currency like any change.
        EXPECT_EQ(w->CBvaluta()->currentText(), QStringLiteral("CHF"));
    });
}

TEST_F(AccountWindowTest, OpensCentredOverTheMainWindowWithItsTextsAndDesignedSize) {
    open([&](fBanknrInvoer* w) {
        EXPECT_EQ(w->size(), QSize(524, 281));
        // 100 + (1000 - 524) / 2 = 338; 50 + (700 - 281) / 2 = 259.5, cut to 259.
        EXPECT_EQ(w->pos(), QPoint(338, 259));
        EXPECT_EQ(w->windowTitle(), sTaalTeksten[155]);
        EXPECT_EQ(w->LBuitleg()->text(), sTaalTeksten[339]);
        EXPECT_EQ(w->PBcur()->text(), sTaalTeksten[239]);
        EXPECT_EQ(w->CBrekeningen()->toolTip(), QStringLiteral("Je kunt hier ook een rekeningnummer typen!"));
        // In a dialog an autoDefault button is pressed by Enter, which would close the window
        // while the user is still typing in a box.
        EXPECT_FALSE(w->ButOK()->autoDefault());
        // Qt gives an editable combo box a completer by default. It could complete a typed account
        // to a stored one, so it is removed.
        EXPECT_EQ(w->CBrekeningen()->completer(), nullptr);
    });
}

TEST_F(AccountWindowTest, ScreenshotAndTextsFitInEveryLanguage) {
    storeAccount(QStringLiteral("NL91ABNA0417164300"), 1, QStringLiteral("EUR"));
    // Dutch comes last, so the screenshot is made in Dutch and that language is still set when the
    // loop ends.
    for (const char* language : {"EN", "DE", "FR", "NL"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        open([&](fBanknrInvoer* w) {
            expectTextsFit(w);
            // Compares the characters. Comparing the two char pointers with == would compare
            // addresses.
            if (QStringLiteral("NL") == QLatin1String(language)) {
                w->CBrekeningen()->setEditText(QStringLiteral("NL91ABNA0417164300"));
                saveScreenshot(*w, QStringLiteral("fBanknrInvoer"));
            }
        });
        settle();
    }
}

// The currency button offers the known currencies in the pick list; the code chosen there goes into
// the currency box, a cancelled pick leaves the box as it was.
TEST_F(AccountWindowTest, TheCurrencyButtonTakesTheCodeChosenInThePickList) {
    Valutacodes::LaadValutacodes();
    // Makes sure that the table was really loaded, since an empty one would leave nothing to pick.
    ASSERT_GT(Valutacodes::sValutaCode.count(), 100);
    struct Case {
        bool pick;
        const char* box;
    };
    for (const Case& c : {Case{true, "USD"}, Case{false, "EUR"}}) {
        SCOPED_TRACE(c.box);
        QString heading, box;
        open([&](fBanknrInvoer* w) {
            w->CBvaluta()->setEditText(QStringLiteral("EUR"));
            // The timer is set before the click and fires inside the event loop of the pick list,
            // when that window is the active modal one. Set after the click, it would come too
            // late, because the click returns only when the pick list is closed.
            QTimer::singleShot(0, [&] {
                auto* pick = qobject_cast<WindowSelectGeneral*>(QApplication::activeModalWidget());
                ASSERT_NE(pick, nullptr);
                QAbstractItemModel* m = pick->LBselectGeneral()->model();
                heading = m->headerData(0, Qt::Horizontal).toString() + u'|' + m->headerData(1, Qt::Horizontal).toString();
                if (!c.pick) {
                    pick->PBannuleren()->click();
                    return;
                }
                // Row 0 of the model is the filter row. The filter "usd" leaves one currency,
                // which then stands in row 1.
                m->setData(m->index(0, 0), QStringLiteral("usd"));
                pick->LBselectGeneral()->selectRow(1);
                pick->PBok()->click();
            });
            w->PBcur()->click();
            // Read while the account window is still open; the comparison follows after it has
            // closed.
            box = w->CBvaluta()->currentText();
        });
        EXPECT_EQ(heading, QStringLiteral("ISOCODE|Valuta"));
        EXPECT_EQ(box, QString::fromLatin1(c.box));
    }
}

TEST_F(AccountWindowTest, ThePickListsCloseBoxKeepsBothBoxesAndOkWithoutARowEmptiesTheCurrency) {
    Valutacodes::LaadValutacodes();
    open([&](fBanknrInvoer* w) {
        w->CBrekeningen()->setEditText(QStringLiteral("NL91ABNA0417164300"));
        w->CBvaluta()->setEditText(QStringLiteral("GBP"));
        // A first pick leaves its answer behind; the second pick list is closed by its close box.
        answerNextModal([](QDialog* d) {
            auto* pick = static_cast<WindowSelectGeneral*>(d);
            // Row 1 is the first currency of the table. Which one that is does not matter here,
            // only that it has three letters.
            pick->LBselectGeneral()->selectRow(1);
            pick->PBok()->click();
        });
        w->PBcur()->click();
        const QString picked = w->CBvaluta()->currentText();
        EXPECT_EQ(picked.size(), 3);
        EXPECT_EQ(sSelectieResultaat, picked);
        // Puts a known text back, so that taking over the old answer in sSelectieResultaat would
        // show.
        w->CBvaluta()->setEditText(QStringLiteral("GBP"));
        // Does nothing in the window, so the helper closes it with its close box.
        answerNextModal([](QDialog*) {});
        w->PBcur()->click();
        EXPECT_EQ(w->CBrekeningen()->currentText(), QStringLiteral("NL91ABNA0417164300"));
        EXPECT_EQ(w->CBvaluta()->currentText(), QStringLiteral("GBP"));

        answerNextModal([](QDialog* d) {
            auto* pick = static_cast<WindowSelectGeneral*>(d);
            // OK without a selected row is an answer too, an empty one, and it empties the
            // currency box; the close box gives no answer and leaves it as it was.
            pick->LBselectGeneral()->clearSelection();
            pick->PBok()->click();
        });
        w->PBcur()->click();
        EXPECT_EQ(w->CBvaluta()->currentText(), QString());
        EXPECT_EQ(w->CBrekeningen()->currentText(), QStringLiteral("NL91ABNA0417164300"));
    });
}
