/*
 * Drives the IBAN generator dialog through its own buttons and checks the number it shows, what it
 * hands back and where it stands. The fixture's open() runs the dialog modally while a callback
 * acts on it; the result code returns through open(), the answer through the shared string
 * sSelectieResultaat. That string outlives the dialog, so the hand-back test presets it before a
 * run and reads it afterwards.
 */
#include "tests/ui/windows/AccountWindowsFixture.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/WindowGenerateIBAN.h"

using namespace Conversie;

class GenerateIbanWindowTest : public AccountWindowsTest {
protected:
    // The static_cast relies on runModal passing the callback the same dialog it was given.
    int open(const std::function<void(WindowGenerateIBAN*)>& act) {
        return runModal(WindowGenerateIBAN::ImplicitInstance(),
                        [act](QDialog* d) { act(static_cast<WindowGenerateIBAN*>(d)); });
    }
};

TEST_F(GenerateIbanWindowTest, GenerateShowsTheIngIbanOfTheTypedNumber) {
    // The number is padded with zeros to ten digits and an empty field counts as 0. The check
    // digits are 98 minus the remainder by 97 of the rearranged IBAN: remainder 78 gives 20 for
    // 1234567, remainder 43 gives 55 for 0.
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "NL20INGB0001234567"},
        {"123456789", "NL69INGB0123456789"},
        {"", "NL55INGB0000000000"},
        {"0", "NL55INGB0000000000"},
    };
    open([&](WindowGenerateIBAN* w) {
        for (const auto& [number, iban] : cases) {
            w->TFnummer()->setText(QString::fromLatin1(number));
            w->PBgenereer()->click();
            EXPECT_EQ(w->TFuitkomst()->text(), QString::fromLatin1(iban)) << number;
        }
        EXPECT_TRUE(w->TFuitkomst()->isReadOnly());
    });
}

TEST_F(GenerateIbanWindowTest, OkHandsBackTheLastIbanShownAndEveryOtherCloseCancels) {
    struct Case {
        const char* how;
        std::function<void(WindowGenerateIBAN*)> act;
        int result;
        QString answer;
    };
    const Case cases[] = {
        {"ok after generating, number changed since",
         [](WindowGenerateIBAN* w) {
             w->TFnummer()->setText(QStringLiteral("1234567"));
             w->PBgenereer()->click();
             // The 7 is typed but never generated, so OK must still answer with the IBAN shown for
             // 1234567.
             w->TFnummer()->setText(QStringLiteral("7"));
             w->PBok()->click();
         },
         QDialog::Accepted, QStringLiteral("NL20INGB0001234567")},
        {"ok before generating", [](WindowGenerateIBAN* w) { w->PBok()->click(); }, QDialog::Accepted, QString()},
        {"cancel", [](WindowGenerateIBAN* w) { w->PBannuleren()->click(); }, QDialog::Rejected, kGeannuleerd},
        {"close box after generating",
         [](WindowGenerateIBAN* w) {
             w->TFnummer()->setText(QStringLiteral("1234567"));
             // The callback ends with the dialog still open, so closing it is left to runModal and
             // the generated IBAN must be dropped.
             w->PBgenereer()->click();
         },
         QDialog::Rejected, kGeannuleerd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // What an earlier pick list left never comes back as the generator's answer.
        sSelectieResultaat = QStringLiteral("EUR");
        EXPECT_EQ(open(c.act), c.result);
        EXPECT_EQ(sSelectieResultaat, c.answer);
        settle();
    }
    // A new opening starts with both fields empty.
    open([](WindowGenerateIBAN* w) {
        EXPECT_EQ(w->TFnummer()->text(), QString());
        EXPECT_EQ(w->TFuitkomst()->text(), QString());
    });
}

TEST_F(GenerateIbanWindowTest, PlacementTruncatesTowardZero) {
    struct Case {
        QRect main;
        QPoint pos;
    };
    // The dialog is 404 by 230. In the first case x is 100 + (1000 - 404) / 2 = 398 and y is 50 +
    // (700 - 230) / 2 = 285. The other two give x = -51.5 and -10.5, which become -51 and -10;
    // rounding down would give -52 and -11.
    const Case cases[] = {
        {{100, 50, 1000, 700}, {398, 285}},
        {{0, 50, 301, 700}, {-51, 285}},
        {{-10, 50, 403, 700}, {-10, 285}},
    };
    for (const Case& c : cases) {
        main->setGeometry(c.main);
        open([&](WindowGenerateIBAN* w) {
            EXPECT_EQ(w->size(), QSize(404, 230));
            EXPECT_EQ(w->pos(), c.pos);
        });
        settle();
    }
}

TEST_F(GenerateIbanWindowTest, ScreenshotAndTextsFitInEveryLanguage) {
    for (const char* language : {"EN", "DE", "FR", "NL"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        open([&](WindowGenerateIBAN* w) {
            EXPECT_EQ(w->windowTitle(), sTaalTeksten[268]);
            EXPECT_EQ(w->LBuitleg()->text(), sTaalTeksten[266]);
            expectTextsFit(w);
            w->TFnummer()->setText(QStringLiteral("1234567"));
            w->PBgenereer()->click();
            if (QStringLiteral("NL") == QLatin1String(language)) saveScreenshot(*w, QStringLiteral("WindowGenerateIBAN"));
        });
        settle();
    }
}
