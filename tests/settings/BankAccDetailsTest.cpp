/*
 * Checks the stored balance, period, options and currency of bank accounts. One object serves as
 * both key and result: the caller sets Bankrekening, and GETBank fills the other fields or clears
 * them. Its return value says whether the database could be read, while bStatus says whether the
 * account was found. Direct SQL adds what ADDBank would not leave behind, such as two rows for one
 * account. The overview at the end must give the same values as separate lookups.
 */
#include "settings/BankAccDetails.h"

#include "tests/settings/SettingsDbFixture.h"

class BankAccDetailsTest : public SettingsDbTest {
protected:
    // Options and period are fixed here, and the first test compares them literally after reading
    // them back.
    static BankAccDetails account(const QString& rekening, double saldo, const QString& valuta = "EUR") {
        BankAccDetails a;
        a.Bankrekening = rekening;
        a.Saldo = saldo;
        a.Opties = QStringLiteral("Y");
        a.Begindatum = QStringLiteral("240101");
        a.Einddatum = QStringLiteral("240131");
        a.Valuta = valuta;
        return a;
    }
};

TEST_F(BankAccDetailsTest, StoreTwiceKeepsOneRowWithTheSecondValues) {
    BankAccDetails a = account(QStringLiteral("NL91ABNA0417164300"), 100.25);
    ASSERT_TRUE(a.ADDBank());
    a.Saldo = -1234.56;
    a.Einddatum = QStringLiteral("240229");
    ASSERT_TRUE(a.ADDBank());
    EXPECT_EQ(count("SELECT count(*) FROM Bankrekening"), 1);
    // The balance must be stored as a number. As text it could still read back equal, so the
    // column type is asked of the database itself.
    EXPECT_EQ(count("SELECT typeof(Saldo) = 'real' FROM Bankrekening"), 1);

    // A new object, so that the values can only have come from the table.
    BankAccDetails b;
    b.Bankrekening = QStringLiteral("NL91ABNA0417164300");
    ASSERT_TRUE(b.GETBank());
    EXPECT_TRUE(b.bStatus);
    EXPECT_EQ(b.Saldo, -1234.56);
    EXPECT_EQ(b.Einddatum, QStringLiteral("240229"));
    EXPECT_EQ(b.Begindatum, QStringLiteral("240101"));
    EXPECT_EQ(b.Opties, QStringLiteral("Y"));
    EXPECT_EQ(b.Valuta, QStringLiteral("EUR"));
}

TEST_F(BankAccDetailsTest, EmptyAccountInsertsNothing) {
    // Storing with an empty account still clears the old row that has an empty key, but puts no
    // new one in its place. That is why the count ends at 0 and not 1.
    exec("INSERT INTO Bankrekening (Bankrekening, Saldo) VALUES ('', 5)");
    BankAccDetails a = account(QString(), 1);
    ASSERT_TRUE(a.ADDBank());
    EXPECT_EQ(count("SELECT count(*) FROM Bankrekening"), 0);
}

TEST_F(BankAccDetailsTest, UnknownAccountAndApostrophes) {
    BankAccDetails a = account(QStringLiteral("O'Brien's rekening"), 3);
    ASSERT_TRUE(a.ADDBank());
    BankAccDetails b;
    b.Bankrekening = QStringLiteral("O'Brien's rekening");
    ASSERT_TRUE(b.GETBank());
    EXPECT_TRUE(b.bStatus);
    b.Bankrekening = QStringLiteral("onbekend");
    // An unknown account is a successful read: the call returns true, bStatus turns false, and the
    // values of the account read before are wiped.
    ASSERT_TRUE(b.GETBank());
    EXPECT_FALSE(b.bStatus);
    EXPECT_EQ(b.Saldo, 0.0);
    EXPECT_EQ(b.Valuta, QString());
    b.Bankrekening = QStringLiteral("O'Brien's rekening");
    ASSERT_TRUE(b.DELBank());
    EXPECT_EQ(count("SELECT count(*) FROM Bankrekening"), 0);
}

TEST_F(BankAccDetailsTest, TwoRowsForOneAccount) {
    // Reading takes the first of the two rows as a whole, balance 1.0 with EUR. Deleting removes
    // both, since it goes by account.
    exec("INSERT INTO Bankrekening VALUES ('R', 1.0, 'N', 'a', 'b', 'EUR'), ('R', 2.0, 'Y', 'c', 'd', 'USD')");
    BankAccDetails b;
    b.Bankrekening = QStringLiteral("R");
    ASSERT_TRUE(b.GETBank());
    EXPECT_EQ(b.Saldo, 1.0);
    EXPECT_EQ(b.Valuta, QStringLiteral("EUR"));
    ASSERT_TRUE(b.DELBank());
    EXPECT_EQ(count("SELECT count(*) FROM Bankrekening"), 0);
}

TEST_F(BankAccDetailsTest, ListsOfAccountsAndCurrencies) {
    BankAccDetails lists;
    ASSERT_TRUE(lists.GETlists());
    EXPECT_TRUE(lists.Lijstbankrekeningen.isEmpty());
    EXPECT_TRUE(lists.LijstValutas.isEmpty());
    ASSERT_TRUE(account(QStringLiteral("B"), 1).ADDBank() && account(QStringLiteral("A"), 2).ADDBank());
    exec("INSERT INTO Bankrekening VALUES ('B', 3.0, 'N', '', '', 'EUR')");
    ASSERT_TRUE(lists.GETlists());
    // The lists keep the order of storing, so "B" stands before "A". The second row of "B" and the
    // repeated EUR add no further entries.
    EXPECT_EQ(lists.Lijstbankrekeningen, QStringList({"B", "A"}));
    EXPECT_EQ(lists.LijstValutas, QStringList({"EUR"}));
}

TEST_F(BankAccDetailsTest, FailedReadNeverLeavesAnEarlierAccount) {
    ASSERT_TRUE(account(QStringLiteral("R1"), 99.5).ADDBank());
    BankAccDetails b;
    b.Bankrekening = QStringLiteral("R1");
    ASSERT_TRUE(b.GETBank());
    ASSERT_TRUE(b.bStatus);
    loseKey();
    // The object still holds the 99.5 of R1. If the failed read left it there, that balance would
    // be shown under the name R2.
    b.Bankrekening = QStringLiteral("R2");
    EXPECT_FALSE(b.GETBank());
    EXPECT_FALSE(b.bStatus);
    EXPECT_EQ(b.Saldo, 0.0);
    EXPECT_EQ(b.Einddatum, QString());
    EXPECT_FALSE(account(QStringLiteral("R3"), 1).ADDBank());
    EXPECT_FALSE(b.DELBank());
    EXPECT_FALSE(b.GETlists());
}

TEST_F(BankAccDetailsTest, AFailedInsertKeepsTheStoredBalance) {
    ASSERT_TRUE(account(QStringLiteral("R1"), 10.0).ADDBank());
    // Storing an account again replaces its row, and here the insert half is refused. The old row
    // has to survive, or the balance of 10.0 would be lost.
    exec("CREATE TRIGGER nee BEFORE INSERT ON Bankrekening BEGIN SELECT RAISE(ABORT, 'nee'); END");
    EXPECT_FALSE(account(QStringLiteral("R1"), 20.0).ADDBank());
    BankAccDetails b;
    b.Bankrekening = QStringLiteral("R1");
    ASSERT_TRUE(b.GETBank());
    EXPECT_EQ(b.Saldo, 10.0);
}

TEST_F(BankAccDetailsTest, OverviewGivesEveryAccountItsOwnFirstRowOnOneConnection) {
    // Rows as an older version could leave them: an account stored twice, a currency left empty.
    exec("INSERT INTO Bankrekening (Bankrekening, Saldo, Opties, Begindatum, Einddatum, Valuta) VALUES "
         "('NL02', -12.345, 'A', '240101', '240131', 'USD'), ('NL01', 0, '', '230101', '231231', ''), "
         "('NL02', 99, 'B', '250101', '250131', 'GBP'), ('BE68', 1e6, 'C', '', '', 'EUR')");
    // Taken after the rows are inserted and used as a difference, so connections opened earlier do
    // not count. A lookup for each account would raise it by more than 1.
    const qint64 voor = Conversie::iDatabaseVerbindingen();
    RekeningOverzicht overzicht;
    ASSERT_TRUE(LeesRekeningOverzicht(overzicht));
    EXPECT_EQ(Conversie::iDatabaseVerbindingen() - voor, 1);

    struct Rij {
        const char* rekening;
        double saldo;
        const char* valuta;
        const char* begin;
        const char* eind;
    };
    // NL02 shows -12.345 in USD from its first row, not the 99 in GBP of its second. The accounts
    // stand in the order in which they were first stored.
    const Rij verwacht[] = {{"NL02", -12.345, "USD", "240101", "240131"},
                            {"NL01", 0, "", "230101", "231231"},
                            {"BE68", 1e6, "EUR", "", ""}};
    // Must stop the test on a mismatch, because the loop indexes both lists up to this size.
    ASSERT_EQ(overzicht.rekeningen.size(), std::size(verwacht));
    for (size_t i = 0; i < std::size(verwacht); ++i) {
        const BankAccDetails& r = overzicht.rekeningen[i];
        SCOPED_TRACE(verwacht[i].rekening);
        EXPECT_EQ(r.Bankrekening, QString::fromLatin1(verwacht[i].rekening));
        EXPECT_EQ(r.Saldo, verwacht[i].saldo);
        EXPECT_EQ(r.Valuta, QString::fromLatin1(verwacht[i].valuta));
        EXPECT_EQ(r.Begindatum, QString::fromLatin1(verwacht[i].begin));
        EXPECT_EQ(r.Einddatum, QString::fromLatin1(verwacht[i].eind));
        // The same values as the lookup of that one account.
        BankAccDetails los;
        los.Bankrekening = r.Bankrekening;
        ASSERT_TRUE(los.GETBank());
        EXPECT_EQ(los.Saldo, r.Saldo);
        EXPECT_EQ(los.Opties, r.Opties);
    }
    BankAccDetails lijsten;
    ASSERT_TRUE(lijsten.GETlists());
    EXPECT_EQ(overzicht.valutas, lijsten.LijstValutas);
    // The currencies are gathered from all rows, not from the accounts shown. GBP is therefore
    // listed although it occurs only in the second row of NL02, and the empty currency is an entry
    // as well.
    EXPECT_EQ(overzicht.valutas, QStringList({"USD", "", "GBP", "EUR"}));

    loseKey();
    EXPECT_FALSE(LeesRekeningOverzicht(overzicht));
    // A failed read leaves the earlier overview standing, unlike GETBank, which clears its fields.
    // The caller has to look at the return value.
    EXPECT_EQ(overzicht.rekeningen.size(), 3u);
}
