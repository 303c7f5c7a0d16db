#pragma once

// A capture flow's surroundings for the tests: a host whose captures answer
// from a script, a service (the container's HTTP) that answers by route and
// can hold requests until the test lets them go, a session that stays fresh
// and a manual clock.

#include "ManualClock.h"
#include "RunTask.h"
#include "StoreFixtures.h"

#include "api/HTTPTransport.h"
#include "auth/InMemoryTokenStore.h"
#include "auth/StoredSession.h"
#include "services/CaptureHost.h"
#include "services/LurraServices.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include <coroutine>
#include <functional>
#include <memory>

namespace rig {

struct Answer
{
    int status = 200;
    QByteArray body = "{}";
    bool unreachable = false; // no HTTP answer at all

    static Answer json(const QByteArray &body, int status = 200) { return Answer{status, body, false}; }
    static Answer none() { return Answer{0, {}, true}; }
};

inline QByteArray saveJson(const Save &save)
{
    return APIClient::encode(save);
}

inline QByteArray errorJson(const QString &code, const QString &message)
{
    return QJsonDocument(
               QJsonObject{{QStringLiteral("error"),
                            QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}})
        .toJson(QJsonDocument::Compact);
}

// The service: answers "METHOD path" (path without the leading "/") from
// `routes`, 200 "{}" otherwise. Requests of a route in `held` wait until
// release() lets them go.
class Service final : public HTTPTransport
{
public:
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

    void on(const QString &route, Answer answer)
    {
        routes[route] = [answer](const HTTPRequest &) { return answer; };
    }
    int count(const QString &route) const
    {
        return int(std::count_if(calls.begin(), calls.end(), [&](const auto &c) { return c->route == route; }));
    }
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
        response.headers.append(HTTPHeader("Content-Type", "application/json"));
        co_return response;
    }
};

// An unsigned access token of u1 that stays fresh for a day.
inline StoredSession freshSession()
{
    const auto part = [](const QByteArray &json) {
        return QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QJsonObject payload{{QStringLiteral("sub"), QStringLiteral("u1")},
                              {QStringLiteral("exp"), double(QDateTime::currentSecsSinceEpoch() + 86400)}};
    AuthResponse response;
    response.accessToken = part(R"({"alg":"none"})") + u'.'
        + part(QJsonDocument(payload).toJson(QJsonDocument::Compact)) + QStringLiteral(".sig");
    response.refreshToken = QStringLiteral("r-u1");
    response.user = fixtures::me().user;
    return StoredSession::from(response);
}

// The host: each capture takes the next outcome of `outcomes` (a saved one
// without a job when the list is empty) and is recorded.
class Host final : public CaptureHost
{
public:
    Host()
    {
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        const Config config = Config::fromInfo(
            QJsonObject{{QStringLiteral("LurraAPIOrigin"), QStringLiteral("https://api.lurra.test")}});
        container = std::make_unique<LurraServices>(
            config,
            LurraServices::Parts{std::make_shared<InMemoryTokenStore>(freshSession()), service,
                                 home.filePath(QStringLiteral("defaults.ini"))});
    }

    QTemporaryDir home;
    std::shared_ptr<Service> service = std::make_shared<Service>();
    std::unique_ptr<LurraServices> container;
    QList<Project> projectList;
    QList<CaptureOutcome> outcomes;
    QList<LinkCapture> links;
    QList<ImageCapture> images;
    QList<Save> changed;
    QStringList removed;

    LurraServices &services() const override { return *container; }
    QList<Project> projects() const override { return projectList; }
    QCoro::Task<CaptureOutcome> captureLink(LinkCapture capture) override
    {
        links.append(capture);
        if (hold) {
            struct Wait
            {
                Host &host;
                bool await_ready() const noexcept { return !host.hold; }
                void await_suspend(std::coroutine_handle<> h) { host.held = h; }
                void await_resume() const noexcept { }
            };
            Wait wait{*this};
            co_await wait;
        }
        co_return next();
    }
    // Captures wait while `hold` is set, until releaseCapture().
    bool hold = false;
    void releaseCapture()
    {
        hold = false;
        if (auto h = std::exchange(held, {}))
            h.resume();
    }
    QCoro::Task<CaptureOutcome> captureImage(ImageCapture capture) override
    {
        images.append(capture);
        co_return next();
    }
    void saveChanged(const Save &save) override { changed.append(save); }
    void saveRemoved(const QString &saveId) override { removed.append(saveId); }

private:
    std::coroutine_handle<> held;
    CaptureOutcome next()
    {
        if (!outcomes.isEmpty())
            return outcomes.takeFirst();
        return CaptureOutcome::saved(CaptureResult{std::nullopt, fixtures::save(QStringLiteral("s1"))});
    }
};

// A capture result whose save the service is still reading.
inline CaptureResult reading(const QString &saveId = QStringLiteral("s1"), const QString &jobId = QStringLiteral("j1"))
{
    Save save = fixtures::save(saveId);
    save.status = SaveStatus::Processing;
    return CaptureResult{jobId, save};
}

} // namespace rig

Q_DECLARE_METATYPE(rig::Answer)
