#pragma once

#include "core/Dataset.h"

#include <QString>

#include <memory>

// Texts through which windows hand values to each other: the opener fills them, the window reads
// them when it opens and leaves its answer there. sDialoogTekst and sDialoogWaarde (prompt and
// value in, "OK" and the value out) live with the import engine, which also reads them
// (import/LeesBankbestand.h).
namespace Conversie {

// The answer of the pick list and the IBAN generator: the chosen text, or kGeannuleerd.
extern QString sSelectieResultaat;
// The table the pick list shows; the opener builds it, the pick list only reads it.
extern std::shared_ptr<Dataset> dsSelectie;
// The text the editor window handed back, and whether it was closed with OK.
extern QString sEditTekst;
extern bool bEditOpgeslagen;

// sDialoogTekst after a confirmed text or date dialog.
inline const QString kBevestigd = QStringLiteral("OK");
// sSelectieResultaat of a pick that was cancelled or closed.
inline const QString kGeannuleerd = QStringLiteral("**ANUL**");

}  // namespace Conversie
