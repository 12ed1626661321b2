#pragma once

#include "core/Meldingen.h"

#include <QString>
#include <QStringView>

namespace platform {
struct HttpResponse;
}

// Why a request to a service brought no answer that counts, as the value `naam` of a message: in the
// interface language, and in Dutch and English for the two halves in batch mode.
Melding::Waarde wVerbindingsreden(QStringView naam, const platform::HttpResponse& antwoord);

// "No connection with `dienst`: <reason>" as a message.
QString sVerbindingsfout(const QString& dienst, const platform::HttpResponse& antwoord);
