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

// The separators of the line outside quotes, from position `van` on.
int iScheidingen(const QByteArray& regel, qsizetype van = 0, qsizetype tot = -1) {
    int n = 0;
    bool binnen = false;
    for (qsizetype i = 0; i < (tot < 0 ? regel.size() : tot); ++i) {
        const char c = regel[i];
        if (c == '"') binnen = !binnen;
        else if (!binnen && i >= van && (c == ',' || c == ';' || c == '\t' || c == '|')) ++n;
    }
    return n;
}

// What the first field of a data line is made into before the line is cut.
enum class EersteVeld { Zo, Leeg, TussenQuotes };
// Which line is cut, and what follows the cut.
enum class Snede { LaatsteRegel, MiddenMetEinde, MiddenGeplakt };

const char* naamVan(EersteVeld v) { return v == EersteVeld::Zo ? "AsItIs" : v == EersteVeld::Leeg ? "FirstFieldEmpty" : "FirstFieldQuoted"; }
const char* naamVan(Snede s) {
    return s == Snede::LaatsteRegel ? "LastLine" : s == Snede::MiddenMetEinde ? "MiddleLine" : "MiddleLineGlued";
}

// The line with its first field (up to the first separator outside quotes) emptied or quoted;
// the line itself when that changes nothing.
QByteArray metEersteVeld(const QByteArray& regel, EersteVeld v) {
    qsizetype eind = 0;
    bool binnen = false;
    for (; eind < regel.size(); ++eind) {
        const char c = regel[eind];
        if (c == '"') binnen = !binnen;
        else if (!binnen && (c == ',' || c == ';' || c == '\t' || c == '|' || c == '\r' || c == '\n')) break;
    }
    const QByteArray veld = regel.left(eind);
    if (v == EersteVeld::Leeg) return regel.mid(eind);
    if (v == EersteVeld::TussenQuotes && !veld.startsWith('"')) return '"' + veld + '"' + regel.mid(eind);
    return regel;
}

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
            if (a.iRegel == regel)
                return a.soort == RegelAfloop::Gelogd && (u.verslag.contains(QStringLiteral("Regel %1 ").arg(regel)) ||
                                                          u.verslag.contains(QStringLiteral("Regel %1:").arg(regel)));
        return false;
    }

    // Cuts line `k` (from 1) of the file at every position. LaatsteRegel: the cut ends the file when
    // `slot`, with or without a line end, else the lines after it follow on lines of their own, as
    // they do for MiddenMetEinde; MiddenGeplakt: the next line follows on the same line.
    void snijRegel(const QList<QByteArray>& regels, int k, Snede snede, bool slot, const QString& naam) {
        const QByteArray regel = zonderRegeleinde(regels[k - 1]);
        const bool geplakt = snede == Snede::MiddenGeplakt;
        QByteArray voor, na, naVolgende;
        for (int i = 0; i < k - 1; ++i) voor += regels[i];
        for (qsizetype i = k; i < regels.size() && !slot; ++i) (i == k ? na : naVolgende) += regels[i];
        na += naVolgende;
        const QByteArray einde = regels[k - 1].endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");

        const Uitslag heel = importeer(voor + regel + einde + na, naam);
        const Uitslag zonder = importeer(voor + na, naam);
        ASSERT_NE(heel.rijen, zonder.rijen) << "line " << k << " of " << naam.toStdString() << " makes no row";
        // Glued, the next line goes with the cut one.
        const Uitslag zonderBeide = geplakt ? importeer(voor + naVolgende, naam) : zonder;

        for (const bool metEinde : slot ? std::vector<bool>{true, false} : std::vector<bool>{!geplakt}) {
            // Cutting a line between the two bytes of a UTF-8 character is cutting it before that character.
            for (qsizetype p = 0; p < regel.size(); p += kStap) {
                if ((quint8(regel[p]) & 0xC0) == 0x80) continue;
                const QByteArray deel = regel.left(p);
                SCOPED_TRACE(naam.toStdString() + " line " + std::to_string(k) + (metEinde ? " + line end" : "") +
                             (geplakt ? " + next line" : "") + ": " + deel.toStdString());
                const Uitslag u = importeer(voor + deel + (metEinde ? einde : QByteArray()) + na, naam);
                if (u.rijen == heel.rijen) continue;  // the cut left a whole row
                // Glued, a cut inside the first field gives the next line with a longer first field:
                // a row of the next line, a line named for its date, or a stop for a second own account.
                const bool ongezien = geplakt ? iScheidingen(deel) == 0 : iScheidingen(regel, p) == 0;
                const bool gestopt = u.rijen.isEmpty() && !u.gelukt;
                if (geplakt) {
                    EXPECT_TRUE(u.rijen == zonder.rijen || u.rijen == zonderBeide.rijen || (ongezien && gestopt))
                        << u.rijen.join(u'|').toStdString() << " / uncut " << heel.rijen.join(u'|').toStdString();
                    EXPECT_TRUE(u.gelukt == zonder.gelukt || u.gelukt == zonderBeide.gelukt || (ongezien && gestopt));
                } else {
                    EXPECT_EQ(u.rijen, zonder.rijen) << "rows of the uncut file, with their amounts: "
                                                     << u.rijen.join(u'|').toStdString() << " / uncut "
                                                     << heel.rijen.join(u'|').toStdString();
                    EXPECT_EQ(u.gelukt, zonder.gelukt);
                }
                // A cut inside the last field leaves every field of the line: read as a whole line (a
                // status "Pa" for "Paid" is another status), never with another amount.
                if (p > 0 && !ongezien) {
                    EXPECT_TRUE(bGenoemd(u, k)) << u.verslag.toStdString();
                }
            }
        }
    }

    QTemporaryDir map;
};

class EveryCut : public CutLinesTest, public ::testing::WithParamInterface<std::tuple<EersteVeld, Snede>> {};

// Every text fixture of a bank definition, a PayPal export or a provider report, as it is and with
// the first field of its first data line emptied or quoted: its last data line, and the data line
// in its middle with or without its line end, cut at every character.
TEST_P(EveryCut, IsNamedOrLeavesTheWholeRow) {
    const auto [eersteVeld, snede] = GetParam();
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
        QByteArray tekst = inhoudVan(pad);
        const QString naam = QFileInfo(pad).fileName();
        Uitslag heel = importeer(tekst, naam);
        if (!heel.gelukt) continue;  // not recognised, or no row: nothing to cut
        // The lines that made a row.
        auto rijregels = [](const Uitslag& u) {
            std::vector<int> uit;
            for (const RegelAfloop& a : u.afloop)
                if (a.soort == RegelAfloop::Transactie && a.iRij > 0) uit.push_back(a.iRegel);
            return uit;
        };
        if (rijregels(heel).empty()) continue;
        QList<QByteArray> regels = regelsVan(tekst);
        if (eersteVeld != EersteVeld::Zo) {
            QByteArray& eerste = regels[rijregels(heel).front() - 1];
            const QByteArray ander = metEersteVeld(eerste, eersteVeld);
            if (ander == eerste) continue;
            eerste = ander;
            heel = importeer(regels.join(), naam);
            if (!heel.gelukt) continue;
        }
        const std::vector<int> rijen = rijregels(heel);
        if (rijen.empty()) continue;
        const int laatste = rijen.back();
        int inhoud = int(regels.size());
        while (inhoud > 0 && zonderRegeleinde(regels[inhoud - 1]).trimmed().isEmpty()) --inhoud;
        if (snede == Snede::LaatsteRegel)
            snijRegel(regels, laatste, snede, laatste == inhoud, naam);
        else if (rijen.size() > 2)
            snijRegel(regels, rijen[rijen.size() / 2], snede, false, naam);
        else
            continue;
        ++gesneden;
        if (HasFatalFailure()) return;
    }
    // Every fixture with rows has a last data line; the middle one is cut where there are three rows.
    if (snede == Snede::LaatsteRegel)
        EXPECT_GE(gesneden, eersteVeld == EersteVeld::Zo ? 25 : 15);
    else
        EXPECT_GE(gesneden, eersteVeld == EersteVeld::Zo ? 8 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    CutLines, EveryCut,
    ::testing::Combine(::testing::Values(EersteVeld::Zo, EersteVeld::Leeg, EersteVeld::TussenQuotes),
                       ::testing::Values(Snede::LaatsteRegel, Snede::MiddenMetEinde, Snede::MiddenGeplakt)),
    [](const ::testing::TestParamInfo<std::tuple<EersteVeld, Snede>>& info) {
        return std::string(naamVan(std::get<0>(info.param))) + "_" + naamVan(std::get<1>(info.param));
    });

// The cases the tester met, each a line cut before its amount, glued to the next line, or cut
// anywhere in a PayPal line: the other rows are booked and the line is named with its number.
TEST_F(CutLinesTest, ALineCutBeforeItsAmountIsNamed) {
    const struct {
        const char* bestand;
        int regel;
        const char* rest;  // what is left of the line
        int rijen;
        bool geplakt = false;  // the line lost its line end: the next line follows on it
    } gevallen[] = {
        {"abnamro-tab.txt", 6, "173629571\tEUR\t2024", 9},
        {"abnamro-tab.txt", 6, "1736", 9},
        {"abnamro-tab.txt", 10, "173629571\tEUR\t20240122\t2597,49\t2647,49\t2024", 9},
        {"paypal-de-met-kosten.csv", 7,
         "\"11.02.2024\",\"15:15:00\",\"MEZ\",\"Kunde Fuchs\",\"Zahlung gesendet\",\"Abgeschlossen\",\"EUR\","
         "\"-25,00\",\"0,00\",\"-25,00\"",
         17},
        {"paypal-de-met-kosten.csv", 7, "\"11.02.2024\",\"15:1", 17},
        // Cut inside its amount and glued to the next line: the next line's account is no part of
        // the amount, and the next line goes with it.
        {"abnamro-tab.txt", 6, "173629571\tEUR\t20240112\t2812,40\t2433,65\t20240112\t-378", 8, true},
        {"abnamro-tab.txt", 6, "173629571\tEUR\t20240112\t2812,40\t2433,65\t20240112\t", 8, true},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(std::string(g.bestand) + ": " + g.rest);
        QList<QByteArray> regels = regelsVan(inhoudVan(fixture(g.bestand)));
        regels[g.regel - 1] = QByteArray(g.rest) + (g.geplakt ? "" : "\r\n");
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

// A file of one data line whose last field is the own IBAN, cut inside that IBAN: there is no other
// line to compare with, so the account itself tells. The import is refused with the account named,
// or (nothing left of it) has no account; it never takes a part of the account.
TEST_F(CutLinesTest, AnOwnAccountCutShortIsNeverTaken) {
    const QByteArray kop = "Buchungstag;Wertstellung;Umsatzart;Buchungstext;Betrag;W\xc3\xa4hrung;Auftraggeberkonto;"
                           "Bankleitzahl Auftraggeberkonto;IBAN Auftraggeberkonto\r\n";
    const QByteArray regel = "15.03.2024;15.03.2024;Lastschrift;REWE Markt;-23,45;EUR;532013000;37040044;";
    const QByteArray iban = "DE89370400440532013000";
    const Uitslag heel = importeer(kop + regel + iban + "\r\n", QStringLiteral("commerzbank.csv"));
    ASSERT_EQ(heel.rijen, QStringList{"240315 23,45 D"});
    ASSERT_EQ(sBankrekening, QString::fromLatin1(iban));
    ASSERT_TRUE(recorder.messages.empty());

    for (qsizetype p = 0; p < iban.size(); ++p) {
        for (const char* einde : {"\r\n", ""}) {
            const QByteArray deel = iban.left(p);
            SCOPED_TRACE(deel.toStdString() + (*einde ? " + line end" : ""));
            recorder.messages.clear();
            const Uitslag u = importeer(kop + regel + deel + einde, QStringLiteral("commerzbank.csv"));
            if (p == 0) {
                EXPECT_TRUE(sBankrekening.isEmpty());  // batch mode refuses a statement without one
                continue;
            }
            EXPECT_FALSE(u.gelukt);
            EXPECT_TRUE(u.rijen.isEmpty());
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("rekening %1 op regel 2").arg(QString::fromLatin1(deel))))
                << recorder.messages[0].text.toStdString();
        }
    }

    // Among sound lines, a line whose account is cut is named and the others are booked; an account
    // that is no IBAN at all, or one of another country that holds, is taken as it is.
    const struct {
        const char* rekening;
        int rijen;
        bool genoemd;
    } gevallen[] = {
        {"DE8937040044053201300", 1, true},
        {"de89 3704 0044 0532 0130 00", 2, false},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.rekening);
        const Uitslag u = importeer(kop + regel + iban + "\r\n" + regel + g.rekening + "\r\n", QStringLiteral("commerzbank.csv"));
        EXPECT_EQ(u.rijen.size(), g.rijen);
        EXPECT_EQ(bGenoemd(u, 3), g.genoemd) << u.verslag.toStdString();
        EXPECT_TRUE(u.gelukt);
        EXPECT_EQ(sBankrekening, QString::fromLatin1(iban));
    }
    for (const char* rekening : {"532013000", "CH9300762011623852957", "XK051212012345678906"}) {
        SCOPED_TRACE(rekening);
        const Uitslag u = importeer(kop + regel + rekening + "\r\n", QStringLiteral("commerzbank.csv"));
        EXPECT_EQ(u.rijen.size(), 1);
        EXPECT_EQ(sBankrekening, QString::fromLatin1(rekening));
    }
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
