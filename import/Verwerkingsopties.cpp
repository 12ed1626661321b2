// The processing options of a bank definition (its Code): read once per import from left to right,
// waiting where an option names a later line. The balance, account, currency and statement-number
// options act here; the others store what the line selection, the row building and the costs read.
#include "core/Conversie.h"
#include "core/TextHelpers.h"
#include "core/Host.h"
#include "core/InputReader.h"
#include "core/LineSplitter.h"
#include "core/Meldingen.h"
#include "core/Geld.h"
#include "core/ParseFunctions.h"
#include "core/StatementHeader.h"
#include "import/FieldLookup.h"
#include "import/ImportEngine.h"
#include "import/CodeLezer.h"
#include "import/ImportState.h"
#include "import/Tekst.h"

#include <algorithm>

namespace Conversie::importengine {

namespace {

// Splits the current line as the options read it: the splitter chooses the separator.
const QString& veldVanRegel(const Import& imp, int k) {
    static const QString leeg;
    iSplitsRegel(imp.sRegel, true, QString());
    return k >= 0 && k <= iLaatsteVeld ? sVelden[k] : leeg;
}

QString sZonderBlanks(const QString& t) { return Tekst::sZonder(t, u' '); }

}  // namespace

// The running-balance step: the line's own amount taken out of the balance in the field.
QString sZonderEigenBedrag(const Decimaal& saldo) {
    const QString bedrag = Tekst::sVervangAlle(Tekst::sZonderEerste(sGetVeld(RolBedrag), u"-"), u',', u'.');
    const Decimaal a = Decimaal::uitPuntgetal(bedrag);
    const Decimaal uitkomst = bCredit(sGetVeld(RolDebetCredit)) ? saldo - a : saldo + a;
    return uitkomst.sBedrag(u',');
}

QString sGeschoondSaldo(bool begin, int variant, const QString& veld) {
    // A balance with a trailing minus is below zero, as an amount is.
    const QString f = Geld::sVeldtekst(Geld::sZonderGroepsspaties(veld));
    if (begin) {
        switch (variant) {
        case 1:
        case 3: return Tekst::sZonder(f, u'.');
        case 2: {
            QString t = Tekst::sVervangAlle(Tekst::sZonder(f, u','), u'.', u',');
            return Tekst::sZonder(Tekst::sZonder(t, u' '), u'\'');
        }
        case 4: return Tekst::sZonder(Tekst::sZonder(f, u'.'), u'+');
        case 5: return Tekst::sZonder(Tekst::sZonder(f, u','), u'\'');
        default: return QString();
        }
    }
    switch (variant) {
    case 1: return Tekst::sZonder(f, u' ');
    case 2: return Tekst::sVervangAlle(Tekst::sZonder(ParseFunctions::sBedragTekens(f), u','), u'.', u',');
    case 3: return Tekst::sZonderEerste(Tekst::sZonder(Tekst::sZonder(f, u'.'), u' '), u"+");
    case 4: return Tekst::sZonder(f, u'.');
    case 5: return Tekst::sZonder(f, u',');
    case 6: return f;
    default: return QString();
    }
}

namespace {

// A balance field without a digit holds no balance: it is not 0, from which the line's own amount
// would be taken out.
bool bHeeftCijfer(const QString& t) {
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The number in a cleaned field of the running-balance variants (4: decimal comma, 5: point) and of
// F variant 6 (point).
Decimaal wStap(int variant, const QString& geschoond) {
    return Decimaal::uitPuntgetal(variant == 4 ? Tekst::sVervangAlle(geschoond, u',', u'.') : geschoond);
}

bool isValutateken(QChar c) { return c.isLetter() || c == u'$' || c == u'\u20AC' || c == u'\u00A3' || c.isSpace(); }

}  // namespace

std::optional<qint64> iSaldoWaarde(bool begin, int variant, const QString& geschoond) {
    if (!bHeeftCijfer(geschoond)) return std::nullopt;
    if (variant == 4 || variant == 5) return wStap(variant, geschoond).iCenten();
    if (!begin && variant == 6) return (-wStap(5, geschoond)).iCenten();
    return Geld::iBanksaldo(geschoond);
}

bool bSaldoLeesbaar(const QString& geschoond) {
    QStringView t(geschoond);
    while (!t.isEmpty() && isValutateken(t.front())) t = t.sliced(1);
    while (!t.isEmpty() && isValutateken(t.back())) t.chop(1);
    if (t.size() >= 2 && t.front() == u'(' && t.back() == u')') t = t.sliced(1, t.size() - 2);
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) t = t.sliced(1);
    else if (!t.isEmpty() && t.back() == u'-') t.chop(1);
    bool cijfer = false, scheiding = false;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9') {
            cijfer = true;
        } else if ((c == u',' || c == u'.') && !scheiding) {
            scheiding = true;
        } else {
            return false;
        }
    }
    return cijfer;
}

namespace {

// Option B (`begin`) or F of variant 1 to 6 on field `veld` of the current line. A field that holds
// something other than an amount is named in the report and gives no balance.
void Saldo(Import& imp, bool begin, int variant, int veld) {
    const bool bekend = begin ? variant >= 1 && variant <= 5 : variant >= 1 && variant <= 6;
    if (bekend) {
        const QString& f = veldVanRegel(imp, veld);
        const QString geschoond = sGeschoondSaldo(begin, variant, f);
        const bool leesbaar = bSaldoLeesbaar(geschoond);
        if (!leesbaar && !f.trimmed().isEmpty())
            Log(Melding::sTekst(1342, {{u"[VELD]", QString::number(veld)},
                                       {u"[REGEL]", QString::number(imp.iRegelNummer)},
                                       {u"[TEKST]", f.trimmed()}}));
        if (!leesbaar)
            sSaldo.clear();
        else if (variant == 4 || variant == 5)
            sSaldo = sZonderEigenBedrag(wStap(variant, geschoond));
        else if (!begin && variant == 6)
            sSaldo = (-wStap(5, geschoond)).sBedrag(u',');
        else
            sSaldo = geschoond;
        imp.saldobron = {imp.iRegelNummer, begin ? 'B' : 'F', variant, veld};
    }
    // A variant that does not exist leaves the balance as it was and sets the flag only.
    bSaldoIsBegin = begin;
}

void Eindsaldo(Import& imp, CodeLezer& lezer) {
    const int variant = lezer.cijfers(1);
    const int veld = lezer.cijfers(2);
    if (variant == 9) {
        const int regel = lezer.cijfers(2);
        iSplitsRegel(sRegels[regel], true, QString());
        const QString& f = veld >= 0 && veld <= iLaatsteVeld ? sVelden[veld] : QString();
        sSaldo = ParseFunctions::sBedragKomma(Geld::sZonderGroepsspaties(f));
        bSaldoIsBegin = false;
        imp.saldobron = {};
        return;
    }
    Saldo(imp, false, variant, veld);
}

}  // namespace

// A5: the own account is required. False when the import must stop.
bool bEigenRekening(Import& imp) {
    if (bBatchModus) {
        sBankrekening = sBatchBankacc;
        imp.bRekeningIngevoerd = false;
        return true;
    }
    VraagRekening();
    if (sBankrekening.isEmpty()) {
        host().message(sTaal(sTaalTeksten[152], u"Geen eigen rekeningnummer opgegeven; het inlezen is gestopt."));
        return false;
    }
    imp.bRekeningIngevoerd = true;
    return true;
}

namespace {

// The first line (counted from 1) of the file that contains the text, searching indexes 0 to
// iAantalRegels; -1 when none does.
int iZoekRegel(const QString& tekst) {
    for (int i = 0; i <= iAantalRegels; ++i)
        if (Tekst::bBevat(sRegels[i], tekst)) return i;
    return -1;
}

void OptieA(Import& imp, CodeLezer& lezer) {
    const QChar keuze = lezer.teken(1);
    switch (keuze.unicode()) {
    case u'1': {
        lezer.stap(2);
        const int ff = lezer.cijfers(2);
        const int cc = lezer.cijfers(2);
        const QString veld = veldVanRegel(imp, ff);
        if (!imp.bRekeningIngevoerd) sBankrekening = sZonderBlanks(veld.mid(std::max(cc - 1, 0)));
        return;
    }
    case u'2': {
        lezer.stap(2);
        const int ff = lezer.cijfers(2);
        const QString c = lezer.tekens(1);
        const QString veld = veldVanRegel(imp, ff);
        const qsizetype p = c.isEmpty() ? -1 : Tekst::iPositie(veld, c);
        sBankrekening = p < 0 ? QString() : sZonderBlanks(veld.left(p + 1));
        return;
    }
    case u'3': {
        lezer.stap(2);
        const int ff = lezer.cijfers(2);
        const int ss = lezer.cijfers(2);
        const int ll = lezer.cijfers(2);
        const int tt = lezer.cijfers(2);
        const QString v = Tekst::sDeel(veldVanRegel(imp, ff), std::max(ss, 1), ll);
        if (tt == 0 && !imp.bRekeningIngevoerd) sBankrekening = sZonderBlanks(v);
        if (tt == 1) imp.sRekeningDeel = v;
        return;
    }
    case u'4': {
        lezer.stap(2);
        const int aa = lezer.cijfers(2);
        const int bb = lezer.cijfers(2);
        const QString bron = bb == 0 ? sBankrekening : bb == 1 ? imp.sRekeningDeel : QString();
        if (aa == 0) sBankrekening += bron;
        if (aa == 1) imp.sRekeningDeel += bron;
        return;
    }
    case u'5':
        lezer.stap(2);
        if (!bEigenRekening(imp)) Stop(imp);
        return;
    case u'6':
        lezer.stap(2);
        imp.sA6 = lezer.tekst();
        return;
    case u'7':
        lezer.stap(2);
        imp.sA7 = lezer.tekst();
        return;
    case u'8':
        lezer.stap(2);
        imp.bA8 = true;
        return;
    case u'9':
        lezer.stap(2);
        imp.bA8 = true;
        imp.iA9Rol = lezer.cijfers(2);
        return;
    case u'C':
    case u'U':
        lezer.stap(2);
        imp.bAlleenLeesbaar = true;
        return;
    case u'D':
        lezer.stap(2);
        bRegelVoorbewerken = true;
        return;
    case u'G':
        lezer.stap(2);
        HerstelGebrokenRegels();
        return;
    case u'S':
        lezer.stap(2);
        imp.bAS = true;
        imp.sASType = lezer.tekens(2);
        return;
    case u'M':
        lezer.stap(2);
        imp.bAM = true;
        imp.iAMVeld = lezer.cijfers(2);
        return;
    default:
        // The letter does nothing; the character after it is read as the next option.
        lezer.stap(1);
        return;
    }
}

void OptieK(Import& imp, CodeLezer& lezer) {
    switch (lezer.teken(1).unicode()) {
    case u'1': imp.bBrutering = false; break;
    case u'2': imp.bK2 = true; break;
    case u'3': imp.iKostenFactor = -1; break;
    case u'4': imp.bK4 = true; break;
    case u'5': imp.bK5 = true; break;
    case u'6': imp.bK6 = true; break;
    default: lezer.stap(1); return;
    }
    lezer.stap(2);
}

void OptieN(Import& imp, CodeLezer& lezer) {
    switch (lezer.teken(1).unicode()) {
    case u'1': lezer.stap(2); imp.sN1 = lezer.tekst(); return;
    case u'2': {
        lezer.stap(2);
        const int i = iZoekRegel(lezer.tekst());
        imp.iEersteDataRegel = i >= 0 ? i + 1 : iAantalRegels + 2;
        return;
    }
    case u'3': lezer.stap(2); imp.sN3 = lezer.tekst(); return;
    case u'4': lezer.stap(2); imp.iEersteDataRegel = imp.iRegelNummer + lezer.cijfers(2); return;
    case u'5': lezer.stap(2); imp.iEersteDataRegel += lezer.cijfers(2); return;
    case u'6': {
        lezer.stap(2);
        const int i = iZoekRegel(lezer.tekst());
        imp.iEersteDataRegel = i >= 0 ? i : iAantalRegels + 1;
        return;
    }
    default: lezer.stap(1); return;
    }
}

void OptieT(Import& imp, CodeLezer& lezer) {
    lezer.stap(1);
    const int ff = lezer.cijfers(2);
    const QString tekst = lezer.tekst();
    for (qsizetype i = imp.iRegelNummer; i <= sRegels.ubound(); ++i) {
        iSplitsRegel(sRegels[i], true, QString());
        const QString& veld = ff >= 0 && ff <= iLaatsteVeld ? sVelden[ff] : QString();
        if (Tekst::bGelijk(veld, tekst)) {
            imp.iEersteDataRegel = int(i) + 2;
            break;
        }
        Meegeven(imp);
    }
    imp.sI.clear();
}

// Q: the two characters after the letter name the format.
void OptieQ(Import& imp, CodeLezer& lezer) {
    lezer.stap(1);
    const QString nummer = lezer.tekens(2);
    bSpeciaalFormaat(imp, nummer);
}

// Whether a workbook row reads the option at the reader's position: A5, A9, B, F, N2, N3, N5, R and W.
bool bWerkmapOptie(const CodeLezer& lezer) {
    const QChar volgend = lezer.teken(1);
    switch (lezer.teken().unicode()) {
    case u'A': return volgend == u'5' || volgend == u'9';
    case u'N': return volgend == u'2' || volgend == u'3' || volgend == u'5';
    case u'B':
    case u'F':
    case u'R':
    case u'W': return true;
    default: return false;
    }
}

// The options a workbook row reads in its own way; false for the ones both roads share.
bool bWerkmapEigen(CodeLezer& lezer, const WerkmapOpties& werkmap) {
    if (!bWerkmapOptie(lezer)) {
        lezer.stap(1);  // E and the letters of the text import only
        return true;
    }
    const QChar letter = lezer.teken();
    if (letter == u'B' || letter == u'F') {
        lezer.stap(1);
        const int variant = lezer.cijfers(1);
        const int kolom = lezer.cijfers(2);
        werkmap.saldo(letter == u'B', variant, kolom);
        return true;
    }
    if (letter == u'N' && lezer.teken(1) == u'2') {
        lezer.stap(2);
        *werkmap.startTekst = lezer.tekst();
        return true;
    }
    return false;
}

// One option at the reader's position; false when the reading stops for this line.
bool bOptie(Import& imp, CodeLezer& lezer, const WerkmapOpties* werkmap) {
    if (werkmap && bWerkmapEigen(lezer, *werkmap)) return true;
    const int begin = lezer.positie();
    const QChar letter = lezer.teken();
    switch (letter.unicode()) {
    case u'A': OptieA(imp, lezer); return true;
    case u'B': {
        lezer.stap(1);
        const int variant = lezer.cijfers(1);
        const int veld = lezer.cijfers(2);
        Saldo(imp, true, variant, veld);
        return true;
    }
    case u'C': {
        lezer.stap(1);
        const int keuze = lezer.cijfers(2);
        if (keuze == 1) sStandaardDC = QStringLiteral("C");
        if (keuze == 2) sStandaardDC = QStringLiteral("D");
        if (keuze == 3) {
            const int ff = lezer.cijfers(2);
            const QString tekst = lezer.tekst();
            iSplitsRegel(imp.sRegel, true, imp.sScheiding);
            const QString& veld = ff >= 0 && ff <= iLaatsteVeld ? sVelden[ff] : QString();
            if (!Tekst::bGelijk(veld, tekst)) {
                lezer.zet(begin);
                return false;
            }
        }
        return true;
    }
    case u'E': lezer.stap(1); imp.bE = true; return true;
    case u'F': lezer.stap(1); Eindsaldo(imp, lezer); return true;
    case u'I': {
        lezer.stap(1);
        const QString kop = lezer.tekens(4);
        imp.sI = kop + lezer.tekens(std::max(iGetal(kop.mid(2)), 0));
        return true;
    }
    case u'K': OptieK(imp, lezer); return true;
    case u'M': {
        lezer.stap(1);
        VeldTekst vt;
        vt.iVeld = lezer.cijfers(2);
        vt.bVoor = lezer.tekens(1) == u"B";
        vt.sTekst = lezer.tekst();
        imp.veldTeksten.push_back(vt);
        return true;
    }
    case u'N': OptieN(imp, lezer); return true;
    case u'Q': OptieQ(imp, lezer); return true;
    case u'R':
        if (lezer.teken(1) == u'R') {
            lezer.stap(2);
            imp.iEersteDataRegel = lezer.cijfers(2);
        } else {
            lezer.stap(1);
            imp.iEersteDataRegel = lezer.cijfers(1);
        }
        return true;
    case u'S': {
        lezer.stap(1);
        const QString c = lezer.tekens(1);
        imp.sScheiding = c == u"*" ? sScheidingsteken : c;
        return true;
    }
    case u'T': OptieT(imp, lezer); return true;
    case u'U':
        lezer.stap(1);
        imp.sRegel = sRegels[imp.iEersteDataRegel];
        return true;
    case u'V': lezer.stap(1); sValuta = lezer.tekens(3); return true;
    case u'W': {
        lezer.stap(1);
        const int regel = lezer.cijfers(3);
        // An empty line holds no balance or account: the wait goes on to the next line of the file
        // that holds something.
        bool aanDeBeurt = regel == imp.iRegelNummer;
        if (!werkmap && regel >= 1 && regel < imp.iRegelNummer) {
            aanDeBeurt = true;
            for (int k = regel; k < imp.iRegelNummer && aanDeBeurt; ++k) aanDeBeurt = bLegeRegel(sRegels[k - 1]);
        }
        if (!aanDeBeurt || bLegeRegel(imp.sRegel)) {
            lezer.zet(begin);
            return false;
        }
        return true;
    }
    case u'Y': lezer.stap(1); bSaldoIsBegin = false; return true;
    case u'Z': {
        lezer.stap(1);
        const int ff = lezer.cijfers(2);
        sAfschriftNrBestand = veldVanRegel(imp, ff);
        return true;
    }
    default:
        // No option has this letter: step over it so that the reading goes on.
        Log(Melding::sTekst(1007, {{u"[OPTIE]", letter}, {u"[POSITIE]", QString::number(begin)}, {u"[CODE]", imp.sHuidigeCode}}));
        lezer.stap(1);
        return true;
    }
}

}  // namespace

void VraagRekening() {
    QString rekening = sBankrekening;
    QString valuta = sValuta;
    if (!host().askAccount(rekening, valuta)) return;
    rekening.remove(u'\r');
    rekening.remove(u'\n');
    sBankrekening = rekening.trimmed();
    sValuta = valuta;
}

void LeesOpties(Import& imp, const WerkmapOpties* werkmap) {
    CodeLezer lezer(imp.sHuidigeCode, imp.iCodePositie);
    while (!lezer.voorbijEinde()) {
        if (!bOptie(imp, lezer, werkmap)) return;
        Meegeven(imp);
    }
}

}  // namespace Conversie::importengine
