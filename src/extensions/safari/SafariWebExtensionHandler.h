#pragma once
// What the browser extension's native messages do: open a link of our own
// scheme, tell who is signed in, and make one of the allowed API calls with
// the person's session (captures go through the shared outbox). The calls
// themselves are made by SafariApi (the API calls' module).

#include "SafariMessage.h"
#include "auth/StoredSession.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class SafariApi;
class TokenStore;

class SafariWebExtensionHandler
{
public:
    // Opens a link of the application's scheme; true when the system took it.
    using Opener = std::function<QCoro::Task<bool>(QUrl)>;
    // Gives the store the person's session is kept in; made on first call.
    // A `session` message needs only this.
    using SessionStore = std::function<std::shared_ptr<TokenStore>()>;
    // Gives the API calls (the service container, the network, the outbox),
    // made on the first call that needs them; null when they cannot be had,
    // and API messages then get an INTERNAL error.
    using Api = std::function<SafariApi *()>;

    SafariWebExtensionHandler(SessionStore sessionStore, Api api, Opener open);

    // One message's bytes in, the reply's JSON bytes out. Never fails.
    QCoro::Task<QByteArray> answer(QByteArray message);

    QCoro::Task<SafariReply> handle(SafariMessage message);
    QCoro::Task<SafariReply> capture(SafariRequest request);
    QCoro::Task<SafariReply> forward(SafariRequest request);

    // Hands a lurra: link to the desktop's handler of that scheme (the
    // application) through xdg-open, as an argument, never through a shell.
    // True when the opener reports success. The opener, and whatever it
    // starts, never writes into our standard output (the frame stream).
    // An opener still busy after `patience` has handed the link on (the
    // generic xdg-open waits for the program it started): true, and it is
    // left to finish on its own.
    static QCoro::Task<bool> openWithDesktop(QUrl url, std::chrono::milliseconds patience = std::chrono::seconds(5));

private:
    QCoro::Task<std::optional<StoredSession>> storedSession();
    static SafariReply unavailable();

    SessionStore m_sessionStore;
    Api m_api;
    Opener m_open;
};
