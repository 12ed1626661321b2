/*
 * Checks the small text functions, from repeating and filtering to dates, row faults, line ends
 * and references, mostly by running a table through one function at a time. Where the range
 * allows, a test walks through all of it: every six-digit text against QDate, and every number a
 * short reference can hold. The reference tests belong together, as sMaakReferentie gives the text
 * and bReferentiePast tells whether the number really has one. Tests of the description filter and
 * the BIC lookup put their values in the shared settings first, and the row check reads its row
 * from the transaction tables.
 */
#include "core/TextHelpers.h"
#include "core/Conversie.h"
#include "core/Rij.h"
#include "tests/support/KastrelTest.h"

#include <QDate>
#include <QSet>

#include <limits>
#include <string>

using namespace Conversie;

// Adds nothing to KastrelTest; the tests reach settings and the transaction tables through it or
// through the Conversie namespace.
class TextHelpersTest : public KastrelTest {};

namespace {

// Lets the tables hold plain const char* texts and still contain accents and emoji.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Compares with ASCII ranges instead of asking Qt for letters or digits, which would also accept
// those of other scripts. An empty text passes, so callers check the length separately.
bool bAlleenCijfersEnHoofdletters(const QString& s) {
    for (QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))) return false;
    return true;
}

// The reference as the zeros-or-first-two-digits-as-letter rule writes it, for numbers it covers.
QString sVolgensLetterregel(const QString& prefix, int lengte, qint64 nummer) {
    const QString tekst = QString::number(nummer);
    // The places left after prefix and digits; negative when the number has more digits than there
    // is room for.
    const qsizetype vrij = lengte - prefix.size() - tekst.size();
    if (vrij >= 0) return prefix + QString(vrij, u'0') + tekst;
    // Two digits share one place as a letter: 10 gives 55 + 10 = 65, "A", and 35 gives 90, "Z".
    // For prefix XY, length 4 and number 123, the 12 becomes "C" and the result is "XYC3". This
    // works only when exactly one digit is too many and the first two are at most 35, so callers
    // must stay below 36 x 10 ^ (free width - 1).
    return prefix + QChar(char16_t(55 + tekst.left(2).toInt())) + tekst.mid(2);
}

}  // namespace

// A count of zero or less gives an empty text and is no error. The blanks and quotes show that the
// text is repeated literally, and the 1000-fold case checks length and content together.
TEST_F(TextHelpersTest, RepeatsText) {
    struct Case {
        const char* tekst;
        qint64 aantal;
        const char* uit;
    } const cases[] = {
        {"ab", 3, "ababab"}, {"0", 0, ""},  {"0", -2, ""},     {"xyz", 1, "xyz"},
        {"", 5, ""},         {"  ", 4, "        "}, {"abc", 7, "abcabcabcabcabcabcabc"},
        {"\"", 3, "\"\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tekst) + " x " + std::to_string(c.aantal));
        EXPECT_EQ(sHerhaal(u8(c.tekst), c.aantal), u8(c.uit));
    }
    const QString lang = sHerhaal(QStringLiteral("0"), 1000);
    EXPECT_EQ(lang.size(), 1000);
    EXPECT_EQ(lang.count(u'0'), 1000);
}

// Both functions drop everything from 128 upwards without a substitute, so "café" becomes "caf".
// They differ in the control characters: sAlleenASCII keeps them, whereas sAlleenLeesbaar keeps
// the tab but drops carriage return, line feed and the codes 31 and 0. Character 127 passes both.
TEST_F(TextHelpersTest, KeepsOnlyAsciiOrOnlyReadableCharacters) {
    struct Case {
        QString in;
        QString ascii;
        QString leesbaar;
    } const cases[] = {
        {u8("café"), u8("caf"), u8("caf")},
        {u8("a\tb\r\nc"), u8("a\tb\r\nc"), u8("a\tbc")},
        {QStringLiteral("x") + QChar(127) + QChar(31) + QChar(0) + u8("y"),
         QStringLiteral("x") + QChar(127) + QChar(31) + QChar(0) + u8("y"), QStringLiteral("x") + QChar(127) + u8("y")},
        {u8("€ 12,50 ©"), u8(" 12,50 "), u8(" 12,50 ")},
        {u8("Ünïcødé"), u8("ncd"), u8("ncd")},
        {u8("😀ok"), u8("ok"), u8("ok")},  // a surrogate pair goes whole
        {QString(QChar(128)) + QChar(160) + u8("~ "), u8("~ "), u8("~ ")},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(sAlleenASCII(c.in), c.ascii);
        EXPECT_EQ(sAlleenLeesbaar(c.in), c.leesbaar);
    }
}

// The words are taken from the setting one after another and each is removed from what the
// previous one left. With "ab|c", "acb" has no "ab" yet; removing the "c" creates one, but its
// turn is over. With "c|ab" it is still to come, and nothing remains. Likewise "aabb" loses its
// inner "ab" and the new one stays. Empty parts between bars remove nothing, and the blanks around
// a removed word are left.
TEST_F(TextHelpersTest, RemovesFilterWordsIgnoringCase) {
    struct Case {
        const char* filter;  // nullptr: setting absent
        const char* in;
        const char* uit;
    } const cases[] = {
        {"BV|Termijn", "Huur termijn 3 Jansen BV", "Huur  3 Jansen "},
        {"BV|Termijn", "  bv  ", "    "},             // nothing trimmed
        {"BV", "BVBA Bvba bv", "BA ba "},             // also inside longer words
        {"ab|c", "acb", "ab"},                        // in the order of the setting
        {"c|ab", "acb", ""},
        {"ab", "aabb", "ab"},                         // one pass per word
        {"é", "CAFÉ café", "CAF caf"},
        {"", "Huur termijn", "Huur termijn"},
        {nullptr, "Huur termijn", "Huur termijn"},
        {"|", "Huur termijn", "Huur termijn"},
        {"||BV||", "Huur BV", "Huur "},
        {"BV|Termijn", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter ? c.filter : "(absent)") + " / " + c.in);
        // Needed for the absent case, which would otherwise still find the filter of the row
        // before it.
        settings.values.clear();
        if (c.filter) settings.setIni(1, "FILTERDESC", u8(c.filter));
        EXPECT_EQ(sFilterOmschrijving(u8(c.in)), u8(c.uit));
    }
}

// The same description is filtered again after each change, so a word list kept from an earlier
// call would be noticed. The last call shows that removing the setting also ends the filtering.
TEST_F(TextHelpersTest, FilterFollowsTheSettingBetweenCalls) {
    const QString omschrijving = QStringLiteral("Huur termijn 3 Jansen BV");
    settings.setIni(1, "FILTERDESC", QStringLiteral("BV"));
    EXPECT_EQ(sFilterOmschrijving(omschrijving), QStringLiteral("Huur termijn 3 Jansen "));
    settings.setIni(1, "FILTERDESC", QStringLiteral("Termijn"));
    EXPECT_EQ(sFilterOmschrijving(omschrijving), QStringLiteral("Huur  3 Jansen BV"));
    settings.setIni(2, "FILTERDESC", QStringLiteral("Huur"));  // another section is not read
    EXPECT_EQ(sFilterOmschrijving(omschrijving), QStringLiteral("Huur  3 Jansen BV"));
    settings.values.clear();
    EXPECT_EQ(sFilterOmschrijving(omschrijving), omschrijving);
}

// After a hit the search moves on by one character, not by the length of the part: "aaa" holds
// "aa" at positions 0 and 1, and four quotes hold three pairs. Case is ignored, so "AbaB" holds
// "ab" twice. An empty part counts as 0, even in an empty text.
TEST_F(TextHelpersTest, CountsOverlappingOccurrences) {
    struct Case {
        const char* tekst;
        const char* deel;
        int aantal;
    } const cases[] = {
        {"aaa", "aa", 2},
        {"\"a\",\"b\"", "\"", 4},
        {"\"a\",\"b\",\"c\"", "\",\"", 2},
        {"\"\"\"\"", "\"\"", 3},
        {"AbaB", "ab", 2},
        {"", "\"", 0},
        {"abc", "", 0},
        {"", "", 0},
        {"abc", "abcd", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tekst) + " / " + c.deel);
        EXPECT_EQ(iTelVoorkomens(u8(c.tekst), u8(c.deel)), c.aantal);
    }
}

// The two-digit years 00 to 31 are 2000 to 2031; from 32 on the first pair is no year.
TEST_F(TextHelpersTest, AcceptsOnlyRealYymmddDates) {
    // The text is read as year, month, day and must be exactly six ASCII digits, with no blanks,
    // signs or separators. "000229" passes because 2000 was a leap year, and "230229" fails
    // because 2023 was not.
    struct Case {
        const char* tekst;
        bool geldig;
    } const cases[] = {
        {"240115", true},   {"000101", true},   {"311231", true},   {"310101", true},
        {"320101", false},  {"450615", false},  {"991231", false},  {"000229", true},   {"240229", true},
        {"230229", false},  {"240230", false},  {"240431", false},  {"241301", false},
        {"240001", false},  {"240100", false},  {"991332", false},  {"1", false},
        {"123", false},     {"2503", false},    {"25033", false},   {"2401151", false},
        {"", false},        {"2024-01-15", false}, {"24-1-5", false}, {" 24011", false},
        {"240115 ", false}, {"+24011", false},  {"2401.5", false},  {"24o115", false},
        {"\xd9\xa2\xd9\xa4" "0115", false},  // Arabic-Indic digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tekst);
        EXPECT_EQ(bIsDDMMdatum(u8(c.tekst)), c.geldig);
    }
}

// Every six-digit text against the calendar: a date of 2000 to 2031 exactly when it is one.
TEST_F(TextHelpersTest, YymmddAgreesWithTheCalendarForEverySixDigits) {
    QString tekst(6, u'0');
    int geldig = 0;
    for (int waarde = 0; waarde < 1000000; ++waarde) {
        int rest = waarde;
        // Fills the buffer from the last digit to the first, so small values keep their leading
        // zeros: 101 becomes "000101".
        for (int i = 5; i >= 0; --i, rest /= 10) tekst[i] = QChar(char16_t(u'0' + rest % 10));
        // For 240115 this gives year 24, month 2401 % 100 = 1 and day 15.
        const int jaar = waarde / 10000, maand = waarde / 100 % 100, dag = waarde % 100;
        const bool datum = jaar <= 31 && QDate(2000 + jaar, maand, dag).isValid();
        ASSERT_EQ(bIsDDMMdatum(tekst), datum) << tekst.toStdString();
        // Adds 1 for a date and 0 otherwise.
        geldig += datum;
    }
    // A count that does not depend on the loop's own split into year, month and day: the days from
    // 1 January 2000 up to, but not including, 1 January 2032, which is 32 x 365 + 8 leap days =
    // 11688.
    EXPECT_EQ(geldig, QDate(2000, 1, 1).daysTo(QDate(2032, 1, 1)));
}

// The row check: the first fault in the order booking date, value date, mark, amount; the mark "D"
// or "C" in either case and nothing else, an amount as the writers take it.
TEST_F(TextHelpersTest, TheRowCheckNamesTheFirstFaultOfARow) {
    // An empty value date is allowed, an empty booking date is not. Of the row with "230229",
    // "240230", "X" and "x" everything is wrong, and only the booking date is reported. Amounts
    // are converted to cents: "12,505" is rounded to 1251, blanks around the number are accepted
    // but not inside it, and a minus sign is refused. The largest amount in the table,
    // 999999999999,99, still passes; one cent more is a fault.
    struct Case {
        const char16_t* datum;
        const char16_t* rente;
        const char16_t* dc;
        const char16_t* bedrag;
        Rijfout fout;
        qint64 centen;
    } const cases[] = {
        {u"240115", u"", u"D", u"12,50", Rijfout::Geen, 1250},
        {u"240115", u"240116", u"d", u"12.5", Rijfout::Geen, 1250},
        {u"240229", u"", u"C", u"0,07", Rijfout::Geen, 7},
        {u"240115", u"", u"c", u"999999999999,99", Rijfout::Geen, 99999999999999},
        {u"240115", u"", u"C", u"1000000000000", Rijfout::Bedrag, 0},
        {u"240115", u"", u"C", u" 12,50 ", Rijfout::Geen, 1250},
        {u"240115", u"", u"C", u"12,505", Rijfout::Geen, 1251},
        {u"240115", u"", u"C", u"-12,50", Rijfout::Bedrag, 0},
        {u"240115", u"", u"C", u"1 917,32", Rijfout::Bedrag, 0},
        {u"240115", u"", u"C", u"", Rijfout::Bedrag, 0},
        {u"240115", u"", u"C", u",", Rijfout::Bedrag, 0},
        {u"240115", u"", u"CD", u"1,00", Rijfout::Teken, 0},
        {u"240115", u"", u"", u"1,00", Rijfout::Teken, 0},
        {u"240115", u"", u" D", u"1,00", Rijfout::Teken, 0},
        {u"240115", u"", u"Ｄ", u"1,00", Rijfout::Teken, 0},  // a full-width D
        {u"240115", u"", u"B", u"1,00", Rijfout::Teken, 0},
        {u"240115", u"240230", u"X", u"x", Rijfout::Valutadatum, 0},
        {u"230229", u"240230", u"X", u"x", Rijfout::Boekdatum, 0},
        {u"", u"", u"D", u"1,00", Rijfout::Boekdatum, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.dc).toStdString() + " " + QString::fromUtf16(c.bedrag).toStdString());
        // Every case overwrites row 1 completely, so nothing of the previous case can decide the
        // outcome.
        sDatum.set(1, QString::fromUtf16(c.datum));
        sRenteDatum.set(1, QString::fromUtf16(c.rente));
        ZetBedragEnTeken(1, QString::fromUtf16(c.bedrag), QString::fromUtf16(c.dc));
        // Starts at 0 because the table expects 0 cents for every faulty row.
        qint64 centen = 0;
        EXPECT_EQ(rijfout(1, &centen), c.fout);
        EXPECT_EQ(centen, c.centen);
    }
}

// A carriage return directly followed by a line feed is one break; in any other order each counts
// by itself. So "\r\r\n" gives two breaks and "\n\r" gives two as well. Text that already has CrLf
// comes out unchanged, which makes it harmless to normalise twice.
TEST_F(TextHelpersTest, NormalisesEveryLineBreakToCrLf) {
    struct Case {
        const char* in;
        const char* uit;
    } const cases[] = {
        {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd"},
        {"geen regeleinde", "geen regeleinde"},
        {"\n\n", "\r\n\r\n"},
        {"\r\r\n", "\r\n\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"eind\r", "eind\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(sNormaliseerEOL(u8(c.in)), u8(c.uit));
    }
}

// With two free places, 0 to 99 are plain digits and 100 to 359 put a letter first, up to "Z9".
// From 360 the letter moves to the last place and any digit or letter may precede it: 360 is "0A",
// 385 is "0Z", 386 is "1A" and 1295 is "ZZ". Three places add one more such step: 3600 is "0A0"
// and 12960 is "00A". A number outside the range gets the nearest end, so -1 gives "00".
TEST_F(TextHelpersTest, BuildsReferencesOfFixedLength) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    struct Case {
        const char* prefix;
        int lengte;
        qint64 nummer;
        const char* uit;
        // Whether the number has a reference of its own, and not one borrowed from the end of the
        // range.
        bool past;
    } const cases[] = {
        {"XY", 4, 7, "XY07", true},
        {"XY", 4, 12, "XY12", true},
        {"XY", 4, 123, "XYC3", true},
        {"XY", 4, 359, "XYZ9", true},
        {"XY", 4, 360, "XY0A", true},
        {"XY", 4, 385, "XY0Z", true},
        {"XY", 4, 386, "XY1A", true},
        {"XY", 4, 1295, "XYZZ", true},
        {"XY", 4, 1296, "XYZZ", false},  // beyond the last reference: held at it
        {"XY", 3, 9, "XY9", true},
        {"XY", 3, 10, "XYA", true},
        {"XY", 3, 35, "XYZ", true},
        {"XY", 3, 123, "XYZ", false},
        {"XY", 4, 0, "XY00", true},
        {"XY", 4, -1, "XY00", false},
        {"240115", 9, 1, "240115001", true},
        {"240115", 9, 999, "240115999", true},
        {"240115", 9, 1000, "240115A00", true},
        {"240115", 9, 3599, "240115Z99", true},
        {"240115", 9, 3600, "2401150A0", true},
        {"240115", 9, 12959, "240115ZZ9", true},
        {"240115", 9, 12960, "24011500A", true},
        {"240115", 9, 46655, "240115ZZZ", true},
        {"240115", 9, 46656, "240115ZZZ", false},
        {"240115", 14, 12345678, "24011512345678", true},
        {"240115", 14, 123456789, "240115C3456789", true},
        {"240115", 32, kMax, "24011500000009223372036854775807", true},
        {"240115", 18, 4738381338321616895, "240115ZZZZZZZZZZZZ", true},  // 36^12 - 1
        {"240115", 18, 4738381338321616896, "240115ZZZZZZZZZZZZ", false},
        {"240115", 18, kMax, "240115ZZZZZZZZZZZZ", false},
        {"", 3, 46655, "ZZZ", true},
        // No free width: the prefix alone, whatever its length.
        {"240115", 6, 1, "240115", false},
        {"2401150123", 6, 123, "2401150123", false},
        {"XY", 0, 5, "XY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "/" + std::to_string(c.lengte) + "/" + std::to_string(c.nummer));
        // Both are asked with the same arguments, because the text alone does not show it: "XYZZ"
        // comes out for 1295 and for 1296, and only the second function tells them apart.
        EXPECT_EQ(sMaakReferentie(u8(c.prefix), c.lengte, c.nummer), u8(c.uit));
        EXPECT_EQ(bReferentiePast(u8(c.prefix), c.lengte, c.nummer), c.past);
    }
}

// Digits and capitals give 36 signs, so a free width of 2 has 36 x 36 = 1296 different texts. As
// many numbers are tried, and each must give a new one of the right length, which proves that none
// is skipped or used twice.
TEST_F(TextHelpersTest, ReferencesAreUniqueOverTheWholeRange) {
    struct Case {
        const char* prefix;
        int lengte;
        qint64 capaciteit;  // 36 ^ free width
    } const cases[] = {
        {"XY", 3, 36},
        {"XY", 4, 1296},
        {"240115", 9, 46656},
        {"", 3, 46656},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "/" + std::to_string(c.lengte));
        const QString prefix = u8(c.prefix);
        QSet<QString> gezien;
        for (qint64 n = 0; n < c.capaciteit; ++n) {
            const QString ref = sMaakReferentie(prefix, c.lengte, n);
            ASSERT_TRUE(bReferentiePast(prefix, c.lengte, n)) << n;
            ASSERT_EQ(ref.size(), c.lengte) << n;
            ASSERT_TRUE(ref.startsWith(prefix)) << n;
            ASSERT_TRUE(bAlleenCijfersEnHoofdletters(ref)) << n << " " << ref.toStdString();
            // Tested before the insert, since a set silently swallows a duplicate.
            ASSERT_FALSE(gezien.contains(ref)) << n << " " << ref.toStdString();
            gezien.insert(ref);
        }
        // Every string of the free width is used, so the next number cannot have one.
        EXPECT_FALSE(bReferentiePast(prefix, c.lengte, c.capaciteit));
    }
}

// Compares with the separately written rule over its full reach. For "240115" and length 10 there
// are 4 free places, hence 36 x 1000 = 36000 numbers; the last one, 35999, gives "Z999". The rule
// has no answer beyond that, so the loop stops there.
TEST_F(TextHelpersTest, ReferencesKeepTheZerosAndLetterFormWhereItFits) {
    struct Case {
        const char* prefix;
        int lengte;
        qint64 tot;  // 36 * 10 ^ (free width - 1)
    } const cases[] = {
        {"XY", 3, 36},
        {"XY", 4, 360},
        {"240115", 9, 3600},
        {"240115", 10, 36000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "/" + std::to_string(c.lengte));
        for (qint64 n = 0; n < c.tot; ++n)
            ASSERT_EQ(sMaakReferentie(u8(c.prefix), c.lengte, n), sVolgensLetterregel(u8(c.prefix), c.lengte, n)) << n;
    }
}

// Four free places hold 36000 numbers in the digit and first-letter forms, so running to 50000
// crosses into the next form and would reveal a clash between the two.
TEST_F(TextHelpersTest, LongReferencesStayUniqueAndInRange) {
    const QString prefix = QStringLiteral("240115");
    QSet<QString> gezien;
    for (qint64 n = 1; n <= 50000; ++n) {
        const QString ref = sMaakReferentie(prefix, 10, n);
        ASSERT_EQ(ref.size(), 10) << n;
        ASSERT_TRUE(bAlleenCijfersEnHoofdletters(ref)) << n;
        ASSERT_FALSE(gezien.contains(ref)) << n;
        gezien.insert(ref);
    }
    // Wide fields near the qint64 limit, where 36 ^ width no longer fits a qint64.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // With the prefix of 6 these lengths leave 13 to 26 places. 36 ^ 12 is still below the qint64
    // maximum and 36 ^ 13 is above it, so from 13 places on every non-negative number must fit.
    for (int lengte : {19, 20, 24, 25, 27, 32}) {
        SCOPED_TRACE(lengte);
        QSet<QString> refs;
        // For 13 places these lie around the changes of form: 1e12 has 13 digits and fits as it
        // is, 1e13 needs a letter, 36e12 - 1 is the last with the letter in front and 36e12 the
        // first after it.
        for (qint64 n : {kMax, kMax - 1, kMax / 36, qint64(1e12), qint64(1e13), qint64(36e12) - 1, qint64(36e12)}) {
            const QString ref = sMaakReferentie(prefix, lengte, n);
            EXPECT_TRUE(bReferentiePast(prefix, lengte, n)) << n;
            EXPECT_EQ(ref.size(), lengte) << n;
            EXPECT_TRUE(bAlleenCijfersEnHoofdletters(ref)) << n;
            refs.insert(ref);
        }
        // All seven numbers must give different texts; a set with fewer means that two of them
        // collided, for instance through overflow.
        EXPECT_EQ(refs.size(), 7);
    }
}

// The lookup answers from the BICs held in settings. An account that is not there and an empty one
// both give an empty text, so a caller cannot tell these two apart by the result.
TEST_F(TextHelpersTest, FindsTheBicThroughTheSettings) {
    settings.bics.insert(QStringLiteral("NL91ABNA0417164300"), QStringLiteral("ABNANL2A"));
    EXPECT_EQ(sZoekBIC(QStringLiteral("NL91ABNA0417164300")), QStringLiteral("ABNANL2A"));
    EXPECT_EQ(sZoekBIC(QStringLiteral("DE89370400440532013000")), QString());
    EXPECT_EQ(sZoekBIC(QString()), QString());
}
