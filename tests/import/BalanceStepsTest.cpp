// The balance texts of the balance fields and the steps around one conversion that the window and
// batch mode share: opening balance from the file, counter-booking, the account after writing.
#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "import/Rekeningstand.h"
#include "import/Saldo.h"
#include "import/Tegenboeking.h"
#include "tests/support/KastrelTest.h"

#include <optional>

using namespace Kastrel;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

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
        SCOPED_TRACE(c.tekst);
        EXPECT_EQ(iCentenUitSaldo(u8(c.tekst)), c.centen);
        EXPECT_EQ(sSaldoHerschreven(u8(c.tekst)), u8(c.herschreven));
    }
}

TEST(BalanceTexts, AValueIsNeverWrittenAsMinusZero) {
    const std::pair<double, const char*> cases[] = {
        {-0.001, "0,00"}, {-1e-12, "0,00"}, {0.004, "0,00"}, {1234.5, "1234,50"}, {-7, "-7,00"}, {125.5, "125,50"},
    };
    for (const auto& [waarde, tekst] : cases) EXPECT_EQ(sSaldoUitWaarde(waarde), u8(tekst)) << waarde;
}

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
        {"abc", "0", 0.0, Saldocontrole::Akkoord},
        {"  ", "5,00", 5.0, Saldocontrole::Leeg},
        {"5,00", "", 0.0, Saldocontrole::Leeg},
        {"0,00", "0,01", 0.0, Saldocontrole::Verschil},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + " / " + c.eind);
        EXPECT_EQ(ControleerSaldi(u8(c.begin), u8(c.eind), c.totaal), c.uitkomst);
    }
}

class BalanceStepsTest : public KastrelTest {
protected:
    // A table of rows "date amount D/C"; dTotaal follows them.
    static void tabel(const QList<std::tuple<const char*, const char*, const char*>>& rijen) {
        using namespace Conversie;
        int n = 0;
        qint64 totaal = 0;
        for (const auto& [datum, bedrag, dc] : rijen) {
            ++n;
            sDatum.set(n, u8(datum));
            sBedrag.set(n, u8(bedrag));
            sDC.set(n, u8(dc));
            sEREF.set(n, QStringLiteral("REF%1").arg(n));
            sKostenINFO.set(n, QStringLiteral("KST|%1").arg(n));
            totaal += (u8(dc) == u"C" ? 1 : -1) * iCentenUitSaldo(u8(bedrag));
        }
        iAantalTransacties = n;
        dTotaal = double(totaal) / 100.0;
    }
};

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
        sTaalTeksten.set(182, QStringLiteral("Tegenboeking saldo"));
        // Row 3 holds the fields of a longer earlier import.
        for (TextArray* kolom : {&sNaam, &sOmschr, &sRenteDatum, &sCode, &sTegrek, &sEREF, &sKostenINFO})
            kolom->set(3, QStringLiteral("oud"));
        tabel(c.rijen);
        EXPECT_EQ(VoegTegenboekingToe(), c.uitkomst);
        if (c.uitkomst == Tegenboeking::Geen) {
            EXPECT_EQ(iAantalTransacties, 2);
            EXPECT_EQ(sCode[3], u"oud") << "a row was written";
            continue;
        }
        ASSERT_EQ(iAantalTransacties, 3);
        EXPECT_EQ(sDatum[1], u"240105") << "the table was not sorted first";
        EXPECT_EQ(sBedrag[3], u8(c.bedrag));
        EXPECT_EQ(sDC[3], u8(c.dc));
        EXPECT_EQ(sDatum[3], u"240110");
        EXPECT_EQ(sCode[3], u"DV");
        EXPECT_EQ(sOmschr[3], u"Tegenboeking saldo");
        for (const TextArray* kolom : {&sNaam, &sRenteDatum, &sTegrek, &sEREF, &sKostenINFO})
            EXPECT_EQ(kolom->get(3), QString()) << kolom->name();
        EXPECT_EQ(dTotaal, 0.0);
    }
}

TEST_F(BalanceStepsTest, AFullTableTakesNoCounterBooking) {
    using namespace Conversie;
    iAantalTransacties = int(kMaxTransacties);
    sDatum.set(int(kMaxTransacties), QStringLiteral("240131"));
    dTotaal = 12.5;
    EXPECT_EQ(VoegTegenboekingToe(), Tegenboeking::TabelVol);
    EXPECT_EQ(iAantalTransacties, int(kMaxTransacties));
    EXPECT_EQ(dTotaal, 12.5);
}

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saldo);
        sSaldo = u8(c.saldo);
        bSaldoIsBegin = c.isBegin;
        dTotaal = c.totaal;
        EXPECT_EQ(BeginsaldoUitBestand(), c.begin);
    }
}

TEST_F(BalanceStepsTest, TheWritersGetBalanceTextsAndTheStoredAccountTheStatementsState) {
    using namespace Conversie;
    ZetSchrijfSaldi(-1550, 123456);
    EXPECT_EQ(sBeginsaldo, u"-15,50");
    EXPECT_EQ(sSaldo, u"1234,56");
    ZetSchrijfSaldi(0, std::nullopt);
    EXPECT_EQ(sBeginsaldo, u"0,00");
    EXPECT_EQ(sSaldo, QString()) << "without a closing balance the writers compute it";

    sBankrekening = QStringLiteral("NL91ABNA0417164300");
    sEersteDatum = QStringLiteral("240105");
    sLaatsteDatum = QStringLiteral("240131");
    sValuta = QStringLiteral("EUR");
    const BankAccDetails r = RekeningNaSchrijven(QStringLiteral("Y"), 123456);
    EXPECT_EQ(r.Bankrekening, u"NL91ABNA0417164300");
    EXPECT_EQ(r.Opties, u"Y");
    EXPECT_DOUBLE_EQ(r.Saldo, 1234.56);
    EXPECT_EQ(r.Begindatum, u"240105");
    EXPECT_EQ(r.Einddatum, u"240131");
    EXPECT_EQ(r.Valuta, u"EUR");
}

}  // namespace
