#pragma once
// The vocabulary between the browser extension's page scripts and the
// native host: what a message asks for, the six API calls a page may have us
// make, and the replies. Plain values; nothing here reads or writes anything.

#include "api/APIClient.h"
#include "api/HTTPTransport.h"
#include "api/CaptureResult.h"
#include "api/JSONValue.h"
#include "api/User.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

class APIError;

// The allow-list of API calls, tried in this order.
class SafariRoute
{
public:
    enum Case { Capture, CaptureImage, CaptureStatus, Projects, EditSave, DeleteSave };

    constexpr SafariRoute(Case c)
        : m_case(c)
    { }
    static const QList<SafariRoute> &allCases();
    // The route whose raw value is exactly `raw` ("POST v1/capture", …).
    static std::optional<SafariRoute> fromRawValue(QStringView raw);

    QString rawValue() const;
    Case value() const { return m_case; }
    bool isCapture() const { return m_case == Capture || m_case == CaptureImage; }
    // Whether the method and the decoded path (starting with "/") match this route.
    bool matches(HTTPMethod method, const QString &path) const;

    friend bool operator==(SafariRoute a, SafariRoute b) { return a.m_case == b.m_case; }

private:
    Case m_case;
};
size_t qHash(SafariRoute route, size_t seed = 0);

struct SafariRequest
{
    SafariRoute route;
    HTTPMethod method;
    QString path; // relative to the API origin, no leading "/"
    QList<QueryItem> query;
    std::optional<QByteArray> body;
    QString client;

    // The capture's client identifier: the body's "clientId" when the route is
    // a capture route and it is a UUID in its standard textual form.
    std::optional<QString> captureId() const;

    bool operator==(const SafariRequest &) const = default;
};

class SafariReply
{
public:
    struct Api
    {
        qint64 status = 0;
        std::optional<QByteArray> body;
        std::optional<QString> contentType;
        bool operator==(const Api &) const = default;
    };
    struct Session
    {
        std::optional<JSONValue> user; // the user as the shared encoder writes it
        bool operator==(const Session &) const = default;
    };
    struct Open
    {
        bool ok = false;
        bool operator==(const Open &) const = default;
    };

    SafariReply(Api api)
        : m_value(std::move(api))
    { }
    SafariReply(Open open)
        : m_value(open)
    { }
    SafariReply(Session session)
        : m_value(std::move(session))
    { }
    static SafariReply session(const std::optional<User> &user);

    static SafariReply error(qint64 status, const QString &code, const QString &message,
                             const std::optional<QMap<QString, JSONValue>> &details = std::nullopt);
    static const SafariReply &signedOut(); // 401 UNAUTHENTICATED
    static const SafariReply &notAllowed(); // 403 FORBIDDEN
    static const SafariReply &notUnderstood(); // 400 VALIDATION_FAILED

    explicit SafariReply(const APIError &error);
    explicit SafariReply(const CaptureResult &result);

    const std::variant<Api, Session, Open> &value() const { return m_value; }
    const Api *api() const { return std::get_if<Api>(&m_value); }

    // The form in which the reply goes back to the page: one JSON object.
    JSONValue json() const;
    // `json` as compact JSON text, as it travels back to the page.
    QByteArray jsonText() const;

    bool operator==(const SafariReply &) const = default;

private:
    std::variant<Api, Session, Open> m_value;
};

class SafariMessage
{
public:
    struct Api
    {
        SafariRequest request;
        bool operator==(const Api &) const = default;
    };
    struct Open
    {
        QUrl url;
        bool operator==(const Open &) const = default;
    };
    struct Refused
    {
        SafariReply reply;
        bool operator==(const Refused &) const = default;
    };
    struct Session
    {
        bool operator==(const Session &) const = default;
    };

    // Always yields a message: what cannot be accepted comes out as Refused.
    explicit SafariMessage(const std::optional<QByteArray> &json);

    const std::variant<Api, Open, Refused, Session> &value() const { return m_value; }

    bool operator==(const SafariMessage &) const = default;

private:
    std::variant<Api, Open, Refused, Session> m_value;
};
