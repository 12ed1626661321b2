/*
 * Reads the command line in three steps: the arguments become one text, the first word of that
 * text picks the road, and for a batch call the rest is split into its items. Nothing is reported
 * from here: unknown keys are skipped, and missing or empty values are left to ControleerOpdracht.
 */
#include "app/CommandLine.h"

namespace Kastrel {

QString sArgumenten(const QStringList& arguments) {
    // Joining with spaces makes a path whole again that the shell split at a single space.
    QString regel = arguments.mid(1).join(u' ');
    regel.remove(u'"');
    return regel;
}

Weg KiesWeg(const QString& opdrachtregel, QString* klantmap) {
    const QString regel = opdrachtregel.trimmed();
    if (regel.isEmpty()) return Weg::Interactief;
    const QString eersteWoord = regel.section(u' ', 0, 0);
    if (eersteWoord == u"-I") {
        // Takes the whole rest of the line, so a folder name may contain spaces; "-I" glued to the
        // folder is not recognised.
        QString map = regel.mid(2).trimmed();
        if (map.isEmpty()) return Weg::Onbekend;
        if (klantmap) *klantmap = map;
        return Weg::Klantmap;
    }
    // "-e" as its own word, or glued to the first item ("-esourcefile=...").
    if (eersteWoord == u"-e" || (regel.startsWith(QStringLiteral("-e")) && eersteWoord.contains(u'=')))
        return Weg::Batch;
    return Weg::Onbekend;
}

BatchOpdracht LeesBatchOpdracht(const QString& opdrachtregel) {
    BatchOpdracht opdracht;
    // "-e" first; the items follow, separated by commas, each "key=value". Nothing is cut off.
    const QString items = opdrachtregel.trimmed().mid(2);
    for (const QString& ruw : items.split(u',')) {
        const QString item = ruw.trimmed();
        // Only the first "=" separates, so "sourcefile=a=b.txt" gives "a=b.txt". A key given twice
        // keeps its last value.
        const qsizetype is = item.indexOf(u'=');
        if (is < 0) continue;
        const QString sleutel = item.left(is);
        const QString waarde = item.mid(is + 1);
        if (sleutel == u"sourcefile") {
            opdracht.sourcefile = waarde;
            opdracht.heeftSource = true;
        } else if (sleutel == u"targetfile") {
            opdracht.targetfile = waarde;
            opdracht.heeftTarget = true;
        } else if (sleutel == u"bankacc") {
            opdracht.bankacc = waarde;
        } else if (sleutel == u"bankcur") {
            opdracht.bankcur = waarde;
        } else if (sleutel == u"erefcol") {
            opdracht.erefcol = waarde;
        }
    }
    return opdracht;
}

QString GebruikTekst() {
    // No line break at the end, because BatchHost::line adds one.
    return QStringLiteral(
        "Gebruik / usage: kastrel                    (venster / window)\n"
        "                 kastrel -I <klantmap>      (instellingen in een klantmap / settings in a client folder)\n"
        "                 kastrel -e sourcefile=<bank file>,targetfile=<statement file>"
        "[,bankacc=<account>][,bankcur=<currency>][,erefcol=<column>]");
}

}  // namespace Kastrel
