// The group header and the statement head of every variant: identification, account, balances and
// the transactions summary.
#include "tests/writers/CamtTestSupport.h"

using namespace Conversie;

class CamtStatementTest : public CamtTest {
  protected:
    // Every balance group of the lines as "code amount indicator date".
    static QStringList balansen(const QStringList& r) {
        // Walks the balance groups by number until groep returns an empty list. The first one of
        // variant 1 becomes "PRCD 100.00 CRDT 2024-02-29" in the test of the balance groups.
        QStringList uit;
        for (int n = 0;; ++n) {
            const QStringList g = groep(r, QStringLiteral("<Bal>"), n);
            if (g.isEmpty()) return uit;
            QString bedrag = waarden(g, QStringLiteral("Amt")).value(0);
            // The amount stands in a tag with an attribute, so it is cut out by length: 15
            // characters for the opening tag with EUR, 6 for the closing one. Another currency is
            // not matched here and leaves what waarden gave.
            for (const QString& regel : g)
                if (regel.trimmed().startsWith(u"<Amt Ccy=\"EUR\">"))
                    bedrag = regel.trimmed().mid(15).chopped(6);
            // Values are joined with commas, so a group holding two codes or dates would show up
            // in the string instead of being passed over.
            uit.append(waarden(g, QStringLiteral("Cd")).join(u',') + u' ' + bedrag + u' ' +
                       waarden(g, QStringLiteral("CdtDbtInd")).join(u',') + u' ' +
                       waarden(g, QStringLiteral("Dt")).join(u','));
        }
    }
};

// Compares the whole header, so the order of elements counts as well as their values. The
// identifications contain the fixed creation time 2024-03-05 14:07:09, each in the form of its
// variant.
TEST_F(CamtStatementTest, GroupHeaderPerVariant) {
    const struct {
        int variant;
        // In variants 2 and 5 the identification opens with the end of the own account
        // NL02ABCD0123456789: the last ten characters in variant 2, and in variant 5 the eleven
        // that still fit once date, time and number have taken their share of 35.
        QStringList regels;
    } gevallen[] = {
        {1, ingesprongen({"2<GrpHdr>", "3<MsgId>202403050000000_20240305140709000</MsgId>",
                          "3<CreDtTm>2024-03-05T14:07:09.000+01:00</CreDtTm>", "2</GrpHdr>"})},
        {2, ingesprongen({"2<GrpHdr>", "3<MsgId>0123456789.2024-03-05.140709000001</MsgId>",
                          "3<CreDtTm>2024-03-05T14:07:09.000+01:00</CreDtTm>", "3<MsgPgntn>",
                          "4<PgNb>1</PgNb>", "4<LastPgInd>true</LastPgInd>", "3</MsgPgntn>", "2</GrpHdr>"})},
        {3, ingesprongen({"2<GrpHdr>", "3<MsgId>CAMT053PRO20240305140709000001</MsgId>",
                          "3<CreDtTm>2024-03-05T14:07:09.000+01:00</CreDtTm>", "2</GrpHdr>"})},
        {5, ingesprongen({"2<GrpHdr>", "3<MsgId>D0123456789-2024-03-05-140709000001</MsgId>",
                          "3<CreDtTm>2024-03-05T14:07:09.000+01:00</CreDtTm>", "2</GrpHdr>"})},
        {6, ingesprongen({"2<GrpHdr>", "3<MsgId>20240305140709000000000</MsgId>",
                          "3<CreDtTm>2024-03-05T14:07:09.000+01:00</CreDtTm>", "3<MsgPgntn>",
                          "4<PgNb>1</PgNb>", "4<LastPgInd>true</LastPgInd>", "3</MsgPgntn>",
                          "3<AddtlInf>SPS/2.0/PROD</AddtlInf>", "2</GrpHdr>"})},
        {7, ingesprongen({"2<GrpHdr>", "3<MsgId>TRIODOS/NL/20240305140709000001</MsgId>",
                          "3<CreDtTm>2024-03-05T14:07:09.000+01:00</CreDtTm>", "2</GrpHdr>"})},
    };
    tabel({{"240301", "C", "1"}});
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.variant);
        const QStringList r = regels(schrijf(g.variant));
        EXPECT_EQ(groep(r, QStringLiteral("<GrpHdr>")), g.regels);
        EXPECT_EQ(r.indexOf(g.regels.first()), 3);  // right after <BkToCstmrStmt>
    }
}

TEST_F(CamtStatementTest, MessageIdentificationFieldsAreZeroPadded) {
    // Month, day, hour, minute and second have one digit each, so a missing zero would show in any
    // of them: 9:05:03 on 1 February must read 20250201090503.
    const QDateTime nu(QDate(2025, 2, 1), QTime(9, 5, 3), QTimeZone(3600));
    tabel({{"250201", "C", "1"}});
    EXPECT_EQ(waarden(regels(schrijf(6, "a.xml", nu)), QStringLiteral("MsgId")),
              QStringList{u8("20250201090503000000000")});
    EXPECT_EQ(waarden(regels(schrijf(1, "a.xml", nu)), QStringLiteral("MsgId")),
              QStringList{u8("202502010000000_20250201090503000")});
    // A shorter account goes in as it is: seven characters, not padded to the ten that variant 2
    // takes from a longer one.
    sBankrekening = QStringLiteral("1234567");
    EXPECT_EQ(waarden(regels(schrijf(2, "a.xml", nu)), QStringLiteral("MsgId")),
              QStringList{u8("1234567.2025-02-01.090503000001")});
}

TEST_F(CamtStatementTest, StatementHeadPerVariant) {
    // Variants 5 and 7 take the servicer from this table; variants 1 and 2 are expected to show
    // another BIC for the same account.
    settings.bics.insert(QStringLiteral("NL02ABCD0123456789"), QStringLiteral("ABCDNL2A"));
    // The check digits of this account do not hold (the remainder modulo 97 is 81 instead of 1),
    // and it is expected as an other identification, not as an IBAN.
    const QStringList id =
        ingesprongen({"4<Id>", "5<Othr>", "6<Id>NL02ABCD0123456789</Id>", "5</Othr>", "4</Id>"});
    // The period runs from the start of the first booking day to the last second of the last one:
    // the rows below are of 1 and 5 March.
    const QStringList periode = ingesprongen({"3<FrToDt>", "4<FrDtTm>2024-03-01T00:00:00</FrDtTm>",
                                              "4<ToDtTm>2024-03-05T23:59:59</ToDtTm>", "3</FrToDt>"});
    const QString tijd = ingesprongen({"3<CreDtTm>2024-03-05T14:07:09.000+01:00</CreDtTm>"})[0];
    const auto svcr = [](const char* bic) {
        return ingesprongen({"4<Svcr>", "5<FinInstnId>"}) +
               QStringList{u8("\t\t\t\t\t\t<BIC>%1</BIC>").arg(u8(bic))} +
               ingesprongen({"5</FinInstnId>", "4</Svcr>"});
    };
    const struct {
        int variant;
        QStringList regels;
    } gevallen[] = {
        {1, ingesprongen({"2<Stmt>", "3<Id>202403051407090130000001</Id>"}) + QStringList{tijd} + periode +
                ingesprongen({"3<Acct>"}) + id +
                ingesprongen({"4<Tp>", "5<Cd>CACC</Cd>", "4</Tp>", "4<Ccy>EUR</Ccy>"}) + svcr("INGBNL2A") +
                ingesprongen({"3</Acct>"})},
        {2, ingesprongen({"2<Stmt>", "3<Id>0123456789.2024-03-05</Id>",
                          "3<ElctrncSeqNb>000000000000000001</ElctrncSeqNb>"}) +
                QStringList{tijd} + ingesprongen({"3<Acct>"}) + id + ingesprongen({"4<Ccy>EUR</Ccy>"}) +
                svcr("ABNANL2A") + ingesprongen({"3</Acct>"})},
        {3, ingesprongen(
                {"2<Stmt>", "3<Id>CAMT05300000000000000001</Id>", "3<ElctrncSeqNb>00001</ElctrncSeqNb>"}) +
                QStringList{tijd} + ingesprongen({"3<Acct>"}) + id +
                ingesprongen({"4<Ccy>EUR</Ccy>", "4<Nm>company name</Nm>", "3</Acct>"})},
        {5, ingesprongen(
                {"2<Stmt>", "3<Id>NL02ABCD0123456789-2024-03-05</Id>", "3<ElctrncSeqNb>1</ElctrncSeqNb>"}) +
                QStringList{tijd} + ingesprongen({"3<Acct>"}) + id + ingesprongen({"4<Ccy>EUR</Ccy>"}) +
                svcr("ABCDNL2A") + ingesprongen({"3</Acct>"})},
        {6,
         ingesprongen({"2<Stmt>", "3<Id>20240305140709000000001</Id>", "3<ElctrncSeqNb>001</ElctrncSeqNb>"}) +
             QStringList{tijd} + periode + ingesprongen({"3<Acct>"}) + id +
             ingesprongen({"4<Ccy>EUR</Ccy>", "4<Ownr>", "5<Nm>company name</Nm>", "4</Ownr>", "3</Acct>"})},
        {7, ingesprongen({"2<Stmt>", "3<Id>2024030514070/1</Id>", "3<LglSeqNb>1</LglSeqNb>"}) +
                QStringList{tijd} + periode + ingesprongen({"3<Acct>"}) + id +
                ingesprongen({"4<Ccy>EUR</Ccy>", "4<Nm>company name</Nm>"}) + svcr("ABCDNL2A") +
                ingesprongen({"3</Acct>"})},
    };
    tabel({{"240301", "C", "1"}, {"240305", "D", "2"}});
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.variant);
        const QStringList r = regels(schrijf(g.variant));
        // Compared as one block up to the end of the account, since the schema fixes the order of
        // these elements and not just their presence.
        EXPECT_EQ(stuk(r, QStringLiteral("<Stmt>"), QStringLiteral("</Acct>")), g.regels);
        EXPECT_EQ(r.indexOf(g.regels.first()), r.indexOf(ingesprongen({"2</GrpHdr>"})[0]) + 1);
    }
}

// Checks three uses of the own account side by side: the account element, the message
// identification and the statement identification, which do not shorten it in the same way.
TEST_F(CamtStatementTest, OwnAccountAsIbanOrOtherIdentification) {
    const struct {
        const char* rekening;
        int variant;
        // Spaces go and letters become capitals in an IBAN. An account of 40 characters keeps its
        // first 34 in the account element, but the identifications are built from the full text
        // and keep their last 35, so date, time and number survive.
        QStringList id;
        // The limit of 35 counts characters before escaping: the account with markup characters is
        // 9 long and gives 33 with date, time, number and hyphens, though the escaped text in the
        // file is longer.
        const char* msgId;
        // The date in it is the creation date: the one booking is of 1 March, the identification
        // says 5 March.
        const char* stmtId;
    } gevallen[] = {
        {"nl91 abna 0417 1643 00", 5, ingesprongen({"4<Id>", "5<IBAN>NL91ABNA0417164300</IBAN>", "4</Id>"}),
         "A0417164300-2024-03-05-140709000001", "NL91ABNA0417164300-2024-03-05"},
        {"NL91ABNA0417164300", 2, ingesprongen({"4<Id>", "5<IBAN>NL91ABNA0417164300</IBAN>", "4</Id>"}),
         "0417164300.2024-03-05.140709000001", "0417164300.2024-03-05"},
        {"1234567", 2, ingesprongen({"4<Id>", "5<Othr>", "6<Id>1234567</Id>", "5</Othr>", "4</Id>"}),
         "1234567.2024-03-05.140709000001", "1234567.2024-03-05"},
        // Identifications keep to 35 characters, an other identification to 34.
        {"ACCOUNT-1234567890-1234567890-1234567890", 5,
         ingesprongen(
             {"4<Id>", "5<Othr>", "6<Id>ACCOUNT-1234567890-1234567890-1234</Id>", "5</Othr>", "4</Id>"}),
         "-1234567890-2024-03-05-140709000001", "90-1234567890-1234567890-2024-03-05"},
        {"A&B <\"x\">", 5,
         ingesprongen({"4<Id>", "5<Othr>", "6<Id>A&amp;B &lt;&quot;x&quot;&gt;</Id>", "5</Othr>", "4</Id>"}),
         "A&amp;B &lt;&quot;x&quot;&gt;-2024-03-05-140709000001", "A&amp;B &lt;&quot;x&quot;&gt;-2024-03-05"},
    };
    tabel({{"240301", "C", "1"}});
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.rekening);
        sBankrekening = u8(g.rekening);
        const QStringList r = regels(schrijf(g.variant));
        const QStringList acct = groep(r, QStringLiteral("<Acct>"));
        EXPECT_EQ(groep(acct, QStringLiteral("<Id>")), g.id);
        EXPECT_EQ(waarden(r, QStringLiteral("MsgId")), QStringList{u8(g.msgId)});
        // The first Id with a value is that of the statement, as the group header calls its own
        // MsgId.
        EXPECT_EQ(waarden(r, QStringLiteral("Id")).value(0), u8(g.stmtId));
        EXPECT_EQ(leesCamt(lees(pad())).fout, QString());
    }
    // Variants 5 and 7 look the servicing bank up; an unknown one leaves the servicer out.
    sBankrekening = QStringLiteral("DE89370400440532013000");
    for (int v : {5, 7}) {
        const QStringList r = regels(schrijf(v));
        EXPECT_TRUE(groep(r, QStringLiteral("<Svcr>")).isEmpty());
        // The account itself must still be there, so the empty result above is not that of a file
        // without a statement.
        EXPECT_FALSE(groep(r, QStringLiteral("<Acct>")).isEmpty());
    }
}

// Twelve booking days give twelve statements in one file, enough to see the counter reach two
// digits: 00012 where it has a fixed width of five, plain 12 where it has none.
TEST_F(CamtStatementTest, CountersRunOverTheStatementsOfARun) {
    instelling("DAGAFSL", "true");
    leegTabel();
    for (const char* dag : {"240301", "240302", "240303", "240304", "240305", "240306", "240307", "240308",
                            "240309", "240310", "240311", "240312"})
        voegToe({dag, "C", "1"});
    const struct {
        int variant;
        const char* element;
        QStringList eerste3;
        const char* twaalfde;
        const char* ids;  // the three first statement identifications
    } gevallen[] = {
        {1,
         "ElctrncSeqNb",
         {},
         nullptr,
         "202403051407090130000001 202403051407090130000002 202403051407090130000003"},
        {2,
         "ElctrncSeqNb",
         {u8("000000000000000001"), u8("000000000000000002"), u8("000000000000000003")},
         "000000000000000012",
         nullptr},
        {3,
         "ElctrncSeqNb",
         {u8("00001"), u8("00002"), u8("00003")},
         "00012",
         "CAMT05300000000000000001 CAMT05300000000000000002 CAMT05300000000000000003"},
        {5, "ElctrncSeqNb", {u8("1"), u8("2"), u8("3")}, "12", nullptr},
        {6,
         "ElctrncSeqNb",
         {u8("001"), u8("002"), u8("003")},
         "012",
         "20240305140709000000001 20240305140709000000002 20240305140709000000003"},
        {7, "LglSeqNb", {u8("1"), u8("2"), u8("3")}, "12", "2024030514070/1 2024030514070/2 2024030514070/3"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.variant);
        const QStringList r = regels(schrijf(g.variant));
        const QStringList nummers = waarden(r, u8(g.element));
        if (g.twaalfde) {
            ASSERT_EQ(nummers.size(), 12);
            EXPECT_EQ(nummers.mid(0, 3), g.eerste3);
            EXPECT_EQ(nummers[11], u8(g.twaalfde));
        } else {
            EXPECT_TRUE(nummers.isEmpty());
        }
        QStringList ids;
        // Taken group by group, so the first Id in each is the statement's own and not that of its
        // account.
        for (int n = 0; n < 3; ++n)
            ids.append(waarden(groep(r, QStringLiteral("<Stmt>"), n), QStringLiteral("Id")).value(0));
        // Variant 2 puts no counter in the identification: the statements of this run share it,
        // and the sequence number tells them apart.
        if (g.variant == 2) {
            EXPECT_EQ(ids, QStringList(3, u8("0123456789.2024-03-05")));
        } else if (g.ids) {
            EXPECT_EQ(ids.join(u' '), u8(g.ids));
        }
    }
}

TEST_F(CamtStatementTest, BalanceGroupsPerVariant) {
    // Opening 100,00 on the first of March of a leap year, closing 99,00 on the 5th.
    tabel({{"240301", "C", "1"}, {"240305", "D", "2"}});
    // Opening balances are dated the day before the first booking, so 29 February here; closing
    // ones the day of the last booking, with 100.00 + 1.00 - 2.00 = 99.00.
    const char* o = "100.00 CRDT 2024-02-29";
    const char* s = "99.00 CRDT 2024-03-05";
    const auto b = [](const char* code, const char* w) { return u8(code) + u' ' + u8(w); };
    const struct {
        int variant;
        QStringList groepen;
    } gevallen[] = {
        {1, {b("PRCD", o), b("OPBD", o), b("CLBD", s), b("CLAV", s), b("FWAV", s), b("FWAV", s)}},
        {2, {b("PRCD", o), b("CLBD", s)}},
        {3, {b("PRCD", o), b("OPBD", o), b("CLBD", s), b("CLAV", s), b("FWAV", s)}},
        {5, {b("OPBD", o), b("CLBD", s)}},
        {6, {b("OPBD", o), b("CLBD", s), b("CLAV", s), b("FWAV", s)}},
        {7, {b("PRCD", o), b("OPBD", o), b("CLBD", s)}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.variant);
        const QStringList r = regels(schrijf(g.variant));
        EXPECT_EQ(balansen(r), g.groepen);
        // The balances follow the account; the two forward balances of variant 1 are identical.
        EXPECT_EQ(r.indexOf(groep(r, QStringLiteral("<Bal>"))[0]),
                  r.indexOf(ingesprongen({"3</Acct>"})[0]) + 1);
        if (g.variant == 1)
            EXPECT_EQ(groep(r, QStringLiteral("<Bal>"), 4), groep(r, QStringLiteral("<Bal>"), 5));
    }
    // One group line by line, because balansen above reduces it to four values and would not
    // notice a changed nesting.
    EXPECT_EQ(groep(regels(schrijf(1)), QStringLiteral("<Bal>")),
              ingesprongen({"3<Bal>", "4<Tp>", "5<CdOrPrtry>", "6<Cd>PRCD</Cd>", "5</CdOrPrtry>", "4</Tp>",
                            "4<Amt Ccy=\"EUR\">100.00</Amt>", "4<CdtDbtInd>CRDT</CdtDbtInd>", "4<Dt>",
                            "5<Dt>2024-02-29</Dt>", "4</Dt>", "3</Bal>"}));
}

// Each case has a single booking. Amounts are written without sign and the indicator carries it:
// -1250,50 plus 1 becomes 1249.50 DBIT, and 10,00 minus 25 becomes 15.00 DBIT. Zero is credit,
// even when the opening balance is given as -0,00.
TEST_F(CamtStatementTest, BalanceAmountsSignsAndDates) {
    const struct {
        const char* wat;
        const char* begin;
        CamtTx rij;
        // Dated one day before the booking, also across the end of a month or a year: 1 January
        // 2024 gives 31 December 2023, 1 March 2023 gives 28 February.
        const char* opening;  // PRCD and OPBD
        const char* closing;  // CLBD, CLAV and FWAV
    } gevallen[] = {
        {"zero on the first of January",
         "-0,00",
         {"240101", "C", "0"},
         "0.00 CRDT 2023-12-31",
         "0.00 CRDT 2024-01-01"},
        {"debit on the first of March of a common year",
         "-1250,50",
         {"230301", "C", "1"},
         "1250.50 DBIT 2023-02-28",
         "1249.50 DBIT 2023-03-01"},
        {"no grouping",
         "1000000,00",
         {"240301", "D", "0,01"},
         "1000000.00 CRDT 2024-02-29",
         "999999.99 CRDT 2024-03-01"},
        {"from credit into debit",
         "10,00",
         {"240610", "D", "25"},
         "10.00 CRDT 2024-06-09",
         "15.00 DBIT 2024-06-10"},
        {"first of a month", "5", {"240801", "C", "5"}, "5.00 CRDT 2024-07-31", "10.00 CRDT 2024-08-01"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        sBeginsaldo = u8(g.begin);
        tabel({g.rij});
        const QString o = u8(g.opening), s = u8(g.closing);
        EXPECT_EQ(balansen(regels(schrijf(1))),
                  QStringList({u8("PRCD ") + o, u8("OPBD ") + o, u8("CLBD ") + s, u8("CLAV ") + s,
                               u8("FWAV ") + s, u8("FWAV ") + s}));
    }
}

// With a statement per day, each opening balance must be the closing balance before it, while its
// date goes by its own first day.
TEST_F(CamtStatementTest, StatementsChainAndEachStartsOnItsOwnFirstDay) {
    instelling("DAGAFSL", "true");
    tabel({{"240304", "C", "50"}, {"240305", "D", "20"}, {"240305", "D", "5,50"}, {"240401", "C", "10"}});
    // Variant 7 writes a period as well as PRCD and OPBD, the first two balances, so one variant
    // is enough for these checks.
    const GelezenCamt c = leesCamt(schrijf(7));
    ASSERT_EQ(c.afschriften.size(), 3u);
    const QStringList van = {u8("2024-03-04T00:00:00"), u8("2024-03-05T00:00:00"), u8("2024-04-01T00:00:00")};
    const QStringList tot = {u8("2024-03-04T23:59:59"), u8("2024-03-05T23:59:59"), u8("2024-04-01T23:59:59")};
    // The third is 31 March, the day before 1 April, and not 5 March, where the statement before
    // it ended.
    const QStringList openDatum = {u8("2024-03-03"), u8("2024-03-04"), u8("2024-03-31")};
    qint64 vorige = 10000;
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const GelezenCamtAfschrift& a = c.afschriften[k];
        EXPECT_EQ(a.van, van[qsizetype(k)]);
        EXPECT_EQ(a.tot, tot[qsizetype(k)]);
        EXPECT_EQ(a.balans("PRCD"), vorige);
        EXPECT_EQ(a.balansen[0].datum, openDatum[qsizetype(k)]);
        EXPECT_EQ(a.balansen[1].datum, openDatum[qsizetype(k)]);
        vorige = a.balans("CLBD");
    }
    // 100.00 + 50.00 = 150.00, less 25.50 is 124.50, plus 10.00 is 134.50.
    EXPECT_EQ(vorige, 13450);
}

// Variant 3 adds a total per transaction code behind the three general totals, so this summary is
// checked line by line.
TEST_F(CamtStatementTest, TransactionsSummaryOfRabobank) {
    // Debit is 100 + 30 + 20 = 150.00 in three entries, credit 70.50 + 5 = 75.50 in two. The
    // general sum adds both without sign: 225.50.
    const QStringList kop = ingesprongen(
        {"3<TxsSummry>", "4<TtlNtries>", "5<NbOfNtries>5</NbOfNtries>", "5<Sum>225.50</Sum>", "4</TtlNtries>",
         "4<TtlCdtNtries>", "5<NbOfNtries>2</NbOfNtries>", "5<Sum>75.50</Sum>", "4</TtlCdtNtries>",
         "4<TtlDbtNtries>", "5<NbOfNtries>3</NbOfNtries>", "5<Sum>150.00</Sum>", "4</TtlDbtNtries>"});
    // Builds the 19 lines of one code total. The net amount repeats the sum, because a block holds
    // entries of one direction, which the indicator names.
    const auto codeTotaal = [](const char* aantal, const char* som, const char* ind, const char* familie) {
        return QStringList{u8("\t\t\t\t<TtlNtriesPerBkTxCd>"),
                           u8("\t\t\t\t\t<NbOfNtries>%1</NbOfNtries>").arg(u8(aantal)),
                           u8("\t\t\t\t\t<Sum>%1</Sum>").arg(u8(som)),
                           u8("\t\t\t\t\t<TtlNetNtryAmt>%1</TtlNetNtryAmt>").arg(u8(som)),
                           u8("\t\t\t\t\t<CdtDbtInd>%1</CdtDbtInd>").arg(u8(ind))} +
               ingesprongen({"5<BkTxCd>", "6<Domn>", "7<Cd>PMNT</Cd>", "7<Fmly>"}) +
               QStringList{u8("\t\t\t\t\t\t\t\t<Cd>%1</Cd>").arg(u8(familie))} +
               ingesprongen({"8<SubFmlyCd>ESCT</SubFmlyCd>", "7</Fmly>", "6</Domn>", "6<Prtry>",
                             "7<Cd>501</Cd>", "7<Issr>RABOBANK</Issr>", "6</Prtry>", "5</BkTxCd>",
                             "4</TtlNtriesPerBkTxCd>"});
    };
    const QStringList eind = ingesprongen({"3</TxsSummry>"});

    tabel({{"240301", "D", "100"},
           {"240301", "C", "70,50"},
           {"240302", "D", "30"},
           {"240302", "D", "20"},
           {"240303", "C", "5"}});
    const QStringList r = regels(schrijf(3));
    const QStringList samenvatting = groep(r, QStringLiteral("<TxsSummry>"));
    EXPECT_EQ(samenvatting, kop + codeTotaal("3", "150.00", "DBIT", "ICDT") +
                                codeTotaal("2", "75.50", "CRDT", "RCDT") + eind);
    // 13 lines of general totals, twice 19 for the codes and one closing line make 52; with one
    // direction it is 33.
    EXPECT_EQ(samenvatting.size(), 52);
    // After the last balance, before the first entry.
    EXPECT_EQ(r.indexOf(samenvatting.first()) - 1, r.lastIndexOf(ingesprongen({"3</Bal>"})[0]));
    EXPECT_EQ(r.indexOf(samenvatting.last()) + 1, r.indexOf(ingesprongen({"3<Ntry>"})[0]));

    tabel({{"240301", "C", "50"}, {"240301", "C", "25,50"}});
    const QStringList alleenCredit = groep(regels(schrijf(3)), QStringLiteral("<TxsSummry>"));
    EXPECT_EQ(alleenCredit.size(), 33);
    EXPECT_EQ(alleenCredit.mid(10, 3),
              ingesprongen({"5<NbOfNtries>0</NbOfNtries>", "5<Sum>0.00</Sum>", "4</TtlDbtNtries>"}));
    EXPECT_EQ(alleenCredit.mid(13, 19), codeTotaal("2", "75.50", "CRDT", "RCDT"));

    tabel({{"240301", "D", "50"}});
    const QStringList alleenDebet = groep(regels(schrijf(3)), QStringLiteral("<TxsSummry>"));
    EXPECT_EQ(alleenDebet.mid(13, 19), codeTotaal("1", "50.00", "DBIT", "ICDT"));
    EXPECT_EQ(alleenDebet.size(), 33);
}

TEST_F(CamtStatementTest, TransactionsSummaryOfIngAndNoneElsewhere) {
    leegTabel();
    // 999 debits and one credit give a count of 1000 and a sum of 1000999.80, both written without
    // grouping.
    for (int k = 0; k < 999; ++k) voegToe({"240301", "D", "1"});
    voegToe({"240301", "C", "1000000,80"});
    const QStringList r = regels(schrijf(1));
    EXPECT_EQ(groep(r, QStringLiteral("<TxsSummry>")),
              ingesprongen({"3<TxsSummry>", "4<TtlNtries>", "5<NbOfNtries>1000</NbOfNtries>",
                            "5<Sum>1000999.80</Sum>", "4</TtlNtries>", "4<TtlCdtNtries>",
                            "5<NbOfNtries>1</NbOfNtries>", "5<Sum>1000000.80</Sum>", "4</TtlCdtNtries>",
                            "4<TtlDbtNtries>", "5<NbOfNtries>999</NbOfNtries>", "5<Sum>999.00</Sum>",
                            "4</TtlDbtNtries>", "3</TxsSummry>"}));
    // Equal amounts both ways: a net sum would be 0.00, the expected 200.00 shows turnover.
    tabel({{"240301", "D", "100"}, {"240301", "C", "100"}});
    EXPECT_EQ(waarden(groep(regels(schrijf(1)), QStringLiteral("<TtlNtries>")), QStringLiteral("Sum")),
              QStringList{u8("200.00")});
    for (int v : {2, 5, 6, 7}) {
        SCOPED_TRACE(v);
        const QStringList rv = regels(schrijf(v));
        EXPECT_TRUE(groep(rv, QStringLiteral("<TxsSummry>")).isEmpty());
        EXPECT_EQ(rv.lastIndexOf(ingesprongen({"3</Bal>"})[0]) + 1, rv.indexOf(ingesprongen({"3<Ntry>"})[0]));
    }
}
