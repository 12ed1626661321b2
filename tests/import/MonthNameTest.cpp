#include "tests/import/ImportTestSupport.h"

using namespace Conversie;
using namespace importtest;

class MonthNameTest : public KastrelTest {};

TEST_F(MonthNameTest, EnglishMonthNameDates) {
    struct Geval {
        const char* tekst;
        const char* verwacht;
    };
    const Geval gevallen[] = {
        {"January 5, 2023", "230105"},
        {"January 15, 2023", "230115"},
        {"March 15, 2023 14:30", "230315"},
        {"December 31, 1999 23:59", "991231"},  // the time is removed first
        {"May 1, 2024", "240501"},              // shortest name, one-digit day
        {"September 30, 2025", "250930"},
        {"Janvier 5, 2023", "2305"},            // unknown name: no month
        {"march 15, 2023", "2315"},             // names are compared exactly
        {"May 1, 2024 9:5", "20ay"},            // a short time is cut by six all the same
        {"May 1, 2", ""},                       // too short to hold a date
        {"", ""},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.tekst);
        EXPECT_EQ(sDatumUitMaandnaam(u8(g.tekst)), u8(g.verwacht));
    }
}
