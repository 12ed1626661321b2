#pragma once

#include <QList>
#include <QString>

// The statement file types of the save dialog, the order in which it offers them, the name it
// proposes and the preferred type it remembers (settings EXTENTIE and BSTNSOORT).
namespace Kastrel {

struct Bestandssoort {
    int code;          // EXTENTIE code 1..7; 0 for the XML type, which has none
    QString naam;      // "MT940 bestand .sta"
    QString extensie;  // "sta"
    bool operator==(const Bestandssoort&) const = default;
};

// The types offered for the setting EXTENTIE (read as a number) and the output type: the seven
// statement types with the preferred one first, or only "XML bestand .xml" for output types 50 to 59.
QList<Bestandssoort> AangebodenBestandssoorten(const QString& extentie, int uitvoersoort);

// The dialog's filter of a type: "MT940 bestand .sta (*.sta)".
QString sBestandsfilter(const Bestandssoort& soort);

// The EXTENTIE code of a chosen file: its last three characters, upper-cased, "STA" 1 up to "SWI" 7;
// any other ending gives 1.
int iExtentieVanBestand(const QString& bestandsnaam);

// The proposed name of the output file: for BSTNSOORT 1 the account without "/" ("output" when there
// is none), for 2 the input file's name without its last four characters, else nothing.
QString sVoorgesteldeNaam(int bestandsnaamSoort, const QString& rekening, const QString& invoernaam);

}  // namespace Kastrel
