/*
 * Feeds scripted bytes to HttpAnswerReader and checks when it regards an answer as complete, too
 * large, malformed or cut off. Bytes go in through take(), which can settle the outcome by itself;
 * end() then reports that the connection closed and gives the final outcome. The main test runs
 * one table twice, with each answer in a single piece and then byte by byte, so the result may not
 * depend on how the network divides it. The second test looks at the headers kept from the final
 * answer.
 */
#include "platform/HttpAnswer.h"

#include <gtest/gtest.h>

using platform::HttpAnswerReader;
using Outcome = HttpAnswerReader::Outcome;

namespace {

const char* name(Outcome o) {
    switch (o) {
    case Outcome::Reading: return "reading";
    case Outcome::Whole: return "whole";
    case Outcome::TooLarge: return "too large";
    case Outcome::Malformed: return "malformed";
    case Outcome::CutOff: return "cut off";
    }
    // Reached only for a value that the switch does not list.
    return "?";
}

}  // namespace

// Every way an answer is framed, read in one piece and byte by byte, with the connection ending after it.
TEST(HttpAnswerTest, ReadsTheFinalAnswerOfEveryFramingAndHoldsItsBodyToTheCap) {
    struct Case {
        const char* what;
        QByteArray bytes;
        // The largest body allowed, itself included: with a cap of 5, five bytes are whole and an
        // announced six are too large.
        qint64 cap;
        Outcome outcome;  // after the connection ended
        // Compared only when the outcome is Whole; the 0 in the other rows is a filler.
        int status;
        QByteArray body;
        bool endNeeded;   // whole only once the connection ended
    };
    // Holds the status line alone, so each case adds its own headers and the empty line that ends
    // them.
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    // Some rows show which rule wins. Chunked framing overrides a Content-Length, giving "ab" and
    // not one byte. With "chunked, gzip" the last coding is not chunked, so the raw body runs to
    // the end of the connection. A 204 has no body even when it announces 5 bytes. Bytes after a
    // complete answer, such as REST, are left out of the body.
    const Case cases[] = {
        {"length", ok + "Content-Length: 5\r\n\r\nhelloREST", 100, Outcome::Whole, 200, "hello", false},
        {"length at the cap", ok + "Content-Length: 5\r\n\r\nhello", 5, Outcome::Whole, 200, "hello", false},
        {"length over the cap", ok + "Content-Length: 6\r\n\r\n", 5, Outcome::TooLarge, 0, "", false},
        {"1 GiB announced by a 401", "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic\r\n"
                                     "Content-Length: 1073741824\r\n\r\nxx", 1000, Outcome::TooLarge, 0, "", false},
        {"repeated length", ok + "Content-Length: 3, 3\r\n\r\nabc", 100, Outcome::Whole, 200, "abc", false},
        {"two lengths", ok + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 100, Outcome::Malformed, 0, "", false},
        {"signed length", ok + "Content-Length: -1\r\n\r\n", 100, Outcome::Malformed, 0, "", false},
        {"length cut off", ok + "Content-Length: 10\r\n\r\nabc", 100, Outcome::CutOff, 0, "", true},
        {"to the end", ok + "\r\nall of it", 100, Outcome::Whole, 200, "all of it", true},
        {"to the end over the cap", ok + "\r\n" + QByteArray(101, 'x'), 100, Outcome::TooLarge, 0, "", false},
        {"chunked", ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;ext=1\r\nde\r\n0\r\nX-T: 1\r\n\r\nREST", 100,
         Outcome::Whole, 200, "abcde", false},
        {"chunked over a length", ok + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n", 100,
         Outcome::Whole, 200, "ab", false},
        {"chunks at the cap", ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", 5,
         Outcome::Whole, 200, "abcde", false},
        {"a chunk past the cap", ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n3\r\n", 5, Outcome::TooLarge, 0, "",
         false},
        {"one huge chunk", "HTTP/1.1 407 Proxy\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\nxx", 100,
         Outcome::TooLarge, 0, "", false},
        {"chunk size overflow", ok + "Transfer-Encoding: chunked\r\n\r\n1ffffffffffffffff\r\n", 100, Outcome::Malformed,
         0, "", false},
        {"no line end after a chunk", ok + "Transfer-Encoding: chunked\r\n\r\n1\r\naXY\r\n", 100, Outcome::Malformed, 0,
         "", false},
        {"chunked cut off", ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nab", 100, Outcome::CutOff, 0, "", true},
        {"other coding", ok + "Transfer-Encoding: chunked, gzip\r\n\r\nraw", 100, Outcome::Whole, 200, "raw", true},
        {"102 and 103 first", "HTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
                              "HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\n{}", 100, Outcome::Whole, 201, "{}", false},
        {"only an interim answer", "HTTP/1.1 102 Processing\r\n\r\n", 100, Outcome::CutOff, 0, "", true},
        {"101 unasked", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n", 100, Outcome::Malformed, 0, "", false},
        {"too many interim answers", QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(17) + ok + "\r\n", 100,
         Outcome::Malformed, 0, "", false},
        {"204 without body", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n", 100, Outcome::Whole, 204, "", false},
        {"304 without body", "HTTP/1.1 304 Not Modified\r\n\r\n", 100, Outcome::Whole, 304, "", false},
        {"HTTP/1.0, bare line ends", "HTTP/1.0 200 OK\nContent-Length: 2\n\nhi", 100, Outcome::Whole, 200, "hi", false},
        {"empty lines first", "\r\n\r\n" + ok + "Content-Length: 0\r\n\r\n", 100, Outcome::Whole, 200, "", false},
        {"status 0", "HTTP/1.1 0 Scripted\r\n\r\n", 100, Outcome::Malformed, 0, "", false},
        {"another version", "HTTP/2.0 200 OK\r\n\r\n", 100, Outcome::Malformed, 0, "", false},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n", 100, Outcome::Malformed, 0, "", false},
        {"header without name", ok + ": x\r\n\r\n", 100, Outcome::Malformed, 0, "", false},
        {"head too large", ok + "X: " + QByteArray(HttpAnswerReader::kMaxHeadBytes, 'a'), 100, Outcome::Malformed, 0, "",
         false},
        {"nothing", "", 100, Outcome::CutOff, 0, "", true},
    };
    // The hexadecimal sizes in the table probe the number range: 7fffffffffffffff still fits a
    // signed 64-bit integer and is merely too large, while 1ffffffffffffffff needs more than 64
    // bits and is malformed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pieces of one byte split every line end, chunk size and header somewhere in the middle,
        // which a single piece never does.
        for (const qsizetype piece : {c.bytes.size(), qsizetype(1)}) {
            HttpAnswerReader r(c.cap);
            // An empty answer makes piece 0, so the step is raised to 1. The loop is then not
            // entered, and end() meets a reader that has been given nothing.
            for (qsizetype at = 0; at < c.bytes.size(); at += qMax(piece, qsizetype(1))) {
                r.take(QByteArrayView(c.bytes).sliced(at, qMin(qMax(piece, qsizetype(1)), c.bytes.size() - at)));
                // Checked after every piece, because a body that grows past the cap and is dropped
                // later would still have used the memory.
                EXPECT_LE(r.body().size(), c.cap);
            }
            // Before the connection ends, only an answer that depends on that end may still be
            // Reading. A known length or a last chunk settles it earlier, and so does an announced
            // length over the cap.
            EXPECT_EQ(r.outcome() == Outcome::Reading, c.endNeeded) << name(r.outcome());
            // An outcome already settled must survive end(): a TooLarge answer does not become
            // CutOff.
            EXPECT_EQ(r.end(), c.outcome) << name(r.outcome()) << " " << r.problem().toStdString();
            if (c.outcome == Outcome::Whole) EXPECT_EQ(r.status(), c.status);
            // Part of a body is not handed out: "length cut off" received "abc" but must show an
            // empty body.
            EXPECT_EQ(r.body(), c.body);
            // The problem text belongs to malformed answers alone; too large and cut off are
            // explained by their outcome.
            EXPECT_EQ(r.problem().isEmpty(), c.outcome != Outcome::Malformed);
        }
    }
}

TEST(HttpAnswerTest, KeepsTheFinalAnswersHeadersAsSentWithContinuationsJoined) {
    HttpAnswerReader r(100);
    r.take("HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
           "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-Long: one\r\n  two\r\nx-b:\r\n"
           "Content-Length: 0\r\n\r\n");
    // Content-Length: 0 completes the answer with its head, so end() is not needed here.
    ASSERT_EQ(r.outcome(), Outcome::Whole);
    const platform::HttpHeaders expected{
        {"Content-Type", "application/json"}, {"X-Long", "one two"}, {"x-b", ""}, {"Content-Length", "0"}};
    // Order and spelling of the names are kept, "x-b" stays with an empty value, and the line
    // break with its two blanks in X-Long becomes one blank. Link from the 103 answer must be
    // absent.
    EXPECT_EQ(r.headers(), expected);
}
