#include "platform/GlobalShortcutsPortal.h"

#include "platform/Logging.h"
#include "platform/PortalSettings.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {

// The request's answers (org.freedesktop.portal.Request::Response).
constexpr uint responseSuccess = 0;
constexpr uint responseCancelled = 1;

QString pathOrString(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

GlobalShortcutsPortal::GlobalShortcutsPortal(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // The slots' argument types are looked up by name.
    qRegisterMetaType<QDBusObjectPath>();
    // Only the portal's own signals: QtDBus matches the sender against the
    // owner of the portal's name.
    if (m_bus.isConnected()
        && !m_bus.connect(QString::fromLatin1(Portal::service), QString::fromLatin1(Portal::path),
                          QString::fromLatin1(Portal::globalShortcutsInterface), u"Activated"_s, this,
                          SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap))))
        qCWarning(lcPlatform, "The desktop portal's global shortcuts cannot be heard");
}

GlobalShortcutsPortal::~GlobalShortcutsPortal()
{
    release();
}

QString GlobalShortcutsPortal::newToken()
{
    return u"lurra%1_%2"_s.arg(QRandomGenerator::global()->generate()).arg(++m_tokens);
}

// The object the portal makes for a request or session of ours, named after
// our unique bus name and the token we gave.
QString GlobalShortcutsPortal::objectPath(const char *kind, const QString &token) const
{
    QString sender = m_bus.baseService();
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return u"%1/%2/%3/%4"_s.arg(QString::fromLatin1(Portal::path), QString::fromLatin1(kind), sender, token);
}

void GlobalShortcutsPortal::bind(const Shortcut &shortcut)
{
    release();
    m_shortcut = shortcut;
    if (!m_bus.isConnected()) {
        finish(Outcome::NotOffered);
        return;
    }
    if (m_version) {
        createSession();
        return;
    }
    m_step = Step::Version;
    QDBusMessage get
        = QDBusMessage::createMethodCall(QString::fromLatin1(Portal::service), QString::fromLatin1(Portal::path),
                                         u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << QString::fromLatin1(Portal::globalShortcutsInterface) << u"version"_s;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    const quint64 generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation || m_step != Step::Version)
            return;
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        const uint version = reply.isError() ? 0 : reply.value().variant().toUInt();
        if (version == 0) {
            if (reply.isError())
                qCInfo(lcPlatform, "No global shortcuts from the desktop portal: %s", qPrintable(reply.error().name()));
            finish(Outcome::NotOffered);
            return;
        }
        m_version = version;
        createSession();
    });
}

void GlobalShortcutsPortal::createSession()
{
    const QString token = newToken();
    const QString sessionToken = newToken();
    m_session = objectPath("session", sessionToken);
    QDBusMessage call
        = QDBusMessage::createMethodCall(QString::fromLatin1(Portal::service), QString::fromLatin1(Portal::path),
                                         QString::fromLatin1(Portal::globalShortcutsInterface), u"CreateSession"_s);
    call << QVariantMap{{u"handle_token"_s, token}, {u"session_handle_token"_s, sessionToken}};
    request(call, token, Step::CreateSession);
}

void GlobalShortcutsPortal::bindShortcuts()
{
    QVariantMap properties{{u"description"_s, m_shortcut.description}};
    if (!m_shortcut.preferredTrigger.isEmpty())
        properties.insert(u"preferred_trigger"_s, m_shortcut.preferredTrigger);
    const QList<PortalShortcut> shortcuts{{m_shortcut.id, properties}};
    const QString token = newToken();
    QDBusMessage call
        = QDBusMessage::createMethodCall(QString::fromLatin1(Portal::service), QString::fromLatin1(Portal::path),
                                         QString::fromLatin1(Portal::globalShortcutsInterface), u"BindShortcuts"_s);
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap{{u"handle_token"_s, token}};
    request(call, token, Step::BindShortcuts);
}

void GlobalShortcutsPortal::request(QDBusMessage call, const QString &token, Step step)
{
    m_step = step;
    // Listening before calling: the answer may come before the call returns.
    listen(objectPath("request", token));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    const quint64 generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation, step] {
        watcher->deleteLater();
        if (generation != m_generation || m_step != step)
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            const QString name = reply.error().name();
            qCWarning(lcPlatform, "The desktop portal refused a global shortcut: %s", qPrintable(name));
            const bool missing = name == u"org.freedesktop.DBus.Error.UnknownMethod"_s
                || name == u"org.freedesktop.DBus.Error.UnknownInterface"_s
                || name == u"org.freedesktop.DBus.Error.ServiceUnknown"_s;
            finish(missing ? Outcome::NotOffered : Outcome::Failed);
            return;
        }
        // A portal older than handle tokens names the request itself.
        const QString handle = reply.value().path();
        if (!handle.isEmpty() && handle != m_request)
            listen(handle);
    });
}

void GlobalShortcutsPortal::listen(const QString &requestPath)
{
    stopListening();
    m_request = requestPath;
    m_bus.connect(QString::fromLatin1(Portal::service), m_request, QString::fromLatin1(Portal::requestInterface),
                  u"Response"_s, this, SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
}

void GlobalShortcutsPortal::stopListening()
{
    if (m_request.isEmpty())
        return;
    m_bus.disconnect(QString::fromLatin1(Portal::service), m_request, QString::fromLatin1(Portal::requestInterface),
                     u"Response"_s, this, SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    m_request.clear();
}

void GlobalShortcutsPortal::onResponse(uint response, const QVariantMap &results, const QDBusMessage &message)
{
    if (message.path() != m_request)
        return;
    stopListening();
    const Step step = std::exchange(m_step, Step::None);
    if (step == Step::CreateSession) {
        if (response != responseSuccess) {
            finish(response == responseCancelled ? Outcome::Declined : Outcome::Failed);
            return;
        }
        const QString session = pathOrString(results.value(u"session_handle"_s));
        if (!session.isEmpty())
            m_session = session;
        bindShortcuts();
        return;
    }
    if (step != Step::BindShortcuts)
        return;
    if (response != responseSuccess) {
        finish(response == responseCancelled ? Outcome::Declined : Outcome::Failed);
        return;
    }
    const auto shortcuts = qdbus_cast<QList<PortalShortcut>>(results.value(u"shortcuts"_s).value<QDBusArgument>());
    for (const PortalShortcut &shortcut : shortcuts) {
        if (shortcut.id == m_shortcut.id) {
            m_trigger = shortcut.properties.value(u"trigger_description"_s).toString();
            m_bound = true;
            finish(Outcome::Bound);
            return;
        }
    }
    // The desktop bound the session without our shortcut.
    finish(Outcome::Declined);
}

void GlobalShortcutsPortal::onActivated(const QDBusObjectPath &session, const QString &id, qulonglong,
                                        const QVariantMap &)
{
    if (m_bound && session.path() == m_session && id == m_shortcut.id)
        Q_EMIT activated();
}

void GlobalShortcutsPortal::finish(Outcome outcome)
{
    m_step = Step::None;
    // Nothing of a session that came to nothing stays open.
    if (outcome != Outcome::Bound)
        release();
    Q_EMIT finished(outcome);
}

void GlobalShortcutsPortal::release()
{
    ++m_generation;
    const auto close = [this](const QString &path, const char *interface) {
        // At the application's end the portal closes what its client leaves.
        if (QCoreApplication::closingDown())
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(Portal::service), path,
                                                           QString::fromLatin1(interface), u"Close"_s);
        m_bus.call(call, QDBus::NoBlock);
    };
    if (!m_request.isEmpty() && m_bus.isConnected())
        close(m_request, Portal::requestInterface);
    stopListening();
    // Also a session still being made: its request is closed, and a session
    // that the portal made all the same goes with this.
    if (!m_session.isEmpty() && m_bus.isConnected())
        close(m_session, Portal::sessionInterface);
    m_step = Step::None;
    m_session.clear();
    m_trigger.clear();
    m_bound = false;
}

#include "moc_GlobalShortcutsPortal.cpp"
