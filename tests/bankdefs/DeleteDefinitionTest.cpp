/*
 * Checks that deleting a user's bank definition closes the gap in the four parallel arrays, and
 * that a deleted built-in rule is remembered, so that the merge at the next start leaves it out.
 * start() runs the upgrade with its merge. herstart() saves the codes and the INI file, resets the
 * state and loads everything back, so that what a test finds afterwards has come through the
 * settings folder.
 */
#include <QDir>

#include "bankdefs/BankdefinitieBeheer.h"
#include "bankdefs/Upgrade.h"
#include "settings/BankDefinitionStore.h"
#include "settings/IniFile.h"
#include "tests/bankdefs/BankdefTestSupport.h"
#include "tests/settings/SettingsDbFixture.h"

using namespace Conversie;
using Upgrade::iZoekGebruikersHerkenning;

class DeleteDefinitionTest : public SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        sProgrammaVersie = QStringLiteral("2.09");
        mappen.sAppMap = dir.path(QStringLiteral("appdata/Kastrel"));
    }

    // Copies the rows from 1 up to the count; texts beyond the count are not part of the table.
    std::vector<Definitie> actief() const {
        std::vector<Definitie> rijen;
        for (int i = 1; i <= iAantalStuurcodes; ++i) rijen.push_back(gebruikersRij(i));
        return rijen;
    }

    // The start-up's upgrade and merge.
    void start() {
        // Set here again, because herstart() calls this after ResetState().
        sProgrammaVersie = QStringLiteral("2.09");
        const Upgrade::Verslag v = Upgrade::UpgradeInstellingen(mappen);
        ASSERT_TRUE(v.bGelukt) << v.sFout.toStdString();
        toegevoegd = v.iToegevoegd;
    }
    // Closes the program as the main window does, and starts it again on the same settings folder.
    void herstart() {
        const QString ini = QDir(mappen.sAppMap).filePath(QStringLiteral("kastrel.ini"));
        ASSERT_TRUE(BewaarCodes());
        ASSERT_TRUE(INIbewaren(ini));
        ResetState();
        // Done after the reset, so that messages of the new start reach the recorder too.
        setHost(&recorder);
        ASSERT_TRUE(ZetDatabaseSleutel(dir.root()));
        ASSERT_TRUE(MaakDatabase());
        ASSERT_TRUE(INIladen(ini));
        start();
    }

    Upgrade::Mappen mappen;
    // Stays -1 until start() has succeeded, which differs from a merge that added nothing.
    int toegevoegd = -1;
};

TEST_F(DeleteDefinitionTest, RowsBehindMoveUpAndTheTableKeepsItsRoom) {
    const Definitie a{"regel a", "A5", "D1B1", "Bank A"}, b{"regel b", "", "D1", "Bank B"},
        c{"regel c", "R2", "B1", "Bank C"};
    for (const Definitie& d : {a, b, c}) voegGebruikersRijToe(d);

    // Rows count from 1, so with three rows both 0 and 4 lie just outside the table.
    EXPECT_FALSE(VerwijderBankdefinitie(0));
    EXPECT_FALSE(VerwijderBankdefinitie(4));
    EXPECT_EQ(actief(), (std::vector<Definitie>{a, b, c}));

    ASSERT_TRUE(VerwijderBankdefinitie(2));
    EXPECT_EQ(actief(), (std::vector<Definitie>{a, c}));
    // The last row must be emptied after the move, or Bank C would stand there twice.
    EXPECT_EQ(gebruikersRij(3), Definitie{});
    for (const TextArray* t : {&sStuurHerkenning, &sStuurCode, &sStuurGegevens, &sStuurBanknaam})
        EXPECT_EQ(t->ubound(), kMaxBankdefinities) << t->name();

    ASSERT_TRUE(VerwijderBankdefinitie(1));
    // The second call takes the former row 2, which has moved up to row 1.
    ASSERT_TRUE(VerwijderBankdefinitie(1));
    EXPECT_EQ(iAantalStuurcodes, 0);
    EXPECT_FALSE(VerwijderBankdefinitie(1));
    // Rules of the user's own are not recorded: the merge never brings them anyway.
    EXPECT_TRUE(LeesVerwijderdeHerkenningen().isEmpty());
}

TEST_F(DeleteDefinitionTest, ADeletedBuiltInDefinitionStaysAwayAfterARestart) {
    start();
    ASSERT_EQ(iAantalStuurcodes, 470);
    const std::vector<Definitie> eerst = actief();
    const QString weg = sStandaardHerkenning[120];
    // The user's row number differs from the built-in one: rows 28 and 51 are empty, so built-in
    // row 120 lands at 118 in a fresh table.
    const int rij = iZoekGebruikersHerkenning(weg);
    ASSERT_GT(rij, 0);

    ASSERT_TRUE(VerwijderBankdefinitie(rij));
    EXPECT_EQ(LeesVerwijderdeHerkenningen(), QSet<QString>{weg});

    herstart();
    EXPECT_EQ(toegevoegd, 0);
    std::vector<Definitie> verwacht = eerst;
    // Rows count from 1 and the vector from 0, hence the minus one.
    verwacht.erase(verwacht.begin() + (rij - 1));
    EXPECT_EQ(actief(), verwacht);
    EXPECT_EQ(iZoekGebruikersHerkenning(weg), 0);

    // A second restart does not bring it back either; a built-in row lost another way still comes back.
    for (TextArray* a : {&sStuurHerkenning, &sStuurCode, &sStuurGegevens, &sStuurBanknaam}) {
        // Removing the row directly in the arrays bypasses VerwijderBankdefinitie(), so its rule
        // is not recorded as deleted. The arrays are then given their full size again.
        a->removeAt(1);
        a->redimPreserve(kMaxBankdefinities);
    }
    --iAantalStuurcodes;
    herstart();
    EXPECT_EQ(toegevoegd, 1);
    // One row was taken out and one came back, so the count is again 470 less the deleted rule.
    EXPECT_EQ(iAantalStuurcodes, 469);
    EXPECT_EQ(iZoekGebruikersHerkenning(weg), 0);
}

TEST_F(DeleteDefinitionTest, MergeLeavesOutTheDeletedRulesOnly) {
    ASSERT_TRUE(VulStandaardStuurcodes());
    const QSet<QString> verwijderd{sStandaardHerkenning[1], sStandaardHerkenning[559], QStringLiteral("onbekend")};
    // Of the 470 distinct rules two are left out; the unknown text matches no built-in rule and
    // changes nothing.
    EXPECT_EQ(Upgrade::VoegStandaardToe(nullptr, verwijderd), 468);
    EXPECT_EQ(iZoekGebruikersHerkenning(sStandaardHerkenning[1]), 0);
    EXPECT_EQ(iZoekGebruikersHerkenning(sStandaardHerkenning[559]), 0);
    EXPECT_EQ(gebruikersRij(1), standaardRij(2));
    // A deleted rule that the user's table still carries stays where it is.
    iAantalStuurcodes = 0;
    voegGebruikersRijToe(standaardRij(1));
    EXPECT_EQ(Upgrade::VoegStandaardToe(nullptr, verwijderd), 468);
    EXPECT_EQ(gebruikersRij(1), standaardRij(1));
}
