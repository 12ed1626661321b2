// The workbook import: loading, recognition on the first row, the processing options it knows, the
// row filters, rows to transactions and costs, the end-of-import report and the closing of the
// statement header. The row fill, the costs, the own account and the report lines are the text
// import's own (ImportEngine.h).
#include "import/ImporteerExcel.h"

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Host.h"
#include "core/Meldingen.h"
#include "core/Rij.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "import/CodeLezer.h"
#include "import/FieldLookup.h"
#include "import/ImportEngine.h"
#include "import/ImportState.h"
#include "import/LeesBankbestand.h"
#include "import/RegelLezer.h"
#include "import/Tekst.h"
#include "settings/IniFile.h"

#include <QFileInfo>
#include <QStringList>

#include <new>

namespace Conversie {

QString sExcelBanknaam;

namespace {

[[maybe_unused]] const bool kResetGeregistreerd = (RegisterReset([] { sExcelBanknaam.clear(); }), true);

using namespace importengine;

// One workbook import.
struct Werkblad {
    Import imp;
    const workbook::Sheet* sheet = nullptr;  // none after a failed load
    int rijIndex = 0;
    int rijTeller = -1;
    int laatsteKolom = 0;  // column index of the last cell read
    QStringList velden;
    QString rijTekst;
    QString kladTekst;  // the balance text while a B or F option builds it
    QString startTekst;
};

// The fields of the current row become the fields the field lookup reads.
void ZetVelden(const Werkblad& w) {
    sVelden.redim(w.velden.size() - 1);
    for (qsizetype k = 0; k < w.velden.size(); ++k) sVelden.set(k, w.velden[k]);
    iLaatsteVeld = int(w.velden.size() - 1);
}

// --- Recognition ---

// Whether the rule holds for the sheet and carries the workbook mark E.
bool bRegelHoudt(const Werkblad& w, const QString& regel) {
    if (regel.isEmpty()) return false;
    RegelLezer lezer(regel);
    if (lezer.getal() != w.laatsteKolom) return false;
    bool houdt = true;
    bool werkmapRegel = false;
    do {
        const int kolom = lezer.getal();
        const int rij = lezer.getal();
        if (lezer.voorbijEinde()) return false;  // cut short before its letter
        const QChar letter = lezer.teken();
        lezer.zet(lezer.positie() + 1);
        const QString cel = w.sheet->cellText(rij, kolom);
        switch (letter.unicode()) {
        case u'L': houdt = cel.size() == lezer.getal(); break;
        case u'O': {
            const QString t1 = lezer.tekst();
            const QString t2 = lezer.tekst();
            houdt = Tekst::bGelijk(cel, t1) || Tekst::bGelijk(cel, t2);
            break;
        }
        case u'I': houdt = Tekst::bGelijk(cel, lezer.tekst()); break;
        case u'C': houdt = Tekst::bBevat(cel, lezer.tekst()); break;
        case u'B': {
            int lengte = 0;
            const QString t = lezer.tekst(&lengte);
            houdt = bBegintMetPatroon(cel, t, lengte);
            break;
        }
        case u'E': werkmapRegel = true; break;
        // K compares its number with a count that the workbook import never sets.
        case u'K': houdt = lezer.getal() == 0; break;
        default: break;  // any other letter is stepped over alone
        }
        // A condition whose arguments run past the end of the rule holds nothing.
        if (lezer.positie() > regel.size() + 1) houdt = false;
    } while (houdt && lezer.positie() < regel.size());
    return houdt && werkmapRegel;
}

void NeemDefinitie(Werkblad& w, int rij) {
    sGegevens = sStuurGegevens[rij];
    sExcelBanknaam = sStuurBanknaam[rij];
    w.imp.sHuidigeBanknaam = sExcelBanknaam;
    w.imp.sHuidigeCode = sStuurCode[rij];
    MeldHerkend(w.imp);
    if (sINIlees(QStringLiteral("BANKINGEVEN"), 1) == u"true" && !Tekst::bBevat(w.imp.sHuidigeCode, u"A5"))
        w.imp.sHuidigeCode.prepend(QStringLiteral("A5"));
    ToonOmschrijvingVenster(w.velden);
    PasErefcolToe();
}

void Herken(Werkblad& w) {
    const int aantal = std::min<int>(iAantalStuurcodes, int(kMaxBankdefinities));
    for (int rij = 1; rij <= aantal; ++rij) {
        if (bRegelHoudt(w, sStuurHerkenning[rij])) {
            NeemDefinitie(w, rij);
            return;
        }
        Meegeven(w.imp);
    }
}

// --- Processing options ---

void Saldo(Werkblad& w, bool begin, int variant, int kolom) {
    const bool bekend = begin ? (variant == 1 || variant == 4 || variant == 5) : variant == 1;
    if (bekend) {
        const workbook::Cell& c = w.sheet->cell(w.rijIndex, kolom);
        if (c.type != workbook::CellType::Number) {
            // No balance from this row rather than a wrong one; the close may find it on another
            // row of the column. An empty cell says nothing.
            if (c.type != workbook::CellType::Empty)
                Log(Melding::sTekst(1004, {{u"[KOLOM]", QString::number(kolom)}, {u"[REGEL]", QString::number(w.rijIndex + 1)}}));
            w.kladTekst.clear();
        } else {
            const double x = variant == 5 ? -c.number : c.number;
            w.kladTekst = workbook::numberField(x);
            if (variant != 1) w.kladTekst = sZonderEigenBedrag(Geld::wTabelbedrag(w.kladTekst));
        }
        w.imp.saldobron = {w.rijIndex + 1, begin ? 'B' : 'F', variant, kolom};
    }
    sSaldo = w.kladTekst;
    bSaldoIsBegin = begin;
}

// The balance of a row in the cell a balance option read, in cents before the running-balance step;
// none when the cell holds no number.
std::optional<qint64> iSaldoCel(const Werkblad& w, int regel) {
    const Import::Saldobron& bron = w.imp.saldobron;
    const workbook::Cell& c = w.sheet->cell(regel - 1, bron.iVeld);
    if (c.type != workbook::CellType::Number) return std::nullopt;
    const QString getal = workbook::numberField(bron.iVariant == 5 ? -c.number : c.number);
    if (getal.isEmpty()) return std::nullopt;
    return Geld::wTabelbedrag(getal).iCenten();
}

// At the close, the balances of a balance column on the data rows: the opening before the oldest
// booked row and the closing after the newest, as in a text file.
void SaldoVanBladeinde(Werkblad& w) {
    w.imp.telling.iSaldoRegel = w.imp.saldobron.iRegel;
    w.imp.telling.cSaldoOptie = w.imp.saldobron.cOptie;
    w.imp.telling.iSaldoVariant = w.imp.saldobron.iVariant;
    w.imp.telling.iSaldoVeld = w.imp.saldobron.iVeld;
    if (!bImportGelukt || !w.sheet) return;
    SaldoVanBestandseinde(w.imp, [&w](int regel) { return iSaldoCel(w, regel); }, true);
}

// The options from the option position on, for the current row. The position stays where a W
// waits for a later row.
void LeesWerkmapOpties(Werkblad& w) {
    WerkmapOpties werkmap;
    werkmap.saldo = [&w](bool begin, int variant, int kolom) { Saldo(w, begin, variant, kolom); };
    werkmap.startTekst = &w.startTekst;
    LeesOpties(w.imp, &werkmap);
}

// --- Row filters ---

// The reason a row makes no transaction (the option that left it out), or nullptr.
const char* sOverslaan(Werkblad& w) {
    Import& imp = w.imp;
    const char* reden = nullptr;
    auto sla = [&](const char* optie) {
        imp.iEersteDataRegel = std::max(imp.iEersteDataRegel, w.rijIndex + 2);
        if (!reden) reden = optie;
    };
    if (bForceerValuta && !Tekst::bGelijk(sGetVeld(RolValuta), sValuta)) sla("A5");
    if (imp.bA8 && sGetVeld(imp.iA9Rol >= 0 ? imp.iA9Rol : int(RolStatus)).isEmpty()) sla("A9");
    if (!w.startTekst.isEmpty()) {
        if (Tekst::bBevat(w.rijTekst, w.startTekst))
            w.startTekst.clear();
        else
            sla("N2");
    }
    if (!imp.sN3.isEmpty() && bBevatStoptekst(w.rijTekst, imp.sN3)) sla("N3");
    if (w.rijIndex + 1 < imp.iEersteDataRegel) return reden ? reden : "R";
    if (w.rijTekst.trimmed().isEmpty()) return "E";
    return nullptr;
}

// --- One row ---

// The entry of a named row in the report: its sheet row (from 1, as the other messages and the
// writers name it) and, but for a bad date, the text of the message.
void NoemFouteRij(Import& imp, int melding) {
    imp.sFouteRegels += QStringLiteral("Regel: ") + QString::number(imp.iRegelNummer) +
                        (melding == 0 ? QString() : u' ' + Melding::sTekst(melding)) + QStringLiteral(" , ");
}

// What became of the current row.
Regeluitkomst VerwerkRij(Werkblad& w) {
    Import& imp = w.imp;
    sGeenBedragVeld.clear();
    ZetVelden(w);
    w.rijTekst = w.velden.join(u' ');
    imp.sRegel = w.rijTekst;
    imp.iRegelNummer = w.rijIndex + 1;

    LeesWerkmapOpties(w);

    if (const char* reden = sOverslaan(w)) return Overgeslagen(reden);
    // An amount cell that gives no field (a Boolean, an error, a formula without its result, an
    // empty cell) is no transaction of 0,00: the row is named in the report.
    if (sGetVeld(RolBedrag).trimmed().isEmpty()) return Genoemd(1017, "bedrag");
    const int n = iVolgendeRij(imp);
    Rij& rij = NieuweRij(imp);
    iLaatsteVeld = int(w.velden.size() - 1);  // the filters' lookups may have widened it
    if (!bVulTransactie(imp, rij, sGetVeld(RolBedrag))) {
        imp.rijen.clear();
        return Genoemd(1303, "rekening");
    }
    // A bad booking date, value date, mark or amount: the writers' row check names it.
    if (const std::optional<Regeluitkomst> fout = NietSchrijfbaar(rij)) return *fout;
    // Costs only of a row that became a transaction.
    Kosten(imp);
    if (const std::optional<Regeluitkomst> fout = GeenBedragVeld(imp)) return *fout;
    return Geboekt(n);
}

// --- Report and closing ---

// The characters of a field that the report of the first rows shows; a longer field ends in
// "[...+n]", n the characters left out. Of a row it shows the first kVoorbeeldVelden fields, a
// longer row ends in "[… +n fields]".
constexpr qsizetype kVoorbeeldTekens = 250;
constexpr int kVoorbeeldVelden = 40;

void SchrijfVoorbeeldRijen(const Werkblad& w) {
    ErrorLog::AddError(QStringLiteral("Eerste vier regels / first four rows:"));
    QStringList base64;
    if (w.sheet) {
        const workbook::Sheet& s = *w.sheet;
        const int eerste = s.firstRow();
        const int grens = std::min(eerste + 3, s.lastRow());
        for (int rij = eerste; rij <= grens; ++rij) {
            QString regel;
            const int laatste = std::min(s.lastColumn(), s.firstColumn() + kVoorbeeldVelden - 1);
            for (int kolom = s.firstColumn(); kolom <= laatste; ++kolom) {
                regel += u'|';
                bool afgekapt = false;
                regel += s.field(rij, kolom, kVoorbeeldTekens, &afgekapt);
                if (afgekapt)
                    regel += QStringLiteral("[...+%1]").arg(s.textLength(s.cell(rij, kolom)) - kVoorbeeldTekens);
            }
            if (laatste < s.lastColumn()) regel += QStringLiteral("|[… +%1 fields]").arg(s.lastColumn() - laatste);
            ErrorLog::AddError(regel + QStringLiteral("[ENDROW]"));
            base64 << QString::fromLatin1(regel.toUtf8().toBase64());
        }
    }
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QStringLiteral("Regels als BASE64:"));
    for (const QString& b : base64) ErrorLog::AddError(b + u'|');
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QString(54, u'-'));
}

void SchrijfGeenTransactiesVerslag(const Werkblad& w) {
    ErrorLog::bFoutGelogd = true;
    // A recognised sheet without a transaction (its rows all 0,00, or none) says so.
    ErrorLog::AddError(!w.imp.sHuidigeCode.isEmpty()
                           ? Melding::sTekst(1402)
                           : Melding::sTekstOf(162, QStringLiteral("Het bestand is niet herkend / The file was not recognised")));
    ErrorLog::AddError(QString());
    ErrorLog::AddError(sBankregel(sExcelBanknaam));
    ErrorLog::AddError(sHerkencodeZonderTransacties() + sGegevens);
    ErrorLog::AddError(QStringLiteral("Soort                             :  EXCEL"));
    ErrorLog::AddError(sKolomregel(w.laatsteKolom));
    ErrorLog::AddError(QString());
    SchrijfVoorbeeldRijen(w);
}

void SchrijfFouteRijenVerslag(const Werkblad& w) {
    SchrijfDatumFoutKop(w.imp.bOnleesbareRegel);
    ErrorLog::AddError(sBankregel(sExcelBanknaam));
    ErrorLog::AddError(sHerkencodeMetFouten() + sGegevens);
    ErrorLog::AddError(QStringLiteral("Soort / type                 :  EXCEL"));
    ErrorLog::AddError(sKolomregel(w.laatsteKolom));
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QStringLiteral("Regels met fouten / Rows with mistakes"));
    ErrorLog::AddError(w.imp.sFouteRegels);
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QString());
    SchrijfVoorbeeldRijen(w);
}

// The currency code out of the own account, as a word of its own at the start or the end.
QString sZonderValuta(const QString& rekening, const QString& valuta) {
    const QString r = rekening.trimmed();
    if (valuta.isEmpty()) return r;
    if (Tekst::bGelijk(r, valuta)) return QString();
    if (Tekst::bBegintMet(r, valuta) && r.size() > valuta.size() && r[valuta.size()].isSpace())
        return r.mid(valuta.size()).trimmed();
    if (r.endsWith(valuta) && r.size() > valuta.size() && r[r.size() - valuta.size() - 1].isSpace())
        return r.left(r.size() - valuta.size()).trimmed();
    return r;
}

void SluitKopAf() {
    if (sValuta.isEmpty()) sValuta = QStringLiteral("EUR");
    sBankrekening = sZonderValuta(sBankrekening, sValuta);
}

void Begin() {
    iAantalTransacties = 0;
    bImportGelukt = false;
    sDialoogWaarde.clear();
    sExcelBanknaam.clear();
    sGegevens.clear();
    sSaldo.clear();
    sBankrekening.clear();
    sValuta.clear();
    sStandaardDC.clear();
    bForceerValuta = false;
}

void Verwerk(const workbook::LoadResult& werkmap, const QString& bestand) {
    const TegenrekeningInstellingenVast instellingen;
    Werkblad w;
    w.imp.bBrutering = false;  // the costs of a workbook row never change its amount
    w.imp.noemFouteRegel = NoemFouteRij;
    struct Opruimen {
        Werkblad& w;
        // The field list stays empty after the import; the text splitter sizes it again.
        ~Opruimen() {
            sVelden.redim(-1);
            ZetLaatsteImport(w.imp);
        }
    } opruimen{w};

    if (!werkmap.ok) {
        if (werkmap.error.contains(QStringLiteral("It is not a xls file."))) {
            ErrorLog::bFoutGelogd = true;
            ErrorLog::AddError(QStringLiteral("Bestand is geen xls bestand / File is not a xls file."));
            ErrorLog::AddError(QString());
            ErrorLog::AddError(QStringLiteral("Probeer bestand op te slaan via Excel als .xlsx bestand. /"));
            ErrorLog::AddError(QStringLiteral("Try to save file using Excel as .xlsx file."));
            ErrorLog::AddError(QString());
            ErrorLog::AddError(QStringLiteral("Bestandsnaam / file name.     : ") + QFileInfo(bestand).fileName());
            ErrorLog::AddError(QString());
            ErrorLog::AddError(werkmap.error);
            return;
        }
        Log(Melding::sTekst(1005, {{u"[BESTAND]", Melding::sZichtbaar(QFileInfo(bestand).fileName())}, {u"[FOUT]", werkmap.error}}));
    } else {
        const workbook::Sheet& s = werkmap.sheet;
        w.sheet = &s;
        try {
            for (int rij = s.firstRow(); rij <= s.lastRow(); ++rij) {
                w.rijIndex = rij;
                ++w.rijTeller;
                w.velden.clear();
                for (int kolom = s.firstColumn(); kolom <= s.lastColumn(); ++kolom) {
                    w.velden << s.field(rij, kolom);
                    w.laatsteKolom = kolom;
                }
                iLaatsteVeld = int(w.velden.size() - 1);
                w.kladTekst.clear();
                if (w.rijTeller == 0) Herken(w);
                if (w.imp.sHuidigeCode.isEmpty()) break;  // nothing recognised: no row is processed
                Neem(w.imp, RijenGekeurd(w.imp, VerwerkRij(w)));
                Meegeven(w.imp);
            }
        } catch (const ImportGestopt&) {
            NaStop();  // the message was given
            return;
        }
    }

    BepaalDatumsEnTotaal(w.imp);
    SaldoVanBladeinde(w);
    // Named rows are reported also when no row was left: they are never dropped unseen.
    if (w.imp.bFouteRegel || w.imp.bOnleesbareRegel)
        SchrijfFouteRijenVerslag(w);
    else if (iAantalTransacties == 0)
        SchrijfGeenTransactiesVerslag(w);
    SluitKopAf();
}

// An allocation that fails anywhere in the import ends it as a workbook without the memory to be
// read: the rows taken so far are given back first, so that the message can be given.
template <class Importeer>
void ZonderGeheugenGestopt(const QString& bestand, Importeer importeer) {
    try {
        importeer();
        return;
    } catch (const std::bad_alloc&) {
    }
    WisRijen();
    sVelden.redim(-1);
    iAantalTransacties = 0;
    bImportGelukt = false;
    Log(Melding::sTekst(1005, {{u"[BESTAND]", Melding::sZichtbaar(QFileInfo(bestand).fileName())},
                               {u"[FOUT]", Melding::sTekst(483)}}));
}

}  // namespace

void ImporteerExcel(const QString& bestand) {
    const ImportBezig bezig;
    if (!bezig.bVrij) return;
    Begin();
    const QString laag = bestand.toLower();
    ZonderGeheugenGestopt(bestand, [&] {
        if (laag.endsWith(QStringLiteral(".xls")))
            Verwerk(workbook::loadXls(bestand), bestand);
        else if (laag.endsWith(QStringLiteral(".xlsx")))
            Verwerk(workbook::loadXlsx(bestand), bestand);
    });
}

void ImporteerWerkmap(const workbook::LoadResult& werkmap, const QString& bestand) {
    const ImportBezig bezig;
    if (!bezig.bVrij) return;
    Begin();
    ZonderGeheugenGestopt(bestand, [&] { Verwerk(werkmap, bestand); });
}

bool bIsWerkmap(const QString& bestand) {
    const QString laag = bestand.toLower();
    return laag.endsWith(QStringLiteral(".xls")) || laag.endsWith(QStringLiteral(".xlsx"));
}

void ImporteerBestand(const QString& bestand) {
    if (bIsWerkmap(bestand))
        ImporteerExcel(bestand);
    else
        LeesBankbestand(bestand, false);
}

}  // namespace Conversie
