// The quick-capture key through the desktop portal's global shortcuts, as on
// Wayland, against a fake portal on a private bus: the calls and their
// handle tokens, the shortcut bound and pressed, the person saying no, a
// changed shortcut in a new session, the recorder's suspension, presses that
// are not ours, and a desktop without the portal.
#include "FakeShortcutsPortal.h"

#include "platform/GlobalHotKey.h"
#include "platform/GlobalShortcutsPortal.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const GlobalHotKey::Combination ctrlAltK{40, 0x180000};

} // namespace

class TestShortcutsPortal : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;
    int m_connections = 0;

    // A fresh pair of connections: the portal's and the application's.
    struct Desktop
    {
        QDBusConnection portalBus;
        QDBusConnection appBus;
        std::unique_ptr<FakeShortcutsPortal> portal;
    };
    Desktop desktop(bool withPortal = true)
    {
        const QString n = QString::number(++m_connections);
        Desktop d{m_bus->connect(u"portal"_s + n), m_bus->connect(u"app"_s + n), nullptr};
        if (withPortal)
            d.portal = std::make_unique<FakeShortcutsPortal>(d.portalBus);
        return d;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(!m_bus->address().isEmpty());
    }

    void cleanupTestCase() { m_bus.reset(); }

    void boundAndPressed()
    {
        Desktop d = desktop();
        GlobalHotKey hotKey(d.appBus);
        QVERIFY(hotKey.available());
        int pressed = 0;
        hotKey.setAction([&pressed] { ++pressed; });
        hotKey.setShortcut(ctrlAltK);
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Asking);
        QTRY_COMPARE(hotKey.state(), GlobalHotKey::State::Registered);

        // The version first, then a session, then the shortcut in it.
        QStringList members;
        for (const auto &call : std::as_const(d.portal->calls))
            members.append(call.member);
        QCOMPARE(members, (QStringList{u"Get"_s, u"CreateSession"_s, u"BindShortcuts"_s}));
        const auto create = d.portal->callsOf(u"CreateSession"_s).constFirst();
        const QVariantMap options = FakeShortcutsPortal::options(create.arguments.value(0));
        QVERIFY(!options.value(u"handle_token"_s).toString().isEmpty());
        QVERIFY(!options.value(u"session_handle_token"_s).toString().isEmpty());
        const auto bind = d.portal->callsOf(u"BindShortcuts"_s).constFirst();
        QCOMPARE(bind.arguments.value(0).value<QDBusObjectPath>().path(), d.portal->session);
        const QList<PortalShortcut> shortcuts = FakeShortcutsPortal::shortcutsOf(bind);
        QCOMPARE(shortcuts.size(), 1);
        QCOMPARE(shortcuts[0].id, u"quick-capture"_s);
        QCOMPARE(shortcuts[0].properties.value(u"preferred_trigger"_s).toString(), u"CTRL+ALT+k"_s);
        QVERIFY(!shortcuts[0].properties.value(u"description"_s).toString().isEmpty());
        QCOMPARE(bind.arguments.value(2).toString(), QString());
        QVERIFY(!FakeShortcutsPortal::options(bind.arguments.value(3)).value(u"handle_token"_s).toString().isEmpty());

        d.portal->activate(u"quick-capture"_s, d.portal->session);
        QTRY_COMPARE(pressed, 1);

        // Not ours: another shortcut id, another session, another sender.
        QDBusConnection impostor = m_bus->connect(u"impostor"_s);
        d.portal->activate(u"other"_s, d.portal->session);
        d.portal->activate(u"quick-capture"_s, d.portal->session + u"x"_s);
        d.portal->activate(u"quick-capture"_s, d.portal->session, &impostor);
        d.portal->activate(u"quick-capture"_s, d.portal->session);
        QTRY_COMPARE(pressed, 2);
        QTest::qWait(50); // nothing to await: the presses not ours stay uncounted, however late
        QCOMPARE(pressed, 2);
        QDBusConnection::disconnectFromBus(u"impostor"_s);
    }

    // A session binds once: a changed shortcut closes it and binds in a new
    // one; the recorder's suspension lets the desktop go of the key.
    void changedAndSuspended()
    {
        Desktop d = desktop();
        GlobalHotKey hotKey(d.appBus);
        int pressed = 0;
        hotKey.setAction([&pressed] { ++pressed; });
        hotKey.setShortcut(ctrlAltK);
        QTRY_COMPARE(hotKey.state(), GlobalHotKey::State::Registered);
        const QString first = d.portal->session;

        hotKey.setShortcut(GlobalHotKey::Combination{96, 0x20000}); // Shift+F5
        QTRY_COMPARE(hotKey.state(), GlobalHotKey::State::Registered);
        QTRY_COMPARE(d.portal->callsOf(u"BindShortcuts"_s).size(), 2);
        QVERIFY(d.portal->session != first);
        QCOMPARE(FakeShortcutsPortal::shortcutsOf(d.portal->callsOf(u"BindShortcuts"_s).constLast())[0]
                     .properties.value(u"preferred_trigger"_s)
                     .toString(),
                 u"SHIFT+F5"_s);
        QTRY_VERIFY(!d.portal->callsOf(u"Close"_s).isEmpty());
        QCOMPARE(d.portal->callsOf(u"Close"_s).constFirst().path, first);
        // The closed session's presses are no longer ours.
        d.portal->activate(u"quick-capture"_s, first);
        QTest::qWait(50); // nothing to await: the press stays uncounted
        QCOMPARE(pressed, 0);

        const QString second = d.portal->session;
        hotKey.setSuspended(true);
        hotKey.registerShortcut();
        QCOMPARE(hotKey.state(), GlobalHotKey::State::None);
        QTRY_COMPARE(d.portal->callsOf(u"Close"_s).constLast().path, second);
        hotKey.setSuspended(false);
        hotKey.registerShortcut();
        QTRY_COMPARE(hotKey.state(), GlobalHotKey::State::Registered);
        QCOMPARE(d.portal->callsOf(u"BindShortcuts"_s).size(), 3);

        // Removed: the session closes and nothing is asked again.
        const QString third = d.portal->session;
        hotKey.setShortcut(std::nullopt);
        QCOMPARE(hotKey.state(), GlobalHotKey::State::None);
        QTRY_COMPARE(d.portal->callsOf(u"Close"_s).constLast().path, third);
        QCOMPARE(d.portal->callsOf(u"CreateSession"_s).size(), 3);
    }

    void declinedOrFailed_data()
    {
        QTest::addColumn<int>("createResponse");
        QTest::addColumn<int>("bindResponse");
        QTest::addColumn<bool>("grantNone");
        QTest::addColumn<GlobalHotKey::State>("state");
        QTest::newRow("person cancels the binding") << 0 << 1 << false << GlobalHotKey::State::Declined;
        QTest::newRow("shortcut left out of the answer") << 0 << 0 << true << GlobalHotKey::State::Declined;
        QTest::newRow("binding ends otherwise") << 0 << 2 << false << GlobalHotKey::State::Unavailable;
        QTest::newRow("no session") << 2 << 0 << false << GlobalHotKey::State::Unavailable;
    }

    void declinedOrFailed()
    {
        QFETCH(int, createResponse);
        QFETCH(int, bindResponse);
        QFETCH(bool, grantNone);
        QFETCH(GlobalHotKey::State, state);
        Desktop d = desktop();
        d.portal->createResponse = uint(createResponse);
        d.portal->bindResponse = uint(bindResponse);
        d.portal->grantNone = grantNone;
        GlobalHotKey hotKey(d.appBus);
        int pressed = 0;
        hotKey.setAction([&pressed] { ++pressed; });
        if (state == GlobalHotKey::State::Declined)
            QTest::ignoreMessage(QtWarningMsg, "The desktop did not give the quick-capture shortcut");
        hotKey.setShortcut(ctrlAltK);
        QTRY_COMPARE(hotKey.state(), state);
        // Nothing of it stays open, and its presses do nothing.
        if (createResponse == 0) {
            const auto lastClosed = [&d] {
                const auto calls = d.portal->callsOf(u"Close"_s);
                return calls.isEmpty() ? QString() : calls.constLast().path;
            };
            QTRY_COMPARE(lastClosed(), d.portal->session);
        }
        d.portal->activate(u"quick-capture"_s, d.portal->session);
        QTest::qWait(50); // nothing to await: the press stays uncounted
        QCOMPARE(pressed, 0);
    }

    // An answer to a request given up (the shortcut changed meanwhile) is
    // not taken for the new one's.
    void lateAnswerOfAnEarlierRequest()
    {
        Desktop d = desktop();
        d.portal->bindResponse.reset();
        GlobalHotKey hotKey(d.appBus);
        hotKey.setShortcut(ctrlAltK);
        QTRY_COMPARE(d.portal->callsOf(u"BindShortcuts"_s).size(), 1);
        const QString abandoned = d.portal->request;
        const QString abandonedSession = d.portal->session;
        hotKey.setShortcut(GlobalHotKey::Combination{97, 0}); // F6
        QTRY_COMPARE(d.portal->callsOf(u"BindShortcuts"_s).size(), 2);
        // The open request and its session were closed.
        QTRY_VERIFY(d.portal->callsOf(u"Close"_s).size() >= 2);
        QStringList closed;
        for (const auto &call : d.portal->callsOf(u"Close"_s))
            closed.append(call.path);
        QVERIFY(closed.contains(abandoned));
        QVERIFY(closed.contains(abandonedSession));

        const QString current = d.portal->request;
        d.portal->request = abandoned;
        d.portal->respond(1);
        QTest::qWait(50); // nothing to await: the old answer leaves the new request asking
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Asking);
        d.portal->request = current;
        d.portal->respond(0, {{u"shortcuts"_s, QVariant::fromValue(QList<PortalShortcut>{{u"quick-capture"_s, {}}})}});
        QTRY_COMPARE(hotKey.state(), GlobalHotKey::State::Registered);
    }

    void notOffered_data()
    {
        QTest::addColumn<bool>("withPortal");
        QTest::newRow("no portal on the bus") << false;
        QTest::newRow("a portal without global shortcuts") << true;
    }

    // No portal, or one without global shortcuts: the desktop's own
    // settings are the way (the recorder says so).
    void notOffered()
    {
        QFETCH(bool, withPortal);
        Desktop d = desktop(withPortal);
        if (d.portal)
            d.portal->version = 0;
        GlobalHotKey hotKey(d.appBus);
        hotKey.setShortcut(ctrlAltK);
        QTRY_COMPARE(hotKey.state(), GlobalHotKey::State::Unavailable);
        if (d.portal)
            QVERIFY(d.portal->callsOf(u"CreateSession"_s).isEmpty());
    }

    void noBus()
    {
        QDBusConnection none = QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"none"_s);
        GlobalHotKey hotKey(none);
        hotKey.setShortcut(ctrlAltK);
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Unavailable);
        QDBusConnection::disconnectFromBus(u"none"_s);
    }

    // The portal class on its own: the desktop's description of the trigger
    // it chose, and closing on destruction.
    void triggerAndClose()
    {
        Desktop d = desktop();
        d.portal->triggerDescription = u"Super+Q"_s;
        QString session;
        {
            GlobalShortcutsPortal portal(d.appBus);
            QSignalSpy finished(&portal, &GlobalShortcutsPortal::finished);
            portal.bind({u"quick-capture"_s, u"Quick capture"_s, QString()});
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished[0][0].value<GlobalShortcutsPortal::Outcome>(), GlobalShortcutsPortal::Outcome::Bound);
            QCOMPARE(portal.trigger(), u"Super+Q"_s);
            session = portal.session();
            QCOMPARE(session, d.portal->session);
            // No preferred combination: the desktop chooses.
            QVERIFY(!FakeShortcutsPortal::shortcutsOf(d.portal->callsOf(u"BindShortcuts"_s).constFirst())[0]
                         .properties.contains(u"preferred_trigger"_s));
        }
        QTRY_COMPARE(d.portal->callsOf(u"Close"_s).size(), 1);
        QCOMPARE(d.portal->callsOf(u"Close"_s).constFirst().path, session);
    }
};

QTEST_MAIN(TestShortcutsPortal)
#include "tst_platform_shortcutsportal.moc"
