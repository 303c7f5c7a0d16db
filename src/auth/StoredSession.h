#pragma once

#include "api/AuthResponse.h"
#include "api/JSONCoding.h"
#include "api/User.h"

#include <QDateTime>
#include <QString>

// The stored session of the signed-in person: the whole content of the
// keychain item or of session.json. Every key is required.
struct StoredSession
{
    QString refreshToken;
    QString accessToken;
    QDateTime accessExpiresAt;
    User user;

    // From a sign-in or refresh answer; the expiry is read from the access
    // token itself (the first instant of year 1 when it has none).
    static StoredSession from(const AuthResponse &response);

    // The instant stored for a token without a readable expiry.
    static QDateTime distantPast();

    static constexpr auto jsonFields()
    {
        using R = StoredSession;
        return std::tuple{json::field("refreshToken", &R::refreshToken), json::field("accessToken", &R::accessToken),
                          json::field("accessExpiresAt", &R::accessExpiresAt), json::field("user", &R::user)};
    }
    LURRA_JSON_CODING(StoredSession)
    bool operator==(const StoredSession &) const = default;
};
