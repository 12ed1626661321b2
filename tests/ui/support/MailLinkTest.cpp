// The mail link of the error report and the log as one text.
#include "core/ErrorLog.h"
#include "tests/support/KastrelTest.h"
#include "ui/support/MailLink.h"

#include <QUrl>

namespace {

// The literals hold UTF-8 bytes, so é, € and the four-byte character in the table need this
// conversion; reading them as Latin-1 would give a different character for each byte.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Leaves afkapRegel unset; the tests that cut a body set it afterwards, before they call Create.
MaitoLink link(const char* email, const char* subject, const QString& body) {
    MaitoLink l;
    l.email = u8(email);
    l.subject = u8(subject);
    l.body = body;
    return l;
}

TEST(MailLink, FollowsTheMailtoRules) {
    const struct {
        const char* email;
        const char* subject;
        const char* body;
        const char* link;
    } cases[] = {
        {"", "", "", "mailto:?SUBJECT=&BODY="},
        {"support@example.com", "Error: Kastrel", "", "mailto:support@example.com?SUBJECT=Error:%20Kastrel&BODY="},
        {"a@b.nl", "50% off?", "", "mailto:a@b.nl?SUBJECT=50%25%20off%3F&BODY="},
        // Line breaks of the body stay, as CR LF, whichever line ends the text had.
        {"", "", "a\r\nb", "mailto:?SUBJECT=&BODY=a%0D%0Ab"},
        {"", "", "a\nb\rc\r\n", "mailto:?SUBJECT=&BODY=a%0D%0Ab%0D%0Ac%0D%0A"},
        // Letters outside ASCII go as their UTF-8 bytes.
        {"", "Café", "Müller €5", "mailto:?SUBJECT=Caf%C3%A9&BODY=M%C3%BCller%20%E2%82%AC5"},
        {"", "", "\xF0\x9F\x98\x80", "mailto:?SUBJECT=&BODY=%F0%9F%98%80"},
        // A subject is one line; a TAB, & = # and friends are encoded; + and ~ are not.
        {"", "a\r\nb", "t\tu&v=w#x", "mailto:?SUBJECT=a%20b&BODY=t%09u%26v%3Dw%23x"},
        {"", "a+b~c", "", "mailto:?SUBJECT=a+b~c&BODY="},
        // An address cannot open a header field of its own.
        {"x?cc=y@z.nl&bcc=w", "", "", "mailto:x%3Fcc%3Dy@z.nl%26bcc%3Dw?SUBJECT=&BODY="},
        {"", "", "/\\|\"%", "mailto:?SUBJECT=&BODY=%2F%5C%7C%22%25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const MaitoLink l = link(c.email, c.subject, u8(c.body));
        EXPECT_EQ(l.Create(), u8(c.link));
        // These bodies are far below the cap, so the exact links above hold without a cut or a
        // closing line.
        EXPECT_FALSE(l.bIngekort());
        // Strict mode makes QUrl refuse malformed percent codes instead of repairing them, so the
        // link has to be a proper URL as it stands. toLatin1 loses nothing because the link is
        // pure ASCII by now.
        const QUrl url = QUrl::fromEncoded(l.Create().toLatin1(), QUrl::StrictMode);
        EXPECT_TRUE(url.isValid()) << url.errorString().toStdString();
        EXPECT_EQ(url.scheme(), u"mailto");
    }
}

TEST(MailLink, PercentCodesOfTheInputAreEncodedOnce) {
    // The percent sign itself becomes %25, so decoding once gives back the typed "%20" and not a
    // blank.
    EXPECT_EQ(MaitoLink::sHTMLproof(QStringLiteral("%20")), u"%2520");
    EXPECT_EQ(MaitoLink::sHTMLproof(QStringLiteral("\r\n")), u"%0D%0A");
    // These characters pass unchanged. The characters that would split the link, such as ? & = and
    // #, are in the table above and are encoded.
    EXPECT_EQ(MaitoLink::sHTMLproof(QStringLiteral("!$'()*+,;:@-._~")), u"!$'()*+,;:@-._~");
}

TEST(MailLink, ALongBodyIsCutAtALineEndWithItsClosingLine) {
    QStringList regels;
    // The number is padded to three digits, so all lines have the same length. Encoded, a line
    // takes 33 characters plus 6 for its line break, together 39, and 200 of them come to nearly
    // 7800.
    for (int i = 0; i < 200; ++i) regels << QStringLiteral("Regel %1 van het verslag").arg(i, 3, 10, QChar(u'0'));
    MaitoLink l = link("a@b.nl", "Error: Kastrel", regels.join(QStringLiteral("\r\n")));
    l.afkapRegel = QStringLiteral("[De rest staat op het klembord.]");
    ASSERT_TRUE(l.bIngekort());
    // Takes all that follows the first "&BODY=". A & or = inside a value is encoded, so the
    // separator cannot turn up earlier.
    const QString body = l.Create().section(QStringLiteral("&BODY="), 1);
    EXPECT_LE(body.size(), MaitoLink::kMaxBody);
    // Cutting at a line end wastes less than one encoded line of 39 characters, so a shortfall of
    // 60 means that at least one more line would have fitted.
    EXPECT_GT(body.size(), MaitoLink::kMaxBody - 60) << "cut far too early";
    EXPECT_TRUE(body.startsWith(QStringLiteral("Regel%20000%20van%20het%20verslag%0D%0ARegel%20001")));
    EXPECT_TRUE(body.endsWith(QStringLiteral("%20verslag%0D%0A%5BDe%20rest%20staat%20op%20het%20klembord.%5D")))
        << body.right(120).toStdString();

    // Just under the cap nothing is cut or added.
    MaitoLink kort = link("", "", QString(MaitoLink::kMaxBody, u'x'));
    // An x stays one character in the link, so this body is exactly kMaxBody long: the cap itself
    // is still allowed.
    kort.afkapRegel = l.afkapRegel;
    EXPECT_FALSE(kort.bIngekort());
    EXPECT_EQ(kort.Create(), QStringLiteral("mailto:?SUBJECT=&BODY=") + QString(MaitoLink::kMaxBody, u'x'));
}

TEST(MailLink, ALongFirstLineIsCutBetweenWholeCharacters) {
    // There is no line end to cut at here, so the cut falls inside the line. It may not split the
    // six characters of an é, or the mail program would decode half a letter.
    MaitoLink l = link("", "", QString(1000, u'é'));  // 6 characters each in the link
    l.afkapRegel = QStringLiteral("[...]");
    const QString body = l.Create().section(QStringLiteral("&BODY="), 1);
    EXPECT_LE(body.size(), MaitoLink::kMaxBody);
    EXPECT_TRUE(body.endsWith(QStringLiteral("%C3%A9%0D%0A%5B...%5D"))) << body.right(40).toStdString();
    // The closing line costs 15 characters: 6 for the CR LF and 9 for the encoded "[...]". What is
    // left of the cap is filled with whole letters of 6, and the integer division drops the
    // remainder.
    EXPECT_EQ(QUrl::fromPercentEncoding(body.toLatin1()).count(u'é'), (MaitoLink::kMaxBody - 15) / 6);
}

class LogTextTest : public KastrelTest {};

// The log is static and shared, so the first check needs it to be empty when the test starts. The
// empty second entry still gets its own CR LF, which keeps entry and line numbers in step.
TEST_F(LogTextTest, EveryLineEndsWithCrLfInIndexOrder) {
    EXPECT_EQ(ErrorLog::sLogTekst(), QString()) << "an empty log is an empty text";
    ErrorLog::AddError(QStringLiteral("eerste"));
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QStringLiteral("Café Müller"));
    EXPECT_EQ(ErrorLog::sLogTekst(), u8("eerste\r\n\r\nCafé Müller\r\n"));
    // Line ends inside a line (not through AddError) become CR LF too.
    ErrorLog::sLogRegels.append(QStringLiteral("a\nb\rc\r\nd"));
    EXPECT_TRUE(ErrorLog::sLogTekst().endsWith(QStringLiteral("a\r\nb\r\nc\r\nd\r\n")));
}

TEST_F(LogTextTest, TheSupportAddressIsASetting) {
    EXPECT_EQ(sSupportAdres(), u"support@brevont.nl");
    // Setting the value between two calls shows that it is read again at each call, and that the
    // blanks around it are trimmed.
    settings.setIni(1, QStringLiteral("SUPPORTMAIL"), QStringLiteral(" hulp@example.nl "));
    EXPECT_EQ(sSupportAdres(), u"hulp@example.nl");
}

}  // namespace
