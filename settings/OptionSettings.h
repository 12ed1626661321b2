#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The options of the main window's menus that live in section [Algemeen] of the settings file:
// what they are at start, and what their commands store. The menu items are named here by their
// names; the window puts the checkmarks.
namespace Conversie {

extern int iBestandsnaamSoort;  // proposed output name: 1 from the account, 2 from the input file
extern QString sBronDir;        // folder of the last input file
extern QString sSaveDir;        // folder of the last output file

}  // namespace Conversie

namespace Menuopties {

// One item of a group of which one item carries the checkmark; its command stores `waarde` under
// `sleutel`. The items of a group share the key.
struct Keuze {
    const char* item;
    const char* sleutel;
    const char* waarde;
};
const std::vector<Keuze>& Keuzes();
const Keuze* ZoekKeuze(const QString& item);
// The items of the group of a key, in menu order.
QStringList Groep(const char* sleutel);

// An item that switches an option on or off, stored as "true" or "false"; some also set a module
// switch.
struct Schakelaar {
    const char* item;
    const char* sleutel;
    bool* vlag;  // nullptr when the option has no module switch
};
const std::vector<Schakelaar>& Schakelaars();
const Schakelaar* ZoekSchakelaar(const QString& item);

// What the options are at start, read from the settings in memory; writes the defaults of empty
// keys back and sets iBestandsnaamSoort, sBronDir, sSaveDir and the module switches.
struct StartStand {
    QStringList aangevinkt;    // items that get their checkmark (the output type not included)
    bool tegenboeken = false;  // the check box "Saldo als uitbetaling"
    bool updateCheck = false;  // the background version check is to run
};
StartStand LeesStartOpties();

// The command of a choice: stores its value and sets iBestandsnaamSoort for the file-name group.
void KiesOptie(const Keuze& keuze);
// The command of a switch turned to `aan`: stores "true" or "false" and sets its module switch.
void SchakelOptie(const Schakelaar& schakelaar, bool aan);

}  // namespace Menuopties
