#include "auth/SessionCoordinator.h"

#include "api/APIError.h"

#include <QCoroSignal>
#include <QObject>

namespace {

// An access token and the account whose session it belongs to.
struct Grant
{
    QString token;
    QString userId;
};

// One refresh that several callers wait for.
class SharedRefresh : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    std::optional<Grant> grant;
    std::exception_ptr error;

    void finish()
    {
        done = true;
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();
};

} // namespace

struct SessionCoordinator::State
{
    std::shared_ptr<TokenStore> store;
    FileLock lock;
    QString deviceId;
    double early;
    Refresher refresher;
    Clock now;
    std::shared_ptr<SharedRefresh> inFlight;
};

namespace {

using State = SessionCoordinator::State;

bool isUsable(const State &d, const std::optional<StoredSession> &session, const std::optional<QString> &stale)
{
    if (!session)
        return false;
    if (stale && session->accessToken == *stale)
        return false;
    const qint64 leftMs = d.now().msecsTo(session->accessExpiresAt);
    return double(leftMs) > d.early * 1000.0;
}

// Waits for a shared refresh and gives its outcome.
QCoro::Task<std::optional<Grant>> outcomeOf(std::shared_ptr<SharedRefresh> refresh)
{
    if (!refresh->done)
        co_await qCoro(refresh.get(), &SharedRefresh::finished);
    if (refresh->error)
        std::rethrow_exception(refresh->error);
    // A copy for each waiter (co_return of a non-const lvalue moves from it).
    std::optional<Grant> grant = refresh->grant;
    co_return grant;
}

// The stored session, and the answer it gives by itself: nothing when there
// is none, its token when that is usable; no answer when it needs a refresh.
struct Stored
{
    std::optional<StoredSession> session;
    std::optional<std::optional<Grant>> answer;
};

QCoro::Task<Stored> readStored(std::shared_ptr<State> d, std::optional<QString> stale)
{
    auto loading = d->store->load();
    Stored stored;
    stored.session = co_await loading; // (never inside a braced initialiser: GCC 12 miscompiles that)
    if (!stored.session)
        stored.answer.emplace(std::nullopt);
    else if (isUsable(*d, stored.session, stale))
        stored.answer.emplace(Grant{stored.session->accessToken, stored.session->user.id});
    co_return stored;
}

// The refresh work, run under the lock.
QCoro::Task<std::optional<Grant>> refreshLocked(std::shared_ptr<State> d, std::optional<QString> stale)
{
    // Read again: another process may have refreshed or ended the session
    // while this one waited for the lock.
    auto reading = readStored(d, stale);
    const Stored stored = co_await reading;
    if (stored.answer)
        co_return *stored.answer;

    bool refused = false;
    try {
        auto call = d->refresher(stored.session->refreshToken, d->deviceId);
        const AuthResponse response = co_await call;
        const StoredSession fresh = StoredSession::from(response);
        auto saving = d->store->save(fresh);
        co_await saving;
        co_return Grant{fresh.accessToken, fresh.user.id};
    } catch (const APIError &error) {
        if (error.status() != 401)
            throw;
        refused = true;
    }
    Q_ASSERT(refused);
    // The service no longer knows this session: it ends here.
    auto deleting = d->store->save(std::nullopt);
    co_await deleting;
    co_return std::nullopt;
}

// Runs one refresh to its end, apart from any caller, and hands its outcome
// to everyone waiting on `refresh`.
QCoro::Task<> runRefresh(std::shared_ptr<State> d, std::optional<QString> stale, std::shared_ptr<SharedRefresh> refresh)
{
    try {
        auto locked = d->lock.withLock([d, stale] { return refreshLocked(d, stale); });
        refresh->grant = co_await locked;
    } catch (...) {
        refresh->error = std::current_exception();
    }
    if (d->inFlight == refresh)
        d->inFlight.reset();
    refresh->finish();
}

// Lets a refresh in flight end (whatever its outcome), then writes the
// store under the lock.
QCoro::Task<> writeAfterRefresh(std::shared_ptr<State> d, std::optional<StoredSession> session)
{
    while (const std::shared_ptr<SharedRefresh> refresh = d->inFlight) {
        try {
            auto ending = outcomeOf(refresh);
            co_await ending;
        } catch (...) {
            // its caller hears of it; here only its end matters
        }
        if (d->inFlight == refresh)
            d->inFlight.reset();
    }
    auto writing = d->lock.withLock([d, session]() -> QCoro::Task<> { return d->store->save(session); });
    co_await writing;
}

} // namespace

SessionCoordinator::SessionCoordinator(std::shared_ptr<TokenStore> store, FileLock lock, QString deviceId, double early,
                                       Refresher refresher, Clock now)
    : d(std::make_shared<State>(State{std::move(store), std::move(lock), std::move(deviceId), early,
                                      std::move(refresher), std::move(now), nullptr}))
{ }

const QString &SessionCoordinator::deviceId() const
{
    return d->deviceId;
}

QCoro::Task<std::optional<StoredSession>> SessionCoordinator::session()
{
    return d->store->load();
}

QCoro::Task<> SessionCoordinator::signedIn(AuthResponse response)
{
    return writeAfterRefresh(d, StoredSession::from(response));
}

QCoro::Task<> SessionCoordinator::signOut()
{
    return writeAfterRefresh(d, std::nullopt);
}

namespace {

// A usable access token of the stored session; with `account`, only while
// the session is that account's.
QCoro::Task<std::optional<QString>> tokenOf(std::shared_ptr<State> d, std::optional<QString> stale,
                                            std::optional<QString> account)
{
    const auto belongs = [&](const QString &userId) { return !account || *account == userId; };
    auto reading = readStored(d, stale);
    const Stored stored = co_await reading;
    // Another account's session is never refreshed on this one's behalf.
    if (stored.session && !belongs(stored.session->user.id))
        co_return std::nullopt;
    if (stored.answer) {
        const std::optional<Grant> &grant = *stored.answer;
        co_return grant ? std::optional<QString>(grant->token) : std::nullopt;
    }

    std::shared_ptr<SharedRefresh> refresh = d->inFlight;
    if (!refresh) {
        refresh = std::make_shared<SharedRefresh>();
        d->inFlight = refresh;
        runRefresh(d, stale, refresh); // runs on by itself; its outcome arrives through `refresh`
    }
    auto outcome = outcomeOf(refresh);
    const std::optional<Grant> grant = co_await outcome;
    // The session may have changed hands while the refresh waited for the lock.
    if (!grant || !belongs(grant->userId))
        co_return std::nullopt;
    co_return grant->token;
}

} // namespace

QCoro::Task<std::optional<QString>> SessionCoordinator::accessToken(std::optional<QString> stale)
{
    return tokenOf(d, std::move(stale), std::nullopt);
}

QCoro::Task<std::optional<QString>> SessionCoordinator::accessToken(std::optional<QString> stale, QString account)
{
    return tokenOf(d, std::move(stale), std::move(account));
}

#include "SessionCoordinator.moc"
