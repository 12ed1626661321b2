/*
 * Moves the bank definitions between the sStuur* arrays in memory and table Codes, and keeps the
 * list of deleted recognition rules in table Algemeen. The four texts of a definition are stored
 * as Base64: BewaarCodes encodes them with CodeerTekst and LeesCodes decodes them with
 * DecodeerTekst. The two are tied by bCodesOnvolledig: a load that could not take every row sets
 * it, and saving is refused while it is set. The deleted rules travel separately, through
 * verwijderdeIn, which both reading and recording use.
 */
#include "settings/BankDefinitionStore.h"

#include "core/Meldingen.h"

#include "core/Conversie.h"
#include "core/Host.h"
#include "settings/SettingsDatabase.h"

namespace Conversie {

namespace {

// Set when the last load could not take every stored row; saving would then lose them.
bool bCodesOnvolledig = false;

// LeesCodes hands this to RegisterReset; running it lifts the block on BewaarCodes.
void resetCodes() { bCodesOnvolledig = false; }

// One row of Algemeen: the Base64 forms of the rules, joined by "|" (which Base64 never holds).
const char* const kVerwijderdTag = "VERWIJDERDEHERKENNINGEN";

// Merges all rows with the tag into one set, so a rule recorded twice counts once. A part that is
// not valid Base64 is skipped and the others still count.
QSet<QString> verwijderdeIn(SqlDb& db) {
    QSet<QString> regels;
    SqlStatement q = db.prepare("SELECT Info FROM Algemeen WHERE Tag = ?");
    q.bind(1, QString::fromLatin1(kVerwijderdTag));
    while (q.next()) {
        for (const QString& deel : q.text(0).split(u'|', Qt::SkipEmptyParts)) {
            const auto tekst = QByteArray::fromBase64Encoding(deel.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (tekst) regels.insert(QString::fromUtf8(*tekst));
        }
    }
    return regels;
}

}  // namespace

QString CodeerTekst(const QString& tekst) {
    const QByteArray b64 = tekst.toUtf8().toBase64();
    QString uit;
    // Reserves room for the line breaks too: 60 bytes of UTF-8 give 80 Base64 characters, stored
    // as 76, CR LF and 4, together 82. No break follows the last line, and an empty text stays
    // empty.
    uit.reserve(b64.size() + b64.size() / 76 * 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0) uit += QStringLiteral("\r\n");
        uit += QString::fromLatin1(b64.mid(i, 76));
    }
    return uit;
}

bool DecodeerTekst(const QString& opgeslagen, QString& tekst) {
    QByteArray b64 = opgeslagen.toLatin1();
    // The strict decoder below would reject the line breaks that CodeerTekst puts in, so they go
    // first. When decoding fails `tekst` keeps its old value.
    b64.replace("\r", "").replace("\n", "");
    auto result = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    if (!result) return false;
    tekst = QString::fromUtf8(*result);
    return true;
}

bool BewaarVerwijderdeHerkenning(const QString& sHerkenning) {
    SqlDb db = OpenDatabase();
    if (!db) return false;
    try {
        SqlTransaction transactie(db);
        QSet<QString> regels = verwijderdeIn(db);
        // A rule already recorded needs no write; the transaction ends here without a commit.
        if (regels.contains(sHerkenning)) return true;
        regels.insert(sHerkenning);
        QStringList delen;
        for (const QString& regel : regels) delen << QString::fromLatin1(regel.toUtf8().toBase64());
        // The order of a QSet is not fixed; sorting makes the same set of rules give the same
        // stored text.
        delen.sort();
        const QString tag = QString::fromLatin1(kVerwijderdTag);
        db.prepare("DELETE FROM Algemeen WHERE Tag = ?").bind(1, tag).run();
        db.prepare("INSERT INTO Algemeen (Tag, Info) VALUES (?, ?)").bind(1, tag).bind(2, delen.join(u'|')).run();
        transactie.commit();
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

// `ok` becomes true only after a complete read, which lets a caller tell "nothing recorded" from
// "could not read": both give an empty set.
QSet<QString> LeesVerwijderdeHerkenningen(bool* ok) {
    if (ok) *ok = false;
    SqlDb db = OpenDatabase();
    if (!db) return {};
    try {
        QSet<QString> regels = verwijderdeIn(db);
        if (ok) *ok = true;
        return regels;
    } catch (const SqlError&) {
        return {};
    }
}

bool LeesCodes() {
    RegisterReset(&resetCodes);
    SqlDb db = OpenDatabase();
    if (!db) return false;
    try {
        SqlStatement rijen = db.prepare("SELECT Herkenning, Code, Gegevens, Banknaam FROM Codes ORDER BY rowid");
        int n = 0;
        int teVeel = 0;
        QStringList onleesbaar;
        while (rijen.next()) {
            // Rows past the maximum are not stored but still counted, because the message below
            // names the total and the surplus.
            if (n >= kMaxBankdefinities) {
                ++teVeel;
                continue;
            }
            QString velden[4];
            bool goed = true;
            // The decode stands before `&& goed` so that all four fields are tried even after one
            // fails. A field that fails stays empty, and the row keeps its place with the fields
            // that could be read.
            for (int k = 0; k < 4; ++k) goed = DecodeerTekst(rijen.text(k), velden[k]) && goed;
            if (!goed) onleesbaar << QString::number(n + 1);
            // Raised before storing, so the definitions occupy positions 1 to n, the range that
            // BewaarCodes walks.
            ++n;
            sStuurHerkenning.set(n, velden[0]);
            sStuurCode.set(n, velden[1]);
            sStuurGegevens.set(n, velden[2]);
            sStuurBanknaam.set(n, velden[3]);
        }
        iAantalStuurcodes = n;
        bCodesOnvolledig = teVeel > 0 || !onleesbaar.isEmpty();
        if (teVeel > 0)
            host().message(Melding::sTekst(367, {{u"[AANTAL]", QString::number(n + teVeel)},
                                                 {u"[MAX]", QString::number(kMaxBankdefinities)},
                                                 {u"[OVERIG]", QString::number(teVeel)}}));
        if (!onleesbaar.isEmpty())
            host().message(Melding::sTekst(368, {{u"[NUMMERS]", onleesbaar.join(QStringLiteral(", "))}}));
        return !bCodesOnvolledig;
    } catch (const SqlError& e) {
        host().message(Melding::sTekst(369, {{u"[FOUT]", QString::fromUtf8(e.what())}}));
        return false;
    }
}

bool BewaarCodes() {
    if (bCodesOnvolledig) return false;
    // Uses the same maximum as LeesCodes, so no more rows are written than a later load accepts.
    // With a count of 0 table Codes ends up empty.
    const int aantal = std::min<int>(iAantalStuurcodes, int(kMaxBankdefinities));
    SqlDb db = OpenDatabase();
    if (!db) return false;
    try {
        SqlTransaction transactie(db);
        db.exec("DELETE FROM Codes");
        SqlStatement insert =
            db.prepare("INSERT INTO Codes (Herkenning, Code, Gegevens, Banknaam) VALUES (?, ?, ?, ?)");
        for (int n = 1; n <= aantal; ++n) {
            insert.bind(1, CodeerTekst(sStuurHerkenning[n]))
                .bind(2, CodeerTekst(sStuurCode[n]))
                .bind(3, CodeerTekst(sStuurGegevens[n]))
                .bind(4, CodeerTekst(sStuurBanknaam[n]));
            insert.run();
            // Makes the prepared statement ready for the next row.
            insert.reset();
        }
        transactie.commit();
        return true;
    } catch (const SqlError& e) {
        host().message(Melding::sTekst(370, {{u"[FOUT]", QString::fromUtf8(e.what())}}));
        return false;
    }
}

}  // namespace Conversie
