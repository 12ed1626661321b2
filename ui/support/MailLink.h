#pragma once

#include <QString>

// A "mailto:" link (RFC 6068) from a recipient, a subject and a body, to hand a text to the user's
// mail program as a new message. Nothing is sent: the mail program shows the message first.
class MaitoLink {
public:
    virtual ~MaitoLink() = default;

    QString email;
    QString subject;
    QString body;
    // The last line of a body that had to be cut (says where the rest is); nothing is added when empty.
    QString afkapRegel;

    // Characters the encoded body may take in the link; a longer body is cut at a line end where one
    // fits, and ends with afkapRegel.
    static constexpr qsizetype kMaxBody = 1800;

    // "mailto:" + address + "?SUBJECT=" + subject + "&BODY=" + body, each percent-encoded as UTF-8.
    // Line ends of the body become CR LF ("%0D%0A"); those of the subject a blank.
    virtual QString Create() const;
    // Whether Create cuts the body.
    bool bIngekort() const;

    // Every UTF-8 byte of the text as "%XX" (upper-case hex), except the letters and digits of
    // ASCII and - . _ ~ ! $ ' ( ) * + , ; : @, which a mailto link carries as they are.
    static QString sHTMLproof(const QString& tekst);

private:
    QString sBody(bool* ingekort) const;
};

// The address error reports go to: the setting SUPPORTMAIL of [Algemeen], or the maker's support
// address.
QString sSupportAdres();
