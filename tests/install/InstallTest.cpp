// The program as a user or packager installs it: `cmake --install` of this build into a prefix of
// the test's own, then run from another working folder through a link on PATH, the way a
// bookkeeper's script starts it.
#include "tests/support/Judges.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Afloop {
    int exitCode = -1;
    QString uit;
    QString fout;
};

Afloop draai(const QString& programma, const QStringList& args, const QString& werkmap,
             const QProcessEnvironment& env, int wachtMs = 120000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(werkmap);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(programma, args);
    Afloop a;
    if (!p.waitForStarted(10000) || !p.waitForFinished(wachtMs)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << programma.toStdString() << " did not finish: " << p.errorString().toStdString();
        return a;
    }
    a.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    a.uit = QString::fromUtf8(p.readAllStandardOutput());
    a.fout = QString::fromUtf8(p.readAllStandardError());
    return a;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(werk.isValid());
        for (const QString& map : {prefix(), linkmap(), elders(), runtime(), home()}) ASSERT_TRUE(QDir().mkpath(map));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const Afloop install = draai(QStringLiteral(KASTREL_CMAKE),
                                     {QStringLiteral("--install"), QStringLiteral(KASTREL_BUILD_DIR),
                                      QStringLiteral("--prefix"), prefix()},
                                     werk.path(), QProcessEnvironment::systemEnvironment());
        ASSERT_EQ(install.exitCode, 0) << install.uit.toStdString() << install.fout.toStdString();
        // The link on PATH: "kastrel" in a folder of its own, with no installation around it.
        ASSERT_TRUE(QFile::link(installed(KASTREL_INSTALL_BINDIR "/kastrel"),
                                QDir(linkmap()).filePath(QStringLiteral("kastrel"))));
    }

    QString prefix() const { return werk.filePath(QStringLiteral("prefix")); }
    QString linkmap() const { return werk.filePath(QStringLiteral("links/bin")); }
    QString elders() const { return werk.filePath(QStringLiteral("elders")); }
    QString runtime() const { return werk.filePath(QStringLiteral("run")); }
    QString home() const { return werk.filePath(QStringLiteral("home")); }
    QString installed(const char* relative) const { return QDir(prefix()).filePath(QString::fromUtf8(relative)); }

    // Runs "kastrel" as found on PATH, in the working folder `elders`, with settings of the test's own
    // and the resources of the installation (no KASTREL_RESOURCES_DIR).
    Afloop kastrel(const QStringList& args, const QString& instellingen) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* naam : {"KASTREL_RESOURCES_DIR", "LD_LIBRARY_PATH", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(naam));
        env.insert(QStringLiteral("PATH"), linkmap() + u':' + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("KASTREL_SETTINGS_DIR"), instellingen);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("HOME"), home());
        for (auto it = extraOmgeving.cbegin(); it != extraOmgeving.cend(); ++it) env.insert(it.key(), it.value());
        const QStringList viaPath = {QStringLiteral("-c"), QStringLiteral("exec kastrel \"$@\""),
                                     QStringLiteral("kastrel")};
        return draai(QStringLiteral("/bin/sh"), viaPath + args, elders(), env, 60000);
    }

    QTemporaryDir werk;
    QMap<QString, QString> extraOmgeving;
};

// The installation holds the program, its two modules, its resources, the bundled sample and the
// launcher icon, and nothing else: no test, benchmark, build tool or library archive.
TEST_F(InstallTest, TheInstallationHoldsTheProgramAndItsPartsOnly) {
    QStringList gevonden;
    QDirIterator it(prefix(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) gevonden << QDir(prefix()).relativeFilePath(it.next());
    gevonden.sort();
    QStringList verwacht = {
        QStringLiteral(KASTREL_INSTALL_BINDIR "/kastrel"),
        QStringLiteral(KASTREL_INSTALL_MODULEDIR "/kastrel-venster.so"),
        QStringLiteral(KASTREL_INSTALL_MODULEDIR "/kastrel-werkmap.so"),
        QStringLiteral(KASTREL_INSTALL_RESOURCEDIR "/biccodes.db"),
        QStringLiteral(KASTREL_INSTALL_RESOURCEDIR "/biccodes.LICENSE"),
        QStringLiteral(KASTREL_INSTALL_RESOURCEDIR "/curiso.db"),
        QStringLiteral(KASTREL_INSTALL_RESOURCEDIR "/Language.db"),
        QStringLiteral(KASTREL_INSTALL_RESOURCEDIR "/samples/voorbeeld-ing.csv"),
        QStringLiteral(KASTREL_INSTALL_ICONDIR "/kastrel.png"),
    };
    verwacht.sort();
    EXPECT_EQ(gevonden, verwacht);
    EXPECT_TRUE(QFileInfo(installed(KASTREL_INSTALL_BINDIR "/kastrel")).isExecutable());
    // The icon is a picture of the size of its icon-theme folder.
    const QImage icoon(installed(KASTREL_INSTALL_ICONDIR "/kastrel.png"));
    EXPECT_EQ(icoon.size(), QSize(256, 256));
}

// From another working folder, through the link, the installed program converts the bundled sample
// and a workbook (.xlsx and .xls) with its own resources and modules.
TEST_F(InstallTest, TheInstalledProgramConvertsTheSampleAndAWorkbookFromAnotherFolder) {
    const struct {
        QString bron;
        const char* doel;
        std::vector<qint64> bedragen;
    } gevallen[] = {
        {installed(KASTREL_INSTALL_RESOURCEDIR "/samples/voorbeeld-ing.csv"), "voorbeeld.sta",
         {-2345, 181500, -41200, -115000, 25050}},
        {QStringLiteral(KASTREL_FIXTURES "/argenta-be.xlsx"), "argenta-xlsx.sta", {-123456, 250000, -50, -100000000}},
        {QStringLiteral(KASTREL_FIXTURES "/argenta-be.xls"), "argenta-xls.sta", {-123456, 250000, -50, -100000000}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.bron.toStdString());
        const QString doel = werk.filePath(QString::fromLatin1(g.doel));
        const QString instellingen = werk.filePath(QStringLiteral("instellingen-") + QString::fromLatin1(g.doel));
        const Afloop a = kastrel(
            {QStringLiteral("-e"), QStringLiteral("sourcefile=%1,targetfile=%2").arg(g.bron, doel)}, instellingen);
        ASSERT_EQ(a.exitCode, 0) << a.uit.toStdString() << a.fout.toStdString();
        EXPECT_TRUE(a.uit.contains(doel)) << a.uit.toStdString();
        const Oordeel o = keurMt940Bestand(doel);
        ASSERT_EQ(o.exitCode, 0) << o.uitvoer.toStdString();
        ASSERT_EQ(o.afschriften.size(), 1u);
        EXPECT_EQ(o.afschriften[0].bedragen, g.bedragen);
    }
    // The working folder got nothing.
    EXPECT_TRUE(QDir(elders()).isEmpty());
}

// The program loads its modules from its installation only. With them taken away, a working copy in
// the working folder, beside the link, beside the program file, in the library folder seen from the
// link, or on LD_LIBRARY_PATH is not loaded: the workbook is refused naming the installed module's
// path (exit 3), and the window road ends naming the window module's (exit 6).
TEST_F(InstallTest, AModuleOutsideTheInstallationIsNeverLoaded) {
    const QString modules = installed(KASTREL_INSTALL_MODULEDIR);
    const QString nergens = werk.filePath(QStringLiteral("ld-pad"));
    const QString vanDeLink = QDir::cleanPath(linkmap() + QStringLiteral("/" KASTREL_MODULEDIR_FROM_PROGRAM));
    const QStringList plekken = {elders(),  QDir(elders()).filePath(QStringLiteral(KASTREL_INSTALL_MODULEDIR)),
                                 linkmap(), installed(KASTREL_INSTALL_BINDIR), vanDeLink, nergens};
    for (const char* module : {"kastrel-werkmap.so", "kastrel-venster.so"}) {
        const QString naam = QString::fromLatin1(module);
        ASSERT_TRUE(QFile::remove(QDir(modules).filePath(naam))) << module;
        for (const QString& plek : plekken) {
            ASSERT_TRUE(QDir().mkpath(plek));
            ASSERT_TRUE(QFile::copy(QStringLiteral(KASTREL_BUILD_MODULEDIR "/") + naam, QDir(plek).filePath(naam)));
        }
    }
    extraOmgeving.insert(QStringLiteral("LD_LIBRARY_PATH"), nergens);

    for (const char* bron : {"argenta-be.xlsx", "argenta-be.xls"}) {
        SCOPED_TRACE(bron);
        const QString doel = werk.filePath(QStringLiteral("afschrift.sta"));
        const QString items = QStringLiteral("sourcefile=%1/%2,targetfile=%3")
                                  .arg(QStringLiteral(KASTREL_FIXTURES), QString::fromLatin1(bron), doel);
        const Afloop a = kastrel({QStringLiteral("-e"), items}, werk.filePath(QStringLiteral("instellingen")));
        EXPECT_EQ(a.exitCode, 3) << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QStringLiteral("De werkmaplezer van het programma kan niet worden geladen")))
            << a.fout.toStdString();
        EXPECT_TRUE(a.fout.contains(QDir(modules).filePath(QStringLiteral("kastrel-werkmap.so"))))
            << a.fout.toStdString();
        EXPECT_FALSE(QFile::exists(doel));
    }

    extraOmgeving.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString vensterInstellingen = werk.filePath(QStringLiteral("instellingen-venster"));
    const Afloop venster = kastrel({}, vensterInstellingen);
    EXPECT_EQ(venster.exitCode, 6) << venster.fout.toStdString();
    EXPECT_TRUE(venster.fout.contains(QStringLiteral("de vensters van het programma kunnen niet worden geladen")))
        << venster.fout.toStdString();
    EXPECT_TRUE(venster.fout.contains(QDir(modules).filePath(QStringLiteral("kastrel-venster.so"))))
        << venster.fout.toStdString();
    EXPECT_FALSE(QDir(vensterInstellingen).exists());
}

}  // namespace
