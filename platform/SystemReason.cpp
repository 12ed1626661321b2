#include "platform/SystemReason.h"

#include <clocale>
#include <cstring>
#include <locale.h>

namespace platform {

QString systemReasonIn(int errnum, const char* localeName) {
    const locale_t taal = ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, localeName, locale_t(0));
    if (taal == locale_t(0)) return {};
    // Under LC_CTYPE of the locale the text is in its codeset, which the names we use make UTF-8.
    const QString tekst = QString::fromUtf8(::strerror_l(errnum, taal));
    ::freelocale(taal);
    return tekst;
}

QString systemReason(int errnum) { return QString::fromLocal8Bit(std::strerror(errnum)); }

}  // namespace platform
