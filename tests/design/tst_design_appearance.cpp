// The look of the process: the desktop portal's colour scheme and motion
// settings (from a fake portal on a private bus), the user's choice, and the
// QML theme following it.
#include "PrivateBus.h"

#include "design/Appearance.h"
#include "design/Lu.h"
#include "design/qml/LuTheme.h"
#include "platform/PortalSettings.h"
#include "platform/ReduceMotion.h"
#include "platform/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <cstdio>

// Answers Read() like the real portal (the value wrapped in one more variant)
// and emits SettingChanged on request.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QMap<QString, QVariant> values; // "namespace key" → value

public Q_SLOTS:
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        const auto it = values.constFind(nameSpace + u' ' + key);
        if (it == values.constEnd()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*it)));
    }
    void change(const QString &nameSpace, const QString &key, const QVariant &value)
    {
        values.insert(nameSpace + u' ' + key, value);
        Q_EMIT SettingChanged(nameSpace, key, QDBusVariant(value));
    }

Q_SIGNALS:
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);
};

class TestAppearance : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;
    QString m_address;
    QThread m_portalThread;
    FakePortal *m_portal = nullptr;
    int m_connections = 0;

    // A fresh client connection to the private bus.
    QDBusConnection client()
    {
        return QDBusConnection::connectToBus(m_address, QStringLiteral("client%1").arg(++m_connections));
    }

    void set(const QString &key, const QVariant &value,
             const QString &ns = QStringLiteral("org.freedesktop.appearance"))
    {
        QMetaObject::invokeMethod(
            m_portal, [=, this] { m_portal->change(ns, key, value); }, Qt::BlockingQueuedConnection);
    }
    void clear()
    {
        QMetaObject::invokeMethod(
            m_portal, [this] { m_portal->values.clear(); }, Qt::BlockingQueuedConnection);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        m_bus = std::make_unique<PrivateBus>();
        m_address = m_bus->address();
        QVERIFY(!m_address.isEmpty());

        QDBusConnection server = QDBusConnection::connectToBus(m_address, QStringLiteral("portal"));
        QVERIFY(server.isConnected());
        // The portal answers from its own thread, so that the blocking reads
        // of the code under test get their reply. Registered first: QtDBus
        // gives the object helpers that must move with it.
        qRegisterMetaType<QDBusVariant>();
        m_portal = new FakePortal;
        QVERIFY(server.registerObject(QLatin1String(Portal::path), m_portal,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(server.registerService(QLatin1String(Portal::service)));
        m_portal->moveToThread(&m_portalThread);
        m_portalThread.start();
    }

    void cleanupTestCase()
    {
        // Deleted on its thread before that thread is told to quit: a call
        // queued for it can still be waiting when the thread's loop sees the
        // quit and ends (a busy machine left the portal undeleted).
        if (m_portal)
            QMetaObject::invokeMethod(
                m_portal, [this] { delete m_portal; }, Qt::BlockingQueuedConnection);
        m_portal = nullptr;
        m_portalThread.quit();
        m_portalThread.wait();
        m_bus.reset();
    }

    void init()
    {
        if (m_portal)
            clear();
    }

    void readsAndUnwraps()
    {
        set(QStringLiteral("color-scheme"), 1u);
        PortalSettings settings(client());
        const auto value = settings.read(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
        QVERIFY(value);
        QCOMPARE(value->toUInt(), 1u);
        QVERIFY(!settings.read(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("nothing")));
    }

    void colorScheme_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("dark");
        QTest::newRow("prefer dark") << QVariant(1u) << true;
        QTest::newRow("prefer light") << QVariant(2u) << false;
        QTest::newRow("no preference: the palette") << QVariant(0u) << false;
        QTest::newRow("not a number: the palette") << QVariant(QStringLiteral("dark")) << false;
    }
    void colorScheme()
    {
        QFETCH(QVariant, value);
        set(QStringLiteral("color-scheme"), value);
        PortalSettings settings(client());
        SystemColorScheme scheme(&settings);
        QTEST(scheme.isDark(), "dark");
    }

    // Watched from a process of its own (watchColourScheme() below): this
    // one has named the portal's value type for its fake portal, and a
    // change reaches a process only where the code under test names it too.
    void colorSchemeIsWatched()
    {
        set(QStringLiteral("color-scheme"), 2u);
        QProcess watcher;
        watcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        watcher.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--watch-colour-scheme"), m_address});
        QVERIFY(watcher.waitForStarted());
        QStringList seen;
        // The next look it tells, within ten seconds.
        const auto next = [&](const QString &look) {
            const QDeadlineTimer deadline(10000);
            while (!watcher.canReadLine() && watcher.state() == QProcess::Running && !deadline.hasExpired())
                watcher.waitForReadyRead(100);
            seen.append(watcher.canReadLine() ? QString::fromUtf8(watcher.readLine()).trimmed()
                                              : QStringLiteral("(nothing)"));
            return seen.last() == look;
        };
        QVERIFY2(next(QStringLiteral("light")), qPrintable(seen.join(u' ')));
        set(QStringLiteral("color-scheme"), 1u);
        QVERIFY2(next(QStringLiteral("dark")), qPrintable(seen.join(u' ')));
        // Another key of the namespace changes nothing.
        set(QStringLiteral("accent-color"), 3u);
        set(QStringLiteral("color-scheme"), 2u);
        QVERIFY2(next(QStringLiteral("light")), qPrintable(seen.join(u' ')));
        watcher.kill();
        watcher.waitForFinished();
    }

    void withoutPortal()
    {
        // Nobody owns the portal's name on this connection's bus: the
        // palette decides, and motion is not reduced.
        PortalSettings settings{QDBusConnection(QStringLiteral("not connected"))};
        QVERIFY(!settings.read(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")));
        SystemColorScheme scheme(&settings);
        QVERIFY(!scheme.isDark());
        ReduceMotion motion(&settings);
        QVERIFY(!motion.isEnabled());
    }

    void reduceMotion_data()
    {
        QTest::addColumn<QVariant>("reducedMotion"); // org.freedesktop.appearance
        QTest::addColumn<QVariant>("enableAnimations"); // org.gnome.desktop.interface
        QTest::addColumn<bool>("reduce");
        QTest::newRow("portal asks") << QVariant(1u) << QVariant() << true;
        QTest::newRow("portal does not") << QVariant(0u) << QVariant(false) << false;
        QTest::newRow("GNOME animations off") << QVariant() << QVariant(false) << true;
        QTest::newRow("GNOME animations on") << QVariant() << QVariant(true) << false;
        QTest::newRow("nothing known") << QVariant() << QVariant() << false;
    }
    void reduceMotion()
    {
        QFETCH(QVariant, reducedMotion);
        QFETCH(QVariant, enableAnimations);
        if (reducedMotion.isValid())
            set(QStringLiteral("reduced-motion"), reducedMotion);
        if (enableAnimations.isValid())
            set(QStringLiteral("enable-animations"), enableAnimations, QStringLiteral("org.gnome.desktop.interface"));
        PortalSettings settings(client());
        ReduceMotion motion(&settings);
        QTEST(motion.isEnabled(), "reduce");
    }

    void reduceMotionOverrideAndWatch()
    {
        PortalSettings settings(client());
        ReduceMotion motion(&settings);
        QVERIFY(!motion.isEnabled());
        QSignalSpy spy(&motion, &ReduceMotion::enabledChanged);
        set(QStringLiteral("reduced-motion"), 1u);
        QTRY_VERIFY(motion.isEnabled());
        motion.setOverride(false);
        QVERIFY(!motion.isEnabled());
        motion.setOverride(std::nullopt);
        QVERIFY(motion.isEnabled());
        QCOMPARE(spy.count(), 3);
    }

    void userChoiceWins_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<uint>("system");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light over dark") << "light" << 1u << false;
        QTest::newRow("dark over light") << "dark" << 2u << true;
        QTest::newRow("system dark") << "system" << 1u << true;
        QTest::newRow("Light follows the system") << "Light" << 1u << true;
        QTest::newRow("anything else follows it") << "" << 2u << false;
    }
    void userChoiceWins()
    {
        QFETCH(QString, choice);
        QFETCH(uint, system);
        set(QStringLiteral("color-scheme"), system);
        PortalSettings settings(client());
        Appearance appearance(&settings);
        appearance.setAppearance(choice);
        QTEST(appearance.isDark(), "dark");
    }

    // QML reads the tokens as typed properties: each token of the tables is
    // one, with the table's value.
    void themeHasEveryToken()
    {
        Appearance appearance(nullptr);
        appearance.setAppearance(QStringLiteral("dark"));
        LuTheme theme(&appearance);
        for (const auto &entry : Lu::Colors::all())
            QCOMPARE(theme.colors()->property(entry.name).value<QColor>(), entry.color.color(true));
        for (const auto &entry : Lu::Text::all()) {
            const QVariant style = theme.text()->property(entry.name);
            QVERIFY2(style.isValid(), entry.name);
            QCOMPARE(style.value<LuTextStyle>().size, entry.style.size);
        }
        QVERIFY(theme.motion()->spring().duration > 0);
    }

    void themeFollowsAtOnce()
    {
        Appearance appearance(nullptr);
        appearance.setAppearance(QStringLiteral("light"));
        LuTheme theme(&appearance);
        QObject *colors = theme.colors();
        auto *tones = qobject_cast<QQmlPropertyMap *>(theme.tones());
        QVERIFY(tones);
        QCOMPARE(colors->property("ink").value<QColor>().name(), QStringLiteral("#1b1917"));
        QSignalSpy spy(&theme, &LuTheme::darkChanged);
        appearance.setAppearance(QStringLiteral("dark"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(colors->property("ink").value<QColor>().name(), QStringLiteral("#f3f0ea"));
        QCOMPARE(colors->property("edge").value<QColor>().alpha(), 0);
        QCOMPARE(colors->property("zibInk").value<QColor>().name(), QStringLiteral("#1b1917"));
        QCOMPARE(tones->value(QStringLiteral("sage")).toMap().value(QStringLiteral("a")).value<QColor>().name(),
                 QStringLiteral("#3a423a"));
        auto *shadow = qobject_cast<QQmlPropertyMap *>(theme.shadow());
        QCOMPARE(shadow->value(QStringLiteral("card")).toList().size(), 2); // no ring in dark
        QCOMPARE(shadow->value(QStringLiteral("bubble")).toList().size(), 2);
        appearance.setAppearance(QStringLiteral("light"));
        QCOMPARE(shadow->value(QStringLiteral("card")).toList().size(), 3);
        QCOMPARE(shadow->value(QStringLiteral("bubble")).toList().size(), 0);
        // Setting the same look again notifies nobody.
        appearance.setAppearance(QStringLiteral("light"));
        QCOMPARE(spy.count(), 2);
    }
};

// The colour scheme as the application follows it, on the bus at `address`:
// "light" or "dark" on a line of its own at the start and at each change.
int watchColourScheme(const QString &address)
{
    PortalSettings settings(QDBusConnection::connectToBus(address, QStringLiteral("watcher")));
    SystemColorScheme scheme(&settings);
    const auto say = [&scheme] {
        std::printf("%s\n", scheme.isDark() ? "dark" : "light");
        std::fflush(stdout);
    };
    say();
    QObject::connect(&scheme, &SystemColorScheme::darkChanged, say);
    return QCoreApplication::exec();
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--watch-colour-scheme") == 0)
        return watchColourScheme(QString::fromLocal8Bit(argv[2]));
    TestAppearance test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_design_appearance.moc"
