#include "platform/GlobalHotKey.h"

#include "platform/GlobalShortcutsPortal.h"
#include "platform/Logging.h"
#include "platform/ShortcutKeys.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace {

constexpr quint32 numLockKeysym = 0xff7f;

// How the desktop's shortcut settings list ours.
constexpr const char *portalShortcutId = "quick-capture";
constexpr const char *portalShortcutDescription = "Quick capture: save a link or picture";

bool waylandSession()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

xcb_connection_t *x11Connection()
{
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The key codes that type `keysym` in the current keymap.
QList<xcb_keycode_t> keycodesOf(xcb_key_symbols_t *symbols, quint32 keysym)
{
    QList<xcb_keycode_t> codes;
    xcb_keycode_t *found = xcb_key_symbols_get_keycode(symbols, keysym);
    for (xcb_keycode_t *code = found; code && *code != XCB_NO_SYMBOL; ++code)
        if (!codes.contains(*code))
            codes.append(*code);
    std::free(found);
    return codes;
}

} // namespace

// The grab on the X server: the keys it holds and the filter that sees
// their presses before Qt does.
class GlobalHotKey::X11Grab : public QAbstractNativeEventFilter
{
public:
    X11Grab(GlobalHotKey &owner, xcb_connection_t *connection)
        : m_owner(owner)
        , m_connection(connection)
    {
        const xcb_setup_t *setup = xcb_get_setup(connection);
        m_root = xcb_setup_roots_iterator(setup).data->root;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11Grab() override
    {
        // At the application's end the connection may be gone; the server
        // drops a client's grabs when it disconnects.
        if (x11Connection() == m_connection)
            release();
    }

    State grab(const Combination &combination)
    {
        release();
        const std::optional<quint32> keysym = shortcutkeys::keysymOf(combination.keyCode);
        if (!keysym)
            return State::Refused;
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        if (!symbols)
            return State::Unavailable;
        const QList<xcb_keycode_t> codes = keycodesOf(symbols, *keysym);
        const quint16 numLock = numLockMask(symbols);
        xcb_key_symbols_free(symbols);
        if (codes.isEmpty())
            return State::Refused;

        const quint16 modifiers = shortcutkeys::xModifiers(combination.modifiers);
        const quint16 variants[] = {0, shortcutkeys::xLock, numLock, quint16(shortcutkeys::xLock | numLock)};
        QList<xcb_void_cookie_t> cookies;
        for (xcb_keycode_t code : codes) {
            for (quint16 variant : variants) {
                const quint16 mask = modifiers | variant;
                if (m_held.contains({code, mask}))
                    continue;
                m_held.append({code, mask});
                cookies.append(xcb_grab_key_checked(m_connection, 0, m_root, mask, code, XCB_GRAB_MODE_ASYNC,
                                                    XCB_GRAB_MODE_ASYNC));
            }
        }
        bool taken = false;
        for (xcb_void_cookie_t cookie : cookies) {
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
                taken = true;
                std::free(error);
            }
        }
        if (taken) {
            release();
            return State::Taken;
        }
        m_modifiers = modifiers;
        return State::Registered;
    }

    void release()
    {
        for (const Held &held : std::as_const(m_held))
            xcb_ungrab_key(m_connection, held.code, m_root, held.mask);
        if (!m_held.isEmpty())
            xcb_flush(m_connection);
        m_held.clear();
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (m_held.isEmpty() || eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
        if (press->event != m_root)
            return false;
        constexpr quint16 relevant
            = shortcutkeys::xShift | shortcutkeys::xControl | shortcutkeys::xMod1 | shortcutkeys::xMod4;
        if ((press->state & relevant) != m_modifiers)
            return false;
        for (const Held &held : std::as_const(m_held)) {
            if (held.code == press->detail) {
                // After this event has been handled: Qt takes its time stamp
                // first, which a window shown for the key needs to be
                // activated. Qt has no window of its own for the root window,
                // so it does nothing else with it.
                QMetaObject::invokeMethod(&m_owner, &GlobalHotKey::fire, Qt::QueuedConnection);
                return false;
            }
        }
        return false;
    }

    std::optional<quint32> baseKeysym(quint32 code) const
    {
        if (code < 8 || code > 255)
            return std::nullopt;
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        if (!symbols)
            return std::nullopt;
        const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, xcb_keycode_t(code), 0);
        xcb_key_symbols_free(symbols);
        if (keysym == XCB_NO_SYMBOL)
            return std::nullopt;
        return keysym;
    }

private:
    struct Held
    {
        xcb_keycode_t code;
        quint16 mask;
        bool operator==(const Held &) const = default;
    };

    // The modifier NumLock sets in this keymap (Mod2 on nearly every one).
    quint16 numLockMask(xcb_key_symbols_t *symbols) const
    {
        quint16 mask = shortcutkeys::xMod2;
        const QList<xcb_keycode_t> numLock = keycodesOf(symbols, numLockKeysym);
        xcb_get_modifier_mapping_reply_t *reply
            = xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
        if (!reply)
            return mask;
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                if (numLock.contains(codes[modifier * perModifier + i])) {
                    mask = quint16(1u << modifier);
                    modifier = 8;
                    break;
                }
            }
        }
        std::free(reply);
        return mask;
    }

    GlobalHotKey &m_owner;
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    QList<Held> m_held;
    quint16 m_modifiers = 0;
};

GlobalHotKey &GlobalHotKey::shared()
{
    static QPointer<GlobalHotKey> instance;
    if (!instance)
        instance = new GlobalHotKey(QCoreApplication::instance());
    return *instance;
}

GlobalHotKey::GlobalHotKey(QObject *parent)
    : QObject(parent)
{
    if (xcb_connection_t *connection = x11Connection())
        m_x11 = std::make_unique<X11Grab>(*this, connection);
    // Under XWayland a grab sees keys only while an X window has the
    // keyboard: the portal first.
    if (qGuiApp && waylandSession())
        usePortal(QDBusConnection::sessionBus());
}

GlobalHotKey::GlobalHotKey(const QDBusConnection &portalBus, QObject *parent)
    : QObject(parent)
{
    usePortal(portalBus);
}

void GlobalHotKey::usePortal(const QDBusConnection &bus)
{
    m_portal = new GlobalShortcutsPortal(bus, this);
    connect(m_portal, &GlobalShortcutsPortal::activated, this, &GlobalHotKey::fire);
    connect(m_portal, &GlobalShortcutsPortal::finished, this, [this](GlobalShortcutsPortal::Outcome outcome) {
        switch (outcome) {
        case GlobalShortcutsPortal::Outcome::Bound: setState(State::Registered); return;
        case GlobalShortcutsPortal::Outcome::NotOffered: grab(); return;
        case GlobalShortcutsPortal::Outcome::Declined:
            qCWarning(lcPlatform, "The desktop did not give the quick-capture shortcut");
            setState(State::Declined);
            return;
        case GlobalShortcutsPortal::Outcome::Failed: setState(State::Unavailable); return;
        }
    });
}

GlobalHotKey::~GlobalHotKey() = default;

void GlobalHotKey::setShortcut(const std::optional<Combination> &shortcut)
{
    if (shortcut == m_shortcut)
        return;
    resetShortcut(shortcut);
}

void GlobalHotKey::resetShortcut(const std::optional<Combination> &shortcut)
{
    m_shortcut = shortcut;
    registerShortcut();
}

void GlobalHotKey::registerShortcut()
{
    if (m_x11)
        m_x11->release();
    if (m_portal)
        m_portal->release();
    if (!m_shortcut || m_suspended) {
        setState(State::None);
        return;
    }
    ++m_registrations;
    if (m_portal) {
        setState(State::Asking);
        m_portal->bind({QString::fromLatin1(portalShortcutId), QString::fromLatin1(portalShortcutDescription),
                        shortcutkeys::triggerOf(m_shortcut->keyCode, m_shortcut->modifiers)});
        return;
    }
    grab();
}

void GlobalHotKey::grab()
{
    if (!m_shortcut || !m_x11) {
        setState(State::Unavailable);
        return;
    }
    const State state = m_x11->grab(*m_shortcut);
    if (state == State::Taken)
        qCWarning(lcPlatform, "Another application holds the quick-capture key (key code %u, modifiers 0x%llx)",
                  m_shortcut->keyCode, static_cast<unsigned long long>(m_shortcut->modifiers));
    else if (state == State::Refused)
        qCWarning(lcPlatform, "The quick-capture key (key code %u) is not on this keyboard", m_shortcut->keyCode);
    setState(state);
}

bool GlobalHotKey::available() const
{
    return m_x11 || m_portal;
}

std::optional<quint32> GlobalHotKey::baseKeysym(quint32 xKeyCode)
{
    GlobalHotKey &hotKey = shared();
    return hotKey.m_x11 ? hotKey.m_x11->baseKeysym(xKeyCode) : std::nullopt;
}

void GlobalHotKey::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void GlobalHotKey::fire()
{
    if (m_action)
        m_action();
}

#include "moc_GlobalHotKey.cpp"
