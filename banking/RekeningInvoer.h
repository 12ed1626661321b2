#pragma once

#include "core/Dataset.h"

#include <QString>
#include <QStringList>

#include <memory>

// What the account window and the list of stored accounts compute: the checks of a typed own
// account and currency, the rows of the currency box, the balance as shown.
namespace Rekeninginvoer {

// The account as stored: blanks removed at both ends, then every CR and LF wherever it stands.
QString sSchoneRekening(const QString& rekening);
// The currency as stored: blanks removed at both ends, in capitals.
QString sSchoneValuta(const QString& valuta);
// An account counts when more than two characters remain after cleaning; a currency when it is
// three letters A to Z after cleaning.
bool bRekeningGeldig(const QString& rekening);
bool bValutaGeldig(const QString& valuta);

// The rows the currency box starts with.
const QStringList& VasteValutas();
// The rows of the currency box: the fixed ones first, then every stored currency that is not
// among the rows yet (letter case ignored), in the order given.
QStringList ValutaKeuzes(const QStringList& opgeslagen);

// The table of the currency pick list: columns "ISOCODE" (code) and "Valuta" (text), one row per
// ISO currency of the reference data, every cell with the pick list's leading blank.
std::shared_ptr<Dataset> ValutaKeuzelijst();

// A stored balance as the list shows it: a minus sign only for a value below zero once rounded to
// cents, at least one digit, a decimal comma and two decimals, no thousands separator.
QString sSaldoTekst(double saldo);

}  // namespace Rekeninginvoer
