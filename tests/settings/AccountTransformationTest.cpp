/*
 * Checks how pairs of an old and a new account number are saved, listed, deleted and applied. The
 * tests write through the public functions and read back with the listing, and use direct SQL for
 * states those functions would not produce, such as duplicates, a refusing trigger or a dropped
 * table. Each failure is judged by its kind and by the Dutch lead-in of its message. The last test
 * covers the switch that decides whether a number is converted at all.
 */
#include "settings/AccountTransformation.h"

#include "settings/IniFile.h"
#include "settings/StatementNumber.h"
#include "tests/settings/SettingsDbFixture.h"

using namespace Conversie;
using Uitkomst = TransformatieUitkomst;

class AccountTransformationTest : public SettingsDbTest {
protected:
    // Uses EXPECT because ASSERT does a bare return, which does not compile in a function that
    // returns a value. After a failed read the test goes on with whatever the vector holds.
    std::vector<Transformatie> rijen() {
        std::vector<Transformatie> r;
        EXPECT_TRUE(LeesTransformaties(r).gelukt());
        return r;
    }
};

TEST_F(AccountTransformationTest, RowsComeInByteOrderOfTheOldNumber) {
    for (const char* oud : {"b-klein", "9", "Zeta", "10", "a-klein", "A-groot", "123"})
        ASSERT_TRUE(BewaarTransformatie(QString::fromLatin1(oud), QStringLiteral("NL")).gelukt()) << oud;
    QStringList volgorde;
    for (const Transformatie& t : rijen()) volgorde << t.sOud;
    // The numbers are compared as text: "10" and "123" come before "9" because '1' sorts before
    // '9'. Digits precede capitals and capitals precede small letters, so "Zeta" stands before
    // "a-klein".
    EXPECT_EQ(volgorde, QStringList({"10", "123", "9", "A-groot", "Zeta", "a-klein", "b-klein"}));
}

TEST_F(AccountTransformationTest, SavingAnOldNumberAgainReplacesItsRow) {
    ASSERT_TRUE(BewaarTransformatie(QStringLiteral("123456"), QStringLiteral("NL20INGB0001234567")).gelukt());
    // Old rows of the number, also duplicates an earlier version left, all make way for the new one.
    exec("INSERT INTO TransformatieIBAN (BankrekeningOud, BankrekeningNieuw) VALUES ('123456', 'oud')");
    // Blanks and tabs around both texts are dropped before the lookup, so "  123456 " replaces
    // both rows of "123456" and the new number is stored without its tab.
    ASSERT_TRUE(BewaarTransformatie(QStringLiteral("  123456 "), QStringLiteral(" NL55INGB0000000000\t")).gelukt());
    EXPECT_EQ(rijen(), (std::vector<Transformatie>{{"123456", "NL55INGB0000000000"}}));
    EXPECT_EQ(count("SELECT count(*) FROM TransformatieIBAN WHERE SoortMT940 IS NULL"), 1);
}

TEST_F(AccountTransformationTest, EmptyOrBlankTextsChangeNothing) {
    ASSERT_TRUE(BewaarTransformatie(QStringLiteral("1"), QStringLiteral("2")).gelukt());
    // Texts of only blanks or tabs count as empty, on either side of the pair.
    const std::pair<const char*, const char*> gevallen[] = {{"", "x"}, {"x", ""}, {"   ", "x"}, {"x", " \t "}};
    for (const auto& [oud, nieuw] : gevallen) {
        const Uitkomst u = BewaarTransformatie(QString::fromLatin1(oud), QString::fromLatin1(nieuw));
        EXPECT_EQ(u.soort, Uitkomst::LegeInvoer) << oud << "|" << nieuw;
        EXPECT_TRUE(u.sMelding.isEmpty());
    }
    EXPECT_EQ(rijen(), (std::vector<Transformatie>{{"1", "2"}}));
}

TEST_F(AccountTransformationTest, DeleteTakesTheOldNumberExactly) {
    ASSERT_TRUE(BewaarTransformatie(QStringLiteral("abc"), QStringLiteral("1")).gelukt());
    ASSERT_TRUE(BewaarTransformatie(QStringLiteral("ABC"), QStringLiteral("2")).gelukt());
    // Unlike saving, deleting does not trim: "abc " matches no row. Deleting nothing still
    // succeeds, so the row count is what shows that both rows are left.
    ASSERT_TRUE(VerwijderTransformatie(QStringLiteral("abc ")).gelukt());
    EXPECT_EQ(rijen().size(), 2u);
    ASSERT_TRUE(VerwijderTransformatie(QStringLiteral("abc")).gelukt());
    EXPECT_EQ(rijen(), (std::vector<Transformatie>{{"ABC", "2"}}));
}

TEST_F(AccountTransformationTest, FailuresCarryTheirLeadInAndLeaveTheTableAsItWas) {
    ASSERT_TRUE(BewaarTransformatie(QStringLiteral("oud"), QStringLiteral("eerst")).gelukt());
    // The trigger fires for each row to be deleted, so the row "oud" must exist for the refusal to
    // happen. Its text comes back as the database message after the lead-in.
    exec("CREATE TRIGGER weiger_delete BEFORE DELETE ON TransformatieIBAN BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");
    Uitkomst u = VerwijderTransformatie(QStringLiteral("oud"));
    EXPECT_EQ(u.soort, Uitkomst::VerwijderenMislukt);
    EXPECT_EQ(u.sMelding, QStringLiteral("Fout bij het verwijderen: geweigerd"));
    // Inside the add's transaction: rolled back, the earlier row stays.
    u = BewaarTransformatie(QStringLiteral("oud"), QStringLiteral("later"));
    // Saving removes the old row first, and that step is refused here. The kind is that of the
    // whole operation, not the one a plain delete gives.
    EXPECT_EQ(u.soort, Uitkomst::BewerkingMislukt);
    EXPECT_EQ(u.sMelding, QStringLiteral("Fout bij de databasebewerking: geweigerd"));
    EXPECT_EQ(rijen(), (std::vector<Transformatie>{{"oud", "eerst"}}));

    exec("DROP TABLE TransformatieIBAN");
    // Filled beforehand to show that a failed read leaves the caller's list alone.
    std::vector<Transformatie> lijst{{"blijft", "staan"}};
    u = LeesTransformaties(lijst);
    EXPECT_EQ(u.soort, Uitkomst::OphalenMislukt);
    EXPECT_TRUE(u.sMelding.startsWith(QStringLiteral("Fout bij het ophalen van gegevens: no such table")));
    EXPECT_EQ(lijst, (std::vector<Transformatie>{{"blijft", "staan"}}));
    u = VerwijderTransformatie(QStringLiteral("oud"));
    // With no table at all the delete reports the general kind, whereas the refused row above gave
    // VerwijderenMislukt.
    EXPECT_EQ(u.soort, Uitkomst::BewerkingMislukt);
    EXPECT_TRUE(u.sMelding.startsWith(QStringLiteral("Fout bij de databasebewerking: no such table")));
}

TEST_F(AccountTransformationTest, NoConnectionIsReportedBeforeTheTextsAreLookedAt) {
    loseKey();
    std::vector<Transformatie> lijst;
    // The first call passes two empty texts, which give LegeInvoer when there is a connection.
    // Getting GeenVerbinding instead proves the order of the checks.
    for (const Uitkomst& u : {BewaarTransformatie(QString(), QString()), VerwijderTransformatie(QStringLiteral("x")),
                              LeesTransformaties(lijst)}) {
        EXPECT_EQ(u.soort, Uitkomst::GeenVerbinding);
        EXPECT_TRUE(u.sMelding.startsWith(QStringLiteral("Kan geen verbinding maken met de database: ")));
        // The lead-in is 43 characters long, so a cause of at least two characters has to follow
        // it.
        EXPECT_GT(u.sMelding.size(), 44);
    }
}

TEST_F(AccountTransformationTest, SwitchIgnoresLetterCaseAndTheWindowWritesTrueOrFalse) {
    ASSERT_TRUE(BewaarTransformatie(QStringLiteral("123"), QStringLiteral("NL20INGB0001234567")).gelukt());
    // Only the word "true" in any letter case switches on. Everything else here is off, including
    // the empty text and "true " with a blank behind it.
    const std::pair<const char*, bool> gevallen[] = {
        {"true", true}, {"TRUE", true}, {"True", true}, {"false", false}, {"", false}, {"ja", false}, {"true ", false}};
    for (const auto& [waarde, aan] : gevallen) {
        INIschrijf(QStringLiteral("TRANSFORM"), 1, QString::fromLatin1(waarde), false);
        EXPECT_EQ(bTransformatieAan(), aan) << waarde;
        // The conversion follows the same rule.
        EXPECT_EQ(sTransformeerIBAN(QStringLiteral("123")), aan ? QStringLiteral("NL20INGB0001234567")
                                                                : QStringLiteral("123"))
            << waarde;
    }
    // The setter writes the lower-case word, which the exact comparison below depends on.
    ZetTransformatie(true);
    EXPECT_EQ(sINIlees(QStringLiteral("TRANSFORM"), 1), QStringLiteral("true"));
    ZetTransformatie(false);
    EXPECT_EQ(sINIlees(QStringLiteral("TRANSFORM"), 1), QStringLiteral("false"));
}
