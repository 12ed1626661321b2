// Every data line ends in one outcome: over every text fixture under tests/, an odd line put among
// its data lines (first and last) is booked or named in the report with its line number, never
// neither. An odd line is one with the date "xx" and the amount "n.v.t.", one whose mark column
// holds a word the layout does not know, and a data line cut in the middle. Where the file has no
// heading, the first place is after its first data line.
#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "core/ErrorLog.h"
#include "tests/import/EngineTestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

using namespace Conversie;
using namespace enginetest;

namespace {

class LineOutcomePropertyTest : public BuiltInBatchTest {
protected:

    // Imports `inhoud` as a file of the fixture's name.
    void importeer(const QString& naam, const QByteArray& inhoud) {
        ErrorLog::Reset();
        sBatchBankacc = QStringLiteral("NL91ABNA0417164300");
        const QString pad = map.filePath(naam);
        QFile f(pad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhoud);
        f.close();
        LeesBankbestand(pad, false);
    }

    QTemporaryDir map;
};

QByteArray bytesVan(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


// A line split at its separator outside quotes; each field as written, quotes included.
struct Velden {
    QList<QByteArray> velden;
    char scheiding = 0;
    QByteArray einde;

    static Velden van(QByteArray regel) {
        Velden v;
        while (regel.endsWith('\n') || regel.endsWith('\r')) {
            v.einde.prepend(regel.back());
            regel.chop(1);
        }
        int tellingen[4] = {};
        static constexpr char kandidaten[4] = {';', ',', '\t', '|'};
        bool binnen = false;
        for (const char c : regel) {
            if (c == '"') binnen = !binnen;
            for (int k = 0; k < 4; ++k) tellingen[k] += !binnen && c == kandidaten[k];
        }
        int beste = 0;
        for (int k = 1; k < 4; ++k)
            if (tellingen[k] > tellingen[beste]) beste = k;
        v.scheiding = kandidaten[beste];
        QByteArray veld;
        binnen = false;
        for (const char c : regel) {
            if (c == '"') binnen = !binnen;
            if (!binnen && c == v.scheiding) {
                v.velden << veld;
                veld.clear();
            } else {
                veld += c;
            }
        }
        v.velden << veld;
        return v;
    }
    // Field k given the text `tekst`, quoted when it was.
    void zet(qsizetype k, const QByteArray& tekst) {
        if (k < 0 || k >= velden.size()) return;
        velden[k] = velden[k].trimmed().startsWith('"') ? '"' + tekst + '"' : tekst;
    }
    QByteArray regel() const { return velden.join(scheiding) + einde; }
};

// The first column of the layout with token letter `letter` (and a variant in `varianten`, when
// given), or -1.
qsizetype kolom(const QString& gegevens, QChar letter, QStringView varianten = {}) {
    for (qsizetype i = 0; 2 * i + 1 < gegevens.size(); ++i)
        if (gegevens.at(2 * i) == letter && (varianten.isEmpty() || varianten.contains(gegevens.at(2 * i + 1))))
            return i;
    return -1;
}

enum class Afloop { Geboekt, Genoemd, Gestopt, Niets };

// What became of line `nummer` in the last import: booked, named with its number in the report,
// the whole import stopped with its message (a layout recognised by its first data line's date no
// longer recognises the file), or nothing at all.
Afloop afloopVan(int nummer) {
    if (!bImportGelukt) return ErrorLog::sLogRegels.items().empty() ? Afloop::Niets : Afloop::Gestopt;
    bool gelogd = false;
    for (const RegelAfloop& a : LaatsteRegelAfloop()) {
        if (a.iRegel != nummer) continue;
        if (a.soort == RegelAfloop::Transactie) return Afloop::Geboekt;
        gelogd = a.soort == RegelAfloop::Gelogd;
    }
    if (!gelogd) return Afloop::Niets;
    const QRegularExpression genoemd(QStringLiteral("\\bRegel:? %1[ :,]").arg(nummer));
    for (const QString& r : ErrorLog::sLogRegels.items())
        if (genoemd.match(r).hasMatch()) return Afloop::Genoemd;
    return Afloop::Niets;
}

// The outcome the import gave line `nummer`, as its record says.
std::string reden(int nummer) {
    for (const RegelAfloop& a : LaatsteRegelAfloop())
        if (a.iRegel == nummer) return a.sReden;
    return "no record";
}

const char* naamVan(Afloop a) {
    switch (a) {
    case Afloop::Geboekt: return "booked";
    case Afloop::Genoemd: return "named";
    case Afloop::Gestopt: return "stopped";
    default: return "neither booked nor named";
    }
}

TEST_F(LineOutcomePropertyTest, AnOddDataLineIsBookedOrNamedInEveryFixture) {
    const QStringList bestanden = fixtureBestanden({QStringLiteral("*.csv"), QStringLiteral("*.txt")});
    int vastgesteld = 0, teken = 0, zonderBedrag = 0;
    for (const QString& pad : bestanden) {
        SCOPED_TRACE(pad.toStdString());
        const QByteArray inhoud = bytesVan(pad);
        const QString naam = QFileInfo(pad).fileName();
        importeer(naam, inhoud);
        if (!bImportGelukt) continue;
        std::vector<int> geboekt;
        for (const RegelAfloop& a : LaatsteRegelAfloop())
            if (a.soort == RegelAfloop::Transactie) geboekt.push_back(a.iRegel);
        if (geboekt.empty()) continue;
        const QString gegevens = sGegevens;
        const QList<QByteArray> regels = regelsVan(inhoud);
        if (geboekt.back() > regels.size()) continue;
        const QByteArray voorbeeld = regels[geboekt.front() - 1];

        struct Vreemd {
            const char* soort;
            QByteArray regel;
            bool alleenGenoemd;  // never booked: the layout cannot read what the line holds
        };
        std::vector<Vreemd> vreemd;
        const qsizetype datum = kolom(gegevens, u'D'), bedrag = kolom(gegevens, u'B');
        if (datum >= 0 && bedrag >= 0) {
            Velden v = Velden::van(voorbeeld);
            v.zet(datum, "xx");
            v.zet(bedrag, "n.v.t.");
            vreemd.push_back({"date xx, amount n.v.t.", v.regel(), true});
        }
        // The mark columns whose words the layout knows (X1 takes the field as the mark).
        if (const qsizetype dc = kolom(gegevens, u'X'); dc >= 0 && QStringView(u"12458ABC").contains(gegevens.at(2 * dc + 1))) {
            Velden v = Velden::van(voorbeeld);
            if (dc < v.velden.size()) {
                v.zet(dc, "Xx");
                vreemd.push_back({"unreadable mark", v.regel(), true});
            }
        }
        {
            const Velden v = Velden::van(voorbeeld);
            QByteArray kort = voorbeeld.left(voorbeeld.size() - v.einde.size());
            kort = kort.left(kort.size() / 2) + v.einde;
            vreemd.push_back({"cut in the middle", kort, false});
        }

        for (const Vreemd& w : vreemd) {
            for (const bool vooraan : {true, false}) {
                SCOPED_TRACE(std::string(w.soort) + (vooraan ? ", first data line" : ", last data line") + ": " +
                             w.regel.toStdString());
                QList<QByteArray> met = regels;
                // A file without a heading has its first data line first: a line of words in the
                // date and the amount there is its heading, so the odd line goes second.
                const int nummer = vooraan ? std::max(geboekt.front(), 2) : geboekt.back() + 1;
                met.insert(nummer - 1, w.regel);
                QByteArray bestand;
                for (const QByteArray& r : met) bestand += r;
                importeer(naam, bestand);
                const Afloop a = afloopVan(nummer);
                EXPECT_NE(a, Afloop::Niets) << "line " << nummer << ": " << naamVan(a) << " (" << reden(nummer) << ")";
                if (w.alleenGenoemd) {
                    EXPECT_NE(a, Afloop::Geboekt) << "line " << nummer << " booked";
                }
                if (a == Afloop::Genoemd || a == Afloop::Geboekt) {
                    ++vastgesteld;
                    teken += QByteArray(w.soort) == "unreadable mark";
                    zonderBedrag += QByteArray(w.soort).startsWith("date xx");
                }
            }
        }
    }
    // Lines named or booked in the fixtures of many layouts, and in every case.
    EXPECT_GE(vastgesteld, 60);
    EXPECT_GE(teken, 4);
    EXPECT_GE(zonderBedrag, 20);
}

}  // namespace
