#include "platform/PortalSettings.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
// Read() of the portal wraps the value in one more variant; unwrap them all.
QVariant unwrap(QVariant v)
{
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = qvariant_cast<QDBusVariant>(v).variant();
    return v;
}

QDBusMessage readCall(const QString &nameSpace, const QString &key)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(QLatin1String(Portal::service), QLatin1String(Portal::path),
                                         QLatin1String(Portal::settingsInterface), QStringLiteral("Read"));
    call << nameSpace << key;
    return call;
}
} // namespace

PortalSettings::PortalSettings(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    // The slot's value type must be known by name before QtDBus matches
    // the signal's arguments to it, or no SettingChanged is ever delivered.
    qRegisterMetaType<QDBusVariant>();
    if (m_bus.isConnected()) {
        m_bus.connect(QLatin1String(Portal::service), QLatin1String(Portal::path),
                      QLatin1String(Portal::settingsInterface), QStringLiteral("SettingChanged"), this,
                      SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    }
}

std::optional<QVariant> PortalSettings::read(const QString &nameSpace, const QString &key, int timeoutMs) const
{
    if (!m_bus.isConnected() || m_timedOut)
        return std::nullopt;
    const QDBusMessage reply = m_bus.call(readCall(nameSpace, key), QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage
        && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
        m_timedOut = true;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return unwrap(reply.arguments().constFirst());
}

void PortalSettings::readLater(const QString &nameSpace, const QString &key)
{
    if (!m_bus.isConnected())
        return;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(readCall(nameSpace, key)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, nameSpace, key] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            Q_EMIT settingChanged(nameSpace, key, unwrap(reply.arguments().constFirst()));
    });
}

void PortalSettings::onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    Q_EMIT settingChanged(nameSpace, key, unwrap(value.variant()));
}

#include "moc_PortalSettings.cpp"
