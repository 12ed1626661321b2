// The PayPal and payment-provider roads of the engine. Both recognise their file on the first line;
// a PayPal export then takes every line down its own road, a provider report continues on the road
// of the processing options with the provider's layout and options.
#include "core/Conversie.h"
#include "core/Host.h"
#include "core/LineSplitter.h"
#include "core/Meldingen.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "import/Betaalproviders.h"
#include "import/FieldLookup.h"
#include "import/ImportEngine.h"
#include "import/ImportState.h"
#include "import/Tekst.h"
#include "settings/IniFile.h"

namespace Conversie::importengine {

namespace {

// The header texts of a PayPal activity export; bAscii: searched in the header without the
// characters of code 128 and up; the export's language, for docs/banks.md.
struct PaypalKop {
    const char16_t* tekst;
    bool bAscii;
    const char* taal;
};
constexpr PaypalKop kPaypalKoppen[] = {
    {u"Datum,Tijd,Tijdzone,Naam,Type,Status,Valuta,Bruto,", false, "NL"},
    {u"Datum,Tijd,Tijdzone,Omschrijving,Valuta,Bruto,Kosten", false, "NL"},
    {u"Datum,Tijd,Tijdzone,Naam,Type,Status,Valuta,Bedrag,", false, "NL"},
    {u"DatumTijdTijdzoneNaamTypeStatusOnderwerpValutaBrutoKostenNetto", false, "NL"},
    {u"Datum,Tijd,Tijdzone,Naam,Type,Status,Valuta,Bedrag,Ontvangstbewijsomschrijving,Saldo", false, "NL"},
    {u"Datum,Tijd,Tijdzone,Omschrijving,Valuta,Bruto", false, "NL"},
    {u"Date,Time,TimeZone,Name,Type,Status,", false, "EN"},
    {u"Date,Time,TimeZone,Description,Currency", true, "EN"},
    {u"Datum,Zeit,Zeitzone,Name,Art,Status,W\u00E4hrung,Brutto,Geb\u00FChr,Netto", false, "DE"},
    {u"Datum,Zeit,Zeitzone,Name,Art,Status,Whrung,Brutto,", true, "DE"},
    {u"Datum,Uhrzeit,Zeitzone,Name,Typ,Status,Whrung,Brutto,", true, "DE"},
    {u"Datum,Uhrzeit,Zeitzone,Beschreibung,Whrung", true, "DE"},
    {u"Date,Heure,Fuseauhoraire,Nom,Type,tat,Devise", true, "FR"},
    {u"Data,Godzina,Strefaczasowa,Nazwa", true, "PL"},
};

bool bIsPaypalKop(const QString& compact) {
    const QString ascii = sAlleenASCII(compact);
    for (const PaypalKop& kop : kPaypalKoppen)
        if (Tekst::bBevat(kop.bAscii ? ascii : compact, kop.tekst)) return true;
    return false;
}

// Replaces the first token `van` of the layout (tokens start at even positions).
void VervangToken(QStringView van, QStringView naar) {
    for (qsizetype i = 0; i + 1 < sGegevens.size(); i += 2) {
        if (QStringView(sGegevens).mid(i, 2) == van) {
            sGegevens.replace(i, 2, naar.toString());
            return;
        }
    }
}

const QString& veld(int k) {
    static const QString leeg;
    return k >= 0 && k <= iLaatsteVeld ? sVelden[k] : leeg;
}

QString sMaand(const QString& datum) { return QStringLiteral("20") + datum.left(4); }

// An amount written for the table: no sign, two decimals, a decimal comma.
QString sZonderTeken(const Decimaal& w) { return w.abs().sBedrag(u','); }

// The balance of a memo row: "..." in the export, which the balance reading turns into a text
// without digits ("" or ",.."), so a memo row is told by the missing digits.
bool bGeenSaldo(const QString& saldo) {
    for (QChar c : saldo)
        if (c.isDigit()) return false;
    return true;
}

// Books the amount on the running total that the close recomputes from the rows.
void Boek(Import& imp, const Decimaal& w) {
    imp.dLopendTotaal += w;
    dTotaal = imp.dLopendTotaal.dWaarde();
}

// A row beside the booked rows (fee or total): no name, counter-account, value date or reference.
// False when its date is not one: the line that made it is named.
bool bBijRij(Import& imp, const QString& bedrag, const QString& datum, const char16_t* dc, const QString& omschrijving) {
    Rij& rij = NieuweRij(imp);
    rij.sBedrag = bedrag;
    rij.sDatum = datum;
    rij.sDC = QString::fromUtf16(dc);
    rij.sCode = QStringLiteral("DV");
    rij.sOmschr = omschrijving;
    return bIsDDMMdatum(datum);
}

// The month's total rows: fees, payments received, reserve, currency conversion. bSlot: the rows
// after the last line, whose reserve row is spelt with a capital R. False when a row's date is not
// one.
bool bSchrijfTotalen(Import& imp, bool bSlot) {
    const QString staart = QStringLiteral(" Paypal ") + sValuta + u' ' + imp.sHuidigeMaand;
    struct Totaal {
        bool aan;
        Decimaal* som;
        QString omschrijving;
        const char16_t* positief;
        const char16_t* negatief;
    };
    const Totaal totalen[] = {
        {imp.bTotaalKosten, &imp.dTotaalKosten,
         QStringLiteral("Totale ") + sTaal(sTaalTeksten[154], u"Kosten") + staart, u"D", u"C"},
        {imp.bTotaalOntvangsten, &imp.dTotaalOntvangsten, QStringLiteral("Totale ontvangsten") + staart, u"C", u"C"},
        {imp.bTotaalReservering, &imp.dTotaalReservering,
         (bSlot ? QStringLiteral("Totale Reservering") : QStringLiteral("Totale reservering")) + staart, u"C", u"D"},
        {imp.bTotaalValuta, &imp.dTotaalValuta, QStringLiteral("Totale valutaomwisseling") + staart, u"C", u"D"},
    };
    bool datumsGoed = true;
    for (const Totaal& t : totalen) {
        if (!t.aan || t.som->bNul()) continue;
        imp.bExtraRij = true;
        datumsGoed &= bBijRij(imp, sZonderTeken(*t.som), imp.sVorigeDatum,
                              t.som->bPositief() ? t.positief : t.negatief, t.omschrijving);
        *t.som = Decimaal();
    }
    return datumsGoed;
}

// The fields of a booked row that both PayPal roads share: sign, counter-account, name, code,
// description, reference and the description clean-up.
void VulGeboekteRij(Import& imp, Rij& rij, const QString& bruto) {
    const Decimaal w = Geld::wTabelbedrag(bruto);
    Boek(imp, w);
    if (!w.bNegatief()) {
        rij.sBedrag = bruto;
        rij.sDC = QStringLiteral("C");
        rij.sTegrek = sGetVeld(RolTegenrekening);
    } else {
        rij.sDC = QStringLiteral("D");
        rij.sTegrek = sGetVeld(RolEigenRekening);
        rij.sBedrag = Tekst::sZonderEerste(bruto, u"-");
    }
    rij.sNaam = sGetVeld(RolNaam);
    rij.sCode = QStringLiteral("OV");
    QString oms = sGetVeld(RolOmschrijving);
    rij.sEREF = sGetVeld(RolEindNaarEindRef);
    oms = sZonderNaamEnTegenrekening(std::move(oms), rij.sNaam, rij.sTegrek);
    if (opties.CBfiltOMSCH) oms = sFilterOmschrijving(oms);
    rij.sOmschr = std::move(oms);
}

// The statement balance from the first counted row: a closing balance, or for an oldest-first file
// the opening balance before that row.
void NeemSaldo(Import& imp, const QString& saldo, const QString& bruto, const QString& kosten) {
    if (imp.bSaldoGenomen) return;
    imp.bSaldoGenomen = true;
    sSaldo = saldo;
    if (imp.bOplopend && !sSaldo.isEmpty()) {
        const Decimaal begin =
            Geld::wTabelbedrag(saldo) - Geld::wTabelbedrag(bruto) - Geld::wTabelbedrag(kosten);
        sSaldo = begin.sBedrag(u',');
        bSaldoIsBegin = true;
    }
}

// The header line: layout, number and date format, row order.
void PaypalKopregel(Import& imp) {
    imp.iAantalScheidingen = iSplitsRegel(imp.sRegel, true, QString());
    imp.bPaypalQuotes = imp.sRegel.trimmed().endsWith(u'"');
    Betaalproviders::BepaalKolommenPaypal();
    ToonOmschrijvingVenster();
    PasErefcolToe();
    imp.bGeenKostenKolom = !Tekst::bBevat(sGegevens, u"K1");

    const QString eerste = iAantalRegels > 1 ? sRegels[1] : QString();
    iSplitsRegel(eerste, true, QString());
    QString bruto = veld(iPaypalBrutoKolom).trimmed();
    bruto = Tekst::sZonder(Tekst::sZonder(bruto, u'-'), u' ');
    if (Tekst::bBevat(bruto.right(3), u".")) {
        VervangToken(u"B1", u"B2");
        VervangToken(u"K1", u"K2");
        VervangToken(u"S1", u"S2");
    }
    const QString datum = veld(0);
    if (Tekst::bBevat(datum, u"/") && sPaypalTaal != u"NL")
        VervangToken(u"D1", Tekst::bSchakelaarAan(sINIlees(QStringLiteral("PPUSADATE"), 1)) ? u"D8" : u"D3");
    if (Tekst::bBevat(datum, u".")) VervangToken(u"D1", u"D3");

    // Row order: date and time of the first data line against the last line that holds anything.
    auto sleutel = [](const QString& regel) {
        iSplitsRegel(regel, true, QString());
        return sGetVeld(RolBoekdatum) + veld(1);
    };
    // A last line cut short tells nothing of the order.
    const int kopVelden = imp.iAantalScheidingen;
    auto bHeel = [&](const QString& regel) {
        const VeldTelling t = TelVelden(regel, QString());
        return !regel.trimmed().isEmpty() && !t.bOpen && t.iLaatsteVeld >= kopVelden;
    };
    int laatste = iAantalRegels - 1;
    while (laatste > 1 && !bHeel(sRegels[laatste])) --laatste;
    if (!bHeel(sRegels[laatste])) {
        laatste = iAantalRegels - 1;
        while (laatste > 1 && sRegels[laatste].trimmed().isEmpty()) --laatste;
    }
    const QString van = sleutel(eerste);
    const QString tot = sleutel(sRegels[laatste]);
    imp.bOplopend = van <= tot;
}

// A line whose net amount is empty, right after a counted row: its item options describe that row.
void ItemRegel(Import& imp) {
    if (imp.iGeboekteRij < 1 || iPaypalOptieKolommen.count() == 0) return;
    const QString volgende = imp.iRegel < iAantalRegels ? sRegels[imp.iRegel] : QString();
    if (volgende.isEmpty()) return;
    iSplitsRegel(volgende, true, QString());
    if (iPaypalNettoKolom > iLaatsteVeld || !sVelden[iPaypalNettoKolom].isEmpty()) return;
    QString tekst;
    for (qsizetype k = 0; k < iPaypalOptieKolommen.count(); ++k) tekst += veld(iPaypalOptieKolommen[k]) + u' ';
    tekst = sEnkeleSpaties(tekst);
    if (tekst.isEmpty()) return;
    // The row is one the line made: not yet in the table.
    Rij& rij = imp.rijen[size_t(imp.iGeboekteRij - iAantalTransacties - 1)];
    rij.sOmschr = rij.sOmschr + u' ' + tekst;
}

// A row of an export with a fee column: booked as a row of its own or into a total (row 0), or
// named when a row it made, the month's totals before it included, has a bad date.
Regeluitkomst TelRij(Import& imp, const QString& saldo) {
    const QString datum = sGetVeld(RolBoekdatum);
    const QString maand = sMaand(datum);
    if (imp.sHuidigeMaand.isEmpty()) imp.sHuidigeMaand = maand;
    bool datumsGoed = true;
    if (imp.sHuidigeMaand != maand) {
        datumsGoed = bSchrijfTotalen(imp, false);
        imp.sHuidigeMaand = maand;
    }
    // The totals wrote rows of their own; the fields of this line are read afresh.
    iSplitsRegel(imp.sRegel, true, QString());
    imp.sVorigSaldo = saldo;
    const QString bruto = sGetVeld(RolBedrag);
    const QString kosten = sGetVeld(RolKosten);
    // A fee that is no amount names the line; the month's totals before it stay.
    if (!sGeenBedragVeld.isEmpty()) {
        imp.iGeboekteRij = 0;
        return datumsGoed ? Genoemd(1340, "geen bedrag") : Genoemd(0, "datum");
    }
    NeemSaldo(imp, saldo, bruto, kosten);

    const Decimaal w = Geld::wTabelbedrag(bruto);
    const QString klasse = sGetVeld(RolPaypalType);
    Decimaal* som = nullptr;
    if (imp.bTotaalOntvangsten && klasse == u"N" && !w.bNegatief())
        som = &imp.dTotaalOntvangsten;
    else if (imp.bTotaalReservering && klasse == u"R")
        som = &imp.dTotaalReservering;
    else if (imp.bTotaalValuta && klasse == u"C")
        som = &imp.dTotaalValuta;

    imp.iGeboekteRij = 0;
    if (som) {
        *som += w;
        Boek(imp, w);
        imp.sVorigeDatum = datum;
    } else {
        const int n = iVolgendeRij(imp);
        Rij& rij = NieuweRij(imp);
        rij.sDatum = datum;
        VulGeboekteRij(imp, rij, bruto);
        datumsGoed &= bIsDDMMdatum(datum);
        imp.bExtraRij = false;
        imp.sVorigeDatum = datum;
        imp.iGeboekteRij = n;
    }
    const auto uitkomst = [&] { return datumsGoed ? Geboekt(imp.iGeboekteRij) : Genoemd(0, "datum"); };

    if (kosten.isEmpty() || kosten == u"0,00" || kosten == u"...") return uitkomst();
    const Decimaal f = Geld::wTabelbedrag(kosten);
    if (imp.bTotaalKosten) {
        Boek(imp, f);
        imp.dTotaalKosten -= f;
        return uitkomst();
    }
    ++imp.iKostenVolgnummer;
    const QString oms = sTaal(sTaalTeksten[154], u"Kosten") + QStringLiteral(" Paypal ") + sValuta + u' ' +
                        QStringLiteral("%1").arg(imp.iKostenVolgnummer, 6, 10, QChar(u'0'));
    datumsGoed &= bBijRij(imp, Tekst::sZonderEerste(kosten, u"-"), datum, f.bNegatief() ? u"D" : u"C", oms);
    Boek(imp, f);
    imp.bExtraRij = true;
    return uitkomst();
}

// A row of an export without a fee column, in the statement currency, whose balance changed.
Regeluitkomst BoekZonderKosten(Import& imp, const QString& saldo);

}  // namespace

std::vector<PaypalKoptekst> PaypalKoppen() {
    std::vector<PaypalKoptekst> uit;
    for (const PaypalKop& kop : kPaypalKoppen)
        uit.push_back({QString::fromLatin1(kop.taal), QString::fromUtf16(kop.tekst), kop.bAscii});
    return uit;
}

void HerkenPaypalKop(Import& imp) {
    if (!bIsPaypalKop(imp.sKopregelCompact)) return;
    if (bBatchModus) {
        // Batch mode never opens a window: the command line gives account and currency.
        sBankrekening = sBatchBankacc.trimmed();
        sValuta = sBatchBankcur.trimmed().toUpper();
        if (sBankrekening.isEmpty() || sValuta.size() != 3) {
            // A reason of batch mode: in Dutch and English, like every other one.
            const QString tekst = Melding::sTekst(175);
            Log(tekst);
            host().message(tekst);
            Stop(imp);
        }
    } else {
        VraagRekening();
        sValuta = sValuta.trimmed().toUpper();
        if (sBankrekening.isEmpty() || sValuta.isEmpty()) {
            host().message(sTaal(sTaalTeksten[152], u"Geen eigen rekeningnummer of valuta opgegeven; het inlezen is gestopt."));
            Stop(imp);
        }
    }
    imp.bPaypal = true;
    imp.sHuidigeBanknaam = QStringLiteral("Paypal");
    host().progress(QStringLiteral("Paypal CSV ") + sTaal(sTaalTeksten[153], u"bestand herkend"));
}

Regeluitkomst VerwerkPaypalRegel(Import& imp) {
    sGeenBedragVeld.clear();
    if (imp.iRegelNummer == 1) {
        PaypalKopregel(imp);
        return Overgeslagen("");
    }
    const int velden = iSplitsRegel(imp.sRegel, true, QString());
    // A line cut short is named, whatever it would have been: its balance, net amount or
    // currency may be gone with the rest of it.
    // Every field of the export is quoted: a line that does not end with a quote lost its last field.
    const QString regel = imp.sRegel.trimmed();
    const bool afgebroken =
        !bLegeRegel(regel) && (bAfgebroken(imp, velden) || (imp.bPaypalQuotes && !regel.endsWith(u'"')));
    if (afgebroken) return Genoemd(1012, "onvolledig");
    const QString saldo = sGetVeld(RolSaldo);
    const bool gewijzigd = saldo != imp.sVorigSaldo;
    const bool valuta = Tekst::bGelijk(sGetVeld(RolValuta), sValuta);
    if (valuta && gewijzigd && !bGeenSaldo(saldo) && !sGetVeld(RolStatus).isEmpty()) {
        const Regeluitkomst uitkomst = TelRij(imp, saldo);
        ItemRegel(imp);
        return uitkomst;
    }
    if (imp.bGeenKostenKolom && valuta && gewijzigd) return BoekZonderKosten(imp, saldo);
    return Overgeslagen("");
}

namespace {

Regeluitkomst BoekZonderKosten(Import& imp, const QString& saldo) {
    const int n = iVolgendeRij(imp);
    Rij& rij = NieuweRij(imp);
    rij.sDatum = sGetVeld(RolBoekdatum);
    const QString bruto = sGetVeld(RolBedrag);
    imp.sVorigSaldo = saldo;
    NeemSaldo(imp, saldo, bruto, sGetVeld(RolKosten));
    VulGeboekteRij(imp, rij, bruto);
    return bIsDDMMdatum(rij.sDatum) ? Geboekt(n) : Genoemd(0, "datum");
}

}  // namespace

bool bSluitPaypalAf(Import& imp) { return bSchrijfTotalen(imp, true); }

void HerkenBetaalprovider(Import& imp) {
    const QString tag = Betaalproviders::sHerkenBetaalprovider(imp.sKopregelCompact);
    if (tag.isEmpty()) return;
    Betaalproviders::BewaarVoorbeeldRegel(iAantalRegels > 1 ? sRegels[1] : QString());
    imp.iAantalScheidingen = iSplitsRegel(imp.sRegel, true, QString());
    const auto indeling = Betaalproviders::KiesProvider(tag);
    if (!indeling || sGegevens.isEmpty()) return;
    imp.sHuidigeBanknaam = indeling->sBanknaam;
    imp.sHuidigeCode = indeling->sCode;
    imp.iHerkenStatus = kIndelingBekend;
    MeldHerkend(imp);
    ToonOmschrijvingVenster();
    PasErefcolToe();
}

}  // namespace Conversie::importengine
