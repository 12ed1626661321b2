// The output types of the save dispatch and the entries of the menu "MT940 soort" are one list.
#include "ui/main/MenuTable.h"
#include "writers/OutputTypes.h"

#include <gtest/gtest.h>

TEST(OutputTypeMenuTest, EveryMenuEntryIsAnOutputTypeOfTheSameNameAndBack) {
    int entries = 0;
    for (const MenuTabel::Rij& rij : MenuTabel::kRijen) {
        if (rij.uitvoersoort == 0) continue;
        ++entries;
        SCOPED_TRACE(rij.naam);
        const Kastrel::Uitvoersoort* soort = Kastrel::ZoekUitvoersoort(rij.uitvoersoort);
        ASSERT_NE(soort, nullptr);
        EXPECT_STREQ(soort->menuItem, rij.naam);
        EXPECT_STREQ(soort->naam, rij.tekst);
        EXPECT_EQ(MenuTabel::ZoekUitvoersoort(rij.uitvoersoort), &rij);
    }
    EXPECT_EQ(entries, 26);
    for (int soort = 0; soort <= 100; ++soort)
        EXPECT_EQ(Kastrel::ZoekUitvoersoort(soort) != nullptr, MenuTabel::ZoekUitvoersoort(soort) != nullptr) << soort;
}
