/*
 * Runs the version check against a local fake update server. The fixture sets the program's own
 * version to 2.09 and points the update setting at that server; each test then decides what is
 * answered, and reads both the return value and the notes. bVersieActueel returns true for "up to
 * date", and each failure tried here also counts as that, so a server that is down never announces
 * a new version. The notes of the caller change only when a newer version comes with a bar behind
 * it.
 */
#include "core/Conversie.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/KastrelTest.h"
#include "ui/support/VersionCheck.h"

class VersionCheckTest : public KastrelTest {
protected:
    void SetUp() override {
        // Comes first, because the rest stores values in the settings that belong to the base
        // fixture.
        KastrelTest::SetUp();
        Conversie::sProgrammaVersie = QStringLiteral("2.09");
        // A failed assertion in SetUp makes googletest skip the test body, so no test runs without
        // its server.
        ASSERT_TRUE(server.listening());
        settings.setIni(1, QStringLiteral("UPDATESERVER"), server.url(QString()).toString());
    }
    FakeHttpServer server;
};

namespace {

struct AnswerCase {
    int status;
    QByteArray body;
    bool newer;
    const char* notes;  // what the notes hold afterwards ("earlier" when left alone)
    const char* what;
};

}  // namespace

TEST_F(VersionCheckTest, AnswersOfTheUpdateServer) {
    // The parts of a version compare as whole numbers: "2.1" is 2 and 1, older than 2 and 9, while
    // "2.10" is newer. As text, "10.00" would sort before "2.09".
    const AnswerCase cases[] = {
        {200, "2.10|a/nb", true, "a\r\nb", "newer, with notes"},
        {200, "2.10|a/Nb|c", true, "a\r\nb", "/n in either case; a second bar ends the notes"},
        {200, "2.10", true, "earlier", "newer without a bar: the notes stay"},
        {200, "2.10|", true, "", "newer with empty notes"},
        {200, "3.0|x", true, "x", "3.0 is 3.00"},
        {200, "10.00|x", true, "x", "10.00 is newer than 2.09 by its numbers"},
        {200, "2.10\r\n", true, "earlier", "a line end after the version"},
        {200, "2.09|x", false, "earlier", "the same version"},
        {200, "2.1|x", false, "earlier", "2.1 is 2.01"},
        {200, "1.99|x", false, "earlier", "older"},
        {200, "<!DOCTYPE html><html><body>Not here</body></html>", false, "earlier", "an HTML page"},
        {200, "2.100|x", false, "earlier", "three digits after the point"},
        {200, "v2.10|x", false, "earlier", "text before the version"},
        {200, "", false, "earlier", "an empty body"},
        {500, "2.10|x", false, "earlier", "HTTP 500"},
        {404, "2.10|x", false, "earlier", "HTTP 404"},
        {200, "2.10|" + QByteArray(70 * 1024, 'x'), false, "earlier", "a body over 64 KiB"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        server.setScript({FakeHttpServer::Answer{c.status, {{"Content-Type", "text/plain"}}, c.body}});
        // Filled beforehand, so that notes left alone can be told from notes that were made empty.
        QString notes = QStringLiteral("earlier");
        EXPECT_EQ(Conversie::bVersieActueel(&notes), !c.newer);
        EXPECT_EQ(notes, QString::fromUtf8(c.notes));
        // Guards last() below, which needs a list that is not empty.
        ASSERT_FALSE(server.requests().isEmpty());
        EXPECT_EQ(server.requests().last().method, QByteArray("GET"));
        EXPECT_EQ(server.requests().last().path, QByteArray("/update/nwKastrel.txt"));
    }
}

TEST_F(VersionCheckTest, ATimeOutOrNoServerIsNoNews) {
    // The answer would be a newer version, but it is held back for 3000 against a wait of 300, so
    // it arrives too late to count.
    server.setScript({FakeHttpServer::Answer{200, {}, "2.10|a", 3000}});
    QString notes = QStringLiteral("earlier");
    EXPECT_TRUE(Conversie::bVersieActueel(&notes, 300));
    EXPECT_EQ(notes, QStringLiteral("earlier"));

    // No server is expected on port 1 of the own machine, so the connection fails.
    settings.setIni(1, QStringLiteral("UPDATESERVER"), QStringLiteral("http://127.0.0.1:1"));
    EXPECT_TRUE(Conversie::bVersieActueel(&notes, 2000));
    // Plain http to another host is never asked.
    settings.setIni(1, QStringLiteral("UPDATESERVER"), QStringLiteral("http://example.com"));
    const qsizetype before = server.requests().size();
    EXPECT_TRUE(Conversie::bVersieActueel(&notes, 2000));
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(VersionCheckTest, VersionsReadAsNumbers) {
    struct Case {
        const char* text;
        std::optional<Conversie::Versie> version;
    };
    // Both parts have to be there and consist of digits only; a sign, a letter or a missing part
    // gives no version at all instead of a guess.
    const Case cases[] = {{"2.09", Conversie::Versie{2, 9}}, {"2.1", Conversie::Versie{2, 1}},
                          {"10.00", Conversie::Versie{10, 0}}, {"2", std::nullopt},
                          {"2.", std::nullopt},                {".5", std::nullopt},
                          {"2.0a", std::nullopt},              {"-2.10", std::nullopt}};
    for (const Case& c : cases) {
        const auto v = Conversie::leesVersie(QString::fromLatin1(c.text));
        // Stops the test when only one side has a version, so that both may be read on the next
        // line.
        ASSERT_EQ(v.has_value(), c.version.has_value()) << c.text;
        if (v) EXPECT_TRUE(*v == *c.version) << c.text;
    }
}
