// The readers of what the accounting services answer and of what the user pastes after the Exact
// Online login, fed with arbitrary bytes. Besides the sanitizers it checks what the readers promise.

#include "export/MoneybirdJson.h"
#include "export/ServiceAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool allDigits(const QString& text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

void readIds(const QJsonValue& value) {
    QString id;
    const bool read = bLeesIdTekst(value, id);
    if (read && value.isDouble()) {
        // A number becomes its own digits, exactly.
        check(!id.isEmpty() && allDigits(id));
        check(id.toLongLong() == value.toVariant().toLongLong());
    }
    if (read && value.isString()) check(id == value.toString());
    if (read && bIsIdCijfers(id)) check(id.size() <= 19 && allDigits(id));
    if (value.isArray())
        for (const QJsonValue& v : value.toArray()) readIds(v);
    if (value.isObject())
        for (const QJsonValue& v : value.toObject()) readIds(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    // A Moneybird listing: refused as a whole or read with non-empty ids.
    TextMap listed;
    QString reason;
    if (LeesMoneybirdLijst(bytes, QStringLiteral("name"), listed, reason)) {
        for (const TextMap::Entry& e : listed) check(!e.key.isEmpty());
    } else {
        check(listed.isEmpty() && !reason.isEmpty());
    }

    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isArray()) readIds(doc.array());
    if (doc.isObject()) readIds(doc.object());

    // The pasted text: a bare code is the whole trimmed text.
    const QString pasted = QString::fromUtf8(bytes);
    const GeplakteCode code = LeesGeplakteCode(pasted);
    if (!code.bAdres) check(code.code == pasted.trimmed() && !code.bHeeftState && code.state.isEmpty());
    if (!code.bHeeftState) check(code.state.isEmpty());
    return 0;
}
