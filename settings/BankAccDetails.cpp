/*
 * Saves, reads and deletes bank accounts in table Bankrekening, using the account number in the
 * field Bankrekening as the key. A caller fills that field before ADDBank, GETBank or DELBank; the
 * other fields are what ADDBank writes and GETBank reads back. The reading code allows for several
 * rows with one account number and then takes the row with the lowest rowid. Every operation opens
 * its own connection and turns an SqlError from its statements into false.
 */
#include "settings/BankAccDetails.h"

#include "settings/SettingsDatabase.h"

using Conversie::OpenDatabase;

bool BankAccDetails::ADDBank() {
    SqlDb db = OpenDatabase();
    if (!db) return false;
    try {
        SqlTransaction transactie(db);
        // Removes every row of this account, duplicates included, so that the insert below leaves
        // just one.
        db.prepare("DELETE FROM Bankrekening WHERE Bankrekening = ?").bind(1, Bankrekening).run();
        // With an empty account number only the delete takes effect: no row is added and the
        // result is still true.
        if (!Bankrekening.isEmpty()) {
            db.prepare("INSERT INTO Bankrekening (Bankrekening, Saldo, Opties, Begindatum, Einddatum, Valuta) "
                       "VALUES (?, ?, ?, ?, ?, ?)")
                .bind(1, Bankrekening)
                .bind(2, Saldo)
                .bind(3, Opties)
                .bind(4, Begindatum)
                .bind(5, Einddatum)
                .bind(6, Valuta)
                .run();
        }
        transactie.commit();
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

// True means that the query worked, not that the account exists: for an unknown number it returns
// true with bStatus false. Bankrekening itself is not emptied, because it is the search key.
bool BankAccDetails::GETBank() {
    bStatus = false;
    Opties.clear();
    Saldo = 0.0;
    Begindatum.clear();
    Einddatum.clear();
    Valuta.clear();
    SqlDb db = OpenDatabase();
    if (!db) return false;
    try {
        SqlStatement q = db.prepare(
            "SELECT Begindatum, Einddatum, Opties, Valuta, Saldo FROM Bankrekening WHERE Bankrekening = ? "
            "ORDER BY rowid LIMIT 1");
        q.bind(1, Bankrekening);
        if (q.next()) {
            Begindatum = q.text(0);
            Einddatum = q.text(1);
            Opties = q.text(2);
            Valuta = q.text(3);
            Saldo = q.real(4);
            bStatus = true;
        }
        return true;
    } catch (const SqlError&) {
        bStatus = false;
        return false;
    }
}

bool BankAccDetails::GETlists() {
    SqlDb db = OpenDatabase();
    if (!db) return false;
    try {
        // Collects the first column of a query. An SqlError passes through to the catch of
        // GETlists.
        auto lijst = [&](const char* sql) {
            QStringList uit;
            SqlStatement q = db.prepare(sql);
            while (q.next()) uit << q.text(0);
            return uit;
        };
        // Grouping with MIN(rowid) gives each value once, in order of first appearance: EUR, USD,
        // EUR becomes EUR, USD. Each member list is replaced only after its own query has
        // finished.
        QStringList rekeningen = lijst("SELECT Bankrekening FROM Bankrekening GROUP BY Bankrekening ORDER BY MIN(rowid)");
        Lijstbankrekeningen = std::move(rekeningen);
        QStringList valutas = lijst("SELECT Valuta FROM Bankrekening GROUP BY Valuta ORDER BY MIN(rowid)");
        LijstValutas = std::move(valutas);
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

bool BankAccDetails::DELBank() {
    SqlDb db = OpenDatabase();
    if (!db) return false;
    try {
        // Deleting a number that is not stored removes nothing and also counts as success.
        db.prepare("DELETE FROM Bankrekening WHERE Bankrekening = ?").bind(1, Bankrekening).run();
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

bool LeesRekeningOverzicht(RekeningOverzicht& uit) {
    SqlDb db = OpenDatabase();
    if (!db) return false;
    try {
        RekeningOverzicht gelezen;
        // The subquery picks the lowest rowid per account: with rows 1 = A, 2 = B and 3 = A, rows
        // 1 and 2 are read.
        SqlStatement q = db.prepare(
            "SELECT Bankrekening, Saldo, Opties, Begindatum, Einddatum, Valuta FROM Bankrekening "
            "WHERE rowid IN (SELECT MIN(rowid) FROM Bankrekening GROUP BY Bankrekening) ORDER BY rowid");
        while (q.next()) {
            BankAccDetails r;
            r.Bankrekening = q.text(0);
            r.Saldo = q.real(1);
            r.Opties = q.text(2);
            r.Begindatum = q.text(3);
            r.Einddatum = q.text(4);
            r.Valuta = q.text(5);
            r.bStatus = true;
            gelezen.rekeningen.push_back(std::move(r));
        }
        SqlStatement v = db.prepare("SELECT Valuta FROM Bankrekening GROUP BY Valuta ORDER BY MIN(rowid)");
        while (v.next()) gelezen.valutas << v.text(0);
        // Everything is gathered in a local first and handed over at the end, so an error halfway
        // leaves `uit` untouched.
        uit = std::move(gelezen);
        return true;
    } catch (const SqlError&) {
        return false;
    }
}
