#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// The forms in which a service may echo a secret in its answer, for tests of the masking: each gives the
// text as it stands in the answer's raw JSON (inside a string) or in a form.
namespace echoed {

// A secret of `n` characters of the kinds a token holds, beginning differently for each length.
inline QString secret(int n, bool ascii = true) {
    const QString kinds = ascii ? QStringLiteral("Ab+cD/eF09-_.xZ=k~Q") : QStringLiteral("Ab+cD/e\u00e9F09-_.x");
    QString s = QString::number(n);
    for (int i = 0; s.size() < n; ++i) s += kinds[(i * 7 + n) % kinds.size()];
    return s.left(n);
}

// Every character as "\uXXXX" (lower-case hex), as an escaping JSON writer puts it.
inline QString jsonEscapedAll(const QString& s) {
    QString out;
    for (const QChar c : s) out += QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0');
    return out;
}

// A JSON text written again inside a JSON string: every backslash and quote escaped once more.
inline QString jsonStringOf(const QString& s) {
    QString out;
    for (const QChar c : s) {
        if (c == u'\\' || c == u'"') out += u'\\';
        out += c;
    }
    return out;
}

inline QString slashEscaped(const QString& s) { return QString(s).replace(u'/', QStringLiteral("\\/")); }

inline QString percentEncoded(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

// Every byte as "%XX".
inline QString percentEncodedAll(const QString& s) {
    QString out;
    for (const char b : s.toUtf8()) out += u'%' + QString::number(uchar(b), 16).toUpper().rightJustified(2, u'0');
    return out;
}

struct Form {
    const char* name;
    QString (*of)(const QString&);
};

// The forms of the table; the twice-escaped ones are a JSON text carried in a JSON string.
inline QList<Form> forms() {
    return {
        {"as written", [](const QString& s) { return s; }},
        {"JSON-escaped", [](const QString& s) { return jsonEscapedAll(s); }},
        {"JSON-escaped, upper-case hex", [](const QString& s) { return jsonEscapedAll(s).toUpper().replace(u'U', u'u'); }},
        {"JSON-escaped twice", [](const QString& s) { return jsonStringOf(jsonEscapedAll(s)); }},
        {"slash escaped", [](const QString& s) { return slashEscaped(s); }},
        {"slash escaped twice", [](const QString& s) { return jsonStringOf(slashEscaped(s)); }},
        {"slash escaped twice, by writers that both escape it",
         [](const QString& s) { return slashEscaped(jsonStringOf(slashEscaped(s))); }},
        {"percent-encoded", [](const QString& s) { return percentEncoded(s); }},
        {"percent-encoded, every byte", [](const QString& s) { return percentEncodedAll(s); }},
        {"percent-encoded twice", [](const QString& s) { return percentEncoded(percentEncoded(s)); }},
    };
}

inline const int kLengths[] = {20, 200, 1800, 2000, 4000};

}  // namespace echoed
