// A notice of the desktop, as `lurra --save-selection` shows one when no
// window of ours has the keyboard: one Notify call to the notification
// service (a fake on a private bus) with our title, icon and the desktop's
// own time; without a bus, nothing is sent and the caller is told.
#include "PrivateBus.h"

#include "platform/DesktopNotification.h"

#include <QDBusConnection>
#include <QtTest>

#include <memory>

// The notification service: keeps every Notify call.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice
    {
        QString app;
        uint replaces;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };
    QList<Notice> notices;

public Q_SLOTS:
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        notices.append({app, replaces, icon, summary, body, actions, hints, timeout});
        return uint(notices.size());
    }
};

class TestNotification : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;
    FakeNotifications m_service;

private Q_SLOTS:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(!m_bus->address().isEmpty());
        QDBusConnection service = m_bus->connect(QStringLiteral("service"));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_service,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    void cleanupTestCase() { m_bus.reset(); }

    void shown()
    {
        const QString text = QStringLiteral("There’s no link in what you selected.");
        QVERIFY(desktopNotification::show(QStringLiteral("Lurra"), text, m_bus->connect(QStringLiteral("app"))));
        QTRY_COMPARE(m_service.notices.size(), 1);
        const FakeNotifications::Notice &notice = m_service.notices.first();
        QCOMPARE(notice.app, QStringLiteral("Lurra"));
        QCOMPARE(notice.replaces, 0u);
        QCOMPARE(notice.icon, QStringLiteral("lurra"));
        QCOMPARE(notice.summary, QStringLiteral("Lurra"));
        QCOMPARE(notice.body, text);
        QVERIFY(notice.actions.isEmpty());
        QCOMPARE(notice.timeout, -1);
    }

    void noBus()
    {
        QVERIFY(!desktopNotification::show(QStringLiteral("Lurra"), QStringLiteral("unseen"),
                                           QDBusConnection(QStringLiteral("not connected"))));
    }
};

QTEST_GUILESS_MAIN(TestNotification)
#include "tst_platform_notification.moc"
