#pragma once

#include "app/CommandLine.h"

class BatchHost;

namespace Kastrel {

// Checks a batch call before anything is read or changed: both files named, the source present.
int ControleerOpdracht(const BatchOpdracht& opdracht, BatchHost& uit);
// Converts the one file of a batch call into a statement file and stores the account's new state.
// Returns the exit code; on success `gelukt` gets the line to print once the statement is published.
int CommandlineExecute(const BatchOpdracht& opdracht, BatchHost& uit, QString* gelukt);

}  // namespace Kastrel
