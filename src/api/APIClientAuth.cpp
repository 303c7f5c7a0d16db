// Sign-in, token refresh, sign-out and account deletion. Only deleteAccount sends the
// access token; the others never ask for one, even on a client that has a session.

#include "api/APIClient.h"

#include "api/AuthResponse.h"
#include "api/EmailVerifyOutcome.h"

#include <QJsonObject>

namespace {

void putIfPresent(QJsonObject &o, const QString &key, const std::optional<QString> &value)
{
    if (value)
        o.insert(key, *value);
}

// A 404 whose details hold "reason": "no-account" means there is no account for the
// address; every other failure passes unchanged.
QCoro::Task<EmailVerifyOutcome> readNoAccount(QCoro::Task<AuthResponse> answer)
{
    try {
        co_return EmailVerifyOutcome::signedIn(co_await answer);
    } catch (const APIError &e) {
        const bool noAccount = e.status() == 404 && e.details()
            && e.details()->value(QString::fromLatin1("reason")) == JSONValue(QString::fromLatin1("no-account"));
        if (!noAccount)
            throw;
    }
    co_return EmailVerifyOutcome::noAccount();
}

} // namespace

QCoro::Task<AuthResponse> APIClient::signInWithApple(QString identityToken, std::optional<QString> authorizationCode,
                                                     std::optional<QString> givenName,
                                                     std::optional<QString> familyName,
                                                     std::optional<QString> redirectUri, QString deviceId) const
{
    QJsonObject body{{QStringLiteral("identityToken"), identityToken}, {QStringLiteral("deviceId"), deviceId}};
    putIfPresent(body, QStringLiteral("authorizationCode"), authorizationCode);
    if (givenName || familyName) {
        QJsonObject name;
        putIfPresent(name, QStringLiteral("givenName"), givenName);
        putIfPresent(name, QStringLiteral("familyName"), familyName);
        body.insert(QStringLiteral("fullName"), name);
    }
    putIfPresent(body, QStringLiteral("redirectUri"), redirectUri);
    return send<AuthResponse>(HTTPMethod::Post, APIPath("v1/auth/apple"), {}, body, false);
}

QCoro::Task<AuthResponse> APIClient::signInWithGoogle(QString idToken, QString deviceId) const
{
    const QJsonObject body{{QStringLiteral("idToken"), idToken}, {QStringLiteral("deviceId"), deviceId}};
    return send<AuthResponse>(HTTPMethod::Post, APIPath("v1/auth/google"), {}, body, false);
}

QCoro::Task<> APIClient::emailStart(QString email) const
{
    return discard(send<Empty>(HTTPMethod::Post, APIPath("v1/auth/email/start"), {},
                               QJsonObject{{QStringLiteral("email"), email}}, false));
}

QCoro::Task<EmailVerifyOutcome> APIClient::emailVerify(QString email, QString code, QString deviceId, bool create) const
{
    QJsonObject body{{QStringLiteral("email"), email},
                     {QStringLiteral("code"), code},
                     {QStringLiteral("deviceId"), deviceId}};
    if (!create)
        body.insert(QStringLiteral("create"), false);
    return readNoAccount(send<AuthResponse>(HTTPMethod::Post, APIPath("v1/auth/email/verify"), {}, body, false));
}

QCoro::Task<AuthResponse> APIClient::emailVerify(QString token, QString deviceId) const
{
    const QJsonObject body{{QStringLiteral("token"), token}, {QStringLiteral("deviceId"), deviceId}};
    return send<AuthResponse>(HTTPMethod::Post, APIPath("v1/auth/email/verify"), {}, body, false);
}

QCoro::Task<AuthResponse> APIClient::refresh(QString refreshToken, QString deviceId) const
{
    const QJsonObject body{{QStringLiteral("refreshToken"), refreshToken}, {QStringLiteral("deviceId"), deviceId}};
    return send<AuthResponse>(HTTPMethod::Post, APIPath("v1/auth/refresh"), {}, body, false);
}

QCoro::Task<> APIClient::signOut(QString refreshToken) const
{
    return discard(send<Empty>(HTTPMethod::Post, APIPath("v1/auth/signout"), {},
                               QJsonObject{{QStringLiteral("refreshToken"), refreshToken}}, false));
}

QCoro::Task<> APIClient::deleteAccount(std::optional<QString> appleAuthorizationCode) const
{
    QJsonObject body;
    putIfPresent(body, QStringLiteral("appleAuthorizationCode"), appleAuthorizationCode);
    return discard(send<Empty>(HTTPMethod::Delete, APIPath("v1/me"), {}, body, true));
}
