#include "platform/SystemEvents.h"

#include "platform/AfterFirstFrame.h"

#include <QGuiApplication>

ApplicationActivation::ApplicationActivation(QObject *parent)
    : QObject(parent)
    , m_state(Qt::ApplicationInactive)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    m_state = QGuiApplication::applicationState();
    connect(app, &QGuiApplication::applicationStateChanged, this, &ApplicationActivation::stateChanged);
}

void ApplicationActivation::stateChanged(Qt::ApplicationState state)
{
    const bool becameActive = state == Qt::ApplicationActive && m_state != Qt::ApplicationActive;
    m_state = state;
    if (becameActive)
        Q_EMIT activated();
}

SleepWatch::SleepWatch(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
{
    if (!bus.isConnected())
        return;
    // A copy: connect() is not const, and the connection is shared anyway.
    QDBusConnection connection(bus);
    m_watching = connection.connect(QString::fromLatin1(Logind::service), QString::fromLatin1(Logind::path),
                                    QString::fromLatin1(Logind::managerInterface), QStringLiteral("PrepareForSleep"),
                                    this, SLOT(prepareForSleep(bool)));
}

void SleepWatch::prepareForSleep(bool start)
{
    // true: about to sleep; false: back from sleep.
    if (!start)
        Q_EMIT woke();
}

NetworkWatch::NetworkWatch(QObject *parent)
    : QObject(parent)
{
    // Loading the backend (a plugin, and the network manager's client) is
    // left until the window is on the screen.
    const bool deferred = afterFirstFrame::isHeld();
    afterFirstFrame::run(this, [this, deferred] { watch(deferred); });
}

void NetworkWatch::watch(bool late)
{
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return;
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) { Q_EMIT changed(isUsable(reachability)); });
    // A watch that starts late may have missed the network coming up since
    // it was made: a usable network is reported once.
    if (late && isUsable(info->reachability()))
        Q_EMIT changed(true);
}

bool NetworkWatch::isUsable(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online: return true;
    case QNetworkInformation::Reachability::Unknown:
    case QNetworkInformation::Reachability::Disconnected: break;
    }
    return false;
}

DesktopEvents::DesktopEvents(QObject *parent)
    : SystemEvents(parent)
{
    connect(new ApplicationActivation(this), &ApplicationActivation::activated, this, &SystemEvents::activated);
    connect(new SleepWatch(QDBusConnection::systemBus(), this), &SleepWatch::woke, this, &SystemEvents::woke);
    connect(new NetworkWatch(this), &NetworkWatch::changed, this, &SystemEvents::networkChanged);
}

#include "moc_SystemEvents.cpp"
