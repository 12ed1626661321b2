// The statement flow: files, splits, daily statements, balances, failures and what the writer leaves
// in the table.
#include <QDir>
#include <functional>
#include <string>

#include <sys/stat.h>

#include "core/Rij.h"
#include "tests/writers/Mt940TestSupport.h"

using namespace Conversie;

// Adds a listing of the output folder to the shared fixture, so that a test can prove which files
// a save made, or that a failed save left none.
class Mt940WriterTest : public Mt940Test {
  protected:
    // Directories are listed too, so a folder that stands in the way of a target shows up beside
    // the written files. The order is by name, which for the YyyMmmDdd suffixes is also the order
    // in time. Pipes are left out, since QDir lists those only with QDir::System.
    QStringList bestanden() const {
        return QDir(uit.root()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// Compares the complete file, with its CR LF line ends, so a change in the order, padding or
// closing lines of dialect 1, the type that SetUp chooses, fails here.
TEST_F(Mt940WriterTest, WorkedExampleByteForByte) {
    // With automatic numbering the save writes 41 in :28C: and must store the next number, 42.
    // SetUp turns numbering to manual, which would leave the stored number alone.
    afschriftnummer(41, true);
    // The stated closing balance has to agree with the rows: 100,00 + 12,34 = 112,34. A different
    // value is refused, as RefusesWhatItCannotWriteAsItIs shows.
    sSaldo = QStringLiteral("112,34");
    tabel({{"230115", "C", "12,34", "Jansen", "Factuur 12", "123456789", "", "OV"}});
    const QByteArray verwacht =
        "0000 01INGBNL2AXXXX00001\r\n0000 01INGBNL2AXXXX00001\r\n940 00\r\n:20:INGEB\r\n:25:001234567\r\n"
        ":28C:041\r\n:60F:C230115EUR100,00\r\n:61:230115C12,34NOV NONREF\r\n:86:123456789 Jansen Factuur "
        "12\r\n"
        ":62F:C230115EUR112,34\r\n:64:C230115EUR112,34\r\n:65:C230115EUR112,34\r\n:65:C230115EUR112,34\r\n"
        ":86:D000000C000001D0,00C12,34\r\n-XXX\r\n";
    EXPECT_EQ(schrijf(), verwacht);
    // Must come after the save above, which is what moves the number on.
    EXPECT_EQ(opgeslagenNummer(), QStringLiteral("42"));
}

// Each dialect closes the file in its own way. The balance is 100,00 + 1 = 101,00 in all five
// cases; types 10 and 2 pad it with zeros to fifteen characters, and type 10 puts a 0x1A byte
// after the last line end.
TEST_F(Mt940WriterTest, FileEndsPerDialect) {
    const struct {
        int soort;
        QByteArray eind;
    } gevallen[] = {{10, ":62F:C230115EUR000000000101,00\r\n\x1A"},
                    {3, "EUR101,00\r\n-\r\n"},
                    {9, "EUR101,00\r\n-\r\n"},
                    {11, "EUR101,00\r\n-}{5:}\r\n"},
                    {2, "EUR000000000101,00\r\n"}};
    // One table serves all the types, so every save after the first works on rows that an earlier
    // save has already completed.
    tabel({{"230115", "C", "1"}});
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.soort);
        iMT940soort = g.soort;
        EXPECT_TRUE(schrijf().endsWith(g.eind));
    }
}

// A split starts a new file when the period changes but carries the balance on. In the first case
// 100,00 + 10 - 2,50 closes December at 107,50, and January opens with that amount and with the
// date of the last December row, 231230, not with the date of its own first row.
TEST_F(Mt940WriterTest, SplitFilesPerMonthAndPerDay) {
    iMT940soort = 13;
    // The suffix goes before the last dot of the name, or at the end when there is no dot. It
    // holds the year as well as the month, so March 2023 and March 2024 do not share a file. In
    // the case with both options 100,00 - 150 gives -50,00, written as mark D with 50,00; the next
    // day's credit of 1 makes it D 49,00.
    const struct {
        const char* wat;
        bool maand, dag;
        const char* pad;
        std::vector<Tx> rijen;
        QStringList namen;
        QStringList balansen;  // per file: its :60F: and :62F: line
    } gevallen[] = {
        {"per month across a year",
         true,
         false,
         "afschrift.sta",
         {{"231215", "C", "10"}, {"231230", "D", "2,50"}, {"240102", "C", "5"}, {"240315", "D", "1"}},
         {"afschriftY23M12.sta", "afschriftY24M01.sta", "afschriftY24M03.sta"},
         {":60F:C231215EUR100,00", ":62F:C231230EUR107,50", ":60F:C231230EUR107,50", ":62F:C240102EUR112,50",
          ":60F:C240102EUR112,50", ":62F:C240315EUR111,50"}},
        {"same month of the next year is a new file",
         true,
         false,
         "afschrift.sta",
         {{"230315", "C", "1"}, {"240310", "C", "1"}},
         {"afschriftY23M03.sta", "afschriftY24M03.sta"},
         {":60F:C230315EUR100,00", ":62F:C230315EUR101,00", ":60F:C230315EUR101,00",
          ":62F:C240310EUR102,00"}},
        {"per day, same day of another month",
         false,
         true,
         "afschrift.sta",
         {{"230305", "C", "1"}, {"230305", "D", "3"}, {"230405", "C", "1"}},
         {"afschriftY23M03D05.sta", "afschriftY23M04D05.sta"},
         {":60F:C230305EUR100,00", ":62F:C230305EUR98,00", ":60F:C230305EUR98,00", ":62F:C230405EUR99,00"}},
        {"both options; a name without extension",
         true,
         true,
         "afschrift",
         {{"230305", "D", "150"}, {"230306", "C", "1"}},
         {"afschriftY23M03D05", "afschriftY23M03D06"},
         {":60F:C230305EUR100,00", ":62F:D230305EUR50,00", ":60F:D230305EUR50,00", ":62F:D230306EUR49,00"}},
        {"a dotted name keeps its suffix",
         true,
         false,
         "bank.2023.940",
         {{"230305", "D", "1"}},
         {"bank.2023Y23M03.940"},
         {":60F:C230305EUR100,00", ":62F:C230305EUR99,00"}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        // Files of the previous case would otherwise turn up in the listing that is compared with
        // the expected names.
        for (const QString& f : bestanden()) QFile::remove(uit.path(f));
        leegTabel();
        for (const Tx& t : g.rijen) voegToe(t);
        // Both options are set in every case, because the options outlive a save and the previous
        // case may have left one on.
        opties.CBmaand = g.maand;
        opties.CBdag = g.dag;
        // Called directly and not through schrijf(), which reads back the name it was given; with
        // a split the files carry other names.
        ASSERT_TRUE(Exportformaten::SchrijfMT940(pad(g.pad), kNu)) << log().toStdString();
        EXPECT_EQ(bestanden(), g.namen);
        QStringList balansen;
        // The names are in order of time, so the collected balance lines form one chain: each
        // :60F: must repeat the amount of the :62F: before it.
        for (const QString& naam : g.namen) {
            const QByteArray b = lees(uit.path(naam));
            for (const QString& r : regels(b))
                if (r.startsWith(u":60F:") || r.startsWith(u":62F:")) balansen.append(r);
            // Each part is judged by itself, as a split file has to be a complete statement
            // without its neighbours.
            const Oordeel o = keur(b);
            EXPECT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
        }
        EXPECT_EQ(balansen, g.balansen);
    }
}

// Without rows there is no booking date to take a period or a balance date from. The name stays
// without suffix although the split per month is on, and both balances carry the date of the fixed
// clock, 7 March 2024, with the opening amount unchanged.
TEST_F(Mt940WriterTest, EmptyTableWritesOneStatementOnTheRunDate) {
    opties.CBmaand = true;
    const QByteArray b = schrijf();
    EXPECT_EQ(bestanden(), QStringList{QStringLiteral("afschrift.sta")});
    const QStringList r = regels(b);
    EXPECT_TRUE(r.contains(QStringLiteral(":60F:C240307EUR100,00")));
    EXPECT_TRUE(r.contains(QStringLiteral(":62F:C240307EUR100,00")));
    EXPECT_FALSE(b.contains(":61:"));
    const Oordeel o = keur(b);
    // Stops the test when the count differs, since the next line reads the first statement.
    ASSERT_EQ(o.afschriften.size(), 1u);
    EXPECT_TRUE(o.afschriften[0].bedragen.empty());
}

// Fixes the layout of the error report line by line. The folder geen-map does not exist, so
// opening the target fails before any row is handled and the row is reported as 0.
TEST_F(Mt940WriterTest, FileThatCannotBeCreatedIsReportedInEightLines) {
    bBatchModus = false;  // the advice as the window gives it
    sTaalTeksten.set(258, QStringLiteral("Controleer de map en de rechten."));
    tabel({{"230115", "C", "1"}});
    EXPECT_FALSE(Exportformaten::SchrijfMT940(uit.path(QStringLiteral("geen-map/afschrift.sta")), kNu));
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    const QStringList l = logRegels();
    // The lines are read by index below, so a report of another length has to end the test here.
    ASSERT_EQ(l.size(), 8) << log().toStdString();
    EXPECT_EQ(l[0], QStringLiteral("WRITE, BANKTYPE : MT940 / 1"));
    EXPECT_EQ(l[1], QString());
    // The number comes from Qt's own error value for a failed open, so the test keeps no copy of
    // it.
    EXPECT_TRUE(l[2].startsWith(
        QStringLiteral("Foutcode / naam        : %1  --->  ").arg(int(QFileDevice::OpenError))))
        << l[2].toStdString();
    EXPECT_TRUE(l[2].contains(QStringLiteral("afschrift.sta")));
    EXPECT_EQ(l[3], QStringLiteral("Regel / row                   : 0"));
    EXPECT_EQ(l[4], QString());
    EXPECT_EQ(l[5], QStringLiteral("Controleer de map en de rechten."));
    EXPECT_EQ(l[6], QString());
    EXPECT_EQ(l[7], QString(78, u'-'));
}

// A pipe (or device) of the target's name would be replaced by a regular file through the rename of
// the temporary file: it is refused and stays what it was.
TEST_F(Mt940WriterTest, ATargetThatIsNoRegularFileIsRefused) {
    const QString pijp = uit.path(QStringLiteral("afschrift.sta"));
    // Mode 0600 lets the test's own user read and write the pipe, so missing rights are not the
    // reason for the refusal.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pijp).constData(), 0600), 0);
    tabel({{"230115", "C", "1"}});
    EXPECT_FALSE(Exportformaten::SchrijfMT940(pijp, kNu));
    EXPECT_TRUE(log().contains(QStringLiteral("Geen gewoon bestand"))) << log().toStdString();
    // stat reads the type without opening the pipe; opening it for reading would wait until
    // something opened it for writing.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pijp).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // QDir::System is needed to see the pipe itself, and QDir::Hidden would also show a leftover
    // whose name begins with a dot.
    EXPECT_EQ(QDir(uit.root()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("afschrift.sta")});  // no temporary file left behind
}

// A failure halfway keeps the files that were already finished and starts no later ones: January
// stands, February fails and March is not tried.
TEST_F(Mt940WriterTest, SplitStopsAtTheFileThatCannotBeCreated) {
    iMT940soort = 13;
    opties.CBmaand = true;
    tabel({{"240130", "C", "1"}, {"240131", "C", "2"}, {"240201", "D", "1"}, {"240301", "D", "1"}});
    // A directory under the name of the February file makes that file impossible to create while
    // the rest of the folder stays writable.
    ASSERT_TRUE(QDir(uit.root()).mkdir(QStringLiteral("afschriftY24M02.sta")));
    EXPECT_FALSE(Exportformaten::SchrijfMT940(pad(), kNu));
    // Row 3 is the first row of February, the one for which the new file was needed.
    EXPECT_TRUE(logRegels().contains(QStringLiteral("Regel / row                   : 3")))
        << log().toStdString();
    // The February entry is the directory made above, not a file. There is no entry for March.
    EXPECT_EQ(bestanden(),
              QStringList({QStringLiteral("afschriftY24M01.sta"), QStringLiteral("afschriftY24M02.sta")}));
    const Oordeel o = keur(lees(uit.path(QStringLiteral("afschriftY24M01.sta"))));
    ASSERT_EQ(o.afschriften.size(), 1u);
    // In cents: 100,00 + 1 + 2 = 103,00, so the January file was closed with its full balance.
    EXPECT_EQ(o.afschriften[0].eind, 10300);
}

// The save fails after it has begun: the first day takes number 99999, the second would need
// 100000, which does not fit the five digits of :28C: in this dialect. The target must keep its
// old content, so nothing may reach it before the whole file has succeeded.
TEST_F(Mt940WriterTest, FailureWhileWritingLeavesTheEarlierFileAsItWas) {
    ASSERT_FALSE(uit.write(QStringLiteral("afschrift.sta"), "earlier statement\r\n").isEmpty());
    iMT940soort = 2;
    // Daily statements make the second row start a second statement; in a single statement 99999
    // would be enough and the save would not fail.
    instelling("DAGAFSL", "true");
    afschriftnummer(99999, true);
    tabel({{"240301", "C", "1"}, {"240302", "C", "1"}});
    EXPECT_FALSE(Exportformaten::SchrijfMT940(pad(), kNu));
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    EXPECT_TRUE(log().contains(QStringLiteral("100000"))) << log().toStdString();
    // The row reported is the one that opens the second day, where the new number was asked for.
    EXPECT_TRUE(log().contains(QStringLiteral("Regel / row                   : 2")));
    EXPECT_EQ(lees(pad()), QByteArray("earlier statement\r\n"));
    // No half-written file may stay beside the earlier one.
    EXPECT_EQ(bestanden(), QStringList{QStringLiteral("afschrift.sta")});
}

// Each case spoils one thing in a header and table that are otherwise correct, so the refusal can
// have one cause. The log must quote the bad value or name the field, and no file may appear.
TEST_F(Mt940WriterTest, RefusesWhatItCannotWriteAsItIs) {
    // In each case zet does the damage, inLog is the text the log must hold, and rij is the row it
    // must name. Row 0 stands for a fault in the header, which belongs to no row.
    const struct {
        const char* wat;
        std::function<void()> zet;
        const char* inLog;
        int rij;
    } gevallen[] = {
        {"amount with grouping", [] { ZetBedragEnTeken(2, QStringLiteral("1.234,56"), sDC[2]); }, "1.234,56", 2},
        {"amount with a sign", [] { ZetBedragEnTeken(1, QStringLiteral("-5,00"), sDC[1]); }, "-5,00", 1},
        {"amount that is no number", [] { ZetBedragEnTeken(2, QStringLiteral("12,3x"), sDC[2]); }, "12,3x", 2},
        {"empty amount", [] { ZetBedragEnTeken(2, QString(), sDC[2]); }, "amount", 2},
        {"amount too large", [] { ZetBedragEnTeken(1, QStringLiteral("1234567890123,00"), sDC[1]); }, "1234567890123", 1},
        {"mark neither D nor C", [] { ZetBedragEnTeken(2, sBedrag[2], QStringLiteral("X")); }, "\"X\"", 2},
        {"booking date no calendar date", [] { sDatum.set(2, QStringLiteral("230230")); }, "230230", 2},
        {"short booking date", [] { sDatum.set(1, QStringLiteral("2301")); }, "2301", 1},
        {"value date no date",
         [] {
             // Type 4 writes the value date in its :61: line; type 1, set before each case, writes
             // the booking date alone.
             iMT940soort = 4;
             sRenteDatum.set(1, QStringLiteral("23011"));
         },
         "23011", 1},
        {"no currency", [] { sValuta.clear(); }, "currency", 0},
        {"currency of four letters", [] { sValuta = QStringLiteral("EURO"); }, "EURO", 0},
        {"no own account", [] { sBankrekening = QStringLiteral("  "); }, "account", 0},
        {"line end in the own account", [] { sBankrekening = QStringLiteral("123\r\n:61:"); }, "account", 0},
        {"opening balance with grouping", [] { sBeginsaldo = QStringLiteral("1.000,00"); }, "1.000,00", 0},
        {"opening balance with a point", [] { sBeginsaldo = QStringLiteral("100.00"); }, "100.00", 0},
        {"closing balance that does not follow", [] { sSaldo = QStringLiteral("112,00"); }, "112,00", 0},
        {"file statement number too long",
         [] {
             // Seven digits are more than the five that :28C: has for this number in type 3.
             iMT940soort = 3;
             sAfschriftNrBestand = QStringLiteral("1234567");
         },
         "1234567", 0},
        {"file statement number with letters",
         [] {
             iMT940soort = 9;
             sAfschriftNrBestand = QStringLiteral("12a");
         },
         "12a", 0},
        {"count beyond the table", [] { iAantalTransacties = 100001; }, "100001", 0},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        // The cases change global state, so header, type, log and table are put back before each
        // one. The closing balance fits the rows: 100,00 + 1 + 0,50 = 101,50.
        iMT940soort = 1;
        sValuta = QStringLiteral("EUR");
        sBankrekening = QStringLiteral("1234567");
        sBeginsaldo = QStringLiteral("100,00");
        sSaldo = QStringLiteral("101,50");
        sAfschriftNrBestand.clear();
        ErrorLog::Reset();
        tabel({{"230115", "C", "1"}, {"230116", "C", "0,50"}});
        // Has to follow the filling of the table, which would overwrite the damage done to a row.
        g.zet();
        EXPECT_FALSE(Exportformaten::SchrijfMT940(pad(), kNu));
        EXPECT_TRUE(ErrorLog::bFoutGelogd);
        EXPECT_TRUE(log().contains(QString::fromUtf8(g.inLog))) << log().toStdString();
        EXPECT_TRUE(logRegels().contains(QStringLiteral("Regel / row                   : %1").arg(g.rij)));
        EXPECT_TRUE(bestanden().isEmpty());
        // The last case claims 100001 rows; the count must match the two real rows again before
        // the table is used further.
        iAantalTransacties = 2;
    }
    // The same header and table as given write.
    ErrorLog::Reset();
    // Shows that the refusals above are not too strict: a leading minus and missing decimals are
    // accepted in a balance. -100 + 1 + 0,50 = -98,50, written with mark D and without a minus.
    sBeginsaldo = QStringLiteral("-100");
    sSaldo = QStringLiteral("-98,5");
    sAfschriftNrBestand.clear();
    tabel({{"230115", "C", "1"}, {"230116", "C", "0,50"}});
    const QStringList r = regels(schrijf());
    EXPECT_TRUE(r.contains(QStringLiteral(":60F:D230115EUR100,00")));
    EXPECT_TRUE(r.contains(QStringLiteral(":62F:D230116EUR98,50")));
}

// A refused row is named by the file line or sheet row it was read from, as the import report names
// it, not by its place in the sorted table; a row of no line is named by that place.
TEST_F(Mt940WriterTest, ARefusedRowIsNamedByTheLineItWasReadFrom) {
    iMT940soort = 1;
    sValuta = QStringLiteral("EUR");
    sBankrekening = QStringLiteral("1234567");
    sBeginsaldo = QStringLiteral("100,00");
    sSaldo.clear();
    for (const bool metRegels : {true, false}) {
        SCOPED_TRACE(metRegels);
        ErrorLog::Reset();
        tabel({{"230117", "C", "1"}, {"230115", "X", "2"}, {"230116", "C", "3"}});
        const int regels[] = {4, 7, 9};
        // Set after the table is filled and before the save sorts it, so each number still belongs
        // to the row entered at that place. Table rows count from 1, the array from 0.
        for (int r = 1; r <= 3; ++r) iBronRegel.set(r, metRegels ? regels[r - 1] : 0);
        EXPECT_FALSE(Exportformaten::SchrijfMT940(pad(), kNu));
        EXPECT_TRUE(log().contains(QStringLiteral("\"X\""))) << log().toStdString();
        // The row of "X" sorts first.
        EXPECT_TRUE(logRegels().contains(QStringLiteral("Regel / row                   : %1").arg(metRegels ? 7 : 1)))
            << log().toStdString();
        EXPECT_TRUE(bestanden().isEmpty());
    }
}

// The rows and the header are in order; what fails is getting the statement number from the
// settings once loseKey() has run. The save must then stop and say so, not write a statement
// without a number.
TEST_F(Mt940WriterTest, NoStatementNumberNoFile) {
    tabel({{"230115", "C", "1"}});
    loseKey();
    EXPECT_FALSE(Exportformaten::SchrijfMT940(pad(), kNu));
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    EXPECT_TRUE(log().contains(QStringLiteral("statement number"))) << log().toStdString();
    EXPECT_TRUE(bestanden().isEmpty());
}

// A number given for the file goes before the stored one and is padded to five digits: 12 becomes
// 00012 and 12345 stays as it is. When it is empty the stored number is used.
TEST_F(Mt940WriterTest, FileStatementNumberOfDialects3And9) {
    iMT940soort = 3;
    tabel({{"230115", "C", "1"}});
    sAfschriftNrBestand = QStringLiteral("12");
    EXPECT_EQ(regels(schrijf())[2], QStringLiteral(":28C:00012/001"));
    sAfschriftNrBestand = QStringLiteral("12345");
    EXPECT_EQ(regels(schrijf())[2], QStringLiteral(":28C:12345/001"));
    // Automatic numbering is turned on to show that the stored number moves from 7 to 8 once it is
    // really used.
    afschriftnummer(7, true);
    sAfschriftNrBestand.clear();
    EXPECT_EQ(regels(schrijf())[2], QStringLiteral(":28C:00007/001"));
    EXPECT_EQ(opgeslagenNummer(), QStringLiteral("8"));
}

// An account that looks like an IBAN loses its first eight characters, and a star after them. Any
// other account in the list is kept whole and padded with zeros to nine places: 1234567 becomes
// 001234567, and NL91ABNA, too short for an IBAN, becomes 0NL91ABNA.
TEST_F(Mt940WriterTest, OwnAccountWithoutIbanPart) {
    opties.CBnietIBAN = true;
    tabel({{"230115", "C", "1"}});
    const struct {
        const char* rekening;
        const char* regel;
    } gevallen[] = {{"NL91ABNA0417164300", ":25:0417164300"},
                    {"NL91ABNA*0417164300", ":25:0417164300"},
                    {"1234567", ":25:001234567"},
                    {"NL91ABNA", ":25:0NL91ABNA"}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.rekening);
        sBankrekening = u8(g.rekening);
        // Index 4 is the :25: line of dialect 1, after two header lines, the 940 line and :20:.
        EXPECT_EQ(regels(schrijf())[4], u8(g.regel));
    }
}

// The check looks at the shape and not at the check digits, for 00 passes. Small letters and
// spaces do no harm, and length counts: NL00BANK with eight characters fails, one digit more is
// enough.
TEST_F(Mt940WriterTest, LooksLikeIban) {
    const struct {
        const char* tekst;
        bool iban;
    } gevallen[] = {
        {"NL00BANK0123456789", true},  {"nl00bank0123456789", true}, {"BE00 1234 5678 9012", true},
        {"NL00BANK", false},           {"NL00BANK0", true},          {"0123456789", false},
        {"NLX0BANK0123456789", false}, {"AB-1A2B3C", true},          {"", false}};
    for (const auto& g : gevallen) EXPECT_EQ(bLijktIBAN(u8(g.tekst)), g.iban) << g.tekst;
}

// A type outside the known ones falls back to dialect 5, whether it lies below or above them. The
// files can be compared byte for byte because the clock is fixed and manual numbering keeps the
// statement number the same.
TEST_F(Mt940WriterTest, UnknownOutputTypeWritesDialect5) {
    tabel({{"230115", "C", "1", "Jansen", "x"}});
    iMT940soort = 5;
    const QByteArray vijf = schrijf();
    for (int soort : {0, 18, 99, -1}) {
        SCOPED_TRACE(soort);
        iMT940soort = soort;
        EXPECT_EQ(schrijf(), vijf);
    }
}

// Each day becomes a statement with its own number and opens with the closing balance of the day
// before: 100,00 + 10 - 2,50 = 107,50, then 108,50, then 108,00. Unlike the split files, each
// opens under its own date.
TEST_F(Mt940WriterTest, DailyStatementsDialect2) {
    iMT940soort = 2;
    instelling("DAGAFSL", "true");
    afschriftnummer(41, true);
    tabel({{"240301", "C", "10", "", "a"},
           {"240301", "D", "2,50", "", "b"},
           {"240302", "C", "1", "", "c"},
           {"240303", "D", "0,5", "", "d"}});
    // Rows without a code get N127 as a credit and N035 as a debit. Amounts are padded to fifteen
    // characters, as in the balances.
    const QStringList verwacht{":940:",
                               ":20:940S240301",
                               ":25:1234567 EUR",
                               ":28C:00041",
                               ":60F:C240301EUR000000000100,00",
                               ":61:240301C000000000010,00N127NONREF",
                               ":86:/BENM//NAME//REMI/a",
                               ":61:240301D000000000002,50N035NONREF",
                               ":86:/BENM//NAME//REMI/b",
                               ":62F:C240301EUR000000000107,50",
                               ":20:940S240302",
                               ":25:1234567 EUR",
                               ":28C:00042",
                               ":60F:C240302EUR000000000107,50",
                               ":61:240302C000000000001,00N127NONREF",
                               ":86:/BENM//NAME//REMI/c",
                               ":62F:C240302EUR000000000108,50",
                               ":20:940S240303",
                               ":25:1234567 EUR",
                               ":28C:00043",
                               ":60F:C240303EUR000000000108,50",
                               ":61:240303D000000000000,50N035NONREF",
                               ":86:/BENM//NAME//REMI/d",
                               ":62F:C240303EUR000000000108,00"};
    const QByteArray b = schrijf();
    EXPECT_EQ(regels(b), verwacht);
    // Three statements used 41, 42 and 43, so 44 is the next one.
    EXPECT_EQ(opgeslagenNummer(), QStringLiteral("44"));
    EXPECT_EQ(keur(b).afschriften.size(), 3u);

    // With daily statements off the balance is carried over the days into one statement.
    instelling("DAGAFSL", "false");
    const QStringList r = regels(schrijf());
    // filter() keeps the lines that contain the text, so this also proves that there is no second
    // closing balance.
    EXPECT_EQ(r.filter(QStringLiteral(":62F:")),
              QStringList{QStringLiteral(":62F:C240303EUR000000000108,00")});
    EXPECT_EQ(r.filter(QStringLiteral(":20:")).size(), 1);
}

// This dialect numbers the daily statements itself, from 001, and leaves the stored number 41 out
// of it.
TEST_F(Mt940WriterTest, DailyStatementNumbersOfDialect15) {
    iMT940soort = 15;
    instelling("DAGAFSL", "TRUE");
    tabel({{"240129", "C", "1"}, {"240130", "C", "1"}, {"240131", "C", "1"}, {"240201", "C", "1"}});
    const QStringList een = regels(schrijf());
    EXPECT_EQ(een.filter(QStringLiteral(":28C:")),
              QStringList({QStringLiteral(":28C:001"), QStringLiteral(":28C:002"), QStringLiteral(":28C:003"),
                           QStringLiteral(":28C:004")}));
    EXPECT_EQ(een.filter(QStringLiteral(":86:D")).size(), 4);
    // The totals line gives the debit count, credit count, debit sum and credit sum: no debits and
    // one credit of 1,00.
    EXPECT_TRUE(een.contains(QStringLiteral(":86:D000000C000001D0,00C1,00")));

    opties.CBmaand = true;
    ASSERT_TRUE(Exportformaten::SchrijfMT940(pad(), kNu));
    EXPECT_EQ(
        regels(lees(uit.path(QStringLiteral("afschriftY24M01.sta")))).filter(QStringLiteral(":28C:")),
        QStringList({QStringLiteral(":28C:001"), QStringLiteral(":28C:002"), QStringLiteral(":28C:003")}));
    // With a split the February file opens with 003, the number on which January ended, where the
    // unsplit file has 004 for the same day.
    EXPECT_EQ(regels(lees(uit.path(QStringLiteral("afschriftY24M02.sta")))).filter(QStringLiteral(":28C:")),
              QStringList{QStringLiteral(":28C:003")});
}

// The summary holds debit count, credit count, debit sum and credit sum, and starts again each
// day: one of each on the first, then a single debit of 1,00.
TEST_F(Mt940WriterTest, Dialect5SummaryPerDay) {
    iMT940soort = 5;
    instelling("DAGAFSL", "true");
    tabel({{"240301", "C", "10"}, {"240301", "D", "2,50"}, {"240302", "D", "1"}});
    const QStringList r = regels(schrijf());
    EXPECT_EQ(
        r.filter(QStringLiteral(":86:/SUM/")),
        QStringList({QStringLiteral(":86:/SUM/1/1/2,50/10,00/"), QStringLiteral(":86:/SUM/1/0/1,00/0,00/")}));
    // The reference comes from the run date, 7 March 2024, and not from the booking date, so both
    // days carry the same one.
    EXPECT_EQ(r.filter(QStringLiteral(":20:P240307000000001")).size(), 2);
}

// Compares just the seam between two days, where a dialect closes one statement and repeats its
// header for the next. The first day ends at 100,00 + 10 = 110,00, so that amount stands on both
// sides of every seam.
TEST_F(Mt940WriterTest, DailyStatementBoundaryPerDialect) {
    // What a dialect writes from the closing balance of one day to the opening balance of the next.
    const struct {
        int soort;
        QStringList grens;
    } gevallen[] = {
        {5,
         {":62F:C240301EUR110,00", ":64:C240301EUR110,00", ":65:C240301EUR110,00", ":65:C240301EUR110,00",
          ":86:/SUM/0/1/0,00/10,00/", "-}", "{1:F01INGBNL2ABXXX0000000000}", "{2:I940INGBNL2AXXXN}", "{4:",
          ":20:P240307000000001", ":25:1234567EUR", ":28C:00041", ":60F:C240302EUR110,00"}},
        {7,
         {":62F:C240301EUR110,00", "-}", "{1:F01KNABNL2HAXXX0000000000}{2:I940KNABNL2HXXXXN3020}{4:",
          ":20:B5H03MSBNT96A297", ":25:1234567", ":28C:041/1", ":60F:C240302EUR110,00"}},
        {10,
         {":62F:C240301EUR000000000110,00", ":20:940A240302", ":25:1234567EUR", ":28:00041/00",
          ":60F:C240302EUR000000000110,00"}},
        {11,
         {":62F:C240301EUR110,00", "-}{5:}", "{1:F01ASNBNL21XXXX0000000000}{2:O940ASNBNL21XXXXN}{3:}{4:",
          ":20:0000000000", ":25:1234567", ":28C:041/1", ":60F:C240302EUR110,00"}},
        {13,
         {":62F:C240301EUR110,00", "-}", "{1:F01KNABNL2HAXXX0000000000}{2:I940KNABNL2HXXXXN3020}{4:",
          ":20:B5H03MSBNT96A297", ":25:1234567", ":28C:041/1", ":60F:C240302EUR110,00"}},
        {15,
         {":62F:C240301EUR110,00", ":86:D000000C000001D0,00C10,00", "-XXX", "0000 01FVLBNL22AXXX00001",
          "0000 01FVLBNL22AXXX00001", ":20:FVLOLB", ":25:1234567", ":28C:002", ":60F:C240302EUR110,00"}},
    };
    instelling("DAGAFSL", "true");
    // Manual numbering keeps 41 on both sides of the seam; type 15 shows 002 because it counts for
    // itself.
    afschriftnummer(41, false);
    tabel({{"240301", "C", "10", "Jansen"}, {"240302", "D", "2,50", "Winkel"}});
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.soort);
        iMT940soort = g.soort;
        const QStringList r = regels(schrijf());
        // Gives the index of the first line from k on that starts with the tag, or -1 when there
        // is none.
        const auto vanaf = [&r](const char* tag, qsizetype k) {
            while (k < r.size() && !r[k].startsWith(QLatin1StringView(tag))) ++k;
            return k < r.size() ? k : -1;
        };
        const qsizetype van = vanaf(":62F:", 0);
        // The search starts at the closing balance, which passes over the opening balance of the
        // first day.
        const qsizetype tot = vanaf(":60F:", van);
        ASSERT_GE(van, 0);
        ASSERT_GT(tot, van);
        // The + 1 takes in the :60F: line itself, so the opening amount of the second day is
        // compared too.
        EXPECT_EQ(r.mid(van, tot - van + 1), g.grens);
    }
}

// Rows left out by a filter do not count in the balance either. With debits only, 100,00 - 2 =
// 98,00; 31 January has just a credit, so its statement is empty and stays at 98,00; the debit of
// 1 February gives 97,00. With both filters on, no row remains and each statement closes as it
// opened.
TEST_F(Mt940WriterTest, FiltersKeepEveryStatementBalanced) {
    const struct {
        const char* wat;
        bool af, bij;
        std::vector<std::vector<qint64>> bedragen;  // per statement, in order of the files
        QStringList balansen;
    } gevallen[] = {
        {"debits only",
         true,
         false,
         {{-200}, {}, {-100}},
         {":60F:C240130EUR100,00", ":62F:C240130EUR98,00", ":60F:C240131EUR98,00", ":62F:C240131EUR98,00",
          ":60F:C240131EUR98,00", ":62F:C240201EUR97,00"}},
        {"credits only",
         false,
         true,
         {{1000}, {500}, {300}},
         {":60F:C240130EUR100,00", ":62F:C240130EUR110,00", ":60F:C240131EUR110,00", ":62F:C240131EUR115,00",
          ":60F:C240131EUR115,00", ":62F:C240201EUR118,00"}},
        {"both",
         true,
         true,
         {{}, {}, {}},
         {":60F:C240130EUR100,00", ":62F:C240130EUR100,00", ":60F:C240131EUR100,00", ":62F:C240131EUR100,00",
          ":60F:C240131EUR100,00", ":62F:C240201EUR100,00"}},
    };
    // Type 5 writes the /SUM/ line that is checked below; daily statements and the split per month
    // together give two statements in the first file and one in the second.
    iMT940soort = 5;
    instelling("DAGAFSL", "true");
    opties.CBmaand = true;
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        opties.MfiltAf = g.af;
        opties.MfiltBij = g.bij;
        tabel({{"240130", "C", "10"},
               {"240130", "D", "2"},
               {"240131", "C", "5"},
               {"240201", "D", "1"},
               {"240201", "C", "3"}});
        ASSERT_TRUE(Exportformaten::SchrijfMT940(pad(), kNu)) << log().toStdString();
        std::vector<std::vector<qint64>> gelezen;
        QStringList balansen;
        for (const char* naam : {"afschriftY24M01.sta", "afschriftY24M02.sta"}) {
            const QByteArray b = lees(pad(naam));
            const Oordeel o = keur(b);
            EXPECT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
            for (const GelezenAfschrift& a : o.afschriften) gelezen.push_back(a.bedragen);
            for (const QString& r : regels(b))
                if (r.startsWith(u":60F:") || r.startsWith(u":62F:")) balansen.append(r);
            // The summary counts the rows written: debit count and sum, credit count and sum.
            for (const QString& r : regels(b).filter(QStringLiteral(":86:/SUM/"))) {
                // Split on the slash, parts 2 and 3 are the debit and credit counts, and 4 and 5
                // the debit and credit sums. With debits only, the credit parts must be zero, and
                // the other way round.
                const QStringList d = r.split(u'/');
                if (g.af) {
                    EXPECT_TRUE(d[3] == u"0" && d[5] == u"0,00") << r.toStdString();
                }
                if (g.bij) {
                    EXPECT_TRUE(d[2] == u"0" && d[4] == u"0,00") << r.toStdString();
                }
            }
        }
        EXPECT_EQ(gelezen, g.bedragen);
        EXPECT_EQ(balansen, g.balansen);
    }
}

// A save completes the rows in the table, so a second save starts from other input than the first
// and must still give the same bytes. Amounts are rounded per row before they are added: 1234,57 +
// 0,01 - 12,50 = 1222,08, and with the opening 100,00 that is 1322,08.
TEST_F(Mt940WriterTest, SecondSaveWritesTheSameFile) {
    iMT940soort = 4;
    // This is the sum before rounding, 1234,567 + 0,005 - 12,5, and so 0,8 cent below the sum of
    // the rounded rows. The second save has to accept that difference.
    dTotaal = 1222.072;  // the import's total, which the balance check of the next save reads
    tabel({{"230115", "C", "1234,567", "Jansen", "x", "", "", "", ""},
           {"230115", "C", "0,005", "", "y", "", "", "", "230117"},
           {"230116", "D", "12,5", "", "z", "", "", "", "230120"}});
    const QByteArray eerste = schrijf();
    EXPECT_TRUE(eerste.contains(":61:2301150115C1234,57NOV NONREF\r\n"));
    EXPECT_TRUE(eerste.contains(":62F:C230116EUR1322,08\r\n"));
    EXPECT_EQ(schrijf(), eerste);
    // Completed in the table: two decimals, default code, filled value date.
    EXPECT_EQ(sBedrag[1], QStringLiteral("1234,57"));
    EXPECT_EQ(sCode[1], QStringLiteral("OV"));
    EXPECT_EQ(sRenteDatum[1], QStringLiteral("230115"));

    // The booking date as value date changes what is written, not the stored value dates.
    instelling("BOOKISEFFDATE", "True");
    // The third row has value date 230120 but is now written with 0116, its booking date.
    EXPECT_TRUE(regels(schrijf()).contains(QStringLiteral(":61:2301160116D12,50NOV NONREF")));
    instelling("BOOKISEFFDATE", "false");
    // The 230120 comes back once the setting is off, which it could not if the save had
    // overwritten the table.
    EXPECT_EQ(schrijf(), eerste);
    EXPECT_EQ(dTotaal, 1222.072);
}

// The numbers at the end of the :61: lines count the written rows per day. The credit between the
// debits takes no number, so the 15th runs 1, 2, 3 and the 16th begins at 1 again.
TEST_F(Mt940WriterTest, FilteredRowsStayAsTheyWereAndDoNotCount) {
    iMT940soort = 5;
    opties.MfiltAf = true;
    tabel({{"230115", "D", "1"},
           {"230115", "C", "12,5"},
           {"230115", "D", "2"},
           {"230115", "D", "3"},
           {"230116", "D", "4"}});
    const QStringList r = regels(schrijf());
    EXPECT_EQ(r.filter(QStringLiteral(":61:")),
              QStringList({QStringLiteral(":61:2301150115D1,00NTRFNONREF//23011500000001"),
                           QStringLiteral(":61:2301150115D2,00NTRFNONREF//23011500000002"),
                           QStringLiteral(":61:2301150115D3,00NTRFNONREF//23011500000003"),
                           QStringLiteral(":61:2301160116D4,00NTRFNONREF//23011600000001")}));
    EXPECT_TRUE(r.contains(QStringLiteral(":86:/SUM/4/0/10,00/0,00/")));
    // Only the debits count: 100,00 - (1 + 2 + 3 + 4) = 90,00.
    EXPECT_TRUE(r.contains(QStringLiteral(":62F:C230116EUR90,00")));
    // The skipped credit is not completed: 12,5 keeps its one decimal and gets no code or value
    // date, while the written row 1 did get its default code.
    EXPECT_EQ(sBedrag[2], QStringLiteral("12,5"));
    EXPECT_EQ(sCode[2], QString());
    EXPECT_EQ(sRenteDatum[2], QString());
    EXPECT_EQ(sCode[1], QStringLiteral("OV"));
}

// The same row is saved first with the option off, where the accented letters stay, and then with
// it on, where they are dropped and not replaced by a plain letter.
TEST_F(Mt940WriterTest, ReadableOnlyDropsOtherCharactersFromTheInformation) {
    tabel({{"230115", "C", "1", "J\xc3\xa4nsen", "caf\xc3\xa9", "123"}});
    EXPECT_TRUE(regels(schrijf()).contains(u8(":86:123 J\xc3\xa4nsen caf\xc3\xa9")));
    bONLYREADABLE = true;
    EXPECT_TRUE(regels(schrijf()).contains(QStringLiteral(":86:123 Jnsen caf")));
    iMT940soort = 11;
    const QStringList r = regels(schrijf());
    // In dialect 11 the name keeps its accented letter even with the option on, while the
    // description loses its own. The line is filled with spaces to 65 characters, counted in
    // characters and not in bytes.
    EXPECT_TRUE(r.contains(u8(":86:123 J\xc3\xa4nsen").leftJustified(65, u' ')));
    // contains() compares whole lines, so the description must stand on a line of its own without
    // filling spaces.
    EXPECT_TRUE(r.contains(QStringLiteral("caf")));
}
