// The quick-capture key on a real X server: keys typed with xdotool while a
// window of another X client has the focus reach the action; a changed
// combination lets the old key go and takes the new one; a combination
// another client holds is reported; suspending lets the key go.
#include "platform/GlobalHotKey.h"
#include "platform/ShortcutKeys.h"

#include <QProcess>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

using namespace shortcutkeys;

namespace {

constexpr quint64 ctrlAlt = commandBit | optionBit;

// Another X client: a connection of its own with a focused window.
class OtherClient
{
public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_symbols = xcb_key_symbols_alloc(m_connection);
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(m_connection, m_window);
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }
    ~OtherClient()
    {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    bool connected() const { return !xcb_connection_has_error(m_connection); }

    xcb_keycode_t keycode(quint32 keysym) const
    {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        return code;
    }

    // Grabs the key; false when another client holds it.
    bool grab(quint32 keysym, quint16 modifiers)
    {
        xcb_generic_error_t *error
            = xcb_request_check(m_connection,
                                xcb_grab_key_checked(m_connection, 0, m_root, modifiers, keycode(keysym),
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }
    // Returns once the server has let the key go: a grab another connection
    // makes next is never refused for a release still on its way.
    void ungrab(quint32 keysym, quint16 modifiers)
    {
        std::free(
            xcb_request_check(m_connection, xcb_ungrab_key_checked(m_connection, keycode(keysym), m_root, modifiers)));
    }
    // Whether no other client holds the key: grabs it and lets it go.
    bool free(quint32 keysym, quint16 modifiers)
    {
        if (!grab(keysym, modifiers))
            return false;
        ungrab(keysym, modifiers);
        return true;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    xcb_key_symbols_t *m_symbols = nullptr;
};

bool type(const QString &keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

GlobalHotKey::Combination combination(quint32 code, quint64 modifiers = ctrlAlt)
{
    return {code, modifiers};
}

} // namespace

class TestHotKeyGrab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(OtherClient().connected()); }

    void pressInAnotherClientRunsTheAction()
    {
        OtherClient other;
        GlobalHotKey hotKey;
        QVERIFY(hotKey.available());
        int fired = 0;
        hotKey.setAction([&fired] { ++fired; });
        hotKey.setShortcut(combination(40)); // K
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Registered);
        // Held with and without NumLock and CapsLock.
        for (quint16 lock : {quint16(0), xLock, xMod2, quint16(xLock | xMod2)})
            QVERIFY2(!other.free('k', xControl | xMod1 | lock), qPrintable(QString::number(lock)));

        QVERIFY(type(QStringLiteral("ctrl+alt+k")));
        QTRY_COMPARE(fired, 1);
        // Other modifiers are another combination.
        QVERIFY(type(QStringLiteral("ctrl+alt+shift+k")));
        QVERIFY(type(QStringLiteral("ctrl+alt+k")));
        QTRY_COMPARE(fired, 2);
        QCoreApplication::processEvents();
        QCOMPARE(fired, 2);
    }

    void changedCombinationMovesTheGrab()
    {
        OtherClient other;
        GlobalHotKey hotKey;
        int fired = 0;
        hotKey.setAction([&fired] { ++fired; });
        hotKey.setShortcut(combination(40)); // Ctrl+Alt+K
        hotKey.setShortcut(combination(38, commandBit | shiftBit)); // Ctrl+Shift+J
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Registered);
        QVERIFY(other.free('k', xControl | xMod1));
        QVERIFY(!other.free('j', xControl | xShift));

        QVERIFY(type(QStringLiteral("ctrl+alt+k")));
        QVERIFY(type(QStringLiteral("ctrl+shift+j")));
        QTRY_COMPARE(fired, 1);

        // An F key alone.
        hotKey.setShortcut(combination(96, 0)); // F5
        QVERIFY(other.free('j', xControl | xShift));
        QVERIFY(type(QStringLiteral("F5")));
        QTRY_COMPARE(fired, 2);

        // None lets every key go.
        hotKey.setShortcut(std::nullopt);
        QCOMPARE(hotKey.state(), GlobalHotKey::State::None);
        QVERIFY(other.free(0xffc2, 0));
    }

    void equalCombinationRegistersOnce()
    {
        GlobalHotKey hotKey;
        hotKey.setShortcut(combination(40));
        hotKey.setShortcut(combination(40));
        QCOMPARE(hotKey.registrations(), 1);
        hotKey.resetShortcut(combination(40));
        QCOMPARE(hotKey.registrations(), 2);
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Registered);
    }

    void combinationHeldElsewhereIsReported()
    {
        OtherClient other;
        QVERIFY(other.grab('l', xControl | xMod1));
        GlobalHotKey hotKey;
        QSignalSpy states(&hotKey, &GlobalHotKey::stateChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Another application holds the quick-capture key"));
        hotKey.setShortcut(combination(37)); // Ctrl+Alt+L
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Taken);
        QCOMPARE(states.size(), 1);
        // Nothing of ours stays behind: once the other client lets the key
        // go, it is free.
        other.ungrab('l', xControl | xMod1);
        QVERIFY(other.free('l', xControl | xMod1 | xMod2));
        QVERIFY(other.free('l', xControl | xMod1));

        // The same combination again does not retry; another one does.
        hotKey.setShortcut(combination(37));
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Taken);
        hotKey.setShortcut(combination(40));
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Registered);
    }

    void suspendedHoldsNothing()
    {
        OtherClient other;
        GlobalHotKey hotKey;
        hotKey.setShortcut(combination(40));
        hotKey.setSuspended(true);
        hotKey.registerShortcut();
        QCOMPARE(hotKey.state(), GlobalHotKey::State::None);
        QVERIFY(other.free('k', xControl | xMod1));
        hotKey.setSuspended(false);
        hotKey.registerShortcut();
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Registered);
        QVERIFY(!other.free('k', xControl | xMod1));
    }

    void baseKeysymIgnoresShift()
    {
        OtherClient other;
        QCOMPARE(GlobalHotKey::baseKeysym(other.keycode('k')), quint32('k'));
        QCOMPARE(GlobalHotKey::baseKeysym(other.keycode('7')), quint32('7'));
        QCOMPARE(GlobalHotKey::baseKeysym(other.keycode(0xffc2)), quint32(0xffc2));
        QCOMPARE(GlobalHotKey::baseKeysym(0), std::nullopt);
    }
};

QTEST_MAIN(TestHotKeyGrab)
#include "tst_platform_hotkey_grab.moc"
