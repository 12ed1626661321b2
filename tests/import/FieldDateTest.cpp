#include "core/TextHelpers.h"
#include "tests/import/ImportTestSupport.h"

using namespace Conversie;
using namespace importtest;

class FieldDateTest : public KastrelTest {};

namespace {

struct Formaat {
    const char* token;
    const char* veld;
    const char* verwacht;
};

}  // namespace

TEST_F(FieldDateTest, BookingDateFormats) {
    const Formaat gevallen[] = {
        {"D1", "5-3-2023", "230305"},
        {"D1", "05-03-23 15:30", "230305"},
        {"D1", " 5-3-2023", "230305"},
        {"D1", "", ""},
        {"D2", "20230305", "230305"},
        {"D2", "20230305 14:00", "230305 14:00"},
        {"D3", "5.3.2023", "230305"},
        {"D3", "05/03/23", "230305"},
        {"D3", "", ""},
        {"D4", "March 15, 2023 14:30", "230315"},
        {"D5", "2023-03-05T14:00:00", "230305"},
        {"D5", "23-03-05", "230305"},
        {"D5", "", ""},
        {"D6", "5-Mar-2023", "230305"},
        {"D6", "5 Okt. 23", "231005"},
        {"D6", "15 mrt 2023", "230315"},
        {"D6", "", ""},
        {"D7", "5-3-23", "230305"},
        {"D7", "05-03-2023", "200305"},  // no century widening: the first two digits of the year
        {"D8", "3/5/2023 2:15 PM", "230305"},
        {"D8", "03-05-23", "230305"},
        {"D8", "03-05-2023", "230305"},
        {"D8", "3-5-2023 10:15", "*ERROR*"},
        {"D8", "", "*ERROR*"},
        {"D9", "5/3/2023", "230305"},
        {"D9", "5/3/2023 14:00", "000305"},  // the year is the last two characters of the third part
        {"D9", "5-3-2023", "*ERROR*"},
        {"DA", "Mar 5, 2023", "230305"},
        {"DA", "Mar 15, 2023", "230315"},
        {"DA", "Okt 15, 2023", "2315"},  // OKT is not in the short table
        {"DA", "", "0"},
        {"DB", "2023/3/5", "230305"},
        {"DB", "2023/3", "*ERROR*"},
        {"DX", "2023-03-05", "230305"},
        {"DX", "5 maart 2023", "230305"},
        {"DX", "31-02-2023", ""},  // no calendar date: empty, never a short garbage date
        {"DX", "morgen", ""},
        {"DC", "5-3-2023", ""},
    };
    for (const Formaat& g : gevallen) controleer(RolBoekdatum, {g.token, {g.veld}, g.verwacht});
}

// Six digits yymmdd hold the years 2000 to 2031 only: a date written with another four-digit year
// is no date in any format, never one moved by a century. A time after the year is not a year.
TEST_F(FieldDateTest, AYearOutsideTheCenturyIsNoDate) {
    const Formaat gevallen[] = {
        {"D1", "01-01-1899", "*ERROR*"},
        {"D1", "01-01-2100", "*ERROR*"},
        {"D1", "31-12-2031", "311231"},
        {"D1", "31-12-2099", "991231"},  // read, but no date: 99 is no year
        {"D1", "1-1-2000", "000101"},
        {"D2", "18991231", "*ERROR*"},
        {"D2", "21000101", "*ERROR*"},
        {"D3", "1.1.1899", "*ERROR*"},
        {"D4", "January 1, 2100", "*ERROR*"},
        {"D5", "1899-12-31", "*ERROR*"},
        {"D5", "2100-01-01T10:00:00", "*ERROR*"},
        {"D6", "1-Jan-1999", "*ERROR*"},
        {"D8", "1/1/2100", "*ERROR*"},
        {"D9", "31/12/1899", "*ERROR*"},
        {"DA", "Jan 1, 2100", "*ERROR*"},
        {"DB", "1899/12/31", "*ERROR*"},
        {"DX", "1899-12-31", "*ERROR*"},
        {"DX", "21000101", "*ERROR*"},
        {"D1", "01-01-0024", "*ERROR*"},
        {"D4", "March 15, 2023 18:30", "230315"},
        {"D8", "3/5/2023 1815", "230305"},
    };
    for (const Formaat& g : gevallen) {
        controleer(RolBoekdatum, {g.token, {g.veld}, g.verwacht});
        EXPECT_EQ(bIsDDMMdatum(veld(RolBoekdatum)), *g.verwacht != '*' && QString(g.verwacht) < u"32")
            << g.token << ' ' << g.veld;
    }
    // As a value date: none, with a line in the log; the booking date serves.
    for (const char* datum : {"01-01-1899", "01-01-2100"}) {
        ErrorLog::Reset();
        controleer(RolValutadatum, {"E1", {datum}, ""});
        ASSERT_EQ(ErrorLog::sLogRegels.count(), 1);
        EXPECT_TRUE(ErrorLog::sLogRegels[0].contains(u8(datum))) << ErrorLog::sLogRegels[0].toStdString();
    }
}

// A two-digit year is 2000 + yy up to 31; from 32 on it is no year. Such a booking date is no date
// (the line is named); such a value date gives way to the booking date, with a line in the log.
TEST_F(FieldDateTest, TwoDigitYearsFrom32AreNoDate) {
    const struct {
        const char* boek;    // booking-date token
        const char* valuta;  // value-date token of the same form
        const char* veld;
        const char* gelezen;
    } gevallen[] = {
        {"D3", "E3", "01.01.31", "310101"},
        {"D3", "E3", "01.01.32", "320101"},
        {"D3", "E3", "01.01.99", "990101"},
        {"D1", "E1", "01-01-31", "310101"},
        {"D1", "E1", "01-01-32", "320101"},
        {"D1", "E1", "01-01-99", "990101"},
        {"D7", "E7", "01-01-99", "990101"},
        {"D5", "E5", "99-01-01", "990101"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(std::string(g.boek) + ' ' + g.veld);
        const bool datum = QString::fromUtf8(g.gelezen) < u"32";
        zetRegel(g.boek, {g.veld});
        EXPECT_EQ(veld(RolBoekdatum), u8(g.gelezen));
        EXPECT_EQ(bIsDDMMdatum(veld(RolBoekdatum)), datum);

        ErrorLog::Reset();
        zetRegel(g.valuta, {g.veld});
        const QString valuta = veld(RolValutadatum);
        if (datum) {
            // E1 does not widen the century: no date either way.
            if (valuta.isEmpty()) continue;
            EXPECT_EQ(valuta, u8(g.gelezen));
            EXPECT_FALSE(ErrorLog::bFoutGelogd);
        } else {
            EXPECT_EQ(valuta, QString());
            ASSERT_EQ(ErrorLog::sLogRegels.count(), 1);
            EXPECT_TRUE(ErrorLog::sLogRegels[0].contains(u8(g.veld))) << ErrorLog::sLogRegels[0].toStdString();
        }
    }
}

TEST_F(FieldDateTest, BookingDateColumnChoice) {
    const RolGeval gevallen[] = {
        {"DCD1", {"x", "5-3-2023"}, ""},              // the first D column decides, also without a format
        {"D1D3", {"5-3-2023", "6.3.2023"}, "230305"},
        {"**D1", {"x"}, ""},                          // past the line's last field
        {"O1", {"5-3-2023"}, ""},
    };
    for (const RolGeval& g : gevallen) controleer(RolBoekdatum, g);
}

TEST_F(FieldDateTest, MonthNameFormatCleansTheFieldForTheRestOfTheLine) {
    for (const char* layout : {"D6O1", "E6O1"}) {
        SCOPED_TRACE(layout);
        zetRegel(layout, {"5-Mar-2023", "x"});
        EXPECT_EQ(veld(layout[0] == 'D' ? RolBoekdatum : RolValutadatum), "230305");
        EXPECT_EQ(sVelden[0], "05 Mar 2023");
        EXPECT_EQ(sVelden[1], "x");
    }
}

TEST_F(FieldDateTest, ValueDateFormats) {
    // The booking date of the same variant, for comparison, where the forms differ.
    const Formaat gevallen[] = {
        {"E1", "5-3-2023", "230305"},
        {"E1", "05-03-2023 15:30", "230305"},
        {"E2", "20230305", "230305"},
        {"E3", "5.3.2023", "230305"},
        {"E4", "May 1, 2024", "240501"},
        {"E5", "2023-03-05T14:00:00", "230305"},
        {"E6", "5-Mar-2023", "230305"},
        {"E7", "5-3-23", "230305"},
        {"E8", "3/5/2023 2:15 PM", "230305"},
        {"E8", "03-05-23", "230305"},
        {"E9", "5/3/2023", "230305"},
        {"EX", "2023-03-05", "230305"},
        {"EA", "Mar 5, 2023", ""},
        {"EB", "2023/3/5", ""},
        {"E1", "", ""},
        {"E8", "", ""},  // an empty field is no value date: the booking date serves, nothing to report
        {"E9", " ", ""},
    };
    for (const Formaat& g : gevallen) controleer(RolValutadatum, {g.token, {g.veld}, g.verwacht});
    EXPECT_FALSE(ErrorLog::bFoutGelogd);
    EXPECT_TRUE(ErrorLog::sLogRegels.items().empty());
}

TEST_F(FieldDateTest, UnreadableValueDateIsDroppedAndLogged) {
    struct Geval {
        const char* token;
        const char* veld;
        const char* gelezen;  // what the format makes of it
    };
    const Geval gevallen[] = {
        {"E1", "05-03-23", "0305"},   // no century widening in E1
        {"E5", "23-03-05", "-0-0"},   // no "20" in front in E5
        {"E8", "03-05-2023", "*ERROR*"},  // E8 keeps the dashes of a ten-character text
        {"E9", "5-3-2023", "*ERROR*"},
        {"E1", "31-02-2023", "230231"},
        {"EA", "x", nullptr},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.token) + " " + g.veld);
        ErrorLog::Reset();
        zetRegel(g.token, {g.veld});
        EXPECT_EQ(veld(RolValutadatum), QString());
        if (!g.gelezen) {
            EXPECT_TRUE(ErrorLog::sLogRegels.items().empty());
            continue;
        }
        EXPECT_TRUE(ErrorLog::bFoutGelogd);
        ASSERT_EQ(ErrorLog::sLogRegels.count(), 1);
        const QString regel = ErrorLog::sLogRegels[0];
        EXPECT_TRUE(regel.contains(u8(g.veld))) << regel.toStdString();
        EXPECT_TRUE(regel.contains(u8(g.gelezen))) << regel.toStdString();
    }
}

TEST_F(FieldDateTest, ValueDateColumnChoice) {
    const RolGeval gevallen[] = {
        {"D1", {"5-3-2023"}, ""},
        {"D1E1", {"5-3-2023"}, ""},             // past the line's last field
        {"EAE1", {"Mar 5, 2023", "5-3-2023"}, ""},  // the first E column decides
        {"E3E1", {"6.3.2023", "5-3-2023"}, "230306"},
    };
    for (const RolGeval& g : gevallen) controleer(RolValutadatum, g);
}
