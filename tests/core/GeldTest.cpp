// Amounts in cents: every kind of amount text has its own reading, and the rows below are the ones
// that tell the readings apart. A third decimal rounds half away from zero in each of them.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "core/Geld.h"

namespace {

using Geld::Centen;
using std::nullopt;
constexpr Centen kMax = std::numeric_limits<qint64>::max();

struct Rij {
    const char* tekst;
    Centen tabel;                  // a table amount
    Centen bank;                   // a balance of a bank file
    std::optional<Centen> getypt;  // a typed balance
    std::optional<Centen> bedrag;  // a writer's row amount
    std::optional<Centen> saldo;   // a writer's balance
    std::optional<Centen> order;   // an order-report amount
    Centen waarde;                 // the numeric value, in cents
    std::optional<Centen> regel;   // a statement line's amount
};

const Rij kRijen[] = {
    {"12,5", 1250, 1250, 1250, 1250, 1250, 1250, 1200, 1250},
    {"-3,10", -310, -310, -310, nullopt, -310, -310, -300, -310},
    {"1.234,56", 123, 123456, 123456, nullopt, nullopt, 123456, 123, nullopt},
    {"1.234", 123, 123, nullopt, 123, nullopt, nullopt, 123, 123},
    {"1.000", 100, 100, nullopt, 100, nullopt, nullopt, 100, 100},
    {"1234.567,89", 123457, 123456789, nullopt, nullopt, nullopt, nullopt, 123457, nullopt},
    {"0,125", 13, 13, 13, 13, 13, nullopt, 0, 13},
    {"-0,125", -13, -13, -13, nullopt, -13, nullopt, 0, -13},
    {"1234.56", 123456, 123456, nullopt, 123456, nullopt, 123456, 123456, 123456},
    {"1234,56", 123456, 123456, 123456, 123456, 123456, 123456, 123400, 123456},
    {"1.234.567,891", 123, 123456789, 123456789, nullopt, nullopt, nullopt, 123, nullopt},
    {"1,234.56", 123, 123, nullopt, nullopt, nullopt, 123456, 100, nullopt},
    {"0.125", 13, 13, nullopt, 13, nullopt, nullopt, 13, 13},
    {" +7,5 ", 750, 750, 750, nullopt, nullopt, 750, 700, nullopt},
    {"12abc", 1200, 1200, nullopt, nullopt, nullopt, nullopt, 1200, nullopt},
    {"abc", 0, 0, nullopt, nullopt, nullopt, nullopt, 0, nullopt},
    {"", 0, 0, 0, nullopt, nullopt, nullopt, 0, nullopt},
    {"1,2,3", 120, 120, nullopt, nullopt, nullopt, nullopt, 100, nullopt},
    {"0.123,45", 12, 12345, nullopt, nullopt, nullopt, 12345, 12, nullopt},
    {"5,", 500, 500, 500, 500, 500, nullopt, 500, 500},
    {",5", 50, 50, 50, 50, 50, nullopt, 0, 50},
    // At the bounds: twelve whole digits for a writer, fifteen for an order report.
    {"999999999999,99", 99999999999999, 99999999999999, 99999999999999, 99999999999999, 99999999999999,
     99999999999999, 99999999999900, 99999999999999},
    {"999999999999,995", 100000000000000, 100000000000000, 100000000000000, nullopt, nullopt,
     nullopt, 99999999999900, 100000000000000},
    {"1000000000000,00", 100000000000000, 100000000000000, 100000000000000, nullopt, nullopt, 100000000000000,
     100000000000000, 100000000000000},
    {"999999999999999", 99999999999999900, 99999999999999900, 99999999999999900, nullopt, nullopt,
     99999999999999900, 99999999999999900, nullopt},
    {"1000000000000000", 100000000000000000, 100000000000000000, 100000000000000000, nullopt, nullopt,
     nullopt, 100000000000000000, nullopt},
    {"-99999999999999999999,99", -kMax, -100000000000000000, -kMax, nullopt, nullopt, nullopt, -kMax, nullopt},
};

}  // namespace

TEST(GeldTest, EachReadingKeepsItsOwnRule) {
    for (const Rij& r : kRijen) {
        const QString t = QString::fromUtf8(r.tekst);
        SCOPED_TRACE(std::string("\"") + r.tekst + "\"");
        EXPECT_EQ(Geld::wTabelbedrag(t).iCenten(), r.tabel) << "table amount";
        EXPECT_EQ(Geld::iBanksaldo(t), r.bank) << "bank-file balance";
        EXPECT_EQ(Geld::iGetyptSaldo(t), r.getypt) << "typed balance";
        EXPECT_EQ(Geld::iStriktBedrag(t, Geld::Strikt::Bedrag), r.bedrag) << "writer's row amount";
        EXPECT_EQ(Geld::iStriktBedrag(t, Geld::Strikt::Saldo), r.saldo) << "writer's balance";
        EXPECT_EQ(Geld::iOrderbedrag(t), r.order) << "order-report amount";
        EXPECT_EQ(Conversie::Decimaal::uitPuntgetal(t).iCenten(), r.waarde) << "numeric value";
        EXPECT_EQ(Geld::iRegelbedrag(t), r.regel) << "statement line's amount";
    }
}

// Texts that only one reading takes apart: thousands groups of the wrong length, a sign in the
// wrong place, marks in a row.
TEST(GeldTest, MalformedGroupsAndSignsAreRefusedWhereTheRuleIsStrict) {
    for (const char* t : {"1.23,4", "12.345.6,7", "1.2345,6", "1..234,5", "- 5", "--5", "1,2.3", "1.234.567",
                          "5 5", "\xe2\x82\xac 5", "-", ".", "+"}) {
        SCOPED_TRACE(t);
        const QString s = QString::fromUtf8(t);
        EXPECT_EQ(Geld::iGetyptSaldo(s), nullopt);
        EXPECT_EQ(Geld::iStriktBedrag(s, Geld::Strikt::Saldo), nullopt);
        EXPECT_EQ(Geld::iOrderbedrag(s), nullopt);
        EXPECT_EQ(Geld::iRegelbedrag(s), nullopt);
    }
    EXPECT_EQ(Geld::iOrderbedrag(u"1.234.567,89"), 123456789);
    EXPECT_EQ(Geld::iOrderbedrag(u"1,234,567.89"), 123456789);
    EXPECT_EQ(Geld::iOrderbedrag(u"1,234.567,89"), nullopt);
    EXPECT_EQ(Geld::iOrderbedrag(u"1.234.56"), nullopt);
    EXPECT_EQ(Geld::iOrderbedrag(u"01.234,5"), 123450) << "a first group may start with a zero";
    EXPECT_EQ(Geld::iGetyptSaldo(u"01.234,5"), nullopt) << "a typed first group may not";
    EXPECT_EQ(Geld::iOrderbedrag(u"0000000000000001,00"), nullopt) << "sixteen digits, zeros or not";
    EXPECT_EQ(Geld::iStriktBedrag(u"0000000000001,00", Geld::Strikt::Bedrag), 100)
        << "leading zeros count for nothing";
    EXPECT_EQ(Geld::iRegelbedrag(u"9999999999999,99"), 999999999999999);
    EXPECT_EQ(Geld::iRegelbedrag(u"-00000009999999999999,99"), -999999999999999);
    EXPECT_EQ(Geld::iRegelbedrag(u"10000000000000"), nullopt) << "fourteen whole digits";
}

// A bank file's balance: a comma anywhere after the number still makes its points thousands.
TEST(GeldTest, ABankBalanceDropsThePointsBeforeItsComma) {
    EXPECT_EQ(Geld::iBanksaldo(u"1.234 EUR, saldo"), 123400);
    EXPECT_EQ(Geld::iBanksaldo(u"1.234 EUR"), 123);
    EXPECT_EQ(Geld::iBanksaldo(u"\t-.5,3"), -530);
    EXPECT_EQ(Geld::iBanksaldo(u"+ 1,5"), 0);
    EXPECT_EQ(Geld::iBanksaldo(u".-279,5"), -27950) << "a point in front of the sign goes too";
    EXPECT_EQ(Geld::iBanksaldo(u"1.2.3"), 120) << "without a comma the first point ends the whole part";
}

TEST(GeldTest, CentsAreWrittenWithTheirSeparatorAndSign) {
    const struct {
        __int128 centen;
        char scheiding;
        Geld::Teken teken;
        const char* tekst;
    } gevallen[] = {
        {0, ',', Geld::Teken::Min, "0,00"},
        {5, '.', Geld::Teken::Min, "0.05"},
        {-5, ',', Geld::Teken::Min, "-0,05"},
        {-123456, '.', Geld::Teken::Min, "-1234.56"},
        {-123456, ',', Geld::Teken::Geen, "1234,56"},
        {100000000000000, ',', Geld::Teken::Min, "1000000000000,00"},
        {std::numeric_limits<qint64>::min(), ',', Geld::Teken::Min, "-92233720368547758,08"},
        {-(__int128(1) << 126), '.', Geld::Teken::Min, "-850705917302346158658436518579420528.64"},
        // Either side of 2^64 cents, where the digits stop fitting 64 bits.
        {(__int128(1) << 64) - 1, ',', Geld::Teken::Min, "184467440737095516,15"},
        {__int128(1) << 64, ',', Geld::Teken::Min, "184467440737095516,16"},
        {-(__int128(1) << 64) - 100, '.', Geld::Teken::Geen, "184467440737095517.16"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.tekst);
        EXPECT_EQ(Geld::sTekst(g.centen, QChar::fromLatin1(g.scheiding), g.teken),
                  QString::fromLatin1(g.tekst));
        char buf[Geld::kMaxTekens];
        EXPECT_EQ(QByteArray(buf, Geld::schrijf(buf, g.centen, g.scheiding, g.teken) - buf),
                  QByteArray(g.tekst));
    }
}

TEST(GeldTest, AFixedFieldCountsThousandthsWithZerosInFront) {
    const struct {
        __int128 centen;
        int cijfers;
        const char* veld;
    } gevallen[] = {
        {123456, 15, "000000001234560"}, {-123456, 15, "000000001234560"}, {0, 15, "000000000000000"},
        {99999999999999, 15, "999999999999990"}, {100000000000000, 15, "1000000000000000"},
        {std::numeric_limits<qint64>::min(), 3, "92233720368547758080"},
        {(__int128(1) << 64) - 1, 25, "0000184467440737095516150"},
        {__int128(1) << 64, 3, "184467440737095516160"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.veld);
        EXPECT_EQ(Geld::sDuizendsten(g.centen, g.cijfers), QString::fromLatin1(g.veld));
        char buf[Geld::kMaxTekens];
        EXPECT_EQ(QByteArray(buf, Geld::schrijfDuizendsten(buf, g.centen, g.cijfers) - buf), QByteArray(g.veld));
    }
}

// Rounding to cents and the whole part are the same on either side of 2^64 units (10^-8 each), where
// the value stops fitting 64 bits.
TEST(GeldTest, CentsAndTheWholePartAtTheEdgeOfSixtyFourBits) {
    const struct {
        const char* tekst;
        Centen centen;
        const char* geheel;  // the whole part in at least two digits
        bool heleCenten;
    } gevallen[] = {
        {"184467440737.09551615", 18446744073710, "184467440737", false},  // 2^64 - 1 units
        {"184467440737.09551616", 18446744073710, "184467440737", false},  // 2^64 units
        {"-184467440737.09551616", -18446744073710, "-184467440737", false},
        {"184467440737.085", 18446744073709, "184467440737", false},  // halfway, below 2^64 units
        {"184467440737.105", 18446744073711, "184467440737", false},  // halfway, above
        {"-184467440737.10499999", -18446744073710, "-184467440737", false},
        {"184467440737.1", 18446744073710, "184467440737", true},
        {"92233720368.55", 9223372036855, "92233720368", true},           // above 2^63 units
        {"-92233720368.54775808", -9223372036855, "-92233720368", false},  // -2^63 units
        {"0.005", 1, "00", false}, {"-0.5", -50, "00", true},
        {"7", 700, "07", true}, {"-3.999", -400, "-03", false},
        {"123456789012345678901234.5", kMax, "123456789012345678901234", true},
        {"-99999999999999999999999999", -kMax, "-999999999999999999999999", true},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.tekst);
        const Conversie::Decimaal w = Conversie::Decimaal::uitPuntgetal(QString::fromLatin1(g.tekst));
        EXPECT_EQ(w.iCenten(), g.centen);
        EXPECT_EQ(w.sGeheel(2), QString::fromLatin1(g.geheel));
        EXPECT_EQ(w.bHeleCenten(), g.heleCenten);
    }
}

// A double is written as its shortest decimal form rounds, so the value it was read from comes back.
TEST(GeldTest, ADoubleIsWrittenAsItsShortestFormRounds) {
    const struct {
        double waarde;
        char scheiding;
        const char* tekst;
    } gevallen[] = {
        {1.005, '.', "1.01"}, {-2.675, ',', "-2,68"}, {-0.0, ',', "0,00"}, {-0.004, '.', "0.00"},
        {0.125, ',', "0,13"}, {1234.5, '.', "1234.50"}, {9999999999999.99, '.', "9999999999999.99"},
        {1e20, ',', "100000000000000000000,00"}, {std::numeric_limits<double>::infinity(), ',', "0,00"},
        {std::numeric_limits<double>::quiet_NaN(), '.', "0.00"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.tekst);
        EXPECT_EQ(Geld::sDoubleTekst(g.waarde, QChar::fromLatin1(g.scheiding)), QString::fromLatin1(g.tekst));
    }
    EXPECT_EQ(Geld::iDoubleCenten(1.005), 101);
    EXPECT_EQ(Geld::iDoubleCenten(-2.675), -268);
    EXPECT_EQ(Geld::iDoubleCenten(0.1 + 0.2), 30);
    EXPECT_EQ(Geld::iDoubleCenten(-0.125), -13);
    EXPECT_EQ(Geld::iDoubleCenten(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Geld::iDoubleCenten(std::numeric_limits<double>::quiet_NaN()), 0);
}

// The written text reads back as the same cents in every reading that takes a comma.
TEST(GeldTest, AWrittenAmountReadsBack) {
    for (Centen c : {Centen(0), Centen(1), Centen(-99), Centen(123456789), Centen(-99999999999999)}) {
        const QString t = Geld::sTekst(c, u',');
        EXPECT_EQ(Geld::wTabelbedrag(t).iCenten(), c) << t.toStdString();
        EXPECT_EQ(Geld::iBanksaldo(t), c) << t.toStdString();
        EXPECT_EQ(Geld::iGetyptSaldo(t), c) << t.toStdString();
        EXPECT_EQ(Geld::iStriktBedrag(t, Geld::Strikt::Saldo), c) << t.toStdString();
        EXPECT_EQ(Geld::iOrderbedrag(t), c) << t.toStdString();
    }
}

// Blanks that group thousands in an amount field go, and the table and every writer then read the
// same whole amount; a blank that groups nothing stays, and the writers refuse what is left.
TEST(GeldTest, BlanksThatGroupThousandsAreTakenOutOfAnAmountField) {
    const struct {
        const char16_t* veld;
        const char16_t* zonder;
        std::optional<Centen> bedrag;  // the writer's row amount of the field as the table holds it
    } gevallen[] = {
        {u"1\u00A0917,32", u"1917,32", 191732},
        {u"1\u202F917,32", u"1917,32", 191732},
        {u"1 917,32", u"1917,32", 191732},
        {u"12\u00A0345\u00A0678,90", u"12345678,90", 1234567890},
        {u"-1\u00A0000", u"-1000", nullopt},  // the import takes the sign off first
        {u"1\u00A0917", u"1917", 191700},
        {u"1917,32", u"1917,32", 191732},
        {u"12\u00A034,50", u"12\u00A034,50", nullopt},      // two digits after the blank
        {u"1\u00A01917,32", u"1\u00A01917,32", nullopt},    // four
        {u"EUR\u00A0917,32", u"EUR\u00A0917,32", nullopt},  // no digit in front
        {u"917,32\u00A0", u"917,32\u00A0", 91732},          // a blank at the end is trimmed
    };
    for (const auto& g : gevallen) {
        const QString veld = QString::fromUtf16(g.veld);
        SCOPED_TRACE(veld.toStdString());
        const QString zonder = Geld::sZonderGroepsspaties(veld);
        EXPECT_EQ(zonder, QString::fromUtf16(g.zonder));
        EXPECT_EQ(Geld::iStriktBedrag(zonder, Geld::Strikt::Bedrag), g.bedrag);
        if (g.bedrag) {
            EXPECT_EQ(Geld::wTabelbedrag(zonder).iCenten(), *g.bedrag);
        }
        if (zonder == veld) {
            EXPECT_EQ(zonder.constData(), veld.constData());  // no copy
        }
    }
}

// A money field of a bank file is read whole: a sign in front or behind, blanks at the ends only.
// Its field text puts a trailing minus in front and leaves anything it cannot read as it stands.
TEST(GeldTest, AMoneyFieldReadsWholeWithItsSignInFrontOrBehind) {
    const struct {
        const char16_t* tekst;
        const char16_t* veldtekst;
        std::optional<Centen> centen;
    } gevallen[] = {
        {u"1000,35-", u"-1000,35", -100035},
        {u"12.50-", u"-12.50", -1250},
        {u",5-", u"-,5", -50},
        {u" \u00A0-12,50\u202F", u"-12,50", -1250},
        {u"12,5", u"12,5", 1250},
        {u"0,125", u"0,125", 13},
        {u"", u"", 0},
        {u"\u00A0", u"", 0},
        {u"-12,50-", u"-12,50-", nullopt},
        {u"+12,50", u"+12,50", nullopt},
        {u"+12,50-", u"+12,50-", nullopt},
        {u"12,50 -", u"12,50 -", nullopt},
        {u"- 12,50", u"- 12,50", nullopt},
        {u"-1\u00A000", u"-1\u00A000", nullopt},
        {u"-12,50 7,25", u"-12,50 7,25", nullopt},
        {u"1.000,35", u"1.000,35", nullopt},
        {u"n.v.t.", u"n.v.t.", nullopt},
        {u"-", u"-", nullopt},
        {u"abc-", u"abc-", nullopt},
    };
    for (const auto& g : gevallen) {
        const QString t = QString::fromUtf16(g.tekst);
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(Geld::sVeldtekst(t), QString::fromUtf16(g.veldtekst));
        const auto w = Geld::wVeldbedrag(t);
        ASSERT_EQ(w.has_value(), g.centen.has_value());
        if (w) EXPECT_EQ(w->iCenten(), *g.centen);
    }
}
