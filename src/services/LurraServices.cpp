#include "services/LurraServices.h"

#include "api/NetworkTransport.h"
#include "auth/Storage.h"
#include "services/DeviceId.h"

using namespace std::chrono_literals;

namespace {

const QString keepFailure = QStringLiteral("Zib couldn’t keep that");

QString clientString(const Config &config)
{
    // The service knows the desktop client by this wire form.
    return QStringLiteral("mac/") + config.version;
}

// The storage directory, owner-only before anything is kept there: one made
// by an older version or by hand with wider permissions is narrowed.
QString privateStorageDirectory(const Config &config)
{
    const QString dir = config.storageDirectory();
    try {
        Storage::makeDirectory(dir, 0700);
    } catch (const std::exception &) {
        // each writer meets the same failure when it writes
    }
    return dir;
}

std::shared_ptr<SessionCoordinator> makeSession(const Config &config, const QString &storage,
                                                std::shared_ptr<TokenStore> store, const QString &deviceId,
                                                std::shared_ptr<HTTPTransport> transport)
{
    const APIClient refresher(config.apiOrigin, clientString(config), nullptr, std::move(transport));
    return std::make_shared<SessionCoordinator>(
        std::move(store), FileLock(storage + QStringLiteral("/session.lock"), 20s), deviceId, 60.0,
        [refresher](QString refreshToken, QString device) {
            return LurraServices::refreshSession(refresher, std::move(refreshToken), std::move(device));
        });
}

// The access tokens of one account's session: none while another account
// (or nobody) is signed in, so a request never goes up as someone else.
class AccountTokens final : public AccessTokenProvider
{
public:
    AccountTokens(std::shared_ptr<SessionCoordinator> session, QString account)
        : m_session(std::move(session))
        , m_account(std::move(account))
    { }

    QCoro::Task<std::optional<QString>> accessToken(std::optional<QString> stale) override
    {
        const std::shared_ptr<SessionCoordinator> session = m_session;
        auto asking = session->accessToken(std::move(stale), m_account);
        const std::optional<QString> token = co_await asking;
        if (!token)
            throw APIError(401, QStringLiteral("UNAUTHENTICATED"), QStringLiteral("Sign in to continue"));
        co_return token;
    }

private:
    std::shared_ptr<SessionCoordinator> m_session;
    QString m_account;
};

template<class Capture>
QCoro::Task<CaptureOutcome> handOver(Outbox outbox, OutboxEntry::Kind kind, Capture capture,
                                     std::optional<QString> client)
{
    QByteArray body;
    try {
        body = APIClient::encode(capture);
    } catch (const std::exception &) {
        co_return CaptureOutcome::failed(keepFailure);
    }
    std::optional<SendOutcome> outcome;
    try {
        auto capturing = outbox.capture(kind, capture.clientId, std::move(body), std::move(client));
        outcome = co_await capturing;
    } catch (const std::exception &) {
        co_return CaptureOutcome::failed(keepFailure);
    }
    switch (outcome->kind) {
    case SendOutcome::Kind::Sent: co_return CaptureOutcome::saved(std::move(*outcome->result));
    case SendOutcome::Kind::Kept: co_return CaptureOutcome::queued(std::move(*outcome->error));
    case SendOutcome::Kind::Dropped: break;
    }
    co_return CaptureOutcome::failed(outcome->error->copy());
}

} // namespace

LurraServices::LurraServices(Config config_)
    : LurraServices(std::move(config_), Parts{})
{ }

LurraServices::LurraServices(Config config_, Parts parts)
    : config(std::move(config_))
    , storageDirectory(privateStorageDirectory(config))
    , deviceId(::deviceId(storageDirectory))
    , tokenStore(parts.tokenStore ? parts.tokenStore : chooseTokenStore(storageDirectory))
    , session(makeSession(config, storageDirectory, tokenStore, deviceId,
                          parts.transport ? parts.transport : std::make_shared<NetworkTransport>()))
    , api(config.apiOrigin, clientString(config), session,
          parts.transport ? parts.transport : std::make_shared<NetworkTransport>())
    , outbox(
          storageDirectory + QStringLiteral("/outbox"), &QDateTime::currentDateTimeUtc,
          [api = api, session = session](OutboxEntry entry) { return deliverCapture(api, session, std::move(entry)); },
          [session = session] { return signedInAccount(session); })
    , m_defaults(parts.defaultsFile.isEmpty() ? std::make_unique<Defaults>()
                                              : std::make_unique<Defaults>(parts.defaultsFile))
{ }

QCoro::Task<AuthResponse> LurraServices::refreshSession(APIClient refreshClient, QString refreshToken, QString deviceId)
{
    auto call = refreshClient.refresh(std::move(refreshToken), std::move(deviceId));
    co_return co_await call;
}

QCoro::Task<CaptureResult> LurraServices::deliverCapture(APIClient api, std::shared_ptr<SessionCoordinator> session,
                                                         OutboxEntry entry)
{
    APIClient client = entry.client ? api.with(*entry.client) : api;
    if (entry.account)
        client = APIClient(client.baseURL(), client.client(), std::make_shared<AccountTokens>(session, *entry.account),
                           client.transport(), client.timeLimit());
    const APIPath path(entry.kind == OutboxEntry::Kind::Image ? "v1/capture/image" : "v1/capture");
    auto posting = client.raw(HTTPMethod::Post, path, {}, RawJSON(entry.body), true);
    const QByteArray answer = co_await posting;
    // A failure to decode is no APIError: the outbox keeps the capture.
    co_return APIClient::decode<CaptureResult>(answer);
}

QCoro::Task<std::optional<QString>> LurraServices::signedInAccount(std::shared_ptr<SessionCoordinator> session)
{
    std::optional<QString> account;
    try {
        auto reading = session->session();
        const std::optional<StoredSession> stored = co_await reading;
        if (stored)
            account = stored->user.id;
    } catch (const std::exception &) {
        account.reset();
    }
    co_return account;
}

QCoro::Task<CaptureOutcome> LurraServices::captureLink(LinkCapture capture, std::optional<QString> client) const
{
    return handOver(outbox, OutboxEntry::Kind::Link, std::move(capture), std::move(client));
}

QCoro::Task<CaptureOutcome> LurraServices::captureImage(ImageCapture capture, std::optional<QString> client) const
{
    return handOver(outbox, OutboxEntry::Kind::Image, std::move(capture), std::move(client));
}
