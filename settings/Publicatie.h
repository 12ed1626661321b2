#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqlDb;

// Publishing the statement files of a run. While a Publicatie lives, a writer writes each file
// completely under a pending name beside its target (".<target name>.<16 hex>.pending"); the
// settings session records the pending files in the transaction it commits, and publiceer() then
// renames them to their targets. A run that ends without publishing leaves no target behind. The
// pending names are also noted in "kastrel.journal" beside the settings database before a file is
// made, so that a start after a crash can finish what was committed and remove the rest
// (VoltooiPublicaties). Only names of that form, recorded alike in journal and database, are ever
// renamed or removed.
namespace Conversie {

// The steps of publishing that a test may stop or fail. NaCommit fails the commit after its commit
// point (as a failed sync of its folder would); Voltooien comes before each rename of a file an
// earlier run left (placing it, or keeping a superseded one under its own name).
enum class PublicatieStap { VoorCommit, Commit, NaCommit, VoorHernoemen, Voltooien };
// A hook called at each step; false fails the step. Without one every step goes on.
void ZetPublicatieStoring(bool (*storing)(PublicatieStap));
bool bStapGaatDoor(PublicatieStap stap);

// How a run's publication ended.
enum class Gepubliceerd {
    Geplaatst,       // every file is in place
    Wacht,           // committed, but a file waits under its pending name for the next start
    NietGeschreven,  // the run's work failed: nothing was committed, no file was made
    NietBewaard,     // the commit failed: no file was made
};

struct PublicatieUitslag {
    Gepubliceerd stand = Gepubliceerd::Geplaatst;
    // What the user is told, Dutch / English: a file that waits, a folder that was not synced, an
    // older statement kept under another name, the reason of a failed commit.
    QStringList meldingen;
    // An older statement to a target of the run, which the run superseded, is still not in place.
    bool ouderWacht = false;
};

// The publishing sequence of a run, for batch and window alike: opens the run's settings
// transaction and a publication, runs `werk` (writing the statement files and storing what belongs
// to them: numbers, the account), syncs the pending files' folders, commits, makes the commit
// durable and puts the files in place. When `werk` fails (false) or a folder cannot be synced,
// the transaction is rolled back and the pending files are removed: numbers and accounts stay as
// they were.
PublicatieUitslag PubliceerRun(const std::function<bool()>& werk);

class Publicatie {
public:
    // Starts a publication beside the settings database; inactive when no database is set.
    Publicatie();
    // Removes the pending files that were not published.
    ~Publicatie();
    Publicatie(const Publicatie&) = delete;
    Publicatie& operator=(const Publicatie&) = delete;

    // Syncs the folders of the complete pending files. False with the reason in `fout`.
    bool syncMappen(QString* fout) const;
    // After the settings commit: renames every pending file to its target and syncs its folder, and
    // keeps the older statements the commit superseded under names of their own. A statement the
    // start put under a target of this run is kept under its own name first; while that fails, the
    // run's file to that target waits. With `hernoemen`
    // false every file stays pending for the next start. Geplaatst or Wacht; one line per file that
    // waits, folder that was not synced or statement kept in `meldingen`.
    // `ouderWacht`: an older statement the commit superseded could not be kept under its own name.
    Gepubliceerd publiceer(QStringList* meldingen = nullptr, bool hernoemen = true, bool* ouderWacht = nullptr);
    // After a commit that reported a failure: whether the database holds the record of the complete
    // pending files all the same (a sync after the commit point can fail). No answer when the
    // database cannot be read.
    std::optional<bool> vastgelegd() const;
    // Removes the pending files: the run publishes nothing.
    void verwerp();
    // The targets of the complete pending files, in the order they were written.
    QStringList doelen() const;
};

// During a publication: a new pending name beside `doel`, noted before the file is made. "" without
// a publication; "" with the reason in `fout` when it cannot be noted.
QString sWachtendPad(const QString& doel, QString* fout, bool* actief);
// The pending file is complete and synced: the next commit records it, with the digest of the bytes
// written to it as a record notes it (Inhoudsdigest::noot; read back from the file when not given).
void WachtendKlaar(const QString& wachtend, const QString& digest = {});
// A pending file given up: removed and forgotten.
void WachtendWeg(const QString& wachtend);

// Whether `wachtend` is a pending name of this program for `doel`: ".<name of doel>.<16 hex>.pending"
// in the folder of `doel`, and not a link.
bool bEigenWachtend(const QString& wachtend, const QString& doel);

// Records the complete pending files in the transaction open on `db` (the session's commit); an
// earlier recorded file to the same target is superseded by the new one: it never takes that name.
// Throws SqlError.
void NoteerWachtend(SqlDb& db);
bool bHeeftWachtend();
// A statement number handed out while a pending file is being written (or just before the next one
// is begun): the file's record keeps it, so that a start that cannot place the file names the
// statement by its number.
void WachtendNummer(const QString& nummer);

// What a start left of the earlier runs' statements.
enum class VorigeRun {
    Klaar,          // every committed statement is in place
    Wacht,          // one is not, and stays recorded (out of sight, its rename failed): a run may settle it
    NietGeplaatst,  // one is not and no run settles it: gone (forgotten), or not in the journal
    Geblokkeerd,    // the journal cannot be read or written: nothing was touched
};

// At start, with the settings folder locked and the database open: renames the pending files that
// the last run committed, keeps superseded ones (and those whose target holds other bytes than stood
// there at their commit) under a name of their own and removes those it did not commit. A pending
// file is placed only when it holds the statement's bytes, and over exactly the bytes that stood
// under its target at the commit, or nothing; records without digests (an earlier version) go by
// the identity they noted. Every line of the journal and row of the database that names another
// file, or on which the two disagree, is left alone; a record whose journal line is gone is placed
// when its pending file is the one it recorded (identity and bytes), its line written back. A
// committed statement stays recorded until it is seen in place; one whose pending file cannot be
// seen is forgotten (and named once) only when its folder can be looked at and does not hold it:
// the recorded folder, searchable, or a folder made anew on its file system. Otherwise (its folder
// not there, another file system there, a look that failed otherwise than with "no such file") it
// is named at every start. A statement it places (or finds) under its target stays recorded as placed
// until the first run or save that publishes to that target has kept it under its own name, before
// that run's rename, or until the target no longer holds it; nothing is put over it meanwhile.
// One line per file it could not finish, kept or left alone in `meldingen`; false when there is
// any. With `uitgesteld`, the lines about statements that stay recorded out of place go there
// instead, with their pending names, for NogWaar after the run.
bool VoltooiPublicaties(QStringList* meldingen, VorigeRun* stand = nullptr,
                        QList<QPair<QString, QString>>* uitgesteld = nullptr);
// Whether a committed statement that this process knows of is out of place now (waiting under its
// pending name, or not under its own name where it should be).
bool bIetsWachtNog();
// Of the start's lines in `uitgesteld`: those about statements that are still out of place and that
// no run of this process has said anything of since.
QStringList NogWaar(const QList<QPair<QString, QString>>& uitgesteld);

}  // namespace Conversie
