// The real program, run the way a bookkeeper's script runs it: one bank file in, one statement out,
// in a settings folder of the test's own.
#include "core/Conversie.h"
#include "platform/SingleInstance.h"
#include "settings/BankAccDetails.h"
#include "settings/SettingsDatabase.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/Mt940Judge.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Afloop {
    int exitCode = -1;
    QString uit;
    QString fout;
};

QString fixture(const char* naam) { return QStringLiteral(KASTREL_FIXTURES "/") + QString::fromUtf8(naam); }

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
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KASTREL_EXE), args);
        Afloop a;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "kastrel did not finish";
            return a;
        }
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

// A PayPal export without a currency on the command line stops before anything is written.
TEST_F(EndToEndTest, PayPalExportWithoutCurrencyWritesNothing) {
    const Afloop zonder = converteer("paypal-nl.csv", QStringLiteral(",bankacc=NL91ABNA0417164300"));
    EXPECT_EQ(zonder.exitCode, 3);
    EXPECT_TRUE((zonder.uit + zonder.fout).contains(QStringLiteral("bankcur"))) << zonder.uit.toStdString();
    EXPECT_FALSE(QFile::exists(doel()));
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
        {"[Algemeen]\r\nMT940SOORT=52\r\n", 4, nullptr},        // CAMT.053: not in this version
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
         4, "niet worden geschreven"},
        {QStringLiteral("sourcefile=%1,targetfile=%2").arg(fixture("ing-nl.csv"), werk.filePath("geen/map/a.sta")), 4,
         "niet worden geschreven"},
    };
    const QByteArray db = inhoud(Conversie::fDatabase);
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.items.toStdString());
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
    ASSERT_TRUE(eerste.acquire());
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
    EXPECT_TRUE(ini.contains("VERSIE=2.09")) << ini.toStdString();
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

// A data line that does not read is named with its number when the batch ends; the others are written.
TEST_F(EndToEndTest, ALineThatDoesNotReadIsNamed) {
    const Afloop a = converteer("ing-verloren-regel.csv");
    ASSERT_EQ(a.exitCode, 0) << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QStringLiteral("Regels niet ingelezen / Rows not imported"))) << a.fout.toStdString();
    EXPECT_TRUE(a.fout.contains(QStringLiteral("Regel 2 bedrag niet leesbaar / amount not readable: 20240105;Huur \"mei;")))
        << a.fout.toStdString();
    const Oordeel o = keurMt940Bestand(doel());
    ASSERT_EQ(o.afschriften.size(), 1u) << o.uitvoer.toStdString();
    EXPECT_EQ(o.afschriften[0].bedragen, (std::vector<qint64>{-1000, 10000}));
}
