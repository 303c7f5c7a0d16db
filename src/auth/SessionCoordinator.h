#pragma once

#include "api/AccessTokenProvider.h"
#include "api/AuthResponse.h"
#include "auth/FileLock.h"
#include "auth/TokenStore.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>
#include <memory>

// The session of one process: the access-token provider of the process's
// authenticated API client, and the way in and out of a session.
//
// A stored access token is used while more than `early` seconds remain;
// otherwise the session is refreshed. Within the process, callers that need
// a refresh share one refresh; across the application and its companions the
// refresh runs under the file lock and reloads the session first, since
// another process may have refreshed (or ended) it meanwhile. A refresh
// refused with 401 ends the session.
//
// Signing in and out first wait for a refresh in flight and then write under
// the same lock, so a refresh that ends later can never bring a signed-out
// session back or overwrite a new sign-in.
class SessionCoordinator : public AccessTokenProvider
{
public:
    using Refresher = std::function<QCoro::Task<AuthResponse>(QString refreshToken, QString deviceId)>;
    using Clock = std::function<QDateTime()>;

    SessionCoordinator(std::shared_ptr<TokenStore> store, FileLock lock, QString deviceId, double early,
                       Refresher refresher, Clock now = &QDateTime::currentDateTimeUtc);

    const QString &deviceId() const;

    // The stored session as the store holds it now.
    QCoro::Task<std::optional<StoredSession>> session();
    // Stores the session of a successful sign-in.
    QCoro::Task<> signedIn(AuthResponse response);
    // Deletes the stored session.
    QCoro::Task<> signOut();

    // A usable access token, refreshing when needed; nothing when signed
    // out. With `stale` (a token the service refused) never gives it back.
    QCoro::Task<std::optional<QString>> accessToken(std::optional<QString> stale) override;
    // As above, for one account alone: nothing unless the stored session,
    // and the token a refresh brings, are that account's (its user id).
    QCoro::Task<std::optional<QString>> accessToken(std::optional<QString> stale, QString account);

    struct State;

private:
    std::shared_ptr<State> d;
};
