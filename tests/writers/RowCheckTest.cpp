// The rows every writer refuses, and the same rows read alike by all four formats: a mark that is
// neither D nor C never becomes money of either sign.
#include <QDir>
#include <functional>

#include "core/Geld.h"
#include "core/Rij.h"
#include "tests/writers/Mt940TestSupport.h"
#include "writers/CamtWriter.h"
#include "writers/CodaWriter.h"
#include "writers/OfxWriter.h"

using namespace Conversie;

namespace {

// One row per output format. The tests loop over the table, so a format added to it goes through
// every case here. The function member gives the writers one shape: target path and time in,
// success or refusal out.
struct Schrijver {
    const char* naam;
    // Goes into the global iMT940soort before a write; begin also uses it to pick out the OFX row.
    int soort;
    const char* bestand;
    std::function<bool(const QString&, const QDateTime&)> schrijf;
};

// The lambdas level the signatures: the CAMT writer takes an extra argument between path and time,
// which is fixed at 1 here.
const Schrijver kSchrijvers[] = {
    {"MT940", 5, "afschrift.sta", [](const QString& p, const QDateTime& nu) { return Exportformaten::SchrijfMT940(p, nu); }},
    {"CAMT.053", 50, "afschrift.xml",
     [](const QString& p, const QDateTime& nu) { return Exportformaten::SchrijfCAMT053(p, 1, nu); }},
    {"CODA", 90, "afschrift.cod", [](const QString& p, const QDateTime& nu) { return Exportformaten::SchrijfCODA(p, nu); }},
    {"OFX", 91, "afschrift.ofx", [](const QString& p, const QDateTime& nu) { return Exportformaten::SchrijfOFX(p, nu); }},
};

}  // namespace

class RowCheckTest : public Mt940Test {
  protected:
    // Sets the globals afresh before each case, as the previous case or writer leaves its own
    // values behind. The log is reset first, so that a message found afterwards belongs to the
    // case at hand. Rows are not touched: each test fills the table itself.
    void begin(const Schrijver& s) {
        ErrorLog::Reset();
        iMT940soort = s.soort;
        sBankrekening = QStringLiteral("BE68539007547034");
        sValuta = QStringLiteral("EUR");
        sBeginsaldo = QStringLiteral("100,00");
        sSaldo.clear();
        // Only OFX starts with a closing balance. A test that needs a particular one must set
        // sSaldo after begin, which overwrites it.
        if (s.soort == 91) sSaldo = QStringLiteral("100,00");
    }
};

// Puts one bad row between two good ones and expects a refusal that names the reason and the row,
// with the file already under the target left byte for byte as it was.
TEST_F(RowCheckTest, EveryWriterRefusesTheSameRowsNamingThem) {
    const struct {
        const char* wat;
        Tx rij;
        // Looked for as a part of the log, so a piece of the message is enough. The dates fail in
        // different ways: 240431 is all digits but April has no 31st, 2403xx is not a number at
        // all.
        const char* inLog;
    } gevallen[] = {
        {"mark X", {"240302", "X", "2,00"}, "\"X\" is not D or C"},
        {"empty mark", {"240302", "", "2,00"}, "\"\" is not D or C"},
        {"blank mark", {"240302", " ", "2,00"}, "\" \" is not D or C"},
        {"two marks", {"240302", "DC", "2,00"}, "\"DC\" is not D or C"},
        {"empty amount", {"240302", "C", ""}, "amount \"\" is no amount"},
        {"amount that is no number", {"240302", "C", "abc"}, "amount \"abc\""},
        {"amount of 13 whole digits", {"240302", "C", "1000000000000,00"}, "more than 12 whole digits"},
        {"booking date", {"240431", "C", "2,00"}, "booking date \"240431\""},
        {"value date", {"240302", "C", "2,00", "", "", "", "", "", "2403xx"}, "value date \"2403xx\""},
    };
    ASSERT_FALSE(uit.write(QStringLiteral("earlier"), "earlier statement\r\n").isEmpty());
    for (const Schrijver& s : kSchrijvers) {
        const QString doel = pad(s.bestand);
        // Copied once per writer, outside the loop over the cases: QFile::copy does not overwrite
        // an existing file.
        ASSERT_TRUE(QFile::copy(uit.path(QStringLiteral("earlier")), doel));
        for (const auto& g : gevallen) {
            SCOPED_TRACE(std::string(s.naam) + ": " + g.wat);
            begin(s);
            tabel({{"240301", "C", "1,00"}, g.rij, {"240501", "D", "0,50"}});
            EXPECT_FALSE(s.schrijf(doel, kNu));
            EXPECT_TRUE(ErrorLog::bFoutGelogd);
            EXPECT_TRUE(log().contains(u8(g.inLog))) << log().toStdString();
            // Rows count from 1, so the bad row in the middle is row 2.
            EXPECT_TRUE(logRegels().contains(QStringLiteral("Regel / row                   : 2"))) << log().toStdString();
            EXPECT_EQ(lees(doel), QByteArray("earlier statement\r\n"));
        }
        // Checked after all cases of a writer: no refusal may leave a file with Y24 in its name
        // beside the target.
        EXPECT_EQ(QDir(uit.root()).entryList(QDir::Files).filter(QStringLiteral("Y24")), QStringList());
    }
}

TEST_F(RowCheckTest, RefusalsComeInTheWindowLanguageAndBilingualInBatch) {
    const struct {
        const char* wat;
        Tx rij;
        const char* de;
        const char* nl;
        const char* en;
    } gevallen[] = {
        {"mark X", {"240302", "X", "2,00"}, "Soll/Haben-Kennzeichen \"X\" ist nicht D oder C",
         "Af/bij \"X\" is niet D of C", "debit/credit mark \"X\" is not D or C"},
        {"booking date", {"240431", "C", "2,00"}, "Buchungsdatum \"240431\" ist kein Datum jjmmtt",
         "Boekdatum \"240431\" is geen datum jjmmdd", "booking date \"240431\" is no date yymmdd"},
        {"amount", {"240302", "C", "abc"},
         "Betrag \"abc\" ist kein Betrag oder hat mehr als 12 Stellen vor dem Komma",
         "Bedrag \"abc\" is geen bedrag of heeft meer dan 12 cijfers voor de komma",
         "amount \"abc\" is no amount or has more than 12 whole digits"},
    };
    for (const Schrijver& s : kSchrijvers) {
        for (const auto& g : gevallen) {
            SCOPED_TRACE(std::string(s.naam) + ": " + g.wat);
            for (const bool batch : {false, true}) {
                // Loaded anew on each pass, because the batch pass before it left the Dutch texts
                // in place.
                ASSERT_TRUE(LaadTaalTeksten(batch ? QStringLiteral("NL") : QStringLiteral("DE")));
                bBatchModus = batch;
                begin(s);
                tabel({{"240301", "C", "1,00"}, g.rij});
                EXPECT_FALSE(s.schrijf(pad(s.bestand), kNu));
                // In batch the reason is Dutch and English joined, as in: Af/bij "X" is niet D of
                // C / debit/credit mark "X" is not D or C. In window mode it is the German text
                // alone.
                const QString reden = batch ? u8(g.nl) + QStringLiteral(" / ") + u8(g.en) : u8(g.de);
                EXPECT_TRUE(logRegels().contains(QStringLiteral("Foutcode / naam        : 0  --->  ") + reden))
                    << log().toStdString();
            }
        }
    }
}

TEST_F(RowCheckTest, EveryWriterTakesMarksOfEitherCase) {
    for (const Schrijver& s : kSchrijvers) {
        SCOPED_TRACE(s.naam);
        begin(s);
        // 100,00 + 1,00 - 0,50. A lower-case d taken for a credit would give 101,50 and no longer
        // agree with this balance.
        sSaldo = QStringLiteral("100,50");
        tabel({{"240301", "c", "1,00", "Naam", "Omschrijving"},
               {"240302", "d", "0,50", "Naam", "Omschrijving", "", "", "", "240301"}});
        EXPECT_TRUE(s.schrijf(pad(s.bestand), kNu)) << log().toStdString();
        EXPECT_FALSE(ErrorLog::bFoutGelogd) << log().toStdString();
    }
}

// Every writer adds the rows' cents as the table carries them (rijBedrag) and checks the closing
// balance with that sum: a mark turned in the window moves the sum with it, and what the writer
// writes back into the table still agrees with the cents.
TEST_F(RowCheckTest, EveryWriterAddsTheCentsTheRowsCarry) {
    // Reads each amount text again and compares it with the signed cents of the row: "d" with 0,25
    // must carry -25. An amount that does not parse becomes -1, which matches none of the rows
    // used below.
    const auto rijenEens = [] {
        for (int i = 1; i <= iAantalTransacties; ++i) {
            const qint64 c = Geld::iStriktBedrag(sBedrag[i], Geld::Strikt::Bedrag).value_or(-1);
            EXPECT_EQ(rijBedrag[i].iCenten, bCredit(sDC[i]) ? c : -c) << i << " " << sBedrag[i].toStdString();
        }
    };
    for (const Schrijver& s : kSchrijvers) {
        SCOPED_TRACE(s.naam);
        begin(s);
        // Without this the rows of the previous writer would still be in the table and count in
        // the sum.
        leegTabel();
        // Marks of both cases and an amount with one decimal: 12,5 has to count as 1250 cents.
        for (const char* r : {"c|12,5", "d|0,25", "C|7,75"}) {
            const QStringList delen = u8(r).split(u'|');
            Rij rij;
            rij.sDatum = QStringLiteral("240301");
            rij.sDC = delen[0];
            rij.sBedrag = delen[1];
            rij.sNaam = rij.sOmschr = QStringLiteral("rij");
            VoegRijToe(std::move(rij));
        }
        // 100,00 + 12,50 - 0,25 + 7,75
        sSaldo = QStringLiteral("120,00");
        EXPECT_TRUE(s.schrijf(pad(s.bestand), kNu)) << log().toStdString();
        EXPECT_FALSE(ErrorLog::bFoutGelogd) << log().toStdString();
        rijenEens();

        // The second row turned to a credit: 120,50; the closing of before no longer holds.
        ZetTeken(2, true);
        ErrorLog::Reset();
        EXPECT_FALSE(s.schrijf(pad(s.bestand), kNu));
        // The turn moves the sum by twice the amount, 0,25 off and 0,25 on, from 120,00 to 120,50.
        // The log must show that new sum, which no balance set so far contains.
        EXPECT_TRUE(log().contains(QStringLiteral("120,50"))) << log().toStdString();
        sSaldo = QStringLiteral("120,50");
        ErrorLog::Reset();
        EXPECT_TRUE(s.schrijf(pad(s.bestand), kNu)) << log().toStdString();
        // The second row must now carry +25 where it carried -25 before the turn.
        rijenEens();
    }
}
