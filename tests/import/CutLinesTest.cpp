// Lines cut short, in the files the tests hold: whatever is left of a data line, it is booked as the
// whole line would be, or it is named with its number; it never vanishes or books another amount.
#include "bankdefs/Upgrade.h"
#include "tests/import/EngineTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <set>

using namespace Conversie;
using namespace enginetest;

namespace {

#if defined(KASTREL_SANITIZE) || defined(__SANITIZE_ADDRESS__)
constexpr int kStap = 5;  // the sanitizer build tries every fifth cut
#else
constexpr int kStap = 1;
#endif

QByteArray inhoudVan(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a file, each with its own line end.
QList<QByteArray> regelsVan(const QByteArray& tekst) {
    QList<QByteArray> regels;
    qsizetype begin = 0;
    while (begin < tekst.size()) {
        qsizetype eind = tekst.indexOf('\n', begin);
        eind = eind < 0 ? tekst.size() : eind + 1;
        regels << tekst.mid(begin, eind - begin);
        begin = eind;
    }
    return regels;
}

QByteArray zonderRegeleinde(QByteArray regel) {
    while (regel.endsWith('\n') || regel.endsWith('\r')) regel.chop(1);
    return regel;
}

struct Uitslag {
    QStringList rijen;  // "date amount mark" of every row
    std::vector<RegelAfloop> afloop;
    QString verslag;
    bool gelukt = false;
};

class CutLinesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(VulStandaardStuurcodes());
        Upgrade::VoegStandaardToe();
        // A PayPal export and a provider report in batch mode take account and currency from here.
        bBatchModus = true;
        ASSERT_TRUE(map.isValid());
    }

    Uitslag importeer(const QByteArray& inhoud, const QString& naam) {
        const QString pad = map.filePath(naam);
        {
            QFile f(pad);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(inhoud);
        }
        ErrorLog::Reset();
        sBatchBankacc = QStringLiteral("NL91ABNA0417164300");
        sBatchBankcur = QStringLiteral("EUR");
        LeesBankbestand(pad, false);
        Uitslag u;
        for (int i = 1; i <= iAantalTransacties; ++i) u.rijen << sDatum[i] + u' ' + sBedrag[i] + u' ' + sDC[i];
        u.afloop = LaatsteRegelAfloop();
        u.verslag = log().join(u'\n');
        u.gelukt = bImportGelukt;
        return u;
    }

    static bool bGenoemd(const Uitslag& u, int regel) {
        for (const RegelAfloop& a : u.afloop)
            if (a.iRegel == regel) return a.soort == RegelAfloop::Gelogd && u.verslag.contains(QStringLiteral("Regel %1 ").arg(regel));
        return false;
    }

    // Cuts line `k` (from 1) of the file at every position; `slot`: the cut ends the file, with or
    // without a line end, else the lines after it follow on lines of their own.
    void snijRegel(const QList<QByteArray>& regels, int k, bool slot, const QString& naam) {
        const QByteArray regel = zonderRegeleinde(regels[k - 1]);
        QByteArray voor, na;
        for (int i = 0; i < k - 1; ++i) voor += regels[i];
        for (qsizetype i = k; i < regels.size() && !slot; ++i) na += regels[i];
        const QByteArray einde = regels[k - 1].endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");

        const Uitslag heel = importeer(voor + regel + einde + na, naam);
        const Uitslag zonder = importeer(voor + na, naam);
        ASSERT_NE(heel.rijen, zonder.rijen) << "line " << k << " of " << naam.toStdString() << " makes no row";

        for (const bool metEinde : slot ? std::vector<bool>{true, false} : std::vector<bool>{true}) {
            // Cutting a line between the two bytes of a UTF-8 character is cutting it before that character.
            for (qsizetype p = 0; p < regel.size(); p += kStap) {
                if ((quint8(regel[p]) & 0xC0) == 0x80) continue;
                const QByteArray deel = regel.left(p);
                SCOPED_TRACE(naam.toStdString() + " line " + std::to_string(k) + (metEinde ? " + line end" : "") +
                             ": " + deel.toStdString());
                const Uitslag u = importeer(voor + deel + (metEinde ? einde : QByteArray()) + na, naam);
                if (u.rijen == heel.rijen) continue;  // the cut left a whole row
                EXPECT_EQ(u.rijen, zonder.rijen) << "rows of the uncut file, with their amounts: "
                                                 << u.rijen.join(u'|').toStdString() << " / uncut "
                                                 << heel.rijen.join(u'|').toStdString();
                // A cut inside the last field leaves every field of the line: read as a whole line (a
                // status "Pa" for "Paid" is another status), never with another amount.
                const bool laatsteVeld = regel.mid(p).indexOf(',') < 0 && regel.mid(p).indexOf(';') < 0 &&
                                         regel.mid(p).indexOf('\t') < 0;
                if (p > 0 && !laatsteVeld) {
                    EXPECT_TRUE(bGenoemd(u, k)) << u.verslag.toStdString();
                }
                EXPECT_EQ(u.gelukt, zonder.gelukt);
            }
        }
    }

    QTemporaryDir map;
};

// Every text fixture of a bank definition, a PayPal export or a provider report: its last data line
// and the data line in its middle, cut at every character.
TEST_F(CutLinesTest, EveryCutOfADataLineIsNamedOrLeavesTheWholeRow) {
    QStringList bestanden;
    QDirIterator it(QStringLiteral(KASTREL_TESTS_DIR), {QStringLiteral("*.csv"), QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pad = it.next();
        if (pad.contains(QStringLiteral("/fixtures/"))) bestanden << pad;
    }
    bestanden.sort();
    ASSERT_GE(bestanden.size(), 30);

    int gesneden = 0;
    for (const QString& pad : bestanden) {
        SCOPED_TRACE(pad.toStdString());
        const QByteArray tekst = inhoudVan(pad);
        const QString naam = QFileInfo(pad).fileName();
        const Uitslag heel = importeer(tekst, naam);
        if (!heel.gelukt) continue;  // not recognised, or no row: nothing to cut
        // The lines that made a row.
        std::vector<int> rijregels;
        for (const RegelAfloop& a : heel.afloop)
            if (a.soort == RegelAfloop::Transactie && a.iRij > 0) rijregels.push_back(a.iRegel);
        if (rijregels.empty()) continue;
        const QList<QByteArray> regels = regelsVan(tekst);
        const int laatste = rijregels.back();
        int inhoud = int(regels.size());
        while (inhoud > 0 && zonderRegeleinde(regels[inhoud - 1]).trimmed().isEmpty()) --inhoud;
        snijRegel(regels, laatste, laatste == inhoud, naam);
        if (rijregels.size() > 2) snijRegel(regels, rijregels[rijregels.size() / 2], false, naam);
        ++gesneden;
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(gesneden, 25);
}

// The cases the tester met, each a line cut before its amount or anywhere in a PayPal line: the
// other rows are booked and the line is named with its number.
TEST_F(CutLinesTest, ALineCutBeforeItsAmountIsNamed) {
    const struct {
        const char* bestand;
        int regel;
        const char* rest;  // what is left of the line
        int rijen;
    } gevallen[] = {
        {"abnamro-tab.txt", 6, "173629571\tEUR\t2024", 9},
        {"abnamro-tab.txt", 6, "1736", 9},
        {"abnamro-tab.txt", 10, "173629571\tEUR\t20240122\t2597,49\t2647,49\t2024", 9},
        {"paypal-de-met-kosten.csv", 7,
         "\"11.02.2024\",\"15:15:00\",\"MEZ\",\"Kunde Fuchs\",\"Zahlung gesendet\",\"Abgeschlossen\",\"EUR\","
         "\"-25,00\",\"0,00\",\"-25,00\"",
         17},
        {"paypal-de-met-kosten.csv", 7, "\"11.02.2024\",\"15:1", 17},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(std::string(g.bestand) + ": " + g.rest);
        QList<QByteArray> regels = regelsVan(inhoudVan(fixture(g.bestand)));
        regels[g.regel - 1] = QByteArray(g.rest) + "\r\n";
        const Uitslag u = importeer(regels.join(), QString::fromUtf8(g.bestand));
        EXPECT_EQ(u.rijen.size(), g.rijen);
        EXPECT_TRUE(u.verslag.contains(QStringLiteral("Regel %1 regel onvolledig").arg(g.regel))) << u.verslag.toStdString();
        EXPECT_TRUE(u.gelukt);
    }
    // Uncut, the TAB export books its ten rows.
    const Uitslag heel = importeer(inhoudVan(fixture("abnamro-tab.txt")), QStringLiteral("abnamro-tab.txt"));
    EXPECT_EQ(heel.rijen.size(), 10);
    EXPECT_EQ(dTotaal, 1647.49);
    EXPECT_FALSE(ErrorLog::bFoutGelogd);
}

// A blank inside a field (a tab, a no-break space) belongs to the field: the line is booked as any
// other, and its account is the account of the other lines.
TEST_F(CutLinesTest, ABlankInsideAFieldKeepsItsLine) {
    const QByteArray bron = inhoudVan(QStringLiteral(KASTREL_TESTS_DIR "/app/fixtures/argenta-be.csv"));
    for (const char* rekening : {"BE68\t5390\t0754\t7034", "BE68\xc2\xa0" "5390\xc2\xa0" "0754\xc2\xa0" "7034",
                                 "BE68 5390 0754 7034"}) {
        SCOPED_TRACE(rekening);
        QList<QByteArray> regels = regelsVan(bron);
        ASSERT_TRUE(regels[2].startsWith("BE68 5390 0754 7034;"));
        regels[2].replace(0, int(strlen("BE68 5390 0754 7034")), rekening);
        const Uitslag u = importeer(regels.join(), QStringLiteral("argenta.csv"));
        EXPECT_EQ(u.rijen.size(), 4);
        EXPECT_TRUE(u.gelukt);
        EXPECT_FALSE(ErrorLog::bFoutGelogd) << u.verslag.toStdString();
        EXPECT_TRUE(recorder.messages.empty());
    }
}

}  // namespace
