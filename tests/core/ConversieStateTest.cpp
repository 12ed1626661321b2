/*
 * Checks the shared import state in Conversie: its starting values, the bounds of its arrays, and
 * how rows behave over a later import or a deletion. Transactions are spread over parallel arrays
 * in which one index means one row, with iAantalTransacties telling how many rows count. Texts
 * above that count are not erased by a new import, so readers have to respect it. ResetState is
 * what brings everything back to the start.
 */
#include "core/Conversie.h"
#include "tests/support/KastrelTest.h"

using namespace Conversie;

class ConversieState : public KastrelTest {};

TEST_F(ConversieState, StartsEmptyWithTheSpecifiedBounds) {
    // Holds a reference, so the test looks at the shared array itself and not at a copy.
    struct Bound {
        const TextArray& array;
        qsizetype ubound;
    };
    const Bound bounds[] = {
        {sNaam, 100000},          {sOmschr, 100000},         {sDatum, 100000},         {sRenteDatum, 100000},
        {sCode, 100000},          {sTegrek, 100000},
        {sEREF, 100000},          {sKostenINFO, 100000},     {sRegels, 100000},        {sVelden, 100},
        {sVoorbeeldVelden, 100},  {sStandaardCode, 1000},    {sStandaardGegevens, 1000},
        {sStandaardHerkenning, 1000}, {sStandaardBanknaam, 1000}, {sStuurCode, 1000}, {sStuurGegevens, 1000},
        {sStuurHerkenning, 1000}, {sStuurBanknaam, 1000},    {sINIregels, 1000},       {sTaalTeksten, 500},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.array.name());
        EXPECT_EQ(b.array.ubound(), b.ubound);
        // Stops at the first filled row; going on could report up to 100001 failures for one
        // array.
        for (const QString& s : b.array.items()) ASSERT_TRUE(s.isEmpty());
    }
    for (const auto* kolom : {&sBedrag, &sDC}) {
        EXPECT_EQ(kolom->ubound(), 100000) << kolom->name();
        for (const QString& s : kolom->items()) ASSERT_TRUE(s.isEmpty());
    }
    EXPECT_EQ(rijBedrag.ubound(), 100000);
    for (const Rijbedrag& b : rijBedrag.items()) ASSERT_EQ(b.iCenten, 0);
    // A bound of -1 means that there is not even a row 0.
    EXPECT_EQ(iPaypalOptieKolommen.ubound(), -1);
    // The rate starts at 1, which leaves an amount as it is when multiplied; 0 would wipe it out.
    EXPECT_EQ(dKoers, 1.0);
    EXPECT_EQ(iPaypalNettoKolom, 0);
    for (bool b : {bOMSNAAMVERW, bOMSIBANVERW, bOMSBICVERW, bOMSOMSVERW, bONLYREADABLE, bBatchModus, bKoersECB,
                   bRegelVoorbewerken})
        EXPECT_FALSE(b);
}

TEST_F(ConversieState, LastRowCanBeStoredButNotOneAfterIt) {
    sNaam.set(100000, QStringLiteral("laatste"));
    EXPECT_EQ(sNaam[100000], QStringLiteral("laatste"));
    // Writing outside the bounds throws while reading there gives empty text, so a wrong index in
    // a read goes unnoticed.
    EXPECT_THROW(sNaam.set(100001, QStringLiteral("te veel")), BoundsError);
    EXPECT_THROW(sVelden.set(101, QStringLiteral("x")), BoundsError);
    EXPECT_THROW(sTaalTeksten.set(-1, QStringLiteral("x")), BoundsError);
    // Reads outside the table give the empty text.
    EXPECT_TRUE(sNaam[100001].isEmpty());
    EXPECT_TRUE(sNaam[-5].isEmpty());
}

TEST_F(ConversieState, BoundsErrorNamesTheArray) {
    try {
        sDatum.set(100001, QStringLiteral("240101"));
        FAIL();
    } catch (const BoundsError& e) {
        // Many arrays share the same bound, so the message has to say which one was exceeded.
        EXPECT_NE(std::string(e.what()).find("sDatum"), std::string::npos);
    }
}

TEST_F(ConversieState, RowsAboveTheCountKeepEarlierTexts) {
    for (int i = 1; i <= 5; ++i) sNaam.set(i, QStringLiteral("oud %1").arg(i));
    iAantalTransacties = 5;
    // A later import of three rows overwrites 1..3 only.
    iAantalTransacties = 0;
    // The count is raised before the text is stored, so the first transaction lands in row 1 and
    // row 0 stays empty.
    for (int i = 1; i <= 3; ++i) sNaam.set(++iAantalTransacties, QStringLiteral("nieuw %1").arg(i));
    EXPECT_EQ(sNaam[3], QStringLiteral("nieuw 3"));
    EXPECT_EQ(sNaam[4], QStringLiteral("oud 4"));
    EXPECT_EQ(sNaam[5], QStringLiteral("oud 5"));
    EXPECT_TRUE(sNaam[0].isEmpty());
}

TEST_F(ConversieState, DeletingADefinitionMovesTheLaterRowsDown) {
    for (int i = 1; i <= 4; ++i) {
        sStuurCode.set(i, QStringLiteral("C%1").arg(i));
        sStuurGegevens.set(i, QStringLiteral("G%1").arg(i));
        sStuurHerkenning.set(i, QStringLiteral("H%1").arg(i));
        sStuurBanknaam.set(i, QStringLiteral("B%1").arg(i));
    }
    // The same index has to go from all four arrays; leaving one out would pair codes with the
    // data of another definition from that row on.
    for (TextArray* a : {&sStuurCode, &sStuurGegevens, &sStuurHerkenning, &sStuurBanknaam}) a->removeAt(2);
    for (TextArray* a : {&sStuurCode, &sStuurGegevens, &sStuurHerkenning, &sStuurBanknaam}) {
        // The bound drops from 1000 to 999 with each deletion.
        EXPECT_EQ(a->ubound(), 999);
    }
    EXPECT_EQ(sStuurCode[2], QStringLiteral("C3"));
    EXPECT_EQ(sStuurBanknaam[3], QStringLiteral("B4"));
    EXPECT_TRUE(sStuurHerkenning[4].isEmpty());
}

TEST_F(ConversieState, ResetStateUndoesEverything) {
    sNaam.set(7, QStringLiteral("x"));
    // Shrinks the bound too, since a reset that only emptied the texts would leave 3 instead of
    // 100.
    sVelden.redimPreserve(3);
    dKoers = 1.5;
    bBatchModus = true;
    iAantalTransacties = 7;
    sKolom18 = QStringLiteral("k");
    opties.CBReparatie = true;
    iPaypalOptieKolommen.append(4);
    ResetState();
    EXPECT_TRUE(sNaam[7].isEmpty());
    EXPECT_EQ(sVelden.ubound(), 100);
    EXPECT_EQ(dKoers, 1.0);
    EXPECT_FALSE(bBatchModus);
    EXPECT_EQ(iAantalTransacties, 0);
    EXPECT_TRUE(sKolom[18].isEmpty());
    EXPECT_FALSE(opties.CBReparatie);
    EXPECT_EQ(iPaypalOptieKolommen.ubound(), -1);
}
