// Sign-in, token refresh, sign-out and account deletion. Only deleteAccount sends the
// access token; the others never ask for one, even on a client that has a session.

#include "api/APIClient.h"

#include "api/AuthResponse.h"
#include "api/EmailVerifyOutcome.h"

namespace {

// The request bodies, written in field order; absent optional fields are left out.

struct AppleName
{
    std::optional<QString> givenName;
    std::optional<QString> familyName;

    static constexpr auto jsonFields()
    {
        return std::tuple{json::field("givenName", &AppleName::givenName),
                          json::field("familyName", &AppleName::familyName)};
    }
};

// The name parts go in a nested object: a given name alone is written as
// "fullName":{"givenName":"..."}.
struct AppleBody
{
    QString identityToken;
    std::optional<QString> authorizationCode;
    std::optional<AppleName> fullName; // only when a name part is known
    std::optional<QString> redirectUri;
    QString deviceId;

    static constexpr auto jsonFields()
    {
        using R = AppleBody;
        return std::tuple{json::field("identityToken", &R::identityToken),
                          json::field("authorizationCode", &R::authorizationCode),
                          json::field("fullName", &R::fullName), json::field("redirectUri", &R::redirectUri),
                          json::field("deviceId", &R::deviceId)};
    }
};

// Has no deviceId: the device is first named when the code or token is verified.
struct EmailStartBody
{
    QString email;

    static constexpr auto jsonFields() { return std::tuple{json::field("email", &EmailStartBody::email)}; }
};

struct EmailCodeBody
{
    QString email;
    QString code;
    QString deviceId;
    std::optional<bool> create; // only ever false: creating is the service's default

    static constexpr auto jsonFields()
    {
        using R = EmailCodeBody;
        return std::tuple{json::field("email", &R::email), json::field("code", &R::code),
                          json::field("deviceId", &R::deviceId), json::field("create", &R::create)};
    }
};

// One token of the sign-in, under its key, and the device it is for.
struct DeviceBody
{
    // A view that doesn't own its text, while the body is copied into a task that may outlive the
    // caller. Pass only string literals, as the calls below do.
    QLatin1StringView key;
    QString token;
    QString deviceId;

    // Written by hand because the first key is chosen per call, where jsonFields() has fixed ones.
    // With the key "idToken" the text is {"idToken":"...","deviceId":"..."}.
    void writeJson(JSONWriter &w) const
    {
        w.beginObject();
        w.key(key);
        w.string(token);
        w.key(QLatin1StringView("deviceId"));
        w.string(deviceId);
        w.endObject();
    }
};

struct SignOutBody
{
    QString refreshToken;

    static constexpr auto jsonFields() { return std::tuple{json::field("refreshToken", &SignOutBody::refreshToken)}; }
};

// Without a code this is still a body: an empty JSON object is sent, not a request without one.
struct DeleteAccountBody
{
    std::optional<QString> appleAuthorizationCode;

    static constexpr auto jsonFields()
    {
        return std::tuple{json::field("appleAuthorizationCode", &DeleteAccountBody::appleAuthorizationCode)};
    }
};

// A 404 whose details hold "reason": "no-account" means there is no account for the
// address; every other failure passes unchanged.
QCoro::Task<EmailVerifyOutcome> readNoAccount(QCoro::Task<AuthResponse> answer)
{
    // The await stands inside the try because the task's failure is thrown there, not when the
    // task is handed in.
    try {
        co_return EmailVerifyOutcome::signedIn(co_await answer);
    } catch (const APIError &e) {
        // The status alone isn't enough: a 404 without details, or with another reason, is still
        // an error. The test for details comes before they are read, since they may be absent.
        const bool noAccount = e.status() == 404 && e.details()
            && e.details()->value(QString::fromLatin1("reason")) == JSONValue(QString::fromLatin1("no-account"));
        if (!noAccount)
            throw;
    }
    co_return EmailVerifyOutcome::noAccount();
}

} // namespace

// Not a coroutine itself: it builds the body and returns the task of send(), which takes the body
// by value, so the locals here may go while the request runs.
QCoro::Task<AuthResponse> APIClient::signInWithApple(QString identityToken, std::optional<QString> authorizationCode,
                                                     std::optional<QString> givenName,
                                                     std::optional<QString> familyName,
                                                     std::optional<QString> redirectUri, QString deviceId) const
{
    // Filled by position, and neighbouring fields share types, so the compiler won't notice two
    // swapped values. Keep this in the order of AppleBody's fields.
    AppleBody body{identityToken, authorizationCode, std::nullopt, redirectUri, deviceId};
    // One known part is enough for the object; with neither, fullName is left out instead of being
    // sent empty.
    if (givenName || familyName)
        body.fullName = AppleName{givenName, familyName};
    return send<AuthResponse>(HTTPMethod::Post, APIPath("v1/auth/apple"), {}, body, false);
}

QCoro::Task<AuthResponse> APIClient::signInWithGoogle(QString idToken, QString deviceId) const
{
    return send<AuthResponse>(HTTPMethod::Post, APIPath("v1/auth/google"), {},
                              DeviceBody{QLatin1StringView("idToken"), idToken, deviceId}, false);
}

// Success only means a 2xx status: an Empty answer's body isn't decoded, and discard() turns the
// task into one without a value.
QCoro::Task<> APIClient::emailStart(QString email) const
{
    return discard(send<Empty>(HTTPMethod::Post, APIPath("v1/auth/email/start"), {}, EmailStartBody{email}, false));
}

// With create true the key is left out; with false the body holds "create":false. The missing
// account then comes back as an outcome, not as an exception.
QCoro::Task<EmailVerifyOutcome> APIClient::emailVerify(QString email, QString code, QString deviceId, bool create) const
{
    const EmailCodeBody body{email, code, deviceId, create ? std::nullopt : std::optional<bool>(false)};
    return readNoAccount(send<AuthResponse>(HTTPMethod::Post, APIPath("v1/auth/email/verify"), {}, body, false));
}

// Posts to the same path as the overload with a code; only the body tells them apart. It doesn't
// go through readNoAccount(), so a 404 "no-account" reaches the caller as an APIError.
QCoro::Task<AuthResponse> APIClient::emailVerify(QString token, QString deviceId) const
{
    return send<AuthResponse>(HTTPMethod::Post, APIPath("v1/auth/email/verify"), {},
                              DeviceBody{QLatin1StringView("token"), token, deviceId}, false);
}

// The final false matters here: exchange() would otherwise ask the token provider for an access
// token in the middle of a refresh. A 401 is therefore not resent and fails as an APIError.
QCoro::Task<AuthResponse> APIClient::refresh(QString refreshToken, QString deviceId) const
{
    return send<AuthResponse>(HTTPMethod::Post, APIPath("v1/auth/refresh"), {},
                              DeviceBody{QLatin1StringView("refreshToken"), refreshToken, deviceId}, false);
}

// The refresh token in the body names the session, so this call needs no access token.
QCoro::Task<> APIClient::signOut(QString refreshToken) const
{
    return discard(send<Empty>(HTTPMethod::Post, APIPath("v1/auth/signout"), {}, SignOutBody{refreshToken}, false));
}

// The final true lets exchange() attach the access token and, after a 401, send the same body once
// more with a fresh one.
QCoro::Task<> APIClient::deleteAccount(std::optional<QString> appleAuthorizationCode) const
{
    return discard(
        send<Empty>(HTTPMethod::Delete, APIPath("v1/me"), {}, DeleteAccountBody{appleAuthorizationCode}, true));
}
