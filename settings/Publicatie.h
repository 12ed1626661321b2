#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class SqlDb;

// Publishing the statement files of a run. While a Publicatie lives, a writer writes each file
// completely under a pending name beside its target; the settings session records the pending files
// in the transaction it commits, and publiceer() then renames them to their targets. A run that ends
// without publishing leaves no target behind. The pending names are also noted in "kastrel.journal"
// beside the settings database before a file is made, so that a start after a crash can finish
// what was committed and remove the rest (VoltooiPublicaties).
namespace Conversie {

// The steps of publishing that a test may stop or fail.
enum class PublicatieStap { VoorCommit, Commit, VoorHernoemen };
// A hook called at each step; false fails the step. Without one every step goes on.
void ZetPublicatieStoring(bool (*storing)(PublicatieStap));
bool bStapGaatDoor(PublicatieStap stap);

class Publicatie {
public:
    // Starts a publication beside the settings database; inactive when no database is set.
    Publicatie();
    // Removes the pending files that were not published.
    ~Publicatie();
    Publicatie(const Publicatie&) = delete;
    Publicatie& operator=(const Publicatie&) = delete;

    // After the settings commit: renames every pending file to its target and syncs its folder.
    // False, with one reason per file in `fouten`, for files that stay pending for the next start.
    bool publiceer(QStringList* fouten = nullptr);
    // Removes the pending files: the run publishes nothing.
    void verwerp();
    // The targets of the complete pending files, in the order they were written.
    QStringList doelen() const;
};

// During a publication: a new pending name beside `doel`, noted before the file is made. "" without
// a publication; "" with the reason in `fout` when it cannot be noted.
QString sWachtendPad(const QString& doel, QString* fout, bool* actief);
// The pending file is complete and synced: the next commit records it.
void WachtendKlaar(const QString& wachtend);
// A pending file given up: removed and forgotten.
void WachtendWeg(const QString& wachtend);

// Records the complete pending files in the transaction open on `db` (the session's commit).
// Throws SqlError.
void NoteerWachtend(SqlDb& db);
bool bHeeftWachtend();

// At start, with the settings folder locked and the database open: renames the pending files that
// the last run committed and removes those it did not. False, with one line per file that could not
// be finished in `fouten`.
bool VoltooiPublicaties(QStringList* fouten);

}  // namespace Conversie
