#pragma once
// Reads and watches desktop settings through the XDG desktop portal
// (org.freedesktop.portal.Settings on the session bus).

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

#include <optional>

class PortalSettings : public QObject
{
    Q_OBJECT
public:
    // Watches SettingChanged on `bus` from now on.
    explicit PortalSettings(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // The value of one setting, or nothing when no portal answers (or it does
    // not know the key) within `timeoutMs`. Blocks for at most that long: called
    // at start-up, before the first window. Once a read has timed out (a portal
    // still starting), later reads give nothing at once: use readLater.
    std::optional<QVariant> read(const QString &nameSpace, const QString &key, int timeoutMs = 250) const;

    // Asks in the background; `settingChanged` carries the answer when one comes.
    void readLater(const QString &nameSpace, const QString &key);

Q_SIGNALS:
    void settingChanged(const QString &nameSpace, const QString &key, const QVariant &value);

private Q_SLOTS:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    QDBusConnection m_bus;
    mutable bool m_timedOut = false;
};

// The portal's well-known name, object path and interface (the fake portal of
// the tests registers the same).
namespace Portal {
inline constexpr const char *service = "org.freedesktop.portal.Desktop";
inline constexpr const char *path = "/org/freedesktop/portal/desktop";
inline constexpr const char *settingsInterface = "org.freedesktop.portal.Settings";
inline constexpr const char *appearance = "org.freedesktop.appearance";
} // namespace Portal
