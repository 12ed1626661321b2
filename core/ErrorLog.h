#pragma once

#include "core/BoundedArray.h"

#include <QString>

// The in-memory log of a conversion's problems, shown in the error window.
namespace ErrorLog {

extern bool bFoutGelogd;
extern BoundedArray<QString> sLogRegels;  // grows by one per line, no fixed bound
extern QString sLogTaal;

// Empties the log and writes its six-line header. Throws when the OS version cannot be had.
void StartLog();
// Appends one line, without its CR and LF characters.
void AddError(const QString& tekst);
// The log as one text: every line followed by CR LF, the last one too; "" for an empty log.
QString sLogTekst();

void Reset();

}  // namespace ErrorLog
