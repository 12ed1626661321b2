#pragma once

#include <QString>

namespace Conversie {

// Splits one line into sVelden (field mode) or sKolom0..18 (column mode); returns the number of
// separators, which is the index of the last field. A line with more fields than sVelden holds
// keeps fields 0..100 and is reported as a long line (see iVeldenAfgekapt).
int iSplitsRegel(const QString& regel, bool veldModus, const QString& scheidingsteken);
void ZetKolom(int veld, const QString& tekst);
QString sZonderQuotes(const QString& tekst);
// Field k (from 0) of a line as iSplitsRegel(regel, true, "") gives it, without a split of the whole
// line into sVelden: the empty text past the line's last field.
QString sVeldVanRegel(const QString& regel, int k);
QString sEnkeleSpaties(const QString& tekst);
void BewaarVoorbeeldVelden();

// Number of fields beyond field 100 that the last field-mode split could not store (0 normally).
extern int iVeldenAfgekapt;
// Whether the last split ended inside a quoted field: the line's quotes do not pair up.
extern bool bSplitsOpen;

// What iSplitsRegel would return for the line, and whether it would end inside quotes, without
// writing any field.
struct VeldTelling {
    int iLaatsteVeld = 0;
    bool bOpen = false;
};
VeldTelling TelVelden(const QString& regel, const QString& scheidingsteken);

}  // namespace Conversie

namespace Conversie {
// In lines of type "01" with field 10 filled, fields 10..12 hold what belongs in 7..9.
void VerschuifVelden01(const QString& type);
}  // namespace Conversie
