// Workbooks whose cells name long texts, converted by the real program in a process of its own:
// how it ends, what it says, how much memory it held, and that an allocation it cannot make ends
// the run with a message rather than an abort.
#include "tests/support/KastrelTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Afloop {
    int exitCode = -1;  // -1: ended by a signal (its number in `signal`)
    int signal = 0;
    QByteArray uit, fout;
    long megabytes = 0;  // the most resident memory the program held
};

}  // namespace

class WorkbookMemoryTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ASSERT_TRUE(werk.isValid());
        ASSERT_TRUE(QDir().mkpath(pad("run")));
        QFile::setPermissions(pad("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString pad(const char* naam) const { return werk.filePath(QString::fromUtf8(naam)); }

    ::testing::AssertionResult maak(const QStringList& argumenten) {
        QProcess p;
        p.start(QStringLiteral(KASTREL_PYTHON), QStringList{QStringLiteral(KASTREL_WORKBOOKS_SCRIPT)} + argumenten);
        if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return ::testing::AssertionFailure() << p.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Converts `bron` in batch mode; with `geheugen` (bytes) the program gets no more data memory.
    Afloop converteer(const QString& bron, rlim_t geheugen = 0) {
        const std::string exe = KASTREL_EXE;
        const std::string items =
            QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, pad("afschrift.sta")).toStdString();
        std::vector<std::string> omgeving;
        auto eigen = [](const std::string& v) {
            for (const char* naam : {"KASTREL_SETTINGS_DIR=", "XDG_RUNTIME_DIR=", "HOME=", "KASTREL_RESOURCES_DIR="})
                if (v.rfind(naam, 0) == 0) return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (!eigen(*e)) omgeving.emplace_back(*e);
        omgeving.push_back("KASTREL_SETTINGS_DIR=" + pad("instellingen").toStdString());
        omgeving.push_back("XDG_RUNTIME_DIR=" + pad("run").toStdString());
        omgeving.push_back("HOME=" + pad("home").toStdString());
        std::vector<char*> envp;
        for (std::string& v : omgeving) envp.push_back(v.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>("-e"), const_cast<char*>(items.c_str()),
                        nullptr};
        const QByteArray uitPad = QFile::encodeName(pad("uit.txt")), foutPad = QFile::encodeName(pad("fout.txt"));
        const int uit = ::open(uitPad.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int fout = ::open(foutPad.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        Afloop r;
        if (uit < 0 || fout < 0) {
            ADD_FAILURE() << "cannot open the output files";
            return r;
        }
        const pid_t kind = ::fork();
        if (kind == 0) {
            ::dup2(uit, 1);
            ::dup2(fout, 2);
            if (geheugen) {
                const rlimit grens{geheugen, geheugen};
                ::setrlimit(RLIMIT_DATA, &grens);
            }
            ::execve(argv[0], argv, envp.data());
            ::_exit(127);
        }
        ::close(uit);
        ::close(fout);
        int status = 0;
        rusage gebruik{};
        if (kind < 0 || ::wait4(kind, &status, 0, &gebruik) != kind) {
            ADD_FAILURE() << "the program did not start";
            return r;
        }
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
        r.megabytes = gebruik.ru_maxrss / 1024;
        QFile u(pad("uit.txt")), f(pad("fout.txt"));
        if (u.open(QIODevice::ReadOnly)) r.uit = u.readAll();
        if (f.open(QIODevice::ReadOnly)) r.fout = f.readAll();
        return r;
    }

    QTemporaryDir werk;
};

// Cells that name one shared text as long as a cell holds: in .xlsx and in .xls, and on a sheet
// that no bank layout knows, whose first rows the report shows. Each name counts against the
// budget of the texts: beyond it the workbook is refused with a message naming it; within it the
// report shows at most 250 characters of a field, its cut marked. No run holds more than 500 MB.
TEST_F(WorkbookMemoryTest, CellsNamingALongTextStayWithinTheBudget) {
    struct Geval {
        const char* bestand;
        QStringList maak;  // the generator's arguments after the file
        int exitCode;
        const char* melding;
        qint64 hoogstensFout;  // the most bytes on standard error
    };
    const QString weigering = QStringLiteral(
        "The cells of the workbook name more than 67108864 characters of text together (a text counts once for every "
        "cell that names it); it is not read.");
    const Geval gevallen[] = {
        // 700 rows of three cells that name one text of 32767 characters.
        {"gedeeld.xlsx", {"named", "700", "3", "32767"}, 3, "", 100000},
        // 300 rows of 256 cells that name such a text (1.1 MB).
        {"gedeeld.xls", {"named", "300", "256", "32767"}, 3, "", 100000},
        // The first four rows name such a text in 2400 cells: refused as well.
        {"onbekend.xlsx", {"named", "4", "600", "32767"}, 3, "", 100000},
        // 64 such cells are within the budget: the sheet is not recognised and its first four rows
        // are reported, each field cut.
        {"kop.xlsx", {"named", "4", "16", "32767"}, 3, "report", 200000},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        const QString bron = pad(g.bestand);
        ASSERT_TRUE(maak(QStringList{g.maak.first(), bron} + g.maak.mid(1)));
        EXPECT_LT(QFileInfo(bron).size(), 2 << 20);
        const Afloop r = converteer(bron);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, g.exitCode) << r.fout.left(2000).toStdString();
        EXPECT_LE(r.fout.size(), g.hoogstensFout);
        const QString fout = QString::fromUtf8(r.fout);
        if (*g.melding) {
            const QString veld = QStringLiteral("0032767 ") + QString(242, u'y') + QStringLiteral("[...+32517]");
            EXPECT_TRUE(fout.contains(QStringLiteral("Eerste vier regels / first four rows:"))) << fout.left(2000).toStdString();
            EXPECT_EQ(fout.count(QStringLiteral("|") + veld), 4 * 16) << fout.left(2000).toStdString();
            EXPECT_EQ(fout.count(QStringLiteral("[ENDROW]")), 4);
            EXPECT_FALSE(fout.contains(weigering));
            // The report's Base64 lines hold the same cut rows.
            const QByteArray rij = QStringLiteral("|%1").arg(veld).repeated(16).toUtf8() + "|";
            EXPECT_TRUE(r.fout.contains(rij.toBase64() + "|")) << fout.right(2000).toStdString();
        } else {
            EXPECT_TRUE(fout.contains(weigering)) << fout.left(2000).toStdString();
        }
        EXPECT_FALSE(QFile::exists(pad("afschrift.sta")));
        EXPECT_GT(r.megabytes, 0);
        std::printf("%s: %ld MB, %lld bytes on standard error\n", g.bestand, r.megabytes, qint64(r.fout.size()));
#if !defined(__SANITIZE_ADDRESS__)
        // A sanitizer's shadow memory would count too.
        EXPECT_LT(r.megabytes, 500) << r.megabytes << " MB";
#endif
    }
}

// A statement of 2000 rows whose messages name one text of 32767 characters is converted, and the
// run holds no more than 500 MB. With less memory than it needs the program gives the message
// that the memory is not enough and ends as a failed import: no abort, no statement written, and
// the next run with memory enough converts the same file.
TEST_F(WorkbookMemoryTest, AnAllocationThatFailsEndsTheImportWithAMessage) {
    const QString bron = pad("afschrift.xlsx");
    ASSERT_TRUE(maak({QStringLiteral("namedstatement"), bron, QStringLiteral("2000"), QStringLiteral("32767")}));
    const Afloop ruim = converteer(bron);
    ASSERT_EQ(ruim.exitCode, 0) << ruim.fout.left(2000).toStdString();
    EXPECT_TRUE(QFile::exists(pad("afschrift.sta")));
    std::printf("with memory enough: %ld MB\n", ruim.megabytes);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer reserves its shadow memory beyond any data limit, so the program cannot run under one";
#else
    EXPECT_LT(ruim.megabytes, 500) << ruim.megabytes << " MB";
    ASSERT_TRUE(QFile::remove(pad("afschrift.sta")));
    // Room for the program and the workbook as it is read (one text of 64 kB), not for the rows'
    // copies of that text.
    const rlim_t grens = rlim_t(ruim.megabytes / 2) << 20;
    const Afloop krap = converteer(bron, grens);
    EXPECT_EQ(krap.signal, 0) << krap.fout.right(2000).toStdString();
    EXPECT_EQ(krap.exitCode, 3) << krap.fout.right(2000).toStdString();
    EXPECT_TRUE(krap.fout.contains("There is not enough memory to read the workbook.")) << krap.fout.right(2000).toStdString();
    EXPECT_FALSE(QFile::exists(pad("afschrift.sta")));
    const Afloop daarna = converteer(bron);
    EXPECT_EQ(daarna.exitCode, 0) << daarna.fout.left(2000).toStdString();
    EXPECT_TRUE(QFile::exists(pad("afschrift.sta")));
#endif
}

// Workbooks of a few hundred kilobytes that unpack to much more: an unread attribute and an unread
// text of 120 million characters behind an entity (the parser would copy either whole; the value
// also with a "<" every 64 Ki characters, which the parser lets a value hold), such an attribute of
// 220 million characters beyond the size of a part, and inline texts up to the budget of all texts
// beside as many cells as a sheet holds. Each is refused, and each run holds at most 500 MB.
TEST_F(WorkbookMemoryTest, WorkbooksThatUnpackFarStayWithinTheirMemory) {
    struct Geval {
        const char* bestand;
        QStringList maak;  // the generator's arguments after the file
        QString melding;   // what the run says
    };
    const QString lang = QStringLiteral(
        "Part xl/worksheets/sheet1.xml of the workbook has a text or an attribute value with a reference that is "
        "longer than 1048576 bytes; the workbook is not read.");
    const Geval gevallen[] = {
        {"attribuut.xlsx", {"referenced", "attribute", "120000000"}, lang},
        {"tekst.xlsx", {"referenced", "text", "120000000"}, lang},
        {"haken.xlsx", {"referenced", "brackets", "120000000"}, lang},
        {"groot.xlsx", {"referenced", "attribute", "220000000"}, QStringLiteral("bytes, more than the 134217728")},
        // 998 rows of an inline text of 65,536 characters of three bytes each and 9,999 empty
        // cells: the texts all but fill their budget, the cells their cap, and the part is larger
        // than any part that is read.
        {"vol.xlsx", {"fill", "998", "10000", "65536", QStringLiteral("\u20ac")}, QStringLiteral("bytes, more than the 134217728")},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        const QString bron = pad(g.bestand);
        ASSERT_TRUE(maak(QStringList{g.maak.first(), bron} + g.maak.mid(1)));
        EXPECT_LT(QFileInfo(bron).size(), 1 << 20);
        const Afloop r = converteer(bron);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 3) << r.fout.left(2000).toStdString();
        const QString fout = QString::fromUtf8(r.fout);
        EXPECT_TRUE(fout.contains(g.melding)) << fout.left(2000).toStdString();
        EXPECT_FALSE(QFile::exists(pad("afschrift.sta")));
        EXPECT_GT(r.megabytes, 0);
        std::printf("%s: %ld MB\n", g.bestand, r.megabytes);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LE(r.megabytes, 500) << r.megabytes << " MB";
#endif
    }
}

// An unknown sheet of four rows of 16,384 cells that name 64 texts of 1,000 characters: the report
// shows the first 40 fields of every row and counts the others, and the run ends within seconds.
TEST_F(WorkbookMemoryTest, TheReportOfAVeryWideSheetStaysSmall) {
    const QString bron = pad("breed.xlsx");
    ASSERT_TRUE(maak({QStringLiteral("wide"), bron, QStringLiteral("4"), QStringLiteral("16384"), QStringLiteral("64"),
                      QStringLiteral("1000")}));
    QElapsedTimer klok;
    klok.start();
    const Afloop r = converteer(bron);
    const qint64 ms = klok.elapsed();
    std::printf("%lld ms, %lld bytes on standard error\n", ms, qint64(r.fout.size()));
    EXPECT_EQ(r.exitCode, 3) << r.fout.left(2000).toStdString();
    const QString fout = QString::fromUtf8(r.fout);
    QString rij;
    for (int kolom = 0; kolom < 40; ++kolom)
        rij += QStringLiteral("|%1 ").arg(kolom % 64, 4, 10, QLatin1Char('0')) + QString(245, u'w') + QStringLiteral("[...+750]");
    rij += QStringLiteral("|[… +16345 fields]");
    EXPECT_EQ(fout.count(rij + QStringLiteral("[ENDROW]")), 4) << fout.left(3000).toStdString();
    EXPECT_EQ(fout.count(QString::fromLatin1(rij.toUtf8().toBase64()) + u'|'), 4);
    EXPECT_LT(r.fout.size(), 200000);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(ms, 10000);
    EXPECT_LE(r.megabytes, 500) << r.megabytes << " MB";
#endif
}

// Statements of at most 10 MB that pass every cap of the workbook, each with a message longer
// than a cell holds: one of 67 million characters in a shared text, four of 16.7 million in inline
// texts (together all but the budget of the texts), and one of 44.7 million characters of three
// bytes that makes the sheet all but as large as a part may be. Each is refused with the cell
// named, nothing is written, and no run holds more than 500 MB.
TEST_F(WorkbookMemoryTest, ACellTextLongerThanACellHoldsIsRefusedWithinTheMemory) {
    struct Geval {
        const char* bestand;
        QStringList maak;  // the generator's arguments after the file
    };
    const Geval gevallen[] = {
        {"gedeeld.xlsx", {"namedstatement", "1", "67000000"}},
        {"budget.xlsx", {"namedstatement", "4", "16700000", "inline"}},
        {"deel.xlsx", {"namedstatement", "1", "44700000", "inline", QStringLiteral("\u20ac")}},
    };
    const QString melding = QStringLiteral(
        "Cell K2 of the sheet holds a text of more than 32767 characters, the most a cell holds; the workbook is not "
        "read.");
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        const QString bron = pad(g.bestand);
        ASSERT_TRUE(maak(QStringList{g.maak.first(), bron} + g.maak.mid(1)));
        EXPECT_LT(QFileInfo(bron).size(), 10 << 20);
        const Afloop r = converteer(bron);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 3) << r.fout.left(2000).toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.fout).contains(melding)) << r.fout.left(2000).toStdString();
        EXPECT_FALSE(QFile::exists(pad("afschrift.sta")));
        EXPECT_GT(r.megabytes, 0);
        std::printf("%s: %ld MB\n", g.bestand, r.megabytes);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LE(r.megabytes, 500) << r.megabytes << " MB";
#endif
    }
}

// A statement whose cells stand in order converts, and so does an .xls with a cell left of an
// earlier one of its row; one with a cell given twice (the amount, once more with the next row's;
// in an .xls also a row given again after later rows), and an .xlsx with a cell left of an earlier
// one of its row or a row given after later rows, is refused with its place named, and nothing is
// written. Each run holds at most 500 MB.
TEST_F(WorkbookMemoryTest, ACellOutOfItsPlaceRefusesTheStatement) {
    struct Geval {
        const char* bestand;
        const char* hoe;
        const char* melding;  // nothing: converted
    };
    const Geval gevallen[] = {
        {"volgorde.xlsx", "order", ""},
        {"volgorde.xls", "order", ""},
        {"twee.xlsx", "twice", "Part xl/worksheets/sheet1.xml of the workbook is no valid XML: cell F3 is given twice."},
        {"twee.xls", "twice", "The sheet of the workbook is not read: cell F3 is given twice."},
        {"terug.xlsx", "back", "no valid XML: cell F3 comes after cell K3 of the same row."},
        {"terug.xls", "back", ""},
        {"rij.xlsx", "rowback", "no valid XML: row 3 comes after row 7."},
        {"rij.xls", "rowback", "The sheet of the workbook is not read: cell A3 is given twice."},
        {"celrij.xlsx", "cellrowback", "no valid XML: row 3 comes after row 4."},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        const QString bron = pad(g.bestand);
        ASSERT_TRUE(maak({QStringLiteral("misplaced"), bron, QLatin1StringView(g.hoe)}));
        // Each statement into settings of its own: the same rows again would be a second statement.
        ASSERT_TRUE(QDir(pad("instellingen")).removeRecursively());
        const Afloop r = converteer(bron);
        EXPECT_EQ(r.signal, 0);
        const bool omgezet = !*g.melding;
        EXPECT_EQ(r.exitCode, omgezet ? 0 : 3) << r.fout.left(2000).toStdString();
        if (!omgezet) {
            EXPECT_TRUE(QString::fromUtf8(r.fout).contains(QLatin1StringView(g.melding))) << r.fout.left(2000).toStdString();
        }
        EXPECT_EQ(QFile::exists(pad("afschrift.sta")), omgezet);
        QFile::remove(pad("afschrift.sta"));
        EXPECT_GT(r.megabytes, 0);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LE(r.megabytes, 500) << r.megabytes << " MB";
#endif
    }
}

// An .xls statement whose cell records come as the writers leave them when a script writes the
// heading last, the rows bottom-up, column by column or in no order at all converts to the same
// statement as the one written row by row. One that gives a cell again, far from its first record,
// is refused with the cell named, and nothing is written.
TEST_F(WorkbookMemoryTest, AnXlsStatementInAnyRecordOrderConverts) {
    auto omzetten = [&](const char* volgorde) {
        const QString bron = pad("volgorde.xls");
        EXPECT_TRUE(maak({QStringLiteral("xlsorder"), bron, QLatin1StringView(volgorde)}));
        EXPECT_TRUE(QDir(pad("instellingen")).removeRecursively());
        QFile::remove(pad("afschrift.sta"));
        const Afloop r = converteer(bron);
        EXPECT_EQ(r.signal, 0);
        QFile f(pad("afschrift.sta"));
        return std::pair(r, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    };
    const auto [rijen, verwacht] = omzetten("rows");
    ASSERT_EQ(rijen.exitCode, 0) << rijen.fout.left(2000).toStdString();
    EXPECT_EQ(verwacht.count(":61:"), 40);
    for (const char* volgorde : {"heading-last", "bottom-up", "columns", "random"}) {
        SCOPED_TRACE(volgorde);
        const auto [r, afschrift] = omzetten(volgorde);
        EXPECT_EQ(r.exitCode, 0) << r.fout.left(2000).toStdString();
        EXPECT_EQ(afschrift, verwacht);
    }
    const auto [twee, afschrift] = omzetten("random-twice");
    EXPECT_EQ(twee.exitCode, 3);
    EXPECT_TRUE(twee.fout.contains("The sheet of the workbook is not read: cell F21 is given twice."))
        << twee.fout.left(2000).toStdString();
    EXPECT_TRUE(afschrift.isEmpty());
}

// A workbook of half a megabyte that passes every cap but the used range: the budget of the texts
// all but filled, 9,990,000 cells in a part of 120 MB, then a cell far below them. It is refused
// before its cells are stored, so the run holds the part and the texts, not the cells (160 MB
// more), and stays far below 500 MB.
TEST_F(WorkbookMemoryTest, AWorkbookBeyondTheUsedRangeIsRefusedBeforeItsCellsAreStored) {
    const QString bron = pad("bereik.xlsx");
    ASSERT_TRUE(maak({QStringLiteral("usedrange"), bron, QStringLiteral("2000000")}));
    EXPECT_LT(QFileInfo(bron).size(), 1 << 20);
    const Afloop r = converteer(bron);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 3) << r.fout.left(2000).toStdString();
    EXPECT_TRUE(r.fout.contains("The used range of the sheet has more than 10000000 cells; it is not read."))
        << r.fout.left(2000).toStdString();
    EXPECT_FALSE(QFile::exists(pad("afschrift.sta")));
    EXPECT_GT(r.megabytes, 0);
    std::printf("%ld MB\n", r.megabytes);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(r.megabytes, 400) << r.megabytes << " MB";
#endif
}
