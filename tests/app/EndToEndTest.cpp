// The real program, run the way a bookkeeper's script runs it: one bank file in, one statement out,
// in a settings folder of the test's own.
#include "app/Startup.h"
#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "core/Conversie.h"
#include "platform/FolderLock.h"
#include "platform/SingleInstance.h"
#include "settings/BankAccDetails.h"
#include "settings/BankDefinitionStore.h"
#include "settings/Publicatie.h"
#include "settings/SettingsDatabase.h"
#include "settings/SqlDb.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/LockHolder.h"
#include "tests/support/Mt940Judge.h"
#include "tests/support/PaypalExport.h"
#include "tests/support/SystemReason.h"
#include "tests/writers/CamtReader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringConverter>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <numeric>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xxhash.h>

namespace {

using kastreltest::systeemReden;

struct Afloop {
    int exitCode = -1;
    QString uit;
    QString fout;
    qint64 ms = -1;  // from the start of the program to its end
};

QString fixture(const char* naam) { return QStringLiteral(KASTREL_FIXTURES "/") + QString::fromUtf8(naam); }

// Where a copy of the program in `programFolder` looks for its modules.
QString moduleFolderOf(const QString& programFolder) {
    return QDir::cleanPath(programFolder + QStringLiteral("/" KASTREL_MODULEDIR_FROM_PROGRAM));
}

// A record's note of `bytes` in today's form: "xxh3-128:" and the hex of the library's XXH3-128 of them
// (the high half first).
QByteArray xxh3Noot(const QByteArray& bytes) {
    XXH128_canonical_t c;
    XXH128_canonicalFromHash(&c, XXH3_128bits(bytes.constData(), size_t(bytes.size())));
    return "xxh3-128:" + QByteArray(reinterpret_cast<const char*>(c.digest), sizeof c.digest).toHex();
}

}  // namespace

class EndToEndTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString instellingen() const { return werk.filePath(QStringLiteral("instellingen")); }
    QString runtime() const { return werk.filePath(QStringLiteral("run")); }
    QString doel(const char* naam = "afschrift.sta") const { return werk.filePath(QString::fromUtf8(naam)); }

    // Runs the program; `zonderBeeldscherm` takes every way to a display away from it.
    Afloop kastrel(const QStringList& args, bool zonderBeeldscherm = false) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (zonderBeeldscherm)
            for (const char* naam : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(QString::fromLatin1(naam));
        env.insert(QStringLiteral("KASTREL_SETTINGS_DIR"), instellingen());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("HOME"), werk.filePath(QStringLiteral("home")));
        env.remove(QStringLiteral("KASTREL_RESOURCES_DIR"));
        if (!bronnen.isEmpty()) env.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), bronnen);
        for (auto it = extraOmgeving.cbegin(); it != extraOmgeving.cend(); ++it) env.insert(it.key(), it.value());
        for (const QString& naam : zonderOmgeving) env.remove(naam);
        p.setProcessEnvironment(env);
        if (kind) p.setChildProcessModifier(kind);
        QElapsedTimer klok;
        klok.start();
        p.start(programma, args);
        Afloop a;
        if (!p.waitForFinished(wachttijd)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "kastrel did not finish within " << wachttijd << " ms";
            return a;
        }
        a.ms = klok.elapsed();
        a.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        a.uit = QString::fromUtf8(p.readAllStandardOutput());
        a.fout = QString::fromUtf8(p.readAllStandardError());
        return a;
    }
    Afloop batch(const QString& items) { return kastrel({QStringLiteral("-e"), items}); }
    Afloop converteer(const char* bron, const QString& extra = {}) {
        return batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture(bron), doel()) + extra);
    }

    void schrijfIni(const QByteArray& tekst) {
        ASSERT_TRUE(QDir().mkpath(instellingen()));
        QFile f(QDir(instellingen()).filePath(QStringLiteral("kastrel.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tekst);
    }
    // Opens the test's settings database in this process.
    void openInstellingen() {
        ASSERT_TRUE(QDir().mkpath(instellingen()));
        ASSERT_TRUE(Conversie::ZetDatabaseSleutel(instellingen()));
        ASSERT_TRUE(Conversie::MaakDatabase());
    }
    BankAccDetails rekening(const QString& nummer) {
        BankAccDetails r;
        r.Bankrekening = nummer;
        EXPECT_TRUE(r.GETBank());
        return r;
    }
    QByteArray inhoud(const QString& pad) {
        QFile f(pad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir werk;
    QString bronnen;  // another resources folder than the program's own
    QString programma = QStringLiteral(KASTREL_EXE);
    QMap<QString, QString> extraOmgeving;
    QStringList zonderOmgeving;  // variables the program does not get
    std::function<void()> kind;  // runs in the child before the program starts (limits, user)
    int wachttijd = 120000;      // ms a run may take before it is killed
};

// A PayPal export and a provider report carry no own account: the command line gives it, and for
// PayPal also the currency.
TEST_F(EndToEndTest, RealWorldLayoutsBecomeBalancedStatements) {
    struct Geval {
        const char* bron;
        const char* extra;
        const char* rekening;
        qint64 begin, eind;
        std::vector<qint64> bedragen;
    };
    const Geval gevallen[] = {
        {"ing-nl.csv", "", "NL91ABNA0417164300", 0, 120906, {-2550, 123456}},
        {"rabobank-nl.csv", "", "NL02RABO0123456789", 50000, 60000, {40000, -30000}},
        {"ing-be.csv", "", "310-1234567-89", 0, 60075, {-65000, 125075}},
        {"sparkasse-de.csv", "", "DE89370400440532013000", 0, 43456, {123456, -80000}},
        {"paypal-nl.csv", ",bankacc=NL91ABNA0417164300,bankcur=EUR", "NL91ABNA0417164300", 500, 24660,
         {20000, -500, -5000, 10000, -340}},
        {"wise.csv", ",bankacc=NL91ABNA0417164300", "NL91ABNA0417164300", 99000, 97000, {-3000, 1000}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.bron);
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = converteer(g.bron, QString::fromUtf8(g.extra));
        ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
        EXPECT_TRUE(a.uit.contains(QDir::toNativeSeparators(doel()))) << a.uit.toStdString();
        const Oordeel o = keurMt940Bestand(doel());
        ASSERT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
        ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
        EXPECT_TRUE(o.afschriften[0].rekening.startsWith(QString::fromUtf8(g.rekening)));
        EXPECT_EQ(o.afschriften[0].begin, g.begin);
        EXPECT_EQ(o.afschriften[0].eind, g.eind);
        EXPECT_EQ(o.afschriften[0].bedragen, g.bedragen);
    }
}

// A batch run needs no display: it converts with no X, Wayland or Qt platform in its environment.
TEST_F(EndToEndTest, ConvertsWithoutAnyDisplay) {
    const Afloop a =
        kastrel({QStringLiteral("-e"), QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel())},
                true);
    ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
    const Oordeel o = keurMt940Bestand(doel());
    ASSERT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
    ASSERT_EQ(o.afschriften.size(), 1u);
    EXPECT_EQ(o.afschriften[0].bedragen, (std::vector<qint64>{-2550, 123456}));
}

// A batch run loads none of the graphical libraries: the windows are a module of their own.
TEST_F(EndToEndTest, ABatchRunLoadsNoGraphicalLibrary) {
    extraOmgeving.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    const Afloop a = converteer("ing-nl.csv");
    ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
    EXPECT_EQ(keurMt940Bestand(doel()).exitCode, 0);
    // The loader names every library it loads; the core of the toolkit is among them.
    ASSERT_TRUE(a.fout.contains(QStringLiteral("libQt6Core"))) << a.fout.toStdString();
    for (const char* naam : {"libQt6Gui", "libQt6Widgets", "kastrel-venster"})
        EXPECT_FALSE(a.fout.contains(QString::fromLatin1(naam))) << naam;
}

// The workbook readers and their libraries are a module of their own as well, loaded for a workbook
// only.
TEST_F(EndToEndTest, OnlyAWorkbookRunLoadsTheWorkbookReaders) {
    const struct {
        const char* bron;
        bool geladen;
    } gevallen[] = {{"argenta-be.csv", false}, {"argenta-be.xlsx", true}, {"argenta-be.xls", true}};
    extraOmgeving.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.bron);
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = converteer(g.bron);
        ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
        EXPECT_EQ(keurMt940Bestand(doel()).exitCode, 0);
        ASSERT_TRUE(a.fout.contains(QStringLiteral("libQt6Core"))) << a.fout.toStdString();
        for (const char* naam : {"kastrel-werkmap.so", "libgsf-1", "liborcus-parser", "libminizip"})
            EXPECT_EQ(a.fout.contains(QString::fromLatin1(naam)), g.geladen) << naam;
    }
}

// Without its workbook module in its module folder the program refuses a workbook with a message that
// names the module, and writes nothing; a text file it still converts.
TEST_F(EndToEndTest, AMissingWorkbookModuleIsNamed) {
    const QString map = werk.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(map));
    programma = QDir(map).filePath(QStringLiteral("kastrel"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KASTREL_EXE), programma));
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    for (const char* bron : {"argenta-be.xlsx", "argenta-be.xls"}) {
        SCOPED_TRACE(bron);
        const Afloop a = converteer(bron);
        EXPECT_EQ(a.exitCode, 3) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("De werkmaplezer van het programma kan niet worden geladen")))
            << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QDir(moduleFolderOf(map)).filePath(QStringLiteral("kastrel-werkmap.so"))))
            << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
    }
    EXPECT_EQ(converteer("argenta-be.csv").exitCode, 0);
    EXPECT_TRUE(QFile::exists(doel()));
}

// The window road without its module says so and ends; nothing is made.
TEST_F(EndToEndTest, AMissingWindowModuleIsNamed) {
    const QString map = werk.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(map));
    programma = QDir(map).filePath(QStringLiteral("kastrel"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KASTREL_EXE), programma));
    extraOmgeving.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Afloop a = kastrel({});
    EXPECT_EQ(a.exitCode, 6);
    EXPECT_TRUE(a.fout.contains(QStringLiteral("de vensters van het programma kunnen niet worden geladen")))
        << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QDir(moduleFolderOf(map)).filePath(QStringLiteral("kastrel-venster.so"))))
        << a.fout.toStdString();
    EXPECT_FALSE(QDir(instellingen()).exists());
}

// A PayPal export without a currency on the command line stops before anything is written.
TEST_F(EndToEndTest, PayPalExportWithoutCurrencyWritesNothing) {
    const Afloop zonder = converteer("paypal-nl.csv", QStringLiteral(",bankacc=NL91ABNA0417164300"));
    EXPECT_EQ(zonder.exitCode, 3);
    EXPECT_TRUE((zonder.uit + zonder.fout).contains(QStringLiteral("bankcur"))) << zonder.uit.toStdString();
    EXPECT_FALSE(QFile::exists(doel()));
}

// A data line cut short, as a download that broke off leaves it, is no row, whatever its amount
// still reads: stderr names it with its number, and the statement is the one of the whole lines.
TEST_F(EndToEndTest, ALineCutShortIsNamedAndNotBooked) {
    const QByteArray ing = "\"20240106\",\"Bakker\",\"NL91ABNA0417164300\",\"\",\"BA\",\"Af\",\"";
    const QByteArray argenta = "BE68 5390 0754 7034;06-02-2024;06-02-2024;B4A06IJ5;Overschrijving;-40,";
    const struct {
        const char* bestand;
        QByteArray regel;
        bool vooraan;  // as the first data line instead of the last
    } gevallen[] = {
        {"ing-nl.csv", ing + "10", false},                                // inside the amount
        {"ing-nl.csv", ing + "1.049,32\",\"Betaalautom", false},          // after it
        {"ing-nl.csv", ing + "1.049,32\"", false},                        // a whole line, short of a field
        {"ing-nl.csv", ing + "1.049,32\",\"Betaalautomaat\"", true},
        {"argenta-be.csv", argenta, false},
        {"argenta-be.csv", argenta + "00;EU", false},
        {"argenta-be.csv", argenta + "00;EUR;06-02-2024", false},
        {"argenta-be.csv", argenta + "00;EUR;06-02-2024;;Bakker", true},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.regel.toStdString());
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        ASSERT_EQ(converteer(g.bestand).exitCode, 0);
        const QByteArray heel = inhoud(doel());
        ASSERT_FALSE(heel.isEmpty());

        QList<QByteArray> regels = inhoud(fixture(g.bestand)).split('\n');
        while (!regels.isEmpty() && regels.last().trimmed().isEmpty()) regels.removeLast();
        const int nummer = g.vooraan ? 2 : int(regels.size()) + 1;
        regels.insert(nummer - 1, g.regel);
        const QString bron = werk.filePath(QStringLiteral("afgebroken.csv"));
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(regels.join('\n'));  // no line end after the last line, as a cut download
        f.close();

        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
        EXPECT_EQ(a.exitCode, 0) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("Regel %1 regel onvolledig / line incomplete: ").arg(nummer)))
            << a.fout.toStdString();
        EXPECT_EQ(inhoud(doel()), heel);
    }
}

// An ING line that the layout takes for a data line but cannot book is named with its number and its
// reason, never dropped and never booked: a date "xx" with the amount "n.v.t.", and an "Af Bij" mark
// that is neither Af nor Bij (no default to a debit). The statement is the one of the file without it.
TEST_F(EndToEndTest, AnIngLineThatCannotBeBookedIsNamedNeverDropped) {
    const auto ing = [](const char* datum, const char* teken, const char* bedrag) {
        return QByteArray("\"") + datum + "\",\"Bakker\",\"NL91ABNA0417164300\",\"\",\"BA\",\"" + teken + "\",\"" +
               bedrag + "\",\"Betaalautomaat\",\"Pas 2\"";
    };
    const char* const geenBedrag = "bedrag en datum niet leesbaar / amount and date not readable";
    const char* const geenTeken = "af/bij niet leesbaar / debit/credit mark not readable";
    const struct {
        QByteArray regel;
        bool vooraan;  // as the first data line instead of the last
        const char* genoemd;
    } gevallen[] = {
        {ing("xx", "Af", "n.v.t."), false, geenBedrag},
        {ing("xx", "Bij", "n.v.t."), false, geenBedrag},
        {ing("20240106", "Xx", "10,00"), false, geenTeken},
        {ing("20240106", "Xx", "10,00"), true, geenTeken},
        {ing("20240106", "D", "10,00"), true, geenTeken},
    };
    QDir(instellingen()).removeRecursively();
    QFile::remove(doel());
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    const QByteArray heel = inhoud(doel());
    ASSERT_FALSE(heel.isEmpty());
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.regel.toStdString());
        QList<QByteArray> regels = inhoud(fixture("ing-nl.csv")).split('\n');
        while (!regels.isEmpty() && regels.last().trimmed().isEmpty()) regels.removeLast();
        const int nummer = g.vooraan ? 2 : int(regels.size()) + 1;
        regels.insert(nummer - 1, g.regel);
        const QString bron = werk.filePath(QStringLiteral("ongeboekt.csv"));
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(regels.join('\n') + '\n');
        f.close();

        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
        EXPECT_EQ(a.exitCode, 0) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("Regel %1 %2: ").arg(nummer).arg(QString::fromUtf8(g.genoemd))))
            << a.fout.toStdString();
        EXPECT_EQ(inhoud(doel()), heel);
    }
}

// A file of one data line cut inside its amount: the line is named as cut, with or without bankacc,
// and nothing is written; no advice about bankacc for a layout that reads the account itself.
TEST_F(EndToEndTest, AOneLineFileCutShortIsNamedAsCut) {
    const QList<QByteArray> regels = inhoud(fixture("argenta-be.csv")).split('\n');
    const QByteArray data = regels[1].left(regels[1].indexOf("-1.234,56") + 4);  // "...;-1.2"
    const QString bron = werk.filePath(QStringLiteral("een-regel.csv"));
    for (const QString& extra : {QString(), QStringLiteral(",bankacc=BE68539007547034")}) {
        SCOPED_TRACE(extra.toStdString());
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(regels[0] + '\n' + data);
        f.close();
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()) + extra);
        EXPECT_EQ(a.exitCode, 3) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("Regel 2 regel onvolledig / line incomplete: ")))
            << a.fout.toStdString();
        EXPECT_FALSE(a.fout.contains(QStringLiteral("bankacc"))) << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
    }
}

// A file of one data line cut inside its own IBAN, its last field: refused with the account named,
// nothing written or stored.
TEST_F(EndToEndTest, AnOwnIbanCutShortIsRefused) {
    const QByteArray kop = "Buchungstag;Wertstellung;Umsatzart;Buchungstext;Betrag;W\xc3\xa4hrung;Auftraggeberkonto;"
                           "Bankleitzahl Auftraggeberkonto;IBAN Auftraggeberkonto\r\n";
    const QString bron = werk.filePath(QStringLiteral("commerzbank.csv"));
    for (const char* iban : {"DE4420", "DE893704004405320130", "DE89370400440532013000"}) {
        SCOPED_TRACE(iban);
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kop + "15.03.2024;15.03.2024;Lastschrift;REWE Markt;-23,45;EUR;532013000;37040044;" + iban);
        f.close();
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
        Conversie::ResetState();
        openInstellingen();
        if (strlen(iban) == 22) {
            EXPECT_EQ(a.exitCode, 0) << a.fout.toStdString();
            EXPECT_TRUE(rekening(QString::fromLatin1(iban)).bStatus);
            continue;
        }
        EXPECT_EQ(a.exitCode, 3) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("own account %1 on line 2 is no valid IBAN").arg(QString::fromLatin1(iban))))
            << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
        EXPECT_FALSE(rekening(QString::fromLatin1(iban)).bStatus);
    }
}

// Rows that name a second own account make no statement: the run stops with a message naming both
// accounts and the line where the second begins, and nothing is written or stored. Blanks and
// letter case do not make another account, and a row without one names none.
TEST_F(EndToEndTest, RowsOfASecondOwnAccountMakeNoStatement) {
    const QByteArray bronTekst = inhoud(fixture("argenta-be.csv"));
    const struct {
        const char* derde;  // the account of the third data line (line 4)
        int exitCode;
    } gevallen[] = {
        {"BE71 0961 2345 6769", 3},
        {"be68539007547034", 0},
        {"BE68\xc2\xa0" "5390\xc2\xa0" "0754\xc2\xa0" "7034", 0},  // grouped with no-break spaces
        {"BE68\t5390\t0754\t7034", 0},
        {"", 0},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.derde);
        QList<QByteArray> regels = bronTekst.split('\n');
        ASSERT_TRUE(regels[3].startsWith("BE68 5390 0754 7034;"));
        regels[3].replace(0, int(strlen("BE68 5390 0754 7034")), g.derde);
        const QString bron = werk.filePath(QStringLiteral("twee-rekeningen.csv"));
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(regels.join('\n'));
        f.close();

        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
        EXPECT_EQ(a.exitCode, g.exitCode) << a.fout.toStdString();
        if (g.exitCode == 0) {
            EXPECT_TRUE(QFile::exists(doel()));
            EXPECT_EQ(inhoud(doel()).count(":61:"), 4);
            continue;
        }
        for (const char* deel : {"BE68539007547034", "BE71096123456769", "regel 4", "line 4"})
            EXPECT_TRUE(a.fout.contains(QString::fromUtf8(deel))) << deel << '\n' << a.fout.toStdString();
        // Each half names the first account, then the line and the second one.
        QString melding;
        for (const QString& regel : a.fout.split(u'\n'))
            if (regel.contains(QStringLiteral("eigen rekening"))) melding = regel;
        const qsizetype midden = melding.indexOf(QStringLiteral(" / "));
        ASSERT_GT(midden, 0) << a.fout.toStdString();
        EXPECT_TRUE(melding.left(midden).contains(QStringLiteral("BE68539007547034 en, vanaf regel 4, BE71096123456769")))
            << melding.toStdString();
        EXPECT_TRUE(melding.mid(midden).contains(QStringLiteral("BE68539007547034 and, from line 4 on, BE71096123456769")))
            << melding.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
        Conversie::ResetState();
        openInstellingen();
        EXPECT_FALSE(rekening(QStringLiteral("BE68539007547034")).bStatus);
        EXPECT_FALSE(rekening(QStringLiteral("BE71096123456769")).bStatus);
    }
}

// The old sixteen-field Rabobank export with the rows of two accounts, and a Revolut export with
// rows of two currencies (each its own running balance): no statement, exit 3, a message naming
// both, nothing written or stored.
TEST_F(EndToEndTest, AFileOfTwoAccountsOrTwoCurrenciesMakesNoStatement) {
    const auto oud = [](const char* rekening, const char* dag) {
        return QByteArray("\"") + rekening + "\",\"EUR\",\"" + dag + "\",\"D\",\"12.50\",\"\",\"\",\"" + dag +
               "\",\"ba\",\"\",\"x\",\"\",\"\",\"\",\"\",\"\"\r\n";
    };
    const QByteArray revolutKop =
        "Type,Product,Started Date,Completed Date,Description,Amount,Fee,Currency,State,Balance\n";
    const struct {
        const char* naam;
        QByteArray tekst;
        const char* items;
        std::vector<const char*> genoemd;
        const char* rekening;  // the account that must not be stored
    } gevallen[] = {
        {"rabobank-oud.csv",
         oud("NL12RABO0123456789", "20100104") + oud("NL12RABO0123456789", "20100105") +
             oud("NL12RABO0999999999", "20100106"),
         "", {"NL12RABO0123456789", "NL12RABO0999999999", "regel 3", "line 3"}, "NL12RABO0123456789"},
        {"revolut-valuta.csv",
         revolutKop +
             "CARD_PAYMENT,Current,2024-03-01 10:12:31,2024-03-01 10:12:33,Albert Heijn,-25.00,0.00,EUR,COMPLETED,75.00\n"
             "CARD_PAYMENT,Current,2024-03-02 10:12:31,2024-03-02 10:12:33,Macy's,-40.00,0.00,USD,COMPLETED,160.00\n"
             "TOPUP,Current,2024-03-03 10:12:31,2024-03-03 10:12:33,Top-up,10.00,0.00,EUR,COMPLETED,85.00\n",
         ",bankacc=NL91ABNA0417164300", {"EUR", "USD", "regel 3", "line 3"}, "NL91ABNA0417164300"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        const QString bron = werk.filePath(QString::fromUtf8(g.naam));
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(g.tekst);
        f.close();
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a =
            batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()) + QString::fromUtf8(g.items));
        EXPECT_EQ(a.exitCode, 3) << a.fout.toStdString();
        for (const char* deel : g.genoemd)
            EXPECT_TRUE(a.fout.contains(QString::fromUtf8(deel))) << deel << '\n' << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
        Conversie::ResetState();
        openInstellingen();
        EXPECT_FALSE(rekening(QString::fromUtf8(g.rekening)).bStatus);
        Conversie::ResetState();
    }
}

// A PayPal export whose rows fill the table, so that the fee total of the close no longer fits:
// the run fails with nothing written or stored, and the message names the close. One row less
// leaves room for the total.
TEST_F(EndToEndTest, AStopAtTheCloseWritesAndStoresNothing) {
    const QString rekeningnummer = QStringLiteral("NL91ABNA0417164300");
    const QString items = QStringLiteral(",bankacc=%1,bankcur=EUR").arg(rekeningnummer);
    schrijfIni("[Algemeen]\r\nTOTALIZECOSTS=TRUE\r\n");
    ASSERT_EQ(converteer("paypal-nl.csv", items).exitCode, 0);
    openInstellingen();
    const BankAccDetails voor = rekening(rekeningnummer);
    ASSERT_TRUE(voor.bStatus);
    Conversie::ResetState();

    const QString bron = werk.filePath(QStringLiteral("paypal-vol.csv"));
    for (const int rijen : {100000, 99999}) {
        SCOPED_TRACE(rijen);
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(paypalExportMetKosten(rijen));
        f.close();
        QFile::remove(doel());
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()) + items);
        if (rijen == 99999) {
            // 99,999 rows and the fee total: the table holds them.
            EXPECT_EQ(a.exitCode, 0) << a.fout.left(2000).toStdString();
            EXPECT_TRUE(inhoud(doel()).contains("Totale Kosten Paypal EUR 202403"));
            continue;
        }
        EXPECT_EQ(a.exitCode, 3) << a.fout.left(2000).toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("after the last line (100001)"))) << a.fout.left(2000).toStdString();
        EXPECT_FALSE(a.fout.contains(QStringLiteral("Regel 100001"))) << a.fout.left(2000).toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
        openInstellingen();
        const BankAccDetails na = rekening(rekeningnummer);
        EXPECT_EQ(na.Saldo, voor.Saldo);
        EXPECT_EQ(na.Begindatum, voor.Begindatum);
        EXPECT_EQ(na.Einddatum, voor.Einddatum);
        Conversie::ResetState();
    }
}

TEST_F(EndToEndTest, StoredAccountCarriesTheBalanceToTheNextRun) {
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    openInstellingen();
    BankAccDetails na = rekening(QStringLiteral("NL91ABNA0417164300"));
    EXPECT_TRUE(na.bStatus);
    EXPECT_EQ(na.Saldo, 1209.06);
    EXPECT_EQ(na.Opties, QStringLiteral("N"));
    EXPECT_EQ(na.Begindatum, QStringLiteral("240103"));
    EXPECT_EQ(na.Einddatum, QStringLiteral("240105"));
    EXPECT_EQ(na.Valuta, QStringLiteral("EUR"));

    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    const Oordeel o = keurMt940Bestand(doel());
    ASSERT_EQ(o.afschriften.size(), 1u);
    EXPECT_EQ(o.afschriften[0].begin, 120906);
    EXPECT_EQ(o.afschriften[0].eind, 241812);
}

TEST_F(EndToEndTest, StoredOptionsAreKept) {
    openInstellingen();
    BankAccDetails r;
    r.Bankrekening = QStringLiteral("NL91ABNA0417164300");
    r.Opties = QStringLiteral("Y");
    r.Saldo = 100.0;
    ASSERT_TRUE(r.ADDBank());
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    const BankAccDetails na = rekening(QStringLiteral("NL91ABNA0417164300"));
    EXPECT_EQ(na.Opties, QStringLiteral("Y"));
    EXPECT_EQ(na.Saldo, 1309.06);
    EXPECT_EQ(keurMt940Bestand(doel()).afschriften.at(0).begin, 10000);
}

TEST_F(EndToEndTest, ItemsAreTrimmedAndTheLaterKeyWins) {
    const QString tweede = doel("tweede.sta");
    const Afloop a = batch(QStringLiteral("sourcefile=%1 , targetfile=%2,targetfile=%3,  bankcur=USD  ,foo=bar")
                               .arg(fixture("ing-nl.csv"), doel(), tweede));
    ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
    EXPECT_FALSE(QFile::exists(doel()));
    const QByteArray b = inhoud(tweede);
    EXPECT_TRUE(b.contains(":62F:C240105USD1209,06")) << b.toStdString();
    EXPECT_EQ(keurMt940Bestand(tweede).exitCode, 0);

    // A blank before "=" makes another key: the currency stays the file's.
    ASSERT_EQ(converteer("ing-nl.csv", QStringLiteral(",bankcur = USD")).exitCode, 0);
    EXPECT_TRUE(inhoud(doel()).contains(":62F:C240105EUR"));
}

TEST_F(EndToEndTest, OutputTypeFromTheSettings) {
    struct Geval {
        const char* ini;
        int exitCode;
        const char* kenmerk;  // a line the file must hold
    };
    const Geval gevallen[] = {
        {"[Algemeen]\r\nMT940SOORT=99\r\n", 0, "-}"},          // the accounting export writes MT940 here
        {"[Algemeen]\r\nMT940SOORT=2\r\n", 0, ":20:940S"},
        {"[Algemeen]\r\nMT940SOORT=abc\r\n", 0, ":86:/SUM/"},   // 5
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.ini);
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        schrijfIni(g.ini);
        const Afloop a = converteer("ing-nl.csv");
        EXPECT_EQ(a.exitCode, g.exitCode) << a.fout.toStdString();
        if (g.kenmerk) {
            EXPECT_TRUE(inhoud(doel()).contains(g.kenmerk)) << inhoud(doel()).toStdString();
            EXPECT_EQ(keurMt940Bestand(doel()).exitCode, 0);
        } else {
            EXPECT_FALSE(QFile::exists(doel()));
            EXPECT_TRUE(a.fout.contains(QStringLiteral("niet worden geschreven"))) << a.fout.toStdString();
            Conversie::ResetState();
            openInstellingen();
            EXPECT_FALSE(rekening(QStringLiteral("NL91ABNA0417164300")).bStatus);
        }
    }
}

// Output types 50 to 55 write the bank's CAMT.053 variant, with a statement per booking date when
// the settings ask for it.
TEST_F(EndToEndTest, CamtOutputTypesWriteXml) {
    const struct {
        int soort;
        const char* schema;
    } gevallen[] = {{50, "camt.053.001.02"}, {51, "camt.053.001.02"}, {52, "camt.053.001.02"},
                    {53, "camt.053.001.08"}, {54, "camt.053.001.02"}, {55, "camt.053.001.02"}};
    const QString xml = doel("afschrift.xml");
    for (const auto& g : gevallen) {
        for (const bool perDag : {false, true}) {
            SCOPED_TRACE(::testing::Message() << g.soort << (perDag ? " per day" : ""));
            QDir(instellingen()).removeRecursively();
            QFile::remove(xml);
            schrijfIni(QStringLiteral("[Algemeen]\r\nMT940SOORT=%1\r\nDAGAFSL=%2\r\n")
                           .arg(g.soort)
                           .arg(perDag ? QStringLiteral("true") : QStringLiteral("false"))
                           .toUtf8());
            const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), xml));
            ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
            const CamtVerdict v = judgeCamt(xml);
            EXPECT_TRUE(v.ok()) << v.uitvoer.toStdString();
            EXPECT_EQ(v.schema, QString::fromUtf8(g.schema));
            const QByteArray bestand = inhoud(xml);
            EXPECT_TRUE(bestand.contains("<IBAN>NL91ABNA0417164300</IBAN>"));
            const GelezenCamt c = leesCamt(bestand);
            EXPECT_EQ(c.fout, QString());
            ASSERT_EQ(c.afschriften.size(), perDag ? 2u : 1u);
            std::vector<qint64> bedragen;
            for (const GelezenCamtAfschrift& s : c.afschriften) bedragen.insert(bedragen.end(), s.boekingen.begin(), s.boekingen.end());
            EXPECT_EQ(bedragen, (std::vector<qint64>{-2550, 123456}));
            EXPECT_EQ(c.afschriften.front().balansen.at(0).bedrag, 0);  // the opening balance
            EXPECT_EQ(c.afschriften.back().balans("CLBD"), 120906);
            // The account is stored with the statement's closing balance.
            Conversie::ResetState();
            openInstellingen();
            EXPECT_EQ(rekening(QStringLiteral("NL91ABNA0417164300")).Saldo, 1209.06);
        }
    }
}

// Output types 90 and 91: a Belgian export as a CODA file and a Dutch one as an OFX file.
TEST_F(EndToEndTest, CodaAndOfxFiles) {
    schrijfIni("[Algemeen]\r\nMT940SOORT=90\r\n");
    const QString cod = doel("afschrift.cod");
    Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-be.csv"), cod));
    ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
    QList<QByteArray> r = inhoud(cod).split('\n');
    ASSERT_EQ(r.size(), 11);
    EXPECT_TRUE(r.takeLast().isEmpty());
    for (const QByteArray& rec : r) EXPECT_EQ(rec.size(), 129) << rec.toStdString();  // with its CR
    EXPECT_EQ(r[1].mid(5, 38), "310-1234567-89                    EUR1");
    EXPECT_EQ(r[1].mid(43, 15), "000000000000000");
    EXPECT_EQ(r[2].mid(31, 16), "1000000000650000");
    EXPECT_EQ(r[5].mid(31, 16), "0000000001250750");
    EXPECT_EQ(r[8].mid(41, 16), "0000000000600750");
    EXPECT_EQ(r[9].mid(16, 36), "000008000000000650000000000001250750");
    const CodaVerdict coda = judgeCoda(cod);
    ASSERT_TRUE(coda.ok) << coda.melding.toStdString();
    ASSERT_EQ(coda.afschriften.size(), 1u);
    EXPECT_EQ(coda.afschriften[0].rekening, QStringLiteral("310-1234567-89"));
    EXPECT_EQ(coda.afschriften[0].oud, 0);
    EXPECT_EQ(coda.afschriften[0].nieuw, 60075);
    EXPECT_EQ(coda.afschriften[0].bewegingen, 2);
    openInstellingen();
    EXPECT_EQ(rekening(QStringLiteral("310-1234567-89")).Saldo, 600.75);

    schrijfIni("[Algemeen]\r\nMT940SOORT=91\r\n");
    const QString ofx = doel("afschrift.ofx");
    a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), ofx));
    ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
    const QByteArray b = inhoud(ofx);
    EXPECT_TRUE(b.startsWith("OFXHEADER:100\r\n")) << b.toStdString();
    EXPECT_TRUE(b.contains("<TRNAMT>-25.50\r\n"));
    EXPECT_TRUE(b.contains("<TRNAMT>1234.56\r\n"));
    EXPECT_TRUE(b.contains("<BALAMT>1209.06\r\n"));
    EXPECT_TRUE(b.contains("<ACCTID>NL91ABNA0417164300\r\n"));
    const OfxVerdict o = judgeOfx(ofx, 2);
    ASSERT_TRUE(o.ok) << o.uitvoer.toStdString();
    EXPECT_EQ(o.saldo, QStringLiteral("1209.06"));
    ASSERT_EQ(o.gelezen.size(), 2u);
    EXPECT_EQ(o.gelezen[0].bedrag, QStringLiteral("1234.56"));
    EXPECT_EQ(o.gelezen[1].bedrag, QStringLiteral("-25.50"));
}

// A layout that copies the mark as it stands (KNAB) gives "c" and "d" beside "C" and "D": either case
// means the same at import, in the total and in every writer. Each statement agrees with its own
// balances, and the account is stored with the closing balance the statement carries.
TEST_F(EndToEndTest, MarksInEitherCaseMakeStatementsThatAgreeWithTheirBalances) {
    const std::vector<qint64> bedragen = {1000, 500, -778, -150};  // c, C, d, D
    const qint64 eind = 572;
    const QString bron = werk.filePath(QStringLiteral("knab.csv"));
    QFile f(bron);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "Transactiedatum;Valutacode;CreditDebet;Bedrag;Tegenrekeningnummer;Tegenrekeninghouder;Omschrijving;Omschr2;Omschr3;Omschr4\r\n"
        "01-03-2024;EUR;c;10,00;NL91ABNA0417164300;Jansen;huur maart;;;\r\n"
        "02-03-2024;EUR;C;5,00;NL91ABNA0417164300;Jansen;borg terug;;;\r\n"
        "04-03-2024;EUR;d;7,78;NL91ABNA0417164300;Winkel;boodschappen;;;\r\n"
        "05-03-2024;EUR;D;1,50;NL91ABNA0417164300;Bakker;brood;;;\r\n");
    f.close();
    const struct {
        int soort;
        const char* naam;
    } gevallen[] = {{5, "afschrift.sta"}, {50, "afschrift.xml"}, {90, "afschrift.cod"}, {91, "afschrift.ofx"}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.soort);
        QDir(instellingen()).removeRecursively();
        schrijfIni(QStringLiteral("[Algemeen]\r\nMT940SOORT=%1\r\n").arg(g.soort).toUtf8());
        const QString pad = doel(g.naam);
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2,bankacc=NL02RABO0123456789").arg(bron, pad));
        ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
        qint64 geschrevenEind = -1;
        if (g.soort == 5) {
            const Oordeel o = keurMt940Bestand(pad);
            ASSERT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
            ASSERT_EQ(o.afschriften.size(), 1u);
            const GelezenAfschrift& s = o.afschriften[0];
            EXPECT_EQ(s.bedragen, bedragen);
            EXPECT_EQ(s.begin + std::accumulate(s.bedragen.begin(), s.bedragen.end(), qint64(0)), s.eind);
            geschrevenEind = s.eind;
        } else if (g.soort == 50) {
            EXPECT_TRUE(judgeCamt(pad).ok());
            const GelezenCamt c = leesCamt(inhoud(pad));
            ASSERT_EQ(c.afschriften.size(), 1u) << c.fout.toStdString();
            const GelezenCamtAfschrift& s = c.afschriften[0];
            EXPECT_EQ(s.boekingen, bedragen);
            const qint64 begin = s.balansen.at(0).bedrag;
            EXPECT_EQ(begin + std::accumulate(s.boekingen.begin(), s.boekingen.end(), qint64(0)), s.balans("CLBD"));
            geschrevenEind = s.balans("CLBD");
        } else if (g.soort == 90) {
            const CodaVerdict v = judgeCoda(pad);
            ASSERT_TRUE(v.ok) << v.melding.toStdString();
            ASSERT_EQ(v.afschriften.size(), 1u);
            const CodaStatement& s = v.afschriften[0];
            EXPECT_EQ(s.bewegingen, 4);
            EXPECT_EQ(s.credit, 1500);
            EXPECT_EQ(s.debet, 928);
            EXPECT_EQ(s.oud + s.credit - s.debet, s.nieuw);
            geschrevenEind = s.nieuw;
        } else {
            const OfxVerdict v = judgeOfx(pad, 4);
            ASSERT_TRUE(v.ok) << v.uitvoer.toStdString();
            QStringList gelezen;
            qint64 som = 0;
            for (const OfxGelezen& t : v.gelezen) {
                gelezen.append(t.bedrag);
                som += camtCenten(t.bedrag);
            }
            gelezen.sort();
            EXPECT_EQ(gelezen, QStringList({"-1.50", "-7.78", "10.00", "5.00"}));
            // The opening balance of a new account is 0,00: the rows reach the ledger balance.
            EXPECT_EQ(camtCenten(v.saldo), som);
            geschrevenEind = camtCenten(v.saldo);
        }
        EXPECT_EQ(geschrevenEind, eind);
        Conversie::ResetState();
        openInstellingen();
        EXPECT_EQ(qRound64(rekening(QStringLiteral("NL02RABO0123456789")).Saldo * 100), geschrevenEind);
    }
}

// The Orco Bank layout copies the mark as it stands: an export with "c" and "d", oldest first, with
// its balance after each row, opens before its oldest row and closes after its newest. Its
// balance direction reads each row's cents, so the lowercase mark takes no other direction there.
TEST_F(EndToEndTest, AnExportWithLowercaseMarksOpensAndClosesWhereTheFileDoes) {
    const QString bron = werk.filePath(QStringLiteral("orco.csv"));
    QFile f(bron);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Orco Bank N.V.\r\nRekening 123\r\nPeriode\r\n"
            "Trans.datum;Valutadatum;Omschrijving;Trans.;Bedrag;Saldo;Omschrijving2\r\n"
            "03/01/2024;03/01/2024;Huur;c;250.00;1250.00;x\r\n"
            "03/02/2024;03/02/2024;Rente;c;50.00;1300.00;x\r\n"
            "03/03/2024;03/03/2024;Winkel;d;150.00;1150.00;y\r\n");
    f.close();
    schrijfIni("[Algemeen]\r\nMT940SOORT=5\r\n");
    const QString pad = doel("afschrift.sta");
    const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2,bankacc=NL91ABNA0417164300").arg(bron, pad));
    ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
    EXPECT_FALSE(a.fout.contains("neither direction")) << a.fout.toStdString();
    const Oordeel o = keurMt940Bestand(pad);
    ASSERT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
    ASSERT_EQ(o.afschriften.size(), 1u);
    EXPECT_EQ(o.afschriften[0].begin, 100000);
    EXPECT_EQ(o.afschriften[0].bedragen, std::vector<qint64>({25000, 5000, -15000}));
    EXPECT_EQ(o.afschriften[0].eind, 115000);
}

// A Sparkasse export marks a row it has not booked yet "Umsatz vorgemerkt": such a row is not
// booked, and the report counts the rows left out. When the next export holds the same rows as
// booked, they are booked then, once. Both layouts of the bank's CSV export carry the mark.
TEST_F(EndToEndTest, RowsTheBankHasNotBookedYetAreLeftOutAndCounted) {
    for (const char* bron : {"sparkasse-camt-vorgemerkt.csv", "sparkasse-mt940-vorgemerkt.csv"}) {
        SCOPED_TRACE(bron);
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        Afloop a = converteer(bron);
        ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("3 line(s) left out by the row selection of the bank definition")))
            << a.fout.toStdString();
        Oordeel o = keurMt940Bestand(doel());
        ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
        EXPECT_EQ(o.afschriften[0].bedragen, (std::vector<qint64>{100000, -8000, 25000}));
        EXPECT_EQ(o.afschriften[0].begin, 0);
        EXPECT_EQ(o.afschriften[0].eind, 117000);

        // The next export: the three rows booked now, and nothing else.
        QStringList regels = QString::fromUtf8(inhoud(fixture(bron))).split(QStringLiteral("\r\n"));
        QStringList volgende{regels.takeFirst()};
        for (const QString& r : regels)
            if (r.contains(u"Umsatz vorgemerkt")) volgende << QString(r).replace(QStringLiteral("vorgemerkt"), QStringLiteral("gebucht"));
        const QString tweede = werk.filePath(QStringLiteral("volgende.csv"));
        QFile f(tweede);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((volgende.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        f.close();
        a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(tweede, doel()));
        ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
        EXPECT_FALSE(a.fout.contains(QStringLiteral("left out by the row selection"))) << a.fout.toStdString();
        o = keurMt940Bestand(doel());
        ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
        EXPECT_EQ(o.afschriften[0].bedragen, (std::vector<qint64>{-4510, -2345, -70000}));
        EXPECT_EQ(o.afschriften[0].begin, 117000);
        EXPECT_EQ(o.afschriften[0].eind, 117000 - 4510 - 2345 - 70000);
    }
}

// A settings folder that stored the bank definitions before the Sparkasse rows left out the rows
// not yet booked: its first run under this version gives the stored rows the selection.
TEST_F(EndToEndTest, StoredSparkasseRowsOfAnEarlierVersionLeaveOutRowsNotYetBooked) {
    for (const char* bron : {"sparkasse-camt-vorgemerkt.csv", "sparkasse-mt940-vorgemerkt.csv"}) {
        SCOPED_TRACE(bron);
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        // The folder as the earlier version left it: every built-in row stored, 4 and 440 as shipped then.
        schrijfIni("[Algemeen]\r\nVERSIE=2.09\r\n");
        Conversie::ResetState();
        openInstellingen();
        ASSERT_TRUE(Conversie::VulStandaardStuurcodes());
        Conversie::iAantalStuurcodes = 0;
        ASSERT_EQ(Upgrade::VoegStandaardToe(), 470);
        QStringList oud;
        for (int i = 1; i <= Conversie::iAantalStuurcodes; ++i)
            if (Conversie::sStuurCode[i].endsWith(u"Umsatz vorgemerkt")) {
                oud << Conversie::sStuurCode[i];
                Conversie::sStuurCode.set(i, QStringLiteral("R2E"));
            }
        ASSERT_EQ(oud, (QStringList{"R2EI1017Umsatz vorgemerkt", "R2EI1617Umsatz vorgemerkt"}));
        ASSERT_TRUE(Conversie::BewaarCodes());

        const Afloop a = converteer(bron);
        ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("3 line(s) left out by the row selection of the bank definition")))
            << a.fout.toStdString();
        const Oordeel o = keurMt940Bestand(doel());
        ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
        EXPECT_EQ(o.afschriften[0].bedragen, (std::vector<qint64>{100000, -8000, 25000}));
        EXPECT_EQ(o.afschriften[0].eind, 117000);

        // The stored rows carry the selection now, and the folder the version of the step.
        Conversie::ResetState();
        openInstellingen();
        ASSERT_TRUE(Conversie::LeesCodes());
        QStringList nu;
        for (int i = 1; i <= Conversie::iAantalStuurcodes; ++i)
            if (Conversie::sStuurCode[i].endsWith(u"Umsatz vorgemerkt")) nu << Conversie::sStuurCode[i];
        EXPECT_EQ(nu, oud);
        EXPECT_EQ(Conversie::iAantalStuurcodes, 470);
        EXPECT_TRUE(inhoud(QDir(instellingen()).filePath(QStringLiteral("kastrel.ini"))).contains("VERSIE=2.11"));
    }
}

// A line whose cost row no writer would take (a fee of thirteen whole digits) is named with its
// line, and the other lines make the statement: the one row never sinks it.
TEST_F(EndToEndTest, ARowNoWriterTakesNamesItsLineAndTheRestIsWritten) {
    const QString bron = werk.filePath(QStringLiteral("paypal.csv"));
    QFile f(bron);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Date,Time,TimeZone,Name,Type,Status,Currency,Gross,Fee,Net,Balance\r\n"
            "01/02/2024,10:00,CET,A,General Payment,Completed,EUR,10.00,-1.00,9.00,109.00\r\n"
            ",10:00,CET,B,General Payment,Completed,EUR,10.00,-1.00,9.00,118.00\r\n"
            "03/02/2024,10:00,CET,C,General Payment,Completed,EUR,10.00,-1000000000000.00,-999999999990.00,127.00\r\n"
            "04/02/2024,10:00,CET,D,General Payment,Completed,EUR,20.00,-2.00,18.00,145.00\r\n");
    f.close();
    const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2,bankacc=NL91ABNA0417164300,bankcur=EUR")
                               .arg(bron, doel()));
    ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QStringLiteral("Regel 3"))) << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QStringLiteral("Regel 4"))) << a.fout.toStdString();
    const Oordeel o = keurMt940Bestand(doel());
    ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
    EXPECT_EQ(o.afschriften[0].bedragen, (std::vector<qint64>{1000, -100, 2000, -200}));
    EXPECT_EQ(o.afschriften[0].eind - o.afschriften[0].begin, 2700);
}

TEST_F(EndToEndTest, FailuresGiveTheirExitAndChangeNothing) {
    // A stored account that no failed run may change.
    openInstellingen();
    BankAccDetails r;
    r.Bankrekening = QStringLiteral("NL91ABNA0417164300");
    r.Opties = QStringLiteral("N");
    r.Saldo = 5.0;
    ASSERT_TRUE(r.ADDBank());
    ASSERT_TRUE(QDir().mkpath(werk.filePath(QStringLiteral("bestaat-als-map.sta"))));

    struct Geval {
        QString items;
        int exitCode;
        const char* melding;
    };
    const Geval gevallen[] = {
        {QStringLiteral("sourcefile=%1,targetfile=%2").arg(werk.filePath(QStringLiteral("weg.csv")), doel()), 2,
         "bestaat niet"},
        {QStringLiteral("targetfile=%1").arg(doel()), 2, "sourcefile"},
        {QStringLiteral("sourcefile=%1").arg(fixture("ing-nl.csv")), 2, "targetfile"},
        {QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("geen-bank.csv"), doel()), 3, "geen transacties"},
        {QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), werk.filePath("bestaat-als-map.sta")),
         2, "is een map, geen bestand"},
        {QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), werk.filePath("geen/map/a.sta")), 4,
         "niet worden geschreven"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.items.toStdString());
        const QByteArray db = inhoud(Conversie::fDatabase);
        const Afloop a = batch(g.items);
        EXPECT_EQ(a.exitCode, g.exitCode) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QString::fromUtf8(g.melding))) << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
        const BankAccDetails na = rekening(QStringLiteral("NL91ABNA0417164300"));
        EXPECT_EQ(na.Saldo, 5.0);
        EXPECT_EQ(na.Einddatum, QString());
        if (g.exitCode == 2) {
            EXPECT_EQ(inhoud(Conversie::fDatabase), db);
        }
    }
}

TEST_F(EndToEndTest, CommandLineRoads) {
    const Afloop geen = kastrel({QStringLiteral("bank.csv")});
    EXPECT_EQ(geen.exitCode, 1);
    EXPECT_TRUE(geen.fout.contains(QStringLiteral("kastrel -e sourcefile="))) << geen.fout.toStdString();
    EXPECT_FALSE(QDir(instellingen()).exists());
    // The window road without a display says so instead of aborting in the toolkit.
    const Afloop venster = kastrel({}, true);
    EXPECT_EQ(venster.exitCode, 1);
    EXPECT_TRUE(venster.fout.contains(QStringLiteral("beeldscherm"))) << venster.fout.toStdString();
}

TEST_F(EndToEndTest, ASecondCopyIsRefusedWithoutWaiting) {
    qputenv("XDG_RUNTIME_DIR", runtime().toUtf8());
    platform::SingleInstance eerste;
    ASSERT_EQ(eerste.acquire(), platform::SingleInstance::Result::Held);
    qunsetenv("XDG_RUNTIME_DIR");
    const Afloop a = converteer("ing-nl.csv");
    EXPECT_EQ(a.exitCode, 5);
    EXPECT_TRUE(a.fout.contains(QStringLiteral("You cannot have more than one copy"))) << a.fout.toStdString();
    EXPECT_FALSE(QFile::exists(doel()));
}

TEST_F(EndToEndTest, BackupOfTheSettingsFileIsMadeOnce) {
    schrijfIni("[Algemeen]\r\nMT940SOORT=5\r\n");
    const QString oud = QDir(instellingen()).filePath(QStringLiteral("kastrel.old"));
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    EXPECT_EQ(inhoud(oud), QByteArray("[Algemeen]\r\nMT940SOORT=5\r\n"));
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    EXPECT_EQ(inhoud(oud), QByteArray("[Algemeen]\r\nMT940SOORT=5\r\n"));
    const QByteArray ini = inhoud(QDir(instellingen()).filePath(QStringLiteral("kastrel.ini")));
    EXPECT_TRUE(ini.contains("VERSIE=2.11")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("TAAL=NL"));
}

// Amounts with three and four decimals are rounded to cents once, half away from zero, when they
// enter the table: the closing balance is the opening balance plus those cents, in every dialect.
TEST_F(EndToEndTest, SubCentAmountsAreRoundedOnceInEveryDialect) {
    const std::vector<qint64> bedragen{101, 101, 101, -200, 1, -334};
    for (int soort = 1; soort <= 17; ++soort) {
        SCOPED_TRACE("dialect " + std::to_string(soort));
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        schrijfIni(QStringLiteral("[Algemeen]\r\nMT940SOORT=%1\r\n").arg(soort).toUtf8());
        const Afloop a = converteer("ing-subcent.csv");
        ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
        EXPECT_TRUE(a.uit.contains(QStringLiteral("beginsaldo 0,00, eindsaldo -2,30"))) << a.uit.toStdString();
        const Oordeel o = keurMt940Bestand(doel());
        ASSERT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
        ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
        EXPECT_EQ(o.afschriften[0].begin, 0);
        EXPECT_EQ(o.afschriften[0].eind, -230);
        EXPECT_EQ(o.afschriften[0].bedragen, bedragen);
        Conversie::ResetState();
        openInstellingen();
        EXPECT_EQ(rekening(QStringLiteral("NL91ABNA0417164300")).Saldo, -2.30);
    }
}

// The same rows through batch into the CAMT.053, CODA and OFX writers.
TEST_F(EndToEndTest, SubCentAmountsAreRoundedOnceInCamtCodaAndOfx) {
    for (int soort = 50; soort <= 55; ++soort) {
        SCOPED_TRACE("output type " + std::to_string(soort));
        QDir(instellingen()).removeRecursively();
        schrijfIni(QStringLiteral("[Algemeen]\r\nMT940SOORT=%1\r\n").arg(soort).toUtf8());
        const QString xml = doel("afschrift.xml");
        QFile::remove(xml);
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-subcent.csv"), xml));
        ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
        const CamtVerdict v = judgeCamt(xml);
        EXPECT_TRUE(v.ok()) << v.uitvoer.toStdString();
        const GelezenCamt camt = leesCamt(inhoud(xml));
        ASSERT_EQ(camt.afschriften.size(), 1u) << camt.fout.toStdString();
        EXPECT_EQ(camt.afschriften[0].boekingen, (std::vector<qint64>{101, 101, 101, -200, 1, -334}));
        EXPECT_EQ(camt.afschriften[0].balans("CLBD"), -230);
    }

    QDir(instellingen()).removeRecursively();
    schrijfIni("[Algemeen]\r\nMT940SOORT=90\r\n");
    const QString cod = doel("afschrift.cod");
    Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-subcent.csv"), cod));
    ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
    const CodaVerdict coda = judgeCoda(cod);
    ASSERT_TRUE(coda.ok) << coda.melding.toStdString();
    ASSERT_EQ(coda.afschriften.size(), 1u);
    EXPECT_EQ(coda.afschriften[0].oud, 0);
    EXPECT_EQ(coda.afschriften[0].nieuw, -230);
    EXPECT_EQ(coda.afschriften[0].credit, 101 * 3 + 1);
    EXPECT_EQ(coda.afschriften[0].debet, 200 + 334);

    QDir(instellingen()).removeRecursively();
    schrijfIni("[Algemeen]\r\nMT940SOORT=91\r\n");
    const QString ofx = doel("afschrift.ofx");
    a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-subcent.csv"), ofx));
    ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
    const OfxVerdict o = judgeOfx(ofx, 6);
    ASSERT_TRUE(o.ok) << o.uitvoer.toStdString();
    EXPECT_EQ(o.saldo, QStringLiteral("-2.30"));
    QStringList bedragen;
    for (const auto& t : o.gelezen) bedragen << t.bedrag;
    EXPECT_EQ(bedragen, QStringList({"1.01", "1.01", "1.01", "-2.00", "0.01", "-3.34"}));
}

// A data line that does not read is named with its number when the batch ends; the others are written.
// "(10,00)" is -10,00: on an "Af" row (ING) and where the amount's own sign decides (Rabobank).
TEST_F(EndToEndTest, ALineThatDoesNotReadIsNamed) {
    const struct {
        const char* bron;
        const char* genoemd;
        std::vector<qint64> bedragen;
    } gevallen[] = {
        // A stray quote leaves the rest of the line inside a quoted field: a line left incomplete.
        {"ing-verloren-regel.csv", "Regel 2 regel onvolledig / line incomplete: 20240105;Huur \"mei;",
         {-1000, 10000}},
        // A stray quote in the BIC field shifts the fields of the -750,00 row.
        {"rabobank-verloren-regel.csv",
         "Regel 3 regel onvolledig / line incomplete: "
         "\"NL02RABO0123456789\",\"EUR\",\"RABO \"NL2U\"",
         {40000, -1000, 10000}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.bron);
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = converteer(g.bron);
        ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("Regels niet ingelezen / Rows not imported"))) << a.fout.toStdString();
        EXPECT_EQ(a.fout.count(QStringLiteral(" [ENDROW]")), 1) << a.fout.toStdString();  // rows named
        EXPECT_TRUE(a.fout.contains(QString::fromUtf8(g.genoemd))) << a.fout.toStdString();
        const Oordeel o = keurMt940Bestand(doel());
        ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
        EXPECT_EQ(o.afschriften[0].bedragen, g.bedragen);
    }
}

// The README's table of what the report says of a line holds for the real program: a small file for
// each of its rows, and the row's text found in the report. The table is read from README.md, so a
// row without a file here, or a file for a row that is gone, fails too.
TEST_F(EndToEndTest, TheReadmesTableOfNamedLinesHoldsRowByRow) {
    // The rows of the table, its first cell each.
    QStringList rijen;
    {
        QFile f(QStringLiteral(KASTREL_README));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList regels = QString::fromUtf8(f.readAll()).split(u'\n');
        qsizetype i = regels.indexOf(QStringLiteral("| the report says | what is wrong with the line |"));
        ASSERT_GE(i, 0) << "no table of named lines in the README";
        for (i += 2; i < regels.size() && regels[i].startsWith(u'|'); ++i)
            rijen << regels[i].section(u'|', 1, 1).trimmed();
    }
    ASSERT_GE(rijen.size(), 8);

    const QByteArray ingKop =
        "\"Datum\",\"Naam / Omschrijving\",\"Rekening\",\"Tegenrekening\",\"Code\",\"Af Bij\",\"Bedrag (EUR)\","
        "\"MutatieSoort\",\"Mededelingen\"\r\n"
        "\"20240103\",\"Winkel BV\",\"NL91ABNA0417164300\",\"\",\"BA\",\"Af\",\"25,50\",\"Betaalautomaat\",\"Pas 1\"\r\n";
    const auto ing = [&](const char* datum, const char* rekening, const char* bedrag, const char* staart) {
        return ingKop + QByteArray("\"") + datum + "\",\"Jansen\",\"" + rekening + "\",\"\",\"GT\",\"Bij\",\"" + bedrag +
               "\",\"Online bankieren\"" + staart + "\r\n";
    };
    QByteArray rabobank;
    {
        const QList<QByteArray> r = inhoud(fixture("rabobank-nl.csv")).split('\n');
        ASSERT_GE(r.size(), 3);
        rabobank = r[0] + '\n' + r[1] + '\n' + QByteArray(r[2]).replace("\"2024-02-03\",\"2024-02-03\"",
                                                                      "\"2024-13-03\",\"2024-02-03\"") + '\n';
    }
    const auto knab = [](const char* teken, const char* valutadatum) {
        const auto rij = [](const char* dc, const char* bedrag, const char* rente) {
            return QByteArray("\"NL91ABNA0417164300\";\"05-01-2024\";\"EUR\";\"") + dc + "\";\"" + bedrag +
                   "\";\"NL02RABO0123456789\";\"Jansen\";\"" + rente +
                   "\";\"Overboeking\";\"Factuur\";\"\";\"\";\"\";\"\";\"R1\";\"05-01-2024\"\n";
        };
        return QByteArray("\"Rekeningnummer\";\"Transactiedatum\";\"Valutacode\";\"CreditDebet\";\"Bedrag\";"
                          "\"Tegenrekeningnummer\";\"Tegenrekeninghouder\";\"Valutadatum\";\"Betaalwijze\";"
                          "\"Omschrijving\";\"Type betaling\";\"Machtigingsnummer\";\"Incassant ID\";\"Adres\";"
                          "\"Transactiereferentie\";\"Boekdatum\"\n") +
               rij("C", "12,00", "05-01-2024") + rij(teken, "13,00", valutadatum);
    };
    struct Geval {
        const char* rij;      // the first cell of the row, as the README has it
        QByteArray csv;       // a text file; empty: the workbook below
        int regel;            // the line (or sheet row) named
        int transacties;      // the lines booked
    };
    const Geval gevallen[] = {
        {"`Regel n:` without a reason, under \"Datum niet correct / Date not correct\"", rabobank, 3, 1},
        {"bedrag niet leesbaar / amount not readable", ing("20240105", "NL91ABNA0417164300", "41x,00", ",\"x\""), 3, 1},
        {"bedrag en datum niet leesbaar / amount and date not readable",
         ing("2024011x", "NL91ABNA0417164300", "x", ",\"x\""), 3, 1},
        {"bedrag leeg / amount empty", {}, 3, 4},
        {"bedrag te groot / amount too large",
         ing("20240105", "NL91ABNA0417164300", "1234567890123,00", ",\"x\""), 3, 1},
        {"zonder boekdatum / without a booking date", ing("", "NL91ABNA0417164300", "12,00", ",\"x\""), 3, 1},
        {"af/bij niet leesbaar / debit/credit mark not readable", knab("X", "05-01-2024"), 3, 1},
        {"`Valutadatum niet correct` and `Value date not valid`, with the date, on a line of its own",
         knab("D", "05-01-202x"), 0, 2},
        {"eigen rekening geen geldig IBAN / own account no valid IBAN",
         ing("20240105", "NL91ABNA041716430", "12,00", ",\"x\""), 3, 1},
        {"regel onvolledig / line incomplete", ing("20240105", "NL91ABNA0417164300", "12,00", ""), 3, 1},
    };
    QStringList bekend;
    for (const Geval& g : gevallen) bekend << QString::fromUtf8(g.rij);
    EXPECT_EQ(rijen, bekend) << "the README's rows and the files of this test differ";

    static const QRegularExpression stukken(QStringLiteral("`([^`]*)`|\"([^\"]*)\""));
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.rij);
        const bool werkmap = g.csv.isEmpty();
        const QString bron = werk.filePath(werkmap ? QStringLiteral("regel.xlsx") : QStringLiteral("regel.csv"));
        QFile::remove(bron);
        if (werkmap) {
            // The amount cell of sheet row 3 left out.
            QProcess p;
            p.start(QStringLiteral(KASTREL_PYTHON),
                    {QStringLiteral(KASTREL_WORKBOOKS_SCRIPT), QStringLiteral("statement"), bron, QStringLiteral("5"),
                     QStringLiteral("deflated"), QStringLiteral("swap"), QStringLiteral("sheet"),
                     QStringLiteral("<c r=\"F3\"><v>-0.38</v></c>"), QString()});
            ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        } else {
            QFile f(bron);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(g.csv);
        }
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
        ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
        EXPECT_TRUE(a.uit.contains(QStringLiteral("Kastrel: %1 transacties van ").arg(g.transacties)) ||
                    a.fout.contains(QStringLiteral("Kastrel: %1 transacties van ").arg(g.transacties)))
            << a.uit.toStdString() << a.fout.toStdString();

        const QString cel = QString::fromUtf8(g.rij);
        const QString n = QString::number(g.regel);
        QStringList teksten;
        for (auto it = stukken.globalMatch(cel); it.hasNext();) {
            const auto m = it.next();
            teksten << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).replace(QStringLiteral("Regel n"),
                                                                                         QStringLiteral("Regel ") + n);
        }
        if (teksten.isEmpty())
            teksten << (werkmap ? QStringLiteral("Regel: %1 %2 , ") : QStringLiteral("Regel %1 %2: ")).arg(n, cel);
        for (const QString& t : teksten) EXPECT_TRUE(a.fout.contains(t)) << t.toStdString() << "\n" << a.fout.toStdString();
    }
}

// A file whose layout was recognised but that holds no transaction says so; only a file that
// nothing recognised is "not recognised". Nothing is written (exit 3).
TEST_F(EndToEndTest, AnExportOfOnlyZeroRowsSaysItHoldsNoTransaction) {
    QByteArray nul = inhoud(fixture("ing-nl.csv"));
    nul.replace("\"1.234,56\"", "\"0,00\"").replace("\"25,50\"", "\"0,00\"");
    const QString bron = werk.filePath(QStringLiteral("nul.csv"));
    {
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nul);
    }
    const struct {
        QString bron;
        const char* gezegd;
        const char* niet;
    } gevallen[] = {
        {bron, "Het bestand is herkend, maar bevat geen transactie: er is geen regel met een ander bedrag dan 0,00 "
               "ingelezen / The file was recognised but holds no transaction: no line with an amount other than 0,00 "
               "was read",
         "niet herkend"},
        {fixture("geen-bank.csv"), "Het bestand is niet herkend / The file was not recognised", "bevat geen transactie"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.bron.toStdString());
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(g.bron, doel()));
        EXPECT_EQ(a.exitCode, 3) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QString::fromUtf8(g.gezegd))) << a.fout.toStdString();
        EXPECT_FALSE(a.fout.contains(QString::fromUtf8(g.niet))) << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
    }
}

// Amounts that the import once took and every writer refused, so that one line sank the statement
// (exit 4): thousands grouped by a no-break or narrow no-break space are read whole, in a text file
// and in a workbook's text cell; a workbook amount cell of text is named with its sheet row, and the
// other rows are written.
TEST_F(EndToEndTest, AnAmountTheWriterCannotTakeIsReadWholeOrNamedWithItsLine) {
    QDir(instellingen()).removeRecursively();
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    const QByteArray ing = inhoud(doel());
    ASSERT_FALSE(ing.isEmpty());
    for (const char* spatie : {"\u00A0", "\u202F"}) {
        SCOPED_TRACE(spatie);
        QByteArray tekst = inhoud(fixture("ing-nl.csv"));
        ASSERT_TRUE(tekst.contains("\"1.234,56\""));
        tekst.replace("\"1.234,56\"", QByteArray("\"1") + spatie + "234,56\"");
        const QString bron = werk.filePath(QStringLiteral("spatie.csv"));
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tekst);
        f.close();
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
        EXPECT_EQ(a.exitCode, 0) << a.fout.toStdString();
        EXPECT_FALSE(a.fout.contains(QStringLiteral("Regels niet ingelezen"))) << a.fout.toStdString();
        EXPECT_EQ(inhoud(doel()), ing);
    }

    // The third row's amount -0,38 (sheet row 3) as a text cell.
    const QByteArray cel = "<c r=\"F3\"><v>-0.38</v></c>";
    const auto tekstcel = [](const char* t) { return QByteArray("<c r=\"F3\" t=\"inlineStr\"><is><t>") + t + "</t></is></c>"; };
    const struct {
        QByteArray cel;
        const char* genoemd;  // nullptr: nothing named
        std::vector<qint64> bedragen;
    } gevallen[] = {
        {tekstcel("n.v.t."), "Regel: 3 bedrag niet leesbaar / amount not readable , ", {1, -75, 112, -149}},
        {tekstcel("-1\u00A0917,32"), nullptr, {1, -191732, -75, 112, -149}},
        {tekstcel("-1\u202F917,32"), nullptr, {1, -191732, -75, 112, -149}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.cel.toStdString());
        const QString bron = werk.filePath(QStringLiteral("cel.xlsx"));
        QFile::remove(bron);
        QProcess p;
        p.start(QStringLiteral(KASTREL_PYTHON),
                {QStringLiteral(KASTREL_WORKBOOKS_SCRIPT), QStringLiteral("statement"), bron, QStringLiteral("5"),
                 QStringLiteral("deflated"), QStringLiteral("swap"), QStringLiteral("sheet"), QString::fromUtf8(cel),
                 QString::fromUtf8(g.cel)});
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
        ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
        if (g.genoemd)
            EXPECT_TRUE(a.fout.contains(QString::fromUtf8(g.genoemd))) << a.fout.toStdString();
        else
            EXPECT_FALSE(a.fout.contains(QStringLiteral("Regels niet ingelezen"))) << a.fout.toStdString();
        const Oordeel o = keurMt940Bestand(doel());
        ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
        EXPECT_EQ(o.afschriften[0].bedragen, g.bedragen);
    }
}

// A source above the size limit is refused before it is read: no memory filled, no statement.
TEST_F(EndToEndTest, ASourceAboveTheLimitIsRefused) {
    const QString bron = werk.filePath(QStringLiteral("groot.csv"));
    {
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(256) * 1024 * 1024 + 1));
    }
    const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
    EXPECT_EQ(a.exitCode, 3) << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QStringLiteral("%1: groter dan 256 MiB / ").arg(QDir::toNativeSeparators(bron))))
        << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QStringLiteral("%1: larger than 256 MiB").arg(QDir::toNativeSeparators(bron))))
        << a.fout.toStdString();
    EXPECT_FALSE(QFile::exists(doel()));
}

// What the import needs is checked before anything is written, and each failure names its cause once;
// the advice about a file open elsewhere comes only with a real file-system failure.
TEST_F(EndToEndTest, BatchMessagesNameTheirCause) {
    const QString advies = QStringLiteral("in een ander programma geopend");
    struct Geval {
        const char* bron;
        QString extra;
        int exitCode;
        const char* melding;  // shown exactly once
        bool advies;
    };
    const Geval gevallen[] = {
        {"wise.csv", {}, 3, "bankacc=<rekening>", false},
        {"paypal-nl.csv", QStringLiteral(",bankcur=EUR"), 3, "Een PayPal-export vraagt", false},
        {"ing-nl.csv", QStringLiteral(",bankcur=EURO"), 1, "bankcur=EURO is geen valutacode van drie letters", false},
        {"ing-nl.csv", QStringLiteral(",bankcur=E1R"), 1, "bankcur=E1R is geen valutacode", false},
        {"ing-nl.csv", QStringLiteral(",targetfile=%1").arg(werk.filePath(QStringLiteral("geen/map/a.sta"))), 4,
         "kon niet worden geschreven", true},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.bron) + g.extra.toStdString());
        QDir(instellingen()).removeRecursively();
        const Afloop a = converteer(g.bron, g.extra);
        EXPECT_EQ(a.exitCode, g.exitCode) << a.fout.toStdString();
        EXPECT_EQ(a.fout.count(QString::fromUtf8(g.melding)), 1) << a.fout.toStdString();
        EXPECT_EQ(a.fout.contains(advies), g.advies) << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
        // A command line that is not understood changes nothing, not even the settings.
        if (g.exitCode == 1) {
            EXPECT_FALSE(QDir(instellingen()).exists());
        }
    }
}

// Every refusal says its reason in Dutch and then, on the same line after " / ", in English, with its
// exit code; a refused run writes no statement.
TEST_F(EndToEndTest, EveryRefusalSaysItsReasonInDutchAndEnglish) {
    const QString weg = werk.filePath(QStringLiteral("weg.csv"));
    const QString map = werk.filePath(QStringLiteral("een map.csv"));
    const QString pijp = werk.filePath(QStringLiteral("pijp.csv"));
    ASSERT_TRUE(QDir().mkpath(map));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pijp).constData(), 0600), 0);
    const QString bron = fixture("ing-nl.csv");
    const QString geenMap = werk.filePath(QStringLiteral("geen/map/a.sta"));
    const QString bestandAlsMap = werk.filePath(QStringLiteral("bestand"));
    ASSERT_TRUE(QFile::copy(bron, bestandAlsMap));
    const QString instellingenOnderBestand = QDir(bestandAlsMap).filePath(QStringLiteral("instellingen"));
    const auto items = [&](const QString& van, const QString& naar) {
        return QStringList{QStringLiteral("-e"), QStringLiteral("sourcefile=%1,targetfile=%2").arg(van, naar)};
    };
    // Runs SQL on the test's settings database before the program starts.
    const auto database = [this](const char* sql) {
        return [this, sql] {
            openInstellingen();
            SqlDb db = Conversie::OpenDatabase();
            ASSERT_TRUE(db);
            db.exec(sql);
        };
    };
    // A resources folder of the program's own files with one of them damaged behind a sound header.
    const auto beschadigd = [this](const char* naam) {
        return [this, naam] {
            bronnen = werk.filePath(QStringLiteral("resources"));
            QDir(bronnen).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(bronnen));
            const QDir gebouwd(QStringLiteral(KASTREL_BUILT_RESOURCES));
            for (const QString& f : gebouwd.entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(gebouwd.filePath(f), QDir(bronnen).filePath(f)));
            QFile f(QDir(bronnen).filePath(QString::fromLatin1(naam)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\x5a'));
        };
    };
    const QString sleutel = QDir(instellingen()).filePath(QStringLiteral("main.key"));

    struct Weigering {
        const char* geval;
        std::function<void()> klaar;  // what the case sets up before the run
        QStringList args;
        int exitCode;
        QString nl;
        QString en;
        bool zonderBeeldscherm = false;
    };
    const Weigering weigeringen[] = {
        {"no source", {}, {QStringLiteral("-e"), QStringLiteral("targetfile=%1").arg(doel())}, 2,
         QStringLiteral("Geen bronbestand opgegeven (sourcefile=...)."),
         QStringLiteral("No source file given (sourcefile=...).")},
        {"no target", {}, {QStringLiteral("-e"), QStringLiteral("sourcefile=%1").arg(bron)}, 2,
         QStringLiteral("Geen doelbestand opgegeven (targetfile=...)."),
         QStringLiteral("No target file given (targetfile=...).")},
        {"missing source", {}, items(weg, doel()), 2, QStringLiteral("Het bronbestand %1 bestaat niet.").arg(weg),
         QStringLiteral("The source file %1 does not exist.").arg(weg)},
        {"source is a folder", {}, items(map, doel()), 2,
         QStringLiteral("Het bronbestand %1 is een map, geen gewoon bestand; er is niets gelezen.").arg(map),
         QStringLiteral("The source %1 is a folder, not a regular file; nothing was read.").arg(map)},
        {"source is a pipe", {}, items(pijp, doel()), 2,
         QStringLiteral("Het bronbestand %1 is geen gewoon bestand (een apparaat of pijp); er is niets gelezen.").arg(pijp),
         QStringLiteral("The source %1 is not a regular file (a device or pipe); nothing was read.").arg(pijp)},
        {"source is a device", {}, items(QStringLiteral("/dev/null"), doel()), 2,
         QStringLiteral("Het bronbestand /dev/null is geen gewoon bestand (een apparaat of pijp)"),
         QStringLiteral("The source /dev/null is not a regular file")},
        {"target is a pipe", {}, items(bron, pijp), 2,
         QStringLiteral("Het doelbestand %1 is geen gewoon bestand (een apparaat of pijp); er is niets geschreven.").arg(pijp),
         QStringLiteral("The target %1 is not a regular file (a device or pipe); nothing was written.").arg(pijp)},
        {"target is a folder", {}, items(bron, map), 2,
         QStringLiteral("Het doel %1 is een map, geen bestand; geef de bestandsnaam van het afschrift op").arg(map),
         QStringLiteral("The target %1 is a folder, not a file; give the file name of the statement "
                        "(targetfile=<folder>/statement.sta). Nothing was written.")
             .arg(map)},
        {"target is the source", {}, items(bron, bron), 2,
         QStringLiteral("Het doelbestand is het bronbestand %1; dat wordt niet overschreven.").arg(bron),
         QStringLiteral("The target is the source file %1; it is not overwritten.").arg(bron)},
        {"currency", {}, {QStringLiteral("-e"), items(bron, doel())[1] + QStringLiteral(",bankcur=EURO")}, 1,
         QStringLiteral("bankcur=EURO is geen valutacode van drie letters (zoals EUR)"),
         QStringLiteral("bankcur=EURO is no three-letter currency code (such as EUR).")},
        {"no transactions", {}, items(fixture("geen-bank.csv"), doel()), 3,
         QStringLiteral("Er zijn geen transacties ingelezen uit %1; er is geen afschrift geschreven.")
             .arg(fixture("geen-bank.csv")),
         QStringLiteral("No transactions were read from %1; no statement was written.").arg(fixture("geen-bank.csv"))},
        {"no own account", {}, items(fixture("wise.csv"), doel()), 3,
         QStringLiteral("%1 noemt geen eigen rekening; geef die op met bankacc=<rekening>.").arg(fixture("wise.csv")),
         QStringLiteral("%1 names no own account; give it with bankacc=<account>.").arg(fixture("wise.csv"))},
        {"stored account unreadable",
         database("DROP TABLE Bankrekening; CREATE TABLE Bankrekening (Bankrekening TEXT);"), items(bron, doel()), 6,
         QStringLiteral("De opgeslagen rekening NL91ABNA0417164300 kan niet worden gelezen; er is geen afschrift "
                        "geschreven."),
         QStringLiteral("The stored account NL91ABNA0417164300 cannot be read; no statement was written.")},
        {"settings cannot be brought up to date", database("DROP TABLE Codes; CREATE TABLE Codes (x TEXT);"),
         items(bron, doel()), 6, QStringLiteral("De instellingen konden niet worden bijgewerkt: "),
         QStringLiteral("The settings could not be brought up to date: ")},
        {"statement not written", {}, items(bron, geenMap), 4,
         QStringLiteral("Het afschrift %1 kon niet worden geschreven.").arg(geenMap),
         QStringLiteral("The statement %1 could not be written.").arg(geenMap)},
        {"balance not stored",
         database("CREATE TRIGGER nee BEFORE INSERT ON Bankrekening BEGIN SELECT RAISE(ABORT, 'nee'); END;"),
         items(bron, doel()), 6,
         QStringLiteral("Het eindsaldo van rekening NL91ABNA0417164300 kon niet worden opgeslagen; het afschrift is "
                        "niet geschreven."),
         QStringLiteral("The closing balance of account NL91ABNA0417164300 could not be stored; the statement was not "
                        "written.")},
        {"no display", {}, {}, 1,
         QStringLiteral("Het programmavenster vraagt een beeldscherm; converteer zonder venster met -e."),
         QStringLiteral("The program's window needs a display; convert without a window with -e."), true},
        {"settings folder cannot be made",
         [&] { extraOmgeving.insert(QStringLiteral("KASTREL_SETTINGS_DIR"), instellingenOnderBestand); },
         items(bron, doel()), 6,
         QStringLiteral("De instellingenmap %1 kan niet worden gemaakt.").arg(instellingenOnderBestand),
         QStringLiteral("The settings folder %1 cannot be made.").arg(instellingenOnderBestand)},
        {"settings key unreadable",
         [&] {
             ASSERT_TRUE(QDir().mkpath(instellingen()));
             QFile f(sleutel);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("geen sleutel\n");
         },
         items(bron, doel()), 6,
         QStringLiteral("De sleutel van de instellingendatabase in %1 kan niet worden gelezen (geen geldige sleutel).")
             .arg(sleutel),
         QStringLiteral("The key of the settings database in %1 cannot be read (no valid key).").arg(sleutel)},
        {"settings key missing",
         [&] {
             openInstellingen();
             ASSERT_TRUE(QFile::remove(sleutel));
         },
         items(bron, doel()), 6,
         QStringLiteral("De sleutel van de instellingendatabase ontbreekt (%1).").arg(sleutel),
         QStringLiteral("The key of the settings database is missing (%1).").arg(sleutel)},
        {"program texts unreadable", beschadigd("Language.db"), items(bron, doel()), 6,
         QStringLiteral("De teksten van het programma (%1) kunnen niet worden gelezen.")
             .arg(werk.filePath(QStringLiteral("resources/Language.db"))),
         QStringLiteral("The program's texts (%1) cannot be read.")
             .arg(werk.filePath(QStringLiteral("resources/Language.db")))},
        {"reference data damaged", beschadigd("curiso.db"), items(bron, doel()), 6,
         QStringLiteral("De referentiegegevens van het programma zijn beschadigd: "),
         QStringLiteral("The program's reference data is damaged: ")},
    };
    for (const Weigering& w : weigeringen) {
        SCOPED_TRACE(w.geval);
        Conversie::ResetState();
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        bronnen.clear();
        extraOmgeving.clear();
        if (w.klaar) w.klaar();
        const Afloop a = kastrel(w.args, w.zonderBeeldscherm);
        EXPECT_EQ(a.exitCode, w.exitCode) << a.fout.toStdString();
        QString regel;
        for (const QString& r : a.fout.split(u'\n'))
            if (r.contains(w.nl)) regel = r;
        ASSERT_FALSE(regel.isEmpty()) << a.fout.toStdString();
        const qsizetype streep = regel.indexOf(QStringLiteral(" / "), regel.indexOf(w.nl) + w.nl.size());
        EXPECT_GE(streep, 0) << regel.toStdString();
        EXPECT_GT(regel.indexOf(w.en, streep), streep) << regel.toStdString();
        if (w.exitCode != 0) {
            EXPECT_FALSE(QFile::exists(doel()));
        }
    }
    EXPECT_TRUE(QDir(map).isEmpty()) << "nothing is written into a folder given as the target";
    Conversie::ResetState();
}

// A settings file longer than the program holds stops the run before anything is written, and each
// line the run says gives the cause, the limit and (where it names one) the file in both languages.
TEST_F(EndToEndTest, ASettingsFileTooLongForTheProgramIsRefusedWithItsCauseInBothLanguages) {
    QByteArray ini = "[Algemeen]\r\n";
    for (int i = 0; i < 1500; ++i) ini += "SLEUTEL" + QByteArray::number(i) + "=waarde\r\n";
    const QString pad = QDir(instellingen()).filePath(QStringLiteral("kastrel.ini"));
    for (const char* taal : {"NL", "DE"}) {
        SCOPED_TRACE(taal);
        QDir(instellingen()).removeRecursively();
        schrijfIni("[Algemeen]\r\nTAAL=" + QByteArray(taal) + "\r\n" + ini.mid(12));
        const QByteArray voor = inhoud(pad);
        const Afloop a = converteer("ing-nl.csv");
        EXPECT_EQ(a.exitCode, 6) << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
        EXPECT_EQ(inhoud(pad), voor);
        const QStringList regels = a.fout.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(regels.isEmpty());
        EXPECT_TRUE(regels[0].contains(QStringLiteral("meer dan 1001 regels"))) << regels[0].toStdString();
        for (const QString& regel : regels) {
            SCOPED_TRACE(regel.toStdString());
            const qsizetype streep = regel.indexOf(QStringLiteral(" / "));
            ASSERT_GT(streep, 0);
            const QString nl = regel.left(streep), en = regel.mid(streep + 3);
            EXPECT_TRUE(nl.contains(u"1001") && en.contains(u"1001"));
            EXPECT_EQ(nl.contains(pad), en.contains(pad));
            EXPECT_TRUE(en.contains(QStringLiteral(" lines")) || en.contains(QStringLiteral(" cannot "))) << "no cause";
        }
        EXPECT_TRUE(regels[0].contains(QStringLiteral("The settings file %1 has more than 1001 lines").arg(pad)));
    }
}

// A run from a shell without XDG_RUNTIME_DIR: what the libraries say about it stays off the terminal,
// and what the program says is all there is.
TEST_F(EndToEndTest, NoLibraryNoticeReachesTheTerminal) {
    zonderOmgeving << QStringLiteral("XDG_RUNTIME_DIR");
    // Qt's fallback runtime folder lies below the temporary folder: the test's own.
    ASSERT_TRUE(QDir().mkpath(werk.filePath(QStringLiteral("tmp"))));
    extraOmgeving.insert(QStringLiteral("TMPDIR"), werk.filePath(QStringLiteral("tmp")));
    const Afloop goed = converteer("ing-nl.csv");
    EXPECT_EQ(goed.exitCode, 0) << goed.fout.toStdString();
    EXPECT_EQ(goed.fout, QString());
    EXPECT_TRUE(goed.uit.startsWith(QStringLiteral("Kastrel: "))) << goed.uit.toStdString();

    const Afloop fout = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(werk.filePath(QStringLiteral("weg.csv")), doel()));
    EXPECT_EQ(fout.exitCode, 2);
    EXPECT_EQ(fout.fout, QStringLiteral("Het bronbestand %1 bestaat niet. / The source file %1 does not exist.\n")
                             .arg(werk.filePath(QStringLiteral("weg.csv"))));
}

// The program's reference databases are part of it: a missing or unreadable one stops the start with
// exit 6 and its name, before anything is read or written.
TEST_F(EndToEndTest, AMissingOrUnreadableProgramDatabaseStopsTheStart) {
    bronnen = werk.filePath(QStringLiteral("resources"));
    struct Geval {
        const char* bestand;
        const char* inhoud;  // nullptr: the file is removed
    };
    const Geval gevallen[] = {{"biccodes.db", nullptr}, {"curiso.db", ""}, {"Language.db", "geen database"},
                              {"Language.db", nullptr}};
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        QDir(bronnen).removeRecursively();
        QDir(instellingen()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(bronnen));
        for (const QString& f : QDir(QStringLiteral(KASTREL_BUILT_RESOURCES)).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(KASTREL_BUILT_RESOURCES)).filePath(f), QDir(bronnen).filePath(f)));
        const QString pad = QDir(bronnen).filePath(QString::fromUtf8(g.bestand));

        // With every file in place the BIC of the counter-account reaches the statement.
        const Afloop goed = converteer("ing-nl.csv");
        ASSERT_EQ(goed.exitCode, 0) << goed.fout.toStdString();
        EXPECT_TRUE(inhoud(doel()).contains("/NL02RABO0123456789/RABONL2U/")) << inhoud(doel()).toStdString();
        QFile::remove(doel());
        QDir(instellingen()).removeRecursively();

        ASSERT_TRUE(QFile::remove(pad));
        if (g.inhoud) {
            QFile f(pad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(g.inhoud);
        }
        const Afloop a = converteer("ing-nl.csv");
        EXPECT_EQ(a.exitCode, 6) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(pad))) << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
        EXPECT_FALSE(QDir(instellingen()).exists());
    }
}

// A target that is no regular file, or that is the source itself (by any name), is refused before
// anything is read: nothing replaces a pipe, and the bank export is never overwritten.
TEST_F(EndToEndTest, TargetsThatAreNoFileOrTheSourceAreRefused) {
    const QString bron = werk.filePath(QStringLiteral("bron.csv"));
    ASSERT_TRUE(QFile::copy(fixture("ing-nl.csv"), bron));
    const QByteArray origineel = inhoud(bron);
    const QString pijp = werk.filePath(QStringLiteral("pijp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pijp).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pijp, werk.filePath(QStringLiteral("naar-pijp"))));
    ASSERT_TRUE(QFile::link(bron, werk.filePath(QStringLiteral("naar-bron.sta"))));
    ASSERT_EQ(::link(QFile::encodeName(bron).constData(), QFile::encodeName(werk.filePath(QStringLiteral("hard.sta"))).constData()), 0);

    const struct {
        const char* doel;
        const char* melding;
    } gevallen[] = {{"pijp", "geen gewoon bestand"},
                    {"naar-pijp", "geen gewoon bestand"},
                    {"bron.csv", "is het bronbestand"},
                    {"naar-bron.sta", "is het bronbestand"},
                    {"hard.sta", "is het bronbestand"}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.doel);
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, werk.filePath(QString::fromUtf8(g.doel))));
        EXPECT_EQ(a.exitCode, 2) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QString::fromUtf8(g.melding))) << a.fout.toStdString();
        EXPECT_EQ(inhoud(bron), origineel);
        EXPECT_FALSE(QDir(instellingen()).exists());  // refused before anything was read or set up
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pijp).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

namespace {

int modus(const QString& pad) {
    struct stat st {};
    return ::stat(QFile::encodeName(pad).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

}  // namespace

// The program makes a missing settings folder for the user alone and keeps its files so; a folder
// that exists keeps the rights it has.
TEST_F(EndToEndTest, SettingsFolderAndFileModes) {
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    EXPECT_EQ(modus(instellingen()), 0700);
    for (const char* naam : {"main.sqlite", "main.key", "kastrel.ini"}) {
        EXPECT_EQ(modus(QDir(instellingen()).filePath(QString::fromUtf8(naam))), 0600) << naam;
    }

    for (const int recht : {0755, 0750}) {
        SCOPED_TRACE(recht);
        ASSERT_EQ(::chmod(QFile::encodeName(instellingen()).constData(), mode_t(recht)), 0);
        ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
        EXPECT_EQ(modus(instellingen()), recht);
    }
}

// A settings folder the program may not write into stops the start with exit 6 naming it, and it is
// not chmodded into use. (Root may write anywhere: the run then takes an ordinary user's rights.)
TEST_F(EndToEndTest, AnUnwritableSettingsFolderIsNamedAndLeftAsItIs) {
    ASSERT_TRUE(QDir().mkpath(instellingen()));
    ASSERT_EQ(::chmod(QFile::encodeName(instellingen()).constData(), 0555), 0);
    if (::geteuid() == 0) {
        constexpr uid_t kNiemand = 65534;
        // The ordinary user must reach the program: a build tree below a folder of root's alone
        // (such as one made by mktemp -d) cannot be run by it.
        const pid_t proef = ::fork();
        ASSERT_GE(proef, 0);
        if (proef == 0) {
            const bool bereikbaar = ::setgid(kNiemand) == 0 && ::setuid(kNiemand) == 0 &&
                                    ::access(KASTREL_EXE, X_OK) == 0;
            ::_exit(bereikbaar ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(proef, &status, 0), proef);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            GTEST_SKIP() << "the program below " << KASTREL_EXE << " cannot be run by an ordinary user here";
        ASSERT_EQ(::chmod(QFile::encodeName(werk.path()).constData(), 0711), 0);
        ASSERT_EQ(::chown(QFile::encodeName(runtime()).constData(), kNiemand, kNiemand), 0);
        kind = [] {
            if (::setgid(kNiemand) != 0 || ::setuid(kNiemand) != 0) ::_exit(99);
        };
    }
    const Afloop a = converteer("ing-nl.csv");
    EXPECT_EQ(a.exitCode, 6) << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(instellingen()))) << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QStringLiteral("kan niet worden geschreven"))) << a.fout.toStdString();
    EXPECT_EQ(modus(instellingen()), 0555);
    EXPECT_TRUE(QDir(instellingen()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ::chmod(QFile::encodeName(instellingen()).constData(), 0700);
}

// A write that fails for want of room keeps the system's reason in the log, not "Unknown error".
TEST_F(EndToEndTest, AFailedWriteKeepsTheSystemsReason) {
    QByteArray csv = "\"Datum\",\"Naam / Omschrijving\",\"Rekening\",\"Tegenrekening\",\"Code\",\"Af Bij\",\"Bedrag (EUR)\","
                     "\"MutatieSoort\",\"Mededelingen\"\r\n";
    for (int i = 0; i < 3000; ++i)
        csv += QStringLiteral("\"202401%1\",\"Jansen %2\",\"NL91ABNA0417164300\",\"NL02RABO0123456789\",\"GT\",\"Bij\","
                              "\"1,%3\",\"Online bankieren\",\"Factuur %2 met een langere omschrijving\"\r\n")
                   .arg(1 + i % 28, 2, 10, QChar(u'0'))
                   .arg(i)
                   .arg(i % 100, 2, 10, QChar(u'0'))
                   .toUtf8();
    const QString bron = werk.filePath(QStringLiteral("groot.csv"));
    {
        QFile f(bron);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(csv), csv.size());
    }
    // Room enough for the settings, not for the statement (about 500 kB).
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    kind = [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit grens{200 * 1024, 200 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &grens);
    };
    QFile::remove(doel());
    const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
    EXPECT_EQ(a.exitCode, 4) << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QString::fromLocal8Bit(::strerror(EFBIG)))) << a.fout.toStdString();
    EXPECT_FALSE(a.fout.contains(QStringLiteral("Unknown error"))) << a.fout.toStdString();
    EXPECT_FALSE(QFile::exists(doel()));

    // An earlier statement under the target's name stays as it was.
    const QByteArray eerder = "earlier statement\r\n";
    {
        QFile f(doel());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(eerder), eerder.size());
    }
    const Afloop b = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
    EXPECT_EQ(b.exitCode, 4) << b.fout.toStdString();
    EXPECT_TRUE(b.fout.contains(QString::fromLocal8Bit(::strerror(EFBIG)))) << b.fout.toStdString();
    QFile f(doel());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), eerder);
}

// A Rabobank export whose "Saldo na trn" column is empty names no balance: the opening balance is
// 0,00 (nothing stored), not the first amount taken out of an empty field (-1,00).
TEST_F(EndToEndTest, AnEmptyBalanceColumnGivesNoBalance) {
    const Afloop a = converteer("rabobank-zonder-saldo.csv");
    ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
    EXPECT_TRUE(a.uit.contains(QStringLiteral("beginsaldo 0,00, eindsaldo 0,50"))) << a.uit.toStdString();
    const Oordeel o = keurMt940Bestand(doel());
    ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
    EXPECT_EQ(o.afschriften[0].begin, 0);
    EXPECT_EQ(o.afschriften[0].eind, 50);
}

// One Argenta statement as the bank's workbook (.xls and .xlsx) and as its text twin: in every
// output type the same file from all three, accepted by the independent checker of the format.
TEST_F(EndToEndTest, WorkbooksConvertLikeTheirTextForm) {
    const std::vector<qint64> bedragen{-123456, 250000, -50, -100000000};
    const qint64 eind = -123456 + 250000 - 50 - 100000000;
    const char* const bronnen[] = {"argenta-be.csv", "argenta-be.xlsx", "argenta-be.xls"};
    struct Soort {
        const char* ini;
        const char* naam;
    };
    const Soort soorten[] = {
        {"[Algemeen]\r\nMT940SOORT=5\r\n", "afschrift.sta"},
        {"[Algemeen]\r\nMT940SOORT=90\r\n", "afschrift.cod"},
        {"[Algemeen]\r\nMT940SOORT=91\r\n", "afschrift.ofx"},
    };
    for (const Soort& soort : soorten) {
        QByteArray tekstvorm;
        for (const char* bron : bronnen) {
            SCOPED_TRACE(std::string(bron) + " -> " + soort.naam);
            QDir(instellingen()).removeRecursively();
            const QString uit = doel(soort.naam);
            QFile::remove(uit);
            schrijfIni(soort.ini);
            const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture(bron), uit));
            ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
            QByteArray geschreven = inhoud(uit);
            if (uit.endsWith(u".sta")) {
                const Oordeel o = keurMt940Bestand(uit);
                ASSERT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
                ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
                EXPECT_TRUE(o.afschriften[0].rekening.startsWith(u"BE68539007547034"));
                EXPECT_EQ(o.afschriften[0].begin, 0);
                EXPECT_EQ(o.afschriften[0].eind, eind);
                EXPECT_EQ(o.afschriften[0].bedragen, bedragen);
            } else if (uit.endsWith(u".cod")) {
                const CodaVerdict v = judgeCoda(uit);
                ASSERT_TRUE(v.ok) << v.melding.toStdString();
                ASSERT_EQ(v.afschriften.size(), 1u);
                EXPECT_EQ(v.afschriften[0].oud, 0);
                EXPECT_EQ(v.afschriften[0].nieuw, eind);
                EXPECT_EQ(v.afschriften[0].bewegingen, 4);
                EXPECT_EQ(v.afschriften[0].credit, 250000);
                EXPECT_EQ(v.afschriften[0].debet, 123456 + 50 + 100000000);
            } else {
                const OfxVerdict v = judgeOfx(uit, 4);
                EXPECT_TRUE(v.ok) << v.uitvoer.toStdString();
                for (const char* t : {"<TRNAMT>-1234.56\r\n", "<TRNAMT>2500.00\r\n", "<TRNAMT>-0.50\r\n",
                                      "<TRNAMT>-1000000.00\r\n", "<ACCTID>BE68539007547034\r\n"})
                    EXPECT_TRUE(geschreven.contains(t)) << t;
                // The server time is the time of writing.
                QList<QByteArray> regels = geschreven.split('\n');
                regels.removeIf([](const QByteArray& r) { return r.trimmed().startsWith("<DTSERVER>"); });
                geschreven = regels.join('\n');
            }
            if (tekstvorm.isEmpty())
                tekstvorm = geschreven;
            else
                EXPECT_EQ(geschreven, tekstvorm);
        }
    }
}

// Binary workbooks that once crashed the program or leaked: each is converted or refused with a
// message (exit 3, nothing written), never a signal.
TEST_F(EndToEndTest, CraftedXlsFilesAreReadOrRefused) {
    struct Geval {
        const char* naam;
        int exitCode;
        const char* melding;
    };
    const Geval gevallen[] = {
        {"xls-freexl-iconv-stack-overread.xls", 3, "It is not a xls file."},
        {"xls-freexl-leak-1.xls", 3, "It is not a xls file."},
        // Its cells B3 and C3 are given again among those of row 4.
        {"xls-freexl-leak-2.xls", 3, "The sheet of the workbook is not read: cell B3 is given twice."},
        {"xls-freexl-segv.xls", 3,
         "De werkmap is beschadigd (DIMENSIONS); die wordt niet gelezen. / The workbook is damaged (DIMENSIONS); it is not read."},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        const QString bron = QStringLiteral(KASTREL_FIXTURES "/../../import/fixtures/crafted/") + QString::fromUtf8(g.naam);
        ASSERT_TRUE(QFile::exists(bron));
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel()));
        EXPECT_EQ(a.exitCode, g.exitCode) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QString::fromUtf8(g.melding))) << a.fout.toStdString();
        EXPECT_EQ(QFile::exists(doel()), g.exitCode == 0);
    }
}

// A text file named .xls is reported, and nothing is written.
TEST_F(EndToEndTest, ATextFileNamedXlsIsReported) {
    QFile::copy(fixture("ing-nl.csv"), werk.filePath(QStringLiteral("ing.xls")));
    const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(werk.filePath(QStringLiteral("ing.xls")), doel()));
    EXPECT_EQ(a.exitCode, 3);
    EXPECT_TRUE(a.fout.contains(QStringLiteral("Bestand is geen xls bestand / File is not a xls file."))) << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QStringLiteral("Bestandsnaam / file name.     : ing.xls"))) << a.fout.toStdString();
    EXPECT_FALSE(QFile::exists(doel()));
}

namespace {

// The statement numbers (:28C:) of an MT940 file; none when there is no file.
QList<int> nummers(const QByteArray& mt940) {
    QList<int> uit;
    for (const QByteArray& regel : mt940.split('\n'))
        if (regel.startsWith(":28C:")) uit << regel.mid(5).trimmed().split('/').first().toInt();
    return uit;
}

// What a run leaves pending anywhere below a folder.
QStringList wachtend(const QString& map) {
    QStringList uit;
    for (const QFileInfo& f : QDir(map).entryInfoList(QDir::Files | QDir::Hidden))
        if (f.fileName().endsWith(QStringLiteral(".pending"))) uit << f.fileName();
    return uit;
}

}  // namespace

// A run that fails or dies at any step of publishing leaves either no statement (and its number is
// handed out again) or, once the next run has started, the statement whose number the settings
// already moved past: never a statement whose number the next run writes again.
TEST_F(EndToEndTest, APublishStepThatFailsOrDiesNeverPublishesANumberTwice) {
    struct Geval {
        const char* storing;
        int exitCode;  // -1: killed
        bool gepubliceerd;  // the statement stands once the next run has started
    };
    const Geval gevallen[] = {
        {"voor-commit:faal", 6, false},
        {"voor-commit:stop", -1, false},
        {"commit:faal", 6, false},
        {"voor-hernoemen:stop", -1, true},
        {"voor-hernoemen:faal", 7, true},
    };
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.storing);
        QDir(instellingen()).removeRecursively();
        openInstellingen();
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("43")));
        QFile oud(doel());
        ASSERT_TRUE(oud.open(QIODevice::WriteOnly | QIODevice::Truncate));
        oud.write("het vorige afschrift\r\n");
        oud.close();

        programma = QStringLiteral(KASTREL_STORING_EXE);
        extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QString::fromUtf8(g.storing));
        const Afloop a = converteer("ing-nl.csv");
        EXPECT_EQ(a.exitCode, g.exitCode) << a.fout.toStdString();
        EXPECT_FALSE(a.uit.contains(QStringLiteral("geschreven naar"))) << a.uit.toStdString();
        EXPECT_EQ(inhoud(doel()), QByteArray("het vorige afschrift\r\n")) << "published before the settings knew it";
        if (g.exitCode == 6) {
            EXPECT_TRUE(a.fout.contains(QStringLiteral("konden niet worden bewaard"))) << a.fout.toStdString();
            EXPECT_TRUE(wachtend(werk.path()).isEmpty()) << wachtend(werk.path()).join(u' ').toStdString();
        }

        // The next start finishes or removes what the run left, and then converts as usual.
        programma = QStringLiteral(KASTREL_EXE);
        const QString volgende = doel("volgende.sta");
        const Afloop b = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), volgende));
        ASSERT_EQ(b.exitCode, 0) << b.fout.toStdString();
        EXPECT_TRUE(wachtend(werk.path()).isEmpty()) << wachtend(werk.path()).join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(QDir(instellingen()).filePath(QStringLiteral("kastrel.journal"))));
        if (g.gepubliceerd) {
            EXPECT_EQ(nummers(inhoud(doel())), QList<int>{43});
            EXPECT_EQ(nummers(inhoud(volgende)), QList<int>{44});
        } else {
            EXPECT_EQ(inhoud(doel()), QByteArray("het vorige afschrift\r\n"));
            EXPECT_EQ(nummers(inhoud(volgende)), QList<int>{43});
        }
        QFile::remove(volgende);
        extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
    }
}

// A failed sync or step of publishing, or an account that cannot be stored, says what happened:
// exit 4 and 6 store nothing (the number is handed out again, the account stays), exit 7 has the
// statement committed and waiting under the pending name it names, and a statement in place is a
// success, with a warning when only its folder's sync failed. The next run then goes on from there.
TEST_F(EndToEndTest, EachFaultOfPublishingHasItsOwnOutcome) {
    struct Geval {
        const char* storing;  // "bankrekening": the account's row cannot be stored
        int exitCode;
        bool opZijnPlaats;   // the new statement stands under the target right after the run
        int wachtend;        // pending files right after the run
        const char* nummer;  // AFSCHRNR after the run
        double saldo;        // the stored account after the run
        const char* melding;
        int volgendNummer;   // the statement number of the next run
    };
    const Geval gevallen[] = {
        {"sync-journaal-1:faal", 4, false, 0, "43", 5.0, "niet worden geschreven", 43},
        {"sync-wachtend-1:faal", 4, false, 0, "43", 5.0, "niet worden geschreven", 43},
        {"sync-doelmap-1:faal", 4, false, 0, "43", 5.0, "niets vastgelegd", 43},
        {"bankrekening", 6, false, 0, "43", 5.0, "eindsaldo van rekening NL91ABNA0417164300", 43},
        // The settings file the start's upgrade writes: its name may not last, nothing is converted.
        {"sync-instellingenmap-1:faal", 6, false, 0, "43", 5.0, "kastrel.ini kan niet worden bewaard", 43},
        {"sync-instellingenmap-2:faal", 4, false, 0, "43", 5.0, "niet worden geschreven", 43},  // the journal's name
        {"sync-instellingenmap-3:faal", 7, false, 1, "44", 1214.06, "de volgende start zet het op zijn plaats", 44},
        {"commit:faal", 6, false, 0, "43", 5.0, "konden niet worden bewaard", 43},
        {"na-commit:faal", 7, false, 1, "44", 1214.06, "de volgende start zet het op zijn plaats", 44},
        // The commit holds but reports a failure, and a new connection cannot tell: the file waits.
        {"na-commit:vergrendeld", 7, false, 1, "44", 1214.06, "de volgende start zet het op zijn plaats", 44},
        {"voor-hernoemen:faal", 7, false, 1, "44", 1214.06, "de volgende start zet het op zijn plaats", 44},
        {"sync-doelmap-2:faal", 0, true, 0, "44", 1214.06, "staat op zijn plaats, maar de map", 44},
        {"", 0, true, 0, "44", 1214.06, "", 44},
    };
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    const QString rekeningNr = QStringLiteral("NL91ABNA0417164300");
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.storing);
        QDir(instellingen()).removeRecursively();
        openInstellingen();
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("43")));
        BankAccDetails r;
        r.Bankrekening = rekeningNr;
        r.Opties = QStringLiteral("N");
        r.Saldo = 5.0;
        ASSERT_TRUE(r.ADDBank());
        const bool bankrekening = QByteArray(g.storing) == "bankrekening";
        if (bankrekening) {
            SqlDb db = Conversie::OpenDatabase();
            db.exec("CREATE TRIGGER weiger BEFORE INSERT ON Bankrekening BEGIN SELECT RAISE(ABORT, 'vol'); END;");
        }
        QFile oud(doel());
        ASSERT_TRUE(oud.open(QIODevice::WriteOnly | QIODevice::Truncate));
        oud.write("het vorige afschrift\r\n");
        oud.close();

        programma = QStringLiteral(KASTREL_STORING_EXE);
        extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QString::fromUtf8(g.storing));
        const Afloop a = converteer("ing-nl.csv");
        extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
        programma = QStringLiteral(KASTREL_EXE);
        EXPECT_EQ(a.exitCode, g.exitCode) << a.fout.toStdString();
        EXPECT_EQ(a.uit.contains(QStringLiteral("geschreven naar")), g.opZijnPlaats) << a.uit.toStdString();
        EXPECT_TRUE(a.fout.contains(QString::fromUtf8(g.melding))) << a.fout.toStdString();
        if (g.opZijnPlaats) {
            EXPECT_EQ(nummers(inhoud(doel())), QList<int>{43});
        } else {
            EXPECT_EQ(inhoud(doel()), QByteArray("het vorige afschrift\r\n"));
        }
        const QStringList w = wachtend(werk.path());
        EXPECT_EQ(w.size(), g.wachtend) << w.join(u' ').toStdString();
        // A file that waits is named, and the next start puts it in place.
        for (const QString& naam : w) EXPECT_TRUE(a.fout.contains(naam)) << a.fout.toStdString();
        EXPECT_EQ(Conversie::sGetAlgemeen(QStringLiteral("AFSCHRNR")), QString::fromUtf8(g.nummer));
        EXPECT_EQ(rekening(rekeningNr).Saldo, g.saldo);
        if (bankrekening) {
            SqlDb db = Conversie::OpenDatabase();
            db.exec("DROP TRIGGER weiger;");
        }

        const QString volgende = doel("volgende.sta");
        const Afloop b = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), volgende));
        ASSERT_EQ(b.exitCode, 0) << b.fout.toStdString();
        EXPECT_TRUE(wachtend(werk.path()).isEmpty()) << wachtend(werk.path()).join(u' ').toStdString();
        EXPECT_EQ(nummers(inhoud(volgende)), QList<int>{g.volgendNummer});
        if (g.wachtend > 0) {
            EXPECT_EQ(nummers(inhoud(doel())), QList<int>{43});
        }
        QFile::remove(volgende);
    }
}

// A line of the journal beside the settings database: the pending name and its target.
QByteArray journaalRegel(const QString& wachtend, const QString& doel) {
    return wachtend.toUtf8().toPercentEncoding() + ' ' + doel.toUtf8().toPercentEncoding() + '\n';
}

// The start finishes only its own pending files (".<target name>.<16 hex>.pending" beside the target
// they are recorded for, alike in the journal and the database). Lines and rows that name anything
// else are named in a message and left alone: the user's files keep every byte.
TEST_F(EndToEndTest, TheStartTouchesOnlyItsOwnPendingFiles) {
    const QString hex = QStringLiteral("0123456789abcdef");
    ASSERT_TRUE(QDir().mkpath(werk.filePath(QStringLiteral("sub"))));
    struct Bestand {
        QString pad;
        QByteArray inhoud;
    };
    const QList<Bestand> eigen = {
        {werk.filePath(QStringLiteral("mijn.sta")), "mijn eigen afschrift\r\n"},
        {werk.filePath(QStringLiteral("andere.sta")), "een ander bestand\r\n"},
        {werk.filePath(QStringLiteral("sub/.afschrift.sta.%1.pending").arg(hex)), "in een andere map\r\n"},
        {werk.filePath(QStringLiteral(".afschrift.sta.0123.pending")), "te kort\r\n"},
        {werk.filePath(QStringLiteral(".afschrift.sta.%1.pending").arg(hex.toUpper())), "hoofdletters\r\n"},
        {werk.filePath(QStringLiteral(".ander.sta.%1.pending").arg(hex)), "andere doelnaam\r\n"},
        {werk.filePath(QStringLiteral(".los.sta.%1.pending").arg(hex)), "niet in het journaal\r\n"},
        {werk.filePath(QStringLiteral(".oneens.sta.%1.pending").arg(hex)), "oneens over het doel\r\n"},
        // Its own name for the target of the database, but the journal names another target for it.
        {werk.filePath(QStringLiteral(".verhuisd.sta.%1.pending").arg(hex)), "het journaal noemt een andere map\r\n"},
        {werk.filePath(QStringLiteral(".hernoemd.sta.%1.pending").arg(hex)), "het journaal noemt een andere naam\r\n"},
    };
    for (const Bestand& b : eigen) {
        QFile f(b.pad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.inhoud);
    }
    const QString afschrift = werk.filePath(QStringLiteral("afschrift.sta"));
    // Journal lines without a row: each would be removed as an uncommitted statement.
    const QList<QPair<QString, QString>> regels = {
        {eigen[0].pad, afschrift},
        {eigen[2].pad, afschrift},
        {eigen[3].pad, afschrift},
        {eigen[4].pad, afschrift},
        {eigen[5].pad, afschrift},
        {eigen[1].pad, eigen[0].pad},
        {eigen[7].pad, werk.filePath(QStringLiteral("oneens.sta"))},
        {eigen[8].pad, werk.filePath(QStringLiteral("sub/verhuisd.sta"))},
        {eigen[9].pad, werk.filePath(QStringLiteral("anders-genoemd.sta"))},
    };
    // Rows: each would be renamed over its target.
    const QList<QPair<QString, QString>> rijen = {
        {eigen[1].pad, eigen[0].pad},
        {eigen[6].pad, werk.filePath(QStringLiteral("los.sta"))},
        {eigen[7].pad, werk.filePath(QStringLiteral("anders.sta"))},
        {eigen[8].pad, werk.filePath(QStringLiteral("verhuisd.sta"))},
        {eigen[9].pad, werk.filePath(QStringLiteral("hernoemd.sta"))},
    };
    openInstellingen();
    {
        SqlDb db = Conversie::OpenDatabase();
        db.exec("CREATE TABLE Publicatie (Wachtend TEXT, Doel TEXT)");
        for (const auto& r : rijen)
            db.prepare("INSERT INTO Publicatie (Wachtend, Doel) VALUES (?, ?)").bind(1, r.first).bind(2, r.second).run();
    }
    QFile journaal(QDir(instellingen()).filePath(QStringLiteral("kastrel.journal")));
    ASSERT_TRUE(journaal.open(QIODevice::WriteOnly));
    for (const auto& r : regels) journaal.write(journaalRegel(r.first, r.second));
    journaal.close();

    // Twice: what is left alone stays so, and is named again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const QString volgende = doel("volgende.sta");
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), volgende));
        // Rows of this program's form that the journal does not name are statements not in place.
        EXPECT_EQ(a.exitCode, 7) << a.fout.toStdString();
        EXPECT_EQ(nummers(inhoud(volgende)).size(), 1);
        for (const Bestand& b : eigen) {
            EXPECT_EQ(inhoud(b.pad), b.inhoud) << b.pad.toStdString();
            EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(b.pad))) << b.pad.toStdString() << "\n"
                                                                           << a.fout.toStdString();
        }
        EXPECT_TRUE(a.fout.contains(QStringLiteral("blijft zoals het is"))) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("the file is left as it is"))) << a.fout.toStdString();
        for (const char* naam : {"afschrift.sta", "los.sta", "anders.sta", "oneens.sta", "verhuisd.sta", "sub/verhuisd.sta",
                                 "hernoemd.sta", "anders-genoemd.sta"})
            EXPECT_FALSE(QFile::exists(werk.filePath(QString::fromUtf8(naam)))) << naam;
    }
}

// Run 1 commits a statement whose rename fails; run 2 to the same target cannot place it either,
// publishes the next number there and reports it; run 3 (another target) must not put the older
// statement back over it. The older one is kept under a name the user is told.
TEST_F(EndToEndTest, AnOlderStatementNeverReplacesALaterOne) {
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    openInstellingen();
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("100")));
    programma = QStringLiteral(KASTREL_STORING_EXE);

    extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voor-hernoemen:faal"));
    const Afloop een = converteer("ing-nl.csv");
    EXPECT_EQ(een.exitCode, 7) << een.fout.toStdString();
    ASSERT_EQ(wachtend(werk.path()).size(), 1);
    EXPECT_FALSE(QFile::exists(doel()));

    // Every rename of what run 1 left fails in run 2: statement 100 is still not in place at its end.
    extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voltooien:faal"));
    const Afloop twee = converteer("ing-nl.csv");
    EXPECT_EQ(twee.exitCode, 7) << twee.fout.toStdString();
    EXPECT_TRUE(twee.uit.contains(QStringLiteral("geschreven naar"))) << twee.uit.toStdString();
    EXPECT_EQ(nummers(inhoud(doel())), QList<int>{101});

    extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
    programma = QStringLiteral(KASTREL_EXE);
    const Afloop drie = batch(
        QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("elders.sta")));
    EXPECT_EQ(drie.exitCode, 0) << drie.fout.toStdString();
    EXPECT_EQ(nummers(inhoud(doel("elders.sta"))), QList<int>{102});
    EXPECT_EQ(nummers(inhoud(doel())), QList<int>{101}) << "the later statement was replaced";
    EXPECT_TRUE(wachtend(werk.path()).isEmpty()) << wachtend(werk.path()).join(u' ').toStdString();

    // Statement 100 is kept, and the message names where.
    const QStringList ouder = QDir(werk.path()).entryList({QStringLiteral("afschrift.ouder-*.sta")}, QDir::Files);
    ASSERT_EQ(ouder.size(), 1) << QDir(werk.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    EXPECT_EQ(nummers(inhoud(werk.filePath(ouder[0]))), QList<int>{100});
    EXPECT_TRUE(drie.fout.contains(QDir::toNativeSeparators(werk.filePath(ouder[0])))) << drie.fout.toStdString();
    openInstellingen();
    EXPECT_EQ(Conversie::sGetAlgemeen(QStringLiteral("AFSCHRNR")), QStringLiteral("103"));
}

// An older statement is kept only under a name that is free: a file that already has its
// ".ouder-" name keeps every byte, the older statement stays waiting and is named, and once that
// name is free the next start keeps it there.
TEST_F(EndToEndTest, AnOlderStatementIsNeverKeptOverAFileThatHasItsName) {
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    openInstellingen();
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("100")));
    programma = QStringLiteral(KASTREL_STORING_EXE);
    extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voor-hernoemen:faal"));
    const Afloop een = converteer("ing-nl.csv");
    ASSERT_EQ(een.exitCode, 7) << een.fout.toStdString();
    const QStringList w = wachtend(werk.path());
    ASSERT_EQ(w.size(), 1);
    const QString oud = werk.filePath(w[0]);
    const QString hex = w[0].section(u'.', -2, -2);
    const QString bewaar = werk.filePath(QStringLiteral("afschrift.ouder-%1.sta").arg(hex));
    const QByteArray eigen = "mijn eigen bestand met die naam\r\n";
    {
        QFile f(bewaar);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(eigen);
    }

    // Run 2 cannot place statement 100 and publishes 101 over the target: 100 is superseded, and
    // still not in place.
    extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voltooien:faal"));
    const Afloop twee = converteer("ing-nl.csv");
    ASSERT_EQ(twee.exitCode, 7) << twee.fout.toStdString();
    EXPECT_EQ(nummers(inhoud(doel())), QList<int>{101});
    extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
    programma = QStringLiteral(KASTREL_EXE);

    // Run 3 would keep it under the name the user's file has: it stays waiting.
    const Afloop drie = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("elders.sta")));
    EXPECT_EQ(drie.exitCode, 7) << drie.fout.toStdString();
    EXPECT_EQ(inhoud(bewaar), eigen);
    EXPECT_EQ(nummers(inhoud(oud)), QList<int>{100}) << "the older statement is lost";
    EXPECT_EQ(nummers(inhoud(doel())), QList<int>{101});
    EXPECT_EQ(nummers(inhoud(doel("elders.sta"))), QList<int>{102});
    EXPECT_TRUE(drie.fout.contains(QStringLiteral("kon niet worden bewaard"))) << drie.fout.toStdString();
    EXPECT_TRUE(drie.fout.contains(QDir::toNativeSeparators(bewaar))) << drie.fout.toStdString();
    EXPECT_TRUE(drie.fout.contains(QDir::toNativeSeparators(oud))) << drie.fout.toStdString();

    // With the name free, the next start keeps it there.
    ASSERT_TRUE(QFile::rename(bewaar, werk.filePath(QStringLiteral("mijn.sta"))));
    const Afloop vier = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("vier.sta")));
    EXPECT_EQ(vier.exitCode, 0) << vier.fout.toStdString();
    EXPECT_EQ(nummers(inhoud(bewaar)), QList<int>{100});
    EXPECT_EQ(inhoud(werk.filePath(QStringLiteral("mijn.sta"))), eigen);
    EXPECT_TRUE(wachtend(werk.path()).isEmpty()) << wachtend(werk.path()).join(u' ').toStdString();
    EXPECT_TRUE(vier.fout.contains(QDir::toNativeSeparators(bewaar))) << vier.fout.toStdString();
}

// A journal that the start cannot read keeps its lines: a later start that can read it still
// puts the statement that waits in place.
TEST_F(EndToEndTest, AJournalThatCannotBeReadKeepsItsLines) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) GTEST_SKIP() << "no strace here";
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    // No leak checker under ptrace.
    extraOmgeving.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    openInstellingen();
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("100")));
    programma = QStringLiteral(KASTREL_STORING_EXE);
    extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voor-hernoemen:faal"));
    const Afloop een = converteer("ing-nl.csv");
    ASSERT_EQ(een.exitCode, 7) << een.fout.toStdString();
    ASSERT_EQ(wachtend(werk.path()).size(), 1);
    extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));

    // Every open of the journal fails in run 2.
    const QString journaal = QDir(instellingen()).filePath(QStringLiteral("kastrel.journal"));
    const QByteArray regels = inhoud(journaal);
    ASSERT_FALSE(regels.isEmpty());
    programma = strace;
    const Afloop twee = kastrel({QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                 QStringLiteral("-P"), journaal, QStringLiteral("-e"), QStringLiteral("trace=openat"),
                                 QStringLiteral("-e"), QStringLiteral("inject=openat:error=EIO"),
                                 QStringLiteral(KASTREL_EXE), QStringLiteral("-e"),
                                 QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("twee.sta"))});
    EXPECT_NE(twee.exitCode, 0) << twee.fout.toStdString();
    EXPECT_EQ(inhoud(journaal), regels) << "the journal lost its lines";
    EXPECT_EQ(wachtend(werk.path()).size(), 1);
    EXPECT_FALSE(QFile::exists(doel()));

    programma = QStringLiteral(KASTREL_EXE);
    const Afloop drie = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("drie.sta")));
    EXPECT_EQ(drie.exitCode, 0) << drie.fout.toStdString();
    EXPECT_EQ(nummers(inhoud(doel())), QList<int>{100}) << drie.fout.toStdString();
    EXPECT_TRUE(wachtend(werk.path()).isEmpty()) << wachtend(werk.path()).join(u' ').toStdString();
}

// When standard output cannot take the "geschreven naar" line, standard error says so, with the
// statement and the reason; the statement is in place and the exit stays 0.
TEST_F(EndToEndTest, AWrittenLineThatStandardOutputCannotTakeIsReportedOnStandardError) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
    extraOmgeving.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    kind = [] {
        const int fd = ::open("/dev/full", O_WRONLY);
        if (fd >= 0 && fd != STDOUT_FILENO) {
            ::dup2(fd, STDOUT_FILENO);
            ::close(fd);
        }
    };
    const Afloop a = converteer("ing-nl.csv");
    kind = nullptr;
    EXPECT_EQ(a.exitCode, 0) << a.fout.toStdString();
    EXPECT_EQ(nummers(inhoud(doel())).size(), 1);
    EXPECT_TRUE(wachtend(werk.path()).isEmpty()) << wachtend(werk.path()).join(u' ').toStdString();
    for (const QString& deel : {QStringLiteral("\"geschreven naar\""), QStringLiteral("standaarduitvoer"),
                                QStringLiteral("standard output"), QDir::toNativeSeparators(doel())})
        EXPECT_TRUE(a.fout.contains(deel)) << deel.toStdString() << "\n" << a.fout.toStdString();
    // The system's reason in the language of each half.
    EXPECT_TRUE(a.fout.contains(QStringLiteral("worden geschreven: %1 / ").arg(systeemReden(ENOSPC, "nl_NL.UTF-8"))))
        << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QStringLiteral("standard output: %1").arg(systeemReden(ENOSPC, "C")))) << a.fout.toStdString();

    // With a standard output that takes it, the line is there and standard error says nothing of it.
    const Afloop b = converteer("ing-nl.csv");
    EXPECT_EQ(b.exitCode, 0) << b.fout.toStdString();
    EXPECT_TRUE(b.uit.contains(QStringLiteral("geschreven naar"))) << b.uit.toStdString();
    EXPECT_FALSE(b.fout.contains(QStringLiteral("standaarduitvoer"))) << b.fout.toStdString();
}

// Eight runs at once on one settings folder, each with a runtime folder of its own (a scheduled job
// beside a desktop session): every run either publishes a number no other run has, or is refused
// naming the folder and leaves nothing.
TEST_F(EndToEndTest, RunsAtOnceOnOneSettingsFolderPublishDistinctNumbers) {
    openInstellingen();
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("1")));
    constexpr int kRuns = 8;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < kRuns; ++i) {
        const QString rt = werk.filePath(QStringLiteral("run%1").arg(i));
        ASSERT_TRUE(QDir().mkpath(rt));
        QFile::setPermissions(rt, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KASTREL_SETTINGS_DIR"), instellingen());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), rt);
        env.insert(QStringLiteral("HOME"), werk.filePath(QStringLiteral("home")));
        env.remove(QStringLiteral("KASTREL_RESOURCES_DIR"));
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        runs.push_back(std::move(p));
    }
    for (int i = 0; i < kRuns; ++i)
        runs[i]->start(programma, {QStringLiteral("-e"), QStringLiteral("sourcefile=%1,targetfile=%2")
                                                             .arg(fixture("ing-nl.csv"),
                                                                  werk.filePath(QStringLiteral("a%1.sta").arg(i)))});
    QList<int> gezien;
    int gelukt = 0;
    for (int i = 0; i < kRuns; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(runs[i]->waitForFinished(120000));
        const QString fout = QString::fromUtf8(runs[i]->readAllStandardError());
        const QString pad = werk.filePath(QStringLiteral("a%1.sta").arg(i));
        ASSERT_EQ(runs[i]->exitStatus(), QProcess::NormalExit);
        if (runs[i]->exitCode() == 5) {
            EXPECT_TRUE(fout.contains(QDir::toNativeSeparators(instellingen()))) << fout.toStdString();
            EXPECT_FALSE(QFile::exists(pad));
            continue;
        }
        ASSERT_EQ(runs[i]->exitCode(), 0) << fout.toStdString();
        ++gelukt;
        const QList<int> n = nummers(inhoud(pad));
        ASSERT_EQ(n.size(), 1);
        EXPECT_FALSE(gezien.contains(n[0])) << "number " << n[0] << " published twice";
        gezien << n[0];
    }
    EXPECT_GE(gelukt, 1);
    EXPECT_TRUE(wachtend(werk.path()).isEmpty());
    EXPECT_EQ(Conversie::sGetAlgemeen(QStringLiteral("AFSCHRNR")), QString::number(1 + gelukt));
}

// The key proves that a database was made: a database that is gone or empty is not made anew
// (the stored accounts would be lost without a word).
TEST_F(EndToEndTest, AMissingOrEmptyDatabaseBesideItsKeyStopsTheStart) {
    for (const bool leeg : {false, true}) {
        SCOPED_TRACE(leeg ? "empty" : "missing");
        QDir(instellingen()).removeRecursively();
        ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
        QFile::remove(doel());
        const QString db = QDir(instellingen()).filePath(QStringLiteral("main.sqlite"));
        ASSERT_TRUE(QFile::remove(db));
        if (leeg) {
            QFile f(db);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QStringList voor = QDir(instellingen()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const Afloop a = converteer("ing-nl.csv");
        EXPECT_EQ(a.exitCode, 6) << a.fout.toStdString();
        // Nothing is made: no backup of the settings file, no lock file left.
        EXPECT_EQ(QDir(instellingen()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), voor);
        EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(db))) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(QDir(instellingen()).filePath(QStringLiteral("main.key")))))
            << a.fout.toStdString();
        EXPECT_EQ(QFile::exists(db), leeg);
        EXPECT_EQ(inhoud(db), QByteArray());
        EXPECT_FALSE(QFile::exists(doel()));
    }
}

// A key that others may read or write is named in one line (in both its halves) and made the user's alone.
TEST_F(EndToEndTest, AKeyOthersCanReachIsNamedAndMadePrivate) {
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    const QString sleutel = QDir(instellingen()).filePath(QStringLiteral("main.key"));
    for (const int recht : {0644, 0620, 0600}) {
        SCOPED_TRACE(recht);
        ASSERT_EQ(::chmod(QFile::encodeName(sleutel).constData(), mode_t(recht)), 0);
        const Afloop a = converteer("ing-nl.csv");
        EXPECT_EQ(a.exitCode, 0) << a.fout.toStdString();
        EXPECT_EQ(a.fout.count(QDir::toNativeSeparators(sleutel)), recht == 0600 ? 0 : 2) << a.fout.toStdString();
        EXPECT_EQ(a.fout.count(u'\n'), recht == 0600 ? 0 : 1) << a.fout.toStdString();
        EXPECT_EQ(modus(sleutel), 0600);
    }
}

// A settings file saved with a byte-order mark (as Windows editors may), or in UTF-16 without one, is
// read in its encoding and written back as UTF-8; the one-time backup is the file as it was.
TEST_F(EndToEndTest, ASettingsFileWithAByteOrderMarkIsReadInItsEncoding) {
    const QString tekst = QStringLiteral("[Algemeen]\r\nMT940SOORT=91\r\nBRONDIR=C:\\Bankzaken\\Café\r\n");
    const auto utf16 = [&](QStringConverter::Encoding e, bool merk = true) {
        QStringEncoder encoder(e, merk ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder(tekst));
    };
    const struct {
        const char* naam;
        QByteArray bytes;
    } gevallen[] = {
        {"UTF-8", "\xEF\xBB\xBF" + tekst.toUtf8()},
        {"UTF-16 LE", utf16(QStringConverter::Utf16LE)},
        {"UTF-16 BE", utf16(QStringConverter::Utf16BE)},
        {"UTF-16 LE without a mark", utf16(QStringConverter::Utf16LE, false)},
        {"UTF-16 BE without a mark", utf16(QStringConverter::Utf16BE, false)},
    };
    const QString ini = QDir(instellingen()).filePath(QStringLiteral("kastrel.ini"));
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        schrijfIni(g.bytes);
        const Afloop a = converteer("ing-nl.csv");
        ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
        EXPECT_TRUE(inhoud(doel()).startsWith("OFXHEADER:100")) << inhoud(doel()).left(40).toStdString();
        const QByteArray na = inhoud(ini);
        EXPECT_TRUE(na.startsWith("[Algemeen]\r\n")) << na.left(40).toHex().toStdString();
        EXPECT_TRUE(na.contains("\r\nMT940SOORT=91\r\n"));
        EXPECT_TRUE(na.contains(QStringLiteral("\r\nBRONDIR=C:\\Bankzaken\\Café\r\n").toUtf8()));
        EXPECT_EQ(inhoud(QDir(instellingen()).filePath(QStringLiteral("kastrel.old"))), g.bytes);
    }
}

// A settings file that is no text in any encoding the program reads stops the start with exit 6
// naming it; the file stays byte for byte and nothing is made beside it.
TEST_F(EndToEndTest, ASettingsFileThatCannotBeDecodedStopsTheStartAndStays) {
    const struct {
        const char* naam;
        QByteArray bytes;
    } gevallen[] = {
        {"Latin-1", "[Algemeen]\r\nMT940SOORT=91\r\nBRONDIR=C:\\Bankzaken\\Caf\xE9\r\n"},
        {"zero-filled", QByteArray(512, '\0')},
    };
    const QString ini = QDir(instellingen()).filePath(QStringLiteral("kastrel.ini"));
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QDir(instellingen()).removeRecursively();
        schrijfIni(g.bytes);
        const Afloop a = converteer("ing-nl.csv");
        EXPECT_EQ(a.exitCode, 6) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(ini))) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("UTF-8"))) << a.fout.toStdString();
        EXPECT_EQ(inhoud(ini), g.bytes);
        EXPECT_EQ(QDir(instellingen()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kastrel.ini")});
        EXPECT_FALSE(QFile::exists(doel()));
    }
    // One that cannot be read at all (here a folder in its place) is not replaced either.
    QDir(instellingen()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(ini));
    const Afloop a = converteer("ing-nl.csv");
    EXPECT_EQ(a.exitCode, 6) << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(ini))) << a.fout.toStdString();
    EXPECT_TRUE(QFileInfo(ini).isDir());
    EXPECT_FALSE(QFile::exists(doel()));
}

// The lock of the settings folder is taken before anything in it is opened or made, and a run that
// finds it taken (by a copy with another runtime folder) is refused naming the folder.
TEST_F(EndToEndTest, ARunOnASettingsFolderInUseIsRefused) {
    ASSERT_TRUE(QDir().mkpath(instellingen()));
    platform::FolderLock slot(instellingen());
    ASSERT_EQ(slot.acquire(), platform::FolderLock::Result::Held);
    const Afloop a = converteer("ing-nl.csv");
    EXPECT_EQ(a.exitCode, 5) << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(instellingen()))) << a.fout.toStdString();
    EXPECT_FALSE(QFile::exists(doel()));
    EXPECT_EQ(QDir(instellingen()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kastrel.lock")});
}

// A lock file left behind, whatever it holds, does not stop the next run: of the settings folder as
// well as of the single-copy guard.
TEST_F(EndToEndTest, ALockFileLeftBehindDoesNotStopTheNextRun) {
    ASSERT_TRUE(QDir().mkpath(instellingen()));
    const QString slot = QDir(instellingen()).filePath(QStringLiteral("kastrel.lock"));
    const QString guard = QDir(runtime()).filePath(QStringLiteral("Kastrel.lock"));
    const struct {
        const char* naam;
        QString pad;
        QByteArray inhoud;
    } gevallen[] = {
        {"empty settings folder lock", slot, ""},
        {"garbage settings folder lock", slot, QByteArray("\x01\xff kastrel\0\n", 12)},
        {"empty guard", guard, ""},
        {"garbage guard", guard, "pid?\nnot a number\n"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QFile::remove(doel());
        {
            QFile f(g.pad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(g.inhoud), g.inhoud.size());
        }
        const Afloop a = converteer("ing-nl.csv");
        EXPECT_EQ(a.exitCode, 0) << a.fout.toStdString();
        EXPECT_TRUE(inhoud(doel()).contains(":28C:"));
    }
}

// A lock another live copy holds refuses the run with exit 5 naming the lock file (and the folder);
// once that copy is killed, the next run goes ahead.
TEST_F(EndToEndTest, ALockHeldByALiveCopyRefusesTheRunUntilItIsKilled) {
    ASSERT_TRUE(QDir().mkpath(instellingen()));
    const struct {
        const char* naam;
        QString lockPath;
        QString tekst;
        std::function<bool()> neem;
    } gevallen[] = {
        {"settings folder", QDir(instellingen()).filePath(QStringLiteral("kastrel.lock")), instellingen(),
         [this] {
             static platform::FolderLock slot(instellingen());
             return slot.acquire() == platform::FolderLock::Result::Held;
         }},
        {"single-copy guard", QDir(runtime()).filePath(QStringLiteral("Kastrel.lock")),
         QStringLiteral("You cannot have more than one copy of this app running!"),
         [this] {
             qputenv("XDG_RUNTIME_DIR", runtime().toUtf8());
             static platform::SingleInstance guard;
             return guard.acquire() == platform::SingleInstance::Result::Held;
         }},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QFile::remove(doel());
        const pid_t houder = houderDieBlijft(g.neem);
        ASSERT_GT(houder, 0);
        const Afloop bezet = converteer("ing-nl.csv");
        EXPECT_EQ(bezet.exitCode, 5) << bezet.fout.toStdString();
        EXPECT_TRUE(bezet.fout.contains(QDir::toNativeSeparators(g.lockPath))) << bezet.fout.toStdString();
        EXPECT_TRUE(bezet.fout.contains(g.tekst)) << bezet.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));

        ASSERT_EQ(::kill(houder, SIGKILL), 0);
        ASSERT_EQ(::waitpid(houder, nullptr, 0), houder);
        ASSERT_TRUE(QFile::exists(g.lockPath));
        const Afloop vrij = converteer("ing-nl.csv");
        EXPECT_EQ(vrij.exitCode, 0) << vrij.fout.toStdString();
        EXPECT_TRUE(inhoud(doel()).contains(":28C:"));
    }
}

// A lock that cannot be made stops the run with exit 6, its path and the reason, never with the
// message that another copy runs. These hold for root too: a home folder that is a file, a guard
// folder open to everyone (left as it is), lock files that are folders.
TEST_F(EndToEndTest, ALockThatCannotBeMadeStopsTheRunWithItsPath) {
    ASSERT_TRUE(QDir().mkpath(instellingen()));
    const QString bestand = werk.filePath(QStringLiteral("home-bestand"));
    ASSERT_TRUE(QFile(bestand).open(QIODevice::WriteOnly));
    const QString open = werk.filePath(QStringLiteral("home-open"));
    const QString openMap = open + QStringLiteral("/.local/share/Kastrel");
    ASSERT_TRUE(QDir().mkpath(openMap));
    ASSERT_EQ(::chmod(QFile::encodeName(openMap).constData(), 0777), 0);
    const struct {
        const char* naam;
        QString home;  // "": the test's home with the runtime folder; else no runtime folder
        QString mapAlsSlot;  // a folder made where the lock file belongs
        QString pad;  // named in the message
        QString nl;   // the reason in the Dutch half
        QString en;   // and in the English one
    } gevallen[] = {
        {"a home folder that is a file", bestand, {}, bestand + QStringLiteral("/.local/share/Kastrel/Kastrel.lock"),
         QStringLiteral("(de map kan niet worden gemaakt)"), QStringLiteral("(the folder cannot be made)")},
        {"a guard folder open to everyone", open, {}, openMap + QStringLiteral("/Kastrel.lock"),
         QStringLiteral("(de map staat open voor andere gebruikers (modus 0777); dat moet 0700 zijn)"),
         QStringLiteral("(the folder is open to other users (mode 0777); it must be 0700)")},
        {"a guard that is a folder", {}, QDir(runtime()).filePath(QStringLiteral("Kastrel.lock")),
         QDir(runtime()).filePath(QStringLiteral("Kastrel.lock")), u'(' + systeemReden(EISDIR, "nl_NL.UTF-8") + u')',
         u'(' + systeemReden(EISDIR, "C") + u')'},
        {"a settings folder lock that is a folder", {}, QDir(instellingen()).filePath(QStringLiteral("kastrel.lock")),
         QDir(instellingen()).filePath(QStringLiteral("kastrel.lock")),
         QStringLiteral("in de instellingenmap is een map, geen gewoon bestand"),
         QStringLiteral("in the settings folder is a folder, not a regular file")},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        zonderOmgeving.clear();
        extraOmgeving.clear();
        zonderOmgeving << QStringLiteral("XDG_DATA_HOME");
        if (!g.home.isEmpty()) {
            zonderOmgeving << QStringLiteral("XDG_RUNTIME_DIR");
            extraOmgeving.insert(QStringLiteral("HOME"), g.home);
        }
        if (!g.mapAlsSlot.isEmpty()) ASSERT_TRUE(QDir().mkpath(g.mapAlsSlot));
        const Afloop a = converteer("ing-nl.csv");
        EXPECT_EQ(a.exitCode, 6) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(g.pad))) << a.fout.toStdString();
        // Each half in its own language, the system's reason included.
        const qsizetype helft = a.fout.indexOf(QStringLiteral(" / "));
        ASSERT_GT(helft, 0) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.left(helft).contains(g.nl)) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.mid(helft).contains(g.en)) << a.fout.toStdString();
        EXPECT_FALSE(a.fout.contains(QStringLiteral("more than one copy"))) << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel()));
        if (!g.mapAlsSlot.isEmpty()) ASSERT_TRUE(QDir(g.mapAlsSlot).removeRecursively());
    }
    EXPECT_EQ(modus(openMap), 0777);
    zonderOmgeving.clear();
    extraOmgeving.clear();
}

// Under each name the program keeps in its settings folder, anything but a regular file stops the
// start at once with exit 6 naming it, and stays as it is: a link's target keeps its bytes and mode,
// a dangling link's target is not made, a named pipe holds nothing up. Once it is gone, the next
// run goes ahead.
TEST_F(EndToEndTest, ASettingsEntryThatIsNoRegularFileStopsTheStartAndStays) {
    const Afloop heel = converteer("ing-nl.csv");
    ASSERT_EQ(heel.exitCode, 0);
    // A refusal does less than this whole conversion: one that takes four times as long waited on
    // something. Three seconds at least, however fast the machine runs a conversion, and below the
    // ten seconds after which a run that hangs is stopped.
    const qint64 grens = std::clamp<qint64>(4 * heel.ms, 3000, 8000);
    QFile::remove(doel());
    const QString eigen = werk.filePath(QStringLiteral("eigen.txt"));
    const QByteArray eigenInhoud = "regel 1\nregel 2\n";
    {
        QFile f(eigen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(eigenInhoud), eigenInhoud.size());
    }
    ASSERT_EQ(::chmod(QFile::encodeName(eigen).constData(), 0644), 0);
    const QString nergens = werk.filePath(QStringLiteral("nergens.txt"));

    const struct {
        const char* naam;
        const char* tekst;  // what the message says it is
        std::function<bool(const QString&)> maak;
        mode_t soort;
    } soorten[] = {
        {"a link to a file of the user", "is a symbolic link, not a regular file",
         [&](const QString& pad) { return QFile::link(eigen, pad); }, S_IFLNK},
        {"a dangling link", "is a symbolic link, not a regular file",
         [&](const QString& pad) { return QFile::link(nergens, pad); }, S_IFLNK},
        {"a named pipe", "is a named pipe (FIFO), not a regular file",
         [](const QString& pad) { return ::mkfifo(QFile::encodeName(pad).constData(), 0600) == 0; }, S_IFIFO},
        {"a folder", "is a folder, not a regular file", [](const QString& pad) { return QDir().mkdir(pad); },
         S_IFDIR},
    };
    wachttijd = 10000;
    for (const char* naam : {"kastrel.ini", "main.key", "main.sqlite", "main.sqlite-journal", "kastrel.journal",
                             "kastrel.lock", "kastrel.old"}) {
        const QString pad = QDir(instellingen()).filePath(QString::fromLatin1(naam));
        const QString opzij = pad + QStringLiteral(".opzij");
        for (const auto& s : soorten) {
            SCOPED_TRACE(std::string(naam) + ": " + s.naam);
            const bool bestond = QFile::exists(pad);
            if (bestond) {
                ASSERT_TRUE(QFile::rename(pad, opzij));
            }
            ASSERT_TRUE(s.maak(pad));

            const Afloop a = converteer("ing-nl.csv");
            EXPECT_EQ(a.exitCode, 6) << a.fout.toStdString();
            EXPECT_LT(a.ms, grens);
            EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(pad) + QStringLiteral(" in the settings folder ") +
                                        QString::fromLatin1(s.tekst)))
                << a.fout.toStdString();
            EXPECT_FALSE(QFile::exists(doel()));
            struct stat st {};
            EXPECT_TRUE(::lstat(QFile::encodeName(pad).constData(), &st) == 0 && (st.st_mode & S_IFMT) == s.soort)
                << "the entry is gone or changed";
            EXPECT_EQ(inhoud(eigen), eigenInhoud);
            EXPECT_EQ(modus(eigen), 0644);
            EXPECT_FALSE(QFileInfo::exists(nergens));

            if (s.soort == S_IFDIR)
                QDir().rmdir(pad);
            else
                ::unlink(QFile::encodeName(pad).constData());
            if (bestond) {
                ASSERT_TRUE(QFile::rename(opzij, pad));
            }
            const Afloop b = converteer("ing-nl.csv");
            EXPECT_EQ(b.exitCode, 0) << b.fout.toStdString();
            EXPECT_TRUE(inhoud(doel()).contains(":28C:"));
            QFile::remove(doel());
        }
    }
}

// A journal that becomes a link after the start looked at the settings folder is not followed, and
// the link and the file it leads to stay as they were. At the run's first write to it (open 1) the run
// writes no statement and says why; at the clean-up after the statement took its name (open 2) the
// statement stays in place and the journal is left as it stands. Once it is gone, the run goes ahead.
TEST_F(EndToEndTest, AJournalLinkMadeAfterTheStartIsNotFollowed) {
    openInstellingen();
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
    ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("43")));
    int volgend = 43;
    const QString journaal = QDir(instellingen()).filePath(QStringLiteral("kastrel.journal"));
    const QString eigen = werk.filePath(QStringLiteral("eigen.txt"));
    const QByteArray eigenInhoud = "regel 1\nregel 2\n";
    {
        QFile f(eigen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(eigenInhoud), eigenInhoud.size());
    }
    const QString nergens = werk.filePath(QStringLiteral("nergens.txt"));
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    const struct {
        int open;
        bool geplaatst;  // the statement took its name before the journal was opened again
    } gevallen[] = {{1, false}, {2, true}};
    for (const auto& g : gevallen) {
        for (const QString& naar : {eigen, nergens}) {
            SCOPED_TRACE(QStringLiteral("open %1, a link to %2").arg(g.open).arg(naar).toStdString());
            programma = QStringLiteral(KASTREL_STORING_EXE);
            extraOmgeving.insert(QStringLiteral("KASTREL_STORING"),
                                 QStringLiteral("wissel-kastrel.journal-%1:%2").arg(g.open).arg(naar));
            const Afloop a = converteer("ing-nl.csv");
            if (g.geplaatst) {
                EXPECT_EQ(a.exitCode, 0) << a.fout.toStdString();
                EXPECT_EQ(nummers(inhoud(doel())), QList<int>{volgend++});
                QFile::remove(doel());
            } else {
                EXPECT_EQ(a.exitCode, 4) << a.fout.toStdString();
                EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(journaal) +
                                            QStringLiteral(" in the settings folder is a symbolic link, not a regular file")))
                    << a.fout.toStdString();
                EXPECT_FALSE(QFile::exists(doel()));
            }
            EXPECT_TRUE(wachtend(werk.path()).isEmpty()) << wachtend(werk.path()).join(u' ').toStdString();
            EXPECT_TRUE(QFileInfo(journaal).isSymLink()) << "the link is gone";
            EXPECT_EQ(QFileInfo(journaal).symLinkTarget(), naar);
            EXPECT_EQ(inhoud(eigen), eigenInhoud);
            EXPECT_FALSE(QFileInfo::exists(nergens));

            ::unlink(QFile::encodeName(journaal).constData());
            programma = QStringLiteral(KASTREL_EXE);
            extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
            const Afloop b = converteer("ing-nl.csv");
            EXPECT_EQ(b.exitCode, 0) << b.fout.toStdString();
            // A refused run handed out no number.
            EXPECT_EQ(nummers(inhoud(doel())), QList<int>{volgend++});
            QFile::remove(doel());
        }
    }
}

// A target that is a link is written through it: the link stays and the file it names is the
// statement.
TEST_F(EndToEndTest, ATargetThatIsALinkStaysALink) {
    const QString echt = doel("echt.sta");
    ASSERT_TRUE(QFile(echt).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(echt, doel()));
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    EXPECT_TRUE(QFileInfo(doel()).isSymLink());
    EXPECT_TRUE(inhoud(echt).contains(":28C:"));
}

// The reasons a batch run takes from the program's texts come in Dutch and English, whatever the
// interface language stored in the settings; the interface language itself is not among them.
TEST_F(EndToEndTest, TextReasonsOfABatchRunAreDutchAndEnglishInEveryInterfaceLanguage) {
    struct Reden {
        const char* geval;
        const char* bron;
        QString extra;
        int exitCode;
        const char* nlEn;  // one line, the language mark between the two
        const char* de;    // the same text in German: never shown
        const char* fr;
    };
    const Reden redenen[] = {
        {"PayPal without bankacc", "paypal-nl.csv", QStringLiteral(",bankcur=EUR"), 3,
         "Een PayPal-export vraagt in batch om bankacc en bankcur; het inlezen is gestopt. / A PayPal export in batch "
         "mode needs bankacc and bankcur; the import has stopped.",
         "Ein PayPal-Export braucht", "Un export PayPal"},
        {"file not recognised", "geen-bank.csv", {}, 3, "Het bestand is niet herkend / The file was not recognised",
         "Die Datei wurde nicht erkannt", "Le fichier n'a pas été reconnu"},
        {"statement not written", "ing-nl.csv",
         QStringLiteral(",targetfile=%1").arg(werk.filePath(QStringLiteral("geen/map/a.sta"))), 4,
         "Het afschrift is niet (volledig) geschreven. Controleer of het bestand niet in een ander programma geopend is "
         "en of u in deze map mag schrijven. / The statement was not (completely) written. Check that the file is not "
         "open in another program and that you may write to this folder.",
         "Der Kontoauszug wurde nicht", "Le relevé n'a pas été écrit"},
    };
    for (const char* taal : {"NL", "EN", "DE", "FR"}) {
        for (const Reden& r : redenen) {
            SCOPED_TRACE(std::string(taal) + " " + r.geval);
            QDir(instellingen()).removeRecursively();
            schrijfIni(QByteArray("[Algemeen]\r\nTAAL=") + taal + "\r\n");
            const Afloop a = converteer(r.bron, r.extra);
            EXPECT_EQ(a.exitCode, r.exitCode) << a.fout.toStdString();
            EXPECT_TRUE(a.fout.split(u'\n').contains(QString::fromUtf8(r.nlEn))) << a.fout.toStdString();
            EXPECT_FALSE(a.fout.contains(QString::fromUtf8(r.de))) << a.fout.toStdString();
            EXPECT_FALSE(a.fout.contains(QString::fromUtf8(r.fr))) << a.fout.toStdString();
        }
    }
}

// Batch output keeps its line breaks: the usage text is one line per form of the call, not one line
// with " / " where its lines end.
TEST_F(EndToEndTest, TheUsageTextKeepsItsLines) {
    const Afloop a = kastrel({QStringLiteral("-x")});
    EXPECT_EQ(a.exitCode, 1);
    const QStringList regels = a.fout.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(regels.size(), 3) << a.fout.toStdString();
    EXPECT_TRUE(regels[0].startsWith(QStringLiteral("Gebruik / usage: kastrel "))) << regels[0].toStdString();
    EXPECT_TRUE(regels[1].trimmed().startsWith(QStringLiteral("kastrel -I <klantmap>"))) << regels[1].toStdString();
    EXPECT_TRUE(regels[2].trimmed().startsWith(QStringLiteral("kastrel -e sourcefile="))) << regels[2].toStdString();
    for (const QString& r : regels) {
        EXPECT_FALSE(r.endsWith(QStringLiteral(" / "))) << r.toStdString();
        EXPECT_LE(r.size(), 140) << r.toStdString();
    }
}

// A path or a value holding a control character is named with it written out: it reads as one name
// on one line, never as two folders or as the English half of the message.
TEST_F(EndToEndTest, ControlCharactersOfPathsAndValuesAreWrittenOut) {
    struct Geval {
        const char* geval;
        QString items;
        int exitCode;
        QString regel;  // the whole line of the reason
    };
    const QString map = werk.path();
    const Geval gevallen[] = {
        {"newline in the source", QStringLiteral("sourcefile=%1/weg\n/ The source.csv,targetfile=%2").arg(map, doel()),
         2, QStringLiteral("Het bronbestand %1/weg\\n/ The source.csv bestaat niet. / The source file %1/weg\\n/ The "
                           "source.csv does not exist.").arg(map)},
        {"tab and escape in the source",
         QStringLiteral("sourcefile=%1/a\tb\x1b[31m.csv,targetfile=%2").arg(map, doel()), 2,
         QStringLiteral("Het bronbestand %1/a\\tb\\x1b[31m.csv bestaat niet. / The source file %1/a\\tb\\x1b[31m.csv does "
                        "not exist.").arg(map)},
        {"carriage return in the currency",
         QStringLiteral("sourcefile=%1,targetfile=%2,bankcur=E\rR").arg(fixture("ing-nl.csv"), doel()), 1,
         QStringLiteral("bankcur=E\\rR is geen valutacode van drie letters (zoals EUR). / bankcur=E\\rR is no "
                        "three-letter currency code (such as EUR).")},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.geval);
        const Afloop a = batch(g.items);
        EXPECT_EQ(a.exitCode, g.exitCode) << a.fout.toStdString();
        EXPECT_EQ(a.fout, g.regel + u'\n');
    }
}

namespace {

// The statement number of the first statement in an MT940 file, as written there.
QString nummerTekst(const QByteArray& mt940) {
    for (const QByteArray& regel : mt940.split('\n'))
        if (regel.startsWith(":28C:")) return QString::fromLatin1(regel.mid(5).trimmed().split('/').first());
    return {};
}

// The names in a folder that hold ".tmp" after their first character.
QStringList tijdelijk(const QString& map) {
    return QDir(map).entryList({QStringLiteral("*.tmp*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

constexpr uid_t kNiemand = 65534;

}  // namespace

// A committed statement whose folder is out of sight at a start (renamed away, a link that now leads
// elsewhere) stays recorded:
// every start names it with its number, target and folder and ends with exit 7, and its file is not
// touched. Once the folder is back, the next start puts it in place, and the numbers go on after it.
TEST_F(EndToEndTest, AStatementWhoseFolderIsOutOfSightWaitsForIt) {
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    const QString map = werk.filePath(QStringLiteral("uit"));
    const QString weg = werk.filePath(QStringLiteral("uit-weg"));
    const QString anders = werk.filePath(QStringLiteral("anders"));
    const QString doelPad = QDir(map).filePath(QStringLiteral("afschrift.sta"));
    const struct {
        const char* naam;
        std::function<bool()> verberg;
        std::function<bool()> terug;
    } gevallen[] = {
        {"renamed away", [&] { return QDir().rename(map, weg); }, [&] { return QDir().rename(weg, map); }},
        {"a link to another folder",
         [&] { return QDir().rename(map, weg) && QDir().mkpath(anders) && QFile::link(anders, map); },
         [&] { return QFile::remove(map) && QDir().rename(weg, map); }},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QDir(instellingen()).removeRecursively();
        QDir(map).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(map));
        openInstellingen();
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("100")));
        programma = QStringLiteral(KASTREL_STORING_EXE);
        extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voor-hernoemen:faal"));
        const Afloop een = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doelPad));
        extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
        programma = QStringLiteral(KASTREL_EXE);
        ASSERT_EQ(een.exitCode, 7) << een.fout.toStdString();
        const QStringList w = wachtend(map);
        ASSERT_EQ(w.size(), 1);
        const QByteArray afschrift = inhoud(QDir(map).filePath(w[0]));
        const QString nummer = nummerTekst(afschrift);
        ASSERT_EQ(nummers(afschrift), QList<int>{100});

        ASSERT_TRUE(g.verberg());
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            const QString elders = doel("elders.sta");
            const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), elders));
            EXPECT_EQ(a.exitCode, 7) << a.fout.toStdString();
            EXPECT_EQ(nummers(inhoud(elders)), QList<int>{101 + run}) << "the run's own statement is written";
            for (const QString& deel : {QStringLiteral("Afschrift %1 voor %2").arg(nummer, QDir::toNativeSeparators(doelPad)),
                                        QStringLiteral("Statement %1 for %2").arg(nummer, QDir::toNativeSeparators(doelPad)),
                                        QStringLiteral("de map %1 is er niet").arg(QDir::toNativeSeparators(map)),
                                        QDir::toNativeSeparators(QDir(map).filePath(w[0]))})
                EXPECT_TRUE(a.fout.contains(deel)) << deel.toStdString() << "\n" << a.fout.toStdString();
            EXPECT_EQ(inhoud(QDir(weg).filePath(w[0])), afschrift);
            EXPECT_FALSE(QFile::exists(QDir(weg).filePath(QStringLiteral("afschrift.sta"))));
        }

        ASSERT_TRUE(g.terug());
        const Afloop terug = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("terug.sta")));
        EXPECT_EQ(terug.exitCode, 0) << terug.fout.toStdString();
        EXPECT_FALSE(terug.fout.contains(QStringLiteral("is er niet"))) << terug.fout.toStdString();
        EXPECT_EQ(inhoud(doelPad), afschrift);
        EXPECT_TRUE(wachtend(map).isEmpty()) << wachtend(map).join(u' ').toStdString();
        EXPECT_EQ(nummers(inhoud(doel("terug.sta"))), QList<int>{103});
        const Afloop daarna = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("daarna.sta")));
        EXPECT_EQ(daarna.exitCode, 0) << daarna.fout.toStdString();
        EXPECT_EQ(inhoud(doelPad), afschrift);
        for (const char* naam : {"elders.sta", "terug.sta", "daarna.sta"}) QFile::remove(doel(naam));
        QDir(anders).removeRecursively();
    }
}

// A committed statement whose pending file is gone from its folder (moved aside, removed) while the
// folder is there cannot be placed any more: the next start names it once, with its number and its
// target, ends with exit 7 and forgets it; the start after that says nothing of it. A file moved
// aside keeps every byte. A statement placed in the usual way is never named so.
TEST_F(EndToEndTest, AStatementWhosePendingFileIsGoneIsNamedOnceAndForgotten) {
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    const QString opzij = werk.filePath(QStringLiteral("opzij"));
    ASSERT_TRUE(QDir().mkpath(opzij));
    for (const bool verplaatst : {true, false}) {
        SCOPED_TRACE(verplaatst ? "moved aside" : "removed");
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        openInstellingen();
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("100")));
        // A statement placed as usual: its record goes with its rename.
        ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
        programma = QStringLiteral(KASTREL_STORING_EXE);
        extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voor-hernoemen:faal"));
        const Afloop een = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("b.sta")));
        extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
        programma = QStringLiteral(KASTREL_EXE);
        ASSERT_EQ(een.exitCode, 7) << een.fout.toStdString();
        const QStringList w = wachtend(werk.path());
        ASSERT_EQ(w.size(), 1);
        const QByteArray afschrift = inhoud(werk.filePath(w[0]));
        ASSERT_EQ(nummers(afschrift), QList<int>{101});
        if (verplaatst) {
            ASSERT_TRUE(QFile::rename(werk.filePath(w[0]), QDir(opzij).filePath(w[0])));
        } else {
            ASSERT_TRUE(QFile::remove(werk.filePath(w[0])));
        }

        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("c.sta")));
        EXPECT_EQ(a.exitCode, 7) << a.fout.toStdString();
        for (const QString& deel :
             {QStringLiteral("Afschrift %1 voor %2").arg(nummerTekst(afschrift), QDir::toNativeSeparators(doel("b.sta"))),
              QStringLiteral("wordt vergeten"), QStringLiteral("is forgotten"),
              QDir::toNativeSeparators(werk.filePath(w[0]))})
            EXPECT_TRUE(a.fout.contains(deel)) << deel.toStdString() << "\n" << a.fout.toStdString();
        EXPECT_FALSE(a.fout.contains(QDir::toNativeSeparators(doel()))) << "a placed statement is named";
        EXPECT_EQ(nummers(inhoud(doel("c.sta"))), QList<int>{102});
        if (verplaatst) EXPECT_EQ(inhoud(QDir(opzij).filePath(w[0])), afschrift);
        EXPECT_FALSE(QFile::exists(doel("b.sta")));

        const Afloop b = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("d.sta")));
        EXPECT_EQ(b.exitCode, 0) << b.fout.toStdString();
        EXPECT_FALSE(b.fout.contains(QStringLiteral("vergeten"))) << b.fout.toStdString();
        EXPECT_EQ(nummers(inhoud(doel("d.sta"))), QList<int>{103});
        for (const char* naam : {"c.sta", "d.sta"}) QFile::remove(doel(naam));
        QDir(opzij).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(opzij));
    }
}

namespace {

// Whether `uitvoer` holds message `nummer` in Dutch and in English, each half whole: its text with
// anything in the place of each placeholder.
bool noemt(const QString& uitvoer, int nummer) {
    static const QMap<int, QStringList> teksten = [] {
        QMap<int, QStringList> uit;
        QFile f(QStringLiteral(KASTREL_LANGUAGE_TSV));
        if (!f.open(QIODevice::ReadOnly)) return uit;
        for (const QByteArray& regel : f.readAll().split('\n')) {
            const QStringList delen = QString::fromUtf8(regel).split(u'\t');
            if (delen.size() >= 3) uit.insert(delen[0].toInt(), {delen[1], delen[2]});
        }
        return uit;
    }();
    if (!teksten.contains(nummer)) {
        ADD_FAILURE() << "no text " << nummer;
        return false;
    }
    static const QRegularExpression plaats(QStringLiteral("\\[[A-Z]+\\]"));
    for (const QString& sjabloon : teksten[nummer]) {
        QString patroon;
        qsizetype van = 0;
        for (const QRegularExpressionMatch& m : plaats.globalMatch(sjabloon)) {
            patroon += QRegularExpression::escape(sjabloon.mid(van, m.capturedStart() - van)) + QStringLiteral(".*?");
            van = m.capturedEnd();
        }
        patroon += QRegularExpression::escape(sjabloon.mid(van));
        if (!QRegularExpression(patroon).match(uitvoer).hasMatch()) return false;
    }
    return true;
}

// The messages a start gives about the statements of earlier runs.
constexpr int kPublicatieMeldingen[] = {350,  351,  353,  354,  355,  357,  1240, 1241, 1242, 1243, 1280,
                                        1281, 1282, 1283, 1284, 1285, 1330, 1332, 1333, 1334, 1335};

}  // namespace

// A statement committed by one run and not put in place (its rename failed) meets a change of its
// world before the next run, and again the world set right before the run after that. Each row
// gives, for both runs, the exit, the message about the statement, where the statement stands and
// the number of the run's own statement: a statement is forgotten only when its folder can be looked
// at and does not hold it, is never put over a file it did not see, and a run that leaves it out of
// place ends with exit 7. The runs are an ordinary user's where root can run the program as one.
TEST_F(EndToEndTest, AWaitingStatementMeetsEachChangeOfItsWorld) {
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    const bool root = ::geteuid() == 0;
    bool alsNiemand = false;
    if (root) {
        const pid_t proef = ::fork();
        if (proef == 0)
            ::_exit(::setgid(kNiemand) == 0 && ::setuid(kNiemand) == 0 && ::access(KASTREL_EXE, X_OK) == 0 &&
                            ::access(KASTREL_STORING_EXE, X_OK) == 0
                        ? 0
                        : 1);
        int status = 0;
        alsNiemand = proef > 0 && ::waitpid(proef, &status, 0) == proef && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Rights of a folder bind the runs only when they are not root's.
    const bool rechtenGelden = !root || alsNiemand;
    const auto vanDeRun = [&](const QString& pad) {
        return !alsNiemand || ::chown(QFile::encodeName(pad).constData(), kNiemand, kNiemand) == 0;
    };
    if (alsNiemand) {
        ASSERT_EQ(::chmod(QFile::encodeName(werk.path()).constData(), 0711), 0);
        ASSERT_TRUE(vanDeRun(runtime()));
        kind = [] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNiemand) != 0 || ::setuid(kNiemand) != 0) ::_exit(99);
        };
    }
    // The runs' own folder, where they may rename the statement's folder.
    const QString plek = werk.filePath(QStringLiteral("plek"));
    ASSERT_TRUE(QDir().mkpath(plek));
    ASSERT_TRUE(vanDeRun(plek));
    const QString map = QDir(plek).filePath(QStringLiteral("uit"));
    const QString weg = map + QStringLiteral("-weg");
    const QString link = QDir(plek).filePath(QStringLiteral("koppeling"));
    const QString elders = QDir(plek).filePath(QStringLiteral("elders"));
    const QString ander = QDir(plek).filePath(QStringLiteral("ander"));
    const QString doelPad = QDir(map).filePath(QStringLiteral("afschrift.sta"));
    // The settings as the runs find them: statement numbers from 100 on, the runs' own files.
    const auto zetInstellingen = [&] {
        openInstellingen();
        if (!Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")) ||
            !Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("100")))
            return false;
        for (const QString& f : QDir(instellingen()).entryList(QDir::Files | QDir::Hidden))
            if (!vanDeRun(QDir(instellingen()).filePath(f))) return false;
        return true;
    };
    const QByteArray eigen = "een bestand van de gebruiker\r\n";
    QByteArray vreemd;  // what another hand put under the target: it stays there
    QByteArray ersatz;  // what another hand put under the pending name: it stays there
    QString wachtNaam;      // the pending file of the first run
    QByteArray statement;  // and its bytes
    const QString journaal = QDir(instellingen()).filePath(QStringLiteral("kastrel.journal"));
    QByteArray journaalInhoud;
    // A statement of the runs under the target before the first run: the first run's commit sees it.
    const auto eerder = [&] {
        const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doelPad));
        return a.exitCode == 0 && !inhoud(doelPad).isEmpty();
    };
    // Writes `bytes` under `pad` as a new file of the runs' (another inode), or in place.
    const auto schrijf = [&](const QString& pad, const QByteArray& bytes, bool opDePlek) {
        const QString nieuw = opDePlek ? pad : pad + QStringLiteral(".nieuw");
        QFile f(nieuw);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return false;
        f.close();
        return vanDeRun(nieuw) && (opDePlek || ::rename(QFile::encodeName(nieuw).constData(), QFile::encodeName(pad).constData()) == 0);
    };
    QStringList koppelingen;  // file systems mounted by the row, the last on top
    const auto koppel = [&](const QString& pad) {
        const QByteArray opties = alsNiemand ? QByteArray("mode=0700,uid=65534,gid=65534") : QByteArray("mode=0700");
        if (::mount("kastrel-test", QFile::encodeName(pad).constData(), "tmpfs", 0, opties.constData()) != 0) return false;
        koppelingen << pad;
        return true;
    };
    const auto ontkoppel = [&] {
        return !koppelingen.isEmpty() && ::umount(QFile::encodeName(koppelingen.takeLast()).constData()) == 0;
    };
    const auto chmodMap = [&](int modus) { return ::chmod(QFile::encodeName(map).constData(), mode_t(modus)) == 0; };
    // The records as an earlier version wrote them: the digest of the pending file and of what stands under
    // the target (nothing changed since the commit) in that version's form, each noted in today's form first.
    const auto naarVorm = [&](const std::function<QString(const QByteArray&)>& eerdereNoot) {
        const auto vorm = [&](const QString& pad, const QString& noot) -> std::optional<QString> {
            if (noot.isEmpty() || noot == u"?") return noot;
            QFile f(pad);
            if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
            const QByteArray bytes = f.readAll();
            if (noot.toLatin1() != xxh3Noot(bytes)) return std::nullopt;
            return eerdereNoot(bytes);
        };
        {
            SqlDb db = Conversie::OpenDatabase();
            SqlStatement q = db.prepare("SELECT rowid, Wachtend, Doel, Inhoud, OnderInhoud FROM Publicatie");
            SqlStatement zet = db.prepare("UPDATE Publicatie SET Inhoud = ?, OnderInhoud = ? WHERE rowid = ?");
            int gezet = 0;
            while (q.next()) {
                const std::optional<QString> zelf = vorm(q.text(1), q.text(3));
                const std::optional<QString> onder = vorm(q.text(2), q.text(4));
                if (!zelf || !onder) return false;
                zet.bind(1, *zelf).bind(2, *onder).bindInt64(3, q.int64(0)).run();
                zet.reset();
                ++gezet;
            }
            if (gezet == 0) return false;
        }
        for (const QString& f : QDir(instellingen()).entryList(QDir::Files | QDir::Hidden))
            if (!vanDeRun(QDir(instellingen()).filePath(f))) return false;
        return true;
    };
    // The bare SHA-256 hex of the first records, and the BLAKE2b-256 after its name of the next.
    const auto naarSha256 = [&] {
        return naarVorm([](const QByteArray& b) {
            return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
        });
    };
    const auto naarBlake2b = [&] {
        return naarVorm([](const QByteArray& b) {
            return QString::fromLatin1("blake2b-256:" + QCryptographicHash::hash(b, QCryptographicHash::Blake2b_256).toHex());
        });
    };

    // Where the statement of the first run stands after a run.
    enum class Plek {
        Wacht,      // under its pending name, wherever its folder is; not under its target
        Geplaatst,  // under its target, no pending file left
        Apart,      // under its ".ouder-" name beside its target; the target keeps what another hand put there
        Ander,      // its pending name holds what another hand put there, left as it is; not under its target
    };
    struct Verwacht {
        int exit;
        int melding;  // the one message about the statement; 0 for none
        Plek plek;
        int volgende;  // the run's own statement: this many after the first one
    };
    struct Rij {
        const char* naam;
        const char* nodig;              // why the row cannot run here; nullptr when it can
        std::function<bool()> voor;     // before the first run
        const char* storing;            // the fault of the first run
        QString doel;                   // the first run's target
        std::function<bool()> verander;
        QString tweedeDoel;             // the second run's own target; "" for one of its own
        Verwacht na;
        std::function<bool()> herstel;
        Verwacht terug;
        bool doelFaalt = false;  // the first look at the target in the run after the change fails (EIO)
    };
    const auto niets = [] { return true; };
    const char* geenRechten = rechtenGelden ? nullptr : "the runs are root's here: folder rights do not bind them";
    const char* geenKoppeling = root ? nullptr : "mounting a file system needs root";
    const Rij rijen[] = {
        {"folder renamed away", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] { return QDir().rename(map, weg); }, {}, {7, 1240, Plek::Wacht, 1},
         [&] { return QDir().rename(weg, map); }, {0, 0, Plek::Geplaatst, 2}},
        {"folder not searchable", geenRechten, niets, "voor-hernoemen:faal", doelPad, [&] { return chmodMap(0); }, {},
         {7, 1280, Plek::Wacht, 1}, [&] { return chmodMap(0700); }, {0, 0, Plek::Geplaatst, 2}},
        {"another file system at the path", geenKoppeling, [&] { return koppel(map); }, "voor-hernoemen:faal", doelPad,
         [&] { return koppel(map); }, {}, {7, 1282, Plek::Wacht, 1}, ontkoppel, {0, 0, Plek::Geplaatst, 2}},
        {"folder moved away between commit and rename", nullptr, niets, "voor-hernoemen:verplaats", doelPad, niets, {},
         {7, 1240, Plek::Wacht, 1}, [&] { return QDir().rename(weg, map); }, {0, 0, Plek::Geplaatst, 2}},
        {"folder recreated empty", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] { return QDir().rename(map, weg) && QDir().mkdir(map) && vanDeRun(map); }, {}, {7, 1284, Plek::Wacht, 1},
         [&] { return QDir().rmdir(map) && QDir().rename(weg, map); }, {0, 0, Plek::Wacht, 2}},
        {"a user's file at the target", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] {
             vreemd = eigen;
             QFile f(doelPad);
             return f.open(QIODevice::WriteOnly) && f.write(eigen) == eigen.size();
         },
         {}, {0, 1330, Plek::Apart, 1}, niets, {0, 0, Plek::Apart, 2}},
        {"another settings folder's statement at the target", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] {
             if (!QDir().mkpath(ander) || !vanDeRun(ander)) return false;
             {
                 // Statement 500 of another settings folder.
                 Conversie::ZetDatabaseSleutel(ander);
                 if (!Conversie::MaakDatabase() ||
                     !Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")) ||
                     !Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("500")))
                     return false;
                 for (const QString& f : QDir(ander).entryList(QDir::Files | QDir::Hidden))
                     if (!vanDeRun(QDir(ander).filePath(f))) return false;
                 openInstellingen();
             }
             extraOmgeving.insert(QStringLiteral("KASTREL_SETTINGS_DIR"), ander);
             const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doelPad));
             extraOmgeving.remove(QStringLiteral("KASTREL_SETTINGS_DIR"));
             vreemd = inhoud(doelPad);
             return a.exitCode == 0 && nummers(vreemd) == QList<int>{500};
         },
         {}, {0, 1330, Plek::Apart, 1}, niets, {0, 0, Plek::Apart, 2}},
        {"the folder through a link and through its real path", nullptr, [&] { return QFile::link(map, link); },
         "voor-hernoemen:faal", QDir(link).filePath(QStringLiteral("afschrift.sta")), [&] { return QFile::remove(link); },
         doelPad, {7, 1240, Plek::Wacht, 1},
         [&] {
             vreemd = inhoud(doelPad);
             return QFile::link(map, link);
         },
         {0, 353, Plek::Apart, 2}},
        {"a record of the previous table form", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] {
             {
                 SqlDb db = Conversie::OpenDatabase();
                 db.exec("CREATE TABLE Oud AS SELECT Wachtend, Doel FROM Publicatie");
                 db.exec("DROP TABLE Publicatie");
                 db.exec("ALTER TABLE Oud RENAME TO Publicatie");
             }
             for (const QString& f : QDir(instellingen()).entryList(QDir::Files | QDir::Hidden))
                 if (!vanDeRun(QDir(instellingen()).filePath(f))) return false;
             return QDir().rename(map, weg);
         },
         {}, {7, 1241, Plek::Wacht, 1}, [&] { return QDir().rename(weg, map); }, {0, 0, Plek::Geplaatst, 2}},
        {"the folder read-only", geenRechten, niets, "voor-hernoemen:faal", doelPad, [&] { return chmodMap(0500); }, {},
         {7, 350, Plek::Wacht, 1}, [&] { return chmodMap(0700); }, {0, 0, Plek::Geplaatst, 2}},
        // The bookkeeper runs the same command again: the start places the statement, and the run
        // keeps it under its own name before its own takes the target.
        {"the same command again", nullptr, niets, "voor-hernoemen:faal", doelPad, niets, doelPad,
         {0, 353, Plek::Apart, 1}, niets, {0, 0, Plek::Apart, 2}},
        {"the same command again through a second path of the folder", nullptr, [&] { return QFile::link(map, link); },
         "voor-hernoemen:faal", doelPad, niets, QDir(link).filePath(QStringLiteral("afschrift.sta")),
         {0, 353, Plek::Apart, 1}, niets, {0, 0, Plek::Apart, 2}},
        {"the target replaced by an identical copy", nullptr, eerder, "voor-hernoemen:faal", doelPad,
         [&] { return schrijf(doelPad, inhoud(doelPad), false); }, {}, {0, 0, Plek::Geplaatst, 1}, niets,
         {0, 0, Plek::Geplaatst, 2}},
        // A record noted without the bytes (the last version's) goes by the identity it noted.
        {"a record without bytes, the target replaced by an identical copy", nullptr, eerder, "voor-hernoemen:faal",
         doelPad,
         [&] {
             {
                 SqlDb db = Conversie::OpenDatabase();
                 db.exec("UPDATE Publicatie SET Inhoud = NULL, OnderInhoud = NULL");
             }
             for (const QString& f : QDir(instellingen()).entryList(QDir::Files | QDir::Hidden))
                 if (!vanDeRun(QDir(instellingen()).filePath(f))) return false;
             vreemd = inhoud(doelPad);
             return schrijf(doelPad, vreemd, false);
         },
         {}, {0, 1330, Plek::Apart, 1}, niets, {0, 0, Plek::Apart, 2}},
        {"the share mounted again under another device", geenKoppeling, [&] { return koppel(map) && eerder(); },
         "voor-hernoemen:faal", doelPad,
         [&] {
             // What the share holds, out and back in: the same names and bytes on another device.
             QMap<QString, QByteArray> bestanden;
             for (const QString& f : QDir(map).entryList(QDir::Files | QDir::Hidden)) bestanden.insert(f, inhoud(QDir(map).filePath(f)));
             struct stat voor {};
             if (::stat(QFile::encodeName(map).constData(), &voor) != 0 || !ontkoppel()) return false;
             // The freed device number goes to another mount for a moment: the share gets a new one.
             const QString bezet = werk.filePath(QStringLiteral("bezet"));
             if (!QDir().mkpath(bezet) || !koppel(bezet) || !koppel(map)) return false;
             koppelingen.removeAll(bezet);
             if (::umount(QFile::encodeName(bezet).constData()) != 0) return false;
             struct stat na {};
             if (::stat(QFile::encodeName(map).constData(), &na) != 0 || na.st_dev == voor.st_dev) return false;
             for (auto it = bestanden.cbegin(); it != bestanden.cend(); ++it)
                 if (!schrijf(QDir(map).filePath(it.key()), it.value(), true)) return false;
             return true;
         },
         {}, {0, 0, Plek::Geplaatst, 1}, niets, {0, 0, Plek::Geplaatst, 2}},
        {"a user's new file at the target, written over the one there", nullptr, eerder, "voor-hernoemen:faal", doelPad,
         [&] {
             vreemd = eigen;
             return schrijf(doelPad, eigen, true);
         },
         {}, {0, 1330, Plek::Apart, 1}, niets, {0, 0, Plek::Apart, 2}},
        {"a pending file whose bytes were replaced", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] {
             ersatz = eigen;
             return schrijf(QDir(map).filePath(wachtNaam), eigen, false);
         },
         {}, {7, 1334, Plek::Ander, 1},
         [&] {
             ersatz.clear();
             return schrijf(QDir(map).filePath(wachtNaam), statement, false);
         },
         {0, 0, Plek::Geplaatst, 2}},
        // What a record notes of the bytes is their XXH3-128 in lowercase hex, after its name.
        {"the record notes the statement's XXH3-128", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] {
             SqlDb db = Conversie::OpenDatabase();
             SqlStatement q = db.prepare("SELECT Inhoud FROM Publicatie");
             const QByteArray verwacht = xxh3Noot(inhoud(QDir(map).filePath(wachtNaam)));
             bool gezien = false;
             while (q.next()) gezien = gezien || q.text(0).toLatin1() == verwacht;
             return gezien;
         },
         {}, {0, 0, Plek::Geplaatst, 1}, niets, {0, 0, Plek::Geplaatst, 2}},
        // A record of an earlier version notes the bare SHA-256 of the statement and of what stood under its
        // target: the start reads the bytes that way.
        {"a record with SHA-256, the target replaced by an identical copy", nullptr, eerder, "voor-hernoemen:faal",
         doelPad, [&] { return naarSha256() && schrijf(doelPad, inhoud(doelPad), false); }, {},
         {0, 0, Plek::Geplaatst, 1}, niets, {0, 0, Plek::Geplaatst, 2}},
        {"a record with SHA-256, a user's new file at the target", nullptr, eerder, "voor-hernoemen:faal", doelPad,
         [&] {
             vreemd = eigen;
             return naarSha256() && schrijf(doelPad, eigen, true);
         },
         {}, {0, 1330, Plek::Apart, 1}, niets, {0, 0, Plek::Apart, 2}},
        {"a record with SHA-256, a pending file whose bytes were replaced", nullptr, niets, "voor-hernoemen:faal",
         doelPad,
         [&] {
             ersatz = eigen;
             return naarSha256() && schrijf(QDir(map).filePath(wachtNaam), eigen, false);
         },
         {}, {7, 1334, Plek::Ander, 1},
         [&] {
             ersatz.clear();
             return schrijf(QDir(map).filePath(wachtNaam), statement, false);
         },
         {0, 0, Plek::Geplaatst, 2}},
        // The same for a record of the version after it, which noted BLAKE2b-256 after its name.
        {"a record with BLAKE2b-256, the target replaced by an identical copy", nullptr, eerder, "voor-hernoemen:faal",
         doelPad, [&] { return naarBlake2b() && schrijf(doelPad, inhoud(doelPad), false); }, {},
         {0, 0, Plek::Geplaatst, 1}, niets, {0, 0, Plek::Geplaatst, 2}},
        {"a record with BLAKE2b-256, a user's new file at the target", nullptr, eerder, "voor-hernoemen:faal", doelPad,
         [&] {
             vreemd = eigen;
             return naarBlake2b() && schrijf(doelPad, eigen, true);
         },
         {}, {0, 1330, Plek::Apart, 1}, niets, {0, 0, Plek::Apart, 2}},
        {"a record with BLAKE2b-256, a pending file whose bytes were replaced", nullptr, niets, "voor-hernoemen:faal",
         doelPad,
         [&] {
             ersatz = eigen;
             return naarBlake2b() && schrijf(QDir(map).filePath(wachtNaam), eigen, false);
         },
         {}, {7, 1334, Plek::Ander, 1},
         [&] {
             ersatz.clear();
             return schrijf(QDir(map).filePath(wachtNaam), statement, false);
         },
         {0, 0, Plek::Geplaatst, 2}},
        {"the journal removed while the statement waits", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] { return QFile::remove(journaal); }, {}, {0, 0, Plek::Geplaatst, 1}, niets, {0, 0, Plek::Geplaatst, 2}},
        {"the journal removed and the pending file copied", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] {
             journaalInhoud = inhoud(journaal);
             return !journaalInhoud.isEmpty() && QFile::remove(journaal) &&
                    schrijf(QDir(map).filePath(wachtNaam), statement, false);
         },
         {}, {7, 357, Plek::Wacht, 1}, [&] { return schrijf(journaal, journaalInhoud, false); },
         {0, 0, Plek::Geplaatst, 2}},
        // A user copied the pending file to its target: it is placed there without a word, once.
        {"a copy of the pending file at the target", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] { return schrijf(doelPad, statement, false); }, {}, {0, 0, Plek::Geplaatst, 1}, niets,
         {0, 0, Plek::Geplaatst, 2}},
        {"one look at the target that fails", nullptr, niets, "voor-hernoemen:faal", doelPad,
         [&] {
             vreemd = eigen;
             return schrijf(doelPad, eigen, false);
         },
         {}, {7, 1332, Plek::Wacht, 1}, niets, {0, 1330, Plek::Apart, 2}, true},
    };
    for (const Rij& r : rijen) {
        SCOPED_TRACE(r.naam);
        if (r.nodig) {
            std::cout << "[ SKIPPED  ] " << r.naam << ": " << r.nodig << std::endl;
            continue;
        }
        vreemd.clear();
        ersatz.clear();
        journaalInhoud.clear();
        for (const QString& pad : {instellingen(), map, weg, elders, ander}) QDir(pad).removeRecursively();
        QFile::remove(link);
        for (const QString& pad : {instellingen(), map, elders}) {
            ASSERT_TRUE(QDir().mkpath(pad));
            ASSERT_TRUE(vanDeRun(pad));
        }
        ASSERT_TRUE(zetInstellingen());
        if (!r.voor()) {
            if (QByteArray(r.naam) == "another file system at the path") {
                std::cout << "[ SKIPPED  ] " << r.naam << ": a file system cannot be mounted here" << std::endl;
                continue;
            }
            FAIL() << "the row's setting up failed";
        }

        programma = QStringLiteral(KASTREL_STORING_EXE);
        extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QString::fromLatin1(r.storing));
        extraOmgeving.insert(QStringLiteral("KASTREL_STORING_MAP"), map);
        const Afloop een = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), r.doel));
        extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
        extraOmgeving.remove(QStringLiteral("KASTREL_STORING_MAP"));
        programma = QStringLiteral(KASTREL_EXE);
        ASSERT_EQ(een.exitCode, 7) << een.fout.toStdString();
        EXPECT_TRUE(noemt(een.fout, 350)) << een.fout.toStdString();
        const QString bij = QFileInfo::exists(map) ? map : weg;
        const QStringList w = wachtend(bij);
        ASSERT_EQ(w.size(), 1) << een.fout.toStdString();
        const QByteArray afschrift = inhoud(QDir(bij).filePath(w[0]));
        ASSERT_EQ(nummers(afschrift).size(), 1);
        const int eerste = nummers(afschrift)[0];
        wachtNaam = w[0];
        statement = afschrift;
        const QString bewaar =
            QDir(map).filePath(QStringLiteral("afschrift.ouder-%1.sta").arg(w[0].section(u'.', -2, -2)));

        ASSERT_TRUE(r.verander());
        int run = 0;
        for (const Verwacht* v : {&r.na, &r.terug}) {
            SCOPED_TRACE(++run == 1 ? "after the change" : "after the world is set right");
            if (run == 2) ASSERT_TRUE(r.herstel());
            const QString eigenDoel = run == 1 && !r.tweedeDoel.isEmpty()
                                          ? r.tweedeDoel
                                          : QDir(elders).filePath(QStringLiteral("run%1.sta").arg(run));
            const QString opdracht = QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), eigenDoel);
            Afloop a;
            if (run == 1 && r.doelFaalt) {
                // One I/O error, on the first look at the target: the start's.
                const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
                if (strace.isEmpty()) {
                    std::cout << "[ SKIPPED  ] " << r.naam << ": no strace here" << std::endl;
                    break;
                }
                programma = strace;
                extraOmgeving.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
                a = kastrel({QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                             QStringLiteral("-P"), doelPad, QStringLiteral("-e"),
                             QStringLiteral("trace=lstat,newfstatat,statx"), QStringLiteral("-e"),
                             QStringLiteral("inject=lstat,newfstatat,statx:error=EIO:when=1"), QStringLiteral(KASTREL_EXE),
                             QStringLiteral("-e"), opdracht});
                extraOmgeving.remove(QStringLiteral("ASAN_OPTIONS"));
                programma = QStringLiteral(KASTREL_EXE);
            } else {
                a = batch(opdracht);
            }
            EXPECT_EQ(a.exitCode, v->exit) << a.fout.toStdString();
            EXPECT_EQ(nummers(inhoud(eigenDoel)), QList<int>{eerste + v->volgende}) << a.fout.toStdString();
            for (const int m : kPublicatieMeldingen)
                EXPECT_EQ(noemt(a.fout, m), m == v->melding) << "message " << m << "\n" << a.fout.toStdString();
            // Where the first run's statement stands; a pending file hidden under a file system is not looked for.
            const QString nu = QFileInfo::exists(QDir(map).filePath(w[0])) ? map : weg;
            switch (v->plek) {
                case Plek::Wacht:
                    if (koppelingen.size() < 2) EXPECT_EQ(inhoud(QDir(nu).filePath(w[0])), afschrift);
                    EXPECT_NE(inhoud(doelPad), afschrift);
                    EXPECT_FALSE(QFileInfo::exists(bewaar));
                    break;
                case Plek::Geplaatst:
                    EXPECT_EQ(inhoud(doelPad), afschrift);
                    EXPECT_TRUE(wachtend(map).isEmpty()) << wachtend(map).join(u' ').toStdString();
                    EXPECT_FALSE(QFileInfo::exists(bewaar)) << "a second copy";
                    break;
                case Plek::Apart:
                    EXPECT_EQ(inhoud(bewaar), afschrift);
                    EXPECT_TRUE(wachtend(map).isEmpty()) << wachtend(map).join(u' ').toStdString();
                    break;
                case Plek::Ander:
                    EXPECT_EQ(inhoud(QDir(map).filePath(w[0])), ersatz);
                    EXPECT_NE(inhoud(doelPad), afschrift);
                    EXPECT_NE(inhoud(doelPad), ersatz);
                    EXPECT_FALSE(QFileInfo::exists(bewaar));
                    break;
            }
            if (!vreemd.isEmpty()) EXPECT_EQ(inhoud(doelPad), vreemd);
        }
        while (ontkoppel()) {
        }
        ::chmod(QFile::encodeName(map).constData(), 0700);
    }
    kind = {};
    ::chmod(QFile::encodeName(werk.path()).constData(), 0700);
}

namespace {

// The statements of the MT940 files in a folder, by number: the names that hold each.
QMap<int, QStringList> opSchijf(const QString& map) {
    QMap<int, QStringList> uit;
    for (const QFileInfo& f : QDir(map).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile bestand(f.filePath());
        if (!bestand.open(QIODevice::ReadOnly)) continue;
        for (const int n : nummers(bestand.readAll())) uit[n] << f.fileName();
    }
    return uit;
}

// The name a statement waiting as `wachtNaam` beside `doel` is kept under once a later one takes `doel`.
QString bewaarnaam(const QString& doel, const QString& wachtNaam) {
    return QFileInfo(doel).dir().filePath(QStringLiteral("%1.ouder-%2.%3")
                                              .arg(QFileInfo(doel).completeBaseName(), wachtNaam.section(u'.', -2, -2),
                                                   QFileInfo(doel).suffix()));
}

}  // namespace

// A statement committed and left waiting (exit 7) is put in place by the next start, whatever that
// run does after: it ends with 3 (an empty file), with 4 (a full share), is killed before its commit,
// is the window's start and a save that writes nothing, or publishes to another target. The same
// command after that keeps the statement under its own name before its own takes the target: every
// number handed out stands once, under a name a message gave, and the numbers go on after them.
TEST_F(EndToEndTest, AStatementTheStartPlacedStaysRecordedUntilARunKeepsItAside) {
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    const QString map = werk.filePath(QStringLiteral("uit"));
    const QString elders = werk.filePath(QStringLiteral("elders"));
    const QString doelPad = QDir(map).filePath(QStringLiteral("afschrift.sta"));
    const QString opdracht = QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doelPad);
    const QString leeg = werk.filePath(QStringLiteral("leeg.csv"));
    ASSERT_TRUE(QFile(leeg).open(QIODevice::WriteOnly));
    const QString vulsel = QDir(map).filePath(QStringLiteral("vulsel"));
    bool gekoppeld = false;
    const auto koppel = [&] {
        gekoppeld = ::mount("kastrel-test", QFile::encodeName(map).constData(), "tmpfs", 0, "size=256k,mode=0700") == 0;
        return true;
    };
    // The share full: a file of the user's takes what is left.
    const auto vul = [&] {
        QFile f(vulsel);
        if (!f.open(QIODevice::WriteOnly)) return false;
        const QByteArray blok(4096, 'x');
        while (f.write(blok) == blok.size() && f.flush()) {
        }
        return true;
    };
    const auto niets = [] { return true; };
    struct Rij {
        const char* naam;
        std::function<bool()> voor;       // before the first run
        std::function<int()> tussen;      // the run between: its exit (-1: ended by a signal)
        int verwacht;                      // that exit
        int elders;                        // the numbers the run between published elsewhere
        std::function<bool()> daarna;      // after the run between
    };
    const Rij rijen[] = {
        {"a run that ends with 3 (an empty file)", niets,
         [&] { return batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(leeg, doelPad)).exitCode; }, 3, 0, niets},
        {"a run that ends with 4 (a full share)", koppel,
         [&] {
             if (gekoppeld) {
                 if (!vul()) return -2;
                 return batch(opdracht).exitCode;
             }
             // Without a share of its own: the pending file's sync fails, as on a full share.
             programma = QStringLiteral(KASTREL_STORING_EXE);
             extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("sync-wachtend-1:faal"));
             const int exit = batch(opdracht).exitCode;
             extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
             programma = QStringLiteral(KASTREL_EXE);
             return exit;
         },
         4, 0, [&] { return !QFile::exists(vulsel) || QFile::remove(vulsel); }},
        {"a run killed before its commit", niets,
         [&] {
             programma = QStringLiteral(KASTREL_STORING_EXE);
             extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voor-commit:stop"));
             const int exit = batch(opdracht).exitCode;
             extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
             programma = QStringLiteral(KASTREL_EXE);
             return exit;
         },
         -1, 0, niets},
        {"the window's start and a save that writes nothing", niets,
         [&] {
             // The window's road in this process: its start, then a save whose file is not written.
             Kastrel::VoltooiVorigeRun();
             const Conversie::PublicatieUitslag u = Conversie::PubliceerRun([] { return false; });
             // What a batch run ends with when its file was not written.
             return u.stand == Conversie::Gepubliceerd::NietGeschreven ? 4 : 0;
         },
         4, 0, niets},
        {"the window opened and closed", niets,
         [&] {
             // The real window, with no display of its own: once its start has put the statement in
             // place it is closed without a save.
             QProcess p;
             QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
             env.insert(QStringLiteral("KASTREL_SETTINGS_DIR"), instellingen());
             env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
             env.insert(QStringLiteral("HOME"), werk.filePath(QStringLiteral("home")));
             env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
             for (auto it = extraOmgeving.cbegin(); it != extraOmgeving.cend(); ++it) env.insert(it.key(), it.value());
             p.setProcessEnvironment(env);
             p.start(QStringLiteral(KASTREL_EXE), {});
             if (!p.waitForStarted()) return -2;
             QElapsedTimer klok;
             klok.start();
             while (nummers(inhoud(doelPad)) != QList<int>{100} && klok.elapsed() < 30000 &&
                    p.state() == QProcess::Running)
                 p.waitForFinished(50);
             if (nummers(inhoud(doelPad)) != QList<int>{100}) return -2;
             p.terminate();
             if (!p.waitForFinished(10000)) {
                 p.kill();
                 p.waitForFinished();
             }
             return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
         },
         -1, 0, niets},
        {"a run to another target first", niets,
         [&] {
             return batch(QStringLiteral("sourcefile=%1,targetfile=%2")
                              .arg(fixture("ing-nl.csv"), QDir(elders).filePath(QStringLiteral("eerst.sta"))))
                 .exitCode;
         },
         0, 1, niets},
    };
    for (const Rij& r : rijen) {
        SCOPED_TRACE(r.naam);
        for (const QString& pad : {instellingen(), elders}) QDir(pad).removeRecursively();
        QDir(map).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(map));
        ASSERT_TRUE(QDir().mkpath(elders));
        ASSERT_TRUE(r.voor());
        openInstellingen();
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("100")));
        programma = QStringLiteral(KASTREL_STORING_EXE);
        extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voor-hernoemen:faal"));
        const Afloop een = batch(opdracht);
        extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
        programma = QStringLiteral(KASTREL_EXE);
        ASSERT_EQ(een.exitCode, 7) << een.fout.toStdString();
        const QStringList w = wachtend(map);
        ASSERT_EQ(w.size(), 1);
        const QString bewaar = bewaarnaam(doelPad, w[0]);

        EXPECT_EQ(r.tussen(), r.verwacht);
        ASSERT_TRUE(r.daarna());
        EXPECT_EQ(nummers(inhoud(doelPad)), QList<int>{100}) << "the start put the waiting statement in place";

        const Afloop a = batch(opdracht);
        EXPECT_EQ(a.exitCode, 0) << a.fout.toStdString();
        EXPECT_TRUE(noemt(a.fout, 353)) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(bewaar))) << a.fout.toStdString();
        EXPECT_TRUE(a.uit.contains(QDir::toNativeSeparators(doelPad))) << a.uit.toStdString();
        const int eigen = 101 + r.elders;
        QMap<int, QStringList> verwacht{{100, {QFileInfo(bewaar).fileName()}}, {eigen, {QStringLiteral("afschrift.sta")}}};
        EXPECT_EQ(opSchijf(map), verwacht);
        EXPECT_TRUE(wachtend(map).isEmpty()) << wachtend(map).join(u' ').toStdString();

        const QString volgende = QDir(elders).filePath(QStringLiteral("volgende.sta"));
        const Afloop b = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), volgende));
        EXPECT_EQ(b.exitCode, 0) << b.fout.toStdString();
        EXPECT_EQ(nummers(inhoud(volgende)), QList<int>{eigen + 1});
        EXPECT_EQ(opSchijf(map), verwacht) << "a run elsewhere touches neither";
        if (gekoppeld) {
            EXPECT_EQ(::umount(QFile::encodeName(map).constData()), 0);
            gekoppeld = false;
        }
    }
}

// The statement the start placed cannot go under its own name: that name is taken by a file of the
// user's, or the move fails with an I/O error. The run that publishes to its target names both and
// ends with 7, its own statement waiting; so does the run after it, whose start does not put the
// waiting one over the placed one. Once the move works, every statement stands once under a name
// a message gave.
TEST_F(EndToEndTest, AMoveOutOfTheTargetThatFailsKeepsBothUntilItWorks) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    const QString map = werk.filePath(QStringLiteral("uit"));
    const QString doelPad = QDir(map).filePath(QStringLiteral("afschrift.sta"));
    const QString opdracht = QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doelPad);
    const QByteArray gebruiker = "een bestand van de gebruiker\r\n";
    for (const bool io : {false, true}) {
        SCOPED_TRACE(io ? "an I/O error on the move" : "its own name taken");
        if (io && strace.isEmpty()) {
            std::cout << "[ SKIPPED  ] an I/O error on the move: no strace here" << std::endl;
            continue;
        }
        QDir(instellingen()).removeRecursively();
        QDir(map).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(map));
        openInstellingen();
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("100")));
        programma = QStringLiteral(KASTREL_STORING_EXE);
        extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voor-hernoemen:faal"));
        ASSERT_EQ(batch(opdracht).exitCode, 7);
        extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
        programma = QStringLiteral(KASTREL_EXE);
        const QStringList w = wachtend(map);
        ASSERT_EQ(w.size(), 1);
        const QString bewaar = bewaarnaam(doelPad, w[0]);
        if (!io) {
            QFile f(bewaar);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(gebruiker);
        }
        // The move to `bewaar` fails while `io` holds: every rename to that name meets EIO.
        const auto run = [&](bool storing) {
            if (!storing || !io) return batch(opdracht);
            programma = strace;
            extraOmgeving.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
            const Afloop a = kastrel({QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                      QStringLiteral("-P"), bewaar, QStringLiteral("-e"),
                                      QStringLiteral("trace=rename,renameat,renameat2,link,linkat"), QStringLiteral("-e"),
                                      QStringLiteral("inject=rename,renameat,renameat2,link,linkat:error=EIO"),
                                      QStringLiteral(KASTREL_EXE), QStringLiteral("-e"), opdracht});
            extraOmgeving.remove(QStringLiteral("ASAN_OPTIONS"));
            programma = QStringLiteral(KASTREL_EXE);
            return a;
        };
        QMap<int, QString> apart;  // the statements the runs kept under their own names, by number
        for (int poging = 0; poging < 2; ++poging) {
            SCOPED_TRACE(poging);
            const QStringList eerder = wachtend(map);
            const Afloop a = run(true);
            EXPECT_EQ(a.exitCode, 7) << a.fout.toStdString();
            EXPECT_TRUE(noemt(a.fout, 354)) << a.fout.toStdString();
            EXPECT_TRUE(noemt(a.fout, 350)) << a.fout.toStdString();
            EXPECT_EQ(nummers(inhoud(doelPad)), QList<int>{100}) << "the placed statement stays under its target";
            EXPECT_FALSE(a.uit.contains(QDir::toNativeSeparators(doelPad))) << a.uit.toStdString();
            const QStringList nu = wachtend(map);
            ASSERT_EQ(nu.size(), 1) << nu.join(u' ').toStdString();
            EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(QDir(map).filePath(nu[0])))) << a.fout.toStdString();
            EXPECT_EQ(nummers(inhoud(QDir(map).filePath(nu[0]))), QList<int>{101 + poging});
            if (poging == 1) {
                // The one that waited before is superseded by this run's: it is kept under its own name.
                const QString ouder = bewaarnaam(doelPad, eerder.value(0));
                EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(ouder))) << a.fout.toStdString();
                EXPECT_EQ(nummers(inhoud(ouder)), QList<int>{101});
                apart.insert(101, QFileInfo(ouder).fileName());
            }
            if (!io) EXPECT_EQ(inhoud(bewaar), gebruiker);
        }
        const QStringList laatst = wachtend(map);
        if (!io) ASSERT_TRUE(QFile::rename(bewaar, werk.filePath(QStringLiteral("van-de-gebruiker.sta"))));
        const Afloop c = run(false);
        EXPECT_EQ(c.exitCode, 0) << c.fout.toStdString();
        for (const QString& naam : {bewaar, bewaarnaam(doelPad, laatst.value(0))})
            EXPECT_TRUE(c.fout.contains(QDir::toNativeSeparators(naam))) << naam.toStdString() << "\n" << c.fout.toStdString();
        apart.insert(100, QFileInfo(bewaar).fileName());
        apart.insert(102, QFileInfo(bewaarnaam(doelPad, laatst.value(0))).fileName());
        QMap<int, QStringList> verwacht{{103, {QStringLiteral("afschrift.sta")}}};
        for (auto it = apart.cbegin(); it != apart.cend(); ++it) verwacht.insert(it.key(), {it.value()});
        EXPECT_EQ(opSchijf(map), verwacht);
        EXPECT_TRUE(wachtend(map).isEmpty()) << wachtend(map).join(u' ').toStdString();
        const Afloop d = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("volgende.sta")));
        EXPECT_EQ(d.exitCode, 0) << d.fout.toStdString();
        EXPECT_EQ(nummers(inhoud(doel("volgende.sta"))), QList<int>{104});
        QFile::remove(doel("volgende.sta"));
    }
}

// The same command after exit 7, its start's rename failing once (an I/O error on a share): the run
// then keeps the waiting statement under its own name and puts its own in place. It ends with 0,
// names both and says nothing of the statement waiting. A run killed right after it moved the
// statement the start placed out of the target leaves it under its own name: the next start names it.
TEST_F(EndToEndTest, WhatARunSaysOfAnEarlierStatementIsTrueAtItsEnd) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) GTEST_SKIP() << "no strace here";
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    const QString map = werk.filePath(QStringLiteral("uit"));
    const QString doelPad = QDir(map).filePath(QStringLiteral("afschrift.sta"));
    const QString opdracht = QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doelPad);
    const auto onder = [&](const QStringList& strace_args) {
        programma = strace;
        extraOmgeving.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        QStringList args{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null")};
        args << strace_args << QStringLiteral(KASTREL_EXE) << QStringLiteral("-e") << opdracht;
        const Afloop a = kastrel(args);
        extraOmgeving.remove(QStringLiteral("ASAN_OPTIONS"));
        programma = QStringLiteral(KASTREL_EXE);
        return a;
    };
    for (const bool gedood : {false, true}) {
        SCOPED_TRACE(gedood ? "killed right after the move" : "the start's rename failing once");
        QDir(instellingen()).removeRecursively();
        QDir(map).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(map));
        openInstellingen();
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("100")));
        programma = QStringLiteral(KASTREL_STORING_EXE);
        extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voor-hernoemen:faal"));
        ASSERT_EQ(batch(opdracht).exitCode, 7);
        extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
        programma = QStringLiteral(KASTREL_EXE);
        const QStringList w = wachtend(map);
        ASSERT_EQ(w.size(), 1);
        const QString bewaar = bewaarnaam(doelPad, w[0]);
        const QMap<int, QStringList> verwacht{{100, {QFileInfo(bewaar).fileName()}}, {101, {QStringLiteral("afschrift.sta")}}};
        if (!gedood) {
            // The start's rename of the waiting file to its target (the run's keeping it aside is a
            // rename of another kind).
            const Afloop a = onder({QStringLiteral("-P"), QDir(map).filePath(w[0]), QStringLiteral("-e"),
                                    QStringLiteral("trace=rename"), QStringLiteral("-e"),
                                    QStringLiteral("inject=rename:error=EIO:when=1")});
            EXPECT_EQ(a.exitCode, 0) << a.fout.toStdString();
            EXPECT_TRUE(noemt(a.fout, 353)) << a.fout.toStdString();
            EXPECT_FALSE(noemt(a.fout, 350)) << a.fout.toStdString();
            EXPECT_TRUE(a.fout.contains(QDir::toNativeSeparators(bewaar))) << a.fout.toStdString();
            EXPECT_TRUE(a.uit.contains(QDir::toNativeSeparators(doelPad))) << a.uit.toStdString();
            EXPECT_EQ(opSchijf(map), verwacht);
        } else {
            // Killed at the sync of the folder that follows the move of the placed statement out of
            // the target: the start's placing and the pending file's folder sync come before it.
            const Afloop a = onder({QStringLiteral("-P"), map, QStringLiteral("-e"), QStringLiteral("trace=fsync,fdatasync"),
                                    QStringLiteral("-e"), QStringLiteral("inject=fsync,fdatasync:signal=KILL:when=3")});
            EXPECT_EQ(a.exitCode, -1) << a.fout.toStdString();
            ASSERT_EQ(nummers(inhoud(bewaar)), QList<int>{100}) << "killed elsewhere than right after the move";
            EXPECT_FALSE(QFile::exists(doelPad));
            EXPECT_FALSE(a.fout.contains(QDir::toNativeSeparators(bewaar))) << a.fout.toStdString();
            QFile::remove(QDir(runtime()).filePath(QStringLiteral("Kastrel.lock")));
            const Afloop b = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("elders.sta")));
            EXPECT_EQ(b.exitCode, 0) << b.fout.toStdString();
            EXPECT_TRUE(noemt(b.fout, 353)) << b.fout.toStdString();
            EXPECT_TRUE(b.fout.contains(QDir::toNativeSeparators(bewaar))) << b.fout.toStdString();
            EXPECT_EQ(opSchijf(map), verwacht);
            ASSERT_EQ(nummers(inhoud(doel("elders.sta"))), QList<int>{102});
            QFile::remove(doel("elders.sta"));
        }
        const Afloop n = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("volgende.sta")));
        EXPECT_EQ(n.exitCode, 0) << n.fout.toStdString();
        EXPECT_FALSE(noemt(n.fout, 353)) << n.fout.toStdString();
        EXPECT_EQ(nummers(inhoud(doel("volgende.sta"))), QList<int>{gedood ? 103 : 102});
        QFile::remove(doel("volgende.sta"));
    }
}

// A journal or a file of the database that is there but cannot be read or written (here another
// owner's 0600, met by a run as an ordinary user) ends the start with exit 6 naming it and the
// reason: nothing is said about the journal and the database disagreeing or the key, the file and
// the statement that waits are left as they are, and once the file can be used again the next start
// puts that statement in place.
TEST_F(EndToEndTest, AJournalOrDatabaseFileThatCannotBeUsedStopsTheStartNamingIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a file of another owner needs root";
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    const auto bereikbaar = [](const char* exe) {
        const pid_t proef = ::fork();
        if (proef == 0)
            ::_exit(::setgid(kNiemand) == 0 && ::setuid(kNiemand) == 0 && ::access(exe, X_OK) == 0 ? 0 : 1);
        int status = 0;
        return proef > 0 && ::waitpid(proef, &status, 0) == proef && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    if (!bereikbaar(KASTREL_EXE) || !bereikbaar(KASTREL_STORING_EXE))
        GTEST_SKIP() << "the program below " << KASTREL_EXE << " cannot be run by an ordinary user here";
    const auto vanNiemand = [](const QString& pad) {
        return ::chown(QFile::encodeName(pad).constData(), kNiemand, kNiemand) == 0;
    };
    ASSERT_EQ(::chmod(QFile::encodeName(werk.path()).constData(), 0711), 0);
    ASSERT_TRUE(vanNiemand(runtime()));
    const QString map = werk.filePath(QStringLiteral("uit"));
    ASSERT_TRUE(QDir().mkpath(map));
    ASSERT_TRUE(vanNiemand(map));
    kind = [] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNiemand) != 0 || ::setuid(kNiemand) != 0) ::_exit(99);
    };
    const QString doelPad = QDir(map).filePath(QStringLiteral("afschrift.sta"));
    for (const char* naam : {"kastrel.journal", "main.sqlite-journal", "main.sqlite-wal"}) {
        SCOPED_TRACE(naam);
        QDir(instellingen()).removeRecursively();
        QFile::remove(doelPad);
        ASSERT_TRUE(QDir().mkpath(instellingen()));
        ASSERT_TRUE(vanNiemand(instellingen()));
        programma = QStringLiteral(KASTREL_STORING_EXE);
        extraOmgeving.insert(QStringLiteral("KASTREL_STORING"), QStringLiteral("voor-hernoemen:faal"));
        const Afloop een = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doelPad));
        extraOmgeving.remove(QStringLiteral("KASTREL_STORING"));
        programma = QStringLiteral(KASTREL_EXE);
        ASSERT_EQ(een.exitCode, 7) << een.fout.toStdString();
        const QStringList w = wachtend(map);
        ASSERT_EQ(w.size(), 1);
        const QByteArray afschrift = inhoud(QDir(map).filePath(w[0]));

        // Root's alone: the journal as it is, a side file of the database made empty.
        const QString pad = QDir(instellingen()).filePath(QString::fromLatin1(naam));
        const bool zijbestand = QByteArray(naam) != "kastrel.journal";
        if (zijbestand) ASSERT_TRUE(QFile(pad).open(QIODevice::WriteOnly));
        ASSERT_EQ(::chown(QFile::encodeName(pad).constData(), 0, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(pad).constData(), 0600), 0);
        const QByteArray voor = inhoud(pad);

        const QString tweede = QDir(map).filePath(QStringLiteral("tweede.sta"));
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            const Afloop a = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), tweede));
            EXPECT_EQ(a.exitCode, 6) << a.fout.toStdString();
            for (const QString& deel : {QDir::toNativeSeparators(pad), QStringLiteral("kan niet worden gelezen of geschreven"),
                                        QStringLiteral("cannot be read or written"),
                                        QString::fromLocal8Bit(std::strerror(EACCES))})
                EXPECT_TRUE(a.fout.contains(deel)) << deel.toStdString() << "\n" << a.fout.toStdString();
            for (const char* nietGezegd : {"niet eens", "disagree", "sleutel", "key"})
                EXPECT_FALSE(a.fout.contains(QString::fromLatin1(nietGezegd))) << nietGezegd << "\n" << a.fout.toStdString();
            EXPECT_EQ(inhoud(pad), voor);
            EXPECT_EQ(modus(pad), 0600);
            EXPECT_EQ(wachtend(map), w);
            EXPECT_EQ(inhoud(QDir(map).filePath(w[0])), afschrift);
            EXPECT_FALSE(QFile::exists(doelPad));
            EXPECT_FALSE(QFile::exists(tweede));
        }

        if (zijbestand) {
            ASSERT_TRUE(QFile::remove(pad));
        } else {
            ASSERT_TRUE(vanNiemand(pad));
        }
        const Afloop terug = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), tweede));
        EXPECT_EQ(terug.exitCode, 0) << terug.fout.toStdString();
        EXPECT_EQ(inhoud(doelPad), afschrift);
        EXPECT_TRUE(wachtend(map).isEmpty()) << wachtend(map).join(u' ').toStdString();
        EXPECT_EQ(nummers(inhoud(tweede)).size(), 1);
        QFile::remove(tweede);
    }
    kind = {};
    ::chmod(QFile::encodeName(werk.path()).constData(), 0700);
}

// A lock file, a side file of the database or the journal that has a second name (a hard link to a
// file of the user's) is none of the program's own: the settings folder's lock, the single-copy guard
// and the start alike stop the run with exit 6 naming it, before the database is opened; nothing is
// written into it and both names stay. The run changes nothing.
TEST_F(EndToEndTest, AFileOfTheProgramWithASecondNameIsNeverWrittenInto) {
    // Settings as a run leaves them, so that the side files stand beside a database of the program's.
    ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
    ASSERT_TRUE(QFile::remove(doel()));
    const QByteArray eigen = "de administratie van de klant\r\n";
    const QDir map(instellingen());
    for (const QString& naam : {map.filePath(QStringLiteral("kastrel.lock")),
                                QDir(runtime()).filePath(QStringLiteral("Kastrel.lock")),
                                map.filePath(QStringLiteral("main.sqlite-wal")),
                                map.filePath(QStringLiteral("main.sqlite-shm")),
                                map.filePath(QStringLiteral("main.sqlite-journal")),
                                map.filePath(QStringLiteral("kastrel.journal"))}) {
        SCOPED_TRACE(naam.toStdString());
        const QString gebruiker = werk.filePath(QStringLiteral("klant.txt"));
        {
            QFile f(gebruiker);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(eigen);
        }
        ASSERT_EQ(::link(QFile::encodeName(gebruiker).constData(), QFile::encodeName(naam).constData()), 0);
        const QStringList voor = map.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QByteArray database = inhoud(map.filePath(QStringLiteral("main.sqlite")));
        const Afloop a = converteer("ing-nl.csv");
        EXPECT_EQ(a.exitCode, 6) << a.fout.toStdString();
        for (const QString& deel : {QDir::toNativeSeparators(naam) + QStringLiteral(" heeft 2 namen"),
                                    QDir::toNativeSeparators(naam) + QStringLiteral(" has 2 names (hard links)")})
            EXPECT_TRUE(a.fout.contains(deel)) << deel.toStdString() << "\n" << a.fout.toStdString();
        EXPECT_FALSE(a.fout.contains(QStringLiteral("more than one copy"))) << a.fout.toStdString();
        EXPECT_EQ(inhoud(gebruiker), eigen);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(naam).constData(), &st), 0);
        EXPECT_EQ(st.st_nlink, 2u);
        EXPECT_FALSE(QFile::exists(doel()));
        EXPECT_EQ(map.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), voor);
        EXPECT_EQ(inhoud(map.filePath(QStringLiteral("main.sqlite"))), database);
        ASSERT_EQ(::unlink(QFile::encodeName(naam).constData()), 0);
    }
    const Afloop vrij = converteer("ing-nl.csv");
    EXPECT_EQ(vrij.exitCode, 0) << vrij.fout.toStdString();
}

// A run killed at any write of a settings file (at the rename of its new file, and likewise of the
// statement's) leaves no "<name>.<8 hex>.tmp" behind once the next start ran; the settings keep what
// they held. Names of other forms and entries that are no regular file stay as they are.
TEST_F(EndToEndTest, ARunKilledWhileWritingASettingsFileLeavesNoLeftoverAfterTheNextStart) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) GTEST_SKIP() << "no strace here";
    extraOmgeving.insert(QStringLiteral("KASTREL_RESOURCES_DIR"), QStringLiteral(KASTREL_BUILT_RESOURCES));
    extraOmgeving.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    const QByteArray ini = "[Algemeen]\r\nTAAL=NL\r\nMT940SOORT=5\r\nEIGENWAARDE=blijft\r\n";
    // What stays: not of the form, or not a regular file.
    const QStringList anderen = {QStringLiteral("kastrel.ini.0123ABCD.tmp"), QStringLiteral("kastrel.ini.0123abc.tmp"),
                                 QStringLiteral("mijn.ini.0123abcd.tmp"), QStringLiteral("kastrel.ini.0123abcd.tmp.bak"),
                                 QStringLiteral("kastrel.ini0123abcd.tmp"),
                                 QStringLiteral("kastrel.ini.2026-12-17.bak.0123abcd.tmp")};
    int gedood = 0;
    int achtergelaten = 0;  // kills that left a file of the form behind
    bool heelGebleven = false;
    for (int n = 1; n <= 12 && !heelGebleven; ++n) {
        SCOPED_TRACE(n);
        QDir(instellingen()).removeRecursively();
        QFile::remove(doel());
        schrijfIni(ini);
        for (const QString& naam : anderen) {
            QFile f(QDir(instellingen()).filePath(naam));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("van de gebruiker\n");
        }
        const QString mapTmp = QDir(instellingen()).filePath(QStringLiteral("kastrel.old.89abcdef.tmp"));
        ASSERT_TRUE(QDir().mkpath(mapTmp));
        // Only the first run makes the key and the database: a run on settings made before covers
        // the writes of an ordinary run.
        for (const bool eerst : {true, false}) {
            SCOPED_TRACE(eerst ? "first run" : "later run");
            if (!eerst) {
                QFile::remove(doel());
                ASSERT_EQ(converteer("ing-nl.csv").exitCode, 0);
            }
            programma = strace;
            const Afloop a = kastrel({QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                      QStringLiteral("-e"), QStringLiteral("trace=rename,renameat,renameat2"),
                                      QStringLiteral("-e"),
                                      QStringLiteral("inject=rename,renameat,renameat2:signal=SIGKILL:when=%1").arg(n),
                                      QStringLiteral(KASTREL_EXE), QStringLiteral("-e"),
                                      QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel())});
            programma = QStringLiteral(KASTREL_EXE);
            if (a.exitCode == 0) {
                if (!eerst) heelGebleven = true;
                continue;
            }
            ++gedood;
            if (tijdelijk(instellingen()).size() > anderen.size() + 1) ++achtergelaten;
            const Afloop b = batch(QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), doel("volgende.sta")));
            EXPECT_EQ(b.exitCode, 0) << b.fout.toStdString();
            QStringList rest = tijdelijk(instellingen());
            for (const QString& naam : anderen) EXPECT_TRUE(rest.removeOne(naam)) << naam.toStdString();
            EXPECT_TRUE(rest.removeOne(QStringLiteral("kastrel.old.89abcdef.tmp")));
            EXPECT_TRUE(rest.isEmpty()) << rest.join(u' ').toStdString();
            EXPECT_TRUE(inhoud(QDir(instellingen()).filePath(QStringLiteral("kastrel.ini"))).contains("EIGENWAARDE=blijft"));
            EXPECT_TRUE(QFileInfo(mapTmp).isDir());
            QFile::remove(doel("volgende.sta"));
        }
    }
    EXPECT_TRUE(heelGebleven) << "a run had more renames than the cases cover";
    EXPECT_GE(gedood, 3);
    EXPECT_GE(achtergelaten, 2);
}
