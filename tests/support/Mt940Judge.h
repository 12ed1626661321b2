#pragma once

// The MT940 checker calls (keurMt940, keurMt940Bestand) now live with the other checkers.
#include "tests/support/Judges.h"
