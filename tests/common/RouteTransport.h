#pragma once

// The container's HTTP for the tests: answers "METHOD path" (path without the
// leading "/") from `routes`, 200 "{}" otherwise, and keeps every request.
// Requests of a route in `held` wait until release() lets them go.
//
//   auto transport = std::make_shared<RouteTransport>();
//   transport->on(u"POST v1/capture"_s, RouteTransport::Answer::json(body));
//   transport->held.insert(u"GET v1/jobs/j1"_s);
//   …
//   transport->release(transport->waiting().first());

#include "api/HTTPTransport.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class RouteTransport final : public HTTPTransport
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body = "{}";
        QByteArray contentType; // no Content-Type header when empty
        bool unreachable = false; // no HTTP answer at all

        Answer() = default;
        Answer(int status, QByteArray body, QByteArray contentType = {})
            : status(status)
            , body(std::move(body))
            , contentType(std::move(contentType))
        { }
        static Answer json(const QByteArray &body, int status = 200)
        {
            return Answer(status, body, "application/json");
        }
        static Answer none()
        {
            Answer a;
            a.unreachable = true;
            return a;
        }
    };

    struct Call
    {
        QString route;
        QByteArray body;
        bool waiting = false;
        std::optional<Answer> answer; // given at release
        std::coroutine_handle<> resume;
    };

    QMap<QString, std::function<Answer(const HTTPRequest &)>> routes;
    QSet<QString> held;
    QList<std::shared_ptr<Call>> calls;
    QStringList sent; // "METHOD path" of every request
    QList<HTTPRequest> requests;

    void on(const QString &route, Answer answer)
    {
        routes[route] = [answer](const HTTPRequest &) { return answer; };
    }
    int count(const QString &route) const { return int(sent.count(route)); }
    // The bodies sent to `route`, in order.
    QList<QByteArray> bodies(const QString &route) const
    {
        QList<QByteArray> out;
        for (const auto &c : calls) {
            if (c->route == route)
                out.append(c->body);
        }
        return out;
    }
    // Calls still held.
    QList<std::shared_ptr<Call>> waiting() const
    {
        QList<std::shared_ptr<Call>> out;
        for (const auto &c : calls) {
            if (c->waiting)
                out.append(c);
        }
        return out;
    }
    // Lets a held call go, with `answer` in place of its route's.
    void release(const std::shared_ptr<Call> &call, const Answer &answer)
    {
        call->answer.emplace(answer);
        release(call);
    }
    // Lets a held call go with its route's answer.
    void release(const std::shared_ptr<Call> &call)
    {
        call->waiting = false;
        if (auto h = std::exchange(call->resume, {}))
            h.resume();
    }

    QCoro::Task<HTTPResponse> send(HTTPRequest request) override
    {
        auto call = std::make_shared<Call>();
        call->route = QString::fromLatin1(rawValue(request.method)) + u' ' + request.url.path().mid(1);
        call->body = request.body.value_or(QByteArray());
        calls.append(call);
        sent.append(call->route);
        requests.append(request);
        if (held.contains(call->route)) {
            call->waiting = true;
            struct Hold
            {
                std::shared_ptr<Call> call;
                bool await_ready() const noexcept { return !call->waiting; }
                void await_suspend(std::coroutine_handle<> h) { call->resume = h; }
                void await_resume() const noexcept { }
            };
            Hold hold{call};
            co_await hold;
        }
        Answer answer;
        if (call->answer)
            answer = *call->answer;
        else if (const auto route = routes.value(call->route))
            answer = route(request);
        if (answer.unreachable)
            throw TransportError(TransportError::Kind::Failed, QStringLiteral("unreachable"));
        HTTPResponse response;
        response.status = answer.status;
        response.body = answer.body;
        response.url = request.url;
        if (!answer.contentType.isEmpty())
            response.headers.append(HTTPHeader("Content-Type", answer.contentType));
        co_return response;
    }
};

Q_DECLARE_METATYPE(RouteTransport::Answer)
