/*
 * Drives platform::httpRequest over loopback connections and checks both what the caller gets back
 * and what the server saw. A typical test scripts the answers of a FakeHttpServer, builds a
 * request with get(), runs it, and compares the response with the server's record, so a request
 * sent twice or to the wrong place shows up even when the response looks right. The memory tests
 * measure one exchange at a time with resetPeak() and peakKib(). Tests that need TLS skip
 * themselves where Qt has no support for it.
 */
#include "platform/HttpClient.h"
#include "tests/support/FakeHttpServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <malloc.h>

#include <fstream>
#include <string>

using platform::HttpError;
using platform::HttpRequest;
using platform::httpRequest;
using Answer = FakeHttpServer::Answer;

namespace {

// Gives each test a deadline of 5 seconds, so an exchange that hangs ends as a failure and does
// not block the run. Fields not set here keep their defaults, which makes the method GET.
HttpRequest get(const QUrl& url) {
    HttpRequest r;
    r.url = url;
    r.deadlineMs = 5000;
    return r;
}

// Joins the kind of error and its reason into one line for the failure messages of the tests.
std::string show(const platform::HttpResponse& r) {
    return (platform::httpErrorName(r.error) + QStringLiteral(" / ") + r.reason).toStdString();
}

// The peak resident memory of this process since the last reset (VmHWM), in KiB; -1 when the system does
// not tell.
long peakKib() {
    // Reads the line that starts with "VmHWM:". Skipping those six characters leaves blanks, the
    // number and its unit; std::stol passes over the blanks and stops at the unit.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Starts a new peak from what the process holds now, the allocator's free memory given back first, so
// that the next exchange cannot hide in what an earlier one left.
bool resetPeak() {
    // Freed memory that the allocator still holds counts as resident. Left in place, it could be
    // reused by the next exchange without raising the peak.
    malloc_trim(0);
    std::ofstream reset("/proc/self/clear_refs");
    // On Linux, writing 5 to this file sets the peak resident size back to the current one.
    reset << "5";
    // The stream buffers its output, so only after the flush does its state tell whether the
    // system accepted the write.
    reset.flush();
    return bool(reset);
}

}  // namespace

TEST(HttpClientTest, ReadsStatusHeadersAndBodyAndSendsPathQueryAndHeaders) {
    FakeHttpServer server;
    ASSERT_TRUE(server.listening());
    server.setScript({Answer{201, {{"Content-Type", "text/xml"}, {"X-Extra", "één"}}, "<a>1</a>"}});

    // Built from encoded bytes so that %2F stays as written; decoded, it would become a slash and
    // the path check below would fail.
    HttpRequest request = get(QUrl::fromEncoded(
        QByteArray("http://127.0.0.1:") + QByteArray::number(server.port()) + "/data/EXR/D.USD?startPeriod=2024-01-01&a=%2F"));
    request.headers = {{"Accept", "application/xml"}, {"X-Client", "kastrel"}};
    const auto r = httpRequest(request);

    ASSERT_TRUE(r.ok()) << show(r);
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, QByteArray("<a>1</a>"));
    // Header names are looked up without regard to case; the server sent "Content-Type" and
    // "X-Extra".
    EXPECT_EQ(r.header("content-type"), QByteArray("text/xml"));
    EXPECT_EQ(r.header("X-EXTRA"), QByteArray("één"));
    EXPECT_TRUE(r.reason.isEmpty());
    // Besides counting, this guards the index below: the server must have seen exactly one
    // request.
    ASSERT_EQ(server.requests().size(), 1);
    const auto& seen = server.requests()[0];
    EXPECT_EQ(seen.method, QByteArray("GET"));
    EXPECT_EQ(seen.path, QByteArray("/data/EXR/D.USD?startPeriod=2024-01-01&a=%2F"));
    EXPECT_EQ(seen.header("accept"), QByteArray("application/xml"));
    EXPECT_EQ(seen.header("x-client"), QByteArray("kastrel"));
}

TEST(HttpClientTest, SendsMethodAndBodyOfEachKind) {
    struct Case {
        QByteArray method;
        QByteArray body;
    };
    // The last case gives the method in lower case. It is accepted and must reach the server as
    // "POST".
    const Case cases[] = {{"GET", ""}, {"POST", "{\"a\":1}"}, {"PUT", "name=x&y=%C3%A9"}, {"post", "lower"}};
    for (const auto& c : cases) {
        // A new server for each case starts with an empty record, so the count of one below speaks
        // of this request alone.
        FakeHttpServer server;
        server.answer("fine");
        HttpRequest request = get(server.url("/x"));
        request.method = c.method;
        request.body = c.body;
        request.headers = {{"Content-Type", "application/json"}};
        const auto r = httpRequest(request);
        ASSERT_TRUE(r.ok()) << c.method.constData() << ": " << show(r);
        EXPECT_EQ(r.body, QByteArray("fine"));
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].method, c.method.toUpper());
        EXPECT_EQ(server.requests()[0].body, c.body);
    }
}

// The head of the request frames it: the caller's headers cannot name another host or length, nor add a
// header by a line end in a value.
TEST(HttpClientTest, TheFramingOfTheRequestIsTheTransportsOwn) {
    FakeHttpServer server;
    server.answer("fine");
    HttpRequest request = get(server.url("/x"));
    request.method = "POST";
    request.body = "{\"a\":1}";
    // The first three headers compete with values that the transport sets itself. The last one
    // carries a line end, which would begin a new header if it were sent as it stands.
    request.headers = {{"Host", "elsewhere.example"},
                       {"Content-Length", "999"},
                       {"Connection", "keep-alive"},
                       {"Authorization", "Bearer t0k\r\nX-Injected: 1"}};
    const auto r = httpRequest(request);
    ASSERT_TRUE(r.ok()) << show(r);
    ASSERT_EQ(server.requests().size(), 1);
    const auto& seen = server.requests()[0];
    int lengths = 0;
    // Counts the names without regard to case, since header() alone would not reveal a second
    // length. The one that remains must be 7, the size of {"a":1}, and not 999.
    for (const auto& h : seen.headers) lengths += h.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(lengths, 1);
    EXPECT_EQ(seen.header("Content-Length"), QByteArray::number(request.body.size()));
    EXPECT_EQ(seen.header("Host"), "127.0.0.1:" + QByteArray::number(server.port()));
    EXPECT_EQ(seen.header("Connection"), QByteArray("close"));
    EXPECT_FALSE(seen.hasHeader("X-Injected"));
    // CR and LF are each replaced by a blank, hence the two blanks; the rest of the value still
    // arrives.
    EXPECT_EQ(seen.header("Authorization"), QByteArray("Bearer t0k  X-Injected: 1"));
    EXPECT_EQ(seen.header("User-Agent"), QByteArray("Kastrel"));
    EXPECT_EQ(seen.body, request.body);

    // User-Agent is not part of the framing, so here the caller's value does replace the default
    // "Kastrel".
    request.headers = {{"User-Agent", "Eigen/1"}};
    ASSERT_TRUE(httpRequest(request).ok());
    // The server now holds two requests, so the new one is the last and not the first.
    EXPECT_EQ(server.requests().last().header("User-Agent"), QByteArray("Eigen/1"));
}

TEST(HttpClientTest, AnErrorStatusIsAnAnswerWithItsBody) {
    for (int status : {400, 401, 403, 404, 405, 409, 410, 422, 429, 500, 502, 503}) {
        FakeHttpServer server;
        server.setScript({Answer{status, {{"Content-Type", "application/xml"}}, "<error>nope</error>"}});
        const auto r = httpRequest(get(server.url("/missing")));
        // HttpError::None means that a complete answer arrived, not that the server agreed.
        // Callers have to look at the status themselves to tell a 404 or 503 from a success.
        EXPECT_EQ(r.error, HttpError::None) << status << ": " << show(r);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.body, QByteArray("<error>nope</error>"));
    }
}

TEST(HttpClientTest, AnAnswerCutOffBeforeItsLengthIsANetworkError) {
    FakeHttpServer server;
    // The header announces 100 bytes but only 50 follow before the connection ends. Those 50 must
    // not reach the caller as a body, because nothing in them shows that they are half of one.
    server.setScript({Answer{200, {{"Content-Length", "100"}}, QByteArray(50, 'x'), 0, false}});
    const auto r = httpRequest(get(server.url()));
    EXPECT_EQ(r.error, HttpError::Network) << show(r);
    EXPECT_TRUE(r.body.isEmpty());
}

TEST(HttpClientTest, TheDeadlineCoversTheWholeExchange) {
    FakeHttpServer server;
    // The answer comes after 3000 ms and the deadline is 300 ms. An elapsed time below 2000 ms
    // then shows that the client gave up by itself, with room for a slow machine.
    server.setScript({Answer{200, {}, "late", 3000}});
    HttpRequest request = get(server.url());
    request.deadlineMs = 300;
    QElapsedTimer clock;
    clock.start();
    const auto r = httpRequest(request);
    EXPECT_EQ(r.error, HttpError::TimeOut) << show(r);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_FALSE(r.reason.isEmpty());
}

TEST(HttpClientTest, TheDeadlineSpansRedirects) {
    // Each hop alone is within the deadline; together they are not.
    FakeHttpServer server;
    // The waits add up to 750 ms against a deadline of 600 ms. A clock restarted at every hop
    // would see only 250 ms each time and let the exchange succeed.
    server.setScript({Answer{302, {{"Location", "/b"}}, "", 250}, Answer{302, {{"Location", "/c"}}, "", 250},
                      Answer{200, {}, "done", 250}});
    HttpRequest request = get(server.url("/a"));
    request.deadlineMs = 600;
    const auto r = httpRequest(request);
    EXPECT_EQ(r.error, HttpError::TimeOut) << show(r);
}

TEST(HttpClientTest, TheBodyCapCutsOffLargerAnswers) {
    struct Case {
        int size;
        bool sendLength;
        HttpError expected;
    };
    // The cap is inclusive: 1000 bytes pass and 1001 do not. With a length the excess is known
    // from the head; without one it appears only while the body is read, so both ways are tried at
    // the boundary.
    const Case cases[] = {
        {1000, true, HttpError::None},        {1000, false, HttpError::None},
        {1001, true, HttpError::TooLarge},    {1001, false, HttpError::TooLarge},
        {200000, false, HttpError::TooLarge},
    };
    for (const auto& c : cases) {
        FakeHttpServer server;
        server.setScript({Answer{200, {}, QByteArray(c.size, 'x'), 0, c.sendLength}});
        HttpRequest request = get(server.url());
        request.maxBodyBytes = 1000;
        const auto r = httpRequest(request);
        EXPECT_EQ(r.error, c.expected) << c.size << " length " << c.sendLength << ": " << show(r);
        // Without an error the whole body must be there; over the cap none of it is, not even the
        // first 1000 bytes.
        if (c.expected == HttpError::None)
            EXPECT_EQ(r.body.size(), c.size);
        else
            EXPECT_TRUE(r.body.isEmpty());
    }
}

TEST(HttpClientTest, FollowsEveryKindOfRedirectOfAGetOnTheSameServer) {
    // All five statuses behave alike for a GET: the second request is again a GET, and its
    // Authorization header goes along because the server is the same.
    for (int status : {301, 302, 303, 307, 308}) {
        FakeHttpServer server;
        server.setScript({Answer{status, {{"Location", "/next?q=1"}}, "moved"}, Answer{200, {}, "arrived"}});
        HttpRequest request = get(server.url("/first"));
        request.headers = {{"Authorization", "Bearer secret"}};
        const auto r = httpRequest(request);
        ASSERT_TRUE(r.ok()) << status << ": " << show(r);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, QByteArray("arrived"));
        // The relative Location is resolved against the first address, and the result is what the
        // caller sees as the final one.
        EXPECT_EQ(r.finalUrl, server.url("/next?q=1"));
        ASSERT_EQ(server.requests().size(), 2) << status;
        EXPECT_EQ(server.requests()[1].path, QByteArray("/next?q=1"));
        EXPECT_EQ(server.requests()[1].method, QByteArray("GET"));
        EXPECT_EQ(server.requests()[1].header("Authorization"), QByteArray("Bearer secret"));
    }
}

TEST(HttpClientTest, ARedirectOfARequestWithABodyIsAFailureAndNothingIsSentAgain) {
    struct Case {
        QByteArray method;
        QByteArray body;
        int status;
    };
    // The last row has an empty body, which shows that the method decides and not whether there is
    // anything to send again.
    const Case cases[] = {
        {"POST", "{\"a\":1}", 301}, {"POST", "{\"a\":1}", 302}, {"POST", "{\"a\":1}", 303},
        {"POST", "{\"a\":1}", 307}, {"POST", "{\"a\":1}", 308}, {"PUT", "x=1", 302},
        {"PUT", "x=1", 307},          {"POST", "", 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method.toStdString() + " " + std::to_string(c.status));
        FakeHttpServer server;
        // Whatever the target would answer, it is never asked.
        server.setScript({Answer{c.status, {{"Location", "/elsewhere"}}, "moved"}, Answer{201, {}, "created"}});
        HttpRequest request = get(server.url("/create"));
        request.method = c.method;
        request.body = c.body;
        const auto r = httpRequest(request);
        EXPECT_EQ(r.error, HttpError::Redirected) << show(r);
        EXPECT_FALSE(r.ok());
        // The caller gets the status of the redirect itself, never the 201 that a second request
        // would have fetched.
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.body.isEmpty());
        // The reason must name the status and state that the request was not repeated, since the
        // caller has to decide what happens next.
        EXPECT_TRUE(r.reason.contains(QString::number(c.status))) << show(r);
        EXPECT_TRUE(r.reason.contains(QLatin1String("not sent again"))) << show(r);
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].body, c.body);
    }
}

TEST(HttpClientTest, EveryRedirectOfAPostIsReportedAsARedirectWithItsStatusWhereverItPoints) {
    struct Case {
        int status;
        QByteArray location;  // empty: no Location header
        const char* target;   // as named in the reason; "" for the fake server's own address
    };
    // Among these targets are addresses that a redirected GET would have refused as RefusedScheme.
    // For a POST the answer is Redirected throughout, as the request is not repeated wherever the
    // target lies.
    const Case cases[] = {
        {301, "http://example.com/x?token=geheim", "http://example.com/x"},
        {302, "http://10.0.0.1/x", "http://10.0.0.1/x"},
        {303, "ftp://127.0.0.1/x", "ftp://127.0.0.1/x"},
        {307, "https://example.com/y#f", "https://example.com/y"},
        {308, "/elsewhere", ""},
        {302, "", "no address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.location.toStdString());
        FakeHttpServer server;
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!c.location.isEmpty()) headers.append({"Location", c.location});
        server.setScript({Answer{c.status, headers, "moved"}, Answer{201, {}, "created"}});
        HttpRequest request = get(server.url("/create"));
        request.method = "POST";
        request.body = "{}";
        const auto r = httpRequest(request);
        EXPECT_EQ(r.error, HttpError::Redirected) << show(r);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.body.isEmpty());
        // The server's port is known only once it runs, so the expected address for the relative
        // Location is made here.
        const QString target = *c.target ? QString::fromLatin1(c.target) : server.url("/elsewhere").toString();
        // The target is named without its query and fragment: "?token=geheim" and "#f" are gone. A
        // query may hold credentials, and reasons can end up in messages or logs.
        EXPECT_TRUE(r.reason.startsWith(QStringLiteral("%1 redirect to %2, not followed").arg(c.status).arg(target)))
            << show(r);
        EXPECT_FALSE(r.reason.contains(QLatin1String("geheim"))) << show(r);
        EXPECT_EQ(server.requests().size(), 1);
    }
}

TEST(HttpClientTest, StopsAfterTheRedirectCap) {
    FakeHttpServer server;
    // This single answer serves every request, so without a cap the client would go round until
    // the deadline.
    server.setScript({Answer{302, {{"Location", "/again"}}, ""}});
    HttpRequest request = get(server.url());
    request.maxRedirects = 3;
    const auto r = httpRequest(request);
    EXPECT_EQ(r.error, HttpError::Network) << show(r);
    EXPECT_TRUE(r.reason.contains(QLatin1String("redirects"))) << show(r);
    // One first request and three followed redirects make four; the redirect in the fourth answer
    // is the one over the cap.
    EXPECT_EQ(server.requests().size(), 4);
}

TEST(HttpClientTest, RefusesRedirectsAwayFromHttpsOrThisComputer) {
    const QByteArray targets[] = {"http://example.com/x", "ftp://127.0.0.1/x", "file:///etc/passwd",
                                  "http://10.0.0.1/x", "data:text/plain,hi"};
    for (const auto& target : targets) {
        FakeHttpServer server;
        server.setScript({Answer{301, {{"Location", target}}, ""}});
        const auto r = httpRequest(get(server.url()));
        // The target is judged before it is contacted, so the only request is the one that
        // received the redirect.
        EXPECT_EQ(r.error, HttpError::RefusedScheme) << target.constData() << ": " << show(r);
        // A refused target leaves no status, unlike an error of kind Redirected, which keeps that
        // of the redirect.
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(server.requests().size(), 1);
    }
}

TEST(HttpClientTest, ARedirectToAnotherSchemeHostOrPortIsNotFollowed) {
    // Stands outside the loop so that the check after it covers all four targets at once.
    FakeHttpServer other;
    other.answer("other");
    // All four would be allowed as first addresses, being https or this computer, so only the
    // difference in scheme, host or port can stop them.
    const QByteArray targets[] = {
        other.url("/elsewhere").toEncoded(),                                                  // another port
        "http://localhost:" + QByteArray::number(other.port()) + "/elsewhere",                // another host
        "http://127.0.0.2:" + QByteArray::number(other.port()) + "/elsewhere",                // another host
        "https://127.0.0.1:" + QByteArray::number(other.port()) + "/elsewhere",               // another scheme
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.toStdString());
        FakeHttpServer server;
        // The first redirect stays on the server and is followed; the second leaves it and is not.
        // This shows that the rule is applied at each hop, with the Authorization header still
        // attached.
        server.setScript({Answer{302, {{"Location", "/same"}}, ""}, Answer{302, {{"Location", target}}, ""}});
        HttpRequest request = get(server.url());
        request.headers = {{"Authorization", "Bearer secret"}};
        const auto r = httpRequest(request);
        EXPECT_EQ(r.error, HttpError::Redirected) << show(r);
        EXPECT_EQ(r.status, 302);
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_TRUE(r.reason.contains(QLatin1String("another server"))) << show(r);
        EXPECT_EQ(server.requests().size(), 2);
    }
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST(HttpClientTest, PlainHttpOnlyToThisComputer) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Plain http is allowed for the whole 127 range, ::1 and localhost. The name
    // 127.0.0.1.example.com only begins like such an address and belongs to another host, so
    // comparing the start of the text would be wrong. An https address without a host is refused
    // too.
    const Case cases[] = {
        {"https://data-api.ecb.europa.eu/service", true},
        {"HTTPS://example.com/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.9.9.9/", true},
        {"http://[::1]:99/", true},
        {"http://localhost/", true},
        {"http://example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://192.168.1.10/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///tmp/x", false},
        {"https:///nohost", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::httpSchemeAllowed(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;

    const auto r = httpRequest(get(QUrl(QStringLiteral("http://example.com/"))));
    EXPECT_EQ(r.error, HttpError::RefusedScheme);
    EXPECT_TRUE(r.reason.contains(QLatin1String("http://example.com"))) << show(r);
}

TEST(HttpClientTest, OtherMethodsAreRefusedBeforeAnyRequest) {
    FakeHttpServer server;
    server.answer("x");
    HttpRequest request = get(server.url());
    request.method = "DELETE";
    const auto r = httpRequest(request);
    // An unsupported method has no error kind of its own; it shares Network, and only the field
    // why tells it apart.
    EXPECT_EQ(r.error, HttpError::Network);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(HttpClientTest, NoServerIsANetworkError) {
    QUrl closed;
    {
        FakeHttpServer gone;
        // The server is destroyed at the end of this block and its port closed, so a connection to
        // the stored address is refused.
        closed = gone.url("/x");
    }
    const auto r = httpRequest(get(closed));
    EXPECT_EQ(r.error, HttpError::Network) << show(r);
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_EQ(r.status, 0);
}

// Each failure names what failed, with the values a message needs to say it in the user's language.
TEST(HttpClientTest, EveryFailureNamesWhatFailedWithItsValues) {
    using platform::HttpReason;
    // Target of the redirect to another port. It is given no answers, and the end of the test
    // checks that nobody asked it.
    FakeHttpServer other;
    QUrl closed;
    {
        FakeHttpServer gone;
        closed = gone.url("/x");
    }
    struct Case {
        const char* name;
        QByteArray method;
        QList<Answer> script;  // empty: the request goes to `closed`
        int deadlineMs;
        HttpReason why;
        QString detail;  // "<server>" stands for the fake server's own address
        // The number that belongs to the reason, in its own unit: 300 ms for the deadline, 1000
        // bytes for the body cap, 2 for the redirects, and 0 where no limit was involved.
        qint64 limit;
    };
    const QByteArray otherUrl = other.url("/y").toEncoded();
    const Answer cutOff{200, {{"Content-Length", "100"}}, QByteArray(50, 'x'), 0, false};
    // How much of an address goes into detail depends on the reason. A refused target or another
    // server is cut down to scheme, host and port, so "/x?t=1" disappears; a redirect that was not
    // resent keeps its path, "/z", but loses the query.
    const Case cases[] = {
        {"method", "DELETE", {Answer{}}, 5000, HttpReason::UnsupportedMethod, "DELETE", 0},
        {"deadline", "GET", {Answer{200, {}, "late", 3000}}, 300, HttpReason::Deadline, "", 300},
        {"too large", "GET", {Answer{200, {}, QByteArray(2000, 'x')}}, 5000, HttpReason::TooLarge, "", 1000},
        {"redirect to plain http elsewhere", "GET", {Answer{302, {{"Location", "http://example.com/x?t=1"}}, ""}}, 5000,
         HttpReason::RedirectRefused, "http://example.com", 0},
        {"redirect of a POST", "POST", {Answer{307, {{"Location", "/z?t=geheim"}}, ""}}, 5000,
         HttpReason::RedirectNotResent, "<server>/z", 0},
        {"redirect of a POST without address", "POST", {Answer{303, {}, ""}}, 5000, HttpReason::RedirectNotResent, "", 0},
        {"redirect to another port", "GET", {Answer{302, {{"Location", otherUrl}}, ""}}, 5000,
         HttpReason::RedirectElsewhere, QStringLiteral("http://127.0.0.1:%1").arg(other.port()), 0},
        {"redirect cap", "GET", {Answer{302, {{"Location", "/again"}}, ""}}, 5000, HttpReason::TooManyRedirects, "", 2},
        {"cut off", "GET", {cutOff}, 5000, HttpReason::ConnectionClosed, "", 0},
        {"no server", "GET", {}, 5000, HttpReason::ConnectionRefused,
         QStringLiteral("127.0.0.1:%1").arg(closed.port()), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server;
        server.setScript(c.script);
        HttpRequest request = get(c.script.isEmpty() ? closed : server.url());
        request.method = c.method;
        request.deadlineMs = c.deadlineMs;
        // The same limits apply to every case, and each script is chosen to exceed at most one of
        // them: 2000 bytes pass the cap of 1000, and an endless redirect passes the 2 allowed.
        request.maxBodyBytes = 1000;
        request.maxRedirects = 2;
        const auto r = httpRequest(request);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.why, c.why) << show(r);
        QString detail = c.detail;
        // Each round has a server on its own port, so the placeholder can be filled in only now.
        detail.replace(QStringLiteral("<server>"), QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        // For a closed connection the detail is left open and not compared.
        if (c.why != HttpReason::ConnectionClosed) EXPECT_EQ(r.detail, detail) << show(r);
        EXPECT_EQ(r.limit, c.limit);
        // A message about a request that was not repeated has to name its method, so the response
        // carries it.
        if (c.why == HttpReason::RedirectNotResent) EXPECT_EQ(r.method, c.method);
    }
    EXPECT_TRUE(other.requests().isEmpty());

    const auto refused = httpRequest(get(QUrl(QStringLiteral("http://example.com/p?q=1"))));
    // A refused first address and a refused redirect target share the error kind but have
    // different reasons: AddressRefused here, RedirectRefused in the table.
    EXPECT_EQ(refused.why, HttpReason::AddressRefused);
    EXPECT_EQ(refused.detail, QStringLiteral("http://example.com"));
}

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace {

// A TLS server on 127.0.0.1 with a self-signed certificate, answering every request with "secure".
// The fixture pair was made once with: openssl req -x509 -newkey rsa:2048 -nodes -days 36500
//   -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" -keyout selfsigned-key.pem -out selfsigned-cert.pem
class SelfSignedServer {
public:
    // The certificate and key must be set before listening starts, as each connection uses the
    // configuration for its handshake. If the key file cannot be opened, the constructor returns
    // early and listening() stays false, which the test checks first.
    SelfSignedServer() {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate());
        QFile keyFile(QStringLiteral(KASTREL_FIXTURES "/selfsigned-key.pem"));
        if (!keyFile.open(QIODevice::ReadOnly)) return;
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        // Concerns only what this server asks of its clients, namely no certificate; the client's
        // own check of the server is not affected.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(config);
        QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, &server_, [this] {
            // One signal may stand for several waiting connections, so they are taken until none
            // is left.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // The request is not parsed: the first bytes to arrive trigger the answer. Its
                // Content-Length of 6 is the size of "secure".
                QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                    s->readAll();
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure");
                    // Closes only after the bytes written above have gone out, so the answer is
                    // not lost.
                    s->disconnectFromHost();
                });
            }
        });
        // Port 0 lets the system choose a free one; url() asks the server for it afterwards.
        listening_ = server_.listen(QHostAddress::LocalHost, 0);
    }
    static QSslCertificate certificate() {
        QFile f(QStringLiteral(KASTREL_FIXTURES "/selfsigned-cert.pem"));
        // An unreadable file gives a null certificate, which the test rules out before it draws
        // conclusions from a refusal.
        return f.open(QIODevice::ReadOnly) ? QSslCertificate(f.readAll()) : QSslCertificate();
    }
    bool listening() const { return listening_; }
    // Uses the IP address because that is what the certificate names; with "localhost" the host
    // check could fail even after the certificate is accepted.
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server_.serverPort())); }

private:
    bool listening_ = false;
    QSslServer server_;
};

}  // namespace

TEST(HttpClientTest, AnUntrustedCertificateIsRefusedAndATrustedOneAccepted) {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    SelfSignedServer server;
    ASSERT_TRUE(server.listening());
    ASSERT_FALSE(SelfSignedServer::certificate().isNull());

    const auto refused = httpRequest(get(server.url()));
    EXPECT_EQ(refused.error, HttpError::Network) << show(refused);
    // Network also covers a refused or closed connection, so the reason has to show that it was
    // the TLS check.
    EXPECT_EQ(refused.why, platform::HttpReason::Tls) << show(refused);
    EXPECT_EQ(refused.status, 0);
    EXPECT_TRUE(refused.body.isEmpty());

    // The same server once its certificate is trusted: the check itself, not the connection, refused it.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    // A changed copy is installed for one exchange while the earlier configuration is kept aside,
    // as the default applies to the whole process.
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(SelfSignedServer::certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    const auto accepted = httpRequest(get(server.url()));
    // Put back before the assertion below, because a failing ASSERT leaves the test at once and
    // would carry the extra certificate into later tests.
    QSslConfiguration::setDefaultConfiguration(before);
    ASSERT_TRUE(accepted.ok()) << show(accepted);
    EXPECT_EQ(accepted.body, QByteArray("secure"));
}

// However the connection ends after the server has read a request with a body, the request has gone out
// once: the transport does not send it again (the server's second answer would accept it), and the
// exchange is a closed connection without a status.
TEST(HttpClientTest, ARequestWithABodyIsSentOnceWhenTheConnectionEndsWithoutAnAnswer) {
    using Ending = FakeHttpServer::Ending;
    using Scheme = FakeHttpServer::Scheme;
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    const TrustTestCertificate trust;
    struct Case {
        const char* name;
        Ending ending;
        int delayMs;
    };
    const Case cases[] = {
        {"closed", Ending::Close, 0},
        {"reset", Ending::Reset, 0},
        {"closed after a while", Ending::Close, 300},
        {"only a status line", Ending::StatusLine, 0},
    };
    // Two schemes, four endings and two methods make 16 exchanges, each with a server of its own.
    for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
        for (const Case& c : cases) {
            for (const QByteArray method : {"POST", "PUT"}) {
                SCOPED_TRACE(std::string(scheme == Scheme::Https ? "https " : "http ") + c.name + " " +
                             method.toStdString());
                FakeHttpServer server(scheme);
                ASSERT_TRUE(server.listening());
                // The second answer would turn a repeated request into an apparent success with
                // status 201, so repeating cannot go unnoticed.
                server.setScript({Answer{200, {}, {}, c.delayMs, true, c.ending}, Answer{201, {}, "created again"}});
                HttpRequest request = get(server.url("/create"));
                request.method = method;
                request.body = R"({"statement":"00041"})";
                const auto r = httpRequest(request);
                // Zero would mean that the request never arrived, and two that it was sent again
                // after the connection ended.
                EXPECT_EQ(server.requests().size(), 1);
                for (const auto& seen : server.requests()) EXPECT_EQ(seen.body, request.body);
                EXPECT_EQ(r.error, HttpError::Network) << show(r);
                EXPECT_EQ(r.why, platform::HttpReason::ConnectionClosed) << show(r);
                // This holds for the case with only a status line too: a status counts once the
                // answer is complete, so the caller must not see the fragment.
                EXPECT_EQ(r.status, 0);
                EXPECT_TRUE(r.body.isEmpty());
            }
        }
    }
}

// An answer that does not end is cut off where the cap is reached, however fast it comes: the process
// never holds much more than the cap, and the server stops because the client went, not at its own limit.
TEST(HttpClientTest, AnAnswerWithoutEndIsCutOffAtTheCapWhileItIsRead) {
    using Scheme = FakeHttpServer::Scheme;
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    const TrustTestCertificate trust;
    // Taken from a request with default values, so the test covers the cap that callers get when
    // they set none: 16 << 20 is 16777216 bytes.
    const qint64 cap = HttpRequest().maxBodyBytes;
    ASSERT_EQ(cap, qint64(16) << 20);
    for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
        for (const bool chunked : {false, true}) {
            SCOPED_TRACE(std::string(scheme == Scheme::Https ? "https" : "http") + (chunked ? ", chunked" : ""));
            FakeHttpServer server(scheme);
            ASSERT_TRUE(server.listening());
            QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"}};
            // Without this header the body simply runs until the connection closes. The two
            // framings are read differently, so the cap is tested in both.
            if (chunked) headers.append(QPair<QByteArray, QByteArray>("Transfer-Encoding", "chunked"));
            server.setScript({Answer{200, headers, {}, 0, false, FakeHttpServer::Ending::Endless}});
            HttpRequest request = get(server.url("/endless"));
            // Long enough that the cap ends the exchange; with the short deadline of get() a slow
            // machine could report a time-out instead.
            request.deadlineMs = 60000;
            // The order matters: the server is set up before the reset, so its memory belongs to
            // the starting value, and the peak is read straight after the exchange, before
            // anything else allocates.
            ASSERT_TRUE(resetPeak());
            const long before = peakKib();
            QElapsedTimer clock;
            clock.start();
            const auto r = httpRequest(request);
            const long peak = peakKib();
            std::printf("%s%s: %lld bytes sent, peak %ld KiB over %ld KiB, %lld ms\n",
                        scheme == Scheme::Https ? "https" : "http", chunked ? " chunked" : "",
                        server.endlessBytesSent(), peak - before, before, qint64(clock.elapsed()));
            EXPECT_EQ(r.error, HttpError::TooLarge) << show(r);
            EXPECT_EQ(r.why, platform::HttpReason::TooLarge);
            EXPECT_EQ(r.limit, cap);
            EXPECT_TRUE(r.body.isEmpty());
            // Both bounds are needed. The client can only reach the cap after that many bytes were
            // sent, and a server that stopped below kEndlessLimit stopped because the client had
            // gone.
            EXPECT_GE(server.endlessBytesSent(), cap);
            EXPECT_LT(server.endlessBytesSent(), FakeHttpServer::kEndlessLimit);
#if !defined(__SANITIZE_ADDRESS__)
            // The cap, one read and the server's own pieces, with room for the allocator's rounding.
            EXPECT_GT(before, 0);
            // In KiB the cap is 16384, and 6144 are added as room, so the peak may rise by less
            // than 22528. AddressSanitizer keeps extra memory of its own, so the bound is not
            // applied under it.
            EXPECT_LT(peak - before, (cap >> 10) + 6 * 1024) << peak - before << " KiB over " << before;
#endif
        }
    }
}

// Every request goes over HTTP/1.1 even where the server offers HTTP/2: the transport that sends a request
// once and holds every answer to the cap, as proved above.
TEST(HttpClientTest, EveryRequestGoesOverHttp11EvenWhereTheServerOffersHttp2) {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    const TrustTestCertificate trust;
    for (const QByteArray method : {"POST", "PUT"}) {
        SCOPED_TRACE(method.toStdString());
        FakeHttpServer server(FakeHttpServer::Scheme::Https);
        ASSERT_TRUE(server.listening());
        server.offerHttp2();
        server.answer("created");
        HttpRequest request = get(server.url("/create"));
        request.method = method;
        request.body = "{}";
        const auto r = httpRequest(request);
        ASSERT_TRUE(r.ok()) << show(r);
        EXPECT_EQ(r.body, QByteArray("created"));
        ASSERT_EQ(server.negotiatedProtocols().size(), 1);
        // Accepts a connection on which no protocol was agreed as well as http/1.1; only h2 is
        // excluded.
        EXPECT_NE(server.negotiatedProtocols()[0], QByteArray("h2"));
        EXPECT_EQ(server.requests().size(), 1);
    }
    FakeHttpServer server(FakeHttpServer::Scheme::Https);
    server.offerHttp2();
    server.answer("listed");
    HttpRequest read = get(server.url("/list"));
    // The answer is immediate, so one second is ample, and an exchange stuck in the wrong protocol
    // fails quickly.
    read.deadlineMs = 1000;
    const auto r = httpRequest(read);
    ASSERT_TRUE(r.ok()) << show(r);
    EXPECT_EQ(r.body, QByteArray("listed"));
    // Stricter than the check in the loop: http/1.1 must have been agreed by name. value(0) gives
    // an empty array when nothing was recorded, so the comparison fails without reading past the
    // list.
    EXPECT_EQ(server.negotiatedProtocols().value(0), QByteArray("http/1.1"));
}

// An answer is held to the cap while it is read, whatever its status and however its body is framed: a
// 401 or 407 (with or without a challenge the network library knows), a length announced beyond the cap,
// one chunk that announces more than the cap. The server stops because the client went, and the process
// never holds much more than the cap. Over https the server offers HTTP/2 first.
TEST(HttpClientTest, EveryAnswerIsHeldToTheCapWhileItIsReadWhateverItsStatus) {
    using Ending = FakeHttpServer::Ending;
    using Scheme = FakeHttpServer::Scheme;
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    const TrustTestCertificate trust;
    const qint64 cap = HttpRequest().maxBodyBytes;
    // 1073741824, which is 64 times the cap, so the announcement alone is enough to refuse the
    // body.
    const QByteArray gib = QByteArray::number(qint64(1) << 30);
    struct Case {
        const char* name;
        int status;
        QList<QPair<QByteArray, QByteArray>> headers;
        Ending ending;
    };
    const Case cases[] = {
        {"401 endless", 401, {}, Ending::Endless},
        {"401 Basic endless", 401, {{"WWW-Authenticate", "Basic realm=\"api\""}}, Ending::Endless},
        {"401 Bearer endless chunked", 401, {{"WWW-Authenticate", "Bearer"}, {"Transfer-Encoding", "chunked"}},
         Ending::Endless},
        {"401 announcing 1 GiB", 401, {{"Content-Length", gib}}, Ending::Endless},
        {"407 endless", 407, {}, Ending::Endless},
        {"407 Basic endless", 407, {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}, Ending::Endless},
        {"407 announcing 1 GiB", 407, {{"Content-Length", gib}, {"Proxy-Authenticate", "Basic realm=\"p\""}},
         Ending::Endless},
        {"200 one huge chunk", 200, {}, Ending::HugeChunk},
        {"401 one huge chunk", 401, {}, Ending::HugeChunk},
    };
    // Two schemes, nine answers and two methods make 36 exchanges, and the memory is measured
    // afresh for each.
    for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
        for (const Case& c : cases) {
            for (const QByteArray method : {"GET", "POST"}) {
                SCOPED_TRACE(std::string(scheme == Scheme::Https ? "https " : "http ") + c.name + " " +
                             method.toStdString());
                FakeHttpServer server(scheme);
                ASSERT_TRUE(server.listening());
                // The protocol is negotiated within the TLS handshake, so the offer has a meaning
                // only over https.
                if (scheme == Scheme::Https) server.offerHttp2();
                server.setScript({Answer{c.status, c.headers, {}, 0, false, c.ending}});
                HttpRequest request = get(server.url("/list"));
                request.method = method;
                // A GET goes out without a body, so the two methods differ in this as well.
                request.body = method == "POST" ? QByteArray("{}") : QByteArray();
                request.deadlineMs = 60000;
                ASSERT_TRUE(resetPeak());
                const long before = peakKib();
                const auto r = httpRequest(request);
                const long peak = peakKib();
                std::printf("%s %s %s: %lld bytes sent, peak %ld KiB over %ld KiB\n",
                            scheme == Scheme::Https ? "https" : "http", c.name, method.constData(),
                            server.endlessBytesSent(), peak - before, before);
                // The cap takes precedence over the status: a 401 that is too large is an error
                // without a body, while a small one is an ordinary answer.
                EXPECT_EQ(r.error, HttpError::TooLarge) << show(r);
                EXPECT_EQ(r.why, platform::HttpReason::TooLarge);
                EXPECT_EQ(r.limit, cap);
                EXPECT_TRUE(r.body.isEmpty());
                // A 401 or 407 with a challenge must not lead to a second attempt.
                EXPECT_EQ(server.requests().size(), 1);
                // There is no lower bound here, unlike in the test without these statuses: an
                // announced length or chunk over the cap may be refused before the server has sent
                // as much as the cap.
                EXPECT_LT(server.endlessBytesSent(), FakeHttpServer::kEndlessLimit);
#if !defined(__SANITIZE_ADDRESS__)
                EXPECT_GT(before, 0);
                // The same bound of 22528 KiB as above. Holding 1 GiB, or reserving and touching
                // it because it was announced, would go far beyond it.
                EXPECT_LT(peak - before, (cap >> 10) + 6 * 1024) << peak - before << " KiB over " << before;
#endif
            }
        }
    }
}

// Interim answers (1xx) before the final one are passed over: the final status, headers and body count, and
// the request went out once.
TEST(HttpClientTest, AnInterimAnswerIsNeverTheFinalOne) {
    using Scheme = FakeHttpServer::Scheme;
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    const TrustTestCertificate trust;
    const struct {
        const char* name;
        QByteArray interim;
    } cases[] = {
        {"102", "HTTP/1.1 102 Processing\r\n\r\n"},
        {"103", "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n"},
        {"100", "HTTP/1.1 100 Continue\r\n\r\n"},
        {"102 twice and 103", "HTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n"
                              "HTTP/1.1 103 Early Hints\r\nLink: </a>; rel=preload\r\nX-Early: yes\r\n\r\n"},
    };
    for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
        for (const auto& c : cases) {
            for (const QByteArray method : {"GET", "POST"}) {
                SCOPED_TRACE(std::string(scheme == Scheme::Https ? "https " : "http ") + c.name + " " +
                             method.toStdString());
                FakeHttpServer server(scheme);
                ASSERT_TRUE(server.listening());
                Answer created{201, {{"Content-Type", "application/json"}, {"X-Final", "yes"}}, R"({"id":"7"})"};
                // Goes out ahead of the final answer on the same connection, so the client meets
                // one to three complete heads before the one that counts.
                created.interim = c.interim;
                // A request sent again would get a second answer.
                server.setScript({created, Answer{409, {}, "again"}});
                HttpRequest request = get(server.url("/create"));
                request.method = method;
                request.body = method == "POST" ? QByteArray(R"({"statement":"00041"})") : QByteArray();
                const auto r = httpRequest(request);
                ASSERT_TRUE(r.ok()) << show(r);
                // This is the check that catches a repeat: the 409 would also pass ok(), because
                // an error status is still an answer.
                EXPECT_EQ(r.status, 201);
                EXPECT_EQ(r.body, QByteArray(R"({"id":"7"})"));
                EXPECT_EQ(r.header("X-Final"), QByteArray("yes"));
                // Headers of an interim answer must not be mixed into the final ones. X-Early and
                // Link occur only in the interim heads, so finding either would mean that they
                // were collected.
                EXPECT_TRUE(r.header("X-Early").isEmpty());
                EXPECT_TRUE(r.header("Link").isEmpty());
                // Passing over an interim answer means reading on, not asking again, for GET as
                // well as for POST.
                EXPECT_EQ(server.requests().size(), 1);
            }
        }
    }
}
