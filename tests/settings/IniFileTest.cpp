/*
 * Drives the settings table from raw bytes to saved bytes: a test writes a file, INIladen turns it
 * into the global lines sINIregels up to index iINIlaatsteRegel, and sINIlees, sINIsleutels and
 * INIschrijf then work on those lines. A loaded line carries its section as a first digit: 0
 * before any header, 1 for [Algemeen], 2 for [Rekeningen], 3 for [Stuurcodes]; a deleted line gets
 * 9. INIbewaren writes back only the lines with digit 1, without that digit. Because the table is
 * global, loops that depend on a fresh start call ResetState first. That call also empties the
 * language texts, so a test that checks message wording must load them again before it provokes a
 * message.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <optional>
#include <random>

#include "settings/IniFile.h"
#include "settings/Language.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/TempDir.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

using namespace Conversie;

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so compare with
// expected bytes that are not empty.
QByteArray inhoud(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The upper bound is inclusive, since iINIlaatsteRegel is an index and not a count. After loading
// an empty file it is -1 and the list comes out empty.
QStringList regelsInGebruik() {
    QStringList r;
    for (int i = 0; i <= iINIlaatsteRegel; ++i) r << sINIregels[i];
    return r;
}

// "[Algemeen]" followed by K0=v0 .. K<n-1>=v<n-1>, with a second header in the middle that takes no line.
QByteArray genummerdBestand(int n) {
    // The line ends count towards nothing in the table: n = 1001 gives 1003 lines in the file, two
    // of them headers, and fills exactly the indices 0 to 1000.
    QByteArray b = "[Algemeen]\r\n";
    for (int i = 0; i < n; ++i) {
        if (i == n / 2) b += "[algemeen]\r\n";
        b += "K" + QByteArray::number(i) + "=v" + QByteArray::number(i) + "\r\n";
    }
    return b;
}

}  // namespace

class IniFileTest : public KastrelTest {
  protected:
    void SetUp() override {
        KastrelTest::SetUp();
        laadTeksten();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the variable has to go before a later
        // test runs.
        qunsetenv("KASTREL_RESOURCES_DIR");
        KastrelTest::TearDown();
    }
    // The program's texts, which the messages of the settings file are.
    static void laadTeksten() {
        // Must be set before the call below, which looks for its language database in this folder.
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        // A failing ASSERT returns from this function only; the test that called it goes on
        // without texts.
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("NL")));
    }
    // Every call uses the same file name, so a message can be checked against
    // dir.path("kastrel.ini"). The result is that of INIladen. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    bool laad(const QByteArray& bytes) {
        const QString pad = dir.write(QStringLiteral("kastrel.ini"), bytes);
        EXPECT_FALSE(pad.isEmpty());
        return INIladen(pad);
    }
    // Saves under another name than laad uses, so that the loaded file stays available for
    // comparison.
    QByteArray bewaar() {
        const QString pad = dir.path(QStringLiteral("uit.ini"));
        QString fout;
        EXPECT_TRUE(INIbewaren(pad, &fout)) << fout.toStdString();
        return inhoud(pad);
    }
    TempDir dir;
};

// A header counts only when it is the entire line, and an unknown one is kept as an ordinary line
// of the current section. A line end closes a line and does not open a new one: "\r\n" alone gives
// the single line "0", and "[Algemeen]\r\r\nA=1" gives "1" for the empty line between CR and CR
// LF, then "1A=1".
TEST_F(IniFileTest, LoadHoldsEveryLineWithItsSectionDigit) {
    const struct {
        const char* naam;
        QByteArray bestand;
        QStringList regels;
    } gevallen[] = {
        {"empty file", "", {}},
        {"only a line end", "\r\n", {"0"}},
        {"lines before the first header", "x=1\r\n[Algemeen]\r\nTAAL=EN\r\n", {"0x=1", "1TAAL=EN"}},
        {"headers in any letter case",
         "[algemeen]\r\nA=1\r\n[REKENINGEN]\r\nNL01=5|x\r\n[stuurCODES]\r\nAantal=2\r\n",
         {"1A=1", "2NL01=5|x", "3Aantal=2"}},
        {"a header with a blank is a line",
         " [Algemeen]\r\nA=1\r\n[Algemeen] \r\n",
         {"0 [Algemeen]", "0A=1", "0[Algemeen] "}},
        {"another header stays in the section",
         "[Algemeen]\r\nA=1\r\n[Extra]\r\nB=2\r\n",
         {"1A=1", "1[Extra]", "1B=2"}},
        {"empty and blank lines", "[Algemeen]\r\n\r\n   \r\nA=1\r\n\r\n", {"1", "1   ", "1A=1", "1"}},
        {"LF, CR and a last line without end",
         "[Algemeen]\nA=1\rB=2\r\n\r\nC=3",
         {"1A=1", "1B=2", "1", "1C=3"}},
        {"CR CR LF is two line ends", "[Algemeen]\r\r\nA=1", {"1", "1A=1"}},
        {"BOM skipped, UTF-8 decoded",
         "\xEF\xBB\xBF[Algemeen]\r\nBRONDIR=/home/jörg/€\r\n",
         {"1BRONDIR=/home/jörg/€"}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Conversie::ResetState();
        EXPECT_TRUE(laad(g.bestand));
        // For the empty file this is 0 - 1 = -1; the size is signed, so it does not wrap around.
        EXPECT_EQ(iINIlaatsteRegel, g.regels.size() - 1);
        EXPECT_EQ(regelsInGebruik(), g.regels);
    }
    EXPECT_TRUE(recorder.messages.empty());
}

namespace {

// QStringEncoder writes a byte-order mark only when asked to by a flag, so these bytes start
// directly with the text. The conversion to QByteArray is what runs the encoder.
QByteArray utf16(const QString& tekst, QStringConverter::Encoding e) {
    QStringEncoder encoder(e);
    return QByteArray(encoder(tekst));
}

}  // namespace

// A settings file saved in UTF-16 without a byte-order mark (NUL bytes in alternate places) is read
// in its byte order; a Latin letter, a letter beyond Latin and a character of two code units each
// come through whole.
TEST_F(IniFileTest, Utf16WithoutAByteOrderMarkIsReadInItsByteOrder) {
    const QString tekst = QStringLiteral("[Algemeen]\r\nBRONDIR=C:\\Café\\Ελλάδα\\\U0001F600\r\nTAAL=EN\r\n");
    const QStringList regels = {QStringLiteral("1BRONDIR=C:\\Café\\Ελλάδα\\\U0001F600"),
                                QStringLiteral("1TAAL=EN")};
    const struct {
        const char* naam;
        QByteArray bestand;
    } gevallen[] = {
        {"LE", utf16(tekst, QStringConverter::Utf16LE)},
        {"BE", utf16(tekst, QStringConverter::Utf16BE)},
        {"LE, one line without end", utf16(QStringLiteral("TAAL=EN"), QStringConverter::Utf16LE)},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Conversie::ResetState();
        // Starts at the opposite of the expected value, so the check below proves that INIladen
        // sets it on success too.
        bool onleesbaar = true;
        EXPECT_TRUE(INIladen(dir.write(QStringLiteral("kastrel.ini"), g.bestand), &onleesbaar));
        EXPECT_FALSE(onleesbaar);
        // Tells the short case apart by size: "TAAL=EN" is 7 characters, thus 14 bytes. It has no
        // header, so its line gets digit 0.
        if (g.bestand.size() < 20)
            EXPECT_EQ(regelsInGebruik(), QStringList{QStringLiteral("0TAAL=EN")});
        else
            EXPECT_EQ(regelsInGebruik(), regels);
    }
    EXPECT_TRUE(recorder.messages.empty());
}

// Bytes that are no text in any of the encodings are not loaded: the settings stay as they were
// and the message names the file.
TEST_F(IniFileTest, AFileThatCannotBeDecodedIsNotLoaded) {
    // Cases with a NUL byte need an explicit length, because a QByteArray made from a plain
    // literal stops at the first NUL: 10 bytes of header, 2 of line end, 7 of TAAL=EN, the NUL and
    // 2 more make 22. The bytes 00 D8 are the little-endian code unit D800, the first half of a
    // pair whose second half never comes.
    const struct {
        const char* naam;
        QByteArray bestand;
    } gevallen[] = {
        {"Latin-1", "[Algemeen]\r\nBRONDIR=C:\\Caf\xE9\r\n"},
        {"UTF-8 cut in a character", "[Algemeen]\r\nBRONDIR=\xE2\x82"},
        {"zero-filled", QByteArray(64, '\0')},
        {"UTF-8 with a NUL byte", QByteArray("[Algemeen]\r\nTAAL=EN\0\r\n", 22)},
        {"UTF-16 LE of an odd length",
         utf16(QStringLiteral("[Algemeen]\r\nTAAL=EN"), QStringConverter::Utf16LE) + 'x'},
        {"UTF-16 LE with a lone surrogate",
         utf16(QStringLiteral("TAAL=EN"), QStringConverter::Utf16LE) + QByteArray("\x00\xD8", 2)},
        {"UTF-16 BE mark, odd length", QByteArray("\xFE\xFF\x00T\x00", 5)},
        {"UTF-8 mark, invalid after it", "\xEF\xBB\xBF[Algemeen]\r\nX=\xFF\r\n"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Conversie::ResetState();
        // The reset has emptied the texts, and the message checked below is made from them.
        laadTeksten();
        // Clears what earlier cases left, so that the count of one message holds for this case
        // alone.
        recorder.messages.clear();
        // Gives the table known contents, so that a partial load of the unreadable file would
        // show.
        laad("[Algemeen]\r\nTAAL=DE\r\n");
        const QString pad = dir.write(QStringLiteral("onleesbaar.ini"), g.bestand);
        bool onleesbaar = false;
        EXPECT_FALSE(INIladen(QDir::toNativeSeparators(pad), &onleesbaar));
        EXPECT_TRUE(onleesbaar);
        EXPECT_EQ(regelsInGebruik(), QStringList{QStringLiteral("1TAAL=DE")});
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_TRUE(recorder.messages[0].text.contains(QDir::toNativeSeparators(pad)))
            << recorder.messages[0].text.toStdString();
        EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("UTF-8")));
    }
}

// A load overwrites from index 0 and moves iINIlaatsteRegel without clearing what lies beyond it.
// Searches must therefore stop at that index and not at the first empty line.
TEST_F(IniFileTest, SecondLoadReplacesTheLinesInUseOnly) {
    laad("[Algemeen]\r\nA=1\r\nB=2\r\nC=3\r\n");
    laad("[Algemeen]\r\nB=9\r\n");

    EXPECT_EQ(regelsInGebruik(), QStringList({"1B=9"}));
    EXPECT_EQ(sINIregels[1], "1B=2");  // left over, but not in use
    EXPECT_EQ(sINIlees("B", 1), "9");
    EXPECT_EQ(sINIlees("C", 1), "");
    EXPECT_EQ(sINIsleutels(1), "B|");

    // The old "1C=3" at index 2 must not count as a match. The write appends at index 1, over the
    // leftover "1B=2", and only then is index 1 in use.
    ASSERT_TRUE(INIschrijf("C", 1, "nieuw", false));
    EXPECT_EQ(regelsInGebruik(), QStringList({"1B=9", "1C=nieuw"}));
    EXPECT_EQ(sINIregels[2], "1C=3");
    EXPECT_EQ(sINIlees("C", 1), "nieuw");
}

TEST_F(IniFileTest, FileThatCannotBeReadChangesNothing) {
    laad("[Algemeen]\r\nTAAL=EN\r\n");
    // A missing file and a folder cannot be opened as a file; both are treated alike.
    QStringList paden = {dir.path("bestaat-niet.ini"), dir.root()};
    // Opens, but every read fails.
    if (QFileInfo::exists("/proc/self/mem")) paden << "/proc/self/mem";
    for (const QString& pad : paden) {
        SCOPED_TRACE(pad.toStdString());
        // Unlike a file whose bytes cannot be decoded, a file that cannot be read is no failure:
        // the result is true and no message appears. A first start without a settings file relies
        // on this.
        EXPECT_TRUE(INIladen(pad));
        EXPECT_EQ(regelsInGebruik(), QStringList({"1TAAL=EN"}));
        EXPECT_EQ(sINIlees("TAAL", 1), "EN");
    }
    EXPECT_TRUE(recorder.messages.empty());
}

// A line matches when it begins with the section digit, the key and "=", in any letter case; the
// rest is the value. The key may hold "=" itself: "1FORMULE=a=b" gives "a=b" for FORMULE and "b"
// for FORMULE=a. A line without "=" never matches, an empty key matches "1=zonder sleutel", and ß
// is not taken as equal to SS.
TEST_F(IniFileTest, ReadsFollowTheWholeKeyRule) {
    laad(
        "[Algemeen]\r\nUPDATEFROM=2.08\r\nUPDATE=true\r\ntaal=EN\r\nTAAL=DE\r\nFORMULE=a=b\r\nLEEG=\r\n"
        "GEENGELIJK\r\nÉÉN=1\r\nSTRASSE=2\r\n=zonder sleutel\r\n[Rekeningen]\r\nNL01=100|x\r\n");
    const struct {
        const char* sleutel;
        int sectie;
        const char* waarde;
    } gevallen[] = {
        {"UPDATE", 1, "true"},     {"UPDATEFROM", 1, "2.08"}, {"UPD", 1, ""},        {"UPDATEFROMX", 1, ""},
        {"TAAL", 1, "EN"},         {"Taal", 1, "EN"},         {"FORMULE", 1, "a=b"}, {"FORMULE=a", 1, "b"},
        {"LEEG", 1, ""},           {"GEENGELIJK", 1, ""},     {"één", 1, "1"},       {"straße", 1, ""},
        {"", 1, "zonder sleutel"}, {"NL01", 2, "100|x"},      {"NL01", 1, ""},       {"TAAL", 2, ""},
        {"TAAL", 0, ""},           {"0NL01", 1, ""},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(std::string(g.sleutel) + " in section " + std::to_string(g.sectie));
        EXPECT_EQ(sINIlees(QString::fromUtf8(g.sleutel), g.sectie), QString::fromUtf8(g.waarde));
    }
}

TEST_F(IniFileTest, WriteChangesTheFirstMatchOrAppendsAfterTheLastLine) {
    const struct {
        const char* naam;
        // No load differs from loading an empty file. After a reset the last index is 0, an empty
        // line, so the first append lands at index 1; an empty file sets it to -1, so the append
        // lands at index 0.
        std::optional<QByteArray> bestand;  // none: no load before the write
        const char* sleutel;
        int sectie;
        const char* waarde;
        bool verwijder;
        QStringList regels;
    } gevallen[] = {
        {"before any load", std::nullopt, "TAAL", 1, "NL", false, {"", "1TAAL=NL"}},
        {"after an empty file", "", "TAAL", 1, "NL", false, {"1TAAL=NL"}},
        {"first of two lines",
         "[Algemeen]\r\ntaal=EN\r\nTAAL=DE\r\n",
         "TAAL",
         1,
         "FR",
         false,
         {"1TAAL=FR", "1TAAL=DE"}},
        {"key stored as the caller spells it",
         "[Algemeen]\r\nTAAL=EN\r\n",
         "Taal",
         1,
         "DE",
         false,
         {"1Taal=DE"}},
        {"a longer key is another key",
         "[Algemeen]\r\nUPDATEFROM=2.08\r\nUPDATE=true\r\n",
         "UPDATE",
         1,
         "false",
         false,
         {"1UPDATEFROM=2.08", "1UPDATE=false"}},
        {"append after a line of another section",
         "[Algemeen]\r\nA=1\r\n[Rekeningen]\r\nNL01=x\r\n",
         "B",
         1,
         "2",
         false,
         {"1A=1", "2NL01=x", "1B=2"}},
        {"same key in another section", "[Algemeen]\r\nA=1\r\n", "A", 2, "x", false, {"1A=1", "2A=x"}},
        {"value holding =", "[Algemeen]\r\nA=1\r\n", "A", 1, "x=y", false, {"1A=x=y"}},
        {"delete marks the line", "[Algemeen]\r\nA=1\r\nB=2\r\n", "a", 1, "", true, {"9a=", "1B=2"}},
        {"delete of an absent key", "[Algemeen]\r\nA=1\r\n", "B", 1, "", true, {"1A=1"}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Conversie::ResetState();
        if (g.bestand) laad(*g.bestand);
        // Deleting an absent key also succeeds and adds no line. Deleting a present one rewrites
        // it as 9, the key as the caller spells it and "=", so "1A=1" deleted as "a" becomes
        // "9a=".
        EXPECT_TRUE(
            INIschrijf(QString::fromUtf8(g.sleutel), g.sectie, QString::fromUtf8(g.waarde), g.verwijder));
        EXPECT_EQ(regelsInGebruik(), g.regels);
        if (!g.verwijder) {
            EXPECT_EQ(sINIlees(QString::fromUtf8(g.sleutel), g.sectie), QString::fromUtf8(g.waarde));
        }
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(IniFileTest, DeletingTheFirstLineUncoversTheNextOne) {
    laad("[Algemeen]\r\nA=1\r\nB=2\r\nA=3\r\n");

    // Only the first match is marked. The table goes from 1A=1, 1B=2, 1A=3 to 9A=, 1B=2, 1A=3, so
    // the third line now answers for A.
    ASSERT_TRUE(INIschrijf("A", 1, "", true));
    EXPECT_EQ(sINIlees("A", 1), "3");
    EXPECT_EQ(sINIsleutels(1), "B|A|");

    // Changes the line at index 2 in place; the marked line at index 0 is not taken back into use.
    ASSERT_TRUE(INIschrijf("A", 1, "4", false));
    EXPECT_EQ(regelsInGebruik(), QStringList({"9A=", "1B=2", "1A=4"}));

    ASSERT_TRUE(INIschrijf("a", 1, "", true));
    EXPECT_EQ(sINIlees("A", 1), "");
    EXPECT_EQ(sINIsleutels(1), "B|");
    // No line for A is left in section 1, so this delete finds nothing and must not touch the
    // lines already marked.
    ASSERT_TRUE(INIschrijf("A", 1, "", true));
    EXPECT_EQ(regelsInGebruik(), QStringList({"9A=", "1B=2", "9a="}));

    // Written twice after that: one new line, then a change of it.
    ASSERT_TRUE(INIschrijf("A", 1, "5", false));
    ASSERT_TRUE(INIschrijf("A", 1, "6", false));
    EXPECT_EQ(regelsInGebruik(), QStringList({"9A=", "1B=2", "9a=", "1A=6"}));
    EXPECT_EQ(sINIlees("A", 1), "6");
    // Lines with digit 9 are not saved, so a deleted key disappears from the file while its line
    // still takes a place in memory.
    EXPECT_EQ(bewaar(), "[Algemeen]\r\nB=2\r\nA=6\r\n");
}

// Reads must give what the first matching line says, however the table got its lines.
TEST_F(IniFileTest, ReadsAgreeWithTheLinesAfterMixedChanges) {
    // The keys are chosen to get in each other's way: pairs that differ in letter case only, A as
    // the beginning of AB, and A=B, whose line "1A=B=7" also answers for A with the value "B=7".
    const QStringList sleutels = {"A", "a", "AB", "Ab", "B", "A=B"};
    // The plain scan that sINIlees is measured against: it reads the table itself and keeps
    // nothing between calls.
    const auto eersteWaarde = [](const QString& sleutel, int sectie) {
        const QString voor = QString::number(sectie) + sleutel + u'=';
        for (int i = 0; i <= iINIlaatsteRegel; ++i)
            if (sINIregels[i].startsWith(voor, Qt::CaseInsensitive)) return sINIregels[i].mid(voor.size());
        // A null QString compares equal to an empty one, so an absent key and a key with an empty
        // value count as the same answer.
        return QString();
    };
    // A fixed seed repeats the same steps on each run with the same standard library, so the step
    // number in a failure can be reproduced.
    std::mt19937 gen(2101);
    const auto kies = [&gen](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(gen)); };

    for (int stap = 0; stap < 3000; ++stap) {
        const QString sleutel = sleutels[kies(int(sleutels.size()))];
        const int sectie = 1 + kies(2);
        // Of the 20 throws, 0 loads a file with double keys, 1 loads an empty file, 2 resets, 3 to
        // 7 delete and 8 to 19 write. Written values are the step number, so an outdated value is
        // recognised by its number.
        const int worp = kies(20);
        if (worp == 0)
            laad("[Algemeen]\r\nA=l1\r\nab=l2\r\na=l3\r\n[Rekeningen]\r\nA=l4\r\nA=B=l5\r\n");
        else if (worp == 1)
            laad("");
        else if (worp == 2)
            Conversie::ResetState();
        else if (worp < 8)
            INIschrijf(sleutel, sectie, QString(), true);
        else
            INIschrijf(sleutel, sectie, QString::number(stap), false);
        // Reads every key in both sections after each step, 12 reads, since a change to one key
        // may alter the answer for another. The results of the writes are not needed: the table is
        // the reference, whatever they did to it.
        for (const QString& s : sleutels)
            for (int sec = 1; sec <= 2; ++sec) {
                ASSERT_EQ(sINIlees(s, sec), eersteWaarde(s, sec))
                    << "step " << stap << ", key " << s.toStdString() << ", section " << sec;
            }
    }
}

// Each key is followed by "|", in table order. A key ends at the first "=", so FORMULE=a=b gives
// FORMULE; a line without "=" is listed whole, and an empty line is left out.
TEST_F(IniFileTest, ListsTheKeysOfOneSection) {
    laad("[Rekeningen]\r\nNL01=x\r\n\r\nNL02\r\n[Algemeen]\r\nTAAL=NL\r\nFORMULE=a=b\r\n");
    const struct {
        int sectie;
        const char* sleutels;
    } gevallen[] = {{2, "NL01|NL02|"}, {1, "TAAL|FORMULE|"}, {3, ""}, {0, ""}, {9, ""}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.sectie);
        EXPECT_EQ(sINIsleutels(g.sectie), g.sleutels);
    }

    ASSERT_TRUE(INIschrijf("nl01", 2, "", true));
    EXPECT_EQ(sINIsleutels(2), "NL02|");
    // Deleting only changes the digit, so the marked key can still be listed as section 9, in the
    // spelling of the delete.
    EXPECT_EQ(sINIsleutels(9), "nl01|");
}

TEST_F(IniFileTest, SaveWritesHeaderAndSectionOneLinesOnly) {
    const struct {
        const char* naam;
        QByteArray bestand;
        QByteArray opgeslagen;
    } gevallen[] = {
        {"empty file", "", "[Algemeen]\r\n"},
        {"no section 1", "voor=1\r\n[Rekeningen]\r\nNL01=x\r\n", "[Algemeen]\r\n"},
        {"all sections",
         "voor=1\r\n[algemeen]\r\nTAAL=EN\r\n\r\n[Extra]\r\nPAD=/home/jörg\r\n[Rekeningen]\r\nNL01=x\r\n"
         "[Stuurcodes]\r\nAantal=1\r\n[Algemeen]\r\nUPDATE=true",
         "[Algemeen]\r\nTAAL=EN\r\n\r\n[Extra]\r\nPAD=/home/jörg\r\nUPDATE=true\r\n"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Conversie::ResetState();
        laad(g.bestand);
        // Kept to show that saving leaves the table as it was, including the sections that are not
        // written.
        const QStringList voor = regelsInGebruik();
        QStringList algemeen;
        for (const QString& r : voor)
            if (r.startsWith(u'1')) algemeen << r;

        // Replaces a longer file completely.
        dir.write("uit.ini", QByteArray(4000, 'x'));
        EXPECT_EQ(bewaar(), g.opgeslagen);
        EXPECT_EQ(regelsInGebruik(), voor);

        // Reads the saved file back: only the section 1 lines return, in the same order. When
        // there were none, the file holds just the header and the table ends up empty.
        EXPECT_TRUE(INIladen(dir.path("uit.ini")));
        EXPECT_EQ(regelsInGebruik(), algemeen);
    }
}

TEST_F(IniFileTest, LineAppendedAfterAnotherSectionIsSavedAtItsPlace) {
    laad("[Algemeen]\r\nA=1\r\n[Rekeningen]\r\nNL01=x\r\n[Algemeen]\r\nB=2\r\n[Stuurcodes]\r\nAantal=0\r\n");
    // The new line goes behind "3Aantal=0" in the table. Saving follows table order and skips the
    // other sections, so it comes out directly after B=2, while the change of A below stays at the
    // front.
    ASSERT_TRUE(INIschrijf("C", 1, "3", false));
    ASSERT_TRUE(INIschrijf("A", 1, "4", false));
    EXPECT_EQ(bewaar(), "[Algemeen]\r\nA=4\r\nB=2\r\nC=3\r\n");
}

TEST_F(IniFileTest, SaveToAnUnusablePathFailsWithAReason) {
    const QString map = dir.path("map.ini");
    ASSERT_TRUE(QDir().mkdir(map));
    const QString bestand = dir.write("gewoon", "inhoud");
    // Three ways to be unusable: the target is a folder, its parent is an ordinary file, or its
    // parent does not exist.
    const QString gevallen[] = {map, bestand + "/kastrel.ini", dir.path("geen/kastrel.ini")};

    laad("[Algemeen]\r\nTAAL=EN\r\n");
    for (const QString& pad : gevallen) {
        SCOPED_TRACE(pad.toStdString());
        QString fout;
        EXPECT_FALSE(INIbewaren(pad, &fout));
        EXPECT_TRUE(fout.contains(pad)) << fout.toStdString();
        // The reason is optional; without a place to put it the save must fail in the same way.
        EXPECT_FALSE(INIbewaren(pad));
    }
    EXPECT_TRUE(QFileInfo(map).isDir());
    EXPECT_EQ(inhoud(bestand), "inhoud");
    // The folder must show no other entries than before the attempts, so a failed save leaves no
    // extra file in view.
    EXPECT_EQ(QDir(dir.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"gewoon", "kastrel.ini", "map.ini"}));
}

// The system's reason in a failed save speaks the message's language: German in a German window,
// in batch Dutch in the Dutch half and English in the English half.
TEST_F(IniFileTest, TheSystemsReasonOfAFailedSaveSpeaksTheLanguageOfTheMessage) {
    qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
    const QString bestand = dir.write("gewoon", "inhoud");
    const struct {
        QString pad;
        const char* de;
        const char* nl;
        const char* en;
    } gevallen[] = {
        {bestand + "/kastrel.ini", "Ist kein Verzeichnis", "Is geen map", "Not a directory"},
        {dir.path("geen/kastrel.ini"), "Datei oder Verzeichnis nicht gefunden", "Bestand of map bestaat niet",
         "No such file or directory"},
    };
    laad("[Algemeen]\r\nTAAL=DE\r\n");
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.pad.toStdString());
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("DE")));
        // The message shows the path with the separators of the platform, while INIbewaren is
        // given Qt's forward slashes.
        const QString pad = QDir::toNativeSeparators(g.pad);
        QString fout;
        Conversie::bBatchModus = false;
        EXPECT_FALSE(INIbewaren(g.pad, &fout));
        EXPECT_EQ(fout, QStringLiteral("Die Einstellungsdatei %1 kann nicht gespeichert werden: %2").arg(pad, QString::fromUtf8(g.de)));
        // No texts are loaded again here: the Dutch and English ones are already present beside
        // the German ones, and the switch alone decides which are used.
        Conversie::bBatchModus = true;
        EXPECT_FALSE(INIbewaren(g.pad, &fout));
        // The arg call with several values fills the markers in one pass, so both occurrences of
        // %1 get the path and a percent sign inside a value is not filled in again.
        EXPECT_EQ(fout, QStringLiteral("Het instellingenbestand %1 kan niet worden bewaard: %2 / The settings file %1 "
                                       "cannot be saved: %3")
                            .arg(pad, QString::fromUtf8(g.nl), QString::fromUtf8(g.en)))
            << fout.toStdString();
    }
    qunsetenv("KASTREL_RESOURCES_DIR");
}

#ifdef Q_OS_UNIX
// A file size limit makes the writes themselves fail, as a full disk does.
TEST_F(IniFileTest, FailedWriteLeavesTheEarlierFileByteIdentical) {
    const QByteArray oud = "[Algemeen]\r\nTAAL=EN\r\n";
    laad(oud);
    // Makes the new contents far larger than the limit below: 200 lines of 11 to 13 bytes plus the
    // first two come to 2511 bytes against 64.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(INIschrijf("K" + QString::number(i), 1, "waarde", false));
    const QString pad = dir.path("kastrel.ini");

    rlimit vorige{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &vorige), 0);
    rlimit klein = vorige;
    // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    klein.rlim_cur = 64;
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write return an error that the save can report.
    const auto vorigeSignaal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &klein), 0);
    QString fout;
    const bool gelukt = INIbewaren(pad, &fout);
    // Limit and signal are put back before the first check, because they hold for the whole
    // process and would also hit test output that goes to a file.
    setrlimit(RLIMIT_FSIZE, &vorige);
    std::signal(SIGXFSZ, vorigeSignaal);

    EXPECT_FALSE(gelukt);
    EXPECT_TRUE(fout.contains(pad)) << fout.toStdString();
    EXPECT_EQ(inhoud(pad), oud);
    EXPECT_EQ(QDir(dir.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"kastrel.ini"}));

    // Without the limit the same save goes through.
    ASSERT_TRUE(INIbewaren(pad, &fout)) << fout.toStdString();
    EXPECT_TRUE(inhoud(pad).endsWith("K199=waarde\r\n"));
}
#endif

// The table has room for 1001 lines, indices 0 to 1000. One line more makes the load return false,
// yet the first 1001 lines are in use, so false does not mean here that nothing was loaded.
TEST_F(IniFileTest, LoadOfMoreLinesThanFitKeepsTheFirstAndSaysSo) {
    const struct {
        int regels;
        bool past;
    } gevallen[] = {{1001, true}, {1002, false}, {1500, false}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.regels);
        Conversie::ResetState();
        laadTeksten();
        recorder.messages.clear();
        EXPECT_EQ(laad(genummerdBestand(g.regels)), g.past);
        EXPECT_EQ(iINIlaatsteRegel, 1000);
        EXPECT_EQ(sINIlees("K0", 1), "v0");
        EXPECT_EQ(sINIlees("K1000", 1), "v1000");
        EXPECT_EQ(sINIlees("K1001", 1), "");
        if (g.past) {
            EXPECT_TRUE(recorder.messages.empty());
        } else {
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_TRUE(recorder.messages[0].text.contains(dir.path("kastrel.ini")));
            // The message gives the number of lines that fit, which is the same for files of 1002
            // and 1500 lines.
            EXPECT_TRUE(recorder.messages[0].text.contains("1001"));
        }
    }

    // A folder name with "%1" and "%2" in it stays whole, and the number stands where it belongs.
    Conversie::ResetState();
    laadTeksten();
    recorder.messages.clear();
    ASSERT_TRUE(QDir().mkpath(dir.path(QStringLiteral("klant %2 %1"))));
    const QString pad = dir.write(QStringLiteral("klant %2 %1/kastrel.ini"), genummerdBestand(1002));
    EXPECT_FALSE(INIladen(pad));
    ASSERT_EQ(recorder.messages.size(), 1u);
    // Filling one value after another would take the "%2" of the folder name for a marker and put
    // the number there. The expected text has a single marker, so one arg call leaves the path
    // whole.
    EXPECT_TRUE(recorder.messages[0].text.startsWith(
        QStringLiteral("Het instellingenbestand %1 heeft meer dan 1001 regels. Alleen de eerste 1001 regels")
            .arg(QDir::toNativeSeparators(pad))))
        << recorder.messages[0].text.toStdString();
}

TEST_F(IniFileTest, AppendToAFullTableIsRefusedWithAMessage) {
    laad(genummerdBestand(1001));
    const QStringList vol = regelsInGebruik();

    EXPECT_FALSE(INIschrijf("NIEUW", 1, "x", false));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains("NIEUW"));
    EXPECT_EQ(regelsInGebruik(), vol);
    EXPECT_EQ(sINIlees("NIEUW", 1), "");
    // A refused append must not enlarge the array either.
    EXPECT_EQ(sINIregels.ubound(), 1000);

    // Lines already there still change; a deleted line does not make room.
    EXPECT_TRUE(INIschrijf("K5", 1, "anders", false));
    EXPECT_EQ(sINIlees("K5", 1), "anders");
    EXPECT_TRUE(INIschrijf("K6", 1, "", true));
    // The line of K6 keeps its index with digit 9, so the table is still full and a second message
    // follows.
    EXPECT_FALSE(INIschrijf("NIEUW", 1, "x", false));
    EXPECT_EQ(recorder.messages.size(), 2u);
}

TEST_F(IniFileTest, MissingFileGetsTheStartUpDefaults) {
    EXPECT_TRUE(INIladen(dir.path("kastrel.ini")));
    for (const char* sleutel : {"TAAL", "MT940SOORT", "UPDATE", "BOOKISEFFDATE", "FILTERDESC"}) {
        SCOPED_TRACE(sleutel);
        EXPECT_EQ(sINIlees(sleutel, 1), "");
    }
    EXPECT_TRUE(INIstandaarden());
    // Comparing the whole file also shows what gets no default: MT940SOORT and FILTERDESC read as
    // empty above and do not appear here.
    EXPECT_EQ(bewaar(),
              "[Algemeen]\r\nTAAL=NL\r\nUPDATE=true\r\nBOEKDAT=false\r\nDAGAFSL=true\r\nBANKINGEVEN=false\r\n"
              "OMSNAAMVERW=false\r\nOMSIBANVERW=false\r\nOMSBICVERW=false\r\nOMSOMSVERW=false\r\n"
              "BOOKISEFFDATE=false\r\n");
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(IniFileTest, DefaultsFillOnlyEmptyOrAbsentKeys) {
    // UPDATE is present but empty, so it is filled on its own line, while absent keys are added at
    // the end. Values that are filled in, such as DAGAFSL=false and MT940SOORT=0, stay.
    laad("[Algemeen]\r\nTAAL=EN\r\nUPDATE=\r\nDAGAFSL=false\r\nMT940SOORT=0\r\nOMSBICVERW=true\r\n");
    EXPECT_TRUE(INIstandaarden());
    EXPECT_EQ(
        bewaar(),
        "[Algemeen]\r\nTAAL=EN\r\nUPDATE=true\r\nDAGAFSL=false\r\nMT940SOORT=0\r\nOMSBICVERW=true\r\n"
        "BOEKDAT=false\r\nBANKINGEVEN=false\r\nOMSNAAMVERW=false\r\nOMSIBANVERW=false\r\nOMSOMSVERW=false\r\n"
        "BOOKISEFFDATE=false\r\n");

    // BOOKISEFFDATE is checked for its value as well: true keeps its spelling in each of the three
    // letter cases, while "yes" or a true with a blank before it becomes false.
    const struct {
        const char* waarde;
        const char* daarna;
    } gevallen[] = {{"TRUE", "TRUE"}, {"true", "true"},   {"True", "True"}, {"false", "false"},
                    {"yes", "false"}, {" TRUE", "false"}, {"", "false"}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.waarde);
        Conversie::ResetState();
        laad(QByteArray("[Algemeen]\r\nBOOKISEFFDATE=") + g.waarde + "\r\n");
        EXPECT_TRUE(INIstandaarden());
        EXPECT_EQ(sINIlees("BOOKISEFFDATE", 1), g.daarna);
        // The correction must change the existing line at index 0; an appended second line would
        // leave the old value in front.
        EXPECT_EQ(sINIregels[0], QString("1BOOKISEFFDATE=") + g.daarna);
    }
}

#ifdef Q_OS_UNIX
// A save that would write the bytes already there leaves the file alone; other bytes, or a file that
// others may read, are written anew (and the user's alone).
TEST_F(IniFileTest, SaveOfTheSameBytesLeavesTheFileAlone) {
    const QByteArray bytes = "[Algemeen]\r\nTAAL=EN\r\n";
    const struct {
        const char* naam;
        QByteArray opSchijf;
        QFileDevice::Permissions rechten;
        bool nieuw;
    } gevallen[] = {
        {"same bytes, owner only", bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner, false},
        {"same bytes, readable by others", bytes,
         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, true},
        {"a value differs", "[Algemeen]\r\nTAAL=NL\r\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner, true},
        {"one byte more", bytes + "\r\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner, true},
        {"with a byte-order mark", "\xEF\xBB\xBF" + bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner, true},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // The table holds the same settings in each case, so only the file on disk and its
        // permissions decide whether a new file is made.
        laad(bytes);
        const QString pad = dir.write(QStringLiteral("bewaard.ini"), g.opSchijf);
        ASSERT_TRUE(QFile::setPermissions(pad, g.rechten));
        // A file put in place of the old one has another inode number, whereas an untouched file
        // keeps its own. This shows a replacement even when the bytes are equal, and does not
        // depend on the resolution of file times.
        const auto inode = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(pad).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t voor = inode();
        QString fout;
        ASSERT_TRUE(INIbewaren(pad, &fout)) << fout.toStdString();
        EXPECT_EQ(inhoud(pad), bytes);
        // Qt also reports the rights of the current user, which for one's own file repeat those of
        // the owner; they are masked out so that only owner, group and others are compared.
        EXPECT_EQ(QFileInfo(pad).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(inode() != voor, g.nieuw);
    }
}
#endif
