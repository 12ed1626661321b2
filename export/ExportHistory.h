#pragma once

#include <QString>

// What was sent to which account, so that sending the same period again is noticed.
namespace Conversie {

// The last booking date (yymmdd) of what was sent before to this account of this administration
// of this service; "" when nothing was sent or it cannot be read.
QString sVerzondenTotEnMet(const QString& sAPItype, const QString& sAdminID, const QString& sRekID);

// True when a statement from sEersteDatum (yymmdd) starts on or before what was sent already.
bool bAlVerzonden(const QString& sAPItype, const QString& sAdminID, const QString& sRekID, const QString& sEersteDatum,
                  QString* sTotEnMet = nullptr);

// Records that the period sEersteDatum..sLaatsteDatum was sent; a later period than the one stored
// replaces it, an earlier one leaves it. False when it could not be stored.
bool BewaarVerzondenPeriode(const QString& sAPItype, const QString& sAdminID, const QString& sRekID,
                            const QString& sEersteDatum, const QString& sLaatsteDatum);

}  // namespace Conversie
