#include "SafariWebExtensionHandler.h"

#include "api/APIError.h"
#include "auth/TokenStore.h"
#include "services/LurraServices.h"

#include <QProcess>
#include <QStandardPaths>

#include <qcorosignal.h>

#include <memory>

SafariWebExtensionHandler::SafariWebExtensionHandler(Services services, Opener open, SessionStore sessionStore)
    : m_services(std::move(services))
    , m_open(std::move(open))
    , m_sessionStore(std::move(sessionStore))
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
        // The container's session reads its store, and nothing else.
        if (m_sessionStore) {
            const std::shared_ptr<TokenStore> store = m_sessionStore();
            co_return co_await store->load();
        }
        co_return co_await m_services().session->session();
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

QCoro::Task<SafariReply> SafariWebExtensionHandler::capture(SafariRequest request)
{
    const auto id = request.captureId();
    if (!id || !request.body)
        co_return SafariReply::error(400, QStringLiteral("VALIDATION_FAILED"),
                                     QStringLiteral("A capture needs its clientId"));
    const auto kind = request.route == SafariRoute::CaptureImage ? OutboxEntry::Kind::Image : OutboxEntry::Kind::Link;
    std::optional<SendOutcome> outcome;
    try {
        outcome = co_await m_services().outbox.capture(kind, *id, *request.body, request.client);
    } catch (const std::exception &) {
        co_return SafariReply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("Zib couldn’t keep that"));
    }
    if (outcome->kind == SendOutcome::Kind::Sent && outcome->result)
        co_return SafariReply(*outcome->result);
    co_return SafariReply(outcome->error.value_or(APIError::networkFailure()));
}

QCoro::Task<SafariReply> SafariWebExtensionHandler::forward(SafariRequest request)
{
    try {
        const APIClient client = m_services().api.with(request.client);
        const HTTPResponse response
            = co_await client.exchange(request.method, APIPath(request.path), request.query, request.body, true);
        std::optional<QString> contentType;
        if (const auto value = response.header("Content-Type"))
            contentType = QString::fromLatin1(*value);
        co_return SafariReply(SafariReply::Api{response.status, response.body, contentType});
    } catch (const APIError &error) {
        co_return SafariReply(error);
    } catch (const std::exception &) {
        co_return SafariReply(APIError::networkFailure());
    }
}
