#pragma once

// Sign in with Apple through Apple's web authorization in the person's
// browser. Apple posts its answer to the service's Apple connect page, which
// sends the browser on to a `lurra:` URL carrying the posted fields; that URL
// comes back through WebAuth and gives the credential the service's Apple
// sign-in call takes.

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

class WebAuth;

class AppleAuth
{
public:
    struct Credential
    {
        QString identityToken; // Apple's ID token as received
        std::optional<QString> authorizationCode;
        std::optional<QString> givenName;
        std::optional<QString> familyName;

        bool operator==(const Credential &) const = default;
    };

    struct Options
    {
        // The build information read at each attempt; else Config::info().
        std::function<QJsonObject()> info;
        // Apple's authorization endpoint; else Apple's published one.
        QUrl endpoint;
        // The Apple connect page; else "connect/apple" on the service's web site.
        QUrl redirect;
    };

    static const QUrl appleEndpoint;
    static constexpr const char *callbackScheme = "lurra";

    explicit AppleAuth(WebAuth &web, Options options = {});

    // Shows Apple's page and gives the credential of the callback. Throws
    // WebAuth::Failure: notConfigured (no LurraAppleServicesID, before
    // anything is shown), cancelled or failed; and whatever WebAuth throws.
    QCoro::Task<Credential> authorize() const;

    // The redirect of the authorization, which the service's call takes too.
    QUrl redirectURI() const;
    // The authorization URL for one attempt.
    QUrl authorizationURL(const QString &servicesId, const QString &state) const;
    // The credential of a callback URL, or the failure it stands for.
    static Credential credential(const QUrl &callback, const QString &state);

private:
    QJsonObject info() const;

    WebAuth &m_web;
    Options m_options;
};
