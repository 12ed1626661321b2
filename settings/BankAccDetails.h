#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One stored own bank account (table Bankrekening).
class BankAccDetails {
public:
    virtual ~BankAccDetails() = default;

    QString Bankrekening;
    QString Opties;
    double Saldo = 0.0;
    QString Begindatum;
    QString Einddatum;
    QString Valuta;
    QStringList Lijstbankrekeningen;
    QStringList LijstValutas;
    bool bStatus = false;

    // Each returns false when the database could not be used; nothing is then changed on disk.
    // Replaces the account's rows by one row with these values, all or nothing.
    virtual bool ADDBank();
    // Reads the account: bStatus tells whether it is stored. The fields are emptied first, so a
    // failed read never leaves the values of an earlier account.
    virtual bool GETBank();
    virtual bool GETlists();
    virtual bool DELBank();
};

// Every stored account once, in the order in which it was first stored, each with the values of its
// first row (as GETBank reads them), and the stored currencies as GETlists gives them.
struct RekeningOverzicht {
    std::vector<BankAccDetails> rekeningen;
    QStringList valutas;
};
// Reads the overview on one connection; false, with `uit` unchanged, when the database could not
// be used.
bool LeesRekeningOverzicht(RekeningOverzicht& uit);
