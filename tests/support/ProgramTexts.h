#pragma once

// The program's numbered texts read from the source's language table (ID, NL, EN, DE, FR, tab
// separated), for tests that read messages: English as the interface language, and the Dutch and
// English texts that batch mode gives.
#include "core/Conversie.h"
#include "core/Meldingen.h"

#include <QFile>
#include <QStringList>

inline bool loadProgramTexts(const QString& table) {
    QFile f(table);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList columns = lines[i].split(u'\t');
        bool ok = false;
        const int id = columns.value(0).toInt(&ok);
        if (!ok || columns.size() < 3) continue;
        Melding::bZetTekst(id, columns[2], columns[1], columns[2]);
    }
    return true;
}
