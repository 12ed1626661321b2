#include "core/ParseFunctions.h"

namespace ParseFunctions {

QString sGevondenValuta;

void Reset() { sGevondenValuta.clear(); }

}  // namespace ParseFunctions
