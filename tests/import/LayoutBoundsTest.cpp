/*
 * Checks that looking up a role in a bank line stays within the fields of that line, whatever the
 * layout string or the bound claims. The layout sGegevens, the field table sVelden and the bound
 * iLaatsteVeld are shared state: a test fills them through zetRegel, iSplitsRegel or by hand, and
 * veld then reads them. Asking for RolDebetCredit also raises the bound by one, so the order and
 * number of lookups matter. The last tests cover the column mappers and the provider choice at
 * column 100.
 */
#include "import/Betaalproviders.h"
#include "tests/import/ImportTestSupport.h"

using namespace Conversie;
using namespace importtest;

class LayoutBoundsTest : public KastrelTest {};

namespace {

// A layout token is two characters and stands for one column, so 100 times "**" fills columns 0 to
// 99 and the next token lands on column 100.
QString herhaal(const char* token, int keer) { return u8(token).repeated(keer); }

QStringList velden(int aantal, const char* tekst) {
    QStringList v;
    for (int i = 0; i < aantal; ++i) v << u8(tekst);
    return v;
}

}  // namespace

TEST_F(LayoutBoundsTest, FieldsOfAnEarlierLongerLineAreNeverRead) {
    struct Geval {
        const char* layout;
        QStringList velden;
        int rol;
        int verzoeken;  // role-11 requests before the lookup
        const char* verwacht;
    };
    const Geval gevallen[] = {
        // Neighbours of the last fields are no part of the line.
        {"O1N2", {"x", "Jan"}, RolNaam, 0, "Jan"},
        {"O1N3", {"x", "Jan"}, RolNaam, 0, "Jan"},
        {"O1B4", {"x", "0"}, RolBedrag, 0, "-"},
        {"O1B3", {"x", ""}, RolBedrag, 0, ""},
        {"BD", {"", "x"}, RolBedrag, 0, "-"},
        {"BE", {"a", "0"}, RolBedrag, 0, ""},
        {"O1B9", {"x", "12"}, RolBedrag, 0, "12,"},
        // A mark column past the line, and scans widened by the mark requests.
        {"O1O1X1", {"x", "Jan"}, RolDebetCredit, 0, ""},
        {"O1O1O1X4", {"x", "Jan"}, RolDebetCredit, 0, "D"},
        {"O1O1O1X3", {"x", "Jan"}, RolOmschrijving, 1, " x Jan"},
        {"O1O1K1K1X3", {"x", "Jan"}, RolKosten, 2, "0,00"},
        {"O1O1Z1X3", {"x", "Jan"}, RolOmzetbelasting, 1, "0,00"},
        {"O1O1D1X3", {"x", "Jan"}, RolBoekdatum, 1, ""},
        {"O1O1H1H1X3", {"x", "Jan"}, RolEindNaarEindRef, 2, ""},
        {"O1O1T1X3", {"x", "Jan"}, RolTegenrekening, 1, ""},
    };
    for (const Geval& g : gevallen) {
        // These six fields must be split first, so that stale text sits behind the shorter line
        // that follows.
        SCOPED_TRACE(std::string(g.layout) + " role " + std::to_string(g.rol));
        // The line before was longer, with amounts and mark words in every field.
        iSplitsRegel(QStringLiteral("9,00|C|9,00|C|9,00|C"), true, QStringLiteral("|"));
        zetRegel(g.layout, g.velden);
        // Each request moves the bound one column on. With two fields and two requests it goes
        // from 1 to 3, so the K1 tokens in columns 2 and 3 are scanned; a stale "9,00" there would
        // replace the expected "0,00".
        for (int k = 0; k < g.verzoeken; ++k) veld(RolDebetCredit);
        EXPECT_EQ(veld(g.rol), u8(g.verwacht));
    }
}

TEST_F(LayoutBoundsTest, LineWithFewerFieldsThanTheLayout) {
    zetRegel("D1B1O1O1O1O1N2T1K1S1M1L1Z1E1C1X3", {"05-03-2023"});
    EXPECT_EQ(veld(RolBoekdatum), "230305");
    EXPECT_EQ(veld(RolBedrag), QString());
    EXPECT_EQ(veld(RolDebetCredit), "C");
    for (int rol = 1; rol <= 19; ++rol) {
        SCOPED_TRACE(rol);
        // No value is checked here. Role 11 is among the 19, so the roles after it scan with a
        // raised bound.
        veld(rol);  // every role, after the widening, stays inside the line
    }
    EXPECT_EQ(veld(RolOmschrijving), QString());
    EXPECT_EQ(veld(RolKosten), "0,00");
}

TEST_F(LayoutBoundsTest, TokensPastField100ReadEmptyFields) {
    // A line of 101 fields (0 to 100), each "7".
    zetRegel("", velden(101, "7"));
    ASSERT_EQ(iLaatsteVeld, 100);

    struct Geval {
        QString layout;
        int rol;
        const char* verwacht;
    };
    const Geval gevallen[] = {
        {herhaal("**", 100) + QStringLiteral("B3"), RolBedrag, "-7"},
        {herhaal("**", 100) + QStringLiteral("BE"), RolBedrag, ""},      // reads fields 101 and 103
        {herhaal("**", 100) + QStringLiteral("BD"), RolBedrag, "7"},
        {herhaal("**", 100) + QStringLiteral("N3"), RolNaam, "7"},
        {herhaal("**", 100) + QStringLiteral("B9"), RolBedrag, "7,"},
        {herhaal("**", 120) + QStringLiteral("X2"), RolDebetCredit, "D"},
        {herhaal("**", 120) + QStringLiteral("X1"), RolDebetCredit, ""},
        {herhaal("O1", 150) + QStringLiteral("X3"), RolDebetCredit, "C"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.layout.right(8).toStdString());
        sGegevens = g.layout;
        // Reset for each case, because a mark lookup in the case before has raised it.
        iLaatsteVeld = 100;
        EXPECT_EQ(veld(g.rol), u8(g.verwacht));
    }

    // Requests of role 11 push the bound past 100: the columns past it have no fields.
    sGegevens = herhaal("O1", 150) + QStringLiteral("X3");
    iLaatsteVeld = 100;
    for (int k = 0; k < 40; ++k) veld(RolDebetCredit);
    EXPECT_EQ(iLaatsteVeld, 140);
    // The scan runs over columns 0 to 140, but only the 101 real fields add their " 7".
    EXPECT_EQ(veld(RolOmschrijving), QStringLiteral(" 7").repeated(101));
}

TEST_F(LayoutBoundsTest, BoundSetByTheCallerBeyondTheFieldTable) {
    // The spreadsheet import fills the fields itself; a smaller table or a large bound stays safe.
    sVelden.redim(2);
    sVelden.set(0, QStringLiteral("5-Mar-2023"));
    sVelden.set(1, QStringLiteral("1,00"));
    iLaatsteVeld = 1000;
    // Fourteen tokens: E6 is column 12 and X1 column 13, both without a field, hence the empty
    // value date and mark below.
    sGegevens = QStringLiteral("D6B1") + herhaal("D6", 10) + QStringLiteral("E6X1");
    EXPECT_EQ(veld(RolBoekdatum), "230305");
    EXPECT_EQ(veld(RolBedrag), "1,00");
    EXPECT_EQ(veld(RolDebetCredit), "");
    EXPECT_EQ(veld(RolValutadatum), "");
    EXPECT_EQ(iLaatsteVeld, 1001);

    // With a bound of -1 not even column 0 is read, although it still holds a date.
    iLaatsteVeld = -1;
    EXPECT_EQ(veld(RolBoekdatum), QString());
    EXPECT_EQ(veld(RolKosten), "0,00");
}

TEST_F(LayoutBoundsTest, MappersStopAtTheFieldTable) {
    iSplitsRegel(QStringLiteral("Date,Amount"), true, QString());
    iLaatsteVeld = 500;
    Betaalproviders::BepaalKolommenWise();
    // 2 + 99 tokens cover columns 0 to 100, and X3 follows as column 101. Following the bound of
    // 500 would give a far longer layout.
    EXPECT_EQ(sGegevens, QStringLiteral("D1B2") + herhaal("**", 99) + QStringLiteral("X3"));
    Betaalproviders::BepaalKolommenPaypal();
    EXPECT_EQ(sGegevens, QStringLiteral("D1B1") + herhaal("**", 99));
}

TEST_F(LayoutBoundsTest, BalanceColumnNumbersOfThreeDigits) {
    QStringList kop = velden(99, "x");
    kop.prepend(QStringLiteral("TransferWise ID"));
    kop.append(QStringLiteral("Running Balance"));  // column 100, the last field the table holds
    const QString regel = kop.join(u',');
    iSplitsRegel(regel, true, QString());
    const auto indeling = Betaalproviders::KiesProvider(Betaalproviders::sHerkenBetaalprovider(regel));
    // Must stop the test on failure, since indeling is dereferenced below.
    ASSERT_TRUE(indeling.has_value());
    EXPECT_EQ(iProviderSaldoKolom, 100);
    EXPECT_EQ(indeling->sCode, "R2EA5W002F2100");
}
