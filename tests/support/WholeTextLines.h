#pragma once

#include <QByteArray>
#include <QStringList>

#include "core/InputReader.h"

// The lines of the whole text as DecodeerInvoer gives it, cut at CR, LF, CR LF and CR CR LF: what
// the reader, which decodes line by line, must give.
inline QStringList regelsVanGeheel(const QByteArray& bytes) {
    const QString tekst = Conversie::DecodeerInvoer(bytes);
    QStringList uit;
    qsizetype begin = 0;
    while (begin < tekst.size()) {
        qsizetype eind = begin;
        while (eind < tekst.size() && tekst[eind] != u'\n' && tekst[eind] != u'\r') ++eind;
        uit << tekst.mid(begin, eind - begin);
        begin = eind + 1;
        const qsizetype lf = eind + 1 < tekst.size() && tekst[eind + 1] == u'\r' ? eind + 2 : eind + 1;
        if (eind < tekst.size() && tekst[eind] == u'\r' && lf < tekst.size() && tekst[lf] == u'\n') begin = lf + 1;
    }
    return uit;
}
