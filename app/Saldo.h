#pragma once

#include <QString>

namespace Kastrel {

// A balance text (decimal comma, "-" in front when negative) as cents: the first "," is read as the
// decimal point and the leading number taken, rounded to the cent.
qint64 iCentenUitSaldo(const QString& saldo);
// Cents as a balance text: two decimals, a decimal comma, "-" only when negative.
QString sSaldoUitCenten(qint64 centen);
// A signed total held as a double (summed exactly by the import) in cents.
qint64 iCentenUitTotaal(double totaal);

}  // namespace Kastrel
