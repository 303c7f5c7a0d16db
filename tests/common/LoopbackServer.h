#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests and the benchmarks:
// fixed answers by path or an answer made by the test for each request, every
// request kept (method, target, headers, body) and counted per path,
// keep-alive connections, a server that never answers, and ways of sending a
// large or odd body (announced with its length, streamed without one until
// the connection closes, or written raw by the test).
//
//   LoopbackServer server;
//   QVERIFY(server.listen());
//   server.route(u"/a.png"_s, {200, "image/png", bytes});
//   server.respond = [](const LoopbackServer::Request &) { return LoopbackServer::Reply::json(201, "{}"); };
//
// It may live on a thread of its own (moveToThread before listen()); what it
// keeps is read under its lock.

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class LoopbackServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query, as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // The first header of that name, in any case.
        std::optional<QByteArray> header(QByteArrayView name) const
        {
            for (const auto &[key, value] : headers) {
                if (key.compare(name, Qt::CaseInsensitive) == 0)
                    return value;
            }
            return std::nullopt;
        }
    };

    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/octet-stream"; // none when empty
        QByteArray body;
        // Bytes of filler sent after `body`; `announce` false: no
        // Content-Length, the connection closes after the last byte.
        qint64 filler = 0;
        bool announce = true;
        // Extra header lines ("Location: …").
        QList<QByteArray> headers = {};

        static Reply json(int status, const QByteArray &body) { return Reply{status, "application/json", body}; }
        static Reply redirect(int status, const QByteArray &location)
        {
            return Reply{.status = status, .contentType = {}, .headers = {"Location: " + location}};
        }
    };

    // Made for every request in place of the routes, when set (on the
    // server's thread).
    std::function<Reply(const Request &)> respond;
    // Keeps every request and answers none.
    bool silent = false;
    // When set, writes the whole answer itself (raw bytes, at its own pace)
    // in place of `respond` and the routes; the socket is its own from then.
    std::function<void(QTcpSocket *)> answerRaw;

    LoopbackServer()
        : m_server(this)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::accept);
    }

    // Listens on an ephemeral loopback port (on the thread the server lives on).
    bool listen() { return m_server.isListening() || m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    QUrl url(const QString &path) const { return QUrl(origin() + path); }

    // The answer to a request for `path` (its whole target); a path without
    // one is answered 404.
    void route(const QString &path, Reply reply)
    {
        QMutexLocker lock(&m_mutex);
        m_routes.insert(path, std::move(reply));
    }
    int hits(const QString &path) const
    {
        QMutexLocker lock(&m_mutex);
        return m_hits.value(path);
    }
    int totalHits() const
    {
        QMutexLocker lock(&m_mutex);
        int n = 0;
        for (int h : m_hits)
            n += h;
        return n;
    }
    // Every request so far, in order of arrival.
    QList<Request> received() const
    {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

private:
    struct Connection
    {
        QByteArray buffer;
        qint64 fillerLeft = 0;
        bool closeAfter = false;
        bool raw = false; // answerRaw has it
    };

    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            auto state = std::make_shared<Connection>();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, state] { serve(socket, *state); });
            connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, state] { pump(socket, *state); });
        }
    }

    // The next whole request in `buffer` (taken out of it), if there is one.
    static std::optional<Request> take(QByteArray &buffer)
    {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return std::nullopt;
        Request request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> start = lines.first().trimmed().split(' ');
        request.method = start.value(0);
        request.target = start.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            return std::nullopt;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        return request;
    }

    void serve(QTcpSocket *socket, Connection &c)
    {
        if (c.raw)
            return;
        c.buffer += socket->readAll();
        for (;;) {
            if (c.fillerLeft > 0)
                return; // one streamed answer at a time
            std::optional<Request> request = take(c.buffer);
            if (!request)
                return;
            const QString path = QString::fromLatin1(request->target);
            Reply reply{404, "text/plain", "not found"};
            {
                QMutexLocker lock(&m_mutex);
                ++m_hits[path];
                m_received.append(*request);
                if (auto it = m_routes.constFind(path); it != m_routes.cend())
                    reply = *it;
            }
            if (silent)
                continue;
            if (answerRaw) {
                c.raw = true;
                answerRaw(socket);
                return;
            }
            if (respond)
                reply = respond(*request);
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
            if (!reply.contentType.isEmpty())
                out += "Content-Type: " + reply.contentType + "\r\n";
            for (const QByteArray &h : reply.headers)
                out += h + "\r\n";
            if (reply.announce)
                out += "Content-Length: " + QByteArray::number(reply.body.size() + reply.filler) + "\r\n";
            else
                out += "Connection: close\r\n";
            out += "\r\n" + reply.body;
            socket->write(out);
            c.fillerLeft = reply.filler;
            c.closeAfter = !reply.announce;
            pump(socket, c);
        }
    }

    // Sends filler a megabyte at a time as the socket drains.
    void pump(QTcpSocket *socket, Connection &c)
    {
        if (c.raw || socket->bytesToWrite() > (1 << 20))
            return;
        if (c.fillerLeft > 0) {
            const qint64 n = std::min<qint64>(c.fillerLeft, 1 << 20);
            socket->write(QByteArray(n, 'x'));
            c.fillerLeft -= n;
            return;
        }
        if (c.closeAfter && socket->bytesToWrite() == 0) {
            socket->disconnectFromHost();
            return;
        }
        if (!c.buffer.isEmpty())
            serve(socket, c);
    }

    QTcpServer m_server;
    mutable QMutex m_mutex;
    QHash<QString, Reply> m_routes;
    QHash<QString, int> m_hits;
    QList<Request> m_received;
};
