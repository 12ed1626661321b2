/*
 * Builds the request body of a new financial statement as JSON text and reads a listing answer
 * back into a TextMap. Writing appends straight to a byte array, and one escaping routine handles
 * the text values. Reading goes over the same bytes twice: QJsonDocument gives the structure, and
 * a table of number tokens gives the digits as the answer wrote them. The two meet through a
 * pointer built from the element index and the member name.
 */
#include "export/MoneybirdJson.h"

#include "core/Meldingen.h"
#include "export/ServiceAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVariant>

namespace {

// Appends a JSON string literal, quotes included.
void VoegJsonTekstToe(QByteArray& uit, const QString& tekst) {
    // In UTF-8 each byte of a character outside ASCII is 0x80 or higher, so a bytewise search for
    // quotes, backslashes and control characters cannot hit the middle of a character.
    const QByteArray utf8 = tekst.toUtf8();
    uit += '"';
    qsizetype vanaf = 0;  // start of the bytes not yet copied
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const char* vervanging = nullptr;
        char hexvorm[7] = "\\u00";
        switch (c) {
        case '"': vervanging = "\\\""; break;
        case '\\': vervanging = "\\\\"; break;
        case '\n': vervanging = "\\n"; break;
        case '\r': vervanging = "\\r"; break;
        case '\t': vervanging = "\\t"; break;
        default:
            // Without the cast a signed char would make the bytes from 0x80 up negative, and they
            // would be escaped as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                hexvorm[4] = hex[(c >> 4) & 0xf];
                hexvorm[5] = hex[c & 0xf];
                vervanging = hexvorm;
            }
        }
        if (!vervanging) continue;
        // Copies the plain stretch before the escape in one go: for a"b the quote at 1 first
        // brings out "a", and the "b" follows after the loop.
        uit.append(utf8.constData() + vanaf, i - vanaf);
        uit += vervanging;
        vanaf = i + 1;
    }
    uit.append(utf8.constData() + vanaf, utf8.size() - vanaf);
    uit += '"';
}

}  // namespace

QByteArray sJsonTekst(const QString& tekst) {
    QByteArray uit;
    VoegJsonTekstToe(uit, tekst);
    return uit;
}

QByteArray sFinancialStatementJson(const QString& sReferentie, const QString& sRekeningID,
                                   const QList<BankStatementLine>& regels) {
    auto lid = [](QByteArray& uit, const char* naam, const QString& waarde) {
        uit += '"';
        uit += naam;
        uit += "\":";
        VoegJsonTekstToe(uit, waarde);
    };
    QByteArray uit;
    uit.reserve(128 + regels.size() * 192);
    uit += "{\"financial_statement\":{";
    lid(uit, "reference", sReferentie);
    uit += ',';
    lid(uit, "financial_account_id", sRekeningID);
    uit += ",\"financial_mutations_attributes\":{";
    // Written by hand because QJsonObject sorts its keys as text, which would put "10" before "2".
    for (qsizetype k = 0; k < regels.size(); ++k) {
        const BankStatementLine& r = regels[k];
        if (k > 0) uit += ',';
        uit += '"';
        uit += QByteArray::number(k + 1);
        uit += "\":{";
        lid(uit, "date", r.sDatum);
        uit += ',';
        lid(uit, "amount", sBedragTekst(r.dBedrag));
        uit += ',';
        lid(uit, "message", r.sOmschr);
        if (!r.sTegrek.isEmpty()) {
            uit += ',';
            lid(uit, "contra_account_number", r.sTegrek);
        }
        if (!r.sNaam.isEmpty()) {
            uit += ',';
            lid(uit, "contra_account_name", r.sNaam);
        }
        uit += '}';
    }
    uit += "}}}";
    return uit;
}

namespace {

// A shown value as text; a number as the answer wrote it.
QString alsTekst(const QJsonValue& v, const QByteArray& getalTekst) {
    if (v.isString()) return v.toString();
    // The token keeps the written form: 1.50 stays "1.50", where the double would give "1.5".
    if (v.isDouble()) return getalTekst.isEmpty() ? v.toVariant().toString() : QString::fromLatin1(getalTekst);
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

}  // namespace

bool LeesMoneybirdLijst(const QByteArray& body, const QString& waardeVeld, TextMap& uit, QString& fout) {
    QJsonParseError fouten;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &fouten);
    if (fouten.error != QJsonParseError::NoError) {
        fout = Melding::sTekst(429, {{u"[FOUT]", fouten.errorString()}, {u"[POSITIE]", QString::number(fouten.offset)}});
        return false;
    }
    if (!doc.isArray()) return true;
    const QString idNaam = QStringLiteral("id");
    // Nested members with these names get longer pointers, so the lookups below do not meet them.
    const JsonGetalTeksten getallen(body, {idNaam, waardeVeld});
    const QString idStap = sPointerStap(idNaam);
    const QString waardeStap = sPointerStap(waardeVeld);
    // Filled first and copied to `uit` only at the end, so a bad id halfway leaves `uit`
    // untouched.
    TextMap gelezen;
    const QJsonArray lijst = doc.array();
    for (qsizetype k = 0; k < lijst.size(); ++k) {
        const QJsonValue element = lijst.at(k);
        if (!element.isObject()) continue;
        const QJsonObject o = element.toObject();
        const QJsonValue idWaarde = o.value(idNaam);
        // The index counts skipped elements too, as the token table does: the third element's id
        // is at "/2/id".
        const QString plaats = u'/' + QString::number(k);
        const QByteArray idToken = getallen.tekst(plaats + idStap);
        QString id;
        // A number with a sign, point or exponent fails here, such as 1e3.
        if (!bLeesIdTekst(idWaarde, idToken, id)) {
            // The value as the answer holds it, or its kind where it is no number.
            const QString getoond = idWaarde.isDouble() ? QString::fromLatin1(idToken.left(40))
                                    : idWaarde.isBool()  ? QStringLiteral("true/false")
                                    : idWaarde.isArray() ? QStringLiteral("[...]")
                                                         : QStringLiteral("{...}");
            fout = Melding::sTekst(430, {{u"[WAARDE]", getoond}});
            return false;
        }
        // A missing, null or empty id is read without error but has no key to store under.
        if (id.isEmpty()) continue;
        gelezen.insert(id, alsTekst(o.value(waardeVeld), getallen.tekst(plaats + waardeStap)));
    }
    for (const TextMap::Entry& e : gelezen) uit.insert(e.key, e.value);
    return true;
}
