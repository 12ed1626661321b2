#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QAbstractItemModel;

// What the transaction list window computes on the transaction table (rows 1..iAantalTransacties):
// the texts it lists, its sum, the closing balance its OK writes, the texts it copies and the
// table-wide edits of its context menu. Amounts are added in cents, never as binary fractions.
namespace Conversie {

// The list cell clicked last (row and column from 0); both 0 at program start, kept between openings.
extern int iKlikRij;
extern int iKlikKolom;

// Columns of the list.
enum TransactieKolom {
    kKolomRekening = 0,
    kKolomBoekdatum,
    kKolomRentedatum,
    kKolomBedrag,
    kKolomDC,
    kKolomValuta,
    kKolomNaam,
    kKolomTegenrekening,
    kKolomOmschrijving,
    kTransactieKolommen
};

// "20" + yy + "-" + mm + "-" + dd of a date yymmdd (an empty date gives "20--").
QString sDatumSQL(const QString& jjmmdd);
// The text with every byte above 127 of its UTF-8 form replaced by a blank.
QString sVervangNietASCII(const QString& tekst);

// The text of list cell `kolom` for transaction i.
QString sTransactieCel(int i, int kolom);
// Gives every empty value date the booking date, in the table itself.
void VulLegeRentedatums();

// The signed sum of the rows in cents: "D" subtracts, every other mark adds. None when it would not
// fit in qint64.
std::optional<qint64> iSomCenten();
// That sum as Geld::sTekst writes it with a decimal comma, also when it does not fit in qint64.
QString sSomTekst();

// What the list writes into the closing-balance field: the balance, or why there is none (the
// opening balance is no amount, the closing one would be too large), in the interface language.
// Neither when there is nothing to write.
struct Eindsaldo {
    std::optional<QString> sSaldo;
    QString sWeigering;
};
// The OK of the list: when the list's sum differs in cents from dTotaal, dTotaal takes the sum and
// the closing balance is the opening balance, read as typed, plus that sum.
Eindsaldo NieuwEindsaldo(std::optional<qint64> somCenten, const QString& beginsaldo);
// The closing balance after a conversion: the opening balance, read as typed, plus dTotaal.
Eindsaldo EindsaldoUitTotaal(const QString& beginsaldo);

// Whether a double click on the column edits it, and whether it asks for a date.
bool bBewerkbareKolom(int kolom);
bool bDatumKolom(int kolom);
// Stores an edited cell of transaction i. A date column takes a date yyyy-mm-dd of the years 2000
// to 2099 (the years yymmdd holds) as yymmdd; the text columns take the text as it is. False, with
// nothing changed, for another column, a row outside the table or a date that is not one.
bool bZetCel(int i, int kolom, const QString& waarde);

// Every "D" becomes "C" and every other mark "D"; amounts stay.
void DraaiDebetCredit();
// Booking date and value date change places in every row.
void WisselDatums();

// Cost rows: their marker begins "KST"; "KST|p" names the row p they belong to. Each cost row not
// yet applied is subtracted (signed) from its row p, whose mark follows the sign of the result ("D"
// also for zero), and is then marked applied ("KST|p|V"), so that the costs of an import are taken
// off once, however often the command runs. A marker naming no other row of the table is skipped.
// Returns the number of cost rows applied.
int CorrigeerKostenRijen();

// Removes the rows whose description holds `filter` (letter case ignored, the text taken literally,
// an empty description holding nothing), or with `behouden` the rows whose description does not.
// One pass; the other rows keep their order, cost markers follow their rows (a cost row whose row
// went is left pointing at none), and the freed rows at the top are emptied. Returns the number removed.
int VerwijderOpOmschrijving(const QString& filter, bool behouden);

// Copies of the list as the clipboard takes them, read from the texts the model shows.
// The headings and every row, tab-separated, CR LF after each line; cells (not the headings) pass
// through sVervangNietASCII. Nothing for a list without rows.
std::optional<QString> sKopieLijst(const QAbstractItemModel& lijst);
// One cell unchanged; nothing when the cell is not in the list.
std::optional<QString> sKopieCel(const QAbstractItemModel& lijst, int rij, int kolom);
// Every cell of a row through sVervangNietASCII, each followed by a tab; nothing when the row is not in the list.
std::optional<QString> sKopieRij(const QAbstractItemModel& lijst, int rij);

}  // namespace Conversie
