// Indentation, escaping, character cuts and the IBAN test of the CAMT.053 writer.
#include <gtest/gtest.h>

#include "writers/CamtText.h"

using namespace Conversie;

namespace {

// Qt turns the UTF-8 bytes of a literal into UTF-16, where an emoji becomes a surrogate pair.
// Expected texts go through the same conversion as inputs, so the two compare unit by unit.
QString u8(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

// A level of zero or below gives an empty text. QString() matches both a null and an empty result,
// because Qt compares the two as equal.
TEST(CamtText, IndentationIsOneTabPerLevel) {
    EXPECT_EQ(sCAMTinspring(3), QStringLiteral("\t\t\t"));
    EXPECT_EQ(sCAMTinspring(1), QStringLiteral("\t"));
    EXPECT_EQ(sCAMTinspring(0), QString());
    EXPECT_EQ(sCAMTinspring(-2), QString());
}

// CR and LF become character references because an XML parser turns a literal CR LF into a single
// LF, which would change the text on reading.
TEST(CamtText, Escaping) {
    // Some literals are split after a hex escape because C++ takes every hex digit that follows
    // into it: "\x1Ade" would be one escape instead of 0x1A and then "de".
    const struct {
        QString in;
        const char* uit;
    } gevallen[] = {
        {QString(), ""},
        {u8("Jansen en Zonen"), "Jansen en Zonen"},
        {u8("A & B <C>"), "A &amp; B &lt;C&gt;"},
        {u8("&lt;"), "&amp;lt;"},  // an entity in the input is escaped once more
        {u8("regel 1\r\nregel 2"), "regel 1&#xD;&#xA;regel 2"},
        {u8("a\nb\rc"), "a&#xA;b&#xD;c"},
        {u8("zeg \"ja\" of 'nee'"), "zeg &quot;ja&quot; of &apos;nee&apos;"},
        {u8("ein\x1A"
            "de"),
         "einde"},
        {u8("tab\tblijft"), "tab\tblijft"},
        {u8("café Müller Ω €"), "café Müller Ω €"},
        {u8("😀 twee eenheden"), "😀 twee eenheden"},
        // What XML 1.0 does not allow is dropped: C0 controls other than TAB, LF and CR, U+FFFE,
        // U+FFFF and unpaired surrogates.
        {u8("a\x01"
            "b\x0B"
            "c\x0C"
            "d\x1F"
            "e\x7F"),
         "abcde\x7F"},
        {u8("x") + QChar(0xFFFE) + QChar(0xFFFF) + u8("y"), "xy"},
        {u8("los") + QChar(0xD800) + u8("hoog") + QChar(0xDC00) + u8("laag"), "loshooglaag"},
        {QString(QChar(0xDC00)) + QChar(0xD83D), ""},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.in.toStdString());
        EXPECT_EQ(sCAMTescape(g.in), u8(g.uit));
    }
}

// Long texts go eight units at a time until one needs more than a copy: every kind of unit that
// does, before, inside and after such a run.
TEST(CamtText, EscapingOfLongTexts) {
    // The positions matter as much as the characters: in "abcdefg<" the mark is the eighth unit,
    // the last of a group, and in "abcdefgh>ijklmnopq" it is the ninth, the first of the next.
    const struct {
        QString in;
        const char* uit;
    } gevallen[] = {
        {u8("Factuur 12345 omschrijving van de betaling"), "Factuur 12345 omschrijving van de betaling"},
        {u8("abcdefghijklmnop"), "abcdefghijklmnop"},
        {u8("abcdefg<"), "abcdefg&lt;"},
        {u8("abcdefgh>ijklmnopq"), "abcdefgh&gt;ijklmnopq"},
        {u8("abcdefghijklmno\"rest"), "abcdefghijklmno&quot;rest"},
        {u8("Factuur 1234567 & Zonen en 'nog' meer"), "Factuur 1234567 &amp; Zonen en &apos;nog&apos; meer"},
        {u8("Betaling aan Café Müller te Zürich €"), "Betaling aan Café Müller te Zürich €"},
        {u8("eerste regel\r\ntweede regel"), "eerste regel&#xD;&#xA;tweede regel"},
        {u8("Omschrijving\x01 met\x1F stuurtekens"), "Omschrijving met stuurtekens"},
        {u8("Omschrijving\tmet tab en DEL\x7F erin"), "Omschrijving\tmet tab en DEL\x7F erin"},
        {u8("abcdefghi😀jklmnopq"), "abcdefghi😀jklmnopq"},
        {u8("abcdefgh") + QChar(0xD800) + u8("ijklmnop"), "abcdefghijklmnop"},
        {u8("abcdefghijkl") + QChar(0xDC00) + QChar(0xFFFF) + u8("mnop"), "abcdefghijklmnop"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.in.toStdString());
        EXPECT_EQ(sCAMTescape(g.in), u8(g.uit));
    }
}

// Unlike sCAMTescape, this function leaves & and < as they are, so its result still needs escaping
// before it can stand in XML.
TEST(CamtText, ForbiddenCharactersOnly) {
    EXPECT_EQ(Camt::zonderVerboden(u8("Jan\x02sen & <Zn>")), u8("Jansen & <Zn>"));
    EXPECT_EQ(Camt::zonderVerboden(u8("\x01\x02")), QString());
    // CR, LF, TAB and a complete surrogate pair are all allowed, so this text must come back
    // unchanged.
    const QString schoon = u8("regel\r\nregel\t😀");
    EXPECT_EQ(Camt::zonderVerboden(schoon), schoon);
}

// The last case ends in a high surrogate with no unit after it. It counts as unpaired and is
// dropped, and the search for its partner must stop at the end of the text.
TEST(CamtText, ForbiddenCharactersInLongTexts) {
    const struct {
        QString in;
        QString uit;
    } gevallen[] = {
        {u8("Factuur 12345 omschrijving & <meer>"), u8("Factuur 12345 omschrijving & <meer>")},
        {u8("Café Müller € 😀 regel\r\ntwee\tdrie"), u8("Café Müller € 😀 regel\r\ntwee\tdrie")},
        {u8("abcdefgh\x01ijklmnop\x1Fq"), u8("abcdefghijklmnopq")},
        {u8("abcdefghijklmno") + QChar(0xFFFE) + u8("p"), u8("abcdefghijklmnop")},
        {u8("abcdefghi") + QChar(0xDC00) + u8("jklmnop") + QChar(0xD800), u8("abcdefghijklmnop")},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.in.toStdString());
        EXPECT_EQ(Camt::zonderVerboden(g.in), g.uit);
    }
}

// The emoji takes two units, so this text has five characters in six units. Its first three
// characters are four units; a cut after three units would leave half a pair.
TEST(CamtText, CutsCountCharactersNotCodeUnits) {
    const QString t = u8("ab😀cd");
    EXPECT_EQ(Camt::eersteTekens(t, 3), u8("ab😀"));
    EXPECT_EQ(Camt::eersteTekens(t, 2), u8("ab"));
    EXPECT_EQ(Camt::eersteTekens(t, 10), t);
    EXPECT_EQ(Camt::eersteTekens(t, 0), QString());
    EXPECT_EQ(Camt::laatsteTekens(t, 3), u8("😀cd"));
    EXPECT_EQ(Camt::laatsteTekens(t, 2), u8("cd"));
    EXPECT_EQ(Camt::laatsteTekens(u8("1234567"), 10), u8("1234567"));
}

// Spaces are removed and letters put in upper case before the check, but hyphens make the number
// invalid. NL02ABCD0123456789 is the account that CamtTest::SetUp sets, so those tests run with an
// account that is no valid IBAN.
TEST(CamtText, ValidIban) {
    const struct {
        const char* in;
        const char* iban;
    } gevallen[] = {
        {"NL91ABNA0417164300", "NL91ABNA0417164300"},
        {"nl91 abna 0417 1643 00", "NL91ABNA0417164300"},
        {"BE68539007547034", "BE68539007547034"},
        {"DE89370400440532013000", "DE89370400440532013000"},
        {"NL92ABNA0417164300", ""},  // check digits do not hold
        {"NL02ABCD0123456789", ""},
        {"123456789", ""},
        {"310-1234567-89", ""},
        {"NL91-ABNA-0417164300", ""},
        {"", ""},
        {"NL91", ""},
        {"DE89370400440532013000123456789012345", ""},  // longer than 34
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.in);
        // The result is the normalised number itself, and an empty text is the only sign of an
        // invalid one.
        EXPECT_EQ(Camt::geldigeIBAN(u8(g.in)), u8(g.iban));
    }
}
