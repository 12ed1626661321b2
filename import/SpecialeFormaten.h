#pragma once

#include <QStringList>

// Pre-processors of special input formats that rewrite the input lines.
namespace SpecialeFormaten {

// Order settlement report: per order one order, commission and payment line. Sets iAantalRegels.
QStringList BundelOrderAfrekening(const QStringList& regels);
// Joins continuation lines (empty first field) to their record line as one extra quoted field.
void VoegVervolgregelsSamen();

}  // namespace SpecialeFormaten
