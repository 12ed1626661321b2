// From a data line to rows of the transaction table: the data-line selection, the row itself with
// its description clean-up, and the tax and cost rows of the line.
#include "core/Conversie.h"
#include "core/Host.h"
#include "core/Iban.h"
#include "core/LineSplitter.h"
#include "core/Meldingen.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "import/FieldLookup.h"
#include "import/ImportEngine.h"
#include "import/ImportState.h"
#include "import/Tekst.h"

#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace Conversie::importengine {

namespace {

void Splits(Import& imp) {
    iSplitsRegel(imp.sRegel, true, sDataScheiding(imp, imp.sRegel));
    imp.bTellingUitgesteld = false;
}

const QString& veld(int k) {
    static const QString leeg;
    return k >= 0 && k <= iLaatsteVeld ? sVelden[k] : leeg;
}

// Whether an amount text starts with a number (after blanks and a sign), so that reading it as 0
// means it is 0.
bool bLeestAlsGetal(const QString& t) {
    qsizetype i = 0;
    while (i < t.size() && (t[i] == u' ' || t[i] == u'\t')) ++i;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    if (i < t.size() && (t[i] == u',' || t[i] == u'.')) ++i;
    return i < t.size() && t[i] >= u'0' && t[i] <= u'9';
}

// The most whole digits of an amount that a statement can carry.
constexpr int kMaxHeleCijfers = 12;

bool bHeeftCijfer(QStringView t) {
    for (QChar c : t)
        if (c.isDigit()) return true;
    return false;
}

bool bHeeftTekst(QStringView t) {
    for (QChar c : t)
        if (c.isLetterOrNumber()) return true;
    return false;
}

// Whether a line whose amount does not read is a transaction that got lost rather than a line
// without one (a heading or a balance line among the data): its date reads, or something stands
// in both its date and its amount, or its quotes do not pair up, which shifts its fields.
bool bVerlorenTransactie(const Import& imp, const QString& bedrag) {
    const QString datum = sGetVeld(RolBoekdatum);
    return bIsDDMMdatum(datum) || (bHeeftCijfer(datum) && bHeeftTekst(bedrag)) || imp.sRegel.count(u'"') % 2 != 0;
}

// The last field the layout reads: its last column that takes a field of the line (X3, X6 and X7
// take the mark from the amount; "**" and blanks stand for columns nothing reads).
int iLaatsteGelezenVeld() {
    for (qsizetype i = (sGegevens.size() + 1) / 2 - 1; i >= 0; --i) {
        const QChar letter = sGegevens.at(2 * i);
        const QChar variant = 2 * i + 1 < sGegevens.size() ? sGegevens.at(2 * i + 1) : QChar();
        if (!letter.isLetter()) continue;
        if (letter == u'X' && (variant == u'3' || variant == u'6' || variant == u'7')) continue;
        return int(i);
    }
    return -1;
}

// The field the booking date is read from: the layout's column of letter D, or -1.
int iDatumVeld() {
    for (qsizetype i = 0; 2 * i < sGegevens.size(); ++i)
        if (sGegevens.at(2 * i) == u'D') return int(i);
    return -1;
}

// The field of the layout's first amount column (letter B) as split, before the amount reading
// makes anything of it.
const QString& sBedragveld() {
    for (qsizetype i = 0; 2 * i < sGegevens.size(); ++i)
        if (sGegevens.at(2 * i) == u'B') return veld(int(i));
    return veld(-1);
}

// The quotes in field `veld` of the line as written, split by `scheiding`.
int iQuotesInVeld(QStringView regel, int veld, QChar scheiding) {
    int k = 0, quotes = 0;
    const QChar* const eind = regel.end();
    for (const QChar* p = regel.begin(); p != eind; ++p) {
        if (*p == u'"') {
            // Up to the closing quote nothing but that quote counts.
            quotes += k == veld;
            p = std::find(p + 1, eind, u'"');
            if (p == eind) break;
            quotes += k == veld;
        } else if (*p == scheiding && k++ == veld) {
            break;
        }
    }
    return quotes;
}

// A new amount text: no sign (the row keeps its mark), two decimals, a decimal comma.
QString sBedragZonderTeken(const Decimaal& w) { return w.abs().sBedrag(u','); }

// A tax row after the last row of the line, dated as that row; none when it has no date.
void Belastingrij(Import& imp, const QString& bedrag, const char* dc, const QString& label) {
    const size_t vorige = imp.rijen.size() - 1;
    Rij& rij = NieuweRij(imp);
    // A tax below zero is booked the other way, without its sign.
    const bool min = bedrag.startsWith(u'-');
    rij.sBedrag = min ? bedrag.sliced(1) : bedrag;
    rij.sDatum = imp.rijen[vorige].sDatum;
    rij.sRenteDatum = imp.rijen[vorige].sRenteDatum;
    rij.sDC = QString::fromLatin1(dc);
    if (min) rij.sDC = bCredit(rij.sDC) ? QStringLiteral("D") : QStringLiteral("C");
    rij.sCode = QStringLiteral("DV");
    rij.sOmschr = label + imp.rijen[vorige].sOmschr;
    if (rij.sDatum.isEmpty()) imp.rijen.pop_back();
}

// The taxes of the line: each is taken out of the last row the line made and booked as a row of its own.
void Belastingen(Import& imp) {
    const QString dividend = sGetVeld(RolDividendbelasting);
    if (dividend != u"0,00" && !Tekst::bBevat(sGetVeld(RolOmschrijving), u"Basisfee")) {
        Rij& r = imp.rijen.back();
        r.sBedrag = sBedragZonderTeken(Geld::wTabelbedrag(r.sBedrag) + Geld::wTabelbedrag(dividend));
        Belastingrij(imp, dividend, "D", QStringLiteral("DIVIDENDBELASTING : "));
    }
    const QString omzet = sGetVeld(RolOmzetbelasting);
    if (omzet != u"0,00") {
        Rij& r = imp.rijen.back();
        r.sBedrag = sBedragZonderTeken(Geld::wTabelbedrag(r.sBedrag) - Geld::wTabelbedrag(omzet));
        Belastingrij(imp, omzet, "C", QStringLiteral("OMZETBELASTING : "));
    }
}

void SchoonOmschrijving(Rij& rij) {
    static const char16_t* const bics[] = {
        u"BIC: INGBNL2A ",     u"BIC: NNBANL2G ", u"BIC: RABONL2U ",      u"BIC: KNABNL2H ", u"BIC: ABNANL2A ",
        u"BIC: DEUTDEFFXXX ",  u"BIC: ARSNNL21 ", u"BIC: BAWAATWW ",      u"BIC: AEGONL2U ", u"BIC: GENODEF1MEP ",
        u"BIC: DEUTNL2NXXX ",  u"BIC: LPLNNL2F ", u"BIC: BICKNL2A ",
    };
    QString oms = sZonderNaamEnTegenrekening(std::move(rij.sOmschr), rij.sNaam, rij.sTegrek);
    if (bOMSBICVERW)
        for (const char16_t* bic : bics) oms = Tekst::sZonderAlle(oms, bic);
    if (bOMSOMSVERW) oms = Tekst::sZonderAlle(oms, u"Omschrijving: ");
    if (opties.CBfiltOMSCH) oms = sFilterOmschrijving(oms);
    rij.sOmschr = std::move(oms);
}

// The first candidate separator of the line outside quotes, or 0.
QChar cEersteScheiding(const QString& invoer) {
    const QString regel = bRegelVoorbewerken ? sZonderQuotes(invoer) : invoer;
    bool binnen = false;
    for (const QChar c : regel) {
        if (c == u'"') binnen = !binnen;
        else if (!binnen && (c == u',' || c == u';' || c == u'\t' || c == u'|')) return c;
    }
    return {};
}

bool bBevatBuitenQuotes(const QString& invoer, QChar teken) {
    const QString regel = bRegelVoorbewerken ? sZonderQuotes(invoer) : invoer;
    bool binnen = false;
    for (const QChar c : regel) {
        if (c == u'"') binnen = !binnen;
        else if (!binnen && c == teken) return true;
    }
    return false;
}

}  // namespace

bool bLegeRegel(QStringView regel) {
    for (const QChar c : regel)
        if (!c.isSpace() && c.unicode() >= 0x20) return false;
    return true;
}

QString sDataScheiding(Import& imp, const QString& regel) {
    if (!imp.sScheiding.isEmpty()) return imp.sScheiding;
    if (!imp.bScheidingGeteld) {
        imp.bScheidingGeteld = true;
        int tellingen[4] = {};
        static constexpr char16_t kandidaten[4] = {u',', u';', u'\t', u'|'};
        for (int j = 0; j < iAantalRegels; ++j) {
            const QChar c = cEersteScheiding(sRegels[j]);
            for (int k = 0; k < 4; ++k) tellingen[k] += c == kandidaten[k];
        }
        const int beste = int(std::max_element(std::begin(tellingen), std::end(tellingen)) - std::begin(tellingen));
        if (tellingen[beste] > 0) imp.sBestandScheiding = QString(QChar(kandidaten[beste]));
    }
    if (imp.sBestandScheiding.isEmpty() || !bBevatBuitenQuotes(regel, imp.sBestandScheiding.at(0))) return {};
    return imp.sBestandScheiding;
}

namespace {

// A field of a line as TelVelden counts the fields: whether field `veld` holds a digit, and the last
// field that holds more than blanks and quotes (-1: none).
struct VeldInhoud {
    bool bCijfer = false;
    int iLaatsteGevuld = -1;
};
VeldInhoud LeesVeldInhoud(const QString& invoer, const QString& scheidingsteken, int veld) {
    const QString regel = bRegelVoorbewerken ? sZonderQuotes(invoer) : invoer;
    QChar sep;
    bool sepGezet = !scheidingsteken.isEmpty();
    const bool enkel = scheidingsteken.size() == 1;
    if (enkel) sep = scheidingsteken.at(0);
    bool binnen = false;
    int k = 0;
    VeldInhoud uit;
    for (const QChar c : regel) {
        if (c == u'"') {
            binnen = !binnen;
        } else if (!binnen && (c == u',' || c == u';' || c == u'\t' || c == u'|') &&
                   (!sepGezet || (enkel && c == sep))) {
            if (!sepGezet) {
                sep = c;
                sepGezet = true;
            }
            ++k;
        } else if (!c.isSpace()) {
            uit.iLaatsteGevuld = k;
            if (k == veld && c.isDigit()) uit.bCijfer = true;
        }
    }
    return uit;
}

QString sTelScheiding(Import& imp, const QString& regel) {
    // A PayPal line is split as the splitter chooses; the other layouts by the file's separator.
    return imp.bPaypal ? QString() : sDataScheiding(imp, regel);
}

// The index in sRegels of the file's first data line. The shape is counted at the first line the
// import takes as a possible data line: the lines before it were left out by the layout's rules
// (a heading, a preamble). From there on, a line whose booking-date field holds no digit is still
// a heading ("Datum", "Buchungstag").
int iIndexEersteDataRegel(Import& imp) {
    const int datum = iDatumVeld();
    int j = std::clamp(imp.iRegel - 1, 0, std::max(iAantalRegels, 0));
    for (; j < iAantalRegels && datum >= 0; ++j) {
        const QString& regel = sRegels[j];
        if (!bLegeRegel(regel) && LeesVeldInhoud(regel, sTelScheiding(imp, regel), datum).bCijfer) break;
    }
    return j;
}

// The shape: among the data lines that hold something, end outside quotes and reach the last field
// the layout reads (or, when none does, among all such lines), the field count of most of them.
// Three lines of one count decide it at once, so a file is counted to its end only when it is short
// or its lines disagree.
// The lines before the first data line do not vote, so that data lines may end in a separator more
// than their heading. The heading (the last of them that counts) votes for its own count only once
// a data line has it. A data line that ends before the heading's last named column may have lost
// the rest: on a tie, a count that reaches that column comes first, then the count that came first
// in the file. When no data line reaches it (a single line cut short), every line votes, the heading
// as any other. The shape's first line is the first line of its count, the heading included.
void TelVorm(Import& imp) {
    imp.bVormGeteld = true;
    const int gelezen = iLaatsteGelezenVeld();
    const int eerste = iIndexEersteDataRegel(imp);
    struct Stem {
        int iVelden;
        int iAantal;
        int iEerste;  // the first line of the count in the file
    };
    std::vector<Stem> data, alle;
    auto zoek = [](std::vector<Stem>& stemmen, int velden) {
        return std::find_if(stemmen.begin(), stemmen.end(), [&](const Stem& s) { return s.iVelden == velden; });
    };
    auto stem = [&](std::vector<Stem>& stemmen, int velden, int j) -> Stem& {
        const auto it = zoek(stemmen, velden);
        if (it != stemmen.end()) return *it;
        stemmen.push_back({velden, 0, j});
        return stemmen.back();
    };
    auto neem = [&](const Stem& s) {
        imp.iVormVelden = s.iVelden;
        imp.iVormEersteRegel = s.iEerste;
    };
    for (const bool totGelezen : {true, false}) {
        data.clear();
        alle.clear();
        int kop = -1, kopGevuld = -1;  // the heading's last field and its last named one
        int drie = -1;                  // the first count of three lines among all of them
        for (int j = 0; j < iAantalRegels; ++j) {
            const QString& regel = sRegels[j];
            if (bLegeRegel(regel)) continue;
            const VeldTelling t = TelVelden(regel, sTelScheiding(imp, regel));
            if (t.bOpen || (totGelezen && t.iLaatsteVeld < gelezen)) continue;
            Stem& elk = stem(alle, t.iLaatsteVeld, j);
            if (++elk.iAantal == 3 && drie < 0) drie = elk.iVelden;
            if (j < eerste) {
                kop = t.iLaatsteVeld;
                kopGevuld = LeesVeldInhoud(regel, sTelScheiding(imp, regel), -1).iLaatsteGevuld;
                continue;
            }
            const bool nieuw = zoek(data, t.iLaatsteVeld) == data.end();
            Stem& s = stem(data, t.iLaatsteVeld, elk.iEerste);
            if (nieuw && t.iLaatsteVeld == kop) s.iAantal = 1;  // the heading's vote
            if (++s.iAantal >= 3) {
                neem(s);
                return;
            }
        }
        const bool heel = std::any_of(data.begin(), data.end(), [&](const Stem& s) { return s.iVelden >= kopGevuld; });
        if (heel) {
            const Stem* beste = &data.front();
            for (const Stem& s : data) {
                if (s.iAantal != beste->iAantal) {
                    if (s.iAantal > beste->iAantal) beste = &s;
                } else if ((s.iVelden >= kopGevuld) != (beste->iVelden >= kopGevuld)) {
                    if (s.iVelden >= kopGevuld) beste = &s;
                } else if (s.iEerste < beste->iEerste) {
                    beste = &s;
                }
            }
            neem(*beste);
            return;
        }
        if (!alle.empty()) {
            // The most lines; on a tie, the count that came first in the file.
            const Stem* beste = &alle.front();
            for (const Stem& s : alle)
                if (s.iAantal > beste->iAantal) beste = &s;
            neem(drie >= 0 ? *zoek(alle, drie) : *beste);
            return;
        }
    }
}

// Whether two quotes stand side by side anywhere in the line.
bool bHeeftDubbeleQuote(QStringView regel) {
    const QChar* eind = regel.end();
    for (const QChar* p = std::find(regel.begin(), eind, u'"'); p != eind; p = std::find(p + 1, eind, u'"'))
        if (p + 1 != eind && p[1] == u'"') return true;
    return false;
}

}  // namespace

bool bAfgebroken(Import& imp, int velden) {
    if (bLegeRegel(imp.sRegel)) return false;
    if (bSplitsOpen) return true;
    if (!imp.bVormGeteld) TelVorm(imp);
    if (velden != imp.iVormVelden) return true;
    // A booking date of two quoted parts: a line cut after its quoted date, glued to the next line.
    const int datum = iDatumVeld();
    return datum >= 0 && sScheidingsteken.size() == 1 &&
           iQuotesInVeld(imp.sRegel, datum, sScheidingsteken.at(0)) > 2 && bHeeftDubbeleQuote(imp.sRegel);
}

bool bVoorDataRegels(Import& imp) {
    if (!imp.bVormGeteld) TelVorm(imp);
    return imp.iRegel - 1 < imp.iVormEersteRegel;
}

void Kosten(Import& imp) {
    const QString kosten = sGetVeld(RolKosten);
    if (kosten == u"0,00") return;
    if (Tekst::bGelijk(sGetVeld(RolStatus), imp.sTypeCredit)) return;
    Rij& laatste = imp.rijen.back();
    if (imp.bK4 && !bCredit(laatste.sDC)) return;

    if (imp.bBrutering) {
        QString tekst = Tekst::sVervangEerste(kosten, u",", u".");
        if (imp.sTypeDebet.isEmpty()) {
            if (imp.bK2) tekst = Tekst::sZonderEerste(tekst, u"-");
            if (imp.bK6 && !bCredit(laatste.sDC)) tekst.prepend(u'-');
        }
        Decimaal product = Decimaal::uitPuntgetal(tekst);
        if (imp.iKostenFactor < 0) product = -product;
        const Decimaal bedrag = Geld::wTabelbedrag(laatste.sBedrag);
        laatste.sBedrag = sBedragZonderTeken(bCredit(laatste.sDC) ? bedrag + product : bedrag - product);
    }

    // A last row whose amount is now zero gives its place, with its dates and reference, to the
    // cost row.
    const bool vervallen = Geld::wTabelbedrag(laatste.sBedrag).bNul();
    Rij weg;
    if (vervallen) {
        weg = std::move(laatste);
        imp.rijen.pop_back();
    }
    const int ouder = iVolgendeRij(imp) - 1;
    // The mark of the row before the cost row: the line's, or the table's last.
    const QString dcOuder = imp.rijen.empty() ? sDC[ouder] : imp.rijen.back().sDC;
    Rij& rij = NieuweRij(imp);
    rij.sBedrag = Tekst::sZonderEerste(kosten, u"-");
    if (!vervallen) {
        const Rij& vorige = imp.rijen[imp.rijen.size() - 2];
        rij.sKostenINFO = QStringLiteral("KST|") + QString::number(ouder);
        rij.sDatum = vorige.sDatum;
        rij.sRenteDatum = vorige.sRenteDatum;
    } else {
        rij.sDatum = std::move(weg.sDatum);
        rij.sRenteDatum = std::move(weg.sRenteDatum);
        rij.sEREF = std::move(weg.sEREF);
        rij.sKostenINFO = std::move(weg.sKostenINFO);
    }

    const bool een = imp.iKostenFactor == 1;
    QString dc = QString::fromUtf16(Tekst::bBevat(kosten, u"-") ? (een ? u"C" : u"D") : (een ? u"D" : u"C"));
    if (imp.bK5) dc = QStringLiteral("D");
    if (imp.bK6) dc = bCredit(dcOuder) ? QStringLiteral("D") : QStringLiteral("C");
    rij.sDC = dc;
    rij.sCode = QStringLiteral("DV");

    ++imp.iKostenVolgnummer;
    if (!vervallen)
        rij.sOmschr = sTaal(sTaalTeksten[154], u"Kosten") + u' ' + imp.sHuidigeBanknaam + u' ' + sValuta + u' ' +
                      QStringLiteral("%1").arg(imp.iKostenVolgnummer, 6, 10, QChar(u'0'));
    else
        rij.sOmschr = sGetVeld(RolOmschrijving);

    if (rij.sDatum.isEmpty()) imp.rijen.pop_back();
}

QString sZonderNaamEnTegenrekening(QString oms, const QString& naam, const QString& tegrek) {
    if (bOMSNAAMVERW) {
        oms = Tekst::sZonderAlle(oms, QString(QStringLiteral("Naam: ") + naam + u' '));
        oms = Tekst::sZonderAlle(oms, naam);
    }
    if (bOMSIBANVERW) {
        oms = Tekst::sZonderAlle(oms, QString(QStringLiteral("IBAN: ") + tegrek + u' '));
        oms = Tekst::sZonderAlle(oms, tegrek);
    }
    return oms;
}

bool bBevatStoptekst(const QString& regel, const QString& stopteksten) {
    const QStringList woorden = stopteksten.split(u'|');
    for (const QString& woord : woorden)
        if (Tekst::bBevat(regel, woord)) return true;
    return false;
}

namespace {

// Whether the line has as many fields as line `nummer` of the file, and holds something.
bool bVormVanRegel(Import& imp, int nummer) {
    if (nummer < 1 || nummer > iAantalRegels || bLegeRegel(imp.sRegel)) return false;
    const QString& regel = sRegels[nummer - 1];
    return TelVelden(imp.sRegel, sTelScheiding(imp, imp.sRegel)).iLaatsteVeld ==
           TelVelden(regel, sTelScheiding(imp, regel)).iLaatsteVeld;
}

}  // namespace

std::optional<Regeluitkomst> GeenDataRegel(Import& imp) {
    bool afgewezen = false;
    const char* reden = nullptr;  // the first option that left the line out
    const int eersteDataRegel = imp.iEersteDataRegel;
    bool opVeld = false;  // an option that reads a field of the line left it out
    bool selectie = false;  // the row selection of the layout (A6, A7, I) left it out
    auto wijsAf = [&](bool vlag, const char* optie) {
        imp.iEersteDataRegel = imp.iRegelNummer + 1;
        if (vlag) afgewezen = true;
        if (!reden) reden = optie;
    };
    auto wijsAfOpVeld = [&](bool vlag, const char* optie) {
        wijsAf(vlag, optie);
        opVeld = true;
    };

    if (!imp.sTypeDebet.isEmpty()) {
        Splits(imp);
        const QString type = sGetVeld(RolStatus);
        if (!Tekst::bGelijk(type, imp.sTypeDebet) && !Tekst::bGelijk(type, imp.sTypeCredit)) wijsAfOpVeld(false, "Q01");
    }
    if (!imp.sA6.isEmpty()) {
        Splits(imp);
        if (!Tekst::bGelijk(sGetVeld(RolStatus), imp.sA6)) {
            wijsAfOpVeld(true, "A6");
            selectie = true;
        }
    }
    if (!imp.sA7.isEmpty() && !afgewezen) {
        Splits(imp);
        if (Tekst::bGelijk(sGetVeld(RolStatus), imp.sA7)) {
            wijsAfOpVeld(true, "A7");
            selectie = true;
        }
    }
    if (imp.bAM && !afgewezen) {
        Splits(imp);
        const QString waarde = veld(imp.iAMVeld);
        const bool herhaald = imp.sAMWaarde.isEmpty() ? Tekst::bGelijk(waarde, u"0") : Tekst::bGelijk(waarde, imp.sAMWaarde);
        imp.sAMWaarde = waarde;
        if (herhaald) wijsAfOpVeld(true, "AM");
    }
    if (!imp.sN3.isEmpty() && !afgewezen && bBevatStoptekst(imp.sRegel, imp.sN3)) wijsAf(true, "N3");
    if (bForceerValuta) {
        Splits(imp);
        if (!Tekst::bGelijk(sGetVeld(RolValuta), sValuta)) wijsAfOpVeld(true, "A5");
    }
    if (imp.bA8 && !afgewezen) {
        Splits(imp);
        if (sGetVeld(imp.iA9Rol >= 0 ? imp.iA9Rol : int(RolStatus)).isEmpty()) wijsAfOpVeld(true, "A8");
    }
    if (!imp.sN1.isEmpty() && !afgewezen) {
        if (Tekst::bBegintMet(imp.sRegel, imp.sN1)) wijsAf(true, "N1");
    }
    if (!imp.sI.isEmpty() && !afgewezen) {
        const int f = iGetal(imp.sI.left(2));
        const int n = std::max(iGetal(imp.sI.mid(2, 2)), 0);
        iSplitsRegel(imp.sRegel, true, QString());
        imp.bTellingUitgesteld = false;
        if (Tekst::bGelijk(veld(f), imp.sI.mid(4, n)) && imp.iRegelNummer >= imp.iEersteDataRegel) {
            wijsAfOpVeld(true, "I");
            selectie = true;
        }
    }

    // A data line cut short may have lost the field such an option reads: it is named, never left
    // out by what its missing fields would have said.
    if (opVeld && imp.iRegelNummer >= eersteDataRegel) {
        Splits(imp);
        if (bAfgebroken(imp, iLaatsteVeld) && !bVoorDataRegels(imp)) {
            imp.iEersteDataRegel = eersteDataRegel;
            return Genoemd(1012, "onvolledig");
        }
    }
    // A whole data line that the selection left out (a row not yet booked, not completed) is
    // counted for the report.
    if (selectie && imp.iRegelNummer >= eersteDataRegel) ++imp.iBuitenSelectie;
    // A line of the first data line's shape before it (as the layout's options set it) is the heading.
    if (imp.iRegelNummer < eersteDataRegel && bVormVanRegel(imp, eersteDataRegel)) imp.bKopGezien = true;
    if (imp.iRegelNummer < imp.iEersteDataRegel) return Overgeslagen(reden ? reden : "R");
    if (imp.sRegel.isEmpty() && imp.bE) return Overgeslagen("E");
    return std::nullopt;
}

namespace {

// The value of `zonder`, the amount text `bedrag` (of value `waarde`) without its first "-": from
// that value when the "-" was none or the sign the value was read with, else read again.
Decimaal wZonderMin(const QString& bedrag, const Decimaal& waarde, const QString& zonder) {
    if (zonder.size() == bedrag.size()) return waarde;
    qsizetype p = 0;
    while (p < bedrag.size() && (bedrag[p] == u' ' || bedrag[p] == u'\t')) ++p;
    const bool teken = p + 1 < bedrag.size() && bedrag[p] == u'-' &&
                       ((bedrag[p + 1] >= u'0' && bedrag[p + 1] <= u'9') || bedrag[p + 1] == u'.' ||
                        bedrag[p + 1] == u',');
    return teken ? -waarde : Geld::wTabelbedrag(zonder);
}

// A statement holds few distinct dates, codes and counter accounts: equal short texts share one
// buffer instead of one a row. Bounded, so that a column of distinct texts costs little more.
QString sGedeeld(QSet<QString>& gezien, QString tekst) {
    if (tekst.isEmpty() || tekst.size() > 34) return tekst;
    if (const auto it = gezien.constFind(tekst); it != gezien.cend()) return *it;
    if (gezien.size() < 4096) gezien.insert(tekst);
    return tekst;
}

// The own account of the row: the statement's while that has none. A row that names another
// account than the rows before it (blanks and letter case aside) stops the import with a message:
// one statement never holds the rows of two accounts. While the rows give the statement's account,
// one in the form of an IBAN that does not hold (a file cut inside it) is never taken: the first
// such account stops the import with a message naming it, a later one leaves its row out (false).
bool bNeemEigenRekening(Import& imp) { return bNeemEigenRekening(imp, sGetVeld(RolEigenRekening)); }

// The currency of the row, where the layout reads one per row: a row in another currency than the
// rows before it stops the import with a message naming both; one statement is in one currency.
void NeemRijValuta(Import& imp, const QString& valuta) {
    if (valuta == imp.sRijValuta) return;
    const QString v = valuta.trimmed();
    if (v.isEmpty()) return;
    if (imp.sRijValuta.isEmpty()) {
        imp.sRijValuta = v;
        return;
    }
    if (v.compare(imp.sRijValuta, Qt::CaseInsensitive) == 0) return;
    host().message(Melding::sTekst(1390, {{u"[VAL]", Melding::sZichtbaar(imp.sRijValuta)},
                                          {u"[REGEL]", QString::number(imp.iRegelNummer)},
                                          {u"[VAL2]", Melding::sZichtbaar(v)}}));
    Stop(imp);
}

}  // namespace

bool bNeemEigenRekening(Import& imp, const QString& rekening, bool bIbanToets) {
    // The text of the first row's account was checked with that row.
    const bool alsEersteRij = !imp.sRijRekening.isEmpty() && rekening == imp.sRijRekeningTekst;
    if (bIbanToets && !alsEersteRij && (sBankrekening.isEmpty() || imp.bRekeningVanRijen) && bGebrokenIban(rekening)) {
        if (!imp.sRijRekening.isEmpty()) return false;
        host().message(Melding::sTekst(1302, {{u"[REK]", Melding::sZichtbaar(rekening.trimmed())},
                                              {u"[REGEL]", QString::number(imp.iRegelNummer)}}));
        Stop(imp);
    }
    if (sBankrekening.isEmpty()) {
        sBankrekening = rekening;
        imp.bRekeningVanRijen = !rekening.isEmpty();
    }
    // The same text as the first row's has its key: no copy per row.
    if (!imp.sRijRekening.isEmpty() && rekening == imp.sRijRekeningTekst) return true;
    QString sleutel;
    for (const QChar c : rekening)
        if (!c.isSpace()) sleutel += c;
    sleutel = sleutel.toCaseFolded();
    if (sleutel.isEmpty()) return true;
    if (imp.sRijRekening.isEmpty()) {
        imp.sRijRekening = sleutel;
        imp.sRijRekeningTekst = rekening.trimmed();
        return true;
    }
    if (sleutel == imp.sRijRekening) return true;
    host().message(Melding::sTekst(474, {{u"[REK]", Melding::sZichtbaar(imp.sRijRekeningTekst)},
                                         {u"[REGEL]", QString::number(imp.iRegelNummer)},
                                         {u"[REK2]", Melding::sZichtbaar(rekening.trimmed())}}));
    Stop(imp);
}

bool bVulTransactie(Import& imp, Rij& rij, const QString& bedrag) {
    return bVulTransactie(imp, rij, bedrag, Geld::wTabelbedrag(bedrag));
}

bool bVulTransactie(Import& imp, Rij& rij, const QString& bedrag, const Decimaal& waarde) {
    rij.sDatum = sGedeeld(imp.gedeeldeTeksten, sGetVeld(RolBoekdatum));
    rij.sRenteDatum = sGedeeld(imp.gedeeldeTeksten, sGetVeld(RolValutadatum));
    rij.sBedrag = Tekst::sZonderEerste(bedrag, u"-");
    rij.sDC = sGetVeld(RolDebetCredit);

    const QString type = sGetVeld(RolStatus);
    const bool positief = waarde.bPositief();
    if (!imp.sTypeDebet.isEmpty() && Tekst::bGelijk(type, imp.sTypeDebet))
        rij.sDC = positief ? QStringLiteral("D") : QStringLiteral("C");
    if (!imp.sTypeCredit.isEmpty() && Tekst::bGelijk(type, imp.sTypeCredit))
        rij.sDC = positief ? QStringLiteral("C") : QStringLiteral("D");

    const QString valuta = sGetVeld(RolValuta);
    NeemRijValuta(imp, valuta);
    if (sValuta.isEmpty()) sValuta = valuta;

    const Decimaal zonderMin = wZonderMin(bedrag, waarde, rij.sBedrag);
    if (bCredit(rij.sDC)) {
        imp.dLopendTotaal += zonderMin;
    } else {
        // A second sign in front goes too; one behind the amount ("-1000,35-") stays, and the row
        // check names the line.
        if (rij.sBedrag.startsWith(u'-')) {
            rij.sBedrag.remove(0, 1);
            imp.dLopendTotaal -= Geld::wTabelbedrag(rij.sBedrag);
        } else {
            imp.dLopendTotaal -= zonderMin;
        }
    }
    dTotaal = imp.dLopendTotaal.dWaarde();

    rij.sNaam = sGetVeld(RolNaam);
    rij.sCode = sGedeeld(imp.gedeeldeTeksten, sGetVeld(RolCode));
    rij.sOmschr = sGetVeld(RolOmschrijving);
    rij.sEREF = sGetVeld(RolEindNaarEindRef);
    rij.sTegrek = sGedeeld(imp.gedeeldeTeksten, sGetVeld(RolTegenrekening));
    if (!bNeemEigenRekening(imp)) return false;

    SchoonOmschrijving(rij);
    return true;
}

namespace {

Regeluitkomst GenoemdOm(Rijfout fout) {
    switch (fout) {
    case Rijfout::Boekdatum: return Genoemd(0, "datum");
    case Rijfout::Valutadatum: return Genoemd(1311, "valutadatum");
    case Rijfout::Teken: return Genoemd(1310, "teken");
    default: return Genoemd(1013, "bedrag");
    }
}

}  // namespace

std::optional<Regeluitkomst> NietSchrijfbaar(const Rij& rij) {
    const Rijfout fout = rijfout(rij);
    if (fout == Rijfout::Geen) return std::nullopt;
    return GenoemdOm(fout);
}

Regeluitkomst RijenGekeurd(Import& imp, const Regeluitkomst& uitkomst) {
    const auto geweigerd = [&](Rijfout fout) {
        imp.rijen.clear();
        const bool alGemeld =
            uitkomst.soort == Regeluitkomst::Soort::Genoemd || uitkomst.soort == Regeluitkomst::Soort::Gelogd;
        return alGemeld ? uitkomst : GenoemdOm(fout);
    };
    // The one row of most lines is checked as it is appended; the rows of a line with more are all
    // checked first, so that the line is booked whole or not at all.
    if (imp.rijen.size() == 1) {
        const Rijfout fout = VoegGekeurdeRijToe(std::move(imp.rijen.front()));
        if (fout != Rijfout::Geen) return geweigerd(fout);
        imp.rijen.clear();
        return uitkomst;
    }
    for (const Rij& rij : imp.rijen) {
        const Rijfout fout = rijfout(rij);
        if (fout != Rijfout::Geen) return geweigerd(fout);
    }
    for (Rij& rij : imp.rijen) VoegRijToe(std::move(rij));
    imp.rijen.clear();
    return uitkomst;
}

std::optional<Regeluitkomst> GeenBedragVeld(Import& imp) {
    if (sGeenBedragVeld.isEmpty()) return std::nullopt;
    imp.rijen.clear();
    return Genoemd(1340, "geen bedrag");
}

Regeluitkomst MaakTransactie(Import& imp) {
    sGeenBedragVeld.clear();
    imp.iAantalScheidingen = iSplitsRegel(imp.sRegel, true, sDataScheiding(imp, imp.sRegel));
    const bool open = bSplitsOpen;
    imp.bTellingUitgesteld = false;
    if (imp.bAS) VerschuifVelden01(imp.sASType);
    for (const VeldTekst& vt : imp.veldTeksten) {
        if (vt.iVeld < 0 || vt.iVeld > kMaxVelden) continue;
        QString& v = sVelden.at(vt.iVeld);
        v = vt.bVoor ? vt.sTekst + v : v + vt.sTekst;
    }

    // A line whose amount reads as zero is no transaction. One whose amount does not read at all,
    // and that looks like a transaction (a stray quote, a line break inside a field), is named in
    // the report, also when its date does not read either.
    const QString bedrag = sGetVeld(RolBedrag);
    const Decimaal waarde = Geld::wTabelbedrag(bedrag);
    // A line that is not whole (cut short, or glued to the next one) is no row, whatever its
    // amount, date or account still read: named, never booked. So is a closing "Totaal;;". Before
    // the first line of the file's shape only a line that still reads as a transaction is one: the
    // others are headings.
    bSplitsOpen = open;
    const bool afgebroken = bAfgebroken(imp, imp.iAantalScheidingen);
    if (afgebroken && (!bVoorDataRegels(imp) || !waarde.bNul() || bVerlorenTransactie(imp, bedrag)))
        return Genoemd(1012, "onvolledig");
    if (waarde.bNul()) {
        // A text that starts as 0 but does not read whole ("0,00 7,25") is no zero amount, nor is an
        // amount field of words without a digit ("n.v.t."), whatever its reading gave.
        const QString& veldtekst = sBedragveld();
        const bool geenGetal = !bLeestAlsGetal(bedrag) || !Geld::wVeldbedrag(bedrag) ||
                               (bHeeftTekst(veldtekst) && !bHeeftCijfer(veldtekst));
        // A whole line after the heading with a text in its amount field is a data line, whatever
        // its date: named. The first such line before any heading is the heading.
        const bool dataRegel = geenGetal && !afgebroken && (bHeeftTekst(bedrag) || bHeeftTekst(veldtekst)) &&
                               std::exchange(imp.bKopGezien, true);
        if (geenGetal && (dataRegel || bVerlorenTransactie(imp, bedrag)))
            return Genoemd(bIsDDMMdatum(sGetVeld(RolBoekdatum)) ? 1013 : 1014, "bedrag");
        return Overgeslagen("nul");
    }
    // No balance holds an amount of more than 12 whole digits: a row with a mistake, which would
    // otherwise overflow the total.
    if (!waarde.bPastIn(kMaxHeleCijfers)) return Genoemd(1015, "bedrag");
    const int n = iVolgendeRij(imp);
    Rij& rij = NieuweRij(imp);
    if (!bVulTransactie(imp, rij, bedrag, waarde)) {
        imp.rijen.clear();
        return Genoemd(1303, "rekening");
    }
    // An amount without a date cannot be booked: name the line rather than lose it unseen (the row
    // check leaves the row out). A date written that does not read is a bad date, as in any layout.
    if (rij.sDatum.isEmpty()) return bBoekdatumIngevuld() ? Genoemd(0, "datum") : Genoemd(1016, "geen datum");
    // A bad booking date, value date, mark or amount: the writers' row check names it, before the
    // line's taxes and costs are made.
    if (const std::optional<Regeluitkomst> fout = NietSchrijfbaar(rij)) return *fout;

    Belastingen(imp);
    Kosten(imp);
    if (const std::optional<Regeluitkomst> fout = GeenBedragVeld(imp)) return *fout;
    return Geboekt(n);
}

}  // namespace Conversie::importengine
