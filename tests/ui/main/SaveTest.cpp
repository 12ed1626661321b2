// The balance fields, the save button and the save command of the main window.
#include "core/Meldingen.h"
#include "core/StatementHeader.h"
#include "import/LeesBankbestand.h"
#include "platform/FileSync.h"
#include "settings/OptionSettings.h"
#include "settings/Publicatie.h"
#include "tests/support/Judges.h"
#include "tests/ui/main/ImportSaveFixture.h"
#include "ui/main/ZetTaal.h"

#include <QFileInfo>
#include <QTest>

#include <optional>
#include <utility>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// What the MT940 checker read of a file, its statements taken together (the window writes one
// statement per booking date): the first opening balance, the last closing balance, every amount.
struct Gelezen {
    bool ok = false;
    qint64 begin = 0, eind = 0;
    std::vector<qint64> bedragen;
};

Gelezen keur(const QString& pad) {
    const Oordeel oordeel = keurMt940Bestand(pad);
    Gelezen g;
    EXPECT_EQ(oordeel.exitCode, 0) << oordeel.uitvoer.toStdString();
    EXPECT_FALSE(oordeel.afschriften.empty()) << oordeel.uitvoer.toStdString();
    if (oordeel.exitCode != 0 || oordeel.afschriften.empty()) return g;
    g.ok = true;
    g.begin = oordeel.afschriften.front().begin;
    g.eind = oordeel.afschriften.back().eind;
    qint64 lopend = g.begin;
    for (const GelezenAfschrift& a : oordeel.afschriften) {
        EXPECT_EQ(a.begin, lopend) << "a statement does not open with the closing balance before it";
        lopend = a.eind;
        g.bedragen.insert(g.bedragen.end(), a.bedragen.begin(), a.bedragen.end());
    }
    return g;
}

QString iniOnDisk(const QString& folder) {
    QFile f(QDir(folder).filePath(QStringLiteral("kastrel.ini")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(ImportSaveTest, EnterInABalanceFieldComputesTheOther) {
    const struct {
        bool inBegin;
        const char* typed;
        double totaal;
        const char* begin;
        const char* eind;
    } cases[] = {
        {true, "100,00", 25.5, "100,00", "125,50"},
        {false, "80", -20, "100,00", "80,00"},
        {true, "5,5", 0, "5,50", "5,50"},
        {true, "1.234,56", 0, "1234,56", "1234,56"},  // a point before the comma groups thousands
        {true, "1000", 250.5, "1000,00", "1250,50"},
        {true, "", 12.25, "0,00", "12,25"},
        {false, "abc", 7, "999", "abc"},  // no amount: refused, both fields stay
        {true, "-0,001", 0, "0,00", "0,00"},
    };
    Hoofdscherm& w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Conversie::dTotaal = c.totaal;
        QLineEdit* veld = c.inBegin ? w.TBbeginsaldo() : w.TBeindsaldo();
        QLineEdit* ander = c.inBegin ? w.TBeindsaldo() : w.TBbeginsaldo();
        ander->setText(QStringLiteral("999"));
        veld->clear();
        QTest::keyClicks(veld, u8(c.typed));
        EXPECT_EQ(veld->text(), u8(c.typed)) << "typing alone changed the field";
        QTest::keyClick(veld, Qt::Key_Return);
        EXPECT_EQ(w.TBbeginsaldo()->text(), u8(c.begin));
        EXPECT_EQ(w.TBeindsaldo()->text(), u8(c.eind));
    }
}

TEST_F(ImportSaveTest, OnlyTheLastCommaOfATypedBalanceStays) {
    Hoofdscherm& w = openWindow();
    const std::pair<const char*, const char*> cases[] = {
        {"1,2,3", "12,3"}, {"1,234,56", "1234,56"}, {"12ab,c", "12ab,c"}, {"-1.5,0", "-1.5,0"}};
    for (QLineEdit* veld : {w.TBbeginsaldo(), w.TBeindsaldo()}) {
        for (const auto& [typed, kept] : cases) {
            veld->clear();
            QTest::keyClicks(veld, u8(typed));
            EXPECT_EQ(veld->text(), u8(kept)) << veld->objectName().toStdString() << " " << typed;
        }
        veld->setText(QStringLiteral("9,8,7,6"));
        EXPECT_EQ(veld->text(), u"987,6") << "a text set by the program is cleaned too";
    }
}

TEST_F(ImportSaveTest, TheSaveButtonRefusesMissingOrUnequalBalances) {
    const struct {
        const char* begin;
        const char* eind;
        double totaal;
        int soort;
        int message;    // 0: none, -1: the refusal of a text that is no amount
        bool saveDialog;
    } cases[] = {
        {"  ", "5,00", 5, 5, 288, false},
        {"5,00", "", 5, 5, 288, false},
        {"10", "15,01", 5.004, 5, 289, false},
        {"10", "15,01", 5.004, 99, 289, false},
        {"10", "15,00", 5.004, 5, 0, true},
        {"1.000,00", "1.250,50", 250.5, 5, 0, true},
        {"abc", "0", 0, 5, -1, false},
    };
    Hoofdscherm& w = openWindow();
    w.ButOpslaanAls()->click();
    EXPECT_TRUE(dialogs.saves.empty()) << "the button works before an import";
    w.ButOpslaanAls()->setEnabled(true);
    Conversie::iAantalTransacties = 1;  // as after an import
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + " / " + c.eind);
        recorder.messages.clear();
        dialogs.saves.clear();
        Conversie::iMT940soort = c.soort;
        w.TBbeginsaldo()->setText(u8(c.begin));
        w.TBeindsaldo()->setText(u8(c.eind));
        Conversie::dTotaal = c.totaal;
        w.ButOpslaanAls()->click();
        if (c.message == -1) {
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages()[0].contains(u8(c.begin))) << messages()[0].toStdString();
        } else {
            EXPECT_EQ(messages(), c.message ? QStringList{tekst(c.message)} : QStringList{});
        }
        EXPECT_EQ(dialogs.saves.size(), c.saveDialog ? 1u : 0u);
        EXPECT_EQ(w.TBbeginsaldo()->text(), u8(c.begin)) << "the button rewrote a field";
    }
    EXPECT_FALSE(tekst(288).isEmpty());
    EXPECT_FALSE(tekst(289).isEmpty());

    // Output type 99 sends the statement to the accounting export instead: no save dialog.
    recorder.messages.clear();
    dialogs.saves.clear();
    Conversie::iMT940soort = 99;
    Conversie::dTotaal = 5;
    Conversie::sDialoogTekst = QStringLiteral("SETUP");
    w.TBbeginsaldo()->setText(QStringLiteral("10"));
    w.TBeindsaldo()->setText(QStringLiteral("15,00"));
    QString exportWindow;
    QTimer::singleShot(0, [&exportWindow] {
        if (QWidget* open = QApplication::activeModalWidget()) {
            exportWindow = QString::fromLatin1(open->metaObject()->className());
            open->close();
        }
    });
    w.ButOpslaanAls()->click();
    EXPECT_EQ(exportWindow, QStringLiteral("WindowAPIexport"));
    EXPECT_TRUE(dialogs.saves.empty());
    EXPECT_TRUE(Conversie::sDialoogTekst.isEmpty()) << "the export window would open as connection management";
}

TEST_F(ImportSaveTest, SavingWritesTheStatementTheCheckerAcceptsAndStoresTheAccount) {
    open("rabo-begin.csv");
    const QString uit = dir.path(QStringLiteral("afschrift.sta"));
    dialogs.saveAnswers.push_back(uit);
    Conversie::sSaveDir = QDir::toNativeSeparators(dir.root());
    window().ButOpslaanAls()->click();

    ASSERT_EQ(dialogs.saves.size(), 1u);
    const ScriptedFileDialogs::Question& q = dialogs.saves[0];
    EXPECT_EQ(q.title, u"Save MT940 bestand als...");
    EXPECT_EQ(q.types.first(), u"MT940 bestand .940 (*.940)") << "EXTENTIE is not set";
    EXPECT_EQ(q.types.size(), 7);
    EXPECT_EQ(q.folder, dir.root());
    EXPECT_EQ(q.name, u"NL02RABO0123456789");
    EXPECT_TRUE(errorWindows.empty());

    const Gelezen g = keur(uit);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.begin, 100000);
    EXPECT_EQ(g.eind, 125050);
    EXPECT_EQ(g.bedragen, (std::vector<qint64>{30000, -4950}));

    const BankAccDetails a = stored("NL02RABO0123456789");
    ASSERT_TRUE(a.bStatus);
    EXPECT_DOUBLE_EQ(a.Saldo, 1250.50);
    EXPECT_EQ(a.Opties, u"N");
    EXPECT_EQ(a.Begindatum, u"240110");
    EXPECT_EQ(a.Einddatum, u"240120");
    EXPECT_EQ(a.Valuta, u"EUR");

    EXPECT_EQ(editor.calls, QList<QStringList>{{QDir::toNativeSeparators(uit)}});
    EXPECT_EQ(editor.programs, QStringList{QStringLiteral("teksteditor")});
    // The settings file was written before the type and folder were remembered.
    const QString ini = iniOnDisk(dir.root());
    EXPECT_TRUE(ini.startsWith(u"[Algemeen]\r\n"));
    EXPECT_TRUE(ini.contains(u"BRONDIR=")) << ini.toStdString();
    EXPECT_FALSE(ini.contains(u"EXTENTIE=")) << ini.toStdString();
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("EXTENTIE"), 1), u"1");
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("SAVEDIR"), 1), QDir::toNativeSeparators(dir.root()));
    EXPECT_EQ(Conversie::sSaveDir, QDir::toNativeSeparators(dir.root()));

    // The next save offers the type just used first; a name of the input file is proposed when
    // that is the setting.
    Conversie::iBestandsnaamSoort = 2;
    window().MT940OpslaanAlsToolStripMenuItem()->trigger();
    ASSERT_EQ(dialogs.saves.size(), 2u);
    EXPECT_EQ(dialogs.saves[1].types.first(), u"MT940 bestand .sta (*.sta)");
    EXPECT_EQ(dialogs.saves[1].name, u"rabo-begin");
}

TEST_F(ImportSaveTest, TypedBalancesReachTheWriterInTheirOneForm) {
    open("ing-geen-saldo.csv");
    Hoofdscherm& w = window();
    w.TBbeginsaldo()->setText(QStringLiteral("1.000"));  // replaced before the save: the fields then count
    w.TBeindsaldo()->setText(QStringLiteral("251,50"));
    w.TBbeginsaldo()->setText(QStringLiteral("1.000,00"));
    w.TBeindsaldo()->setText(QStringLiteral("1.250,5"));
    const QString uit = dir.path(QStringLiteral("getypt.sta"));
    dialogs.saveAnswers.push_back(uit);
    w.ButOpslaanAls()->click();
    ASSERT_TRUE(errorWindows.empty()) << errorWindows[0].text.toStdString();
    const Gelezen g = keur(uit);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.begin, 100000);
    EXPECT_EQ(g.eind, 125050);
    EXPECT_EQ(Conversie::sBeginsaldo, u"1000,00");
    EXPECT_EQ(Conversie::sSaldo, u"1250,50");
    EXPECT_DOUBLE_EQ(stored("NL91ABNA0417164300").Saldo, 1250.50);
}

TEST_F(ImportSaveTest, TheMenuSaveFillsAnEmptyOpeningBalanceAndStoresWhatTheFileEndsWith) {
    open("ing-geen-saldo.csv");  // not stored: the opening field stays empty
    Hoofdscherm& w = window();
    ASSERT_EQ(w.TBbeginsaldo()->text(), QString());
    w.TBeindsaldo()->clear();
    w.CBnietIBAN()->setChecked(true);
    const QString uit = dir.path(QStringLiteral("menu.sta"));
    dialogs.saveAnswers.push_back(uit);
    w.MT940OpslaanAlsToolStripMenuItem()->trigger();
    EXPECT_EQ(w.TBbeginsaldo()->text(), u"0,00");
    EXPECT_EQ(Conversie::sBeginsaldo, u"0,00");
    const Gelezen g = keur(uit);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.begin, 0);
    EXPECT_EQ(g.eind, 25050);
    const BankAccDetails a = stored("NL91ABNA0417164300");
    EXPECT_DOUBLE_EQ(a.Saldo, 250.50) << "the stored balance is not the one the file ends with";
    EXPECT_EQ(a.Opties, u"Y");
}

// The menu save before any import says so in every output type and in the interface language: no
// file dialog, no error window, no file, nothing stored.
TEST_F(ImportSaveTest, SavingBeforeAnyImportSaysThatNothingWasImported) {
    Hoofdscherm& w = openWindow();
    const struct {
        const char* taal;
        const char* melding;
    } talen[] = {
        {"NL", "Er is nog niets ingelezen; selecteer eerst een bankbestand."},
        {"EN", "Nothing has been imported yet; select a bank file first."},
        {"DE", "Es wurde noch nichts eingelesen; wählen Sie zuerst eine Bankdatei."},
        {"FR", "Rien n'a encore été importé ; sélectionnez d'abord un fichier bancaire."},
    };
    for (const auto& t : talen) {
        Conversie::sTaalCode = QString::fromLatin1(t.taal);
        Conversie::ZetTaal();
        for (int soort : {5, 11, 50, 55, 90, 91, 99}) {
            SCOPED_TRACE(std::string(t.taal) + " " + std::to_string(soort));
            w.KiesUitvoersoort(soort);
            recorder.messages.clear();
            w.MT940OpslaanAlsToolStripMenuItem()->trigger();
            EXPECT_EQ(messages(), QStringList{u8(t.melding)});
            EXPECT_TRUE(dialogs.saves.empty());
            EXPECT_TRUE(errorWindows.empty());
        }
    }
    EXPECT_TRUE(iniOnDisk(dir.root()).isEmpty());
    EXPECT_TRUE(editor.calls.isEmpty());
}

TEST_F(ImportSaveTest, ASaveThatCannotBeWrittenShowsTheErrorWindowAndKeepsEverything) {
    storeAccount("NL02RABO0123456789", 1000.0, "N", "231231");
    open("rabo-begin.csv");
    Conversie::INIschrijf(QStringLiteral("EXTENTIE"), 1, QStringLiteral("3"), false);
    Conversie::sSaveDir = QStringLiteral("/vorige/map");
    // A folder that cannot exist: its parent is a file.
    const QString bestand = dir.write(QStringLiteral("geen-map"), "x");
    dialogs.saveAnswers.push_back(bestand + QStringLiteral("/afschrift.sta"));
    window().ButOpslaanAls()->click();

    ASSERT_EQ(errorWindows.size(), 1u);
    EXPECT_TRUE(errorWindows[0].text.contains(u"afschrift.sta")) << errorWindows[0].text.toStdString();
    const BankAccDetails a = stored("NL02RABO0123456789");
    EXPECT_DOUBLE_EQ(a.Saldo, 1000.0) << "the account advanced without a file";
    EXPECT_EQ(a.Einddatum, u"231231");
    EXPECT_TRUE(iniOnDisk(dir.root()).isEmpty()) << "the settings file was written";
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("EXTENTIE"), 1), u"3");
    EXPECT_EQ(Conversie::sSaveDir, u"/vorige/map");
    EXPECT_TRUE(editor.calls.isEmpty()) << "the editor was started on a file that is not there";
}

TEST_F(ImportSaveTest, ACancelledSaveKeepsTheLogAndWritesNothing) {
    open("rabo-begin.csv");
    ErrorLog::AddError(QStringLiteral("een probleem van het inlezen"));
    const QStringList log(ErrorLog::sLogRegels.items().begin(), ErrorLog::sLogRegels.items().end());
    window().ButOpslaanAls()->click();  // cancelled
    EXPECT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(QStringList(ErrorLog::sLogRegels.items().begin(), ErrorLog::sLogRegels.items().end()), log);
    EXPECT_FALSE(stored("NL02RABO0123456789").bStatus);
    EXPECT_TRUE(iniOnDisk(dir.root()).isEmpty());
    EXPECT_TRUE(editor.calls.isEmpty());
}

TEST_F(ImportSaveTest, ASplitOutputStartsNoEditorButIsRemembered) {
    open("rabo-begin.csv");
    window().CBmaand()->setChecked(true);
    const QString uit = dir.path(QStringLiteral("per-maand.swi"));
    dialogs.saveAnswers.push_back(uit);
    window().ButOpslaanAls()->click();
    EXPECT_TRUE(errorWindows.empty());
    EXPECT_TRUE(editor.calls.isEmpty());
    EXPECT_EQ(Conversie::sINIlees(QStringLiteral("EXTENTIE"), 1), u"7");
    EXPECT_EQ(Conversie::sSaveDir, QDir::toNativeSeparators(dir.root()));
    EXPECT_TRUE(stored("NL02RABO0123456789").bStatus);
}

TEST_F(ImportSaveTest, TheCamtTypesOfferOnlyAnXmlFile) {
    open("rabo-begin.csv");
    Conversie::INIschrijf(QStringLiteral("EXTENTIE"), 1, QStringLiteral("1"), false);
    for (int soort : {50, 52, 55}) {
        dialogs.saves.clear();
        window().KiesUitvoersoort(soort);
        window().MT940OpslaanAlsToolStripMenuItem()->trigger();
        ASSERT_EQ(dialogs.saves.size(), 1u);
        EXPECT_EQ(dialogs.saves[0].types, QStringList{QStringLiteral("XML bestand .xml (*.xml)")}) << soort;
    }
    dialogs.saves.clear();
    window().KiesUitvoersoort(90);
    window().MT940OpslaanAlsToolStripMenuItem()->trigger();
    EXPECT_EQ(dialogs.saves.at(0).types.first(), u"MT940 bestand .sta (*.sta)");
}

}  // namespace

namespace {

// What the save's publishing steps saw: whether the target held the new statement at each step.
struct Stappen {
    QString doel;
    std::optional<Conversie::PublicatieStap> faal;
    QList<std::pair<Conversie::PublicatieStap, bool>> gezien;
};
Stappen* stappen = nullptr;

bool zieStap(Conversie::PublicatieStap stap) {
    QFile f(stappen->doel);
    stappen->gezien.append({stap, f.open(QIODevice::ReadOnly) && f.readAll().contains(":28C:")});
    return stappen->faal != stap;
}

}  // namespace

// The window's save publishes as a batch run does: the statement takes its name only after the
// settings that know it are committed. A failed commit leaves the earlier file and the account as
// they were; a failed rename leaves the file pending until the next start puts it in place.
TEST_F(ImportSaveTest, TheSaveTakesItsNameOnlyAfterTheSettingsAreCommitted) {
    using Conversie::PublicatieStap;
    const struct {
        const char* naam;
        std::optional<PublicatieStap> faal;
        bool opZijnPlaats;  // right after the save
    } gevallen[] = {
        {"failed commit", PublicatieStap::Commit, false},
        {"failed rename", PublicatieStap::VoorHernoemen, false},
        {"no fault", std::nullopt, true},
    };
    const QString uit = dir.path(QStringLiteral("afschrift.sta"));
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        storeAccount("NL02RABO0123456789", 1000.0, "N", "231231");
        open("rabo-begin.csv");
        dir.write(QStringLiteral("afschrift.sta"), "vorig afschrift");
        Stappen s{uit, g.faal, {}};
        stappen = &s;
        Conversie::ZetPublicatieStoring(&zieStap);
        recorder.messages.clear();
        editor.calls.clear();
        dialogs.saveAnswers.push_back(uit);
        window().ButOpslaanAls()->click();
        Conversie::ZetPublicatieStoring(nullptr);
        stappen = nullptr;

        ASSERT_GE(s.gezien.size(), 2);
        EXPECT_EQ(s.gezien[0], std::make_pair(PublicatieStap::VoorCommit, false));
        EXPECT_EQ(s.gezien[1], std::make_pair(PublicatieStap::Commit, false));
        const QDir map(dir.root());
        const QStringList wachtend = map.entryList({QStringLiteral("*.pending")}, QDir::Files | QDir::Hidden);
        QFile f(uit);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().contains(":28C:"), g.opZijnPlaats);
        EXPECT_EQ(stored("NL02RABO0123456789").Saldo, g.faal == PublicatieStap::Commit ? 1000.0 : 1250.50);
        if (g.opZijnPlaats) {
            EXPECT_TRUE(wachtend.isEmpty()) << wachtend.join(u' ').toStdString();
            EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains(QDir::toNativeSeparators(g.faal == PublicatieStap::Commit
                                                                        ? Conversie::fDatabase
                                                                        : uit)))
            << messages()[0].toStdString();
        EXPECT_TRUE(editor.calls.isEmpty());
        EXPECT_TRUE(iniOnDisk(dir.root()).isEmpty()) << "the settings file was written";
        if (g.faal == PublicatieStap::Commit) {
            EXPECT_TRUE(wachtend.isEmpty()) << wachtend.join(u' ').toStdString();
            continue;
        }
        // Committed but not renamed: the next start puts it in place.
        EXPECT_EQ(wachtend.size(), 1) << wachtend.join(u' ').toStdString();
        QStringList fouten;
        EXPECT_TRUE(Conversie::VoltooiPublicaties(&fouten)) << fouten.join(u'\n').toStdString();
        QFile na(uit);
        ASSERT_TRUE(na.open(QIODevice::ReadOnly));
        EXPECT_TRUE(na.readAll().contains(":28C:"));
        EXPECT_TRUE(map.entryList({QStringLiteral("*.pending")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

namespace {

// The window's save with one of its syncs failing: the n-th sync of a path that ends with `naam`.
struct SyncFout {
    QString naam;
    int n = 0;
    int gezien = 0;
};
SyncFout* syncFout = nullptr;

bool faalSync(const QString& pad) {
    return !(syncFout && pad.endsWith(syncFout->naam) && ++syncFout->gezien == syncFout->n);
}

}  // namespace

// The save says what happened as the batch run's exit code does: nothing stored when the statement
// could not be written or its account not stored, the pending file named when it waits for the next
// start, a warning beside the statement in place when only its folder was not synced.
TEST_F(ImportSaveTest, TheSaveSaysWhatAFaultLeft) {
    // The statement in a folder of its own, beside the settings folder.
    const QString map = dir.path(QStringLiteral("uit"));
    ASSERT_TRUE(QDir().mkpath(map));
    const QString uit = QDir(map).filePath(QStringLiteral("afschrift.sta"));
    const struct {
        const char* naam;
        QString syncPad;     // the sync that fails; "" none
        int syncN;
        bool rekeningWeg;    // the account's row cannot be stored
        bool opZijnPlaats;   // right after the save
        bool vastgelegd;     // number and account stored
        int wachtend;
        const char* melding;
    } gevallen[] = {
        {"pending file not synced", QStringLiteral(".pending"), 1, false, false, false, 0, ""},
        {"target folder not synced before the commit", map, 1, false, false, false, 0, "niets vastgelegd"},
        {"account not stored", QString(), 0, true, false, false, 0, "eindsaldo van rekening NL02RABO0123456789"},
        {"settings folder not synced after the commit", dir.root(), 2, false, false, true, 1,
         "de volgende start zet het op zijn plaats"},
        {"target folder not synced after the rename", map, 2, false, true, true, 0,
         "staat op zijn plaats, maar de map"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("20")));
        storeAccount("NL02RABO0123456789", 1000.0, "N", "231231");
        open("rabo-begin.csv");
        dir.write(QStringLiteral("uit/afschrift.sta"), "vorig afschrift");
        errorWindows.clear();
        if (g.rekeningWeg) {
            SqlDb db = Conversie::OpenDatabase();
            db.exec("CREATE TRIGGER weiger BEFORE INSERT ON Bankrekening BEGIN SELECT RAISE(ABORT, 'vol'); END;");
        }
        SyncFout fout{g.syncPad, g.syncN, 0};
        syncFout = g.syncPad.isEmpty() ? nullptr : &fout;
        platform::setSyncProbe(&faalSync);
        recorder.messages.clear();
        editor.calls.clear();
        dialogs.saveAnswers.push_back(uit);
        window().ButOpslaanAls()->click();
        platform::setSyncProbe(nullptr);
        syncFout = nullptr;
        if (g.rekeningWeg) {
            SqlDb db = Conversie::OpenDatabase();
            db.exec("DROP TRIGGER weiger;");
        }

        QFile f(uit);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().contains(":28C:"), g.opZijnPlaats);
        EXPECT_EQ(stored("NL02RABO0123456789").Saldo, g.vastgelegd ? 1250.50 : 1000.0);
        EXPECT_EQ(Conversie::sGetAlgemeen(QStringLiteral("AFSCHRNR")) == QStringLiteral("20"), !g.vastgelegd);
        const QStringList wachtend = QDir(map).entryList({QStringLiteral("*.pending")}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(wachtend.size(), g.wachtend) << wachtend.join(u' ').toStdString();
        if (QByteArray(g.melding).isEmpty()) {
            // A write that failed is told by the error window.
            EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
            EXPECT_EQ(errorWindows.size(), 1u);
            continue;
        }
        ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
        EXPECT_TRUE(messages()[0].contains(QString::fromUtf8(g.melding))) << messages()[0].toStdString();
        for (const QString& naam : wachtend) EXPECT_TRUE(messages()[0].contains(naam)) << messages()[0].toStdString();
        // Only a statement in place opens in the editor.
        EXPECT_EQ(editor.calls.isEmpty(), !g.opZijnPlaats);
        QStringList na;
        Conversie::VoltooiPublicaties(&na);
    }
}

namespace {

QString verplaatsMap;  // the folder a step of the save moves away, as a share that drops then

bool verplaatsBijHernoemen(Conversie::PublicatieStap stap) {
    if (stap == Conversie::PublicatieStap::VoorHernoemen) QDir().rename(verplaatsMap, verplaatsMap + QStringLiteral("-weg"));
    return true;
}

}  // namespace

// The statement's folder goes away between the commit and the rename: the save says that the
// statement waits, and it stays recorded in the journal and the database alike. A start without the
// folder names it and keeps it; the first start with the folder back puts it in place.
TEST_F(ImportSaveTest, AFolderThatGoesAwayDuringTheSaveKeepsTheStatementForItsReturn) {
    const QString map = dir.path(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(map));
    const QString uit = QDir(map).filePath(QStringLiteral("afschrift.sta"));
    storeAccount("NL02RABO0123456789", 1000.0, "N", "231231");
    open("rabo-begin.csv");
    verplaatsMap = map;
    Conversie::ZetPublicatieStoring(&verplaatsBijHernoemen);
    recorder.messages.clear();
    editor.calls.clear();
    dialogs.saveAnswers.push_back(uit);
    window().ButOpslaanAls()->click();
    Conversie::ZetPublicatieStoring(nullptr);

    ASSERT_FALSE(QFileInfo::exists(map));
    const QStringList wachtend =
        QDir(map + QStringLiteral("-weg")).entryList({QStringLiteral("*.pending")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(wachtend.size(), 1);
    ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(messages()[0].contains(wachtend[0])) << messages()[0].toStdString();
    EXPECT_TRUE(editor.calls.isEmpty());
    EXPECT_EQ(stored("NL02RABO0123456789").Saldo, 1250.50);
    QFile journaal(QDir(dir.root()).filePath(QStringLiteral("kastrel.journal")));
    ASSERT_TRUE(journaal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(journaal.readAll().contains(wachtend[0].toUtf8().toPercentEncoding())) << "its journal line is gone";

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        QStringList na;
        Conversie::VorigeRun stand = Conversie::VorigeRun::Klaar;
        EXPECT_FALSE(Conversie::VoltooiPublicaties(&na, &stand));
        // Out of place and still recorded: a run may yet settle it.
        EXPECT_EQ(stand, Conversie::VorigeRun::Wacht);
        ASSERT_EQ(na.size(), 1) << na.join(u'\n').toStdString();
        EXPECT_TRUE(na[0].contains(QDir::toNativeSeparators(map))) << na[0].toStdString();
    }
    ASSERT_TRUE(QDir().rename(map + QStringLiteral("-weg"), map));
    QStringList na;
    Conversie::VorigeRun stand = Conversie::VorigeRun::NietGeplaatst;
    EXPECT_TRUE(Conversie::VoltooiPublicaties(&na, &stand)) << na.join(u'\n').toStdString();
    EXPECT_EQ(stand, Conversie::VorigeRun::Klaar);
    QFile f(uit);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(":28C:"));
    EXPECT_TRUE(QDir(map).entryList({QStringLiteral("*.pending")}, QDir::Files | QDir::Hidden).isEmpty());
}

namespace {

bool faalHernoemen(Conversie::PublicatieStap stap) { return stap != Conversie::PublicatieStap::VoorHernoemen; }

QByteArray inhoudVan(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// A save whose rename failed waits; the window's next start puts the statement in place, and the
// first save to that target then keeps it under its own name before its own takes the name, saying
// so. A later save to that target replaces the window's own statement as usual. A file of the
// user's that stands under the target meanwhile is named as such, not as a later statement.
TEST_F(ImportSaveTest, AStatementTheStartPlacedIsKeptAsideBeforeTheNextSaveToItsTarget) {
    const QString uit = dir.path(QStringLiteral("afschrift.sta"));
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("20")));
    const auto bewaar = [&] {
        storeAccount("NL02RABO0123456789", 1000.0, "N", "231231");
        open("rabo-begin.csv");
        recorder.messages.clear();
        dialogs.saveAnswers.push_back(uit);
        window().ButOpslaanAls()->click();
    };
    const auto wachtNaam = [&] {
        const QStringList w = QDir(dir.root()).entryList({QStringLiteral("*.pending")}, QDir::Files | QDir::Hidden);
        return w.size() == 1 ? w[0] : QString();
    };
    const auto bewaarNaam = [&](const QString& wachtend) {
        return dir.path(QStringLiteral("afschrift.ouder-%1.sta").arg(wachtend.section(u'.', -2, -2)));
    };

    Conversie::ZetPublicatieStoring(&faalHernoemen);
    bewaar();
    Conversie::ZetPublicatieStoring(nullptr);
    const QString eerste = wachtNaam();
    ASSERT_FALSE(eerste.isEmpty());
    const QByteArray afschrift = inhoudVan(dir.path(eerste));
    QStringList na;
    EXPECT_TRUE(Conversie::VoltooiPublicaties(&na)) << na.join(u'\n').toStdString();
    EXPECT_EQ(inhoudVan(uit), afschrift);

    bewaar();
    ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
    EXPECT_EQ(messages()[0], Melding::sTekst(353, {{u"[DOEL]", Melding::sPad(uit)},
                                                   {u"[BEWAAR]", Melding::sPad(bewaarNaam(eerste))}}));
    EXPECT_EQ(inhoudVan(bewaarNaam(eerste)), afschrift);
    const QByteArray tweede = inhoudVan(uit);
    EXPECT_TRUE(tweede.contains(":28C:") && tweede != afschrift);

    bewaar();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_NE(inhoudVan(uit), tweede);
    EXPECT_EQ(QDir(dir.root()).entryList({QStringLiteral("afschrift.ouder-*")}, QDir::Files).size(), 1);

    // The user's own file under the target while a statement waits.
    Conversie::ZetPublicatieStoring(&faalHernoemen);
    bewaar();
    Conversie::ZetPublicatieStoring(nullptr);
    const QString derde = wachtNaam();
    ASSERT_FALSE(derde.isEmpty());
    const QByteArray wacht = inhoudVan(dir.path(derde));
    ASSERT_TRUE(QFile::remove(uit));
    dir.write(QStringLiteral("afschrift.sta"), "mijn eigen bestand");
    na.clear();
    Conversie::VoltooiPublicaties(&na);
    ASSERT_EQ(na.size(), 1) << na.join(u'\n').toStdString();
    EXPECT_EQ(na[0], Melding::sTekst(1330, {{u"[DOEL]", Melding::sPad(uit)},
                                            {u"[BEWAAR]", Melding::sPad(bewaarNaam(derde))}}));
    EXPECT_EQ(inhoudVan(uit), QByteArray("mijn eigen bestand"));
    EXPECT_EQ(inhoudVan(bewaarNaam(derde)), wacht);
}
