// The balance texts of the balance fields and the steps around one conversion that the window and
// batch mode share: opening balance from the file, counter-booking, the account after writing.
#include "core/Conversie.h"
#include "core/Geld.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"
#include "import/Rekeningstand.h"
#include "import/Saldo.h"
#include "import/Tegenboeking.h"
#include "settings/Language.h"
#include "tests/support/KastrelTest.h"

#include <limits>
#include <optional>
#include <string>

using namespace Kastrel;

namespace {

// These tests pin down how balance texts become whole cents and back, and how one conversion uses
// them. Text and cent functions are run over tables of cases: the lenient Geld::iBanksaldo, the
// strict LeesGetyptSaldo, the adding BerekendSaldo and the comparing ControleerSaldi. The
// BalanceStepsTest cases then fill the global Conversie tables and totals, run a step and read the
// same globals back. Because that state and the interface language are shared, tests that check
// message texts load a language through taal first and end with Conversie::ResetState.
QString u8(const char* s) { return QString::fromUtf8(s); }

// The interface texts of a language, from the built language database.
bool taal(const char* code) {
    // The variable is pointed at the built resources just for the load and then put back, so a
    // caller's own setting survives the call.
    const QByteArray eerder = qgetenv("KASTREL_RESOURCES_DIR");
    qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
    Conversie::sTaalCode = QString::fromLatin1(code);
    const bool geladen = Conversie::LaadTaalTeksten(Conversie::sTaalCode);
    // qgetenv gives a null array for a variable that was not set. Such a variable is removed
    // again, since writing the null array back would leave it set but empty.
    if (eerder.isNull())
        qunsetenv("KASTREL_RESOURCES_DIR");
    else
        qputenv("KASTREL_RESOURCES_DIR", eerder);
    // The result must be checked by the caller: the tests wrap it in ASSERT_TRUE, because
    // comparing messages without loaded texts would say nothing.
    return geladen;
}

// This reader is lenient: it takes the number at the start and gives 0 where there is none, so
// "12abc" is 1200 cents. Points are dropped as grouping when a comma follows them, but a lone
// point marks decimals: "1.234" is 1.234, which rounds to 123 cents. Halves round away from zero,
// so "-0,005" becomes -1, while "-0,004" becomes 0 and loses its minus sign in the rewritten text.
TEST(BalanceTexts, PointsBeforeTheCommaGroupThousands) {
    const struct {
        const char* tekst;
        qint64 centen;
        const char* herschreven;
    } cases[] = {
        {"1000", 100000, "1000,00"},       {"1.234,56", 123456, "1234,56"},  {"-1.234.567,8", -123456780, "-1234567,80"},
        {"1.234", 123, "1,23"},            {"1,234.5", 123, "1,23"},         {" 12,5", 1250, "12,50"},
        {"12abc", 1200, "12,00"},          {"abc", 0, "0,00"},               {"", 0, "0,00"},
        {"-0,004", 0, "0,00"},             {"-0,005", -1, "-0,01"},          {"+7", 700, "7,00"},
    };
    for (const auto& c : cases) {
        // Names the case in the output of a failing check, which would otherwise show just the
        // shared line in the loop.
        SCOPED_TRACE(c.tekst);
        EXPECT_EQ(Geld::iBanksaldo(u8(c.tekst)), c.centen);
        EXPECT_EQ(sSaldoHerschreven(u8(c.tekst)), u8(c.herschreven));
    }
}

TEST(BalanceTexts, AValueIsNeverWrittenAsMinusZero) {
    const std::pair<double, const char*> cases[] = {
        {-0.001, "0,00"}, {-1e-12, "0,00"}, {0.004, "0,00"}, {1234.5, "1234,50"}, {-7, "-7,00"}, {125.5, "125,50"},
    };
    for (const auto& [waarde, tekst] : cases)
        EXPECT_EQ(Geld::sDoubleTekst(waarde, u','), u8(tekst)) << waarde;
}

// Earlier commas are removed and points are left alone, so "1,2,3" becomes "12,3" and "1.234,56"
// is unchanged. A text of nothing but commas keeps one.
TEST(BalanceTexts, OnlyTheLastOfSeveralCommasStays) {
    const std::pair<const char*, const char*> cases[] = {
        {"1,2,3", "12,3"}, {"1,234,56", "1234,56"}, {",,,", ","}, {"12,50", "12,50"},
        {"1.234,56", "1.234,56"}, {"abc", "abc"}, {"", ""},
    };
    for (const auto& [in, uit] : cases) EXPECT_EQ(sZonderExtraKommas(u8(in)), u8(uit)) << in;
}

TEST(BalanceTexts, TheSaveCheckComparesWholeCents) {
    const struct {
        const char* begin;
        const char* eind;
        double totaal;
        Saldocontrole uitkomst;
    } cases[] = {
        {"10", "15,00", 5.004, Saldocontrole::Akkoord},
        {"10", "15,01", 5.004, Saldocontrole::Verschil},
        {"100,00", "125,50", 25.5, Saldocontrole::Akkoord},
        {"1.000,00", "1250,50", 250.5, Saldocontrole::Akkoord},
        {"abc", "0", 0.0, Saldocontrole::Onleesbaar},
        {"  ", "5,00", 5.0, Saldocontrole::Leeg},
        {"5,00", "", 0.0, Saldocontrole::Leeg},
        {"0,00", "0,01", 0.0, Saldocontrole::Verschil},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + " / " + c.eind);
        EXPECT_EQ(ControleerSaldi(u8(c.begin), u8(c.eind), c.totaal), c.uitkomst);
    }
}

// How a typed balance reads: cents, or refused as no amount, as a point that may be either mark, or
// as too large.
enum class Gelezen { Bedrag, GeenBedrag, Punt, TeGroot };

// Unlike iBanksaldo, this reader refuses what it can't read in one way. Rounding must work from
// the typed digits: 1.005 has no exact double and lies just below the half, so going through a
// double could give 100 instead of 101. It must also happen once: "1,004999" rounded first to
// three decimals would be 1,005 and end as 101 instead of 100. The size limit applies after
// rounding, so "-999999999999,994" fits and "999999999999,995" does not.
TEST(TypedBalances, ReadOneWayRoundedOnceToTheCentAndBounded) {
    const struct {
        const char* tekst;
        Gelezen uitkomst;
        // Compared just for readings that succeed; the zeros beside refusals are filler. An empty
        // text does succeed with 0 cents here, although ControleerSaldi reports an empty field as
        // Leeg.
        qint64 centen;
    } cases[] = {
        {"1,005", Gelezen::Bedrag, 101},
        {"1,004999", Gelezen::Bedrag, 100},
        {"-0,005", Gelezen::Bedrag, -1},
        {"-0,004", Gelezen::Bedrag, 0},
        {"1.234,56", Gelezen::Bedrag, 123456},
        {"-1.234.567,891", Gelezen::Bedrag, -123456789},
        {"+7", Gelezen::Bedrag, 700},
        {" 12,5\t", Gelezen::Bedrag, 1250},
        {"12,", Gelezen::Bedrag, 1200},
        {",5", Gelezen::Bedrag, 50},
        // Without a comma a point may end the whole part or group thousands: either could be meant.
        {"1000.50", Gelezen::Punt, 0},
        {"1.234", Gelezen::Punt, 0},
        {"1.000", Gelezen::Punt, 0},
        {"-12.5", Gelezen::Punt, 0},
        {" 5. ", Gelezen::Punt, 0},
        {"1234.567,89", Gelezen::GeenBedrag, 0},
        {"1234.56", Gelezen::Punt, 0},
        {"1.2345", Gelezen::Punt, 0},
        {"0,00", Gelezen::Bedrag, 0},
        {"", Gelezen::Bedrag, 0},
        {"   ", Gelezen::Bedrag, 0},
        {"999.999.999.999,99", Gelezen::Bedrag, 99999999999999},
        {"-999999999999,994", Gelezen::Bedrag, -99999999999999},
        {"999999999999,995", Gelezen::TeGroot, 0},  // rounds to thirteen whole digits
        {"-1.000.000.000.000", Gelezen::Punt, 0},
        {"-1.000.000.000.000,00", Gelezen::TeGroot, 0},
        {"99999999999999999999999999999,00", Gelezen::TeGroot, 0},
        {"12abc", Gelezen::GeenBedrag, 0},
        {"abc", Gelezen::GeenBedrag, 0},
        {"1.23,4", Gelezen::GeenBedrag, 0},   // points that group no thousands
        {"12.345.6,7", Gelezen::GeenBedrag, 0},
        {"0.123,00", Gelezen::GeenBedrag, 0},
        {"1,234.5", Gelezen::GeenBedrag, 0},
        {"1.234.567", Gelezen::Punt, 0},  // two points and no comma
        {"12.ab", Gelezen::GeenBedrag, 0},
        {"1,2,3", Gelezen::GeenBedrag, 0},
        {"1 234,56", Gelezen::GeenBedrag, 0},
        {"--5", Gelezen::GeenBedrag, 0},
        {"-", Gelezen::GeenBedrag, 0},
        {",", Gelezen::GeenBedrag, 0},
        {".", Gelezen::GeenBedrag, 0},
        {"5-", Gelezen::GeenBedrag, 0},
        {"\xe2\x82\xac 5,00", Gelezen::GeenBedrag, 0},
        {"\xd9\xa5", Gelezen::GeenBedrag, 0},  // an Arabic-Indic five
    };
    // The refusals below are compared with their full English wording, so the English texts have
    // to be loaded before the first case.
    ASSERT_TRUE(taal("EN"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tekst);
        const Saldolezing l = LeesGetyptSaldo(u8(c.tekst));
        // Together with the check on sWeigering below, this holds a reading to one of two forms:
        // cents without a refusal, or a refusal without cents.
        EXPECT_EQ(l.iCenten.has_value(), c.uitkomst == Gelezen::Bedrag);
        // The optional is read behind this test because dereferencing an empty one is undefined,
        // and EXPECT_EQ above does not stop the loop on failure.
        if (l.iCenten) EXPECT_EQ(*l.iCenten, c.centen);
        EXPECT_EQ(l.sWeigering.isEmpty(), c.uitkomst == Gelezen::Bedrag);
        // The message quotes the text without its surrounding spaces, hence the trimmed() in the
        // expected wording here and in the Punt case, where " 5. " relies on it.
        if (c.uitkomst == Gelezen::GeenBedrag)
            EXPECT_EQ(l.sWeigering, u8("\"%1\" is not an amount. Type a balance such as 1234,56 or 1.234,56.")
                                        .arg(u8(c.tekst).trimmed()));
        if (c.uitkomst == Gelezen::Punt)
            EXPECT_EQ(l.sWeigering, u8("\"%1\" has a point and no comma: a point may mark the decimals or group "
                                       "thousands. Type the balance with a decimal comma, such as 1234,56 or "
                                       "1.234,56.")
                                        .arg(u8(c.tekst).trimmed()));
        if (c.uitkomst == Gelezen::TeGroot)
            EXPECT_EQ(l.sWeigering, u8("The balance \"%1\" is too large: a balance has at most 12 digits before "
                                       "the decimal comma.")
                                        .arg(u8(c.tekst)));
    }
    // The language was set in global state, so it is reset for the tests that follow.
    Conversie::ResetState();
}

TEST(TypedBalances, ARefusalIsInTheInterfaceLanguageAndShowsTheTextAsTyped) {
    const struct {
        const char* taal;
        const char* geenBedrag;
        const char* teGroot;
        const char* eind;
    } cases[] = {
        {"NL", "\"%25\" is geen bedrag.", "Het saldo \"1.000.000.000.000,00\" is te groot",
         "Het eindsaldo zou meer dan 12 cijfers"},
        {"EN", "\"%25\" is not an amount.", "The balance \"1.000.000.000.000,00\" is too large",
         "The closing balance would get more than 12 digits"},
        {"DE", "\"%25\" ist kein Betrag.", "Der Saldo \"1.000.000.000.000,00\" ist zu gro\xc3\x9f",
         "Der Endsaldo h\xc3\xa4tte mehr als 12 Stellen"},
        {"FR", "\"%25\" n'est pas un montant.", "Le solde \"1.000.000.000.000,00\" est trop grand",
         "Le solde final aurait plus de 12 chiffres"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taal);
        ASSERT_TRUE(taal(c.taal));
        // "%25" looks like a QString::arg place marker. It must come out in the message as typed,
        // with just the surrounding spaces gone, whatever way the text is filled in.
        EXPECT_TRUE(LeesGetyptSaldo(QStringLiteral(" %25 ")).sWeigering.startsWith(u8(c.geenBedrag)));
        EXPECT_TRUE(LeesGetyptSaldo(QStringLiteral("1.000.000.000.000,00")).sWeigering.startsWith(u8(c.teGroot)))
            << LeesGetyptSaldo(QStringLiteral("1.000.000.000.000,00")).sWeigering.toStdString();
        // 99999999999999 cents is the largest balance with twelve whole digits, so one cent more
        // triggers the refusal. Just the opening words are compared, which leaves the rest of each
        // translation free.
        EXPECT_TRUE(BerekendSaldo(99999999999999, 1, Saldoveld::Eind).sWeigering.startsWith(u8(c.eind)));
    }
    // Batch mode says it in Dutch and English, whatever the interface language.
    Conversie::bBatchModus = true;
    // French is still loaded from the last case, so getting the Dutch and English pair shows that
    // batch mode passes over the interface language. The case also crosses the negative limit and
    // names the opening balance.
    EXPECT_EQ(BerekendSaldo(-99999999999999, -1, Saldoveld::Begin).sWeigering,
              u8("Het beginsaldo zou meer dan 12 cijfers voor de komma krijgen; controleer de saldi en de transacties. / "
                 "The opening balance would get more than 12 digits before the decimal comma; check the balances and "
                 "the transactions."));
    // Batch mode has to be off again before the Dutch check below, which expects a message in one
    // language.
    Conversie::bBatchModus = false;
    ASSERT_TRUE(taal("NL"));
    // A long text is cut short in the message.
    const QString lang = QString(200, u'x');
    const QString afgekort = u8("\"%1\u2026\" is geen bedrag. Typ een saldo als 1234,56 of 1.234,56.");
    // Of the 200 characters typed, the first 40 are quoted, followed by an ellipsis inside the
    // quotation marks.
    EXPECT_EQ(LeesGetyptSaldo(lang).sWeigering, afgekort.arg(QString(40, u'x')));
    Conversie::ResetState();
}

// The limit holds for both signs and for the result, not for the total on its own: -kMax plus kMax
// is a valid 0. Totals at the ends of qint64 must be refused without first forming the sum, since
// signed overflow is undefined and a wrapped value might look like a valid balance.
TEST(TypedBalances, AComputedBalanceKeepsTwelveWholeDigits) {
    constexpr qint64 kMax = 99999999999999;  // 999999999999,99
    const struct {
        qint64 saldo;
        qint64 totaal;
        std::optional<qint64> uit;
    } cases[] = {
        {101, 9750, 9851},
        {101, -9750, -9649},
        {kMax - 1, 1, kMax},
        {kMax, 1, std::nullopt},
        {-kMax, -1, std::nullopt},
        {-kMax, kMax, 0},
        {0, std::numeric_limits<qint64>::max(), std::nullopt},
        {kMax, std::numeric_limits<qint64>::max(), std::nullopt},  // past qint64 itself
        {-kMax, std::numeric_limits<qint64>::min(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.saldo) + " + " + std::to_string(c.totaal));
        // The field changes the wording of a refusal but not the arithmetic, so both fields must
        // give the same cents for each case.
        for (const Saldoveld veld : {Saldoveld::Begin, Saldoveld::Eind}) {
            const Saldolezing l = BerekendSaldo(c.saldo, c.totaal, veld);
            EXPECT_EQ(l.iCenten, c.uit);
            EXPECT_EQ(l.sWeigering.isEmpty(), c.uit.has_value());
        }
    }
    // The two checks below tell the fields apart by their Dutch names, so Dutch must be loaded
    // here.
    ASSERT_TRUE(taal("NL"));
    EXPECT_TRUE(BerekendSaldo(kMax, 1, Saldoveld::Begin).sWeigering.startsWith(u"Het beginsaldo"));
    EXPECT_TRUE(BerekendSaldo(kMax, 1, Saldoveld::Eind).sWeigering.startsWith(u"Het eindsaldo"));
    Conversie::ResetState();
}

// The save check must read balances just as LeesGetyptSaldo does, or a field could be accepted in
// one place and refused in the other. "1,005" counts as 101 cents before the total is added: 101 +
// 9750 = 9851 matches "98,51". A total of 1e300 does not fit in cents and must come out as
// Verschil. An empty field goes before an unreadable one, and when both fields are unreadable the
// refusal names the opening balance.
TEST(TypedBalances, TheSaveCheckReadsAsTypedAndComparesExactCents) {
    const struct {
        const char* begin;
        const char* eind;
        double totaal;
        Saldocontrole uitkomst;
        const char* weigering;  // the text the refusal names
    } cases[] = {
        {"1,005", "1,01", 0.0, Saldocontrole::Akkoord, ""},
        {"1,005", "98,51", 97.5, Saldocontrole::Akkoord, ""},
        {"1,005", "1,00", 0.0, Saldocontrole::Verschil, ""},
        {"1.234,56", "1.237,06", 2.5, Saldocontrole::Akkoord, ""},
        {"-0,005", "-0,01", 0.0, Saldocontrole::Akkoord, ""},
        {"1.234.567,891", "1234567,89", 0.0, Saldocontrole::Akkoord, ""},
        {"999.999.999.999,99", "999999999999,99", 0.0, Saldocontrole::Akkoord, ""},
        {"999.999.999.999,99", "999999999999,99", 1e300, Saldocontrole::Verschil, ""},
        {"1.000.000.000.000,00", "1.000.000.000.000,00", 0.0, Saldocontrole::Onleesbaar, "1.000.000.000.000,00"},
        {"0", "12abc", 0.0, Saldocontrole::Onleesbaar, "12abc"},
        {"1.23,4", "12abc", 0.0, Saldocontrole::Onleesbaar, "1.23,4"},
        {"", "12abc", 0.0, Saldocontrole::Leeg, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + " / " + c.eind);
        // Fresh for each case, so a refusal left by an earlier case can't satisfy or spoil the
        // checks below.
        QString weigering;
        EXPECT_EQ(ControleerSaldi(u8(c.begin), u8(c.eind), c.totaal, &weigering), c.uitkomst);
        // An empty expected text stands for no refusal at all, which applies to Akkoord, Verschil
        // and Leeg alike.
        EXPECT_EQ(weigering.isEmpty(), !*c.weigering);
        if (*c.weigering) EXPECT_TRUE(weigering.contains(u8(c.weigering))) << weigering.toStdString();
    }
}

// Fixture for the steps that work on the global Conversie tables. Its helper fills rows and keeps
// the row count and the total in step with them, as the steps under test rely on both.
class BalanceStepsTest : public KastrelTest {
protected:
    // A table of rows "date amount D/C"; dTotaal follows them.
    static void tabel(const QList<std::tuple<const char*, const char*, const char*>>& rijen) {
        using namespace Conversie;
        // Rows are numbered from 1, so the counter is raised before a row is written and ends as
        // the number of rows.
        int n = 0;
        qint64 totaal = 0;
        for (const auto& [datum, bedrag, dc] : rijen) {
            ++n;
            sDatum.set(n, u8(datum));
            ZetBedragEnTeken(n, u8(bedrag), u8(dc));
            // Each row gets its own reference and cost text, so a value carried over from another
            // row would show up in the counter-booking.
            sEREF.set(n, QStringLiteral("REF%1").arg(n));
            sKostenINFO.set(n, QStringLiteral("KST|%1").arg(n));
            // Summed in whole cents to keep out rounding errors: "C" adds and any other mark
            // subtracts. 300,00 C and 49,50 D give 30000 - 4950 = 25050, stored below as 250.5.
            totaal += (u8(dc) == u"C" ? 1 : -1) * Geld::iBanksaldo(u8(bedrag));
        }
        iAantalTransacties = n;
        dTotaal = double(totaal) / 100.0;
    }
};

// The booking takes the size of the total and the opposite side: a total of +250,50 is booked as
// 250,50 D and one of -250,50 as C, which brings the total to zero. A total that is already zero
// adds no row.
TEST_F(BalanceStepsTest, TheCounterBookingBooksTheTotalBackOnTheOtherSide) {
    using namespace Conversie;
    sTaalTeksten.set(182, QStringLiteral("Tegenboeking saldo"));
    const struct {
        QList<std::tuple<const char*, const char*, const char*>> rijen;
        Tegenboeking uitkomst;
        const char* bedrag;
        const char* dc;
    } cases[] = {
        {{{"240110", "300,00", "C"}, {"240105", "49,50", "D"}}, Tegenboeking::Toegevoegd, "250,50", "D"},
        {{{"240105", "300,00", "D"}, {"240110", "49,50", "C"}}, Tegenboeking::Toegevoegd, "250,50", "C"},
        {{{"240105", "100,00", "D"}, {"240110", "100,00", "C"}}, Tegenboeking::Geen, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bedrag);
        ResetState();
        // Set again after ResetState in each round, because the booking takes its description from
        // this text.
        sTaalTeksten.set(182, QStringLiteral("Tegenboeking saldo"));
        // Row 3 holds the fields of a longer earlier import.
        for (TextArray* kolom : {&sNaam, &sOmschr, &sRenteDatum, &sCode, &sTegrek, &sEREF, &sKostenINFO})
            kolom->set(3, QStringLiteral("oud"));
        // Writes rows 1 and 2 only, so row 3 still holds the old texts when the booking is made.
        tabel(c.rijen);
        EXPECT_EQ(VoegTegenboekingToe(), c.uitkomst);
        // Besides the row count, the leftover in row 3 must be intact, which shows that nothing
        // was written beyond the counted rows.
        if (c.uitkomst == Tegenboeking::Geen) {
            EXPECT_EQ(iAantalTransacties, 2);
            EXPECT_EQ(sCode[3], u"oud") << "a row was written";
            continue;
        }
        ASSERT_EQ(iAantalTransacties, 3);
        // The first case lists its rows newest first. Finding the oldest date in row 1 proves the
        // sort, and the booking below then carries the latest date, 240110.
        EXPECT_EQ(sDatum[1], u"240105") << "the table was not sorted first";
        EXPECT_EQ(sBedrag[3], u8(c.bedrag));
        EXPECT_EQ(sDC[3], u8(c.dc));
        EXPECT_EQ(sDatum[3], u"240110");
        EXPECT_EQ(sCode[3], u"DV");
        EXPECT_EQ(sOmschr[3], u"Tegenboeking saldo");
        // Fields the booking has no value for must be emptied, or the old import's texts would be
        // written out with the new row.
        for (const TextArray* kolom : {&sNaam, &sRenteDatum, &sTegrek, &sEREF, &sKostenINFO})
            EXPECT_EQ(kolom->get(3), QString()) << kolom->name();
        EXPECT_EQ(dTotaal, 0.0);
    }
}

TEST_F(BalanceStepsTest, AFullTableTakesNoCounterBooking) {
    using namespace Conversie;
    // The count is set directly instead of filling the table; just the last row gets a date. The
    // total is not zero, so a booking would be due and the full table is what prevents it.
    iAantalTransacties = int(kMaxTransacties);
    sDatum.set(int(kMaxTransacties), QStringLiteral("240131"));
    dTotaal = 12.5;
    EXPECT_EQ(VoegTegenboekingToe(), Tegenboeking::TabelVol);
    // A refused booking must leave the count and the total as they were, so the caller still has a
    // consistent table.
    EXPECT_EQ(iAantalTransacties, int(kMaxTransacties));
    EXPECT_EQ(dTotaal, 12.5);
}

// The result is optional so that a missing balance stays distinct from an opening balance of 0,
// which is a valid amount.
TEST_F(BalanceStepsTest, TheOpeningBalanceComesFromTheFileWhenItGivesOne) {
    using namespace Conversie;
    const struct {
        const char* saldo;
        bool isBegin;
        double totaal;
        std::optional<qint64> begin;
    } cases[] = {
        {"1000,00", true, 250.5, 100000},   // the file's opening balance
        {"1000,00", false, -250.5, 125050}, // its closing balance minus the total
        {"1000,00", false, 250.5, 74950},
        {"", false, 250.5, std::nullopt},   // none: the stored balance decides
        {"", true, 250.5, std::nullopt},    // an opening that did not read is none, not 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saldo);
        sSaldo = u8(c.saldo);
        bSaldoIsBegin = c.isBegin;
        dTotaal = c.totaal;
        // For a closing balance the total is taken off in cents: 100000 - 25050 = 74950, and with
        // a negative total 100000 + 25050 = 125050.
        EXPECT_EQ(BeginsaldoUitBestand(), c.begin);
    }
}

TEST_F(BalanceStepsTest, TheWritersGetBalanceTextsAndTheStoredAccountTheStatementsState) {
    using namespace Conversie;
    ZetSchrijfSaldi(-1550, 123456);
    EXPECT_EQ(sBeginsaldo, u"-15,50");
    EXPECT_EQ(sSaldo, u"1234,56");
    // The closing text from the call above is still in sSaldo, so this also shows that a missing
    // balance clears it. The opening balance of 0 is a real amount and is written out as "0,00".
    ZetSchrijfSaldi(0, std::nullopt);
    EXPECT_EQ(sBeginsaldo, u"0,00");
    EXPECT_EQ(sSaldo, QString()) << "without a closing balance the writers compute it";

    sBankrekening = QStringLiteral("NL91ABNA0417164300");
    sEersteDatum = QStringLiteral("240105");
    sLaatsteDatum = QStringLiteral("240131");
    sValuta = QStringLiteral("EUR");
    // sSaldo is empty at this point, so the account's balance can come only from the cents passed
    // here. The number, dates and currency come from the globals set above.
    const BankAccDetails r = RekeningNaSchrijven(QStringLiteral("Y"), 123456);
    EXPECT_EQ(r.Bankrekening, u"NL91ABNA0417164300");
    EXPECT_EQ(r.Opties, u"Y");
    // The cents become a double here, so the check allows the tiny difference that a division by
    // 100 may leave.
    EXPECT_DOUBLE_EQ(r.Saldo, 1234.56);
    EXPECT_EQ(r.Begindatum, u"240105");
    EXPECT_EQ(r.Einddatum, u"240131");
    EXPECT_EQ(r.Valuta, u"EUR");
}

}  // namespace
