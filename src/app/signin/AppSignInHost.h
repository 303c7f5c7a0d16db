#pragma once

// The application's side of the sign-in and welcome screens: the app model
// as the sign-in screen's host, and the person's digest prefs as the welcome
// sheet reads them.

#include "app/signin/SignInHost.h"

#include "api/User.h"

#include <optional>

class AppModel;

class AppSignInHost final : public SignInHost
{
    Q_OBJECT
public:
    explicit AppSignInHost(AppModel &model, QObject *parent = nullptr);

    APIClient api() const override;
    QString deviceId() const override;
    QString notice() const override;
    QCoro::Task<> signedIn(AuthResponse response) override;

private:
    AppModel &m_model;
};

// The digest prefs of the person: those of the library's record of the
// person when it is loaded, else those of the signed-in user; none without either.
std::optional<Prefs> digestPrefs(const AppModel &model);
