#pragma once

// A capture flow's surroundings for the tests: a host whose captures answer
// from a script, a service (the container's HTTP) that answers by route and
// can hold requests until the test lets them go, a session that stays fresh
// and a manual clock. Tests that include it link lurra_services.

#include "ManualClock.h"
#include "RouteTransport.h"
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

// Answers of the service (RouteTransport.h).
using Answer = RouteTransport::Answer;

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

// The service: the container's HTTP, answering by route, able to hold
// requests until the test lets them go.
using Service = RouteTransport;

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
