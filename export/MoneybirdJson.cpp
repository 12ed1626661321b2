#include "export/MoneybirdJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVariant>

QByteArray sJsonTekst(const QString& tekst) {
    const QByteArray utf8 = tekst.toUtf8();
    QByteArray uit;
    uit.reserve(utf8.size() + 2);
    uit += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': uit += "\\\""; break;
        case '\\': uit += "\\\\"; break;
        case '\n': uit += "\\n"; break;
        case '\r': uit += "\\r"; break;
        case '\t': uit += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                uit += "\\u00";
                uit += hex[(c >> 4) & 0xf];
                uit += hex[c & 0xf];
            } else {
                uit += c;
            }
        }
    }
    uit += '"';
    return uit;
}

QByteArray sFinancialStatementJson(const QString& sReferentie, const QString& sRekeningID,
                                   const QList<BankStatementLine>& regels) {
    auto lid = [](QByteArray& uit, const char* naam, const QString& waarde) {
        uit += '"';
        uit += naam;
        uit += "\":";
        uit += sJsonTekst(waarde);
    };
    QByteArray uit = "{\"financial_statement\":{";
    lid(uit, "reference", sReferentie);
    uit += ',';
    lid(uit, "financial_account_id", sRekeningID);
    uit += ",\"financial_mutations_attributes\":{";
    for (qsizetype k = 0; k < regels.size(); ++k) {
        const BankStatementLine& r = regels[k];
        if (k > 0) uit += ',';
        uit += '"' + QByteArray::number(k + 1) + "\":{";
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

QString alsTekst(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) return v.toVariant().toString();  // keeps a 64-bit id whole
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

}  // namespace

bool LeesMoneybirdLijst(const QByteArray& body, const QString& waardeVeld, TextMap& uit, QString& fout) {
    QJsonParseError fouten;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &fouten);
    if (fouten.error != QJsonParseError::NoError) {
        fout = QStringLiteral("Onleesbaar antwoord: %1 (positie %2)").arg(fouten.errorString()).arg(fouten.offset);
        return false;
    }
    if (!doc.isArray()) return true;
    for (const QJsonValue& element : doc.array()) {
        if (!element.isObject()) continue;
        const QJsonObject o = element.toObject();
        const QString id = alsTekst(o.value(QStringLiteral("id")));
        if (id.isEmpty()) continue;
        uit.insert(id, alsTekst(o.value(waardeVeld)));
    }
    return true;
}
