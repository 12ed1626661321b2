// Per dialect: the whole file of the worked example, then a table of transactions with the
// statement and information lines each gives.
#include <algorithm>
#include <string>

#include "tests/writers/Mt940TestSupport.h"

using namespace Conversie;

namespace {

// One row of a dialect's table. The last two fields have defaults, so a case names them only when
// it needs earlier rows or the ticked menu item.
struct Geval {
    const char* wat;
    Tx tx;
    // These are bare pointers, not copies. A line that a test builds as a std::string must
    // therefore live until gevallen returns, which is why such lines are kept in local variables.
    std::vector<const char*> verwacht;  // the transaction's lines, from its :61: line on
    // Dialects that number their transactions show this count plus one: with 11 rows before it,
    // the case is transaction 12.
    int voorgaand = 0;                  // rows of the same date in the table before it
    bool boekdatum = false;             // menu item "Boekdatum in MT940" ticked
};

// Decodes the expected lines as UTF-8, so they compare with the lines split from the written file.
QStringList lijst(const std::vector<const char*>& r) {
    QStringList uit;
    for (const char* s : r) uit.append(QString::fromUtf8(s));
    return uit;
}

// The shared example row has no value date. Dialects that write an entry date repeat the booking
// date for it, so 230115 becomes 2301150115 in the :61: line.
const Tx kJansen{"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "", "OV"};

}  // namespace

// Two checks on the same fixture state: bestand compares a whole file, gevallen only the last
// transaction of a table that it builds anew for each case. The dialect number, balance, options
// and table are all set before schrijf() is called, because the file is made from them. The tests
// run bestand first and gevallen after it, and bestand clears the balance it has set.
class Mt940DialectTest : public Mt940Test {
  protected:
    // The worked example: one credit of 12,34 on 230115; opening 100,00, closing 112,34; stored
    // statement number 41.
    void bestand(int soort, const std::vector<const char*>& verwacht) {
        SCOPED_TRACE("whole file, dialect " + std::to_string(soort));
        iMT940soort = soort;
        // The closing balance of 112,34 less the credit of 12,34 gives the 100,00 that the :60F:
        // lines expect.
        sSaldo = QStringLiteral("112,34");
        tabel({kJansen});
        const QByteArray b = schrijf();
        EXPECT_EQ(regels(b), lijst(verwacht));
        // The closing 0x1A byte belongs to dialect 10 alone. It is tested on the raw bytes, since
        // the expected lines of that dialect do not show it.
        EXPECT_EQ(b.endsWith('\x1A'), soort == 10);
        // The cases that follow in the same test must not start with the balance of the worked
        // example.
        sSaldo.clear();
    }

    void gevallen(int soort, std::initializer_list<Geval> lijstGevallen) {
        iMT940soort = soort;
        for (const Geval& g : lijstGevallen) {
            SCOPED_TRACE(std::string("dialect ") + std::to_string(soort) + ": " + g.wat);
            // The table is emptied for each case, so rows of an earlier case cannot shift the
            // transaction numbers.
            leegTabel();
            // Resetting all options keeps a ticked "Boekdatum in MT940" from leaking into the next
            // case, which may expect a :61: line without an entry date.
            opties = Opties{};
            opties.MboekdatAAN = g.boekdatum;
            // The filler rows share the date of the case and come before it. The case must be
            // added last, because the comparison below looks at the last transaction of the file.
            for (int k = 0; k < g.voorgaand; ++k) voegToe({g.tx.datum, "D", "1,00"});
            voegToe(g.tx);
            EXPECT_EQ(laatsteTransactie(regels(schrijf())), lijst(g.verwacht));
        }
    }
};

TEST_F(Mt940DialectTest, Dialect01IngOldStyle) {
    // The last :86: line holds a count and a total for each side: 000000 debits and 000001 credit,
    // then D0,00 and C12,34. The entry date is absent from the :61: line because the menu item is
    // not ticked here.
    bestand(1, {"0000 01INGBNL2AXXXX00001", "0000 01INGBNL2AXXXX00001", "940 00", ":20:INGEB",
                ":25:001234567", ":28C:041", ":60F:C230115EUR100,00", ":61:230115C12,34NOV NONREF",
                ":86:123456789 Jansen Factuur 12", ":62F:C230115EUR112,34", ":64:C230115EUR112,34",
                ":65:C230115EUR112,34", ":65:C230115EUR112,34", ":86:D000000C000001D0,00C12,34", "-XXX"});
    // The entry date appears only with the menu item ticked; without a value date it repeats the
    // booking date. The transaction code is stripped of marks and blanks and put in upper case, so
    // "b-a" becomes BA, and OV stands in when nothing is left. A blank always separates it from
    // NONREF. Runs of blanks in the description shrink to one, and 1234,567 is rounded to 1234,57.
    gevallen(
        1,
        {
            {"plain", kJansen, {":61:230115C12,34NOV NONREF", ":86:123456789 Jansen Factuur 12"}},
            {"entry date",
             {"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "", "OV", "230116"},
             {":61:2301150116C12,34NOV NONREF", ":86:123456789 Jansen Factuur 12"},
             0,
             true},
            {"entry date from an empty value date",
             kJansen,
             {":61:2301150115C12,34NOV NONREF", ":86:123456789 Jansen Factuur 12"},
             0,
             true},
            {"three-letter code",
             {"230115", "D", "7", "", "x", "", "", "TRF"},
             {":61:230115D7,00NTRF NONREF", ":86:x"}},
            {"empty code",
             {"230115", "C", "12,34", "", "", "", "", ""},
             {":61:230115C12,34NOV NONREF", ":86:"}},
            {"code in lower case with a mark",
             {"230115", "D", "7", "", "x", "", "", "b-a"},
             {":61:230115D7,00NBA NONREF", ":86:x"}},
            {"code of marks and blanks only",
             {"230115", "D", "7", "", "x", "", "", " :/"},
             {":61:230115D7,00NOV NONREF", ":86:x"}},
            {"no name",
             {"230115", "C", "12,34", "", "Factuur 12", "123456789"},
             {":61:230115C12,34NOV NONREF", ":86:123456789 Factuur 12"}},
            {"no counter-account",
             {"230115", "C", "12,34", "Jansen", "Factuur   12"},
             {":61:230115C12,34NOV NONREF", ":86:Jansen Factuur 12"}},
            {"amount rounded",
             {"230115", "C", "1234,567", "", "x"},
             {":61:230115C1234,57NOV NONREF", ":86:x"}},
            {"lower-case mark", {"230115", "c", "12,34", "", "x"}, {":61:230115C12,34NOV NONREF", ":86:x"}},
        });
}

TEST_F(Mt940DialectTest, Dialect02RabobankMt940S) {
    // Amounts are filled with zeros to twelve digits before the comma, so 100,00 becomes
    // 000000000100,00. The counter-account appears twice: on a line of its own after :61: and in
    // front of the description in /REMI/.
    bestand(2, {":940:", ":20:940S230115", ":25:1234567 EUR", ":28C:00041", ":60F:C230115EUR000000000100,00",
                ":61:230115C000000000012,34N127NONREF", "123456789",
                ":86:/BENM//NAME/Jansen/REMI/123456789 Factuur 12", ":62F:C230115EUR000000000112,34"});
    // A counter-account of blanks counts as none: both its own line and its place in /REMI/
    // disappear. Slashes in the texts become asterisks because the slash delimits the codes of the
    // :86: line; otherwise the description "/REMI/x" would read as a second remittance code.
    gevallen(2, {
                    {"debit without counter-account",
                     {"230115", "D", "12,34", "Jansen", "Factuur 12"},
                     {":61:230115D000000000012,34N035NONREF", ":86:/BENM//NAME/Jansen/REMI/Factuur 12"}},
                    {"counter-account of blanks",
                     {"230115", "D", "12,34", "Jansen", "Factuur 12", "   "},
                     {":61:230115D000000000012,34N035NONREF", ":86:/BENM//NAME/Jansen/REMI/Factuur 12"}},
                    {"entry date",
                     {"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "", "", "230116"},
                     {":61:2301150116C000000000012,34N127NONREF", "123456789",
                      ":86:/BENM//NAME/Jansen/REMI/123456789 Factuur 12"},
                     0,
                     true},
                    {"slashes in name and description are cleaned",
                     {"230115", "C", "1", "Jansen/Zn", "nr/1 /REMI/x"},
                     {":61:230115C000000000001,00N127NONREF", ":86:/BENM//NAME/Jansen*Zn/REMI/nr*1 *REMI*x"}},
                });
}

TEST_F(Mt940DialectTest, Dialect03ExtendedGvc) {
    // The :61: line always carries an entry date here, and its mark is CR or DR instead of C or D.
    // The slash in :25: is followed by the account without leading zeros.
    bestand(3, {":20:STARTUMSE", ":25:00000000/1234567", ":28C:00041/001", ":60F:C230115EUR100,00",
                ":61:2301150115CR12,34NMSCNONREF", ":86:051?21Factuur 12?31123456789?32Jansen",
                ":62F:C230115EUR112,34", "-"});
    // A credit gives NMSC with 051, a debit NDDT with 020. A purpose of up to 27 characters goes
    // into ?21, a longer one is split from ?22 on: 40 characters give 27 in ?22 and 13 in ?23.
    // That line is then exactly 65 long with its tag, so ?32 starts the next one. ?31 and ?32 are
    // written even when empty. Question marks are dropped from the texts because they introduce
    // the sub-fields.
    gevallen(3, {
                    {"credit",
                     kJansen,
                     {":61:2301150115CR12,34NMSCNONREF", ":86:051?21Factuur 12?31123456789?32Jansen"}},
                    {"debit with value date",
                     {"230115", "D", "12,34", "Jansen", "Factuur 12", "123456789", "", "", "230116"},
                     {":61:2301150116DR12,34NDDTNONREF", ":86:020?21Factuur 12?31123456789?32Jansen"}},
                    {"purpose of exactly 27",
                     {"230115", "C", "1", "J", "123456789012345678901234567"},
                     {":61:2301150115CR1,00NMSCNONREF", ":86:051?21123456789012345678901234567?31?32J"}},
                    {"purpose of 40 in two sub-fields",
                     {"230115", "C", "1", "Jansen", "1234567890123456789012345678901234567890", "123456789"},
                     {":61:2301150115CR1,00NMSCNONREF",
                      ":86:051?22123456789012345678901234567?238901234567890?31123456789", "?32Jansen"}},
                    {"question marks dropped",
                     {"230115", "C", "1", "Jan?sen", "Fac?tuur 12", "12?3"},
                     {":61:2301150115CR1,00NMSCNONREF", ":86:051?21Factuur 12?31123?32Jansen"}},
                });
}

TEST_F(Mt940DialectTest, Dialect03LongPurposeGoesOnAtSixty) {
    iMT940soort = 3;
    QString doel;
    // Fourteen blocks of 27, each with its own letter, so that a block cut at the wrong place or
    // put in the wrong sub-field shows up in the comparison.
    for (int k = 0; k < 14; ++k) doel += QString(27, QChar(u'a' + k));
    leegTabel();
    voegToe({"230115", "C", "1"});
    sOmschr.set(1, doel);
    // Five lines come before the information: :20:, :25:, :28C:, :60F: and :61:. The expected text
    // has 7 + 12 * 30 + 6 = 373 characters, which fill five lines of 65 and part of a sixth.
    // Joining them takes out the line breaks.
    const QString info = regels(schrijf()).mid(5, 6).join(QString());
    QString verwacht = QStringLiteral(":86:051");
    // Sub-field numbers jump from 29 to 60 and end at 63. That leaves room for twelve blocks, so
    // the last two of the fourteen, 54 characters, are dropped.
    const int nummers[] = {22, 23, 24, 25, 26, 27, 28, 29, 60, 61, 62, 63};
    for (int k = 0; k < 12; ++k)
        verwacht += QStringLiteral("?%1").arg(nummers[k]) + QString(27, QChar(u'a' + k));
    verwacht += QStringLiteral("?31?32");
    EXPECT_EQ(info, verwacht);
}

TEST_F(Mt940DialectTest, Dialect04StandardWithEntryDate) {
    // The file equals that of dialect 1 except for the :61: line, which has its entry date without
    // the menu item being ticked.
    bestand(4, {"0000 01INGBNL2AXXXX00001", "0000 01INGBNL2AXXXX00001", "940 00", ":20:INGEB",
                ":25:001234567", ":28C:041", ":60F:C230115EUR100,00", ":61:2301150115C12,34NOV NONREF",
                ":86:123456789 Jansen Factuur 12", ":62F:C230115EUR112,34", ":64:C230115EUR112,34",
                ":65:C230115EUR112,34", ":65:C230115EUR112,34", ":86:D000000C000001D0,00C12,34", "-XXX"});
    // The value date 230116 fills the entry date with 0116 although boekdatum stays false.
    gevallen(4, {
                    {"value date",
                     {"230115", "D", "12,34", "Jansen", "Factuur 12", "123456789", "", "GT", "230116"},
                     {":61:2301150116D12,34NGT NONREF", ":86:123456789 Jansen Factuur 12"}},
                });
}

TEST_F(Mt940DialectTest, Dialect05IngBusiness) {
    // The reference after the double slash is the booking date followed by an eight-digit number:
    // 230115 and 00000001. In /CNTP/ the place of the BIC stays empty for an account without a
    // known one, which gives the two slashes before the name. The closing /SUM/ line holds the
    // debit and credit counts, then their totals.
    bestand(5, {"{1:F01INGBNL2ABXXX0000000000}", "{2:I940INGBNL2AXXXN}", "{4:", ":20:P240307000000001",
                ":25:1234567EUR", ":28C:00041", ":60F:C230115EUR100,00",
                ":61:2301150115C12,34NTRFNONREF//23011500000001", "/TRCD/00100/",
                ":86:/CNTP/123456789//Jansen///REMI/USTD//Factuur 12/", ":62F:C230115EUR112,34",
                ":64:C230115EUR112,34", ":65:C230115EUR112,34", ":65:C230115EUR112,34",
                ":86:/SUM/0/1/0,00/12,34/", "-}"});
    // Added after the whole-file check and meant for the last case below, where the BIC of this
    // account fills the place between the account and the name.
    settings.bics.insert(QStringLiteral("NL91ABNA0417164300"), QStringLiteral("ABNANL2A"));
    // A reference turns NONREF into EREF in the :61: line and adds /EREF/ to the information. In
    // the texts a slash becomes an asterisk and a colon a full stop, so "AB/12:3" becomes
    // "AB*12.3". Lines are cut at exactly 65 characters, even before a blank, which is why the
    // next line can start with " 12/".
    gevallen(5, {
                    {"third of its date with an end-to-end reference",
                     {"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "R1"},
                     {":61:2301150115C12,34NTRFEREF//23011500000003", "/TRCD/00100/",
                      ":86:/EREF/R1//CNTP/123456789//Jansen///REMI/USTD//Factuur 12/"},
                     2},
                    {"cleaned sub-fields",
                     {"230115", "C", "12,34", "Jansen/Zn", "Factuur 1/2", "123456789", "AB/12:3"},
                     {":61:2301150115C12,34NTRFEREF//23011500000001", "/TRCD/00100/",
                      ":86:/EREF/AB*12.3//CNTP/123456789//Jansen*Zn///REMI/USTD//Factuur", " 1*2/"}},
                    {"BIC of the counter-account",
                     {"230115", "D", "12,34", "Jansen", "Factuur 12", "NL91ABNA0417164300"},
                     {":61:2301150115D12,34NTRFNONREF//23011500000001", "/TRCD/00100/",
                      ":86:/CNTP/NL91ABNA0417164300/ABNANL2A/Jansen///REMI/USTD//Factuur", " 12/"}},
                });
}

TEST_F(Mt940DialectTest, Dialect05LongInformationIsCutToSixLines) {
    iMT940soort = 5;
    leegTabel();
    voegToe({"230115", "C", "1"});
    sOmschr.set(1, QString(500, u'x'));
    const QStringList r = laatsteTransactie(regels(schrijf()));
    // Eight lines are the :61: line, the /TRCD/ line and six lines of information. The assertion
    // stops the test before a shorter list is taken apart.
    ASSERT_EQ(r.size(), 8);
    const QString info = r.mid(2).join(QString());
    // Six full lines of 65 make 390. The codes in front of the description take 26 and the closing
    // slash one, so 363 of the 500 characters remain. The description is shortened rather than the
    // finished text, or the closing slash would be lost.
    EXPECT_EQ(info.size(), 390);
    EXPECT_TRUE(info.startsWith(QStringLiteral(":86:/CNTP//////REMI/USTD//xxx")));
    EXPECT_TRUE(info.endsWith(QStringLiteral("xx/")));
    for (const QString& regel : r.mid(2)) EXPECT_EQ(regel.size(), 65);
}

TEST_F(Mt940DialectTest, Dialect06IngInsideBusiness) {
    // The transaction lines match dialect 5 apart from the entry date, which is missing here
    // without the menu item. The totals line at the end has the form used by dialect 1.
    bestand(6, {"0000 01INGBNL2AXXXX00001", "0000 01INGBNL2AXXXX00001", "940 00", ":20:ING", ":25:1234567EUR",
                ":28C:041", ":60F:C230115EUR100,00", ":61:230115C12,34NTRFNONREF//23011500000001",
                "/TRCD/00100/", ":86:/CNTP/123456789//Jansen///REMI/USTD//Factuur 12/",
                ":62F:C230115EUR112,34", ":64:C230115EUR112,34", ":65:C230115EUR112,34",
                ":65:C230115EUR112,34", ":86:D000000C000001D0,00C12,34", "-XXX"});
    // Eleven earlier rows give the number 00000012 behind the booking date. The value date shows
    // up as 0116 only because boekdatum is true in the second case.
    gevallen(6, {
                    {"transaction 12 of the table",
                     kJansen,
                     {":61:230115C12,34NTRFNONREF//23011500000012", "/TRCD/00100/",
                      ":86:/CNTP/123456789//Jansen///REMI/USTD//Factuur 12/"},
                     11},
                    {"entry date",
                     {"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "", "", "230116"},
                     {":61:2301150116C12,34NTRFNONREF//23011500000001", "/TRCD/00100/",
                      ":86:/CNTP/123456789//Jansen///REMI/USTD//Factuur 12/"},
                     0,
                     true},
                });
}

TEST_F(Mt940DialectTest, Dialect07KnabUnstructured) {
    // The description comes first in the information, followed by the account after REK: and the
    // name after NAAM:. The reference is a fixed prefix with a number filled up with zeros.
    bestand(7, {"{1:F01KNABNL2HAXXX0000000000}{2:I940KNABNL2HXXXXN3020}{4:", ":20:B5H03MSBNT96A297",
                ":25:001234567", ":28C:041/1", ":60F:C230115EUR100,00",
                ":61:2301150115C12,34NTRFNONREF//B5G0000000000001",
                ":86:Factuur 12 REK: 123456789/NAAM: Jansen", ":62F:C230115EUR112,34", "-}"});
    // The number in the reference counts the rows of the table, so eleven earlier rows give 12. A
    // line feed inside a name becomes a blank; left in, it would break the :86: line in two.
    gevallen(7, {
                    {"transaction 12",
                     kJansen,
                     {":61:2301150115C12,34NTRFNONREF//B5G0000000000012",
                      ":86:Factuur 12 REK: 123456789/NAAM: Jansen"},
                     11},
                    {"line feed in the name",
                     {"230115", "C", "12,34", "Jan\nsen", "Factuur 12", "123456789"},
                     {":61:2301150115C12,34NTRFNONREF//B5G0000000000001",
                      ":86:Factuur 12 REK: 123456789/NAAM: Jan sen"}},
                });
}

TEST_F(Mt940DialectTest, Dialect08AbnAmro) {
    // The statement number stands in :28: here, not :28C:, and the file ends with a single dash.
    bestand(8, {"ABNANL2A", "940", "ABNANL2A", ":20:ABN AMRO BANK NV", ":25:001234567", ":28:00041/1",
                ":60F:C230115EUR100,00", ":61:2301150115C12,34N526NONREF", ":86:123456789 Jansen Factuur 12",
                ":62F:C230115EUR112,34", "-"});
    // A debit gets the same N526 as the credit above, and an amount of "0,5" is written with two
    // decimals as 0,50.
    gevallen(8, {
                    {"value date",
                     {"230115", "D", "0,5", "Jansen", "Factuur 12", "123456789", "", "", "230116"},
                     {":61:2301150116D0,50N526NONREF", ":86:123456789 Jansen Factuur 12"}},
                });
}

TEST_F(Mt940DialectTest, Dialect09VolksbankGvc) {
    // The transaction has the same sub-fields as in dialect 3. The differences are in the head of
    // the file: another :20: text and an account filled with zeros to nine digits, without a part
    // in front of it.
    bestand(9, {":20:STARTUMS", ":25:001234567", ":28C:00041/001", ":60F:C230115EUR100,00",
                ":61:2301150115CR12,34NMSCNONREF", ":86:051?21Factuur 12?31123456789?32Jansen",
                ":62F:C230115EUR112,34", "-"});
    // As in dialect 3, a debit changes three things together: the mark DR, the code NDDT and the
    // number 020.
    gevallen(9, {
                    {"debit",
                     {"230115", "D", "3", "Jansen", "Factuur 12", "123456789"},
                     {":61:2301150115DR3,00NDDTNONREF", ":86:020?21Factuur 12?31123456789?32Jansen"}},
                });
}

TEST_F(Mt940DialectTest, Dialect10RabobankUnstructured) {
    // The statement line in columns: up to the reference 46 bytes, the name and its blanks 34.
    const auto regel61 = [](const std::string& voor, const std::string& ref, const std::string& naam,
                            int naamBytes) {
        // The reference must be at most 16 bytes, because 16 - ref.size() is unsigned and would
        // wrap round to a huge count. The name is not cut, and the maximum with 0 keeps a name
        // over 34 bytes from giving a negative number of blanks.
        return voor + ref + std::string(16 - ref.size(), ' ') + naam +
               std::string(std::max(0, 34 - naamBytes), ' ');
    };
    // This start of the line is 30 bytes long. With 16 for the reference and 34 for the name it
    // makes the 80 that is checked below.
    const std::string c1234 = ":61:230115C000000000012,34N541";
    const std::string voorbeeld = regel61(c1234, "123456789", "Jansen", 6);
    bestand(10,
            {":940:", ":20:940A230115", ":25:1234567EUR", ":28:00041/00", ":60F:C230115EUR000000000100,00",
             voorbeeld.c_str(), ":86:123456789 Factuur 12", ":62F:C230115EUR000000000112,34"});
    EXPECT_EQ(voorbeeld.size(), 80u);
    const std::string zonder = regel61(c1234, "NONREF", "Jansen", 6);
    // An account of 18 characters is cut to the 16 of its column, while the :86: line keeps it
    // whole. The debit has N544 where the credits have N541.
    const std::string afgekapt = regel61(":61:230115D000000000012,34N544", "NL91ABNA04171643", "Jansen", 6);
    // An account of blanks leaves the column blank; NONREF is written only when the account is
    // empty.
    const std::string blanco = regel61(c1234, "", "Jansen", 6);
    // The name has 37 bytes, three more than its column, so no blanks follow and the line grows to
    // 83 bytes.
    const std::string langeNaam = regel61(c1234, "NONREF", "Jansen Jansen Jansen Jansen Jansen xy", 37);
    // One J and two characters of two bytes make 5 bytes, so 29 blanks follow. Counting characters
    // instead would give 31 and shift the end of the line.
    const std::string tweeBytes = regel61(c1234, "NONREF", "J\xc3\xb6\xc3\xb6", 5);
    const std::string geenNaam = regel61(c1234, "NONREF", "", 0);
    const std::string een = regel61(":61:230115C000000000001,00N541", "NONREF", "", 0);
    // Each line holds 65 characters including its tag, which leaves 61 for text: 126 splits into
    // 61, 61 and 4. Unlike the other dialects with long texts, this one repeats :86: on every
    // line.
    const std::string omschr(126, 'o');
    const std::string o61 = ":86:" + std::string(61, 'o');
    // In the "no entry date" case the menu item is ticked and a value date is given, yet the :61:
    // line keeps only the booking date.
    gevallen(10, {
                     {"no counter-account",
                      {"230115", "C", "12,34", "Jansen", "Factuur 12"},
                      {zonder.c_str(), ":86:Factuur 12"}},
                     {"counter-account cut to 16",
                      {"230115", "D", "12,34", "Jansen", "", "NL91ABNA0417164300"},
                      {afgekapt.c_str(), ":86:NL91ABNA0417164300"}},
                     {"counter-account of blanks",
                      {"230115", "C", "12,34", "Jansen", "", "  "},
                      {blanco.c_str(), ":86:"}},
                     {"long name written whole",
                      {"230115", "C", "12,34", "Jansen Jansen Jansen Jansen Jansen xy"},
                      {langeNaam.c_str(), ":86:"}},
                     {"name of two-byte characters",
                      {"230115", "C", "12,34", "J\xc3\xb6\xc3\xb6"},
                      {tweeBytes.c_str(), ":86:"}},
                     {"no entry date",
                      {"230115", "C", "12,34", "", "x", "", "", "", "230116"},
                      {geenNaam.c_str(), ":86:x"},
                      0,
                      true},
                     {"continuation lines carry the tag",
                      {"230115", "C", "1", "", omschr.c_str()},
                      {een.c_str(), o61.c_str(), o61.c_str(), ":86:oooo"}},
                 });
}

TEST_F(Mt940DialectTest, Dialect11Asn) {
    // The information takes three lines: account and name filled with blanks to 65, a line of 65
    // blanks, and the description. The trailing blanks are part of the format, so they are
    // compared too.
    const QString kNaamregel = QStringLiteral(":86:123456789 Jansen").leftJustified(65, u' ');
    const QString kBlanco(65, u' ');
    // Goes through the same steps as bestand, but with QString lines, since two of the expected
    // lines are built by filling them to 65.
    iMT940soort = 11;
    sSaldo = QStringLiteral("112,34");
    tabel({kJansen});
    EXPECT_EQ(regels(schrijf()),
              QStringList({QStringLiteral("{1:F01ASNBNL21XXXX0000000000}{2:O940ASNBNL21XXXXN}{3:}{4:"),
                           QStringLiteral(":20:0000000000"), QStringLiteral(":25:001234567"),
                           QStringLiteral(":28C:041/1"), QStringLiteral(":60F:C230115EUR100,00"),
                           QStringLiteral(":61:2301150115C12,34NIOB123456789"), QStringLiteral("Jansen"),
                           kNaamregel, kBlanco, QStringLiteral("Factuur 12"),
                           QStringLiteral(":62F:C230115EUR112,34"), QStringLiteral("-}{5:}")}));
    sSaldo.clear();

    // Fourteen characters of tag and account plus 70 of the name make 84. The check at the end
    // keeps the first 65 of them, so 51 of the name.
    const std::string lang = ":86:123456789 " + std::string(70, 'n');
    const std::string blanco(65, ' ');
    // The blanks in these lines bring each to 65: 5 + 60 here, 6 + 59 for the account "1", and 23
    // + 42 for the account of 18 characters.
    const std::string leeg = ":86: " + std::string(60, ' ');
    const std::string een = ":86:1 " + std::string(59, ' ');
    const std::string naamregel18 = ":86:NL91ABNA0417164300 " + std::string(42, ' ');
    // A name of blanks gets no line of its own after :61:, and an empty description still leaves
    // an empty line. The account is cut to 16 in the :61: line only. A colon at the start of the
    // description becomes a blank, because ":62F:" at the start of a line would read as the
    // closing balance.
    gevallen(11, {
                     {"no counter-account, name of blanks",
                      {"230115", "C", "12,34", "  ", "", "", "", "", "230116"},
                      {":61:2301150116C12,34NIOBNONREF", leeg.c_str(), blanco.c_str(), ""}},
                     {"counter-account past 16 characters",
                      {"230115", "C", "1", "", "Huur", "NL91ABNA0417164300"},
                      {":61:2301150115C1,00NIOBNL91ABNA04171643", naamregel18.c_str(), blanco.c_str(), "Huur"}},
                     {"description that starts like a tag",
                      {"230115", "D", "1", "", ":62F:C230115EUR9,99", "1"},
                      {":61:2301150115D1,00NIOB1", een.c_str(), blanco.c_str(), " 62F:C230115EUR9,99"}},
                 });
    // Name line cut at 65 and filled to 65.
    leegTabel();
    voegToe({"230115", "C", "1", "", "", "123456789"});
    sNaam.set(1, QString(70, u'n'));
    // The name appears twice: whole on the line after :61:, where all 70 characters stay, and cut
    // in the :86: line after it.
    const QStringList r = laatsteTransactie(regels(schrijf()));
    ASSERT_GE(r.size(), 3);
    EXPECT_EQ(r[2], QString::fromStdString(lang).left(65));
    EXPECT_EQ(r[1], QString(70, u'n'));
}

TEST_F(Mt940DialectTest, Dialect12Triodos) {
    // Sub-fields start with > and each stands on its own line here. >21 holds the counter-account,
    // >22 the name and description together, and >31 the own account.
    bestand(12, {":20:1000000000000/1", ":25:TRIODOSBANK/1234567", ":28:1", ":60F:C230115EUR100,00",
                 ":61:230115C12,34N000NONREF", ":86:000>100000000000", ">20********", ">21123456789",
                 ">22Jansen Factuur 12", ">311234567", ":62F:C230115EUR112,34", "-"});
    // The entry date stays out even with the menu item ticked. An empty name still leaves the
    // blank that joins it to the description. A > in the texts becomes an asterisk, since it would
    // start a new sub-field. "Jansen Factuur 12 van maart" is exactly 27 characters, so the rest
    // goes on in >23, on the same line.
    gevallen(
        12,
        {
            {"no entry date, empty name",
             {"230115", "C", "12,34", "", "Factuur 12", "123456789", "", "", "230116"},
             {":61:230115C12,34N000NONREF", ":86:000>100000000000", ">20********", ">21123456789",
              ">22 Factuur 12"},
             0,
             true},
            {"marks in the texts",
             {"230115", "D", "1", "A>B", "x>y", "1>2"},
             {":61:230115D1,00N000NONREF", ":86:000>100000000000", ">20********", ">211*2", ">22A*B x*y"}},
            {"long remittance",
             {"230115", "D", "1", "Jansen", "Factuur 12 van maart 2023 nummer 7"},
             {":61:230115D1,00N000NONREF", ":86:000>100000000000", ">20********", ">21",
              ">22Jansen Factuur 12 van maart>23 2023 nummer 7"}},
        });
    // The own-account line takes the last ten characters of a long account, once per file.
    sBankrekening = QStringLiteral("NL91ABNA0417164300");
    // Two transactions are needed here: an own-account line written for each of them would be
    // counted twice.
    tabel({kJansen, kJansen});
    const QStringList r = regels(schrijf());
    EXPECT_EQ(r.count(QStringLiteral(">310417164300")), 1);
    EXPECT_EQ(r[1], QStringLiteral(":25:TRIODOSBANK/0417164300"));
}

TEST_F(Mt940DialectTest, Dialect13KnabStructured) {
    // The information is cut at 65 characters without regard to words, so "Factuur" breaks after
    // its first letter.
    bestand(13, {"{1:F01KNABNL2HAXXX0000000000}{2:I940KNABNL2HXXXXN3020}{4:", ":20:B5H03MSBNT96A297",
                 ":25:001234567", ":28C:041/1", ":60F:C230115EUR100,00",
                 ":61:2301150115C12,34N650NONREF//B6B0000000000001",
                 ":86:/TRTP/SEPA OVERBOEKING/IBAN/123456789/BIC//NAME/Jansen/REMI/F", "actuur 12",
                 ":62F:C230115EUR112,34", "-}"});
    // The :61: line takes at most 16 characters of the reference, while /EREF/ has it whole. An
    // empty reference leaves /EREF/ out altogether; one of blanks keeps the code with nothing in
    // it and gives NONREF in the :61: line. The value date becomes the entry date without the menu
    // item.
    gevallen(
        13,
        {
            {"transaction 7, cleaned reference",
             {"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "AB/12:3", "", "230116"},
             {":61:2301150116C12,34N650AB*12.3//B6B0000000000007",
              ":86:/TRTP/SEPA OVERBOEKING/IBAN/123456789/BIC//NAME/Jansen/EREF/A", "B*12.3/REMI/Factuur 12"},
             6},
            {"end-to-end reference",
             {"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "R1", "", "230116"},
             {":61:2301150116C12,34N650R1//B6B0000000000001",
              ":86:/TRTP/SEPA OVERBOEKING/IBAN/123456789/BIC//NAME/Jansen/EREF/R", "1/REMI/Factuur 12"}},
            {"end-to-end reference past 16 characters",
             {"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "E2E-2024-0001-ABCDEFGHIJKL", "", "230116"},
             {":61:2301150116C12,34N650E2E-2024-0001-AB//B6B0000000000001",
              ":86:/TRTP/SEPA OVERBOEKING/IBAN/123456789/BIC//NAME/Jansen/EREF/E",
              "2E-2024-0001-ABCDEFGHIJKL/REMI/Factuur 12"}},
            {"reference of blanks",
             {"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "  ", "", "230116"},
             {":61:2301150116C12,34N650NONREF//B6B0000000000001",
              ":86:/TRTP/SEPA OVERBOEKING/IBAN/123456789/BIC//NAME/Jansen/EREF//", "REMI/Factuur 12"}},
        });
}

TEST_F(Mt940DialectTest, Dialect14DeutscheBank) {
    // An empty end-to-end reference is written as NOTPROVIDED. The file ends with the closing
    // balance, without a trailer line.
    bestand(14, {":20:s000000000000001", ":25:1234567EUR", ":28C:5/1", ":60F:C230115EUR100,00",
                 ":61:2301150115C12,34NTRFNONREF//25-000001-1",
                 ":86:SEPA Bijschrijving (CR) /EREF/NOTPROVIDED//ORDP/Jansen //REMI",
                 "/Factuur 12 //ACCW/123456789/", ":62F:C230115EUR112,34"});
    // The number between the dashes is the place in the table, six digits wide. A credit names the
    // other party under /ORDP/, a debit under /BENM/. The debit text is two characters shorter, so
    // two more, "/F", fit on its first line of 65.
    gevallen(14, {
                     {"transaction 42",
                      {"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "", "", "230116"},
                      {":61:2301150116C12,34NTRFNONREF//25-000042-1",
                       ":86:SEPA Bijschrijving (CR) /EREF/NOTPROVIDED//ORDP/Jansen //REMI",
                       "/Factuur 12 //ACCW/123456789/"},
                      41},
                     {"debit",
                      {"230115", "D", "12,34", "Jansen", "Factuur 12", "123456789", "", "", "230116"},
                      {":61:2301150116D12,34NTRFNONREF//25-000001-1",
                       ":86:SEPA Overboeking (DT) /EREF/NOTPROVIDED//BENM/Jansen //REMI/F",
                       "actuur 12 //ACCW/123456789/"}},
                 });
}

TEST_F(Mt940DialectTest, Dialect15VanLanschot) {
    // The reference in :61: is made from the counter-account: its last ten characters, filled with
    // zeros in front, so 123456789 becomes 0123456789.
    bestand(15, {"0000 01FVLBNL22AXXX00001", "0000 01FVLBNL22AXXX00001", "940 00", ":20:FVLOLB",
                 ":25:1234567", ":28C:001", ":60F:C230115EUR100,00", ":61:230115C12,34NXXX0123456789",
                 ":86:/TRTP/SEPA OVERBOEKING/IBAN/123456789/BIC//NAME/Jansen/REMI/F", "actuur 12",
                 ":62F:C230115EUR112,34", ":86:D000000C000001D0,00C12,34", "-XXX"});
    // An account of blanks still counts as present here: it gives ten zeros and the coded
    // information with an empty /IBAN/. Only an empty account gives NONREF, and then the
    // information is the description alone, without the name. A reference such as R1 is not
    // written, nor is an entry date with the menu item ticked.
    gevallen(
        15,
        {
            {"long counter-account, reference left out",
             {"230115", "C", "12,34", "Jansen", "Factuur 12", "NL91ABNA0417164300", "R1"},
             {":61:230115C12,34NXXX0417164300",
              ":86:/TRTP/SEPA OVERBOEKING/IBAN/NL91ABNA0417164300/BIC//NAME/Jans", "en/REMI/Factuur 12"}},
            {"short counter-account",
             {"230115", "C", "12,34", "", "x", "12345"},
             {":61:230115C12,34NXXX0000012345", ":86:/TRTP/SEPA OVERBOEKING/IBAN/12345/BIC//NAME//REMI/x"}},
            {"no counter-account",
             {"230115", "C", "12,34", "Jansen", " Factuur  12 ", "", "", "", "230116"},
             {":61:230115C12,34NXXXNONREF", ":86:Factuur 12"},
             0,
             true},
            {"counter-account of blanks",
             {"230115", "D", "1", "", "x", "   "},
             {":61:230115D1,00NXXX0000000000", ":86:/TRTP/SEPA OVERBOEKING/IBAN//BIC//NAME//REMI/x"}},
        });
}

TEST_F(Mt940DialectTest, Dialect16PostFinance) {
    // The line after :61: begins with the booking date including its century, 20230115. One :65:
    // line follows :64:, where dialects 1, 4, 5 and 6 write two.
    bestand(16, {"{1:F01POFICHB0AXXX0000000000}{2:I940XXXXXXXXXXXXN}{3:{108:SWIFT00010366275}}{4:",
                 ":20:SWIFT00010000000", ":25:1234567", ":28C:041/1", ":60F:C230115EUR100,00",
                 ":61:2301150115C12,34FMSC6530000000//0758200000000000", "202301150005000303F0C7U000000000",
                 ":86:123456789 Jansen Factuur 12", ":62F:C230115EUR112,34", ":64:C230115EUR112,34",
                 ":65:C230115EUR112,34", "-}"});
    // The value date changes only the entry date in :61:; the line below it keeps the booking date
    // 20230115.
    gevallen(16, {
                     {"value date",
                      {"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "", "", "230116"},
                      {":61:2301150116C12,34FMSC6530000000//0758200000000000",
                       "202301150005000303F0C7U000000000", ":86:123456789 Jansen Factuur 12"}},
                 });
}

TEST_F(Mt940DialectTest, Dialect17Bunq) {
    // The code in :61: depends on the counter-account: NTRF with one, NMSC without.
    bestand(17, {"BUNQNL2A", "940", "BUNQNL2A", ":20:BUNQ BV", ":25:1234567 EUR", ":28:00041",
                 ":60F:C230115EUR100,00", ":61:2301150115C12,34NTRFNONREF",
                 ":86:/IBAN/123456789/NAME/Jansen/REMI/Factuur 12", ":62F:C230115EUR112,34", "-"});
    // Long enough to need several lines at a width of 65; the information must still come out as
    // one line of 216 characters.
    const std::string lang(200, 'l');
    // An account of blanks counts as none, as in dialect 2, so /IBAN/ is left out and the code
    // becomes NMSC. /NAME/ stays even when the name is empty. The text joined inside the last case
    // lives until this call ends, so its pointer stays valid while the case is checked.
    gevallen(17, {
                     {"debit",
                      {"230115", "D", "12,34", "Jansen", "Factuur 12", "123456789", "", "", "230116"},
                      {":61:2301150116D12,34NTRFNONREF", ":86:/IBAN/123456789/NAME/Jansen/REMI/Factuur 12"}},
                     {"counter-account of blanks",
                      {"230115", "D", "12,34", "Jansen", "Factuur 12", "  ", "", "", "230116"},
                      {":61:2301150116D12,34NMSCNONREF", ":86:/NAME/Jansen/REMI/Factuur 12"}},
                     {"one line whatever its length",
                      {"230115", "C", "1", "", lang.c_str()},
                      {":61:2301150115C1,00NMSCNONREF", (":86:/NAME//REMI/" + lang).c_str()}},
                 });
}
