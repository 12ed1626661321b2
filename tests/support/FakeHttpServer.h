#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

// A plain-http server on 127.0.0.1 (a free port) for tests of remote clients. It answers each request with the
// next answer of its script (the last one again when the script runs out) and records every request.
// It runs in the test's thread: the synchronous HTTP helper's event loop serves it.
class FakeHttpServer {
public:
    struct Answer {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int delayMs = 0;          // wait this long before answering
        bool sendLength = true;   // false: no Content-Length, the body ends when the connection closes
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

    FakeHttpServer() {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
        listening_ = server_.listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return listening_; }
    quint16 port() const { return server_.serverPort(); }
    // http://127.0.0.1:<port><path>
    QUrl url(const QString& path = QStringLiteral("/")) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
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

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool answered = false;
    };

    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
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
        auto send = [socket, a] {
            if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + " Scripted\r\n";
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

    QList<Answer> script_;
    int next_ = 0;
    QList<Request> requests_;
    bool listening_ = false;
    QTcpServer server_;  // last, so it and its sockets go first
};
