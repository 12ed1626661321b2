// Concatenations build their text in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "writers/Mt940Writer.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Geld.h"
#include "core/Rij.h"
#include "core/SortTransactions.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "settings/IniFile.h"
#include "settings/StatementNumber.h"
#include "writers/Mt940Dialects.h"
#include "writers/Mt940Lines.h"
#include "writers/Mt940Text.h"
#include "writers/WriterSupport.h"

namespace Conversie {

bool bLijktIBAN(const QString& tekst) {
    const QList<uint> c = tekst.toUcs4();
    return c.size() > 8 && c[0] > 64 && c[1] > 64 && c[2] < 58;
}

}  // namespace Conversie

namespace Exportformaten {

namespace {

using namespace Conversie;
using namespace Mt940;

using Fout = Schrijffout;

Fout fout(int nummer, std::initializer_list<Melding::Waarde> waarden = {}) {
    return schrijffout(nummer, waarden);
}

// One output file of text lines with CR LF, gathered as UTF-8.
class Uitvoer {
  public:
    explicit Uitvoer(const QString& pad) : f_(pad), regels_(f_.buffer()) {}

    void open() { f_.open(); }
    void regel(QStringView r) {
        regels_.regel(r);
        f_.vol();
    }
    // The lines of a transaction go here; vol() after them.
    Regels& regels() { return regels_; }
    void vol() { f_.vol(); }
    // The end-of-file character, right after the last line end.
    void eindteken() { f_.buffer().append('\x1A'); }
    void sluit() { f_.sluit(); }

  private:
    Uitvoerbestand f_;
    Regels regels_;
};

bool alleenCijfers(const QString& t) {
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return !t.isEmpty();
}

// A transaction code as a ":61:" line carries it: upper case, letters and digits only; the default
// code when nothing is left.
QString codeVoor61(const QString& code) {
    const auto geschikt = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); };
    if (!code.isEmpty() && std::all_of(code.begin(), code.end(), geschikt)) return code;
    QString uit;
    for (const QChar c : code.toUpper())
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) uit += c;
    return uit.isEmpty() ? QStringLiteral("OV") : uit;
}

bool heeftBesturing(const QString& t) {
    return zonderBesturing(t) != t;
}

class Schrijver {
  public:
    explicit Schrijver(const QDateTime& nu) : nu_(nu) {}

    bool schrijf(const QString& pad) {
        const auto kop = [this]() -> QString {
            return QStringLiteral("MT940 / ") + QString::number(d_->soort);
        };
        if (schrijfOfMeld(kop, rij_, [&] {
                begin();
                controleer();
                schrijfBestanden(pad);
            }))
            return true;
        uit_.reset();  // an unfinished file is dropped; the earlier file of that name stays
        return false;
    }

  private:
    const Opties& opties() const { return Conversie::opties; }

    void begin() {
        d_ = &dialect(iMT940soort);
        dagafsluiting_ = sINIlees(QStringLiteral("DAGAFSL"), 1).compare(u"true", Qt::CaseInsensitive) == 0;
        boekdatumIsRente_ = sINIlees(QStringLiteral("BOOKISEFFDATE"), 1).toUpper() == u"TRUE";
        n_ = iAantalTransacties;
        controleerAantal(n_);
        SorteerTransacties();
        const QString vandaag = nu_.toString(QStringLiteral("yyMMdd"));
        eersteDatum_ = n_ > 0 ? sEersteDatum : vandaag;
        laatsteDatum_ = n_ > 0 ? sLaatsteDatum : vandaag;
        splitsen_ = (opties().CBmaand || opties().CBdag) && n_ > 0;
    }

    // Everything that decides what the files hold, checked before any file is made.
    void controleer() {
        valuta_ = isoValuta(sValuta);
        if (sBankrekening.trimmed().isEmpty() || heeftBesturing(sBankrekening))
            throw fout(1108, {{u"[REK]", sBankrekening}});
        if (d_->nummer == Nummer::Bestand && !sAfschriftNrBestand.isEmpty() &&
            !(alleenCijfers(sAfschriftNrBestand) && sAfschriftNrBestand.size() <= 5))
            throw fout(1109, {{u"[NUMMER]", sAfschriftNrBestand}});
        beginsaldo_ = saldoCenten(sBeginsaldo, false);

        bedragen_.assign(size_t(n_) + 1, 0);
        qint64 som = 0;
        for (int r = 1; r <= n_; ++r) {
            rij_ = r;
            const qint64 c = rijCenten(r);
            bedragen_[size_t(r)] = c;
            som += rijBedrag[r].iCenten;
        }
        rij_ = 0;
        // Without a filter the file's closing balance must be the one the caller expects.
        if (!opties().MfiltAf && !opties().MfiltBij) controleerEindsaldo(beginsaldo_, som);
    }

    void schrijfBestanden(const QString& basisPad) {
        begin_ = beginsaldo_;
        int eerste = 1;
        for (;;) {
            uit_ = std::make_unique<Uitvoer>(splitsen_ ? splitsPad(basisPad, sDatum[eerste], opties().CBdag) : basisPad);
            uit_->open();
            opening();
            lopend_ = 0;
            const QString periode = periodeSleutel(eerste);
            bool volgendBestand = false;
            int i = eerste;
            for (; i <= n_; ++i) {
                rij_ = i;
                if (splitsen_ && periodeSleutel(i) != periode) {
                    saldoDatum_ = sDatum[i - 1];
                    eerste = i;
                    volgendBestand = true;
                    break;
                }
                dagovergang(i, eerste);
                transactie(i);
            }
            sluiting(!volgendBestand);
            if (d_->eindteken) uit_->eindteken();
            uit_->sluit();
            uit_.reset();
            aantalDebet_ = aantalCredit_ = 0;
            somDebet_ = somCredit_ = 0;
            if (!volgendBestand) return;
        }
    }

    // Month files compare year and month, day files the whole date.
    QString periodeSleutel(int i) const { return opties().CBdag ? sDatum[i] : sDatum[i].left(4); }

    void regel(const QString& r) { uit_->regel(r); }

    QString nummer(int cijfers) {
        bool ok = false;
        const QString nr = sAfschriftnummer(cijfers, &ok);
        if (!ok)
            throw fout(1111);
        if (!alleenCijfers(nr) || nr.size() > 5)
            throw fout(1112, {{u"[NUMMER]", nr}});
        return nr;
    }

    QString balansregel(const QString& tag, qint64 centen, const QString& datum) const {
        QString bedrag = Geld::sTekst(centen < 0 ? -centen : centen, u',');
        if (d_->bedragOpgevuld) bedrag = nullenVoor(bedrag, kBedragBreedte);
        if (bedrag.size() > kBedragBreedte) throw fout(1113, {{u"[BEDRAG]", Geld::sTekst(centen, u',')}});
        return tag + (centen > 0 ? u'C' : u'D') + datum + valuta_ + bedrag;
    }

    QString runDatum() const { return nu_.toString(QStringLiteral("yyMMdd")); }

    QString tellingenregel() const {
        return QStringLiteral(":86:D") + nullenVoor(aantalDebet_, 6) + u'C' + nullenVoor(aantalCredit_, 6) +
               u'D' + Geld::sTekst(somDebet_, u',') + u'C' + Geld::sTekst(somCredit_, u',');
    }
    QString somregel() const {
        return QStringLiteral(":86:/SUM/") + QString::number(aantalDebet_) + u'/' +
               QString::number(aantalCredit_) + u'/' + Geld::sTekst(somDebet_, u',') + u'/' +
               Geld::sTekst(somCredit_, u',') + u'/';
    }
    void nulTellingen() {
        aantalDebet_ = aantalCredit_ = 0;
        somDebet_ = somCredit_ = 0;
    }

    void opening() {
        rekening_ = sBankrekening;
        if (opties().CBnietIBAN && bLijktIBAN(sBankrekening)) {
            rekening_ = sBankrekening.mid(8);
            const qsizetype ster = rekening_.indexOf(u'*');
            if (ster >= 0) rekening_.remove(ster, 1);
        }
        afschriftKop(d_->kop, d_->rekening, eersteDatum_);
        if (!splitsen_ || saldoDatum_.isEmpty()) saldoDatum_ = eersteDatum_;
        regel(balansregel(QStringLiteral(":60F:"), begin_, saldoDatum_));
    }

    // A statement's lines up to its opening balance: `kop` before :20:, the :25: line in form
    // `rekening`; `datum` is the statement's date.
    void afschriftKop(const char* const (&kop)[3], Rekening rekening, const QString& datum) {
        for (const char* r : kop)
            if (r) regel(QString::fromLatin1(r));
        regels({referentie20(datum), rekeningregel(rekening), nummerregel()});
    }

    QString referentie20(const QString& datum) const {
        QString r = QString::fromLatin1(d_->ref20);
        switch (d_->datum20) {
            case Datum20::Geen:
                break;
            case Datum20::Afschrift:
                r += datum;
                break;
            case Datum20::Run:
                r += runDatum();
                break;
        }
        return r + QLatin1StringView(d_->na20);
    }

    QString rekeningregel(Rekening vorm) const {
        const QString tag = QStringLiteral(":25:");
        switch (vorm) {
            case Rekening::Opgevuld:
                return tag + nullenVoor(rekening_, 9);
            case Rekening::Kaal:
                return tag + rekening_;
            case Rekening::Valuta:
                return tag + rekening_ + valuta_;
            case Rekening::SpatieValuta:
                return tag + rekening_ + u' ' + valuta_;
            case Rekening::Blz:
                return tag + QStringLiteral("00000000/") + rekening_;
            case Rekening::Triodos:
                return tag + QStringLiteral("TRIODOSBANK/") + rechts(rekening_, 10);
        }
        return tag + rekening_;
    }

    // Every statement number drawn is used up (with automatic numbering), so draw only where written.
    QString nummerregel() {
        QString nr;
        switch (d_->nummer) {
            case Nummer::Geen:
                break;
            case Nummer::Drie:
                nr = nummer(3);
                break;
            case Nummer::Vijf:
                nr = nummer(5);
                break;
            case Nummer::Bestand:
                nr = sAfschriftNrBestand.isEmpty() ? nummer(5) : nullenVoor(sAfschriftNrBestand, 5);
                break;
            case Nummer::Volgnummer:
                nr = nullenVoor(afschriftVolgnummer_, 3);
                break;
        }
        return QLatin1StringView(d_->tag28) + nr + QLatin1StringView(d_->na28);
    }

    void regels(std::initializer_list<QString> lijst) {
        for (const QString& r : lijst) regel(r);
    }

    // Where the booking date changes, the dialects with daily statements close the statement and
    // open the next one (with daily statements off they only carry the balance on).
    void dagovergang(int i, int eerste) {
        if (!d_->dagafschriften) return;
        const QString nieuw = sDatum[i];
        if (i != eerste && nieuw != afschriftDatum_) {
            const qint64 eind = begin_ + lopend_;
            const QString& oud = afschriftDatum_;
            begin_ = eind;
            lopend_ = 0;
            if (dagafsluiting_) schrijfDagafsluiting(eind, oud, nieuw);
        }
        afschriftDatum_ = nieuw;
    }

    void schrijfDagafsluiting(qint64 eind, const QString& oud, const QString& nieuw) {
        slot(eind, oud);
        nulTellingen();
        ++afschriftVolgnummer_;
        afschriftKop(d_->dagKop, d_->rekeningDag, nieuw);
        regel(balansregel(QStringLiteral(":60F:"), eind, nieuw));
    }

    void transactie(int i) {
        const bool credit = rijBedrag[i].bCredit;
        // The filters leave a row out of the statement altogether: its balances run on the rows written.
        if ((opties().MfiltAf && credit) || (opties().MfiltBij && !credit)) return;
        const qint64 c = bedragen_[size_t(i)];
        if (credit) {
            lopend_ += c;
            ++aantalCredit_;
            somCredit_ += c;
        } else {
            lopend_ -= c;
            ++aantalDebet_;
            somDebet_ += c;
        }

        Boeking b;
        b.rij = i;
        b.datum = sDatum[i];
        b.dc = credit ? QStringLiteral("C") : QStringLiteral("D");
        if (sCode[i].isEmpty()) sCode.set(i, QStringLiteral("OV"));
        b.code = codeVoor61(sCode[i]);
        // The booking date as value date (setting BOOKISEFFDATE) is written, not stored: a later save
        // without the setting still has the real value dates.
        QString rente = boekdatumIsRente_ ? b.datum : sRenteDatum[i];
        const bool altijd = d_->datum61 == Datum61::Altijd;
        if ((opties().MboekdatAAN || altijd) && rente.isEmpty()) {
            rente = b.datum;
            sRenteDatum.set(i, b.datum);
        }
        if (altijd || (d_->datum61 == Datum61::MetOptie && opties().MboekdatAAN)) b.invoer = rente.mid(2);
        ZetBedrag(i, c);
        b.bedrag = sBedrag[i];
        if (b.datum != vorigeBoekdatum_) {
            volgnummerDag_ = 0;
            vorigeBoekdatum_ = b.datum;
        }
        b.volgnummerDag = ++volgnummerDag_;
        b.tegrek = zonderBesturing(sTegrek[i]);
        b.eref = zonderBesturing(sEREF[i]);
        b.naam = zonderBesturing(sNaam[i]);
        b.omschr = zonderBesturing(sOmschr[i]);

        QString klantReferentie;
        statementRegels(*d_, b, klantReferentie, uit_->regels());
        informatieRegels(*d_, b, klantReferentie, bONLYREADABLE, uit_->regels());
        uit_->vol();
    }

    void sluiting(bool totEinde) {
        const qint64 eind = begin_ + lopend_;
        begin_ = eind;
        saldoDatum_ = !splitsen_ ? laatsteDatum_ : totEinde ? sDatum[n_] : saldoDatum_;
        slot(eind, saldoDatum_);
    }

    // The end of a statement: its closing balance `eind` on `datum` and what the dialect writes around it.
    void slot(qint64 eind, const QString& datum) {
        if (d_->regel31) regel(QStringLiteral(">31") + rechts(sBankrekening, 10));
        regel(balansregel(QStringLiteral(":62F:"), eind, datum));
        if (d_->slot64) regel(balansregel(QStringLiteral(":64:"), eind, datum));
        for (int k = 0; k < d_->slot65; ++k) regel(balansregel(QStringLiteral(":65:"), eind, datum));
        switch (d_->samenvatting) {
            case Samenvatting::Geen:
                break;
            case Samenvatting::Tellingen:
                regel(tellingenregel());
                break;
            case Samenvatting::Som:
                regel(somregel());
                break;
        }
        if (d_->slotregel) regel(QString::fromLatin1(d_->slotregel));
    }

    const QDateTime nu_;
    const Dialect* d_ = nullptr;  // the dialect's row; set first of all
    bool dagafsluiting_ = false;
    bool boekdatumIsRente_ = false;
    bool splitsen_ = false;
    int n_ = 0;
    int rij_ = 0;  // the row being handled, for the error log
    QString valuta_;
    QString eersteDatum_, laatsteDatum_;
    std::vector<qint64> bedragen_;  // amounts of the rows in cents
    qint64 beginsaldo_ = 0;

    std::unique_ptr<Uitvoer> uit_;
    QString rekening_;        // account of the :25: lines
    qint64 begin_ = 0;        // opening balance of the statement being written
    qint64 lopend_ = 0;       // signed sum of its written transactions
    QString saldoDatum_;      // date of the balance lines, carried to the next file
    QString afschriftDatum_;  // booking date of the daily statement being written
    int afschriftVolgnummer_ = 1;
    int aantalDebet_ = 0, aantalCredit_ = 0;
    qint64 somDebet_ = 0, somCredit_ = 0;
    int volgnummerDag_ = 0;
    QString vorigeBoekdatum_;
};

}  // namespace

bool SchrijfMT940(const QString& sPad) {
    return SchrijfMT940(sPad, QDateTime::currentDateTime());
}

bool SchrijfMT940(const QString& sPad, const QDateTime& dtNu) {
    return Schrijver(dtNu).schrijf(sPad);
}

}  // namespace Exportformaten
