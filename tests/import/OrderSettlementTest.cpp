/*
 * Checks how BundelOrderAfrekening reduces a semicolon-separated settlement report to its header
 * plus, for an order, up to three summed lines: order total, commission total and payment. The
 * tests build report lines with line(), pass them in as a list and compare the returned list field
 * by field or as whole lines. Results also arrive through shared state: Conversie::iAantalRegels
 * holds the number of lines returned, and ErrorLog holds the complaints about lines that could not
 * be used. Loops over cases therefore call ErrorLog::Reset() before each call, or an earlier
 * case's entries would count for the next.
 */
#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "import/SpecialeFormaten.h"
#include "tests/support/KastrelTest.h"

#include <iterator>
#include <map>
#include <vector>

using SpecialeFormaten::BundelOrderAfrekening;

class OrderSettlementTest : public KastrelTest {};

namespace {

// Fifteen columns, named fN where the tests give them no role. The indexes used below count from
// zero: 4 is the order id, 10 the label, 11 the type and 13 the amount.
const QString kHeader = QStringLiteral("Date;Id;Posted;Sku;Order id;f5;f6;f7;f8;f9;Label;Type;f12;Amount;f14");

// A report line: the given fields, every other field "<tag>.<n>" so that its origin shows.
QString line(const QString& tag, const std::map<int, QString>& fields, int count = 15) {
    // With tag "a" and only field 4 set to "B", the result starts a.0;a.1;a.2;a.3;B;a.5. An output
    // line thus reveals which input line each untouched field was copied from. Entries in the map
    // at or beyond count are dropped without notice.
    QStringList f;
    for (int i = 0; i < count; ++i) {
        const auto it = fields.find(i);
        f << (it != fields.end() ? it->second : tag + u'.' + QString::number(i));
    }
    return f.join(u';');
}

// Dates and label stay filler here, so a test that checks those must use the overload with the
// map.
QString line(const QString& tag, const QString& order, const QString& type, const QString& amount) {
    return line(tag, {{4, order}, {11, type}, {13, amount}});
}

// Empty parts are kept by split, so an index in the result is the column number even when fields
// before it are empty.
QStringList fields(const QString& l) { return l.split(u';'); }

std::vector<QString> logLines() { return ErrorLog::sLogRegels.items(); }

}  // namespace

TEST_F(OrderSettlementTest, EmptyInputGivesEmptyListAndKeepsTheLineCount) {
    // 42 is a marker: finding it again afterwards proves that an empty list leaves the counter
    // alone, where a lone header sets it to 1.
    Conversie::iAantalRegels = 42;
    EXPECT_TRUE(BundelOrderAfrekening({}).isEmpty());
    EXPECT_EQ(Conversie::iAantalRegels, 42);
}

// An order that only has types outside the table yields no lines at all, and this is no error. The
// line " ;;; " has four fields, yet it counts as blank and is not logged as too short.
TEST_F(OrderSettlementTest, HeaderWithoutOrderLinesGivesTheHeaderAlone) {
    const struct {
        const char* name;
        QStringList input;
    } cases[] = {
        {"header only", {kHeader}},
        {"empty lines after it", {kHeader, QString(), QString(), QStringLiteral(" ;;; ")}},
        {"only lines of types outside the table", {kHeader, line("a", "A", "Other fee", "5.00")}},
        {"empty header", {QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, since the 1 left by the previous case would otherwise satisfy
        // the check below.
        Conversie::iAantalRegels = 42;
        ErrorLog::Reset();
        EXPECT_EQ(BundelOrderAfrekening(c.input), QStringList{c.input.first()});
        EXPECT_EQ(Conversie::iAantalRegels, 1);
        EXPECT_FALSE(ErrorLog::bFoutGelogd);
        EXPECT_TRUE(logLines().empty());
    }
}

// The amounts 10.00, -1.50 and -8.50 come from three different lines, but every expected line
// carries tag "1": all other fields are copied from the order's first line, not from the line that
// supplied the amount.
TEST_F(OrderSettlementTest, WorkedExampleGivesOrderCommissionAndPaymentLines) {
    const QStringList input = {
        kHeader,
        line("1", {{0, "D1"}, {2, "D2"}, {4, "A"}, {10, "x"}, {11, "Order amount"}, {13, "10.00"}}),
        line("2", {{0, "D3"}, {2, "D3"}, {4, "A"}, {10, "y"}, {11, "Commission"}, {13, "-1.50"}}),
        line("3", {{0, "D3"}, {2, ""}, {4, "A"}, {10, "z"}, {11, "Payment"}, {13, "-8.50"}}),
    };
    const QStringList expected = {
        kHeader,
        line("1", {{0, "D1"}, {2, "D2"}, {4, "A"}, {10, "Order incl. tax + shipping"}, {11, "Order total"}, {13, "10.00"}}),
        line("1", {{0, "D1"}, {2, "D2"}, {4, "A"}, {10, "Commission incl. tax"}, {11, "Commission total"}, {13, "-1.50"}}),
        // The payment line keeps the first line's own label and type; its date field takes field 0.
        line("1", {{0, "D1"}, {2, "D1"}, {4, "A"}, {10, "x"}, {11, "Order amount"}, {13, "-8.50"}}),
    };
    EXPECT_EQ(BundelOrderAfrekening(input), expected);
    EXPECT_EQ(Conversie::iAantalRegels, 4);
    EXPECT_FALSE(ErrorLog::bFoutGelogd);
}

// Amounts are summed per group and written with two decimals and a point, whatever notation came
// in. A group whose sum is zero gives no line, so 0.1 + 0.2 - 0.3 must be exactly zero; a binary
// floating-point sum would leave a tiny remainder and could produce a line.
TEST_F(OrderSettlementTest, SumsEachTotalInExactCents) {
    struct Entry {
        const char* type;
        const char* amount;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        // A null here covers both a group without entries and one whose entries cancel out,
        // because the output is the same.
        const char* order;  // nullptr: no such line
        const char* commission;
        const char* payment;
    };
    // In the second case 1 + 2 + 3 + 4 = 10 and the refunds take off 1.00, which leaves 9.00. The
    // last case reaches 10^17 cents, more than a double can count in single steps, so the final
    // cent only survives in integer or decimal arithmetic.
    const Case cases[] = {
        {"order amount and shipping", {{"Order amount", "10.00"}, {"Shipping charges", "2.50"}}, "12.50", nullptr, nullptr},
        {"all order types join the order total",
         {{"Order amount", "1"}, {"Order amount tax", "2"}, {"Shipping charges", "3"}, {"Shipping tax", "4"},
          {"Order amount refund", "-0.10"}, {"Order amount tax refund", "-0.20"}, {"Shipping charge refund", "-0.30"},
          {"Shipping tax refund", "-0.40"}},
         "9.00", nullptr, nullptr},
        {"all commission types join the commission total",
         {{"Commission", "-2"}, {"Commission tax", "-0.42"}, {"Commission refund", "1"}, {"Commission tax refund", "0.21"}},
         nullptr, "-1.21", nullptr},
        {"refund cancels the order", {{"Order amount", "10.00"}, {"Order amount refund", "-10.00"}}, nullptr, nullptr, nullptr},
        {"a tenth and two tenths", {{"Order amount", "0.1"}, {"Order amount tax", "0.2"}}, "0.30", nullptr, nullptr},
        {"tenths that cancel", {{"Order amount", "0.1"}, {"Order amount tax", "0.2"}, {"Order amount refund", "-0.3"}},
         nullptr, nullptr, nullptr},
        {"decimal comma", {{"Order amount", "12,50"}}, "12.50", nullptr, nullptr},
        {"one decimal", {{"Payment", "-1.5"}}, nullptr, nullptr, "-1.50"},
        {"negative commission", {{"Commission", "-1.20"}}, nullptr, "-1.20", nullptr},
        {"positive commission carries no sign", {{"Commission", "1.2"}}, nullptr, "1.20", nullptr},
        {"plus sign and blanks", {{"Payment", " +7.05 "}}, nullptr, nullptr, "7.05"},
        {"thousands point with decimal comma", {{"Order amount", "1.234,56"}}, "1234.56", nullptr, nullptr},
        {"thousands comma with decimal point", {{"Order amount", "-1,234,567.8"}}, "-1234567.80", nullptr, nullptr},
        {"small negative", {{"Commission", "-0.05"}}, nullptr, "-0.05", nullptr},
        {"zero amount", {{"Order amount", "-0.00"}}, nullptr, nullptr, nullptr},
        {"type in other letter case", {{"ORDER AMOUNT", "3.00"}, {"commission TAX", "-1"}}, "3.00", "-1.00", nullptr},
        {"type with a blank or quotes does not count",
         {{" Order amount", "3.00"}, {"\"Payment\"", "3.00"}, {"Commission ", "3.00"}}, nullptr, nullptr, nullptr},
        {"large amounts", {{"Payment", "999999999999999.99"}, {"Payment", "0.01"}}, nullptr, nullptr, "1000000000000000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLog::Reset();
        QStringList input = {kHeader};
        // The list already holds the header, so its size numbers the entries from 1 and the first
        // is tagged L1. That line is the template for every expected line below.
        for (const Entry& e : c.entries)
            input << line(QStringLiteral("L%1").arg(input.size()), QStringLiteral("A"), QString::fromUtf8(e.type),
                          QString::fromUtf8(e.amount));

        const QStringList out = BundelOrderAfrekening(input);
        QStringList expected = {kHeader};
        if (c.order) expected << line("L1", {{4, "A"}, {10, "Order incl. tax + shipping"}, {11, "Order total"}, {13, c.order}});
        if (c.commission)
            expected << line("L1", {{4, "A"}, {10, "Commission incl. tax"}, {11, "Commission total"}, {13, c.commission}});
        if (c.payment) {
            // The payment line is derived from the input itself because its type is whatever the
            // first entry had, in the original spelling.
            QStringList f = fields(input[1]);
            f[2] = f[0];
            f[13] = QString::fromUtf8(c.payment);
            expected << f.join(u';');
        }
        EXPECT_EQ(out, expected);
        EXPECT_EQ(Conversie::iAantalRegels, expected.size());
        EXPECT_FALSE(ErrorLog::bFoutGelogd);
    }
}

TEST_F(OrderSettlementTest, UnreadableAmountIsLoggedAndNotSummed) {
    // Some of these sit close to accepted forms: "1.234" has three decimals and no decimal comma,
    // while "1.234,56" is read. The long number has sixteen digits before the point; fifteen are
    // accepted above, and a sum may still grow to sixteen.
    const char* amounts[] = {"", " ", "abc", "12.505", "1.234", "12.", ".5", "-", "1e3", "12,5x", "--1", "1.2.3",
                             "12 50", "1,23,4.00", "1.234.56", "\"12.50\"", "1234567890123456.00", "€5"};
    for (const char* amount : amounts) {
        SCOPED_TRACE(amount);
        ErrorLog::Reset();
        const QStringList input = {
            kHeader,
            line("a", "B", "Commission", "-1.00"),
            line("b", "B", "Commission", QString::fromUtf8(amount)),
            line("c", "B", "Commission tax", "-0.21"),
        };
        const QStringList out = BundelOrderAfrekening(input);
        ASSERT_EQ(out.size(), 2);
        EXPECT_EQ(fields(out[1])[13], QStringLiteral("-1.21"));
        EXPECT_TRUE(ErrorLog::bFoutGelogd);
        ASSERT_EQ(logLines().size(), 1u);
        const QString log = logLines()[0];
        EXPECT_TRUE(log.contains(QStringLiteral("regel 3"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("\"B\""))) << log.toStdString();
    }
}

// A line whose amount is refused leaves nothing behind for its order: the filler in the result
// must come from "good", although "bad" names the same order earlier.
TEST_F(OrderSettlementTest, RejectedLineDoesNotBecomeTheTemplate) {
    const QStringList input = {
        kHeader,
        line("bad", "A", "Order amount", "ten"),
        line("good", "A", "Order amount", "10.00"),
    };
    const QStringList out = BundelOrderAfrekening(input);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[1], line("good", {{4, "A"}, {10, "Order incl. tax + shipping"}, {11, "Order total"}, {13, "10.00"}}));
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(OrderSettlementTest, AmountOfATypeOutsideTheTableIsNotRead) {
    const QStringList input = {
        kHeader,
        line("first", "A", "Transfer", "n/a"),  // registers the order and is its template
        line("second", "A", "Payment", "5.00"),
    };
    const QStringList out = BundelOrderAfrekening(input);
    ASSERT_EQ(out.size(), 2);
    // Contrast with the rejected line above: an unlisted type does supply the template, so
    // "Transfer" ends up as the type of the payment line, and its "n/a" is replaced by 5.00
    // without being logged.
    QStringList f = fields(line("first", "A", "Transfer", "5.00"));
    f[2] = f[0];
    EXPECT_EQ(out[1], f.join(u';'));
    EXPECT_FALSE(ErrorLog::bFoutGelogd);
}

TEST_F(OrderSettlementTest, OrdersFollowTheirFirstAppearance) {
    const QStringList input = {
        kHeader,
        line("1", "B", "Order amount", "1.00"),
        line("2", "A", "Order amount", "2.00"),
        line("3", "a", "Order amount", "3.00"),  // ids are case-sensitive: a second order
        line("4", "", "Order amount", "4.00"),   // the empty id is an order of its own
        line("5", "B", "Payment", "5.00"),
        line("6", "A", "Order amount", "6.00"),
        line("7", "", "Commission", "-0.40"),
        line("8", " B", "Order amount", "8.00"),  // whole texts: not order B
    };
    const QStringList out = BundelOrderAfrekening(input);
    // Lines are grouped per order at its first appearance: the payment for B on the fifth line
    // comes out right after B's order total, ahead of A. A adds up to 2.00 + 6.00 = 8.00. B's
    // payment shows type "Order amount" because that is the type of its first line.
    const struct {
        const char* order;
        const char* type;
        const char* amount;
    } expected[] = {
        {"B", "Order total", "1.00"},  {"B", "Order amount", "5.00"}, {"A", "Order total", "8.00"},
        {"a", "Order total", "3.00"},  {"", "Order total", "4.00"},   {"", "Commission total", "-0.40"},
        {" B", "Order total", "8.00"},
    };
    ASSERT_EQ(out.size(), qsizetype(std::size(expected)) + 1);
    EXPECT_EQ(Conversie::iAantalRegels, out.size());
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const QStringList f = fields(out[qsizetype(i) + 1]);
        EXPECT_EQ(f[4], QString::fromUtf8(expected[i].order));
        EXPECT_EQ(f[11], QString::fromUtf8(expected[i].type));
        EXPECT_EQ(f[13], QString::fromUtf8(expected[i].amount));
    }
}

TEST_F(OrderSettlementTest, LinesNeedFifteenFieldsAndKeepAllOfTheirFields) {
    // Fourteen fields already include the amount at index 13, and still the line is refused; the
    // limit is on the count, not on the fields being present. With twenty, fields 15 to 19 must
    // come back unchanged.
    const struct {
        const char* name;
        int count;
        bool used;
    } cases[] = {{"14 fields", 14, false}, {"15 fields", 15, true}, {"20 fields", 20, true}, {"2 fields", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLog::Reset();
        // line() would drop the amount at such a small count, so the short case uses a literal
        // that has visible content.
        const QString in = c.count > 13 ? line("x", {{4, "A"}, {11, "Order amount"}, {13, "2.00"}}, c.count)
                                        : QStringLiteral("Total;2.00");
        const QStringList out = BundelOrderAfrekening({kHeader, QString(), in, QStringLiteral(";;")});
        if (c.used) {
            ASSERT_EQ(out.size(), 2);
            EXPECT_EQ(out[1], line("x", {{4, "A"}, {10, "Order incl. tax + shipping"}, {11, "Order total"}, {13, "2.00"}},
                                   c.count));
            EXPECT_FALSE(ErrorLog::bFoutGelogd);
        } else {
            EXPECT_EQ(out, QStringList{kHeader});
            // A short line with content is reported once, with its line number; blank lines are not.
            EXPECT_TRUE(ErrorLog::bFoutGelogd);
            ASSERT_EQ(logLines().size(), 1u);
            EXPECT_TRUE(logLines()[0].contains(QStringLiteral("regel 3"))) << logLines()[0].toStdString();
        }
    }
}
