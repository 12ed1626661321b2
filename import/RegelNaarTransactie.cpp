// From a data line to rows of the transaction table: the data-line selection, the row itself with
// its description clean-up, and the tax and cost rows of the line.
#include "core/Conversie.h"
#include "core/Host.h"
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

void Kopieer(int naar, int van) {
    sDatum.set(naar, sDatum[van]);
    sRenteDatum.set(naar, sRenteDatum[van]);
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

// A new amount text: no sign (the row keeps its mark), two decimals, a decimal comma.
QString sBedragZonderTeken(const Decimaal& w) { return w.abs().sBedrag(u','); }

void Belastingrij(Import& imp, const QString& bedrag, const char* dc, const QString& label) {
    const int voor = iAantalTransacties;
    if (!bNieuweRij(imp)) return;
    const int n = iAantalTransacties;
    sBedrag.set(n, bedrag);
    Kopieer(n, voor);
    sTegrek.set(n, QString());
    sDC.set(n, QString::fromLatin1(dc));
    sNaam.set(n, QString());
    sCode.set(n, QStringLiteral("DV"));
    sOmschr.set(n, label + sOmschr[voor]);
    sEREF.set(n, QString());
    sKostenINFO.set(n, QString());
    if (sDatum[n].isEmpty()) --iAantalTransacties;
}

void Belastingen(Import& imp) {
    const QString dividend = sGetVeld(RolDividendbelasting);
    if (dividend != u"0,00" && !Tekst::bBevat(sGetVeld(RolOmschrijving), u"Basisfee")) {
        const int r = iAantalTransacties;
        sBedrag.set(r, sBedragZonderTeken(Geld::wTabelbedrag(sBedrag[r]) + Geld::wTabelbedrag(dividend)));
        Belastingrij(imp, dividend, "D", QStringLiteral("DIVIDENDBELASTING : "));
        if (bGestopt(imp)) return;
    }
    const QString omzet = sGetVeld(RolOmzetbelasting);
    if (omzet != u"0,00") {
        const int r = iAantalTransacties;
        sBedrag.set(r, sBedragZonderTeken(Geld::wTabelbedrag(sBedrag[r]) - Geld::wTabelbedrag(omzet)));
        Belastingrij(imp, omzet, "C", QStringLiteral("OMZETBELASTING : "));
    }
}

void SchoonOmschrijving(int n) {
    static const char16_t* const bics[] = {
        u"BIC: INGBNL2A ",     u"BIC: NNBANL2G ", u"BIC: RABONL2U ",      u"BIC: KNABNL2H ", u"BIC: ABNANL2A ",
        u"BIC: DEUTDEFFXXX ",  u"BIC: ARSNNL21 ", u"BIC: BAWAATWW ",      u"BIC: AEGONL2U ", u"BIC: GENODEF1MEP ",
        u"BIC: DEUTNL2NXXX ",  u"BIC: LPLNNL2F ", u"BIC: BICKNL2A ",
    };
    QString oms = sZonderNaamEnTegenrekening(sOmschr[n], n);
    if (bOMSBICVERW)
        for (const char16_t* bic : bics) oms = Tekst::sZonderAlle(oms, bic);
    if (bOMSOMSVERW) oms = Tekst::sZonderAlle(oms, u"Omschrijving: ");
    if (opties.CBfiltOMSCH) oms = sFilterOmschrijving(oms);
    sOmschr.set(n, oms);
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

char16_t RegelVorm(QChar c) { return c.isDigit() ? u'9' : c.isLetter() ? u'a' : c.unicode(); }

char16_t RegelVorm(QStringView regel) {
    for (const QChar c : regel)
        if (!c.isSpace()) return RegelVorm(c);
    return 0;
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

// The other lines are the whole data lines before it, or, before the first of those, the later
// lines of the file; without any, the fields the layout reads.
bool bAfgebroken(Import& imp, int velden) {
    if (bSplitsOpen) return true;
    const int gelezen = iLaatsteGelezenVeld();
    int anderen = imp.iVeldenHeleRegels;
    if (velden < gelezen && anderen < 0) {
        if (!imp.bVerderopGeteld) {
            for (int j = imp.iRegel; j < iAantalRegels; ++j) {
                if (sRegels[j].trimmed().isEmpty()) continue;
                const VeldTelling t = TelVelden(sRegels[j], sDataScheiding(imp, sRegels[j]));
                // The last of the longest lines: data lines stand below a heading of as many fields.
                if (!t.bOpen && t.iLaatsteVeld >= imp.iVeldenVerderop) {
                    imp.iVeldenVerderop = t.iLaatsteVeld;
                    imp.cVormVerderop = RegelVorm(QStringView(sRegels[j]));
                }
            }
            imp.bVerderopGeteld = true;
        }
        // No other data line at all (a file of one data line): the layout alone says what a whole
        // line holds.
        anderen = imp.iVeldenVerderop >= 0 ? imp.iVeldenVerderop : gelezen;
    }
    const bool kort = velden < std::min(gelezen, anderen);
    if (!kort) {
        imp.iVeldenHeleRegels = std::max(imp.iVeldenHeleRegels, velden);
        if (!imp.cVormHeleRegel) imp.cVormHeleRegel = RegelVorm(QStringView(imp.sRegel));
    }
    return kort;
}

bool bAfgebrokenDataRegel(Import& imp) {
    if (bSplitsOpen) return true;
    if (!bHeeftTekst(imp.sRegel)) return false;
    const char16_t voorbeeld = imp.cVormHeleRegel ? imp.cVormHeleRegel : imp.cVormVerderop;
    return !voorbeeld || RegelVorm(QStringView(imp.sRegel)) == voorbeeld;
}

void Kosten(Import& imp) {
    const QString kosten = sGetVeld(RolKosten);
    if (kosten == u"0,00") return;
    if (Tekst::bGelijk(sGetVeld(RolStatus), imp.sTypeCredit)) return;
    if (imp.bK4 && sDC[iAantalTransacties] == u"D") return;

    if (imp.bBrutering) {
        const int r = iAantalTransacties;
        QString tekst = Tekst::sVervangEerste(kosten, u",", u".");
        if (imp.sTypeDebet.isEmpty()) {
            if (imp.bK2) tekst = Tekst::sZonderEerste(tekst, u"-");
            if (imp.bK6 && sDC[r] != u"C") tekst.prepend(u'-');
        }
        Decimaal product = Decimaal::uitPuntgetal(tekst);
        if (imp.iKostenFactor < 0) product = -product;
        const Decimaal bedrag = Geld::wTabelbedrag(sBedrag[r]);
        sBedrag.set(r, sBedragZonderTeken(sDC[r] == u"C" ? bedrag + product : bedrag - product));
    }

    const bool vervallen = Geld::wTabelbedrag(sBedrag[iAantalTransacties]).bNul();
    if (vervallen) --iAantalTransacties;
    const int ouder = iAantalTransacties;
    if (!bNieuweRij(imp)) return;
    const int n = iAantalTransacties;
    sBedrag.set(n, Tekst::sZonderEerste(kosten, u"-"));
    if (!vervallen) {
        sKostenINFO.set(n, QStringLiteral("KST|") + QString::number(ouder));
        Kopieer(n, n - 1);
        sEREF.set(n, QString());
    }
    sTegrek.set(n, QString());

    const bool een = imp.iKostenFactor == 1;
    QString dc = QString::fromUtf16(Tekst::bBevat(kosten, u"-") ? (een ? u"C" : u"D") : (een ? u"D" : u"C"));
    if (imp.bK5) dc = QStringLiteral("D");
    if (imp.bK6) dc = sDC[n - 1] == u"C" ? QStringLiteral("D") : QStringLiteral("C");
    sDC.set(n, dc);
    sNaam.set(n, QString());
    sCode.set(n, QStringLiteral("DV"));

    ++imp.iKostenVolgnummer;
    if (!vervallen)
        sOmschr.set(n, sTaal(sTaalTeksten[154], u"Kosten") + u' ' + imp.sHuidigeBanknaam + u' ' + sValuta + u' ' +
                           QStringLiteral("%1").arg(imp.iKostenVolgnummer, 6, 10, QChar(u'0')));
    else
        sOmschr.set(n, sGetVeld(RolOmschrijving));

    if (sDatum[n].isEmpty()) {
        sKostenINFO.set(n, QString());
        --iAantalTransacties;
    }
}

QString sZonderNaamEnTegenrekening(QString oms, int n) {
    if (bOMSNAAMVERW) {
        oms = Tekst::sZonderAlle(oms, QString(QStringLiteral("Naam: ") + sNaam[n] + u' '));
        oms = Tekst::sZonderAlle(oms, sNaam[n]);
    }
    if (bOMSIBANVERW) {
        oms = Tekst::sZonderAlle(oms, QString(QStringLiteral("IBAN: ") + sTegrek[n] + u' '));
        oms = Tekst::sZonderAlle(oms, sTegrek[n]);
    }
    return oms;
}

bool bBevatStoptekst(const QString& regel, const QString& stopteksten) {
    const QStringList woorden = stopteksten.split(u'|');
    for (const QString& woord : woorden)
        if (Tekst::bBevat(regel, woord)) return true;
    return false;
}

bool bIsDataRegel(Import& imp) {
    bool afgewezen = false;
    const char* reden = nullptr;  // the first option that left the line out
    const int eersteDataRegel = imp.iEersteDataRegel;
    bool opVeld = false;  // an option that reads a field of the line left it out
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
        if (!Tekst::bGelijk(sGetVeld(RolStatus), imp.sA6)) wijsAfOpVeld(true, "A6");
    }
    if (!imp.sA7.isEmpty() && !afgewezen) {
        Splits(imp);
        if (Tekst::bGelijk(sGetVeld(RolStatus), imp.sA7)) wijsAfOpVeld(true, "A7");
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
        if (Tekst::bGelijk(veld(f), imp.sI.mid(4, n)) && imp.iRegelNummer >= imp.iEersteDataRegel) wijsAfOpVeld(true, "I");
    }

    // A data line cut short may have lost the field such an option reads: it is named, never left
    // out by what its missing fields would have said.
    if (opVeld && imp.iRegelNummer >= eersteDataRegel) {
        Splits(imp);
        if (bAfgebroken(imp, iLaatsteVeld) && bAfgebrokenDataRegel(imp)) {
            imp.iEersteDataRegel = eersteDataRegel;
            Genoemd(imp, 1012, "onvolledig");
            return false;
        }
    }
    if (imp.iRegelNummer < imp.iEersteDataRegel) {
        Overgeslagen(imp, reden ? reden : "R");
        return false;
    }
    if (imp.sRegel.isEmpty() && imp.bE) {
        Overgeslagen(imp, "E");
        return false;
    }
    return true;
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
// one statement never holds the rows of two accounts.
void NeemEigenRekening(Import& imp) {
    const QString rekening = sGetVeld(RolEigenRekening);
    if (sBankrekening.isEmpty()) sBankrekening = rekening;
    // The same text as the first row's has its key: no copy per row.
    if (!imp.sRijRekening.isEmpty() && rekening == imp.sRijRekeningTekst) return;
    QString sleutel;
    for (const QChar c : rekening)
        if (!c.isSpace()) sleutel += c;
    sleutel = sleutel.toCaseFolded();
    if (sleutel.isEmpty()) return;
    if (imp.sRijRekening.isEmpty()) {
        imp.sRijRekening = sleutel;
        imp.sRijRekeningTekst = rekening.trimmed();
        return;
    }
    if (sleutel == imp.sRijRekening) return;
    host().message(Melding::sTekst(474, {{u"[REK]", Melding::sZichtbaar(imp.sRijRekeningTekst)},
                                         {u"[REGEL]", QString::number(imp.iRegelNummer)},
                                         {u"[REK2]", Melding::sZichtbaar(rekening.trimmed())}}));
    iAantalTransacties = 0;
    bImportGelukt = false;
    Stop(imp);
}

}  // namespace

void VulTransactie(Import& imp, int n, const QString& bedrag) {
    VulTransactie(imp, n, bedrag, Geld::wTabelbedrag(bedrag));
}

void VulTransactie(Import& imp, int n, const QString& bedrag, const Decimaal& waarde) {
    sKostenINFO.set(n, QString());
    sDatum.set(n, sGedeeld(imp.gedeeldeTeksten, sGetVeld(RolBoekdatum)));
    sRenteDatum.set(n, sGedeeld(imp.gedeeldeTeksten, sGetVeld(RolValutadatum)));
    sBedrag.set(n, Tekst::sZonderEerste(bedrag, u"-"));
    sDC.set(n, sGetVeld(RolDebetCredit));

    const QString type = sGetVeld(RolStatus);
    const bool positief = waarde.bPositief();
    if (!imp.sTypeDebet.isEmpty() && Tekst::bGelijk(type, imp.sTypeDebet))
        sDC.set(n, positief ? QStringLiteral("D") : QStringLiteral("C"));
    if (!imp.sTypeCredit.isEmpty() && Tekst::bGelijk(type, imp.sTypeCredit))
        sDC.set(n, positief ? QStringLiteral("C") : QStringLiteral("D"));

    if (sValuta.isEmpty()) sValuta = sGetVeld(RolValuta);

    const Decimaal zonderMin = wZonderMin(bedrag, waarde, sBedrag[n]);
    if (sDC[n] == u"C") {
        imp.dLopendTotaal += zonderMin;
    } else {
        const qsizetype lengte = sBedrag[n].size();
        sBedrag.set(n, Tekst::sZonderEerste(sBedrag[n], u"-"));
        imp.dLopendTotaal -= sBedrag[n].size() == lengte ? zonderMin : Geld::wTabelbedrag(sBedrag[n]);
    }
    dTotaal = imp.dLopendTotaal.dWaarde();

    sNaam.set(n, sGetVeld(RolNaam));
    sCode.set(n, sGedeeld(imp.gedeeldeTeksten, sGetVeld(RolCode)));
    sOmschr.set(n, sGetVeld(RolOmschrijving));
    sEREF.set(n, sGetVeld(RolEindNaarEindRef));
    sTegrek.set(n, sGedeeld(imp.gedeeldeTeksten, sGetVeld(RolTegenrekening)));
    NeemEigenRekening(imp);
    if (bGestopt(imp)) return;

    SchoonOmschrijving(n);
}

bool bSchrijfbaar(Import& imp, int n) {
    const Rijfout fout = rijfout(n);
    if (fout == Rijfout::Geen) return true;
    --iAantalTransacties;
    switch (fout) {
    case Rijfout::Boekdatum: Genoemd(imp, 0, "datum"); break;
    case Rijfout::Valutadatum: Genoemd(imp, 1311, "valutadatum"); break;
    case Rijfout::Teken: Genoemd(imp, 1310, "teken"); break;
    default: Genoemd(imp, 1013, "bedrag"); break;
    }
    return false;
}

void MaakTransactie(Import& imp) {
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
    // A line cut short is no row, whatever its amount, date or account still read: named, never
    // booked. A short line that holds nothing or does not start as the data lines do (a closing
    // "Totaal;;") is no cut row: it goes on as any other.
    bSplitsOpen = open;
    if (bAfgebroken(imp, imp.iAantalScheidingen) && (!waarde.bNul() || bAfgebrokenDataRegel(imp))) {
        Genoemd(imp, 1012, "onvolledig");
        return;
    }
    if (waarde.bNul()) {
        if (!bLeestAlsGetal(bedrag) && bVerlorenTransactie(imp, bedrag))
            Genoemd(imp, bIsDDMMdatum(sGetVeld(RolBoekdatum)) ? 1013 : 1014, "bedrag");
        else
            Overgeslagen(imp, "nul");
        return;
    }
    // No balance holds an amount of more than 12 whole digits: a row with a mistake, which would
    // otherwise overflow the total.
    if (!waarde.bPastIn(kMaxHeleCijfers)) {
        Genoemd(imp, 1015, "bedrag");
        return;
    }
    if (!bNieuweRij(imp)) return;
    const int n = iAantalTransacties;

    VulTransactie(imp, n, bedrag, waarde);
    if (bGestopt(imp)) return;

    if (sDatum[n].isEmpty()) {
        // An amount without a date cannot be booked: name the line rather than lose it unseen.
        --iAantalTransacties;
        Genoemd(imp, 1016, "geen datum");
        return;
    }
    if (!bIsDDMMdatum(sDatum[n])) {
        --iAantalTransacties;
        Genoemd(imp, 0, "datum");
        return;
    }
    if (!bSchrijfbaar(imp, n)) return;

    Geboekt(imp, n);
    Belastingen(imp);
    if (bGestopt(imp)) return;
    Kosten(imp);
}

}  // namespace Conversie::importengine
