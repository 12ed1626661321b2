// CODA files: the records field by field, splits and their chained balances, statement numbers,
// what does not fit the fixed widths, and failures.
#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <functional>
#include <string>

#include "core/Rij.h"
#include "tests/writers/Mt940TestSupport.h"
#include "writers/CodaWriter.h"

using namespace Conversie;

namespace {

// A negative count gives an empty array, which veld relies on when its text is wider than the
// field.
QByteArray sp(int n) {
    return QByteArray(n, ' ');
}

// A text left-aligned in a field of `breedte`.
QByteArray veld(const char* tekst, int breedte) {
    // The width is counted in bytes, which equals characters only for ASCII. A text longer than
    // `breedte` comes back uncut, so the expected record grows too long and the comparison fails.
    QByteArray t(tekst);
    return t + sp(breedte - int(t.size()));
}

}  // namespace

// A test fills the table, writes it with schrijf() and looks at fixed positions in the result of
// records(), while gekeurd() lets a second reader judge the same bytes. Positions count from 0, as
// in mid(), so they are one lower than positions counted from 1.
class CodaWriterTest : public Mt940Test {
  protected:
    // The base class goes first, so that the values set here are the ones that stay. Tests that do
    // not replace them start from an opening balance of 1000,00 and statement number 7 with
    // automatic numbering, which leaves 8 stored after one statement.
    void SetUp() override {
        Mt940Test::SetUp();
        iMT940soort = 90;
        sBankrekening = QStringLiteral("BE68539007547034");
        sValuta = QStringLiteral("EUR");
        sBeginsaldo = QStringLiteral("1000,00");
        afschriftnummer(7, true);
    }

    QString pad(const char* naam = "afschrift.cod") const { return uit.path(u8(naam)); }
    // Directories are listed too, so that a test expecting an empty or exact list also notices a
    // directory left behind.
    QStringList bestanden() const {
        return QDir(uit.root()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Writes the table; the write must succeed. Gives the bytes of `naam`, which the independent
    // reader has read.
    QByteArray schrijf(const char* naam = "afschrift.cod") {
        // The table is written to the default path whatever `naam` says; `naam` only chooses which
        // result to read back. With a split the writer puts the period into the names, so the
        // default path need not exist afterwards.
        EXPECT_TRUE(Exportformaten::SchrijfCODA(pad(), kNu)) << log().toStdString();
        EXPECT_FALSE(ErrorLog::bFoutGelogd);
        // Every file in the directory is judged, so a split statement is checked in full even when
        // the caller looks at one part.
        for (const QString& b : bestanden()) gekeurd(uit.path(b));
        return lees(pad(naam));
    }

    // A balance of record 1 (sign at index 42) or record 8 (at 41) in cents.
    static qint64 saldo(const QByteArray& rec, int p) {
        // The field has twelve whole digits and three decimals, and dividing by ten drops the
        // third decimal. For example, 0000000001075250 has sign 0 and digits that read as 1075250,
        // which gives 107525 cents, or 1075,25.
        const qint64 c = rec.mid(p + 1, 15).toLongLong() / 10;
        return rec[p] == '0' ? c : -c;
    }

    // The records of a file, also read by the independent CODA reader, statement by statement (it
    // reads one statement per file): it must accept each, and find the balances, trailer totals,
    // record count and movements the records carry. The reader takes the sign of the opening balance
    // from its first digit, so a debit opening balance, or one of 100 000 000 000 or more, is left
    // to the checks of the tests.
    QList<QByteArray> gekeurd(const QString& bestand) {
        const QList<QByteArray> r = records(lees(bestand));
        QList<QList<QByteArray>> afschriften;
        for (const QByteArray& rec : r) {
            // A record 0 opens a new statement. The test for an empty list gives last() something
            // to return when a file wrongly starts with another record.
            if (rec.startsWith('0') || afschriften.isEmpty()) afschriften.append(QList<QByteArray>());
            afschriften.last().append(rec);
        }
        for (const QList<QByteArray>& a : afschriften) {
            // An empty statement still has records 0, 1, 8 and 9. The checks below index a[1] and
            // a[a.size() - 2], so a shorter group must not reach them.
            if (a.size() < 4) {
                // A fatal assertion returns without a value and does not compile in a function
                // that returns a list, hence the recorded failure followed by continue. The other
                // statements are still judged.
                ADD_FAILURE() << "statement of " << a.size() << " records";
                continue;
            }
            // The writer gives a zero balance the sign 1, so the sign alone does not mean a debit.
            // Testing the amount as well keeps statements that open at zero in the judgement.
            if ((a[1][42] != '0' && saldo(a[1], 42) != 0) || a[1][43] != '0') continue;
            QByteArray tekst;
            qint64 debet = 0, credit = 0;
            int bewegingen = 0;
            for (const QByteArray& rec : a) {
                tekst += rec + "\r\n";
                // Amount and sign stand only in record 21. The records 22 and 23 belong to the
                // same movement, so counting them would make three movements of one.
                if (!rec.startsWith("21")) continue;
                ++bewegingen;
                (rec[31] == '0' ? credit : debet) += rec.mid(32, 15).toLongLong() / 10;
            }
            const CodaVerdict v =
                judgeCoda(dir.write(QStringLiteral("keur-%1.cod").arg(++keuringen_), tekst));
            EXPECT_TRUE(v.ok) << v.melding.toStdString() << "\n" << tekst.toStdString();
            // Without exactly one statement there may be no first element to compare, and the
            // message of the reader says more than failed fields would.
            if (v.afschriften.size() != 1) {
                ADD_FAILURE() << v.melding.toStdString();
                continue;
            }
            const CodaStatement& g = v.afschriften[0];
            EXPECT_EQ(g.valuta, QString::fromLatin1(a[1].mid(39, 3)));
            EXPECT_EQ(g.oud, saldo(a[1], 42));
            // The closing balance is in the last record but one, and its sign stands one position
            // earlier than in record 1.
            EXPECT_EQ(g.nieuw, saldo(a[a.size() - 2], 41));
            // This ties the balances to the movements themselves, so an error made in both the
            // closing balance and the trailer still shows.
            EXPECT_EQ(g.nieuw, g.oud + credit - debet);
            EXPECT_EQ(g.credit, credit);
            EXPECT_EQ(g.debet, debet);
            EXPECT_EQ(g.bewegingen, bewegingen);
            // The record count leaves out records 0 and 9, hence two fewer than the statement
            // holds.
            EXPECT_EQ(g.records, a.size() - 2);
        }
        return r;
    }

  private:
    // Numbers the files handed to the reader. It runs on through the whole test, so that no
    // statement overwrites one judged before it, even when the same file is judged twice.
    int keuringen_ = 0;

  protected:
    // The records of a file: every one 128 ASCII characters, every one ended by CR LF.
    static QList<QByteArray> records(const QByteArray& bestand) {
        EXPECT_TRUE(bestand.endsWith("\r\n"));
        // Splitting at LF leaves an empty piece after the last record, which removeLast() drops.
        // An empty file also gives one piece, so there is something to remove.
        QList<QByteArray> r = bestand.split('\n');
        r.removeLast();
        for (QByteArray& rec : r) {
            // The CR is checked before it is chopped off, because the width of 128 counts the
            // record without its line end.
            EXPECT_TRUE(rec.endsWith('\r'));
            rec.chop(1);
            EXPECT_EQ(rec.size(), 128) << rec.toStdString();
            for (char c : rec) EXPECT_TRUE(c >= 32 && c < 127) << rec.toStdString();
        }
        return r;
    }
};

TEST_F(CodaWriterTest, UnsplitStatementByteForByte) {
    // The closing balance has to follow from the movements or the writer refuses the table:
    // 1000,00 + 100,00 - 25,50 + 0,75 = 1075,25.
    sSaldo = QStringLiteral("1075,25");
    tabel({{"240305", "D", "25,5"},
           {"240301", "C", "100,00", "Jansen", "Factuur 2024-001", "BE71096123456769"},
           {"240305", "C", "0,75"}});
    const QByteArray rekening = veld("BE68539007547034", 34);
    // The rows come out by booking date, so the second row of the table is movement 0001. Record 1
    // is dated 010324, the first booking date, while records 0 and 8 carry the last one, 050324.
    // The trailer counts 11 of the 13 records and totals 25,50 debit and 100,75 credit.
    const QByteArray verwacht[] = {
        "00000050324000"
        "05" +
            sp(18) + "KASTRL" + sp(20) + sp(11) + "00000000000" + sp(45) + "2",
        "12007" + rekening + "EUR0000000001000000010324" + sp(26) + sp(35) + "000",
        "2100010000" + sp(21) + "0000000000100000010324001010000" + veld("Factuur 2024-001", 53) + "010324" +
            "000" + "01" + " 0",
        "2200010000" + sp(53) + sp(62) + "1 0",
        "2300010000" + veld("BE71096123456769", 37) + veld("Jansen", 35) + sp(43) + "0 0",
        "2100020000" + sp(21) + "1000000000025500050324001010000" + sp(53) + "050324" + "000" + "01" + " 0",
        "2200020000" + sp(115) + "1 0",
        "2300020000" + sp(115) + "0 0",
        "2100030000" + sp(21) + "0000000000000750050324001010000" + sp(53) + "050324" + "000" + "01" + " 0",
        "2200030000" + sp(115) + "1 0",
        "2300030000" + sp(115) + "0 0",
        "8007" + rekening + "EUR0000000001075250050324" + sp(64) + "0",
        "9" + sp(15) + "000011" + "000000000025500" + "000000000100750" + sp(75) + "2",
    };
    QByteArray bestand;
    for (const QByteArray& r : verwacht) bestand += r + "\r\n";
    EXPECT_EQ(schrijf(), bestand);
    // This checks the expected bytes rather than the output: a miscounted filler above would show
    // as a record that is not 128 wide. Thirteen is four fixed records plus three for each
    // movement.
    EXPECT_EQ(records(bestand).size(), 13);

    // The table as the rest of the save sees it: sorted, amounts with two decimals, value dates filled.
    EXPECT_EQ(sDatum[1], QStringLiteral("240301"));
    // The writer changes the table in place. Row 2 was the first row given; it moved behind the
    // row of 1 March but stays ahead of the later row with its own date.
    EXPECT_EQ(sBedrag[2], QStringLiteral("25,50"));
    EXPECT_EQ(sRenteDatum[3], QStringLiteral("240305"));
    EXPECT_DOUBLE_EQ(dTotaal, 75.25);
    EXPECT_EQ(opgeslagenNummer(), QStringLiteral("8"));
}

// January opens at 50,00 and closes at 50,00 + 10,00 - 4,00 = 56,00, which March takes over and
// brings to 57,00. February has no movements and so gets neither a file nor a number, which is why
// March follows January as 008.
TEST_F(CodaWriterTest, PerMonthFilesChainTheirBalances) {
    opties.CBmaand = true;
    sBeginsaldo = QStringLiteral("50,00");
    tabel({{"240105", "C", "10,00"}, {"240120", "D", "4,00"}, {"240310", "C", "1,00"}});
    schrijf();
    EXPECT_EQ(bestanden(),
              QStringList({QStringLiteral("afschriftY24M01.cod"), QStringLiteral("afschriftY24M03.cod")}));
    // Each file draws its own statement number: 007 and 008 are used, so 9 is stored for the next
    // run.
    EXPECT_EQ(opgeslagenNummer(), QStringLiteral("9"));

    const QList<QByteArray> jan = gekeurd(pad("afschriftY24M01.cod"));
    ASSERT_EQ(jan.size(), 10);
    // A month file with another one after it is dated at the end of its month, not on its last
    // booking date, 20 January.
    EXPECT_EQ(jan[0].mid(5, 6), "310124");
    EXPECT_EQ(jan[1].mid(2, 3), "007");
    EXPECT_EQ(jan[1].mid(42, 22), "0000000000050000050124");
    EXPECT_EQ(jan[2].left(6), "210001");
    EXPECT_EQ(jan[5].left(6), "210002");
    EXPECT_EQ(jan[8].left(4), "8007");
    EXPECT_EQ(jan[8].mid(41, 22), "0000000000056000310124");
    // Six digits of record count, then fifteen each for debit and credit: 8 records, 4,00 debit
    // and 10,00 credit.
    EXPECT_EQ(jan[9].mid(16, 36), "000008000000000004000000000000010000");

    const QList<QByteArray> mrt = gekeurd(pad("afschriftY24M03.cod"));
    ASSERT_EQ(mrt.size(), 7);
    EXPECT_EQ(mrt[0].mid(5, 6), "100324");  // the last booking date, before the month's end
    EXPECT_EQ(mrt[1].mid(2, 3), "008");
    // From the second file on, the opening balance takes the date of the previous closing balance,
    // 31 January here, instead of the first booking date.
    EXPECT_EQ(mrt[1].mid(42, 22), "0000000000056000310124");
    EXPECT_EQ(mrt[2].left(6), "210001");  // every statement numbers its movements from 1
    EXPECT_EQ(mrt[5].left(4), "8008");
    EXPECT_EQ(mrt[5].mid(41, 22), "0000000000057000100324");
    EXPECT_EQ(mrt[6].mid(16, 36), "000005000000000000000000000000001000");
    EXPECT_DOUBLE_EQ(dTotaal, 1.0);  // the sum of the last file
}

// Month files compare year and month, day files the whole date; the period goes before the extension.
TEST_F(CodaWriterTest, SplitPeriodsAndNames) {
    // In the month cases the last file is dated on its last booking date and the one before it at
    // the end of its month: 230115 and 240110 give 310123 and 100124. A day file has the booking
    // date itself.
    const struct {
        const char* wat;
        bool maand, dag;
        const char* pad;
        std::vector<Tx> rijen;
        QStringList namen;
        QStringList datums;  // statement date of each file, ddmmyy
    } gevallen[] = {
        {"same month number in two years",
         true,
         false,
         "afschrift.cod",
         {{"230115", "C", "1"}, {"240110", "C", "1"}},
         {"afschriftY23M01.cod", "afschriftY24M01.cod"},
         {"310123", "100124"}},
        {"same day number in two months",
         false,
         true,
         "afschrift.cod",
         {{"240105", "C", "1"}, {"240105", "D", "1"}, {"240205", "C", "1"}},
         {"afschriftY24M01D05.cod", "afschriftY24M02D05.cod"},
         {"050124", "050224"}},
        {"leap day at the end of February",
         true,
         false,
         "afschrift.cod",
         {{"240201", "C", "1"}, {"240301", "C", "1"}},
         {"afschriftY24M02.cod", "afschriftY24M03.cod"},
         {"290224", "010324"}},
        {"name without extension",
         true,
         false,
         "afschrift",
         {{"240105", "C", "1"}, {"240301", "C", "1"}},
         {"afschriftY24M01", "afschriftY24M03"},
         {"310124", "010324"}},
        {"name with two points",
         false,
         true,
         "bank.2024.cod",
         {{"240105", "C", "1"}},
         {"bank.2024Y24M01D05.cod"},
         {"050124"}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        // Files of the previous case would turn up in the list of names. The directory itself goes
        // as well and has to be made again before the writer can put files in it.
        QDir(uit.root()).removeRecursively();
        QDir().mkpath(uit.root());
        // Both options are set in every case, because they keep their values from one case to the
        // next.
        opties.CBmaand = g.maand;
        opties.CBdag = g.dag;
        leegTabel();
        for (const Tx& t : g.rijen) voegToe(t);
        ASSERT_TRUE(Exportformaten::SchrijfCODA(uit.path(u8(g.pad)), kNu)) << log().toStdString();
        QStringList namen = bestanden();
        namen.sort();
        EXPECT_EQ(namen, g.namen);
        // The comparison of names does not stop the test, so the loop is bounded by both lists to
        // avoid indexing past the shorter one.
        for (qsizetype k = 0; k < g.namen.size() && k < namen.size(); ++k) {
            const QList<QByteArray> r = gekeurd(uit.path(g.namen[k]));
            ASSERT_GE(r.size(), 4);
            EXPECT_EQ(r[0].mid(5, 6), g.datums[k].toLatin1());
            // The date in record 8 follows the sign and fifteen digits that start at 41, so it
            // begins at 57.
            EXPECT_EQ(r[r.size() - 2].mid(57, 6), g.datums[k].toLatin1());
        }
    }
}

// The year 00 gives 29 February, so it is read as 2000 and not as 1900, which was no leap year.
// Month 13, month 00 and texts that are not six digits long give an empty result.
TEST_F(CodaWriterTest, LastDayOfTheMonth) {
    const struct {
        const char* in;
        const char* uit;
    } gevallen[] = {{"240215", "240229"}, {"230215", "230228"}, {"000210", "000229"}, {"000205", "000229"},
                    {"241107", "241130"}, {"240101", "240131"}, {"241231", "241231"}, {"241301", ""},
                    {"240001", ""},       {"24021", ""},        {"2402155", ""},      {"", ""}};
    for (const auto& g : gevallen) EXPECT_EQ(sEindeMaand(u8(g.in)), u8(g.uit)) << g.in;
}

// The opening balance of record 1 and the closing balance of record 8: a sign digit and 15 digits.
TEST_F(CodaWriterTest, BalanceSignAndDigits) {
    // Zero gets the sign 1, both as an opening balance and as the outcome of 1 - 1. An empty
    // opening balance counts as zero, and 999999999999,99 fills all twelve whole digits.
    const struct {
        const char* begin;
        const char* bedrag;
        const char* dc;
        const char* record1;
        const char* record8;
    } gevallen[] = {
        {"0,50", "1", "C", "0000000000000500", "0000000000001500"},
        {"-12,30", "2,30", "C", "1000000000012300", "1000000000010000"},
        {"0,00", "0", "C", "1000000000000000", "1000000000000000"},
        {"", "0,5", "D", "1000000000000000", "1000000000000500"},
        {"1", "1", "D", "0000000000001000", "1000000000000000"},
        {"999999999999,99", "0", "C", "0999999999999990", "0999999999999990"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.begin);
        // schrijf() expects that no error is logged, so an error from one case would also fail the
        // cases after it.
        ErrorLog::Reset();
        sBeginsaldo = u8(g.begin);
        tabel({{"240301", g.dc, g.bedrag}});
        const QList<QByteArray> r = records(schrijf());
        ASSERT_EQ(r.size(), 7);
        EXPECT_EQ(r[1].mid(42, 16), g.record1);
        EXPECT_EQ(r[5].mid(41, 16), g.record8);
    }
}

// Description, name and counter-account in their fields; the sign of every mark but "C".
TEST_F(CodaWriterTest, MovementFields) {
    // The description fields hold 53 + 53 + 43 = 149 characters, so the last 11 of these 160 are
    // dropped. The running alphabet makes a shift of one position between the fields visible.
    QString omschr;
    for (int k = 0; k < 160; ++k) omschr += QChar(u'A' + k % 26);
    const QString naam = QStringLiteral("Naam van veertig tekens, net iets te lang");
    tabel({{"240301", "D", "1"}, {"240302", "d", "2"}, {"240303", "D", "3"}, {"240304", "c", "4"}});
    // The rows are already in date order, so row numbers and movement numbers agree: movement k
    // has its three records from index 2 + 3 * (k - 1), which is 2, 5, 8 and 11.
    sOmschr.set(1, omschr);
    sNaam.set(1, naam);
    sTegrek.set(1, QStringLiteral("NL91ABNA0417164300"));
    sRenteDatum.set(2, QStringLiteral("240229"));
    sTegrek.set(2, QStringLiteral("1234567890123456789012345678901234567890"));
    const QList<QByteArray> r = records(schrijf());
    ASSERT_EQ(r.size(), 16);
    const QByteArray o = omschr.toLatin1();
    EXPECT_EQ(r[2].mid(62, 53), o.mid(0, 53));
    EXPECT_EQ(r[3].mid(10, 53), o.mid(53, 53));
    EXPECT_EQ(r[4].mid(82, 43), o.mid(106, 43));
    EXPECT_EQ(r[4].mid(10, 37), "NL91ABNA0417164300" + sp(19));
    EXPECT_EQ(r[4].mid(47, 35), naam.left(35).toLatin1());
    // The counter-account of forty digits is cut at the width of its field, 37, and does not run
    // on into the name.
    EXPECT_EQ(r[7].mid(10, 37), "1234567890123456789012345678901234567");
    EXPECT_EQ(r[7].mid(47, 35), sp(35));
    // Signs: "D" and "d" are debits, "c" is a credit.
    EXPECT_EQ(r[2][31], '1');
    EXPECT_EQ(r[5][31], '1');
    EXPECT_EQ(r[8][31], '1');
    EXPECT_EQ(r[11][31], '0');
    // Value date: the given one, else the booking date (which the table then holds too).
    EXPECT_EQ(r[5].mid(47, 6), "290224");
    EXPECT_EQ(r[5].mid(115, 6), "020324");
    EXPECT_EQ(r[8].mid(47, 6), "030324");
    EXPECT_EQ(sRenteDatum[3], QStringLiteral("240303"));
    // The debits are 1 + 2 + 3 = 6,00 and the credit is 4,00. The count is 4 movements of 3
    // records plus records 1 and 8.
    EXPECT_EQ(r[15].mid(16, 36), "000014000000000006000000000000004000");
    // Every movement carries the one transaction code.
    for (int k : {2, 5, 8, 11}) EXPECT_EQ(r[k].mid(53, 9), "001010000");
}

// The digit after the record type is 2 for an account that starts with BE in either case, and 3
// for the others here, an empty one included. The account itself is written as given, so lower
// case stays lower case.
TEST_F(CodaWriterTest, AccountStructureAndWidth) {
    const struct {
        const char* rekening;
        char structuur;
    } gevallen[] = {{"BE68539007547034", '2'},
                    {"be68539007547034", '2'},
                    {"NL91ABNA0417164300", '3'},
                    {"123-4567890-12", '3'},
                    {"", '3'},
                    {"FR7630006000011234567890189XXXXXXX", '3'}};  // 34 characters
    // One table serves all cases, so this also shows that a table the writer has sorted and filled
    // in can be written again.
    tabel({{"240301", "C", "1"}});
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.rekening);
        sBankrekening = u8(g.rekening);
        const QList<QByteArray> r = records(schrijf());
        ASSERT_EQ(r.size(), 7);
        EXPECT_EQ(r[1][1], g.structuur);
        EXPECT_EQ(r[1].mid(5, 34), veld(g.rekening, 34));
        EXPECT_EQ(r[5].mid(4, 34), veld(g.rekening, 34));
    }
}

// The length can change: ß becomes two characters and € three, so a width measured before the
// conversion would no longer hold. An unknown character gives one question mark even when it takes
// two units, and CR, LF and TAB give one space each.
TEST_F(CodaWriterTest, TextsBecomeAscii) {
    const struct {
        const char* in;
        const char* uit;
    } gevallen[] = {
        {"Café Müller", "Cafe Muller"},
        {"Straße", "Strasse"},
        {"Ærø Œuvre", "AEro OEuvre"},
        {"Łódź", "Lodz"},
        {"€ 5 – “ok”", "EUR 5 - \"ok\""},
        {"ﬁne ½", "fine ?"},
        {"日本", "??"},
        {"a😀b", "a?b"},
        {"r1\r\nr2\tx", "r1  r2 x"},
        {"gewoon ASCII ~", "gewoon ASCII ~"},
    };
    for (const auto& g : gevallen) EXPECT_EQ(Coda::alsAscii(u8(g.in)), u8(g.uit)) << g.in;
}

// Whatever the texts hold, every record is 128 ASCII characters and the trailer counts what the
// file holds.
TEST_F(CodaWriterTest, EveryRecordIs128CharactersWhateverTheTexts) {
    // The seed is fixed, so every run draws the same table and a failure can be repeated. Adding
    // or moving a draw changes all the values after it.
    QRandomGenerator rnd(20240301);
    const char16_t tekens[] = {u'a', u'Z',  u'7',  u' ',  u'é', u'ß', u'ø',
                               u'€', u'日', u'\t', u'\n', u'&', u'"'};
    const auto tekst = [&](int max) {
        QString t;
        // bounded() excludes its upper limit, hence max + 1. The length counts characters, so a
        // text with emoji can have more than max units.
        const int n = int(rnd.bounded(max + 1));
        for (int k = 0; k < n; ++k) {
            if (rnd.bounded(20) == 0)
                t += QStringLiteral("😀");
            else
                t += QChar(tekens[rnd.bounded(int(std::size(tekens)))]);
        }
        return t;
    };
    // Round 0 writes one file, round 1 a file for each month and round 2 a file for each day.
    for (int ronde = 0; ronde < 3; ++ronde) {
        SCOPED_TRACE(ronde);
        opties.CBmaand = ronde == 1;
        opties.CBdag = ronde == 2;
        QDir(uit.root()).removeRecursively();
        QDir().mkpath(uit.root());
        leegTabel();
        // The test keeps its own sum in whole cents, without the amounts as text or the
        // floating-point total of the writer.
        qint64 som = 0;
        QSet<QString> maanden, dagen;
        for (int i = 1; i <= 200; ++i) {
            const QString datum = QStringLiteral("24%1%2")
                                      .arg(1 + rnd.bounded(3), 2, 10, QChar(u'0'))
                                      .arg(1 + rnd.bounded(28), 2, 10, QChar(u'0'));
            const qint64 c = rnd.bounded(1000000);
            const bool credit = rnd.bounded(2) == 0;
            som += credit ? c : -c;
            maanden.insert(datum.left(4));
            dagen.insert(datum);
            // The rows are set directly, so the count has to be raised by hand to include them.
            ++iAantalTransacties;
            sDatum.set(i, datum);
            // The cents are padded to two digits; without that, 5 cents would read as "0,5", which
            // is 50 cents.
            ZetBedragEnTeken(i, QStringLiteral("%1,%2").arg(c / 100).arg(c % 100, 2, 10, QChar(u'0')), credit ? QStringLiteral("C") : QStringLiteral("D"));
            // The maximum lengths exceed the fields, which hold 35 characters of name, 149 of
            // description and 37 of counter-account, so that cutting occurs as well as padding.
            sNaam.set(i, tekst(60));
            sOmschr.set(i, tekst(200));
            sTegrek.set(i, tekst(45));
        }
        // A closing balance that is filled in must follow from the movements, and these are
        // random. Left empty, it puts no demand on them.
        sSaldo.clear();
        ASSERT_TRUE(Exportformaten::SchrijfCODA(pad(), kNu)) << log().toStdString();
        qint64 stand = 100000;  // the opening balance 1000,00
        int bewegingen = 0;
        const QStringList namen = bestanden();
        // The balances pass from file to file, so the files have to be read in order of time.
        // Year, month and day have two digits each in the names, so sorting by name gives that
        // order.
        QStringList gesorteerd = namen;
        gesorteerd.sort();
        for (const QString& naam : gesorteerd) {
            const QList<QByteArray> r = gekeurd(uit.path(naam));
            ASSERT_GE(r.size(), 7);
            EXPECT_EQ(r.first().left(1), "0");
            EXPECT_EQ(r.last().left(1), "9");
            EXPECT_EQ(r.last().mid(16, 6).toInt(), r.size() - 2);
            qint64 debet = 0, credit = 0;
            for (const QByteArray& rec : r)
                if (rec.startsWith("21")) {
                    ++bewegingen;
                    (rec[31] == '0' ? credit : debet) += rec.mid(32, 15).toLongLong() / 10;
                }
            EXPECT_EQ(r.last().mid(22, 15).toLongLong() / 10, debet);
            EXPECT_EQ(r.last().mid(37, 15).toLongLong() / 10, credit);
            // Each file must open where the one before it closed; the first opens at 1000,00.
            EXPECT_EQ(saldo(r[1], 42), stand);
            stand += credit - debet;
            EXPECT_EQ(saldo(r[r.size() - 2], 41), stand);
        }
        // Counted over all files, this shows that the split neither loses a movement nor writes
        // one twice.
        EXPECT_EQ(bewegingen, 200);
        EXPECT_EQ(stand, 100000 + som);
        // The sets hold the distinct months and days that were drawn, so periods without movements
        // are not expected to have a file.
        EXPECT_EQ(namen.size(), ronde == 0 ? 1 : ronde == 1 ? maanden.size() : dagen.size());
    }
}

// A statement holds at most 9999 movements: the next ones form a second statement in the same
// file, with the next statement number and the balance carried on.
TEST_F(CodaWriterTest, MoreThan9999MovementsMakeASecondStatement) {
    leegTabel();
    // The date changes exactly where the first statement is full, so each of the two statements
    // has its own date.
    for (int i = 1; i <= 10001; ++i) voegToe({i <= 9999 ? "240301" : "240302", "C", "0,01"});
    const QList<QByteArray> r = records(schrijf());
    ASSERT_EQ(r.size(), 3 * 9999 + 4 + 3 * 2 + 4);
    // The index of the second statement's record 0: the first takes 3 * 9999 movement records and
    // 4 fixed ones, so 30001 records come before it.
    const qsizetype tweede = 3 * 9999 + 4;
    EXPECT_EQ(r[tweede - 3].left(6), "239999");
    EXPECT_EQ(r[tweede - 2].left(4), "8007");
    // 1000,00 plus 9999 times 0,01 is 1099,99. The second statement opens with this balance and
    // date and closes 0,02 higher, at 1100,01.
    EXPECT_EQ(r[tweede - 2].mid(41, 22), "0000000001099990010324");
    EXPECT_EQ(r[tweede - 1].mid(16, 6), "029999");
    EXPECT_EQ(r[tweede].left(11), "00000020324");
    EXPECT_EQ(r[tweede + 1].mid(2, 3), "008");
    EXPECT_EQ(r[tweede + 1].mid(42, 22), "0000000001099990010324");
    EXPECT_EQ(r[tweede + 2].left(6), "210001");
    EXPECT_EQ(r[tweede + 5].left(6), "210002");
    EXPECT_EQ(r.last().mid(16, 6), "000008");
    EXPECT_EQ(r[r.size() - 2].mid(41, 22), "0000000001100010020324");
}

// The record has room for three digits, so 1234 is written as 234, but the stored number goes on
// in full to 1235. A shorter number is padded with zeros, as 012 shows.
TEST_F(CodaWriterTest, StatementNumberKeepsThreeDigits) {
    afschriftnummer(1234, true);
    tabel({{"240301", "C", "1"}});
    const QList<QByteArray> r = records(schrijf());
    EXPECT_EQ(r[1].mid(2, 3), "234");
    EXPECT_EQ(r[5].mid(1, 3), "234");
    EXPECT_EQ(opgeslagenNummer(), QStringLiteral("1235"));
    // Without automatic numbering the stored number is used as it is.
    afschriftnummer(12, false);
    EXPECT_EQ(records(schrijf())[1].mid(2, 3), "012");
    EXPECT_EQ(opgeslagenNummer(), QStringLiteral("12"));
}

// The month option is on, but without movements there is no period to put in the name, so the file
// keeps the plain one. All dates are the run date, and the two balances are equal.
TEST_F(CodaWriterTest, EmptyTableIsOneStatementOnTheRunDate) {
    opties.CBmaand = true;
    sSaldo = QStringLiteral("1000,00");
    const QList<QByteArray> r = records(schrijf());
    EXPECT_EQ(bestanden(), QStringList{QStringLiteral("afschrift.cod")});
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].mid(5, 6), "070324");
    EXPECT_EQ(r[1].mid(42, 22), "0000000001000000070324");
    EXPECT_EQ(r[2].mid(41, 22), "0000000001000000070324");
    // The two records counted are 1 and 8, and both totals are zero.
    EXPECT_EQ(r[3].mid(16, 36), "000002000000000000000000000000000000");
}

TEST_F(CodaWriterTest, RefusesWhatDoesNotFit) {
    // Each `zet` spoils one thing in a state that would otherwise be written. `inLog` is text the
    // report must contain and `rij` the row it must name, with 0 for a fault that belongs to no
    // single row.
    const struct {
        const char* wat;
        std::function<void()> zet;
        const char* inLog;
        int rij;
    } gevallen[] = {
        {"no currency", [] { sValuta.clear(); }, "currency", 0},
        {"currency of four letters", [] { sValuta = QStringLiteral("EURO"); }, "EURO", 0},
        {"currency with a digit", [] { sValuta = QStringLiteral("EU1"); }, "EU1", 0},
        {"account of 35 characters", [] { sBankrekening = QString(35, u'1'); }, "34", 0},
        {"amount of 13 whole digits", [] { ZetBedragEnTeken(2, QStringLiteral("1234567890123,00"), sDC[2]); },
         "1234567890123", 2},
        {"amount with grouping", [] { ZetBedragEnTeken(1, QStringLiteral("1.234,56"), sDC[1]); }, "1.234,56", 1},
        {"amount that is no number", [] { ZetBedragEnTeken(2, QStringLiteral("12,3x"), sDC[2]); }, "12,3x", 2},
        {"booking date no calendar date", [] { sDatum.set(2, QStringLiteral("240332")); }, "240332", 2},
        {"short booking date", [] { sDatum.set(1, QStringLiteral("2403")); }, "2403", 1},
        {"value date no date", [] { sRenteDatum.set(1, QStringLiteral("24031")); }, "24031", 1},
        {"opening balance with grouping", [] { sBeginsaldo = QStringLiteral("1.000,00"); }, "1.000,00", 0},
        {"opening balance of 13 whole digits", [] { sBeginsaldo = QStringLiteral("1000000000000"); },
         "1000000000000", 0},
        {"closing balance that does not follow", [] { sSaldo = QStringLiteral("1001,00"); }, "1001,00", 0},
        {"balances beyond 12 whole digits",
         [] {
             // Adding the 1,00 of row 1 brings the balance to thirteen whole digits, so the fault
             // is reported on that row. The closing balance is cleared so that it cannot be the
             // reason for refusal.
             sBeginsaldo = QStringLiteral("999999999999,00");
             sSaldo.clear();
         },
         "12", 1},
        {"count beyond the table", [] { iAantalTransacties = 100001; }, "100001", 0},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        sValuta = QStringLiteral("EUR");
        sBankrekening = QStringLiteral("BE68539007547034");
        sBeginsaldo = QStringLiteral("1000,00");
        // This follows from the two rows, 1000,00 + 1,00 + 0,50, so a case that leaves it alone is
        // not refused for its closing balance.
        sSaldo = QStringLiteral("1001,50");
        ErrorLog::Reset();
        tabel({{"240301", "C", "1"}, {"240302", "C", "0,50"}});
        // It has to come after tabel(), because several cases change a row that must exist by
        // then.
        g.zet();
        EXPECT_FALSE(Exportformaten::SchrijfCODA(pad(), kNu));
        EXPECT_TRUE(ErrorLog::bFoutGelogd);
        EXPECT_TRUE(log().contains(u8(g.inLog))) << log().toStdString();
        EXPECT_TRUE(logRegels().contains(QStringLiteral("Regel / row                   : %1").arg(g.rij)))
            << log().toStdString();
        // A refusal comes before any output, so no file is left behind, not even an empty or
        // partial one.
        EXPECT_TRUE(bestanden().isEmpty());
        EXPECT_EQ(opgeslagenNummer(), QStringLiteral("7"));  // no number drawn
        // The case with the count beyond the table leaves 100001 behind. The count goes back to
        // the two rows there are before the table is used again.
        iAantalTransacties = 2;
    }
    // An amount of 0,00 is no failure.
    ErrorLog::Reset();
    sSaldo = QStringLiteral("1000,00");
    tabel({{"240301", "C", "0,00"}});
    const QList<QByteArray> r = records(schrijf());
    EXPECT_EQ(r[2].mid(32, 15), "000000000000000");
    EXPECT_EQ(sBedrag[1], QStringLiteral("0,00"));
}

TEST_F(CodaWriterTest, FailedWriteLeavesTheEarlierFileAndIsReported) {
    bBatchModus = false;  // the advice as the window gives it
    // Outside batch mode the advice line of the log is this text, so setting it here lets the test
    // compare the line exactly.
    sTaalTeksten.set(258, QStringLiteral("Controleer de map en de rechten."));
    ASSERT_FALSE(uit.write(QStringLiteral("afschriftY24M01.cod"), "earlier statement\r\n").isEmpty());
    // A directory with the name of the February file makes that write fail, while the files for
    // the other months could still be written.
    ASSERT_TRUE(QDir(uit.root()).mkdir(QStringLiteral("afschriftY24M02.cod")));
    opties.CBmaand = true;
    // The rows are given out of order. Sorted, February is the middle month, so there is one file
    // before the failure and one after it.
    tabel({{"240301", "C", "1"}, {"240105", "C", "2"}, {"240201", "D", "1"}});
    EXPECT_FALSE(Exportformaten::SchrijfCODA(pad(), kNu));
    const QStringList l = logRegels();
    ASSERT_EQ(l.size(), 8) << log().toStdString();
    EXPECT_EQ(l[0], QStringLiteral("WRITE, BANKTYPE : CODA / 90"));
    EXPECT_TRUE(l[2].contains(QStringLiteral("afschriftY24M02.cod"))) << l[2].toStdString();
    EXPECT_EQ(l[5], QStringLiteral("Controleer de map en de rechten."));
    // January was written in full and replaced the earlier file; March was never begun.
    const QList<QByteArray> jan = gekeurd(pad("afschriftY24M01.cod"));
    EXPECT_EQ(jan.size(), 7);
    // Writing stops at the first period that fails, and files already finished stay in place.
    EXPECT_FALSE(QFile::exists(pad("afschriftY24M03.cod")));

    // A failure after the file was begun (here: no statement number) leaves the file as it was.
    ErrorLog::Reset();
    bBatchModus = true;
    // Without a split the output goes to the plain path, where the earlier file now stands.
    opties.CBmaand = false;
    ASSERT_FALSE(uit.write(QStringLiteral("afschrift.cod"), "earlier statement\r\n").isEmpty());
    loseKey();
    EXPECT_FALSE(Exportformaten::SchrijfCODA(pad(), kNu));
    EXPECT_TRUE(log().contains(QStringLiteral("statement number"))) << log().toStdString();
    // The earlier bytes must survive in full, so the new content may take the place of a file only
    // once it is complete.
    EXPECT_EQ(lees(pad()), QByteArray("earlier statement\r\n"));
}
