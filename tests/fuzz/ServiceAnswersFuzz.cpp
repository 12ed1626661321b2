// The readers of what the accounting services answer (ids, token lifetimes, next-page links), the masking
// of secrets in their answers, and the reader of what the user pastes after the Exact Online login, fed
// with arbitrary bytes. Besides the sanitizers it checks what the readers promise.

#include "export/MoneybirdJson.h"
#include "export/ServiceAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVariant>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool allDigits(QByteArrayView text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The members the service clients read numbers of.
const QSet<QString> kIdNames = {QStringLiteral("id"), QStringLiteral("Code"), QStringLiteral("CurrentDivision")};

// Walks every value with its pointer: each number has its own token in the table, and an id is
// read from a number only when that token is the integer the reader holds.
void walk(const QJsonValue& value, const QString& pointer, const QString& name, const JsonGetalTeksten& all,
          const JsonGetalTeksten& ids) {
    if (value.isDouble()) {
        const QByteArray token = all.tekst(pointer);
        check(!token.isEmpty());
        bool ok = false;
        const double read = token.toDouble(&ok);
        if (ok) check(read == value.toDouble());
        if (kIdNames.contains(name)) check(ids.tekst(pointer) == token);
        QString id;
        const bool accepted = bLeesIdTekst(value, token, id);
        check(accepted == (allDigits(token) && token.toLongLong(&ok) == value.toVariant().toLongLong() && ok &&
                           value.toVariant().typeId() == QMetaType::LongLong));
        if (accepted) check(id == QString::fromLatin1(token) && bIsIdCijfers(id) == (id.size() <= 19));
        // Without its token no number is an id.
        check(!bLeesIdTekst(value, {}, id));
    }
    if (value.isString()) {
        QString id;
        check(bLeesIdTekst(value, all.tekst(pointer), id) && id == value.toString());
    }
    if (value.isArray()) {
        const QJsonArray a = value.toArray();
        for (qsizetype k = 0; k < a.size(); ++k) walk(a.at(k), pointer + u'/' + QString::number(k), {}, all, ids);
    }
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QJsonValue member = it.value();
            walk(member, pointer + sPointerStap(it.key()), it.key(), all, ids);
            // The same through a record, as the Exact Online listings read it.
            QString viaRecord;
            QString direct;
            const JsonRecord record{o, &ids, pointer};
            if (kIdNames.contains(it.key()))
                check(record.bId(it.key(), viaRecord) == bLeesIdTekst(member, ids.tekst(pointer + sPointerStap(it.key())), direct) &&
                      viaRecord == direct);
        }
    }
}

const QString kApi = QStringLiteral("https://start.exactonline.nl/api/v1/");

// A token lifetime gives an expiry that reads back, or none when it is not positive.
void checkLifetime(const QJsonValue& value) {
    qint64 seconds = 0;
    if (!bLeesSeconden(value, seconds)) return;
    static const QDateTime now(QDate(2024, 3, 5), QTime(14, 0, 0));
    for (const qint64 margin : {0, 29}) {
        const QString expiry = sTokenVerval(now, seconds, margin);
        if (seconds <= 0) check(expiry.isEmpty());
        if (expiry.isEmpty()) continue;
        const QDateTime read = QDateTime::fromString(expiry, kTokenVervalFormaat);
        check(read.isValid() && read.toString(kTokenVervalFormaat) == expiry);
    }
}

// A link is followed only below the interface's address, with a path that has no dot segment left
// and reads the same when normalised again; another host is never taken for the interface.
void checkNextLink(const QString& link) {
    QString path;
    const Vervolg where = LeesVervolgLink(link, kApi, path);
    if (where == Vervolg::AnderAdres) {
        check(!link.startsWith(QStringLiteral("https://start.exactonline.nl/")) && path.isEmpty());
        return;
    }
    if (where == Vervolg::Buiten) {
        check(path.isEmpty());
        return;
    }
    QString again;
    check(LeesVervolgLink(kApi + path, kApi, again) == Vervolg::Binnen && again == path);
    qsizetype end = 0;
    while (end < path.size() && path[end] != u'?' && path[end] != u'#') ++end;
    const QString pathPart = u'/' + path.left(end);
    for (const QStringView segment : QStringView(pathPart).split(u'/')) check(segment != u"." && segment != u"..");
    check(!pathPart.contains(u'\\') && !pathPart.contains(u"%2f", Qt::CaseInsensitive) &&
          !pathPart.contains(u"%5c", Qt::CaseInsensitive));
    // No escaped "%" that makes an escape again, which a server that decodes twice reads otherwise.
    static const QRegularExpression doubleEscape(QStringLiteral("%25[0-9A-Fa-f]{2}"));
    check(!pathPart.contains(doubleEscape));
}

// Every character of the secret as "\uXXXX", and every UTF-8 byte of it as "%XX".
QString jsonEscaped(const QString& secret) {
    QString out;
    for (const QChar c : secret) out += QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0');
    return out;
}
QString percentEncoded(const QString& secret) {
    QString out;
    for (const char b : secret.toUtf8()) out += u'%' + QString::number(uchar(b), 16).rightJustified(2, u'0');
    return out;
}

// The text up to the first line end is a secret, the rest an answer. What goes into a message holds the
// secret in none of its forms, also when the answer carries an echo of it, and is short.
void checkMasking(const QString& whole) {
    const qsizetype end = whole.indexOf(u'\n');
    const QString secret = end < 0 ? whole.left(16) : whole.left(end);
    const QString answer = end < 0 ? whole : whole.mid(end + 1);
    const QString masked = sZonderGeheimen(answer, {secret});
    check(sAntwoordInMelding(answer, {secret}).toUtf8().size() <= kAntwoordInMelding + 3);
    // Where the secret holds the mask's own "*", the mask and the text around it may spell it again.
    if (secret.size() < 4 || secret.contains(u'*')) return;
    check(!masked.contains(secret));
    for (const QString& echo : {secret, jsonEscaped(secret), percentEncoded(secret)}) {
        const QString withEcho = answer.left(answer.size() / 2) + echo + answer.mid(answer.size() / 2);
        check(!sZonderGeheimen(withEcho, {secret}).contains(echo));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    // A Moneybird listing: refused as a whole or read with non-empty ids, each the digits of a
    // string or of an integer token.
    TextMap listed;
    QString reason;
    if (LeesMoneybirdLijst(bytes, QStringLiteral("name"), listed, reason)) {
        for (const TextMap::Entry& e : listed) check(!e.key.isEmpty());
    } else {
        check(listed.isEmpty() && !reason.isEmpty());
    }

    // Any text gives some table without failing; a JSON text the table of its numbers.
    const JsonGetalTeksten all(bytes);
    const JsonGetalTeksten ids(bytes, kIdNames);
    check(ids.size() <= all.size());
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isArray()) walk(doc.array(), {}, {}, all, ids);
    if (doc.isObject()) walk(doc.object(), {}, {}, all, ids);

    // A token answer and a listing page.
    checkLifetime(doc.object().value(QStringLiteral("expires_in")));
    const QString next = doc.object().value(QStringLiteral("d")).toObject().value(QStringLiteral("__next")).toString();
    if (!next.isEmpty()) checkNextLink(next);

    // The pasted text: a bare code is the whole trimmed text and holds neither "?" nor "code=".
    const QString pasted = QString::fromUtf8(bytes);
    const GeplakteCode code = LeesGeplakteCode(pasted);
    if (!code.bAdres)
        check(code.code == pasted.trimmed() && !code.bHeeftState && code.state.isEmpty() && !pasted.contains(u'?') &&
              !pasted.contains(u"code="));
    if (pasted.contains(u'?') || pasted.contains(u"code=")) check(code.bAdres);
    if (!code.bHeeftState) check(code.state.isEmpty());

    checkMasking(pasted);

    // The same bytes as a link, below the interface and as it stands.
    checkNextLink(kApi + pasted);
    checkNextLink(pasted);
    return 0;
}
