/*
 * Stores the session as JSON text in one keychain item, found by service and account, through
 * QtKeychain jobs that are awaited rather than blocked on. A missing item counts as no session;
 * other job errors become KeychainError with the job's code. The two static checks ask the session
 * bus directly: the first whether a Secret Service exists or can be started, the second whether
 * its default collection is unlocked.
 */
#include "auth/KeychainTokenStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

// The text for m_what is built by description(), which reads the status and the message, so both
// must be initialised before it.
KeychainError::KeychainError(int status, QString message)
    : m_status(status)
    , m_message(std::move(message))
    , m_what(description().toUtf8())
{ }

QString KeychainError::description() const
{
    return QStringLiteral("keychain error %1: %2")
        .arg(m_status)
        .arg(m_message.isEmpty() ? QStringLiteral("unknown") : m_message);
}

KeychainTokenStore::KeychainTokenStore(QString service, QString account, std::optional<QString> accessGroup)
    : m_service(std::move(service))
    , m_account(std::move(account))
    , m_accessGroup(std::move(accessGroup))
{ }

namespace {

const QString secretsName = QStringLiteral("org.freedesktop.secrets");

// One call to the Secret Service, bounded in time; its first answer, or
// nothing when it fails.
QVariant callSecrets(const QString &path, const QString &interface, const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(secretsName, path, interface, method);
    call.setArguments(args);
    // This blocks the calling thread for up to 5 seconds, and serviceUsable() can make two such
    // calls in a row.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    // An error, a timeout and an answer without arguments all give an invalid QVariant, which
    // callers recognise when they convert it.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

QCoro::Task<> run(QKeychain::Job &job)
{
    // The jobs are local variables of the calling coroutines, so they must not delete themselves.
    // They stay alive across the wait because the caller's frame does.
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a plain file behind our back
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

} // namespace

QCoro::Task<std::optional<StoredSession>> KeychainTokenStore::load()
{
    // No Secret Service on the bus: nothing can be read, and the keychain
    // library (with everything it loads to find that out) is left alone.
    if (!serviceAvailable())
        throw KeychainError(int(QKeychain::NoBackendAvailable), QStringLiteral("No keychain service available"));
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(m_account);
    co_await run(job);
    // Tested before the general error check, since an absent item is an ordinary result here.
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
        // Deleting an item that is not there counts as success, so clearing twice is fine.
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
    if (bus.interface()->isServiceRegistered(secretsName))
        return true;
    // A service that is not running yet still counts when the bus can start it on demand.
    const auto activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(secretsName);
}

bool KeychainTokenStore::serviceUsable()
{
    if (!serviceAvailable())
        return false;
    const QVariant alias
        = callSecrets(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
                      QStringLiteral("ReadAlias"), {QStringLiteral("default")});
    // The Secret Service answers "/" when the alias names no collection, and a failed call leaves
    // the path empty.
    const QString collection = qvariant_cast<QDBusObjectPath>(alias).path();
    if (collection.isEmpty() || collection == QLatin1String("/"))
        return false;
    const QVariant locked
        = callSecrets(collection, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                      {QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked")});
    // Properties.Get wraps its value in a D-Bus variant, so it is unwrapped before its type is
    // tested; a failed call stops here.
    if (!locked.canConvert<QDBusVariant>())
        return false;
    const QVariant value = qvariant_cast<QDBusVariant>(locked).variant();
    // The type is checked because toBool() also gives false for values it cannot convert, which
    // would read as unlocked.
    return value.typeId() == QMetaType::Bool && !value.toBool();
}
