// A service's own text in a message: its secrets masked in every form it may write them, and short.
#include "export/ServiceAnswers.h"

#include <gtest/gtest.h>

namespace {

const QStringList kGeheimen = {QStringLiteral("AT-old/aaaa"), QStringLiteral("s3cr&t")};

}  // namespace

TEST(ServiceAnswers, ASecretIsMaskedInEachFormAJsonTextOrAFormWritesIt) {
    const struct {
        const char* naam;
        const char* in;
        const char* uit;
    } gevallen[] = {
        {"as written", "token AT-old/aaaa is verlopen", "token *** is verlopen"},
        {"every character escaped", R"("\u0041\u0054\u002d\u006f\u006c\u0064\u002f\u0061\u0061\u0061\u0061")", R"("***")"},
        {"another text, escaped", R"({"t":"AT\u002dOLD\u002Faaaa"})", R"({"t":"AT\u002dOLD\u002Faaaa"})"},
        {"dashes escaped", R"({"t":"AT\u002dold\u002Faaaa"})", R"({"t":"***"})"},
        {"the slash escaped", R"({"t":"AT-old\/aaaa"})", R"({"t":"***"})"},
        {"percent-encoded", "client_secret=s3cr%26t&x=1", "client_secret=***&x=1"},
        {"percent-encoded in lower case", "s3cr%26t AT-old%2faaaa", "*** ***"},
        {"twice, next to each other", "s3cr&ts3cr&t", "******"},
        {"another text", "AT-old-aaaa s3cr t", "AT-old-aaaa s3cr t"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(sZonderGeheimen(QString::fromUtf8(g.in), kGeheimen), QString::fromUtf8(g.uit));
    }
    // A short value would mask ordinary words: it is left as it is.
    EXPECT_EQ(sZonderGeheimen(QStringLiteral("abc"), {QStringLiteral("abc"), QString()}), QStringLiteral("abc"));
}

TEST(ServiceAnswers, AnAnswerInAMessageIsCutOnACharacterBoundaryAfterItsSecretsAreMasked) {
    const QString lang = QString(kAntwoordInMelding - 5, u'x');
    const struct {
        const char* naam;
        QString in;
        QString uit;
    } gevallen[] = {
        {"short", QStringLiteral("ongeldig"), QStringLiteral("ongeldig")},
        {"exactly the length", QString(kAntwoordInMelding, u'x'), QString(kAntwoordInMelding, u'x')},
        {"one byte more", QString(kAntwoordInMelding + 1, u'x'), QString(kAntwoordInMelding, u'x') + QChar(0x2026)},
        // 200 bytes hold 66 characters of three bytes.
        {"three-byte characters", QString(100, QChar(0x20ac)), QString(66, QChar(0x20ac)) + QChar(0x2026)},
        {"a pair of surrogates at the cut", QString(kAntwoordInMelding - 2, u'x') + QStringLiteral("\U0001F600"),
         QString(kAntwoordInMelding - 2, u'x') + QChar(0x2026)},
        // A secret across the cut is masked before it: none of it shows.
        {"a secret across the cut", lang + QStringLiteral("AT\\u002dold\\/aaaa rest"),
         lang + QStringLiteral("*** r") + QChar(0x2026)},
        {"white space folded", QStringLiteral("{\n  \"error\":\t\"x\"\r\n}"), QStringLiteral("{ \"error\": \"x\" }")},
        {"control characters written out", QStringLiteral("a\x1b[2Jb"), QStringLiteral("a\\x1b[2Jb")},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(sAntwoordInMelding(g.in, kGeheimen), g.uit);
    }
    // An address keeps its line breaks, written out.
    EXPECT_EQ(sAdresInMelding(QStringLiteral("http://x/a\nb?s=s3cr%26t"), kGeheimen),
              QStringLiteral("http://x/a\\nb?s=***"));
}
