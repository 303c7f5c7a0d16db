#pragma once

// Tokens and sessions for the session tests.

#include "auth/StoredSession.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace fixtures {

inline QString base64url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An unsigned access token that runs out at `expiry`; `tag` tells tokens apart.
inline QString accessToken(const QDateTime &expiry, const QString &tag)
{
    const QJsonObject payload{{QStringLiteral("sub"), QStringLiteral("u1")},
                              {QStringLiteral("jti"), tag},
                              {QStringLiteral("exp"), double(expiry.toSecsSinceEpoch())}};
    return base64url(R"({"alg":"none"})") + QLatin1Char('.')
        + base64url(QJsonDocument(payload).toJson(QJsonDocument::Compact)) + QStringLiteral(".sig");
}

inline User user()
{
    User u;
    u.id = QStringLiteral("u1");
    u.name = QStringLiteral("Ada");
    u.email = QStringLiteral("ada@example.org");
    u.provider = QStringLiteral("email");
    u.timezone = QStringLiteral("Europe/Paris");
    u.appearance = QStringLiteral("system");
    return u;
}

inline AuthResponse response(const QDateTime &expiry, const QString &tag)
{
    return AuthResponse{accessToken(expiry, tag), QStringLiteral("refresh-") + tag, user(), false};
}

inline StoredSession session(const QDateTime &expiry, const QString &tag)
{
    return StoredSession::from(response(expiry, tag));
}

} // namespace fixtures
