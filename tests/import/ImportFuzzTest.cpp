// Random bytes, mutated fixtures and random processing options fed to the engine with the
// built-in bank definitions active: the engine must neither crash nor hang, and every line it takes
// must be accounted for.
#include "bankdefs/Upgrade.h"
#include "core/InputReader.h"
#include "tests/import/EngineTestSupport.h"

#include <QDir>
#include <QElapsedTimer>

#include <cmath>
#include <random>
#include <stdexcept>

using namespace Conversie;
using namespace enginetest;

namespace {

// Answers the account window now and then, and ends an import that runs too long.
class WatchdogHost : public RecordingHost {
public:
    explicit WatchdogHost(std::mt19937& rng) : rng_(rng) {}
    void start() { klok_.start(); }
    void yieldPoint() override {
        if (klok_.elapsed() > kMaxMs) throw std::runtime_error("import hangs");
    }
    bool askAccount(QString& account, QString& currency) override {
        if (rng_() % 3 == 0) return false;
        account = QStringLiteral("NL11BANK0000000001");
        currency = QStringLiteral("EUR");
        return true;
    }

private:
    static constexpr qint64 kMaxMs = 20000;
    std::mt19937& rng_;
    QElapsedTimer klok_;
};

class ImportFuzzTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(VulStandaardStuurcodes());
        Upgrade::VoegStandaardToe();
        ASSERT_GE(iAantalStuurcodes, 400);
        setHost(&watchdog);
        for (const QFileInfo& f : QDir(QStringLiteral(KASTREL_FIXTURES)).entryInfoList(QDir::Files)) {
            QFile file(f.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            fixtures.push_back(file.readAll());
        }
        ASSERT_FALSE(fixtures.empty());
    }
    void TearDown() override {
        setHost(&recorder);
        EngineTest::TearDown();
    }

    QByteArray willekeurig(int maxLengte) {
        static const char kTekens[] = ";,|\t\"\r\n-+.,/ 0123456789DCdcABEKLRSTXYZ";
        QByteArray uit;
        const int n = int(rng() % unsigned(maxLengte + 1));
        for (int i = 0; i < n; ++i)
            uit += rng() % 2 ? char(rng() % 256) : kTekens[rng() % (sizeof(kTekens) - 1)];
        return uit;
    }

    QByteArray muteer(QByteArray b) {
        const int stappen = 1 + int(rng() % 8);
        for (int s = 0; s < stappen; ++s) {
            const int pos = b.isEmpty() ? 0 : int(rng() % unsigned(b.size()));
            switch (rng() % 7) {
            case 0: if (!b.isEmpty()) b[pos] = char(rng() % 256); break;
            case 1: b.insert(pos, ";\"|,\t\n\r"[rng() % 7]); break;
            case 2: b.remove(pos, int(rng() % 20)); break;
            case 3: b.insert(pos, willekeurig(30)); break;
            case 4: b = b.left(pos); break;
            case 5: b.insert(pos, b.mid(pos, int(rng() % 200))); break;  // repeat a piece
            case 6: b.insert(pos, "\xC3\xA4\xE2\x82\xAC\xFF"); break;
            }
        }
        return b;
    }

    // One import of the bytes; checks what must hold after any import.
    void importeer(const QByteArray& bytes, const std::string& wat) {
        SCOPED_TRACE(wat);
        bBatchModus = rng() % 2;
        sBatchBankacc = rng() % 2 ? QStringLiteral("NL22BANK0000000002") : QString();
        opties.CBReparatie = rng() % 4 == 0;
        ErrorLog::Reset();
        const QString pad = dir.write(QStringLiteral("fuzz.csv"), bytes);
        ASSERT_FALSE(pad.isEmpty());
        watchdog.start();
        try {
            LeesBankbestand(pad, false);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        Controleer();
        if (bImportGelukt) ++gelukt;
    }

    void Controleer() {
        EXPECT_GE(iAantalTransacties, 0);
        EXPECT_LE(iAantalTransacties, int(kMaxTransacties));
        if (bImportGelukt) {
            EXPECT_GT(iAantalTransacties, 0);
        }
        const ImportTelling& t = LaatsteImportTelling();
        EXPECT_EQ(t.iTransactie + t.iOvergeslagen + t.iGelogd, t.iGenomen);
        EXPECT_TRUE(std::isfinite(dTotaal));
    }

    std::mt19937 rng{20240611u};
    WatchdogHost watchdog{rng};
    TempDir dir;
    std::vector<QByteArray> fixtures;
    int gelukt = 0;  // imports that made rows: the inputs reach the row building
};

// The engine counts the separators of a line itself where it needs no column texts; it must agree
// with the column split exactly.
TEST_F(ImportFuzzTest, SeparatorCountAgreesWithTheColumnSplit) {
    for (int i = 0; i < 3000; ++i) {
        const QString regel = DecodeerInvoer(willekeurig(120));
        bRegelVoorbewerken = i % 2;
        SCOPED_TRACE(regel.toStdString());
        const int verwacht = iSplitsRegel(regel, false, QString());
        const QString scheiding = sScheidingsteken;
        const int laatste = iLaatsteVeld;
        iLaatsteVeld = -7;
        sScheidingsteken = QStringLiteral("?");
        EXPECT_EQ(importengine::iTelScheidingen(regel), verwacht);
        EXPECT_EQ(iLaatsteVeld, laatste);
        EXPECT_EQ(sScheidingsteken, scheiding);
    }
}

TEST_F(ImportFuzzTest, RandomBytes) {
    for (int i = 0; i < 150; ++i) importeer(willekeurig(3000), "random " + std::to_string(i));
}

TEST_F(ImportFuzzTest, MutatedFixtures) {
    for (size_t f = 0; f < fixtures.size(); ++f)
        for (int i = 0; i < 30; ++i)
            importeer(muteer(fixtures[f]), "fixture " + std::to_string(f) + " mutation " + std::to_string(i));
    EXPECT_GT(gelukt, 20);
}

// Every built-in definition's options and layout, on mutated fixture lines that its row is made to
// recognise.
TEST_F(ImportFuzzTest, EveryBuiltInLayoutAndCode) {
    const int aantal = iAantalStuurcodes;
    std::vector<QString> codes, layouts;
    for (int i = 1; i <= aantal; ++i) {
        codes.push_back(sStuurCode[i]);
        layouts.push_back(sStuurGegevens[i]);
    }
    for (int i = 0; i < aantal; ++i) {
        const QByteArray bytes = muteer(fixtures[size_t(i) % fixtures.size()]);
        const QString eerste = DecodeerInvoer(bytes).section(u'\n', 0, 0).section(u'\r', 0, 0);
        const int scheidingen = iSplitsRegel(eerste, true, QString());
        iAantalStuurcodes = 1;
        sStuurHerkenning.set(1, QString(QChar(char16_t(31 + std::min(scheidingen, 90)))) + QChar(31) + QChar(31) + u'R');
        sStuurCode.set(1, codes[size_t(i)]);
        sStuurGegevens.set(1, layouts[size_t(i)]);
        sStuurBanknaam.set(1, QStringLiteral("Fuzz"));
        importeer(bytes, "built-in " + std::to_string(i + 1) + " " + codes[size_t(i)].toStdString());
    }
    EXPECT_GT(gelukt, 20);
}

// Random processing options, also letters that name no option: the reading always ends.
TEST_F(ImportFuzzTest, RandomProcessingOptions) {
    static const char* const kopjes[] = {
        "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "AC", "AD", "AG", "AS", "AU", "AM", "A", "B", "C01",
        "C02", "C03", "C", "E", "F", "F9", "I", "K1", "K2", "K3", "K4", "K5", "K6", "K", "M", "N1", "N2", "N3", "N4",
        "N5", "N6", "N", "Q11", "Q30", "Q07", "Q", "R", "RR", "S", "S*", "U", "V", "W", "W00", "Y", "Z", "L", "X", "?",
    };
    static const char kArgumenten[] = "0123456789 ;|Ba";
    // The layout below reads semicolon lines of five fields and more.
    std::vector<QByteArray> puntkomma;
    for (const QByteArray& f : fixtures)
        if (f.split('\n').value(1).count(';') >= 4) puntkomma.push_back(f);
    ASSERT_GE(puntkomma.size(), 3u);
    for (int i = 0; i < 200; ++i) {
        QString code;
        const int delen = int(rng() % 12);
        for (int d = 0; d < delen; ++d) {
            code += QString::fromLatin1(rng() % 80 == 0 ? "T00" : kopjes[rng() % std::size(kopjes)]);
            const int args = int(rng() % 7);
            for (int a = 0; a < args; ++a) code += QChar(kArgumenten[rng() % (sizeof(kArgumenten) - 1)]);
        }
        iAantalStuurcodes = 1;
        sStuurHerkenning.set(1, QString(QChar(char16_t(31 + 4))) + QChar(31) + QChar(31) + u'R');
        sStuurCode.set(1, code);
        // The mark from the amount: a mark column of these fixtures holds no Af or Bij, and such a
        // row is named rather than made.
        sStuurGegevens.set(1, QStringLiteral("D2O1B1X3N1K1L1Z1M1V1"));
        sStuurBanknaam.set(1, QStringLiteral("Fuzz"));
        QByteArray bytes = puntkomma[size_t(i) % puntkomma.size()];
        bytes.prepend("a;b;c;d;e\n");
        importeer(rng() % 2 ? muteer(bytes) : bytes, "code " + code.toStdString());
    }
    EXPECT_GT(gelukt, 20);
}

}  // namespace
