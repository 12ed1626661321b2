// The menu options at start and their commands, on the settings file in memory.
#include "settings/OptionSettings.h"

#include "settings/IniFile.h"
#include "settings/SettingsFolder.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/TempDir.h"

#include <QDir>

using namespace Conversie;

// Each test that calls load() gets its settings from the lines it passes; a test that does not
// starts without stored keys and sees the defaults or the commands at work.
class OptionSettingsTest : public KastrelTest {
protected:
    // The lines land under the [Algemeen] header and each must bring its own \r\n, as the text is
    // joined as it is. A failed write ends load() only: ASSERT returns from this function, and the
    // calling test goes on.
    void load(const QByteArray& lines) {
        const QString path = dir.write(QStringLiteral("kastrel.ini"), "[Algemeen]\r\n" + lines);
        ASSERT_FALSE(path.isEmpty());
        INIladen(path);
    }
    // Section 1 is where the keys under [Algemeen] are found, so this reads back both what load()
    // put in and what the menu code stored.
    static QString ini(const char* key) { return sINIlees(QString::fromLatin1(key), 1); }
    TempDir dir;
};

// LeesStartOpties does two things at once: it returns the start state of the menu and writes the
// missing defaults to the settings. This test checks both sides, and the global flags it sets as
// well.
TEST_F(OptionSettingsTest, AFirstStartWritesTheNineDefaultsInOrder) {
    const Menuopties::StartStand stand = Menuopties::LeesStartOpties();
    // BSTNSOORT and EXTENTIE are not in this list: their defaults (rule 1 and MIextxt, checked
    // below) work without being stored.
    EXPECT_EQ(sINIsleutels(1),
              QStringLiteral("UPDATE|BOEKDAT|DAGAFSL|BANKINGEVEN|OMSNAAMVERW|OMSIBANVERW|OMSBICVERW|OMSOMSVERW|BOOKISEFFDATE|"));
    const struct {
        const char* key;
        const char* value;
    } defaults[] = {{"UPDATE", "true"},       {"BOEKDAT", "false"},     {"DAGAFSL", "true"},
                    {"BANKINGEVEN", "false"}, {"OMSNAAMVERW", "false"}, {"OMSIBANVERW", "false"},
                    {"OMSBICVERW", "false"},  {"OMSOMSVERW", "false"},  {"BOOKISEFFDATE", "false"}};
    for (const auto& d : defaults) EXPECT_EQ(ini(d.key), QLatin1String(d.value)) << d.key;
    // The comparison counts order as well as content. UPDATE, BOEKDAT, DAGAFSL and BANKINGEVEN
    // have an item for on and one for off, so each gives a mark either way; a false OMSNAAMVERW or
    // BOOKISEFFDATE gives none.
    EXPECT_EQ(stand.aangevinkt, (QStringList{"MBnBankrekeningnr", "MupdateAAN", "MboekdatUIT", "MENUdagafslAAN",
                                             "MENUbankingevenUIT", "MIextxt"}));
    EXPECT_TRUE(stand.updateCheck);
    EXPECT_FALSE(stand.tegenboeken);
    EXPECT_EQ(iBestandsnaamSoort, 1);
    for (bool* flag : {&bOMSNAAMVERW, &bOMSIBANVERW, &bOMSBICVERW, &bOMSOMSVERW, &bONLYREADABLE}) EXPECT_FALSE(*flag);
}

TEST_F(OptionSettingsTest, StoredValuesAreReadAsTheirTestsSay) {
    // The keys differ in how they compare. UPDATE=TRUE counts as off and OMSNAAMVERW=True gives no
    // mark, since these want lower-case true, while PPNLAMOUNT=TRUE, TOTALIZECUREXCHANGE=tRuE and
    // BOOKISEFFDATE=True count as on. An EXTENTIE of 0, 9 or 2.5 falls back to MIextxt, but a
    // BSTNSOORT of 3 marks neither file name item.
    const struct {
        const char* lines;
        const char* item;  // the item that must (or must not) carry its checkmark
        bool checked;
    } cases[] = {
        {"BSTNSOORT=0\r\n", "MBnBankrekeningnr", true},
        {"BSTNSOORT=2\r\n", "MBbBronnaam", true},
        {"BSTNSOORT=2\r\n", "MBnBankrekeningnr", false},
        {"BSTNSOORT=3\r\n", "MBbBronnaam", false},
        {"BSTNSOORT=3\r\n", "MBnBankrekeningnr", false},
        {"EXTENTIE=6\r\n", "MIexofx", true},
        {"EXTENTIE=7\r\n", "MIexswi", true},
        {"EXTENTIE=4\r\n", "MIexpcc", true},
        {"EXTENTIE=0\r\n", "MIextxt", true},
        {"EXTENTIE=9\r\n", "MIextxt", true},
        {"EXTENTIE=2.5\r\n", "MIextxt", true},
        {"EXTENTIE=2.5\r\n", "MIex940", false},
        {"UPDATE=false\r\n", "MupdateUIT", true},
        {"UPDATE=TRUE\r\n", "MupdateUIT", true},
        {"BOEKDAT=true\r\n", "MboekdatAAN", true},
        {"DAGAFSL=false\r\n", "MENUdagaflUIT", true},
        {"BANKINGEVEN=true\r\n", "MENUbankingevenAAN", true},
        {"OMSNAAMVERW=true\r\n", "MENUdubnaam", true},
        {"OMSNAAMVERW=True\r\n", "MENUdubnaam", false},
        {"PPUSADATE=true\r\n", "MENUppusadateAAN", true},
        {"PPNLAMOUNT=TRUE\r\n", "MENUppcommaamntAAN", true},
        {"TOTALIZECUREXCHANGE=tRuE\r\n", "MENUtotalCurExchangeAAN", true},
        {"NOIBANTEGREK=yes\r\n", "MENUnoIBANtegrek", false},
        {"BOOKISEFFDATE=True\r\n", "MIbookdateIStentaldate", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lines) + c.item);
        // Settings and global flags outlive a case, so they are cleared before the next lines are
        // loaded.
        ResetState();
        load(c.lines);
        const Menuopties::StartStand stand = Menuopties::LeesStartOpties();
        EXPECT_EQ(stand.aangevinkt.contains(QLatin1String(c.item)), c.checked);
    }
}

TEST_F(OptionSettingsTest, TheFileNameRuleKeepsItsNumber) {
    // An empty value and 0 both end as rule 1. A 3 is kept as 3, although no menu item is marked
    // for it.
    for (const auto& [value, rule] : std::vector<std::pair<const char*, int>>{{"", 1}, {"0", 1}, {"2", 2}, {"3", 3}}) {
        SCOPED_TRACE(value);
        ResetState();
        load(QByteArray("BSTNSOORT=") + value + "\r\n");
        Menuopties::LeesStartOpties();
        EXPECT_EQ(iBestandsnaamSoort, rule);
        EXPECT_EQ(ini("BSTNSOORT"), QLatin1String(value)) << "the key is left as it was";
    }
}

TEST_F(OptionSettingsTest, DefaultsAreWrittenOnlyForEmptyKeys) {
    // Four situations in one file: false where the default is true (UPDATE), false equal to the
    // default, an empty value, and a value that is neither true nor false.
    load("UPDATE=false\r\nOMSNAAMVERW=false\r\nPPUSADATE=\r\nBOOKISEFFDATE=yes\r\n");
    const Menuopties::StartStand stand = Menuopties::LeesStartOpties();
    EXPECT_FALSE(stand.updateCheck);
    EXPECT_EQ(ini("UPDATE"), QStringLiteral("false"));
    EXPECT_EQ(ini("OMSNAAMVERW"), QStringLiteral("false"));
    EXPECT_TRUE(ini("PPUSADATE").isEmpty()) << "no default for an any-case key";
    EXPECT_EQ(ini("BOOKISEFFDATE"), QStringLiteral("false")) << "anything but TRUE becomes false";
    // Keys already in the file keep their places, and missing ones are added behind them in the
    // order of the defaults, BOEKDAT first.
    EXPECT_TRUE(sINIsleutels(1).startsWith(QStringLiteral("UPDATE|OMSNAAMVERW|PPUSADATE|BOOKISEFFDATE|BOEKDAT|")));
}

TEST_F(OptionSettingsTest, SwitchesFoldersAndTheCounterBookingBoxAreSetFromTheSettings) {
    // ONLYREADABLE is given in capitals and must still set its flag; the four OMS switches are in
    // lower case.
    load("OMSNAAMVERW=true\r\nOMSIBANVERW=true\r\nOMSBICVERW=true\r\nOMSOMSVERW=true\r\nONLYREADABLE=TRUE\r\n"
         "BRONDIR=/home/boekhouder/bank\r\nSAVEDIR=/home/boekhouder/mt940\r\nMUTATIONASREVERSAL=true\r\n");
    const Menuopties::StartStand stand = Menuopties::LeesStartOpties();
    for (bool* flag : {&bOMSNAAMVERW, &bOMSIBANVERW, &bOMSBICVERW, &bOMSOMSVERW, &bONLYREADABLE}) EXPECT_TRUE(*flag);
    EXPECT_EQ(sBronDir, QStringLiteral("/home/boekhouder/bank"));
    EXPECT_EQ(sSaveDir, QStringLiteral("/home/boekhouder/mt940"));
    EXPECT_TRUE(stand.tegenboeken);
    EXPECT_EQ(ini("MUTATIONASREVERSAL"), QStringLiteral("true")) << "the start stores nothing for the box";
}

TEST_F(OptionSettingsTest, ChoicesAndSwitchesStoreTheirValues) {
    Menuopties::KiesOptie(*Menuopties::ZoekKeuze(QStringLiteral("MIexswi")));
    EXPECT_EQ(ini("EXTENTIE"), QStringLiteral("7"));
    Menuopties::KiesOptie(*Menuopties::ZoekKeuze(QStringLiteral("MBbBronnaam")));
    EXPECT_EQ(ini("BSTNSOORT"), QStringLiteral("2"));
    EXPECT_EQ(iBestandsnaamSoort, 2);
    const Menuopties::Schakelaar& naam = *Menuopties::ZoekSchakelaar(QStringLiteral("MENUdubnaam"));
    Menuopties::SchakelOptie(naam, true);
    EXPECT_EQ(ini("OMSNAAMVERW"), QStringLiteral("true"));
    EXPECT_TRUE(bOMSNAAMVERW);
    Menuopties::SchakelOptie(naam, false);
    EXPECT_EQ(ini("OMSNAAMVERW"), QStringLiteral("false"));
    EXPECT_FALSE(bOMSNAAMVERW);
    // The place in the group is not the stored number: MIexswi is fourth here but stores 7. Take
    // the value from the choice, not from its index.
    EXPECT_EQ(Menuopties::Groep("EXTENTIE"),
              (QStringList{"MIexsta", "MIex940", "MIextxt", "MIexswi", "MIexpcc", "MIexcod", "MIexofx"}));
    // Choices and switches are looked up separately. A name of the other kind gives nullptr, so a
    // result must be checked unless the name is known to fit.
    EXPECT_EQ(Menuopties::ZoekKeuze(QStringLiteral("MENUdubnaam")), nullptr);
    EXPECT_EQ(Menuopties::ZoekSchakelaar(QStringLiteral("MIexswi")), nullptr);
}

TEST_F(OptionSettingsTest, TheSettingsFileIsWrittenToTheClientFolderWhenOneIsUsed) {
    qputenv("KASTREL_SETTINGS_DIR", dir.root().toUtf8());
    EXPECT_EQ(sInstellingenBestand(), QDir(dir.root()).filePath(QStringLiteral("kastrel.ini")));
    // The variable is still set at this point, which shows that a client folder goes before
    // KASTREL_SETTINGS_DIR.
    sKlantmap = QStringLiteral("/srv/klanten/K001/");
    EXPECT_EQ(sInstellingenBestand(), QStringLiteral("/srv/klanten/K001/kastrel.ini"));
    // The environment belongs to the whole test process, so the variable is removed before later
    // tests run.
    qunsetenv("KASTREL_SETTINGS_DIR");
    ResetState();
    EXPECT_TRUE(sKlantmap.isEmpty());
}
