/*
 * Parses an HTTP answer incrementally: take() runs a state machine over whatever bytes have
 * arrived, and phase_ remembers between calls where the last piece stopped. The line phases
 * collect text in line_ through readLine(), while the body phases hand bytes to bodyBytes(), which
 * holds them to the cap. headEnded() picks the framing from status and headers and so decides
 * which phases follow. The helpers leave their verdict in outcome_; once it is no longer Reading,
 * further calls to take() or end() change nothing. end() has to be called when the connection
 * closes, since a body without an announced length is complete only then.
 */
#include "platform/HttpAnswer.h"

#include <limits>

namespace platform {

namespace {

// A chunk's size line (with its extensions) and the line end after its data.
constexpr qsizetype kMaxChunkLineBytes = 4 * 1024;
// A body beyond this size gets its room up to the cap at once, so that growing it never holds two copies.
constexpr qsizetype kGrowInOneStep = 1 << 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// These are the characters HTTP allows in a header name. A space is not among them, so
// headerLine() refuses "Name : x".
bool isToken(char c) {
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 'A' && c <= 'Z') return true;
    if (isDigit(c)) return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// The last element of a comma-separated header value, trimmed.
QByteArray lastElement(const QByteArray& value) {
    // "gzip, chunked" gives "chunked"; a value without a comma is its own last element.
    const qsizetype comma = value.lastIndexOf(',');
    return (comma < 0 ? value : value.mid(comma + 1)).trimmed();
}

}  // namespace

HttpAnswerReader::Outcome HttpAnswerReader::fail(QString problem) {
    problem_ = std::move(problem);
    body_.clear();
    return outcome_ = Outcome::Malformed;
}

HttpAnswerReader::Outcome HttpAnswerReader::tooLarge() {
    body_ = QByteArray();
    return outcome_ = Outcome::TooLarge;
}

// Takes bytes up to a line end into `line` (without CR LF); false while the line is not whole yet or the
// line is too long (outcome_ says which).
bool HttpAnswerReader::readLine(QByteArrayView& in, QByteArray& line) {
    const bool inHead = phase_ == Phase::StatusLine || phase_ == Phase::Header || phase_ == Phase::Trailer;
    // The lines of a head share one budget, counted in headBytes_, while each chunk line has its
    // own, counted by what line_ already holds. Many short header lines therefore reach the limit
    // just as one long line does.
    const qsizetype room = inHead ? kMaxHeadBytes - headBytes_ : kMaxChunkLineBytes - line_.size();
    // Searching the new bytes is enough, since line_ holds no line end while its line is
    // incomplete. A CR that ends one piece and the LF that starts the next still meet in line_,
    // where both are removed.
    const qsizetype end = in.indexOf('\n');
    const qsizetype taken = end < 0 ? in.size() : end + 1;
    if (taken > room) {
        fail(inHead ? QStringLiteral("answer head larger than %1 bytes").arg(kMaxHeadBytes)
                    : QStringLiteral("chunk line larger than %1 bytes").arg(kMaxChunkLineBytes));
        return false;
    }
    line_.append(in.first(taken));
    if (inHead) headBytes_ += taken;
    in = in.sliced(taken);
    if (end < 0) return false;
    line_.chop(1);
    if (line_.endsWith('\r')) line_.chop(1);
    line = std::exchange(line_, QByteArray());
    return true;
}

// "HTTP/1.1 200 OK": the version (1.x), three digits, an optional reason.
bool HttpAnswerReader::statusLine(const QByteArray& line) {
    // The shortest form, "HTTP/1.1 200", has twelve characters. The size test must come first
    // because the indexes up to 11 rely on it.
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !isDigit(line[7]) ||
        line[8] != ' ' || !isDigit(line[9]) || !isDigit(line[10]) || !isDigit(line[11]) ||
        (line.size() > 12 && line[12] != ' '))
        return false;
    status_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    return status_ >= 100;
}

bool HttpAnswerReader::headerLine(const QByteArray& line) {
    if (line.startsWith(' ') || line.startsWith('\t')) {
        // An old-style continuation of the header before: one space instead of the line end.
        if (headers_.isEmpty()) return false;
        headers_.last().second = (headers_.last().second + ' ' + line.trimmed()).trimmed();
        return true;
    }
    const qsizetype colon = line.indexOf(':');
    // -1 means there is no colon and 0 an empty name; both are refused.
    if (colon <= 0) return false;
    for (qsizetype i = 0; i < colon; ++i)
        if (!isToken(line[i])) return false;
    headers_.append({line.left(colon), line.mid(colon + 1).trimmed()});
    return true;
}

// The head of an answer is read: an interim one is passed over; the final one says how its body is framed.
bool HttpAnswerReader::headEnded() {
    // The next head, or the trailer of this answer, starts with a full budget again.
    headBytes_ = 0;
    if (status_ < 200) {
        if (status_ == 101) {
            fail(QStringLiteral("the server switched protocols unasked"));
            return false;
        }
        if (++interim_ > kMaxInterimAnswers) {
            fail(QStringLiteral("more than %1 interim answers").arg(kMaxInterimAnswers));
            return false;
        }
        headers_.clear();
        status_ = 0;
        phase_ = Phase::StatusLine;
        return true;
    }
    QByteArray transferEncoding;
    qint64 length = -1;
    // Content-Length values must agree across repeated headers as well as within one, because
    // length outlives each round of the loop. Of several Transfer-Encoding headers the last one
    // counts.
    for (const auto& [name, value] : headers_) {
        if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            transferEncoding = value;
        } else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            // One length, perhaps repeated ("12, 12"), in digits.
            for (const QByteArray& element : value.split(',')) {
                const QByteArray digits = element.trimmed();
                // Eighteen digits stay below the largest qint64, which has nineteen, so the
                // conversion cannot overflow. An empty element, as in "12,", is refused.
                bool ok = !digits.isEmpty() && digits.size() <= 18;
                for (const char c : digits) ok = ok && isDigit(c);
                const qint64 n = ok ? digits.toLongLong(&ok) : -1;
                if (!ok || (length >= 0 && n != length)) {
                    fail(QStringLiteral("unreadable Content-Length"));
                    return false;
                }
                length = n;
            }
        }
    }
    // These statuses have no body whatever their headers announce; waiting for one would stall the
    // reading until the connection ends.
    if (status_ == 204 || status_ == 304) {
        phase_ = Phase::Done;
        outcome_ = Outcome::Whole;
        return true;
    }
    // Transfer-Encoding takes precedence over Content-Length. "gzip, chunked" is read as chunks,
    // "chunked, gzip" up to the end of the connection; other codings are not undone here.
    if (!transferEncoding.isEmpty()) {
        framing_ = lastElement(transferEncoding).compare("chunked", Qt::CaseInsensitive) == 0 ? Framing::Chunked
                                                                                              : Framing::ToEnd;
        phase_ = framing_ == Framing::Chunked ? Phase::ChunkSize : Phase::Body;
        return true;
    }
    if (length >= 0) {
        // Tested before the reserve below, so that a length announced beyond the cap costs no
        // memory.
        if (length > maxBody_) {
            tooLarge();
            return false;
        }
        framing_ = Framing::Length;
        remaining_ = length;
        body_.reserve(qsizetype(length));
        phase_ = length == 0 ? Phase::Done : Phase::Body;
        // take() does nothing without input, so an empty body has to be declared complete here
        // rather than in the Body phase.
        if (length == 0) outcome_ = Outcome::Whole;
        return true;
    }
    framing_ = Framing::ToEnd;
    phase_ = Phase::Body;
    return true;
}

// "1a2b;name=value": hex digits, perhaps spaces, perhaps extensions after a semicolon.
bool HttpAnswerReader::chunkSizeLine(const QByteArray& line) {
    qsizetype i = 0;
    qint64 size = 0;
    for (; i < line.size() && hexValue(line[i]) >= 0; ++i) {
        // Above a sixteenth of the maximum, one more digit could overflow. "1a2b" grows as 1, 26,
        // 418, 6699.
        if (size > (std::numeric_limits<qint64>::max() >> 4)) return false;
        size = size * 16 + hexValue(line[i]);
    }
    if (i == 0) return false;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < line.size() && line[i] != ';') return false;
    remaining_ = size;
    return true;
}

void HttpAnswerReader::bodyBytes(QByteArrayView& in, qint64 count) {
    const qsizetype n = qsizetype(count);
    if (qint64(body_.size()) + count > maxBody_) {
        tooLarge();
        return;
    }
    const qsizetype size = body_.size() + n;
    // Up to 1 MiB the room is twice the need and at least 4096 bytes: a body outgrowing its room
    // at 3000 bytes gets 6000. Past that the whole cap is reserved, which suffices because the
    // check above held size to it.
    if (size > body_.capacity())
        body_.reserve(size > kGrowInOneStep ? qsizetype(maxBody_) : qMax(2 * size, qsizetype(4096)));
    body_.append(in.first(n));
    in = in.sliced(n);
}

HttpAnswerReader::Outcome HttpAnswerReader::take(QByteArrayView in) {
    while (outcome_ == Outcome::Reading && !in.isEmpty()) {
        QByteArray line;
        switch (phase_) {
        case Phase::StatusLine:
            // False means that the input is used up or that outcome_ has changed; the loop
            // condition ends the loop in both cases.
            if (!readLine(in, line)) break;
            // Empty lines before a status line are passed over.
            if (line.isEmpty()) continue;
            if (!statusLine(line)) return fail(QStringLiteral("no HTTP status line"));
            phase_ = Phase::Header;
            break;
        case Phase::Header:
            if (!readLine(in, line)) break;
            if (!line.isEmpty()) {
                if (!headerLine(line)) return fail(QStringLiteral("unreadable header line"));
                break;
            }
            // The result can be ignored, since a failure also shows in outcome_, which the loop
            // tests.
            headEnded();
            break;
        case Phase::Body: {
            const qint64 n = framing_ == Framing::Length ? qMin(remaining_, qint64(in.size())) : qint64(in.size());
            bodyBytes(in, n);
            if (outcome_ != Outcome::Reading) break;
            if (framing_ == Framing::Length && (remaining_ -= n) == 0) {
                phase_ = Phase::Done;
                outcome_ = Outcome::Whole;
            }
            break;
        }
        case Phase::ChunkSize:
            if (!readLine(in, line)) break;
            if (!chunkSizeLine(line)) return fail(QStringLiteral("unreadable chunk size"));
            // A chunk that would take the body beyond the cap ends it before a byte of it is read.
            if (remaining_ > maxBody_ - qint64(body_.size())) return tooLarge();
            // A chunk of size zero is the last one; the trailer follows it instead of data.
            phase_ = remaining_ == 0 ? Phase::Trailer : Phase::ChunkData;
            break;
        case Phase::ChunkData: {
            const qint64 n = qMin(remaining_, qint64(in.size()));
            bodyBytes(in, n);
            if (outcome_ == Outcome::Reading && (remaining_ -= n) == 0) phase_ = Phase::ChunkEnd;
            break;
        }
        case Phase::ChunkEnd:
            if (!readLine(in, line)) break;
            if (!line.isEmpty()) return fail(QStringLiteral("no line end after a chunk"));
            phase_ = Phase::ChunkSize;
            break;
        case Phase::Trailer:
            // Trailer lines are dropped without being parsed, but they count against the head
            // limit.
            if (!readLine(in, line)) break;
            if (line.isEmpty()) {
                phase_ = Phase::Done;
                outcome_ = Outcome::Whole;
            }
            break;
        case Phase::Done: outcome_ = Outcome::Whole; break;
        }
    }
    return outcome_;
}

HttpAnswerReader::Outcome HttpAnswerReader::end() {
    if (outcome_ != Outcome::Reading) return outcome_;
    // Only a body framed by the end of the connection can be completed here. In any other
    // unfinished phase the bytes so far are dropped, so that a partial body is not taken for a
    // whole one.
    if (phase_ == Phase::Body && framing_ == Framing::ToEnd) {
        phase_ = Phase::Done;
        return outcome_ = Outcome::Whole;
    }
    body_.clear();
    return outcome_ = Outcome::CutOff;
}

}  // namespace platform
