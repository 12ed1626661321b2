#pragma once

#include <QString>
#include <QStringList>

namespace Kastrel {

// The command line without the program's own path and without double quotes, as one text.
QString sArgumenten(const QStringList& arguments);

enum class Weg { Interactief, Klantmap, Batch, Onbekend };

// Which road the program takes, by the first word of the trimmed command line: nothing is the
// interactive road, "-I" a client folder (returned in `klantmap`), "-e" the batch conversion, and
// anything else is not understood.
Weg KiesWeg(const QString& opdrachtregel, QString* klantmap = nullptr);

// The items of a batch command line "-e key=value,key=value,...".
struct BatchOpdracht {
    QString sourcefile;
    QString targetfile;
    QString bankacc;
    QString bankcur;
    QString erefcol;
    bool heeftSource = false;
    bool heeftTarget = false;
};
BatchOpdracht LeesBatchOpdracht(const QString& opdrachtregel);

QString GebruikTekst();

}  // namespace Kastrel
