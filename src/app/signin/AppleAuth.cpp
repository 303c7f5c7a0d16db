/*
 * Runs Sign in with Apple through a web session. authorize() reads the services id from the
 * configuration, makes a random state, has WebAuth present the authorization page and passes the
 * callback to credential(). That checks the state and picks the tokens and names out of the
 * callback's query. Problems found along the way are thrown as WebAuth::Failure, except unreadable
 * names, which are simply left out.
 */
#include "app/signin/AppleAuth.h"

#include "app/signin/OAuthQuery.h"
#include "app/signin/SignInRules.h"
#include "app/signin/WebAuth.h"
#include "services/Config.h"

#include <QJsonDocument>
#include <QJsonObject>

const QUrl AppleAuth::appleEndpoint(QStringLiteral("https://appleid.apple.com/auth/authorize"));

namespace {

struct Names
{
    std::optional<QString> first;
    std::optional<QString> last;
};

// An optional text member: absent or null gives none; another type fails.
bool optionalText(const QJsonObject &object, const QString &key, std::optional<QString> &out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// The "user" field Apple posts on the first sign-in: {"name": {"firstName", "lastName"}}.
// A value that does not read as one gives no names.
Names userNames(const QString &user)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(user.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonValue name = document.object().value(QStringLiteral("name"));
    if (name.isUndefined() || name.isNull())
        return {};
    if (!name.isObject())
        return {};
    Names names;
    // One member of the wrong type drops both names: {"firstName": "Ana", "lastName": 5} gives
    // none, while a missing lastName still gives "Ana".
    if (!optionalText(name.toObject(), QStringLiteral("firstName"), names.first)
        || !optionalText(name.toObject(), QStringLiteral("lastName"), names.last))
        return {};
    return names;
}

} // namespace

AppleAuth::AppleAuth(WebAuth &web, Options options)
    : m_web(web)
    , m_options(std::move(options))
{ }

QJsonObject AppleAuth::info() const
{
    return m_options.info ? m_options.info() : Config::info();
}

// A valid redirect in the options wins; otherwise the address is the connect/apple page of the web
// origin found in info().
QUrl AppleAuth::redirectURI() const
{
    return m_options.redirect.isValid() ? m_options.redirect
                                        : signin::webPage(signin::webOrigin(info()), QStringLiteral("connect/apple"));
}

QUrl AppleAuth::authorizationURL(const QString &servicesId, const QString &state) const
{
    QUrl url = m_options.endpoint.isValid() ? m_options.endpoint : appleEndpoint;
    // Apple requires the form_post response mode when the name or email scope is requested, so
    // those two entries must change together.
    oauth::setQuery(url,
                    {{QStringLiteral("client_id"), servicesId},
                     {QStringLiteral("redirect_uri"), redirectURI().toString(QUrl::FullyEncoded)},
                     {QStringLiteral("response_type"), QStringLiteral("code id_token")},
                     {QStringLiteral("response_mode"), QStringLiteral("form_post")},
                     {QStringLiteral("scope"), QStringLiteral("name email")},
                     {QStringLiteral("state"), state}});
    return url;
}

QCoro::Task<AppleAuth::Credential> AppleAuth::authorize() const
{
    // Checked before anything is presented, so a build without the id fails with notConfigured and
    // opens no page.
    const QJsonValue id = info().value(QStringLiteral("LurraAppleServicesID"));
    if (!id.isString() || id.toString().isEmpty())
        throw WebAuth::Failure(WebAuth::Failure::notConfigured);
    const QString servicesId = id.toString();
    // A fresh value for each attempt. It goes into the address, to present() and to credential(),
    // and must be the same in all three for the answer to be matched to this request.
    const QString state = m_web.randomToken();
    const QUrl callback
        = co_await m_web.present(authorizationURL(servicesId, state), QString::fromLatin1(callbackScheme), state);
    co_return credential(callback, state);
}

AppleAuth::Credential AppleAuth::credential(const QUrl &callback, const QString &state)
{
    const std::optional<QString> echoed = WebAuth::queryValue(callback, u"state");
    const std::optional<QString> token = WebAuth::queryValue(callback, u"id_token");
    // The empty test matters because an empty echoed state would otherwise equal an empty expected
    // one. The error field is read only once this check has failed, so a complete answer with the
    // right state is accepted without looking at it, and a cancellation is recognised even if it
    // carries no state.
    if (!echoed || *echoed != state || state.isEmpty() || !token) {
        if (WebAuth::queryValue(callback, u"error") == QStringLiteral("user_cancelled_authorize"))
            throw WebAuth::Failure(WebAuth::Failure::cancelled);
        throw WebAuth::Failure(WebAuth::Failure::failed);
    }
    Credential credential;
    credential.identityToken = *token;
    // The code is optional, unlike the identity token; without it the credential is still
    // returned.
    credential.authorizationCode = WebAuth::queryValue(callback, u"code");
    if (const std::optional<QString> user = WebAuth::queryValue(callback, u"user")) {
        // Names that are missing or unreadable stay empty and do not fail the sign-in.
        const Names names = userNames(*user);
        credential.givenName = names.first;
        credential.familyName = names.last;
    }
    return credential;
}
