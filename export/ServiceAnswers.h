#pragma once

#include <QString>

class QJsonValue;

// Reading ids out of the services' answers, and the authorisation code out of what the user pasted.

// True for an id that may go into a request path: 1 to 19 ASCII digits.
bool bIsIdCijfers(const QString& tekst);

// An id member as digit text: a string as given, a whole non-negative JSON number as its decimal
// digits, absent or null as the empty text. False for what cannot be an id or was not read exactly:
// a fraction, a negative number, a number beyond 64 bits (JSON reading rounds those), a truth
// value, an array or an object.
bool bLeesIdTekst(const QJsonValue& waarde, QString& uit);

// What the user pasted after the browser login: the callback address (or only its query) with
// "code" and "state", or a bare code.
struct GeplakteCode {
    bool bAdres = false;      // it holds a "code=" or "state=" parameter
    bool bEenduidig = true;   // no parameter of the two occurs twice
    bool bHeeftState = false;
    QString code;             // percent-decoded; the whole trimmed text for a bare code
    QString state;            // percent-decoded
};
GeplakteCode LeesGeplakteCode(const QString& geplakt);
