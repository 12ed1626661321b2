// A personal Revolut export with fees whose first or last line the bank has not booked (pending,
// reverted) or books as 0.00: the rows still add up from the file's opening to its closing, which
// stand before the oldest and after the newest booked line.
#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "import/Rekeningstand.h"
#include "import/Saldo.h"
#include "tests/import/EngineTestSupport.h"
#include "tests/import/RevolutExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

using namespace Conversie;
using namespace enginetest;
using namespace revoluttest;

namespace {

// Writes its exports to a temporary directory of its own, which goes with the fixture.
class RevolutFeeEndsTest : public BuiltInBatchTest {
protected:

    QTemporaryDir map;
};

TEST_F(RevolutFeeEndsTest, ALineNotBookedAtEitherEndLeavesTheBalancesTheFilesOwn) {
    const Regel nietGeboekt[] = {
        {"CARD_PAYMENT", "2024-02-28", "Pending shop", "-12.00", "0.00", "PENDING", false},
        {"CARD_PAYMENT", "2024-02-28", "Reverted shop", "-8.00", "0.20", "REVERTED", false},
        {"CARD_PAYMENT", "2024-02-28", "temporary Hold", "0.00", "0.00", "COMPLETED"},
    };
    // Each line is tried at both ends and in both file orders, twelve imports in all.
    for (const Regel& r : nietGeboekt) {
        for (const bool vooraan : {true, false}) {
            for (const bool nieuwsteEerst : {false, true}) {
                SCOPED_TRACE(std::string(r.omschrijving) + (vooraan ? ", oldest" : ", newest") +
                             (nieuwsteEerst ? ", newest first" : ", oldest first"));
                std::vector<Regel> regels = maandMetKosten();
                Regel extra = r;
                // The ends are found by date, so a line at the new end needs a date after the last
                // booked one, 2024-03-27.
                if (!vooraan) extra.dag = "2024-03-30";
                regels.insert(vooraan ? regels.begin() : regels.end(), extra);
                const QByteArray bestand = maakExport(regels, 41552, nieuwsteEerst);
                const Lezing eigen = revoluttest::lees(bestand);
                // Checks the expected side first: the extra line must not move the opening of
                // 415.52 in the file's own reading.
                ASSERT_EQ(eigen.begin, 41552);

                const QString pad = map.filePath(QStringLiteral("revolut.csv"));
                QFile f(pad);
                // Each round writes the same file again, so the old content is cut off first.
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(bestand);
                f.close();
                ErrorLog::Reset();
                // Shared state, set back so that the previous import does not colour this one.
                bSaldoIsBegin = false;
                LeesBankbestand(pad, false);
                ASSERT_TRUE(bImportGelukt) << log().join(u'\n').toStdString();
                EXPECT_EQ(bedragen(), eigen.rijen);
                const std::optional<qint64> begin = Kastrel::BeginsaldoUitBestand();
                // Notes the failure and goes on with the next combination, without reading an
                // empty optional.
                if (!begin) {
                    ADD_FAILURE() << "no balance";
                    continue;
                }
                EXPECT_EQ(*begin, eigen.begin);
                // Amounts less fees come to 62.31, so 41552 + 6231 gives a closing of 47783 cents.
                EXPECT_EQ(*begin + Kastrel::iCentenUitTotaal(dTotaal), eigen.eind);
            }
        }
    }
}

}  // namespace
