#pragma once

#include "core/Geld.h"
#include "core/Rij.h"
#include "import/LeesBankbestand.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The phases of one run of LeesBankbestand and the values they share. Only the import layer uses
// this header.
namespace Conversie::importengine {

// What became of one line (or workbook row): booked as row `iRij`, skipped by the rule `sReden`
// (an option letter, "R" for a heading, "nul" for a zero amount, ...), named in the end-of-import
// report with the text of message `iMelding` (0: a bad booking date, the report's first cause) and
// the reason `sReden`, or logged by a report of its own (nothing in the list of rows with
// mistakes). The line handlers return it; Neem acts on it. A stop is no outcome: Stop throws.
struct Regeluitkomst {
    enum class Soort { Overgeslagen, Geboekt, Genoemd, Gelogd };
    Soort soort = Soort::Overgeslagen;
    const char* sReden = "";
    int iRij = 0;
    int iMelding = 0;
};
Regeluitkomst Geboekt(int rij);
Regeluitkomst Overgeslagen(const char* regel);
Regeluitkomst Genoemd(int melding, const char* reden);
Regeluitkomst Gelogd(const char* reden);

// Thrown by Stop and caught once, at the top of the import: nothing after it runs, and the import
// ends as failed.
struct ImportGestopt {};

// What the recognition made of the file (Import::iHerkenStatus).
inline constexpr int kNietHerkend = 0;
inline constexpr int kIndelingBekend = 100;  // a bank definition's layout
inline constexpr int kOudeIndeling = 3;      // the old sixteen-field layout

// A text that option M puts before (B) or after a field of every row.
struct VeldTekst {
    int iVeld = 0;
    bool bVoor = false;
    QString sTekst;
};

// One import. Every run starts from these values.
struct Import {
    // Line loop.
    int iHerkenStatus = kNietHerkend;
    int iRegel = 0;         // index in sRegels of the next line to take
    int iRegelNummer = 0;   // lines taken so far; 1 while the first line is handled
    bool bSlot = false;     // every line is taken: the close is running
    QString sRegel;
    QString sLaatsteRegel;  // the last line taken, as taken
    int iAantalScheidingen = 0;
    // The separator count of the line is still to be made: only for a line that is not split.
    bool bTellingUitgesteld = false;
    int iKolommenEersteRegel = 0;
    std::vector<RegelAfloop> afloop;
    // The rows the current line made so far (booked, tax, cost, fee and total rows), in table order;
    // RijenGekeurd appends them to the table or leaves them out.
    std::vector<Rij> rijen;
    ImportTelling telling;
    QSet<QString> gedeeldeTeksten;  // short texts of the rows so far (dates, codes, counter accounts)
    int iMeegegeven = 0;

    // What was recognised.
    QString sHuidigeCode;
    QString sHuidigeBanknaam;
    QString sKopregelCompact;  // the first line without double quotes and blanks

    // PayPal path (filled by its own phases).
    bool bPaypal = false;
    bool bPaypalQuotes = false;  // the header ends with a quote, as every whole line of the export
    bool bTotaalKosten = false, bTotaalOntvangsten = false, bTotaalReservering = false, bTotaalValuta = false;
    Decimaal dTotaalKosten, dTotaalOntvangsten, dTotaalReservering, dTotaalValuta;
    bool bGeenKostenKolom = false;  // the layout has no fee column
    bool bOplopend = false;         // oldest row first
    bool bSaldoGenomen = false;     // the first counted row gave the statement balance
    bool bExtraRij = false;         // the last row written is a fee or total row
    int iGeboekteRij = 0;           // row of the line just counted; 0 when it went into a total
    QString sVorigSaldo;
    QString sHuidigeMaand;  // "20" + yymm of the rows being totalled
    QString sVorigeDatum;

    // Processing options.
    int iCodePositie = 1;
    bool bAlleenLeesbaar = false;
    int iEersteDataRegel = 0;
    bool bKopGezien = false;  // the heading is behind: a line booked or named, or one that looked like a heading
    QString sRekeningDeel;
    bool bRekeningIngevoerd = false;
    QString sA6, sA7;
    bool bA8 = false;  // set by A8 and A9
    int iA9Rol = -1;
    bool bAM = false;
    int iAMVeld = 0;
    QString sAMWaarde;
    QString sN1, sN3;
    QString sI;  // field (2 digits), length (2 digits) and text of option I, as written
    bool bE = false;
    QString sScheiding;  // option S
    bool bAS = false;
    QString sASType;
    std::vector<VeldTekst> veldTeksten;  // option M, in Code order

    // Type codes (special format Q01).
    QString sTypeDebet;
    QString sTypeCredit = QStringLiteral("/");

    // Costs.
    bool bBrutering = true;  // off by K1
    int iKostenFactor = 1;   // -1 by K3
    bool bK2 = false, bK4 = false, bK5 = false, bK6 = false;
    int iKostenVolgnummer = 0;

    // Close.
    bool bFouteRegel = false;     // a row with a bad booking date
    bool bOnleesbareRegel = false;  // a data line whose amount or date did not read
    // The shape of the file's whole data lines (counted once, when first needed): their last field
    // index, and the index in sRegels of the first line of that count (the heading, when it has it);
    // -1 while there is none.
    int iVormVelden = -1;
    int iVormEersteRegel = -1;
    bool bVormGeteld = false;
    // The separator most lines of the file start with (counted once, when needed): a line that
    // holds it is split by it, also when another candidate (a tab inside a field) comes first.
    QString sBestandScheiding;
    bool bScheidingGeteld = false;
    // The own account the rows named first: without blanks and case-folded, and as written.
    QString sRijRekening;
    QString sRijRekeningTekst;
    // The currency the rows named first, where the layout reads one per row.
    QString sRijValuta;
    bool bRekeningVanRijen = false;  // the statement's own account is the one the rows name
    QString sFouteRegels;
    // Writes the entry of a named line into sFouteRegels (melding 0 for a bad booking date); unset,
    // the text import's own form: "Regel <number> <text>: <line> [ENDROW] ".
    void (*noemFouteRegel)(Import& imp, int melding) = nullptr;
    bool bGeenTransacties = false;
    Decimaal dLopendTotaal;
    // Data lines the layout's row selection (A6, A7, I) left out: rows the file marks as not yet
    // booked or not completed. The report at the close counts them.
    int iBuitenSelectie = 0;

    // Where the balance option read its balance: the line (0: none, or no line of the file), the
    // option ('B' or 'F'), its variant and field. The close checks the file's direction with it.
    struct Saldobron {
        int iRegel = 0;
        char cOptie = 0;
        int iVariant = 0;
        int iVeld = 0;
    };
    Saldobron saldobron;
};

// Acts on what became of the current line, the one place that does: a named line goes into the
// end-of-import report, and the line is counted by its outcome (ImportTelling, RegelAfloop). At the
// close (bSlot) a named outcome is reported and nothing is counted.
void Neem(Import& imp, const Regeluitkomst& uitkomst);

// Whether a line holds nothing but blanks and control characters: no data line at all.
bool bLegeRegel(QStringView regel);
// The separator that splits the data lines of the file: option S, or the file's own (see
// Import::sBestandScheiding) when the line holds it, else "" (the splitter chooses).
QString sDataScheiding(Import& imp, const QString& regel);
// Whether the current line, split already into `velden` + 1 fields, is not a whole data line: it
// holds something, and it ends inside a quoted field, has another number of fields (fewer or
// more) than the file's whole data lines, or a booking date of two quoted parts (glued to the next
// line right after its quoted date). That shape is the field count most data lines of the file
// have among those that reach the last field the layout reads; the heading and the lines before it
// do not outvote them, and a single line cut short of the heading's columns is never the shape.
bool bAfgebroken(Import& imp, int velden);
// Whether the current line comes before the first line of the file's shape: a heading or a
// preamble line rather than a data line, unless it still reads as a transaction.
bool bVoorDataRegels(Import& imp);

// Lets the platform run now and then (every few hundred calls); never re-enters the engine.
void Meegeven(Import& imp);
// Ends the import as failed, after the caller gave its message: throws ImportGestopt. The line is
// not counted, no closing step runs, and the table is emptied.
[[noreturn]] void Stop(Import& imp);
// What the top of an import does with a stop: no row, no success.
void NaStop();
// A new, empty row of the current line, placed after the rows it made so far (imp.rijen), for the
// line to fill; a row the line does not keep it removes from there again. When the table has no
// room for it beside those rows, the import stops (Stop) with a message naming the line at which
// reading stopped, or the close.
Rij& NieuweRij(Import& imp);
// The table number the next row of the line will have.
int iVolgendeRij(const Import& imp);
// Nothing when the row is one every writer takes (Conversie::rijfout); else the outcome that names
// the line with what does not read.
std::optional<Regeluitkomst> NietSchrijfbaar(const Rij& rij);
// The one place that adds the rows of a line to the table. When every row the line made (imp.rijen:
// its booked row and its cost, fee, tax and total rows) passes the writers' row check, they are
// appended and the outcome stays; otherwise none is, and the line is named with the first fault,
// unless its outcome named or logged it already. imp.rijen is empty afterwards.
Regeluitkomst RijenGekeurd(Import& imp, const Regeluitkomst& uitkomst);
// Nothing when every money field beside the amount that the line's reads met holds an amount
// (sGeenBedragVeld is empty); else the rows of the line are left out and the line is named.
std::optional<Regeluitkomst> GeenBedragVeld(Import& imp);
// An interface text, or the given text while the language table has none.
QString sTaal(const QString& tekst, const char16_t* reserve);
// A whole number from the leading digits of a text ("" and non-digits give 0).
int iGetal(QStringView tekst);
// What the column split of a line leaves besides the column texts: the separator count (also in
// iLaatsteVeld) and the separator (sScheidingsteken).
int iTelScheidingen(const QString& regel);
// Writes one error-log line and marks the log for the error window.
void Log(const QString& tekst);

// Recognition by the active bank definitions, then the test for the old sixteen-field layout.
void HerkenBankdefinitie(Import& imp);
bool bRegelVoldoet(const QString& herkenning, int iKolommenEersteRegel);
void TestOudeIndeling(Import& imp);
Regeluitkomst VerwerkOudeIndeling(Import& imp);
// The steps after a recognition: progress label and empty table; the description window.
void MeldHerkend(Import& imp);
// The description window, when the user asked for it; `voorbeeld` holds the fields of the first row
// of a workbook (a text import leaves it empty: the window splits the first line itself).
void ToonOmschrijvingVenster(const QStringList& voorbeeld = {});
// B of a recognition rule: the field begins with the text, the first "/" of the text standing for
// any one character; characters outside ASCII are left out on both sides, after the field is cut
// to the stored length.
bool bBegintMetPatroon(const QString& veld, const QString& opgeslagen, int lengte);
// Batch mode: gives the column sBatchErefcol the end-to-end reference token. A value that is no
// column of the layout is ignored with an error-log line.
void PasErefcolToe();

// What a workbook row reads in its own way: the balances of B and F come from a cell of the row, and
// N2 keeps its text for the row filter. The options a workbook does not know are stepped over.
struct WerkmapOpties {
    std::function<void(bool begin, int variant, int kolom)> saldo;
    QString* startTekst = nullptr;
};
// The processing options, from iCodePositie on, for the current line, or with `werkmap` for the
// current workbook row.
void LeesOpties(Import& imp, const WerkmapOpties* werkmap = nullptr);
// A5: the own account: the batch value, or the account window (with a message and false when it
// gives none).
bool bEigenRekening(Import& imp);
// A balance found after the line's own transaction, with that amount taken out of it (role 4
// without its sign, added for a debit and subtracted for a credit), in number form.
QString sZonderEigenBedrag(const Decimaal& saldo);
// A balance field as option B (`begin`) or F of `variant` cleans it, before the running-balance
// step: its thousands blanks taken out first, as an amount's are. An empty text for a variant that
// has no cleaning.
QString sGeschoondSaldo(bool begin, int variant, const QString& veld);
// The value of a cleaned balance field in cents, before the running-balance step; none when the
// field holds no digit.
std::optional<qint64> iSaldoWaarde(bool begin, int variant, const QString& geschoond);
// Whether a cleaned balance field reads as an amount: a sign, digits and decimals, with at most a
// currency in front or behind; a field without a digit is no amount either.
bool bSaldoLeesbaar(const QString& geschoond);
// At the close, for a balance option that read a data line at or before the first booked one: the
// statement opens at the balance before the oldest booked row, whichever way the lines run and
// whatever the first and last lines hold, and sSaldo is set to that opening (bSaldoIsBegin) or to
// the opening plus the rows. `stand` gives the balance a line (by its number) carries in cents,
// before the running-balance step, or none. Every data line with a balance is a point of the chain;
// one whose own rows are not booked (named, left out, zero) starts it again. The direction is the
// one in which the chain holds, else that of the booking dates, else the definition's reading. A
// column zero or empty on every line gives no balance. A chain that holds in neither direction, and
// a closing of the file's own that differs from the opening plus the rows, are reported with the
// field (`werkmap`: the column) of the balance.
void SaldoVanBestandseinde(Import& imp, const std::function<std::optional<qint64>(int regel)>& stand, bool werkmap);
// The account window: own account and currency, kept as they were when it is closed unanswered.
void VraagRekening();
// The data-line selection: nothing when the current line is to become a row, else what became of it.
std::optional<Regeluitkomst> GeenDataRegel(Import& imp);
// Line to transaction, description clean-up, taxes and costs.
Regeluitkomst MaakTransactie(Import& imp);
// A row from the fields of the current line, `bedrag` being its amount field (role 4): dates,
// amount, sign, currency, name, code, description (cleaned), reference, counter-account, own
// account; an empty costs marker. A row naming a second own account, or the
// first own account in the form of an IBAN that does not hold, stops the import (Stop) with a
// message; false, for the caller to name the row, when a later row's own account is such an IBAN.
bool bVulTransactie(Import& imp, Rij& rij, const QString& bedrag);
// The same with the value of `bedrag` (Geld::wTabelbedrag) read already.
bool bVulTransactie(Import& imp, Rij& rij, const QString& bedrag, const Decimaal& waarde);
// The own account a row names (`rekening`): the statement's while it has none. A second own account
// stops the import (Stop) with a message naming both; so does a first one in the form of an IBAN
// that does not hold (bIbanToets). False when a later row's account is such an IBAN: the caller
// names the row.
bool bNeemEigenRekening(Import& imp, const QString& rekening, bool bIbanToets = true);
// The costs of the current line as a row of their own after the last row the line made, or in its
// place when its amount is zero.
void Kosten(Import& imp);
// Whether the text contains one of the "|"-separated stop texts.
bool bBevatStoptekst(const QString& regel, const QString& stopteksten);
// A description without the row's name and counter-account, as the clean-up switches ask.
QString sZonderNaamEnTegenrekening(QString oms, const QString& naam, const QString& tegrek);
// End of the import and the error reports.
void SluitAf(Import& imp);
// First and last date from rows 1 and iAantalTransacties; with rows, dTotaal and bImportGelukt.
void BepaalDatumsEnTotaal(Import& imp);
// The pieces of the end-of-import reports that both importers write.
// The five lines about rows that were left out: with a wrong date, or (bOnleesbaar) unreadable.
void SchrijfDatumFoutKop(bool bOnleesbaar = false);
QString sBankregel(QString& banknaam);    // an empty name becomes "ONBEKEND"
QString sHerkencodeMetFouten();           // label of the layout line after rows with mistakes
QString sHerkencodeZonderTransacties();   // label of the layout line without transactions
QString sKolomregel(int kolommen);

// One import at a time: bVrij is false while another import runs.
struct ImportBezig {
    ImportBezig();
    ~ImportBezig();
    ImportBezig(const ImportBezig&) = delete;
    ImportBezig& operator=(const ImportBezig&) = delete;
    const bool bVrij;
};

// Plug-in places of the PayPal and payment-provider roads, run on the first line and for every
// line of a PayPal export. The close writes the last total rows: false when one has a bad date.
void HerkenPaypalKop(Import& imp);
Regeluitkomst VerwerkPaypalRegel(Import& imp);
bool bSluitPaypalAf(Import& imp);

// The header texts that make a PayPal export, with its language ("NL", "EN", "DE", "FR", "PL"); bAscii:
// looked for in the header without its characters from code 128 on. For docs/banks.md.
struct PaypalKoptekst {
    QString sTaal;
    QString sTekst;
    bool bAscii;
};
std::vector<PaypalKoptekst> PaypalKoppen();

void HerkenBetaalprovider(Import& imp);
// Special format nn of option Q (two characters). Returns false for a number that names no format.
bool bSpeciaalFormaat(Import& imp, const QString& nummer);

}  // namespace Conversie::importengine

namespace Conversie {
// What LaatsteImportTelling and LaatsteRegelAfloop give after an import that is not LeesBankbestand.
void ZetLaatsteImport(importengine::Import& imp);
}
