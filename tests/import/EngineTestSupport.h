#pragma once

#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "core/ErrorLog.h"
#include "core/StatementHeader.h"
#include "import/ImportEngine.h"
#include "import/LeesBankbestand.h"
#include "settings/IniFile.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

#include <QStringList>
#include <QList>
#include <QByteArray>
#include <QDirIterator>

#include <initializer_list>

namespace enginetest {

using importtest::u8;

// One active bank definition; the rule is written as the built-in data file writes it ({n} is the
// character of code 31 + n).
struct Definitie {
    const char* herkenning;
    const char* code;
    const char* gegevens;
    const char* naam;
};

inline QString herkenning(const char* geschreven) {
    const auto regel = Conversie::DecodeerHerkenning(u8(geschreven));
    EXPECT_TRUE(regel.has_value()) << geschreven;
    return regel.value_or(QString());
}

inline QString fixture(const char* naam) { return QStringLiteral(KASTREL_FIXTURES "/") + u8(naam); }

class EngineTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ErrorLog::Reset();
        using Conversie::sTaalTeksten;
        sTaalTeksten.set(152, QStringLiteral("Geen rekening"));
        sTaalTeksten.set(154, QStringLiteral("Kosten"));
        sTaalTeksten.set(159, QStringLiteral("herkend"));
        sTaalTeksten.set(162, QStringLiteral("Niet herkend"));
        sTaalTeksten.set(174, QStringLiteral("Tabel vol"));
    }

    static void definities(std::initializer_list<Definitie> rijen) {
        using namespace Conversie;
        int rij = 0;
        for (const Definitie& d : rijen) {
            ++rij;
            sStuurHerkenning.set(rij, herkenning(d.herkenning));
            sStuurCode.set(rij, u8(d.code));
            sStuurGegevens.set(rij, u8(d.gegevens));
            sStuurBanknaam.set(rij, u8(d.naam));
        }
        iAantalStuurcodes = rij;
    }

    static void lees(const char* naam) { Conversie::LeesBankbestand(fixture(naam), false); }

    // A manual import: the lines as the manual import window leaves them, with its layout and options.
    static void manueel(const char* layout, const QStringList& regels, const char* code) {
        using namespace Conversie;
        for (qsizetype i = 0; i < regels.size(); ++i) sRegels.set(i, regels[i]);
        sDialoogTekst = u8(layout) + u'|' + QString::number(regels.size()) + u'|' + u8(code);
        LeesBankbestand(QString(), true);
    }

    static QStringList log() {
        QStringList regels;
        for (const QString& r : ErrorLog::sLogRegels.items()) regels << r;
        return regels;
    }
    static int logRegelsMet(const char* deel) {
        int n = 0;
        for (const QString& r : ErrorLog::sLogRegels.items()) n += r.contains(u8(deel));
        return n;
    }

    // Row n as "date value-date amount mark | name | counter-account | code | description | ref | cost-info".
    static QString rij(int n) {
        using namespace Conversie;
        return QStringList{sDatum[n] + u' ' + sRenteDatum[n] + u' ' + sBedrag[n] + u' ' + sDC[n], sNaam[n], sTegrek[n],
                           sCode[n], sOmschr[n], sEREF[n], sKostenINFO[n]}
            .join(QStringLiteral(" | "));
    }
    // Rows 1..iAantalTransacties as "amount mark" each.
    static QStringList bedragen() {
        using namespace Conversie;
        QStringList uit;
        for (int i = 1; i <= iAantalTransacties; ++i) uit << sBedrag[i] + u' ' + sDC[i];
        return uit;
    }
};

// An import in batch mode with the built-in definitions and an own account given, as a batch run

// The bank files of these kinds under tests/, every fixtures folder, sorted; `metCrafted` also the
// crafted inputs that the readers refuse.
inline QStringList fixtureBestanden(const QStringList& soorten, bool metCrafted = true) {
    QDirIterator it(QStringLiteral(KASTREL_FIXTURES "/../.."), soorten, QDir::Files, QDirIterator::Subdirectories);
    QStringList uit;
    while (it.hasNext()) {
        const QString pad = it.next();
        if (pad.contains(u"/fixtures/") && (metCrafted || !pad.contains(u"/crafted/"))) uit << pad;
    }
    uit.sort();
    return uit;
}

// The lines of a file with their line ends; a last line without one gets the end of the others, so
// that lines can change places.
inline QList<QByteArray> regelsVan(const QByteArray& inhoud) {
    QList<QByteArray> uit;
    qsizetype begin = 0;
    while (begin < inhoud.size()) {
        qsizetype eind = inhoud.indexOf('\n', begin);
        eind = eind < 0 ? inhoud.size() : eind + 1;
        uit << inhoud.mid(begin, eind - begin);
        begin = eind;
    }
    if (uit.size() > 1 && !uit.back().endsWith('\n')) uit.back() += uit.front().endsWith("\r\n") ? "\r\n" : "\n";
    return uit;
}

// of a file that names none.
class BuiltInBatchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(Conversie::VulStandaardStuurcodes());
        Upgrade::VoegStandaardToe();
        Conversie::bBatchModus = true;
        Conversie::sBatchBankacc = QStringLiteral("NL91ABNA0417164300");
    }
    void TearDown() override {
        Conversie::bBatchModus = false;
        Conversie::sBatchBankacc.clear();
        EngineTest::TearDown();
    }
};

}  // namespace enginetest
