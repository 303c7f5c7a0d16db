#pragma once

// A global shortcut through the desktop portal
// (org.freedesktop.portal.GlobalShortcuts), for desktops where no client may
// grab a key itself (Wayland). The application asks for one shortcut: the
// portal's session is made, the shortcut bound to it with the combination we
// prefer, and the desktop decides (it may ask the person, or choose another
// combination). Its presses arrive as the portal's Activated signal.
//
// Every call goes out asynchronously; each answer of the portal comes as a
// Response signal on a request object whose path we know before calling
// (the handle token), so no answer is missed. Signals are heard only from
// the portal itself, and only for our session and shortcut.
//
// Main thread only.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

#include <optional>

class GlobalShortcutsPortal : public QObject
{
    Q_OBJECT
public:
    struct Shortcut
    {
        QString id;
        QString description;
        // In the shared trigger form ("CTRL+ALT+k"); empty: the desktop chooses.
        QString preferredTrigger;
    };

    enum class Outcome {
        Bound, // the desktop holds the shortcut for us
        NotOffered, // no portal, or it has no global shortcuts
        Declined, // the person (or the desktop) said no
        Failed, // the portal answered with an error
    };
    Q_ENUM(Outcome)

    explicit GlobalShortcutsPortal(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                   QObject *parent = nullptr);
    // Closes the session: the desktop lets the shortcut go.
    ~GlobalShortcutsPortal() override;

    // Asks the desktop for `shortcut` in a new session, closing the one held
    // (a session binds its shortcuts only once). `finished` follows, also
    // when the portal is missing.
    void bind(const Shortcut &shortcut);
    // Closes the session and drops every answer still on its way.
    void release();

    // The session of the shortcut bound; empty when none is.
    QString session() const { return m_bound ? m_session : QString(); }
    // The combination as the desktop describes it, when it told.
    QString trigger() const { return m_trigger; }

Q_SIGNALS:
    void finished(GlobalShortcutsPortal::Outcome outcome);
    // The shortcut was pressed.
    void activated();

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results, const QDBusMessage &message);
    void onActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                     const QVariantMap &options);

private:
    enum class Step { None, Version, CreateSession, BindShortcuts };

    void createSession();
    void bindShortcuts();
    // Sends `call`, whose answer comes on the request of `token`.
    void request(QDBusMessage call, const QString &token, Step step);
    void listen(const QString &requestPath);
    void stopListening();
    void finish(Outcome outcome);
    QString objectPath(const char *kind, const QString &token) const;
    QString newToken();

    QDBusConnection m_bus;
    Shortcut m_shortcut;
    Step m_step = Step::None;
    // Bumped by every bind() and release(): answers of an earlier one are dropped.
    quint64 m_generation = 0;
    QString m_request;
    QString m_session;
    QString m_trigger;
    bool m_bound = false;
    std::optional<uint> m_version;
    int m_tokens = 0;
};

// One shortcut as the portal's calls and answers carry it (D-Bus sa{sv}):
// its id and its properties ("description", "preferred_trigger",
// "trigger_description").
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcut)
class QDBusArgument;
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);

namespace Portal {
inline constexpr const char *globalShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
inline constexpr const char *requestInterface = "org.freedesktop.portal.Request";
inline constexpr const char *sessionInterface = "org.freedesktop.portal.Session";
} // namespace Portal
