#pragma once

#include <QString>

// Dutch IBANs as plain text (ISO 13616 check digits, ISO 7064 MOD 97-10).
namespace Conversie {

QString sIBANnaarRekeningnr(const QString& rekening);
int iModGrootGetal(const QString& cijfers, int deler);
QString sMaakNLIBAN(const QString& bankcode, const QString& rekeningnummer);
QString sLettersNaarCijfers(const QString& tekst);

}  // namespace Conversie
