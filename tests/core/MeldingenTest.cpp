// The program's own messages: a text by number with its values, in the interface language in the
// window and in Dutch and English in batch mode; paths and values with their control characters
// written out.
#include "core/Meldingen.h"
#include "tests/support/KastrelTest.h"

#include <cerrno>
#include <cstring>
#include <locale.h>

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

// The system's reason for an error number speaks the language of the message around it, from the C
// library's own translations: in the window the interface language, in batch Dutch in the Dutch half
// and English in the English half. Where the machine lacks the language's locale it is the C
// library's text as it stands.
TEST_F(MeldingenTest, ASystemReasonSpeaksTheLanguageOfItsMessage) {
    for (const char* locale : {"nl_NL.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        const locale_t l = ::newlocale(LC_MESSAGES_MASK, locale, locale_t(0));
        ASSERT_NE(l, locale_t(0)) << locale << " is missing: tools/install-deps.sh makes it";
        ::freelocale(l);
    }
    struct Geval {
        int taal;  // 1 NL, 2 EN, 3 DE, 4 FR
        int fout;
        const char* venster;
    };
    const Geval gevallen[] = {
        {1, EPERM, "Actie is niet toegestaan"},
        {2, EPERM, "Operation not permitted"},
        {3, EPERM, "Die Operation ist nicht erlaubt"},
        {4, EPERM, "Opération non permise"},
        {1, ENOENT, "Bestand of map bestaat niet"},
        {3, ENOENT, "Datei oder Verzeichnis nicht gefunden"},
        {3, ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::to_string(g.taal) + " " + std::to_string(g.fout));
        kastreltest::laadMeldingen(g.taal);
        EXPECT_EQ(Melding::sSysteemReden(g.fout), QString::fromUtf8(g.venster));
        const Melding::Waarde w = Melding::wSysteemReden(u"[FOUT]", g.fout);
        EXPECT_EQ(w.tekst, QString::fromUtf8(g.venster));
        EXPECT_EQ(w.en, QString::fromUtf8(std::strerror(g.fout))) << "the C library's own text is English";
    }

    // In a message: in German in the window; in batch each half in its language.
    kastreltest::laadMeldingen(3);
    const auto melding = [] {
        return Melding::sTekst(400, {{u"[MAP]", QStringLiteral("/a")}, Melding::wSysteemReden(u"[FOUT]", EPERM)});
    };
    EXPECT_EQ(melding(), QStringLiteral("Die Verknüpfung konnte nicht in /a angelegt werden: Die Operation ist nicht erlaubt"));
    bBatchModus = true;
    EXPECT_EQ(melding(), QStringLiteral("De snelkoppeling kon niet in /a worden gemaakt: Actie is niet toegestaan / The "
                                        "shortcut could not be made in /a: Operation not permitted"));

    // A language whose locale this machine lacks: the reason as the C library gives it.
    bBatchModus = false;
    Melding::bZetTekst(1277, QStringLiteral("xx_XX.UTF-8"), QStringLiteral("xx_XX.UTF-8"), QString());
    EXPECT_EQ(Melding::sSysteemReden(EPERM), QString::fromLocal8Bit(std::strerror(EPERM)));
    EXPECT_EQ(Melding::wSysteemReden(u"[FOUT]", EPERM).nl, QString::fromLocal8Bit(std::strerror(EPERM)));
}
