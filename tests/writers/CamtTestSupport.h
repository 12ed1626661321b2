#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "core/Conversie.h"
#include "settings/Language.h"
#include "core/ErrorLog.h"
#include "core/StatementHeader.h"
#include "settings/IniFile.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransactionTable.h"
#include "tests/writers/CamtReader.h"
#include "writers/CamtWriter.h"

// Readable texts in the test output.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// One row of the transaction table as a CAMT test writes it.
struct CamtTx {
    const char* datum;
    const char* dc;
    const char* bedrag;
    const char* naam = "";
    const char* omschr = "";
    const char* tegrek = "";
    const char* eref = "";
    const char* rente = "";
};

// The variants and the output type that selects each.
inline constexpr int kCamtVarianten[] = {1, 2, 3, 5, 6, 7};

// CAMT.053 writer tests: a fixed clock (5 March 2024, 14:07:09, one hour ahead of UTC) and the
// statement header of the worked examples.
class CamtTest : public KastrelTest {
  protected:
    static inline const QDateTime kNu{QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(3600)};

    void SetUp() override {
        KastrelTest::SetUp();
        // A writer's reasons are the program's texts, in batch "Dutch / English".
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("NL")));
        Conversie::bBatchModus = true;
        Conversie::sBankrekening = QStringLiteral("NL02ABCD0123456789");
        Conversie::sValuta = QStringLiteral("EUR");
        Conversie::sBeginsaldo = QStringLiteral("100,00");
    }

    static QString u8(const char* s) { return QString::fromUtf8(s); }

    void voegToe(const CamtTx& t) {
        using namespace Conversie;
        static const testtabel::Kolommen<CamtTx> kolommen = {
            {&sDatum, &CamtTx::datum}, {&sDC, &CamtTx::dc},         {&sBedrag, &CamtTx::bedrag},
            {&sNaam, &CamtTx::naam},   {&sOmschr, &CamtTx::omschr}, {&sTegrek, &CamtTx::tegrek},
            {&sEREF, &CamtTx::eref},   {&sRenteDatum, &CamtTx::rente}};
        testtabel::voegToe(t, kolommen);
    }
    void tabel(std::initializer_list<CamtTx> rijen) {
        leegTabel();
        for (const CamtTx& t : rijen) voegToe(t);
    }
    void leegTabel() { testtabel::leeg(); }
    void instelling(const char* sleutel, const char* waarde) {
        ASSERT_TRUE(Conversie::INIschrijf(u8(sleutel), 1, u8(waarde), false));
    }

    QString pad(const char* naam = "afschrift.xml") const { return uit.path(u8(naam)); }
    QStringList bestanden() const {
        return QDir(uit.root()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QStringList logRegels() {
        QStringList r;
        for (const QString& s : ErrorLog::sLogRegels.items()) r.append(s);
        return r;
    }
    static QString log() { return logRegels().join(u'\n'); }
    static QByteArray lees(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Writes the table in a variant and gives the file's bytes; the write must succeed.
    QByteArray schrijf(int variant, const char* naam = "afschrift.xml", const QDateTime& nu = kNu) {
        const bool ok = Exportformaten::SchrijfCAMT053(pad(naam), variant, nu);
        EXPECT_TRUE(ok) << log().toStdString();
        EXPECT_FALSE(ErrorLog::bFoutGelogd);
        return lees(pad(naam));
    }

    // The file's lines; every line must end in CR LF.
    static QStringList regels(const QByteArray& bestand) {
        EXPECT_TRUE(bestand.endsWith("\r\n"));
        QStringList r = QString::fromUtf8(bestand).split(QStringLiteral("\r\n"));
        if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
        for (const QString& regel : r)
            EXPECT_FALSE(regel.contains(u'\n') || regel.contains(u'\r')) << regel.toStdString();
        return r;
    }
    // Lines written as the tables give them: the number of TABs in front, then the line.
    static QStringList ingesprongen(std::initializer_list<const char*> lijst) {
        QStringList r;
        for (const char* l : lijst) {
            const QString s = u8(l);
            qsizetype k = 0;
            while (k < s.size() && s[k].isDigit()) ++k;
            r.append(QString(s.left(k).toInt(), u'\t') + s.mid(k));
        }
        return r;
    }
    // The lines of the n-th (from 0) group that opens with `open` (TABs ignored), up to and with its
    // closing line at the same indentation.
    static QStringList groep(const QStringList& r, const QString& open, int n = 0) {
        for (qsizetype k = 0; k < r.size(); ++k) {
            if (r[k].trimmed() != open || n-- > 0) continue;
            const qsizetype tabs = r[k].size() - r[k].trimmed().size();
            const QString sluit = QString(tabs, u'\t') + QStringLiteral("</") + open.mid(1);
            for (qsizetype e = k; e < r.size(); ++e)
                if (r[e] == sluit) return r.mid(k, e - k + 1);
        }
        return {};
    }

    // The lines from the first one that reads `van` up to and with the first later one that reads
    // `tot` (TABs ignored).
    static QStringList stuk(const QStringList& r, const QString& van, const QString& tot) {
        qsizetype k = 0;
        while (k < r.size() && r[k].trimmed() != van) ++k;
        for (qsizetype e = k; e < r.size(); ++e)
            if (r[e].trimmed() == tot) return r.mid(k, e - k + 1);
        return {};
    }
    // The texts of every element of that name, in file order.
    static QStringList waarden(const QStringList& r, const QString& tag) {
        QStringList uit;
        const QString open = u'<' + tag + u'>', sluit = QStringLiteral("</") + tag + u'>';
        for (const QString& regel : r) {
            const QString t = regel.trimmed();
            if (t.startsWith(open) && t.endsWith(sluit))
                uit.append(t.mid(open.size(), t.size() - open.size() - sluit.size()));
        }
        return uit;
    }

    TempDir uit;
};
