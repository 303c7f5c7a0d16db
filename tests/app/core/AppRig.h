#pragma once

// The app model and the actions over scripted parts: the store's service
// (FakeStoreAPI, recording request bodies), the container's HTTP (a transport
// answering by route), the stored session (in memory, able to fail), a
// manual clock and system events the test emits.

#include "FakeStoreAPI.h"
#include "ManualClock.h"
#include "RecordingOpener.h"
#include "RouteTransport.h"
#include "StoreFixtures.h"

#include "api/HTTPTransport.h"
#include "app/core/Announcer.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/LinkHelpers.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "auth/TokenStore.h"
#include "design/Appearance.h"
#include "platform/SystemEvents.h"

#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The store's service, also keeping the JSON of every edit it is asked to send.
class RecordingStoreAPI final : public FakeStoreAPI
{
public:
    // Operation and its request body, in call order.
    QList<QPair<QString, QByteArray>> bodies;
    QByteArray lastBody(const QString &op) const;

    QCoro::Task<Save> patchSave(QString id, SavePatch patch) override;
    QCoro::Task<Project> patchProject(QString id, ProjectPatch patch) override;
    QCoro::Task<User> patchMe(MePatch patch) override;
    QCoro::Task<Project> createProject(NewProject project) override;
};

// The stored session, in memory; either half can be made to fail.
class TestTokenStore final : public TokenStore
{
public:
    std::optional<StoredSession> session;
    bool failLoads = false;
    bool failSaves = false;

    QCoro::Task<std::optional<StoredSession>> load() override;
    QCoro::Task<> save(std::optional<StoredSession> session) override;
};

struct AppRig
{
    AppRig();
    ~AppRig();

    QTemporaryDir home;
    std::shared_ptr<RecordingStoreAPI> api = std::make_shared<RecordingStoreAPI>();
    std::shared_ptr<RouteTransport> transport = std::make_shared<RouteTransport>();
    std::shared_ptr<RouteTransport> pictures = std::make_shared<RouteTransport>();
    std::shared_ptr<TestTokenStore> tokens = std::make_shared<TestTokenStore>();
    ManualClock clock;
    SystemEvents events;
    QDateTime now = fixtures::epoch();
    std::unique_ptr<Appearance> appearance;
    std::unique_ptr<LurraServices> services;
    std::unique_ptr<AppModel> model;
    Announcer announcer;
    Router router;
    std::unique_ptr<Toaster> toaster;
    std::unique_ptr<Party> party;
    RecordingOpener opener;
    std::unique_ptr<AppActions> actions;

    // A session of user `userId`, with an access token that stays fresh.
    static StoredSession session(const QString &userId = QStringLiteral("u1"));
    static AuthResponse auth(const QString &userId);

    // Every later refresh answers these at once.
    void answerRefresh(const Me &me, const QList<Project> &projects = {}, const QList<Save> &library = {});
    // Calls of the store's service wait again.
    void holdRefresh();
    // Signs in through the stored session and start(), then lets the
    // background refresh and drain finish.
    void startSignedIn(const Me &me = fixtures::me(), const QList<Project> &projects = {},
                       const QList<Save> &library = {});
    void startSignedOut();

    // An outbox entry whose delivery failed and is kept.
    void keepCapture(const QString &id);
    QString storage() const;
    // The projects file's text; empty when there is none.
    QByteArray projectsFile() const;
    // Only a refresh of everything loads the projects.
    int refreshes() const { return api->count(QStringLiteral("projects")); }
};
