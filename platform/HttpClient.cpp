#include "platform/HttpClient.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <cstring>
#include <memory>

namespace platform {

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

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

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Errors that Qt reports for an HTTP answer that did come in whole (a 4xx or 5xx status; Qt maps 400 to
// "invalid operation"): the answer counts. After a whole 307 or 308 answer Qt rewinds the body of the
// request, ready to send it again; the body refuses, and that is the resend error, after an answer all
// the same. Any other refused resend followed a connection that ended without an answer.
bool isAnswer(QNetworkReply::NetworkError e, int status) {
    if (e == QNetworkReply::ContentReSendError) return status == 307 || status == 308;
    const int code = int(e);
    return code == 0 || (code >= 201 && code <= 299) || code == QNetworkReply::ProtocolInvalidOperationError ||
           (code >= 401 && code <= 499);
}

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

HttpResponse refused(const QUrl& url, const QUrl& target, bool redirect) {
    const QString text = refusedTarget(target);
    return failure(HttpError::RefusedScheme, refusedReason(text, redirect), url,
                   redirect ? HttpReason::RedirectRefused : HttpReason::AddressRefused, text);
}

QString deadlineReason(int deadlineMs) { return QStringLiteral("no complete answer within %1 ms").arg(deadlineMs); }

// The body of a POST or PUT, read once. Qt's HTTP/1.1 transport sends a request again by itself when the
// connection closes before an answer came, and it first rewinds the body; this body cannot be rewound, so
// the transport gives up with an error instead and the request has gone out once.
class BodyReadOnce : public QIODevice {
public:
    explicit BodyReadOnce(QByteArray data) : data_(std::move(data)) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return false; }  // a known size, so nothing copies it first
    qint64 size() const override { return data_.size(); }
    bool seek(qint64 pos) override { return pos == QIODevice::pos() && QIODevice::seek(pos); }
    bool reset() override { return false; }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = qMin(max, qint64(data_.size()) - next_);
        if (n <= 0) return next_ >= data_.size() ? -1 : 0;
        memcpy(out, data_.constData() + next_, size_t(n));
        next_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 next_ = 0;
};

// How much of an answer the transport holds before the program takes it: it reads no more from the
// connection until this much is taken, so an answer that does not end is never held beyond the cap.
constexpr qint64 kReadBufferBytes = 64 * 1024;
// A body beyond this size gets its room up to the cap at once, so that growing it never holds two copies.
constexpr qint64 kGrowInOneStep = 1 << 20;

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

// The failure of a connection that gave no answer, by the network library's error.
void networkFailure(Hop& hop, const QNetworkReply& reply, const QUrl& url) {
    hop.error = HttpError::Network;
    hop.reason = reply.errorString();
    hop.detail = hop.reason;
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        hop.why = HttpReason::ConnectionRefused;
        hop.detail = url.host() + u':' + QString::number(effectivePort(url));
        break;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ContentReSendError:  // the transport would have sent the request again
        hop.why = HttpReason::ConnectionClosed;
        break;
    case QNetworkReply::HostNotFoundError:
        hop.why = HttpReason::HostNotFound;
        hop.detail = url.host();
        break;
    case QNetworkReply::SslHandshakeFailedError:
        hop.why = HttpReason::Tls;
        break;
    default:
        hop.why = HttpReason::OtherNetwork;
        break;
    }
}

Hop exchange(QNetworkAccessManager& manager, const QByteArray& method, const QUrl& url, const HttpHeaders& headers,
             const QByteArray& body, const QDeadlineTimer& deadline, qint64 maxBody, int deadlineMs) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);

    // The body outlives the reply that reads it.
    std::unique_ptr<QIODevice> upload;
    if (method != "GET") {
        upload = std::make_unique<BodyReadOnce>(body);
        request.setHeader(QNetworkRequest::ContentLengthHeader, qint64(body.size()));
        // Over HTTP/1.1 only, whose resends the body is proved to refuse.
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    }
    std::unique_ptr<QNetworkReply> reply(method == "GET" ? manager.get(request)
                                                         : manager.sendCustomRequest(request, method, upload.get()));
    reply->setReadBufferSize(kReadBufferBytes);
    Hop hop;
    bool timedOut = false;
    bool tooLarge = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);

    QNetworkReply* r = reply.get();
    auto drain = [&] {
        if (tooLarge || timedOut) return;
        const qint64 available = r->bytesAvailable();
        if (available <= 0) return;
        const qint64 size = hop.body.size() + available;
        if (size > maxBody) {
            tooLarge = true;
            r->abort();
            return;
        }
        if (size > hop.body.capacity()) {
            bool known = false;
            const qint64 length = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            hop.body.reserve(qMin(maxBody, known && length >= size ? length : size > kGrowInOneStep ? maxBody : 2 * size));
        }
        hop.body += r->read(available);
    };
    QObject::connect(r, &QNetworkReply::metaDataChanged, &loop, [&] {
        bool known = false;
        const qint64 length = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > maxBody && !tooLarge) {
            tooLarge = true;
            r->abort();
        }
    });
    QObject::connect(r, &QIODevice::readyRead, &loop, drain);
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        r->abort();
    });
    timer.start(int(deadline.remainingTime()));
    if (!r->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    QObject::disconnect(r, nullptr, &loop, nullptr);

    if (timedOut) {
        hop.error = HttpError::TimeOut;
        hop.reason = deadlineReason(deadlineMs);
        hop.why = HttpReason::Deadline;
        hop.limit = deadlineMs;
        return hop;
    }
    if (!tooLarge) drain();
    if (tooLarge) {
        hop.body = QByteArray();
        hop.error = HttpError::TooLarge;
        hop.reason = QStringLiteral("answer larger than %1 bytes").arg(maxBody);
        hop.why = HttpReason::TooLarge;
        hop.limit = maxBody;
        return hop;
    }
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || !isAnswer(r->error(), status.toInt())) {
        networkFailure(hop, *r, url);
        hop.body.clear();
        return hop;
    }
    hop.status = status.toInt();
    hop.headers = r->rawHeaderPairs();
    return hop;
}

}  // namespace

QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

bool httpSchemeAllowed(const QUrl& url) {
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
    return {};
}

HttpResponse httpRequest(const HttpRequest& in) {
    const QByteArray method = in.method.toUpper();
    QUrl url = in.url;
    if (method != "GET" && method != "POST" && method != "PUT")
        return failure(HttpError::Network,
                       QStringLiteral("request method %1 not supported").arg(QString::fromLatin1(in.method)), url,
                       HttpReason::UnsupportedMethod, QString::fromLatin1(in.method));
    if (!httpSchemeAllowed(url)) return refused(url, url, false);

    const QDeadlineTimer deadline(in.deadlineMs);
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);

    for (int redirects = 0;; ++redirects) {
        if (deadline.hasExpired())
            return failure(HttpError::TimeOut, deadlineReason(in.deadlineMs), url, HttpReason::Deadline, {},
                           in.deadlineMs);
        Hop hop = exchange(manager, method, url, in.headers, in.body, deadline, in.maxBodyBytes, in.deadlineMs);
        const QByteArray location = [&] {
            for (const auto& [key, value] : hop.headers)
                if (key.compare("Location", Qt::CaseInsensitive) == 0) return value;
            return QByteArray();
        }();
        auto notFollowed = [&](const QString& reason, HttpReason why, const QString& detail) {
            HttpResponse r = failure(HttpError::Redirected, reason, url, why, detail);
            r.status = hop.status;
            r.method = method;
            return r;
        };
        // A POST or PUT is never sent again, nor turned into a GET: only the answer to the request itself
        // counts, and it is a redirect, wherever it points.
        if (hop.error == HttpError::None && isRedirect(hop.status) && method != "GET") {
            const QString target =
                location.trimmed().isEmpty()
                    ? QString()
                    : url.resolved(QUrl::fromEncoded(location.trimmed()))
                          .toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                          .left(200);
            return notFollowed(QStringLiteral("%1 redirect to %2, not followed: the %3 request is not sent again")
                                   .arg(hop.status)
                                   .arg(target.isEmpty() ? QStringLiteral("no address") : target,
                                        QString::fromLatin1(method)),
                               HttpReason::RedirectNotResent, target);
        }
        if (hop.error == HttpError::None && isRedirect(hop.status) && !location.isEmpty()) {
            const QUrl next = url.resolved(QUrl::fromEncoded(location.trimmed()));
            if (!httpSchemeAllowed(next)) return refused(url, next, true);
            if (!sameOrigin(url, next))
                return notFollowed(QStringLiteral("redirect %1 to another server (%2) not followed")
                                       .arg(hop.status)
                                       .arg(originText(next)),
                                   HttpReason::RedirectElsewhere, originText(next));
            if (redirects >= in.maxRedirects)
                return failure(HttpError::Network, QStringLiteral("more than %1 redirects").arg(in.maxRedirects),
                               url, HttpReason::TooManyRedirects, {}, in.maxRedirects);
            url = next;
            continue;
        }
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
