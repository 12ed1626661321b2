// Each checker still tells a good file from a broken one: a checker that accepts everything would
// make every writer test pass.
#include "tests/support/Judges.h"

namespace {

// The directory macro is joined to "/" at compile time, so it must be a string literal. Callers
// pass a path below it, such as "mt940/good.sta".
QString fixture(const char* pad) { return QStringLiteral(KASTREL_JUDGE_FIXTURES "/") + QString::fromUtf8(pad); }

}  // namespace

// Runs keurMt940 over three files it must accept and five it must refuse, then compares the
// figures it read from two accepted ones, so a checker that merely returns the right exit code
// does not pass.
TEST(JudgesTest, Mt940CheckerReadsGoodStatementsAndRefusesBrokenOnes) {
    const struct {
        const char* bestand;
        int exitCode;
    } gevallen[] = {{"mt940/good.sta", 0},        {"mt940/de-style.sta", 0},   {"mt940/fin-envelope.sta", 0},
                    {"mt940/bad-balance.sta", 1}, {"mt940/bad-no62F.sta", 1},  {"mt940/bad-amount61.sta", 1},
                    {"mt940/bad-dcmark61.sta", 1}, {"mt940/bad-empty.sta", 2}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        const Oordeel o = keurMt940(fixture(g.bestand));
        // Two kinds of refusal are kept apart: 2 for bad-empty.sta and 1 for the other four. A
        // test for non-zero alone would not notice one turning into the other.
        EXPECT_EQ(o.exitCode, g.exitCode) << o.uitvoer.toStdString();
        // A refused file must yield no statements and an accepted one at least one, so half-read
        // figures beside a non-zero exit code fail here.
        EXPECT_EQ(o.afschriften.empty(), g.exitCode != 0);
    }
    const Oordeel goed = keurMt940(fixture("mt940/good.sta"));
    // The lines below index element 0, so a wrong count has to stop the test here.
    ASSERT_EQ(goed.afschriften.size(), 1u);
    EXPECT_EQ(goed.afschriften[0].referentie, QStringLiteral("KSTRL240102"));
    EXPECT_EQ(goed.afschriften[0].rekening, QStringLiteral("NL20INGB0001234567"));
    EXPECT_EQ(goed.afschriften[0].begin, 100000);
    EXPECT_EQ(goed.afschriften[0].eind, 107450);
    // Amounts are in hundredths with debits negative, and they tie the two balances together:
    // 100000 - 2550 + 10000 = 107450.
    EXPECT_EQ(goed.afschriften[0].bedragen, (std::vector<qint64>{-2550, 10000}));
    // A balance below zero keeps its sign, -3000 for 30.00. If no statement was read, at(0) throws
    // and the framework reports that as a failure.
    EXPECT_EQ(keurMt940(fixture("mt940/de-style.sta")).afschriften.at(0).eind, -3000);
}

TEST(JudgesTest, AqbankingReadsTheTransactionsAndRefusesBadDatesAndMissingReferences) {
    const AqbankingRead goed = judgeAqbanking(fixture("mt940/good.sta"));
    EXPECT_EQ(goed.exitCode, 0) << goed.uitvoer.toStdString();
    ASSERT_EQ(goed.transacties.size(), 2);
    // This is the movement keurMt940 gives as -2550, here as text after its date. Only the start
    // of the line is compared, so what follows the amount may vary.
    EXPECT_TRUE(goed.transacties[0].startsWith(QStringLiteral("02.01.2024\t-25.50"))) << goed.transacties[0].toStdString();
    EXPECT_TRUE(goed.transacties[1].startsWith(QStringLiteral("02.01.2024\t100.00"))) << goed.transacties[1].toStdString();

    const struct {
        const char* bestand;
        const char* melding;
    } fout[] = {{"mt940/bad-date61.sta", ""}, {"mt940/bad-noref.sta", "Missing customer reference"}};
    for (const auto& f : fout) {
        SCOPED_TRACE(f.bestand);
        const AqbankingRead a = judgeAqbanking(fixture(f.bestand));
        EXPECT_NE(a.exitCode, 0);
        EXPECT_TRUE(a.transacties.isEmpty());
        EXPECT_TRUE(a.uitvoer.contains(QString::fromUtf8(f.melding))) << a.uitvoer.toStdString();
    }
    // The first checker's blind spot that this reader covers.
    EXPECT_EQ(keurMt940(fixture("mt940/bad-date61.sta")).exitCode, 0);
}

TEST(JudgesTest, CamtSchemaIsChosenByTheNamespace) {
    const struct {
        const char* bestand;
        int exitCode;
        const char* schema;
        const char* melding;
    } gevallen[] = {
        {"camt/v02-good.xml", 0, "camt.053.001.02", "validates"},
        {"camt/v08-good.xml", 0, "camt.053.001.08", "validates"},
        {"camt/v02-bad-amount.xml", 3, "camt.053.001.02", "'25,50' is not a valid value"},
        {"camt/v02-bad-enum.xml", 3, "camt.053.001.02", "'DEBIT' is not an element of the set"},
        {"camt/v08-bad-missing.xml", 3, "camt.053.001.08", "Expected is ( {urn:iso:std:iso:20022:tech:xsd:camt.053.001.08}MsgId )"},
        {"camt/v02-bad-wellformed.xml", 1, "camt.053.001.02", "Opening and ending tag mismatch"},
        {"camt/v04-no-schema.xml", 4, "none", "camt.053.001.04"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        const CamtVerdict v = judgeCamt(fixture(g.bestand));
        // The codes separate the causes: 3 for a file that breaks its schema, 1 for one that is
        // not well formed, 4 for a namespace without a schema.
        EXPECT_EQ(v.exitCode, g.exitCode) << v.uitvoer.toStdString();
        EXPECT_EQ(v.ok(), g.exitCode == 0);
        // The schema is reported even for v02-bad-wellformed.xml, so choosing it must not depend
        // on the whole document parsing.
        EXPECT_EQ(v.schema, QString::fromUtf8(g.schema));
        // The text proves that the intended defect was found; a file refused for some other reason
        // would have the right code but fail here.
        EXPECT_TRUE(v.uitvoer.contains(QString::fromUtf8(g.melding))) << v.uitvoer.toStdString();
    }
}

TEST(JudgesTest, OfxNeedsNoErrorsAndTheExpectedTransactions) {
    const struct {
        const char* bestand;
        int verwacht;
        bool ok;
        int transacties;
        bool fouten;
    } gevallen[] = {
        {"ofx/good.ofx", 2, true, 2, false},         {"ofx/good.ofx", -1, true, 2, false},
        {"ofx/good.ofx", 3, false, 2, false},        {"ofx/bad-date.ofx", 2, false, 2, true},
        {"ofx/bad-unclosed.ofx", 2, false, 2, true}, {"ofx/bad-unknown-elem.ofx", 2, false, 2, true},
        {"ofx/bad-garbage.ofx", -1, false, 0, true},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(std::string(g.bestand) + " expecting " + std::to_string(g.verwacht));
        const OfxVerdict v = judgeOfx(fixture(g.bestand), g.verwacht);
        // Two conditions must hold together. good.ofx with 3 expected fails on the count alone,
        // and bad-date.ofx fails on its errors although its count of 2 is right. An expected count
        // of -1 waives the count but not the errors, as bad-garbage.ofx shows.
        EXPECT_EQ(v.ok, g.ok) << v.uitvoer.toStdString();
        EXPECT_EQ(v.transacties, g.transacties);
        EXPECT_EQ(v.fouten > 0, g.fouten) << v.uitvoer.toStdString();
        EXPECT_EQ(v.uitvoer.contains(QStringLiteral("LibOFX ERROR")), g.fouten);
    }
}

TEST(JudgesTest, OfxReaderGivesWhatItRead) {
    const OfxVerdict v = judgeOfx(fixture("ofx/good.ofx"), 2);
    ASSERT_TRUE(v.ok) << v.uitvoer.toStdString();
    // The balance and amounts stay text exactly as read, so "1074.50" with another number of
    // decimals would fail.
    EXPECT_EQ(v.saldo, QStringLiteral("1074.50"));
    ASSERT_EQ(v.gelezen.size(), 2u);
    EXPECT_EQ(v.gelezen[0].bedrag, QStringLiteral("-25.50"));
    EXPECT_EQ(v.gelezen[0].fitid, QStringLiteral("20240102-1"));
    EXPECT_EQ(v.gelezen[0].naam, QStringLiteral("Garage"));
    EXPECT_EQ(v.gelezen[0].memo, QStringLiteral("Huur garage januari"));
    EXPECT_EQ(v.gelezen[1].bedrag, QStringLiteral("100.00"));
    EXPECT_EQ(v.gelezen[1].naam, QStringLiteral("Jansen"));
}

TEST(JudgesTest, CodaReaderChecksBalancesTotalsAndRecordCount) {
    const CodaVerdict goed = judgeCoda(fixture("coda/good.cod"));
    ASSERT_TRUE(goed.ok) << goed.melding.toStdString();
    ASSERT_EQ(goed.afschriften.size(), 1u);
    const CodaStatement& s = goed.afschriften[0];
    EXPECT_EQ(s.rekening, QStringLiteral("BE68539007547034"));
    EXPECT_EQ(s.valuta, QStringLiteral("EUR"));
    EXPECT_EQ(s.oud, 100000);
    EXPECT_EQ(s.nieuw, 107450);
    EXPECT_EQ(s.bewegingen, 2);
    EXPECT_EQ(s.records, 6);
    EXPECT_EQ(s.credit, 10000);
    // Debits are totalled as a positive number, so the balance check is oud + credit - debet:
    // 100000 + 10000 - 2550 = 107450.
    EXPECT_EQ(s.debet, 2550);

    const struct {
        const char* bestand;
        const char* melding;
    } fout[] = {{"coda/bad-newbalance.cod", "Wrong balance"},
                {"coda/bad-recordcount.cod", "Wrong number of records"},
                {"coda/bad-version1.cod", "Unsupported version 1"}};
    for (const auto& f : fout) {
        SCOPED_TRACE(f.bestand);
        const CodaVerdict v = judgeCoda(fixture(f.bestand));
        EXPECT_FALSE(v.ok);
        // One failed control discards the whole file; no statement is handed out beside the
        // message.
        EXPECT_TRUE(v.afschriften.empty());
        EXPECT_TRUE(v.melding.contains(QString::fromUtf8(f.melding))) << v.melding.toStdString();
    }
}
