/*
 * Runs an HTTP request synchronously over a Qt socket and follows redirects in a loop.
 * httpRequest() checks method and address, starts one deadline for all hops and calls exchange()
 * for each of them. exchange() opens a fresh socket, feeds what arrives to an HttpAnswerReader
 * inside a local event loop, and lets hopOf() turn the reader's outcome and any socket trouble
 * into a Hop. httpRequest() then moves on to the redirect's target or turns the Hop into the
 * response. Failures travel as values: an error kind, an English reason for the log, and a code
 * with its detail or limit.
 */
#include "platform/HttpClient.h"

#include "platform/HttpAnswer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

#include <climits>
#include <memory>

namespace platform {

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

// Fills in the scheme's default port, so that sameOrigin() finds an https address without a port
// equal to one that spells out 443.
int effectivePort(const QUrl& url) {
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

QString originText(const QUrl& url) {
    return url.scheme().toLower() + QLatin1String("://") + url.host() + u':' + QString::number(effectivePort(url));
}

// 300 and 304 are left out, so they reach the caller as ordinary answers.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Keeps path, query and user info out of the log text when there is a scheme. Without one there
// may be no host to show, so the address is given without its query and user info.
QString refusedTarget(const QUrl& url) {
    return url.scheme().isEmpty() ? url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                  : url.scheme() + QLatin1String("://") + url.host();
}

QString refusedReason(const QString& target, bool redirect) {
    return (redirect ? QStringLiteral("redirect to %1 refused: only https, or http to this computer")
                     : QStringLiteral("address %1 refused: only https, or http to this computer"))
        .arg(target);
}

HttpResponse failure(HttpError error, const QString& reason, const QUrl& url, HttpReason why,
                     const QString& detail = {}, qint64 limit = 0) {
    HttpResponse r;
    r.error = error;
    r.reason = reason;
    r.why = why;
    r.detail = detail;
    r.limit = limit;
    r.finalUrl = url;
    return r;
}

// `url` is the address that led here and becomes finalUrl, while `target` is the one refused and
// appears in the text. For a first request both are the same.
HttpResponse refused(const QUrl& url, const QUrl& target, bool redirect) {
    const QString text = refusedTarget(target);
    return failure(HttpError::RefusedScheme, refusedReason(text, redirect), url,
                   redirect ? HttpReason::RedirectRefused : HttpReason::AddressRefused, text);
}

QString deadlineReason(int deadlineMs) { return QStringLiteral("no complete answer within %1 ms").arg(deadlineMs); }

// How much of an answer the socket holds before the program takes it: it reads no more from the connection
// until this much is taken, so that an answer never holds more than its cap and one read.
constexpr qint64 kReadBufferBytes = 64 * 1024;

bool isHttps(const QUrl& url) { return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

// A header's name or value as it may go on one line.
QByteArray oneLine(QByteArray text) {
    // A CR or LF inside a value would otherwise end the line early and let the rest pass as
    // further headers.
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return text;
}

// The request as it goes on the wire: one request per connection, closed after its answer.
QByteArray requestBytes(const QByteArray& method, const QUrl& url, const HttpHeaders& headers, const QByteArray& body) {
    // Leaves path and query. An address with an empty path and the query "a=1" gives "?a=1", which
    // the next line turns into "/?a=1".
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/')) target.prepend('/');
    // The encoded form of a host is ASCII, so toLatin1() loses nothing. QUrl gives an IPv6 address
    // without its brackets, and they are put back so that its colons are not mistaken for the one
    // before a port.
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    if (url.port() >= 0 && url.port() != (isHttps(url) ? 443 : 80)) host += ':' + QByteArray::number(url.port());

    QByteArray out = method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    bool agent = false;
    // The framing of the exchange is the transport's own.
    auto framing = [](const QByteArray& name) {
        // A caller's headers of these names are left out, since they could contradict what is
        // written here. An upgrade would be of no use either, because HttpAnswerReader treats a
        // 101 as malformed.
        for (const char* own : {"Host", "Content-Length", "Transfer-Encoding", "Connection", "Expect", "Upgrade"})
            if (name.compare(own, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    for (const auto& [name, value] : headers) {
        if (framing(name)) continue;
        agent = agent || name.compare("User-Agent", Qt::CaseInsensitive) == 0;
        out += oneLine(name) + ": " + oneLine(value) + "\r\n";
    }
    if (!agent) out += "User-Agent: Kastrel\r\n";
    // A POST or PUT with an empty body still announces "Content-Length: 0", so the server does not
    // wait for one. The body of a GET is not sent.
    if (method != "GET") out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (method != "GET") out += body;
    return out;
}

// One exchange without following redirects.
struct Hop {
    HttpError error = HttpError::None;
    QString reason;
    HttpReason why = HttpReason::None;
    QString detail;
    qint64 limit = 0;
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
};

void networkFailure(Hop& hop, HttpReason why, const QString& text, const QString& detail) {
    hop.error = HttpError::Network;
    hop.reason = text;
    hop.why = why;
    hop.detail = detail;
}

// The failure of a connection that gave no answer, by the socket's error.
void socketFailure(Hop& hop, QAbstractSocket::SocketError error, const QString& text, const QStringList& tlsErrors,
                   const QUrl& url) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        networkFailure(hop, HttpReason::ConnectionRefused, text, url.host() + u':' + QString::number(effectivePort(url)));
        return;
    case QAbstractSocket::HostNotFoundError: networkFailure(hop, HttpReason::HostNotFound, text, url.host()); return;
    default: break;
    }
    // Collected certificate errors mark the failure as TLS even when the socket reports another
    // error code. Their texts are preferred as the detail because they name the cause more exactly
    // than the socket's own text.
    if (error == QAbstractSocket::SslHandshakeFailedError || error == QAbstractSocket::SslInternalError ||
        error == QAbstractSocket::SslInvalidUserDataError || !tlsErrors.isEmpty()) {
        const QString detail = tlsErrors.isEmpty() ? text : tlsErrors.join(QLatin1String("; "));
        networkFailure(hop, HttpReason::Tls, QStringLiteral("TLS handshake failed: %1").arg(detail), detail);
        return;
    }
    networkFailure(hop, HttpReason::OtherNetwork, text, text);
}

// A connection's socket: TLS with the certificate checked and HTTP/1.1 asked for, or plain TCP. It reads
// no more from the connection than the program takes.
std::unique_ptr<QTcpSocket> newSocket(const QUrl& url) {
    std::unique_ptr<QTcpSocket> socket;
    if (isHttps(url)) {
        auto tls = std::make_unique<QSslSocket>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // Set explicitly so that verification does not depend on the application's default
        // configuration.
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        // Offered during the handshake, because the answer is parsed as HTTP/1.x text and another
        // protocol could not be read.
        config.setAllowedNextProtocols({QByteArrayLiteral("http/1.1")});
        tls->setSslConfiguration(config);
        socket = std::move(tls);
    } else {
        socket = std::make_unique<QTcpSocket>();
    }
    // Without a limit Qt would buffer whatever the server sends, and the cap in HttpAnswerReader
    // would not bound the memory used.
    socket->setReadBufferSize(kReadBufferBytes);
    return socket;
}

// What ended an exchange other than its answer.
struct Trouble {
    bool timedOut = false;
    bool failed = false;  // the socket's error, below
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    QString text;
    QStringList tlsErrors;
};

Hop hopOf(HttpAnswerReader& answer, const Trouble& trouble, const QUrl& url, qint64 maxBody, int deadlineMs) {
    Hop hop;
    using Outcome = HttpAnswerReader::Outcome;
    // The order of the cases matters. A verdict on the size or a whole answer counts even if the
    // timer or the socket also reported something. A timeout comes next, and a socket error is
    // looked at only when the reader has no verdict of its own. What remains is a connection that
    // closed early.
    if (answer.outcome() == Outcome::TooLarge) {
        hop.error = HttpError::TooLarge;
        hop.reason = QStringLiteral("answer larger than %1 bytes").arg(maxBody);
        hop.why = HttpReason::TooLarge;
        hop.limit = maxBody;
    } else if (answer.outcome() == Outcome::Whole) {
        hop.status = answer.status();
        hop.headers = answer.headers();
        // Moves the body out of the reader, so this can be done only once per answer.
        hop.body = answer.takeBody();
    } else if (trouble.timedOut) {
        hop.error = HttpError::TimeOut;
        hop.reason = deadlineReason(deadlineMs);
        hop.why = HttpReason::Deadline;
        hop.limit = deadlineMs;
    } else if (answer.outcome() == Outcome::Malformed) {
        networkFailure(hop, HttpReason::NotHttp,
                       QStringLiteral("the server's answer is not HTTP: %1").arg(answer.problem()), answer.problem());
    } else if (trouble.failed) {
        socketFailure(hop, trouble.error, trouble.text, trouble.tlsErrors, url);
    } else {
        networkFailure(hop, HttpReason::ConnectionClosed,
                       QStringLiteral("the connection closed before the answer was complete"), {});
    }
    return hop;
}

// One request on a connection of its own, its answer read as it comes in and held to the cap. The request
// goes out once: whatever happens to the connection, it is not sent again.
Hop exchange(const QByteArray& method, const QUrl& url, const HttpHeaders& headers, const QByteArray& body,
             const QDeadlineTimer& deadline, qint64 maxBody, int deadlineMs) {
    const std::unique_ptr<QTcpSocket> socket = newSocket(url);
    QTcpSocket* s = socket.get();
    auto* tls = qobject_cast<QSslSocket*>(s);
    const QByteArray request = requestBytes(method, url, headers, body);
    HttpAnswerReader answer(maxBody);
    QByteArray piece(kReadBufferBytes, Qt::Uninitialized);
    Trouble trouble;
    bool done = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);

    // quit() has no effect on a loop that is not running yet, so `done` also records a stop that
    // comes before exec(). It tells later signals, too, that the exchange is over.
    auto stop = [&] {
        done = true;
        loop.quit();
    };
    auto readMore = [&] {
        // Drains the socket's buffer, since one readyRead may stand for more than one piece. Zero
        // or less from read() means nothing more for now; the next signal goes on from there.
        while (answer.outcome() == HttpAnswerReader::Outcome::Reading) {
            const qint64 n = s->read(piece.data(), piece.size());
            if (n <= 0) break;
            answer.take(QByteArrayView(piece.constData(), n));
        }
        if (answer.outcome() != HttpAnswerReader::Outcome::Reading) stop();
    };
    auto ended = [&] {
        if (done) return;
        // Bytes may still be buffered when the connection closes. They must reach the reader
        // before end(), or a body that runs to the end of the connection would lose its tail.
        readMore();
        if (done) return;
        answer.end();
        stop();
    };
    auto send = [&] { s->write(request); };
    // With TLS the request waits for the finished handshake; `connected` would come before it.
    if (tls)
        QObject::connect(tls, &QSslSocket::encrypted, &loop, send);
    else
        QObject::connect(s, &QAbstractSocket::connected, &loop, send);
    QObject::connect(s, &QIODevice::readyRead, &loop, readMore);
    QObject::connect(s, &QAbstractSocket::disconnected, &loop, ended);
    QObject::connect(s, &QAbstractSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        if (done) return;
        // The request asks for "Connection: close", so the server closing is the usual end and not
        // a failure. `disconnected` may follow for the same close, and `done` makes that second
        // call return at once.
        if (e == QAbstractSocket::RemoteHostClosedError) return ended();
        trouble.failed = true;
        trouble.error = e;
        trouble.text = s->errorString();
        stop();
    });
    if (tls)
        QObject::connect(tls, &QSslSocket::sslErrors, &loop, [&](const QList<QSslError>& errors) {
            // The errors are only noted, not ignored, so the handshake still fails;
            // socketFailure() uses the texts afterwards.
            for (const QSslError& e : errors) trouble.tlsErrors << e.errorString();
        });
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        trouble.timedOut = true;
        stop();
    });
    // The timer gets what earlier hops left over: of 30000 ms with 12000 spent, 18000. The bounds
    // keep the value within the int that QTimer takes. A deadline that never expires gets no
    // timer.
    if (!deadline.isForever()) timer.start(int(qBound(qint64(0), deadline.remainingTime(), qint64(INT_MAX))));
    const QString host = url.host(QUrl::FullyEncoded);
    const quint16 port = quint16(effectivePort(url));
    if (tls)
        tls->connectToHostEncrypted(host, port);
    else
        s->connectToHost(host, port);
    // A failure may be signalled while connecting, before the loop runs. Entering it then could
    // wait for a quit that has already been given.
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // abort() can emit signals itself, so the handlers are detached first; they would otherwise
    // still act on the reader and the trouble that hopOf() is about to read.
    QObject::disconnect(s, nullptr, &loop, nullptr);
    s->abort();
    return hopOf(answer, trouble, url, maxBody, deadlineMs);
}

}  // namespace

QByteArray HttpResponse::header(const QByteArray& name) const {
    // A header that is present but empty cannot be told from a missing one by this result.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

bool httpSchemeAllowed(const QUrl& url) {
    // A relative address has no host and is refused here, so a redirect target must be resolved
    // against the current address before it is checked.
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

QString httpErrorName(HttpError error) {
    switch (error) {
    case HttpError::None: return QStringLiteral("none");
    case HttpError::Network: return QStringLiteral("network");
    case HttpError::TimeOut: return QStringLiteral("time-out");
    case HttpError::TooLarge: return QStringLiteral("too large");
    case HttpError::RefusedScheme: return QStringLiteral("refused scheme");
    case HttpError::Redirected: return QStringLiteral("redirect not followed");
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return {};
}

HttpResponse httpRequest(const HttpRequest& in) {
    // Methods are accepted in any case, "get" as well as "GET"; the message for an unsupported one
    // shows the caller's spelling.
    const QByteArray method = in.method.toUpper();
    QUrl url = in.url;
    if (method != "GET" && method != "POST" && method != "PUT")
        return failure(HttpError::Network,
                       QStringLiteral("request method %1 not supported").arg(QString::fromLatin1(in.method)), url,
                       HttpReason::UnsupportedMethod, QString::fromLatin1(in.method));
    if (!httpSchemeAllowed(url)) return refused(url, url, false);

    // Created once, outside the loop, so that a chain of redirects cannot extend the time allowed.
    // A deadlineMs of -1 means no deadline to QDeadlineTimer.
    const QDeadlineTimer deadline(in.deadlineMs);

    for (int redirects = 0;; ++redirects) {
        if (deadline.hasExpired())
            return failure(HttpError::TimeOut, deadlineReason(in.deadlineMs), url, HttpReason::Deadline, {},
                           in.deadlineMs);
        Hop hop = exchange(method, url, in.headers, in.body, deadline, in.maxBodyBytes, in.deadlineMs);
        // Takes the first Location header. After a failed hop the headers are empty, and so is
        // this.
        const QByteArray location = [&] {
            for (const auto& [key, value] : hop.headers)
                if (key.compare("Location", Qt::CaseInsensitive) == 0) return value;
            return QByteArray();
        }();
        // Unlike the other failures, this one keeps the redirect's status and the method, so that
        // a caller can tell what the server answered.
        auto notFollowed = [&](const QString& reason, HttpReason why, const QString& detail) {
            HttpResponse r = failure(HttpError::Redirected, reason, url, why, detail);
            r.status = hop.status;
            r.method = method;
            return r;
        };
        // A POST or PUT is never sent again, nor turned into a GET: only the answer to the request itself
        // counts, and it is a redirect, wherever it points.
        if (hop.error == HttpError::None && isRedirect(hop.status) && method != "GET") {
            // A relative Location is resolved against the current address. User info, query and
            // fragment are removed and the text is cut to 200 characters, since the server chooses
            // it and it goes into the log.
            const QString target =
                location.trimmed().isEmpty()
                    ? QString()
                    : url.resolved(QUrl::fromEncoded(location.trimmed()))
                          .toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                          .left(200);
            // Target and method are filled in by one arg() call, so a percent sequence inside the
            // target, such as "%3", is not taken for a placeholder.
            return notFollowed(QStringLiteral("%1 redirect to %2, not followed: the %3 request is not sent again")
                                   .arg(hop.status)
                                   .arg(target.isEmpty() ? QStringLiteral("no address") : target,
                                        QString::fromLatin1(method)),
                               HttpReason::RedirectNotResent, target);
        }
        // A redirect without a Location has nowhere to lead and is returned below as an ordinary
        // answer with its status.
        if (hop.error == HttpError::None && isRedirect(hop.status) && !location.isEmpty()) {
            const QUrl next = url.resolved(QUrl::fromEncoded(location.trimmed()));
            // Tested before the origin, so a redirect from https to plain http on a remote host is
            // reported as a refused scheme and not as another server.
            if (!httpSchemeAllowed(next)) return refused(url, next, true);
            // The next hop sends the caller's headers again unchanged. Keeping to the same scheme,
            // host and port prevents credentials among them from reaching another server.
            if (!sameOrigin(url, next))
                return notFollowed(QStringLiteral("redirect %1 to another server (%2) not followed")
                                       .arg(hop.status)
                                       .arg(originText(next)),
                                   HttpReason::RedirectElsewhere, originText(next));
            // `redirects` counts those already followed. With a maximum of 5, the hops at 0 to 4
            // may be followed, and a sixth redirect fails here; a maximum of 0 follows none.
            if (redirects >= in.maxRedirects)
                return failure(HttpError::Network, QStringLiteral("more than %1 redirects").arg(in.maxRedirects),
                               url, HttpReason::TooManyRedirects, {}, in.maxRedirects);
            url = next;
            continue;
        }
        // Answers and failures of the hop both leave here. finalUrl is the address of the last
        // hop, not the one first asked for.
        HttpResponse out;
        out.error = hop.error;
        out.reason = hop.reason;
        out.why = hop.why;
        out.detail = hop.detail;
        out.limit = hop.limit;
        out.status = hop.status;
        out.headers = std::move(hop.headers);
        out.body = std::move(hop.body);
        out.finalUrl = url;
        return out;
    }
}

}  // namespace platform
