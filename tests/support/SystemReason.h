#pragma once

#include <QLatin1String>
#include <QString>

#include <cstring>

#include <locale.h>

namespace kastreltest {

// The C library's text of `errnum` in the language of `locale` ("nl_NL.UTF-8"; "C" for English), as
// this machine has it.
inline QString systeemReden(int errnum, const char* locale) {
    const locale_t taal = ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, locale, locale_t(0));
    if (taal == locale_t(0)) return QStringLiteral("(no locale %1)").arg(QLatin1String(locale));
    const QString tekst = QString::fromUtf8(::strerror_l(errnum, taal));
    ::freelocale(taal);
    return tekst;
}

}  // namespace kastreltest
