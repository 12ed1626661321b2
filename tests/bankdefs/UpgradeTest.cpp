/*
 * Runs UpgradeInstellingen on a test database and settings file and checks the report, the stored
 * table, the accounts and the file it leaves. A test usually stores a user table, loads a settings
 * file with a chosen version, runs the upgrade and reads the table back. The loaded settings,
 * table arrays, database key and batch mode are globals, so what one run leaves is the input of
 * the next. Cases in a loop share one database and therefore set up their own version, and their
 * table where it matters, before each run.
 */
#include <QDir>
#include <QFile>
#include <cerrno>
#include <vector>

#include "bankdefs/Upgrade.h"
#include "settings/BankAccDetails.h"
#include "settings/BankDefinitionStore.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "tests/bankdefs/BankdefTestSupport.h"
#include "tests/settings/SettingsDbFixture.h"
#include "tests/support/SystemReason.h"

using namespace Conversie;
using Upgrade::Mappen;
using Upgrade::UpgradeInstellingen;
using Upgrade::Verslag;

namespace {

QByteArray leesBestand(const QString& pad) {
    QFile f(pad);
    // The marker keeps a file that cannot be opened apart from an empty one in a failed
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList bestandenIn(const QString& map) {
    // A folder that does not exist gives an empty list too, so a test that expects no files has to
    // check the folder itself separately.
    return QDir(map).entryList(QDir::Files, QDir::Name);
}

}  // namespace

// The base SetUp comes first because the paths are built from its folder. Only the path of the
// settings folder is set here; the first-start test depends on the step to 2.00 to create it.
class UpgradeRunTest : public SettingsDbTest {
  protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        sProgrammaVersie = QStringLiteral("2.11");
        mappen.sAppMap = dir.path(QStringLiteral("appdata/Kastrel"));
    }

    // Loads a settings file as the start-up does.
    void laadIni(const QString& map, const QByteArray& tekst) {
        ASSERT_TRUE(QDir().mkpath(map));
        const QString pad = QDir(map).filePath(QStringLiteral("kastrel.ini"));
        QFile f(pad);
        // Truncating matters because the cases of one test write to the same file, and a shorter
        // text would otherwise keep the tail of the previous one. Without text mode the line ends
        // reach the file exactly as given.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tekst);
        // Closing flushes the text, so that INIladen, which opens the file by its path, sees all
        // of it.
        f.close();
        ASSERT_TRUE(INIladen(pad));
    }
    // Replaces both the file and the loaded settings. There is no [Rekeningen] section, so a run
    // that passes 2.00 has no accounts to move.
    void laadVersie(const char* versie) {
        laadIni(mappen.sAppMap, QByteArray("[Algemeen]\r\nTAAL=NL\r\nVERSIE=") + versie + "\r\n");
    }

    // Stores a user table in Codes, as an earlier version left it.
    void bewaarGebruikersTabel(const std::vector<Definitie>& rijen) {
        // The stored table and the row count both start from nothing, so the rows given become
        // rows 1, 2 and so on, and a case does not inherit rows from the case before it.
        exec("DELETE FROM Codes");
        iAantalStuurcodes = 0;
        for (const Definitie& d : rijen) voegGebruikersRijToe(d);
        ASSERT_TRUE(BewaarCodes());
    }

    // Table Codes as stored.
    std::vector<Definitie> opgeslagen() {
        // The arrays and the count are reset before the read, so the comparison is about what the
        // database holds and not about what the run left in memory. The call replaces the globals
        // as a side effect.
        for (TextArray* a : {&sStuurHerkenning, &sStuurCode, &sStuurGegevens, &sStuurBanknaam})
            a->redim(kMaxBankdefinities);
        iAantalStuurcodes = 0;
        EXPECT_TRUE(LeesCodes());
        std::vector<Definitie> uit;
        for (int i = 1; i <= iAantalStuurcodes; ++i) uit.push_back(gebruikersRij(i));
        return uit;
    }

    // The built-in rows as a first start appends them: every distinct rule once, in row order.
    static std::vector<Definitie> standaardVolgorde() {
        // Refilling first undoes changes that a run made to the built-in rows in memory. Rows 161
        // and 473 are left out because the result holds each rule once, which leaves 470 rows.
        EXPECT_TRUE(VulStandaardStuurcodes());
        std::vector<Definitie> uit;
        for (int i = 1; i <= 1000; ++i)
            if (isStandaardRij(i) && i != 161 && i != 473) uit.push_back(standaardRij(i));
        return uit;
    }

    Mappen mappen;
};

// With no version stored the chain starts at its first step. The steps run from 1.02 to 1.29 and
// from 2.00 to 2.11, which is 28 + 12 = 40.
TEST_F(UpgradeRunTest, FirstStartRunsEveryStepAndSavesTheBuiltInRowsInOrder) {
    const Verslag v = UpgradeInstellingen(mappen);
    EXPECT_TRUE(v.bGelukt) << v.sFout.toStdString();
    EXPECT_EQ(v.sBeginVersie, QString());
    ASSERT_EQ(v.stappen.size(), 40);
    EXPECT_EQ(v.stappen.front(), QStringLiteral("1.02"));
    EXPECT_EQ(v.stappen.back(), QStringLiteral("2.11"));
    EXPECT_EQ(v.iToegevoegd, 470);
    EXPECT_TRUE(recorder.messages.empty());

    EXPECT_EQ(sINIlees(QStringLiteral("VERSIE"), 1), QStringLiteral("2.11"));
    // There is no starting version to record, so UPDATEFROM stays empty.
    EXPECT_EQ(sINIlees(QStringLiteral("UPDATEFROM"), 1), QString());
    // Step 2.00 made the settings folder and wrote the file that was then read back.
    EXPECT_EQ(leesBestand(QDir(mappen.sAppMap).filePath(QStringLiteral("kastrel.ini"))),
              QByteArray("[Algemeen]\r\nVERSIE=2.00\r\n"));
    // This is the index of the last line, counted from 0, so the loaded settings hold one line.
    // The file says 2.00 while memory says 2.11, because the later steps change only the loaded
    // settings.
    EXPECT_EQ(iINIlaatsteRegel, 0);

    // The step to 1.27 corrects built-in row 487 before the merge; every other row is as shipped.
    std::vector<Definitie> verwacht = standaardVolgorde();
    // Index 397 stands for row 487, because unused row numbers and the two repeated rules are not
    // in the list. The assertion guards that offset before the expected layout is put in place.
    ASSERT_EQ(verwacht[397].gegevens, sStandaardGegevens[487]);
    verwacht[397].gegevens = QStringLiteral("R1V1****D1E1B1S1T1N1O1O1**C1O1O1O1O1O1O1O1O1O1O1O1O1X3");
    EXPECT_EQ(opgeslagen(), verwacht);
}

TEST_F(UpgradeRunTest, StoredVersionDecidesWhichStepsRunAndEveryVersionEnds) {
    // The number of steps follows from the version as the upgrade reads it, which can differ from
    // the text in the file; vanaf holds the version as read.
    struct Geval {
        const char* versie;  // nullptr: no VERSIE line
        int stappen;
        const char* vanaf;  // UPDATEFROM afterwards
        const char* eindVersie;
    };
    // Both 1.5 and 2.5 count as 1.05, which leaves 24 steps up to 1.29 and 12 from 2.00 on, so 36.
    // With 2.11 or 3.00 nothing is recorded in UPDATEFROM, and a version newer than the program is
    // not lowered.
    const Geval gevallen[] = {
        {nullptr, 40, "", "2.11"},
        {"", 40, "", "2.11"},
        {"1.5", 36, "1.05", "2.11"},
        {"2.5", 36, "1.05", "2.11"},
        {"1.29", 12, "1.29", "2.11"},
        {"2.05", 6, "2.05", "2.11"},
        {"2.08", 3, "2.08", "2.11"},
        {"2.09", 2, "2.09", "2.11"},
        {"2.10", 1, "2.10", "2.11"},
        {"2.11", 0, "", "2.11"},
        {"3.00", 0, "", "3.00"},
        // Versions that select no step end the chain and keep VERSIE.
        {"1.30", 0, "1.30", "1.30"},
        {"1.01", 0, "1.01", "1.01"},
        {"2.0", 0, "1.00", "2.0"},
        {" 1.20", 0, " 1.20", " 1.20"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.versie ? g.versie : "(none)");
        laadIni(mappen.sAppMap, g.versie ? QByteArray("[Algemeen]\r\nVERSIE=") + g.versie + "\r\n"
                                         : QByteArray("[Algemeen]\r\nTAAL=NL\r\n"));
        const Verslag v = UpgradeInstellingen(mappen);
        EXPECT_TRUE(v.bGelukt);
        // Fatal, because the last step is read from the list just below.
        ASSERT_EQ(v.stappen.size(), g.stappen);
        if (g.stappen > 0) {
            EXPECT_EQ(v.stappen.back(), QStringLiteral("2.11"));
        }
        EXPECT_EQ(sINIlees(QStringLiteral("UPDATEFROM"), 1), QString::fromLatin1(g.vanaf));
        EXPECT_EQ(sINIlees(QStringLiteral("VERSIE"), 1), QString::fromLatin1(g.eindVersie));
        // The merge does not depend on the steps. The first case fills the table and the later
        // ones, including those without a step, must find every rule present and append nothing.
        EXPECT_EQ(count("SELECT count(*) FROM Codes"), 470);
    }
}

TEST_F(UpgradeRunTest, LaterRunsAppendNothingButBringBackARemovedRow) {
    ASSERT_TRUE(UpgradeInstellingen(mappen).bGelukt);
    const std::vector<Definitie> eerste = opgeslagen();

    // The loaded settings still say 2.11 after the first run, so this run consists of the merge
    // alone.
    Verslag v = UpgradeInstellingen(mappen);
    EXPECT_TRUE(v.stappen.isEmpty());
    EXPECT_EQ(v.iToegevoegd, 0);
    EXPECT_EQ(opgeslagen(), eerste);

    // The user deletes row 10; the next run appends it again, behind every other row.
    std::vector<Definitie> zonder = eerste;
    // Offset 9 is row 10, as rows count from 1.
    zonder.erase(zonder.begin() + 9);
    bewaarGebruikersTabel(zonder);
    v = UpgradeInstellingen(mappen);
    EXPECT_EQ(v.iToegevoegd, 1);
    std::vector<Definitie> verwacht = zonder;
    verwacht.push_back(eerste[9]);
    EXPECT_EQ(opgeslagen(), verwacht);
}

TEST_F(UpgradeRunTest, UserRowsOfOlderVersionsReachTheirBuiltInForm) {
    // The expected rows are copied from the built-in table, so it has to be filled before
    // standaardRij is called.
    VulStandaardStuurcodes();
    const Definitie revolut = standaardRij(519), juni = standaardRij(546), triodos = standaardRij(45),
                    sns = standaardRij(301), wise = standaardRij(91);
    struct Geval {
        // The version decides where the chain enters: a row stored under 2.06 meets the
        // corrections of 2.07 and later, but not those of 2.06 itself.
        const char* versie;
        std::vector<Definitie> voor;
        std::vector<Definitie> na;  // the first rows of Codes afterwards; the merge fills the rest
    };
    // The placeholder texts show which fields a correction writes: a field that still reads OUD or
    // R9 afterwards was left alone. In the 2.08 case the layout stays OUD, because the correction
    // for it belongs to the step already passed.
    const Geval gevallen[] = {
        // 2.01, 2.05 and 2.06 turn the old Revolut row into row 519, keeping its name; 2.01 gives the
        // old Juni rule the form of row 546 and leaves the row's own options alone.
        {"2.00",
         {{H(R"(18 0 0 "C" 7 "started" 6 0 "C" 4 "Paye")"), "OUD", "OUD", "Revolut (oud)"},
          {H(R"(6 0 0 "C" 4 "date" 3 0 "C" 3 "pan")"), "R2EA5", "D3O1X3", "Juni"}},
         {{revolut.herkenning, revolut.code, revolut.gegevens, "Revolut (oud)"},
          {juni.herkenning, "R2EA5", "D3O1X3", "Juni"}}},
        // 2.04 gives the old Triodos rule the malformed rule of row 45.
        {"2.03",
         {{H(R"(8 0 0 "C" 1 "-" 1 0 "C" 5 "TRIO0")"), "R1", "D1X3", "Triodos"}},
         {{triodos.herkenning, "R1", "D1X3", "Triodos"}}},
        // 2.07 gives the SNS row the layout of row 301, 2.08 its rule; its options stay.
        {"2.06",
         {{H(R"(18 0 0 "L" 10 7 0 "L" 3 14 0 "L" 3)"), "R9", "D1X3", "SNS"}},
         {{sns.herkenning, "R9", sns.gegevens, "SNS"}}},
        // Of two rows with the same rule only the first is corrected: layout at 2.08, options at 2.09.
        {"2.07",
         {{wise.herkenning, "OUD", "OUD", "Wise"}, {wise.herkenning, "OUD", "OUD", "Wise 2"}},
         {{wise.herkenning, wise.code, wise.gegevens, "Wise"}, {wise.herkenning, "OUD", "OUD", "Wise 2"}}},
        {"2.08", {{wise.herkenning, "OUD", "OUD", "Wise"}}, {{wise.herkenning, wise.code, "OUD", "Wise"}}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.versie);
        bewaarGebruikersTabel(g.voor);
        laadVersie(g.versie);
        ASSERT_TRUE(UpgradeInstellingen(mappen).bGelukt);
        const std::vector<Definitie> na = opgeslagen();
        ASSERT_GE(na.size(), g.na.size());
        // Corrected rows keep their place, since the merge only appends behind them; comparing by
        // index covers that as well.
        for (size_t i = 0; i < g.na.size(); ++i) EXPECT_EQ(na[i], g.na[i]) << i;
        // Every built-in rule is present once more than the old rows that now carry it.
        EXPECT_EQ(na.size(), 470 + (g.voor.size() - 1) * (std::string(g.versie) == "2.07"));
    }
}

// Rows 4 and 440 were shipped without the options that leave out the rows the bank has not booked
// yet. A stored row still as shipped then gets them; a row the user changed keeps what it holds.
TEST_F(UpgradeRunTest, StoredSparkasseRowsAsShippedGetTheRowSelection) {
    VulStandaardStuurcodes();
    const Definitie mt940 = standaardRij(4), camt = standaardRij(440);
    // These two checks fix the premise: if the built-in options were still R2E, the old and new
    // rows would be equal and the cases below would prove nothing.
    ASSERT_EQ(mt940.code, QStringLiteral("R2EI1017Umsatz vorgemerkt"));
    ASSERT_EQ(camt.code, QStringLiteral("R2EI1617Umsatz vorgemerkt"));
    // The row is passed by value, so the built-in row stays unchanged and the calls can be nested.
    // The text is read as UTF-8 because one of the names has an umlaut.
    const auto met = [](Definitie d, QString Definitie::*veld, const char* waarde) {
        d.*veld = QString::fromUtf8(waarde);
        return d;
    };
    const Definitie mt940Oud = met(mt940, &Definitie::code, "R2E"), camtOud = met(camt, &Definitie::code, "R2E");
    struct Geval {
        const char* geval;
        const char* versie;
        std::vector<Definitie> voor;
        std::vector<Definitie> na;  // the first rows of Codes afterwards
    };
    // A row is corrected only if its options, layout and name are all as shipped, so each case
    // with a user's own value changes exactly one of the three. Rows are found by rule and not by
    // place, which the case with the two rows in reverse order shows.
    const Geval gevallen[] = {
        {"stored by this version before", "2.09", {mt940Oud, camtOud}, {mt940, camt}},
        {"stored by an older version", "2.05", {camtOud, mt940Oud}, {camt, mt940}},
        {"stored before the settings moved", "1.29", {mt940Oud}, {mt940}},
        {"stored with the selection already", "2.09", {mt940, camt}, {mt940, camt}},
        {"options of the user's own", "2.09",
         {met(mt940Oud, &Definitie::code, "R2EA5"), met(camtOud, &Definitie::code, "R1E")},
         {met(mt940Oud, &Definitie::code, "R2EA5"), met(camtOud, &Definitie::code, "R1E")}},
        {"layout of the user's own", "2.09", {met(mt940Oud, &Definitie::gegevens, "R1D3B1X3"), camtOud},
         {met(mt940Oud, &Definitie::gegevens, "R1D3B1X3"), camt}},
        {"name of the user's own", "2.09", {mt940Oud, met(camtOud, &Definitie::banknaam, "Sparkasse Köln")},
         {mt940, met(camtOud, &Definitie::banknaam, "Sparkasse Köln")}},
        // Recognition takes the first row with a rule: a changed first row keeps the later copy from use.
        {"a changed row before one as shipped", "2.09", {met(mt940Oud, &Definitie::code, "R2EA5"), mt940Oud},
         {met(mt940Oud, &Definitie::code, "R2EA5"), mt940Oud}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.geval);
        bewaarGebruikersTabel(g.voor);
        laadVersie(g.versie);
        const Verslag v = UpgradeInstellingen(mappen);
        ASSERT_TRUE(v.bGelukt) << v.sFout.toStdString();
        // An empty list has no last element, so this has to be fatal before back() is called.
        ASSERT_FALSE(v.stappen.isEmpty());
        EXPECT_EQ(v.stappen.back(), QStringLiteral("2.11"));
        EXPECT_EQ(sINIlees(QStringLiteral("VERSIE"), 1), QStringLiteral("2.11"));
        const std::vector<Definitie> na = opgeslagen();
        ASSERT_GE(na.size(), g.na.size());
        for (size_t i = 0; i < g.na.size(); ++i) EXPECT_EQ(na[i], g.na[i]) << i;
        // The comparison counts as 1 when both stored rows share a rule, as in the last case: 471
        // rows instead of 470.
        EXPECT_EQ(na.size(), 470u + (g.voor.size() == 2 && g.voor[0].herkenning == g.voor[1].herkenning));
    }
}

// Row 25 (the personal Revolut export) was shipped with its fee booked inside the amount. A stored
// row still as shipped gets the options that book the fee on top; a row the user changed keeps its own.
TEST_F(UpgradeRunTest, StoredRevolutRowAsShippedBooksTheFeeOnTop) {
    VulStandaardStuurcodes();
    const Definitie revolut = standaardRij(25);
    // The old options built below differ from these by the missing K1 alone.
    ASSERT_EQ(revolut.code, QStringLiteral("R2EA5A609COMPLETEDK1W002F209"));
    const auto met = [](Definitie d, QString Definitie::*veld, const char* waarde) {
        d.*veld = QString::fromUtf8(waarde);
        return d;
    };
    const Definitie oud = met(revolut, &Definitie::code, "R2EA5A609COMPLETEDW002F209");
    struct Geval {
        const char* geval;
        const char* versie;
        Definitie voor;
        Definitie na;
    };
    // From 2.10 only the last step runs; from 2.05 six steps run, and the five before it must
    // leave this row recognisable as shipped. Changing any one of options, layout or name is
    // enough to keep the row as it is.
    const Geval gevallen[] = {
        {"stored by the version before", "2.10", oud, revolut},
        {"stored by an older version", "2.05", oud, revolut},
        {"stored with the fee on top already", "2.10", revolut, revolut},
        {"options of the user's own", "2.10", met(oud, &Definitie::code, "R2EA5"), met(oud, &Definitie::code, "R2EA5")},
        {"layout of the user's own", "2.10", met(oud, &Definitie::gegevens, "O1**D5**O1B2K2V1M1O1X3"),
         met(oud, &Definitie::gegevens, "O1**D5**O1B2K2V1M1O1X3")},
        {"name of the user's own", "2.10", met(oud, &Definitie::banknaam, "Revolut"),
         met(oud, &Definitie::banknaam, "Revolut")},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.geval);
        bewaarGebruikersTabel({g.voor});
        laadVersie(g.versie);
        const Verslag v = UpgradeInstellingen(mappen);
        ASSERT_TRUE(v.bGelukt) << v.sFout.toStdString();
        ASSERT_FALSE(v.stappen.isEmpty());
        EXPECT_EQ(v.stappen.back(), QStringLiteral("2.11"));
        EXPECT_EQ(sINIlees(QStringLiteral("VERSIE"), 1), QStringLiteral("2.11"));
        const std::vector<Definitie> na = opgeslagen();
        ASSERT_FALSE(na.empty());
        // The stored row was the only one, so it stays in front of everything the merge appends.
        EXPECT_EQ(na.front(), g.na);
    }
}

// The step is made once: a row the user sets back to the old options afterwards stays so, in the run
// after the edit and at the next start.
TEST_F(UpgradeRunTest, TheRowSelectionIsGivenOnce) {
    VulStandaardStuurcodes();
    Definitie mt940 = standaardRij(4);
    // Kept before the field is overwritten, as the value the correction has to bring back.
    const QString nieuw = mt940.code;
    mt940.code = QStringLiteral("R2E");
    bewaarGebruikersTabel({mt940});
    laadVersie("2.09");
    ASSERT_TRUE(UpgradeInstellingen(mappen).bGelukt);
    std::vector<Definitie> na = opgeslagen();
    ASSERT_EQ(na.front().code, nieuw);

    // The row is now identical to the shipped form again, so only the stored version can prevent a
    // second correction.
    na.front().code = QStringLiteral("R2E");
    bewaarGebruikersTabel(na);
    // VERSIE is already 2.11 in the loaded settings, so the chain selects no step. The table is
    // compared in full, which also shows that the merge does not touch a row whose rule is
    // present.
    const Verslag v = UpgradeInstellingen(mappen);
    ASSERT_TRUE(v.bGelukt);
    EXPECT_TRUE(v.stappen.isEmpty());
    EXPECT_EQ(opgeslagen(), na);

    // Loading a file that says 2.11 stands for the next start, where the version comes from disk
    // instead of from the run before.
    laadVersie("2.11");
    EXPECT_TRUE(UpgradeInstellingen(mappen).stappen.isEmpty());
    EXPECT_EQ(opgeslagen(), na);
}

TEST_F(UpgradeRunTest, UnreadableTableRunsNoStepAndSavesNothing) {
    bewaarGebruikersTabel({{H(R"(2 0 0 "C" 4 "Eigen")"), "R2E", "D1X3", "Eigen"}});
    laadVersie("2.05");
    // The key is set aside because the stored table cannot be read without it, and the count at
    // the end needs it back.
    const QByteArray sleutel = sDatabaseSleutel;
    loseKey();
    const Verslag v = UpgradeInstellingen(mappen);
    EXPECT_FALSE(v.bGelukt);
    EXPECT_TRUE(v.stappen.isEmpty());
    // The version must not move on when nothing was corrected, or the steps would be skipped once
    // the table can be read again.
    EXPECT_EQ(sINIlees(QStringLiteral("VERSIE"), 1), QStringLiteral("2.05"));
    sDatabaseSleutel = sleutel;
    // One row means that the merge did not run either: an unreadable table is not treated as an
    // empty one, which would have been filled with 470 built-in rows.
    EXPECT_EQ(count("SELECT count(*) FROM Codes"), 1);
}

// Adds the message texts, which these tests compare literally. The resource folder has to be set
// before the Dutch texts are loaded from it.
class UpgradeMigrationTest : public UpgradeRunTest {
  protected:
    void SetUp() override {
        UpgradeRunTest::SetUp();
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("NL")));
    }
    void TearDown() override {
        // The variable belongs to the process, so it would otherwise still be set for the tests
        // that follow.
        qunsetenv("KASTREL_RESOURCES_DIR");
        UpgradeRunTest::TearDown();
    }
    // GETBank succeeds for an account that does not exist as well; bStatus tells whether one was
    // found. The four texts go in with a single arg call, so a percent sign in one of them is not
    // taken for a placeholder.
    QByteArray bankrekening(const QString& rekening) {
        BankAccDetails b;
        b.Bankrekening = rekening;
        EXPECT_TRUE(b.GETBank());
        if (!b.bStatus) return "<absent>";
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(b.Saldo)
            .arg(b.Opties, b.Begindatum, b.Einddatum, b.Valuta)
            .toUtf8();
    }
};

TEST_F(UpgradeMigrationTest, CurrencyIsAppendedToEveryAccountInPlace) {
    // The section occurs twice with another one in between, so the step has to go by the section
    // of each line and not by one continuous block.
    laadIni(
        dir.root(),
        "[Rekeningen]\r\nA=1,00|o|b|e\r\n[Algemeen]\r\nTAAL=NL\r\n[Rekeningen]\r\nB=\r\nC=2|o|b|e|EUR\r\n");
    Upgrade::VoegValutaToe();
    // Four lines, as section headings are not kept as lines. Each line starts with the digit of
    // its section instead: 1 for [Algemeen] and 2 for [Rekeningen].
    EXPECT_EQ(iINIlaatsteRegel, 3);
    EXPECT_EQ(sINIregels[0], QStringLiteral("2A=1,00|o|b|e|EUR"));
    EXPECT_EQ(sINIregels[1], QStringLiteral("1TAAL=NL"));
    // An empty value gets the currency too, and so does an account that already has one. The step
    // does not look at what is there, so it must run only once on the same settings.
    EXPECT_EQ(sINIregels[2], QStringLiteral("2B=|EUR"));
    EXPECT_EQ(sINIregels[3], QStringLiteral("2C=2|o|b|e|EUR|EUR"));
}

TEST_F(UpgradeMigrationTest, EveryAccountIsMovedOnItsOwnAndFailuresAreNamed) {
    // Stored beforehand with another balance and currency, so that replacing it can be told from
    // skipping it.
    BankAccDetails bestaand;
    bestaand.Bankrekening = QStringLiteral("NL01");
    bestaand.Saldo = 5;
    bestaand.Valuta = QStringLiteral("USD");
    ASSERT_TRUE(bestaand.ADDBank());
    laadIni(dir.root(),
            "[Rekeningen]\r\n"
            "NL01=1234,56|x|s|e|EUR\r\n"       // replaces the stored account
            "NL02=10|o|b|e\r\n"                // four parts
            "NL03=7,25|q|b3|e3|EUR|extra\r\n"  // parts after the fifth are ignored
            "NL04=1|o|b|e|\r\n"                // no currency
            "NL05=1|o|b|e|EURO\r\n"
            "NL06=veel|o|b|e|EUR\r\n"
            "NL07=|o|b|e|GBP\r\n");
    // The result lists the accounts that were not moved, in file order, each as its name, a colon
    // and a reason. One refused account does not stop the ones after it.
    const QStringList niet = Upgrade::MigreerRekeningen();
    EXPECT_EQ(bankrekening(QStringLiteral("NL01")), QByteArray("1234.56|x|s|e|EUR"));
    EXPECT_EQ(bankrekening(QStringLiteral("NL03")), QByteArray("7.25|q|b3|e3|EUR"));
    // An empty balance counts as zero, whereas a text that is no number, as for NL06, refuses the
    // account.
    EXPECT_EQ(bankrekening(QStringLiteral("NL07")), QByteArray("0|o|b|e|GBP"));
    // Three of the seven were moved. NL01 was replaced in place, so it does not add a row.
    EXPECT_EQ(count("SELECT count(*) FROM Bankrekening"), 3);
    ASSERT_EQ(niet.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(niet[i].startsWith(QStringLiteral("NL0%1: ").arg("2456"[i])));
    // The move itself leaves the lines in the loaded settings; they disappear when the step to
    // 2.00 rewrites the file.
    EXPECT_EQ(sINIlees(QStringLiteral("NL02"), 2), QStringLiteral("10|o|b|e"));
}

// An old balance is read to the cent; a text that is no plain amount is named, not moved.
TEST_F(UpgradeMigrationTest, ABalanceIsReadToTheCentOrNamed) {
    // Point and comma both serve as decimal sign, but an exponent or a thousands separator is
    // refused. Fourteen digits, as in E, are too many, while the thirteen before the comma in G
    // still pass.
    laadIni(dir.root(),
            "[Rekeningen]\r\n"
            "A=-1.005|o|b|e|EUR\r\nB=+12,5|o|b|e|EUR\r\nC=1e3|o|b|e|EUR\r\nD=1.234,56|o|b|e|EUR\r\n"
            "E=99999999999999|o|b|e|EUR\r\nF=,5|o|b|e|EUR\r\nG=9999999999999,99|o|b|e|EUR\r\n");
    const QStringList niet = Upgrade::MigreerRekeningen();
    // Halves round away from zero on the decimal text. As a binary number 1.005 lies just below
    // the half and would round to 1.00.
    EXPECT_EQ(bankrekening(QStringLiteral("A")), QByteArray("-1.01|o|b|e|EUR"));
    EXPECT_EQ(bankrekening(QStringLiteral("B")), QByteArray("12.5|o|b|e|EUR"));
    EXPECT_EQ(bankrekening(QStringLiteral("F")), QByteArray("0.5|o|b|e|EUR"));
    ASSERT_EQ(niet.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(niet[i].startsWith(QStringLiteral("%1: ").arg("CDE"[i]))) << niet[i].toStdString();
}

TEST_F(UpgradeMigrationTest, OldSettingsFileIsBackedUpAndRewrittenWithAlgemeenOnly) {
    // After the currency step NL01 and NL04 have five parts. NL02 had three and ends with four, so
    // it is refused. NL03 already had EURO as its fifth part; the added EUR becomes a sixth, which
    // is ignored, and EURO is refused.
    const QByteArray oud =
        "; Kastrel\r\n"
        "[Algemeen]\r\nVERSIE=1.03\r\nTAAL=EN\r\n"
        "[Rekeningen]\r\nNL01=1234,56|x|s|e\r\nNL02=10|o|b\r\nNL03=-5,5|p|b2|e2|EURO\r\nNL04=7,25|q|b3|e3\r\n"
        "[Stuurcodes]\r\n1=oud\r\n";
    laadIni(mappen.sAppMap, oud);
    const Verslag v = UpgradeInstellingen(mappen);
    EXPECT_TRUE(v.bGelukt);
    // From 1.03 there are 26 steps up to 1.29 and 12 after it.
    EXPECT_EQ(v.stappen.size(), 38);

    // Step 1.05 gave every account its currency, step 2.00 moved them.
    EXPECT_EQ(bankrekening(QStringLiteral("NL01")), QByteArray("1234.56|x|s|e|EUR"));
    EXPECT_EQ(bankrekening(QStringLiteral("NL04")), QByteArray("7.25|q|b3|e3|EUR"));
    EXPECT_EQ(bankrekening(QStringLiteral("NL02")), QByteArray("<absent>"));
    ASSERT_EQ(v.nietOvergezet.size(), 2);
    EXPECT_TRUE(v.nietOvergezet[0].startsWith(u"NL02: "));
    EXPECT_TRUE(v.nietOvergezet[1].startsWith(u"NL03: "));

    const QString ini = QDir(mappen.sAppMap).filePath(QStringLiteral("kastrel.ini"));
    // The file is written at 2.00 with the kept lines in their old order and UPDATEFROM behind
    // them. The comment line and the other sections survive only in the backup.
    EXPECT_EQ(leesBestand(ini), QByteArray("[Algemeen]\r\nVERSIE=2.00\r\nTAAL=EN\r\nUPDATEFROM=1.03\r\n"));
    ASSERT_FALSE(v.sReservekopie.isEmpty());
    EXPECT_EQ(leesBestand(v.sReservekopie), oud);
    // The settings file and its backup, with no temporary file left behind.
    EXPECT_EQ(bestandenIn(mappen.sAppMap).size(), 2);

    // In memory: [Algemeen] only, the later steps' version on top.
    EXPECT_EQ(iINIlaatsteRegel, 2);
    EXPECT_EQ(sINIregels[0], QStringLiteral("1VERSIE=2.11"));
    // Sections 2 and 3 are empty in memory as well, so a later save of the settings cannot bring
    // the old accounts back.
    EXPECT_EQ(sINIsleutels(2), QString());
    EXPECT_EQ(sINIsleutels(3), QString());
    EXPECT_EQ(sINIsleutels(0), QString());

    // One message names the accounts left behind and where the old file is.
    ASSERT_EQ(recorder.messages.size(), 1u);
    const QString& tekst = recorder.messages[0].text;
    EXPECT_TRUE(tekst.contains(u"NL02") && tekst.contains(u"NL03") && !tekst.contains(u"NL04"));
    EXPECT_TRUE(tekst.contains(QDir::toNativeSeparators(v.sReservekopie)));
    EXPECT_TRUE(tekst.startsWith(u"Deze rekeningen uit het instellingenbestand zijn niet overgezet naar de "
                                 u"instellingendatabase:\nNL02: "))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.endsWith(QStringLiteral("\nHet oude instellingenbestand is bewaard als %1.")
                                   .arg(QDir::toNativeSeparators(v.sReservekopie))))
        << tekst.toStdString();
}

TEST_F(UpgradeMigrationTest, VersionReadAsOneOhFiveSkipsTheCurrencyStep) {
    // The step to 1.05 would have given NL02 its currency. As 1.5 is read as 1.05 that step counts
    // as done, so NL02 keeps four parts and is refused, while NL01 brings its own currency.
    laadIni(mappen.sAppMap,
            "[Algemeen]\r\nVERSIE=1.5\r\n[Rekeningen]\r\nNL01=-3,5|o|b|e|USD\r\nNL02=2|o|b|e\r\n");
    const Verslag v = UpgradeInstellingen(mappen);
    EXPECT_TRUE(v.bGelukt);
    EXPECT_EQ(v.sBeginVersie, QStringLiteral("1.05"));
    EXPECT_EQ(v.stappen.size(), 36);
    EXPECT_EQ(bankrekening(QStringLiteral("NL01")), QByteArray("-3.5|o|b|e|USD"));
    EXPECT_EQ(bankrekening(QStringLiteral("NL02")), QByteArray("<absent>"));
    ASSERT_EQ(v.nietOvergezet.size(), 1);
    EXPECT_EQ(leesBestand(QDir(mappen.sAppMap).filePath(QStringLiteral("kastrel.ini"))),
              QByteArray("[Algemeen]\r\nVERSIE=2.00\r\nUPDATEFROM=1.05\r\n"));
}

TEST_F(UpgradeMigrationTest, ClientFolderGetsTheFileAndTheAppFolderIsStillMade) {
    const QString klant = dir.path(QStringLiteral("klant"));
    laadIni(klant, "[Algemeen]\r\nVERSIE=1.29\r\n");
    // The path is given with native separators and one at the end, and the file name must still
    // join up correctly.
    mappen.sKlantmap = QDir::toNativeSeparators(klant) + QDir::separator();
    ASSERT_TRUE(UpgradeInstellingen(mappen).bGelukt);
    EXPECT_TRUE(QDir(mappen.sAppMap).exists());
    // The folder was checked just above because this list would be empty for a missing folder too.
    EXPECT_TRUE(bestandenIn(mappen.sAppMap).isEmpty());
    EXPECT_EQ(leesBestand(QDir(klant).filePath(QStringLiteral("kastrel.ini"))),
              QByteArray("[Algemeen]\r\nVERSIE=2.00\r\nUPDATEFROM=1.29\r\n"));
}

// The reason of a failed step is a message itself: in batch each half gives it in its own language.
TEST_F(UpgradeMigrationTest, TheReasonOfAFailedStepIsInTheLanguageOfEachHalf) {
    laadIni(dir.root(), "[Algemeen]\r\nVERSIE=1.29\r\n");
    // A folder that does not exist makes the rewrite in the step to 2.00 fail, which is the first
    // step selected from 1.29.
    mappen.sKlantmap = dir.path(QStringLiteral("bestaat/niet"));
    Conversie::bBatchModus = true;
    const Verslag v = UpgradeInstellingen(mappen);
    ASSERT_FALSE(v.bGelukt);
    // The text that opens the English half is searched for, including the separator. A missing
    // half gives -1, which the assertion below catches, and the 3 skips the separator itself.
    const qsizetype helft = v.sFout.indexOf(u" / the step to version 2.00 failed: The settings file ");
    ASSERT_GT(helft, 0) << v.sFout.toStdString();
    const QString nl = v.sFout.left(helft), en = v.sFout.mid(helft + 3);
    EXPECT_TRUE(nl.startsWith(u"de stap naar versie 2.00 is mislukt: Het instellingenbestand ")) << nl.toStdString();
    // A separator inside a half would mean that the reason was inserted in both languages at once.
    // The slash in the folder name has no spaces around it and does not count.
    EXPECT_FALSE(nl.contains(u" / ")) << nl.toStdString();
    EXPECT_FALSE(en.contains(u" / ") || en.contains(u"instellingenbestand")) << en.toStdString();
    EXPECT_TRUE(nl.contains(QStringLiteral("bestaat/niet")) && en.contains(QStringLiteral("bestaat/niet")));

    // The message says it the same way, the system's reason in the language of each half.
    ASSERT_EQ(recorder.messages.size(), 1u);
    const QString melding = recorder.messages[0].text;
    const qsizetype mHelft = melding.indexOf(u" / The settings were not fully brought up to date: the step to version 2.00 ");
    ASSERT_GT(mHelft, 0) << melding.toStdString();
    const QString mNl = melding.left(mHelft), mEn = melding.mid(mHelft + 3);
    // ENOENT is the error for the missing folder. Its text is asked for in each locale, so the
    // test does not depend on the wording of the system.
    const auto reden = [](const char* locale) { return kastreltest::systeemReden(ENOENT, locale); };
    EXPECT_TRUE(mNl.startsWith(u"De instellingen zijn niet volledig bijgewerkt: de stap naar versie 2.00 is mislukt: "))
        << mNl.toStdString();
    EXPECT_TRUE(mNl.contains(reden("nl_NL.UTF-8"))) << mNl.toStdString();
    EXPECT_FALSE(mNl.contains(reden("C"))) << mNl.toStdString();
    EXPECT_TRUE(mEn.contains(reden("C"))) << mEn.toStdString();
    EXPECT_FALSE(mEn.contains(u" / ") || mEn.contains(u"instellingenbestand")) << mEn.toStdString();
}

TEST_F(UpgradeMigrationTest, FailedRewriteKeepsTheOldSettingsAndIsTriedAgain) {
    laadIni(dir.root(), "[Algemeen]\r\nVERSIE=1.29\r\n[Rekeningen]\r\nNL01=1|o|b|e|EUR\r\n");
    mappen.sKlantmap = dir.path(QStringLiteral("bestaat/niet"));
    Verslag v = UpgradeInstellingen(mappen);
    EXPECT_FALSE(v.bGelukt);
    EXPECT_TRUE(v.sFout.contains(u"2.00"));
    // The failed step is not listed, and no later step runs after it.
    EXPECT_TRUE(v.stappen.isEmpty());
    EXPECT_EQ(sINIlees(QStringLiteral("VERSIE"), 1), QStringLiteral("1.29"));
    EXPECT_EQ(sINIlees(QStringLiteral("NL01"), 2), QStringLiteral("1|o|b|e|EUR"));
    // The merge is skipped as well, so a failed run leaves the table as it was.
    EXPECT_EQ(count("SELECT count(*) FROM Codes"), 0);
    ASSERT_EQ(recorder.messages.size(), 1u);

    // Nothing is reloaded before the second run: it works from the settings that the failed run
    // kept in memory, and only the target folder differs.
    mappen.sKlantmap = dir.root();
    v = UpgradeInstellingen(mappen);
    EXPECT_TRUE(v.bGelukt);
    EXPECT_EQ(v.stappen.size(), 12);
    EXPECT_EQ(count("SELECT count(*) FROM Codes"), 470);
}

namespace {
// A host that, like a window with its own event loop, lets the user start the upgrade again while a
// message is open.
class OngeduldigeHost : public RecordingHost {
  public:
    int message(const QString& text, const QStringList& buttons, const QString& title) override {
        // The inner run has to end without a message of its own, since that would come back into
        // this method and start another run.
        binnen = UpgradeInstellingen(mappen);
        return RecordingHost::message(text, buttons, title);
    }
    Mappen mappen;
    Verslag binnen;
};
}  // namespace

TEST_F(UpgradeMigrationTest, RunStartedDuringARunIsRefused) {
    OngeduldigeHost ongeduldig;
    // The inner run gets the same folders, so only the run already in progress can be the reason
    // for its refusal.
    ongeduldig.mappen = mappen;
    setHost(&ongeduldig);
    // NL01 has three parts, so the step to 2.00 leaves it behind and reports that. This message is
    // what gives the host its chance to start the second run.
    laadIni(mappen.sAppMap, "[Algemeen]\r\nVERSIE=1.29\r\n[Rekeningen]\r\nNL01=1|o|b\r\n");
    const Verslag v = UpgradeInstellingen(mappen);
    EXPECT_TRUE(v.bGelukt);
    ASSERT_EQ(ongeduldig.messages.size(), 1u);
    EXPECT_FALSE(ongeduldig.binnen.bGelukt);
    EXPECT_TRUE(ongeduldig.binnen.stappen.isEmpty());
    // The outer run goes on after the message and completes the merge, undisturbed by the refused
    // one.
    EXPECT_EQ(count("SELECT count(*) FROM Codes"), 470);
    // The host is a local object, so the recorder is put back before it goes out of scope.
    setHost(&recorder);
}
