#pragma once
// A notice of the desktop (org.freedesktop.Notifications on the session
// bus): where a message goes that no window of ours is there to show, such
// as the answer to a key pressed in another application.

#include <QDBusConnection>
#include <QString>

namespace desktopNotification {

// Shows `body` under the title `summary` for the desktop's usual time; sent
// without waiting. False when no session bus is there to take it (the
// message is logged instead).
bool show(const QString &summary, const QString &body, const QDBusConnection &bus = QDBusConnection::sessionBus());

} // namespace desktopNotification
