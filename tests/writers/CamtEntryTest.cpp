// The entries of every variant: head, bank transaction code, details and references, related
// parties and agents, remittance and additional information.
#include "tests/writers/CamtTestSupport.h"

using namespace Conversie;

class CamtEntryTest : public CamtTest {
  protected:
    // The lines of entry k (from 0) of the written file.
    QStringList boeking(int variant, int k = 0) {
        // Each call writes the whole file again, so a setting or table changed between two calls
        // shows in the second result. Tests that compare several entries of one file write it once
        // and pick the groups themselves.
        return groep(regels(schrijf(variant)), QStringLiteral("<Ntry>"), k);
    }
};

// Each reference starts with the booking date, followed by the place of the entry in the file. The
// place is padded with zeros, so entries 7 and 123 give references of equal length; in variant 3,
// for example, 240315007:CI000DI and 240315123:CI000DI.
TEST_F(CamtEntryTest, EntryReferencesPerVariant) {
    leegTabel();
    for (int k = 0; k < 123; ++k) voegToe({"240315", k % 2 ? "C" : "D", "1"});
    const struct {
        int variant;
        const char* ref7;
        const char* servicer7;
        const char* ref123;
        const char* servicer123;
    } gevallen[] = {
        {1, "240315000000000000000000007", "24031500000000000000000000000007", "240315000000000000000000123",
         "24031500000000000000000000000123"},
        {2, nullptr, "2403150000000000007", nullptr, "2403150000000000123"},
        {3, nullptr, "240315007:CI000DI", nullptr, "240315123:CI000DI"},
        {5, "2403150000000000007", nullptr, "2403150000000000123", nullptr},
        {6, "24031500000000007", "2403150000000007", "24031500000000123", "2403150000000123"},
        {7, "240315000000000000000000007", nullptr, "240315000000000000000000123", nullptr},
    };
    // A null pointer in the table means that the variant does not write the element. It becomes an
    // empty list here, to match what waarden returns when it finds nothing.
    const auto lijst = [](const char* t) { return t ? QStringList{u8(t)} : QStringList(); };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.variant);
        const QStringList r = regels(schrijf(g.variant));
        // Groups count from 0, so index 6 is entry 7 and index 122 is entry 123. Both are debits,
        // and the credits between them have raised the counter too: the two sides share one
        // numbering.
        const QStringList e7 = groep(r, QStringLiteral("<Ntry>"), 6);
        const QStringList e123 = groep(r, QStringLiteral("<Ntry>"), 122);
        EXPECT_EQ(waarden(e7, QStringLiteral("NtryRef")), lijst(g.ref7));
        EXPECT_EQ(waarden(e123, QStringLiteral("NtryRef")), lijst(g.ref123));
        // Variant 6 repeats its servicer reference in the transaction's references.
        const QStringList s7 = waarden(e7, QStringLiteral("AcctSvcrRef"));
        const QStringList s123 = waarden(e123, QStringLiteral("AcctSvcrRef"));
        // For variant 6 the first reference found is the one of the entry itself. The check
        // further down then requires exactly two references for entry 7, both equal.
        EXPECT_EQ(g.variant == 6 ? s7.mid(0, 1) : s7, lijst(g.servicer7));
        EXPECT_EQ(g.variant == 6 ? s123.mid(0, 1) : s123, lijst(g.servicer123));
        if (g.variant == 6) EXPECT_EQ(s7, QStringList(2, u8(g.servicer7)));
    }
    // From the 1000th entry of a file the Rabobank counter no longer fits in three digits: letters
    // and digits take over, never other characters.
    leegTabel();
    for (int k = 0; k < 1000; ++k) voegToe({"240315", "C", "1"});
    const QStringList r = regels(schrijf(3));
    // Index 998 is entry 999, the last number that fits in three digits. Index 999 is entry 1000,
    // whose counter is written as A00, so the reference keeps its length.
    EXPECT_EQ(waarden(groep(r, QStringLiteral("<Ntry>"), 998), QStringLiteral("AcctSvcrRef")),
              QStringList{u8("240315999:CI000DI")});
    EXPECT_EQ(waarden(groep(r, QStringLiteral("<Ntry>"), 999), QStringLiteral("AcctSvcrRef")),
              QStringList{u8("240315A00:CI000DI")});
}

// The number at the start of an expected line is its depth in tabs: "3<Ntry>" stands for <Ntry>
// after three tabs. The compared piece runs from the opening line of the entry up to and including
// the line that opens the transaction code.
TEST_F(CamtEntryTest, EntryHeadLines) {
    leegTabel();
    // Six debits go first, so that the credit becomes entry 7 and its references have to end in 7.
    // Its value date differs from its booking date, which shows that each lands in its own
    // element.
    for (int k = 0; k < 6; ++k) voegToe({"240315", "D", "1"});
    voegToe({"240315", "C", "1234,5", "", "", "", "", "240318"});
    EXPECT_EQ(stuk(boeking(1, 6), QStringLiteral("<Ntry>"), QStringLiteral("<BkTxCd>")),
              ingesprongen({"3<Ntry>", "4<NtryRef>240315000000000000000000007</NtryRef>",
                            "4<Amt Ccy=\"EUR\">1234.50</Amt>", "4<CdtDbtInd>CRDT</CdtDbtInd>",
                            "4<Sts>BOOK</Sts>", "4<BookgDt>", "5<Dt>2024-03-15</Dt>", "4</BookgDt>",
                            "4<ValDt>", "5<Dt>2024-03-18</Dt>", "4</ValDt>",
                            "4<AcctSvcrRef>24031500000000000000000000000007</AcctSvcrRef>", "4<BkTxCd>"}));
    // Variant 6 adds a reversal indicator and wraps the status in a Cd element. This row has no
    // value date of its own, so the booking date fills ValDt.
    EXPECT_EQ(stuk(boeking(6, 0), QStringLiteral("<Ntry>"), QStringLiteral("<BkTxCd>")),
              ingesprongen({"3<Ntry>", "4<NtryRef>24031500000000001</NtryRef>",
                            "4<Amt Ccy=\"EUR\">1.00</Amt>", "4<CdtDbtInd>DBIT</CdtDbtInd>",
                            "4<RvslInd>false</RvslInd>", "4<Sts>", "5<Cd>BOOK</Cd>", "4</Sts>", "4<BookgDt>",
                            "5<Dt>2024-03-15</Dt>", "4</BookgDt>", "4<ValDt>", "5<Dt>2024-03-15</Dt>",
                            "4</ValDt>", "4<AcctSvcrRef>2403150000000001</AcctSvcrRef>", "4<BkTxCd>"}));
    // These variants write no NtryRef, so the amount follows directly on the opening line.
    for (int v : {2, 3}) EXPECT_EQ(boeking(v)[1], u8("\t\t\t\t<Amt Ccy=\"EUR\">1.00</Amt>"));
    // These variants write no servicer reference for the entry, so the transaction code comes
    // directly after the value date.
    for (int v : {5, 7}) {
        const QStringList e = boeking(v);
        EXPECT_EQ(e[e.indexOf(u8("\t\t\t\t</ValDt>")) + 1], u8("\t\t\t\t<BkTxCd>"));
    }
}

// Comma and point both work as decimal mark, missing decimals are filled up with zeros, and
// 1234,567 rounds to 1234.57. Debits get no minus sign; their side is told by CdtDbtInd alone.
// Large amounts get no thousands separator.
TEST_F(CamtEntryTest, AmountsAreUnsignedWithTwoDecimals) {
    tabel({{"240301", "C", "0,1"},
           {"240301", "C", "12"},
           {"240301", "D", "1234,5"},
           {"240301", "C", "12.5"},
           {"240301", "D", "1234,567"},
           {"240301", "C", "0"},
           {"240301", "D", "1000000,00"}});
    QStringList bedragen;
    const QStringList r = regels(schrijf(2));
    // In variant 2 the amount is the second line of an entry. value(1) gives an empty string when
    // the group is missing, so a lost entry shows up as a difference in the list instead of an
    // index out of range.
    for (int k = 0; k < 7; ++k) bedragen.append(groep(r, QStringLiteral("<Ntry>"), k).value(1).trimmed());
    EXPECT_EQ(bedragen, QStringList({u8("<Amt Ccy=\"EUR\">0.10</Amt>"), u8("<Amt Ccy=\"EUR\">12.00</Amt>"),
                                     u8("<Amt Ccy=\"EUR\">1234.50</Amt>"), u8("<Amt Ccy=\"EUR\">12.50</Amt>"),
                                     u8("<Amt Ccy=\"EUR\">1234.57</Amt>"), u8("<Amt Ccy=\"EUR\">0.00</Amt>"),
                                     u8("<Amt Ccy=\"EUR\">1000000.00</Amt>")}));
}

// The party in the row is the other side of the payment: the debtor on a credit, the creditor on a
// debit. The family code turns with it, RCDT for a received transfer and ICDT for an issued one.
// The case of the mark makes no difference.
TEST_F(CamtEntryTest, CreditForCAndDebitForD) {
    const struct {
        const char* dc;
        const char* indicator;
        const char* rol;
        const char* familie;
    } gevallen[] = {{"C", "CRDT", "<Dbtr>", "RCDT"},
                    {"c", "CRDT", "<Dbtr>", "RCDT"},
                    {"D", "DBIT", "<Cdtr>", "ICDT"},
                    {"d", "DBIT", "<Cdtr>", "ICDT"}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.dc);
        // The name is needed here: without one, no related parties are written and there would be
        // no role to find.
        tabel({{"240301", g.dc, "1", "Jansen"}});
        const QStringList e = boeking(1);
        EXPECT_EQ(waarden(e, QStringLiteral("CdtDbtInd")), QStringList{u8(g.indicator)});
        EXPECT_TRUE(e.contains(u8("\t\t\t\t\t\t\t") + u8(g.rol)));
        EXPECT_TRUE(e.contains(u8("\t\t\t\t\t\t\t<Cd>%1</Cd>").arg(u8(g.familie))));
    }
}

TEST_F(CamtEntryTest, ValueDates) {
    // The first row has no value date and gets its booking date instead, both in the file and in
    // the table. The second keeps its own, 240318.
    tabel({{"240315", "C", "1"}, {"240315", "C", "1", "", "", "", "", "240318"}});
    EXPECT_EQ(waarden(groep(boeking(1, 0), QStringLiteral("<ValDt>")), QStringLiteral("Dt")),
              QStringList{u8("2024-03-15")});
    // The table counts from 1 and boeking from 0, so sRenteDatum[1] belongs to entry 0 and
    // sRenteDatum[2] to entry 1.
    EXPECT_EQ(sRenteDatum[1], u8("240315"));
    EXPECT_EQ(waarden(groep(boeking(1, 1), QStringLiteral("<ValDt>")), QStringLiteral("Dt")),
              QStringList{u8("2024-03-18")});

    // The booking date as value date is written, while the table keeps the real value date.
    instelling("BOOKISEFFDATE", "True");
    const QStringList e = boeking(1, 1);
    EXPECT_EQ(waarden(groep(e, QStringLiteral("<BookgDt>")), QStringLiteral("Dt")),
              QStringList{u8("2024-03-15")});
    EXPECT_EQ(waarden(groep(e, QStringLiteral("<ValDt>")), QStringLiteral("Dt")),
              QStringList{u8("2024-03-15")});
    EXPECT_EQ(sRenteDatum[2], u8("240318"));
}

TEST_F(CamtEntryTest, BankTransactionCodePerVariant) {
    // Expected domain block. The family tells the side, ICDT for a debit and RCDT for a credit,
    // while the sub-family depends on the variant: AUTT for variant 6, ESCT for the others that
    // have this block.
    const auto domein = [](const char* familie, const char* sub) {
        return ingesprongen({"5<Domn>", "6<Cd>PMNT</Cd>", "6<Fmly>"}) +
               QStringList{u8("\t\t\t\t\t\t\t<Cd>%1</Cd>").arg(u8(familie)),
                           u8("\t\t\t\t\t\t\t<SubFmlyCd>%1</SubFmlyCd>").arg(u8(sub))} +
               ingesprongen({"6</Fmly>", "5</Domn>"});
    };
    // Expected proprietary block, with the given lines at six tabs. Inside this lambda the
    // parameter regels hides the helper of the same name.
    const auto eigen = [](std::initializer_list<const char*> regels) {
        QStringList r = ingesprongen({"5<Prtry>"});
        for (const char* l : regels) r.append(u8("\t\t\t\t\t\t") + u8(l));
        return r + ingesprongen({"5</Prtry>"});
    };
    const QStringList open = ingesprongen({"4<BkTxCd>"}), sluit = ingesprongen({"4</BkTxCd>"});
    // Variants 1, 2 and 3 write a domain block followed by a proprietary one. Variant 6 has just
    // the domain block. Variants 5 and 7 have just the proprietary one, which is the same for both
    // sides, so their debit and credit expectations are equal.
    const struct {
        int variant;
        QStringList debet, credit;
    } gevallen[] = {
        {1, open + domein("ICDT", "ESCT") + eigen({"<Cd>00100</Cd>", "<Issr>ING Group</Issr>"}) + sluit,
         open + domein("RCDT", "ESCT") + eigen({"<Cd>00100</Cd>", "<Issr>ING Group</Issr>"}) + sluit},
        {2, open + domein("ICDT", "ESCT") + eigen({"<Cd>N654</Cd>", "<Issr>ABNAMRO</Issr>"}) + sluit,
         open + domein("RCDT", "ESCT") + eigen({"<Cd>N654</Cd>", "<Issr>ABNAMRO</Issr>"}) + sluit},
        {3, open + domein("ICDT", "ESCT") + eigen({"<Cd>501</Cd>", "<Issr>RABOBANK</Issr>"}) + sluit,
         open + domein("RCDT", "ESCT") + eigen({"<Cd>501</Cd>", "<Issr>RABOBANK</Issr>"}) + sluit},
        {5, open + eigen({"<Cd>Overschrijving</Cd>", "<Issr>REGIOBANK</Issr>"}) + sluit,
         open + eigen({"<Cd>Overschrijving</Cd>", "<Issr>REGIOBANK</Issr>"}) + sluit},
        {6, open + domein("ICDT", "AUTT") + sluit, open + domein("RCDT", "AUTT") + sluit},
        {7, open + eigen({"<Cd>ET</Cd>"}) + sluit, open + eigen({"<Cd>ET</Cd>"}) + sluit},
    };
    // Rows 2 and 3 are both credits but share little else: one has a name, description, account
    // and reference, the other just a value date. Both have to give the same codes.
    tabel({{"240301", "D", "1"},
           {"240301", "C", "2", "Jansen", "Huur", "NL91ABNA0417164300", "E1"},
           {"240302", "C", "3", "", "", "", "", "240305"}});
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.variant);
        const QStringList r = regels(schrijf(g.variant));
        EXPECT_EQ(groep(groep(r, QStringLiteral("<Ntry>"), 0), QStringLiteral("<BkTxCd>")), g.debet);
        EXPECT_EQ(groep(groep(r, QStringLiteral("<Ntry>"), 1), QStringLiteral("<BkTxCd>")), g.credit);
        // Nothing but the side decides the codes.
        EXPECT_EQ(groep(groep(r, QStringLiteral("<Ntry>"), 2), QStringLiteral("<BkTxCd>")), g.credit);
    }
}

TEST_F(CamtEntryTest, TransactionDetailsAndReferences) {
    // With a description alone, the transaction holds just the remittance information: there is no
    // Refs group without an end-to-end reference, and no related parties without a name.
    tabel({{"240301", "D", "1", "", "Huur"}});
    EXPECT_EQ(groep(boeking(1), QStringLiteral("<NtryDtls>")),
              ingesprongen({"4<NtryDtls>", "5<TxDtls>", "6<RmtInf>", "7<Ustrd>Huur</Ustrd>", "6</RmtInf>",
                            "5</TxDtls>", "4</NtryDtls>"}));

    tabel({{"240301", "D", "1", "", "Huur", "", "A&B<1>"}});
    EXPECT_EQ(groep(boeking(2), QStringLiteral("<Refs>")),
              ingesprongen({"6<Refs>", "7<EndToEndId>A&amp;B&lt;1&gt;</EndToEndId>", "6</Refs>"}));
    // Index 1 is the line right after the opening TxDtls, so this fixes the references as the
    // first part of the transaction.
    EXPECT_EQ(groep(boeking(2), QStringLiteral("<TxDtls>"))[1], u8("\t\t\t\t\t\t<Refs>"));

    // Variant 6: always references, its servicer reference first; no related parties.
    tabel({{"240301", "C", "12,5", "Jansen", "Huur", "NL91ABNA0417164300"}});
    // The amount that variant 6 repeats inside the details takes its currency from here, not from
    // a fixed EUR. The row also has a name, a description and an account, yet none of them appears
    // in the details.
    sValuta = QStringLiteral("CHF");
    EXPECT_EQ(
        groep(boeking(6), QStringLiteral("<NtryDtls>")),
        ingesprongen({"4<NtryDtls>", "5<TxDtls>", "6<Refs>", "7<AcctSvcrRef>2403010000000001</AcctSvcrRef>",
                      "6</Refs>", "6<Amt Ccy=\"CHF\">12.50</Amt>", "6<CdtDbtInd>CRDT</CdtDbtInd>",
                      "5</TxDtls>", "4</NtryDtls>"}));
    tabel({{"240301", "D", "1", "", "", "", "E2E-1"}});
    EXPECT_EQ(groep(boeking(6), QStringLiteral("<Refs>")),
              ingesprongen({"6<Refs>", "7<AcctSvcrRef>2403010000000001</AcctSvcrRef>",
                            "7<EndToEndId>E2E-1</EndToEndId>", "6</Refs>"}));
    sValuta = QStringLiteral("EUR");

    // An end-to-end reference keeps to 35 characters; one of control characters only is none.
    tabel({{"240301", "D", "1", "", "", "", "1234567890123456789012345678901234567890"},
           {"240301", "D", "1", "", "", "", "\x01\x02"}});
    // The first reference has 40 characters and loses the last five. The second has nothing left
    // once its control characters are gone, so it gives neither a value nor an empty Refs group.
    const QStringList r = regels(schrijf(3));
    EXPECT_EQ(waarden(r, QStringLiteral("EndToEndId")),
              QStringList{u8("12345678901234567890123456789012345")});
    EXPECT_TRUE(groep(groep(r, QStringLiteral("<Ntry>"), 1), QStringLiteral("<Refs>")).isEmpty());
    // The details and the transaction are written for both entries, even for the second, which has
    // nothing to put in them.
    EXPECT_EQ(r.count(u8("\t\t\t\t<NtryDtls>")), 2);
    EXPECT_EQ(r.count(u8("\t\t\t\t\t<TxDtls>")), 2);
}

TEST_F(CamtEntryTest, RelatedPartiesAndAgents) {
    // Links the account to a BIC. The writer looks it up by account number, and the related agents
    // below depend on finding it.
    settings.bics.insert(QStringLiteral("NL91ABNA0417164300"), QStringLiteral("ABNANL2A"));
    // Builds the expected parties and agents for one role. The role is also the stem of the
    // account and agent elements, so Dbtr gives DbtrAcct and DbtrAgt, and both sides can share
    // this layout.
    const auto partijen = [](const char* rol) {
        const QString r = u8(rol);
        return ingesprongen({"6<RltdPties>"}) + QStringList{u8("\t\t\t\t\t\t\t<%1>").arg(r)} +
               ingesprongen({"8<Nm>Jansen &amp; Zn</Nm>"}) +
               QStringList{u8("\t\t\t\t\t\t\t</%1>").arg(r), u8("\t\t\t\t\t\t\t<%1Acct>").arg(r)} +
               ingesprongen({"8<Id>", "9<IBAN>NL91ABNA0417164300</IBAN>", "8</Id>", "8<Tp>",
                             "9<Prtry>General</Prtry>", "8</Tp>", "8<Ccy>EUR</Ccy>"}) +
               QStringList{u8("\t\t\t\t\t\t\t</%1Acct>").arg(r)} +
               ingesprongen({"6</RltdPties>", "6<RltdAgts>"}) +
               QStringList{u8("\t\t\t\t\t\t\t<%1Agt>").arg(r)} +
               ingesprongen({"8<FinInstnId>", "9<BIC>ABNANL2A</BIC>", "8</FinInstnId>"}) +
               QStringList{u8("\t\t\t\t\t\t\t</%1Agt>").arg(r)} + ingesprongen({"6</RltdAgts>"});
    };
    // The account number is in lower case with blanks. It has to be written as NL91ABNA0417164300,
    // and its BIC has to be found in spite of the spelling. The ampersand in the name comes out
    // escaped.
    tabel({{"240301", "C", "1", "Jansen & Zn", "Huur", "nl91 abna 0417 1643 00"}});
    QStringList e = boeking(1);
    EXPECT_EQ(stuk(e, QStringLiteral("<RltdPties>"), QStringLiteral("</RltdAgts>")), partijen("Dbtr"));
    // The remittance information follows the agents with nothing in between.
    EXPECT_EQ(e[e.indexOf(u8("\t\t\t\t\t\t</RltdAgts>")) + 1], u8("\t\t\t\t\t\t<RmtInf>"));
    tabel({{"240301", "D", "1", "Jansen & Zn", "Huur", "NL91ABNA0417164300"}});
    EXPECT_EQ(stuk(boeking(7), QStringLiteral("<RltdPties>"), QStringLiteral("</RltdAgts>")),
              partijen("Cdtr"));

    // The name decides whether anything is written: without one there are neither parties nor
    // agents, even for an account with a known BIC. Control characters are taken out before the
    // name is judged, so a name made of them counts as empty, while three blanks remain and count
    // as a name. An account number that is not an IBAN goes into Othr instead of IBAN. The German
    // account has parties but no agents, as no BIC was inserted for it.
    const struct {
        const char* wat;
        CamtTx rij;
        int variant;
        QStringList partijen;  // the related parties group
        bool agenten;
    } gevallen[] = {
        {"name without counter-account",
         {"240301", "C", "1", "Jansen"},
         1,
         ingesprongen({"6<RltdPties>", "7<Dbtr>", "8<Nm>Jansen</Nm>", "7</Dbtr>", "6</RltdPties>"}),
         false},
        {"no name, a known bank", {"240301", "C", "1", "", "", "NL91ABNA0417164300"}, 2, {}, false},
        {"variant 6 never", {"240301", "C", "1", "Jansen", "", "NL91ABNA0417164300"}, 6, {}, false},
        {"domestic account number",
         {"240301", "D", "1", "Jansen", "", "123456789"},
         3,
         ingesprongen({"6<RltdPties>", "7<Cdtr>", "8<Nm>Jansen</Nm>", "7</Cdtr>", "7<CdtrAcct>", "8<Id>",
                       "9<Othr>", "10<Id>123456789</Id>", "9</Othr>", "8</Id>", "8<Tp>",
                       "9<Prtry>General</Prtry>", "8</Tp>", "8<Ccy>EUR</Ccy>", "7</CdtrAcct>",
                       "6</RltdPties>"}),
         false},
        {"German IBAN",
         {"240301", "D", "1", "Müller", "", "DE89370400440532013000"},
         5,
         ingesprongen({"6<RltdPties>", "7<Cdtr>", "8<Nm>Müller</Nm>", "7</Cdtr>", "7<CdtrAcct>", "8<Id>",
                       "9<IBAN>DE89370400440532013000</IBAN>", "8</Id>", "8<Tp>", "9<Prtry>General</Prtry>",
                       "8</Tp>", "8<Ccy>EUR</Ccy>", "7</CdtrAcct>", "6</RltdPties>"}),
         false},
        {"a name of blanks is a name",
         {"240301", "C", "1", "   "},
         7,
         ingesprongen({"6<RltdPties>", "7<Dbtr>", "8<Nm>   </Nm>", "7</Dbtr>", "6</RltdPties>"}),
         false},
        {"a name of control characters is none",
         {"240301", "C", "1", "\x01\x1F", "", "NL91ABNA0417164300"},
         1,
         {},
         false},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        tabel({g.rij});
        e = boeking(g.variant);
        EXPECT_EQ(groep(e, QStringLiteral("<RltdPties>")), g.partijen);
        // groep returns an empty list for a group that is not there, so a filled list means that
        // agents were written.
        EXPECT_EQ(!groep(e, QStringLiteral("<RltdAgts>")).isEmpty(), g.agenten);
    }

    // A name keeps to 140 characters.
    const QByteArray lang(200, 'n');
    tabel({{"240301", "C", "1", lang.constData()}});
    EXPECT_EQ(waarden(boeking(1), QStringLiteral("Nm")), QStringList{QString(140, u'n')});
}

TEST_F(CamtEntryTest, RemittanceAndAdditionalInformation) {
    // Blanks at both ends go and a run of blanks becomes one. The result is written twice: as
    // remittance information in the transaction and as additional information for the entry.
    tabel({{"240301", "C", "1", "", "  Factuur   12  maart   "}});
    QStringList e = boeking(1);
    EXPECT_EQ(groep(e, QStringLiteral("<RmtInf>")),
              ingesprongen({"6<RmtInf>", "7<Ustrd>Factuur 12 maart</Ustrd>", "6</RmtInf>"}));
    // The last four lines fix the order at the end: the additional information comes after the
    // details and is the last element of the entry.
    EXPECT_EQ(e.mid(e.size() - 4),
              ingesprongen({"5</TxDtls>", "4</NtryDtls>", "4<AddtlNtryInf>Factuur 12 maart</AddtlNtryInf>",
                            "3</Ntry>"}));

    // One text against two limits: its 200 characters are cut to 140 for Ustrd but fit whole in
    // AddtlNtryInf, which takes up to 500.
    const QByteArray tweehonderd = QByteArray("Betaling ").leftJustified(200, 'x');
    tabel({{"240301", "C", "1", "", tweehonderd.constData()}});
    e = boeking(2);
    EXPECT_EQ(waarden(e, QStringLiteral("Ustrd")), QStringList{QString::fromLatin1(tweehonderd.left(140))});
    EXPECT_EQ(waarden(e, QStringLiteral("AddtlNtryInf")), QStringList{QString::fromLatin1(tweehonderd)});

    // An escaped character counts as one.
    const QByteArray met = QByteArray("Jansen & Zn ").leftJustified(150, 'y');
    tabel({{"240301", "C", "1", "", met.constData()}});
    e = boeking(3);
    const QString ustrd = waarden(e, QStringLiteral("Ustrd")).value(0);
    EXPECT_EQ(ustrd.size(), 144);
    EXPECT_EQ(ustrd, QString::fromLatin1(met.left(140)).replace(u8("&"), u8("&amp;")));
    EXPECT_EQ(waarden(e, QStringLiteral("AddtlNtryInf")),
              QStringList{QString::fromLatin1(met).replace(u8("&"), u8("&amp;"))});

    // An empty description leaves its elements out.
    tabel({{"240301", "C", "1"}});
    e = boeking(5);
    EXPECT_TRUE(groep(e, QStringLiteral("<RmtInf>")).isEmpty());
    // The transaction element stays although it is empty, and no AddtlNtryInf follows the details.
    EXPECT_EQ(e.mid(e.size() - 4), ingesprongen({"5<TxDtls>", "5</TxDtls>", "4</NtryDtls>", "3</Ntry>"}));

    // Variant 7: the description in the transaction, none for the entry.
    tabel({{"240301", "C", "1", "", "Huur maart"}});
    e = boeking(7);
    EXPECT_TRUE(groep(e, QStringLiteral("<RmtInf>")).isEmpty());
    EXPECT_EQ(e.mid(e.size() - 4), ingesprongen({"6<AddtlTxInf>Huur maart</AddtlTxInf>", "5</TxDtls>",
                                                 "4</NtryDtls>", "3</Ntry>"}));

    // Additional information keeps to 500 characters; controls go, line breaks stay as references.
    const QByteArray zeshonderd = QByteArray("Regel\x01 een\r\ntwee ").leftJustified(600, 'z');
    tabel({{"240301", "C", "1", "", zeshonderd.constData()}});
    // Controls are removed before the cut. One stands within the first 500 characters, so cutting
    // first would leave 499. The carriage return and the line feed count as one character each
    // here, and grow to five when they are replaced by references below.
    const QString verwacht = QString::fromLatin1(zeshonderd).remove(QChar(1)).left(500);
    EXPECT_EQ(waarden(boeking(6), QStringLiteral("AddtlNtryInf")),
              QStringList{QString(verwacht).replace(u8("\r"), u8("&#xD;")).replace(u8("\n"), u8("&#xA;"))});
    EXPECT_EQ(waarden(boeking(7), QStringLiteral("AddtlTxInf")),
              QStringList{QString(verwacht).replace(u8("\r"), u8("&#xD;")).replace(u8("\n"), u8("&#xA;"))});
    // The remittance text is the start of the same text without controls, 140 characters counted
    // before the references are put in. The line break is kept, not folded into a blank as runs of
    // blanks are.
    EXPECT_EQ(waarden(boeking(1), QStringLiteral("Ustrd")),
              QStringList{
                  QString(verwacht.left(140)).replace(u8("\r"), u8("&#xD;")).replace(u8("\n"), u8("&#xA;"))});
}
