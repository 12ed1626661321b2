#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The choice, during one import, of the description and reference columns of the running column
// layout (sGegevens): one row per position whose code begins with "O" or "H", with three boxes.
namespace Conversie {

struct OmschrijvingRij {
    int iPositie = 0;      // column position from 1: characters 2i-1 and 2i of the layout
    bool bGebruik = true;  // the column is used
    bool bLaag = false;    // low priority: "O2"
    bool bEref = false;    // end-to-end reference: "H1"
    QString sVoorbeeld;    // the column's text in the sample line
};

// The rows for a layout, in position order; a single character left at the end is no position.
// Sample texts are left empty.
std::vector<OmschrijvingRij> OmschrijvingRijen(const QString& gegevens);
// Splits element 0 of sRegels (the sample line) and puts each row's field into its sample text;
// a position beyond the line's last field shows the empty text.
void VulVoorbeelden(std::vector<OmschrijvingRij>& rijen);
// The same from the fields of a sample row given as they are (a workbook row).
void VulVoorbeelden(std::vector<OmschrijvingRij>& rijen, const QStringList& velden);
// Brings the boxes of one row into line after a change: without the use box no other box; the
// low-priority box wins over the reference box.
void RegelVakjes(OmschrijvingRij& rij);
// The code of a row: "**", "O2", "H1" or "O1".
QString sOmschrijvingCode(const OmschrijvingRij& rij);
// The layout with every row's code written at its position; other characters stay.
QString SchrijfOmschrijvingen(const QString& gegevens, const std::vector<OmschrijvingRij>& rijen);

}  // namespace Conversie
