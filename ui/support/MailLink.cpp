/*
 * Builds a mailto link whose parts are percent-encoded and whose body stays within a limit. Create
 * flattens the subject to one line and takes the body from sBody, which encodes line by line and
 * shortens the text when the encoded form is too long. bIngekort runs the same sBody, so its
 * answer matches what Create does.
 */
#include "ui/support/MailLink.h"

#include "core/CoreSettings.h"

#include <QStringList>

namespace {

// Characters such as &, =, ? and % are left out because they have a meaning in the link itself.
// Bytes of non-ASCII characters reach the default and are encoded too.
bool bOngecodeerd(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-': case '.': case '_': case '~': case '!': case '$': case '\'': case '(': case ')':
        case '*': case '+': case ',': case ';': case ':': case '@':
            return true;
        default:
            return false;
    }
}

// The lines of a text, split at CR LF, CR or LF.
QStringList regels(const QString& tekst) {
    // CR LF is replaced first; otherwise its two characters would count as two line ends. An empty
    // text still yields one empty line, so the list has a first element.
    QString t = tekst;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

}  // namespace

QString MaitoLink::sHTMLproof(const QString& tekst) {
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = tekst.toUtf8();
    QString uit;
    uit.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        if (bOngecodeerd(c)) {
            uit += QLatin1Char(c);
        } else {
            // A char may be negative, which would spoil the table index. "é" is the bytes C3 A9
            // and becomes "%C3%A9".
            const auto b = static_cast<unsigned char>(c);
            uit += u'%';
            uit += QLatin1Char(hex[b >> 4]);
            uit += QLatin1Char(hex[b & 15]);
        }
    }
    return uit;
}

QString MaitoLink::sBody(bool* ingekort) const {
    static const QString regeleinde = QStringLiteral("%0D%0A");
    const QStringList ruw = regels(body);
    QStringList delen;
    for (const QString& regel : ruw) delen << sHTMLproof(regel);
    // The limit applies to the encoded text, in which a blank already takes three characters.
    QString heel = delen.join(regeleinde);
    *ingekort = heel.size() > kMaxBody;
    if (!*ingekort) return heel;

    // Room for the body without its end: what is left after the closing line.
    const QString slot = afkapRegel.isEmpty() ? QString() : regeleinde + sHTMLproof(afkapRegel);
    // A closing line of 94 encoded characters plus 6 for its line end leaves 1700 for the text.
    const qsizetype ruimte = qMax<qsizetype>(0, kMaxBody - slot.size());
    QString kort;
    qsizetype genomen = 0;
    for (const QString& deel : delen) {
        // The first line needs no separator. Lines are counted in genomen because an empty first
        // line also counts as taken, although kort is still empty then.
        const qsizetype nodig = (genomen == 0 ? 0 : regeleinde.size()) + deel.size();
        if (kort.size() + nodig > ruimte) break;
        if (genomen++ > 0) kort += regeleinde;
        kort += deel;
    }
    if (genomen == 0) {
        // Not even the first line fits: it is cut between two whole characters.
        const QString& eerste = ruw.first();
        for (qsizetype i = 0; i < eerste.size();) {
            // A surrogate pair is taken as one character, since half of it cannot be encoded as
            // UTF-8. The length is tested before adding, so no "%XX" group is split either.
            const qsizetype lengte = eerste[i].isHighSurrogate() && i + 1 < eerste.size() ? 2 : 1;
            const QString teken = sHTMLproof(eerste.mid(i, lengte));
            if (kort.size() + teken.size() > ruimte) break;
            kort += teken;
            i += lengte;
        }
    }
    return kort + slot;
}

bool MaitoLink::bIngekort() const {
    bool ingekort = false;
    sBody(&ingekort);
    return ingekort;
}

QString MaitoLink::Create() const {
    QString onderwerp = subject;
    onderwerp.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    onderwerp.replace(u'\r', u' ');
    onderwerp.replace(u'\n', u' ');
    bool ingekort = false;
    // The flag from sBody is not used here; a caller that needs it asks bIngekort.
    return QStringLiteral("mailto:") + sHTMLproof(email) + QStringLiteral("?SUBJECT=") + sHTMLproof(onderwerp) +
           QStringLiteral("&BODY=") + sBody(&ingekort);
}

QString sSupportAdres() {
    // A setting of only blanks counts as not filled in.
    const QString ingesteld = coreSettings().iniValue(1, QStringLiteral("SUPPORTMAIL")).trimmed();
    return ingesteld.isEmpty() ? QStringLiteral("support@brevont.nl") : ingesteld;
}
