// The open-and-import command of the main window, on real bank files with scripted file dialogs.
#include "core/Meldingen.h"
#include "core/StatementHeader.h"
#include "import/Invoerbestand.h"
#include "settings/OptionSettings.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/main/ImportSaveFixture.h"
#include "ui/main/GuiHost.h"
#include "ui/windows/ManueelRasterModel.h"
#include "ui/windows/WindowMANUALimport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <string>
#include <optional>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

TEST_F(ImportSaveTest, OpeningAFileImportsItAndFillsBothBalances) {
    const struct {
        const char* file;
        std::optional<double> storedBalance;  // none: the account is not stored
        const char* begin;
        const char* eind;
        bool message160;
    } cases[] = {
        // The file gives its opening balance, 1000,00, and the rows total +250,50.
        {"rabo-begin.csv", std::nullopt, "1000,00", "1250,50", true},
        // The file gives its closing balance, 1000,00, and the rows total -250,50.
        {"wise-min.csv", std::nullopt, "1250,50", "1000,00", true},
        // No balance in the file: none at all, or the stored one.
        {"ing-geen-saldo.csv", std::nullopt, "", "250,50", true},
        {"ing-geen-saldo.csv", -15.5, "-15,50", "235,00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.storedBalance) storeAccount("NL91ABNA0417164300", *c.storedBalance, "N", "231231");
        recorder.messages.clear();
        recorder.accountAnswers.push_back({QStringLiteral("NL91ABNA0417164300"), QStringLiteral("EUR")});
        dialogs.opens.clear();
        errorWindows.clear();

        open(c.file);
        Hoofdscherm& w = window();
        EXPECT_EQ(w.TBbeginsaldo()->text(), u8(c.begin));
        EXPECT_EQ(w.TBeindsaldo()->text(), u8(c.eind));
        EXPECT_EQ(w.TBimpbestand()->toPlainText(), QDir::toNativeSeparators(fixture(c.file)));
        EXPECT_TRUE(saveControls(true));
        EXPECT_TRUE(w.Bimpselectbestand()->isEnabled());
        EXPECT_EQ(Conversie::iAantalTransacties, 2);
        EXPECT_EQ(messages().contains(tekst(160)), c.message160) << messages().join(u'|').toStdString();
        EXPECT_FALSE(messages().contains(tekst(161)));
        EXPECT_TRUE(errorWindows.empty()) << "nothing was logged";
        ASSERT_EQ(dialogs.opens.size(), 1u);
        EXPECT_FALSE(dialogs.opens[0].selectButtonEnabled) << "the select button is off while the command runs";
    }
    EXPECT_FALSE(tekst(160).isEmpty());
    saveScreenshot(window(), QStringLiteral("Hoofdscherm_na_import"));
}

// The line under the file name tells which file was recognised; a flag switch draws it again in the
// new language, the bank's name as it was.
TEST_F(ImportSaveTest, TheLineUnderTheFileNameFollowsTheLanguageButton) {
    // The window road's host, its questions answered by the recorder.
    struct RecordedDialogs : Dialogs {
        RecordingHost& r;
        explicit RecordedDialogs(RecordingHost& r) : r(r) {}
        int message(const QString& text, const QStringList& buttons, const QString& title) override {
            return r.message(text, buttons, title);
        }
        bool askAccount(QString& account, QString& currency) override { return r.askAccount(account, currency); }
    } recorded(recorder);
    GuiHost gui(recorded);
    setHost(&gui);
    recorder.accountAnswers.push_back({QStringLiteral("NL91ABNA0417164300"), QStringLiteral("EUR")});
    open("ing-geen-saldo.csv");
    Hoofdscherm& w = window();
    const QString dutch = w.LBvoortgang()->text();
    ASSERT_TRUE(dutch.endsWith(QStringLiteral(" bestand herkend"))) << dutch.toStdString();
    const QString bank = dutch.chopped(int(QStringLiteral("bestand herkend").size()));
    ASSERT_FALSE(bank.trimmed().isEmpty());

    const struct {
        const char* code;
        const char* end;
    } cycle[] = {{"EN", "file recognised"}, {"DE", "Datei erkannt"}, {"FR", "fichier reconnu"}, {"NL", "bestand herkend"}};
    for (const auto& step : cycle) {
        SCOPED_TRACE(step.code);
        w.BBtaal()->click();
        ASSERT_EQ(Conversie::sTaalCode, QLatin1String(step.code));
        EXPECT_EQ(w.LBvoortgang()->text(), bank + QString::fromUtf8(step.end));
        if (Conversie::sTaalCode == u"DE") saveScreenshot(w, QStringLiteral("Hoofdscherm_na_import_DE"));
    }
    // A line that is no recognition stays as it is.
    gui.progress(QStringLiteral("Regel 120 van 800"));
    w.BBtaal()->click();
    EXPECT_EQ(w.LBvoortgang()->text(), QStringLiteral("Regel 120 van 800"));
    setHost(&recorder);
}

TEST_F(ImportSaveTest, TheOpenDialogStartsInTheFolderOfTheLastFile) {
    openWindow();
    Conversie::sBronDir = QDir::toNativeSeparators(dir.root());
    open("rabo-begin.csv");
    ASSERT_EQ(dialogs.opens.size(), 1u);
    EXPECT_EQ(dialogs.opens[0].title, u"Selecteer een CSV / Excel bestand");
    EXPECT_TRUE(dialogs.opens[0].types[0].startsWith(
        u"bankbestanden (*.csv *.txt *.mut *.tab *.dat *.iif *.xls *.xlsx"));
    EXPECT_EQ(dialogs.opens[0].folder, dir.root());

    const QString map = QDir::toNativeSeparators(QStringLiteral(KASTREL_FIXTURES));
    EXPECT_EQ(Conversie::sBronDir, map);
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("BRONDIR"), 1), map);
    EXPECT_EQ(Conversie::sBestandsnaam, u"rabo-begin.csv");
    EXPECT_EQ(Conversie::fInleesbestand, QString()) << "only the manual window reads it";

    // The menu item runs the same command, from the new folder.
    dialogs.openAnswers.push_back(fixture("ing-geen-saldo.csv"));
    window().SelecteerBestandToolStripMenuItem()->trigger();
    ASSERT_EQ(dialogs.opens.size(), 2u);
    EXPECT_EQ(QDir::toNativeSeparators(dialogs.opens[1].folder), map);
    EXPECT_FALSE(dialogs.opens[1].selectButtonEnabled);
    EXPECT_TRUE(window().Bimpselectbestand()->isEnabled());
    EXPECT_EQ(Conversie::sBestandsnaam, u"ing-geen-saldo.csv");
}

TEST_F(ImportSaveTest, TheCounterBookingBalancesTheStatementToZero) {
    const struct {
        const char* file;
        int rows;
        const char* bedrag;
        const char* dc;
        const char* datum;
        const char* begin;
        const char* eind;
    } cases[] = {
        {"wise-plus.csv", 3, "250,50", "D", "240313", "1000,00", "1000,00"},
        {"wise-min.csv", 3, "250,50", "C", "240313", "1000,00", "1000,00"},
        {"ing-nul.csv", 2, nullptr, nullptr, nullptr, "", "0,00"},
    };
    openWindow().CBtegenboeken()->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        recorder.accountAnswers.push_back({QStringLiteral("NL91ABNA0417164300"), QStringLiteral("EUR")});
        open(c.file);
        using namespace Conversie;
        ASSERT_EQ(iAantalTransacties, c.rows);
        EXPECT_EQ(dTotaal, 0.0);
        EXPECT_EQ(window().TBbeginsaldo()->text(), u8(c.begin));
        EXPECT_EQ(window().TBeindsaldo()->text(), u8(c.eind));
        if (!c.bedrag) continue;
        EXPECT_EQ(sBedrag[3], u8(c.bedrag));
        EXPECT_EQ(sDC[3], u8(c.dc));
        EXPECT_EQ(sDatum[3], u8(c.datum));
        EXPECT_EQ(sCode[3], u"DV");
        EXPECT_EQ(sOmschr[3], tekst(182));
        EXPECT_FALSE(tekst(182).isEmpty());
        for (const TextArray* veld : {&sNaam, &sTegrek, &sRenteDatum, &sEREF, &sKostenINFO})
            EXPECT_TRUE(veld->get(3).isEmpty()) << veld->name();
    }
}

TEST_F(ImportSaveTest, AFullTableTakesNoCounterBookingAndTheCommandStopsWithAMessage) {
    // As many rows as the table holds, each +1,00.
    QByteArray file = "\"Datum\",\"Naam / Omschrijving\",\"Rekening\",\"Tegenrekening\",\"Code\",\"Af Bij\","
                      "\"Bedrag (EUR)\",\"MutatieSoort\",\"Mededelingen\"\r\n";
    file.reserve(int(Conversie::kMaxTransacties) * 120);
    for (int i = 0; i < int(Conversie::kMaxTransacties); ++i)
        file += "\"20240115\",\"Jansen\",\"NL91ABNA0417164300\",\"NL02RABO0123456789\",\"GT\",\"Bij\",\"1,00\","
                "\"Online bankieren\",\"Regel " + QByteArray::number(i) + "\"\r\n";
    const QString pad = dir.write(QStringLiteral("vol.csv"), file);

    // Without the counter-booking the full table is a statement like any other.
    dialogs.openAnswers.push_back(pad);
    openWindow().Bimpselectbestand()->click();
    ASSERT_EQ(Conversie::iAantalTransacties, int(Conversie::kMaxTransacties));
    ASSERT_TRUE(saveControls(true));

    window().CBtegenboeken()->setChecked(true);
    recorder.messages.clear();
    dialogs.openAnswers.push_back(pad);
    window().Bimpselectbestand()->click();
    using namespace Conversie;
    EXPECT_EQ(iAantalTransacties, int(kMaxTransacties)) << "a row was written past the table";
    EXPECT_DOUBLE_EQ(dTotaal, double(kMaxTransacties));
    EXPECT_EQ(sOmschr[kMaxTransacties].trimmed(), u"Regel 99999") << "the last row is not the file's last line";
    ASSERT_EQ(messages().size(), 2) << messages().join(u'|').toStdString();  // 160, then the refusal
    EXPECT_EQ(messages()[0], tekst(160));
    EXPECT_TRUE(messages()[1].contains(QString::number(kMaxTransacties))) << messages()[1].toStdString();
    EXPECT_TRUE(saveControls(false)) << "a statement without its counter-booking could be saved";
    window().CBtegenboeken()->setChecked(false);
}

TEST_F(ImportSaveTest, AStatementBeforeTheConvertedPeriodIsWarnedAbout) {
    // The file's first date is 240115.
    const struct {
        const char* einddatum;
        const char* opties;
        bool message161;
        bool nietIBAN;
    } cases[] = {
        {"240131", "Y", true, true}, {"240115", "N", false, false}, {"240114", "", false, false},
        {"", "YN", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.einddatum);
        storeAccount("NL91ABNA0417164300", 10.0, c.opties, c.einddatum);
        recorder.messages.clear();
        open("ing-geen-saldo.csv");
        EXPECT_EQ(messages().contains(tekst(161)), c.message161) << messages().join(u'|').toStdString();
        EXPECT_FALSE(messages().contains(tekst(160)));
        EXPECT_EQ(window().CBnietIBAN()->isChecked(), c.nietIBAN);
        EXPECT_EQ(Conversie::opties.CBnietIBAN, c.nietIBAN) << "the writers read the box";
        EXPECT_TRUE(saveControls(true));
    }
    EXPECT_FALSE(tekst(161).isEmpty());
}

TEST_F(ImportSaveTest, ACancelledDialogChangesNothingButTheFileBalance) {
    open("rabo-begin.csv");
    Hoofdscherm& w = window();
    const QString pad = w.TBimpbestand()->toPlainText();
    ErrorLog::AddError(QStringLiteral("een oude regel"));
    w.Bimpselectbestand()->click();  // no answer: cancelled
    EXPECT_EQ(dialogs.opens.size(), 2u);
    EXPECT_EQ(w.TBimpbestand()->toPlainText(), pad);
    EXPECT_EQ(w.TBbeginsaldo()->text(), u"1000,00");
    EXPECT_EQ(w.TBeindsaldo()->text(), u"1250,50");
    EXPECT_TRUE(saveControls(true));
    EXPECT_EQ(Conversie::iAantalTransacties, 2) << "the earlier statement stays";
    EXPECT_TRUE(Conversie::sSaldo.isEmpty());
    EXPECT_FALSE(Conversie::bSaldoIsBegin);
    EXPECT_EQ(ErrorLog::sLogRegels.count(), 6) << "a new log holds its header only";
    EXPECT_TRUE(w.Bimpselectbestand()->isEnabled());
}

TEST_F(ImportSaveTest, AFailedImportSwitchesTheSaveControlsOffAndShowsTheLog) {
    open("rabo-begin.csv");
    ASSERT_TRUE(saveControls(true));
    open("geen-bank.csv");
    EXPECT_TRUE(saveControls(false)) << "the controls of the earlier import stayed on";
    ASSERT_EQ(errorWindows.size(), 1u);
    EXPECT_EQ(errorWindows[0].title, u"Foutmelding details");
    EXPECT_TRUE(errorWindows[0].text.contains(u"--- FOUTMELDING(EN) / ERROR(S) ---")) << errorWindows[0].text.toStdString();
    EXPECT_GT(errorWindows[0].text.count(u'\n'), 6) << "the import's own lines are missing";
}

// Rows that name a second own account: the command stops with the message naming both accounts
// and the line of the second, and nothing is imported; the earlier statement cannot be saved as
// this file's either.
TEST_F(ImportSaveTest, RowsOfASecondOwnAccountImportNothing) {
    open("rabo-begin.csv");
    ASSERT_TRUE(saveControls(true));
    recorder.messages.clear();
    const QByteArray kop = "\"Datum\",\"Naam / Omschrijving\",\"Rekening\",\"Tegenrekening\",\"Code\",\"Af Bij\","
                           "\"Bedrag (EUR)\",\"MutatieSoort\",\"Mededelingen\"\r\n";
    const QByteArray rij = "\"20240115\",\"Jansen\",\"%1\",\"\",\"GT\",\"Bij\",\"1,00\",\"Online bankieren\",\"x\"\r\n";
    QByteArray file = kop;
    for (const char* rekening : {"NL91ABNA0417164300", "NL91ABNA0417164300", "NL44INGB0001234567"})
        file += QByteArray(rij).replace("%1", rekening);
    dialogs.openAnswers.push_back(dir.write(QStringLiteral("twee-rekeningen.csv"), file));
    window().Bimpselectbestand()->click();

    EXPECT_TRUE(saveControls(false));
    EXPECT_EQ(Conversie::iAantalTransacties, 0);
    EXPECT_FALSE(tekst(474).isEmpty());
    EXPECT_EQ(messages(), QStringList{Melding::sVulIn(tekst(474), {{u"[REK]", QStringLiteral("NL91ABNA0417164300")},
                                                                    {u"[REGEL]", QStringLiteral("4")},
                                                                    {u"[REK2]", QStringLiteral("NL44INGB0001234567")}})});
}

TEST_F(ImportSaveTest, TheFileDecidesTheImporter) {
    // A text file named as a workbook goes to the workbook import, which reports it by name.
    for (const char* name : {"rekening.XLSX", "rekening.xls"}) {
        SCOPED_TRACE(name);
        open("rabo-begin.csv");
        ASSERT_TRUE(saveControls(true));
        errorWindows.clear();
        const QString pad = dir.write(QString::fromLatin1(name), "geen werkmap");
        dialogs.openAnswers.push_back(pad);
        window().Bimpselectbestand()->click();
        // A file that was not imported leaves no earlier statement to save as if it were this one.
        EXPECT_TRUE(saveControls(false));
        ASSERT_EQ(errorWindows.size(), 1u);
        EXPECT_TRUE(errorWindows[0].text.contains(QString::fromLatin1(name))) << errorWindows[0].text.toStdString();
        EXPECT_TRUE(Conversie::fInleesbestand.isEmpty());
    }

    // With the manual box ticked the manual window opens on the file; cancelled, it imports nothing.
    open("rabo-begin.csv");
    ASSERT_TRUE(saveControls(true));
    window().CBmanueel()->setChecked(true);
    dialogs.openAnswers.push_back(fixture("rabo-begin.csv"));
    const char* opened = nullptr;
    QTimer::singleShot(0, [&opened] {
        if (auto* m = qobject_cast<WindowMANUALimport*>(QApplication::activeModalWidget())) {
            opened = m->metaObject()->className();
            m->PBannuleer()->click();
        }
    });
    window().Bimpselectbestand()->click();
    EXPECT_STREQ(opened, "WindowMANUALimport");
    EXPECT_TRUE(saveControls(false));
    EXPECT_EQ(Conversie::fInleesbestand, fixture("rabo-begin.csv"));
    Conversie::fInleesbestand.clear();
    window().CBmanueel()->setChecked(false);
}

TEST_F(ImportSaveTest, TheManualBoxMapsTheFileInTheManualWindowAndFillsTheStatementAndBalances) {
    // The header line is unticked, the four columns get date, description, amount and own account;
    // the rows total +1704,80. Without a stored account no opening balance is known.
    const struct {
        std::optional<double> storedBalance;
        const char* begin;
        const char* eind;
        bool message160;
    } cases[] = {
        {std::nullopt, "", "1704,80", true},
        {-100.0, "-100,00", "1604,80", false},
    };
    openWindow().CBmanueel()->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begin);
        if (c.storedBalance) storeAccount("NL91ABNA0417164300", *c.storedBalance, "N", "240229");
        recorder.messages.clear();
        errorWindows.clear();
        QString code;
        QTimer::singleShot(0, [&code] {
            auto* w = qobject_cast<WindowMANUALimport*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            QTableView* grid = w->LBdataIN();
            const std::pair<int, QString> roles[] = {{1, QStringLiteral("Auto DATE")},
                                                     {2, Conversie::sTaalTeksten[285]},
                                                     {3, Conversie::sTaalTeksten[237]},
                                                     {4, Conversie::sTaalTeksten[283]}};
            for (const auto& [column, caption] : roles) {
                const QPoint at = grid->visualRect(grid->model()->index(1, column)).center();
                QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
                QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
                QMenu menu;
                w->LBdataIN_ConstructContextualMenu(&menu, 0, 0);
                QAction* item = nullptr;
                for (QAction* a : menu.findChildren<QAction*>())
                    if (a->text() == caption && !a->menu()) item = a;
                ASSERT_NE(item, nullptr) << caption.toStdString();
                w->LBdataIN_ContextualMenuItemSelected(item);
            }
            ASSERT_TRUE(w->model()->setData(w->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
            code = w->sStuurDataManueel;
            w->PBconverteer()->click();
        });
        dialogs.openAnswers.push_back(fixture("handmatig.csv"));
        window().Bimpselectbestand()->click();

        using namespace Conversie;
        EXPECT_EQ(code, u"DXO1BXR1**");
        EXPECT_EQ(fInleesbestand, fixture("handmatig.csv"));
        EXPECT_EQ(sBestandsnaam, u"handmatig.csv");
        ASSERT_EQ(iAantalTransacties, 3);
        QStringList rows;
        for (int i = 1; i <= iAantalTransacties; ++i)
            rows << sDatum[i] + u' ' + sBedrag[i] + u' ' + sDC[i] + u' ' + sOmschr[i].trimmed();
        EXPECT_EQ(rows, (QStringList{"240301 750,00 D Huur maart", "240302 2500,00 C Salaris",
                                     "240305 45,20 D Boodschappen"}));
        EXPECT_EQ(sBankrekening, u"NL91ABNA0417164300");
        EXPECT_EQ(recorder.accountRequests, 0) << "the own account came from its column";
        Hoofdscherm& w = window();
        EXPECT_EQ(w.TBbeginsaldo()->text(), u8(c.begin));
        EXPECT_EQ(w.TBeindsaldo()->text(), u8(c.eind));
        EXPECT_EQ(w.TBimpbestand()->toPlainText(), QDir::toNativeSeparators(fixture("handmatig.csv")));
        EXPECT_TRUE(saveControls(true));
        EXPECT_EQ(messages().contains(tekst(160)), c.message160) << messages().join(u'|').toStdString();
        EXPECT_TRUE(errorWindows.empty());
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window().CBmanueel()->setChecked(false);
    Conversie::fInleesbestand.clear();
}

}  // namespace

namespace {

// The peak resident memory of this process since the last reset (VmHWM), in MB; -1 when the system
// does not tell.
long piekMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string regel;
    while (std::getline(status, regel))
        if (regel.rfind("VmHWM:", 0) == 0) return std::stol(regel.substr(6)) / 1024;
    return -1;
}

// Starts a new peak from what the process holds now.
bool nieuwePiek() {
    std::ofstream herstel("/proc/self/clear_refs");
    herstel << "5";
    herstel.flush();
    return bool(herstel);
}

}  // namespace

// The workbooks that unpack far, and statements with a cell text longer than a cell holds, read
// through the window: each is refused with its reason, and the window's process stays within
// 500 MB while it reads it.
TEST_F(ImportSaveTest, WorkbooksThatUnpackFarStayWithinTheirMemoryInTheWindow) {
    struct Geval {
        const char* bestand;
        QStringList maak;  // the generator's arguments after the file
        const char* melding;  // in the reason the window gives
    };
    const Geval gevallen[] = {
        {"groot.xlsx", {"referenced", "attribute", "220000000"}, "134217728"},
        {"lang.xlsx", {"referenced", "text", "120000000"}, "1048576"},
        {"vol.xlsx", {"fill", "998", "10000", "65536", QStringLiteral("\u20ac")}, "134217728"},
        // Statements within every cap whose message cells hold more than a cell holds: one text
        // of 67 million characters, four of 16.7 million, and one that all but fills its part.
        {"gedeeld.xlsx", {"namedstatement", "1", "67000000"}, "32767"},
        {"budget.xlsx", {"namedstatement", "4", "16700000", "inline"}, "32767"},
        {"deel.xlsx", {"namedstatement", "1", "44700000", "inline", QStringLiteral("\u20ac")}, "32767"},
    };
    openWindow();
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        const QString pad = dir.path(QString::fromLatin1(g.bestand));
        QProcess maak;
        maak.start(QStringLiteral(KASTREL_PYTHON),
                   QStringList{QStringLiteral(KASTREL_WORKBOOKS_SCRIPT), g.maak.first(), pad} + g.maak.mid(1));
        ASSERT_TRUE(maak.waitForFinished(120000) && maak.exitCode() == 0) << maak.readAllStandardError().toStdString();
        ASSERT_LT(QFileInfo(pad).size(), 1 << 20);
        errorWindows.clear();
        ASSERT_TRUE(nieuwePiek());
        const long voor = piekMegabytes();
        dialogs.openAnswers.push_back(pad);
        window().Bimpselectbestand()->click();
        const long piek = piekMegabytes();
        std::printf("%s: %ld MB before, peak %ld MB\n", g.bestand, voor, piek);
        QString gezegd = messages().join(u'|');
        for (const auto& e : errorWindows) gezegd += u'|' + e.text;
        EXPECT_TRUE(gezegd.contains(QString::fromUtf8(g.melding))) << gezegd.toStdString();
        EXPECT_TRUE(saveControls(false));
        EXPECT_EQ(Conversie::iAantalTransacties, 0);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_GT(piek, 0);
        EXPECT_LE(piek, 500) << piek << " MB";
#endif
    }
}

// A workbook that no bank layout knows, of four rows of 16,384 cells that each name one of 64
// texts of 1,000 characters: the error window shows its first rows within seconds, each row cut
// after its first fields and each field after its first characters.
TEST_F(ImportSaveTest, AVeryWideUnknownWorkbookIsReportedWithinSeconds) {
    const QString pad = dir.path(QStringLiteral("breed.xlsx"));
    QProcess maak;
    maak.start(QStringLiteral(KASTREL_PYTHON), {QStringLiteral(KASTREL_WORKBOOKS_SCRIPT), QStringLiteral("wide"), pad,
                                                QStringLiteral("4"), QStringLiteral("16384"), QStringLiteral("64"),
                                                QStringLiteral("1000")});
    ASSERT_TRUE(maak.waitForFinished(120000) && maak.exitCode() == 0) << maak.readAllStandardError().toStdString();
    ASSERT_LT(QFileInfo(pad).size(), 300000);

    dialogs.openAnswers.push_back(pad);
    QElapsedTimer klok;
    klok.start();
    openWindow().Bimpselectbestand()->click();
    const qint64 ms = klok.elapsed();
    std::printf("shown after %lld ms\n", ms);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(ms, 30000);
#else
    EXPECT_LT(ms, 5000);
#endif
    EXPECT_TRUE(saveControls(false));
    ASSERT_EQ(errorWindows.size(), 1u);
    const QString& log = errorWindows[0].text;
    EXPECT_TRUE(log.contains(u"Eerste vier regels / first four rows:")) << log.left(2000).toStdString();
    // Of every row its first 40 fields, then the count of the others (16,384 cells and the
    // empty one after them).
    EXPECT_EQ(log.count(u"|[… +16345 fields][ENDROW]"), 4) << log.left(4000).toStdString();
    const QString veld = QStringLiteral("0039 ") + QString(245, u'w') + QStringLiteral("[...+750]");
    EXPECT_EQ(log.count(u'|' + veld + QStringLiteral("|[… +16345 fields]")), 4);
    EXPECT_LT(log.size(), 200000);
}
