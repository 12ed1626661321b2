#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

// Reading ids out of the services' answers, and the authorisation code out of what the user pasted.

// True for an id that may go into a request path: 1 to 19 ASCII digits.
bool bIsIdCijfers(const QString& tekst);

// The number tokens of a JSON text as the text writes them, by the JSON Pointer of their value
// ("/0/id", "/d/results/3/Code"; "~" and "/" of a name written "~0" and "~1"). JSON reading turns
// every number into a double, and a double that happens to be whole into an integer, so only the
// token shows whether the answer wrote an integer. With `namen`, only the numbers of members of those
// names are kept; without, every number. A member written twice counts with its last value, as the
// JSON reader keeps it. Meant for a text the JSON reader accepted; any other text gives some table
// without failing.
class JsonGetalTeksten {
public:
    explicit JsonGetalTeksten(QByteArrayView json, const QSet<QString>& namen = {});
    // The token of the number at that place; empty when the table holds none there.
    QByteArray tekst(const QString& pointer) const { return getallen_.value(pointer); }
    qsizetype size() const { return getallen_.size(); }

private:
    QHash<QString, QByteArray> getallen_;
};

// A member name as one step of a JSON Pointer, the leading "/" included.
QString sPointerStap(const QString& naam);

// An id member as digit text: a string as given; a number only when its token `getalTekst` (see
// JsonGetalTeksten) is an integer of digits without sign, fraction or exponent that fits in 64 bits,
// and then those digits; absent or null as the empty text. False for what cannot be an id or was not
// written exactly: a fraction, an exponent, a negative number, a number beyond 64 bits, a number
// whose token is not known, a truth value, an array or an object.
bool bLeesIdTekst(const QJsonValue& waarde, QByteArrayView getalTekst, QString& uit);

// One object of an answer, read with the number tokens of the answer it came from.
struct JsonRecord {
    QJsonObject object;
    const JsonGetalTeksten* getallen = nullptr;
    QString pointer;  // of the object

    QJsonValue value(const QString& naam) const { return object.value(naam); }
    QByteArray getalTekst(const QString& naam) const {
        return getallen ? getallen->tekst(pointer + sPointerStap(naam)) : QByteArray();
    }
    // The member as id text (bLeesIdTekst).
    bool bId(const QString& naam, QString& uit) const { return bLeesIdTekst(value(naam), getalTekst(naam), uit); }
};

// The form of a token's expiry: local time.
inline const QString kTokenVervalFormaat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// "expires_in" of a token answer as seconds: a whole number up to 2^53 (beyond that a double is no
// exact count) or a text of digits. False for anything else.
bool bLeesSeconden(const QJsonValue& waarde, qint64& uit);

// The expiry of a token that lives `seconden` from `nu`, `marge` seconds early, in
// kTokenVervalFormaat; empty when the lifetime is not positive or the moment has no such text that
// reads back (a year past 9999).
QString sTokenVerval(const QDateTime& nu, qint64 seconden, qint64 marge);

// Where a next-page link of a listing leads, seen from the interface's own address `api` (ending in
// "/"), once the escapes of unreserved characters are decoded and the dot segments of its path
// resolved, as a server reads it.
enum class Vervolg {
    Binnen,      // below `api`: `pad` holds the rest of the normalised link
    AnderAdres,  // another scheme, host or port
    Buiten,      // the path leaves `api`, or holds a backslash, an escaped slash or backslash, a broken
                 // escape or a double escape such as "%252e" (which servers read differently)
};
Vervolg LeesVervolgLink(const QString& link, const QString& api, QString& pad);

// What the user pasted after the browser login: the callback address (or only its query) with
// "code" and "state", or a bare code.
struct GeplakteCode {
    bool bAdres = false;      // it holds a "?" or "code=": an address, which must carry the state
    bool bEenduidig = true;   // no parameter of the two occurs twice
    bool bHeeftState = false; // a parameter named exactly "state"
    QString code;             // percent-decoded; the whole trimmed text for a bare code
    QString state;            // percent-decoded
};
GeplakteCode LeesGeplakteCode(const QString& geplakt);

// The text with every secret of `geheimen` (of four characters or more) put out of sight as "***", in
// every form a JSON text or a form may write it, whatever its length: every character on its own as
// itself, as "\uXXXX" (either case of hex digits), "/" also as "\/", each of these also with more
// backslashes in front (a JSON text escaped again inside another), and percent-encoded ("%XX" for each
// UTF-8 byte, "%25XX" when encoded twice).
QString sZonderGeheimen(const QString& tekst, const QStringList& geheimen);

// A text that a service sent (the body of its error answer, a part of it, an address it gave) as it
// goes into a message: the secrets masked (sZonderGeheimen), white space folded, control characters
// written out, and cut at kAntwoordInMelding bytes of UTF-8 on a character boundary, with "…" where
// it was cut.
inline constexpr qsizetype kAntwoordInMelding = 200;
QString sAntwoordInMelding(const QString& tekst, const QStringList& geheimen);
// The same without folding white space: for an address, whose line breaks are written out.
QString sAdresInMelding(const QString& adres, const QStringList& geheimen);
