// The document frame of the CAMT.053 writer: declaration and root per variant, files per month,
// statements per day, the creation time, and what it refuses or cannot write.
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "core/Rij.h"
#include "tests/writers/CamtTestSupport.h"

using namespace Conversie;

namespace {

// Files larger than `bytes` cannot be written while it lives.
class Bestandsgrens {
  public:
    // A write past the soft limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write fails with an error the writer can report, so the signal is set
    // before the limit.
    explicit Bestandsgrens(rlim_t bytes) {
        vorigSignaal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &vorig_);
        rlimit nieuw = vorig_;
        // Just the soft limit goes down. The hard limit stays as it was, because a process without
        // privileges could not raise it again and the destructor would have nothing it may
        // restore.
        nieuw.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &nieuw);
    }
    ~Bestandsgrens() {
        // The limit is restored first, so there is no moment at which the low limit holds while
        // the signal can end the process.
        setrlimit(RLIMIT_FSIZE, &vorig_);
        std::signal(SIGXFSZ, vorigSignaal_);
    }

  private:
    rlimit vorig_{};
    void (*vorigSignaal_)(int) = nullptr;
};

}  // namespace

class CamtFrameTest : public CamtTest {};

// Writes one table in six variants and compares the first lines as text, since an XML reader would
// hide the quotes of the declaration, the order of the attributes and the indentation.
TEST_F(CamtFrameTest, DeclarationAndRootPerVariant) {
    const char* xsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    const QString v02 =
        u8("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\" "
           "xsi:schemaLocation=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02 camt.053.001.02.xsd\"");
    const struct {
        int variant;
        const char* declaratie;
        QString document;
    } gevallen[] = {
        {1, "<?xml version='1.0' encoding='UTF-8'?>", u8("<Document ") + v02 + u8(">")},
        {2, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", u8("<Document ") + v02 + u8(">")},
        {3, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", u8("<Document ") + v02 + u8(">")},
        {5, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>",
         u8("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">")},
        {6, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
         u8("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\" ") + u8(xsi) +
             u8(" xsi:schemaLocation=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08 "
                "file:///C:/Users/Velmorin/Downloads/camt.053.001.08.xsd\">")},
        {7, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>",
         u8("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">")},
    };
    tabel({{"240301", "C", "1,00", "Jansen", "Huur"}});
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.variant);
        const QStringList r = regels(schrijf(g.variant));
        ASSERT_GT(r.size(), 6);
        EXPECT_EQ(r[0], u8(g.declaratie));
        EXPECT_EQ(r[1], g.document);
        EXPECT_EQ(r[2], u8("\t<BkToCstmrStmt>"));
        // One statement with one entry.
        EXPECT_EQ(r.count(u8("\t\t<GrpHdr>")), 1);
        EXPECT_EQ(r.count(u8("\t\t<Stmt>")), 1);
        EXPECT_EQ(r.count(u8("\t\t\t<Ntry>")), 1);
        EXPECT_EQ(r.mid(r.size() - 4),
                  ingesprongen({"3</Ntry>", "2</Stmt>", "1</BkToCstmrStmt>", "0</Document>"}));
        const GelezenCamt c = leesCamt(lees(pad()));
        EXPECT_EQ(c.fout, QString());
        EXPECT_EQ(c.namespaceUri, g.variant == 6 ? u8("urn:iso:std:iso:20022:tech:xsd:camt.053.001.08")
                                                 : u8("urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"));
    }
    // The host may let the rest of the program run after every transaction.
    EXPECT_EQ(recorder.yields, 6);
}

TEST_F(CamtFrameTest, FilesPerMonthAndStatementsPerDay) {
    const struct {
        const char* wat;
        // dag goes into the setting DAGAFSL, maand and cbDag into the options CBmaand and CBdag,
        // so the two switches for a day can be set apart.
        bool dag, maand, cbDag;
        const char* pad;
        std::vector<CamtTx> rijen;
        QStringList bestanden;
        // S1 240130001 means statement 1 holding the entry of 30 January 2024 with number 001.
        // Entry numbers run on over the days of a file, so the third entry is 240131003, and begin
        // at 001 in the next month's file, where the statement number goes on to S2.
        QStringList inhoud;  // per file: its statement ids and entry references (variant 3)
    } gevallen[] = {
        {"one statement",
         false,
         false,
         false,
         "afschrift.xml",
         {{"240130", "C", "1"}, {"240130", "D", "1"}, {"240131", "C", "1"}, {"240201", "C", "1"}},
         {u8("afschrift.xml")},
         {u8("S1 240130001 240130002 240131003 240201004")}},
        {"a statement per booking date; the check box per day plays no part",
         true,
         false,
         true,
         "afschrift.xml",
         {{"240130", "C", "1"}, {"240130", "D", "1"}, {"240131", "C", "1"}, {"240201", "C", "1"}},
         {u8("afschrift.xml")},
         {u8("S1 240130001 240130002 S2 240131003 S3 240201004")}},
        {"a statement per booking date: the same day of the next month is another day",
         true,
         false,
         false,
         "afschrift.xml",
         {{"240105", "C", "1"}, {"240205", "C", "1"}},
         {u8("afschrift.xml")},
         {u8("S1 240105001 S2 240205002")}},
        {"a file per month: entries count again, statements count on",
         false,
         true,
         false,
         "afschrift.xml",
         {{"240130", "C", "1"}, {"240130", "D", "1"}, {"240131", "C", "1"}, {"240201", "C", "1"}},
         {u8("afschriftY24M01.xml"), u8("afschriftY24M02.xml")},
         {u8("S1 240130001 240130002 240131003"), u8("S2 240201001")}},
        {"both: every month's file holds its day statements",
         true,
         true,
         false,
         "afschrift.xml",
         {{"240130", "C", "1"}, {"240130", "D", "1"}, {"240131", "C", "1"}, {"240201", "C", "1"}},
         {u8("afschriftY24M01.xml"), u8("afschriftY24M02.xml")},
         {u8("S1 240130001 240130002 S2 240131003"), u8("S3 240201001")}},
        {"the same month of the next year is another file",
         false,
         true,
         false,
         "afschrift.xml",
         {{"230315", "C", "1"}, {"240310", "C", "1"}},
         {u8("afschriftY23M03.xml"), u8("afschriftY24M03.xml")},
         {u8("S1 230315001"), u8("S2 240310001")}},
        {"per day across two months without the month option: one file",
         true,
         false,
         false,
         "afschrift.xml",
         {{"240131", "C", "1"}, {"240201", "C", "1"}},
         {u8("afschrift.xml")},
         {u8("S1 240131001 S2 240201002")}},
        {"names come from the file name, not from its last four characters",
         false,
         true,
         false,
         "bank.2024.camt",
         {{"240131", "C", "1"}, {"240201", "C", "1"}},
         {u8("bank.2024Y24M01.camt"), u8("bank.2024Y24M02.camt")},
         {u8("S1 240131001"), u8("S2 240201001")}},
        {"a name without extension",
         false,
         true,
         false,
         "afschrift",
         {{"240131", "C", "1"}},
         {u8("afschriftY24M01")},
         {u8("S1 240131001")}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        // The directory listing is compared as a whole further down, so a file left by the
        // previous case would count as one too many.
        for (const QString& f : bestanden()) QFile::remove(uit.path(f));
        instelling("DAGAFSL", g.dag ? "true" : "");
        opties.CBmaand = g.maand;
        opties.CBdag = g.cbDag;
        leegTabel();
        for (const CamtTx& t : g.rijen) voegToe(t);
        ASSERT_TRUE(Exportformaten::SchrijfCAMT053(pad(g.pad), 3, kNu)) << log().toStdString();
        EXPECT_EQ(bestanden(), g.bestanden);
        QStringList inhoud, tijden, berichten;
        for (const QString& naam : g.bestanden) {
            QStringList delen;
            for (const QString& regel : regels(lees(uit.path(naam)))) {
                const QString t = regel.trimmed();
                // Account identifications also sit in Id elements; the CAMT053 prefix picks out
                // those of statements. The opening tag takes 4 characters and the identification
                // 24, so the last four digits begin at position 24: 0001 becomes S1.
                if (t.startsWith(u8("<Id>CAMT053")))
                    delen.append(u8("S") + QString::number(t.mid(24, 4).toInt()));
                if (t.startsWith(u8("<AcctSvcrRef>"))) delen.append(t.mid(13, 9));
                if (t.startsWith(u8("<CreDtTm>"))) tijden.append(t);
                if (t.startsWith(u8("<MsgId>"))) berichten.append(t);
            }
            inhoud.append(delen.join(u' '));
        }
        EXPECT_EQ(inhoud, g.inhoud);
        // One creation time for every file and statement of a run; a message identification per file.
        EXPECT_EQ(tijden.count(tijden.value(0)), tijden.size());
        // removeDuplicates also shortens the list, so the size checked next counts distinct
        // identifications: two files need two.
        EXPECT_EQ(berichten.removeDuplicates(), 0);
        EXPECT_EQ(berichten.size(), g.bestanden.size());
    }
    opties = {};
}

TEST_F(CamtFrameTest, CreationTimeCarriesTheRealOffset) {
    const struct {
        // The zones are fixed offsets in seconds, independent of the zone of the machine: -(5 *
        // 3600 + 30 * 60) is -19800 and must appear as -05:30. An offset of 0 is written as
        // +00:00, not as Z, and the 999 milliseconds are cut off, not rounded up into the next
        // day.
        QDateTime nu;
        const char* tijd;
    } gevallen[] = {
        {QDateTime(QDate(2025, 2, 1), QTime(9, 5, 3), QTimeZone(3600)), "2025-02-01T09:05:03.000+01:00"},
        {QDateTime(QDate(2025, 7, 1), QTime(9, 5, 3), QTimeZone(7200)), "2025-07-01T09:05:03.000+02:00"},
        {QDateTime(QDate(2025, 7, 1), QTime(23, 59, 59, 999), QTimeZone(-(5 * 3600 + 30 * 60))),
         "2025-07-01T23:59:59.000-05:30"},
        {QDateTime(QDate(2025, 7, 1), QTime(0, 0), QTimeZone(0)), "2025-07-01T00:00:00.000+00:00"},
    };
    tabel({{"250101", "C", "1"}});
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.tijd);
        EXPECT_EQ(waarden(regels(schrijf(5, "a.xml", g.nu)), QStringLiteral("CreDtTm")),
                  QStringList(2, u8(g.tijd)));
    }
    // The program's own clock, in its own zone.
    ASSERT_TRUE(Exportformaten::SchrijfCAMT053(pad(), 1));
    const QString tijd = waarden(regels(lees(pad())), QStringLiteral("CreDtTm")).value(0);
    const QDateTime gelezen = QDateTime::fromString(tijd, Qt::ISODateWithMs);
    // secsTo returns 0 when one of the times is invalid, so without this check an unreadable time
    // would pass the comparison below.
    ASSERT_TRUE(gelezen.isValid()) << tijd.toStdString();
    // Both times are compared as moments, so the zone of the machine does not affect the result; a
    // minute leaves room for a slow run.
    EXPECT_LT(qAbs(gelezen.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(CamtFrameTest, MessageIdentificationsDifferPerFileAndPerRun) {
    opties.CBmaand = true;
    // Variants 2 and 5 build the account into the identification. With this one, variant 5 fills
    // the 35 characters exactly: 11 of the account, 10 for the date, 12 for time and number, and
    // two hyphens.
    sBankrekening = QStringLiteral("NL91ABNA0417164300");
    tabel({{"240131", "C", "1"}, {"240201", "C", "1"}, {"240301", "C", "1"}});
    for (int v : kCamtVarianten) {
        SCOPED_TRACE(v);
        QStringList ids;
        // A run one millisecond later must differ although the creation time in the file drops
        // milliseconds; a run one day later has the same time of day, so the date must count as
        // well.
        for (const QDateTime& nu : {kNu, kNu.addMSecs(1), kNu.addDays(1)}) {
            for (const QString& f : bestanden()) QFile::remove(uit.path(f));
            ASSERT_TRUE(Exportformaten::SchrijfCAMT053(pad(), v, nu)) << log().toStdString();
            ASSERT_EQ(bestanden().size(), 3);
            for (const QString& f : bestanden())
                ids.append(waarden(regels(lees(uit.path(f))), QStringLiteral("MsgId")));
        }
        ASSERT_EQ(ids.size(), 9);
        EXPECT_EQ(ids.removeDuplicates(), 0) << ids.join(u' ').toStdString();
        for (const QString& id : ids) EXPECT_LE(id.size(), 35) << id.toStdString();
    }
    opties = {};
}

// With the month option on, an empty table has no month to name a file after; the writer must
// answer false, log it and leave the directory empty.
TEST_F(CamtFrameTest, EmptyTableWritesNoFileAndSaysSo) {
    opties.CBmaand = true;
    EXPECT_FALSE(Exportformaten::SchrijfCAMT053(pad(), 1, kNu));
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    EXPECT_TRUE(log().contains(u8("geen transacties"))) << log().toStdString();
    EXPECT_TRUE(log().contains(u8("WRITE, BANKTYPE : CAMT053 / 1")));
    EXPECT_TRUE(bestanden().isEmpty());
    opties = {};
}

TEST_F(CamtFrameTest, FileThatCannotBeCreatedIsReportedInEightLines) {
    bBatchModus = false;  // the advice as the window gives it
    sTaalTeksten.set(258, QStringLiteral("Controleer de map en de rechten."));
    tabel({{"240301", "C", "1"}});
    EXPECT_FALSE(Exportformaten::SchrijfCAMT053(uit.path(QStringLiteral("geen-map/afschrift.xml")), 3, kNu));
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    const QStringList l = logRegels();
    ASSERT_EQ(l.size(), 8) << log().toStdString();
    EXPECT_EQ(l[0], u8("WRITE, BANKTYPE : CAMT053 / 3"));
    EXPECT_EQ(l[1], QString());
    // Just the start is compared, with the number of OpenError filled in; the file name has to
    // occur in the same line and is checked separately.
    EXPECT_TRUE(l[2].startsWith(u8("Foutcode / naam        : %1  --->  ").arg(int(QFileDevice::OpenError))))
        << l[2].toStdString();
    EXPECT_TRUE(l[2].contains(u8("afschrift.xml")));
    EXPECT_EQ(l[3], u8("Regel / row                   : 1"));
    EXPECT_EQ(l[4], QString());
    EXPECT_EQ(l[5], u8("Controleer de map en de rechten."));
    EXPECT_EQ(l[6], QString());
    EXPECT_EQ(l[7], QString(78, u'-'));
}

TEST_F(CamtFrameTest, MonthThatCannotBeWrittenStopsTheRun) {
    opties.CBmaand = true;
    tabel({{"240130", "C", "1"}, {"240131", "C", "2"}, {"240201", "D", "1"}, {"240301", "D", "1"}});
    // A directory under the name of the February file makes opening that file fail, whatever the
    // rights of the user running the test.
    ASSERT_TRUE(QDir(uit.root()).mkdir(QStringLiteral("afschriftY24M02.xml")));
    EXPECT_FALSE(Exportformaten::SchrijfCAMT053(pad(), 1, kNu));
    // Row 3 is the first transaction of February, counted over the whole table and not per file.
    EXPECT_TRUE(logRegels().contains(u8("Regel / row                   : 3"))) << log().toStdString();
    EXPECT_EQ(bestanden(), QStringList({u8("afschriftY24M01.xml"), u8("afschriftY24M02.xml")}));
    // The month before is complete.
    const GelezenCamt c = leesCamt(lees(uit.path(QStringLiteral("afschriftY24M01.xml"))));
    EXPECT_EQ(c.fout, QString());
    ASSERT_EQ(c.afschriften.size(), 1u);
    // 100,00 opening plus 1 and 2 makes 103.00, in cents.
    EXPECT_EQ(c.afschriften[0].balans("CLBD"), 10300);
    opties = {};
}

// Breaks off a write halfway by a limit on the file size, and checks that the file already there
// keeps its bytes.
TEST_F(CamtFrameTest, FailureWhileWritingLeavesTheEarlierFileAsItWas) {
    ASSERT_FALSE(uit.write(QStringLiteral("afschrift.xml"), "earlier statement\r\n").isEmpty());
    leegTabel();
    for (int k = 0; k < 200; ++k) voegToe({"240301", "C", "1", "Jansen", "Huur maart"});
    {
        // The limit holds for any file this process writes, so the block ends it before the
        // checks. It needs a name: an unnamed object would be destroyed at the end of this line.
        const Bestandsgrens grens(20000);
        EXPECT_FALSE(Exportformaten::SchrijfCAMT053(pad(), 1, kNu));
    }
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    EXPECT_TRUE(log().contains(u8("WRITE, BANKTYPE : CAMT053 / 1"))) << log().toStdString();
    EXPECT_TRUE(log().contains(u8("Foutcode / naam        : %1").arg(int(QFileDevice::WriteError))))
        << log().toStdString();
    EXPECT_EQ(lees(pad()), QByteArray("earlier statement\r\n"));
    EXPECT_EQ(bestanden(), QStringList{u8("afschrift.xml")});
    // Replaced once it can be written whole.
    ErrorLog::Reset();
    EXPECT_TRUE(leesCamt(schrijf(1)).afschriften.size() == 1);
}

// Starts each case from a header and table that can be written, spoils one thing, and expects
// false, a log entry naming the value or the field, the right row, and no file.
TEST_F(CamtFrameTest, RefusesWhatItCannotWriteAsItIs) {
    const struct {
        const char* wat;
        std::function<void()> zet;
        const char* inLog;
        // Row as numbered after sorting, from 1; 0 when the trouble lies in the header, the count
        // or the variant. The booking date 240230, set in row 2, sorts before 240301 and is
        // therefore reported in row 1.
        int rij;
    } gevallen[] = {
        // The table is sorted first: these dates come first.
        {"no booking date", [] { sDatum.set(2, QString()); }, "booking date \"\"", 1},
        {"booking date no calendar date", [] { sDatum.set(2, QStringLiteral("240230")); }, "240230", 1},
        {"value date no date", [] { sRenteDatum.set(1, QStringLiteral("2403")); }, "2403", 1},
        {"amount with a sign", [] { ZetBedragEnTeken(1, QStringLiteral("-5,25"), sDC[1]); }, "-5,25", 1},
        {"amount that is no number", [] { ZetBedragEnTeken(2, QStringLiteral("12,3x"), sDC[2]); }, "12,3x", 2},
        {"empty amount", [] { ZetBedragEnTeken(2, QString(), sDC[2]); }, "amount", 2},
        {"no currency", [] { sValuta.clear(); }, "currency", 0},
        {"currency of four letters", [] { sValuta = QStringLiteral("EURO"); }, "EURO", 0},
        {"currency with markup", [] { sValuta = QStringLiteral("E\"<"); }, "currency", 0},
        {"no own account", [] { sBankrekening = QStringLiteral("  "); }, "own account", 0},
        {"own account of control characters", [] { sBankrekening = QStringLiteral("\x01\x02"); },
         "own account", 0},
        {"opening balance with grouping", [] { sBeginsaldo = QStringLiteral("1.000,00"); }, "1.000,00", 0},
        {"closing balance that does not follow", [] { sSaldo = QStringLiteral("112,00"); }, "112,00", 0},
        {"count beyond the table", [] { iAantalTransacties = 100001; }, "100001", 0},
        {"no such variant", [] {}, "variant 4", 0},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        // Set again for each case, because zet may have cleared or spoiled them. 100,00 plus 1 and
        // 0,50 is the 101,50 of the closing balance, so the case with 112,00 fails on the sum.
        sValuta = QStringLiteral("EUR");
        sBankrekening = QStringLiteral("NL91ABNA0417164300");
        sBeginsaldo = QStringLiteral("100,00");
        sSaldo = QStringLiteral("101,50");
        ErrorLog::Reset();
        tabel({{"240301", "C", "1"}, {"240302", "C", "0,50"}});
        g.zet();
        // The variant hangs on the text of the case: change that text in the table and this line
        // must follow. QByteArray compares the characters, not the pointers.
        const int variant = QByteArray(g.wat) == "no such variant" ? 4 : 2;
        EXPECT_FALSE(Exportformaten::SchrijfCAMT053(pad(), variant, kNu));
        EXPECT_TRUE(ErrorLog::bFoutGelogd);
        EXPECT_TRUE(log().contains(u8(g.inLog))) << log().toStdString();
        EXPECT_TRUE(logRegels().contains(u8("Regel / row                   : %1").arg(g.rij)))
            << log().toStdString();
        EXPECT_TRUE(bestanden().isEmpty());
        iAantalTransacties = 2;
    }
    // The same header and table as given write; a closing balance left empty is not checked.
    ErrorLog::Reset();
    // -100 without decimals is read as -100.00; plus 1.50 that leaves -98.50 at the close. The
    // currency is trimmed and put in capitals, as the last check shows.
    sBeginsaldo = QStringLiteral("-100");
    sSaldo.clear();
    sValuta = QStringLiteral(" eur ");
    tabel({{"240301", "C", "1"}, {"240302", "C", "0,50"}});
    const GelezenCamt c = leesCamt(schrijf(2));
    ASSERT_EQ(c.afschriften.size(), 1u);
    EXPECT_EQ(c.afschriften[0].balans("PRCD"), -10000);
    EXPECT_EQ(c.afschriften[0].balans("CLBD"), -9850);
    EXPECT_TRUE(lees(pad()).contains("<Amt Ccy=\"EUR\">"));
}
