/*
 * Checks which addresses are handed to the handler and what the caller is told. Each address goes
 * through the plain check and the real opening, which must agree, with a fake recording what
 * arrives.
 */
#include "platform/gui/UrlOpener.h"
#include "tests/support/FakeUrlOpener.h"

#include <gtest/gtest.h>

namespace {

struct UrlCase {
    const char* url;
    bool openable;
};

TEST(UrlOpenerTest, OnlyHttpsFileAndMailtoReachTheHandler) {
    const UrlCase cases[] = {
        {"https://www.example.com/software/kastrel", true},
        {"HTTPS://Example.COM", true},
        {"file:///home/anna/Klant%20A/nieuws.html", true},
        {"mailto:support@example.com?subject=Error%3A%20Kastrel&body=a%0D%0Ab", true},
        {"mailto:?subject=&body=", true},
        {"http://www.example.com/", false},
        {"https:///zonder-host", false},
        {"file://server/share/nieuws.html", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/a", false},
        {"www.example.com", false},
        {"", false},
    };
    for (const UrlCase& c : cases) {
        // A new fake for each address, so its list holds nothing from the case before.
        FakeUrlOpener fake;
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(platform::isOpenableUrl(url), c.openable) << c.url;
        EXPECT_EQ(platform::openUrl(url), c.openable) << c.url;
        if (c.openable) {
            // Must be an ASSERT, since front() on an empty list is undefined.
            ASSERT_EQ(fake.opened.size(), 1) << c.url;
            EXPECT_EQ(fake.opened.front(), url);
        } else {
            EXPECT_TRUE(fake.opened.isEmpty()) << c.url;
        }
    }
}

TEST(UrlOpenerTest, AFailingHandlerIsReported) {
    FakeUrlOpener fake;
    fake.answer = false;
    EXPECT_FALSE(platform::openUrl(QUrl(QStringLiteral("https://example.com/"))));
    // The address did reach the handler, so the false above is the handler's answer and not a
    // refusal of the address.
    EXPECT_EQ(fake.opened.size(), 1);
}

}  // namespace
