// The program's own messages: a text by number with its values, in the interface language in the
// window and in Dutch and English in batch mode; paths and values with their control characters
// written out.
#include "core/Meldingen.h"
#include "tests/support/KastrelTest.h"

using namespace Conversie;

class MeldingenTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        sTaalTeksten.set(400, QStringLiteral("Die Verknüpfung konnte nicht in [MAP] angelegt werden: [FOUT]"));
        sTaalTekstenNL.set(400, QStringLiteral("De snelkoppeling kon niet in [MAP] worden gemaakt: [FOUT]"));
        sTaalTekstenEN.set(400, QStringLiteral("The shortcut could not be made in [MAP]: [FOUT]"));
    }
};

TEST_F(MeldingenTest, TheWindowSpeaksTheInterfaceLanguageAndBatchDutchAndEnglish) {
    const auto tekst = [] { return Melding::sTekst(400, {{u"[MAP]", QStringLiteral("/a")}, {u"[FOUT]", QStringLiteral("weg")}}); };
    EXPECT_EQ(tekst(), QStringLiteral("Die Verknüpfung konnte nicht in /a angelegt werden: weg"));
    bBatchModus = true;
    EXPECT_EQ(tekst(), QStringLiteral("De snelkoppeling kon niet in /a worden gemaakt: weg / The shortcut could not be "
                                      "made in /a: weg"));
}

// A value is put in once and as it is: one that holds a placeholder name stays so; a placeholder the
// caller does not give stays visible; a text that is missing still names its values.
TEST_F(MeldingenTest, ValuesAreFilledInOnceAndNeverLost) {
    struct Geval {
        const char* geval;
        QString sjabloon;
        QString map, fout;
        QString verwacht;
    };
    const Geval gevallen[] = {
        {"value naming the other placeholder", QStringLiteral("in [MAP]: [FOUT]"), QStringLiteral("[FOUT]"),
         QStringLiteral("x"), QStringLiteral("in [FOUT]: x")},
        {"the same placeholder twice", QStringLiteral("[MAP] en [MAP]"), QStringLiteral("a"), {}, QStringLiteral("a en a")},
        {"unknown placeholder and brackets", QStringLiteral("[X] [MAP [MAP]]"), QStringLiteral("m"), {},
         QStringLiteral("[X] [MAP m]")},
        {"empty value", QStringLiteral("<[MAP]>"), {}, {}, QStringLiteral("<>")},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.geval);
        EXPECT_EQ(Melding::sVulIn(g.sjabloon, {{u"[MAP]", g.map}, {u"[FOUT]", g.fout}}), g.verwacht);
    }
    EXPECT_EQ(Melding::sTekst(499, {{u"[MAP]", QStringLiteral("/a")}}), QStringLiteral("[499] /a"));
    bBatchModus = true;
    EXPECT_EQ(Melding::sTekst(499, {{u"[MAP]", QStringLiteral("/a")}}), QStringLiteral("[499] /a / [499] /a"));
}

TEST_F(MeldingenTest, AReserveServesWhereALanguageHasNoText) {
    sTaalTeksten.set(162, QStringLiteral("Die Datei wurde nicht erkannt"));
    EXPECT_EQ(Melding::sTekstOf(162, QStringLiteral("reserve")), QStringLiteral("Die Datei wurde nicht erkannt"));
    EXPECT_EQ(Melding::sTekstOf(163, QStringLiteral("reserve")), QStringLiteral("reserve"));
    bBatchModus = true;
    EXPECT_EQ(Melding::sTekstOf(162, QStringLiteral("reserve")), QStringLiteral("reserve"));
    sTaalTekstenNL.set(162, QStringLiteral("Het bestand is niet herkend"));
    EXPECT_EQ(Melding::sTekstOf(162, QStringLiteral("reserve")), QStringLiteral("reserve"));
    sTaalTekstenEN.set(162, QStringLiteral("The file was not recognised"));
    EXPECT_EQ(Melding::sTekstOf(162, QStringLiteral("reserve")),
              QStringLiteral("Het bestand is niet herkend / The file was not recognised"));
}

TEST_F(MeldingenTest, ControlCharactersAreWrittenOut) {
    struct Geval {
        QString in, uit;
    };
    const Geval gevallen[] = {
        {QStringLiteral("/home/a\nb/x.csv"), QStringLiteral("/home/a\\nb/x.csv")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\\r\\nb")},
        {QStringLiteral("a\tb"), QStringLiteral("a\\tb")},
        {QStringLiteral("\x1b[31mrood"), QStringLiteral("\\x1b[31mrood")},
        {QString(QChar(0)) + u'a' + QChar(0x7f) + QChar(0x9b), QStringLiteral("\\x00a\\x7f\\x9b")},
        {QStringLiteral("a") + QChar(0x2028) + u'b', QStringLiteral("a\\u2028b")},
        {QStringLiteral("Überweisung é € 日本 a\\nb"), QStringLiteral("Überweisung é € 日本 a\\nb")},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.uit.toStdString());
        EXPECT_EQ(Melding::sZichtbaar(g.in), g.uit);
    }
}

// The program's own range: the same in the window and in batch as the interface texts, each half of
// a batch text with its values; a number outside both ranges is refused when stored.
TEST_F(MeldingenTest, TheProgramsOwnRangeSpeaksLikeTheInterfaceTexts) {
    kastreltest::laadMeldingen(3);
    const auto regel = [] {
        return Melding::sTekst(1000, {{u"[REGEL]", QStringLiteral("7")}, {u"[AANTAL]", QStringLiteral("100")},
                                      {u"[TEKST]", QStringLiteral("\"open")}});
    };
    EXPECT_EQ(regel(), QString::fromUtf8("Zeile 7: Anf\xc3\xbchrungszeichen nicht innerhalb von 100 Zeilen geschlossen; "
                                         "Zeile nicht zusammengef\xc3\xbcgt: \"open"));
    bBatchModus = true;
    EXPECT_EQ(regel(), QStringLiteral("Regel 7: aanhalingsteken niet gesloten binnen 100 regels; regel niet "
                                      "samengevoegd: \"open / Line 7: quote not closed within 100 lines; line not "
                                      "joined: \"open"));

    const struct {
        int nummer;
        bool opgeslagen;
    } gevallen[] = {{0, true}, {500, true}, {501, false}, {999, false}, {1000, true}, {1999, true}, {2000, false}, {-1, false}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.nummer);
        EXPECT_EQ(Melding::bZetTekst(g.nummer, QStringLiteral("t"), QStringLiteral("nl"), QStringLiteral("en")), g.opgeslagen);
        EXPECT_EQ(Melding::sTekst(g.nummer), g.opgeslagen ? QStringLiteral("nl / en")
                                                          : QStringLiteral("[%1] / [%1]").arg(g.nummer));
    }
    bBatchModus = false;
    EXPECT_EQ(Melding::sTekst(1999), QStringLiteral("t"));

    // A message as the value of another: in batch each half in its own language, not both twice.
    const auto sleutel = [] { return Melding::sTekst(400, {{u"[MAP]", QStringLiteral("/a")}, Melding::wTekst(u"[FOUT]", 1010)}); };
    EXPECT_EQ(sleutel(), QString::fromUtf8("Die Verkn\xc3\xbcpfung konnte nicht in /a angelegt werden: kein g\xc3\xbcltiger Schl\xc3\xbcssel"));
    bBatchModus = true;
    EXPECT_EQ(sleutel(), QStringLiteral("De snelkoppeling kon niet in /a worden gemaakt: geen geldige sleutel / The "
                                        "shortcut could not be made in /a: no valid key"));
    EXPECT_EQ(sTaalTeksten[500], QStringLiteral("t"));
}
