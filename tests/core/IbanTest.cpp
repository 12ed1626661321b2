/*
 * Pins down the IBAN functions of Conversie, from the remainder and letter conversion that check
 * digits rest on to building a Dutch IBAN, taking its account number out again and spotting a
 * broken one. Built IBANs are judged by bIbanKlopt, which does its own arithmetic instead of
 * calling iModGrootGetal or sLettersNaarCijfers, so an error in those cannot confirm itself. Most
 * tests are tables of input and expected output, with the refused inputs beside the accepted ones.
 */
#include "core/Iban.h"
#include "tests/support/KastrelTest.h"

#include <climits>
#include <string>

using namespace Conversie;

class IbanTest : public KastrelTest {};

namespace {

// ISO 13616 check, computed independently: first four characters to the end, letters to
// 10..35, then the remainder by 97 taken over chunks of at most nine digits.
bool bIbanKlopt(const QString& iban) {
    const QString verschoven = iban.mid(4) + iban.left(4);
    std::string cijfers;
    for (QChar c : verschoven) {
        // Only capitals and the digits 0-9 pass; a blank or a small letter makes the whole IBAN
        // fail, so the text must be compact.
        if (c >= u'0' && c <= u'9') cijfers += char(c.unicode());
        else if (c >= u'A' && c <= u'Z') cijfers += std::to_string(c.unicode() - u'A' + 10);
        else return false;
    }
    long long rest = 0;
    // The remainder is at most 96, two digits, so with seven more the number stays within nine
    // digits. For NL84MHCB0123456789 the digits are 221712110123456789232184: 2217121 leaves 89,
    // then 891012345 leaves 27, 276789232 leaves 23 and 23184 leaves 1, which is a valid IBAN.
    for (size_t i = 0; i < cijfers.size(); i += 7)
        rest = std::stoll(std::to_string(rest) + cijfers.substr(i, 7)) % 97;
    return rest == 1;
}

}  // namespace

TEST_F(IbanTest, AccountNumberComesOutOfADutchIbanOnly) {
    // The account number is the last ten of exactly 18 characters, after NL in either case, two
    // check digits and four bank letters. Anything else comes back unchanged, so a caller cannot
    // tell from the result alone whether an IBAN was recognised. The spaced form counts 22
    // characters and is therefore left as it is.
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"NL84MHCB0123456789", "0123456789"},
        {"nl84MHCB0123456789", "0123456789"},
        {"Nl84MHCB0123456789", "0123456789"},
        {"NL02ABNA0000000000", "0000000000"},
        {"NLxxxxxxABCDEFGHIJ", "ABCDEFGHIJ"},  // no character is checked
        {"NL84 MHCB 0123 4567 89", "NL84 MHCB 0123 4567 89"},
        {"NL84MHCB012345678", "NL84MHCB012345678"},      // 17 characters
        {"NL84MHCB01234567890", "NL84MHCB01234567890"},  // 19 characters
        {"BE68539007547034", "BE68539007547034"},
        {"DE89370400440532013000", "DE89370400440532013000"},
        {"XX84MHCB0123456789", "XX84MHCB0123456789"},
        {"0123456789", "0123456789"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(sIBANnaarRekeningnr(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST_F(IbanTest, RemainderOfLongDigitTexts) {
    // The first row is MHCB, 0123456789 and NL as digits, with 00 where the check digits will go.
    // With INT_MAX as divisor, ten times a running remainder no longer fits 32 bits, and the rows
    // of nines do not fit 64 bits as a whole. A result of -1 marks refused input, since a real
    // remainder is never negative; an empty text counts as 0.
    struct Case {
        const char* cijfers;
        int deler;
        int rest;
    } const cases[] = {
        {"221712110123456789232100", 97, 14},
        {"", 97, 0},
        {"0000", 97, 0},
        {"96", 97, 96},
        {"97", 97, 0},
        {"98", 97, 1},
        {"1234", 1, 0},
        {"99999999999999999999", INT_MAX, 983481455},
        {"9999999999999999999999999999999999999999", INT_MAX, 2144161950},
        // Anything but 0-9, or a divisor below 1, has no remainder.
        {"12a4", 97, -1},
        {" 12", 97, -1},
        {"-5", 97, -1},
        {"1.5", 97, -1},
        {"\xd9\xa3", 97, -1},  // ARABIC-INDIC DIGIT THREE
        {"12", 0, -1},
        {"12", -97, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cijfers) + " mod " + std::to_string(c.deler));
        EXPECT_EQ(iModGrootGetal(QString::fromUtf8(c.cijfers), c.deler), c.rest);
    }
}

TEST_F(IbanTest, EveryCharacterBecomesItsCodeMinus55) {
    // The conversion checks nothing: A is code 65 and gives 10, but the digit 0 is code 48 and
    // gives -7, and a small a gives 42. Only capitals yield the values an IBAN check needs, so the
    // caller has to keep other characters out.
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"NL", "2321"}, {"MHCB", "22171211"}, {"A", "10"}, {"Z", "35"},
        {"0", "-7"},    {"a", "42"},          {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(sLettersNaarCijfers(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST_F(IbanTest, BuildsDutchIbansWithTwoCheckDigits) {
    struct Case {
        const char* bank;
        const char* rekening;
        const char* iban;
    } const cases[] = {
        {"MHCB", "0123456789", "NL84MHCB0123456789"},  // remainder 14
        {"ABNA", "0417164300", "NL91ABNA0417164300"},
        {"MHCB", "0000000060", "NL02MHCB0000000060"},  // remainder 96
        {"MHCB", "0000000042", "NL03MHCB0000000042"},  // remainder 95
        {"MHCB", "0000000031", "NL09MHCB0000000031"},  // remainder 89
        {"MHCB", "0000000096", "NL97MHCB0000000096"},  // remainder 1
        {"MHCB", "0000000078", "NL98MHCB0000000078"},  // remainder 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iban);
        const QString iban = sMaakNLIBAN(QString::fromUtf8(c.bank), QString::fromUtf8(c.rekening));
        EXPECT_EQ(iban, QString::fromUtf8(c.iban));
        EXPECT_TRUE(bIbanKlopt(iban));
        // The way back works because a four-letter bank and a ten-digit account make exactly 18
        // characters.
        EXPECT_EQ(sIBANnaarRekeningnr(iban), QString::fromUtf8(c.rekening));
    }
}

TEST_F(IbanTest, EveryBuiltIbanValidatesWhateverTheAccountLength) {
    const char* const banken[] = {"MHCB", "ABNA", "INGB", "RABO", "TRIO", "X"};
    for (const char* bank : banken) {
        for (qint64 n = 0; n < 3000; n += 7) {
            for (int breedte : {10, 9, 7, 4}) {
                // The width is a minimum, so a longer number is not cut: n = 7 gives 23317,
                // written as 0000023317 at width 10 and as 23317 at width 4.
                const QString rekening = QStringLiteral("%1").arg(n * 3331 % 10000000, breedte, 10, QLatin1Char('0'));
                SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(bank), rekening).toStdString());
                const QString iban = sMaakNLIBAN(QLatin1String(bank), rekening);
                // The account goes in at its own length, without padding to ten digits: TRIO with
                // 0000 makes an IBAN of 12 characters. These are ASSERTs, so the first bad
                // combination ends the test instead of repeating through thousands of others.
                ASSERT_EQ(iban.size(), 4 + qsizetype(strlen(bank)) + rekening.size());
                ASSERT_TRUE(iban.startsWith(u"NL")) << iban.toStdString();
                ASSERT_TRUE(bIbanKlopt(iban)) << iban.toStdString();
            }
        }
    }
}

TEST_F(IbanTest, NoIbanWithoutValidCheckDigits) {
    struct Case {
        const char* bank;
        const char* rekening;
    } const cases[] = {
        {"mhcb", "0123456789"}, {"MHC1", "0123456789"}, {"MH B", "0123456789"},
        {"MHCB", "01234 6789"}, {"MHCB", "012345678A"}, {"MHCB", "-123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bank) + "/" + c.rekening);
        EXPECT_EQ(sMaakNLIBAN(QString::fromUtf8(c.bank), QString::fromUtf8(c.rekening)), QString());
    }
}

// An account in the form of an IBAN, or of its first one to three characters, that does not have
// its country's length is broken; an account of another form, or a sound IBAN in any spacing and
// letter case, is not. Outside the table of countries the check digits decide.
TEST_F(IbanTest, AnAccountCutInsideItsIbanIsBroken) {
    // BE6B and PayPal pass as other account forms because two digits do not follow their first two
    // letters. Lengths are counted without blanks, including no-break ones: DE needs 22
    // characters, so both 20 and 24 are broken. The BE68 literal is split after each \xa0 because
    // a hex escape would otherwise swallow the digits that follow.
    const std::pair<const char*, bool> cases[] = {
        {"DE89370400440532013000", false}, {"de89 3704 0044 0532 0130 00", false}, {"NL91ABNA0417164300", false},
        {"BE68\xc2\xa0" "5390\xc2\xa0" "0754\xc2\xa0" "7034", false}, {"CH9300762011623852957", false},
        {"XK051212012345678906", false},  // Kosovo: not in the table, its check digits hold
        {"310-1234567-89", false}, {"532013000", false}, {"", false}, {"PayPal", false}, {"BE6B", false},
        {"D", true}, {"DE", true}, {"DE8", true}, {"DE89", true}, {"DE4420", true}, {"DE893704004405320130", true},
        {"DE8937040044053201300012", true}, {"NL91ABNA041716430", true},
        {"XK051212012345678907", true},   // a wrong check digit outside the table
        {"XK0512120123", true},           // shorter than any IBAN
    };
    for (const auto& [rekening, gebroken] : cases) {
        SCOPED_TRACE(rekening);
        EXPECT_EQ(bGebrokenIban(QString::fromUtf8(rekening)), gebroken);
    }
    EXPECT_EQ(iIbanLengte(u"nl"), 18);
    // Zero means the country is not in the table, which is why the XK rows above hang on their
    // check digits.
    EXPECT_EQ(iIbanLengte(u"XK"), 0);
}
