#pragma once
// What the desktop tells the application about itself and the computer: the
// application became active, the computer woke from sleep, the network
// changed. The app model listens to a SystemEvents; tests emit its signals
// by hand, the application hands it the desktop's sources below.

#include <QDBusConnection>
#include <QNetworkInformation>
#include <QObject>

class SystemEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // One of the application's windows became the active one.
    void activated();
    // The computer woke up from sleep.
    void woke();
    // The network changed; `usable` when it can carry traffic again.
    void networkChanged(bool usable);
};

// The application becoming active: QGuiApplication's state turning to
// Qt::ApplicationActive. Needs a QGuiApplication (without one it never fires).
class ApplicationActivation : public QObject
{
    Q_OBJECT
public:
    explicit ApplicationActivation(QObject *parent = nullptr);

Q_SIGNALS:
    void activated();

private:
    void stateChanged(Qt::ApplicationState state);

    Qt::ApplicationState m_state;
};

// Waking from sleep: logind's PrepareForSleep(false) on the system bus. With
// no system bus, or no logind, it never fires and reports nothing.
class SleepWatch : public QObject
{
    Q_OBJECT
public:
    explicit SleepWatch(const QDBusConnection &bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

    // Whether the signal could be subscribed to.
    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void woke();

private Q_SLOTS:
    void prepareForSleep(bool start);

private:
    bool m_watching = false;
};

// The network's reachability through QNetworkInformation (the desktop's
// network manager). Without a backend it never fires. Made while the first
// frame is held back (AfterFirstFrame.h), it starts watching at its release
// and then reports a usable network once.
class NetworkWatch : public QObject
{
    Q_OBJECT
public:
    explicit NetworkWatch(QObject *parent = nullptr);

    // Whether a reachability counts as a usable network: anything from a
    // local network up (the service may sit on the local network too).
    static bool isUsable(QNetworkInformation::Reachability reachability);

Q_SIGNALS:
    void changed(bool usable);

private:
    void watch(bool late);
};

// The three sources above as one SystemEvents.
class DesktopEvents : public SystemEvents
{
    Q_OBJECT
public:
    explicit DesktopEvents(QObject *parent = nullptr);
};

// logind's bus name, object and interface.
namespace Logind {
inline constexpr const char *service = "org.freedesktop.login1";
inline constexpr const char *path = "/org/freedesktop/login1";
inline constexpr const char *managerInterface = "org.freedesktop.login1.Manager";
} // namespace Logind
