#pragma once

#include "core/Meldingen.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform {
struct HttpResponse;
}

// Why a request to a service brought no answer that counts, as the value `naam` of a message: in the
// interface language, and in Dutch and English for the two halves in batch mode. What the answer
// brought (an address, the network library's text) goes in short, with `geheimen` masked
// (sAdresInMelding).
Melding::Waarde wVerbindingsreden(QStringView naam, const platform::HttpResponse& antwoord,
                                  const QStringList& geheimen = {});

// "No connection with `dienst`: <reason>" as a message.
QString sVerbindingsfout(const QString& dienst, const platform::HttpResponse& antwoord, const QStringList& geheimen = {});
