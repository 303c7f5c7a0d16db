#include "api/HTTPTransport.h"

#include <QHostAddress>

QByteArray rawValue(HTTPMethod method)
{
    switch (method) {
    case HTTPMethod::Get: return QByteArrayLiteral("GET");
    case HTTPMethod::Post: return QByteArrayLiteral("POST");
    case HTTPMethod::Patch: return QByteArrayLiteral("PATCH");
    case HTTPMethod::Delete: return QByteArrayLiteral("DELETE");
    }
    return {};
}

std::optional<HTTPMethod> httpMethodFromRawValue(QStringView raw)
{
    for (HTTPMethod m : {HTTPMethod::Get, HTTPMethod::Post, HTTPMethod::Patch, HTTPMethod::Delete}) {
        if (raw == QLatin1StringView(rawValue(m)))
            return m;
    }
    return std::nullopt;
}

std::optional<QByteArray> headerValue(const QList<HTTPHeader> &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

void HTTPRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    removeHeader(name);
    headers.append({name, value});
}

void HTTPRequest::removeHeader(QByteArrayView name)
{
    headers.removeIf([&](const HTTPHeader &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

TransportError::TransportError(Kind kind, QString detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
    , m_what((kind == Kind::TimedOut ? QByteArrayLiteral("timed out") : QByteArrayLiteral("transport failed"))
             + (m_detail.isEmpty() ? QByteArray() : ": " + m_detail.toUtf8()))
{ }

bool isLoopback(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

static int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1StringView("https"))
        return 443;
    if (scheme == QLatin1StringView("http"))
        return 80;
    return -1;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}
