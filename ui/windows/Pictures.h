#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures, shipped as Qt resources under their file names. Each is loaded at its
// first use and the same picture is handed out afterwards; a load that gives no picture is tried
// again at the next call.
namespace Pictures {

QPixmap kastrel300();          // the product logo
QPixmap Brevont();             // the maker's logo
QPixmap Netherlands_flat();
QPixmap Germany_flat();
QPixmap France_flat();
QPixmap United_Kingdom_flat();  // "United-Kingdom_flat.png"
QIcon date1();                  // the calendar icon of the date fields
QIcon infobut64();              // the icon of the main window's info button

// The flag of an interface language ("NL", "EN", "DE", "FR"); no picture for any other code.
QPixmap VlagVoor(const QString& taalCode);

// How many times a picture file was read since the program started (or since the last forget).
int AantalLaadbeurten();
// Where the files are looked up: the resources (":/") unless a folder is given. Empties every slot;
// for tests.
void ZetBron(const QString& map);

}  // namespace Pictures
