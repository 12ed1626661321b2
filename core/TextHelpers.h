#pragma once

#include <QString>

// Small text and reference helpers shared by the importers and the writers.
namespace Conversie {

QString sHerhaal(const QString& tekst, qint64 aantal);
QString sAlleenASCII(const QString& tekst);
QString sFilterOmschrijving(const QString& omschrijving);
QString sAlleenLeesbaar(const QString& tekst);
int iTelVoorkomens(const QString& tekst, const QString& deel);
bool bIsDDMMdatum(const QString& tekst);
QString sNormaliseerEOL(const QString& tekst);
QString sMaakReferentie(const QString& prefix, int lengte, qint64 nummer);
QString sZoekBIC(const QString& iban);

}  // namespace Conversie
