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
    iSplitsRegel(imp.sRegel, true, imp.sScheiding);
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

// Whether the split line cannot be a whole row of its layout: it ends inside a quoted field, or it
// lacks fields that the layout reads and that the other data lines have (a download cut short).
// The other lines are the whole data lines before it, or, before the first of those, the later
// lines of the file.
bool bAfgebroken(Import& imp) {
    if (bSplitsOpen) return true;
    const int velden = imp.iAantalScheidingen;
    const int gelezen = iLaatsteGelezenVeld();
    int anderen = imp.iVeldenHeleRegels;
    if (velden < gelezen && anderen < 0) {
        if (!imp.bVerderopGeteld) {
            for (int j = imp.iRegel; j < iAantalRegels; ++j) {
                const VeldTelling t = TelVelden(sRegels[j], imp.sScheiding);
                if (!t.bOpen) imp.iVeldenVerderop = std::max(imp.iVeldenVerderop, t.iLaatsteVeld);
            }
            imp.bVerderopGeteld = true;
        }
        anderen = imp.iVeldenVerderop;
    }
    const bool kort = velden < std::min(gelezen, anderen);
    if (!kort) imp.iVeldenHeleRegels = std::max(imp.iVeldenHeleRegels, velden);
    return kort;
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
        sBedrag.set(r, sBedragZonderTeken(wBedrag(sBedrag[r]) + wBedrag(dividend)));
        Belastingrij(imp, dividend, "D", QStringLiteral("DIVIDENDBELASTING : "));
        if (imp.bGestopt) return;
    }
    const QString omzet = sGetVeld(RolOmzetbelasting);
    if (omzet != u"0,00") {
        const int r = iAantalTransacties;
        sBedrag.set(r, sBedragZonderTeken(wBedrag(sBedrag[r]) - wBedrag(omzet)));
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

}  // namespace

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
        const Decimaal bedrag = wBedrag(sBedrag[r]);
        sBedrag.set(r, sBedragZonderTeken(sDC[r] == u"C" ? bedrag + product : bedrag - product));
    }

    const bool vervallen = wBedrag(sBedrag[iAantalTransacties]).bNul();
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
    auto wijsAf = [&](bool vlag, const char* optie) {
        imp.iEersteDataRegel = imp.iRegelNummer + 1;
        if (vlag) afgewezen = true;
        if (!reden) reden = optie;
    };

    if (!imp.sTypeDebet.isEmpty()) {
        Splits(imp);
        const QString type = sGetVeld(RolStatus);
        if (!Tekst::bGelijk(type, imp.sTypeDebet) && !Tekst::bGelijk(type, imp.sTypeCredit)) wijsAf(false, "Q01");
    }
    if (!imp.sA6.isEmpty()) {
        Splits(imp);
        if (!Tekst::bGelijk(sGetVeld(RolStatus), imp.sA6)) wijsAf(true, "A6");
    }
    if (!imp.sA7.isEmpty() && !afgewezen) {
        Splits(imp);
        if (Tekst::bGelijk(sGetVeld(RolStatus), imp.sA7)) wijsAf(true, "A7");
    }
    if (imp.bAM && !afgewezen) {
        Splits(imp);
        const QString waarde = veld(imp.iAMVeld);
        const bool herhaald = imp.sAMWaarde.isEmpty() ? Tekst::bGelijk(waarde, u"0") : Tekst::bGelijk(waarde, imp.sAMWaarde);
        imp.sAMWaarde = waarde;
        if (herhaald) wijsAf(true, "AM");
    }
    if (!imp.sN3.isEmpty() && !afgewezen && bBevatStoptekst(imp.sRegel, imp.sN3)) wijsAf(true, "N3");
    if (bForceerValuta) {
        Splits(imp);
        if (!Tekst::bGelijk(sGetVeld(RolValuta), sValuta)) wijsAf(true, "A5");
    }
    if (imp.bA8 && !afgewezen) {
        Splits(imp);
        if (sGetVeld(imp.iA9Rol >= 0 ? imp.iA9Rol : int(RolStatus)).isEmpty()) wijsAf(true, "A8");
    }
    if (!imp.sN1.isEmpty() && !afgewezen) {
        if (Tekst::bBegintMet(imp.sRegel, imp.sN1)) wijsAf(true, "N1");
    }
    if (!imp.sI.isEmpty() && !afgewezen) {
        const int f = iGetal(imp.sI.left(2));
        const int n = std::max(iGetal(imp.sI.mid(2, 2)), 0);
        iSplitsRegel(imp.sRegel, true, QString());
        imp.bTellingUitgesteld = false;
        if (Tekst::bGelijk(veld(f), imp.sI.mid(4, n)) && imp.iRegelNummer >= imp.iEersteDataRegel) wijsAf(true, "I");
    }

    if (imp.iRegelNummer < imp.iEersteDataRegel) {
        imp.sReden = reden ? reden : "R";
        return false;
    }
    if (imp.sRegel.isEmpty() && imp.bE) {
        imp.sReden = "E";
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
    return teken ? -waarde : wBedrag(zonder);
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

void VulTransactie(Import& imp, int n, const QString& bedrag) { VulTransactie(imp, n, bedrag, wBedrag(bedrag)); }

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
        imp.dLopendTotaal -= sBedrag[n].size() == lengte ? zonderMin : wBedrag(sBedrag[n]);
    }
    dTotaal = imp.dLopendTotaal.dWaarde();

    sNaam.set(n, sGetVeld(RolNaam));
    sCode.set(n, sGedeeld(imp.gedeeldeTeksten, sGetVeld(RolCode)));
    sOmschr.set(n, sGetVeld(RolOmschrijving));
    sEREF.set(n, sGetVeld(RolEindNaarEindRef));
    sTegrek.set(n, sGedeeld(imp.gedeeldeTeksten, sGetVeld(RolTegenrekening)));
    NeemEigenRekening(imp);
    if (imp.bGestopt) return;

    SchoonOmschrijving(n);
}

void MaakTransactie(Import& imp) {
    imp.iAantalScheidingen = iSplitsRegel(imp.sRegel, true, imp.sScheiding);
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
    const Decimaal waarde = wBedrag(bedrag);
    // A line cut short is no row, whatever its amount still reads: named, never booked. One left
    // without an amount goes on as any other (named below when its date or quotes show a lost row).
    const bool afgebroken = bAfgebroken(imp);
    if (afgebroken && (!waarde.bNul() || (bLeestAlsGetal(bedrag) && bIsDDMMdatum(sGetVeld(RolBoekdatum))))) {
        imp.bOnleesbareRegel = true;
        NoemFouteRegel(imp, Melding::sTekst(1012));
        imp.uitkomst = Uitkomst::Gelogd;
        imp.sReden = "onvolledig";
        return;
    }
    if (waarde.bNul()) {
        if (!bLeestAlsGetal(bedrag) && bVerlorenTransactie(imp, bedrag)) {
            imp.bOnleesbareRegel = true;
            NoemFouteRegel(imp, bIsDDMMdatum(sGetVeld(RolBoekdatum))
                                    ? Melding::sTekst(1013)
                                    : Melding::sTekst(1014));
            imp.uitkomst = Uitkomst::Gelogd;
            imp.sReden = "bedrag";
        } else {
            imp.sReden = "nul";
        }
        return;
    }
    // No balance holds an amount of more than 12 whole digits: a row with a mistake, which would
    // otherwise overflow the total.
    if (!waarde.bPastIn(kMaxHeleCijfers)) {
        imp.bOnleesbareRegel = true;
        NoemFouteRegel(imp, Melding::sTekst(1015));
        imp.uitkomst = Uitkomst::Gelogd;
        imp.sReden = "bedrag";
        return;
    }
    if (!bNieuweRij(imp)) return;
    const int n = iAantalTransacties;

    VulTransactie(imp, n, bedrag, waarde);
    if (imp.bGestopt) return;

    if (sDatum[n].isEmpty()) {
        // An amount without a date cannot be booked: name the line rather than lose it unseen.
        --iAantalTransacties;
        imp.bOnleesbareRegel = true;
        NoemFouteRegel(imp, Melding::sTekst(1016));
        imp.uitkomst = Uitkomst::Gelogd;
        imp.sReden = "geen datum";
        return;
    }
    if (!bIsDDMMdatum(sDatum[n])) {
        imp.bFouteRegel = true;
        NoemFouteRegel(imp);
        --iAantalTransacties;
        imp.uitkomst = Uitkomst::Gelogd;
        imp.sReden = "datum";
        return;
    }

    imp.uitkomst = Uitkomst::Transactie;
    imp.iRij = n;
    Belastingen(imp);
    if (imp.bGestopt) return;
    Kosten(imp);
}

}  // namespace Conversie::importengine
