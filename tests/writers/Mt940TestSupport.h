#pragma once

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "settings/Language.h"
#include "core/StatementHeader.h"
#include "settings/IniFile.h"
#include "settings/SettingsDatabase.h"
#include "tests/settings/SettingsDbFixture.h"
#include "tests/support/Mt940Judge.h"
#include "tests/support/TransactionTable.h"
#include "writers/Mt940Writer.h"

// One row of the transaction table as a test writes it.
struct Tx {
    const char* datum;
    const char* dc;
    const char* bedrag;
    const char* naam = "";
    const char* omschr = "";
    const char* tegrek = "";
    const char* eref = "";
    const char* code = "";
    const char* rente = "";
};

// One statement as the independent MT940 checker read it back; amounts in cents.
// MT940 writer tests: a fresh settings database (statement numbers), a fixed clock, and the
// statement header of the worked example (own account 1234567, EUR, opening balance 100,00).
class Mt940Test : public SettingsDbTest {
  protected:
    static inline const QDateTime kNu{QDate(2024, 3, 7), QTime(14, 7, 9)};

    void SetUp() override {
        SettingsDbTest::SetUp();
        // A writer's reasons are the program's texts, in batch "Dutch / English".
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("NL")));
        Conversie::bBatchModus = true;
        Conversie::iMT940soort = 1;
        Conversie::sBankrekening = QStringLiteral("1234567");
        Conversie::sValuta = QStringLiteral("EUR");
        Conversie::sBeginsaldo = QStringLiteral("100,00");
        afschriftnummer(41, false);
    }

    static QString u8(const char* s) { return QString::fromUtf8(s); }

    void voegToe(const Tx& t) {
        using namespace Conversie;
        static const testtabel::Kolommen<Tx> kolommen = {
            {&sDatum, &Tx::datum}, {&sDC, &Tx::dc},         {&sBedrag, &Tx::bedrag},
            {&sNaam, &Tx::naam},   {&sOmschr, &Tx::omschr}, {&sTegrek, &Tx::tegrek},
            {&sEREF, &Tx::eref},   {&sCode, &Tx::code},     {&sRenteDatum, &Tx::rente}};
        testtabel::voegToe(t, kolommen);
    }
    void tabel(std::initializer_list<Tx> rijen) {
        leegTabel();
        for (const Tx& t : rijen) voegToe(t);
    }
    void leegTabel() { testtabel::leeg(); }

    void instelling(const char* sleutel, const char* waarde) {
        ASSERT_TRUE(Conversie::INIschrijf(u8(sleutel), 1, u8(waarde), false));
    }
    void afschriftnummer(int nummer, bool automatisch) {
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNR"), QString::number(nummer)));
        ASSERT_TRUE(Conversie::SetAlgemeen(QStringLiteral("AFSCHRNRTYPE"), automatisch ? u8("A") : u8("G")));
    }
    QString opgeslagenNummer() { return Conversie::sGetAlgemeen(QStringLiteral("AFSCHRNR")); }

    QString pad(const char* naam = "afschrift.sta") const { return uit.path(u8(naam)); }
    static QString log() {
        return ErrorLog::sLogRegels.items().empty() ? QString() : logRegels().join(u'\n');
    }
    static QStringList logRegels() {
        QStringList r;
        for (const QString& s : ErrorLog::sLogRegels.items()) r.append(s);
        return r;
    }

    static QByteArray lees(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Writes the table to `naam` and gives the file's bytes; the write must succeed.
    QByteArray schrijf(const char* naam = "afschrift.sta") {
        const bool ok = Exportformaten::SchrijfMT940(pad(naam), kNu);
        EXPECT_TRUE(ok) << log().toStdString();
        EXPECT_FALSE(ErrorLog::bFoutGelogd);
        return lees(pad(naam));
    }
    // The file's lines; every line must end in CR LF.
    static QStringList regels(const QByteArray& bestand) {
        QByteArray b = bestand;
        if (b.endsWith('\x1A')) b.chop(1);
        EXPECT_TRUE(b.isEmpty() || b.endsWith("\r\n"));
        QStringList r = QString::fromUtf8(b).split(QStringLiteral("\r\n"));
        if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
        for (const QString& regel : r)
            EXPECT_FALSE(regel.contains(u'\n') || regel.contains(u'\r')) << regel.toStdString();
        return r;
    }
    // The lines of the last transaction of the file: from its :61: line (or, in a dialect that
    // writes none, from the :86: after the opening) up to the statement closing.
    static QStringList laatsteTransactie(const QStringList& r) {
        qsizetype van = -1, tot = r.size();
        for (qsizetype k = 0; k < r.size(); ++k) {
            if (r[k].startsWith(u":61:")) van = k;
            if (r[k].startsWith(u":62F:") || r[k].startsWith(u">31")) {
                tot = k;
                break;
            }
        }
        return van < 0 ? QStringList() : r.mid(van, tot - van);
    }

    // A copy of a file for the checkers: a bank preamble before the first ":20:" or block is taken
    // off, as they need.
    QString kopieVoorKeuring(const QByteArray& bestand) {
        QStringList r = QString::fromUtf8(bestand).split(QStringLiteral("\r\n"));
        while (!r.isEmpty() && !r.first().startsWith(u":20:") && !r.first().startsWith(u'{')) r.removeFirst();
        return dir.write(QStringLiteral("keur-%1.sta").arg(++keuringen_), r.join(QStringLiteral("\r\n")).toUtf8());
    }

    // Runs the independent MT940 checker on a file.
    Oordeel keur(const QByteArray& bestand) { return keurMt940(kopieVoorKeuring(bestand)); }
    // A decimal number with a point ("-25", "1125.5", "3.335") in cents, half a cent away from zero.
    static qint64 centen(const QString& getal) { return judgeCenten(getal); }

    TempDir uit;  // the output folder, apart from the settings folder

  private:
    int keuringen_ = 0;
};
