#pragma once

// Where the API client gets the session's access token.

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class AccessTokenProvider
{
public:
    virtual ~AccessTokenProvider() = default;

    // With `stale` absent: a usable access token, or nothing when no one is signed in.
    // With `stale` set to a token the service has just refused: a fresher one
    // (refreshing the session if need be) or nothing, never `stale` itself.
    virtual QCoro::Task<std::optional<QString>> accessToken(std::optional<QString> stale) = 0;
};
