// Every variant checked by xmllint against the ISO schema of its version, and its figures added up.
#include "tests/support/Judges.h"
#include "tests/writers/CamtTestSupport.h"

using namespace Conversie;

class CamtSchemaTest : public CamtTest {};

TEST_F(CamtSchemaTest, EveryVariantValidatesAndAddsUp) {
    // With these known, the lookup finds a bank for the own account and for the counter account of
    // the first row.
    settings.bics.insert(QStringLiteral("NL91ABNA0417164300"), QStringLiteral("ABNANL2A"));
    settings.bics.insert(QStringLiteral("NL02ABCD0123456789"), QStringLiteral("ABCDNL2A"));
    // Texts with markup characters, letters outside ASCII, line breaks and control characters that
    // XML 1.0 does not allow; the file must validate all the same. The bookings fall on four days
    // in two months, 29 February among them.
    const std::vector<CamtTx> rijen = {
        {"240228", "C", "50,00", "Jansen & Zn <BV>", "Factuur \"12\" 'x' café", "NL91ABNA0417164300",
         "E2E&1"},
        {"240229", "D", "20,00", "Müller \"Bakkerij\"", "", "123456789"},
        {"240229", "D", "5,50", "", "  veel   spaties  "},
        {"240301", "C", "10,00", "Ω € ñ", "regel\r\nregel 2\x01", "DE89370400440532013000", "", "240302"},
        {"240301", "D", "0,01", "\x02Besturing", "", "nl91 abna 0417 1643 00", "<ref>"},
        {"240315", "C", "1234,56", "O'Brien <&>", "Ä\x1F&<>\"'", "", "\x03"},
    };
    const qint64 begin = 10000;
    // 100.00 + 50.00 - 20.00 - 5.50 + 10.00 - 0.01 + 1234.56 = 1369.05, in cents. The same figure
    // goes into sSaldo below, since the writer refuses a closing balance that does not follow.
    const qint64 eind = 136905;
    const struct {
        bool dag, maand;
        int afschriften;  // in all files together
        QStringList bestanden;
    } opzetten[] = {
        {false, false, 1, {u8("afschrift.xml")}},
        {true, false, 4, {u8("afschrift.xml")}},
        {false, true, 2, {u8("afschriftY24M02.xml"), u8("afschriftY24M03.xml")}},
        {true, true, 4, {u8("afschriftY24M02.xml"), u8("afschriftY24M03.xml")}},
    };
    for (const auto& o : opzetten) {
        for (int variant : kCamtVarianten) {
            SCOPED_TRACE(::testing::Message()
                         << "variant " << variant << " per day " << o.dag << " per month " << o.maand);
            for (const QString& f : bestanden()) QFile::remove(uit.path(f));
            instelling("DAGAFSL", o.dag ? "true" : "false");
            opties.CBmaand = o.maand;
            leegTabel();
            for (const CamtTx& t : rijen) voegToe(t);
            sSaldo = QStringLiteral("1369,05");
            ErrorLog::Reset();
            ASSERT_TRUE(Exportformaten::SchrijfCAMT053(pad(), variant, kNu)) << log().toStdString();
            ASSERT_EQ(bestanden(), o.bestanden);

            std::vector<GelezenCamtAfschrift> alle;
            QStringList berichtIds;
            for (const QString& naam : o.bestanden) {
                // The verdict also names the schema used, checked below so that a variant cannot
                // pass against another version.
                const CamtVerdict v = judgeCamt(uit.path(naam));
                EXPECT_TRUE(v.ok()) << v.uitvoer.toStdString();
                EXPECT_EQ(v.schema, variant == 6 ? u8("camt.053.001.08") : u8("camt.053.001.02"));
                const GelezenCamt c = leesCamt(lees(uit.path(naam)));
                EXPECT_EQ(c.fout, QString());
                EXPECT_FALSE(berichtIds.contains(c.berichtId)) << c.berichtId.toStdString();
                berichtIds.append(c.berichtId);
                // The names sort by month, so appending file by file keeps the statements in order
                // of time, which the chain of balances below needs.
                alle.insert(alle.end(), c.afschriften.begin(), c.afschriften.end());
            }
            ASSERT_EQ(int(alle.size()), o.afschriften);

            // Opening balance + entries = closing balance, in every statement and from one to the next.
            qint64 vorige = begin;
            size_t boekingen = 0;
            for (const GelezenCamtAfschrift& a : alle) {
                SCOPED_TRACE(a.id.toStdString());
                // Variant 2 writes no OPBD, and asking for a missing code would fail the test; its
                // opening balance is PRCD.
                const qint64 openen = variant == 2 ? a.balans("PRCD") : a.balans("OPBD");
                EXPECT_EQ(openen, vorige);
                qint64 som = 0, credit = 0, debet = 0, somCredit = 0, somDebet = 0;
                for (const qint64 b : a.boekingen) {
                    // Zero counts as credit, because the test is b >= 0; debit is added up without
                    // its sign, as the summary writes it.
                    som += b;
                    (b >= 0 ? credit : debet) += 1;
                    (b >= 0 ? somCredit : somDebet) += b >= 0 ? b : -b;
                }
                const qint64 sluiten = a.balans("CLBD");
                EXPECT_EQ(openen + som, sluiten);
                for (const GelezenBalans& b : a.balansen) {
                    if (b.code == u"PRCD" || b.code == u"OPBD")
                        EXPECT_EQ(b.bedrag, openen) << b.code.toStdString();
                    if (b.code == u"CLAV" || b.code == u"FWAV")
                        EXPECT_EQ(b.bedrag, sluiten) << b.code.toStdString();
                }
                EXPECT_EQ(a.heeftSamenvatting, variant == 1 || variant == 3);
                if (a.heeftSamenvatting) {
                    EXPECT_EQ(a.aantal, qint64(a.boekingen.size()));
                    // The total is turnover, not the net sum: 50.00 credit and 20.00 debit count
                    // as 70.00.
                    EXPECT_EQ(a.som, somCredit + somDebet);
                    EXPECT_EQ(a.aantalCredit, credit);
                    EXPECT_EQ(a.somCredit, somCredit);
                    EXPECT_EQ(a.aantalDebet, debet);
                    EXPECT_EQ(a.somDebet, somDebet);
                }
                vorige = sluiten;
                boekingen += a.boekingen.size();
            }
            // After the last statement the balance must be that of the whole table, and the
            // entries of the files together must number as many as its rows.
            EXPECT_EQ(vorige, eind);
            EXPECT_EQ(boekingen, rijen.size());
        }
    }
    opties.CBmaand = false;
}
