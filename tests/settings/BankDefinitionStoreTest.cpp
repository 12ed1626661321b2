/*
 * Checks how bank definitions travel between memory and the table Codes. In memory they are four
 * parallel text arrays, filled from index 1, with iAantalStuurcodes as the shared count; in the
 * table each text is stored as base64. Saving replaces the whole table by what memory holds, so it
 * must either succeed completely or change nothing, and it is refused after a load that was
 * incomplete. Most tests therefore save, clear memory and load again. The recorder of the fixture
 * shows which messages were reported.
 */
#include "settings/BankDefinitionStore.h"

#include "tests/settings/SettingsDbFixture.h"

using namespace Conversie;

class BankDefinitionStoreTest : public SettingsDbTest {
protected:
    void addDefinition(const QString& herkenning, const QString& code, const QString& gegevens, const QString& naam) {
        // Raised before use, so the first definition gets index 1. The same index must be set in
        // all four arrays, as together they form one definition.
        const int n = ++iAantalStuurcodes;
        sStuurHerkenning.set(n, herkenning);
        sStuurCode.set(n, code);
        sStuurGegevens.set(n, gegevens);
        sStuurBanknaam.set(n, naam);
    }
    // Empties the arrays as well as the count, so that what a later load shows comes from the
    // table and is not left over from the save.
    void clearMemory() {
        for (TextArray* a : {&sStuurHerkenning, &sStuurCode, &sStuurGegevens, &sStuurBanknaam})
            a->redim(kMaxBankdefinities);
        iAantalStuurcodes = 0;
    }
};

TEST_F(BankDefinitionStoreTest, Base64FormIsMimeWithCrLfEvery76Characters) {
    struct Case {
        QString text;
        QString stored;
    };
    // Three bytes become four characters, so 57 bytes fill a line of exactly 76 and get no line
    // end. The 58th byte opens a second line, "eA==". The text is encoded as UTF-8, which makes
    // "é" two bytes and gives "w6k=".
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("abc"), QStringLiteral("YWJj")},
        {QStringLiteral("é"), QStringLiteral("w6k=")},
        {QString(57, u'x'), QString::fromLatin1(QByteArray(57, 'x').toBase64())},
        {QString(58, u'x'),
         QString::fromLatin1(QByteArray(57, 'x').toBase64()) + QStringLiteral("\r\n") + QStringLiteral("eA==")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CodeerTekst(c.text), c.stored);
        QString back;
        ASSERT_TRUE(DecodeerTekst(c.stored, back));
        EXPECT_EQ(back, c.text);
    }
    // 300 times "é" is 600 bytes or 800 characters of base64, enough for eleven lines.
    const QString lang = CodeerTekst(QString(300, u'é'));
    for (const QString& line : lang.split(QStringLiteral("\r\n"))) EXPECT_LE(line.size(), 76);
    QString bad;
    // The character @ is not in the base64 alphabet, so decoding must fail instead of skipping it.
    EXPECT_FALSE(DecodeerTekst(QStringLiteral("@@@"), bad));
}

TEST_F(BankDefinitionStoreTest, RoundTripKeepsOrderAccentsAndLongTexts) {
    // At 146 bytes this text does not fit on one base64 line, so exactly one stored row holds a
    // line end. The count with char(13, 10) below relies on that.
    const QString lang = QStringLiteral("D1;0;1;2;3;4;5;6;7;8;9;X3;") + QString(120, u'Z');
    addDefinition(QStringLiteral("1:IBAN"), QStringLiteral("S;K1"), lang, QStringLiteral("Crédit Agricole"));
    addDefinition(QStringLiteral("2:Datum"), QString(), QStringLiteral("G"), QStringLiteral("Bank Zwei ß"));
    addDefinition(QStringLiteral("3:x"), QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("Derde"));
    ASSERT_TRUE(BewaarCodes());
    EXPECT_EQ(count("SELECT count(*) FROM Codes"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM Codes WHERE Standaard IS NULL"), 3);
    // An empty text is stored as an empty string and not as NULL; the second definition is the one
    // that has no code.
    EXPECT_EQ(count("SELECT count(*) FROM Codes WHERE Code = ''"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Codes WHERE instr(Gegevens, char(13, 10)) > 0"), 1);

    clearMemory();
    ASSERT_TRUE(LeesCodes());
    ASSERT_EQ(iAantalStuurcodes, 3);
    EXPECT_EQ(sStuurGegevens[1], lang);
    EXPECT_EQ(sStuurBanknaam[1], QStringLiteral("Crédit Agricole"));
    EXPECT_EQ(sStuurCode[2], QString());
    EXPECT_EQ(sStuurBanknaam[2], QStringLiteral("Bank Zwei ß"));
    EXPECT_EQ(sStuurHerkenning[3], QStringLiteral("3:x"));
}

TEST_F(BankDefinitionStoreTest, LoadKeepsInsertionOrderAfterDeletes) {
    for (int i = 1; i <= 5; ++i) addDefinition(QStringLiteral("H%1").arg(i), {}, {}, QStringLiteral("B%1").arg(i));
    ASSERT_TRUE(BewaarCodes());
    // Leaves a gap in the middle. The row added next must come last, although "A0" would be first
    // if the load sorted by name.
    exec("DELETE FROM Codes WHERE Banknaam = 'QjI='");  // B2
    exec("INSERT INTO Codes (Herkenning, Code, Gegevens, Banknaam) VALUES ('QQ==', '', '', 'QTA=')");  // A0
    clearMemory();
    ASSERT_TRUE(LeesCodes());
    QStringList namen;
    for (int n = 1; n <= iAantalStuurcodes; ++n) namen << sStuurBanknaam[n];
    EXPECT_EQ(namen, QStringList({"B1", "B3", "B4", "B5", "A0"}));
}

TEST_F(BankDefinitionStoreTest, EmptyTableAndEmptyMemory) {
    // Loading an empty table resets the count but does not wipe the arrays. Code that reads them
    // must stop at the count, or it finds old texts.
    sStuurBanknaam.set(1, QStringLiteral("oud"));
    iAantalStuurcodes = 4;
    ASSERT_TRUE(LeesCodes());
    EXPECT_EQ(iAantalStuurcodes, 0);
    EXPECT_EQ(sStuurBanknaam[1], QStringLiteral("oud"));

    addDefinition(QStringLiteral("x"), {}, {}, QStringLiteral("y"));
    ASSERT_TRUE(BewaarCodes());
    // Saving with a count of 0 is a valid save that empties the table; it is not skipped.
    iAantalStuurcodes = 0;
    ASSERT_TRUE(BewaarCodes());
    EXPECT_EQ(count("SELECT count(*) FROM Codes"), 0);
}

TEST_F(BankDefinitionStoreTest, AFailureHalfwayLeavesTheEarlierRows) {
    for (int i = 1; i <= 3; ++i) addDefinition(QStringLiteral("H%1").arg(i), {}, {}, QStringLiteral("oud%1").arg(i));
    ASSERT_TRUE(BewaarCodes());
    // The third insert of the next save fails.
    exec("CREATE TABLE teller (n INTEGER); INSERT INTO teller VALUES (0);"
         "CREATE TRIGGER derde BEFORE INSERT ON Codes BEGIN UPDATE teller SET n = n + 1;"
         " SELECT RAISE(ABORT, 'schijf vol') WHERE (SELECT n FROM teller) = 3; END");
    clearMemory();
    // Four definitions, so two inserts have succeeded and one is still to come when the third is
    // refused. The three old rows must then be back, with none of the new ones between them.
    for (int i = 1; i <= 4; ++i) addDefinition(QStringLiteral("N%1").arg(i), {}, {}, QStringLiteral("nieuw%1").arg(i));
    EXPECT_FALSE(BewaarCodes());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("schijf vol")));

    clearMemory();
    ASSERT_TRUE(LeesCodes());
    ASSERT_EQ(iAantalStuurcodes, 3);
    EXPECT_EQ(sStuurBanknaam[3], QStringLiteral("oud3"));
}

TEST_F(BankDefinitionStoreTest, MoreRowsThanTheTableHoldsAreReportedAndNeverLost) {
    // Three rows more than memory can hold. The load keeps the first 1000 and names the real
    // number in its message.
    exec("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 1003) "
         "INSERT INTO Codes (Herkenning, Code, Gegevens, Banknaam) SELECT 'SA==', '', '', 'Qg==' FROM r");
    EXPECT_FALSE(LeesCodes());
    EXPECT_EQ(iAantalStuurcodes, 1000);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("1003")));
    // Saving now would replace 1003 rows by the 1000 in memory and lose three, so it is refused.
    EXPECT_FALSE(BewaarCodes());
    EXPECT_EQ(count("SELECT count(*) FROM Codes"), 1003);
}

TEST_F(BankDefinitionStoreTest, DamagedRowIsReportedAndBlocksTheSave) {
    exec("INSERT INTO Codes (Herkenning, Code, Gegevens, Banknaam) VALUES ('SA==', '', '', 'QQ==')");
    // "!!" is not valid base64, while the row before it decodes normally. The damaged row still
    // takes its place in the count, which becomes 2.
    exec("INSERT INTO Codes (Herkenning, Code, Gegevens, Banknaam) VALUES ('!!', '', '', 'Qg==')");
    EXPECT_FALSE(LeesCodes());
    EXPECT_EQ(iAantalStuurcodes, 2);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("2")));
    // A save would write the row back without its unreadable text, so the stored form has to stay
    // as it is.
    EXPECT_FALSE(BewaarCodes());
    EXPECT_EQ(count("SELECT count(*) FROM Codes WHERE Herkenning = '!!'"), 1);
}

TEST_F(BankDefinitionStoreTest, UnopenableDatabaseChangesNothing) {
    addDefinition(QStringLiteral("x"), {}, {}, QStringLiteral("y"));
    ASSERT_TRUE(BewaarCodes());
    // Kept so that the database can be opened again for the count at the end.
    const QByteArray key = sDatabaseSleutel;
    loseKey();
    // With a count of 0 a save that did work would empty the table. The row still found at the end
    // shows that nothing was written.
    iAantalStuurcodes = 0;
    EXPECT_FALSE(LeesCodes());
    EXPECT_EQ(iAantalStuurcodes, 0);
    EXPECT_FALSE(BewaarCodes());
    sDatabaseSleutel = key;
    EXPECT_EQ(count("SELECT count(*) FROM Codes"), 1);
}

TEST_F(BankDefinitionStoreTest, DeletedRulesAreKeptOnceEachWhateverTheyHold) {
    // Quotes, a bar, a tab, letters outside ASCII and a length of 200 must come back unchanged,
    // whatever separates the rules in storage.
    const QString regels[] = {QStringLiteral("5 0 0 \"C\" | een"), QStringLiteral("é€\t\""), QString(200, u'x')};
    for (const QString& r : regels) ASSERT_TRUE(BewaarVerwijderdeHerkenning(r));
    ASSERT_TRUE(BewaarVerwijderdeHerkenning(regels[0]));
    bool ok = false;
    EXPECT_EQ(LeesVerwijderdeHerkenningen(&ok), QSet<QString>(std::begin(regels), std::end(regels)));
    EXPECT_TRUE(ok);
    // All rules share one row of the table, so adding a rule must keep those already in it.
    EXPECT_EQ(count("SELECT count(*) FROM Algemeen"), 1);
    // The bank definitions themselves are not touched.
    EXPECT_EQ(count("SELECT count(*) FROM Codes"), 0);

    loseKey();
    EXPECT_FALSE(BewaarVerwijderdeHerkenning(QStringLiteral("nog een")));
    // An empty set also means that no rules were deleted, so only the flag tells the caller that
    // reading failed.
    EXPECT_TRUE(LeesVerwijderdeHerkenningen(&ok).isEmpty());
    EXPECT_FALSE(ok);
}
