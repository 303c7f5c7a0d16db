#pragma once

// Google sign-in: OAuth 2.0 authorization code for a public client with PKCE
// (RFC 7636, S256) in the person's browser, the code redeemed at Google's
// token endpoint without a client secret, and Google's ID token handed on.
// The redirect is Google's form for installed applications: the client
// identifier reversed, then ":/oauth2redirect"; the desktop hands that scheme
// to this application like `lurra:`.

#include "api/HTTPTransport.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class WebAuth;

class GoogleAuth
{
public:
    struct Options
    {
        // The build information read at each attempt; else Config::info().
        std::function<QJsonObject()> info;
        // Google's endpoints; else Google's published ones.
        QUrl authorizationEndpoint;
        QUrl tokenEndpoint;
        // The token request's transport; else the network.
        std::shared_ptr<HTTPTransport> transport;
    };

    static const QUrl googleAuthorizationEndpoint;
    static const QUrl googleTokenEndpoint;
    static constexpr std::chrono::milliseconds tokenTimeout{60000};

    explicit GoogleAuth(WebAuth &web, Options options = {});

    // Shows Google's page and gives Google's ID token. Throws
    // WebAuth::Failure: notConfigured (no usable LurraGoogleClientID, before
    // anything is shown), cancelled or failed; whatever WebAuth throws; and
    // the transport's failure when the token request gets no answer.
    QCoro::Task<QString> authorize() const;

    // The client identifier's non-empty dot-separated parts, reversed and
    // joined with "."; then ":/oauth2redirect" for the redirect URI.
    static QString callbackScheme(const QString &clientId);
    static QString redirectURI(const QString &clientId);
    // The S256 code challenge of a verifier: base64url of its SHA-256, no "=".
    static QString challenge(const QString &verifier);

    // The authorization code of a callback URL, or the failure it stands for.
    static QString code(const QUrl &callback, const QString &state);
    // The authorization URL for one attempt.
    QUrl authorizationURL(const QString &clientId, const QString &challenge, const QString &state) const;
    // Redeems the code for the ID token: POST of the form to the token
    // endpoint, 60 seconds. A status other than 200, or an answer without
    // "id_token", is Failure::failed; no answer at all throws the transport's error.
    QCoro::Task<QString> exchange(QString code, QString verifier, QString clientId) const;
    // The token request's form body.
    static QByteArray tokenForm(const QString &code, const QString &verifier, const QString &clientId);

private:
    WebAuth &m_web;
    Options m_options;
};
