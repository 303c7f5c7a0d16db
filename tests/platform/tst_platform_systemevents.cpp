// The desktop's sources of the app model's events: the application turning
// active, logind's wake-up signal on a bus of the test's own, and which
// network reachability counts as usable.
#include "PrivateBus.h"

#include "platform/SystemEvents.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

// QTest::addColumn() and QFETCH look a column's type up by its meta type, so the enum is declared
// here, before usableNetwork_data() uses it as a column.
Q_DECLARE_METATYPE(QNetworkInformation::Reachability)

class TestSystemEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void activation();
    void wakeFromLogind();
    void noBusNoEvents();
    void usableNetwork_data();
    void usableNetwork();

private:
    // One bus serves all the tests: initTestCase() makes it, and each connection below reaches it
    // through m_address.
    std::unique_ptr<PrivateBus> m_bus;
    QString m_address;
};

void TestSystemEvents::initTestCase()
{
    // A private bus in place of the system bus.
    m_bus = std::make_unique<PrivateBus>();
    m_address = m_bus->address();
    QVERIFY(!m_address.isEmpty());
}

void TestSystemEvents::cleanupTestCase()
{
    m_bus.reset();
}

void TestSystemEvents::activation()
{
    ApplicationActivation activation;
    QSignalSpy activated(&activation, &ApplicationActivation::activated);
    // Feeds the state in where a platform plugin would, then flushes the queue, so the change is
    // delivered by the time the lambda returns and the counts can be compared without waiting.
    const auto become = [](Qt::ApplicationState state) {
        QWindowSystemInterface::handleApplicationStateChanged(state);
        QWindowSystemInterface::flushWindowSystemEvents();
    };
    // Going inactive first makes the next line a real change, whatever state the platform began
    // with.
    become(Qt::ApplicationInactive);
    become(Qt::ApplicationActive);
    QCOMPARE(activated.size(), 1);
    // Active while already active is no change, so the count stays at 1.
    become(Qt::ApplicationActive);
    QCOMPARE(activated.size(), 1);
    become(Qt::ApplicationHidden);
    become(Qt::ApplicationActive);
    QCOMPARE(activated.size(), 2);
}

void TestSystemEvents::wakeFromLogind()
{
    QDBusConnection system = QDBusConnection::connectToBus(m_address, QStringLiteral("watcher"));
    QVERIFY(system.isConnected());
    QDBusConnection logind = QDBusConnection::connectToBus(m_address, QStringLiteral("logind"));
    // All three connections are on the same bus, but only this one owns the service name. The
    // impostor sends the same path, interface and member, so the sender is all that tells its
    // signal apart.
    QVERIFY(logind.registerService(QString::fromLatin1(Logind::service)));
    QDBusConnection impostor = QDBusConnection::connectToBus(m_address, QStringLiteral("impostor"));

    SleepWatch watch(system);
    QVERIFY(watch.isWatching());
    QSignalSpy woke(&watch, &SleepWatch::woke);
    const auto prepareForSleep = [](QDBusConnection &from, bool start) {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(Logind::path),
                                                         QString::fromLatin1(Logind::managerInterface),
                                                         QStringLiteral("PrepareForSleep"));
        signal << start;
        // QVERIFY returns from the lambda only: a failed send is recorded, but the test function
        // goes on.
        QVERIFY(from.send(signal));
    };
    // Only logind itself is heard, and only the way back from sleep.
    prepareForSleep(impostor, false);
    prepareForSleep(logind, true);
    prepareForSleep(logind, false);
    // Signals come in through the event loop, which QTRY_COMPARE keeps running until the count
    // fits. Each round of true and then false adds one wake: 1 here, 2 after the next round.
    QTRY_COMPARE(woke.size(), 1);
    prepareForSleep(logind, true);
    prepareForSleep(logind, false);
    QTRY_COMPARE(woke.size(), 2);
    QTest::qWait(50); // nothing to await: no third wake, from the impostor or the way to sleep
    QCOMPARE(woke.size(), 2);

    // Qt keeps connections by name for the whole process, so the names are given up here; the
    // local objects hold their own references until the function ends.
    QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
}

void TestSystemEvents::noBusNoEvents()
{
    // No socket exists at this path, so the connection comes back unconnected, and SleepWatch has
    // to accept that and report that it isn't watching.
    QDBusConnection none
        = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    SleepWatch watch(none);
    QVERIFY(!watch.isWatching());
    // The desktop's sources, with no system bus to be had (see the test's environment).
    DesktopEvents events;
    QSignalSpy woke(&events, &SystemEvents::woke);
    QCoreApplication::processEvents();
    QCOMPARE(woke.size(), 0);
}

void TestSystemEvents::usableNetwork_data()
{
    QTest::addColumn<QNetworkInformation::Reachability>("reachability");
    QTest::addColumn<bool>("usable");
    QTest::newRow("unknown") << QNetworkInformation::Reachability::Unknown << false;
    QTest::newRow("disconnected") << QNetworkInformation::Reachability::Disconnected << false;
    // Local and Site count as usable although neither says that the internet can be reached.
    QTest::newRow("local") << QNetworkInformation::Reachability::Local << true;
    QTest::newRow("site") << QNetworkInformation::Reachability::Site << true;
    QTest::newRow("online") << QNetworkInformation::Reachability::Online << true;
}

void TestSystemEvents::usableNetwork()
{
    QFETCH(QNetworkInformation::Reachability, reachability);
    QFETCH(bool, usable);
    QCOMPARE(NetworkWatch::isUsable(reachability), usable);
}

QTEST_MAIN(TestSystemEvents)
#include "tst_platform_systemevents.moc"
