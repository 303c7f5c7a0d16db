#pragma once

// A desktop portal offering global shortcuts on a private session bus of the
// test's own: it notes every call it gets, answers each request with a
// Response signal on the request's object (as the real portal names it, from
// the caller's bus name and handle token), and sends Activated when told.

#include "PrivateBus.h"

#include "platform/GlobalShortcutsPortal.h"
#include "platform/PortalSettings.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>

class FakeShortcutsPortal : public QDBusVirtualObject
{
public:
    struct Call
    {
        QString member;
        QString path;
        QVariantList arguments;
    };

    // 0: no global shortcuts (the portal has only other interfaces).
    uint version = 1;
    // The answers (Request::Response codes); none: the request is left open.
    std::optional<uint> createResponse = 0;
    std::optional<uint> bindResponse = 0;
    // Leave the shortcut out of the answer to BindShortcuts.
    bool grantNone = false;
    QString triggerDescription = QStringLiteral("Ctrl+Alt+K");

    QList<Call> calls;
    QString session; // the session made last
    QString request; // the request answered or left open last

    explicit FakeShortcutsPortal(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        m_bus.registerVirtualObject(QString::fromLatin1(Portal::path), this, QDBusConnection::SubPath);
        m_bus.registerService(QString::fromLatin1(Portal::service));
    }
    ~FakeShortcutsPortal() override
    {
        m_bus.unregisterService(QString::fromLatin1(Portal::service));
        m_bus.unregisterObject(QString::fromLatin1(Portal::path), QDBusConnection::UnregisterTree);
    }

    QList<Call> callsOf(const QString &member) const
    {
        QList<Call> found;
        for (const Call &call : calls)
            if (call.member == member)
                found.append(call);
        return found;
    }

    // The shortcuts of a BindShortcuts call.
    static QList<PortalShortcut> shortcutsOf(const Call &call)
    {
        return qdbus_cast<QList<PortalShortcut>>(call.arguments.value(1).value<QDBusArgument>());
    }
    static QVariantMap options(const QVariant &argument)
    {
        return argument.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(argument.value<QDBusArgument>())
                                                    : argument.toMap();
    }

    // The shortcut of `id` pressed in session `session`, sent from `from`
    // (the portal's own connection unless told).
    void activate(const QString &id, const QString &inSession, QDBusConnection *from = nullptr)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(Portal::path),
                                                         QString::fromLatin1(Portal::globalShortcutsInterface),
                                                         QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(inSession)) << id << qulonglong(1234) << QVariantMap();
        (from ? *from : m_bus).send(signal);
    }

    // Answers the request left open.
    void respond(uint response, const QVariantMap &results = {}) { sendResponse(request, response, results); }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        calls.append({message.member(), message.path(), message.arguments()});
        const QString interface = message.interface();
        if (message.member() == QLatin1String("Get") && interface == QLatin1String("org.freedesktop.DBus.Properties")) {
            if (version == 0
                || message.arguments().value(0).toString() != QLatin1String(Portal::globalShortcutsInterface)) {
                connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                                         QStringLiteral("no such property")));
                return true;
            }
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(version))));
            return true;
        }
        if (message.member() == QLatin1String("Close")) {
            connection.send(message.createReply());
            return true;
        }
        if (interface != QLatin1String(Portal::globalShortcutsInterface) || version == 0) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                     QStringLiteral("no such method")));
            return true;
        }
        const QString caller = message.service();
        if (message.member() == QLatin1String("CreateSession")) {
            const QVariantMap given = options(message.arguments().value(0));
            request = pathFor("request", caller, given.value(QStringLiteral("handle_token")).toString());
            session = pathFor("session", caller, given.value(QStringLiteral("session_handle_token")).toString());
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
            if (createResponse)
                sendResponse(request, *createResponse, {{QStringLiteral("session_handle"), session}});
            return true;
        }
        if (message.member() == QLatin1String("BindShortcuts")) {
            const QVariantMap given = options(message.arguments().value(3));
            request = pathFor("request", caller, given.value(QStringLiteral("handle_token")).toString());
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
            QList<PortalShortcut> granted;
            if (!grantNone)
                for (PortalShortcut shortcut : shortcutsOf(calls.last())) {
                    shortcut.properties.insert(QStringLiteral("trigger_description"), triggerDescription);
                    granted.append(shortcut);
                }
            if (bindResponse)
                sendResponse(request, *bindResponse, {{QStringLiteral("shortcuts"), QVariant::fromValue(granted)}});
            return true;
        }
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                 QStringLiteral("no such method")));
        return true;
    }

private:
    static QString pathFor(const char *kind, QString caller, const QString &token)
    {
        caller.remove(0, 1).replace(u'.', u'_');
        return QStringLiteral("%1/%2/%3/%4")
            .arg(QString::fromLatin1(Portal::path), QString::fromLatin1(kind), caller, token);
    }

    void sendResponse(const QString &path, uint response, const QVariantMap &results)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, QString::fromLatin1(Portal::requestInterface),
                                                         QStringLiteral("Response"));
        signal << response << results;
        m_bus.send(signal);
    }

    QDBusConnection m_bus;
};
