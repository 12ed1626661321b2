// OFX files: the statement line for line, code page 1252, transaction identifiers, the period and
// the balance, and what the writer refuses.
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <functional>
#include <string>

#include "core/Geld.h"
#include "core/Rij.h"
#include "tests/writers/Mt940TestSupport.h"
#include "writers/OfxWriter.h"

using namespace Conversie;

// Writes bank statements as OFX through Exportformaten::SchrijfOFX and compares the bytes on disk
// with what is expected, while libofx reads the same file as a second opinion. The writer takes
// its input from globals: SetUp fills the account, currency and closing balance, tabel the rows. A
// test then calls schrijf, which first works out a fitting opening balance, writes, has the file
// judged into oordeel and returns its bytes; ofxRegels and metTag cut those into lines and tag
// values. Tests of a refusal call the writer directly, because schrijf expects success and would
// replace the opening balance they depend on.
class OfxWriterTest : public Mt940Test {
  protected:
    // Each test starts from an account, currency and closing balance the writer accepts, so a test
    // that wants a refusal has to spoil something itself. The 91 comes back in the first log line
    // of a refused write.
    void SetUp() override {
        Mt940Test::SetUp();
        iMT940soort = 91;
        sBankrekening = QStringLiteral("NL91ABNA0417164300");
        sValuta = QStringLiteral("EUR");
        sSaldo = QStringLiteral("-150,25");
    }

    QString pad(const char* naam = "afschrift.ofx") const { return uit.path(u8(naam)); }
    // Used to show that a write made exactly the files meant and no extra one. Hidden files are
    // not listed, since QDir::Hidden is not asked for.
    QStringList bestanden() const { return QDir(uit.root()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    // Writes the table to `naam`; the write must succeed. Gives the bytes of the file written (`gelezen`
    // when its name is another), which libofx has read without error, with every transaction.
    QByteArray schrijf(const char* naam = "afschrift.ofx", const char* gelezen = nullptr) {
        // Has to come before the write: rows and closing balance differ per test, and the writer
        // refuses a closing balance that the rows do not reach.
        sluitendeOpening();
        EXPECT_TRUE(Exportformaten::SchrijfOFX(pad(naam), kNu)) << log().toStdString();
        // Checked apart from the result, so a write that returns true but logged an error still
        // fails the test.
        EXPECT_FALSE(ErrorLog::bFoutGelogd);
        const QString bestand = pad(gelezen ? gelezen : naam);
        // The row count is read after the write and passed along, so a transaction lost on the way
        // to the reader fails every test that uses schrijf.
        oordeel = judgeOfx(bestand, iAantalTransacties);
        EXPECT_TRUE(oordeel.ok) << oordeel.uitvoer.toStdString();
        return lees(bestand);
    }
    // The opening balance from which the rows of the table reach sSaldo, so that a write is not
    // refused for its balances; a row marked "C" or "c" is a credit, any other a debit.
    static void sluitendeOpening() {
        const auto eind = Geld::iStriktBedrag(sSaldo, Geld::Strikt::Saldo);
        // A closing balance that cannot be read leaves sBeginsaldo as it was.
        if (!eind) return;
        // Works back from the end: a credit is taken off and a debit added. With -150,25 at the
        // end, a debit of 1234,50 and a credit of 10,00 the opening becomes -150,25 + 1234,50 -
        // 10,00 = 1074,25. Rows count from 1.
        qint64 begin = *eind;
        for (int r = 1; r <= iAantalTransacties; ++r) {
            // An amount that cannot be read counts as zero here; refusing it is left to the
            // writer.
            const qint64 c = Geld::iStriktBedrag(sBedrag[r], Geld::Strikt::Bedrag).value_or(0);
            begin += sDC[r].compare(u"C", Qt::CaseInsensitive) == 0 ? -c : c;
        }
        sBeginsaldo = Geld::sTekst(begin, u',');
    }
    OfxVerdict oordeel;  // of the last file written
    // The lines of a file in code page 1252, every one ended by CR LF.
    static QStringList ofxRegels(const QByteArray& bestand) {
        EXPECT_TRUE(bestand.endsWith("\r\n"));
        // Latin-1 turns each byte into the character of the same value, so nothing is lost, but
        // bytes 80 to 9F are not decoded as code page 1252. A line ended by a bare LF stays joined
        // to the next one and so shows up in a comparison.
        QStringList r = QString::fromLatin1(bestand).split(QStringLiteral("\r\n"));
        // The split leaves an empty piece after the last CR LF; without that ending a real line
        // would be dropped here, which is why the ending is checked first.
        r.removeLast();
        return r;
    }
    // Gives what follows the tag on each line that has only white space before it, in file order.
    // A tag inside a value is therefore not taken for a line of its own, and a row without the tag
    // gives no entry, so positions in the result need not match row numbers.
    static QStringList metTag(const QStringList& r, const char* tag) {
        QStringList uit;
        const QLatin1StringView t(tag);
        for (const QString& regel : r) {
            const qsizetype p = regel.indexOf(t);
            if (p >= 0 && regel.left(p).trimmed().isEmpty()) uit.append(regel.mid(p + t.size()));
        }
        return uit;
    }
};

TEST_F(OfxWriterTest, TwoRowStatementLineForLine) {
    tabel({{"240315", "D", "1234,5", "Jansen & Zn"}, {"240316", "C", "10,00"}});
    // The literal also pins the identifiers, which matter beyond this file: programs that import
    // OFX use FITID to recognise transactions they already have. Row 2 has no name and gets no
    // NAME line. Neither row has a MEMO.
    const QStringList verwacht = {
        "OFXHEADER:100",
        "DATA:OFXSGML",
        "VERSION:102",
        "SECURITY:NONE",
        "ENCODING:USASCII",
        "CHARSET:1252",
        "COMPRESSION:NONE",
        "OLDFILEUID:NONE",
        "NEWFILEUID:NONE",
        "",
        "<OFX>",
        "  <SIGNONMSGSRSV1>",
        "    <SONRS>",
        "      <STATUS>",
        "        <CODE>0",
        "        <SEVERITY>INFO",
        "      </STATUS>",
        "      <DTSERVER>20240307140709",
        "      <LANGUAGE>ENG",
        "    </SONRS>",
        "  </SIGNONMSGSRSV1>",
        "  <BANKMSGSRSV1>",
        "    <STMTTRNRS>",
        "      <TRNUID>1",
        "      <STATUS>",
        "        <CODE>0",
        "        <SEVERITY>INFO",
        "      </STATUS>",
        "      <STMTRS>",
        "        <CURDEF>EUR",
        "        <BANKACCTFROM>",
        "          <BANKID>BANK",
        "          <ACCTID>NL91ABNA0417164300",
        "          <ACCTTYPE>CHECKING",
        "        </BANKACCTFROM>",
        "        <BANKTRANLIST>",
        "          <DTSTART>20240315120000",
        "          <DTEND>20240316120000",
        "          <STMTTRN>",
        "            <TRNTYPE>DEBIT",
        "            <DTPOSTED>20240315120000",
        "            <DTAVAIL>20240315120000",
        "            <TRNAMT>-1234.50",
        "            <FITID>NL91ABNA0417164300-240315-001-81c476e0",
        "            <NAME>Jansen &amp; Zn",
        "          </STMTTRN>",
        "          <STMTTRN>",
        "            <TRNTYPE>CREDIT",
        "            <DTPOSTED>20240316120000",
        "            <DTAVAIL>20240316120000",
        "            <TRNAMT>10.00",
        "            <FITID>NL91ABNA0417164300-240316-001-d0986955",
        "          </STMTTRN>",
        "        </BANKTRANLIST>",
        "        <LEDGERBAL>",
        "          <BALAMT>-150.25",
        "          <DTASOF>20240316120000",
        "        </LEDGERBAL>",
        "      </STMTRS>",
        "    </STMTTRNRS>",
        "  </BANKMSGSRSV1>",
        "</OFX>",
    };
    EXPECT_EQ(ofxRegels(schrijf()), verwacht);
    // The write puts the normalised amount back into the table, with a decimal point and two
    // decimals. The sign is not stored there; it follows from the mark in sDC.
    EXPECT_EQ(sBedrag[1], QStringLiteral("1234.50"));
    EXPECT_EQ(sBedrag[2], QStringLiteral("10.00"));
    ASSERT_EQ(oordeel.gelezen.size(), 2u);
    EXPECT_EQ(oordeel.gelezen[0].bedrag, QStringLiteral("-1234.50"));
    EXPECT_EQ(oordeel.gelezen[0].naam, QStringLiteral("Jansen & Zn"));
    EXPECT_EQ(oordeel.gelezen[1].bedrag, QStringLiteral("10.00"));
    EXPECT_EQ(oordeel.gelezen[1].naam, QString());
    EXPECT_EQ(oordeel.saldo, QStringLiteral("-150.25"));
}

TEST_F(OfxWriterTest, TextsInCodePage1252) {
    tabel({{"240315", "C", "1", "Café Müller", "Œuvre – 5 € “ok” 日本 😀"}});
    const QByteArray b = schrijf();
    EXPECT_TRUE(b.contains("<NAME>Caf\xE9 M\xFCller\r\n")) << b.toStdString();
    // The emoji takes two UTF-16 units yet gives one question mark, while the two Japanese
    // characters give one each.
    EXPECT_TRUE(b.contains("<MEMO>\x8Cuvre \x96 5 \x80 \x93ok\x94 ?? ?\r\n")) << b.toStdString();
    // An independent reader gets the texts back.
    ASSERT_EQ(oordeel.gelezen.size(), 1u);
    EXPECT_EQ(oordeel.gelezen[0].naam, u8("Café Müller"));
    EXPECT_EQ(oordeel.gelezen[0].memo, u8("Œuvre – 5 € “ok” ?? ?"));

    // The edges of the code page: A0 and FF keep their value, letters such as Š move into 80 to
    // 9F, and U+0081, which code page 1252 leaves undefined, becomes a question mark like any
    // character it lacks.
    const struct {
        const char* in;
        QByteArray uit;
    } gevallen[] = {{"abc ~", "abc ~"},
                    {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},
                    {"Š ž Ÿ ƒ", "\x8A \x9E \x9F \x83"},
                    {"\xC2\x81", "?"},
                    {"ł", "?"},
                    {"😀x", "?x"}};
    for (const auto& g : gevallen) EXPECT_EQ(Ofx::alsWindows1252(u8(g.in)), g.uit) << g.in;
}

TEST_F(OfxWriterTest, IndentAndEscape) {
    EXPECT_EQ(sOFXinspring(0), QString());
    // A negative depth gives no indent, just as zero does; from there on it is two spaces per
    // level.
    EXPECT_EQ(sOFXinspring(-2), QString());
    EXPECT_EQ(sOFXinspring(1), QStringLiteral("  "));
    EXPECT_EQ(sOFXinspring(6), QString(12, u' '));
    const struct {
        const char* in;
        const char* uit;
    } gevallen[] = {
        {"a & b", "a &amp; b"}, {"<x>", "&lt;x&gt;"}, {"&lt;", "&amp;lt;"}, {"", ""}, {"gewoon", "gewoon"}};
    // Text that already looks escaped is escaped again: "&lt;" becomes "&amp;lt;", so a reader
    // gets back the literal characters that stood in the statement.
    for (const auto& g : gevallen) EXPECT_EQ(sOFXescape(u8(g.in)), u8(g.uit)) << g.in;
}

// Plain printable ASCII goes as it stands; anything else takes the escape and the code page.
TEST_F(OfxWriterTest, FreeTexts) {
    // Control characters each become one space, so CR LF gives two and a value cannot break its
    // line. U+0085 is among them: it ends as a space here, not as the question mark of an
    // unmappable character.
    const struct {
        const char* in;
        QByteArray uit;
    } gevallen[] = {
        {"", ""},
        {"Factuur 12345 omschrijving van de betaling ~", "Factuur 12345 omschrijving van de betaling ~"},
        {"Jansen & Zonen <BV>", "Jansen &amp; Zonen &lt;BV&gt;"},
        {"regel\r\nregel\tnog", "regel  regel nog"},
        {"DEL\x7F en \xC2\x85 weg", "DEL  en   weg"},
        {"Caf\xC3\xA9 \xE2\x82\xAC 5 & \xE2\x80\x9Cok\xE2\x80\x9D",
         "Caf\xE9 \x80 5 &amp; \x93ok\x94"},
        {"\xC5\x82\xF0\x9F\x98\x80 x", "?? x"},
    };
    for (const auto& g : gevallen) EXPECT_EQ(Ofx::alsVrijeTekst(u8(g.in)), g.uit) << g.in;
}

TEST_F(OfxWriterTest, TransactionLines) {
    const QString lang(80, u'n');
    // The rows mix the cases that decide a line: marks in both cases, a value date (240101) far
    // from the booking date, empty texts against a single space, a debit of zero, an amount with
    // three decimals and one with a decimal point.
    tabel({{"240315", "C", "1", "Naam", "", "", "", "", "240101"},
           {"240315", "c", "2", "", "Omschrijving"},
           {"240315", "C", "3", " ", " "},
           {"240316", "d", "0,00"},
           {"240316", "D", "0,005"},
           {"240317", "C", "7.5"}});
    // Set after tabel, on the row it has just filled: a name of 80 characters, which has to come
    // out at full length, and a description with line breaks and a tab.
    sNaam.set(6, lang);
    sOmschr.set(6, QStringLiteral("a\r\nb\tc"));
    const QStringList r = ofxRegels(schrijf());
    EXPECT_EQ(metTag(r, "<TRNTYPE>"),
              QStringList({"CREDIT", "CREDIT", "CREDIT", "DEBIT", "DEBIT", "CREDIT"}));
    // A debit of zero keeps its minus sign, and 0,005 is rounded up to 0.01 before the sign goes
    // on.
    EXPECT_EQ(metTag(r, "<TRNAMT>"), QStringList({"1.00", "2.00", "3.00", "-0.00", "-0.01", "7.50"}));
    // Only rows 1, 3 and 6 give a NAME: an empty text is left out, but a single space is not empty
    // and is written as it stands.
    EXPECT_EQ(metTag(r, "<NAME>"), QStringList({"Naam", " ", lang}));
    EXPECT_EQ(metTag(r, "<MEMO>"), QStringList({"Omschrijving", " ", "a  b c"}));
    // The booking date on both lines, whatever the value date.
    EXPECT_EQ(metTag(r, "<DTPOSTED>").first(), QStringLiteral("20240315120000"));
    EXPECT_EQ(metTag(r, "<DTAVAIL>").first(), QStringLiteral("20240315120000"));
    EXPECT_EQ(sBedrag[4], QStringLiteral("0.00"));

    // Saving again gives the same amounts, now read with their decimal point.
    const QStringList opnieuw = ofxRegels(schrijf());
    EXPECT_EQ(metTag(opnieuw, "<TRNAMT>"), metTag(r, "<TRNAMT>"));
}

TEST_F(OfxWriterTest, PeriodOfTheStatement) {
    const std::vector<Tx> rijen = {{"240410", "C", "1"}, {"240305", "C", "2"}, {"240520", "C", "3"}};
    // Unsorted without the month option: the table's order, the period from the lowest to the
    // highest date.
    tabel({rijen[0], rijen[1], rijen[2]});
    // The first date is set to that of the first row, 10 April, while the lowest date is 5 March.
    // A DTSTART of 20240305 thus shows that the period comes from the rows and not from
    // sEersteDatum.
    sEersteDatum = QStringLiteral("240410");
    sLaatsteDatum = QStringLiteral("240520");
    QStringList r = ofxRegels(schrijf());
    EXPECT_EQ(metTag(r, "<TRNAMT>"), QStringList({"1.00", "2.00", "3.00"}));
    EXPECT_EQ(metTag(r, "<DTSTART>"), QStringList{"20240305120000"});
    EXPECT_EQ(metTag(r, "<DTEND>"), QStringList{"20240520120000"});
    EXPECT_EQ(metTag(r, "<DTASOF>"), QStringList{"20240520120000"});

    // The day option changes nothing.
    opties.CBdag = true;
    EXPECT_EQ(ofxRegels(schrijf()), r);
    EXPECT_EQ(bestanden(), QStringList{"afschrift.ofx"});

    // With the month option: sorted, one file named after the first month.
    QFile::remove(pad());
    opties.CBdag = false;
    opties.CBmaand = true;
    tabel({rijen[0], rijen[1], rijen[2]});
    // The suffix Y24M03 comes from the lowest date, 240305, and goes before the extension, so the
    // file to read back has another name than the one asked for.
    r = ofxRegels(schrijf("afschrift.ofx", "afschriftY24M03.ofx"));
    EXPECT_EQ(bestanden(), QStringList{"afschriftY24M03.ofx"});
    EXPECT_EQ(metTag(r, "<TRNAMT>"), QStringList({"2.00", "1.00", "3.00"}));
    // The sort is done in the table itself, so the rows stay in date order after the write.
    EXPECT_EQ(sDatum[1], QStringLiteral("240305"));

    // A name without extension.
    EXPECT_TRUE(Exportformaten::SchrijfOFX(uit.path(QStringLiteral("export")), kNu));
    // Without an extension the suffix goes at the end of the name. This write skips
    // sluitendeOpening; the opening balance of the previous one still fits, since the rows are the
    // same.
    EXPECT_TRUE(judgeOfx(uit.path(QStringLiteral("exportY24M03")), 3).ok);
}

TEST_F(OfxWriterTest, ClosingBalance) {
    // Spaces around the balance are ignored and decimals filled up to two. A balance of minus zero
    // loses its sign, unlike the amount of a zero debit, which is written as -0.00.
    const struct {
        const char* saldo;
        const char* balamt;
    } gevallen[] = {{"-150,25", "-150.25"},
                    {"1000", "1000.00"},
                    {"0,5", "0.50"},
                    {" 12,34 ", "12.34"},
                    {"-0,00", "0.00"}};
    tabel({{"240315", "C", "1"}});
    for (const auto& g : gevallen) {
        sSaldo = u8(g.saldo);
        EXPECT_EQ(metTag(ofxRegels(schrijf()), "<BALAMT>"), QStringList{u8(g.balamt)}) << g.saldo;
    }
}

TEST_F(OfxWriterTest, EmptyTable) {
    // Without rows the opening balance equals the closing one, so the write goes through.
    const QStringList r = ofxRegels(schrijf());
    const qsizetype lijst = r.indexOf(QStringLiteral("        <BANKTRANLIST>"));
    // Stops the test when the list is missing, since the position would then be -1 and the lines
    // taken from it would mean nothing.
    ASSERT_GT(lijst, 0);
    // With no dates to take the period from, both ends are the day of kNu at noon, and the list
    // closes without a transaction.
    EXPECT_EQ(r.mid(lijst, 4), QStringList({"        <BANKTRANLIST>", "          <DTSTART>20240307120000",
                                            "          <DTEND>20240307120000", "        </BANKTRANLIST>"}));
    EXPECT_TRUE(r.contains(QStringLiteral("          <BALAMT>-150.25")));
    EXPECT_EQ(r.last(), QStringLiteral("</OFX>"));
}

// Identifiers are unique within the statement, and a conversion of the next statement does not
// repeat those of the earlier one; converting the same file again gives the same ones.
TEST_F(OfxWriterTest, TransactionIdentifiers) {
    // Writes the rows and gives their identifiers in file order, after checking that libofx reads
    // the same ones in the same order.
    const auto ids = [this](std::initializer_list<Tx> rijen) {
        tabel(rijen);
        const QStringList geschreven = metTag(ofxRegels(schrijf()), "<FITID>");
        QStringList gelezen;
        for (const OfxGelezen& t : oordeel.gelezen) gelezen.append(t.fitid);
        EXPECT_EQ(gelezen, geschreven);
        return geschreven;
    };
    const QStringList eerste = ids({{"240301", "C", "1", "A"},
                                    {"240301", "C", "1", "A"},
                                    {"240301", "D", "1", "A"},
                                    {"240302", "C", "1"}});
    // Rows 1 and 2 are equal in every field and row 3 differs from them in its mark alone, yet all
    // four identifiers must differ.
    EXPECT_EQ(QSet<QString>(eerste.begin(), eerste.end()).size(), 4) << eerste.join(u' ').toStdString();
    EXPECT_EQ(ids({{"240301", "C", "1", "A"},
                   {"240301", "C", "1", "A"},
                   {"240301", "D", "1", "A"},
                   {"240302", "C", "1"}}),
              eerste);

    // Equal payments of one day with another day between them, in file order.
    const std::initializer_list<Tx> gemengd = {{"240301", "D", "12,50", "Kaart"},
                                               {"240302", "C", "1"},
                                               {"240301", "D", "12,50", "Kaart"},
                                               {"240302", "C", "1"}};
    // A count that started again at each change of date would give both card payments of 240301
    // the same identifier; this order of rows catches that.
    const QStringList door = ids(gemengd);
    EXPECT_EQ(QSet<QString>(door.begin(), door.end()).size(), 4) << door.join(u' ').toStdString();
    EXPECT_EQ(ids(gemengd), door);

    // The next statement, beginning on the last day of the first one.
    const QStringList volgende = ids({{"240302", "C", "5", "B"}, {"240303", "C", "1"}});
    // The first row of this statement shares account, date and place within its day with the last
    // row of the first statement, so only its contents can keep the two identifiers apart.
    for (const QString& id : volgende) EXPECT_FALSE(eerste.contains(id)) << id.toStdString();

    // Another account gives other identifiers for the same rows.
    sBankrekening = QStringLiteral("BE68539007547034");
    const QStringList anders = ids({{"240301", "C", "1", "A"}});
    EXPECT_FALSE(eerste.contains(anders[0]));
}

TEST_F(OfxWriterTest, RefusesWhatItCannotWrite) {
    // Each case spoils one thing in an otherwise good statement. The field rij is the row the log
    // must name, with 0 for a fault that belongs to no single row.
    const struct {
        const char* wat;
        std::function<void()> zet;
        const char* inLog;
        int rij;
    } gevallen[] = {
        {"no own account", [] { sBankrekening = QStringLiteral(" "); }, "account", 0},
        {"no currency", [] { sValuta.clear(); }, "currency", 0},
        {"no closing balance", [] { sSaldo.clear(); }, "closing balance", 0},
        {"closing balance with grouping", [] { sSaldo = QStringLiteral("1.000,00"); }, "1.000,00", 0},
        {"amount with grouping", [] { ZetBedragEnTeken(2, QStringLiteral("1.234,56"), sDC[2]); }, "1.234,56", 2},
        {"amount that is no number", [] { ZetBedragEnTeken(1, QStringLiteral("abc"), sDC[1]); }, "abc", 1},
        {"booking date no calendar date", [] { sDatum.set(2, QStringLiteral("240230")); }, "240230", 2},
        {"count beyond the table", [] { iAantalTransacties = 100001; }, "100001", 0},
    };
    // An earlier statement stands under the target name, so each case can also show that a refused
    // write leaves the old bytes alone.
    ASSERT_FALSE(uit.write(QStringLiteral("afschrift.ofx"), "earlier statement\r\n").isEmpty());
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        // Put back for every case, because the one before may have cleared or spoiled them.
        sBankrekening = QStringLiteral("NL91ABNA0417164300");
        sValuta = QStringLiteral("EUR");
        sSaldo = QStringLiteral("10,00");
        ErrorLog::Reset();
        tabel({{"240301", "C", "1"}, {"240302", "C", "0,50"}});
        g.zet();
        EXPECT_FALSE(Exportformaten::SchrijfOFX(pad(), kNu));
        EXPECT_TRUE(ErrorLog::bFoutGelogd);
        EXPECT_EQ(logRegels().value(0), QStringLiteral("WRITE, BANKTYPE : OFX / 91"));
        // The false result alone could come from another check; the text in the log ties the
        // refusal to the fault this case made.
        EXPECT_TRUE(log().contains(u8(g.inLog))) << log().toStdString();
        EXPECT_TRUE(logRegels().contains(QStringLiteral("Regel / row                   : %1").arg(g.rij)));
        EXPECT_EQ(lees(pad()), QByteArray("earlier statement\r\n"));
        // The last case raised the count to 100001; it goes back to the two rows filled above, so
        // nothing later walks beyond them.
        iAantalTransacties = 2;
    }
    // A file that cannot be made is reported with its name.
    ErrorLog::Reset();
    tabel({{"240301", "C", "1"}});
    // Makes the balances fit, so that the folder that does not exist is what stops this write.
    sluitendeOpening();
    EXPECT_FALSE(Exportformaten::SchrijfOFX(uit.path(QStringLiteral("geen-map/afschrift.ofx")), kNu));
    EXPECT_TRUE(log().contains(QStringLiteral("afschrift.ofx"))) << log().toStdString();
}

// The ledger balance is written only when the rows lead to it from the opening balance, a lower-case
// mark counted like its capital; otherwise nothing is written and the three balances are named.
TEST_F(OfxWriterTest, AClosingBalanceTheRowsDoNotReachIsRefused) {
    // The rows add 1,00 + 1,00 - 0,50 = 1,50, so an opening of 100,00 leads to 101,50 and one of
    // -1,50 to zero. The 99,50 is what would come out if the lower-case "c" were counted as a
    // debit.
    const struct {
        const char* begin;
        const char* slot;
        bool geschreven;
    } gevallen[] = {{"100,00", "101,50", true}, {"100,00", "99,50", false}, {"100,00", "100,00", false},
                    {"-1,50", "0,00", true}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.slot);
        ErrorLog::Reset();
        // Removes the file of an earlier case, so that its existence below tells about this write
        // only.
        QFile::remove(pad());
        tabel({{"240301", "c", "1"}, {"240302", "C", "1,00"}, {"240303", "d", "0,50"}});
        // Set by hand and written without schrijf, which would work out an opening balance that
        // always fits.
        sBeginsaldo = u8(g.begin);
        sSaldo = u8(g.slot);
        EXPECT_EQ(Exportformaten::SchrijfOFX(pad(), kNu), g.geschreven) << log().toStdString();
        EXPECT_EQ(QFileInfo::exists(pad()), g.geschreven);
        if (g.geschreven) {
            EXPECT_TRUE(judgeOfx(pad(), 3).ok);
        } else {
            // The opening and the computed balance can be fixed in this text because both refused
            // cases start from 100,00.
            EXPECT_TRUE(log().contains(QStringLiteral("Eindsaldo %1 is niet beginsaldo 100,00 plus de mutaties (101,50)")
                                           .arg(u8(g.slot))))
                << log().toStdString();
        }
    }
}
