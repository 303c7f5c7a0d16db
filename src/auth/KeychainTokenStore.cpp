#include "auth/KeychainTokenStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

KeychainError::KeychainError(int status, QString message)
    : m_status(status), m_message(std::move(message)), m_what(description().toUtf8())
{
}

QString KeychainError::description() const
{
    return QStringLiteral("keychain error %1: %2")
        .arg(m_status)
        .arg(m_message.isEmpty() ? QStringLiteral("unknown") : m_message);
}

KeychainTokenStore::KeychainTokenStore(QString service, QString account, std::optional<QString> accessGroup)
    : m_service(std::move(service)), m_account(std::move(account)), m_accessGroup(std::move(accessGroup))
{
}

namespace {

QCoro::Task<> run(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a plain file behind our back
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

} // namespace

QCoro::Task<std::optional<StoredSession>> KeychainTokenStore::load()
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(m_account);
    co_await run(job);
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job.error() != QKeychain::NoError)
        throw KeychainError(int(job.error()), job.errorString());
    co_return decodeJson<StoredSession>(job.textData().toUtf8());
}

QCoro::Task<> KeychainTokenStore::save(std::optional<StoredSession> session)
{
    if (!session) {
        QKeychain::DeletePasswordJob job(m_service);
        job.setKey(m_account);
        co_await run(job);
        if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
            throw KeychainError(int(job.error()), job.errorString());
        co_return;
    }
    // Encoded first: a session that does not encode leaves the item alone.
    const QByteArray json = encodeJson(*session);
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(m_account);
    job.setTextData(QString::fromUtf8(json));
    co_await run(job);
    if (job.error() != QKeychain::NoError)
        throw KeychainError(int(job.error()), job.errorString());
}

bool KeychainTokenStore::serviceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    if (bus.interface()->isServiceRegistered(name))
        return true;
    const auto activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}
