#include "import/LeesBankbestand.h"

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Host.h"
#include "core/InputReader.h"
#include "core/LineSplitter.h"
#include "core/Meldingen.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "import/FieldLookup.h"
#include "import/ImportEngine.h"
#include "import/ImportState.h"
#include "import/Tekst.h"
#include "settings/IniFile.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace Conversie {

QString sBatchBankacc;
QString sBatchBankcur;
QString sBatchErefcol;
QString sDialoogTekst;
QString sDialoogWaarde;
bool bForceerValuta = false;

namespace {

ImportTelling laatsteTelling;
std::vector<RegelAfloop> laatsteAfloop;
std::function<void()> omschrijvingVenster;
QStringList omschrijvingVoorbeeld;
bool bImportLoopt = false;

void resetEngine() {
    sBatchBankacc.clear();
    sBatchBankcur.clear();
    sBatchErefcol.clear();
    sDialoogTekst.clear();
    sDialoogWaarde.clear();
    bForceerValuta = false;
    laatsteTelling = {};
    laatsteAfloop.clear();
}

[[maybe_unused]] const bool kResetGeregistreerd = (RegisterReset(&resetEngine), true);

// One yield to the platform per this many yield points of the engine.
constexpr int kMeegeefInterval = 256;

}  // namespace

const ImportTelling& LaatsteImportTelling() { return laatsteTelling; }
const std::vector<RegelAfloop>& LaatsteRegelAfloop() { return laatsteAfloop; }

void ZetOmschrijvingVenster(std::function<void()> venster) { omschrijvingVenster = std::move(venster); }

const QStringList& OmschrijvingVoorbeeld() { return omschrijvingVoorbeeld; }

namespace importengine {

void Meegeven(Import& imp) {
    if (++imp.iMeegegeven % kMeegeefInterval == 0) host().yieldPoint();
}

void Stop(Import&) { throw ImportGestopt{}; }

void NaStop() {
    iAantalTransacties = 0;
    dTotaal = 0.0;
    bImportGelukt = false;
}

Rij& NieuweRij(Import& imp) {
    if (iAantalTransacties + qsizetype(imp.rijen.size()) < kMaxTransacties) {
        Rij& rij = imp.rijen.emplace_back();
        rij.iBronRegel = imp.iRegelNummer;
        return rij;
    }
    // Reading stopped at the current line, or, at the close, after the last one.
    const QString tekst = Melding::sTekst(imp.bSlot ? 1301 : 1300, {{u"[AANTAL]", QString::number(kMaxTransacties)},
                                                                    {u"[REGEL]", QString::number(imp.iRegelNummer)}});
    Log(imp.bSlot ? tekst : tekst + QStringLiteral(" Regel %1: %2").arg(imp.iRegelNummer).arg(imp.sRegel));
    host().message(tekst);
    Stop(imp);
}

int iVolgendeRij(const Import& imp) { return iAantalTransacties + int(imp.rijen.size()) + 1; }

QString sTaal(const QString& tekst, const char16_t* reserve) {
    return tekst.isEmpty() ? QString::fromUtf16(reserve) : tekst;
}

int iGetal(QStringView tekst) {
    qsizetype i = 0;
    while (i < tekst.size() && (tekst[i] == u' ' || tekst[i] == u'\t')) ++i;
    bool negatief = false;
    if (i < tekst.size() && (tekst[i] == u'-' || tekst[i] == u'+')) negatief = tekst[i++] == u'-';
    qint64 n = 0;
    for (; i < tekst.size() && tekst[i] >= u'0' && tekst[i] <= u'9'; ++i)
        if (n < 1000000000) n = n * 10 + (tekst[i].unicode() - u'0');
    if (n > 1000000000) n = 1000000000;
    return int(negatief ? -n : n);
}

void Log(const QString& tekst) {
    ErrorLog::bFoutGelogd = true;
    ErrorLog::AddError(tekst);
}

namespace {

// Names the current line, with its number, in the end-of-import list of rows with mistakes; `waarom`
// (Dutch / English) is left out for a bad booking date, the list's first cause.
void NoemFouteRegel(Import& imp, const QString& waarom) {
    imp.sFouteRegels += QStringLiteral("Regel ") + QString::number(imp.iRegelNummer) +
                        (waarom.isEmpty() ? QString() : u' ' + waarom) + QStringLiteral(": ") + imp.sRegel +
                        QStringLiteral(" [ENDROW] ");
}

}  // namespace

Regeluitkomst Geboekt(int rij) { return {Regeluitkomst::Soort::Geboekt, "", rij, 0}; }

Regeluitkomst Overgeslagen(const char* regel) { return {Regeluitkomst::Soort::Overgeslagen, regel, 0, 0}; }

Regeluitkomst Genoemd(int melding, const char* reden) { return {Regeluitkomst::Soort::Genoemd, reden, 0, melding}; }

Regeluitkomst Gelogd(const char* reden) { return {Regeluitkomst::Soort::Gelogd, reden, 0, 0}; }

void Neem(Import& imp, const Regeluitkomst& uitkomst) {
    using Soort = Regeluitkomst::Soort;
    // A line booked or named is a data line: what follows it is no heading.
    if (uitkomst.soort == Soort::Geboekt || uitkomst.soort == Soort::Genoemd) imp.bKopGezien = true;
    if (uitkomst.soort == Soort::Genoemd) {
        // A bad booking date, the report's first cause, goes without a text of its own.
        if (uitkomst.iMelding == 0)
            imp.bFouteRegel = true;
        else
            imp.bOnleesbareRegel = true;
        if (imp.noemFouteRegel)
            imp.noemFouteRegel(imp, uitkomst.iMelding);
        else
            NoemFouteRegel(imp, uitkomst.iMelding == 0 ? QString() : Melding::sTekst(uitkomst.iMelding));
    }
    if (imp.bSlot) return;

    ++imp.telling.iGenomen;
    RegelAfloop a;
    a.iRegel = imp.iRegelNummer;
    a.sReden = uitkomst.sReden;
    switch (uitkomst.soort) {
    case Soort::Geboekt:
        ++imp.telling.iTransactie;
        a.soort = RegelAfloop::Transactie;
        a.iRij = uitkomst.iRij;
        break;
    case Soort::Genoemd:
    case Soort::Gelogd:
        ++imp.telling.iGelogd;
        a.soort = RegelAfloop::Gelogd;
        break;
    case Soort::Overgeslagen:
        ++imp.telling.iOvergeslagen;
        a.soort = RegelAfloop::Overgeslagen;
        break;
    }
    imp.afloop.push_back(a);
}

int iTelScheidingen(const QString& invoer) {
    const QString regel = bRegelVoorbewerken ? sZonderQuotes(invoer) : invoer;
    QChar scheiding;
    bool gevonden = false;
    bool binnenQuotes = false;
    int n = 0;
    for (const QChar c : regel) {
        if (c == u'"') {
            binnenQuotes = !binnenQuotes;
            continue;
        }
        if (binnenQuotes || (c != u',' && c != u';' && c != u'\t' && c != u'|')) continue;
        if (!gevonden) {
            scheiding = c;
            gevonden = true;
        } else if (c != scheiding) {
            continue;
        }
        ++n;
    }
    iLaatsteVeld = n;
    sScheidingsteken = gevonden ? QString(scheiding) : QString();
    return n;
}

void ToonOmschrijvingVenster(const QStringList& voorbeeld) {
    if (!opties.CBomsManagement || !omschrijvingVenster) return;
    omschrijvingVoorbeeld = voorbeeld;
    omschrijvingVenster();
    omschrijvingVoorbeeld.clear();
}

ImportBezig::ImportBezig() : bVrij(!bImportLoopt) {
    if (bVrij) bImportLoopt = true;
}

ImportBezig::~ImportBezig() {
    if (bVrij) bImportLoopt = false;
}

namespace {

// Start of an import; false when it ends before the line loop.
bool bBegin(Import& imp, const QString& bestand, bool bManueel) {
    bImportGelukt = false;
    sPaypalTaal = QStringLiteral("NL");
    bRegelVoorbewerken = false;
    sDialoogWaarde.clear();
    sHerkenningInfo.clear();
    bForceerValuta = false;

    imp.bTotaalKosten = Tekst::bSchakelaarAan(sINIlees(QStringLiteral("TOTALIZECOSTS"), 1));
    imp.bTotaalOntvangsten = Tekst::bSchakelaarAan(sINIlees(QStringLiteral("TOTALIZECREDITS"), 1));
    imp.bTotaalReservering = Tekst::bSchakelaarAan(sINIlees(QStringLiteral("TOTALIZERESERVE"), 1));
    imp.bTotaalValuta = Tekst::bSchakelaarAan(sINIlees(QStringLiteral("TOTALIZECUREXCHANGE"), 1));

    sBankrekening.clear();
    sStandaardDC.clear();
    sAfschriftNrBestand.clear();

    if (!bManueel && bestand.isEmpty()) return false;

    sGegevens.clear();
    sSaldo.clear();

    if (bManueel) {
        const QStringList delen = sDialoogTekst.split(u'|');
        imp.sHuidigeBanknaam = QStringLiteral("Manueel");
        sGegevens = delen.value(0);
        // The window never gives more lines than the table holds.
        iAantalRegels = std::clamp(iGetal(delen.value(1)), 0, int(sRegels.count()));
        imp.sHuidigeCode = delen.value(2);
        imp.iHerkenStatus = kIndelingBekend;
        host().progress(QStringLiteral("Manueel ") + sTaal(sTaalTeksten[159], u"herkend"));
    } else {
        iAantalRegels = iLeesRegels(bestand);
        if (bLeesFout) return false;
    }

    iAantalTransacties = 0;
    dTotaal = 0.0;
    sValuta.clear();
    imp.afloop.reserve(size_t(std::max(iAantalRegels, 0)));
    return true;
}

// Whether the one character of the current line is what is left of a data line cut after its first
// character: the import reads data lines by now, the character is no blank or control character,
// and the line does not come before the file's data lines.
bool bEersteTekenVanDataRegel(Import& imp) {
    if (bLegeRegel(imp.sRegel)) return false;
    if (imp.bPaypal || imp.iHerkenStatus == kOudeIndeling) return true;
    return imp.iHerkenStatus == kIndelingBekend && imp.iRegelNummer >= imp.iEersteDataRegel && !bVoorDataRegels(imp);
}

// One turn of the line loop: what became of the line.
Regeluitkomst VerwerkRegel(Import& imp) {
    imp.sRegel = sRegels[imp.iRegel];
    if (imp.bAlleenLeesbaar) imp.sRegel = sAlleenLeesbaar(imp.sRegel);
    imp.sLaatsteRegel = imp.sRegel;
    ++imp.iRegel;
    ++imp.iRegelNummer;

    if (imp.sRegel.size() == 1 && imp.iRegelNummer != 1) {
        // What is left of a data line cut after its first character is named, as is a stray "x"
        // among the data lines; an end-of-file mark or a line before the data is skipped.
        return bEersteTekenVanDataRegel(imp) ? Genoemd(1012, "onvolledig") : Overgeslagen("een teken");
    }

    if (imp.iRegelNummer == 1) {
        imp.sKopregelCompact = Tekst::sZonder(Tekst::sZonder(imp.sRegel, u'"'), u' ');
        HerkenPaypalKop(imp);
    }
    if (imp.bPaypal) return VerwerkPaypalRegel(imp);
    if (imp.iRegelNummer == 1) {
        HerkenBetaalprovider(imp);
    }

    if (imp.iRegelNummer == 1 && sGegevens.isEmpty()) {
        imp.iKolommenEersteRegel = iSplitsRegel(imp.sRegel, true, QString());
        HerkenBankdefinitie(imp);
        TestOudeIndeling(imp);
    } else if (imp.iHerkenStatus == kIndelingBekend) {
        // The phases of a known layout split the line themselves and read no column texts. Once every
        // option is read, nothing looks at the count before a split replaces it: it is made only
        // for a line that ends up not split.
        imp.bTellingUitgesteld = imp.iCodePositie > imp.sHuidigeCode.size();
        if (!imp.bTellingUitgesteld) imp.iAantalScheidingen = iTelScheidingen(imp.sRegel);
    } else {
        imp.iAantalScheidingen = iSplitsRegel(imp.sRegel, false, QString());
    }

    switch (imp.iHerkenStatus) {
    case kOudeIndeling:
        return VerwerkOudeIndeling(imp);
    case kIndelingBekend: {
        LeesOpties(imp);
        const std::optional<Regeluitkomst> geenRij = GeenDataRegel(imp);
        const Regeluitkomst uitkomst = geenRij ? *geenRij : MaakTransactie(imp);
        if (imp.bTellingUitgesteld) {
            imp.iAantalScheidingen = iTelScheidingen(imp.sRegel);
            imp.bTellingUitgesteld = false;
        }
        return uitkomst;
    }
    default:
        // Nothing recognised: the recognition report names the file.
        return Gelogd("niet herkend");
    }
}

QString sBase64(const QString& tekst) { return QString::fromLatin1(tekst.toUtf8().toBase64()); }

void SchrijfVoorbeeldRegels() {
    ErrorLog::AddError(QStringLiteral("Eerste drie regels / first three rows:"));
    for (int i = 0; i < 3; ++i) ErrorLog::AddError(sRegels[i] + QStringLiteral("[ENDROW]"));
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QStringLiteral("Regels als Base64 / base64"));
    for (int i = 0; i < 3; ++i) ErrorLog::AddError(sBase64(sRegels[i]) + u'|');
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QString(54, u'-'));
}


QString sReparatieregel() {
    return opties.CBReparatie ? QStringLiteral("Reparatiemodus         :  aan / on")
                              : QStringLiteral("Reparatiemodus         :  uit / off");
}

void SchrijfFouteRegelsVerslag(Import& imp) {
    SchrijfDatumFoutKop(imp.bOnleesbareRegel);
    ErrorLog::AddError(sBankregel(imp.sHuidigeBanknaam));
    ErrorLog::AddError(sHerkencodeMetFouten() + sGegevens);
    ErrorLog::AddError(QStringLiteral("Laatste regel                :  ") + imp.sLaatsteRegel);
    ErrorLog::AddError(QStringLiteral("Soort / type                 :  CSV"));
    ErrorLog::AddError(sKolomregel(imp.iKolommenEersteRegel));
    ErrorLog::AddError(sReparatieregel());
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QStringLiteral("Regels met fouten / Rows with mistakes"));
    ErrorLog::AddError(imp.sFouteRegels);
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QString());
    SchrijfVoorbeeldRegels();
}

void SchrijfHerkenningsVerslag(Import& imp) {
    ErrorLog::bFoutGelogd = true;
    // A file whose layout was recognised but that holds no transaction (its rows all 0,00, or none)
    // says so; only a file that nothing recognised is "not recognised".
    const bool herkend = imp.bPaypal || imp.iHerkenStatus != kNietHerkend;
    ErrorLog::AddError(herkend ? Melding::sTekst(1402)
                               : Melding::sTekstOf(162, QStringLiteral("Het bestand is niet herkend / The file was not recognised")));
    ErrorLog::AddError(QString());
    ErrorLog::AddError(sBankregel(imp.sHuidigeBanknaam));
    ErrorLog::AddError(sHerkencodeZonderTransacties() + sGegevens);
    ErrorLog::AddError(QStringLiteral("Soort / type                 :  CSV"));
    ErrorLog::AddError(sKolomregel(imp.iKolommenEersteRegel));
    ErrorLog::AddError(sReparatieregel());
    ErrorLog::AddError(QString());
    SchrijfVoorbeeldRegels();
}

}  // namespace

QString sBankregel(QString& banknaam) {
    if (banknaam.isEmpty()) banknaam = QStringLiteral("ONBEKEND");
    return QStringLiteral("Banknaam / name.     : ") + banknaam;
}

QString sHerkencodeMetFouten() { return QStringLiteral("Herkencode                 : "); }
QString sHerkencodeZonderTransacties() { return QStringLiteral("Herkencode                : "); }

QString sKolomregel(int kolommen) { return QStringLiteral("Columncount             : ") + QString::number(kolommen); }

void SchrijfDatumFoutKop(bool bOnleesbaar) {
    ErrorLog::bFoutGelogd = true;
    ErrorLog::AddError(bOnleesbaar ? QStringLiteral("Regels niet ingelezen / Rows not imported")
                                   : QStringLiteral("Datum niet correct / Date not correct"));
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QStringLiteral("Foute regels zijn weggehaald. Dus mogelijk"));
    ErrorLog::AddError(QStringLiteral("is export nog mogelijk. Check wel extra goed!"));
    ErrorLog::AddError(QString());
}

namespace {

// Whether an amount text has a digit other than 0 past its second decimal.
bool bOnderDeCent(QStringView tekst) {
    qsizetype k = 0;
    while (k < tekst.size() && tekst[k] != u',' && tekst[k] != u'.') ++k;
    for (k += 3; k < tekst.size() && tekst[k] >= u'0' && tekst[k] <= u'9'; ++k)
        if (tekst[k] != u'0') return true;
    return false;
}

}  // namespace

void BepaalDatumsEnTotaal(Import& imp) {
    sEersteDatum = sDatum[1];
    sLaatsteDatum = sDatum[iAantalTransacties];
    if (sEersteDatum > sLaatsteDatum) std::swap(sEersteDatum, sLaatsteDatum);

    if (iAantalTransacties == 0) {
        imp.bGeenTransacties = true;
        return;
    }
    // The total is the sum of the rows' cents, as the writers add them, so their balances agree
    // with the total; an amount written below the cent is written as those cents. Wide enough for
    // any table of rounded amounts.
    __int128 totaal = 0;
    for (int i = 1; i <= iAantalTransacties; ++i) {
        const qint64 centen = rijBedrag[i].iCenten;
        if (bOnderDeCent(sBedrag[i])) ZetBedrag(i, centen < 0 ? -centen : centen);
        totaal += centen;
        Meegeven(imp);
    }
    dTotaal = double(totaal) / 100.0;
    bImportGelukt = true;
}

void SluitAf(Import& imp) {
    imp.bSlot = true;
    if (imp.bPaypal) {
        const bool datumsGoed = bSluitPaypalAf(imp);
        const Regeluitkomst uitkomst = RijenGekeurd(imp, datumsGoed ? Overgeslagen("") : Genoemd(0, "datum"));
        if (uitkomst.soort == Regeluitkomst::Soort::Genoemd) Neem(imp, uitkomst);
    }

    sHerkenningInfo += QStringLiteral(" | ") + imp.sHuidigeBanknaam + QStringLiteral(" | ") + sGegevens;

    BepaalDatumsEnTotaal(imp);
    imp.telling.iSaldoRegel = imp.saldobron.iRegel;
    imp.telling.cSaldoOptie = imp.saldobron.cOptie;
    imp.telling.iSaldoVariant = imp.saldobron.iVariant;
    imp.telling.iSaldoVeld = imp.saldobron.iVeld;
    if (bImportGelukt && !imp.bPaypal) {
        const Import::Saldobron bron = imp.saldobron;
        const bool begin = bron.cOptie == 'B';
        SaldoVanBestandseinde(
            imp,
            [&imp, bron, begin](int regel) -> std::optional<qint64> {
                if (regel < 1 || regel > iAantalRegels) return std::nullopt;
                const QString& tekst = sRegels[regel - 1];
                const QString veld = sVeldVanRegel(imp.bAlleenLeesbaar ? sAlleenLeesbaar(tekst) : tekst, bron.iVeld);
                return iSaldoWaarde(begin, bron.iVariant, sGeschoondSaldo(begin, bron.iVariant, veld));
            },
            false);
    }

    if (imp.iBuitenSelectie > 0)
        Log(Melding::sTekst(1341, {{u"[AANTAL]", QString::number(imp.iBuitenSelectie)}}));

    if (imp.bFouteRegel || imp.bOnleesbareRegel)
        SchrijfFouteRegelsVerslag(imp);
    else if (imp.bGeenTransacties)
        SchrijfHerkenningsVerslag(imp);

    if (sValuta.isEmpty()) sValuta = QStringLiteral("EUR");
}

}  // namespace importengine

void LeesBankbestand(const QString& bestand, bool bManueel) {
    using namespace importengine;
    // The yields let the platform run; a second import started meanwhile must not touch this one.
    const ImportBezig bezig;
    if (!bezig.bVrij) return;

    const TegenrekeningInstellingenVast instellingen;
    Import imp;
    laatsteTelling = {};
    laatsteAfloop.clear();
    if (!bBegin(imp, bestand, bManueel)) return;

    try {
        while (imp.iRegel < iAantalRegels) {
            Neem(imp, RijenGekeurd(imp, VerwerkRegel(imp)));
            Meegeven(imp);
        }
        SluitAf(imp);
    } catch (const ImportGestopt&) {
        NaStop();
    }
    laatsteTelling = imp.telling;
    laatsteAfloop = std::move(imp.afloop);
}

void ZetLaatsteImport(importengine::Import& imp) {
    laatsteTelling = imp.telling;
    laatsteAfloop = std::move(imp.afloop);
}

}  // namespace Conversie
