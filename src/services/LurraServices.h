#pragma once

#include "api/APIClient.h"
#include "api/LinkCapture.h"
#include "auth/SessionCoordinator.h"
#include "auth/TokenStore.h"
#include "capture/Outbox.h"
#include "services/CaptureOutcome.h"
#include "services/Config.h"
#include "services/Defaults.h"

#include <QCoroTask>

#include <memory>

// The service container of one process (the application and each
// companion build the same one): the configuration, the authenticated API
// client, the session coordinator with its token store and lock, the outbox
// and the device identifier. Built once, never changed afterwards.
class LurraServices
{
public:
    // What a container is built from besides its configuration. A part left
    // empty is made as in production; tests and previews hand in their own.
    struct Parts
    {
        std::shared_ptr<TokenStore> tokenStore; // else chooseTokenStore()
        std::shared_ptr<HTTPTransport> transport; // else the network
        QString defaultsFile; // else the standard preferences
    };

    // Cannot fail: every file error on the way is absorbed.
    explicit LurraServices(Config config);
    LurraServices(Config config, Parts parts);

    LurraServices(const LurraServices &) = delete;
    LurraServices &operator=(const LurraServices &) = delete;

    const Config config;
    const QString storageDirectory;
    const QString deviceId;
    const std::shared_ptr<TokenStore> tokenStore;
    const std::shared_ptr<SessionCoordinator> session;
    const APIClient api;
    const Outbox outbox;
    // The standard preferences of this process.
    Defaults &defaults() const { return *m_defaults; }

    // Hand one capture to the outbox (written, then delivered at once).
    // Never fail: a capture that cannot be encoded or kept is `failed`.
    // `client` is kept with the entry and sent as the client header by every
    // delivery, later drains of another process included; none: the
    // delivering process's own.
    QCoro::Task<CaptureOutcome> captureLink(LinkCapture capture, std::optional<QString> client = std::nullopt) const;
    QCoro::Task<CaptureOutcome> captureImage(ImageCapture capture, std::optional<QString> client = std::nullopt) const;

    // The session's keeping, the same in every process: the Secret Service
    // whenever a usable one answers on the session bus, else "session.json"
    // in the storage directory (FallbackTokenStore).
    static std::shared_ptr<TokenStore> chooseTokenStore(const QString &storageDirectory);

    // The refresher of the session: POST "v1/auth/refresh" through a client
    // that carries no token.
    static QCoro::Task<AuthResponse> refreshSession(APIClient refreshClient, QString refreshToken, QString deviceId);
    // The outbox's delivery: the entry's stored body posted as it is, with
    // the entry's client string when it has one. An entry of an account goes
    // up with that account's session alone: while another one (or nobody) is
    // signed in it fails with 401 and nothing is sent.
    static QCoro::Task<CaptureResult> deliverCapture(APIClient api, std::shared_ptr<SessionCoordinator> session,
                                                     OutboxEntry entry);
    // Who the outbox takes as signed in: the stored session's user id; none
    // when there is no session or it cannot be read.
    static QCoro::Task<std::optional<QString>> signedInAccount(std::shared_ptr<SessionCoordinator> session);

    static constexpr const char *keychainService = "com.quorvane.app.session";
    static constexpr const char *keychainAccount = "lurra";

private:
    const std::unique_ptr<Defaults> m_defaults;
};
