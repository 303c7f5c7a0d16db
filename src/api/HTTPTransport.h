#pragma once

// The transport under the API client: one HTTP request in, one HTTP answer out.
// The client builds every request itself (URL, method, header fields, body, time
// limit); a transport only performs it. Tests substitute a recording transport.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

enum class HTTPMethod { Get, Post, Patch, Delete };

// "GET", "POST", "PATCH", "DELETE".
QByteArray rawValue(HTTPMethod method);
// The method whose raw value equals `raw` exactly (case-sensitive), else nothing.
std::optional<HTTPMethod> httpMethodFromRawValue(QStringView raw);

using HTTPHeader = std::pair<QByteArray, QByteArray>;

// Looks a header field up by name (case-insensitive, as HTTP field names are).
std::optional<QByteArray> headerValue(const QList<HTTPHeader> &headers, QByteArrayView name);

// Whether the URL's host is "localhost" or a loopback address (127.0.0.0/8, ::1).
bool isLoopback(const QUrl &url);
// Scheme, host and port alike (the port a scheme implies counts as given).
bool sameOrigin(const QUrl &a, const QUrl &b);

struct HTTPRequest
{
    QUrl url;
    HTTPMethod method = HTTPMethod::Get;
    QList<HTTPHeader> headers; // in the order they are set
    std::optional<QByteArray> body; // absent: the request carries no body at all
    std::chrono::milliseconds timeout{15000};

    std::optional<QByteArray> header(QByteArrayView name) const { return headerValue(headers, name); }
    // Replaces every field of that name (case-insensitive) by one with this value.
    void setHeader(const QByteArray &name, const QByteArray &value);
    void removeHeader(QByteArrayView name);
};

struct HTTPResponse
{
    int status = 0;
    QList<HTTPHeader> headers;
    QByteArray body;
    QUrl url; // where the answer came from (after redirects)

    std::optional<QByteArray> header(QByteArrayView name) const { return headerValue(headers, name); }
};

// A failure of the transport itself: no HTTP answer was obtained.
class TransportError : public std::exception
{
public:
    enum class Kind { TimedOut, Failed };

    explicit TransportError(Kind kind, QString detail = {});

    Kind kind() const { return m_kind; }
    bool timedOut() const { return m_kind == Kind::TimedOut; }
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_detail;
    QByteArray m_what;
};

class HTTPTransport
{
public:
    virtual ~HTTPTransport() = default;

    // Performs the request and gives the answer whatever its status. Fails with
    // TransportError when there is no HTTP answer (or with an APIError of its own).
    virtual QCoro::Task<HTTPResponse> send(HTTPRequest request) = 0;
};
