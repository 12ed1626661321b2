// The publishing sequence of a run with a statement file written through the writers' output file:
// which syncs it makes, in which order, with the settings committed or not, and what a failure of
// each of them leaves behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Conversie.h"
#include "core/Meldingen.h"
#include "platform/FileSync.h"
#include "settings/Language.h"
#include "settings/Publicatie.h"
#include "settings/SettingsDatabase.h"
#include "settings/StatementNumber.h"
#include "tests/support/SystemReason.h"
#include "writers/WriterSupport.h"

namespace {

using Conversie::Gepubliceerd;

// One sync the program asked for, and how things stood at that moment.
struct Sync {
    const char* wat;     // "journal", "settings folder", "pending file", "target folder"
    bool vastgelegd;     // the statement number of the run is committed
    bool opZijnPlaats;   // the target holds the new statement
    bool operator==(const Sync& o) const {
        return QByteArray(wat) == o.wat && vastgelegd == o.vastgelegd && opZijnPlaats == o.opZijnPlaats;
    }
};

std::ostream& operator<<(std::ostream& os, const Sync& s) {
    return os << "{" << s.wat << ", committed " << s.vastgelegd << ", in place " << s.opZijnPlaats << "}";
}

class PublishingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(werk.isValid());
        ASSERT_TRUE(QDir().mkpath(instellingen()));
        ASSERT_TRUE(QDir().mkpath(uitmap()));
        Conversie::ResetState();
        // What the publishing says is the program's texts.
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("NL")));
        ASSERT_TRUE(Conversie::ZetDatabaseSleutel(instellingen()));
        ASSERT_TRUE(Conversie::MaakDatabase());
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), QStringLiteral("A")));
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("7")));
        QFile oud(doel());
        ASSERT_TRUE(oud.open(QIODevice::WriteOnly));
        oud.write("vorig afschrift\n");
        huidig = this;
        platform::setSyncProbe(&probe);
    }
    void TearDown() override {
        platform::setSyncProbe(nullptr);
        huidig = nullptr;
        qunsetenv("KASTREL_RESOURCES_DIR");
    }

    QString instellingen() const { return werk.filePath(QStringLiteral("instellingen")); }
    QString uitmap() const { return werk.filePath(QStringLiteral("uit")); }
    QString doel() const { return werk.filePath(QStringLiteral("uit/afschrift.sta")); }

    // The stored next number, read on a connection of its own (outside the run's transaction).
    QString opgeslagenNummer() const {
        SqlDb db = SqlDb::open(Conversie::fDatabase, Conversie::sDatabaseSleutel, SqlDb::Mode::ReadOnly);
        SqlStatement q = db.prepare("SELECT Info FROM Algemeen WHERE Tag = 'AFSCHRNR'");
        return q.next() ? q.text(0) : QString();
    }
    QByteArray inhoud(const QString& pad) const {
        QFile f(pad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList wachtend() const {
        return QDir(uitmap()).entryList({QStringLiteral("*.pending")}, QDir::Files | QDir::Hidden);
    }

    // A run that draws a number and writes it as its statement; `daarna` runs once it is written.
    Conversie::PublicatieUitslag run(const std::function<bool()>& daarna = {}) {
        return Conversie::PubliceerRun([&daarna] {
            bool ok = false;
            const QString nummer = Conversie::sAfschriftnummer(3, &ok);
            if (!ok) return false;
            try {
                Exportformaten::Uitvoerbestand uit(huidig->doel());
                uit.open();
                uit.buffer() += "afschrift " + nummer.toUtf8() + "\n";
                uit.sluit();
            } catch (const Exportformaten::Schrijffout&) {
                return false;
            }
            return !daarna || daarna();
        });
    }

    static bool probe(const QString& pad) {
        PublishingTest& t = *huidig;
        const char* wat = "other";
        if (pad == QDir(t.instellingen()).filePath(QStringLiteral("kastrel.journal")))
            wat = "journal";
        else if (pad == t.instellingen())
            wat = "settings folder";
        else if (pad.endsWith(QStringLiteral(".pending")))
            wat = "pending file";
        else if (pad == t.uitmap())
            wat = "target folder";
        t.gezien.push_back({wat, t.opgeslagenNummer() == QStringLiteral("8"),
                            t.inhoud(t.doel()) == QByteArray("afschrift 007\n")});
        return !(t.faal && *t.faal == t.gezien.size() - 1);
    }

    QTemporaryDir werk;
    std::vector<Sync> gezien;
    std::optional<size_t> faal;  // the sync (counted from 0) that fails
    static PublishingTest* huidig;
};

PublishingTest* PublishingTest::huidig = nullptr;

}  // namespace

// The pending file and its folder are on the disk before the commit; the commit and the settings
// folder before the rename; the target's folder after it.
TEST_F(PublishingTest, EverySyncOfThePublishingOrderIsMadeInItsPlace) {
    const Conversie::PublicatieUitslag u = run();
    EXPECT_EQ(u.stand, Gepubliceerd::Geplaatst) << u.meldingen.join(u'\n').toStdString();
    const std::vector<Sync> verwacht = {
        {"journal", false, false},        {"settings folder", false, false},  // the journal's line and name
        {"pending file", false, false},   {"target folder", false, false},    // the pending file and its name
        {"settings folder", true, false},                                     // the commit
        {"target folder", true, true},                                        // the rename
    };
    EXPECT_EQ(gezien, verwacht);
    EXPECT_EQ(inhoud(doel()), QByteArray("afschrift 007\n"));
    EXPECT_TRUE(wachtend().isEmpty());
}

// Each sync that fails: before the commit nothing is stored and the old file stands; after it the
// statement waits for the next start; after the rename it stands, with a warning.
TEST_F(PublishingTest, AFailedSyncLeavesWhatItsPlaceSays) {
    const struct {
        size_t faal;
        Gepubliceerd stand;
        const char* nummer;  // stored after the run
        const char* inhoud;  // of the target after the run
        int wachtend;
        const char* melding;
    } gevallen[] = {
        {0, Gepubliceerd::NietGeschreven, "7", "vorig afschrift\n", 0, ""},
        {1, Gepubliceerd::NietGeschreven, "7", "vorig afschrift\n", 0, ""},
        {2, Gepubliceerd::NietGeschreven, "7", "vorig afschrift\n", 0, ""},
        {3, Gepubliceerd::NietGeschreven, "7", "vorig afschrift\n", 0, "niets vastgelegd"},
        {4, Gepubliceerd::Wacht, "8", "vorig afschrift\n", 1, "de volgende start zet het op zijn plaats"},
        {5, Gepubliceerd::Geplaatst, "8", "afschrift 007\n", 0, "staat op zijn plaats, maar de map"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.faal);
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QStringLiteral("7")));
        QFile oud(doel());
        ASSERT_TRUE(oud.open(QIODevice::WriteOnly | QIODevice::Truncate));
        oud.write("vorig afschrift\n");
        oud.close();
        gezien.clear();
        faal = g.faal;
        const Conversie::PublicatieUitslag u = run();
        faal.reset();
        EXPECT_EQ(u.stand, g.stand);
        EXPECT_EQ(opgeslagenNummer(), QString::fromUtf8(g.nummer));
        EXPECT_EQ(inhoud(doel()), QByteArray(g.inhoud));
        const QStringList w = wachtend();
        EXPECT_EQ(w.size(), g.wachtend);
        const QString meldingen = u.meldingen.join(u'\n');
        EXPECT_TRUE(meldingen.contains(QString::fromUtf8(g.melding))) << meldingen.toStdString();
        for (const QString& naam : w) EXPECT_TRUE(meldingen.contains(naam)) << meldingen.toStdString();

        // The start after it finishes what was committed and removes the rest.
        QStringList na;
        EXPECT_TRUE(Conversie::VoltooiPublicaties(&na)) << na.join(u'\n').toStdString();
        EXPECT_TRUE(wachtend().isEmpty());
        EXPECT_EQ(inhoud(doel()), QByteArray(g.nummer == QByteArray("8") ? "afschrift 007\n" : "vorig afschrift\n"));
    }
}

// In batch each half of a publishing message gives the system's reason in its own language: a
// failed sync of the pending file's folder before the commit, of the settings folder after it, of
// the target's folder after the rename, and a rename onto a folder.
TEST_F(PublishingTest, TheSystemsReasonIsInTheLanguageOfEachHalf) {
    Conversie::bBatchModus = true;
    const struct {
        std::optional<size_t> faal;  // the sync that fails
        bool bezet;                  // a folder stands under the target
        int nummer;                  // of the message
        const char* nl;              // its Dutch text up to the reason
        const char* en;              // its English text up to the reason
        int fout;
    } gevallen[] = {
        {3, false, 358, "kon niet worden gesynchroniseerd (", "could not be synced (", EIO},
        {4, false, 360, "kon niet worden gesynchroniseerd (", "could not be synced (", EIO},
        {5, false, 351, "de map kon niet worden gesynchroniseerd (", "its folder could not be synced (", EIO},
        {std::nullopt, true, 350, "kon niet op zijn plaats worden gezet (", "could not be put in place (", EISDIR},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.nummer);
        QFile::remove(doel());
        faal = g.faal;
        gezien.clear();
        // A folder that is not empty, made in the target's place while the run wrote.
        const Conversie::PublicatieUitslag u =
            g.bezet ? run([this] { return QDir().mkpath(doel() + QStringLiteral("/bezet")); }) : run();
        faal.reset();
        const QString nl = QString::fromUtf8(g.nl) + kastreltest::systeemReden(g.fout, "nl_NL.UTF-8") + u')';
        const QString en = QString::fromUtf8(g.en) + kastreltest::systeemReden(g.fout, "C") + u')';
        bool gevonden = false;
        for (const QString& m : u.meldingen) {
            const qsizetype helft = m.indexOf(QStringLiteral(" / "));
            if (helft < 0 || !m.left(helft).contains(nl)) continue;
            gevonden = true;
            EXPECT_TRUE(m.mid(helft).contains(en)) << m.toStdString();
        }
        EXPECT_TRUE(gevonden) << nl.toStdString() << "\n" << u.meldingen.join(u'\n').toStdString();
        QDir(doel()).removeRecursively();
        QStringList na;
        Conversie::VoltooiPublicaties(&na);
    }
    Conversie::bBatchModus = false;
}

// A failed run rolls its whole transaction back, and a commit is made durable with its journal's
// removal synced.
TEST_F(PublishingTest, AFailedRunStoresNothingAndACommitIsDurable) {
    const Conversie::PublicatieUitslag u = Conversie::PubliceerRun([] {
        bool ok = false;
        Conversie::sAfschriftnummer(3, &ok);
        EXPECT_TRUE(Conversie::SetAlgemeen(QStringLiteral("IETS"), QStringLiteral("x")));
        SqlDb db = Conversie::OpenDatabase();
        SqlStatement q = db.prepare("PRAGMA synchronous");
        EXPECT_TRUE(q.next());
        EXPECT_EQ(q.int64(0), 3) << "the settings database commits without EXTRA syncs";
        return false;
    });
    EXPECT_EQ(u.stand, Gepubliceerd::NietGeschreven);
    EXPECT_EQ(opgeslagenNummer(), QStringLiteral("7"));
    EXPECT_EQ(Conversie::sGetAlgemeen(QStringLiteral("IETS")), QString());
    EXPECT_EQ(inhoud(doel()), QByteArray("vorig afschrift\n"));
}

// A run of several files, as a statement split per day: a file that cannot take its name waits under
// the name the run reports while the others stand, and the next start puts it in place.
TEST_F(PublishingTest, AFileOfASplitRunThatCannotTakeItsNameWaitsWhileTheOthersStand) {
    const QString eerste = werk.filePath(QStringLiteral("uit/afschrift-20260105.sta"));
    const QString tweede = werk.filePath(QStringLiteral("uit/afschrift-20260106.sta"));
    const Conversie::PublicatieUitslag u = Conversie::PubliceerRun([&] {
        bool ok = false;
        const QString nummer = Conversie::sAfschriftnummer(3, &ok);
        if (!ok) return false;
        try {
            for (const auto& [pad, deel] : {std::pair{eerste, "deel 1 "}, std::pair{tweede, "deel 2 "}}) {
                Exportformaten::Uitvoerbestand uit(pad);
                uit.open();
                uit.buffer() += deel + nummer.toUtf8() + "\n";
                uit.sluit();
            }
        } catch (const Exportformaten::Schrijffout&) {
            return false;
        }
        // A folder that is not empty, made in the second file's place while the run wrote, makes
        // that file's rename fail.
        return QDir().mkpath(tweede + QStringLiteral("/bezet"));
    });
    EXPECT_EQ(u.stand, Gepubliceerd::Wacht);
    EXPECT_EQ(opgeslagenNummer(), QStringLiteral("8"));
    EXPECT_EQ(inhoud(eerste), QByteArray("deel 1 007\n"));
    const QStringList w = wachtend();
    ASSERT_EQ(w.size(), 1);
    EXPECT_TRUE(w[0].startsWith(QStringLiteral(".afschrift-20260106.sta."))) << w[0].toStdString();
    EXPECT_TRUE(u.meldingen.join(u'\n').contains(w[0])) << u.meldingen.join(u'\n').toStdString();

    ASSERT_TRUE(QDir(tweede).removeRecursively());
    QStringList na;
    EXPECT_TRUE(Conversie::VoltooiPublicaties(&na)) << na.join(u'\n').toStdString();
    EXPECT_EQ(inhoud(tweede), QByteArray("deel 2 007\n"));
    EXPECT_EQ(inhoud(eerste), QByteArray("deel 1 007\n"));
    EXPECT_TRUE(wachtend().isEmpty());
    EXPECT_EQ(opgeslagenNummer(), QStringLiteral("8"));
}

// A journal that turns into a link, a pipe or a folder while the program runs (after the start
// looked at the settings folder) is not written through: the run writes no statement, stores nothing
// and names it; what it leads to is not changed or made, and it stays. Once it is gone, a run goes
// ahead.
TEST_F(PublishingTest, AJournalThatIsNoFileAnyMoreStopsTheRunAndStays) {
    QTemporaryDir buiten;
    ASSERT_TRUE(buiten.isValid());
    const QString eigen = buiten.filePath(QStringLiteral("eigen.txt"));
    const QString nergens = buiten.filePath(QStringLiteral("nergens.txt"));
    const QByteArray eigenInhoud = "regel 1\nregel 2\n";
    {
        QFile f(eigen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(eigenInhoud), eigenInhoud.size());
    }
    const QString journaal = QDir(instellingen()).filePath(QStringLiteral("kastrel.journal"));
    const struct {
        const char* naam;
        int melding;  // the message naming it
        mode_t soort;
        std::function<bool()> maak;
    } soorten[] = {
        {"a link to a file of the user", 458, S_IFLNK, [&] { return QFile::link(eigen, journaal); }},
        {"a dangling link", 458, S_IFLNK, [&] { return QFile::link(nergens, journaal); }},
        {"a named pipe", 459, S_IFIFO, [&] { return ::mkfifo(QFile::encodeName(journaal).constData(), 0600) == 0; }},
        {"a folder", 460, S_IFDIR, [&] { return QDir().mkdir(journaal); }},
    };
    // The run's own write, with the reason its output file gives.
    QString reden;
    const auto schrijf = [&] {
        return Conversie::PubliceerRun([&] {
            bool ok = false;
            const QString nummer = Conversie::sAfschriftnummer(3, &ok);
            if (!ok) return false;
            try {
                Exportformaten::Uitvoerbestand uit(doel());
                uit.open();
                uit.buffer() += "afschrift " + nummer.toUtf8() + "\n";
                uit.sluit();
            } catch (const Exportformaten::Schrijffout& e) {
                reden = e.tekst;
                return false;
            }
            return true;
        });
    };
    for (const auto& s : soorten) {
        SCOPED_TRACE(s.naam);
        reden.clear();
        ASSERT_TRUE(s.maak());
        // The run aside: one that waits on the pipe would hold the test up for good.
        std::future<Conversie::PublicatieUitslag> run = std::async(std::launch::async, schrijf);
        if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the run waits on the journal";
            // A reader at the other end, so that the waiting open returns.
            const int lezer = ::open(QFile::encodeName(journaal).constData(), O_RDONLY | O_NONBLOCK);
            run.wait();
            if (lezer >= 0) ::close(lezer);
        }
        const Conversie::PublicatieUitslag u = run.get();
        EXPECT_EQ(u.stand, Gepubliceerd::NietGeschreven);
        EXPECT_EQ(reden, Melding::sTekst(s.melding, {{u"[BESTAND]", Melding::sPad(journaal)}}));
        EXPECT_EQ(opgeslagenNummer(), QStringLiteral("7"));
        EXPECT_EQ(inhoud(doel()), QByteArray("vorig afschrift\n"));
        EXPECT_TRUE(wachtend().isEmpty());
        struct stat st {};
        EXPECT_TRUE(::lstat(QFile::encodeName(journaal).constData(), &st) == 0 && (st.st_mode & S_IFMT) == s.soort)
            << "the journal's entry is gone or changed";
        EXPECT_EQ(inhoud(eigen), eigenInhoud);
        EXPECT_FALSE(QFileInfo::exists(nergens));

        // Whatever stands there now is gone, also after a case that failed.
        if (::unlink(QFile::encodeName(journaal).constData()) != 0) ::rmdir(QFile::encodeName(journaal).constData());
    }
    EXPECT_EQ(schrijf().stand, Gepubliceerd::Geplaatst);
    EXPECT_EQ(inhoud(doel()), QByteArray("afschrift 007\n"));
    EXPECT_FALSE(QFileInfo::exists(journaal));
}

namespace {

qint64 rijen() {
    SqlDb db = SqlDb::open(Conversie::fDatabase, Conversie::sDatabaseSleutel, SqlDb::Mode::ReadOnly);
    SqlStatement q = db.prepare("SELECT count(*) FROM Publicatie");
    return q.next() ? q.int64(0) : -1;
}

bool faalHernoemen(Conversie::PublicatieStap s) { return s != Conversie::PublicatieStap::VoorHernoemen; }

}  // namespace

// A statement's record goes with its rename. A record left of a statement that waited, whose file is
// gone when the start looks, is told apart by where the file is: under its target (the rename was
// made, the record's removal was lost) it goes without a word, as does a record of an older version
// of the program; gone from its folder, the statement is named once with its number and forgotten.
TEST_F(PublishingTest, ARecordGoesWithItsRenameAndAStatementGoneIsNamedOnce) {
    EXPECT_EQ(run().stand, Gepubliceerd::Geplaatst);
    EXPECT_EQ(rijen(), 0) << "the record of a statement in place is left";

    const struct {
        const char* naam;
        bool naarDoel;  // the pending file takes its target's name by hand; else it is removed
        bool oud;       // the record is one an older version made (no folder noted)
        bool inode;     // the record is one a later version made (the folder's inode alone, no target noted)
        Conversie::VorigeRun stand;
        const char* melding;  // "" for none
    } gevallen[] = {
        {"renamed, record left", true, false, false, Conversie::VorigeRun::Klaar, ""},
        {"removed", false, false, false, Conversie::VorigeRun::NietGeplaatst, "Afschrift %1 voor %2 wachtte als %3"},
        {"removed, older record", false, true, false, Conversie::VorigeRun::Klaar, ""},
        {"removed, record with the folder's inode alone", false, false, true, Conversie::VorigeRun::NietGeplaatst,
         "Afschrift %1 voor %2 wachtte als %3"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Conversie::ZetPublicatieStoring(&faalHernoemen);
        const Conversie::PublicatieUitslag u = run();
        Conversie::ZetPublicatieStoring(nullptr);
        ASSERT_EQ(u.stand, Gepubliceerd::Wacht);
        ASSERT_EQ(rijen(), 1);
        const QStringList w = wachtend();
        ASSERT_EQ(w.size(), 1);
        const QString pad = QDir(uitmap()).filePath(w[0]);
        const QByteArray afschrift = inhoud(pad);
        if (g.oud) {
            SqlDb db = Conversie::OpenDatabase();
            db.exec("UPDATE Publicatie SET Map = NULL, Inode = NULL, Nummers = NULL");
        }
        if (g.inode) {
            SqlDb db = Conversie::OpenDatabase();
            db.exec("UPDATE Publicatie SET Map = substr(Map, instr(Map, ':') + 1), Onder = NULL");
        }
        if (g.naarDoel) {
            ASSERT_TRUE(QFile::remove(doel()));
            ASSERT_TRUE(QFile::rename(pad, doel()));
        } else {
            ASSERT_TRUE(QFile::remove(pad));
        }
        const QString nummer = QString::fromLatin1(afschrift.mid(afschrift.indexOf(' ') + 1).trimmed());
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            QStringList na;
            Conversie::VorigeRun stand = Conversie::VorigeRun::Geblokkeerd;
            Conversie::VoltooiPublicaties(&na, &stand);
            const bool genoemd = start == 0 && *g.melding;
            EXPECT_EQ(stand, genoemd ? g.stand : Conversie::VorigeRun::Klaar);
            if (genoemd) {
                ASSERT_EQ(na.size(), 1);
                EXPECT_TRUE(na[0].startsWith(QString::fromUtf8(g.melding).arg(nummer, doel(), pad))) << na[0].toStdString();
            } else {
                EXPECT_TRUE(na.isEmpty()) << na.join(u'\n').toStdString();
            }
            // A statement under its target stays recorded until a run to that target keeps it aside.
            EXPECT_EQ(rijen(), g.naarDoel ? 1 : 0);
        }
        if (!g.naarDoel) continue;
        EXPECT_EQ(inhoud(doel()), afschrift);
        // Written over by the user: the record goes without a word, the user's bytes stay.
        {
            QFile f(doel());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("van de gebruiker\n");
        }
        QStringList na;
        EXPECT_TRUE(Conversie::VoltooiPublicaties(&na)) << na.join(u'\n').toStdString();
        EXPECT_EQ(rijen(), 0);
        EXPECT_EQ(inhoud(doel()), QByteArray("van de gebruiker\n"));
    }
}

// A statement the start put under its target goes under its own name before the run's file takes
// that target. While its own name is taken, the run's file waits and both are named; the record of
// the placed statement goes with the commit, so the next start (once the name is free) keeps it
// there first and then puts the run's file in place.
TEST_F(PublishingTest, AStatementTheStartPlacedIsKeptAsideFirstAlsoByTheNextStart) {
    Conversie::ZetPublicatieStoring(&faalHernoemen);
    ASSERT_EQ(run().stand, Gepubliceerd::Wacht);
    Conversie::ZetPublicatieStoring(nullptr);
    const QStringList w = wachtend();
    ASSERT_EQ(w.size(), 1);
    const QString bewaar = QDir(uitmap()).filePath(QStringLiteral("afschrift.ouder-%1.sta").arg(w[0].section(u'.', -2, -2)));
    QStringList na;
    ASSERT_TRUE(Conversie::VoltooiPublicaties(&na)) << na.join(u'\n').toStdString();
    ASSERT_EQ(inhoud(doel()), QByteArray("afschrift 007\n"));

    // The name it would be kept under is taken.
    {
        QFile f(bewaar);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bezet\n");
    }
    const Conversie::PublicatieUitslag u = run();
    EXPECT_EQ(u.stand, Gepubliceerd::Wacht);
    const QString meldingen = u.meldingen.join(u'\n');
    for (const QString& deel : {QStringLiteral("kon niet worden bewaard als %1").arg(bewaar),
                                QStringLiteral("het blijft staan als %1").arg(doel()),
                                QStringLiteral("het staat klaar als")})
        EXPECT_TRUE(meldingen.contains(deel)) << deel.toStdString() << "\n" << meldingen.toStdString();
    EXPECT_EQ(inhoud(doel()), QByteArray("afschrift 007\n"));
    EXPECT_EQ(inhoud(bewaar), QByteArray("bezet\n"));
    EXPECT_EQ(rijen(), 2);

    ASSERT_TRUE(QFile::remove(bewaar));
    na.clear();
    Conversie::VorigeRun stand = Conversie::VorigeRun::Geblokkeerd;
    Conversie::VoltooiPublicaties(&na, &stand);
    EXPECT_EQ(stand, Conversie::VorigeRun::Klaar);
    ASSERT_EQ(na.size(), 1) << na.join(u'\n').toStdString();
    EXPECT_EQ(na[0], Melding::sTekst(353, {{u"[DOEL]", Melding::sPad(doel())}, {u"[BEWAAR]", Melding::sPad(bewaar)}}));
    EXPECT_EQ(inhoud(bewaar), QByteArray("afschrift 007\n"));
    EXPECT_EQ(inhoud(doel()), QByteArray("afschrift 008\n"));
    EXPECT_TRUE(wachtend().isEmpty()) << wachtend().join(u' ').toStdString();
    // The start put 008 under its target: it stays recorded until a run to that target keeps it aside.
    EXPECT_EQ(rijen(), 1);
}

// A statement the start placed goes under its own name before the run's own takes the target; the
// folder is synced after that rename too, so the name it was kept under lasts.
TEST_F(PublishingTest, TheFolderIsSyncedAfterAStatementIsKeptUnderItsOwnName) {
    Conversie::ZetPublicatieStoring(&faalHernoemen);
    ASSERT_EQ(run().stand, Gepubliceerd::Wacht);
    Conversie::ZetPublicatieStoring(nullptr);
    const QStringList w = wachtend();
    ASSERT_EQ(w.size(), 1);
    const QString bewaar = QDir(uitmap()).filePath(QStringLiteral("afschrift.ouder-%1.sta").arg(w[0].section(u'.', -2, -2)));
    QStringList na;
    ASSERT_TRUE(Conversie::VoltooiPublicaties(&na)) << na.join(u'\n').toStdString();
    gezien.clear();
    const Conversie::PublicatieUitslag u = run();
    EXPECT_EQ(u.stand, Gepubliceerd::Geplaatst) << u.meldingen.join(u'\n').toStdString();
    EXPECT_EQ(inhoud(bewaar), QByteArray("afschrift 007\n"));
    EXPECT_EQ(inhoud(doel()), QByteArray("afschrift 008\n"));
    // After the commit: the target's folder once the placed statement left the target (the target
    // then holds neither), and once more after the run's own rename.
    const auto commit = std::find_if(gezien.rbegin(), gezien.rend(), [](const Sync& s) {
        return QByteArray(s.wat) == "settings folder";
    });
    ASSERT_NE(commit, gezien.rend());
    const std::vector<Sync> daarna(commit.base(), gezien.end());
    const std::vector<Sync> verwacht = {{"target folder", false, false}, {"target folder", false, false}};
    EXPECT_EQ(daarna, verwacht);
    EXPECT_EQ(rijen(), 0);
}
