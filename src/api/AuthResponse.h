#pragma once

// The answer of every sign-in and token refresh.

#include "api/JSONCoding.h"
#include "api/User.h"

#include <QString>

struct AuthResponse
{
    QString accessToken; // the short-lived bearer token
    QString refreshToken; // the long-lived token that obtains new access tokens
    User user;
    bool isNew = false; // the account is new

    static constexpr auto jsonFields()
    {
        using R = AuthResponse;
        return std::tuple{json::field("accessToken", &R::accessToken), json::field("refreshToken", &R::refreshToken),
                          json::field("user", &R::user), json::field("isNew", &R::isNew)};
    }
    LURRA_JSON_CODING(AuthResponse)
};
