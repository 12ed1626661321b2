#pragma once

#include <QString>
#include <QStringList>

// The description filter words as FILTERDESC of [Algemeen] keeps them: joined by "|".
namespace Conversie {

// The stored words in order; empty words between two bars stay. An empty value holds no word.
QStringList FilterWoorden(const QString& opgeslagen);
// The words joined for storing.
QString sFilterWaarde(const QStringList& woorden);
// A typed word as it can be stored: every "|" taken out, nothing else changed.
QString sFilterWoord(const QString& getypt);

// FILTERDESC as the settings in memory hold it, and a new value for it (written with the settings file).
QStringList LeesFilterWoorden();
bool BewaarFilterWoorden(const QStringList& woorden);

}  // namespace Conversie
