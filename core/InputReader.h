#pragma once

#include <QByteArray>
#include <QString>

namespace Conversie {

// Reads a bank text file into sRegels; returns the number of lines stored. Sets bLeesFout on failure
// (after a message through the host).
int iLeesRegels(const QString& bestand);
QString sVerwijderExcelT(const QString& regel);
// Joins lines broken inside a quoted field.
void HerstelGebrokenRegels();

// Decodes a whole file: a BOM decides, else valid UTF-8 is UTF-8 and anything else Windows-1252.
QString DecodeerInvoer(const QByteArray& bytes);

// A text source larger than this is refused before it is read.
inline constexpr qint64 kMaxInvoerBytes = qint64(256) * 1024 * 1024;

// At most this many lines are joined to one broken line before the repair gives up on it.
inline constexpr int kMaxSamenvoegen = 50;

}  // namespace Conversie
