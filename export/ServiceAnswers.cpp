#include "export/ServiceAnswers.h"

#include "core/Meldingen.h"
#include "export/BankStatementLine.h"

#include <QJsonValue>
#include <QList>
#include <QRegularExpression>
#include <QUrl>
#include <QVariant>

#include <cmath>

bool bIsIdCijfers(const QString& tekst) {
    if (tekst.isEmpty() || tekst.size() > 19) return false;
    for (const QChar c : tekst)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QString sPointerStap(const QString& naam) {
    QString stap = naam;
    stap.replace(u'~', QStringLiteral("~0")).replace(u'/', QStringLiteral("~1"));
    return u'/' + stap;
}

namespace {

// Walks a JSON text token by token and keeps the number tokens with the place of their value.
class GetalScanner {
public:
    GetalScanner(QByteArrayView json, const QSet<QString>& namen, QHash<QString, QByteArray>& uit)
        : t_(json), namen_(namen), uit_(uit) {}

    void run() {
        while (i_ < t_.size()) {
            const char c = t_[i_];
            switch (c) {
            case '{': open(true); break;
            case '[': open(false); break;
            case '}':
            case ']':
                if (!stapel_.isEmpty()) stapel_.removeLast();
                ++i_;
                break;
            case ',':
                if (!stapel_.isEmpty()) {
                    Niveau& n = stapel_.last();
                    if (n.object) n.verwachtSleutel = true;
                    else ++n.index;
                }
                ++i_;
                break;
            case '"': tekst(); break;
            default:
                // The JSON reader also takes a number that starts or ends with its point (".5", "1.").
                if (c == '-' || c == '.' || (c >= '0' && c <= '9')) getal();
                else ++i_;  // blanks, ':', the letters of true, false and null
            }
        }
    }

private:
    struct Niveau {
        bool object = false;
        bool verwachtSleutel = false;
        qsizetype index = 0;
        QString sleutel;
    };

    void open(bool object) {
        Niveau n;
        n.object = object;
        n.verwachtSleutel = object;
        stapel_.append(n);
        ++i_;
    }

    static int hexWaarde(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // A string; as a member name it is decoded the way the JSON reader decodes it.
    void tekst() {
        const bool sleutel = !stapel_.isEmpty() && stapel_.last().object && stapel_.last().verwachtSleutel;
        ++i_;
        QString naam;
        QByteArray utf8;  // raw bytes not yet decoded
        auto spoel = [&] {
            naam += QString::fromUtf8(utf8);
            utf8.clear();
        };
        while (i_ < t_.size() && t_[i_] != '"') {
            const char c = t_[i_];
            if (c != '\\') {
                if (sleutel) utf8 += c;
                ++i_;
                continue;
            }
            if (i_ + 1 >= t_.size()) {
                i_ = t_.size();
                break;
            }
            const char e = t_[i_ + 1];
            i_ += 2;
            if (!sleutel) {
                if (e == 'u') i_ += 4;
                continue;
            }
            spoel();
            switch (e) {
            case 'b': naam += u'\b'; break;
            case 'f': naam += u'\f'; break;
            case 'n': naam += u'\n'; break;
            case 'r': naam += u'\r'; break;
            case 't': naam += u'\t'; break;
            case 'u': {
                int code = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = i_ + k < t_.size() ? hexWaarde(t_[i_ + k]) : -1;
                    code = h < 0 || code < 0 ? -1 : code * 16 + h;
                }
                i_ += 4;
                if (code >= 0) naam += QChar(char16_t(code));
                break;
            }
            default: naam += QChar::fromLatin1(e);
            }
        }
        ++i_;  // the closing quote
        if (sleutel) {
            spoel();
            stapel_.last().sleutel = naam;
            stapel_.last().verwachtSleutel = false;
        }
    }

    void getal() {
        const qsizetype begin = i_;
        while (i_ < t_.size()) {
            const char c = t_[i_];
            if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E') ++i_;
            else break;
        }
        if (stapel_.isEmpty()) return;
        const Niveau& n = stapel_.last();
        if (n.object ? n.verwachtSleutel : !namen_.isEmpty()) return;
        if (n.object && !namen_.isEmpty() && !namen_.contains(n.sleutel)) return;
        QString pointer;
        for (const Niveau& stap : stapel_)
            pointer += stap.object ? sPointerStap(stap.sleutel) : u'/' + QString::number(stap.index);
        uit_.insert(pointer, t_.sliced(begin, i_ - begin).toByteArray());
    }

    QByteArrayView t_;
    const QSet<QString>& namen_;
    QHash<QString, QByteArray>& uit_;
    QList<Niveau> stapel_;
    qsizetype i_ = 0;
};

}  // namespace

JsonGetalTeksten::JsonGetalTeksten(QByteArrayView json, const QSet<QString>& namen) {
    GetalScanner(json, namen, getallen_).run();
}

bool bLeesIdTekst(const QJsonValue& waarde, QByteArrayView getalTekst, QString& uit) {
    if (waarde.isString()) {
        uit = waarde.toString();
        return true;
    }
    if (waarde.isNull() || waarde.isUndefined()) {
        uit.clear();
        return true;
    }
    if (!waarde.isDouble() || getalTekst.isEmpty()) return false;
    for (const char c : getalTekst)
        if (c < '0' || c > '9') return false;
    bool past = false;
    const qint64 getal = getalTekst.toLongLong(&past);
    // The token and the value read must be the same number; a table of another text gives neither.
    if (!past || waarde.toVariant().typeId() != QMetaType::LongLong || waarde.toVariant().toLongLong() != getal)
        return false;
    uit = QString::fromLatin1(getalTekst);
    return true;
}

bool bLeesSeconden(const QJsonValue& waarde, qint64& uit) {
    if (waarde.isDouble()) {
        const double d = waarde.toDouble();
        if (!(std::fabs(d) <= 9007199254740992.0) || d != std::floor(d)) return false;
        uit = qint64(d);
        return true;
    }
    if (waarde.isString()) {
        bool ok = false;
        uit = waarde.toString().trimmed().toLongLong(&ok);
        return ok;
    }
    return false;
}

QString sTokenVerval(const QDateTime& nu, qint64 seconden, qint64 marge) {
    // Ten thousand years hold every moment the form can write; the bound keeps the sum far from overflow.
    constexpr qint64 kHoogstens = 10000LL * 366 * 24 * 3600;
    if (seconden <= 0 || seconden > kHoogstens || marge < 0 || marge > kHoogstens) return {};
    const QString tekst = nu.addSecs(seconden - marge).toString(kTokenVervalFormaat);
    if (!QDateTime::fromString(tekst, kTokenVervalFormaat).isValid()) return {};
    return tekst;
}

namespace {

bool bOngereserveerd(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'.' || c == u'_' || c == u'~';
}

int hexCijfer(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// True when the text holds an escaped "%" that, decoded once more, is an escape again ("%252e",
// also when its digits were escapes themselves: "%25%32%65"): a server or proxy that decodes twice
// reads another path.
bool bDubbelEscape(QStringView tekst) {
    for (qsizetype i = tekst.indexOf(u"%25"); i >= 0; i = tekst.indexOf(u"%25", i + 1))
        if (i + 4 < tekst.size() && hexCijfer(tekst[i + 3].unicode()) >= 0 && hexCijfer(tekst[i + 4].unicode()) >= 0)
            return true;
    return false;
}

// The path with the escapes of unreserved characters decoded; false for a backslash, an escaped
// slash or backslash, a "%" without two hex digits, or a double escape.
bool bDecodeerOngereserveerd(QStringView pad, QString& uit) {
    uit.reserve(pad.size());
    for (qsizetype i = 0; i < pad.size(); ++i) {
        const char16_t c = pad[i].unicode();
        if (c == u'\\') return false;
        if (c != u'%') {
            uit += QChar(c);
            continue;
        }
        const int h1 = i + 2 < pad.size() ? hexCijfer(pad[i + 1].unicode()) : -1;
        const int h2 = h1 >= 0 ? hexCijfer(pad[i + 2].unicode()) : -1;
        if (h2 < 0) return false;
        const char16_t waarde = char16_t(h1 * 16 + h2);
        if (waarde == u'/' || waarde == u'\\') return false;
        if (bOngereserveerd(waarde)) uit += QChar(waarde);
        else uit += pad.mid(i, 3);
        i += 2;
    }
    return !bDubbelEscape(uit);
}

// Drops the last segment of an output path, with the "/" before it.
void laatsteSegmentWeg(QString& uit) {
    const qsizetype streep = uit.lastIndexOf(u'/');
    uit.truncate(streep < 0 ? 0 : streep);
}

// The path with its "." and ".." segments resolved, the way a reference is resolved against a base.
QString sZonderPuntSegmenten(QStringView in) {
    QString uit;
    uit.reserve(in.size());
    qsizetype i = 0;
    const qsizetype n = in.size();
    while (i < n) {
        const QStringView rest = in.mid(i);
        if (rest.startsWith(u"../")) {
            i += 3;
        } else if (rest.startsWith(u"./")) {
            i += 2;
        } else if (rest.startsWith(u"/./")) {
            i += 2;
        } else if (rest == u"/.") {
            uit += u'/';
            i = n;
        } else if (rest.startsWith(u"/../")) {
            i += 3;
            laatsteSegmentWeg(uit);
        } else if (rest == u"/..") {
            laatsteSegmentWeg(uit);
            uit += u'/';
            i = n;
        } else if (rest == u"." || rest == u"..") {
            i = n;
        } else {
            const qsizetype eind = in.indexOf(u'/', rest.startsWith(u'/') ? i + 1 : i);
            const qsizetype tot = eind < 0 ? n : eind;
            uit += in.mid(i, tot - i);
            i = tot;
        }
    }
    return uit;
}

}  // namespace

Vervolg LeesVervolgLink(const QString& link, const QString& api, QString& pad) {
    pad.clear();
    const qsizetype schema = api.indexOf(u"://");
    const qsizetype padBegin = schema < 0 ? -1 : api.indexOf(u'/', schema + 3);
    if (padBegin < 0 || !link.startsWith(QStringView(api).left(padBegin)) || link.size() <= padBegin ||
        link[padBegin] != u'/')
        return Vervolg::AnderAdres;
    const QStringView rest = QStringView(link).mid(padBegin);
    qsizetype staart = rest.indexOf(u'?');
    const qsizetype hekje = rest.indexOf(u'#');
    if (staart < 0 || (hekje >= 0 && hekje < staart)) staart = hekje;
    if (staart < 0) staart = rest.size();
    QString gedecodeerd;
    if (!bDecodeerOngereserveerd(rest.left(staart), gedecodeerd)) return Vervolg::Buiten;
    const QString genormaliseerd = api.left(padBegin) + sZonderPuntSegmenten(gedecodeerd) + rest.mid(staart).toString();
    if (!genormaliseerd.startsWith(api)) return Vervolg::Buiten;
    pad = genormaliseerd.mid(api.size());
    return Vervolg::Binnen;
}

GeplakteCode LeesGeplakteCode(const QString& geplakt) {
    GeplakteCode uit;
    const QString tekst = geplakt.trimmed();
    QStringView query(tekst);
    const qsizetype vraag = query.indexOf(u'?');
    if (vraag >= 0) query = query.mid(vraag + 1);
    const qsizetype hekje = query.indexOf(u'#');
    if (hekje >= 0) query = query.left(hekje);

    int codes = 0;
    int states = 0;
    for (const QStringView deel : query.split(u'&')) {
        const qsizetype is = deel.indexOf(u'=');
        if (is < 0) continue;
        const QStringView naam = deel.left(is);
        if (naam != u"code" && naam != u"state") continue;
        const QString waarde = QUrl::fromPercentEncoding(deel.mid(is + 1).toUtf8());
        if (naam == u"code") {
            ++codes;
            uit.code = waarde;
        } else {
            ++states;
            uit.state = waarde;
        }
    }
    // A code of the service holds neither a "?" nor "code=": such a text is (part of) an address.
    if (codes == 0 && states == 0 && vraag < 0 && !tekst.contains(u"code=")) {
        uit.code = tekst;
        return uit;
    }
    uit.bAdres = true;
    uit.bEenduidig = codes <= 1 && states <= 1;
    uit.bHeeftState = states > 0;
    return uit;
}

namespace {

// The pattern of one character (one UTF-16 unit, or a surrogate pair) in each form it may be written in.
QString sTekenVormen(QStringView c) {
    QString escapes;
    for (const QChar eenheid : c)
        escapes += QStringLiteral("\\\\u(?i:") + QString::number(eenheid.unicode(), 16).rightJustified(4, u'0') + u')';
    QString vormen = QRegularExpression::escape(c.toString()) + u'|' + escapes;
    if (c == u"/") vormen += QStringLiteral("|\\\\/");
    if (c.size() == 1 && c[0].unicode() < 0x80)
        vormen += QStringLiteral("|%(?i:") + QString::number(c[0].unicode(), 16).rightJustified(2, u'0') + u')';
    return QStringLiteral("(?:") + vormen + u')';
}

}  // namespace

QString sZonderGeheimen(const QString& tekst, const QStringList& geheimen) {
    QString uit = tekst;
    for (const QString& geheim : geheimen) {
        if (geheim.size() < 4) continue;
        QString patroon;
        for (qsizetype i = 0; i < geheim.size(); ++i) {
            const bool paar = geheim[i].isHighSurrogate() && i + 1 < geheim.size() && geheim[i + 1].isLowSurrogate();
            patroon += sTekenVormen(QStringView(geheim).mid(i, paar ? 2 : 1));
            if (paar) ++i;
        }
        const QRegularExpression vormen(patroon);
        // A secret that makes no pattern (a lone surrogate) is still masked as written.
        if (vormen.isValid())
            uit.replace(vormen, QStringLiteral("***"));
        else
            uit.replace(geheim, QStringLiteral("***"));
    }
    return uit;
}

namespace {

QString sGeknipt(const QString& tekst) {
    // The cut falls within the first characters: only one past it is written out.
    const QString kort = Melding::sZichtbaar(QStringView(tekst).left(kAntwoordInMelding + 1));
    const QString geknipt = sKnipUtf8(kort, kAntwoordInMelding);
    return geknipt.size() < kort.size() ? geknipt + QChar(0x2026) : geknipt;
}

}  // namespace

QString sAntwoordInMelding(const QString& tekst, const QStringList& geheimen) {
    return sGeknipt(sZonderGeheimen(tekst, geheimen).simplified());
}

QString sAdresInMelding(const QString& adres, const QStringList& geheimen) {
    return sGeknipt(sZonderGeheimen(adres, geheimen));
}
