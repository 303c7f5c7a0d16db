#include "platform/DesktopNotification.h"

#include "platform/Logging.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace desktopNotification {

bool show(const QString &summary, const QString &body, const QDBusConnection &bus)
{
    if (!bus.isConnected()) {
        qCInfo(lcPlatform, "%s", qPrintable(body));
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the desktop's).
    call << summary << uint(0) << QStringLiteral("lurra") << summary << body << QStringList() << QVariantMap()
         << int(-1);
    return bus.send(call);
}

} // namespace desktopNotification
