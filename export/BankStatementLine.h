#pragma once

#include <QList>
#include <QString>

// The longest start of a text whose UTF-8 form fits in `bytes`, cut between characters (never
// inside one, never between the halves of a surrogate pair).
QString sKnipUtf8(const QString& tekst, qsizetype bytes);

// A text field of a fixed number of UTF-8 bytes: a longer text keeps the start that fits.
template <qsizetype Bytes>
class FixedText {
public:
    FixedText() = default;
    FixedText(const QString& tekst) : tekst_(sKnipUtf8(tekst, Bytes)) {}
    FixedText& operator=(const QString& tekst) {
        tekst_ = sKnipUtf8(tekst, Bytes);
        return *this;
    }
    const QString& text() const { return tekst_; }
    operator const QString&() const { return tekst_; }
    bool isEmpty() const { return tekst_.isEmpty(); }

private:
    QString tekst_;
};

// One line of a bank statement as sent to an accounting service.
struct BankStatementLine {
    FixedText<10> sDatum;  // booking date yyyy-mm-dd
    double dBedrag = 0;    // credit positive, debit negative
    FixedText<40> sTegrek;
    FixedText<200> sOmschr;
    FixedText<100> sNaam;
};

// An amount with exactly two decimals and a decimal point, a minus sign only below zero
// ("-12.50", "1250.00", "0.00"; a negative zero is "0.00").
QString sBedragTekst(double dBedrag);

namespace Conversie {

// Row i of the transaction table as a statement line: the booking date yymmdd as 20yy-mm-dd, the
// amount its signed cents (Conversie::rijBedrag). False when the row's amount or mark is none a
// statement takes (Conversie::rijfout).
bool RegelUitTransactie(int i, BankStatementLine& regel);

// Sorts the transaction table by date, gives every row without a value date its booking date and
// turns rows 1..iAantalTransacties into lines. False, with the row in `iFoutRij`, when a row's
// amount or mark is none: then `regels` is incomplete and nothing may be sent.
bool BouwAfschriftregels(QList<BankStatementLine>& regels, int* iFoutRij = nullptr);

}  // namespace Conversie
