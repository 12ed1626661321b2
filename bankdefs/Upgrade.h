#pragma once

#include "core/Meldingen.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Brings stored settings and bank definitions up to the program's version, then appends every
// missing built-in definition to the user's active table and saves it. Runs at start-up, once the
// settings file is loaded (Conversie::INIladen) and the settings database is ready, and again after
// the user has edited the settings file.
namespace Upgrade {

// The version the last step writes; the program version when Conversie::sProgrammaVersie is unset.
inline constexpr const char* kLaatsteVersie = "2.11";

struct Mappen {
    QString sAppMap;    // "Kastrel" in the per-user application-data folder; made when missing
    QString sKlantmap;  // client folder named on the command line (native form), "" when none
};

struct Verslag {
    bool bGelukt = false;       // every step that was due ran, and table Codes was saved
    QString sBeginVersie;       // the stored VERSIE, after the three-character rule
    QStringList stappen;        // the versions written by the steps that ran, in order
    int iToegevoegd = 0;        // built-in rows appended by the merge
    int iGeenRuimte = 0;        // built-in rows left out because the active table was full
    QStringList nietOvergezet;  // accounts of [Rekeningen] that were not stored, with the reason
    QString sReservekopie;      // copy of the settings file made before the step to 2.00 replaced it
    QString sFout;              // why the run stopped early, as a message; empty when it did not
    Melding::Waarde wFout{u"[FOUT]", {}};  // the same as the value [FOUT] of a message, with its halves
};

// One run: read VERSIE, record UPDATEFROM, load table Codes, fill the built-in table, run the due
// steps, merge and save. A stored version that selects no step ends the chain with VERSIE kept. A
// step that fails does not record its version and ends the run without merge or save; so does a
// table Codes that could not be loaded whole. Shows one message when accounts could not be moved,
// definitions did not fit, or a step failed. A call made while a run is going returns at once.
Verslag UpgradeInstellingen(const Mappen& mappen);

// The first row (1..1000) of the built-in table whose rule equals sHerkenning exactly; 0 when none
// and for the empty text.
int iZoekStandaardHerkenning(const QString& sHerkenning);
// The first active row (1..iAantalStuurcodes) whose rule equals sHerkenning exactly; 0 when none.
int iZoekGebruikersHerkenning(const QString& sHerkenning);

// Appends "|EUR" to the value of every account line of [Rekeningen], in place.
void VoegValutaToe();

// Stores every account of [Rekeningen] (account=saldo|opties|begindatum|einddatum|valuta) in table
// Bankrekening, each on its own; returns the accounts that were not stored, each with the reason.
// The settings lines are not changed.
QStringList MigreerRekeningen();

// Appends, in built-in row order, every built-in row whose rule no active row carries and that is not
// among the rules the user deleted (`verwijderd`). Rows that do not fit in the active table are left
// out; geenRuimte gets the number of their distinct rules. Returns the rows appended.
int VoegStandaardToe(int* geenRuimte = nullptr, const QSet<QString>& verwijderd = {});

}  // namespace Upgrade
