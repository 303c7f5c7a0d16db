#include "SafariWebExtensionHandler.h"

#include "SafariApi.h"
#include "auth/TokenStore.h"

#include <QProcess>
#include <QStandardPaths>

#include <qcorosignal.h>

#include <memory>

SafariWebExtensionHandler::SafariWebExtensionHandler(SessionStore sessionStore, Api api, Opener open)
    : m_sessionStore(std::move(sessionStore))
    , m_api(std::move(api))
    , m_open(std::move(open))
{ }

QCoro::Task<bool> SafariWebExtensionHandler::openWithDesktop(QUrl url, std::chrono::milliseconds patience)
{
    if (url.scheme().compare(QLatin1String("lurra"), Qt::CaseInsensitive) != 0)
        co_return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        co_return false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    if (!process->waitForStarted())
        co_return false;
    const auto ended = co_await qCoro(process.get(), &QProcess::finished, patience);
    if (!ended) {
        QProcess *busy = process.release();
        QObject::connect(busy, &QProcess::finished, busy, &QObject::deleteLater);
        co_return true;
    }
    const auto [code, status] = *ended;
    const bool opened = status == QProcess::NormalExit && code == 0;
    co_return opened;
}

QCoro::Task<QByteArray> SafariWebExtensionHandler::answer(QByteArray message)
{
    const SafariReply reply = co_await handle(SafariMessage(std::optional<QByteArray>(std::move(message))));
    co_return reply.jsonText();
}

QCoro::Task<std::optional<StoredSession>> SafariWebExtensionHandler::storedSession()
{
    try {
        const std::shared_ptr<TokenStore> store = m_sessionStore();
        co_return co_await store->load();
    } catch (const std::exception &) {
        // A session that cannot be read counts as none.
        co_return std::nullopt;
    }
}

QCoro::Task<SafariReply> SafariWebExtensionHandler::handle(SafariMessage message)
{
    const auto &value = message.value();
    if (const auto *open = std::get_if<SafariMessage::Open>(&value))
        co_return SafariReply(SafariReply::Open{co_await m_open(open->url)});
    if (const auto *refused = std::get_if<SafariMessage::Refused>(&value))
        co_return refused->reply;
    if (std::holds_alternative<SafariMessage::Session>(value)) {
        const auto session = co_await storedSession();
        co_return SafariReply::session(session ? std::optional<User>(session->user) : std::nullopt);
    }
    const SafariRequest &request = std::get<SafariMessage::Api>(value).request;
    if (!(co_await storedSession()))
        co_return SafariReply::signedOut();
    if (request.route.isCapture())
        co_return co_await capture(request);
    co_return co_await forward(request);
}

SafariReply SafariWebExtensionHandler::unavailable()
{
    return SafariReply::error(500, QStringLiteral("INTERNAL"),
                              QStringLiteral("Lurra for Linux couldn’t make that call"));
}

QCoro::Task<SafariReply> SafariWebExtensionHandler::capture(SafariRequest request)
{
    const auto id = request.captureId();
    if (!id || !request.body)
        co_return SafariReply::error(400, QStringLiteral("VALIDATION_FAILED"),
                                     QStringLiteral("A capture needs its clientId"));
    SafariApi *api = m_api();
    if (!api)
        co_return unavailable();
    co_return co_await api->capture(std::move(request), *id);
}

QCoro::Task<SafariReply> SafariWebExtensionHandler::forward(SafariRequest request)
{
    SafariApi *api = m_api();
    if (!api)
        co_return unavailable();
    co_return co_await api->forward(std::move(request));
}
