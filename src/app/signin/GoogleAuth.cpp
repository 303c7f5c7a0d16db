/*
 * Runs one Google sign-in attempt from browser page to ID token. authorize() draws a fresh
 * verifier and state, has WebAuth show the page built by authorizationURL(), takes the code out of
 * the callback with code() and redeems it through exchange(). Only the verifier's hash travels
 * through the browser; the verifier itself first leaves the process in the token request. The
 * callback scheme and the redirect URI are both derived from the client identifier, so the URL
 * sent out and the callback waited for agree.
 */
#include "app/signin/GoogleAuth.h"

#include "api/NetworkTransport.h"
#include "app/signin/OAuthQuery.h"
#include "app/signin/WebAuth.h"
#include "services/Config.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>

const QUrl GoogleAuth::googleAuthorizationEndpoint(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
const QUrl GoogleAuth::googleTokenEndpoint(QStringLiteral("https://oauth2.googleapis.com/token"));

GoogleAuth::GoogleAuth(WebAuth &web, Options options)
    : m_web(web)
    , m_options(std::move(options))
{ }

// Empty parts are dropped before the reversal, so "123-abc.apps.example.com" gives
// "com.example.apps.123-abc", and an identifier made only of dots gives an empty string, which
// authorize() refuses.
QString GoogleAuth::callbackScheme(const QString &clientId)
{
    QStringList parts = clientId.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    std::reverse(parts.begin(), parts.end());
    return parts.join(QLatin1Char('.'));
}

// Both the authorization URL and the token form take the value from here, because OAuth requires
// the two requests to name the same redirect URI.
QString GoogleAuth::redirectURI(const QString &clientId)
{
    return callbackScheme(clientId) + QStringLiteral(":/oauth2redirect");
}

QString GoogleAuth::challenge(const QString &verifier)
{
    // The hash is taken over the verifier's text, not the random bytes behind it, since the token
    // endpoint repeats the calculation on the text it receives. The 32-byte digest encodes to 44
    // characters, 43 once the "=" is dropped.
    const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl GoogleAuth::authorizationURL(const QString &clientId, const QString &challenge, const QString &state) const
{
    // A QUrl left unset in the options is not valid, which is what selects the published endpoint.
    QUrl url
        = m_options.authorizationEndpoint.isValid() ? m_options.authorizationEndpoint : googleAuthorizationEndpoint;
    // This replaces the whole query, so anything after "?" in a configured endpoint is lost.
    oauth::setQuery(url,
                    {{QStringLiteral("client_id"), clientId},
                     {QStringLiteral("redirect_uri"), redirectURI(clientId)},
                     {QStringLiteral("response_type"), QStringLiteral("code")},
                     {QStringLiteral("scope"), QStringLiteral("openid email profile")},
                     {QStringLiteral("code_challenge"), challenge},
                     {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
                     {QStringLiteral("state"), state},
                     {QStringLiteral("prompt"), QStringLiteral("select_account")}});
    return url;
}

QCoro::Task<QString> GoogleAuth::authorize() const
{
    const QJsonObject info = m_options.info ? m_options.info() : Config::info();
    const QJsonValue id = info.value(QStringLiteral("LurraGoogleClientID"));
    // An identifier without a single non-empty part would give an empty
    // callback scheme, which no callback can ever match.
    if (!id.isString() || callbackScheme(id.toString()).isEmpty())
        throw WebAuth::Failure(WebAuth::Failure::notConfigured);
    const QString clientId = id.toString();

    // The attempt goes on with its own copy: whoever made this object (a
    // sign-in screen) may be gone by the time the browser comes back.
    const GoogleAuth attempt = *this;
    // Two separate tokens are needed: the state is visible in the browser's URLs, while the
    // verifier must stay unknown there for PKCE to prove anything.
    const QString verifier = attempt.m_web.randomToken();
    const QString state = attempt.m_web.randomToken();
    // After this wait the attempt uses only its options and local values, never m_web again, so it
    // can finish even if the WebAuth has gone in the meantime. A cancellation or time-out is
    // thrown from here and no token request is made.
    const QUrl callback = co_await attempt.m_web.present(attempt.authorizationURL(clientId, challenge(verifier), state),
                                                         callbackScheme(clientId), state);

    co_return co_await attempt.exchange(code(callback, state), verifier, clientId);
}

// State and code must both be right before the error item is looked at. With a matching state,
// "error=access_denied" and no code gives cancelled, and any other error gives failed. An empty
// expected state is refused here, although WebAuth::present() takes it to mean any state.
QString GoogleAuth::code(const QUrl &callback, const QString &state)
{
    const std::optional<QString> echoed = WebAuth::queryValue(callback, u"state");
    const std::optional<QString> code = WebAuth::queryValue(callback, u"code");
    if (!echoed || *echoed != state || state.isEmpty() || !code) {
        if (WebAuth::queryValue(callback, u"error") == QStringLiteral("access_denied"))
            throw WebAuth::Failure(WebAuth::Failure::cancelled);
        throw WebAuth::Failure(WebAuth::Failure::failed);
    }
    return *code;
}

// The code_verifier lets the endpoint hash it and compare the result with the challenge sent
// earlier.
QByteArray GoogleAuth::tokenForm(const QString &code, const QString &verifier, const QString &clientId)
{
    return oauth::encode({{QStringLiteral("code"), code},
                          {QStringLiteral("client_id"), clientId},
                          {QStringLiteral("redirect_uri"), redirectURI(clientId)},
                          {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                          {QStringLiteral("code_verifier"), verifier}});
}

// The strings are taken by value so that the coroutine frame owns them while the request is under
// way; references could dangle once the caller's temporaries are gone.
QCoro::Task<QString> GoogleAuth::exchange(QString code, QString verifier, QString clientId) const
{
    HTTPRequest request;
    request.url = m_options.tokenEndpoint.isValid() ? m_options.tokenEndpoint : googleTokenEndpoint;
    request.method = HTTPMethod::Post;
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.body = tokenForm(code, verifier, clientId);
    request.timeout = tokenTimeout;

    // The local shared pointer keeps the transport alive across the co_await, also when it was
    // made just for this request.
    const std::shared_ptr<HTTPTransport> transport
        = m_options.transport ? m_options.transport : std::make_shared<NetworkTransport>();
    const HTTPResponse response = co_await transport->send(std::move(request));
    if (response.status != 200)
        throw WebAuth::Failure(WebAuth::Failure::failed);
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    // For malformed JSON or an array, object() is empty and the lookup gives an undefined value,
    // so reading before the checks below does no harm.
    const QJsonValue token = document.object().value(QStringLiteral("id_token"));
    if (!document.isObject() || !token.isString())
        throw WebAuth::Failure(WebAuth::Failure::failed);
    co_return token.toString();
}
