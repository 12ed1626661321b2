#pragma once

#include "platform/HttpAnswer.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// The one way the program talks to a remote service: a synchronous request with a total deadline, a cap on
// the answer's size and redirects followed by hand, only those of a GET to the same scheme, host and port.
// TLS certificates are always checked; plain http is accepted only for a loopback host (tests, local
// proxies). Each request has a connection of its own, over HTTP/1.1, and goes out once: when the connection
// ends without an answer, it is not sent again, and the exchange fails as a closed connection. The answer
// is read as it comes in and cut off where the cap is reached, whatever its status (a 401 or 407 as well)
// and however its body is framed; interim answers (1xx) are passed over, only the final one counts.
namespace platform {

struct HttpRequest {
    QByteArray method = "GET";  // GET, POST or PUT
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    int deadlineMs = 30000;            // for the whole exchange, redirects included
    qint64 maxBodyBytes = 16 << 20;    // larger answers are cut off where they reach it
    int maxRedirects = 5;
};

enum class HttpError {
    None,           // an HTTP answer came in (any status)
    Network,        // no answer: connection, TLS, an answer that is not HTTP, too many redirects
    TimeOut,        // the deadline passed
    TooLarge,       // the answer's body is larger than the cap
    RefusedScheme,  // not https, and not http to a loopback host
    Redirected,     // the answer is a redirect that is not followed: of a POST or PUT, or to another
                    // scheme, host or port; `status` holds its status
};

// What exactly failed, with `HttpResponse::detail` and `limit`, so that a caller can say it in the
// user's language.
enum class HttpReason {
    None,
    UnsupportedMethod,   // detail: the method
    AddressRefused,      // detail: scheme://host of the address asked for
    RedirectRefused,     // detail: scheme://host of the redirect's target
    Deadline,            // limit: the deadline in ms
    TooLarge,            // limit: the cap in bytes
    RedirectNotResent,   // of a POST or PUT; detail: the target without query ("" none), method: the method
    RedirectElsewhere,   // to another scheme, host or port; detail: scheme://host:port of the target
    TooManyRedirects,    // limit: the cap
    ConnectionRefused,   // detail: host:port
    ConnectionClosed,    // the connection ended before the answer was whole (a POST or PUT is not sent again)
    HostNotFound,        // detail: the host
    Tls,                 // detail: the TLS library's text
    NotHttp,             // the server's answer is not an HTTP answer; detail: what is wrong with it
    OtherNetwork,        // detail: the network library's text
};

struct HttpResponse {
    HttpError error = HttpError::None;
    QString reason;  // short, in English, for the log; empty when error is None
    HttpReason why = HttpReason::None;
    QString detail;
    qint64 limit = 0;
    QByteArray method;
    int status = 0;  // HTTP status; 0 without an answer (a redirect not followed keeps its status)
    HttpHeaders headers;
    QByteArray body;
    QUrl finalUrl;  // the address that gave the answer, after redirects

    bool ok() const { return error == HttpError::None; }
    // The first header of that name (case-insensitive), or empty.
    QByteArray header(const QByteArray& name) const;
};

// Runs the request in a local event loop that leaves user input alone and returns when it is done.
// Needs a QCoreApplication.
HttpResponse httpRequest(const HttpRequest& request);

// True when a request to this address may be made: https, or http to a loopback host.
bool httpSchemeAllowed(const QUrl& url);

// A short English name of the error kind ("none", "network", "time-out", "too large", "refused scheme",
// "redirect not followed").
QString httpErrorName(HttpError error);

}  // namespace platform
