#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/InputReader.h"
#include "core/LineSplitter.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeTextLines.h"

using namespace Conversie;

class InputReaderTest : public KastrelTest {
protected:
    int read(const QByteArray& bytes) { return iLeesRegels(dir.write(QStringLiteral("in.csv"), bytes)); }
    QStringList lines(int n) const {
        QStringList out;
        for (int i = 0; i < n; ++i) out << sRegels[i];
        return out;
    }
    TempDir dir;
};

TEST_F(InputReaderTest, LineEndsAndEmptyLines) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
        {"a\r\r\nb", {"a", "b"}},            // a CR LF converted once more is one line end
        {"a\r\r\nb\r\r\n\r\r\nc", {"a", "b", "", "c"}},
        {"a\r\rb", {"a", "", "b"}},            // two lone CRs are two
        {"a\r\r\r\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const int n = read(c.bytes);
        EXPECT_FALSE(bLeesFout);
        EXPECT_EQ(lines(n), c.lines);
        EXPECT_EQ(sRegels.ubound(), 100000);
        EXPECT_TRUE(sRegels[n].isEmpty());
    }
}

TEST_F(InputReaderTest, EncodingIsDecidedPerFile) {
    struct Case {
        QByteArray bytes;
        QString first;
    };
    const Case cases[] = {
        {"caf\xC3\xA9;1", QStringLiteral("café;1")},
        {"\xEF\xBB\xBF" "caf\xC3\xA9", QStringLiteral("café")},
        {"caf\xE9 \x80 \x96", QStringLiteral("café € –")},
        {QByteArray("\xFF\xFE" "a\0;\0b\0", 8), QStringLiteral("a;b")},
        {"ok\n\xC3(", QStringLiteral("ok")},  // invalid UTF-8 anywhere: the whole file is Windows-1252
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        ASSERT_GE(read(c.bytes), 1);
        EXPECT_EQ(sRegels[0], c.first);
    }
    read("ok\n\xC3(");
    EXPECT_EQ(sRegels[1], QStringLiteral("Ã("));
}

// The lines are decoded one by one; they are the lines of the whole text as DecodeerInvoer gives it.
TEST_F(InputReaderTest, LinesDecodedOneByOneAreTheLinesOfTheWholeText) {
    std::vector<QByteArray> gevallen = {
        "caf\xC3\xA9\r\n\xF0\x9F\x98\x80;1\r",        // UTF-8 up to four bytes a character
        "a\xE2\x82\nb",                                  // a character cut by a line end: Windows-1252
        "x\n\xEF\xBB\xBFy\r\nz",                          // a byte order mark starting a later line stays
        "\xEF\xBB\xBF\xEF\xBB\xBF" "a\nb",                  // and so does a second one after the first
        "\xEF\xBB\xBF" "a\n\xC3(",                         // the UTF-8 mark over a text that is not UTF-8
        "ok\n\xED\xA0\x80\n",                             // an encoded surrogate is no UTF-8
        "a\xC0\x8A" "b",                                  // nor an overlong line end
        "\x8D\n\x81\x80\r\r\n",                           // Windows-1252 with its unassigned bytes
        QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10),       // UTF-16
        "\xEF\xBB\xBF",                                  // the mark alone
    };
    // Lines of up to 40 bytes with each kind of line end, and one byte that is not ASCII (of UTF-8,
    // or no UTF-8) at every place: before, inside and after the blocks of sixteen.
    const QByteArray tekens = "abcdefghijklmnopqrstuvwxyz;0123456789\",.";
    for (const QByteArray einde : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r"), QByteArray("\r\r\n")}) {
        for (qsizetype lengte = 0; lengte <= 40; ++lengte) {
            const QByteArray regel = tekens.left(lengte);
            gevallen.push_back(regel + einde + tekens + einde + regel);
            for (qsizetype plek = 0; plek < lengte; plek += 3)
                for (const QByteArray anders : {QByteArray("\xC3\xA9"), QByteArray("\xE9")}) {
                    QByteArray metAnders = regel;
                    metAnders.replace(plek, 1, anders);
                    gevallen.push_back(tekens + einde + metAnders + einde + regel);
                }
        }
    }
    for (const QByteArray& bytes : gevallen) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const int n = read(bytes);
        EXPECT_FALSE(bLeesFout);
        EXPECT_EQ(lines(n), regelsVanGeheel(bytes));
    }
}

TEST_F(InputReaderTest, FileOfNulBytesIsReadWithoutCrash) {
    const int n = read(QByteArray(4096, '\0'));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(sRegels[0].size(), 4096);
    EXPECT_EQ(iSplitsRegel(sRegels[0], true, QString()), 0);
}

TEST_F(InputReaderTest, MissingFileGivesTextOneFifty) {
    sTaalTeksten.set(150, QStringLiteral("Bestand kan niet worden geopend"));
    EXPECT_EQ(iLeesRegels(dir.path(QStringLiteral("bestaat-niet.csv"))), 0);
    EXPECT_TRUE(bLeesFout);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Bestand kan niet worden geopend")));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("bestaat-niet.csv")));
}

// A source above the limit is refused before it is read, with the reason; a sparse file keeps the
// test small on disk.
TEST_F(InputReaderTest, SourceAboveTheLimitIsRefusedUnread) {
    sTaalTeksten.set(150, QStringLiteral("Bestand kan niet worden geopend"));
    read("eerder\n");
    const QString groot = dir.path(QStringLiteral("groot.csv"));
    QFile f(groot);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.write("20240101;1,00\n") > 0);
    ASSERT_TRUE(f.resize(kMaxInvoerBytes + 1));
    f.close();
    recorder.messages.clear();
    EXPECT_EQ(iLeesRegels(groot), 0);
    EXPECT_TRUE(bLeesFout);
    EXPECT_EQ(sRegels[0], QString());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Bestand kan niet worden geopend")));
    EXPECT_TRUE(recorder.messages[0].text.endsWith(QStringLiteral("groot.csv: groter dan 256 MiB")))
        << recorder.messages[0].text.toStdString();

    // In batch each half names the file.
    bBatchModus = true;
    recorder.messages.clear();
    EXPECT_EQ(iLeesRegels(groot), 0);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.endsWith(QStringLiteral("groot.csv: groter dan 256 MiB / ") +
                                                   Melding::sPad(groot) + QStringLiteral(": larger than 256 MiB")))
        << recorder.messages[0].text.toStdString();
}

TEST_F(InputReaderTest, EmptyNameGivesTextOneFiftyOne) {
    sTaalTeksten.set(151, QStringLiteral("Fout bij het lezen"));
    EXPECT_EQ(iLeesRegels(QString()), 0);
    EXPECT_TRUE(bLeesFout);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Fout bij het lezen"));
}

TEST_F(InputReaderTest, ClearsAnEarlierFailureAndEarlierLines) {
    iLeesRegels(dir.path(QStringLiteral("nope")));
    ASSERT_TRUE(bLeesFout);
    read("een\ntwee\ndrie\n");
    read("vier\n");
    EXPECT_FALSE(bLeesFout);
    EXPECT_EQ(sRegels[0], QStringLiteral("vier"));
    EXPECT_TRUE(sRegels[1].isEmpty());
}

TEST_F(InputReaderTest, LimitOfLines) {
    QByteArray full;
    full.reserve(100002 * 4);
    for (int i = 0; i < 100001; ++i) full += "r;1\n";
    EXPECT_EQ(read(full), 100001);
    EXPECT_FALSE(bLeesFout);
    EXPECT_TRUE(recorder.messages.empty());

    sTaalTeksten.set(151, QStringLiteral("Te veel regels"));
    full += "r;1\n";
    EXPECT_EQ(read(full), 100001);
    EXPECT_TRUE(bLeesFout);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Te veel regels")));
    EXPECT_EQ(sRegels[100000], QStringLiteral("r;1"));

    // A path that holds "%1" or "%2" is named as it is, followed by the number.
    recorder.messages.clear();
    const QString pad = dir.write(QStringLiteral("bank %2 100%1.csv"), full);
    EXPECT_EQ(iLeesRegels(pad), 100001);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.endsWith(QStringLiteral("\n") + pad +
                                                   QStringLiteral(": meer dan 100001 regels")))
        << recorder.messages[0].text.toStdString();
}

TEST_F(InputReaderTest, ExcelTextFormulasAreUndone) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"1;=T(\"0123456789\");x", "1;\"0123456789\";x"},
        {"=T(\"a\");=T(\"b\")", "\"a\";\"b\""},
        {"=t(\"a\")", "=t(\"a\")"},
        {"=T(\"\")", "\"\""},
        {"geen formule", "geen formule"},
    };
    for (const Case& c : cases) EXPECT_EQ(sVerwijderExcelT(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    read("a;=T(\"NL01\")\n");
    EXPECT_EQ(sRegels[0], QStringLiteral("a;\"NL01\""));
}

TEST_F(InputReaderTest, WithoutRepairModeLinesStayAsTheyAre) {
    const int n = read("a\n\nb\xC3\xA9\n");
    EXPECT_EQ(lines(n), QStringList({"a", "", "bé"}));
}

TEST_F(InputReaderTest, RepairMode) {
    opties.CBReparatie = true;
    EXPECT_EQ(read("\nx\n\ny\nz\n"), 3);
    EXPECT_EQ(lines(3), QStringList({"x", "y", "z"}));

    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"caf\xC3\xA9\tok\x7F", "caf\tok\x7F"},
        // A whole line saved as one quoted cell with doubled inner quotes.
        {"\"\"\"a\"\",\"\"b\"\",\"\"c\"\"\"", "\"a\",\"b\",\"c\""},
        {"\"a\",\"\",\"c\"", "\"a\",\"\",\"c\""},
        {"\"a\",\"b\"", "\"a\",\"b\""},
        {"x\"\",y", "x\",y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        ASSERT_EQ(read(QByteArray(c.in) + "\n"), 1);
        EXPECT_EQ(sRegels[0], QString::fromUtf8(c.out));
    }
}

class BrokenLinesTest : public LineTableTest {};

TEST_F(BrokenLinesTest, JoinsLinesBrokenInsideQuotes) {
    struct Case {
        QStringList in;
        QStringList out;
    };
    const Case cases[] = {
        {{"a;\"b", "c\";d", "e"}, {"a;\"b c\";d", "e"}},
        {{"x", "\"open", "", "dicht\""}, {"x", "\"open  dicht\""}},
        // An empty line does not stop the repair of the lines after it.
        {{"a", "", "\"b", "c\""}, {"a", "", "\"b c\""}},
        {{"\"a\"", "b"}, {"\"a\"", "b"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.join(u'|').toStdString());
        ResetState();
        setLines(c.in);
        HerstelGebrokenRegels();
        EXPECT_EQ(lines(), c.out);
        EXPECT_EQ(sRegels.ubound(), 100000);
        EXPECT_TRUE(sRegels[iAantalRegels].isEmpty());
        for (qsizetype i = iAantalRegels; i < c.in.size(); ++i) EXPECT_TRUE(sRegels[i].isEmpty()) << i;
        EXPECT_FALSE(ErrorLog::bFoutGelogd);
    }
}

TEST_F(BrokenLinesTest, AStrayQuoteDoesNotSwallowTheRestOfTheFile) {
    QStringList in{QStringLiteral("1;\"kapot;10,00")};
    for (int i = 0; i < 200; ++i) in << QStringLiteral("%1;goed;1,00").arg(i + 2);
    setLines(in);
    HerstelGebrokenRegels();
    EXPECT_EQ(lines(), in);
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
    ASSERT_EQ(ErrorLog::sLogRegels.count(), 1);
    EXPECT_TRUE(ErrorLog::sLogRegels[0].contains(QStringLiteral("Regel 1")));

    // A quote left open by the last line is logged and kept too.
    ResetState();
    setLines({QStringLiteral("a"), QStringLiteral("b;\"c"), QStringLiteral("d")});
    HerstelGebrokenRegels();
    EXPECT_EQ(lines(), QStringList({"a", "b;\"c", "d"}));
    EXPECT_TRUE(ErrorLog::bFoutGelogd);
}

TEST_F(BrokenLinesTest, JoinWithinTheLimit) {
    QStringList in{QStringLiteral("\"begin")};
    for (int i = 0; i < kMaxSamenvoegen - 1; ++i) in << QStringLiteral("midden");
    in << QStringLiteral("eind\"") << QStringLiteral("volgende");
    setLines(in);
    HerstelGebrokenRegels();
    ASSERT_EQ(iAantalRegels, 2);
    EXPECT_TRUE(sRegels[0].endsWith(QStringLiteral("midden eind\"")));
    EXPECT_EQ(sRegels[1], QStringLiteral("volgende"));
    EXPECT_FALSE(ErrorLog::bFoutGelogd);
}

// The repair looks at most kMaxSamenvoegen lines ahead for the closing quote: a quote closed on line
// 120 is no broken field but two stray quotes, and every line stays as it was, both ends logged.
TEST_F(BrokenLinesTest, AClosingQuoteBeyondTheCapIsNotJoined) {
    const struct {
        int sluitRegel;  // line number (from 1) of the closing quote; the opening one is on line 1
        int regels;      // lines left
        int logregels;
    } gevallen[] = {{kMaxSamenvoegen + 1, 121 - kMaxSamenvoegen, 0}, {kMaxSamenvoegen + 2, 121, 2}, {120, 121, 2}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.sluitRegel);
        ResetState();
        kastreltest::laadMeldingen();
        QStringList in{QStringLiteral("\"begin")};
        for (int r = 2; r <= 121; ++r) in << (r == g.sluitRegel ? QStringLiteral("eind\"") : QStringLiteral("regel %1").arg(r));
        setLines(in);
        HerstelGebrokenRegels();
        EXPECT_EQ(iAantalRegels, g.regels);
        EXPECT_EQ(ErrorLog::sLogRegels.count(), g.logregels);
        if (g.logregels == 0) continue;
        EXPECT_EQ(lines(), in);
        EXPECT_TRUE(ErrorLog::sLogRegels[0].startsWith(QStringLiteral("Regel 1:"))) << ErrorLog::sLogRegels[0].toStdString();
        EXPECT_TRUE(ErrorLog::sLogRegels[1].startsWith(QStringLiteral("Regel %1:").arg(g.sluitRegel)))
            << ErrorLog::sLogRegels[1].toStdString();
    }
}
