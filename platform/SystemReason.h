#pragma once

#include <QString>

namespace platform {

// The C library's text of error number `errnum` in the language of locale `localeName`
// ("de_DE.UTF-8"), from the C library's own translations; empty when this machine does not have
// that locale. Its English text comes from locale "C", which every machine has.
QString systemReasonIn(int errnum, const char* localeName);

// The text of `errnum` as the C library gives it in the program's current locale.
QString systemReason(int errnum);

}  // namespace platform
