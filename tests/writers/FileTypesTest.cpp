// The statement file types of the save dialog: their order by the preferred type, the XML type of
// the CAMT.053 output types, the proposed name and the preferred type taken from a chosen file.
#include "writers/Bestandssoorten.h"

#include <gtest/gtest.h>

using namespace Kastrel;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Reduces the list to its extensions, so that a whole order can be compared as one joined string.
QStringList extensies(const QList<Bestandssoort>& soorten) {
    QStringList uit;
    for (const Bestandssoort& s : soorten) uit << s.extensie;
    return uit;
}

TEST(FileTypes, ThePreferredTypeComesFirstAndTheRestKeepTheirOrder) {
    // For preferences 5, 6 and 7 the rest is not in code order: pcc moves behind ofx or cod, so
    // merely putting the preferred type in front of 1 to 7 would fail these rows. Text that is not
    // a whole number from 1 to 7 gives the order of 2, while blanks around the number and "3.0"
    // are accepted.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "sta 940 txt pcc cod ofx swi"},   {"2", "940 sta txt pcc cod ofx swi"},
        {"3", "txt sta 940 pcc cod ofx swi"},   {"4", "pcc sta 940 txt cod ofx swi"},
        {"5", "cod sta 940 txt ofx pcc swi"},   {"6", "ofx sta 940 txt cod pcc swi"},
        {"7", "swi sta 940 txt cod pcc ofx"},   {"", "940 sta txt pcc cod ofx swi"},
        {"0", "940 sta txt pcc cod ofx swi"},   {"8", "940 sta txt pcc cod ofx swi"},
        {"abc", "940 sta txt pcc cod ofx swi"}, {"5.5", "940 sta txt pcc cod ofx swi"},
        {" 6 ", "ofx sta 940 txt cod pcc swi"}, {"3.0", "txt sta 940 pcc cod ofx swi"},
    };
    for (const auto& [extentie, volgorde] : cases) {
        SCOPED_TRACE(extentie);
        // 49 and 60 border the range 50 to 59, from which the next test takes its output types.
        for (int uitvoersoort : {1, 5, 17, 49, 60, 90, 91, 99})
            EXPECT_EQ(extensies(AangebodenBestandssoorten(u8(extentie), uitvoersoort)).join(u' '), u8(volgorde))
                << uitvoersoort;
    }
}

TEST(FileTypes, TheCamtOutputTypesOfferOnlyXml) {
    for (int uitvoersoort : {50, 52, 55, 59}) {
        SCOPED_TRACE(uitvoersoort);
        for (const char* extentie : {"1", "5", ""}) {
            const QList<Bestandssoort> soorten = AangebodenBestandssoorten(u8(extentie), uitvoersoort);
            ASSERT_EQ(soorten.size(), 1);
            EXPECT_EQ(sBestandsfilter(soorten[0]), u"XML bestand .xml (*.xml)");
            // XML has code 0, outside the 1 to 7 of the other types, whatever the preference.
            EXPECT_EQ(soorten[0].code, 0);
        }
    }
}

TEST(FileTypes, EveryTypeHasItsNameAndOneExtension) {
    const char* filters[] = {"MT940 bestand .sta (*.sta)", "MT940 bestand .940 (*.940)", "MT940 bestand .txt (*.txt)",
                             "MT940 bestand .pcc (*.pcc)", "CODA bestand .cod (*.cod)",  "OFX bestand .ofx (*.ofx)",
                             "SWI bestand .swi (*.swi)"};
    // Preference 1 gives the types in code order, which is why index i can be checked against code
    // i + 1.
    const QList<Bestandssoort> soorten = AangebodenBestandssoorten(QStringLiteral("1"), 5);
    ASSERT_EQ(soorten.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(sBestandsfilter(soorten[i]), u8(filters[i]));
        EXPECT_EQ(soorten[i].code, i + 1);
    }
}

TEST(FileTypes, TheChosenFileGivesThePreferredType) {
    // Upper and lower case are equal, but the extension must end the name and follow a dot:
    // "zonder.sta.bak" and "Xsta" both fall back to 1, like a name without a known extension.
    const std::pair<const char*, int> cases[] = {
        {"x.STA", 1}, {"afschrift.940", 2}, {"a.txt", 3}, {"a.Pcc", 4}, {"b.cod", 5}, {"c.ofx", 6}, {"d.swi", 7},
        {"maart.xml", 1}, {"afschrift", 1}, {"", 1}, {"zonder.sta.bak", 1}, {"Xsta", 1},
    };
    for (const auto& [naam, code] : cases) EXPECT_EQ(iExtentieVanBestand(u8(naam)), code) << naam;
}

TEST(FileTypes, TheProposedNameFollowsTheNameSetting) {
    // Setting 1 takes the account without its slashes, or "output" when it is empty. Setting 2
    // drops the last four characters of the input name, whatever they are: "ing.csv" gives "ing",
    // "afschrift.xlsx" keeps its dot, and "a.b" is too short and gives nothing. Other settings
    // give an empty name.
    const struct {
        int soort;
        const char* rekening;
        const char* invoer;
        const char* voorstel;
    } cases[] = {
        {1, "NL12/34/56", "ing.csv", "NL123456"},
        {1, "", "ing.csv", "output"},
        {2, "NL12/34/56", "ing.csv", "ing"},
        {2, "NL12", "rekening.csv", "rekening"},
        {2, "NL12", "afschrift.xlsx", "afschrift."},
        {2, "NL12", "", ""},
        {2, "NL12", "a.b", ""},
        {0, "NL12", "ing.csv", ""},
        {3, "NL12", "ing.csv", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.soort) + " " + c.rekening + " " + c.invoer);
        EXPECT_EQ(sVoorgesteldeNaam(c.soort, u8(c.rekening), u8(c.invoer)), u8(c.voorstel));
    }
}

}  // namespace
