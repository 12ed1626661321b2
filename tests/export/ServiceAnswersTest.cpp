// A service's own text in a message: its secrets masked in every form it may write them, and short.
#include "export/ServiceAnswers.h"
#include "tests/support/EchoedSecrets.h"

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

// A secret of any length is masked whole in every form a service may echo it, also when the JSON text
// that carries it was written into another JSON text, and with characters beyond ASCII.
TEST(ServiceAnswers, ASecretOfAnyLengthIsMaskedInEveryFormItIsEchoedIn) {
    for (const bool ascii : {true, false}) {
        for (const int length : echoed::kLengths) {
            const QString geheim = echoed::secret(length, ascii);
            for (const echoed::Form& vorm : echoed::forms()) {
                SCOPED_TRACE(std::string(vorm.name) + ", " + std::to_string(length) + (ascii ? "" : ", beyond ASCII"));
                const QString echo = vorm.of(geheim);
                EXPECT_EQ(sZonderGeheimen(QStringLiteral("v\u00f3\u00f3r ") + echo + QStringLiteral(" na"),
                                          {QStringLiteral("ander-geheim"), geheim}),
                          QStringLiteral("v\u00f3\u00f3r *** na"));
            }
        }
    }
    // A character beyond the 16-bit range, escaped as its two halves or percent-encoded as four bytes.
    const QString emoji = QStringLiteral("key\U0001F600end");
    for (const QString& echo : {QStringLiteral("key\\ud83d\\ude00end"), QStringLiteral("key%F0%9F%98%80end"),
                                QStringLiteral("key\\\\uD83D\\\\uDE00end")})
        EXPECT_EQ(sZonderGeheimen(u'(' + echo + u')', {emoji}), QStringLiteral("(***)")) << echo.toStdString();
}

// Text that only resembles a secret stays as it is, and two secrets that overlap in the text are one stretch.
TEST(ServiceAnswers, OnlyAnEchoOfTheWholeSecretIsMasked) {
    const QString geheim = QStringLiteral("Ab+cD/eF09");
    const struct {
        const char* naam;
        QString in;
        QString uit;
    } gevallen[] = {
        {"a part of it", QStringLiteral("Ab+cD/eF0"), QStringLiteral("Ab+cD/eF0")},
        {"one character otherwise", QStringLiteral("Ab+cD/eF08"), QStringLiteral("Ab+cD/eF08")},
        {"another case", QStringLiteral("ab+cd/ef09"), QStringLiteral("ab+cd/ef09")},
        {"an escape of another character", QStringLiteral("Ab+cD\\u002eeF09"), QStringLiteral("Ab+cD\\u002eeF09")},
        {"an escape cut short", QStringLiteral("Ab+cD\\u002"), QStringLiteral("Ab+cD\\u002")},
        {"a percent cut short", QStringLiteral("Ab%2"), QStringLiteral("Ab%2")},
        {"backslashes before it", QStringLiteral("\\\\\\\\Ab+cD\\/eF09"), QStringLiteral("\\\\\\\\***")},
        {"a run of backslashes only", QString(5000, u'\\'), QString(5000, u'\\')},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(sZonderGeheimen(g.in, {geheim}), g.uit);
    }
    EXPECT_EQ(sZonderGeheimen(QStringLiteral("x abcdefgh y"), {QStringLiteral("abcdef"), QStringLiteral("defgh")}),
              QStringLiteral("x *** y"));
    // An echo that ends inside a run of backslashes, and an escaped echo that starts in the rest of the run.
    EXPECT_EQ(sZonderGeheimen(QStringLiteral(R"(key\\\\\u006b\u0065\u0079\u005c!)"), {QStringLiteral("key\\")}),
              QStringLiteral("******!"));
}
