// The special input formats of option Q: rewrites of the input lines (joining records that a bank
// broke over several lines, dropping header and summary lines) and a few changes of the settings of
// the import. The rewrites read the line table once, front to back, and build the new table beside
// it; the old one is only replaced when the rewrite is complete, so a file without the lines that a
// format looks for stays as it was.
#include "core/Conversie.h"
#include "core/Iban.h"
#include "core/LineSplitter.h"
#include "core/Meldingen.h"
#include "core/TextHelpers.h"
#include "import/ImportEngine.h"
#include "import/ImportState.h"
#include "import/SpecialeFormaten.h"
#include "import/Tekst.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace Conversie::importengine {

namespace {

// One pass over sRegels. Elements are read by their index in the table as it was before the pass;
// what the pass keeps is appended to the new table in order. Joins count down a local line count
// that is written back with the new table.
class Herschrijving {
public:
    Herschrijving() : bron_(sRegels.items()), aantal_(iAantalRegels) { uit_.reserve(bron_.size()); }

    qsizetype grootte() const { return qsizetype(bron_.size()); }
    const QString& lees(qsizetype r) const {
        static const QString leeg;
        return r >= 0 && r < grootte() ? bron_[size_t(r)] : leeg;
    }
    void neem(qsizetype r) {
        if (r >= 0 && r < grootte()) uit_.push_back(bron_[size_t(r)]);
    }
    void schrijf(QString regel) { uit_.push_back(std::move(regel)); }
    QString& geschreven(qsizetype i) { return uit_[size_t(i)]; }
    void join() { --aantal_; }

    // The elements from r on follow unchanged; the table gets upper bound kMaxRegels again.
    void sluitAf(qsizetype r) {
        for (; r < grootte(); ++r) uit_.push_back(bron_[size_t(r)]);
        uit_.resize(size_t(kMaxRegels + 1));
        bron_.swap(uit_);
        iAantalRegels = aantal_;
    }

private:
    std::vector<QString>& bron_;
    std::vector<QString> uit_;
    int aantal_;
};

// Convention of the formats that end on the first line: that element becomes the line being handled.
void Herbegin(Import& imp) {
    imp.sRegel = sRegels[0];
    imp.iAantalScheidingen = iSplitsRegel(imp.sRegel, false, QString());
}

// Message `tekst` of special format Q`nummer`, with `waarde` where the text names one.
void LogFormaat(const QString& nummer, int tekst, const QString& waarde = {}) {
    Log(Melding::sTekst(tekst, {{u"[NR]", nummer}, {u"[WAARDE]", waarde}}));
}

// Character at a position counted from 1, a null character outside the line.
QChar teken(const QString& regel, qsizetype positie) { return Tekst::cTeken(regel, positie); }

bool bAfschrift(const QString& regel) { return Tekst::bBegintMet(regel, u"afschrift"); }

bool bOneven(const QString& regel) { return iTelVoorkomens(regel, QStringLiteral("\"")) % 2 != 0; }

// How a joining format of the "afschrift" family ends, seen from the element after a record.
enum class Einde { TweeLeeg, EenLeeg, Beginsaldo };

constexpr QStringView kSaldoMarkering = u";\"Anfangssaldo\";";

// Steps 3 to 5 of the record formats: from read index r on, every record line takes the
// continuation lines after it, up to the next record line or empty element. Returns true when the
// format ended as it should; false when the table ended first (only possible for Beginsaldo).
template <class IsRecord>
bool bVoegRecordsSamen(Import& imp, Herschrijving& h, qsizetype r, IsRecord isRecord, Einde einde) {
    while (true) {
        // The record: whatever element follows.
        const qsizetype record = r;
        QString regel = h.lees(r);
        ++r;
        while (r < h.grootte()) {
            const QString& volgende = h.lees(r);
            if (volgende.isEmpty() || isRecord(volgende)) break;
            regel += u' ' + volgende;
            h.join();
            ++r;
            Meegeven(imp);
        }
        // A record whose continuations run to the end of the table keeps them too.
        if (record < h.grootte()) h.schrijf(std::move(regel));
        Meegeven(imp);

        switch (einde) {
        case Einde::TweeLeeg:
            if (h.lees(r).isEmpty() && h.lees(r + 1).isEmpty()) {
                h.sluitAf(r);
                return true;
            }
            break;
        case Einde::EenLeeg:
            if (h.lees(r).isEmpty()) {
                h.sluitAf(r);
                return true;
            }
            break;
        case Einde::Beginsaldo:
            if (Tekst::bBevat(h.lees(r), kSaldoMarkering)) {
                const QString saldo = h.lees(r);
                h.geschreven(0) = saldo;
                imp.sRegel = saldo;
                h.sluitAf(r + 2);  // the balance line and the line after it are dropped
                return true;
            }
            if (r >= h.grootte()) return false;
            break;
        }
    }
}

// Q02: section start at the first "afschrift" line; empty elements before it are dropped.
void Q02(Import& imp) {
    Herschrijving h;
    // The search as the element-by-element rewrite makes it: an empty element is removed and the
    // element before it is tested again, which only matters for element 0.
    qsizetype r = 1;
    qsizetype vorige = 0;  // the last element kept so far
    bool gevonden = false;
    for (; r < h.grootte(); ++r) {
        Meegeven(imp);
        const QString& regel = h.lees(r);
        const qsizetype getest = regel.isEmpty() ? vorige : r;
        if (!regel.isEmpty()) vorige = r;
        if (bAfschrift(h.lees(getest))) {
            gevonden = true;
            break;
        }
    }
    if (!gevonden) {
        LogFormaat(QStringLiteral("02"), 1023);
        return;
    }
    h.neem(0);
    for (qsizetype i = 1; i <= r; ++i)
        if (!h.lees(i).isEmpty()) h.neem(i);
    bVoegRecordsSamen(
        imp, h, r + 1, [](const QString& n) { return teken(n, 1) == u'2' && teken(n, 6) == u'/'; }, Einde::TweeLeeg);
}

// Q04: as Q02, but the section search keeps empty elements and one empty element ends the format.
void Q04(Import& imp) {
    Herschrijving h;
    qsizetype r = 1;
    for (; r < h.grootte(); ++r) {
        Meegeven(imp);
        if (bAfschrift(h.lees(r))) break;
    }
    if (r >= h.grootte()) {
        LogFormaat(QStringLiteral("04"), 1023);
        return;
    }
    for (qsizetype i = 0; i <= r; ++i) h.neem(i);
    bVoegRecordsSamen(
        imp, h, r + 1, [](const QString& n) { return teken(n, 1) == u'2' && teken(n, 4) == u'/'; }, Einde::EenLeeg);
}

// Q08: records from the "Auftraggeber" line on; the opening-balance line after them becomes the
// first line and the line being handled.
void Q08(Import& imp) {
    Herschrijving h;
    qsizetype a = 0;
    while (a < h.grootte() && !Tekst::bBevat(h.lees(a), u"Auftraggeber")) {
        ++a;
        Meegeven(imp);
    }
    if (a >= h.grootte()) {
        LogFormaat(QStringLiteral("08"), 1024);
        return;
    }
    h.schrijf(QString());
    const bool klaar = bVoegRecordsSamen(
        imp, h, a + 1,
        [](const QString& n) { return teken(n, 1) == u'"' && teken(n, 4) == u'.' && teken(n, 7) == u'.'; },
        Einde::Beginsaldo);
    if (!klaar) {
        LogFormaat(QStringLiteral("08"), 1025);
    }
}

// Q06: a line that begins with a double quote is appended to the line before it, once per line.
void Q06(Import& imp) {
    Herschrijving h;
    h.neem(0);
    qsizetype r = 1;
    while (true) {
        if (teken(h.lees(r + 1), 1) == u'"') {
            h.schrijf(h.lees(r) + h.lees(r + 1));
            h.join();
            r += 2;
        } else {
            h.neem(r);
            ++r;
        }
        Meegeven(imp);
        if (h.lees(r).isEmpty()) break;
    }
    h.sluitAf(r);
}

// Q99: a line with an odd number of double quotes opens a field that the next such line closes;
// the lines from the one to the other become one line.
void Q99(Import& imp) {
    Herschrijving h;
    qsizetype r = 0;
    const qsizetype laatste = h.grootte() - 1;  // never opens a field
    while (r < laatste) {
        if (bOneven(h.lees(r))) {
            qsizetype sluit = r + 1;
            while (sluit <= laatste && !bOneven(h.lees(sluit))) {
                ++sluit;
                Meegeven(imp);
            }
            if (sluit > laatste) {
                LogFormaat(QStringLiteral("99"), 1026, QString::number(r + 1));
                break;
            }
            QString regel = h.lees(r);
            for (qsizetype i = r + 1; i <= sluit; ++i) {
                regel += u' ' + h.lees(i);
                h.join();
            }
            h.schrijf(std::move(regel));
            r = sluit + 1;
        } else {
            h.neem(r);
            ++r;
        }
        Meegeven(imp);
    }
    h.sluitAf(r);
    iAantalRegels = int(kMaxRegels);
    Herbegin(imp);
}

// Q09: only the lines that begin with "TRNS" stay. The last element of the table is not tested.
void Q09(Import& imp) {
    Herschrijving h;
    const qsizetype laatste = h.grootte() - 1;
    for (qsizetype r = 0; r < laatste; ++r) {
        if (Tekst::bBegintMet(h.lees(r), u"TRNS")) h.neem(r);
        Meegeven(imp);
    }
    h.sluitAf(std::max<qsizetype>(laatste, 0));
    iAantalRegels = int(kMaxRegels);
    Herbegin(imp);
}

// Q07: the last two characters of field 5 go after every occurrence of field 10; "TOTAL" lines are
// emptied. From the third line up to the first empty one.
void Q07(Import& imp) {
    for (qsizetype k = 2; k <= sRegels.ubound() && !sRegels[k].isEmpty(); ++k) {
        const int laatsteVeld = iSplitsRegel(sRegels[k], true, QString());
        auto veld = [laatsteVeld](int i) { return i <= laatsteVeld ? sVelden[i] : QString(); };
        const QString t = veld(5).right(2);
        const QString f = veld(10);
        // Replacing an empty text has no meaning: such a line stays as it is.
        if (!f.isEmpty()) sRegels.at(k).replace(f, f + u' ' + t);
        if (veld(0) == u"TOTAL") sRegels.at(k).clear();
        Meegeven(imp);
    }
}

bool bQ10Record(const QString& l) {
    return teken(l, 1) == u'"' && teken(l, 4) == u'/' && teken(l, 7) == u'/' && teken(l, 12) == u'"';
}

// Q10: account and currency from the header block; only the records stay, each joined into one
// line and given three columns: the IBAN, the currency and an item of the fourth line.
void Q10(Import& imp) {
    const QString nummer = QStringLiteral("10");
    Herschrijving h;
    const QString kop = h.lees(1);
    QString rekening, valuta;
    const qsizetype a = Tekst::iPositie(kop, u"Account No. =");
    if (a >= 0)
        rekening = kop.mid(a + 13, 10);
    else
        LogFormaat(nummer, 1027);
    const qsizetype c = Tekst::iPositie(kop, u"Currency =");
    if (c >= 0)
        valuta = kop.mid(c + 10, 3);
    else
        LogFormaat(nummer, 1028);
    const QString iban = rekening.isEmpty() ? QString() : sMaakNLIBAN(QStringLiteral("MHCB"), rekening);
    if (!rekening.isEmpty() && iban.isEmpty())
        LogFormaat(nummer, 1029, rekening);
    const QStringList items = h.lees(3).split(u',');
    const QString kopItem = items.value(6);
    if (items.size() < 7)
        LogFormaat(nummer, 1030);
    const QString kolommen = QStringLiteral(",\"%1\",\"%2\",").arg(iban, valuta) + kopItem;

    // Continuation lines are taken from the lines read only, never from the empty elements after them.
    const qsizetype gelezen = std::min<qsizetype>(iAantalRegels, h.grootte());
    const qsizetype laatste = h.grootte() - 1;  // never tested
    qsizetype r = 3;
    while (r < laatste) {
        const QString& l = h.lees(r);
        if (Tekst::bBevat(l, u"Debit Total Amount =") || Tekst::bBevat(l, u"Data Count =") || l == u"\"END\"") {
            ++r;
        } else if (bQ10Record(l)) {
            QString regel = l;
            ++r;
            while (r < gelezen && teken(h.lees(r), 1) != u'"') {
                regel += u' ' + h.lees(r);
                h.join();
                ++r;
                Meegeven(imp);
            }
            regel += kolommen;
            if (!Tekst::bBevat(regel, u"\"Close\"") && !Tekst::bBevat(regel, u"\"Open\"")) h.schrijf(std::move(regel));
        } else {
            ++r;
        }
        Meegeven(imp);
    }
    h.sluitAf(r);
    iAantalRegels = int(kMaxRegels);
    Herbegin(imp);
}

void Q11(Import& imp) {
    QStringList regels;
    const int aantal = std::clamp(iAantalRegels, 0, int(sRegels.count()));
    regels.reserve(aantal);
    for (int i = 0; i < aantal; ++i) regels << sRegels[i];
    const QStringList uit = SpecialeFormaten::BundelOrderAfrekening(regels);
    sRegels.redim(uit.size() - 1);
    for (qsizetype i = 0; i < uit.size(); ++i) sRegels.set(i, uit[i]);
    Herbegin(imp);
}

void Q30(Import& imp) {
    SpecialeFormaten::VoegVervolgregelsSamen();
    Herbegin(imp);
}

}  // namespace

bool bSpeciaalFormaat(Import& imp, const QString& nummer) {
    if (nummer == u"01") {
        imp.sTypeDebet = QStringLiteral("00");
        imp.sTypeCredit = QStringLiteral("06");
    } else if (nummer == u"02") {
        Q02(imp);
    } else if (nummer == u"03") {
        sGegevens = Tekst::sVervangEerste(sGegevens, u"O1X7", u"X7");
    } else if (nummer == u"04") {
        Q04(imp);
    } else if (nummer == u"05") {
    } else if (nummer == u"06") {
        Q06(imp);
    } else if (nummer == u"07") {
        Q07(imp);
    } else if (nummer == u"08") {
        Q08(imp);
    } else if (nummer == u"09") {
        Q09(imp);
    } else if (nummer == u"10") {
        Q10(imp);
    } else if (nummer == u"11") {
        Q11(imp);
    } else if (nummer == u"30") {
        Q30(imp);
    } else if (nummer == u"99") {
        Q99(imp);
    } else {
        return false;
    }
    return true;
}

}  // namespace Conversie::importengine
