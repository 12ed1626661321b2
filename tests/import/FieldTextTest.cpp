/*
 * Runs tables of layout, fields and expected text through the roles that return text: currency,
 * name, accounts, description, codes and references. controleer sets the layout, splits the line
 * and compares the answer. Some name and account columns also depend on the sign of the amount or
 * on a mark column. The counter-account tests write settings before the lookup, because those
 * change the result.
 */
#include "settings/IniFile.h"
#include "tests/import/ImportTestSupport.h"

using namespace Conversie;
using namespace importtest;

class FieldTextTest : public KastrelTest {};

TEST_F(FieldTextTest, Currency) {
    const RolGeval gevallen[] = {
        {"V1", {"€"}, "EUR"},
        {"V1", {"$"}, "USD"},
        {"V1", {"eur"}, "EUR"},
        {"V7", {"usd"}, "USD"},  // the variant is not read
        {"V1", {" € "}, " € "},  // no trimming: only the bare sign is converted
        {"V1", {"US$"}, "US$"},
        {"N1", {"EUR"}, ""},
    };
    for (const RolGeval& g : gevallen) controleer(RolValuta, g);
}

TEST_F(FieldTextTest, CounterpartyName) {
    // N2 and N3 join two or three columns from their own onwards and trim the outer blanks, so an
    // empty half leaves no trace. Separate NX columns are joined too, but an empty one in the
    // middle leaves two blanks. A later N1 replaces what NX gathered. In the X1 row the mark is
    // "?", neither credit nor debit, so neither N5 nor N6 supplies a name.
    const RolGeval gevallen[] = {
        {"N1", {"  Jansen "}, "Jansen"},
        {"N2", {"Jan", ""}, "Jan"},
        {"N2", {"", "Jansen"}, "Jansen"},
        {"N3", {"J.", "de", "Vries"}, "J. de Vries"},
        // Sign-dependent columns: the payer for a credit, the payee for a debit.
        {"N5N6B1X3", {"Payer", "Payee", "12,50"}, "Payer"},
        {"N5N6B1X3", {"Payer", "Payee", "-12,50"}, "Payee"},
        {"N5N6X1", {"Payer", "Payee", "?"}, ""},
        {"NX**NX", {"A", "x", "B"}, "A B"},
        {"NX**NX", {"A", "x", ""}, "A"},
        {"NXNXNX", {"A", "", "B"}, "A  B"},
        {"NX****N1", {"A", "b", "c", "D"}, "D"},
        {"N4", {"Jansen"}, ""},
        {"O1", {"Jansen"}, ""},
    };
    for (const RolGeval& g : gevallen) controleer(RolNaam, g);
}

TEST_F(FieldTextTest, OwnAccount) {
    // Blanks and tabs are removed and one closing "/EUR" is cut, so "ABC/EUR/EUR" keeps its first.
    // The order of the last six rows matters: repeated, respaced, changed and empty texts follow
    // each other to show that no account carries over.
    const RolGeval gevallen[] = {
        {"R1", {"NL91 ABNA 0417 1643 00/EUR"}, "NL91ABNA0417164300"},
        {"R1", {"ABC/EUR/EUR"}, "ABC/EUR"},
        {"**RX", {"x", "\tNL01 2 "}, "NL012"},
        {"N1", {"NL01"}, ""},
        // Row after row: each text gives its own account, also after the same one.
        {"R1", {"NL91ABNA0417164300"}, "NL91ABNA0417164300"},
        {"R1", {"NL91ABNA0417164300"}, "NL91ABNA0417164300"},
        {"R1", {"NL91 ABNA 0417164300"}, "NL91ABNA0417164300"},
        {"R1", {"NL02RABO0123456789/EUR"}, "NL02RABO0123456789"},
        {"R1", {""}, ""},
        {"R1", {"NL91ABNA0417164300"}, "NL91ABNA0417164300"},
    };
    for (const RolGeval& g : gevallen) controleer(RolEigenRekening, g);
}

TEST_F(FieldTextTest, CounterAccountWithItsSettings) {
    struct Geval {
        const char* noIban;  // value of NOIBANTEGREK, nullptr: absent
        const char* layout;
        QStringList velden;
        const char* verwacht;
    };
    // With the setting on, a Dutch IBAN is cut to its last ten digits, NL91ABNA0417164300 to
    // 0417164300, while a Belgian one stays whole. T2 serves a credit and T3 a debit, so -5,00
    // picks "NL 22". TX columns keep a blank between their parts, and a later T1 replaces them.
    const Geval gevallen[] = {
        {nullptr, "T1", {"NL91 ABNA 0417 1643 00"}, "NL91ABNA0417164300"},
        {"true", "T1", {"NL91 ABNA 0417 1643 00"}, "0417164300"},
        {"TRUE", "T1", {"NL91ABNA0417164300"}, "0417164300"},
        {"false", "T1", {"NL91ABNA0417164300"}, "NL91ABNA0417164300"},
        {"true", "T1", {"BE68 5390 0754 7034"}, "BE68539007547034"},
        // Joined from TX columns the account starts with a blank, so it is not converted.
        {"true", "TX", {"NL91ABNA0417164300"}, "NL91ABNA0417164300"},
        {nullptr, "TX**TX", {"12", "x", "34"}, "12 34"},
        {nullptr, "B1T2T3X3", {"-5,00", "NL11", "NL 22"}, "NL22"},
        {nullptr, "B1T2T3X3", {"5,00", "NL11", "NL 22"}, "NL11"},
        {nullptr, "TXT1", {"a", "b"}, "b"},
        {nullptr, "T5", {"NL11"}, ""},
    };
    for (const Geval& g : gevallen) {
        // A null pointer may not be appended to a std::string, so an absent setting is shown as a
        // dash.
        SCOPED_TRACE(trace(g.layout, g.velden).toStdString() + " NOIBANTEGREK=" + (g.noIban ? g.noIban : "-"));
        // Written again for each row, so that none inherits the setting of the row before it.
        INIschrijf(QStringLiteral("NOIBANTEGREK"), 1, QString::fromUtf8(g.noIban), g.noIban == nullptr);
        zetRegel(g.layout, g.velden);
        EXPECT_EQ(veld(RolTegenrekening), u8(g.verwacht));
    }
}

TEST_F(FieldTextTest, DeletedCounterAccountIsEmptyForEveryLayout) {
    INIschrijf(QStringLiteral("DELTEGREK"), 1, QStringLiteral("true"), false);
    // A plain, a joined and a sign-dependent column take different routes to an account, and the
    // setting must empty them all.
    for (const RolGeval& g : {RolGeval{"T1", {"NL91ABNA0417164300"}, ""}, RolGeval{"TXTX", {"a", "b"}, ""},
                              RolGeval{"B1T2X3", {"1,00", "NL11"}, ""}})
        controleer(RolTegenrekening, g);
    // The key stays present but holds "false", which shows that its value decides and not its
    // presence.
    INIschrijf(QStringLiteral("DELTEGREK"), 1, QStringLiteral("false"), false);
    controleer(RolTegenrekening, {"T1", {"NL11"}, "NL11"});
}

TEST_F(FieldTextTest, Description) {
    // The O1 columns come first and the O2 columns after them, whatever their order in the line:
    // A, B, C under O1O2O1 gives " A C B". Y1 adds its text as well, while O3 and Y2 add nothing.
    // Runs of blanks shrink to one, but a tab is kept.
    const RolGeval gevallen[] = {
        {"O1O2O1", {"A", "B", "C"}, " A C B"},
        {"O2O1", {"X", "Y"}, " Y X"},
        {"O2O2", {"p", "q"}, " p q"},
        {"O1O1", {"", " "}, ""},
        {"O1O1", {"a   b", "c "}, " a b c"},
        {"Y1O1", {"General Payment", "x"}, " General Payment x"},
        {"O3Y2O1", {"a", "b", "c"}, " c"},
        {"O1", {"tab\there"}, " tab\there"},
        // Blanks around and between the groups: one blank at the start stays, the rest go.
        {"O2", {"  x  "}, " x"},
        {"O1O2", {"", ""}, ""},
        {"O2O1", {" b ", "  a"}, " a b"},
        {"O1Y1O2", {"a  ", "  b", "  c  d  "}, " a b c d"},
        {"N1", {"x"}, ""},
        // Columns past the end of the line read nothing.
        {"O1O1O2", {"a"}, " a"},
    };
    for (const RolGeval& g : gevallen) controleer(RolOmschrijving, g);
}

TEST_F(FieldTextTest, TransactionTypeCode) {
    // C1 passes its field on untrimmed. The first C column decides, so in the last row the C1 at
    // column 3 is not used.
    const RolGeval gevallen[] = {
        {"C1", {" GT "}, " GT "},
        {"C5", {"GT"}, "OV"},
        {"O1", {"GT"}, ""},
        {"C5****C1", {"a", "b", "c", "GT"}, "OV"},
    };
    for (const RolGeval& g : gevallen) controleer(RolCode, g);
}

TEST_F(FieldTextTest, PaypalStatusAndType) {
    const RolGeval status[] = {
        {"Q1", {"Pending"}, "Pending"},
        {"Q2", {"Pending"}, ""},
        {"O1", {"Pending"}, ""},
    };
    for (const RolGeval& g : status) controleer(RolPaypalStatus, g);

    // The text is trimmed before it is compared, and an empty or differently cased one falls back
    // to S. The first Y column decides even when its variant has no form, so Y2 hides the Y1 after
    // it.
    const RolGeval type[] = {
        {"Y1", {"  General Payment "}, "N"},
        {"Y1", {"Express Checkout-betaling"}, "N"},
        {"Y1", {"Reserve Hold"}, "R"},
        {"Y1", {"Algemene vrijgave blokkering"}, "R"},
        {"Y1", {"General Currency Conversion"}, "C"},
        {"Y1", {"Refund"}, "S"},
        {"Y1", {""}, "S"},
        {"Y1", {"general payment"}, "S"},  // the type texts are compared exactly
        {"Y2Y1", {"General Payment", "General Payment"}, ""},
        {"O1", {"General Payment"}, ""},
    };
    for (const RolGeval& g : type) controleer(RolPaypalType, g);
}

TEST_F(FieldTextTest, EndToEndReference) {
    // Unlike the code and type roles, this one does not stop at its first column: columns 2 and 5
    // are joined, with one blank in front of each part.
    const RolGeval gevallen[] = {
        {"****H1****H1", {"a", "b", "ABC", "c", "d", "123"}, " ABC 123"},
        {"H1", {"  x  y "}, " x y"},
        {"O1", {"ABC"}, ""},
        {"H2", {"ABC"}, ""},
    };
    for (const RolGeval& g : gevallen) controleer(RolEindNaarEindRef, g);
}
