/*
 * Takes a picture of ten windows in each of four languages, forty in all, with realistic content
 * in them. Most windows get that content from static fields of Conversie and DatepickData, which
 * are filled before ImplicitInstance() is called; two have it put into their text field
 * afterwards. Each then goes through shoot(), which closes it before the next is prepared. The
 * only check on a picture is that its file exists, so its looks have to be judged by eye.
 */
#include "core/Conversie.h"
#include "import/LeesBankbestand.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/windows/WindowTest.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/DateInputWindow.h"
#include "ui/windows/DatepickData.h"
#include "ui/windows/Helpinfo.h"
#include "ui/windows/ShowInfotextWindow.h"
#include "ui/windows/TextInputWindow.h"
#include "ui/windows/Updatebeschikbaar.h"
#include "ui/windows/WindowDatepick.h"
#include "ui/windows/WindowEdit.h"
#include "ui/windows/WindowMessage.h"
#include "ui/windows/WindowSelectGeneral.h"
#include "ui/windows/info.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <QFile>

class ScreenshotTest : public WindowTest {
protected:
    // Shows a window, lets it paint, and saves what it shows.
    static void shoot(QWidget* w, const QString& name) {
        w->show();
        settle();
        const QString path = saveScreenshot(*w, name);
        // An EXPECT, so that a missing picture does not keep the window from being closed or the
        // remaining ones from being shot.
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        w->close();
        settle();
    }
};

TEST_F(ScreenshotTest, EveryWindowInEveryLanguage) {
    Conversie::sProgrammaVersie = QStringLiteral("2.09");
    for (const char* taal : {"NL", "EN", "DE", "FR"}) {
        // Set before the round's first window is requested; the same code ends the picture names,
        // as in "WindowEdit-DE".
        setLanguage(taal);
        const QString t = QString::fromLatin1(taal);

        Conversie::sDialoogTekst = QStringLiteral("Geef de naam van de tegenpartij");
        Conversie::sDialoogWaarde = QStringLiteral("Bakkerij De Korenschoof B.V.");
        shoot(TextInputWindow::ImplicitInstance(), QStringLiteral("TextInputWindow-") + t);

        // Removes the prompt left by the text input window, as these fields are shared.
        Conversie::sDialoogTekst.clear();
        Conversie::sDialoogWaarde = QStringLiteral(
            "Bank herkend / bank recognized:\r\n{8}{0}{0}C{4}Datum | ING (NL) | D3B1T1X3\r\n\r\nBase64:\r\n"
            "ezh9ezB9ezB9Q3s0fURhdHVtIHwgSU5HIChOTCkgfCBEM0IxVDFYMw==");
        shoot(ShowInfotextWindow::ImplicitInstance(), QStringLiteral("ShowInfotextWindow-") + t);

        auto ds = std::make_shared<Dataset>();
        ds->AddHead(QStringLiteral("ISOCODE"), 4);
        ds->AddHead(QStringLiteral("Valuta"), 1);
        const char* rows[][2] = {{" CHF", " Zwitserse frank"}, {" EUR", " Euro"}, {" GBP", " Pond sterling"},
                                 {" JPY", " Japanse yen"},      {" USD", " Amerikaanse dollar"}};
        // The bound must match the number of rows above; the + 1 is there because dataset rows
        // count from 1.
        for (int r = 0; r < 5; ++r) {
            ds->AddCell(QString::fromUtf8(rows[r][0]), r + 1, 1);
            ds->AddCell(QString::fromUtf8(rows[r][1]), r + 1, 2);
        }
        Conversie::dsSelectie = ds;
        shoot(WindowSelectGeneral::ImplicitInstance(), QStringLiteral("WindowSelectGeneral-") + t);

        // A fixed date keeps the picture independent of the day the test runs.
        DatepickData::dtDatum = QDate(2024, 4, 15).startOfDay();
        DatepickData::iLinks = 300;
        DatepickData::iBoven = 300;
        shoot(WindowDatepick::ImplicitInstance(), QStringLiteral("WindowDatepick-") + t);

        Conversie::sDialoogTekst = QStringLiteral("Geef de boekdatum");
        Conversie::sDialoogWaarde = QStringLiteral("2024-03-05");
        shoot(DateInputWindow::ImplicitInstance(), QStringLiteral("DateInputWindow-") + t);

        Updatebeschikbaar* nieuw = Updatebeschikbaar::ImplicitInstance();
        nieuw->TAupdate()->setPlainText(QStringLiteral("Kastrel 2.10\r\n- CAMT.053 versie 001.08\r\n- Snellere import"));
        shoot(nieuw, QStringLiteral("Updatebeschikbaar-") + t);

        WindowEdit* editor = WindowEdit::ImplicitInstance();
        editor->TAedit()->setPlainText(QStringLiteral("[Algemeen]\r\nTAAL=NL\r\nMT940SOORT=5\r\nUPDATE=true\r\n"));
        shoot(editor, QStringLiteral("WindowEdit-") + t);

        shoot(info::ImplicitInstance(), QStringLiteral("info-") + t);
        shoot(Helpinfo::ImplicitInstance(), QStringLiteral("Helpinfo-") + t);

        // Deleted with its contents at the end of each round, so it has to outlive the shoot()
        // that shows the page.
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("nieuws.html"));
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h2>Nieuw in Kastrel 2.10</h2><p>CAMT.053 in versie 001.08 en een snellere import "
                "van Excel-bestanden.</p></body></html>");
        // Closing writes out the buffered text, so the page is complete on disk before the window
        // is requested.
        f.close();
        Conversie::fNieuwsPagina = page;
        Conversie::sNieuwsTitel = QStringLiteral("Nieuws");
        Conversie::bNieuwsNietTonen = true;
        shoot(WindowMessage::ImplicitInstance(), QStringLiteral("WindowMessage-") + t);
        // The page's folder is about to be deleted, and the static path would otherwise keep
        // pointing to it.
        Conversie::fNieuwsPagina.clear();
    }
}
