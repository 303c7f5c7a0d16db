#pragma once

// Test fixtures of the API client: a transport that records what it is asked to send
// and answers from a script, a token provider with scripted answers, a tiny HTTP/1.1
// server on a loopback port, and run(), which waits for a task in a local event loop.

#include "api/APIError.h"
#include "api/AccessTokenProvider.h"
#include "api/HTTPTransport.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <QCoro/QCoroTask>

#include "RunTask.h"

#include <exception>
#include <functional>
#include <optional>
#include <variant>

// Runs the task and gives the APIError it failed with (a test failure when it did not).
template<class T> std::optional<APIError> failure(QCoro::Task<T> task)
{
    try {
        run(std::move(task));
    } catch (const APIError &e) {
        return e;
    }
    return std::nullopt;
}

inline HTTPResponse answer(int status, const QByteArray &body = {})
{
    HTTPResponse r;
    r.status = status;
    r.body = body;
    return r;
}

class RecordingTransport final : public HTTPTransport
{
public:
    using Reply = std::variant<HTTPResponse, std::exception_ptr>;

    QList<HTTPRequest> sent;
    QList<Reply> replies; // taken in order; when empty, `otherwise`
    HTTPResponse otherwise = answer(200, "{}");

    void reply(int status, const QByteArray &body = {}) { replies.append(answer(status, body)); }
    template<class E> void fail(E error) { replies.append(std::make_exception_ptr(std::move(error))); }

    QCoro::Task<HTTPResponse> send(HTTPRequest request) override
    {
        sent.append(request);
        if (replies.isEmpty())
            co_return HTTPResponse(otherwise); // a copy: co_return of a member would move it out
        const Reply next = replies.takeFirst();
        if (auto *error = std::get_if<std::exception_ptr>(&next))
            std::rethrow_exception(*error);
        co_return std::get<HTTPResponse>(next);
    }
};

class ScriptedTokens final : public AccessTokenProvider
{
public:
    QList<std::optional<QString>> answers; // taken in order; when empty, nothing
    QList<std::optional<QString>> asked; // the `stale` argument of every call
    std::exception_ptr failure; // thrown instead, when set, ...
    qsizetype failingCall = 0; // ... from this call on (0 is the first)

    QCoro::Task<std::optional<QString>> accessToken(std::optional<QString> stale) override
    {
        asked.append(stale);
        if (failure && asked.size() > failingCall)
            std::rethrow_exception(failure);
        co_return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};

// A tiny HTTP/1.1 server on 127.0.0.1: it records every request and answers it with
// `respond` (by default 200 "{}"), or never answers while `silent` is set.
class LoopbackServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;
        QList<HTTPHeader> headers;
        QByteArray body;

        std::optional<QByteArray> header(QByteArrayView name) const { return headerValue(headers, name); }
    };
    struct Reply
    {
        int status = 200;
        QList<HTTPHeader> headers;
        QByteArray body;
    };

    QList<Request> received;
    std::function<Reply(const Request &)> respond = [](const Request &) { return Reply{200, {}, "{}"}; };
    bool silent = false;
    // When set, writes the whole answer itself (raw bytes, at its own pace) in place of `respond`.
    std::function<void(QTcpSocket *)> answerRaw;

    LoopbackServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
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
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            buffer->clear();
            received.append(request);
            if (silent)
                return;
            if (answerRaw) {
                answerRaw(socket);
                return;
            }
            const Reply reply = respond(request);
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
            for (const auto &[name, value] : reply.headers)
                out += name + ": " + value + "\r\n";
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
            out += reply.body;
            socket->write(out);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
};
