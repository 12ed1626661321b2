// The conversion option windows: currency conversion, statement number and description filter words.
#include "banking/ConverteerValuta.h"
#include "core/Conversie.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"
#include "settings/IniFile.h"
#include "settings/SettingsDatabase.h"
#include "tests/ui/windows/AccountWindowsFixture.h"
#include "ui/windows/TekstTabelModel.h"
#include "ui/windows/WindowCURconversion.h"
#include "ui/windows/WindowWordsFilter.h"
#include "ui/windows/WindowsAfschriftnrINST.h"

#include <QRadioButton>
#include <QTableView>

using namespace Conversie;

// --- Currency conversion window --------------------------------------------------------------------

class CurrencyWindowTest : public AccountWindowsTest {
protected:
    // Opens the window through the conversion's question and lets `act` work in it.
    ValutaKeuze choose(const std::function<void(WindowCURconversion*)>& act) {
        // kies() blocks in the modal window, so the work is queued first and runs in that window's
        // event loop. `act` is copied into the timer, but what it captured by reference belongs to
        // the calling test, which is still waiting then.
        QTimer::singleShot(0, [act] {
            auto* w = qobject_cast<WindowCURconversion*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            act(w);
            // A refusal or an action without OK leaves the window open. Closing it here is what
            // lets kies() return, as a choice that was not accepted.
            if (w->isVisible()) w->close();
        });
        VensterValutaKeuze venster;
        return venster.kies();
    }
};

TEST_F(CurrencyWindowTest, OkChecksAnEcbChoiceAndTakesAFixedRateAsTyped) {
    // Each row is a source currency, the user's input and the outcome. With the ECB rate, one side
    // must be EUR and the other a known currency: EUR to USD passes, GBP to PLN does not. A fixed
    // rate only has to be above zero, and even an empty target is accepted. `message` is the
    // number of a text; after "292:" follows the word that replaces XXX in it.
    const struct {
        const char* bron;
        bool ecb;
        const char* koers;  // nullptr: the field as designed
        const char* doel;
        bool accepted;
        const char* message;  // the refusal shown
        const char* doelNa;
        double koersNa;
    } cases[] = {
        {"EUR", true, nullptr, "USD", true, "", "USD", 1.0},
        {"USD", true, nullptr, "EUR", true, "", "EUR", 1.0},
        {"EUR", true, nullptr, "usd", true, "", "USD", 1.0},
        {"EUR", true, nullptr, " gbp ", true, "", "GBP", 1.0},
        {"usd", true, nullptr, "EUR", true, "", "EUR", 1.0},
        {"GBP", true, nullptr, "PLN", false, "293", "", 0},
        {"EUR", true, nullptr, "EUR", false, "292:EUR", "", 0},
        {"EUR", true, nullptr, "XYZ", false, "292:XYZ", "", 0},
        {"EUR", true, nullptr, "", false, "292:", "", 0},
        {"EUR", false, "1,25", "USD", true, "", "USD", 1.25},
        {"GBP", false, "1,25", "PLN", true, "", "PLN", 1.25},
        {"EUR", false, "1,25", "", true, "", "", 1.25},
        {"EUR", false, "0,5,1", "usd", true, "", "USD", 0.5},
        {"EUR", false, "0", "USD", false, "470", "", 0},
        {"EUR", false, "-2", "USD", false, "470", "", 0},
        {"EUR", false, "koers", "USD", false, "470", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bron) + (c.ecb ? " ECB " : " fixed ") + (c.koers ? c.koers : "") + " " + c.doel);
        sValuta = QString::fromUtf8(c.bron);
        recorder.messages.clear();
        bool stayedOpen = false;
        const ValutaKeuze k = choose([&](WindowCURconversion* w) {
            // The box starts ticked, so one click switches to the fixed rate and enables the rate
            // field.
            if (!c.ecb) w->CBuseECB()->click();
            if (c.koers) w->TFkoers()->setText(QString::fromUtf8(c.koers));
            w->CBtargetCUR()->setEditText(QString::fromUtf8(c.doel));
            w->PBOK()->click();
            // Noted inside the action, because choose closes a window that is still open straight
            // afterwards.
            stayedOpen = w->isVisible();
        });
        EXPECT_EQ(k.bAkkoord, c.accepted);
        EXPECT_EQ(stayedOpen, !c.accepted);
        // The window itself writes nothing; the conversion does, once it succeeded.
        EXPECT_EQ(sValuta, QString::fromUtf8(c.bron));
        if (c.accepted) {
            EXPECT_TRUE(recorder.messages.empty());
            EXPECT_EQ(k.bKoersECB, c.ecb);
            EXPECT_EQ(k.sDoelValuta, QString::fromUtf8(c.doelNa));
            // An ECB choice carries 1.0 here. For a typed rate the comma is the decimal sign, and
            // "0,5,1" is read as 0.5, up to the second comma.
            EXPECT_DOUBLE_EQ(k.dKoers, c.koersNa);
            continue;
        }
        ASSERT_EQ(recorder.messages.size(), 1u);
        const QString m = QString::fromUtf8(c.message);
        if (m.startsWith(QStringLiteral("292:"))) {
            // Guards the comparison: if the text had no XXX, the replacement would do nothing and
            // the missing word would go unnoticed.
            ASSERT_TRUE(sTaalTeksten[292].contains(QStringLiteral("XXX")));
            EXPECT_EQ(recorder.messages[0].text, QString(sTaalTeksten[292]).replace(QStringLiteral("XXX"), m.mid(4)));
        } else {
            EXPECT_EQ(recorder.messages[0].text, sTaalTeksten[m.toInt()]);
        }
        settle();
    }
}

TEST_F(CurrencyWindowTest, OpensAsDesignedEveryTimeAndItsCloseBoxConvertsNothing) {
    sValuta = QStringLiteral("EUR");
    // The first opening leaves another rate and target behind; the second must show the designed
    // values again and not those.
    for (int opening = 0; opening < 2; ++opening) {
        const ValutaKeuze k = choose([](WindowCURconversion* w) {
            EXPECT_TRUE(w->CBuseECB()->isChecked());
            EXPECT_FALSE(w->TFkoers()->isEnabled());
            EXPECT_EQ(w->TFkoers()->text(), QStringLiteral("1,0"));
            EXPECT_EQ(w->CBtargetCUR()->currentText(), QStringLiteral("EUR"));
            QStringList rows;
            for (int i = 0; i < w->CBtargetCUR()->count(); ++i) rows << w->CBtargetCUR()->itemText(i);
            EXPECT_EQ(rows, QStringList({"EUR", "USD", "GBP", "PLN"}));
            EXPECT_TRUE(w->CBtargetCUR()->isEditable());
            // A completer could turn typed text into one of the listed currencies, which would
            // hide what the user really entered.
            EXPECT_EQ(w->CBtargetCUR()->completer(), nullptr);
            // The box switches the rate field; its text stays.
            w->CBuseECB()->click();
            EXPECT_TRUE(w->TFkoers()->isEnabled());
            w->TFkoers()->setText(QStringLiteral("3,5"));
            w->CBuseECB()->click();
            EXPECT_FALSE(w->TFkoers()->isEnabled());
            EXPECT_EQ(w->TFkoers()->text(), QStringLiteral("3,5"));
            w->CBtargetCUR()->setEditText(QStringLiteral("USD"));
        });
        // The action never presses OK, so choose closes the window and the choice counts as not
        // accepted.
        EXPECT_FALSE(k.bAkkoord);
        settle();
    }

    // Through the conversion: the close box leaves table, balance and currency as they were.
    iAantalTransacties = 1;
    // One transaction with description, balance and total, so that a change to any of these by a
    // cancelled conversion is noticed.
    ZetBedragEnTeken(1, QStringLiteral("100,00"), QStringLiteral("C"));
    sOmschr.set(1, QStringLiteral("Hotel"));
    sSaldo = QStringLiteral("-40,00");
    dTotaal = 100.0;
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<WindowCURconversion*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->CBuseECB()->click();
        w->TFkoers()->setText(QStringLiteral("2"));
        w->CBtargetCUR()->setEditText(QStringLiteral("USD"));
        w->close();
    });
    VensterValutaKeuze venster;
    EXPECT_FALSE(ConverteerValuta(venster).bOmgezet);
    EXPECT_EQ(sBedrag[1], QStringLiteral("100,00"));
    EXPECT_EQ(sOmschr[1], QStringLiteral("Hotel"));
    EXPECT_EQ(sSaldo, QStringLiteral("-40,00"));
    EXPECT_EQ(sValuta, QStringLiteral("EUR"));
    // An exact comparison is right here: the value must be untouched, not merely close.
    EXPECT_EQ(dTotaal, 100.0);
    EXPECT_TRUE(recorder.messages.empty());

    // Accepted, a typed "usd" is stored as "USD".
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<WindowCURconversion*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->CBuseECB()->click();
        w->TFkoers()->setText(QStringLiteral("2"));
        w->CBtargetCUR()->setEditText(QStringLiteral("usd"));
        w->PBOK()->click();
    });
    // Runs on the same table, which the cancelled attempt left unchanged. The amount is divided by
    // the rate: 100,00 at rate 2 gives 50,00.
    EXPECT_TRUE(ConverteerValuta(venster).bOmgezet);
    EXPECT_EQ(sValuta, QStringLiteral("USD"));
    EXPECT_EQ(sBedrag[1], QStringLiteral("50,00"));
}

TEST_F(CurrencyWindowTest, TextsPlacementAndScreenshot) {
    sValuta = QStringLiteral("EUR");
    // NL comes last, so the screenshot is taken in Dutch and that language stays set after the
    // loop.
    for (const char* language : {"EN", "DE", "FR", "NL"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        choose([&](WindowCURconversion* w) {
            EXPECT_EQ(w->size(), QSize(468, 258));
            // Equal minimum and maximum sizes mean that the user cannot resize the window.
            EXPECT_EQ(w->minimumSize(), w->maximumSize());
            // 100 + (1000 - 468) / 2 = 366; 50 + (700 - 258) / 2 = 271.
            EXPECT_EQ(w->pos(), QPoint(366, 271));
            EXPECT_EQ(w->windowTitle(), sTaalTeksten[210]);
            EXPECT_EQ(w->CBuseECB()->text(), sTaalTeksten[291]);
            EXPECT_EQ(w->PBOK()->text(), sTaalTeksten[102]);
            EXPECT_EQ(w->LBkoers()->text(), sTaalTeksten[211]);
            EXPECT_EQ(w->LBdoelCUR()->text(), sTaalTeksten[212]);
            EXPECT_EQ(w->LBuitleg()->text(), sTaalTeksten[221]);
            // Neither property may be set, or Return in a field would press OK.
            EXPECT_FALSE(w->PBOK()->autoDefault() || w->PBOK()->isDefault());
            expectTextsFit(w);
            if (QStringLiteral("NL") == QLatin1String(language))
                saveScreenshot(*w, QStringLiteral("WindowCURconversion"));
        });
        settle();
    }
}

// --- Statement-number window ---------------------------------------------------------------------

class StatementNumberWindowTest : public AccountWindowsTest {
protected:
    // Runs the dialog modally with `act` as the user and returns its result. The static_cast holds
    // because the dialog passed to the action is the instance given on this line.
    int open(const std::function<void(WindowsAfschriftnrINST*)>& act) {
        return runModal(WindowsAfschriftnrINST::ImplicitInstance(),
                        [act](QDialog* d) { act(static_cast<WindowsAfschriftnrINST*>(d)); });
    }
    static QString stored(const char* tag) { return sGetAlgemeen(QString::fromLatin1(tag)); }
    // Counts the rows of a setting, since reading its value alone would not show that saving added
    // a second row instead of replacing the first.
    int rows(const char* tag) {
        return count(QStringLiteral("SELECT count(*) FROM Algemeen WHERE Tag = '%1'").arg(tag).toUtf8().constData());
    }
};

TEST_F(StatementNumberWindowTest, ShowsTheStoredValuesAndOkStoresWhatIsShown) {
    // Stored number and type, what the window shows for them and the type saved by OK. A missing
    // or empty number shows as "0"; other text is shown unchanged, even " 12 " and "abc". A type
    // of "A" in either case means automatic, anything else becomes "G" when saved.
    const struct {
        const char* nummer;  // nullptr: no row
        const char* soort;
        const char* shown;
        bool auto_;
        const char* storedType;
    } cases[] = {
        {nullptr, nullptr, "0", false, "G"},
        {"", "", "0", false, "G"},
        {"17", "A", "17", true, "A"},
        {"17", "a", "17", true, "A"},  // the numbering reads "a" as automatic too
        {"5", "g", "5", false, "G"},
        {" 12 ", "X", " 12 ", false, "G"},
        {"abc", "G", "abc", false, "G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nummer ? c.nummer : "(none)");
        // Clears the settings of the previous case, so that nullptr really means that no row
        // exists.
        exec("DELETE FROM Algemeen");
        if (c.nummer) {
            ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QString::fromUtf8(c.nummer)));
        }
        if (c.soort) {
            ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QString::fromUtf8(c.soort)));
        }
        QString shown;
        bool automatic = false;
        const int result = open([&](WindowsAfschriftnrINST* w) {
            shown = w->TFgetal()->text();
            automatic = w->RBautonummering()->isChecked();
            // The two buttons exclude each other, so exactly one of them is checked.
            EXPECT_NE(w->RBgelijk()->isChecked(), automatic);
            w->ButOK()->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(automatic, c.auto_);
        // OK saves the text as shown: a setting that was missing or empty is stored as "0" from
        // here on.
        EXPECT_EQ(stored("AFSCHRNR"), QString::fromUtf8(c.shown));
        EXPECT_EQ(stored("AFSCHRNRTYPE"), QString::fromUtf8(c.storedType));
        EXPECT_EQ(rows("AFSCHRNR"), 1);
        EXPECT_EQ(rows("AFSCHRNRTYPE"), 1);
        settle();
    }
}

TEST_F(StatementNumberWindowTest, ChangesAreStoredByOkOnly) {
    open([](WindowsAfschriftnrINST* w) {
        w->TFgetal()->setText(QString());
        w->RBautonummering()->click();
        EXPECT_FALSE(w->RBgelijk()->isChecked());
        w->ButOK()->click();
    });
    EXPECT_EQ(rows("AFSCHRNR"), 1);
    // A number emptied by the user is stored empty. The "0" is put in when the window opens, not
    // when it saves.
    EXPECT_EQ(stored("AFSCHRNR"), QString());
    EXPECT_EQ(stored("AFSCHRNRTYPE"), QStringLiteral("A"));
    settle();

    // An emptied number shows as "0"; the close box keeps what is stored.
    open([](WindowsAfschriftnrINST* w) {
        EXPECT_EQ(w->TFgetal()->text(), QStringLiteral("0"));
        w->TFgetal()->setText(QStringLiteral("99"));
        // No OK follows, so neither the new number nor the other type may reach the settings.
        w->RBgelijk()->click();
    });
    EXPECT_EQ(stored("AFSCHRNR"), QString());
    EXPECT_EQ(stored("AFSCHRNRTYPE"), QStringLiteral("A"));
    settle();

    // Without a usable database the window still opens with "0" and closes with OK.
    loseKey();
    const int result = open([](WindowsAfschriftnrINST* w) {
        EXPECT_EQ(w->TFgetal()->text(), QStringLiteral("0"));
        EXPECT_TRUE(w->RBgelijk()->isChecked());
        w->ButOK()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(StatementNumberWindowTest, TextsPlacementAndScreenshot) {
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("42")));
    for (const char* language : {"EN", "DE", "FR", "NL"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        open([&](WindowsAfschriftnrINST* w) {
            EXPECT_EQ(w->size(), QSize(464, 181));
            // 100 + (1000 - 464) / 2 = 368; 50 + 519 / 2 = 309.5, truncated.
            EXPECT_EQ(w->pos(), QPoint(368, 309));
            EXPECT_EQ(w->windowTitle(), sTaalTeksten[124]);
            EXPECT_EQ(w->LBnummer()->text(), sTaalTeksten[184]);
            EXPECT_EQ(w->RBgelijk()->text(), sTaalTeksten[185]);
            EXPECT_EQ(w->RBautonummering()->text(), sTaalTeksten[186]);
            EXPECT_EQ(w->ButOK()->text(), QStringLiteral("OK"));
            EXPECT_FALSE(w->ButOK()->autoDefault() || w->ButOK()->isDefault());
            expectTextsFit(w);
            // The text must fit in the width less 22 pixels, which leaves room for the round
            // indicator beside it.
            for (QRadioButton* r : {w->RBgelijk(), w->RBautonummering()})
                EXPECT_LE(r->fontMetrics().horizontalAdvance(r->text()), r->width() - 22) << r->text().toStdString();
            if (QStringLiteral("NL") == QLatin1String(language))
                saveScreenshot(*w, QStringLiteral("WindowsAfschriftnrINST"));
        });
        settle();
    }
    // A main window at left -100, 565 wide: -100 + 101 / 2 = -49.5, truncated toward zero.
    main->setGeometry(-100, 50, 565, 700);
    // 565 - 464 = 101 makes the offset a half. Rounding down would give -50, so -49 tells the two
    // apart.
    open([](WindowsAfschriftnrINST* w) { EXPECT_EQ(w->pos().x(), -49); });
}

// --- Description filter words window ---------------------------------------------------------------

class FilterWordsWindowTest : public AccountWindowsTest {
protected:
    // Same arrangement as for the statement number: the action works in the modal dialog and the
    // dialog's result is returned.
    int open(const std::function<void(WindowWordsFilter*)>& act) {
        return runModal(WindowWordsFilter::ImplicitInstance(),
                        [act](QDialog* d) { act(static_cast<WindowWordsFilter*>(d)); });
    }
    static QString stored() { return sINIlees(QStringLiteral("FILTERDESC"), 1); }
    // Types a word and presses the add button. The field keeps its text afterwards, so pressing
    // the button again adds the same word once more.
    static void add(WindowWordsFilter* w, const QString& word) {
        w->TFtoevoegen()->setText(word);
        w->PBadd()->click();
    }
};

TEST_F(FilterWordsWindowTest, TheStoredWordsRoundTripThroughTheList) {
    // The words are stored as one text with a bar between them. Empty words in the middle or at
    // the end and surrounding spaces survive, but an empty setting gives no rows, not one empty
    // row.
    const struct {
        const char* before;
        QStringList rows;
    } cases[] = {
        {"a||b", {"a", "", "b"}},
        {"Rente|Kosten", {"Rente", "Kosten"}},
        {" spatie |x|", {" spatie ", "x", ""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_TRUE(INIschrijf(QStringLiteral("FILTERDESC"), 1, QString::fromUtf8(c.before), false));
        QStringList rows;
        open([&](WindowWordsFilter* w) {
            rows = w->woorden();
            EXPECT_TRUE(w->TFtoevoegen()->text().isEmpty());
            w->PBOK()->click();
        });
        EXPECT_EQ(rows, c.rows);
        // Pressing OK without a change must write back exactly what was there.
        EXPECT_EQ(stored(), QString::fromUtf8(c.before));
        settle();
    }
}

TEST_F(FilterWordsWindowTest, AddDeleteAndOk) {
    INIschrijf(QStringLiteral("FILTERDESC"), 1, QStringLiteral("a"), false);
    open([](WindowWordsFilter* w) {
        add(w, QString());  // nothing
        EXPECT_EQ(w->woorden(), QStringList({"a"}));
        add(w, QStringLiteral("b"));
        EXPECT_EQ(w->TFtoevoegen()->text(), QStringLiteral("b"));
        // The bar separates the stored words, so it is taken out of a new word: this becomes
        // "RenteKosten". A stored bar would split it in two at the next opening.
        add(w, QStringLiteral("Rente|Kosten"));
        // Only bars, so an empty word remains and is still added. The empty field above added
        // nothing, which means the test for emptiness looks at the text before the bars are
        // removed.
        add(w, QStringLiteral("||"));
        w->PBadd()->click();  // the field kept "||": once more
        EXPECT_EQ(w->woorden(), QStringList({"a", "b", "RenteKosten", "", ""}));
        // No row selected: nothing goes.
        w->LBfilter()->clearSelection();
        // Delete without a selection must not fall back on the first or the current row.
        w->PBdelete()->click();
        EXPECT_EQ(w->model()->rowCount(), 5);
        // Row 2 is "RenteKosten". Once it is gone, row 3 is the last of the two empty words, so
        // one empty word stays behind at row 2.
        w->LBfilter()->selectRow(2);
        w->PBdelete()->click();
        w->LBfilter()->selectRow(3);
        w->PBdelete()->click();
        add(w, QStringLiteral("c "));
        EXPECT_EQ(w->woorden(), QStringList({"a", "b", "", "c "}));
        // Removes that remaining empty word, which leaves a, b and "c ", with the space at the end
        // kept.
        w->LBfilter()->selectRow(2);
        w->PBdelete()->click();
        w->PBOK()->click();
    });
    EXPECT_EQ(stored(), QStringLiteral("a|b|c "));
    settle();

    // Rows a, b and c store a|b|c; no rows store an empty value and the key stays.
    INIschrijf(QStringLiteral("FILTERDESC"), 1, QStringLiteral("a|b"), false);
    open([](WindowWordsFilter* w) {
        add(w, QStringLiteral("c"));
        w->PBOK()->click();
    });
    EXPECT_EQ(stored(), QStringLiteral("a|b|c"));
    settle();
    open([](WindowWordsFilter* w) {
        // The rows below move up after each deletion, so deleting row 0 three times empties the
        // list.
        for (int i = 0; i < 3; ++i) {
            w->LBfilter()->selectRow(0);
            w->PBdelete()->click();
        }
        w->PBOK()->click();
    });
    EXPECT_EQ(stored(), QString());
    // An empty value alone could also mean that the key was removed, so the list of keys is
    // checked as well.
    EXPECT_TRUE(sINIsleutels(1).contains(QStringLiteral("FILTERDESC|")));
}

TEST_F(FilterWordsWindowTest, CancelAndTheCloseBoxStoreNothing) {
    INIschrijf(QStringLiteral("FILTERDESC"), 1, QStringLiteral("rente|kosten"), false);
    // In the second pass the action leaves the dialog open, which makes it end through its close
    // box.
    for (bool cancelButton : {true, false}) {
        SCOPED_TRACE(cancelButton);
        const int result = open([&](WindowWordsFilter* w) {
            add(w, QStringLiteral("nieuw"));
            w->LBfilter()->selectRow(0);
            w->PBdelete()->click();
            if (cancelButton) w->PBcancel()->click();
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(stored(), QStringLiteral("rente|kosten"));
        settle();
    }
    // Opens the window once more: the abandoned changes must not have stayed in the list either.
    open([](WindowWordsFilter* w) { EXPECT_EQ(w->woorden(), QStringList({"rente", "kosten"})); });
}

TEST_F(FilterWordsWindowTest, TextsPlacementAndScreenshot) {
    INIschrijf(QStringLiteral("FILTERDESC"), 1, QStringLiteral("Omschrijving:|IBAN:|Kenmerk:|Machtiging ID:"), false);
    for (const char* language : {"EN", "DE", "FR", "NL"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        open([&](WindowWordsFilter* w) {
            EXPECT_EQ(w->size(), QSize(396, 322));
            // 100 + (1000 - 396) / 2 = 402; 50 + (700 - 322) / 2 = 239.
            EXPECT_EQ(w->pos(), QPoint(402, 239));
            EXPECT_EQ(w->windowTitle(), sTaalTeksten[116]);
            EXPECT_EQ(w->Label1()->text(), sTaalTeksten[116]);
            EXPECT_EQ(w->PBadd()->text(), sTaalTeksten[105]);
            EXPECT_EQ(w->PBdelete()->text(), sTaalTeksten[104]);
            EXPECT_EQ(w->PBcancel()->text(), sTaalTeksten[103]);
            EXPECT_EQ(w->PBOK()->text(), sTaalTeksten[102]);
            // Checks each button in the window, so a button added later is covered too.
            for (QPushButton* b : w->findChildren<QPushButton*>()) EXPECT_FALSE(b->autoDefault() || b->isDefault());
            expectTextsFit(w);
            if (QStringLiteral("NL") == QLatin1String(language)) saveScreenshot(*w, QStringLiteral("WindowWordsFilter"));
        });
        settle();
    }
    // An odd difference: 100 + (801 - 396) / 2 = 302.5, set as 302.
    main->setGeometry(100, 50, 801, 700);
    open([](WindowWordsFilter* w) { EXPECT_EQ(w->pos().x(), 302); });
}
