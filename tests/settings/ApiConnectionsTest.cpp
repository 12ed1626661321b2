/*
 * Checks the stored connections to the bookkeeping services: listing, adding, loading, writing
 * back, deleting, and moving an old key out of its tag into a row. The rowid from the listing is
 * the handle for loading and deleting, because names can occur twice in the table. A loaded
 * connection carries that rowid along, and a write-back uses it to find its row. Adding through
 * the public function picks a free name, while the helper of the fixture inserts directly and so
 * can make duplicates. Failures are told apart as row not found, database error and no database.
 */
#include "settings/ApiConnections.h"

#include "tests/settings/SettingsDbFixture.h"

#include <QSet>

using namespace Conversie;

class ApiConnectionsTest : public SettingsDbTest {
protected:
    // Inserts past the search for a free name, so a test can store the same name several times.
    // The values go in by column position, with the last three left empty. The rowid must be asked
    // on the connection that did the insert, since SQLite keeps it for each connection.
    qint64 add(const QString& name, const QString& type = QStringLiteral("Moneybird"),
               const QString& token = QStringLiteral("key")) {
        SqlDb db = OpenDatabase();
        db.prepare("INSERT INTO APIconnecties VALUES (?, ?, ?, '', '', '')").bind(1, name).bind(2, type).bind(3, token).run();
        return db.lastInsertRowId();
    }
    static QStringList names(const QList<ApiVerbindingRij>& rows) {
        QStringList out;
        for (const ApiVerbindingRij& r : rows) out << r.sConnectionName;
        return out;
    }
    QStringList listed() {
        QList<ApiVerbindingRij> rows;
        EXPECT_TRUE(LeesApiVerbindingen(rows).ok());
        return names(rows);
    }
};

TEST_F(ApiConnectionsTest, ListsByNameWithUpperCaseFirstAndTheRowidOfEachRow) {
    // An empty table is a successful read with no rows, not a failure.
    EXPECT_TRUE(listed().isEmpty());
    // "Alpha" and "alpha" are separate keys here, so a listing that mixed up their rowids would be
    // noticed.
    QHash<QString, qint64> ids;
    for (const char* name : {"beta", "Alpha", "Zeta", "alpha"}) ids[QString::fromLatin1(name)] = add(QString::fromLatin1(name));

    QList<ApiVerbindingRij> rows;
    ASSERT_TRUE(LeesApiVerbindingen(rows).ok());
    EXPECT_EQ(names(rows), (QStringList{"Alpha", "Zeta", "alpha", "beta"}));
    for (const ApiVerbindingRij& r : rows) {
        EXPECT_EQ(r.iRowID, ids.value(r.sConnectionName)) << r.sConnectionName.toStdString();
        EXPECT_EQ(r.sAPItype, QStringLiteral("Moneybird"));
    }
}

TEST_F(ApiConnectionsTest, ANewConnectionTakesTheFirstFreeNameAcrossServices) {
    struct Case {
        QStringList stored;
        const char* typed;
        const char* expected;
    };
    // The counter starts at 1 and the first free number wins: with "Bank" and "Bank (2)" stored,
    // the gap "Bank (1)" is taken. A typed "Bank (1)" is not taken apart, so it becomes "Bank (1)
    // (1)". Letter case and trailing blanks make a different name, and a name of only blanks is
    // kept as typed.
    const Case cases[] = {
        {{}, "Bank", "Bank"},
        {{"Bank"}, "Bank", "Bank (1)"},
        {{"Bank", "Bank (1)"}, "Bank", "Bank (2)"},
        {{"Bank", "Bank (2)"}, "Bank", "Bank (1)"},
        {{"Bank (1)"}, "Bank (1)", "Bank (1) (1)"},
        {{"Bank"}, "bank", "bank"},
        {{"Bank"}, "Bank ", "Bank "},
        {{}, "   ", "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        exec("DELETE FROM APIconnecties");
        // The stored ones belong to the other service: names are unique over both.
        for (const QString& name : c.stored) add(name, QStringLiteral("Exact Online"));

        const ApiVerbinding v{0, QString::fromUtf8(c.typed), QStringLiteral("Moneybird"), QStringLiteral("k"), {}, {}};
        QString stored;
        ASSERT_TRUE(VoegApiVerbindingToe(v, &stored).ok());
        EXPECT_EQ(stored, QString::fromUtf8(c.expected));
        // One row more than before: the add replaced none of the stored ones.
        EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties"), c.stored.size() + 1);
        // The stored rows are of the other service, so this finds just the new one. The comparison
        // with '' also shows that texts left unset are stored as empty and not as NULL, which
        // would not match.
        EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties WHERE ApiType = 'Moneybird' AND Extra = '' AND "
                        "RefreshToken = '' AND ExpireDateTime = ''"),
                  1);
    }
}

TEST_F(ApiConnectionsTest, TheFreeNameSearchPutsTheCounterOnTheTypedName) {
    const QSet<QString> taken{"Bank", "Bank (1)", "Bank (2)", "Bank (1) (1)"};
    // The search asks a function whether a name is taken, so it runs here without the table.
    // "Bank", "Bank (1)" and "Bank (2)" are refused in turn and "Bank (3)" is free.
    EXPECT_EQ(sVrijeVerbindingsnaam(QStringLiteral("Bank"), [&](const QString& n) { return taken.contains(n); }),
              QStringLiteral("Bank (3)"));
    // The counter goes behind the whole typed name: "Bank (1)" and "Bank (1) (1)" are taken, so
    // the result is "Bank (1) (2)" and not "Bank (3)".
    EXPECT_EQ(sVrijeVerbindingsnaam(QStringLiteral("Bank (1)"), [&](const QString& n) { return taken.contains(n); }),
              QStringLiteral("Bank (1) (2)"));
}

TEST_F(ApiConnectionsTest, DeletingByRowidBetweenDuplicatesTouchesOnlyThatRow) {
    // Three rows equal in name and service; the token alone shows which one is left.
    const qint64 first = add(QStringLiteral("Bank"), QStringLiteral("Moneybird"), QStringLiteral("one"));
    const qint64 middle = add(QStringLiteral("Bank"), QStringLiteral("Moneybird"), QStringLiteral("two"));
    const qint64 last = add(QStringLiteral("Bank"), QStringLiteral("Moneybird"), QStringLiteral("three"));

    ASSERT_TRUE(VerwijderApiVerbinding(middle).ok());

    QList<ApiVerbindingRij> rows;
    ASSERT_TRUE(LeesApiVerbindingen(rows).ok());
    ASSERT_EQ(rows.size(), 2);
    // Compared as a set, because the order among rows of equal name is not what is checked here.
    QSet<qint64> left{rows[0].iRowID, rows[1].iRowID};
    EXPECT_EQ(left, (QSet<qint64>{first, last}));
    ApiVerbinding v;
    // A rowid without a row has its own kind, so a caller can tell a deleted connection from a
    // failing database.
    EXPECT_EQ(LaadApiVerbinding(middle, v).soort, ApiDbUitkomst::NietGevonden);
    ASSERT_TRUE(LaadApiVerbinding(last, v).ok());
    EXPECT_EQ(v.sToken, QStringLiteral("three"));
}

TEST_F(ApiConnectionsTest, ValuesComeBackExactlyAsStored) {
    // Quotes, semicolons and comment marks would change the statement if the values were pasted
    // into the SQL. The outer blanks would reveal any trimming on the way in or out.
    const ApiVerbinding in{0, QStringLiteral(" Bank 'x'; DROP TABLE APIconnecties; -- "), QStringLiteral("Exact Online"),
                           QStringLiteral("  tok\"en; "), QStringLiteral("r'; --"), QStringLiteral("2024-03-05 14:09:31")};
    QString stored;
    ASSERT_TRUE(VoegApiVerbindingToe(in, &stored).ok());
    // The table was empty, so the name needed no counter and must come back unchanged, blanks
    // included.
    EXPECT_EQ(stored, in.sConnectionName);
    QList<ApiVerbindingRij> rows;
    ASSERT_TRUE(LeesApiVerbindingen(rows).ok());
    ASSERT_EQ(rows.size(), 1);

    ApiVerbinding out;
    ASSERT_TRUE(LaadApiVerbinding(rows[0].iRowID, out).ok());
    EXPECT_EQ(out.iRowID, rows[0].iRowID);
    EXPECT_EQ(out.sConnectionName, in.sConnectionName);
    EXPECT_EQ(out.sAPItype, in.sAPItype);
    EXPECT_EQ(out.sToken, in.sToken);
    EXPECT_EQ(out.sRefresh, in.sRefresh);
    EXPECT_EQ(out.sExpire, in.sExpire);
}

TEST_F(ApiConnectionsTest, WritingBackChangesOnlyItsOwnRow) {
    const qint64 a = add(QStringLiteral("A"), QStringLiteral("Exact Online"), QStringLiteral("old"));
    const qint64 b = add(QStringLiteral("B"), QStringLiteral("Exact Online"), QStringLiteral("other"));
    ApiVerbinding v;
    // Loading fills in the rowid that the write-back needs to find its row.
    ASSERT_TRUE(LaadApiVerbinding(a, v).ok());
    v.sToken = QStringLiteral("new");
    v.sRefresh = QStringLiteral("refresh");
    v.sExpire = QStringLiteral("2030-01-01 00:00:00");
    ASSERT_TRUE(BewaarApiVerbinding(v).ok());

    ApiVerbinding back;
    ASSERT_TRUE(LaadApiVerbinding(a, back).ok());
    EXPECT_EQ(back.sToken, QStringLiteral("new"));
    EXPECT_EQ(back.sRefresh, QStringLiteral("refresh"));
    EXPECT_EQ(back.sExpire, QStringLiteral("2030-01-01 00:00:00"));
    // The neighbour must keep its token; an update without a condition on the row would have
    // changed it too.
    ASSERT_TRUE(LaadApiVerbinding(b, back).ok());
    EXPECT_EQ(back.sToken, QStringLiteral("other"));

    // A write-back after the row was deleted changes nothing and is no failure.
    ASSERT_TRUE(VerwijderApiVerbinding(a).ok());
    EXPECT_TRUE(BewaarApiVerbinding(v).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties"), 1);
}

TEST_F(ApiConnectionsTest, TheOldKeyLeavesItsTagOnlyTogetherWithTheNewRow) {
    ASSERT_TRUE(SetAlgemeen(QStringLiteral("APITOKEN"), QStringLiteral("old-key")));
    // A row of this name already exists, so the move has to cope with a name that is taken.
    add(QStringLiteral("Moneybird_beta"));

    // A row that cannot be stored keeps the key in its tag.
    exec("CREATE TRIGGER weiger BEFORE INSERT ON APIconnecties BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");
    const ApiDbUitkomst failed = VerplaatsBetaSleutel(QStringLiteral("old-key"));
    EXPECT_EQ(failed.soort, ApiDbUitkomst::DatabaseFout);
    EXPECT_EQ(failed.melding(QStringLiteral("Fout bij database operatie: ")),
              QStringLiteral("Fout bij database operatie: geweigerd"));
    // The key must exist in at least one place: had the tag been emptied before the insert was
    // refused, the key would be gone from both.
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("APITOKEN")), QStringLiteral("old-key"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties"), 1);

    // Stored: a second row of that name, and the tag is empty.
    exec("DROP TRIGGER weiger");
    ASSERT_TRUE(VerplaatsBetaSleutel(QStringLiteral("old-key")).ok());
    EXPECT_EQ(sGetAlgemeen(QStringLiteral("APITOKEN")), QString());
    // Moving the key does not look for a free name, as adding a connection does. Both rows are
    // called "Moneybird_beta" and no counter is added.
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties WHERE ConnectionName = 'Moneybird_beta'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM APIconnecties WHERE AccesToken = 'old-key' AND ApiType = 'Moneybird'"), 1);
}

TEST_F(ApiConnectionsTest, FailuresAreReportedWithTheDatabaseMessageAndChangeNothing) {
    const qint64 id = add(QStringLiteral("Bank"), QStringLiteral("Moneybird"), QStringLiteral("k"));
    // Filled beforehand, to see that a failed load does not overwrite the caller's connection.
    ApiVerbinding kept{7, QStringLiteral("kept"), QStringLiteral("Moneybird"), QStringLiteral("t"), {}, {}};

    // Renaming makes the statements on the table fail while the database itself still opens. This
    // gives DatabaseFout, as opposed to the GeenDatabase further down.
    exec("ALTER TABLE APIconnecties RENAME TO Weg");
    QList<ApiVerbindingRij> rows;
    const ApiDbUitkomst listing = LeesApiVerbindingen(rows);
    EXPECT_EQ(listing.soort, ApiDbUitkomst::DatabaseFout);
    EXPECT_TRUE(listing.melding(QStringLiteral("Fout bij ophalen van verbindingen: "))
                    .startsWith(QStringLiteral("Fout bij ophalen van verbindingen: no such table")));
    EXPECT_EQ(LaadApiVerbinding(id, kept).soort, ApiDbUitkomst::DatabaseFout);
    EXPECT_EQ(kept.sConnectionName, QStringLiteral("kept"));
    EXPECT_EQ(VerwijderApiVerbinding(id).soort, ApiDbUitkomst::DatabaseFout);
    exec("ALTER TABLE Weg RENAME TO APIconnecties");

    loseKey();
    for (const ApiDbUitkomst& u : {LeesApiVerbindingen(rows), LaadApiVerbinding(id, kept), BewaarApiVerbinding(kept),
                                   VerwijderApiVerbinding(id), VoegApiVerbindingToe(kept), VerplaatsBetaSleutel(QStringLiteral("k"))}) {
        EXPECT_EQ(u.soort, ApiDbUitkomst::GeenDatabase);
        // Without a database there is no message to put behind the lead-in, so a fixed sentence is
        // returned and the lead-in is dropped.
        EXPECT_EQ(u.melding(QStringLiteral("Fout: ")), QStringLiteral("Database connectie is mislukt."));
    }
    EXPECT_EQ(kept.sConnectionName, QStringLiteral("kept"));
}

TEST_F(ApiConnectionsTest, AMissingTableIsMadeWhenAConnectionIsAdded) {
    exec("DROP TABLE APIconnecties");
    QString stored;
    // Listing a missing table is an error, as the test above shows; adding creates the table first
    // and then stores the row.
    ASSERT_TRUE(VoegApiVerbindingToe({0, QStringLiteral("Bank"), QStringLiteral("Moneybird"), QStringLiteral("k"), {}, {}},
                                     &stored)
                    .ok());
    EXPECT_EQ(listed(), QStringList{"Bank"});
}
