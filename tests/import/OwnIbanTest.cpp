// The own account a file's rows name, for every country of the IBAN length table: a sound IBAN is
// taken, one a character short stops the import with the message that names it.
#include "tests/import/EngineTestSupport.h"

#include <string>

using namespace Conversie;
using namespace enginetest;

namespace {

class OwnIbanTest : public EngineTest {
protected:
    void TearDown() override {
        bBatchModus = false;
        EngineTest::TearDown();
    }
};

// A sound IBAN of `lengte` characters for the country: digits after the check digits, which are
// computed here on their own (98 minus the remainder by 97 of the account, the country as digits
// and "00").
QString iban(const char* land, int lengte) {
    std::string bban;
    for (int i = 0; int(bban.size()) < lengte - 4; ++i) bban += char('0' + (i * 7 + 3) % 10);
    std::string cijfers = bban + std::to_string(land[0] - 'A' + 10) + std::to_string(land[1] - 'A' + 10) + "00";
    int rest = 0;
    for (const char c : cijfers) rest = (rest * 10 + (c - '0')) % 97;
    const int controle = 98 - rest;
    return QString::fromLatin1(land) + QStringLiteral("%1").arg(controle, 2, 10, QLatin1Char('0')) +
           QString::fromStdString(bban);
}

TEST_F(OwnIbanTest, ASoundIbanOfEveryCountryIsTakenOneCharacterShortIsRefused) {
    const std::pair<const char*, int> landen[] = {
        {"AL", 28}, {"AD", 24}, {"AT", 20}, {"AZ", 28}, {"BE", 16}, {"BA", 20}, {"BG", 22}, {"HR", 21},
        {"CY", 28}, {"CZ", 24}, {"DK", 18}, {"EE", 20}, {"FI", 18}, {"FR", 27}, {"GE", 22}, {"DE", 22},
        {"GI", 23}, {"GR", 27}, {"HU", 28}, {"IS", 26}, {"IE", 22}, {"IT", 27}, {"LV", 21}, {"LI", 21},
        {"LT", 20}, {"LU", 20}, {"MT", 31}, {"MC", 27}, {"ME", 22}, {"NL", 18}, {"NO", 15}, {"PL", 28},
        {"PT", 25}, {"RO", 24}, {"SM", 27}, {"RS", 22}, {"SK", 24}, {"SI", 19}, {"ES", 24}, {"SE", 24},
        {"CH", 21}, {"TR", 26}, {"GB", 22}, {"UA", 29},
    };
    ASSERT_EQ(std::size(landen), 44u);
    bBatchModus = true;
    for (const auto& [land, lengte] : landen) {
        const QString goed = iban(land, lengte);
        SCOPED_TRACE(goed.toStdString());
        ASSERT_EQ(goed.size(), lengte);
        for (const QString& rekening : {goed, goed.left(lengte - 1)}) {
            const bool heel = rekening == goed;
            recorder.messages.clear();
            manueel("D2R1B1X3", {QStringLiteral("20240101;%1;12,50").arg(rekening), QStringLiteral("20240102;%1;-2,50").arg(rekening)}, "");
            EXPECT_EQ(bImportGelukt, heel);
            if (heel) {
                EXPECT_EQ(sBankrekening, goed);
                EXPECT_EQ(iAantalTransacties, 2);
                EXPECT_TRUE(recorder.messages.empty());
            } else {
                ASSERT_EQ(recorder.messages.size(), 1u);
                EXPECT_TRUE(recorder.messages[0].text.contains(rekening)) << recorder.messages[0].text.toStdString();
            }
        }
    }
}

}  // namespace
