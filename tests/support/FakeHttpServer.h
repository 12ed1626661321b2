#pragma once

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <sys/socket.h>

#include <memory>

// An http or https server on 127.0.0.1 (a free port) for tests of remote clients. It answers each request with
// the next answer of its script (the last one again when the script runs out) and records every request.
// It runs in the test's thread: the synchronous HTTP helper's event loop serves it.
// Over https it shows the self-signed test certificate; a client trusts it inside a TrustTestCertificate.
class FakeHttpServer {
public:
    // How the server ends an exchange once it has read the whole request.
    enum class Ending {
        Answer,      // the scripted answer, then it closes
        Close,       // it closes without a byte of answer
        Reset,       // it resets the connection (TCP RST) without a byte of answer
        StatusLine,  // only "HTTP/1.1 200 OK" and a line end, then it closes
        Endless,     // the status and headers, then a body that never ends (until the client goes or
                     // kEndlessLimit bytes have gone out)
        HugeChunk,   // the status and headers (with Transfer-Encoding: chunked), then one chunk that announces
                     // kEndlessLimit bytes and brings them as fast as the client takes them
    };
    static constexpr qint64 kEndlessLimit = qint64(512) << 20;

    struct Answer {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int delayMs = 0;          // wait this long before answering (or closing)
        bool sendLength = true;   // false: no Content-Length, the body ends when the connection closes
        Ending ending = Ending::Answer;
        QByteArray interim{};     // sent before the answer's status line: interim answers ("HTTP/1.1 102 ...")
    };
    struct Request {
        QByteArray method;
        QByteArray path;  // as sent: path with the raw query
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray& name) const {
            for (const auto& [key, value] : headers)
                if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
            return {};
        }
        bool hasHeader(const QByteArray& name) const {
            for (const auto& h : headers)
                if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
            return false;
        }
    };

    enum class Scheme { Http, Https };

    explicit FakeHttpServer(Scheme scheme = Scheme::Http) : https_(scheme == Scheme::Https) {
        if (https_) {
            auto tls = std::make_unique<QSslServer>();
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(certificate());
            QFile keyFile(QStringLiteral(KASTREL_TLS_FIXTURES "/selfsigned-key.pem"));
            if (!keyFile.open(QIODevice::ReadOnly)) return;
            config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->setSslConfiguration(config);
            QObject::connect(tls.get(), &QSslServer::pendingConnectionAvailable, tls.get(), [this] { accept(); });
            server_ = std::move(tls);
        } else {
            server_ = std::make_unique<QTcpServer>();
            QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { accept(); });
        }
        listening_ = server_->listen(QHostAddress::LocalHost, 0);
    }

    // Over https: offers HTTP/2 before HTTP/1.1 in the TLS handshake (the server itself speaks only
    // HTTP/1.1, so a client that takes HTTP/2 gets no answer).
    void offerHttp2() {
        if (auto* tls = qobject_cast<QSslServer*>(server_.get())) {
            QSslConfiguration config = tls->sslConfiguration();
            config.setAllowedNextProtocols({QByteArrayLiteral("h2"), QByteArrayLiteral("http/1.1")});
            tls->setSslConfiguration(config);
        }
    }
    // The protocol each https connection settled on in its handshake ("" none).
    const QList<QByteArray>& negotiatedProtocols() const { return negotiated_; }

    // The test certificate (CN and address 127.0.0.1).
    static QSslCertificate certificate() {
        QFile f(QStringLiteral(KASTREL_TLS_FIXTURES "/selfsigned-cert.pem"));
        return f.open(QIODevice::ReadOnly) ? QSslCertificate(f.readAll()) : QSslCertificate();
    }

    bool listening() const { return listening_; }
    quint16 port() const { return server_->serverPort(); }
    // http(s)://127.0.0.1:<port><path>
    QUrl url(const QString& path = QStringLiteral("/")) const {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(https_ ? "https" : "http").arg(port()).arg(path));
    }

    void setScript(QList<Answer> answers) {
        script_ = std::move(answers);
        next_ = 0;
    }
    void addAnswer(Answer answer) { script_.append(std::move(answer)); }
    // Shorthand for a 200 answer with a body.
    void answer(const QByteArray& body, const QByteArray& contentType = "text/plain") {
        setScript({Answer{200, {{"Content-Type", contentType}}, body}});
    }

    const QList<Request>& requests() const { return requests_; }
    // The body bytes an endless answer has sent so far.
    qint64 endlessBytesSent() const { return endlessSent_; }

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool answered = false;
    };

    void accept() {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            if (auto* tls = qobject_cast<QSslSocket*>(socket))
                negotiated_.append(tls->sslConfiguration().nextNegotiatedProtocol());
            auto connection = std::make_shared<Connection>();
            connection->socket = socket;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, connection] { read(*connection); });
        }
    }

    void read(Connection& c) {
        if (!c.socket || c.answered) return;
        c.buffer += c.socket->readAll();
        const qsizetype headerEnd = c.buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        Request request;
        const QList<QByteArray> lines = c.buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
        }
        if (c.buffer.size() < headerEnd + 4 + length) return;
        request.body = c.buffer.mid(headerEnd + 4, length);
        c.answered = true;
        requests_.append(request);

        const Answer a = script_.isEmpty() ? Answer{500, {}, "no scripted answer"}
                                           : script_.value(qMin(next_, int(script_.size()) - 1));
        ++next_;
        QPointer<QTcpSocket> socket = c.socket;
        auto send = [this, socket, a] {
            if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
            switch (a.ending) {
            case Ending::Answer: break;
            case Ending::Close: socket->disconnectFromHost(); return;
            case Ending::Reset: {
                const ::linger now{1, 0};
                ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
                socket->abort();
                return;
            }
            case Ending::StatusLine:
                socket->write("HTTP/1.1 200 OK\r\n");
                socket->disconnectFromHost();
                return;
            case Ending::Endless:
            case Ending::HugeChunk: endless(socket, a); return;
            }
            QByteArray out = a.interim + "HTTP/1.1 " + QByteArray::number(a.status) + " Scripted\r\n";
            for (const auto& [name, value] : a.headers) out += name + ": " + value + "\r\n";
            if (a.sendLength) out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
            out += "Connection: close\r\n\r\n" + a.body;
            socket->write(out);
            socket->disconnectFromHost();
        };
        if (a.delayMs > 0)
            QTimer::singleShot(a.delayMs, socket, send);
        else
            send();
    }

    // Writes the body in pieces while the client reads, keeping little in the socket's own buffer.
    void endless(QPointer<QTcpSocket> socket, const Answer& a) {
        QByteArray head = a.interim + "HTTP/1.1 " + QByteArray::number(a.status) + " Scripted\r\n";
        for (const auto& [name, value] : a.headers) head += name + ": " + value + "\r\n";
        const bool huge = a.ending == Ending::HugeChunk;
        if (huge) head += "Transfer-Encoding: chunked\r\n";
        head += "Connection: close\r\n\r\n";
        if (huge) head += QByteArray::number(kEndlessLimit, 16) + "\r\n";
        socket->write(head);
        const bool chunked = !huge && [&] {
            for (const auto& [name, value] : a.headers)
                if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) return true;
            return false;
        }();
        const QByteArray piece = a.body.isEmpty() ? QByteArray(64 * 1024, 'x') : a.body;
        const QByteArray framed =
            chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece;
        auto more = [this, socket, framed, piece] {
            if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
            auto* tls = qobject_cast<QSslSocket*>(socket.data());
            while (endlessSent_ < kEndlessLimit &&
                   socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0) < (256 << 10)) {
                socket->write(framed);
                endlessSent_ += piece.size();
            }
            if (endlessSent_ >= kEndlessLimit) socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        if (auto* tls = qobject_cast<QSslSocket*>(socket.data()))
            QObject::connect(tls, &QSslSocket::encryptedBytesWritten, tls, more);
        more();
    }

    QList<Answer> script_;
    int next_ = 0;
    QList<Request> requests_;
    QList<QByteArray> negotiated_;
    bool listening_ = false;
    bool https_ = false;
    qint64 endlessSent_ = 0;
    std::unique_ptr<QTcpServer> server_;  // last, so it and its sockets go first
};

// Trusts the test certificate for the requests made while it lives.
class TrustTestCertificate {
public:
    TrustTestCertificate() : before_(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration trusting = before_;
        trusting.addCaCertificate(FakeHttpServer::certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustTestCertificate() { QSslConfiguration::setDefaultConfiguration(before_); }
    TrustTestCertificate(const TrustTestCertificate&) = delete;
    TrustTestCertificate& operator=(const TrustTestCertificate&) = delete;

private:
    QSslConfiguration before_;
};
