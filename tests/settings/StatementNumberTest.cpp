/*
 * Checks how statement numbers are handed out from two stored settings, AFSCHRNR (the number) and
 * AFSCHRNRTYPE (whether it counts up). sAfschriftnummer returns the number and stores its
 * successor in one call, while sVolgendAfschriftnummer only shows it and leaves storing to a later
 * BevestigAfschriftnummer. Both settings have to be in place before a number is asked for, so the
 * tests write them first and break the database afterwards. The remaining tests cover reading a
 * leading number, replacing an IBAN through a table, and filtering a description by a setting.
 */
#include "settings/StatementNumber.h"

#include "core/TextHelpers.h"
#include "settings/CoreSettingsSource.h"
#include "settings/IniFile.h"
#include "tests/settings/SettingsDbFixture.h"

using namespace Conversie;

class StatementNumberTest : public SettingsDbTest {};

TEST_F(StatementNumberTest, NumbersByTypeAndWidth) {
    struct Case {
        const char* nummer;
        const char* soort;
        int cijfers;
        const char* first;
        const char* second;
        const char* stored;
    };
    // Type A, in either case, counts up; G and an empty type leave the stored text alone, so
    // "12.9" stays "12.9" although 12 is shown. The width only pads: "123456" at width 3 is not
    // cut.
    const Case cases[] = {
        {"", "A", 3, "000", "001", "2"},
        {"7", "G", 5, "00007", "00007", "7"},
        {"7", "a", 3, "007", "008", "9"},
        {"7", "", 3, "007", "007", "7"},
        {"123456", "G", 3, "123456", "123456", "123456"},
        {"12.9", "G", 3, "012", "012", "12.9"},
        {"abc", "A", 2, "00", "01", "2"},
        {" 5x", "A", 1, "5", "6", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nummer + std::string("/") + c.soort);
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QString::fromUtf8(c.nummer)));
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QString::fromUtf8(c.soort)));
        bool ok = false;
        EXPECT_EQ(sAfschriftnummer(c.cijfers, &ok), QString::fromUtf8(c.first));
        EXPECT_TRUE(ok);
        // The second call shows whether the first one stored a successor: for " 5x" with type A
        // the calls give 5 and 6, and 7 is left stored.
        EXPECT_EQ(sAfschriftnummer(c.cijfers), QString::fromUtf8(c.second));
        EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QString::fromUtf8(c.stored));
    }
}

TEST_F(StatementNumberTest, NoNumberWhenTheDatabaseCannotBeUsed) {
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    loseKey();
    // Starts as true, so the false expected below can only come from the call.
    bool ok = true;
    EXPECT_EQ(sAfschriftnummer(3, &ok), QString());
    EXPECT_FALSE(ok);
}

TEST_F(StatementNumberTest, NoNumberWhenTheNextCannotBeStored) {
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("4")));
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    // The trigger blocks inserts but not reads, so the number can be read while its successor
    // cannot be stored. It has to come after the settings above are written.
    exec("CREATE TRIGGER vol BEFORE INSERT ON Algemeen BEGIN SELECT RAISE(ABORT, 'vol'); END");
    bool ok = true;
    EXPECT_EQ(sAfschriftnummer(3, &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("4"));
}

TEST_F(StatementNumberTest, LeadingNumber) {
    // Parsing skips leading spaces, accepts a sign and stops at the first other character; without
    // digits it gives 0. The overlong last input yields a large positive value instead of wrapping
    // round.
    const std::pair<const char*, qint64> cases[] = {{"", 0},     {"12.9", 12}, {"abc", 0},   {"  42", 42},
                                                    {"-3", -3},  {"7x8", 7},   {"+5", 5},    {"99999999999999999999", 999999999999999999}};
    for (const auto& [text, value] : cases) EXPECT_EQ(iLeidendGetal(QString::fromUtf8(text)), value) << text;
}

TEST_F(StatementNumberTest, AccountTransformation) {
    // NL01OUD is there twice, and the test expects the row inserted first to win.
    exec("INSERT INTO TransformatieIBAN VALUES ('NL01OUD', 'NL99NIEUW', ''), ('NL01OUD', 'tweede', ''),"
         " ('LEEG', '', '')");
    struct Case {
        const char* transform;
        const char* in;
        const char* out;
    };
    // The switch ignores case, but the account must match exactly, including case and trailing
    // space. A row with an empty replacement gives an empty result, whereas an account without a
    // row comes back unchanged.
    const Case cases[] = {
        {"", "NL01OUD", "NL01OUD"},      {"false", "NL01OUD", "NL01OUD"}, {"true", "NL01OUD", "NL99NIEUW"},
        {"TRUE", "NL01OUD", "NL99NIEUW"}, {"true", "nl01oud", "nl01oud"},  {"true", "NL01OUD ", "NL01OUD "},
        {"true", "LEEG", ""},              {"true", "onbekend", "onbekend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform + std::string("/") + c.in);
        INIschrijf(QStringLiteral("TRANSFORM"), 1, QString::fromUtf8(c.transform), false);
        EXPECT_EQ(sTransformeerIBAN(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST_F(StatementNumberTest, TransformationQueryFailureIsShown) {
    INIschrijf(QStringLiteral("TRANSFORM"), 1, QStringLiteral("true"), false);
    // With the table gone the lookup fails: the account comes back unchanged and exactly one
    // message is shown.
    exec("DROP TABLE TransformatieIBAN");
    EXPECT_EQ(sTransformeerIBAN(QStringLiteral("NL01")), QStringLiteral("NL01"));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Fout bij het ophalen van IBAN: ")));
}

TEST_F(StatementNumberTest, CoreReadsTheRealSettings) {
    InstallCoreSettings();
    // The bar separates two words, removed whatever their case; the spaces around them stay, hence
    // the double space in the result.
    INIschrijf(QStringLiteral("FILTERDESC"), 1, QStringLiteral("BV|Termijn"), false);
    EXPECT_EQ(sFilterOmschrijving(QStringLiteral("Huur termijn 3 Jansen BV")), QStringLiteral("Huur  3 Jansen "));
}

TEST_F(StatementNumberTest, TheNextNumberIsStoredOnlyWhenTheStatementIsConfirmed) {
    struct Case {
        const char* nummer;
        const char* soort;
        const char* shown;
        const char* afterConfirm;
    };
    const Case cases[] = {
        {"41", "A", "00041", "42"},
        {"41", "a", "00041", "42"},
        {"41", "G", "00041", "41"},
        {"", "A", "00000", "1"},
        {"123456", "A", "123456", "123457"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nummer + std::string("/") + c.soort);
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QString::fromUtf8(c.nummer)));
        ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QString::fromUtf8(c.soort)));
        qint64 n = -1;
        bool ok = false;
        EXPECT_EQ(sVolgendAfschriftnummer(5, &n, &ok), QString::fromUtf8(c.shown));
        EXPECT_TRUE(ok);
        // Asking again gives the same number, because nothing is stored until the confirmation.
        EXPECT_EQ(sVolgendAfschriftnummer(5, &n), QString::fromUtf8(c.shown));
        EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QString::fromUtf8(c.nummer));
        // Confirming takes the number shown, not its successor: 41 stores 42 for type A and leaves
        // 41 for G.
        ASSERT_TRUE(BevestigAfschriftnummer(n));
        EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QString::fromUtf8(c.afterConfirm));
    }
}

TEST_F(StatementNumberTest, ConfirmingNeverLowersANumberStoredMeanwhile) {
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("41")));
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    qint64 n = 0;
    sVolgendAfschriftnummer(5, &n);
    // Confirming 41 would store 42, which is below 60, so the higher number has to survive.
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("60")));
    ASSERT_TRUE(BevestigAfschriftnummer(n));
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("60"));
}

TEST_F(StatementNumberTest, ConfirmingFailsWhenTheNumberCannotBeStored) {
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("41")));
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    exec("CREATE TRIGGER vol BEFORE INSERT ON Algemeen BEGIN SELECT RAISE(ABORT, 'vol'); END");
    EXPECT_FALSE(BevestigAfschriftnummer(41));
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("41"));
    // Comes after the check that 41 is still stored, since that check needs a readable database.
    loseKey();
    bool ok = true;
    EXPECT_EQ(sVolgendAfschriftnummer(5, nullptr, &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(BevestigAfschriftnummer(41));
}
