#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the picture loader's tests and
// benchmark: fixed answers by path, a count of requests per path, keep-alive
// connections, and two ways of sending a large body (announced with its
// length, or streamed without one until the connection closes).

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

class LoopbackServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/octet-stream";
        QByteArray body;
        // Bytes of filler sent after `body`; `announce` false: no
        // Content-Length, the connection closes after the last byte.
        qint64 filler = 0;
        bool announce = true;
        // Extra header lines ("Location: …").
        QList<QByteArray> headers = {};
    };

    LoopbackServer()
        : m_server(this)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::accept);
    }

    // Listens on an ephemeral loopback port (on the thread the server lives on).
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    QUrl url(const QString &path) const { return QUrl(origin() + path); }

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

private:
    struct Connection
    {
        QByteArray buffer;
        qint64 fillerLeft = 0;
        bool closeAfter = false;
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

    void serve(QTcpSocket *socket, Connection &c)
    {
        c.buffer += socket->readAll();
        for (;;) {
            if (c.fillerLeft > 0)
                return; // one streamed answer at a time
            const qsizetype end = c.buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = c.buffer.left(end);
            c.buffer.remove(0, end + 4);
            const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
            const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
            Reply reply;
            bool found = false;
            {
                QMutexLocker lock(&m_mutex);
                ++m_hits[path];
                if (auto it = m_routes.constFind(path); it != m_routes.cend()) {
                    reply = *it;
                    found = true;
                }
            }
            if (!found)
                reply = Reply{404, "text/plain", "not found"};
            QByteArray out
                = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.contentType + "\r\n";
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
        if (socket->bytesToWrite() > (1 << 20))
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
};
