#pragma once

// The application's one system-wide hot key: a key combination that, pressed
// in any application, runs an action (quick capture). The combination is in
// the stored form of ShortcutKeys.h (key code and modifier bits).
//
// On X11 the key is grabbed on the root window with xcb_grab_key, once for
// each state of NumLock and CapsLock, and its presses come through a native
// event filter. A combination another client already holds is reported
// (state() Taken, and a warning). On Wayland no client may grab a key: the
// desktop portal's global shortcuts are asked instead, where the desktop
// offers them (state() Asking until it answers). Where neither is possible
// (state() Unavailable), `lurra --quick-capture` can be bound in the
// desktop's keyboard settings.
//
// Main thread only. There is one shared instance for the application;
// tests may make their own.

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QDBusConnection;
class GlobalShortcutsPortal;

class GlobalHotKey : public QObject
{
    Q_OBJECT
public:
    struct Combination
    {
        quint32 keyCode = 0;
        quint64 modifiers = 0;

        bool operator==(const Combination &) const = default;
    };

    enum class State {
        None, // no combination, or suspended while a shortcut is recorded
        Registered, // the key is ours
        Taken, // another application holds the combination
        Refused, // the combination has no key on this keyboard
        Unavailable, // this desktop offers no grab
        Asking, // the desktop's portal is asked
        Declined, // the desktop's portal did not give the shortcut
    };
    Q_ENUM(State)

    // The application's instance, made on first use; lives with the application.
    static GlobalHotKey &shared();

    // X11: a grab on the X server; a Wayland session: the portal, else a
    // grab through XWayland where there is one.
    explicit GlobalHotKey(QObject *parent = nullptr);
    // Only the desktop portal on `portalBus`, as on Wayland.
    explicit GlobalHotKey(const QDBusConnection &portalBus, QObject *parent = nullptr);
    ~GlobalHotKey() override;

    const std::optional<Combination> &shortcut() const { return m_shortcut; }
    // Stores the combination and registers it, unless it equals the one held.
    void setShortcut(const std::optional<Combination> &shortcut);
    // Stores the combination without comparing (the launch), then registers.
    void resetShortcut(const std::optional<Combination> &shortcut);

    // What a press runs; nothing at first.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    // True while a shortcut is recorded: no key is held then. Whoever changes
    // it calls registerShortcut() afterwards.
    bool suspended() const { return m_suspended; }
    void setSuspended(bool suspended) { m_suspended = suspended; }

    // Brings the grab in line with shortcut() and suspended().
    void registerShortcut();

    State state() const { return m_state; }
    // Whether this desktop may give the application a key at all.
    bool available() const;
    // How many times the grab was taken since this object was made (tests).
    int registrations() const { return m_registrations; }

    // The X keysym the key of an X key code types without modifiers; none
    // where there is no X11 or the key types nothing.
    static std::optional<quint32> baseKeysym(quint32 xKeyCode);

Q_SIGNALS:
    void stateChanged();

private:
    class X11Grab;

    void usePortal(const QDBusConnection &bus);
    void grab();
    void setState(State state);
    void fire();

    std::unique_ptr<X11Grab> m_x11;
    GlobalShortcutsPortal *m_portal = nullptr;
    std::optional<Combination> m_shortcut;
    std::function<void()> m_action;
    bool m_suspended = false;
    State m_state = State::None;
    int m_registrations = 0;
};
