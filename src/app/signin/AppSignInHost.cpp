/*
 * Lets the sign-in screen work on the app model through the SignInHost interface. Each override
 * reads from or forwards to AppModel, which is held by reference and must outlive the host.
 */
#include "app/signin/AppSignInHost.h"

#include "app/core/AppModel.h"

AppSignInHost::AppSignInHost(AppModel &model, QObject *parent)
    : SignInHost(parent)
    , m_model(model)
{
    // Passes the model's signal on, so that listeners know to read notice() again.
    connect(&m_model, &AppModel::noticeChanged, this, &SignInHost::noticeChanged);
}

APIClient AppSignInHost::api() const
{
    return m_model.services().api;
}

QString AppSignInHost::deviceId() const
{
    return m_model.services().deviceId;
}

QString AppSignInHost::notice() const
{
    return m_model.noticeText();
}

QCoro::Task<> AppSignInHost::signedIn(AuthResponse response)
{
    // A session that cannot be kept leaves the person signed out with the
    // model's notice, which the screen shows.
    co_await m_model.signedIn(std::move(response));
}

// A loaded record without prefs does not end the search; the signed-in user's prefs are tried
// next.
std::optional<Prefs> digestPrefs(const AppModel &model)
{
    if (const std::optional<Me> &me = model.store().me(); me && me->user.prefs)
        return me->user.prefs;
    if (model.user() && model.user()->prefs)
        return model.user()->prefs;
    return std::nullopt;
}

#include "moc_AppSignInHost.cpp"
#include "moc_SignInHost.cpp"
