// Concatenations build their text in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "writers/Mt940Writer.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/SortTransactions.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "settings/IniFile.h"
#include "settings/StatementNumber.h"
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

Fout fout(const QString& nl, const QString& en) {
    return schrijffout(nl, en);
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
    // The end-of-file character of dialect 10, right after the last line end.
    void eindteken() { f_.buffer().append('\x1A'); }
    void sluit() { f_.sluit(); }

  private:
    Uitvoerbestand f_;
    Regels regels_;
};

// The dialects that can write a statement per booking date.
bool dagDialect(int soort) {
    static constexpr int kDialecten[] = {2, 5, 7, 10, 11, 13, 15};
    return std::find(std::begin(kDialecten), std::end(kDialecten), soort) != std::end(kDialecten);
}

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

const QString kKnabKop = QStringLiteral("{1:F01KNABNL2HAXXX0000000000}{2:I940KNABNL2HXXXXN3020}{4:");
const QString kAsnKop = QStringLiteral("{1:F01ASNBNL21XXXX0000000000}{2:O940ASNBNL21XXXXN}{3:}{4:");
const QString kIngKop = QStringLiteral("0000 01INGBNL2AXXXX00001");
const QString kLanschotKop = QStringLiteral("0000 01FVLBNL22AXXX00001");

class Schrijver {
  public:
    explicit Schrijver(const QDateTime& nu) : nu_(nu) {}

    bool schrijf(const QString& pad) {
        const auto kop = [this]() -> QString {
            return QStringLiteral("MT940 / ") + QString::number(soort_);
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
        soort_ = iMT940soort >= 1 && iMT940soort <= 17 ? iMT940soort : 5;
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
            throw fout(QStringLiteral("Geen bruikbaar eigen rekeningnummer \"%1\"").arg(sBankrekening),
                       QStringLiteral("no usable own account \"%1\"").arg(sBankrekening));
        if ((soort_ == 3 || soort_ == 9) && !sAfschriftNrBestand.isEmpty() &&
            !(alleenCijfers(sAfschriftNrBestand) && sAfschriftNrBestand.size() <= 5))
            throw fout(QStringLiteral("Afschriftnummer \"%1\" past niet in :28C:").arg(sAfschriftNrBestand),
                       QStringLiteral("statement number \"%1\" does not fit :28C:").arg(sAfschriftNrBestand));
        beginsaldo_ = saldo(sBeginsaldo, QStringLiteral("Beginsaldo"), QStringLiteral("opening balance"));

        bedragen_.assign(size_t(n_) + 1, 0);
        qint64 som = 0;
        for (int r = 1; r <= n_; ++r) {
            rij_ = r;
            const qint64 c = rijCenten(r);
            bedragen_[size_t(r)] = c;
            som += isCredit(sDC[r]) ? c : -c;
        }
        rij_ = 0;
        // Without a filter the file's closing balance must be the one the caller expects.
        if (!opties().MfiltAf && !opties().MfiltBij && !sSaldo.trimmed().isEmpty()) {
            const qint64 eind = saldo(sSaldo, QStringLiteral("Eindsaldo"), QStringLiteral("closing balance"));
            if (eind != beginsaldo_ + som)
                throw fout(
                    QStringLiteral("Eindsaldo %1 is niet beginsaldo %2 plus de mutaties (%3)")
                        .arg(bedragTekst(eind), bedragTekst(beginsaldo_), bedragTekst(beginsaldo_ + som)),
                    QStringLiteral("closing balance is not the opening balance plus the transactions"));
        }
    }

    static qint64 saldo(const QString& tekst, const QString& nl, const QString& en) {
        return saldoCenten(tekst, nl, en);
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
            if (soort_ == 3 || soort_ == 9) regel(QStringLiteral("-"));
            if (soort_ == 10) uit_->eindteken();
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
            throw fout(QStringLiteral("Geen afschriftnummer uit de instellingendatabase"),
                       QStringLiteral("no statement number from the settings database"));
        if (!alleenCijfers(nr) || nr.size() > 5)
            throw fout(QStringLiteral("Afschriftnummer %1 past niet in vijf cijfers").arg(nr),
                       QStringLiteral("statement number %1 does not fit in five digits").arg(nr));
        return nr;
    }

    QString balansregel(const QString& tag, qint64 centen, const QString& datum) const {
        QString bedrag = bedragTekst(centen < 0 ? -centen : centen);
        if (soort_ == 2 || soort_ == 10) bedrag = nullenVoor(bedrag, kBedragBreedte);
        if (bedrag.size() > kBedragBreedte)
            throw fout(QStringLiteral("Saldo %1 is te groot").arg(bedragTekst(centen)),
                       QStringLiteral("balance %1 is too large").arg(bedragTekst(centen)));
        return tag + (centen > 0 ? u'C' : u'D') + datum + valuta_ + bedrag;
    }

    QString runDatum() const { return nu_.toString(QStringLiteral("yyMMdd")); }

    QString samenvatting15() const {
        return QStringLiteral(":86:D") + nullenVoor(aantalDebet_, 6) + u'C' + nullenVoor(aantalCredit_, 6) +
               u'D' + bedragTekst(somDebet_) + u'C' + bedragTekst(somCredit_);
    }
    QString samenvatting5() const {
        return QStringLiteral(":86:/SUM/") + QString::number(aantalDebet_) + u'/' +
               QString::number(aantalCredit_) + u'/' + bedragTekst(somDebet_) + u'/' +
               bedragTekst(somCredit_) + u'/';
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
        const QString opgevuld = QStringLiteral(":25:") + nullenVoor(rekening_, 9);
        // Every statement number drawn is used up (with automatic numbering), so draw only where written.
        const auto bestandsnummer = [this]() -> QString {
            return QStringLiteral(":28C:") +
                   (sAfschriftNrBestand.isEmpty() ? nummer(5) : nullenVoor(sAfschriftNrBestand, 5)) +
                   QStringLiteral("/001");
        };
        switch (soort_) {
            case 1:
            case 4:
                regels({kIngKop, kIngKop, QStringLiteral("940 00"), QStringLiteral(":20:INGEB"), opgevuld,
                        QStringLiteral(":28C:") + nummer(3)});
                break;
            case 2:
                regels({QStringLiteral(":940:"), QStringLiteral(":20:940S") + eersteDatum_,
                        QStringLiteral(":25:") + rekening_ + u' ' + valuta_,
                        QStringLiteral(":28C:") + nummer(5)});
                break;
            case 3:
                regels({QStringLiteral(":20:STARTUMSE"), QStringLiteral(":25:00000000/") + rekening_,
                        bestandsnummer()});
                break;
            case 5:
                ingZakelijkKop();
                break;
            case 6:
                regels({kIngKop, kIngKop, QStringLiteral("940 00"), QStringLiteral(":20:ING"),
                        QStringLiteral(":25:") + rekening_ + valuta_, QStringLiteral(":28C:") + nummer(3)});
                break;
            case 7:
            case 13:
                regels({kKnabKop, QStringLiteral(":20:B5H03MSBNT96A297"), opgevuld,
                        QStringLiteral(":28C:") + nummer(3) + QStringLiteral("/1")});
                break;
            case 8:
                regels({QStringLiteral("ABNANL2A"), QStringLiteral("940"), QStringLiteral("ABNANL2A"),
                        QStringLiteral(":20:ABN AMRO BANK NV"), opgevuld,
                        QStringLiteral(":28:") + nummer(5) + QStringLiteral("/1")});
                break;
            case 9:
                regels({QStringLiteral(":20:STARTUMS"), opgevuld, bestandsnummer()});
                break;
            case 10:
                regels({QStringLiteral(":940:"), QStringLiteral(":20:940A") + eersteDatum_,
                        QStringLiteral(":25:") + rekening_ + valuta_,
                        QStringLiteral(":28:") + nummer(5) + QStringLiteral("/00")});
                break;
            case 11:
                regels({kAsnKop, QStringLiteral(":20:0000000000"), opgevuld,
                        QStringLiteral(":28C:") + nummer(3) + QStringLiteral("/1")});
                break;
            case 12:
                regels({QStringLiteral(":20:1000000000000/1"),
                        QStringLiteral(":25:TRIODOSBANK/") + rechts(rekening_, 10), QStringLiteral(":28:1")});
                break;
            case 14:
                regels({QStringLiteral(":20:s000000000000001"), QStringLiteral(":25:") + rekening_ + valuta_,
                        QStringLiteral(":28C:5/1")});
                break;
            case 15:
                regels({kLanschotKop, kLanschotKop, QStringLiteral("940 00"), QStringLiteral(":20:FVLOLB"),
                        QStringLiteral(":25:") + rekening_,
                        QStringLiteral(":28C:") + nullenVoor(afschriftVolgnummer_, 3)});
                break;
            case 16:
                regels(
                    {QStringLiteral(
                         "{1:F01POFICHB0AXXX0000000000}{2:I940XXXXXXXXXXXXN}{3:{108:SWIFT00010366275}}{4:"),
                     QStringLiteral(":20:SWIFT00010000000"), QStringLiteral(":25:") + rekening_,
                     QStringLiteral(":28C:") + nummer(3) + QStringLiteral("/1")});
                break;
            case 17:
                regels({QStringLiteral("BUNQNL2A"), QStringLiteral("940"), QStringLiteral("BUNQNL2A"),
                        QStringLiteral(":20:BUNQ BV"), QStringLiteral(":25:") + rekening_ + u' ' + valuta_,
                        QStringLiteral(":28:") + nummer(5)});
                break;
        }
        if (!splitsen_ || saldoDatum_.isEmpty()) saldoDatum_ = eersteDatum_;
        regel(balansregel(QStringLiteral(":60F:"), begin_, saldoDatum_));
    }

    // Dialect 5 opens every statement alike, also the ones that begin inside the file.
    void ingZakelijkKop() {
        regels({QStringLiteral("{1:F01INGBNL2ABXXX0000000000}"), QStringLiteral("{2:I940INGBNL2AXXXN}"),
                QStringLiteral("{4:"), QStringLiteral(":20:P") + runDatum() + QStringLiteral("000000001"),
                QStringLiteral(":25:") + rekening_ + valuta_, QStringLiteral(":28C:") + nummer(5)});
    }

    void regels(std::initializer_list<QString> lijst) {
        for (const QString& r : lijst) regel(r);
    }

    // Where the booking date changes, the dialects with daily statements close the statement and
    // open the next one (with daily statements off they only carry the balance on).
    void dagovergang(int i, int eerste) {
        if (!dagDialect(soort_)) return;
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
        const QString slot = balansregel(QStringLiteral(":62F:"), eind, oud);
        regel(slot);
        switch (soort_) {
            case 2:
                regels({QStringLiteral(":20:940S") + nieuw,
                        QStringLiteral(":25:") + rekening_ + u' ' + valuta_,
                        QStringLiteral(":28C:") + nummer(5)});
                break;
            case 5: {
                const QString v65 = balansregel(QStringLiteral(":65:"), eind, oud);
                regels({balansregel(QStringLiteral(":64:"), eind, oud), v65, v65, samenvatting5(),
                        QStringLiteral("-}")});
                nulTellingen();
                ingZakelijkKop();
                break;
            }
            case 7:
            case 13:
                regels({QStringLiteral("-}"), kKnabKop, QStringLiteral(":20:B5H03MSBNT96A297"),
                        QStringLiteral(":25:") + rekening_,
                        QStringLiteral(":28C:") + nummer(3) + QStringLiteral("/1")});
                break;
            case 10:
                regels({QStringLiteral(":20:940A") + nieuw, QStringLiteral(":25:") + rekening_ + valuta_,
                        QStringLiteral(":28:") + nummer(5) + QStringLiteral("/00")});
                break;
            case 11:
                regels({QStringLiteral("-}{5:}"), kAsnKop, QStringLiteral(":20:0000000000"),
                        QStringLiteral(":25:") + rekening_,
                        QStringLiteral(":28C:") + nummer(3) + QStringLiteral("/1")});
                break;
            case 15:
                regel(samenvatting15());
                nulTellingen();
                ++afschriftVolgnummer_;
                regels({QStringLiteral("-XXX"), kLanschotKop, kLanschotKop, QStringLiteral(":20:FVLOLB"),
                        QStringLiteral(":25:") + rekening_,
                        QStringLiteral(":28C:") + nullenVoor(afschriftVolgnummer_, 3)});
                break;
        }
        regel(balansregel(QStringLiteral(":60F:"), eind, nieuw));
    }

    void transactie(int i) {
        const bool credit = sDC[i].toUpper() == u"C";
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
        b.soort = soort_;
        b.rij = i;
        b.datum = sDatum[i];
        b.dc = credit ? QStringLiteral("C") : QStringLiteral("D");
        if (sCode[i].isEmpty()) sCode.set(i, QStringLiteral("OV"));
        b.code = codeVoor61(sCode[i]);
        // The booking date as value date (setting BOOKISEFFDATE) is written, not stored: a later save
        // without the setting still has the real value dates.
        b.rente = boekdatumIsRente_ ? b.datum : sRenteDatum[i];
        const bool vullen = opties().MboekdatAAN || vultRentedatum(soort_);
        if (vullen && b.rente.isEmpty()) {
            b.rente = b.datum;
            sRenteDatum.set(i, b.datum);
        }
        if (opties().MboekdatAAN) b.kort = b.rente.mid(2);
        b.bedrag = bedragTekst(c);
        sBedrag.set(i, b.bedrag);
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
        statementRegels(b, klantReferentie, uit_->regels());
        informatieRegels(b, klantReferentie, bONLYREADABLE, uit_->regels());
        uit_->vol();
    }

    void sluiting(bool totEinde) {
        if (soort_ == 12) regel(QStringLiteral(">31") + rechts(sBankrekening, 10));
        const qint64 eind = begin_ + lopend_;
        begin_ = eind;
        saldoDatum_ = !splitsen_ ? laatsteDatum_ : totEinde ? sDatum[n_] : saldoDatum_;
        const QString& d = saldoDatum_;
        regel(balansregel(QStringLiteral(":62F:"), eind, d));
        const QString v64 = balansregel(QStringLiteral(":64:"), eind, d);
        const QString v65 = balansregel(QStringLiteral(":65:"), eind, d);
        switch (soort_) {
            case 1:
            case 4:
            case 6:
                regels({v64, v65, v65, samenvatting15(), QStringLiteral("-XXX")});
                break;
            case 5:
                regels({v64, v65, v65, samenvatting5(), QStringLiteral("-}")});
                break;
            case 7:
            case 13:
                regel(QStringLiteral("-}"));
                break;
            case 8:
            case 12:
            case 17:
                regel(QStringLiteral("-"));
                break;
            case 11:
                regel(QStringLiteral("-}{5:}"));
                break;
            case 15:
                regels({samenvatting15(), QStringLiteral("-XXX")});
                break;
            case 16:
                regels({v64, v65, QStringLiteral("-}")});
                break;
        }
    }

    const QDateTime nu_;
    int soort_ = 0;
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
