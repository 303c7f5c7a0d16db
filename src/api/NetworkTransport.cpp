/*
 * Sends HTTP requests through a Qt network manager and follows redirects itself. send() loops over
 * hops, rewriting its copy of the request as each redirect demands, and sendOnce() performs a
 * single exchange. There an idle timer and a size check can abort the reply, each leaving a flag
 * that is read once the await ends. Failures to get an answer are thrown, while HTTP error
 * statuses come back as ordinary responses.
 */
#include "api/NetworkTransport.h"

#include "api/APIError.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace {

constexpr int maxRedirects = 10;

struct DeleteLater
{
    // The coroutine may resume from within the reply's own finished signal, where deleting the
    // reply directly is not allowed.
    void operator()(QObject *o) const { o->deleteLater(); }
};

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Whether a hop from `from` to `to` may be followed: never to plain http, except
// from plain http on a loopback origin to another loopback one.
bool mayFollow(const QUrl &from, const QUrl &to)
{
    if (to.scheme() == QLatin1StringView("https"))
        return true;
    return to.scheme() == QLatin1StringView("http") && from.scheme() == QLatin1StringView("http") && isLoopback(from)
        && isLoopback(to);
}

// Errors below 100 are connection-level (refused, closed, host not found, time-out,
// cancelled, TLS); proxy errors lie between 100 and 199. After one of these no answer
// can be trusted, even when a status line had arrived.
bool isConnectionError(QNetworkReply::NetworkError error)
{
    // ContentAccessDenied is 201, the first of the content errors, so a 404 does not count here
    // and its body still reaches the caller.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

} // namespace

NetworkTransport::NetworkTransport(QNetworkAccessManager *manager, qint64 maxBodyBytes)
    : m_manager(manager)
    , m_maxBodyBytes(maxBodyBytes)
{ }

namespace {

QPointer<QNetworkAccessManager> &sharedSlot()
{
    // A QPointer turns null when the manager is deleted by its parent, its thread's end or
    // releaseSharedManager, so the next use makes a new one.
    thread_local QPointer<QNetworkAccessManager> manager;
    return manager;
}

} // namespace

void NetworkTransport::releaseSharedManager()
{
    delete sharedSlot().data();
}

QNetworkAccessManager *NetworkTransport::sharedManager()
{
    QPointer<QNetworkAccessManager> &manager = sharedSlot();
    if (!manager) {
        auto *made = new QNetworkAccessManager;
        QThread *thread = QThread::currentThread();
        QCoreApplication *app = QCoreApplication::instance();
        // A parent must live in the same thread as its child, so only the application's own thread
        // can use it. Elsewhere the direct connection deletes the manager in the finishing thread,
        // whose event loop has already ended.
        if (app && app->thread() == thread)
            made->setParent(app);
        else
            QObject::connect(
                thread, &QThread::finished, made, [made] { delete made; }, Qt::DirectConnection);
        manager = made;
    }
    return manager;
}

QCoro::Task<HTTPResponse> NetworkTransport::send(HTTPRequest request)
{
    QNetworkAccessManager *manager = m_manager ? m_manager : sharedManager();
    const QUrl origin = request.url;
    for (int hop = 0;; ++hop) {
        HTTPResponse response = co_await sendOnce(manager, request, m_maxBodyBytes);
        const std::optional<QByteArray> location = response.header("Location");
        // With hop counted from 0, the eleventh response is returned even if it is another
        // redirect.
        if (!isRedirect(response.status) || !location || hop == maxRedirects)
            co_return response;
        // Location may be relative, so it is resolved against the address that answered.
        const QUrl next = response.url.resolved(QUrl::fromEncoded(*location));
        if (!next.isValid() || !mayFollow(response.url, next))
            co_return response;
        // Compared with the first origin, not the previous hop. Once removed, the header stays
        // off, even if a later hop returns to that origin.
        if (!sameOrigin(origin, next))
            request.removeHeader("Authorization");
        // A POST answered with 302 goes on as GET, while a PUT answered with 302, or anything
        // answered with 307 or 308, keeps its method and body.
        if (response.status == 303
            || ((response.status == 301 || response.status == 302) && request.method == HTTPMethod::Post)) {
            request.method = HTTPMethod::Get;
            request.body.reset();
            request.removeHeader("Content-Type");
        }
        request.url = next;
    }
}

QCoro::Task<HTTPResponse> NetworkTransport::sendOnce(QNetworkAccessManager *manager, HTTPRequest request,
                                                     qint64 maxBodyBytes)
{
    QNetworkRequest req(request.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : request.headers)
        req.setRawHeader(name, value);

    const QByteArray verb = rawValue(request.method);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        request.body ? manager->sendCustomRequest(req, verb, *request.body) : manager->sendCustomRequest(req, verb));

    bool timedOut = false;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(request.timeout);
    QNetworkReply *r = reply.get();
    // abort() finishes the reply and so ends the await below; the flag tells this abort from other
    // cancellations.
    QObject::connect(&idle, &QTimer::timeout, r, [&timedOut, r] {
        timedOut = true;
        r->abort();
    });
    // Each progress signal restarts the full interval, so a long transfer may exceed it in total
    // as long as no single gap does.
    QObject::connect(r, &QNetworkReply::downloadProgress, &idle, qOverload<>(&QTimer::start));
    QObject::connect(r, &QNetworkReply::uploadProgress, &idle, qOverload<>(&QTimer::start));
    idle.start();

    // Abandoned as soon as the body is known to be over the ceiling: by its
    // announced length, or by what has arrived (decoded) so far.
    bool tooLarge = false;
    const auto checkSize = [&tooLarge, r, maxBodyBytes] {
        // The flag is set before abort(), so signals raised by the abort return here at once.
        if (tooLarge)
            return;
        const QVariant announced = r->header(QNetworkRequest::ContentLengthHeader);
        // Nothing is read until the reply has finished, so bytesAvailable() is the whole body so
        // far. A body of exactly maxBodyBytes passes.
        if ((announced.isValid() && announced.toLongLong() > maxBodyBytes) || r->bytesAvailable() > maxBodyBytes) {
            tooLarge = true;
            r->abort();
        }
    };
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, checkSize);
    QObject::connect(r, &QNetworkReply::readyRead, r, checkSize);

    co_await r;
    idle.stop();

    // Both flags are tested before the general error check, because an aborted reply reports a
    // cancellation, which would otherwise surface as Kind::Failed.
    if (tooLarge)
        throw APIError(0, QStringLiteral("TOO_LARGE"), QStringLiteral("Lurra’s answer was too large to read"));

    if (timedOut || r->error() == QNetworkReply::TimeoutError)
        throw TransportError(TransportError::Kind::TimedOut);
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isConnectionError(r->error()))
        throw TransportError(TransportError::Kind::Failed, r->errorString());

    HTTPResponse response;
    response.status = status.toInt();
    for (const auto &[name, value] : r->rawHeaderPairs())
        response.headers.append({name, value});
    response.body = r->readAll();
    response.url = r->url();
    co_return response;
}
