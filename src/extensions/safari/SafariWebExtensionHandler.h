#pragma once
// What the browser extension's native messages do: open a link of our own
// scheme, tell who is signed in, and make one of the allowed API calls with
// the person's session (captures go through the shared outbox).

#include "SafariMessage.h"
#include "auth/StoredSession.h"

#include <QCoroTask>

#include <functional>
#include <memory>

class LurraServices;

class SafariWebExtensionHandler
{
public:
    // Opens a link of the application's scheme; true when the system took it.
    using Opener = std::function<bool(const QUrl &)>;
    // Gives the process's service container, made on first call.
    using Services = std::function<LurraServices &()>;

    SafariWebExtensionHandler(Services services, Opener open);

    // One message's bytes in, the reply's JSON bytes out. Never fails.
    QCoro::Task<QByteArray> answer(QByteArray message);

    QCoro::Task<SafariReply> handle(SafariMessage message);
    QCoro::Task<SafariReply> capture(SafariRequest request);
    QCoro::Task<SafariReply> forward(SafariRequest request);

    // Hands a lurra: link to the desktop's handler of that scheme (the
    // application) through xdg-open, as an argument, never through a shell.
    static bool openWithDesktop(const QUrl &url);

private:
    QCoro::Task<std::optional<StoredSession>> storedSession();

    Services m_services;
    Opener m_open;
};
