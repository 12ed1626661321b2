#include "export/ServiceAnswers.h"

#include "core/Meldingen.h"
#include "export/BankStatementLine.h"

#include <QJsonValue>
#include <QList>
#include <QUrl>
#include <QVarLengthArray>
#include <QVariant>

#include <algorithm>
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

// The forms a service may echo a secret in, read by hand: each character of it as itself, as a JSON
// escape "\uXXXX" (either case of hex digits; "\/" for "/", "\"" and "\\" likewise, the letter
// escapes of the control characters), with any run of backslashes in front for a JSON text that was
// escaped once more, or percent-encoded (its UTF-8 bytes as "%XX", the "%" also as "%25"; a blank
// also as "+"). The forms may mix within one secret.
class GeheimZoeker {
public:
    explicit GeheimZoeker(QStringView tekst) : t_(tekst) {}

    // The end of the longest echo of `geheim` that starts at `begin`, or -1.
    qsizetype echoEinde(QStringView geheim, qsizetype begin) const {
        Plekken plekken{begin};
        Plekken volgende;
        for (qsizetype k = 0; k < geheim.size() && !plekken.isEmpty();) {
            const bool paar =
                geheim[k].isHighSurrogate() && k + 1 < geheim.size() && geheim[k + 1].isLowSurrogate();
            const QStringView teken = geheim.mid(k, paar ? 2 : 1);
            volgende.clear();
            for (const qsizetype p : plekken) tekenEinden(teken, p, volgende);
            plekken = volgende;
            k += teken.size();
        }
        qsizetype einde = -1;
        for (const qsizetype p : plekken) einde = qMax(einde, p);
        return einde;
    }

private:
    // The places an echo may have reached; a few at most, so they stay out of the heap.
    using Plekken = QVarLengthArray<qsizetype, 8>;

    static void voegToe(Plekken& uit, qsizetype p) {
        if (!uit.contains(p)) uit.append(p);
    }

    static int hex(char16_t c) {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    }

    // The value of `n` hex digits at `i`, or -1.
    int hexWaarde(qsizetype i, int n) const {
        if (i + n > t_.size()) return -1;
        int waarde = 0;
        for (int k = 0; k < n; ++k) {
            const int h = hex(t_[i + k].unicode());
            if (h < 0) return -1;
            waarde = waarde * 16 + h;
        }
        return waarde;
    }

    static char16_t letterEscape(char16_t c) {
        switch (c) {
        case u'\b': return u'b';
        case u'\f': return u'f';
        case u'\n': return u'n';
        case u'\r': return u'r';
        case u'\t': return u't';
        case u'/':
        case u'"': return c;
        default: return 0;
        }
    }

    // The end of the run of backslashes that `i` lies in; the last run is kept, so that every place in
    // a long run costs the walk through it once.
    qsizetype reeksEinde(qsizetype i) const {
        if (i < reeksVan_ || i >= reeksTot_) {
            qsizetype j = i;
            while (j < t_.size() && t_[j] == u'\\') ++j;
            reeksVan_ = i;
            reeksTot_ = j;
        }
        return reeksTot_;
    }

    // Where one UTF-16 unit written as itself or JSON-escaped, starting at `i`, may end. Each escape
    // doubles the backslashes in front.
    void eenheidEinden(char16_t c, qsizetype i, Plekken& uit) const {
        if (i >= t_.size()) return;
        if (t_[i].unicode() == c) voegToe(uit, i + 1);
        if (t_[i] != u'\\') return;
        const qsizetype j = reeksEinde(i);
        // A backslash escaped once, twice, ... is a run of two, four, ...
        if (c == u'\\')
            for (qsizetype n = 2; i + n <= j; n *= 2) voegToe(uit, i + n);
        if (j >= t_.size()) return;
        if (t_[j] == u'u' && hexWaarde(j + 1, 4) == c) voegToe(uit, j + 5);
        const char16_t letter = letterEscape(c);
        if (letter && t_[j].unicode() == letter) voegToe(uit, j + 1);
    }

    // Where the UTF-8 bytes of `teken`, percent-encoded, starting at `i`, may end.
    void procentEinden(QStringView teken, qsizetype i, Plekken& uit) const {
        if (i >= t_.size() || (t_[i] != u'%' && t_[i] != u'+')) return;
        if (teken.size() == 1 && teken[0].isSurrogate()) return;
        const char32_t code = teken.size() == 2 ? QChar::surrogateToUcs4(teken[0], teken[1]) : teken[0].unicode();
        if (code == U' ' && t_[i] == u'+') voegToe(uit, i + 1);
        uchar bytes[4];
        int n = 0;
        if (code < 0x80) {
            bytes[n++] = uchar(code);
        } else if (code < 0x800) {
            bytes[n++] = uchar(0xc0 | (code >> 6));
            bytes[n++] = uchar(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            bytes[n++] = uchar(0xe0 | (code >> 12));
            bytes[n++] = uchar(0x80 | ((code >> 6) & 0x3f));
            bytes[n++] = uchar(0x80 | (code & 0x3f));
        } else {
            bytes[n++] = uchar(0xf0 | (code >> 18));
            bytes[n++] = uchar(0x80 | ((code >> 12) & 0x3f));
            bytes[n++] = uchar(0x80 | ((code >> 6) & 0x3f));
            bytes[n++] = uchar(0x80 | (code & 0x3f));
        }
        Plekken plekken{i};
        for (int k = 0; k < n; ++k) {
            Plekken volgende;
            for (const qsizetype p : plekken) {
                if (p >= t_.size() || t_[p] != u'%') continue;
                const int waarde = hexWaarde(p + 1, 2);
                if (waarde == bytes[k]) voegToe(volgende, p + 3);
                if (waarde == 0x25 && hexWaarde(p + 3, 2) == bytes[k]) voegToe(volgende, p + 5);
            }
            plekken = volgende;
            if (plekken.isEmpty()) return;
        }
        for (const qsizetype p : plekken) voegToe(uit, p);
    }

    // Where one character of the secret (one unit, or a surrogate pair) may end when it starts at `i`.
    void tekenEinden(QStringView teken, qsizetype i, Plekken& uit) const {
        Plekken plekken{i};
        for (const QChar eenheid : teken) {
            Plekken volgende;
            for (const qsizetype p : plekken) eenheidEinden(eenheid.unicode(), p, volgende);
            plekken = volgende;
        }
        for (const qsizetype p : plekken) voegToe(uit, p);
        procentEinden(teken, i, uit);
    }

    QStringView t_;
    mutable qsizetype reeksVan_ = 0;
    mutable qsizetype reeksTot_ = 0;
};

}  // namespace

QString sZonderGeheimen(const QString& tekst, const QStringList& geheimen) {
    const GeheimZoeker zoeker(tekst);
    // The stretches that echo a secret, from the text as it came: masking one secret cannot hide
    // another from the search.
    QList<QPair<qsizetype, qsizetype>> stukken;
    for (const QString& geheim : geheimen) {
        if (geheim.size() < 4) continue;
        const char16_t eerste = geheim[0].unicode();
        qsizetype vorigEinde = 0;  // where the last echo ended
        for (qsizetype i = 0; i < tekst.size();) {
            const char16_t c = tekst[i].unicode();
            // Every form of a character starts with itself, a backslash, "%" or (a blank) "+". An echo
            // that starts inside a run of backslashes is found from the place before it in the run,
            // which takes a longer run: so the rest of a run whose start found none is passed over.
            const bool inReeks =
                c == u'\\' && i > vorigEinde && tekst[i - 1] == u'\\' && eerste != u'\\';
            if ((c != eerste && c != u'\\' && c != u'%' && c != u'+') || inReeks) {
                ++i;
                continue;
            }
            const qsizetype einde = zoeker.echoEinde(geheim, i);
            if (einde > i) {
                stukken.append({i, einde});
                i = vorigEinde = einde;
            } else {
                ++i;
            }
        }
    }
    if (stukken.isEmpty()) return tekst;
    std::sort(stukken.begin(), stukken.end());
    QString uit;
    qsizetype gedaan = 0;
    for (qsizetype k = 0; k < stukken.size();) {
        const qsizetype begin = stukken[k].first;
        qsizetype einde = stukken[k].second;
        // Overlapping stretches are one; stretches side by side stay apart.
        for (++k; k < stukken.size() && stukken[k].first < einde; ++k) einde = qMax(einde, stukken[k].second);
        uit += QStringView(tekst).mid(gedaan, begin - gedaan);
        uit += QStringLiteral("***");
        gedaan = einde;
    }
    uit += QStringView(tekst).mid(gedaan);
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
