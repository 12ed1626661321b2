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
