#pragma once

#include "export/BankStatementLine.h"
#include "export/TextMap.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The JSON that goes to and comes from Moneybird.

// The body of a new financial statement: reference, account and one mutation per line under the
// keys "1", "2", ... in list order; every value a string, the contra members only when not empty.
// Members are written in this order, so the service reads the lines in list order.
QByteArray sFinancialStatementJson(const QString& sReferentie, const QString& sRekeningID,
                                   const QList<BankStatementLine>& regels);

// A listing answer: for each object of a top-level array, `waardeVeld` stored under "id" (as digit
// text, see bLeesIdTekst). An answer that is JSON but no array lists nothing. False, with the reason
// in `fout` and `uit` as it was, when the answer is not JSON or an id cannot be read exactly.
bool LeesMoneybirdLijst(const QByteArray& body, const QString& waardeVeld, TextMap& uit, QString& fout);

// A JSON string literal, quotes included.
QByteArray sJsonTekst(const QString& tekst);
