/*
 * Checks how IBANclass builds, validates, finds and prints IBANs, mostly with tables of literal
 * input and expected output. The object works through its own fields: calcIBAN reads sCountryISO,
 * sBIC and sBBAN and writes sIBAN, while bIBANvalid reads sIBAN and writes sCountryISO. sZoekIBAN
 * touches both of these last two, so the table loops make a new object for each case and look at
 * the fields as well as at the return value. The formatting and arithmetic helpers are static and
 * need no object.
 */
#include "banking/IBANclass.h"

#include <gtest/gtest.h>

namespace {

struct CalcCase {
    const char* country;
    const char* bic;
    const char* bban;
    const char* iban;  // what sIBAN holds afterwards, from the start value "previous"
};

}  // namespace

TEST(IBANclassTest, CalcIBANBuildsADutchIbanOrLeavesItAlone) {
    // A Dutch account number is filled up with zeros on the left to ten characters. The first row
    // worked out: INGB0001234567NL00 with its letters as numbers (I 18, N 23, G 16, B 11, L 21) is
    // 182316110001234567232100, which leaves 78 modulo 97, and 98 - 78 = 20. An empty number and
    // "0" both become ten zeros, so they share the check digits 55.
    const CalcCase cases[] = {
        {"NL", "INGB", "1234567", "NL20INGB0001234567"},
        {"NL", "INGB", "123456789", "NL69INGB0123456789"},
        {"NL", "INGB", "", "NL55INGB0000000000"},
        {"NL", "INGB", "0", "NL55INGB0000000000"},
        {"NL", "ABNA", "417164300", "NL91ABNA0417164300"},
        {"NL", "INGB", "9", "NL06INGB0000000009"},            // check digits below 10
        {"NL", "INGB", "12345678901", "NL76INGB12345678901"},  // longer account numbers are not cut
        {"NL", "INGBNL2A", "1234567", "NL20INGB0001234567"},   // the bank code is the BIC's first four
        {"NL", "AB", "1234567", "NL64AB0001234567"},           // a short BIC is used whole
        {"NL", "ingb", "1234567", "NL06ingb0001234567"},       // lower case kept and counted as such
        {"NL", "INGB", "12 34", "NL93INGB0000012 34"},         // neither trimmed nor checked
        {"BE", "INGB", "1234567", "previous"},
        {"", "INGB", "1234567", "previous"},
        {"NL", "", "1234567", "previous"},
    };
    for (const auto& c : cases) {
        IBANclass iban;
        // The start value makes "not written" visible: a refused case must keep it, where an empty
        // start could not be told from a cleared field.
        iban.sIBAN = QStringLiteral("previous");
        iban.sCountryISO = QString::fromUtf8(c.country);
        iban.sBIC = QString::fromUtf8(c.bic);
        iban.sBBAN = QString::fromUtf8(c.bban);
        iban.calcIBAN();
        EXPECT_EQ(iban.sIBAN, QString::fromUtf8(c.iban)) << c.country << "/" << c.bic << "/" << c.bban;
        // Each IBAN that was built must pass the class's own check too, even the odd ones with a
        // space or lower case, because both sides count characters in the same way.
        if (iban.sIBAN != QLatin1String("previous")) {
            EXPECT_TRUE(iban.bIBANvalid()) << c.iban;
        }
    }
}

// The country is taken from the first two characters whatever the verdict, so it is expected for
// refused input as well. Spaces are not skipped here and lower case has other values than
// capitals, so a number in either form fails with digits that were made for the plain capitals.
TEST(IBANclassTest, BIBANvalidChecksTheCheckDigitsAsWritten) {
    const struct {
        const char* iban;
        bool valid;
        const char* country;
    } cases[] = {
        {"NL91ABNA0417164300", true, "NL"},
        {"NL20INGB0001234567", true, "NL"},
        {"DE89370400440532013000", true, "DE"},
        {"GB29NWBK60161331926819", true, "GB"},
        {"BE68539007547034", true, "BE"},
        {"NL92ABNA0417164300", false, "NL"},
        {"NL91ABNA0417164301", false, "NL"},
        {"nl91abna0417164300", false, "nl"},
        {"NL91 ABNA 0417 1643 00", false, "NL"},
        {"NL", false, "NL"},
        {"", false, ""},
        {"NLXXABNA0417164300", false, "NL"},
    };
    for (const auto& c : cases) {
        IBANclass iban;
        iban.sIBAN = QString::fromUtf8(c.iban);
        EXPECT_EQ(iban.bIBANvalid(), c.valid) << c.iban;
        EXPECT_EQ(iban.sCountryISO, QString::fromUtf8(c.country)) << c.iban;
    }
}

// Spaces, carriage returns and line feeds drop out before the search, so an IBAN broken over two
// lines is still found. A candidate takes as many characters as its country prescribes, which is
// why the X after a complete Dutch number does no harm and 17 of the 18 characters give nothing.
TEST(IBANclassTest, SZoekIBANFindsTheFirstValidIbanInAText) {
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"Betaling AB12 ref NL91 ABNA 0417 1643 00", "NL91ABNA0417164300"},
        {"NL91ABNA0417164300", "NL91ABNA0417164300"},
        {"Naar NL91ABNA04\r\n17164300 kenmerk 1", "NL91ABNA0417164300"},
        {"Naar NL91ABNA0417\n164300", "NL91ABNA0417164300"},
        {"DE12 factuur NL91ABNA0417164300", "NL91ABNA0417164300"},  // a table country whose check fails
        {"NL20INGB0001234567 en NL91ABNA0417164300", "NL20INGB0001234567"},
        {"Overboeking DE89 3704 0044 0532 0130 00 dank", "DE89370400440532013000"},
        {"Betaald € 12,50 aan NL91ABNA0417164300", "NL91ABNA0417164300"},
        {"Café Zoë — Überweisung NL91ABNA0417164300", "NL91ABNA0417164300"},
        {"\xF0\x9F\x98\x80 NL91ABNA0417164300", "NL91ABNA0417164300"},  // a character outside the BMP
        {"nl91abna0417164300", ""},
        {"nl91abna0417164300 of NL20INGB0001234567", "NL20INGB0001234567"},
        {"Rest NL91ABNA041716430", ""},  // the candidate runs past the end
        {"geen rekening", ""},
        {"", ""},
        {"NL91ABNA0417164300X", "NL91ABNA0417164300"},
        {"Tab\tNL91ABNA0417164300", "NL91ABNA0417164300"},
        {"NL91\tABNA0417164300", ""},  // a tab is not removed
    };
    for (const auto& c : cases) {
        IBANclass iban;
        // A failed search must empty the field, not leave the old number in it; the comparison
        // with the return value below shows that.
        iban.sIBAN = QStringLiteral("stale");
        const QString found = iban.sZoekIBAN(QString::fromUtf8(c.text));
        EXPECT_EQ(found, QString::fromUtf8(c.found)) << c.text;
        EXPECT_EQ(iban.sIBAN, found) << c.text;
    }
}

TEST(IBANclassTest, SZoekIBANLeavesTheCountryOfTheLastCandidateChecked) {
    // One object serves all three searches on purpose, since the country left by one is the
    // starting point of the next.
    IBANclass iban;
    iban.sCountryISO = QStringLiteral("XX");
    EXPECT_EQ(iban.sZoekIBAN(QStringLiteral("AB12 en ZZ34 zonder land")), QString());
    EXPECT_EQ(iban.sCountryISO, QStringLiteral("XX"));  // no table country, so nothing was checked
    // Both DE12 and BE99 have enough text behind them to be checked and both fail, so the later
    // one, BE, stays behind although nothing was found.
    EXPECT_EQ(iban.sZoekIBAN(QStringLiteral("DE12 van de BE99 foute rekening hier")), QString());
    EXPECT_EQ(iban.sCountryISO, QStringLiteral("BE"));
    EXPECT_EQ(iban.sZoekIBAN(QStringLiteral("nl91abna0417164300 of BE68 5390 0754 7034")),
              QStringLiteral("BE68539007547034"));
    EXPECT_EQ(iban.sCountryISO, QStringLiteral("BE"));
}

// Existing spaces are removed before grouping, so formatting an already grouped text gives the
// same text. No blank follows the last group.
TEST(IBANclassTest, FormatIBANReadableGroupsByFour) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"NL91ABNA0417164300", "NL91 ABNA 0417 1643 00"},
        {"NL91 ABNA0417 164300", "NL91 ABNA 0417 1643 00"},
        {"nl91abna", "nl91 abna"},
        {"ABCDE", "ABCD E"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IBANclass::FormatIBANReadable(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(IBANclassTest, TheArithmeticHelpers) {
    // Each character except a digit becomes its code minus 55: A is 65 - 55 = 10, a is 97 - 55 =
    // 42, and a space is 32 - 55 = -23, which puts a minus sign in the middle of the number text.
    EXPECT_EQ(IBANclass::sPosalfabet(QStringLiteral("AZaz 09")), QStringLiteral("10354267-2309"));
    EXPECT_EQ(IBANclass::sPosalfabet(QStringLiteral("€")), QStringLiteral("8309"));
    EXPECT_EQ(IBANclass::sPosalfabet(QString()), QString());

    // Thirty digits do not fit in 64 bits, so the remainder has to be worked out from the text
    // piece by piece.
    EXPECT_EQ(IBANclass::iMODBIGNUMBER(QStringLiteral("123456789012345678901234567890"), 97), 52);
    EXPECT_EQ(IBANclass::iMODBIGNUMBER(QStringLiteral("-23"), 97), 23);  // the minus counts as 0
    EXPECT_EQ(IBANclass::iMODBIGNUMBER(QString(), 97), 0);
    EXPECT_EQ(IBANclass::iMODBIGNUMBER(QStringLiteral("98"), 97), 1);

    EXPECT_EQ(IBANclass::Repeat(QStringLiteral("0"), 0), QString());
    EXPECT_EQ(IBANclass::Repeat(QStringLiteral("0"), -3), QString());
    EXPECT_EQ(IBANclass::Repeat(QStringLiteral("ab"), 1), QStringLiteral("ab"));
    EXPECT_EQ(IBANclass::Repeat(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(IBANclass::Repeat(QString(), 5), QString());

    // The lookup ignores letter case, unlike the search in a text, and answers 0 for an unknown
    // code or one that is not two letters long.
    const struct {
        const char* code;
        qint64 length;
    } lengths[] = {{"NL", 18}, {"nl", 18}, {"Nl", 18}, {"AL", 28}, {"UA", 29}, {"NO", 15}, {"MT", 31},
                   {"XX", 0},  {"", 0},    {"NLD", 0}, {"N", 0}};
    for (const auto& c : lengths) EXPECT_EQ(IBANclass::iBepaalIBANLengte(QString::fromUtf8(c.code)), c.length) << c.code;
}
