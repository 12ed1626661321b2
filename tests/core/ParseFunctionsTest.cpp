/*
 * Turns date and amount texts in many notations into an ISO date and a decimal-comma amount, and
 * compares each result with a table. A date goes through sDatumISO alone, which answers a text it
 * refuses with an empty string. An amount goes through sBedragKomma, which also leaves the
 * currency it found in the shared sGevondenValuta, so that variable has to be read before the next
 * amount is parsed. sBedragTekens is tested apart, as the filter that decides which characters of
 * an amount survive.
 */
#include "core/ParseFunctions.h"
#include "tests/support/KastrelTest.h"

using namespace ParseFunctions;

// Adds nothing to KastrelTest, but CurrencyOnlyReflectsTheLatestAmount counts on sGevondenValuta
// being empty when its body starts.
class ParseFunctionsTest : public KastrelTest {};

namespace {

// The texts are UTF-16 literals, so that the euro sign and non-ASCII digits do not depend on an
// 8-bit encoding. An empty expected text stands for a refusal: Qt's == holds a null and an empty
// QString equal, so either result passes.
struct Case {
    const char16_t* input;
    const char16_t* expected;
};

}  // namespace

// Where the year is not in front the day comes first: "1.2.2023 10:11:12" is 1 February, not 2
// January. A two-digit year lands in this century, so "15/01/23" gives 2023, and a time or offset
// behind the date is dropped without shifting the day. Missing zeros are added, as in "2023/1/5",
// which gives 2023-01-05.
TEST_F(ParseFunctionsTest, DateFormsGiveIsoDate) {
    const Case cases[] = {
        {u"20230115", u"2023-01-15"},
        {u"2023-01-15T10:11:12", u"2023-01-15"},
        {u"2023-01-15T10:11:12+01:00", u"2023-01-15"},
        {u"5-3-2023 14:00", u"2023-03-05"},
        {u"15/01/2023", u"2023-01-15"},
        {u"15/01/23", u"2023-01-15"},
        {u"15-01-23", u"2023-01-15"},
        {u"15.01.2023 10:11:12", u"2023-01-15"},
        {u"15.1.2023 10:11:12", u"2023-01-15"},
        {u"1.2.2023 10:11:12", u"2023-02-01"},
        {u"01.02.20 10:11:12", u"2020-02-01"},
        {u"15.01.2023 10:11:12.1234567+0100", u"2023-01-15"},
        {u"15 januari 2023", u"2023-01-15"},
        {u"January 15, 2023", u"2023-01-15"},
        {u"1 mei 23", u"2023-05-01"},
        {u"15   januari\t2023", u"2023-01-15"},
        // Year first, with any of the three separators, and surrounding white space.
        {u"2023/01/15", u"2023-01-15"},
        {u"2023.01.15 10:11:12", u"2023-01-15"},
        {u"2023/1/5", u"2023-01-05"},
        {u" 2023-01-15", u"2023-01-15"},
        {u"\t15/01/2023 \r\n", u"2023-01-15"},
        {u"29-2-2024", u"2024-02-29"},
        {u"20241231", u"2024-12-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.input).toStdString());
        EXPECT_EQ(sDatumISO(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
    }
}

// A text that fits no form, or fits one but names a day that does not exist, must give nothing
// rather than the nearest date. "2023-02-29" is refused because 2023 is no leap year, while
// "29-2-2024" is accepted in the test above.
TEST_F(ParseFunctionsTest, DateTextThatIsNoCalendarDateGivesEmpty) {
    const char16_t* inputs[] = {
        u"",
        u"   ",
        u"01/15/2023",        // day first: month 15
        u"15012023",          // eight digits are yyyymmdd: 1501-20-23
        u"15-jan-2023",       // abbreviations are not known
        u"oct 5, 2023",
        u"15.01.2023 10:11",  // the points split "2023 10:11" off as the year
        u"15.01.2023 10:11:12Z",
        u"12 maart 2023 10:15",  // the time cut leaves "12 maart 2" with a one-digit year
        u"2023-02-29",
        u"29/02/2023",
        u"31-4-2023",
        u"2023-13-01",
        u"2023-01-150",
        u"5-3-20231",
        u"0000-01-01",
        u"abcdefgh",
        u"2023011",
        u"+2023011",
        u"15/01",
        u"15/01/2023/1",
        u"15 01 2023 extra",
        u"15/01/202",
        u"15/1a/2023",
        u"15-ja-2023",
        u"15012023x",
        u"١٥/٠١/٢٠٢٣",  // non-ASCII digits
    };
    for (const char16_t* input : inputs) {
        SCOPED_TRACE(QString::fromUtf16(input).toStdString());
        EXPECT_EQ(sDatumISO(QString::fromUtf16(input)), QString());
    }
}

// Where a year-first or a day-first date ends, and where it is none: one or two digits for the month
// and the day, the same separator twice, four digits for the year of a day-first date.
TEST_F(ParseFunctionsTest, TheEdgesOfTheNumericDateForms) {
    // The two forms differ in strictness. Year first, "2023-01/15" is refused for its mixed
    // separators, but day first, "5-3/2023" is read as 5 March. A letter directly after a complete
    // date ends it, as in "2023.1.5x", whereas a further digit spoils it, as in "2023-012-01".
    const Case cases[] = {
        {u"2023-1-15", u"2023-01-15"},     {u"2023.1.5x", u"2023-01-05"},      {u"2023-01-15T", u"2023-01-15"},
        {u"2023-01-1", u"2023-01-01"},     {u"2023-1-5 10:00", u"2023-01-05"}, {u"2023-01/15", u""},
        {u"2023-012-01", u""},             {u"2023-01-", u""},                 {u"2023--01", u""},
        {u"20231-01-15", u""},             {u"5-3-2023x", u"2023-03-05"},      {u"05-03-2023T10", u"2023-03-05"},
        {u"5-3-23", u"2023-03-05"},        {u"123-3-2023", u""},               {u"5-123-2023", u""},
        {u"5-3-202", u""},                 {u"5/3/2023", u"2023-03-05"},       {u"5-3/2023", u"2023-03-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.input).toStdString());
        EXPECT_EQ(sDatumISO(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
    }
}

TEST_F(ParseFunctionsTest, EveryFullMonthNameIsKnownInAnyCase) {
    const char16_t* dutch[] = {u"januari", u"februari",  u"maart",   u"april",    u"mei",      u"juni",
                               u"juli",    u"augustus",  u"september", u"oktober", u"november", u"december"};
    const char16_t* english[] = {u"january", u"february", u"march",     u"april",   u"may",      u"june",
                                 u"july",    u"august",   u"september", u"october", u"november", u"december"};
    for (int i = 0; i < 12; ++i) {
        // The month number is padded to two digits, so i = 0 gives "2023-01-07" and i = 11 gives
        // "2023-12-07".
        const QString expected = QStringLiteral("2023-%1-07").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QString nl = QString::fromUtf16(dutch[i]), en = QString::fromUtf16(english[i]);
        // Some names, such as april and september, are spelled the same in both lists and simply
        // run twice. The upper-case variants show that the lookup ignores case.
        for (const QString& name : {nl, en, nl.toUpper(), en.toUpper()}) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(sDatumISO(QStringLiteral("7 ") + name + QStringLiteral(" 2023")), expected);
            // Here the name precedes the day and a comma follows it, so the parser has to take the
            // day from the other side of the name.
            EXPECT_EQ(sDatumISO(name + QStringLiteral(" 7, 2023")), expected);
        }
    }
}

// "april april 2023" turns into 4 4 2023, one name replaced through each language's list, and is
// then read as day 4 of month 4. "januari" is only in the Dutch list, so its second occurrence
// stays a word and the date is refused. Short forms such as "jan" and "sept" are not replaced at
// all.
TEST_F(ParseFunctionsTest, MonthNameReplacementRules) {
    const Case cases[] = {
        {u"1 augustus 2023", u"2023-08-01"},  // not read as AUGUST + "US"
        {u"1 August 2023", u"2023-08-01"},
        // A name in both lists is replaced twice; others only once.
        {u"april april 2023", u"2023-04-04"},
        {u"September september 23", u"2023-09-09"},
        {u"januari januari 2023", u""},
        {u"mei mei 2023", u""},
        {u"15 jan 2023", u""},
        {u"sept 15 2023", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.input).toStdString());
        EXPECT_EQ(sDatumISO(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
    }
}

// The last separator and the digits behind it decide what a point or comma means. "1.234" loses
// its point as a thousands mark and gives 1234, but "1,234" keeps its comma and has three
// decimals. Fewer than two decimals are filled up, so "-12,5" gives "-12,50", and more than two
// are kept. No zero is put before a bare mark: ".5" gives ",50".
TEST_F(ParseFunctionsTest, AmountFormsGiveDecimalCommaAndCurrency) {
    struct AmountCase {
        const char16_t* input;
        const char16_t* expected;
        // The currency expected in sGevondenValuta after the call; empty means that none was
        // found, which is also the outcome for the euro sign.
        const char* valuta;
    };
    const AmountCase cases[] = {
        {u"12.50", u"12,50", ""},
        {u"1.234,56", u"1234,56", ""},
        {u"1,234.56", u"1234,56", ""},
        {u"$1,234.56", u"1234,56", "USD"},
        {u"US$ 10", u"10,00", "USD"},
        {u"€ 1.234,56", u"1234,56", ""},
        {u"1'234.50", u"1234,50", ""},
        {u"+45,00", u"45,00", ""},
        {u"-12,5", u"-12,50", ""},
        {u"5", u"5,00", ""},
        {u"12.", u"12,00", ""},
        {u".5", u",50", ""},
        {u"1,234", u"1,234", ""},
        {u"1.234", u"1234", ""},
        {u"1.234.567", u"1234567", ""},
        // A trailing sign goes in front before the decimal mark is chosen.
        {u"12.50-", u"-12,50", ""},
        {u"12-", u"-12,00", ""},
        {u"1.234,56 -", u"-1234,56", ""},
        {u"$12.50-", u"-12,50", "USD"},
        // A point or comma followed by four or more digits is the decimal mark.
        {u"12.3456", u"12,3456", ""},
        {u"0.00001", u"0,00001", ""},
        {u"1,234.5678", u"1234,5678", ""},
        {u"1,2345", u"1,2345", ""},
        {u"1.234,5678", u"1234,5678", ""},
        // A "$" after the amount does not shift the decimal mark and sets no currency.
        {u"12.50 $", u"12,50", ""},
        {u"12,50 $", u"12,50", ""},
        {u"12.50-$", u"-12,50", ""},
        // Two "$": all go with a decimal point; with a decimal comma what is left is no amount.
        {u"$1$2.50", u"12,50", "USD"},
        {u"$1$2,50", u"", ""},
        // What is left after the rules must be an amount.
        {u"1.234.56", u"", ""},
        {u"-12-", u"", ""},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.input).toStdString());
        EXPECT_EQ(sBedragKomma(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
        // Checked directly after its own amount, since the next call replaces the value.
        EXPECT_EQ(sGevondenValuta, QString::fromLatin1(c.valuta));
    }
}

TEST_F(ParseFunctionsTest, AmountWithoutDigitsIsInvalid) {
    const char16_t* inputs[] = {u"", u"   ", u"-", u"$", u"US$", u".", u",", u"-,", u"abc", u"€", u"١٢٣"};
    for (const char16_t* input : inputs) {
        SCOPED_TRACE(QString::fromUtf16(input).toStdString());
        // Filled beforehand so that a refused amount must clear it; without this the check below
        // would also pass if the function left the variable alone. Even "US$", which does name a
        // currency, ends with none because no amount goes with it.
        sGevondenValuta = QStringLiteral("USD");
        EXPECT_EQ(sBedragKomma(QString::fromUtf16(input)), QString());
        EXPECT_TRUE(sGevondenValuta.isEmpty());
    }
}

// Two ways lead back to an empty currency: parsing an amount without a dollar sign, and calling
// Reset. A caller that needs the currency of one amount must therefore take it before either
// happens.
TEST_F(ParseFunctionsTest, CurrencyOnlyReflectsTheLatestAmount) {
    EXPECT_TRUE(sGevondenValuta.isEmpty());
    EXPECT_EQ(sBedragKomma(QStringLiteral("$5.00")), QStringLiteral("5,00"));
    EXPECT_EQ(sGevondenValuta, QStringLiteral("USD"));
    EXPECT_EQ(sBedragKomma(QStringLiteral("5.00")), QStringLiteral("5,00"));
    EXPECT_TRUE(sGevondenValuta.isEmpty());

    // Only the side effect matters here, so the returned amount is ignored. The ASSERT makes sure
    // that Reset has something to clear.
    sBedragKomma(QStringLiteral("US$ 7"));
    ASSERT_EQ(sGevondenValuta, QStringLiteral("USD"));
    Reset();
    EXPECT_TRUE(sGevondenValuta.isEmpty());
}

// What stays is ASCII digits, minus, comma, point and dollar sign, in their original order. "US$
// (10)+'" therefore becomes "$10": a plus, an apostrophe, brackets, letters and white space, the
// no-break space included, all go. The filter does not judge whether the rest is an amount.
TEST_F(ParseFunctionsTest, AmountCharacterFilterKeepsOnlyAmountCharacters) {
    const Case cases[] = {
        {u"", u""},
        {u"abc", u""},
        {u"-1,2.3$", u"-1,2.3$"},
        {u"€ 1.234,56", u"1.234,56"},
        {u"US$ (10)+'", u"$10"},
        {u"£ 1'000.00 EUR", u"1000.00"},
        {u"\t1 2\n3\u00a04", u"1234"},
        {u"١٢٣5", u"5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.input).toStdString());
        EXPECT_EQ(sBedragTekens(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
    }
}
