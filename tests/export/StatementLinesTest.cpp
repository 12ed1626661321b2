/*
 * Checks the way from the transaction table to the text of a bank statement for Moneybird. Rows go
 * into column arrays shared by the whole program and counted from 1, BouwAfschriftregels sorts
 * them and turns them into a list of BankStatementLine, and sFinancialStatementJson writes that
 * list as JSON. The row count has to be set before the lines are built, and a test that fills the
 * table again resets it first. Separate cases cover cutting text to a byte limit, writing amounts
 * and reading a listing of ids and names.
 */
#include "export/BankStatementLine.h"
#include "export/MoneybirdJson.h"

#include "core/Conversie.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"
#include "tests/support/KastrelTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Conversie;

namespace {

// Overwrites every column of row i, so a default argument empties that field. It leaves
// iAantalTransacties alone: the caller sets the count, or the new rows fall outside the table.
void setRow(int i, const char* datum, const char* bedrag, const char* dc, const char* naam = "",
            const char* omschr = "", const char* tegrek = "", const char* rente = "") {
    sDatum.set(i, QString::fromUtf8(datum));
    ZetBedragEnTeken(i, QString::fromUtf8(bedrag), QString::fromUtf8(dc));
    sNaam.set(i, QString::fromUtf8(naam));
    sOmschr.set(i, QString::fromUtf8(omschr));
    sTegrek.set(i, QString::fromUtf8(tegrek));
    sRenteDatum.set(i, QString::fromUtf8(rente));
}

}  // namespace

class StatementLinesTest : public KastrelTest {};

TEST_F(StatementLinesTest, TextFieldsKeepTheStartThatFitsWithoutSplittingACharacter) {
    struct Case {
        QString in;
        qsizetype bytes;
        QString out;
    };
    const QString euro = QStringLiteral("\u20ac");      // three bytes
    const QString emoji = QStringLiteral("\U0001F600");  // four bytes, two UTF-16 units
    // The limit counts UTF-8 bytes, and a character that would cross it is dropped whole. Nine
    // letters and a euro sign are 12 bytes: at a limit of 10 only one byte of the sign would fit,
    // so the nine letters remain. Seven letters and the sign are exactly 10 and stay.
    const Case cases[] = {
        {QString(250, u'a'), 200, QString(200, u'a')},
        {QStringLiteral("kort"), 10, QStringLiteral("kort")},
        {QString(), 10, QString()},
        {QString(9, u'a') + euro, 10, QString(9, u'a')},
        {QString(7, u'a') + euro, 10, QString(7, u'a') + euro},
        {QString(8, u'a') + emoji, 10, QString(8, u'a')},
        {QString(6, u'a') + emoji + u'b', 10, QString(6, u'a') + emoji},
        {QStringLiteral("\u00e9\u00e9\u00e9"), 5, QStringLiteral("\u00e9\u00e9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        const QString cut = sKnipUtf8(c.in, c.bytes);
        EXPECT_EQ(cut, c.out);
        EXPECT_LE(cut.toUtf8().size(), c.bytes);
    }

    // Each field carries its own limit. The date keeps ten bytes, which drops the time part. The
    // other inputs are ASCII, so size(), which counts UTF-16 units, equals the number of bytes
    // here.
    BankStatementLine line;
    line.sDatum = QStringLiteral("2024-01-31T00:00");
    line.sTegrek = QString(50, u'1');
    line.sOmschr = QString(250, u'o');
    line.sNaam = QString(150, u'n');
    EXPECT_EQ(line.sDatum.text(), QStringLiteral("2024-01-31"));
    EXPECT_EQ(line.sTegrek.text().size(), 40);
    EXPECT_EQ(line.sOmschr.text().size(), 200);
    EXPECT_EQ(line.sNaam.text().size(), 100);
}

TEST_F(StatementLinesTest, AmountsHaveTwoDecimalsAndAPoint) {
    // A value that rounds to zero loses its minus sign. 1e20 has to come out in full digits
    // without an exponent, and its number of cents, 1e22, is more than a 64-bit integer can hold.
    const std::pair<double, const char*> cases[] = {
        {-12.5, "-12.50"}, {1250, "1250.00"}, {0, "0.00"},      {-0.0, "0.00"},
        {0.5, "0.50"},     {-0.001, "0.00"},  {1234567.891, "1234567.89"}, {-1234.56, "-1234.56"},
        // Rounded as written, not as the nearest double (1.00499999...) would round.
        {1.005, "1.01"},   {-2.675, "-2.68"}, {1e20, "100000000000000000000.00"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(sBedragTekst(value), QString::fromLatin1(text)) << value;
}

TEST_F(StatementLinesTest, RowsBecomeLinesInDateOrderWithSignedAmounts) {
    // The rows are entered out of date order, and rows 3 and 4 share a date: they must come out in
    // the order they were entered.
    setRow(1, "240105", "1234,56", "C", "Jansen", "Factuur 12", "NL91ABNA0417164300");
    setRow(2, "240101", "1234,56", "D", "", "Eerste", "", "231231");
    setRow(3, "240131", "12.50", "c", "", "Punt", "NL20INGB0001234567");
    setRow(4, "240131", "0,00", "D");
    iAantalTransacties = 4;

    QList<BankStatementLine> lines;
    ASSERT_TRUE(BouwAfschriftregels(lines));
    ASSERT_EQ(lines.size(), 4);
    struct Expected {
        const char* datum;
        double bedrag;
        const char* naam;
        const char* omschr;
        const char* tegrek;
    };
    const Expected expected[] = {
        {"2024-01-01", -1234.56, "", "Eerste", ""},
        {"2024-01-05", 1234.56, "Jansen", "Factuur 12", "NL91ABNA0417164300"},
        // A mark in either case, as in the list of transactions.
        {"2024-01-31", 12.5, "", "Punt", "NL20INGB0001234567"},
        {"2024-01-31", 0, "", "", ""},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lines[k].sDatum.text(), QString::fromLatin1(expected[k].datum));
        EXPECT_DOUBLE_EQ(lines[k].dBedrag, expected[k].bedrag);
        EXPECT_EQ(lines[k].sNaam.text(), QString::fromUtf8(expected[k].naam));
        EXPECT_EQ(lines[k].sOmschr.text(), QString::fromUtf8(expected[k].omschr));
        EXPECT_EQ(lines[k].sTegrek.text(), QString::fromUtf8(expected[k].tegrek));
    }
    // EXPECT_DOUBLE_EQ takes -0.0 and 0 as equal. Only the text shows that a zero amount marked D
    // gets no minus sign.
    EXPECT_EQ(sBedragTekst(lines[3].dBedrag), QStringLiteral("0.00"));
    // The table stays sorted; empty value dates took the booking date, a given one stays.
    EXPECT_EQ(sDatum[1], QStringLiteral("240101"));
    // This date was given with row 2, which the sort moved to row 1: the value date has to move
    // along with its row.
    EXPECT_EQ(sRenteDatum[1], QStringLiteral("231231"));
    EXPECT_EQ(sRenteDatum[2], QStringLiteral("240105"));
    EXPECT_EQ(sRenteDatum[4], QStringLiteral("240131"));
}

// A row no statement takes (its amount or its mark, by the row check of every writer) stops the
// statement lines too.
TEST_F(StatementLinesTest, AnAmountThatIsNoNumberStopsTheStatement) {
    const std::pair<const char*, const char*> slecht[] = {
        {"", "C"},    {"1.234,56", "C"}, {"12,5x", "C"}, {"inf", "C"},     {"1e5", "C"},
        {"nan", "C"}, {"-", "C"},        {",", "C"},     {"99999999999999,99", "C"},
        // A sign, or more than twelve whole digits, is no row amount.
        {"-0,125", "D"}, {"+5", "D"}, {"9999999999999,99", "C"}, {"00000000000001234567890123,4", "D"},
        // A mark neither D nor C.
        {"1,00", ""}, {"1,00", "X"},
    };
    for (const auto& [bad, dc] : slecht) {
        SCOPED_TRACE(std::string(bad) + " " + dc);
        Conversie::ResetState();
        // The good row has the earlier date, so the bad one is row 2 both before and after sorting
        // and the reported number can mean only one row.
        setRow(1, "240101", "1,00", "C");
        setRow(2, "240102", bad, dc);
        iAantalTransacties = 2;
        QList<BankStatementLine> lines;
        // Rows count from 1, so a 2 afterwards can only have come from the call.
        int row = 0;
        EXPECT_FALSE(BouwAfschriftregels(lines, &row));
        EXPECT_EQ(row, 2);
        // Every row still has its value date.
        EXPECT_EQ(sRenteDatum[2], QStringLiteral("240102"));
    }
}

TEST_F(StatementLinesTest, EveryAmountIsSentAsTheTableHoldsItRoundedToTheCent) {
    struct Case {
        const char* bedrag;
        const char* dc;
        const char* verzonden;
    };
    // Halves round away from zero: 0,125 is exact as a double and still becomes 0.13, where
    // rounding to even would give 0.12. A leading space, leading zeros and a missing part on one
    // side of the separator are accepted.
    const Case cases[] = {
        {"1,005", "C", "1.01"},       {"0,125", "D", "-0.13"},  {" 5", "D", "-5.00"},
        {".5", "C", "0.50"},          {"5.", "C", "5.00"},      {"0012,345", "c", "12.35"},
        {"1234.56", "C", "1234.56"},  {"999999999999,99", "d", "-999999999999.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bedrag);
        Conversie::ResetState();
        setRow(1, "240101", c.bedrag, c.dc);
        iAantalTransacties = 1;
        QList<BankStatementLine> lines;
        ASSERT_TRUE(BouwAfschriftregels(lines));
        EXPECT_EQ(sBedragTekst(lines[0].dBedrag), QString::fromLatin1(c.verzonden));
    }
}

TEST_F(StatementLinesTest, TheStatementBodyHoldsEveryLineInListOrder) {
    QList<BankStatementLine> lines(3);
    lines[0].sDatum = QStringLiteral("2024-01-01");
    lines[0].dBedrag = -12.5;
    // A quote, a line break and a backslash all need escaping in JSON. This line also has no
    // contra account or name, and the expected body leaves those members out.
    lines[0].sOmschr = QStringLiteral("Huur \"jan\"\n\\");
    lines[1].sDatum = QStringLiteral("2024-01-02");
    lines[1].dBedrag = 1250;
    lines[1].sOmschr = QStringLiteral("Omzet");
    lines[1].sTegrek = QStringLiteral("NL91ABNA0417164300");
    lines[2].sDatum = QStringLiteral("2024-01-03");
    lines[2].dBedrag = -0.0;
    lines[2].sOmschr = QStringLiteral("Caf\u00e9");
    lines[2].sTegrek = QStringLiteral("NL20INGB0001234567");
    lines[2].sNaam = QStringLiteral("De \u00c9\u00e9n");

    const QByteArray body = sFinancialStatementJson(QStringLiteral("00041"), QStringLiteral("4711"), lines);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << body.toStdString();
    const QJsonObject expected = QJsonDocument::fromJson(QStringLiteral(R"({"financial_statement":{
        "reference":"00041","financial_account_id":"4711","financial_mutations_attributes":{
        "1":{"date":"2024-01-01","amount":"-12.50","message":"Huur \"jan\"\n\\"},
        "2":{"date":"2024-01-02","amount":"1250.00","message":"Omzet","contra_account_number":"NL91ABNA0417164300"},
        "3":{"date":"2024-01-03","amount":"0.00","message":"Caf\u00e9","contra_account_number":"NL20INGB0001234567",
             "contra_account_name":"De \u00c9\u00e9n"}}}})").toUtf8()).object();
    // QJsonObject does not keep the order of the text, so this compares content only. The order is
    // checked on the bytes below.
    EXPECT_EQ(doc.object(), expected);
    // The lines stand in list order in the text too.
    EXPECT_LT(body.indexOf("\"1\":"), body.indexOf("\"2\":"));
    EXPECT_LT(body.indexOf("\"2\":"), body.indexOf("\"3\":"));

    // Without lines the mutations are still present, as an empty object.
    EXPECT_EQ(QJsonDocument::fromJson(sFinancialStatementJson({}, {}, {})).object(),
              QJsonDocument::fromJson(R"({"financial_statement":{"reference":"","financial_account_id":"",
                  "financial_mutations_attributes":{}}})").object());
}

TEST_F(StatementLinesTest, TwelveLinesAreKeyedOneToTwelveInOrder) {
    QList<BankStatementLine> lines(12);
    // Each message equals the key its line should get, so a shifted or swapped line shows up.
    for (int k = 0; k < 12; ++k) lines[k].sOmschr = QString::number(k + 1);
    const QJsonObject m = QJsonDocument::fromJson(sFinancialStatementJson({}, {}, lines))
                              .object()[QStringLiteral("financial_statement")][QStringLiteral("financial_mutations_attributes")]
                              .toObject();
    ASSERT_EQ(m.size(), 12);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(m[QString::number(k)][QStringLiteral("message")].toString(), QString::number(k));
    const QByteArray body = sFinancialStatementJson({}, {}, lines);
    // Sorted as text, "10" would come before "9". The colon in the pattern makes it match the key
    // and not the message with the same digits.
    EXPECT_LT(body.indexOf("\"9\":"), body.indexOf("\"10\":"));
}

TEST_F(StatementLinesTest, ListingAnswers) {
    struct Case {
        const char* body;
        bool ok;
        QList<std::pair<QString, QString>> entries;
    };
    // A repeated id gives one entry with the later name. The long numeric id lies beyond 2^53, so
    // reading it through a double would change its last digits. JSON that is not a list gives no
    // entries but is accepted, elements that are no object or lack an id are skipped, and text
    // that is not JSON is refused.
    const Case cases[] = {
        {R"([{"id":"1","name":"Eerste BV"},{"id":"2","name":"Tweede BV"}])", true, {{"1", "Eerste BV"}, {"2", "Tweede BV"}}},
        {R"([{"id":"1","name":"Oud"},{"id":"2","name":"B"},{"id":"1","name":"Nieuw"}])", true, {{"1", "Nieuw"}, {"2", "B"}}},
        {R"([{"id":123456789012345678,"name":"Groot"}])", true, {{"123456789012345678", "Groot"}}},
        {"[]", true, {}},
        {R"({"error":"something else"})", true, {}},
        {R"([1,"x",{"name":"zonder id"},{"id":"9","name":"ok"}])", true, {{"9", "ok"}}},
        {"<html>error page</html>", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        TextMap map;
        QString error;
        EXPECT_EQ(LeesMoneybirdLijst(c.body, QStringLiteral("name"), map, error), c.ok);
        // An error text is there exactly when the answer is refused.
        EXPECT_EQ(error.isEmpty(), c.ok);
        QList<std::pair<QString, QString>> got;
        for (const TextMap::Entry& e : map) got.append({e.key, e.value});
        EXPECT_EQ(got, c.entries);
    }
}
