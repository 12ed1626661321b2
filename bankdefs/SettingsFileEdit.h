#pragma once

#include "bankdefs/Upgrade.h"

#include <QString>

#include <functional>
#include <optional>

namespace Upgrade {

enum class Bewerking {
    Geannuleerd,     // the editor was closed without OK: nothing changed
    Opgeslagen,      // written, read again, upgraded, and the restart notice shown
    NietGelezen,     // the file exists but cannot be read (message shown)
    NietOpgeslagen,  // the file could not be written (message shown); file and memory as they were
};

// Shows the text of an editor; the edited text when the user confirmed, nothing otherwise.
using Editor = std::function<std::optional<QString>(const QString& tekst)>;

// Editing the settings file `bestand` (UTF-8; a missing file reads as empty) in `editor`. A
// confirmed text is written back with every vertical tab turned into a carriage return and its
// line ends as CR LF, through a temporary file, so that a failed write leaves the file as it was.
// The settings are then read again from the file, the upgrade and merge run as at start-up, and
// the notice to restart the program is shown.
Bewerking BewerkInstellingenbestand(const Mappen& mappen, const QString& bestand, const Editor& editor);

inline constexpr const char* kHerstartMelding =
    "Om aanpassingen te effectueren dient u het programma af te sluiten en opnieuw te openen.";

}  // namespace Upgrade
