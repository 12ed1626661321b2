#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <utility>

// Reads one HTTP/1.1 answer from the bytes of its connection as they come in, whatever the pieces. Interim
// answers (1xx) are passed over; only the final one counts. Its body is held up to a cap and no further,
// whatever its status or framing: a length or a chunk announced beyond the cap ends the reading at once.
namespace platform {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

class HttpAnswerReader {
public:
    enum class Outcome {
        Reading,    // more bytes are needed
        Whole,      // the final answer is complete
        TooLarge,   // its body is larger than the cap
        Malformed,  // not an HTTP answer (see problem())
        CutOff,     // the connection ended before the answer was complete
    };

    // The head of one answer (status line and headers) and the number of interim answers are bounded too.
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr int kMaxInterimAnswers = 16;

    explicit HttpAnswerReader(qint64 maxBodyBytes) : maxBody_(maxBodyBytes) {}

    // The next bytes of the connection. Bytes after a complete answer are left alone.
    Outcome take(QByteArrayView bytes);
    // The connection ended: a body that runs to the end of the connection is complete with it.
    Outcome end();

    Outcome outcome() const { return outcome_; }
    int status() const { return status_; }  // of the final answer; 0 before its status line
    const HttpHeaders& headers() const { return headers_; }
    const QByteArray& body() const { return body_; }
    QByteArray takeBody() { return std::exchange(body_, QByteArray()); }
    // What made the answer malformed, in English for the log.
    const QString& problem() const { return problem_; }

private:
    enum class Phase { StatusLine, Header, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };
    enum class Framing { Length, Chunked, ToEnd };

    bool readLine(QByteArrayView& in, QByteArray& line);
    bool statusLine(const QByteArray& line);
    bool headerLine(const QByteArray& line);
    bool headEnded();
    bool chunkSizeLine(const QByteArray& line);
    void bodyBytes(QByteArrayView& in, qint64 count);
    Outcome fail(QString problem);
    Outcome tooLarge();

    qint64 maxBody_;
    Outcome outcome_ = Outcome::Reading;
    Phase phase_ = Phase::StatusLine;
    Framing framing_ = Framing::ToEnd;
    int status_ = 0;
    int interim_ = 0;
    HttpHeaders headers_;
    QByteArray body_;
    QByteArray line_;        // the line being read
    qsizetype headBytes_ = 0;  // of the head (or the trailer) being read
    qint64 remaining_ = 0;   // of the body's length or of the chunk being read
    QString problem_;
};

}  // namespace platform
