/*
 * Connects Qt's HTTP server to the service. Each request is flattened into plain byte strings and
 * handed to Service::handle, which returns a complete Reply; write then puts that on the wire, at
 * once or after the configured delay. The service has already acted when the delay starts, so only
 * the answer is late.
 */
#include "HttpFront.h"

#include "Service.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Header names ignore case, hence the comparison. The first match wins, and a missing header gives
// an empty array.
QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QByteArray();
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    default: return "OTHER";
    }
}

} // namespace

HttpFront::HttpFront(Service &service, qint64 delayMs)
    : m_service(service)
    , m_delayMs(delayMs)
{ }

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QUrl url = request.url();
    // Path and query stay percent-encoded, so an encoded slash is not mistaken for a separator
    // here.
    const Reply reply = m_service.handle(methodName(request.method()), url.path(QUrl::FullyEncoded).toUtf8(),
                                         url.query(QUrl::FullyEncoded).toUtf8(), request.body(),
                                         header(request, "authorization"), header(request, "x-lurra-client"));
    const bool own = url.path().startsWith(QLatin1String("/_standin/"));
    if (m_delayMs > 0 && !own) {
        // A responder can be moved but not copied; the shared pointer lets the timer's lambda keep
        // it alive until the reply is written.
        auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
        // The socket is the timer's context: a connection closed meanwhile gets nothing.
        QTimer::singleShot(std::chrono::milliseconds(m_delayMs), socket,
                           [responder, reply] { write(*responder, reply); });
        return true;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    write(responder, reply);
    return true;
}

void HttpFront::write(QHttpServerResponder &responder, const Reply &reply)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    // Counts bytes, not characters, so the client knows where the body ends.
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Cache-Control", "no-store");
    // HTTP requires a 401 to name the authentication scheme.
    if (reply.status == 401)
        responder.writeHeader("WWW-Authenticate", "Bearer");
    responder.writeBody(reply.body);
}

void HttpFront::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // handleRequest answers every request.
}
