#pragma once

#include <QString>

// The text the info button shows about what the last import recognised: the recognition text and
// the same in Base64 (of its UTF-8 bytes, on one line), with CR LF line breaks.
QString BankInformatieTekst(const QString& herkenning);
